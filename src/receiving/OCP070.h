#pragma once

#include "framework/reports/ZZP010.h"

namespace db {
class Database;
}

// OCP070 검수명세서: the inspection statement of one receipt: the vendor and
// three sign-off boxes at the top, then one row with the receipt's date,
// first item ("... 외종"), amount, VAT, total, warehouse and number.
//
//   TfrmOCP070 rpt;
//   if (rpt.Open(db::dbsDB(), inspNo))
//       ShowReportPreview(rpt.PrepareStatement());
class TfrmOCP070 : public TfrmZZP010 {
    Q_OBJECT

public:
    explicit TfrmOCP070(QObject* parent = nullptr);

    static QString Caption() { return QStringLiteral("검수명세서"); }

    // Reads the receipt with this receiving number; false when there is none.
    bool Open(db::Database& db, const QString& inspNo);
    std::shared_ptr<const TPreparedReport> PrepareStatement(const QDateTime& printTime = QDateTime::currentDateTime());

    TReportElement* qrlC_NAME;

private:
    QString m_inspNo;
};
