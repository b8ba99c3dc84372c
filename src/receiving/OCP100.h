#pragma once

#include "framework/reports/ReportViewer.h"

// The viewer window of "item_list.mrd" ("품목별집계자료(식자재)"): food-ingredient receipts of the period summed by item.
// Its arguments: "/rp [from][to][vendor][item][warehouse]", the days as
// eight digits, the codes as prefixes (empty: all).
class TfrmOCP100 : public TfrmReportViewer {
    Q_OBJECT

public:
    explicit TfrmOCP100(QWidget* parent = nullptr);

    static QString ReportFileName() { return QStringLiteral("item_list.mrd"); }
    // Registers the built-in definition (again does no harm).
    static void RegisterReport();
};
