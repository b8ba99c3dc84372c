#pragma once

#include "framework/reports/ZZP020.h"

#include <QDateTime>

namespace db {
class Database;
}

// The purchase request form "구매의뢰서" (A4 landscape): the request's
// header beside the sign-off blocks of the requesting and the purchasing
// department, the table of its lines and the total, page "n / N" below.
// Prices are in whole won, half away from zero, and so are the amounts'
// prices: the total S_AMT is the sum of quantity x rounded price.
//
//   TfrmOAP010 rpt;
//   if (rpt.Open(db::dbsDB(), purcNo))
//       ShowReportPreview(rpt.PrepareRequest());
class TfrmOAP010 : public TfrmZZP020 {
    Q_OBJECT

public:
    explicit TfrmOAP010(QObject* parent = nullptr);

    static QString Caption() { return QStringLiteral("구매의뢰서"); }

    // Reads the request with this number (header, lines, total). False
    // when there is no such request; nothing is then shown.
    bool Open(db::Database& db, const QString& purcNo);
    QString PurcNo() const { return m_purcNo; }
    double TotalAmount() const { return m_total; }

    // Lays the opened request out (prepared once: the page total is known).
    std::shared_ptr<const TPreparedReport> PrepareRequest(const QDateTime& printTime = QDateTime::currentDateTime());

    TClientDataSet* cdsHeader;
    TReportBand* qrbRequest;
    TReportElement* qrlPURC_DATE;
    TReportElement* qrlPLAN_DATE;
    TReportElement* qrlDEPT_NAME;
    TReportElement* qrlSTRG_NAME;
    TReportElement* qrlCHAR_NAME;
    TReportElement* qrlREMARK;
    TReportElement* qrlS_AMT_HEAD;
    TReportElement* qrlS_AMT;

private:
    void buildRequestBand();
    void buildLines();

    QString m_purcNo;
    double m_total = 0;
};
