#pragma once

#include "framework/reports/ReportViewer.h"

// The viewer window of "store_list.mrd" ("집계자료(식자재)"): food-ingredient receipts of the period summed by warehouse and vendor.
// Its arguments: "/rp [from][to][vendor][item][warehouse]", the days as
// eight digits, the codes as prefixes (empty: all).
class TfrmOCP080 : public TfrmReportViewer {
    Q_OBJECT

public:
    explicit TfrmOCP080(QWidget* parent = nullptr);

    static QString ReportFileName() { return QStringLiteral("store_list.mrd"); }
    // Registers the built-in definition (again does no harm).
    static void RegisterReport();
};
