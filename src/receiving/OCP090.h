#pragma once

#include "framework/reports/ReportViewer.h"

// The viewer window of "input_total.mrd" ("입고명세서(합계)"): the receiving statement per receipt, vendor returns deducted.
// Its arguments: "/rp [from][to][vendor][item][warehouse]", the days as
// eight digits, the codes as prefixes (empty: all).
class TfrmOCP090 : public TfrmReportViewer {
    Q_OBJECT

public:
    explicit TfrmOCP090(QWidget* parent = nullptr);

    static QString ReportFileName() { return QStringLiteral("input_total.mrd"); }
    // Registers the built-in definition (again does no harm).
    static void RegisterReport();
};
