/*
 * Builds the search fields and condition texts shared by the receiving screens, and the viewer
 * report path. The field builders fix the value names (ORDE_DATE_S, C_CODE, STRG_CODE, ITEM_CODE
 * and their names) that the text helpers and viewerArguments read. viewerArguments packs these
 * into a bracketed argument text, viewerSearch turns the split arguments back into the same names,
 * and prepareViewerReport runs a query over them and prepares a layout. TfrmReceivingReport keeps
 * the date components and refusal message for its check.
 */
#include "receiving/ReceivingReport.h"

#include "common/Reference.h"
#include "database/Database.h"
#include "framework/reports/ZZP010.h"
#include "toolkit/ClientDataSet.h"
#include "framework/support/LineItems.h"

namespace receiving {

namespace {

// A missing name gives an empty string, and trimming makes a space-only entry count as empty.
QString value(const QVariantHash& values, const char* name)
{
    return values.value(QString::fromLatin1(name)).toString().trimmed();
}

// An empty code gives "전  체" whatever the name holds; code "W1" with name "Main" gives "[W1]
// Main".
QString codeAndName(const QVariantHash& values, const char* code, const char* name)
{
    const QString c = value(values, code);
    return c.isEmpty() ? QStringLiteral("전  체") : QStringLiteral("[") + c + QStringLiteral("] ") + value(values, name);
}

} // namespace

QList<decl::Field> periodFields(const QString& caption)
{
    // Both dates keep the ORDE_DATE names even under an inspection caption, so every screen and
    // helper reads the same keys.
    return {decl::Date(QStringLiteral("medORDE_DATE_S"), caption, QStringLiteral("ORDE_DATE_S"), 84),
            decl::Date(QStringLiteral("medORDE_DATE_E"), QStringLiteral("~"), QStringLiteral("ORDE_DATE_E"), 84).beside()};
}

QStringList periodComponents()
{
    return {QStringLiteral("medORDE_DATE_S"), QStringLiteral("medORDE_DATE_E")};
}

decl::Field vendorField()
{
    return decl::Name(QStringLiteral("edtC_CODE_NM_S"), QStringLiteral("거 래 처"), QStringLiteral("C_CODE_NM"), 140)
        .lookup(reference::allVendors, QStringLiteral("pbtnC_CODE_S"))
        .code(QStringLiteral("edtC_CODE_S"), QStringLiteral("C_CODE"), 60)
        .beside();
}

decl::Field warehouseField(const QString& caption)
{
    return decl::Code(QStringLiteral("edtSTRG_CODE_S"), caption, QStringLiteral("STRG_CODE"), 50)
        .lookup(reference::warehouse, QStringLiteral("pbtnSTRG_CODE_S"))
        .name(QStringLiteral("edtSTRG_CODE_NM_S"), QStringLiteral("STRG_CODE_NM"), 110)
        .beside();
}

decl::Field itemField()
{
    // The lambda means lineitems::itemLookup runs only when the lookup invokes it, not when the
    // field is declared.
    return decl::Name(QStringLiteral("edtITEM_NAME"), QStringLiteral("품목코드"), QStringLiteral("ITEM_NAME"), 140)
        .lookup([] { return lineitems::itemLookup(); }, QStringLiteral("pbtnITEM_CODE"))
        .code(QStringLiteral("edtITEM_CODE"), QStringLiteral("ITEM_CODE"), 70)
        .beside();
}

QString periodText(const QVariantHash& values)
{
    return value(values, "ORDE_DATE_S") + QStringLiteral(" ~ ") + value(values, "ORDE_DATE_E");
}

QString vendorText(const QVariantHash& values)
{
    // Decided by the code, not the name: a typed name with no code still shows "전  체".
    return value(values, "C_CODE").isEmpty() ? QStringLiteral("전  체") : value(values, "C_CODE_NM");
}

QString warehouseText(const QVariantHash& values)
{
    return codeAndName(values, "STRG_CODE", "STRG_CODE_NM");
}

QString itemText(const QVariantHash& values)
{
    return codeAndName(values, "ITEM_CODE", "ITEM_NAME");
}

QString viewerArguments(const QVariantHash& values)
{
    // Dashes are dropped, so "yyyy-mm-dd" becomes "yyyymmdd".
    QString digits[2] = {value(values, "ORDE_DATE_S"), value(values, "ORDE_DATE_E")};
    for (QString& d : digits)
        d.remove(QLatin1Char('-'));
    // Empty values keep their brackets, so positions stay fixed; a period alone gives "/rp
    // [from][to][][][]".
    return QStringLiteral("/rp [") + digits[0] + QStringLiteral("][") + digits[1] + QStringLiteral("][")
        + value(values, "C_CODE") + QStringLiteral("][") + value(values, "ITEM_CODE") + QStringLiteral("][")
        + value(values, "STRG_CODE") + QStringLiteral("]");
}

QVariantHash viewerSearch(const QStringList& args)
{
    // "yyyymmdd" as stored ("yyyy-mm-dd"); a day given otherwise as it stands.
    auto day = [](const QString& digits) {
        // Only an eight-character entry without a dash is reformatted. Empty, dashed or
        // other-length entries come back trimmed as they are.
        const QString d = digits.trimmed();
        if (d.size() != 8 || d.contains(QLatin1Char('-')))
            return d;
        return d.left(4) + QLatin1Char('-') + d.mid(4, 2) + QLatin1Char('-') + d.mid(6, 2);
    };
    // QList::value gives an empty string past the end, so a short argument list yields empty codes
    // instead of failing.
    return {{QStringLiteral("ORDE_DATE_S"), day(args.value(0))}, {QStringLiteral("ORDE_DATE_E"), day(args.value(1))},
            {QStringLiteral("C_CODE"), args.value(2).trimmed()},  {QStringLiteral("ITEM_CODE"), args.value(3).trimmed()},
            {QStringLiteral("STRG_CODE"), args.value(4).trimmed()}};
}

std::shared_ptr<const TPreparedReport> prepareViewerReport(const decl::Layout& layout, const QStringList& args,
                                                           const decl::ReportQuery& query)
{
    const QVariantHash values = viewerSearch(args);
    TClientDataSet rows;
    // Rows come from the main database for the rebuilt values, then the layout is built over them.
    query(rows, db::dbsDB(), values);
    const std::unique_ptr<TfrmZZP010> rpt = MakeLayout(layout, rows, values);
    // The heading shows the period with dashes, because viewerSearch restored them.
    return rpt->Prepare(rows, QStringLiteral("◆기    간 : ") + periodText(values));
}

} // namespace receiving

// An empty message, the default, falls back to the general period wording.
TfrmReceivingReport::TfrmReceivingReport(decl::Report report, QStringList dates, QWidget* parent, QString message)
    : TReportScreen(std::move(report), parent)
    , m_dates(std::move(dates))
    , m_message(message.isEmpty() ? QStringLiteral("기간을 정확히 입력하세요") : std::move(message))
{
}

void TfrmReceivingReport::CheckSearch(const QVariantHash& values)
{
    // The check works from the stored date component names through RequirePeriod, not from the
    // passed values.
    Q_UNUSED(values);
    RequirePeriod(m_dates, m_message);
}
