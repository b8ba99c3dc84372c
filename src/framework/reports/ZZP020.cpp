/*
 * Landscape layout: same layout as TfrmZZP010, on landscape pages.
 */
#include "framework/reports/ZZP020.h"

TfrmZZP020::TfrmZZP020(const QString& formName, QObject* parent)
    : TfrmZZP010(formName, QPageLayout::Landscape, parent)
{
}
