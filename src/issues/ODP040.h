#pragma once

// ODP040 반품명세서: the return statement of one return to a vendor, with
// the sums of amount, VAT and total; and ODP045, the statement of every
// return of a search ("RETU_REPORT.mrd") in a viewer window of its own.

#include "framework/reports/ReportViewer.h"

#include <QDateTime>
#include <QVariantHash>

#include <memory>

class TPreparedReport;
namespace db {
class Database;
}

namespace odp040 {

// The statement of the return (RETU_DATE, C_CODE, RETU_NUM); nullptr when
// there is none.
std::shared_ptr<const TPreparedReport> prepare(db::Database& db, const QVariantHash& key,
                                               const QDateTime& printTime = QDateTime::currentDateTime());
bool print(const QVariantHash& key, bool preview);

} // namespace odp040

// The statement of the returns of a period, of a vendor and a warehouse
// when given: "RETU_REPORT.mrd" with the argument text
// "/rp[from][to][vendor][warehouse]" (dates of eight digits). Each call
// opens a new window, shown and not modal, that frees itself when closed.
class TfrmODP045 : public TfrmReportViewer {
    Q_OBJECT

public:
    explicit TfrmODP045(QWidget* parent = nullptr);

    static QString ReportFileName() { return QStringLiteral("RETU_REPORT.mrd"); }
    // "/rp[20260501][20260531][V001][110]".
    static QString Arguments(const QString& from, const QString& to, const QString& cCode, const QString& strgCode);
    static TfrmODP045* Open(const QString& from, const QString& to, const QString& cCode, const QString& strgCode);
};

namespace odp045 {
// Registers the built-in definition of "RETU_REPORT.mrd" (again does no harm).
void registerReport();
} // namespace odp045
