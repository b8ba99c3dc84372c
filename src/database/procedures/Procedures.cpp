// Calling the procedures by name.

#include "database/procedures/Procedures.h"

#include "database/DbError.h"

#include <functional>

namespace db::procedures {

namespace {

using Inputs = QHash<QString, QString>;

// One procedure's wiring: the name of the output that carries its answer, the inputs it reads, and
// the function that runs it.
struct Entry {
    // Empty for a procedure whose answer is not returned; call() then answers an empty Outputs.
    QString output;
    QStringList inputs; // every input the procedure reads, in order
    // Receives inputs whose keys call() has already trimmed and upper-cased, and returns the text
    // that call() stores under output.
    std::function<QString(Database&, const Inputs&)> run;
};

// Splits on each single space: "I_PUT_NO I_FLAG" gives ["I_PUT_NO", "I_FLAG"]. Two spaces in a row
// would leave an empty name between them.
QStringList list(const char* names)
{
    return QString::fromLatin1(names).split(QLatin1Char(' '));
}

const QHash<QString, Entry>& registry()
{
    // Built once, on the first use, by the immediately invoked lambda; C++ runs a function-local
    // static's initialization once, even with concurrent first callers. Keys are upper-case so
    // that lookups, which upper-case the name, find them.
    static const QHash<QString, Entry> all = [] {
        const QString chk = QStringLiteral("O_CHK");
        QHash<QString, Entry> r;
        r.insert(QStringLiteral("PR_GETADMINNO"), {QStringLiteral("O_NO"), list("I_GUBUN I_DATE"), [](Database& db, const Inputs& in) {
                     return getAdminNo(db, in.value(QStringLiteral("I_GUBUN")), in.value(QStringLiteral("I_DATE")));
                 }});
        r.insert(QStringLiteral("PR_O_DATE_STOCK_PUT_UPDATE"), {chk, list("I_PUT_NO I_FLAG"), [](Database& db, const Inputs& in) {
                     return postReceipt(db, in.value(QStringLiteral("I_PUT_NO")), in.value(QStringLiteral("I_FLAG")));
                 }});
        // Shared by PR_O_DATE_STOCK_DELI_UPDATE and PR_O_STOCK_DELI_UPDATE, so both names post an
        // issue document through the same postIssue call.
        auto issue = [](Database& db, const Inputs& in) {
            return postIssue(db, in.value(QStringLiteral("I_DELI_NO")), in.value(QStringLiteral("I_FLAG")));
        };
        r.insert(QStringLiteral("PR_O_DATE_STOCK_DELI_UPDATE"), {chk, list("I_DELI_NO I_FLAG"), issue});
        r.insert(QStringLiteral("PR_O_STOCK_DELI_UPDATE"), {chk, list("I_DELI_NO I_FLAG"), issue});
        r.insert(QStringLiteral("PR_O_DATE_STOCK_MOVE_UPDATE"), {chk, list("I_MOVE_NO I_FLAG"), [](Database& db, const Inputs& in) {
                     return postTransfer(db, in.value(QStringLiteral("I_MOVE_NO")), in.value(QStringLiteral("I_FLAG")));
                 }});
        r.insert(QStringLiteral("PR_O_DATE_STOCK_RETU_UPDATE"), {chk, list("I_RETU_DATE I_C_CODE I_RETU_NUM I_FLAG"), [](Database& db, const Inputs& in) {
                     return postVendorReturn(db, in.value(QStringLiteral("I_RETU_DATE")),
                                             in.value(QStringLiteral("I_C_CODE")),
                                             in.value(QStringLiteral("I_RETU_NUM")), in.value(QStringLiteral("I_FLAG")));
                 }});
        // I_DIVE_CODE (the item division chosen on the screen) does not
        // narrow what is posted: every row of the day and warehouse is.
        r.insert(QStringLiteral("PR_O_DATE_STOCK_SIL_UPDATE"), {chk, list("I_SILS_DATE I_STRG_CODE I_FLAG I_DIVE_CODE"), [](Database& db, const Inputs& in) {
                     return postStockTaking(db, in.value(QStringLiteral("I_SILS_DATE")),
                                            in.value(QStringLiteral("I_STRG_CODE")), in.value(QStringLiteral("I_FLAG")));
                 }});
        r.insert(QStringLiteral("PR_O_DATE_STOCK_SIL_BATCH"), {chk, list("I_SILS_DATE I_FLAG"), [](Database& db, const Inputs& in) {
                     return postOpeningStock(db, in.value(QStringLiteral("I_SILS_DATE")),
                                             in.value(QStringLiteral("I_FLAG")));
                 }});
        r.insert(QStringLiteral("PR_O_OZ010MS_RESET"), {chk, list("I_DATE"), [](Database& db, const Inputs& in) {
                     return resetMonth(db, in.value(QStringLiteral("I_DATE")));
                 }});
        r.insert(QStringLiteral("PR_O_DAY_END"), {chk, list("I_DATE"), [](Database& db, const Inputs& in) {
                     return closeDay(db, in.value(QStringLiteral("I_DATE")));
                 }});
        // Unlike the other closings, it also passes the employee number I_EMP_NO on to closeMonth.
        r.insert(QStringLiteral("PR_O_STOCK_TOTAL_AVERAGE"), {chk, list("I_YYMM I_EMP_NO"), [](Database& db, const Inputs& in) {
                     return closeMonth(db, in.value(QStringLiteral("I_YYMM")), in.value(QStringLiteral("I_EMP_NO")));
                 }});
        r.insert(QStringLiteral("PR_O_STOCK_END"), {chk, list("I_YYMM"), [](Database& db, const Inputs& in) {
                     return endMonth(db, in.value(QStringLiteral("I_YYMM")));
                 }});
        // No output: a value it cannot store is thrown.
        r.insert(QStringLiteral("PR_OAI015_01"),
                 {QString(),
                  list("APURC_DATE ASTRG_CODE APURC_SEQ APURC_NUM APURC_NO AITEM_CODE AA_ESTI_NAME AA_COST_AMT "
                       "AB_ESTI_NAME AB_COST_AMT AC_ESTI_NAME AC_COST_AMT ADELI_DATE ADELI_CONDITION APAY_CONDITION "
                       "AU_EMP_NO AU_DATE AU_IP AACOMPANY_NAME ABCOMPANY_NAME ACCOMPANY_NAME AEDITSTATUS AACOMPANY_CODE"),
                  [](Database& db, const Inputs& in) {
                      // Anything storeQuotation cannot store surfaces as a thrown db::DbError, not
                      // as a returned text. The empty string returned next is dropped, because
                      // this entry's output is empty.
                      storeQuotation(db, in);
                      return QString();
                  }});
        return r;
    }();
    return all;
}

} // namespace

// Looks the name up trimmed and upper-cased, so " pr_o_day_end" finds PR_O_DAY_END. Input keys are
// normalized the same way; if two keys normalize alike, only one survives, and which one depends
// on QHash iteration order.
Outputs call(Database& db, const QString& name, const QVariantHash& inputs)
{
    const auto it = registry().constFind(name.trimmed().toUpper());
    if (it == registry().constEnd())
        throw DbError(QStringLiteral("알 수 없는 프로시저입니다: %1").arg(name));
    Inputs in;
    for (auto i = inputs.cbegin(); i != inputs.cend(); ++i)
        in.insert(i.key().trimmed().toUpper(), i.value().isNull() ? QString() : i.value().toString());
    // Exceptions thrown by the procedure pass through this function unchanged.
    const QString result = it->run(db, in);
    if (it->output.isEmpty())
        return {};
    // A single entry such as {"O_CHK": "Y"}, keyed by the entry's output name.
    return {{it->output, result}};
}

QStringList names()
{
    // QHash keys come in no fixed order, so the list is sorted to keep it stable.
    QStringList out = registry().keys();
    out.sort();
    return out;
}

QStringList inputNames(const QString& name)
{
    // value() on an unknown name yields a default Entry, hence an empty list rather than an error.
    return registry().value(name.trimmed().toUpper()).inputs;
}

bool exists(const QString& name)
{
    return registry().contains(name.trimmed().toUpper());
}

QString outputName(const QString& name)
{
    // Empty both for an unknown name and for PR_OAI015_01, which has no output; exists() tells the
    // two apart.
    return registry().value(name.trimmed().toUpper()).output;
}

bool succeeded(const QString& oChk)
{
    // Only the upper-case letter counts: " Y " succeeds, while "y" and "YES" do not.
    return oChk.trimmed() == QLatin1String("Y");
}

} // namespace db::procedures
