/*
 * Holds the rules that postings and the document check share: per-column number rules and their
 * limits, reading a stored value into a double with a refusal text for each way it can fail, the
 * labels that name documents and lines, and the posting window. LineCheck::problem runs the
 * per-line checks in a fixed order and stops at the first failure. postingWindow runs one
 * statement built by windowColumns and hands its row to windowFromRow, the same pair a posting can
 * fold into its own statement.
 */
#include "database/procedures/DocumentRules.h"

#include "database/Database.h"
#include "database/Query.h"
#include "database/procedures/Engine.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace db::procedures::detail {

// Only return-in quantities and stock-taking adjustments allow negatives; amounts have one more
// integer digit than quantities.
const NumberRule kReceiptQty{"입고수량", 18, 5, false};
const NumberRule kReceiptAmt{"입고금액", 19, 5, false};
const NumberRule kIssueQty{"출고수량", 18, 5, false};
const NumberRule kReturnInQty{"반입수량", 18, 5, true};
const NumberRule kTransferQty{"이동수량", 18, 5, false};
const NumberRule kVendorReturnQty{"반품수량", 18, 5, false};
const NumberRule kOpeningQty{"기초수량", 18, 5, false};
const NumberRule kOpeningAmt{"기초금액", 19, 5, false};
// Stored as NUMERIC(19,5), posted into the ledger's NUMERIC(18,5) quantities.
const NumberRule kAdjustmentQty{"조정수량", 18, 5, true};

double NumberRule::limit() const
{
    // (18, 5) gives 1e13 and (19, 5) gives 1e14: thirteen or fourteen integer digits.
    return std::pow(10.0, precision - scale);
}

namespace {

// A decimal number as text (PostgreSQL hands NUMERIC values over as text
// when asked for their full precision).
bool parseDecimal(const QString& text, double* value)
{
    // Plain decimal text only, with optional sign, fraction and exponent and blanks around it;
    // words such as NaN or Infinity do not match and count as not a number.
    static const QRegularExpression decimal(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (!decimal.match(text).hasMatch())
        return false;
    bool ok = false;
    *value = text.trimmed().toDouble(&ok);
    return ok;
}

int monthNumber(const QString& yymm)
{
    // Months counted from year 0: year Y, month M gives Y*12 + M - 1, so month 12 and the next
    // January differ by one.
    return yymm.left(4).toInt() * 12 + yymm.mid(4, 2).toInt() - 1;
}

QString monthText(int number)
{
    // A large months-back subtraction cannot reach year 0 or below: index 5 becomes 12, the text
    // 000101.
    number = std::max(number, 12); // January of the year 1
    return QStringLiteral("%1%2").arg(number / 12, 4, 10, QLatin1Char('0')).arg(number % 12 + 1, 2, 10, QLatin1Char('0'));
}

} // namespace

QString storedText(const QVariant& raw)
{
    if (raw.isNull())
        return QString();
    switch (raw.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = raw.toDouble();
        if (std::isnan(v))
            return QStringLiteral("NaN");
        if (std::isinf(v))
            return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
        // From 1e15 upward, six significant digits are used, so huge values do not print as long
        // runs of digits.
        return std::fabs(v) < 1e15 ? numberText(v) : QString::number(v, 'g', 6);
    }
    default:
        return raw.toString();
    }
}

// *value is zeroed first, so a NULL and every refusal leave 0 behind.
QString numberProblem(const QVariant& raw, const NumberRule& rule, double* value)
{
    *value = 0;
    if (raw.isNull())
        return {};
    double v = 0;
    bool number = false;
    // Integer and floating types are taken as they are and strings are parsed as decimal text; any
    // other type counts as not a number.
    switch (raw.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        v = raw.toDouble();
        number = true;
        break;
    case QMetaType::QString:
        number = parseDecimal(raw.toString(), &v);
        break;
    default:
        break;
    }
    const QString caption = QString::fromUtf8(rule.caption);
    // The tests run in the order number, size, sign: -1e14 under kReceiptAmt is refused as too
    // large, not as negative.
    if (!number || !std::isfinite(v))
        return QStringLiteral("%1 값이 올바른 숫자가 아닙니다: '%2'").arg(caption, storedText(raw));
    // The second arg() fills %3 with the integer digit count, 13 for (18, 5).
    if (std::fabs(v) >= rule.limit())
        return QStringLiteral("%1 값이 너무 큽니다(정수부 %3자리까지): '%2'")
            .arg(caption, storedText(raw))
            .arg(rule.precision - rule.scale);
    if (v < 0 && !rule.negative)
        return QStringLiteral("%1 값은 음수일 수 없습니다: '%2'").arg(caption, storedText(raw));
    *value = v;
    return {};
}

QString unknownItem(const QString& code)
{
    return QStringLiteral("품목코드가 품목 마스터에 없습니다: '%1'").arg(code);
}

QString unknownWarehouse(const QString& code)
{
    return QStringLiteral("창고코드가 창고 마스터에 없습니다: '%1'").arg(code);
}

QString receiptLabel(const QString& putNo)
{
    return QStringLiteral("[입고번호 : %1]").arg(putNo);
}

QString issueLabel(const QString& deliNo)
{
    return QStringLiteral("[출고번호 : %1]").arg(deliNo);
}

QString transferLabel(const QString& moveNo)
{
    return QStringLiteral("[이동번호 : %1]").arg(moveNo);
}

QString vendorReturnLabel(const QString& date, const QString& cCode, const QString& num)
{
    return QStringLiteral("[반품 : %1 %2 %3]").arg(date, cCode, num);
}

QString stockTakingLabel(const QString& date, const QString& strg, bool opening)
{
    return QStringLiteral("[%1 : %2 %3]").arg(opening ? QStringLiteral("기초재고") : QStringLiteral("재고실사"), date, strg);
}

QString lineLabel(const QString& seq)
{
    return QStringLiteral("순번 %1").arg(seq);
}

QString itemLineLabel(const QString& item)
{
    return QStringLiteral("품목 %1").arg(item);
}

QString LineCheck::problem(const QString& line, std::vector<double>& values) const
{
    // Warehouse problems carry no line prefix, so a header's warehouse gives the same text on
    // every line and the document check keeps it once. knownStrgs must be at least as long as
    // strgs.
    for (int i = 0; i < strgs.size(); ++i)
        if (!knownStrgs.at(i))
            return unknownWarehouse(strgs.at(i));
    if (!knownItem)
        return line + QLatin1Char(' ') + unknownItem(item);
    // Sized to numbers before reading; on an early return, the later entries stay 0.
    values.assign(size_t(numbers.size()), 0.0);
    for (int i = 0; i < numbers.size(); ++i) {
        const QString p = numberProblem(numbers.at(i).first, *numbers.at(i).second, &values[size_t(i)]);
        if (!p.isEmpty())
            return line + QLatin1Char(' ') + p;
    }
    return {};
}

QString PostingWindow::refusal(const QString& yymm, const QString& what, const QString& action) const
{
    if (yymm < from)
        return QStringLiteral("%1 : %2 이전의 월에는 %3").arg(what, monthLabel(from), action);
    if (yymm > to)
        return QStringLiteral("%1 : %2 이후의 월에는 %3").arg(what, monthLabel(to), action);
    return {};
}

QString PostingWindow::problem(const QString& day) const
{
    // The month comes from fixed positions of the YYYY-MM-DD day, which is also quoted as <what>.
    return refusal(monthOfDay(day), day, QStringLiteral("재고를 반영할 수 없습니다."));
}

QString windowColumns(Database& db)
{
    // The subqueries give NULL when OZ010MS is empty or the state row is missing, and
    // windowFromRow handles both.
    return QStringLiteral("(SELECT MIN(STOC_YYMM) FROM OZ010MS) AS FIRST_YYMM, %1 AS NOW_YYMM, "
                          "(SELECT POST_MONTHS_BACK FROM OZ093MS WHERE LEDGER_ID = 1) AS MONTHS_BACK")
        .arg(db.dialect().monthExpr());
}

PostingWindow windowFromRow(const Query& q)
{
    const QString now = q.text(QStringLiteral("NOW_YYMM"));
    const QString first = q.text(QStringLiteral("FIRST_YYMM"));
    const int back = q.isNull(QStringLiteral("MONTHS_BACK")) ? kDefaultMonthsBack
                                                             : std::max(0, int(q.number(QStringLiteral("MONTHS_BACK"))));
    // An empty ledger gives a NULL FIRST_YYMM, which is not a month, so from is the server's month
    // less the months back.
    const QString start = isMonth(first) && first < now ? first : now;
    return {monthText(monthNumber(start) - back), monthText(monthNumber(now) + kMonthsAhead)};
}

PostingWindow postingWindow(Database& db)
{
    // A SELECT with no FROM yields one row, which next() reaches before windowFromRow reads it.
    Query q(db, QStringLiteral("SELECT ") + windowColumns(db));
    q.exec();
    q.next();
    return windowFromRow(q);
}

} // namespace db::procedures::detail
