/*
 * Simulates the resort's stock movements day by day and writes them as documents: receipts,
 * issues, transfers, returns of issued goods, disposals, losses, vendor returns and month-end
 * counts. readCatalogue turns the warehouse and item tables into roles, families and home
 * warehouses. Generator::Impl plans per-item targets from that catalogue and keeps its own stock
 * book in tenths. For each day it draws documents with a seeded mt19937, queues their rows in
 * multi-row Batch inserts, and queues the matching stock procedures. finish writes all batches
 * before calling any procedure; postOpening stocks every home warehouse that later days draw from.
 */
#include "database/demo/Documents.h"

#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"
#include "database/procedures/Procedures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace db::demo::docs {

namespace {

// Quantities are kept in tenths of a stock unit, so that the generator's
// book and the ledger agree exactly.
using Tenths = qint64;

// Converts tenths to stock units for the quantity columns, e.g. 35 becomes 3.5.
double units(Tenths q)
{
    return double(q) / 10.0;
}

// ---- Remarks -----------------------------------------------------------------------

const char* const kReceiptRemarks[] = {
    "정기 납품분",          "긴급 추가 발주분",       "유통기한 확인 완료",   "냉장 온도 확인(3℃)",
    "박스 외관 양호",       "단가 인상분 반영",       "검수 이상 없음",       "일부 수량 익일 추가 납품",
    "주말 행사 대비 물량",  "샘플 1개 동봉",          "거래명세서 수령",      "냉동 상태 양호(-18℃)",
};
const char* const kKitchenRemarks[] = {
    "조식 뷔페 준비",     "점심 영업용",         "저녁 코스 준비",     "연회 120명분",
    "직원식당 중식",      "신메뉴 시식용",       "주말 행사용",        "단체 투숙객 조식",
    "소스 밑작업",        "베이커리 생산용",     "웨딩 연회 준비",     "룸서비스 야간 대비",
};
const char* const kOutletRemarks[] = {
    "라운지 해피아워 준비", "주말 영업 대비",   "커피 머신 정기 보충", "미니바 보충",
    "단체 예약 준비",       "와인 페어링 행사", "영업장 진열 보충",    "야외 바비큐 행사",
};
const char* const kDepartmentRemarks[] = {
    "객실 어메니티 보충",  "하우스키핑 정기 보충", "객실 정비용",     "린넨실 교체분",
    "사무실 비품 보충",    "VIP 객실 세팅",        "정기 청소용",     "신규 직원 지급",
};
const char* const kFacilityRemarks[] = {
    "객실 808호 수리",   "로비 전등 교체",     "주방 배관 누수 보수", "공조기 필터 교체",
    "수영장 설비 점검",  "외벽 도장 보수",     "객실 욕실 실리콘 작업", "비상등 교체",
    "연회장 조명 보수",  "정기 설비 점검",
};
const char* const kTransferRemarks[] = {
    "주방 재고 보충",  "영업장 요청분",  "주말 행사 대비", "연회 준비 물량",
    "부족분 긴급 이동", "정기 보충",     "익일 조식 준비분", "재고 조정 이동",
};
const char* const kReturnInRemarks[] = {
    "행사 후 잔량 반입", "미사용분 반납", "메뉴 변경으로 반납", "과다 출고분 반입",
};
const char* const kDisposalRemarks[] = {
    "유통기한 경과", "보관 온도 이탈로 변질", "포장 훼손 폐기", "품질 저하 폐기",
};
const char* const kLossRemarks[] = {
    "운반 중 파손", "재고 실사 차이", "분실 처리", "취급 부주의 파손",
};
const char* const kReturnReasons[] = {
    "품질 불량으로 반품", "규격 상이 교환 요청", "수량 초과 납품분 반품",
    "유통기한 임박 교환", "포장 파손 교환",       "주문 착오 반품",
};
const char* const kReturnLineRemarks[] = {
    "업체 회수 예정", "사진 첨부 전달", "대체품 입고 예정", "거래명세서 차감",
};
// Picked at random for the INSP_NAME of each receipt header.
const char* const kVendorPeople[] = {
    "김민수", "이영희", "박성호", "최지은", "정대현", "강수빈", "윤태영", "한미숙",
    "오준호", "서은정", "임동욱", "장세라",
};

// Draws one entry uniformly, with the array size taken from its type. Each call advances rng, so
// the picks are part of what the seed reproduces.
template <size_t N>
QString pick(std::mt19937& rng, const char* const (&list)[N])
{
    return QString::fromUtf8(list[std::uniform_int_distribution<size_t>(0, N - 1)(rng)]);
}

// ---- Families and warehouses -----------------------------------------------------------

Family familyOf(const QString& divide)
{
    // The checks run in order, so the more specific prefixes win: LL401 is Dry, LL404 is Frozen
    // (caught before the LL4 test), and LL201 is Fresh.
    if (divide.startsWith(QLatin1String("LL404")))
        return Family::Frozen;
    if (divide.startsWith(QLatin1String("LL103")) || divide.startsWith(QLatin1String("LL303"))
        || divide.startsWith(QLatin1String("LL4")))
        return Family::Dry;
    if (divide.startsWith(QLatin1String("LL")))
        return Family::Fresh;
    if (divide.startsWith(QLatin1String("LB")))
        return Family::Beverage;
    if (divide.startsWith(QLatin1Char('2')))
        return Family::Fixture;
    if (divide.startsWith(QLatin1Char('3')))
        return Family::Facility;
    // Any class not matched above, including classes starting with 1, is a consumable.
    return Family::Consumable;
}

// The warehouse that receives a family, by the resort's warehouse codes.
QString homeCodeOf(Family f, const QString& divide)
{
    switch (f) {
    case Family::Fresh: return QStringLiteral("111");
    case Family::Frozen: return QStringLiteral("112");
    case Family::Dry: return QStringLiteral("110");
    case Family::Beverage: return QStringLiteral("120");
    case Family::Consumable: return QStringLiteral("130");
    case Family::Fixture: return QStringLiteral("100");
    // Facility classes split by prefix: 302 goes to 320, 303 to 330, and anything else, such as
    // 301, to 310.
    case Family::Facility:
        return divide.startsWith(QLatin1String("302"))   ? QStringLiteral("320")
             : divide.startsWith(QLatin1String("303")) ? QStringLiteral("330")
                                                         : QStringLiteral("310");
    }
    // Reached only for a value outside the enumeration; the empty code then misses the index in
    // readCatalogue, and the item falls back to the first store.
    return {};
}

// Fallback purchase-unit price per family, used when an item has no positive registered price.
double defaultPrice(Family f)
{
    switch (f) {
    case Family::Fresh: return 25000;
    case Family::Frozen: return 30000;
    case Family::Dry: return 28000;
    case Family::Beverage: return 20000;
    case Family::Consumable: return 35000;
    case Family::Fixture: return 60000;
    case Family::Facility: return 40000;
    }
    return 20000;
}

// Who uses a family's items.
bool consumes(Role r, Family f)
{
    switch (f) {
    case Family::Fresh:
    case Family::Frozen:
    case Family::Dry: return r == Role::Kitchen;
    case Family::Beverage: return r == Role::Outlet;
    case Family::Consumable: return r == Role::Department || r == Role::Kitchen || r == Role::Outlet;
    case Family::Fixture: return r == Role::Department || r == Role::Kitchen;
    // Facility items have no users, so plan() makes their home warehouse an issuer itself.
    case Family::Facility: return false;
    }
    return false;
}

// Any unit other than the five measured ones is counted in whole numbers. The comparison trims the
// unit but is case-sensitive, so 'kg' counts as whole.
bool isWholeUnit(const QString& unit)
{
    static const QStringList measured = {QStringLiteral("KG"), QStringLiteral("LT"), QStringLiteral("GR"),
                                         QStringLiteral("ML"), QStringLiteral("MT")};
    return !measured.contains(unit.trimmed());
}

// The employee who handles a warehouse's documents.
QString employeeOf(Role r)
{
    switch (r) {
    case Role::Store: return QStringLiteral("P1001");
    case Role::FacilityStore: return QStringLiteral("P3001");
    case Role::Kitchen: return QStringLiteral("P2001");
    case Role::Outlet: return QStringLiteral("20190301");
    case Role::Department: return QStringLiteral("20210701");
    }
    return QStringLiteral("P1001");
}

// ---- Multi-row inserts -------------------------------------------------------------------

class Batch {
public:
    // Rows of `columns`, followed by the audit values when the table has
    // audit columns.
    Batch(Database& db, const QString& table, const QStringList& columns, int chunk = 100)
        : m_db(db), m_table(table), m_columns(int(writtenColumns(table, columns).size())), m_chunk(chunk)
    {
        // The column list includes the audit columns when the table has them, so every row given
        // to add must already end with those values, as Impl::audited arranges.
        m_head = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                     .arg(table, writtenColumns(table, columns).join(QLatin1String(", ")));
    }

    // Only the value count is checked; rows stay in memory until flush.
    void add(QVariantList row)
    {
        if (row.size() != m_columns)
            throw DbError(QStringLiteral("데모 데이터의 값 개수가 열 개수와 다릅니다: %1").arg(m_table));
        m_rows.push_back(std::move(row));
    }

    // Writes queued rows in statements of at most m_chunk rows, e.g. 250 rows at the default chunk
    // run as 100, 100 and 50; an empty batch executes nothing.
    void flush()
    {
        for (size_t start = 0; start < m_rows.size(); start += size_t(m_chunk)) {
            const int n = int(std::min(m_rows.size() - start, size_t(m_chunk)));
            // A fresh Query per chunk, with its text taken from the cache keyed by row count, so
            // each size is built only once.
            const Statement& s = statement(n);
            Query q(m_db, s.sql);
            int k = 0;
            // Parameter names are used in the order statement() created them, row by row and then
            // column by column, which matches each row's value order.
            for (int r = 0; r < n; ++r)
                for (const QVariant& v : m_rows[start + size_t(r)])
                    q.bind(s.names.at(k++), v);
            q.exec();
        }
        m_rows.clear();
    }

private:
    struct Statement {
        QString sql;
        QStringList names;
    };

    // Builds one tuple per row with parameters named R<row>_<column>, e.g. two rows of three
    // columns give (:R0_0, :R0_1, :R0_2), (:R1_0, :R1_1, :R1_2). std::map keeps the returned
    // reference valid when later sizes are added.
    const Statement& statement(int rows)
    {
        auto it = m_statements.find(rows);
        if (it != m_statements.end())
            return it->second;
        Statement s;
        QStringList tuples;
        for (int r = 0; r < rows; ++r) {
            QStringList params;
            for (int c = 0; c < m_columns; ++c) {
                const QString name = QStringLiteral("R%1_%2").arg(r).arg(c);
                s.names << name;
                params << QLatin1Char(':') + name;
            }
            tuples << QLatin1Char('(') + params.join(QLatin1String(", ")) + QLatin1Char(')');
        }
        s.sql = m_head + tuples.join(QLatin1String(", "));
        return m_statements.emplace(rows, std::move(s)).first->second;
    }

    Database& m_db;
    QString m_table;
    QString m_head;
    int m_columns;
    int m_chunk;
    std::vector<QVariantList> m_rows;
    std::map<int, Statement> m_statements;
};

} // namespace

// ---- Catalogue ---------------------------------------------------------------------------

Catalogue readCatalogue(Database& db)
{
    // Returns an empty catalogue when no in-use warehouse qualifies as a store, since a store is
    // the fallback home for items.
    Catalogue c;
    QHash<QString, int> index;
    {
        // CHILDREN counts every warehouse that names this one as parent, whether in use or not;
        // only in-use warehouses are listed.
        Query q(db, QStringLiteral("SELECT A.STRG_CODE, A.BUSI_GUBUN, (SELECT COUNT(*) FROM OX060MS C "
                                   "WHERE C.PARENT_CODE = A.STRG_CODE) AS CHILDREN FROM OX060MS A "
                                   "WHERE A.USE_YN = 'Y' ORDER BY A.STRG_CODE"));
        q.exec();
        while (q.next()) {
            const QString kind = q.text(QStringLiteral("BUSI_GUBUN"));
            const bool leaf = q.number(QStringLiteral("CHILDREN")) == 0;
            // Class 01 warehouses are stores even when they have children; the other classes get a
            // role only as leaves. Roots such as 200, and classes 20, 90 and 99, are skipped.
            Role role;
            if (kind == QLatin1String("01"))
                role = Role::Store;
            else if (kind == QLatin1String("05") && leaf)
                role = Role::FacilityStore;
            else if (kind == QLatin1String("02") && leaf)
                role = Role::Kitchen;
            else if (kind == QLatin1String("03") && leaf)
                role = Role::Outlet;
            else if (kind == QLatin1String("04") && leaf)
                role = Role::Department;
            else
                continue;
            // index maps a warehouse code to its position in c.warehouses; that position is the
            // warehouse number used throughout the generator.
            index.insert(q.text(QStringLiteral("STRG_CODE")), int(c.warehouses.size()));
            c.warehouses.push_back({q.text(QStringLiteral("STRG_CODE")), role});
        }
    }
    // The first store in code order is the home for items whose family warehouse is not in the
    // catalogue.
    int firstStore = -1;
    for (size_t w = 0; w < c.warehouses.size() && firstStore < 0; ++w)
        if (c.warehouses[w].role == Role::Store)
            firstStore = int(w);
    if (firstStore < 0)
        return {};

    // Takes only items in use, stock-kept, not marked PROD_ITEM '1', and with a vendor present in
    // VA050MS. PRICE is the cost from the price row with the latest USE_DATE.
    Query q(db, QStringLiteral("SELECT A.ITEM_CODE, A.ITEM_STANDARD1, A.C_CODE, A.DIVIDE_CODE, A.CHANGE_QTY, "
                               "A.SOOBUL_UNIT, A.TAX_GUBUN, (SELECT P.COST_AMT FROM OX020MS P "
                               "WHERE P.ITEM_CODE = A.ITEM_CODE ORDER BY P.USE_DATE DESC LIMIT 1) AS PRICE "
                               "FROM OX010MS A JOIN VA050MS V ON V.C_CODE = A.C_CODE "
                               "WHERE A.USE_YN = 'Y' AND A.SOOBUL_YN = 'Y' AND COALESCE(A.PROD_ITEM, '0') <> '1' "
                               "ORDER BY A.ITEM_CODE"));
    q.exec();
    while (q.next()) {
        Item it;
        it.code = q.text(QStringLiteral("ITEM_CODE"));
        it.standard = q.text(QStringLiteral("ITEM_STANDARD1"));
        it.vendor = q.text(QStringLiteral("C_CODE"));
        const QString divide = q.text(QStringLiteral("DIVIDE_CODE"));
        it.family = familyOf(divide);
        // Raising change to at least 1 keeps the later divisions by change, in vendorReturn and
        // opening, from dividing by less than 1.
        it.change = std::max(1.0, q.number(QStringLiteral("CHANGE_QTY")));
        it.price = q.number(QStringLiteral("PRICE")) > 0 ? q.number(QStringLiteral("PRICE")) : defaultPrice(it.family);
        // Every TAX_GUBUN other than '2' counts as taxable.
        it.taxable = q.text(QStringLiteral("TAX_GUBUN")) != QLatin1String("2");
        it.wholeUnits = isWholeUnit(q.text(QStringLiteral("SOOBUL_UNIT")));
        // The family's receiving warehouse if it is listed, otherwise the first store, e.g. a
        // frozen item goes to 112.
        it.home = index.value(homeCodeOf(it.family, divide), firstStore);
        c.items.push_back(it);
    }
    return c;
}

// ---- Generator -----------------------------------------------------------------------------

class Generator::Impl {
public:
    Impl(Database& db, const Catalogue& catalogue, const Volume& volume, const Audit& audit, quint32 seed)
        : db(db), cat(catalogue), vol(volume), audit(audit), rng(seed), W(int(cat.warehouses.size())),
          I(int(cat.items.size())), stock(size_t(W) * size_t(I), 0), slot(size_t(W) * size_t(I), -1),
          positive(size_t(W)),
          oc010ms(db, QStringLiteral("OC010MS"),
                  {QStringLiteral("INSP_DATE"), QStringLiteral("C_CODE"), QStringLiteral("INSP_NUM"),
                   QStringLiteral("INSP_NO"), QStringLiteral("STRG_CODE"), QStringLiteral("INSP_EMP_NO"),
                   QStringLiteral("INSP_NAME"), QStringLiteral("PUT_AMT"), QStringLiteral("TAX_AMT"),
                   QStringLiteral("SUM_AMT"), QStringLiteral("STRG_GUBUN"), QStringLiteral("PUT_DATE"),
                   QStringLiteral("PUT_EMP_NO")}),
          oc010dt(db, QStringLiteral("OC010DT"),
                  {QStringLiteral("INSP_DATE"), QStringLiteral("C_CODE"), QStringLiteral("INSP_NUM"),
                   QStringLiteral("INSP_SEQ"), QStringLiteral("INSP_NO"), QStringLiteral("ITEM_CODE"),
                   QStringLiteral("ORDE_QTY"), QStringLiteral("NORM_QTY"), QStringLiteral("BAD_QTY"),
                   QStringLiteral("INSP_STAT"), QStringLiteral("PUT_QTY"), QStringLiteral("COST_AMT"),
                   QStringLiteral("AMT"), QStringLiteral("TAX_AMT"), QStringLiteral("REMARK"),
                   QStringLiteral("TAX_GUBUN")}),
          od010ms(db, QStringLiteral("OD010MS"),
                  {QStringLiteral("DELI_DATE"), QStringLiteral("STRG_CODE"), QStringLiteral("DELI_NUM"),
                   QStringLiteral("DELI_NO"), QStringLiteral("DELI_GUBUN"), QStringLiteral("APPR_GUBUN"),
                   QStringLiteral("APPR_EMP_NO"), QStringLiteral("APPR_DATE")}),
          od010dt(db, QStringLiteral("OD010DT"),
                  {QStringLiteral("DELI_DATE"), QStringLiteral("STRG_CODE"), QStringLiteral("DELI_NUM"),
                   QStringLiteral("DELI_SEQ"), QStringLiteral("ITEM_CODE"), QStringLiteral("QTY"),
                   QStringLiteral("REMARK")}),
          od020ms(db, QStringLiteral("OD020MS"),
                  {QStringLiteral("MOVE_DATE"), QStringLiteral("FROM_STRG_CODE"),
                   QStringLiteral("TO_STRG_CODE"), QStringLiteral("MOVE_NUM"), QStringLiteral("MOVE_GUBUN"),
                   QStringLiteral("MOVE_NO"), QStringLiteral("DELI_NO"), QStringLiteral("APPR_GUBUN"),
                   QStringLiteral("APPR_EMP_NO"), QStringLiteral("APPR_DATE")}),
          od020dt(db, QStringLiteral("OD020DT"),
                  {QStringLiteral("MOVE_DATE"), QStringLiteral("FROM_STRG_CODE"),
                   QStringLiteral("TO_STRG_CODE"), QStringLiteral("MOVE_NUM"), QStringLiteral("MOVE_SEQ"),
                   QStringLiteral("ITEM_CODE"), QStringLiteral("QTY"), QStringLiteral("REMARK")}),
          od030ms(db, QStringLiteral("OD030MS"),
                  {QStringLiteral("RETU_DATE"), QStringLiteral("C_CODE"), QStringLiteral("RETU_NUM"),
                   QStringLiteral("STRG_CODE"), QStringLiteral("RETU_REAS"), QStringLiteral("PLAN_DATE")}),
          od030dt(db, QStringLiteral("OD030DT"),
                  {QStringLiteral("RETU_DATE"), QStringLiteral("C_CODE"), QStringLiteral("RETU_NUM"),
                   QStringLiteral("RETU_SEQ"), QStringLiteral("ITEM_CODE"), QStringLiteral("ITEM_STANDARD"),
                   QStringLiteral("QTY"), QStringLiteral("COST_AMT"), QStringLiteral("AMT"),
                   QStringLiteral("TAX_AMT"), QStringLiteral("REMARK"), QStringLiteral("RETU_GUBUN")}),
          oz020ms(db, QStringLiteral("OZ020MS"),
                  {QStringLiteral("SILS_DATE"), QStringLiteral("STRG_CODE"), QStringLiteral("ITEM_CODE"),
                   QStringLiteral("SILS_GUBUN"), QStringLiteral("SILS_QTY"), QStringLiteral("SILS_COST"),
                   QStringLiteral("SILS_AMT")})
    {
        plan();
    }

    Database& db;
    Catalogue cat;
    Volume vol;
    Audit audit;
    // Every random choice comes from this one engine, so the same seed, catalogue, volume and call
    // sequence give the same draws.
    std::mt19937 rng;
    int W;
    int I;

    // Stock of every warehouse and item, and per warehouse the items it
    // holds (with their place in that list).
    std::vector<Tenths> stock;
    // slot holds item i's position in positive[w] while its stock is above zero, and −1 otherwise;
    // move keeps the two consistent.
    std::vector<int> slot;
    // Unordered list, per warehouse, of the items with stock above zero, kept for quick random
    // choice.
    std::vector<std::vector<int>> positive;

    // Per item: a usual issue, what a user keeps on hand, what the
    // receiving warehouse keeps.
    std::vector<Tenths> issueUnit, userTarget, homeTarget;
    // Per-item offset into the yearly price cycle, between 0 and 1.
    std::vector<double> phase;

    std::vector<int> homes;                             // warehouses that receive
    std::vector<std::vector<int>> homeItems;            // by warehouse
    std::vector<int> users;                             // warehouses that get transfers
    std::vector<int> issuers;                           // warehouses that issue
    std::vector<std::vector<std::pair<int, std::vector<int>>>> feeds; // user -> (home, items)
    // Items per vendor code, in catalogue order, used to add same-vendor lines to receipts and
    // vendor returns.
    QHash<QString, std::vector<int>> vendorItems;

    // Counters for serials keyed by kind, date and party, and for local document numbers keyed by
    // kind and month; they carry over from day to day.
    QHash<QString, int> counters;
    Batch oc010ms, oc010dt, od010ms, od010dt, od020ms, od020dt, od030ms, od030dt, oz020ms;

    // A stock procedure and its inputs, called after the day's rows are written.
    struct Posting {
        QString procedure;
        QVariantHash inputs;
    };
    std::vector<Posting> postings;
    // The current day's counts, reset by finish.
    DayResult result;

    // ---- Set-up -------------------------------------------------------------------

    void plan()
    {
        // usersOf[f] lists the warehouses whose role consumes family f; families are indexed 0 to
        // 6 by their enum value.
        std::vector<int> usersOf[7];
        for (int w = 0; w < W; ++w)
            for (int f = 0; f < 7; ++f)
                if (consumes(cat.warehouses[size_t(w)].role, Family(f)))
                    usersOf[f].push_back(w);
        homeItems.resize(size_t(W));
        feeds.resize(size_t(W));
        issueUnit.resize(size_t(I));
        userTarget.resize(size_t(I));
        homeTarget.resize(size_t(I));
        phase.resize(size_t(I));
        // A usual issue is 15 % to 50 % of a purchase unit.
        std::uniform_real_distribution<double> share(0.15, 0.5);
        for (int i = 0; i < I; ++i) {
            const Item& it = cat.items[size_t(i)];
            const double usual = it.change * share(rng);
            // Whole-unit items issue at least one unit (10 tenths) and measured items at least 5
            // tenths, e.g. a measured item with change 1 and share 0.2 gives 2, which is raised to
            // 5.
            issueUnit[size_t(i)] = it.wholeUnits ? std::max<Tenths>(1, std::llround(usual)) * 10
                                                 : std::max<Tenths>(5, std::llround(usual * 10));
            // A user keeps four usual issues on hand.
            userTarget[size_t(i)] = issueUnit[size_t(i)] * 4;
            const auto& users = usersOf[int(it.family)];
            // The home keeps enough to fill every user once, or six issues when nobody uses the
            // family, and at least two purchase units. E.g. issue 30, three users and change 12
            // give max(360, 240) = 360 tenths.
            const Tenths keep = users.empty() ? issueUnit[size_t(i)] * 6 : userTarget[size_t(i)] * Tenths(users.size());
            homeTarget[size_t(i)] = std::max<Tenths>(keep, std::llround(it.change * 20));
            // Golden-ratio steps spread the items' phases evenly over the cycle.
            phase[size_t(i)] = std::fmod(i * 0.618033988749895, 1.0);
            homeItems[size_t(it.home)].push_back(i);
            vendorItems[it.vendor].push_back(i);
            // Each user gets one feed per home warehouse, listing the items it can draw from that
            // home.
            for (int w : users) {
                auto& feed = feeds[size_t(w)];
                auto f = std::find_if(feed.begin(), feed.end(), [&](const auto& p) { return p.first == it.home; });
                if (f == feed.end())
                    feed.push_back({it.home, {i}});
                else
                    f->second.push_back(i);
            }
            // Items that nobody uses are issued straight from their home.
            if (users.empty())
                addIssuer(it.home);
        }
        // Homes and users are collected in warehouse order, and every user is also an issuer.
        for (int w = 0; w < W; ++w) {
            if (!homeItems[size_t(w)].empty())
                homes.push_back(w);
            if (!feeds[size_t(w)].empty()) {
                users.push_back(w);
                addIssuer(w);
            }
        }
    }

    // Adds w only once.
    void addIssuer(int w)
    {
        if (std::find(issuers.begin(), issuers.end(), w) == issuers.end())
            issuers.push_back(w);
    }

    // ---- Random helpers ---------------------------------------------------------------

    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    // Both ends are inclusive, and b below a yields a.
    int between(int a, int b) { return std::uniform_int_distribution<int>(a, std::max(a, b))(rng); }
    bool chance(double p) { return uniform(0, 1) < p; }

    // Random rounding that keeps the mean: 2.3 gives 3 with probability 0.3, and 2 otherwise.
    int countOf(double expected)
    {
        const double whole = std::floor(expected);
        return int(whole) + (chance(expected - whole) ? 1 : 0);
    }

    template <size_t N>
    QString remark(const char* const (&list)[N])
    {
        // pick draws from rng only when a remark is chosen, so the outcome changes the draws that
        // follow.
        return chance(vol.remarkShare) ? pick(rng, list) : QString();
    }

    // Date plus a time with the hour in [fromHour, toHour] and two-digit hour, minute and second
    // fields.
    QString stamp(const QDate& day, int fromHour, int toHour)
    {
        return QStringLiteral("%1 %2:%3:%4")
            .arg(day.toString(Qt::ISODate))
            .arg(between(fromHour, toHour), 2, 10, QLatin1Char('0'))
            .arg(between(0, 59), 2, 10, QLatin1Char('0'))
            .arg(between(0, 59), 2, 10, QLatin1Char('0'));
    }

    // Appends the employee, the time and audit.ip, the three values Batch expects at the end of a
    // row for an audited table.
    QVariantList audited(QVariantList row, const QString& emp, const QString& when)
    {
        return row << emp << when << audit.ip;
    }

    // ---- Stock book --------------------------------------------------------------------

    Tenths& at(int w, int i) { return stock[size_t(w) * size_t(I) + size_t(i)]; }

    // An item rising above zero is appended to positive[w]. One falling to zero or below is
    // removed by moving the last entry into its place and fixing that entry's slot. Stock may go
    // negative; the item then stays out of the list.
    void move(int w, int i, Tenths delta)
    {
        Tenths& q = at(w, i);
        const bool had = q > 0;
        q += delta;
        int& s = slot[size_t(w) * size_t(I) + size_t(i)];
        auto& list = positive[size_t(w)];
        if (!had && q > 0) {
            s = int(list.size());
            list.push_back(i);
        } else if (had && q <= 0) {
            const int last = list.back();
            list[size_t(s)] = last;
            slot[size_t(w) * size_t(I) + size_t(last)] = s;
            list.pop_back();
            s = -1;
        }
    }

    // A quantity as the item is counted: whole units, or tenths.
    Tenths counted(int i, double tenths) const
    {
        // Whole-unit quantities round to whole units and are at least one unit, e.g. 27 tenths
        // becomes 30 and 4 becomes 10; measured quantities are at least one tenth.
        if (cat.items[size_t(i)].wholeUnits)
            return std::max<Tenths>(10, std::llround(tenths / 10.0) * 10);
        return std::max<Tenths>(1, std::llround(tenths));
    }

    // Up to n different items from `from`, each accepted by `ok`.
    template <class Ok>
    std::vector<int> choose(const std::vector<int>& from, int n, Ok&& ok)
    {
        std::vector<int> out;
        if (from.empty())
            return out;
        // At most 3n draws with repetition; duplicates and rejected items use up attempts, so
        // fewer than n items may come back.
        for (int attempt = 0; attempt < n * 3 && int(out.size()) < n; ++attempt) {
            const int i = from[size_t(between(0, int(from.size()) - 1))];
            if (std::find(out.begin(), out.end(), i) == out.end() && ok(i))
                out.push_back(i);
        }
        return out;
    }

    // A warehouse from `list`, more likely the more items it holds.
    int busiest(const std::vector<int>& list)
    {
        qint64 total = 0;
        for (int w : list)
            total += qint64(positive[size_t(w)].size());
        if (total == 0)
            return -1;
        // r indexes the concatenated item lists, and the walk returns the warehouse it falls in,
        // e.g. with sizes 3 and 7, r from 0 to 2 picks the first.
        qint64 r = std::uniform_int_distribution<qint64>(0, total - 1)(rng);
        for (int w : list) {
            r -= qint64(positive[size_t(w)].size());
            if (r < 0)
                return w;
        }
        return -1;
    }

    double priceOn(int i, const QDate& day) const
    {
        // Prices drift a few percent over the year.
        const double season = std::sin(2 * std::numbers::pi * (day.dayOfYear() / 365.0 + phase[size_t(i)]));
        // Stays within ±4 % of the item price, rounded to 10 and never below 10, e.g. 20000 at
        // season 0.5 gives 20400.
        return std::max(10.0, std::round(cat.items[size_t(i)].price * (1 + 0.04 * season) / 10.0) * 10.0);
    }

    // ---- Numbers ------------------------------------------------------------------------

    QString number(const QString& kind, const QDate& day)
    {
        // Uses getAdminNo when vol.adminNumbers is set, and an ERR reply throws. Otherwise the
        // number is kind, yyyyMM and a five-digit counter for that month, e.g. the third IN of a
        // month ends in 00003.
        const QString yymm = day.toString(QStringLiteral("yyyyMM"));
        if (vol.adminNumbers) {
            const QString no = procedures::getAdminNo(db, kind, yymm);
            if (no.startsWith(QLatin1String("ERR")))
                throw DbError(no);
            return no;
        }
        const int n = ++counters[kind + yymm];
        return kind + yymm + QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
    }

    // A per-key counter starting at 1; the keys combine kind, date and vendor or warehouse, giving
    // each day's document serials.
    int serial(const QString& key) { return ++counters[key]; }

    // Each posting counts as one document in the day's result.
    void post(const QString& procedure, QVariantHash inputs)
    {
        inputs.insert(QStringLiteral("I_FLAG"), QStringLiteral("INS"));
        postings.push_back({procedure, std::move(inputs)});
        ++result.documents;
    }

    // ---- Documents ----------------------------------------------------------------------

    void receipt(const QDate& day)
    {
        // Picks a random home; with no homes, nothing is written.
        if (homes.empty())
            return;
        int h = homes[size_t(between(0, int(homes.size()) - 1))];
        // An item is low when its stock is below the given share of its home target.
        const auto low = [&](int i, double share) { return at(h, i) < Tenths(homeTarget[size_t(i)] * share); };
        // Up to four items below 60 % of target are drawn, but only the first is used, and it
        // fixes the vendor.
        const std::vector<int> first = choose(homeItems[size_t(h)], 4, [&](int i) { return low(i, 0.6); });
        if (first.empty())
            return;
        const QString vendor = cat.items[size_t(first.front())].vendor;
        std::vector<int> lines{first.front()};
        std::vector<int> same;
        // Other items of the same vendor and home that are below their full target may join,
        // shuffled, up to n lines in all.
        for (int i : vendorItems.value(vendor))
            if (i != first.front() && cat.items[size_t(i)].home == h && low(i, 1.0))
                same.push_back(i);
        std::shuffle(same.begin(), same.end(), rng);
        const int n = between(vol.receipts.minLines, vol.receipts.maxLines);
        for (size_t k = 0; k < same.size() && int(lines.size()) < n; ++k)
            lines.push_back(same[k]);

        const QString d = day.toString(Qt::ISODate);
        const QString no = number(QStringLiteral("IN"), day);
        // num counts receipts per day and vendor.
        const int num = serial(QStringLiteral("IN|") + d + vendor);
        const Warehouse& wh = cat.warehouses[size_t(h)];
        const QString emp = employeeOf(wh.role);
        const QString when = stamp(day, 8, 11);
        double putAmt = 0, taxAmt = 0;
        int seq = 0;
        for (int i : lines) {
            const Item& it = cat.items[size_t(i)];
            const double perUnit = it.change * 10;
            // Orders whole purchase units up to the home target, at least one, e.g. target 240
            // tenths, stock 50 and change 12 give ceil(190 / 120) = 2, so 240 tenths are put away.
            const qint64 ordered = std::max<qint64>(1, qint64(std::ceil((homeTarget[size_t(i)] - at(h, i)) / perUnit)));
            const Tenths put = std::llround(ordered * perUnit);
            const double cost = priceOn(i, day);
            const double amt = ordered * cost;
            // Only taxable items carry tax, at 10 % of the amount.
            const double tax = it.taxable ? roundScale(amt * 0.1, 0) : 0;
            putAmt += amt;
            taxAmt += tax;
            // ORDE_QTY and NORM_QTY are in purchase units and PUT_QTY in stock units; every line
            // has status '01' and no bad quantity.
            oc010dt.add(audited({d, vendor, num, ++seq, no, it.code, double(ordered), double(ordered), 0.0,
                                 QStringLiteral("01"), units(put), cost, amt, tax, remark(kReceiptRemarks),
                                 it.taxable ? QStringLiteral("1") : QStringLiteral("2")},
                                emp, when));
            move(h, i, put);
        }
        // The header is queued after its lines, but both wait in their batches until finish; its
        // amounts are the sums over the lines.
        oc010ms.add(audited({d, vendor, num, no, wh.code, emp, pick(rng, kVendorPeople), putAmt, taxAmt, putAmt + taxAmt,
                   QStringLiteral("N"), d, emp},
                            emp, when));
        result.lines += seq;
        // Queued only; the procedure runs after the day's batches are written.
        post(QStringLiteral("PR_O_DATE_STOCK_PUT_UPDATE"), {{QStringLiteral("I_PUT_NO"), no}});
    }

    // An issue document's header; answers its number and serial.
    std::pair<QString, int> issueHeader(const QDate& day, int w, const QString& kind, const QString& when,
                                        const QString& no = {})
    {
        const QString d = day.toString(Qt::ISODate);
        // A number that is passed in is reused, as transfer does for the issue it creates;
        // otherwise a fresh DE number is drawn.
        const QString number = no.isEmpty() ? this->number(QStringLiteral("DE"), day) : no;
        // num counts issue documents per day and warehouse.
        const int num = serial(QStringLiteral("DE|") + d + cat.warehouses[size_t(w)].code);
        const QString emp = employeeOf(cat.warehouses[size_t(w)].role);
        // Normal issues and the issues of transfers carry their
        // confirmation; returns, disposals and losses have none.
        const bool confirmed = kind == QLatin1String("1") || kind == QLatin1String("2");
        od010ms.add(audited({d, cat.warehouses[size_t(w)].code, num, number, kind,
                             confirmed ? QVariant(QStringLiteral("2")) : QVariant(),
                             confirmed ? QVariant(emp) : QVariant(), confirmed ? QVariant(d) : QVariant()},
                            emp, when));
        return {number, num};
    }

    void issue(const QDate& day)
    {
        // Warehouses holding more items are more likely to issue; if no issuer holds stock, no
        // document is made.
        const int w = busiest(issuers);
        if (w < 0)
            return;
        const int n = between(vol.issues.minLines, vol.issues.maxLines);
        // Any item in stock may be issued.
        const std::vector<int> lines = choose(positive[size_t(w)], n, [](int) { return true; });
        if (lines.empty())
            return;
        const Role role = cat.warehouses[size_t(w)].role;
        const QString when = stamp(day, 9, 18);
        const auto [no, num] = issueHeader(day, w, QStringLiteral("1"), when);
        const QString d = day.toString(Qt::ISODate);
        const QString emp = employeeOf(role);
        int seq = 0;
        for (int i : lines) {
            // Half to one and a half usual issues, counted and capped by stock, e.g. 30 × 1.2 = 36
            // becomes 40 for a whole-unit item, then 25 if only 25 are held.
            const Tenths q = std::min(at(w, i), counted(i, issueUnit[size_t(i)] * uniform(0.5, 1.5)));
            // Stores and facility stores both take facility remarks.
            const QString note = role == Role::Kitchen      ? remark(kKitchenRemarks)
                               : role == Role::Outlet       ? remark(kOutletRemarks)
                               : role == Role::Department   ? remark(kDepartmentRemarks)
                                                            : remark(kFacilityRemarks);
            od010dt.add(audited({d, cat.warehouses[size_t(w)].code, num, ++seq, cat.items[size_t(i)].code, units(q), note},
                                emp, when));
            move(w, i, -q);
        }
        result.lines += seq;
        post(QStringLiteral("PR_O_DATE_STOCK_DELI_UPDATE"), {{QStringLiteral("I_DELI_NO"), no}});
    }

    void transfer(const QDate& day)
    {
        if (users.empty())
            return;
        // Every user has at least one feed, since plan adds a warehouse to users only when its
        // feeds are not empty.
        const int to = users[size_t(between(0, int(users.size()) - 1))];
        const auto& feed = feeds[size_t(to)];
        const auto& [from, items] = feed[size_t(between(0, int(feed.size()) - 1))];
        const int n = between(vol.transfers.minLines, vol.transfers.maxLines);
        // Only items that the source holds and that the user has below its target.
        const std::vector<int> lines = choose(items, n, [&, from = from](int i) {
            return at(from, i) > 0 && at(to, i) < userTarget[size_t(i)];
        });
        if (lines.empty())
            return;
        // One transfer in ten also books the goods out at once as an issue from the receiving
        // warehouse, so that warehouse's stock does not rise.
        const bool withIssue = chance(0.1);
        const QString kind = withIssue ? QStringLiteral("2") : QStringLiteral("1");
        const QString d = day.toString(Qt::ISODate);
        const QString fromCode = cat.warehouses[size_t(from)].code;
        const QString toCode = cat.warehouses[size_t(to)].code;
        const QString no = number(QStringLiteral("MO"), day);
        // Numbers are drawn only after lines exist, so an empty transfer uses none.
        const QString deliNo = withIssue ? number(QStringLiteral("DE"), day) : QString();
        const int num = serial(QStringLiteral("MO|") + d + fromCode + toCode);
        const QString emp = employeeOf(cat.warehouses[size_t(from)].role);
        const QString when = stamp(day, 7, 11);
        od020ms.add(audited({d, fromCode, toCode, num, kind, no, deliNo.isEmpty() ? QVariant() : QVariant(deliNo),
                   QStringLiteral("2"), emp, d},
                            emp, when));
        int deliNum = 0;
        // The issue header reuses the transfer's DE number with kind '2', which carries a
        // confirmation.
        if (withIssue)
            deliNum = issueHeader(day, to, QStringLiteral("2"), when, deliNo).second;
        int seq = 0;
        for (int i : lines) {
            const Tenths want = userTarget[size_t(i)] - at(to, i);
            Tenths q = std::min(at(from, i), counted(i, double(want)));
            if (q <= 0)
                q = at(from, i);
            const QString note = remark(kTransferRemarks);
            od020dt.add(audited({d, fromCode, toCode, num, ++seq, cat.items[size_t(i)].code, units(q), note}, emp, when));
            move(from, i, -q);
            if (withIssue)
                od010dt.add(audited({d, toCode, deliNum, seq, cat.items[size_t(i)].code, units(q), note}, emp, when));
            else
                move(to, i, q);
        }
        // A transfer with an issue counts its lines twice, once per detail table.
        result.lines += withIssue ? 2 * seq : seq;
        post(QStringLiteral("PR_O_DATE_STOCK_MOVE_UPDATE"), {{QStringLiteral("I_MOVE_NO"), no}});
    }

    // Returns of issued goods, disposals, losses and returns to vendors.
    void other(const QDate& day)
    {
        // A quarter of draws become vendor returns; of the rest, r below 0.55 gives kind 3 (return
        // of issued goods), below 0.85 kind 4 (disposal), and above that kind 5 (loss).
        const double r = uniform(0, 1);
        if (r < 0.25) {
            vendorReturn(day);
            return;
        }
        const QString kind = r < 0.55 ? QStringLiteral("3") : r < 0.85 ? QStringLiteral("4") : QStringLiteral("5");
        // Only user warehouses, weighted by how many items they hold.
        const int w = busiest(users);
        if (w < 0)
            return;
        const int n = between(vol.others.minLines, vol.others.maxLines);
        const std::vector<int> lines = choose(positive[size_t(w)], n, [](int) { return true; });
        if (lines.empty())
            return;
        const QString when = stamp(day, 14, 20);
        const auto [no, num] = issueHeader(day, w, kind, when);
        const QString d = day.toString(Qt::ISODate);
        const QString emp = employeeOf(cat.warehouses[size_t(w)].role);
        int seq = 0;
        for (int i : lines) {
            // A fifth to a half of a usual issue, counted and capped by stock.
            const Tenths q = std::min(at(w, i), counted(i, issueUnit[size_t(i)] * uniform(0.2, 0.5)));
            const bool back = kind == QLatin1String("3");
            const QString note = back                            ? remark(kReturnInRemarks)
                               : kind == QLatin1String("4")       ? remark(kDisposalRemarks)
                                                                  : remark(kLossRemarks);
            // A return of issued goods carries negative quantities: stock rises.
            od010dt.add(audited({d, cat.warehouses[size_t(w)].code, num, ++seq, cat.items[size_t(i)].code,
                                 units(back ? -q : q), note},
                                emp, when));
            move(w, i, back ? q : -q);
        }
        result.lines += seq;
        // Kind 3 posts through a different procedure from disposals and losses.
        post(kind == QLatin1String("3") ? QStringLiteral("PR_O_STOCK_DELI_UPDATE")
                                        : QStringLiteral("PR_O_DATE_STOCK_DELI_UPDATE"),
             {{QStringLiteral("I_DELI_NO"), no}});
    }

    void vendorReturn(const QDate& day)
    {
        // A home is chosen with weight by stocked items; its first chosen item fixes the vendor,
        // and other stocked items of that vendor fill up to n lines.
        const int h = busiest(homes);
        if (h < 0)
            return;
        const std::vector<int> first = choose(positive[size_t(h)], 1, [](int) { return true; });
        if (first.empty())
            return;
        const QString vendor = cat.items[size_t(first.front())].vendor;
        std::vector<int> candidates;
        for (int i : vendorItems.value(vendor))
            if (i != first.front() && at(h, i) > 0)
                candidates.push_back(i);
        std::vector<int> lines = first;
        const int n = between(vol.others.minLines, vol.others.maxLines);
        // When n is 1 or less, choose gets zero or fewer and returns nothing, so the return has a
        // single line.
        for (int i : choose(candidates, n - 1, [](int) { return true; }))
            lines.push_back(i);

        const QString d = day.toString(Qt::ISODate);
        const int num = serial(QStringLiteral("RE|") + d + vendor);
        // Three returns in ten are exchanges, with a planned date three days later and RETU_GUBUN
        // '1'.
        const bool exchange = chance(0.3);
        const QString emp = employeeOf(cat.warehouses[size_t(h)].role);
        const QString when = stamp(day, 13, 17);
        od030ms.add(audited({d, vendor, num, cat.warehouses[size_t(h)].code, pick(rng, kReturnReasons),
                             exchange ? QVariant(day.addDays(3).toString(Qt::ISODate)) : QVariant()},
                            emp, when));
        int seq = 0;
        for (int i : lines) {
            const Item& it = cat.items[size_t(i)];
            // Thirty to a hundred percent of a purchase unit, counted and capped by stock.
            const Tenths q = std::min(at(h, i), counted(i, it.change * 10 * uniform(0.3, 1.0)));
            // Cost per stock unit is the day's purchase-unit price over change, e.g. 24000 / 12 =
            // 2000, passed through roundScale at scale 4.
            const double cost = roundScale(priceOn(i, day) / it.change, 4);
            const double amt = roundScale(units(q) * cost, 0);
            od030dt.add(audited({d, vendor, num, ++seq, it.code, it.standard, units(q), cost, amt,
                                 it.taxable ? roundScale(amt * 0.1, 0) : 0.0, remark(kReturnLineRemarks),
                                 exchange ? QStringLiteral("1") : QStringLiteral("2")},
                                emp, when));
            move(h, i, -q);
        }
        result.lines += seq;
        // Vendor returns post by date, vendor and serial instead of by a document number.
        post(QStringLiteral("PR_O_DATE_STOCK_RETU_UPDATE"), {{QStringLiteral("I_RETU_DATE"), d},
                                                             {QStringLiteral("I_C_CODE"), vendor},
                                                             {QStringLiteral("I_RETU_NUM"), QString::number(num)}});
    }

    // Month-end count of a third of the warehouses, in turn.
    void stockTaking(const QDate& day)
    {
        const QString d = day.toString(Qt::ISODate);
        for (int w = 0; w < W; ++w) {
            // w + month divisible by 3 rotates the counted third: month 1 counts warehouses 2, 5,
            // 8 and onward, and month 2 counts 1, 4, 7 and onward.
            if ((w + day.month()) % 3 != 0 || positive[size_t(w)].empty())
                continue;
            const std::vector<int> items =
                choose(positive[size_t(w)], vol.countedPerWarehouse, [](int) { return true; });
            const QString emp = employeeOf(cat.warehouses[size_t(w)].role);
            const QString when = stamp(day, 17, 19);
            for (int i : items) {
                const Tenths book = at(w, i);
                Tenths adjust = 0;
                // Three counted items in ten differ from the book by 1 % to 5 %; seven in ten of
                // those are short, never below zero, and the rest are over.
                if (chance(0.3)) {
                    const Tenths step = counted(i, std::max(1.0, book * uniform(0.01, 0.05)));
                    adjust = chance(0.7) ? -std::min(step, book) : step;
                }
                // The value columns take, in order, the counted quantity, the difference and the
                // book quantity, all in units.
                oz020ms.add(audited({d, cat.warehouses[size_t(w)].code, cat.items[size_t(i)].code, QStringLiteral("2"),
                                     units(book + adjust), units(adjust), units(book)},
                                    emp, when));
                move(w, i, adjust);
            }
            result.lines += qint64(items.size());
            // One posting per counted warehouse, with I_DIVE_CODE bound to a null QString.
            post(QStringLiteral("PR_O_DATE_STOCK_SIL_UPDATE"), {{QStringLiteral("I_SILS_DATE"), d},
                                                                {QStringLiteral("I_STRG_CODE"),
                                                                 cat.warehouses[size_t(w)].code},
                                                                {QStringLiteral("I_DIVE_CODE"), QString()}});
        }
    }

    // ---- Writing and posting ------------------------------------------------------------

    DayResult finish()
    {
        // Every batch is written before any procedure runs, so the procedures see all of the day's
        // rows. If procedures::succeeded rejects an answer, this throws and leaves the postings
        // queued.
        for (Batch* b : {&oc010ms, &oc010dt, &od010ms, &od010dt, &od020ms, &od020dt, &od030ms, &od030dt, &oz020ms})
            b->flush();
        for (const Posting& p : postings) {
            const QString answer = procedures::call(db, p.procedure, p.inputs).value(QStringLiteral("O_CHK"));
            if (!procedures::succeeded(answer))
                throw DbError(QStringLiteral("%1: %2").arg(p.procedure, answer));
        }
        postings.clear();
        // Hands back the day's counts and starts the next day from zero.
        const DayResult done = result;
        result = {};
        return done;
    }

    DayResult opening(const QDate& day)
    {
        const QString d = day.toString(Qt::ISODate);
        const QString when = stamp(day, 7, 8);
        // Every item opens at its home with 60 % to 100 % of the home target, counted, valued at
        // its price per stock unit at scale 5.
        for (int i = 0; i < I; ++i) {
            const Item& it = cat.items[size_t(i)];
            const Tenths q = counted(i, homeTarget[size_t(i)] * uniform(0.6, 1.0));
            const double cost = roundScale(it.price / it.change, 5);
            oz020ms.add(audited({d, cat.warehouses[size_t(it.home)].code, it.code, QStringLiteral("1"), units(q), cost,
                                 roundScale(units(q) * cost, 0)},
                                employeeOf(cat.warehouses[size_t(it.home)].role), when));
            move(it.home, i, q);
        }
        // One line per item; the batch procedure is posted only when there are items.
        result.lines += I;
        if (I > 0)
            post(QStringLiteral("PR_O_DATE_STOCK_SIL_BATCH"), {{QStringLiteral("I_SILS_DATE"), d}});
        return finish();
    }

    DayResult day(const QDate& day)
    {
        // Vendors deliver on weekdays and a little on Saturdays; the
        // kitchens and outlets work every day.
        const int weekday = day.dayOfWeek();
        // Sunday (7) has no receipts, and Saturday half the usual number.
        const double delivery = weekday == 7 ? 0.0 : weekday == 6 ? 0.5 : 1.0;
        // Receipts come first, so that the day's transfers and issues can draw on them; the loop
        // order is also the order of random draws.
        for (int k = countOf(vol.receipts.perDay * delivery); k > 0; --k)
            receipt(day);
        for (int k = countOf(vol.transfers.perDay); k > 0; --k)
            transfer(day);
        for (int k = countOf(vol.issues.perDay); k > 0; --k)
            issue(day);
        for (int k = countOf(vol.others.perDay); k > 0; --k)
            other(day);
        // True on the last day of a month, when the next day falls in another month.
        if (day.addDays(1).month() != day.month())
            stockTaking(day);
        return finish();
    }
};

// The Impl plans all per-item targets from the catalogue while it is constructed.
Generator::Generator(Database& db, const Catalogue& catalogue, const Volume& volume, const Audit& audit, quint32 seed)
    : d(std::make_unique<Impl>(db, catalogue, volume, audit, seed))
{
}

Generator::~Generator() = default;

// Writes and posts opening counts for every item; later days draw on this stock.
DayResult Generator::postOpening(const QDate& day)
{
    return d->opening(day);
}

// Simulates one day, writes its documents and posts them; the stock book carries over to the next
// call.
DayResult Generator::postDay(const QDate& day)
{
    return d->day(day);
}

} // namespace db::demo::docs
