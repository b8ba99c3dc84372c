/*
 * Fills the reference tables that the other demo loaders rely on: one common-code table grouped by
 * head code, then vendors, employees, departments, accounts and sites. Each loader builds one Rows
 * inserter for its table and column list and adds every static row through it, in array order.
 * loadReference is the only entry point outside the anonymous namespace and runs the six loaders
 * in a fixed order. Codes defined here are read elsewhere: the O0002 group's ITEM2 flag selects
 * the warehouses that raise purchase requests, and warehouse rows refer to the department and site
 * codes written here.
 */
#include "database/demo/Demo.h"

// The suite's reference tables as a resort's other systems would have filled
// them: common codes, vendors, employees, departments, accounts and sites.

namespace db::demo {

namespace {

// One detail row of a code group; its four fields go to DETAIL, DETAIL_NAME, ITEM1 and ITEM2 in
// that order.
struct Code {
    const char* detail;
    const char* name;
    const char* item1; // "Y": offered in lookups
    const char* item2; // warehouse classes: "Y" for those this client works with
};

// A head code with the name of its header row and its details; loadCodes writes the header row
// first, then every detail, all under the same HEAD.
struct Group {
    const char* head;
    const char* name; // name of the group-header row
    QList<Code> codes;
};

// Built once, on the first call, as a function-local static and returned by reference, so every
// call shares one list; the order of groups and details is the order in which rows are inserted.
const QList<Group>& codeGroups()
{
    // Several groups mark a few details with ITEM1 'N', so those codes exist in the table but are
    // held out of lookups; ITEM2 is filled only in the warehouse-class group O0002.
    static const QList<Group> groups = {
        {"Z0025",
         "단위",
         {
             {"EA", "EA", "Y", ""},    {"BX", "BOX", "Y", ""}, {"KG", "KG", "Y", ""},   {"GR", "G", "Y", ""},
             {"LT", "L", "Y", ""},     {"ML", "ML", "Y", ""},  {"BT", "병", "Y", ""},   {"CN", "캔", "Y", ""},
             {"PK", "팩", "Y", ""},    {"BG", "봉", "Y", ""},  {"MG", "망", "Y", ""},   {"ST", "SET", "Y", ""},
             {"RL", "롤", "Y", ""},    {"SH", "매", "Y", ""},  {"TG", "통", "Y", ""},   {"DZ", "다스", "Y", ""},
             {"PR", "켤레", "Y", ""},  {"MT", "M", "Y", ""},   {"PO", "포", "Y", ""},   {"DN", "단", "Y", ""},
             {"PN", "판", "Y", ""},    {"MR", "마리", "Y", ""}, {"CS", "CASE", "Y", ""}, {"GL", "갤런", "N", ""},
             {"OT", "기타", "N", ""},
         }},
        {"Z0001",
         "국가",
         {
             {"KR", "국내산", "Y", ""}, {"US", "미국", "Y", ""},     {"AU", "호주", "Y", ""},     {"NZ", "뉴질랜드", "Y", ""},
             {"CN", "중국", "Y", ""},   {"JP", "일본", "Y", ""},     {"VN", "베트남", "Y", ""},   {"TH", "태국", "N", ""},
             {"CL", "칠레", "Y", ""},   {"FR", "프랑스", "Y", ""},   {"IT", "이탈리아", "Y", ""}, {"ES", "스페인", "Y", ""},
             {"NO", "노르웨이", "Y", ""}, {"RU", "러시아", "Y", ""}, {"DE", "독일", "Y", ""},     {"CA", "캐나다", "Y", ""},
             {"MX", "멕시코", "Y", ""}, {"GB", "영국", "Y", ""},     {"PH", "필리핀", "Y", ""},   {"BR", "브라질", "Y", ""},
             {"ID", "인도네시아", "N", ""},
         }},
        {"O0001",
         "품목분류",
         {
             {"01", "일반소모품", "Y", ""}, {"02", "식자재", "Y", ""},   {"03", "객실소모품", "Y", ""},
             {"04", "음료", "Y", ""},       {"05", "주류", "Y", ""},     {"06", "비품", "Y", ""},
             {"07", "공사/수선자재", "Y", ""}, {"08", "사무용품", "Y", ""}, {"09", "기타(미사용)", "N", ""},
         }},
        {"O0002",
         "창고구분",
         {
             {"01", "자재창고", "Y", "Y"},     {"02", "주방", "Y", "Y"},        {"03", "영업장", "Y", "Y"},
             {"04", "부서창고", "Y", "Y"},     {"05", "시설자재창고", "Y", "Y"}, {"20", "골프 타부문창고", "Y", "N"},
             {"90", "폐쇄창고", "N", "N"},     {"99", "불용품 보관", "Y", "N"},
         }},
        {"O0003",
         "검수상태",
         {
             {"01", "정상", "Y", ""},     {"02", "수량부족", "Y", ""},       {"03", "품질불량", "Y", ""},
             {"04", "규격상이", "Y", ""}, {"05", "파손", "Y", ""},           {"06", "유통기한 임박", "Y", ""},
             {"09", "기타", "N", ""},
         }},
        {"O0004",
         "시설파트",
         {
             {"01", "전기", "Y", ""},  {"02", "기계설비", "Y", ""}, {"03", "건축영선", "Y", ""}, {"04", "소방", "Y", ""},
             {"05", "통신", "Y", ""},  {"06", "조경", "Y", ""},     {"07", "승강기", "Y", ""},   {"08", "주방설비", "N", ""},
         }},
        {"ZV001",
         "지역",
         {
             {"01", "서울", "Y", ""}, {"02", "인천", "Y", ""}, {"03", "경기", "Y", ""}, {"04", "강원", "Y", ""},
             {"05", "충북", "Y", ""}, {"06", "충남", "Y", ""}, {"07", "대전", "Y", ""}, {"08", "전북", "Y", ""},
             {"09", "전남", "Y", ""}, {"10", "광주", "Y", ""}, {"11", "경북", "Y", ""}, {"12", "경남", "Y", ""},
             {"13", "대구", "Y", ""}, {"14", "부산", "Y", ""}, {"15", "울산", "Y", ""}, {"16", "제주", "Y", ""},
         }},
        // The label of the demo's database user, shown in the main window's caption.
        {"Z9999", "데이터베이스 라벨", {{"PURCHASING", "리조트 데모", "Y", ""}}},
    };
    return groups;
}

// Writes each group as one header row followed by its detail rows, e.g. O0001 gives 1 + 9 = 10
// rows. The header row's ITEM1 and ITEM2 are bound as null QStrings.
void loadCodes(Database& db, const Audit& audit)
{
    // Rows checks these five columns against the table description and appends the audit columns
    // when the table keeps them, so the list may name only real non-audit columns, each once.
    Rows rows(db, audit, QStringLiteral("ZX010MS"),
              {QStringLiteral("HEAD"), QStringLiteral("DETAIL"), QStringLiteral("DETAIL_NAME"), QStringLiteral("ITEM1"),
               QStringLiteral("ITEM2")});
    for (const Group& g : codeGroups()) {
        // The header row's DETAIL is a single space, so no two-character detail code of the group
        // can share it.
        rows.add({g.head, QStringLiteral(" "), g.name, QString(), QString()});
        for (const Code& c : g.codes)
            rows.add({g.head, c.detail, c.name, c.item1, c.item2});
    }
}

// Writes 26 vendors into VA050MS. USE_YN 'N' marks V00021, V00022 and V00025 as out of use, and
// LOCAL_INIT holds a region detail code from the ZV001 group.
void loadVendors(Database& db, const Audit& audit)
{
    // Fields follow the order of the column list below; Rows::add binds each value to the column
    // at the same position.
    struct Vendor {
        const char *code, *name, *num, *boss, *use, *phone, *fax, *region;
    };
    static const Vendor vendors[] = {
        {"V00001", "(주)강원청정농산", "225-81-10452", "김영수", "Y", "033-335-1204", "033-335-1205", "04"},
        {"V00002", "푸른들영농조합법인", "227-82-33017", "이순자", "Y", "033-332-8810", "033-332-8811", "04"},
        {"V00003", "(주)동해수산", "222-81-45120", "박상철", "Y", "033-641-2277", "033-641-2278", "04"},
        {"V00004", "한우명가축산", "226-86-01934", "최병호", "Y", "033-372-6600", "033-372-6601", "04"},
        {"V00005", "(주)대관령목장유업", "226-81-77310", "정미란", "Y", "033-336-4501", "033-336-4502", "04"},
        {"V00006", "(주)한빛푸드시스템", "134-81-55218", "한동훈", "Y", "031-8041-3300", "031-8041-3301", "03"},
        {"V00007", "제일식자재유통", "124-23-90412", "오세진", "Y", "031-222-7410", "031-222-7411", "03"},
        {"V00008", "(주)서울주류", "211-81-30988", "윤재석", "Y", "02-555-0102", "02-555-0103", "01"},
        {"V00009", "(주)코리아와인앤스피릿", "120-86-44871", "Michael Lee", "Y", "02-3445-7700", "02-3445-7701", "01"},
        {"V00010", "(주)설악음료", "223-81-11290", "강민호", "Y", "033-636-2010", "033-636-2011", "04"},
        {"V00011", "(주)빈스앤티", "105-87-66120", "서지훈", "Y", "02-332-9080", "02-332-9081", "01"},
        {"V00012", "(주)에이스위생", "135-81-70033", "장윤정", "Y", "031-704-5151", "031-704-5152", "03"},
        {"V00013", "(주)호텔앤리빙", "214-88-12574", "임수경", "Y", "02-578-3300", "02-578-3301", "01"},
        {"V00014", "우리문구", "224-12-50761", "문경태", "Y", "033-243-1188", "033-243-1189", "04"},
        {"V00015", "(주)한국전기자재", "137-81-22904", "황인철", "Y", "032-815-4040", "032-815-4041", "02"},
        {"V00016", "대성설비상사", "224-05-66392", "백종국", "Y", "033-254-7720", "033-254-7721", "04"},
        {"V00017", "미래건재", "224-19-30155", "노승현", "Y", "033-261-9092", "033-261-9093", "04"},
        {"V00018", "(주)크린팩", "130-81-88216", "유한나", "Y", "032-672-5500", "032-672-5501", "02"},
        {"V00019", "(주)베이크하우스", "229-81-40728", "송태우", "Y", "033-765-1300", "033-765-1301", "04"},
        {"V00020", "(주)쿡웨어코리아", "220-81-91533", "권나영", "Y", "02-2088-6400", "02-2088-6401", "01"},
        {"V00021", "속초수산", "227-03-12870", "김춘식", "N", "033-632-4455", "", "04"},
        {"V00022", "(구)평창농산", "226-07-33920", "이만수", "N", "033-333-1020", "", "04"},
        {"V00023", "제주감귤농협", "616-82-00917", "고영길", "Y", "064-762-3500", "064-762-3501", "16"},
        {"V00024", "(주)린넨플러스", "124-81-60392", "배수진", "Y", "031-987-2200", "031-987-2201", "03"},
        {"V00025", "(주)한라유통", "616-81-45509", "문태호", "N", "064-711-0909", "064-711-0910", "16"},
        {"V00026", "부산어묵상회", "602-14-27761", "조말순", "Y", "051-245-3380", "051-245-3381", "14"},
    };
    Rows rows(db, audit, QStringLiteral("VA050MS"),
              {QStringLiteral("C_CODE"), QStringLiteral("C_NAME"), QStringLiteral("C_NUM"), QStringLiteral("BOSS_NAME"),
               QStringLiteral("USE_YN"), QStringLiteral("REP_PHONE"), QStringLiteral("FAX_NO"),
               QStringLiteral("LOCAL_INIT")});
    for (const Vendor& v : vendors)
        rows.add({v.code, v.name, v.num, v.boss, v.use, v.phone, v.fax, v.region});
}

// Employee numbers follow no single pattern: some are P-prefixed and others are plain digit
// strings of five to eight characters. Several of them reappear as warehouse approvers in
// loadApprovers and as the document handlers that employeeOf assigns in the generator.
void loadEmployees(Database& db, const Audit& audit)
{
    static const char* const employees[][2] = {
        {"P0001", "김도윤"},    {"P1001", "이정훈"},    {"P1002", "윤상우"},    {"P2001", "박지영"},
        {"P2002", "오현석"},    {"P3001", "최성민"},    {"P3002", "강태식"},    {"P4001", "정수진"},
        {"P4002", "조은비"},    {"P5001", "한예린"},    {"20180412", "송미경"}, {"20190301", "임재현"},
        {"20200115", "장하늘"}, {"20210701", "서민아"}, {"2015003", "배경호"},  {"10023", "홍석진"},
    };
    Rows rows(db, audit, QStringLiteral("QA010MS"), {QStringLiteral("EMP_NO"), QStringLiteral("EMP_K_NAME")});
    for (const auto& e : employees)
        rows.add({e[0], e[1]});
}

// The last field, DEPT_TYPE, takes '1', '2' or '3'. These codes are the DEPT_CODE values that
// warehouses refer to, e.g. 1200 owns the central stores and 4100 the electrical materials room.
void loadDepartments(Database& db, const Audit& audit)
{
    // code, name, in use, left out of work-order lookups, type
    static const char* const departments[][5] = {
        {"1000", "경영지원팀", "Y", "Y", "1"}, {"1100", "구매팀", "Y", "N", "2"},      {"1200", "자재팀", "Y", "N", "2"},
        {"1300", "총무팀", "Y", "N", "1"},     {"2000", "조리팀", "Y", "N", "3"},      {"2100", "식음팀", "Y", "N", "3"},
        {"2200", "연회팀", "Y", "N", "3"},     {"3000", "객실팀", "Y", "N", "3"},      {"3100", "하우스키핑", "Y", "N", "3"},
        {"4000", "시설팀", "Y", "N", "2"},     {"4100", "시설팀 전기파트", "Y", "N", "2"}, {"5000", "골프사업팀", "Y", "N", "3"},
        {"8000", "임원실", "Y", "Y", "1"},     {"9000", "(구)영업지원팀", "N", "N", "3"}, {"9100", "(구)기획팀", "N", "Y", "1"},
    };
    Rows rows(db, audit, QStringLiteral("QA160MS"),
              {QStringLiteral("AFF_DEPT_CODE"), QStringLiteral("AFF_DEPT_NAME"), QStringLiteral("USE_YN"),
               QStringLiteral("DEPT_AFF_YN"), QStringLiteral("DEPT_TYPE")});
    for (const auto& d : departments)
        rows.add({d[0], d[1], d[2], d[3], d[4]});
}

// Writes 15 account codes into VA020MS; four of them (5150101, 5160101, 5170101, 5180101) are the
// accounts that loadOtherAccounts assigns to particular warehouse and item pairs.
void loadAccounts(Database& db, const Audit& audit)
{
    static const char* const accounts[][2] = {
        {"1140101", "저장품"},         {"5110101", "식료품비"},       {"5110102", "음료비"},
        {"5110103", "주류비"},         {"5120101", "객실소모품비"},   {"5120102", "주방소모품비"},
        {"5120103", "사무용품비"},     {"5130101", "비품비"},         {"5140101", "수선비(전기)"},
        {"5140102", "수선비(설비)"},   {"5140103", "수선비(건축)"},   {"5150101", "복리후생비(직원식당)"},
        {"5160101", "접대비"},         {"5170101", "세탁비"},         {"5180101", "판매촉진비"},
    };
    Rows rows(db, audit, QStringLiteral("VA020MS"), {QStringLiteral("ACCT_CODE"), QStringLiteral("ACCT_NAME")});
    for (const auto& a : accounts)
        rows.add({a[0], a[1]});
}

// MIS_DISPLAY_SEQ restarts at 1 for each GUBUN1/GUBUN2 pair, e.g. 2010, 2020 and 2030 share 20/01
// and take 1, 2 and 3, while 2040 starts 20/02 again at 1.
void loadSites(Database& db, const Audit& audit)
{
    struct Site {
        const char *code, *name, *gubun1, *gubun2;
        // The only numeric field; it is bound as an int, not as text.
        int seq;
    };
    static const Site sites[] = {
        {"2010", "한식당 수라", "20", "01", 1},      {"2020", "양식당 라테라스", "20", "01", 2},
        {"2030", "중식당 청향", "20", "01", 3},      {"2040", "라운지바 오로라", "20", "02", 1},
        {"2050", "커피숍 포레스트", "20", "02", 2},  {"2060", "연회장 그랜드볼룸", "20", "03", 1},
        {"2070", "룸서비스", "20", "03", 2},         {"2080", "직원식당", "20", "04", 1},
        {"1010", "호텔 객실", "10", "01", 1},        {"1020", "콘도 객실", "10", "01", 2},
        {"3010", "골프장", "30", "01", 1},           {"4010", "스파", "40", "01", 1},
    };
    Rows rows(db, audit, QStringLiteral("JA010MS"),
              {QStringLiteral("UPJANG_CODE"), QStringLiteral("UPJANG_NAME"), QStringLiteral("MIS_UPJANG_GUBUN1"),
               QStringLiteral("MIS_UPJANG_GUBUN2"), QStringLiteral("MIS_DISPLAY_SEQ")});
    for (const Site& s : sites)
        rows.add({s.code, s.name, s.gubun1, s.gubun2, s.seq});
}

} // namespace

// The loaders run strictly one after another, each with its own Rows, so a DbError thrown by a
// column check stops every loader that follows it.
void loadReference(Database& db, const Audit& audit)
{
    loadCodes(db, audit);
    loadVendors(db, audit);
    loadEmployees(db, audit);
    loadDepartments(db, audit);
    loadAccounts(db, audit);
    loadSites(db, audit);
}

} // namespace db::demo
