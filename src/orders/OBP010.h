#pragma once

#include "framework/reports/ZZP010.h"

#include <QDateTime>
#include <QVariantHash>

namespace db {
class Database;
}

// The order form "발   주   서" of one confirmed order (A4 portrait): the
// order's date and vendor beside the ordering company's particulars, the
// table of lines, the supply amount, VAT and total, the order's people and
// terms, the note for the vendor and the sign-off boxes, page "n / N"
// below.
//
//   TfrmOBP010 rpt;
//   if (rpt.Open(db::dbsDB(), {{"ORDE_DATE", d}, {"C_CODE", c}, {"ORDE_NUM", n}}))
//       ShowReportPreview(rpt.PrepareOrder());
//
// The contract order form "Cont_Order.mrd" is the same form under its own
// title and program ID.
class TfrmOBP010 : public TfrmZZP010 {
    Q_OBJECT

public:
    explicit TfrmOBP010(const QString& formName = QStringLiteral("frmOBP010"),
                        const QString& title = QStringLiteral("발   주   서"), QObject* parent = nullptr);

    static QString Caption() { return QStringLiteral("발주서"); }

    // The order's three figures in whole won, each rounded on its own (half
    // away from zero) from the exact line counter S, the sum of
    // round(AMT x 10000) over the lines: supply S / 10000, VAT S / 100000
    // (1.1 S - S over 10000), total 1.1 S / 10000. The total may differ by
    // one won from supply plus VAT.
    struct Amounts {
        qint64 supply = 0;
        qint64 vat = 0;
        qint64 total = 0;
    };
    static qint64 LineCounter(double amt);
    static Amounts AmountsOf(qint64 counter);

    // Reads the confirmed order ORDE_DATE, C_CODE, ORDE_NUM (header, lines,
    // figures). False when there is none: the form is then the empty one
    // (no lines, figures 0).
    bool Open(db::Database& db, const QVariantHash& key);
    QString OrdeNo() const { return m_ordeNo; }
    Amounts OrderAmounts() const { return m_amounts; }

    // Lays the opened order out (prepared once: the page total is known).
    std::shared_ptr<const TPreparedReport> PrepareOrder(const QDateTime& printTime = QDateTime::currentDateTime());

    TClientDataSet* cdsHeader;

private:
    void buildOrderBand();
    void buildLines();
    void buildSummary();
    void setText(const QString& element, const QString& text);

    QString m_ordeNo;
    Amounts m_amounts;
    qreal m_amountX = 0;
    qreal m_amountWidth = 0;
};
