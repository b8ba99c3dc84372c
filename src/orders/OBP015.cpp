/*
 * Opens the contract order form in a report viewer and registers how that report is produced. The
 * constructor only passes the date, vendor and order number in "/rp [..][..][..]" argument text.
 * The registered function turns those arguments back into an order key, fills a TfrmOBP010 under
 * the contract title and prepares it.
 */
#include "orders/OBP015.h"

#include "database/Database.h"
#include "orders/OBP010.h"
#include "orders/sql/OrderForms.h"

TfrmOBP015::TfrmOBP015(const QString& ordeDate, const QString& cCode, const QString& ordeNo, QWidget* parent)
    : TfrmReportViewer(QStringLiteral("frmOBP015"), Caption(), ReportFileName(), parent)
{
    // Each value is put between brackets exactly as given; no trimming or escaping is done here.
    SetArgumentText(QStringLiteral("/rp [") + ordeDate + QStringLiteral("][") + cCode + QStringLiteral("][") + ordeNo
                    + QStringLiteral("]"));
}

namespace obp015 {

void registerReport()
{
    RegisterReportDefinition(TfrmOBP015::ReportFileName(), [](const QStringList& args) {
        db::Database& db = db::dbsDB();
        TfrmOBP010 rpt(QStringLiteral("frmOBP015"), QStringLiteral("계 약 발 주 서"));
        // QStringList::value returns an empty string for a missing argument, so fewer than three
        // arguments still reach the lookup.
        const QString date = args.value(0).trimmed();
        const QString vendor = args.value(1).trimmed();
        // The order number is looked up from the trimmed date and vendor and the untrimmed third
        // argument.
        const std::optional<int> num = orderforms::confirmedOrderNum(db, date, vendor, args.value(2));
        // When the lookup yields no number, -1 goes in as ORDE_NUM. Open's result is ignored, so
        // the form is prepared either way.
        rpt.Open(db, {{QStringLiteral("ORDE_DATE"), date},
                      {QStringLiteral("C_CODE"), vendor},
                      {QStringLiteral("ORDE_NUM"), num.value_or(-1)}});
        return rpt.PrepareOrder();
    });
}

} // namespace obp015
