/*
 * Builds a benchmark database. It first checks the scale and that the master and document tables
 * are empty, then loads the demo master data and tops up vendors, warehouses and items to counts
 * scaled from 400, 40 and 5,000, all in one transaction. Each add helper counts the rows already
 * present and adds only the difference, so it extends what the demo loaders inserted. A seeded
 * docs::Generator then posts opening stock on the first day of a twelve-month window, followed by
 * one transaction of documents per day up to the end of last month. Documents and lines are summed
 * into the summary as it goes.
 */
#include "database/demo/ScaleData.h"

#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"
#include "database/demo/Demo.h"
#include "database/demo/Documents.h"

#include <QDate>
#include <QElapsedTimer>
#include <QLocale>

#include <cmath>
#include <map>

namespace db::demo {

namespace {

// ---- Vendors --------------------------------------------------------------------------

const char* const kVendorStems[] = {
    "한결", "대한", "신흥", "동방", "세림", "태평", "우성", "삼진", "금강", "청솔",
    "남양", "새한", "영진", "서해", "백두", "한마음", "늘푸른", "다온", "해오름", "가온",
};
const char* const kVendorTrades[] = {
    "상사", "유통", "식품", "산업", "물산", "종합상사", "푸드", "농산", "수산", "테크", "위생", "자재",
};
const char* const kSurnames[] = {"김", "이", "박", "최", "정", "강", "조", "윤", "장", "임", "한", "오", "서", "신"};
const char* const kGivenNames[] = {"민준", "서연", "도현", "지우", "현우", "수아", "준호", "예린",
                                   "성민", "지훈", "은지", "태호", "미경", "재원", "혜진", "동훈"};

void addVendors(Database& db, const Audit& audit, int total)
{
    // New vendors are numbered on from the rows already present, so with 26 existing rows the
    // first new code is V00027.
    const int existing = scalar(db, QStringLiteral("SELECT COUNT(*) FROM VA050MS")).toInt();
    Rows rows(db, audit, QStringLiteral("VA050MS"),
              {QStringLiteral("C_CODE"), QStringLiteral("C_NAME"), QStringLiteral("C_NUM"), QStringLiteral("BOSS_NAME"),
               QStringLiteral("USE_YN"), QStringLiteral("REP_PHONE"), QStringLiteral("FAX_NO"),
               QStringLiteral("LOCAL_INIT")});
    const int stems = int(std::size(kVendorStems));
    const int trades = int(std::size(kVendorTrades));
    for (int k = existing + 1; k <= total; ++k) {
        // There are 20 stems and 12 trades, 240 combinations. The stem index is combo % 20 and the
        // trade index is combo / 20 (0..11); for example, k = 45 gives stem 5 and trade 2.
        const int combo = k % (stems * trades);
        QString name = QString::fromUtf8(kVendorStems[combo % stems]) + QString::fromUtf8(kVendorTrades[combo / stems]);
        // Every third vendor gets the corporate prefix.
        if (k % 3 == 0)
            name = QStringLiteral("(주)") + name;
        // From k = 240 on, the names repeat, so a number is appended: k = 500 gets " 3".
        if (k >= stems * trades)
            name += QStringLiteral(" %1").arg(k / (stems * trades) + 1);
        const QString boss = QString::fromUtf8(kSurnames[k % std::size(kSurnames)])
                           + QString::fromUtf8(kGivenNames[(k / 3) % std::size(kGivenNames)]);
        // The region is 1..16. The area code is "0" followed by 31 + (region % 3) * 10 + region %
        // 4; for example, region 5 gives 31 + 20 + 1, so "052".
        const int region = 1 + k % 16;
        const QString area = QStringLiteral("0%1").arg(31 + region % 3 * 10 + region % 4);
        // The middle part runs 200..899 and the last part 1000..9999.
        const QString phone = QStringLiteral("%1-%2-%3").arg(area).arg(200 + k % 700).arg(1000 + (k * 37) % 9000);
        // The code is V plus k padded to five digits. The registration number follows a 101..900,
        // 81..87, 10000..99999 pattern. The fax number is the phone number with its last digit
        // replaced by (k + 1) % 10.
        rows.add({QStringLiteral("V%1").arg(k, 5, 10, QLatin1Char('0')), name,
                  QStringLiteral("%1-%2-%3").arg(101 + k % 800).arg(81 + k % 7).arg(10000 + (k * 7919) % 90000),
                  boss, QStringLiteral("Y"), phone, phone.left(phone.size() - 1) + QString::number((k + 1) % 10),
                  QStringLiteral("%1").arg(region, 2, 10, QLatin1Char('0'))});
    }
}

// ---- Warehouses -------------------------------------------------------------------------

struct NewWarehouse {
    const char *code, *name, *dept, *parent, *busi;
};

// Further kitchens, outlets and department stores of a larger resort.
const NewWarehouse kMoreWarehouses[] = {
    {"270", "연회 제2주방", "2200", "200", "02"},   {"460", "풀사이드 바", "2100", "400", "03"},
    {"530", "콘도 객실 창고", "3000", "500", "04"}, {"280", "룸서비스 주방", "2000", "200", "02"},
    {"470", "로비 라운지", "2100", "400", "03"},    {"540", "스파 창고", "3000", "500", "04"},
    {"290", "델리 주방", "2000", "200", "02"},      {"480", "델리 숍", "2100", "400", "03"},
    {"550", "피트니스 센터 창고", "3000", "500", "04"}, {"490", "루프탑 바", "2100", "400", "03"},
};

void addWarehouses(Database& db, const Audit& audit, int total)
{
    // The fixed list goes in first, in order, and stops as soon as the table holds `total` rows.
    int count = scalar(db, QStringLiteral("SELECT COUNT(*) FROM OX060MS")).toInt();
    Rows rows(db, audit, QStringLiteral("OX060MS"),
              {QStringLiteral("STRG_CODE"), QStringLiteral("STRG_NAME"), QStringLiteral("DEPT_CODE"),
               QStringLiteral("PARENT_CODE"), QStringLiteral("BUSI_GUBUN"), QStringLiteral("UPJANG_CODE"),
               QStringLiteral("USE_YN")});
    for (const NewWarehouse& w : kMoreWarehouses) {
        if (count >= total)
            return;
        rows.add({w.code, w.name, w.dept, w.parent, w.busi, QString(), QStringLiteral("Y")});
        ++count;
    }
    // Beyond those: numbered kitchens, outlets and department stores.
    for (int n = 1; count < total && n < 100; ++n, ++count) {
        // The kind cycles with n: 1 gives K01 (kitchen), 2 gives R02 (outlet), 3 gives D03
        // (department store). Because n stays below 100, at most 99 numbered warehouses are added,
        // and `total` can go unreached.
        const int kind = n % 3;
        const QString code = QStringLiteral("%1%2")
                                 .arg(QLatin1Char(kind == 0 ? 'D' : kind == 1 ? 'K' : 'R'))
                                 .arg(n, 2, 10, QLatin1Char('0'));
        const QString name = kind == 0 ? QStringLiteral("부서 창고 %1").arg(n)
                           : kind == 1 ? QStringLiteral("제%1 주방").arg(n)
                                       : QStringLiteral("영업장 %1").arg(n);
        // The department, parent and business codes follow the kind, taking the parent and
        // business codes of the listed warehouses of that kind.
        rows.add({code, name, kind == 0 ? "3000" : kind == 1 ? "2000" : "2100", kind == 0 ? "500" : kind == 1 ? "200" : "400",
                  kind == 0 ? "04" : kind == 1 ? "02" : "03", QString(), QStringLiteral("Y")});
    }
}

// ---- Items -----------------------------------------------------------------------------

const char* const kItemVariants[] = {
    "실속형", "고급형", "대용량", "소포장", "업소용", "수입", "국산", "친환경", "프리미엄", "A급", "B급", "PB",
};
const char* const kClassVariants[] = {
    "(확장)", "(수입)", "(대용량)", "(업소용)", "(친환경)", "(프리미엄)", "(PB)", "(특가)",
};

// One existing item that new items are copied from.
struct Source {
    QVariantList values; // the copied columns, in kCopied order
    QString code;
    QString name;
    QString divide;
    double price;
};

// Copies existing items round-robin until OX010MS holds `total` rows. Each copy gets a new minor
// class, a vendor and one price row.
void addItems(Database& db, const Audit& audit, int total, const QDate& priceDay)
{
    int count = scalar(db, QStringLiteral("SELECT COUNT(*) FROM OX010MS")).toInt();
    if (count >= total)
        return;
    // These columns are read from the source and appended, in this order, after the fixed item
    // columns, so the two lists must stay aligned.
    const QStringList copied = {QStringLiteral("ITEM_STANDARD1"), QStringLiteral("ITEM_STANDARD2"),
                                QStringLiteral("LEAD_TIME"),      QStringLiteral("GUMAE_UNIT"),
                                QStringLiteral("SOOBUL_UNIT"),    QStringLiteral("CHANGE_QTY"),
                                QStringLiteral("ORG_NATION"),     QStringLiteral("ACCT_CODE"),
                                QStringLiteral("TAX_GUBUN"),      QStringLiteral("SOMO_JAEGO_YN"),
                                QStringLiteral("ABC_GUBUN"),      QStringLiteral("ITEM_TYPE"),
                                QStringLiteral("FIXED_PRU_GUBUN")};
    std::vector<Source> sources;
    {
        // The price subquery takes the COST_AMT with the latest USE_DATE.
        Query q(db, QStringLiteral("SELECT A.ITEM_CODE, A.ITEM_NAME, A.DIVIDE_CODE, %1, (SELECT P.COST_AMT FROM OX020MS P "
                                   "WHERE P.ITEM_CODE = A.ITEM_CODE ORDER BY P.USE_DATE DESC LIMIT 1) AS PRICE "
                                   "FROM OX010MS A WHERE A.USE_YN = 'Y' AND A.SOOBUL_YN = 'Y' "
                                   "AND COALESCE(A.PROD_ITEM, '0') <> '1' ORDER BY A.ITEM_CODE")
                        .arg(QStringLiteral("A.") + copied.join(QStringLiteral(", A."))));
        q.exec();
        while (q.next()) {
            Source s;
            for (const QString& c : copied)
                s.values << q.value(c);
            s.code = q.text(QStringLiteral("ITEM_CODE"));
            s.name = q.text(QStringLiteral("ITEM_NAME"));
            s.divide = q.text(QStringLiteral("DIVIDE_CODE"));
            // A missing or non-positive price falls back to 20000.
            s.price = q.number(QStringLiteral("PRICE")) > 0 ? q.number(QStringLiteral("PRICE")) : 20000;
            sources.push_back(s);
        }
    }
    // With no sources there is nothing to copy, and the modulus below would divide by zero.
    if (sources.empty())
        return;
    QHash<QString, QString> minorNames, parents;
    QHash<QString, int> nextMinor; // by middle class: the next free two-digit number
    {
        Query q(db, QStringLiteral("SELECT DIVIDE_CODE, DIVIDE_NAME, PARENT_CODE FROM OX030MS WHERE DIVIDE_LEVEL = 3"));
        q.exec();
        while (q.next()) {
            const QString code = q.text(QStringLiteral("DIVIDE_CODE"));
            const QString parent = q.text(QStringLiteral("PARENT_CODE"));
            minorNames.insert(code, q.text(QStringLiteral("DIVIDE_NAME")));
            parents.insert(code, parent);
            // The two digits after the three-character middle code are the minor number. Under
            // each parent, nextMinor is kept one past the highest: existing 01 and 04 give 5.
            nextMinor[parent] = std::max(nextMinor.value(parent, 1), code.mid(3).toInt() + 1);
        }
    }
    std::vector<QString> vendors;
    {
        // Only the generated vendors are taken. The string comparison works because the codes are
        // zero-padded.
        Query q(db, QStringLiteral("SELECT C_CODE FROM VA050MS WHERE C_CODE > 'V00026' ORDER BY C_CODE"));
        q.exec();
        while (q.next())
            vendors.push_back(q.text(QStringLiteral("C_CODE")));
    }

    Rows classes(db, audit, QStringLiteral("OX030MS"),
                 {QStringLiteral("DIVIDE_CODE"), QStringLiteral("DIVIDE_NAME"), QStringLiteral("PARENT_CODE"),
                  QStringLiteral("DIVIDE_LEVEL"), QStringLiteral("DIVIDE_NO")});
    QStringList itemColumns = {QStringLiteral("ITEM_CODE"), QStringLiteral("ITEM_NAME"), QStringLiteral("ITEM_SNAME"),
                               QStringLiteral("ITEM_INDEX"), QStringLiteral("C_CODE"), QStringLiteral("DIVIDE_CODE"),
                               QStringLiteral("COST_AMT"), QStringLiteral("LIMIT_STOCK"), QStringLiteral("SUTAK_YN"),
                               QStringLiteral("SOOBUL_YN"), QStringLiteral("USE_YN"), QStringLiteral("PROD_ITEM")};
    itemColumns << copied;
    Rows items(db, audit, QStringLiteral("OX010MS"), itemColumns);
    Rows prices(db, audit, QStringLiteral("OX020MS"),
                {QStringLiteral("ADD_DATE"), QStringLiteral("ITEM_CODE"), QStringLiteral("C_CODE"),
                 QStringLiteral("USE_DATE"), QStringLiteral("COST_AMT")});

    // Copy k of the sources goes to a new minor class per source class and
    // group of variants, next to its source class under the same middle class.
    std::map<std::pair<QString, int>, QString> newMinor;
    QHash<QString, int> itemsInMinor;
    const int perGroup = int(std::size(kItemVariants));
    // The new prices are added the day before priceDay and take effect on priceDay.
    const QString added = priceDay.addDays(-1).toString(Qt::ISODate);
    const QString used = priceDay.toString(Qt::ISODate);
    for (int k = 0; count < total; ++k, ++count) {
        // The source is k % n and the variant is k / n. With 100 sources, k = 250 copies source 50
        // as variant 2, which is in group 0.
        const Source& s = sources[size_t(k) % sources.size()];
        const int variant = k / int(sources.size());
        const int group = variant / perGroup;
        // Holds a reference into the map. It is empty the first time a source class meets a group,
        // and a new minor class is then created and stored through it.
        QString& minor = newMinor[{s.divide, group}];
        if (minor.isEmpty()) {
            // A class without a known parent falls back to the first three characters of its code.
            const QString middle = parents.value(s.divide, s.divide.left(3));
            const int number = nextMinor.value(middle, 1);
            // Minor numbers have two digits, so a middle class can take at most 99.
            if (number > 99)
                throw DbError(QStringLiteral("품목분류 코드가 부족합니다: %1").arg(middle));
            nextMinor[middle] = number + 1;
            minor = middle + QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
            // Groups 0..7 take a label from the list. Later groups are labelled with group + 1.
            const QString label = group < int(std::size(kClassVariants))
                ? QString::fromUtf8(kClassVariants[group])
                : QStringLiteral("(확장 %1)").arg(group + 1);
            classes.add({minor, minorNames.value(s.divide) + QLatin1Char(' ') + label, middle, 3, minor});
        }
        // The item sequence is counted per minor class and padded to three digits, so a class
        // holds at most 999 items.
        const int seq = ++itemsInMinor[minor];
        if (seq > 999)
            throw DbError(QStringLiteral("품목 코드가 부족합니다: %1").arg(minor));
        const QString code = minor + QStringLiteral("%1").arg(seq, 3, 10, QLatin1Char('0'));
        // A variant of 12 or more repeats the variant words with a number: variant 13 gives the
        // second word and " 2". The name is cut to 40 characters.
        QString name = QString::fromUtf8(kItemVariants[variant % perGroup]) + QLatin1Char(' ') + s.name;
        if (variant >= perGroup)
            name += QStringLiteral(" %1").arg(variant / perGroup + 1);
        name = name.left(40);
        // One vendor supplies the copies of a class made in one variant.
        const QString vendor = vendors.empty()
            ? scalar(db, QStringLiteral("SELECT C_CODE FROM OX010MS WHERE ITEM_CODE = :I"), {{QStringLiteral("I"), s.code}})
                  .toString()
            : vendors[size_t(qHash(s.divide) + uint(variant) * 7u) % vendors.size()];
        // The fixed values follow itemColumns: the short name is the first 10 characters, COST_AMT
        // and LIMIT_STOCK are 0, SUTAK_YN is "N", SOOBUL_YN and USE_YN are "Y", and PROD_ITEM is
        // "0". When no generated vendors exist, the vendor is the source item's own.
        QVariantList row = {code, name, name.left(10), initialConsonants(name), vendor, minor, 0.0, 0.0,
                            QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("0")};
        row << s.values;
        items.add(row);
        // The factor runs 0.85..1.15 in steps of 0.05, and the result is rounded to 10 won. A
        // source price of 20000 at variant 1 gives 18000.
        const double price = std::round(s.price * (0.85 + 0.05 * (variant % 7)) / 10.0) * 10.0;
        prices.add({added, code, vendor, used, price});
    }
}

QString grouped(qint64 n)
{
    // The English locale groups thousands with commas: 1234567 becomes "1,234,567".
    return QLocale(QLocale::English).toString(n);
}

} // namespace

ScaleSummary loadScaleData(Database& db, double scale, const std::function<void(const QString&)>& progress)
{
    // Written negated so that a NaN scale is refused too.
    if (!(scale > 0 && scale <= 10))
        throw DbError(QStringLiteral("규모는 0보다 크고 10 이하여야 합니다: %1").arg(scale));
    // Refuses the load if any of these tables already has rows.
    for (const char* table : {"OX010MS", "OX060MS", "VA050MS", "OC010MS", "OD010MS"})
        if (scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt() > 0)
            throw DbError(QStringLiteral("벤치마크 데이터를 넣을 수 없습니다. 이 데이터베이스에는 이미 자료가 있습니다(%1).")
                              .arg(QLatin1String(table)));
    const auto say = [&](const QString& text) {
        if (progress)
            progress(text);
    };
    QElapsedTimer clock;
    clock.start();
    const auto elapsed = [&] {
        const qint64 s = clock.elapsed() / 1000;
        // Formats as m:ss; 125 seconds gives "2:05".
        return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    };

    const Audit audit{kAdmin, db.serverNow(), QStringLiteral("127.0.0.1")};
    // The date is the first ten characters of the server time.
    const QDate today = QDate::fromString(audit.date.left(10), Qt::ISODate);
    // For a server date of 2025-03-14, the window runs from 2024-03-01 to 2025-02-28.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-12);
    const QDate last = QDate(today.year(), today.month(), 1).addDays(-1);

    ScaleSummary summary;
    {
        TransactionGuard tx(db);
        loadReference(db, audit);
        loadMenus(db, audit);
        loadItems(db, audit);
        loadStores(db, audit);
        // There are never fewer than 26 vendors.
        addVendors(db, audit, std::max(26, int(std::lround(400 * scale))));
        // At scale 0.5 this gives 20 warehouses and 2,500 items. Item prices take effect on the
        // window's first day.
        addWarehouses(db, audit, int(std::lround(40 * scale)));
        addItems(db, audit, int(std::lround(5000 * scale)), first);
        tx.commit();
    }
    // The counts are read back because the demo loaders add rows of their own.
    summary.items = scalar(db, QStringLiteral("SELECT COUNT(*) FROM OX010MS")).toInt();
    summary.warehouses = scalar(db, QStringLiteral("SELECT COUNT(*) FROM OX060MS")).toInt();
    summary.vendors = scalar(db, QStringLiteral("SELECT COUNT(*) FROM VA050MS")).toInt();
    summary.firstDay = first.toString(Qt::ISODate);
    summary.lastDay = last.toString(Qt::ISODate);
    say(QStringLiteral("master data: %1 items, %2 warehouses, %3 vendors (%4)")
            .arg(summary.items)
            .arg(summary.warehouses)
            .arg(summary.vendors)
            .arg(elapsed()));

    // About a million document lines a year at scale 1: issues and the
    // transfers that feed them carry most; receipts follow what runs low
    // (the rate here is what the vendors could deliver).
    const double lines = 1000000.0 * scale / 365.0;
    docs::Volume volume;
    // At scale 1, lines is about 2,740 a day. This gives about 59.8 receipts a day (0.12 × lines /
    // 5.5), 109.6 transfers, 150.7 issues and 41.1 other documents.
    volume.receipts = {0.12 * lines / 7.0 / (5.5 / 7.0), 4, 12};
    volume.transfers = {0.34 * lines / 8.5, 5, 15};
    volume.issues = {0.55 * lines / 10.0, 5, 15};
    volume.others = {0.03 * lines / 2.0, 1, 3};
    // Counts at least 10 rows per warehouse, and 150 at scale 1.
    volume.countedPerWarehouse = std::max(10, int(std::lround(150 * scale)));
    volume.remarkShare = 0.2;
    volume.adminNumbers = false;

    // The catalogue is read only after the master data is committed, so it sees the generated
    // rows.
    docs::Generator generator(db, docs::readCatalogue(db), volume, audit, 20250101u);
    const auto add = [&](const docs::DayResult& r) {
        summary.documents += r.documents;
        summary.lines += r.lines;
    };
    {
        // Opening stock is committed in its own transaction before the first day's documents.
        TransactionGuard tx(db);
        add(generator.postOpening(first));
        tx.commit();
    }
    // Each day is committed before it is counted and reported. A DbError from postDay leaves the
    // loop before that day's commit, while earlier days stay committed.
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        TransactionGuard tx(db);
        const docs::DayResult r = generator.postDay(day);
        tx.commit();
        add(r);
        say(QStringLiteral("%1: %2 documents, %3 lines; total %4 documents, %5 lines (%6)")
                .arg(day.toString(Qt::ISODate))
                .arg(r.documents)
                .arg(grouped(r.lines))
                .arg(grouped(summary.documents), grouped(summary.lines), elapsed()));
    }
    return summary;
}

} // namespace db::demo
