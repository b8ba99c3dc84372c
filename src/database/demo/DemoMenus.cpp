/*
 * Loads the demo's menu structure and permissions for project kProject through Rows inserts: menus
 * and their programs, the programs each permission level grants, each employee's level and
 * per-employee exceptions. The menu and level lists are built once as static data. While menus are
 * written, the programs of visible menus are gathered, and a level with an empty list is granted
 * that whole set, so menus must be written before levels.
 */
#include "database/demo/Demo.h"

// The client's menus in the suite's menu tables, permission levels and the
// per-employee exceptions.

namespace db::demo {

namespace {

// A screen under a menu: its program ID and the name shown.
struct Program {
    const char* id;
    const char* name;
};

struct Menu {
    const char* id;
    const char* name;
    // Visible menus run from 10 to 100 in steps of ten.
    int seq; // 0: hidden
    QList<Program> programs;
};

const QList<Menu>& menus()
{
    // OBS030 appears in M03 and, under another name, in the hidden M99. Only visible menus feed
    // the administrator's grants, so that level gets OBS030 once.
    static const QList<Menu> all = {
        {"M01",
         "기준정보",
         10,
         {{"OXI010", "품목코드등록"},
          {"OXI020", "품목분류코드 등록"},
          {"OXI030", "거래처별 품목 확정단가 등록"},
          {"OXI040", "품목 타계정 등록"},
          {"OXI050", "창고별 적정재고 등록"},
          {"OXI060", "창고코드 등록"},
          {"OXI070", "승인권자 등록"},
          {"OXI080", "기초재고 등록"}}},
        {"M02", "구매의뢰", 20, {{"OAI010", "구매의뢰 등록"}, {"OAI020", "구매의뢰 승인"}, {"OAI030", "견적서 관리"}}},
        {"M03",
         "구매발주",
         30,
         {{"OBI010", "구매발주 등록"},
          {"OBI020", "구매발주 확정"},
          {"OBS010", "구매 발주서 출력"},
          {"OBS020", "창고별 발주 현황"},
          {"OBS030", "거래처별 발주 현황"},
          {"OBS040", "식자재 품목별 기간 발주현황"},
          {"OBS060", "소모품 창고별 발주현황"},
          {"OBS070", "소모품 거래처별 발주현황"},
          {"OBS090", "공사/수선 창고별 발주현황"},
          {"OBS100", "공사/수선 거래처별 발주 현황"}}},
        {"M04",
         "입고",
         40,
         {{"OCI010", "검수입고 등록"},
          {"OCI020", "입고 확정"},
          {"OCI030", "불출 반입 등록"},
          {"OCS010", "미입고 현황"},
          {"OCS020", "거래처별 검수 집계표"},
          {"OCS030", "검수 명세서"},
          {"OCS040", "거래처별 구매실적"},
          {"OCS050", "창고별 구매실적"},
          {"OCS060", "품목별 검수 집계표"},
          {"OCS070", "기간별 입고 단가 조회"}}},
        {"M05",
         "출고",
         50,
         {{"ODI010", "출고 의뢰 등록"},
          {"ODI011", "출고확정"},
          {"ODI020", "이동출고 의뢰 등록"},
          {"ODI021", "이동출고확정"},
          {"ODI030", "이동불출 의뢰 등록"},
          {"ODI031", "이동불출확정"},
          {"ODI040", "반품 등록"},
          {"ODI050", "기타 출고 등록"}}},
        {"M06",
         "재고/마감",
         60,
         {{"OEI010", "재고 실사 조정"},
          {"OEB010", "구매마감"},
          {"OEB020", "전산마감"},
          {"OEB030", "구매자재 일마감"},
          {"OES020", "창고별 재고 집게표"},
          {"OES030", "품목별 재고집게표"},
          {"OES040", "품목 수불부"},
          {"OES050", "재고수불명세서"},
          {"OES060", "창고별수불금액집계표"},
          {"OES070", "DAILY FOOD/BEVERAGE COST REPORT"},
          {"OES080", "일일 식음료 원가 보고서"},
          {"OES090", "일일 식음료 원가 보고서(영업장별)"},
          {"OES100", "재고수불명세서(VAT)"}}},
        {"M07", "작업관리", 70, {{"OFI010", "작업의뢰서"}, {"OFI020", "작업스케줄"}, {"OFI030", "작업처리"}}},
        {"M08",
         "시설관리",
         80,
         {{"OGI010", "시설정보등록"},
          {"OGI020", "점검사항설정"},
          {"OGI030", "시설 유지보수 등록"},
          {"OGI040", "시설 점검 등록"},
          {"OGS040", "점검 시설 현황"},
          {"OGS042", "일일 설비 점검 결과(문제점)"}}},
        {"M09",
         "레시피",
         90,
         {{"OHI010", "RECIPE 등록"}, {"OHS010", "RECIPE 계산"}, {"OHS020", "RECIPE SHEET 출력"},
          {"OHS030", "RECIPE MASTER 출력"}}},
        {"M10",
         "자재수불",
         100,
         {{"OPI010", "자재부서코드등록"},
          {"OPI020", "자재품목코드등록"},
          {"OPI030", "자재유형코드등록"},
          {"OPI040", "입출고관리"},
          {"OPS050", "품목별 재고수불부"},
          {"OPS060", "품목별자재수불부"}}},
        // A menu of the former system, kept but hidden.
        {"M99", "(구)보고서", 0, {{"OBS030", "거래처별 발주 현황(구)"}}},
    };
    return all;
}

// Permission levels and what each is granted; the administrator's level is
// the highest code.
struct Level {
    const char* level;
    QStringList programs; // empty: every program of the menus
};

const QList<Level>& levels()
{
    // Level 90's empty list becomes every program of the visible menus: 8+3+10+10+8+13+3+6+4+6 =
    // 71 ZA140MS rows. The other levels name their programs one by one.
    static const QList<Level> all = {
        {"90", {}}, // 관리자
        {"20", // 자재(창고)
         {"OXI010", "OXI050", "OXI060", "OXI070", "OXI080", "OAI010", "OBS010", "OBS020", "OBS030", "OBS060",
          "OBS070", "OCI010", "OCI020", "OCI030", "OCS010", "OCS020", "OCS030", "OCS050", "OCS060", "ODI010",
          "ODI011", "ODI020", "ODI021", "ODI030", "ODI031", "ODI040", "ODI050", "OEI010", "OES020", "OES030",
          "OES040", "OES050", "OES060", "OES100"}},
        {"30", // 조리
         {"OAI010", "OBS040", "OCS030", "ODI010", "ODI020", "ODI030", "OEI010", "OES030", "OES070", "OES080",
          "OES090", "OHI010", "OHS010", "OHS020", "OHS030"}},
        {"40", // 시설
         {"OAI010", "OBS090", "OBS100", "OFI010", "OFI020", "OFI030", "OGI010", "OGI020", "OGI030", "OGI040",
          "OGS040", "OGS042", "OPI010", "OPI020", "OPI030", "OPI040", "OPS050", "OPS060"}},
        {"10", // 구매
         {"OXI010", "OXI020", "OXI030", "OXI040", "OAI010", "OAI020", "OAI030", "OBI010", "OBI020", "OBS010",
          "OBS020", "OBS030", "OBS040", "OBS060", "OBS070", "OBS090", "OBS100", "OCS010", "OCS020", "OCS040",
          "OCS070", "OEB010"}},
    };
    return all;
}

} // namespace

void loadMenus(Database& db, const Audit& audit)
{
    // ZA040MS takes one row per menu and ZA050MS one per program of a menu, both with the project
    // ID first.
    Rows menuRows(db, audit, QStringLiteral("ZA040MS"),
                  {QStringLiteral("PROJECT_ID"), QStringLiteral("MENU_ID"), QStringLiteral("MENU_NAME"),
                   QStringLiteral("DISPLAY_SEQ")});
    Rows programRows(db, audit, QStringLiteral("ZA050MS"),
                     {QStringLiteral("PROJECT_ID"), QStringLiteral("MENU_ID"), QStringLiteral("PROGRAM_ID"),
                      QStringLiteral("PROGRAM_NAME"), QStringLiteral("DISPLAY_SEQ")});
    QStringList every;
    for (const Menu& m : menus()) {
        // The menu's own DISPLAY_SEQ is written as listed, 0 included for M99.
        menuRows.add({kProject, m.id, m.name, m.seq});
        // Program order restarts at 1 in each menu: under M01, OXI010 is 1 and OXI080 is 8.
        int seq = 0;
        for (const Program& p : m.programs) {
            programRows.add({kProject, m.id, p.id, p.name, ++seq});
            // Programs of hidden menus are still written to ZA050MS but never gathered, so no
            // empty-list level grants them.
            if (m.seq > 0)
                every << p.id;
        }
    }

    Rows levelRows(db, audit, QStringLiteral("ZA140MS"),
                   {QStringLiteral("PROJECT_ID"), QStringLiteral("PROJECT_LEVEL"), QStringLiteral("PROGRAM_ID")});
    // Each level gets one ZA140MS row per program, from its own list or from `every` when the list
    // is empty.
    for (const Level& l : levels())
        for (const QString& id : l.programs.isEmpty() ? every : l.programs)
            levelRows.add({kProject, l.level, id});

    Rows empLevels(db, audit, QStringLiteral("ZA130MS"),
                   {QStringLiteral("EMP_NO"), QStringLiteral("PROJECT_ID"), QStringLiteral("PROJECT_LEVEL")});
    // Nine employees get a level: two each for levels 20, 30, 40 and 10, and one for 90. kTrainee
    // has no row here, so holds only the grants added below.
    const QList<QPair<QString, QString>> assigned = {
        {kAdmin, "90"},   {kStorekeeper, "20"}, {QStringLiteral("P1002"), "20"}, {kKitchen, "30"},
        {QStringLiteral("P2002"), "30"}, {kFacility, "40"}, {QStringLiteral("P3002"), "40"}, {kBuyer, "10"},
        {QStringLiteral("P4002"), "10"},
    };
    for (const auto& a : assigned)
        empLevels.add({a.first, kProject, a.second});

    // Exceptions: "Y" grants a screen beyond the level, "N" withdraws one.
    Rows exceptions(db, audit, QStringLiteral("ZA150MS"),
                    {QStringLiteral("EMP_NO"), QStringLiteral("PROJECT_ID"), QStringLiteral("PROGRAM_ID"),
                     QStringLiteral("ADD_YN")});
    // Each "N" names a program the employee's level grants, such as OXI070 for kStorekeeper at
    // level 20. Each "Y" names one outside it, such as OEB030 for the same employee. All three of
    // the trainee's rows are additions.
    const QList<QStringList> rows = {
        {kStorekeeper, "OEB030", "Y"}, {kStorekeeper, "OAI020", "Y"}, {kStorekeeper, "OXI070", "N"},
        {kKitchen, "OCS060", "Y"},     {kKitchen, "OBS040", "N"},     {kFacility, "OCI010", "Y"},
        {kFacility, "OPI010", "N"},    {kBuyer, "OEB010", "N"},       {kBuyer, "OCS060", "Y"},
        {kTrainee, "OXI010", "Y"},     {kTrainee, "OAI010", "Y"},     {kTrainee, "OCS030", "Y"},
    };
    // kProject fills PROJECT_ID between employee and program, in the column order given to
    // exceptions.
    for (const QStringList& r : rows)
        exceptions.add({r[0], kProject, r[1], r[2]});
}

} // namespace db::demo
