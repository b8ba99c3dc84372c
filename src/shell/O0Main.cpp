/*
 * Maps program IDs to the screens this client can open. ProgramTable is a static list, built once
 * on first use, of ID, screen class, caption and factory. CreateScreen looks up the requested ID
 * there and either makes and embeds the screen or returns nullptr. Entries with an empty factory
 * keep their ID and caption in the table but never produce a screen.
 */
#include "shell/O0Main.h"

#include "master/OXI010.h"
#include "master/OXI020.h"
#include "master/OXI030.h"
#include "master/OXI040.h"
#include "master/OXI050.h"
#include "master/OXI060.h"
#include "master/OXI070.h"
#include "master/OXI080.h"
#include "requests/OAI010.h"
#include "requests/OAI020.h"
#include "orders/OBI010.h"
#include "orders/OBI020.h"
#include "orders/OBS010.h"
#include "orders/OBS020.h"
#include "orders/OBS040.h"
#include "receiving/OCI010.h"
#include "receiving/OCI020.h"
#include "receiving/OCI030.h"
#include "receiving/OCS010.h"
#include "receiving/OCS020.h"
#include "receiving/OCS030.h"
#include "receiving/OCS040.h"
#include "receiving/OCS050.h"
#include "receiving/OCS060.h"
#include "receiving/OCS070.h"
#include "requests/OAI030.h"
#include "inventory/OEB010.h"
#include "inventory/OEB020.h"
#include "inventory/OEB030.h"
#include "inventory/OEI010.h"
#include "issues/ODI010.h"
#include "issues/ODI011.h"
#include "issues/ODI020.h"
#include "issues/ODI021.h"
#include "issues/ODI040.h"
#include "issues/ODI050.h"

// Screens are created without an owner and docked into their tab; an ID
// whose screen is not in this build makes no screen.
const QList<ProgramEntry>& ProgramTable()
{
    // The function-local static is built once, on the first call; C++ makes that first
    // construction thread-safe. Some captions are empty strings; those entries still take part in
    // the lookup.
    static const QList<ProgramEntry> table = {
        {"OXI010", "TfrmOXI010", "품목코드등록", [] { return new TfrmOXI010; }},
        {"OXI020", "TfrmOXI020", "품목분류코드 등록", [] { return new TfrmOXI020; }},
        {"OXI030", "TfrmOXI030", "거래처별 품목 확정단가 등록", [] { return new TfrmOXI030; }},
        {"OXI040", "TfrmOXI040", "품목 타계정 등록", [] { return new TfrmOXI040; }},
        {"OXI050", "TfrmOXI050", "창고별 적정재고 등록", [] { return new TfrmOXI050; }},
        {"OXI060", "TfrmOXI060", "창고코드 등록", [] { return new TfrmOXI060; }},
        {"OXI070", "TfrmOXI070", "승인권자 등록", [] { return new TfrmOXI070; }},
        {"OXI080", "TfrmOXI080", "기초재고 등록", [] { return new TfrmOXI080; }},
        {"OAI010", "TfrmOAI010", "구매의뢰 등록", [] { return new TfrmOAI010; }},
        {"OAI020", "TfrmOAI020", "구매의뢰 승인", [] { return new TfrmOAI020; }},
        {"OAI030", "TfrmOAI030", "견적서 관리", [] { return new TfrmOAI030; }},
        {"OBI010", "TfrmOBI010", "구매발주 등록", [] { return new TfrmOBI010; }},
        {"OBI020", "TfrmOBI020", "구매발주 확정", [] { return new TfrmOBI020; }},
        {"OBS010", "TfrmOBS010", "구매 발주서 출력", [] { return new TfrmOBS010; }},
        {"OBS020", "TfrmOBS020", "창고별 발주 현황", [] { return new TfrmOBS020; }},
        {"OBS030", "TfrmOBS030", "거래처별 발주 현황", [] { return new TfrmOBS030; }},
        {"OBS040", "TfrmOBS040", "", [] { return new TfrmOBS040; }},
        {"OBS060", "TfrmOBS060", "소모품 창고별 발주현황", [] { return new TfrmOBS060; }},
        {"OBS070", "TfrmOBS070", "소모품 거래처별 발주현황", [] { return new TfrmOBS070; }},
        {"OBS090", "TfrmOBS090", "공사/수선 창고별 발주현황", [] { return new TfrmOBS090; }},
        {"OBS100", "TfrmOBS100", "공사/수선 거래처별 발주 현황", [] { return new TfrmOBS100; }},
        {"OCI010", "TfrmOCI010", "검수입고 등록", [] { return new TfrmOCI010; }},
        {"OCI020", "TfrmOCI020", "입고 확정", [] { return new TfrmOCI020; }},
        {"OCI030", "TfrmOCI030", "불출 반입 등록", [] { return new TfrmOCI030; }},
        {"OCS010", "TfrmOCS010", "미입고 현황", [] { return new TfrmOCS010; }},
        {"OCS020", "TfrmOCS020", "거래처별 검수 집계표", [] { return new TfrmOCS020; }},
        {"OCS030", "TfrmOCS030", "검수 명세서", [] { return new TfrmOCS030; }},
        {"OCS040", "TfrmOCS040", "거래처별 구매실적", [] { return new TfrmOCS040; }},
        {"OCS050", "TfrmOCS050", "창고별 구매실적", [] { return new TfrmOCS050; }},
        {"OCS060", "TfrmOCS060", "품목별 검수 집계표", [] { return new TfrmOCS060; }},
        {"OCS070", "TfrmOCS070", "기간별 입고 단가 조회", [] { return new TfrmOCS070; }},
        {"ODI010", "TfrmODI010", "출고 의뢰 등록", [] { return new TfrmODI010; }},
        {"ODI011", "TfrmODI011", "출고확정", [] { return new TfrmODI011; }},
        {"ODI020", "TfrmODI020", "이동출고 의뢰 등록", [] { return new TfrmODI020; }},
        {"ODI021", "TfrmODI021", "이동출고확정", [] { return new TfrmODI021; }},
        {"ODI030", "TfrmODI030", "이동불출 의뢰 등록", [] { return new TfrmODI030; }},
        {"ODI031", "TfrmODI031", "이동불출확정", [] { return new TfrmODI031; }},
        {"ODI040", "TfrmODI040", "반품 등록", [] { return new TfrmODI040; }},
        {"ODI050", "TfrmODI050", "기타 출고 등록", [] { return new TfrmODI050; }},
        {"OEI010", "TfrmOEI010", "재고 실사 조정", [] { return new TfrmOEI010; }},
        {"OEB010", "TfrmOEB010", "구매마감", [] { return new TfrmOEB010; }},
        {"OEB020", "TfrmOEB020", "전산마감", [] { return new TfrmOEB020; }},
        {"OEB030", "TfrmOEB030", "구매자재 일마감", [] { return new TfrmOEB030; }},
        {"OES020", "TfrmOES020", "창고별 재고 집게표", {}},
        {"OES030", "TfrmOES030", "품목별 재고집게표", {}},
        {"OES040", "TfrmOES040", "품목 수불부", {}},
        {"OES050", "TfrmOES050", "재고수불명세서", {}},
        {"OES060", "TfrmOES060", "창고별수불금액집계표", {}},
        {"OES070", "TfrmOES070", "DAILY FOOD/BEVERAGE COST REPORT", {}},
        {"OES080", "TfrmOES080", "", {}},
        {"OES090", "TfrmOES090", "", {}},
        {"OES100", "TfrmOES100", "재고수불명세서(VAT)", {}},
        {"OFI010", "TfrmOFI010", "작업의뢰서", {}},
        {"OFI020", "TfrmOFI020", "작업스케줄", {}},
        {"OFI030", "TfrmOFI030", "작업처리", {}},
        {"OGI010", "TfrmOGI010", "시설정보등록", {}},
        {"OGI020", "TfrmOGI020", "점검사항설정", {}},
        {"OGI030", "TfrmOGI030", "시설 유지보수 등록", {}},
        {"OGI040", "TfrmOGI040", "시설 점검 등록", {}},
        {"OGS040", "TfrmOGS040", "점검 시설 현황", {}},
        {"OGS042", "TfrmOGS042", "일일 설비 점검 결과(문제점)", {}},
        {"OHI010", "TfrmOHI010", "RECIPE 등록", {}},
        {"OHS010", "TfrmOHS010", "RECIPE 계산", {}},
        {"OHS020", "TfrmOHS020", "", {}},
        {"OHS030", "TfrmOHS030", "", {}},
        {"OPI010", "TfrmOPI010", "", {}},
        {"OPI020", "TfrmOPI020", "", {}},
        {"OPI030", "TfrmOPI030", "자재유형코드등록", {}},
        {"OPI040", "TfrmOPI040", "입출고관리", {}},
        {"OPS050", "TfrmOPS050", "품목별 재고수불부", {}},
        {"OPS060", "TfrmOPS060", "품목별자재수불부", {}},
    };
    // Returns a reference to the one static list; callers never get a copy.
    return table;
}

// The project ID and database user go to the suite's main window unchanged.
TfrmO0Main::TfrmO0Main(const QString& projectId, const QString& dbUser, QWidget* parent)
    : TfrmZZMain(projectId, dbUser, parent)
{
    // Only the object name is set here; everything else comes from TfrmZZMain.
    setObjectName(QStringLiteral("frmO0Main"));
}

QWidget* TfrmO0Main::CreateScreen(const QString& programId)
{
    // A linear search in table order; the first entry with a matching ID decides.
    for (const ProgramEntry& e : ProgramTable()) {
        // IDs are compared as Latin-1 text, and the match is exact and case-sensitive.
        if (programId == QLatin1String(e.programId))
            return e.create ? EmbedScreen(e.create()) : nullptr;
    }
    // An ID that is not in the table gives nullptr, the same as an entry without a factory.
    return nullptr;
}
