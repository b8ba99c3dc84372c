#pragma once

#include "framework/reports/ReportViewer.h"

// The contract order form "Cont_Order.mrd" ("계약관련발주서") of one order
// in a viewer window of its own, not modal, opened at 90 %. Its argument
// text: "/rp [ORDE_DATE][C_CODE][ORDE_NO]".
class TfrmOBP015 : public TfrmReportViewer {
    Q_OBJECT

public:
    TfrmOBP015(const QString& ordeDate, const QString& cCode, const QString& ordeNo, QWidget* parent = nullptr);

    static QString ReportFileName() { return QStringLiteral("Cont_Order.mrd"); }
    static QString Caption() { return QStringLiteral("계약관련발주서"); }
};

namespace obp015 {

// Registers the built-in definition of "Cont_Order.mrd" (again does no
// harm): the order form of the confirmed order with that date, vendor and
// number, under the title "계 약 발 주 서"; the empty form for any other.
void registerReport();

} // namespace obp015
