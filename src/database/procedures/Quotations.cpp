// The three-vendor quotation of a purchase request: PR_OAI015_01.
//
// One call stores either one line's quoted prices or the request's terms:
//  - a line call (APURC_SEQ given) writes A_COST_AMT, B_COST_AMT and
//    C_COST_AMT of that line of the request APURC_NO; AEDITSTATUS "1" or
//    "2" stores them, "3" takes them back (NULL). When AITEM_CODE is given
//    it must still be the line's item: a request renumbered since it was
//    read is refused instead of pricing the wrong item.
//  - a header call (APURC_SEQ empty, AEDITSTATUS "1" or "2") writes the
//    request's DELI_DATE, DELI_CONDITION and PAY_CONDITION, and gives every
//    line of the request the vendor names AACOMPANY_NAME, ABCOMPANY_NAME,
//    ACCOMPANY_NAME (A_ESTI_NAME, B_ESTI_NAME, C_ESTI_NAME) and vendor A's
//    code AACOMPANY_CODE (A_ESTI_CODE).
// Empty values are stored as NULL. The procedure has no output: a value it
// cannot store is thrown as db::DbError, so that the caller's transaction
// rolls back as a whole.

#include "database/procedures/Procedures.h"

#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"
#include "database/procedures/Engine.h"

#include <cmath>

namespace db::procedures {

using namespace detail;

namespace {

constexpr int kPriceScale = 5;

// A quoted price: empty for none, else a finite number (thousands
// separators allowed) rounded to the column's scale.
QVariant price(const QHash<QString, QString>& in, const QString& name)
{
    QString text = in.value(name).trimmed();
    text.remove(QLatin1Char(','));
    if (text.isEmpty())
        return {};
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw DbError(badInput(name, in.value(name)));
    return roundScale(v, kPriceScale);
}

// A text for a column of `width` characters; empty stays empty (NULL).
QString text(const QHash<QString, QString>& in, const QString& name, int width)
{
    const QString v = in.value(name).trimmed();
    if (v.size() > width)
        throw DbError(badInput(name, v));
    return v;
}

void storeLine(Database& db, const QHash<QString, QString>& in, const QString& purcNo, const QString& status)
{
    const QString seqText = in.value(QStringLiteral("APURC_SEQ")).trimmed();
    bool ok = false;
    const int seq = seqText.toInt(&ok);
    if (!ok)
        throw DbError(badInput(QStringLiteral("APURC_SEQ"), seqText));
    Query line(db, QStringLiteral("SELECT ITEM_CODE FROM OA010DT WHERE PURC_NO = :PURC_NO AND PURC_SEQ = :PURC_SEQ"));
    line.bind(QStringLiteral("PURC_NO"), purcNo).bind(QStringLiteral("PURC_SEQ"), seq).exec();
    if (!line.next())
        throw DbError(QStringLiteral("구매의뢰 품목이 없습니다: %1 - %2").arg(purcNo).arg(seq));
    const QString item = in.value(QStringLiteral("AITEM_CODE")).trimmed();
    if (!item.isEmpty() && item != line.text(QStringLiteral("ITEM_CODE")))
        throw DbError(QStringLiteral("구매의뢰 %1의 %2번 품목이 %3이(가) 아닙니다. 다시 조회하세요.")
                          .arg(purcNo)
                          .arg(seq)
                          .arg(item));

    const bool clear = status == QLatin1String("3");
    QVariantHash values{
        {QStringLiteral("A_COST_AMT"), clear ? QVariant() : price(in, QStringLiteral("AA_COST_AMT"))},
        {QStringLiteral("B_COST_AMT"), clear ? QVariant() : price(in, QStringLiteral("AB_COST_AMT"))},
        {QStringLiteral("C_COST_AMT"), clear ? QVariant() : price(in, QStringLiteral("AC_COST_AMT"))},
        {QStringLiteral("U_EMP_NO"), text(in, QStringLiteral("AU_EMP_NO"), 8)},
        {QStringLiteral("U_DATE"), db.serverNow()},
        {QStringLiteral("U_IP"), text(in, QStringLiteral("AU_IP"), 15)},
        {QStringLiteral("PURC_NO"), purcNo},
        {QStringLiteral("PURC_SEQ"), seq},
    };
    Query(db, QStringLiteral("UPDATE OA010DT SET A_COST_AMT = :A_COST_AMT, B_COST_AMT = :B_COST_AMT, "
                             "C_COST_AMT = :C_COST_AMT, U_EMP_NO = :U_EMP_NO, U_DATE = :U_DATE, U_IP = :U_IP "
                             "WHERE PURC_NO = :PURC_NO AND PURC_SEQ = :PURC_SEQ"))
        .bindAll(values)
        .exec();
}

void storeTerms(Database& db, const QHash<QString, QString>& in, const QString& purcNo)
{
    const QVariantHash audit{
        {QStringLiteral("U_EMP_NO"), text(in, QStringLiteral("AU_EMP_NO"), 8)},
        {QStringLiteral("U_DATE"), db.serverNow()},
        {QStringLiteral("U_IP"), text(in, QStringLiteral("AU_IP"), 15)},
        {QStringLiteral("PURC_NO"), purcNo},
    };
    QVariantHash header = audit;
    header.insert(QStringLiteral("DELI_DATE"), text(in, QStringLiteral("ADELI_DATE"), 50));
    header.insert(QStringLiteral("DELI_CONDITION"), text(in, QStringLiteral("ADELI_CONDITION"), 100));
    header.insert(QStringLiteral("PAY_CONDITION"), text(in, QStringLiteral("APAY_CONDITION"), 100));
    QVariantHash vendors = audit;
    vendors.insert(QStringLiteral("A_ESTI_NAME"), text(in, QStringLiteral("AACOMPANY_NAME"), 50));
    vendors.insert(QStringLiteral("B_ESTI_NAME"), text(in, QStringLiteral("ABCOMPANY_NAME"), 50));
    vendors.insert(QStringLiteral("C_ESTI_NAME"), text(in, QStringLiteral("ACCOMPANY_NAME"), 50));
    vendors.insert(QStringLiteral("A_ESTI_CODE"), text(in, QStringLiteral("AACOMPANY_CODE"), 10));

    Query(db, QStringLiteral("UPDATE OA010MS SET DELI_DATE = :DELI_DATE, DELI_CONDITION = :DELI_CONDITION, "
                             "PAY_CONDITION = :PAY_CONDITION, U_EMP_NO = :U_EMP_NO, U_DATE = :U_DATE, U_IP = :U_IP "
                             "WHERE PURC_NO = :PURC_NO"))
        .bindAll(header)
        .exec();
    Query(db, QStringLiteral("UPDATE OA010DT SET A_ESTI_NAME = :A_ESTI_NAME, B_ESTI_NAME = :B_ESTI_NAME, "
                             "C_ESTI_NAME = :C_ESTI_NAME, A_ESTI_CODE = :A_ESTI_CODE, "
                             "U_EMP_NO = :U_EMP_NO, U_DATE = :U_DATE, U_IP = :U_IP WHERE PURC_NO = :PURC_NO"))
        .bindAll(vendors)
        .exec();
}

} // namespace

void storeQuotation(Database& db, const QHash<QString, QString>& in)
{
    const QString purcNo = in.value(QStringLiteral("APURC_NO")).trimmed();
    const QString status = in.value(QStringLiteral("AEDITSTATUS")).trimmed();
    if (purcNo.isEmpty())
        throw DbError(missingInput(QStringLiteral("APURC_NO")));
    const bool lineCall = !in.value(QStringLiteral("APURC_SEQ")).trimmed().isEmpty();
    const bool known = status == QLatin1String("1") || status == QLatin1String("2")
        || (lineCall && status == QLatin1String("3"));
    if (!known)
        throw DbError(badInput(QStringLiteral("AEDITSTATUS"), status));

    TransactionGuard tx(db);
    if (!db::scalar(db, QStringLiteral("SELECT 1 FROM OA010MS WHERE PURC_NO = :PURC_NO"),
                    {{QStringLiteral("PURC_NO"), purcNo}})
             .isValid())
        throw DbError(QStringLiteral("구매의뢰가 없습니다: %1").arg(purcNo));
    if (lineCall)
        storeLine(db, in, purcNo, status);
    else
        storeTerms(db, in, purcNo);
    tx.commit();
}

} // namespace db::procedures
