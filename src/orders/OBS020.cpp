/*
 * Describes six purchase-order status reports as Member values, which differ in grouping
 * (warehouse or vendor), item types, archive option, sign-off, unit price column and company
 * block. Each accessor builds its Member once, in a function-local static. screen() turns a Member
 * into the search strip and the line list, and layout() turns it into the landscape print. Both
 * query through openLines with the same Selection, so the print lists exactly what a search lists.
 * TfrmOrderStatus is the one screen class for all six, checking the two dates before a search.
 */
#include "orders/OBS020.h"

#include "common/Reference.h"
#include "framework/reports/ZZP010.h"

#include <QDate>

namespace orderstatus {

namespace {

const QStringList kConsumables{QStringLiteral("01"), QStringLiteral("03")};
const QStringList kWorks{QStringLiteral("07")};

Member member(const char* program, const char* caption, const char* title, Grouping grouping,
              const QStringList& itemTypes = {})
{
    Member m;
    m.programId = QString::fromLatin1(program);
    // Derives the print program from the screen program by replacing its first three characters:
    // OBS020 becomes OBP020.
    m.printId = QStringLiteral("OBP") + m.programId.mid(3);
    m.caption = QString::fromUtf8(caption);
    m.printTitle = QString::fromUtf8(title);
    // An empty item-type list is the default; the two consumable members and the two works members
    // pass their own lists.
    m.selection = {grouping, itemTypes};
    return m;
}

bool byWarehouse(const Member& m)
{
    return m.selection.grouping == Grouping::Warehouse;
}

QString orAll(const QVariantHash& values, const QString& column)
{
    // A blank or all-space code is shown as 전체, and any other code is shown trimmed.
    const QString code = values.value(column).toString().trimmed();
    return code.isEmpty() ? QStringLiteral("전체") : code;
}

// The ordering company's particulars above the columns; the operator's
// own data, of which only the name is kept here.
void addCompanyBlock(TfrmZZP010& rpt)
{
    // Only the first line carries data, the company name; the other four are captions only.
    const QStringList labels{QStringLiteral("상    호 : ") + rpt.qrlCompanyName->text, QStringLiteral("주    소 : "),
                             QStringLiteral("대 표 자 : "), QStringLiteral("등록번호 : "),
                             QStringLiteral("업태종목 : ")};
    constexpr qreal line = 14;
    // Five lines of 14 plus 4 give a band 74 high, with each label 360 wide.
    TReportBand* band = rpt.qrpReport.AddBand(TReportBandKind::Title, line * labels.size() + 4,
                                              QStringLiteral("qrbCompany"));
    for (int i = 0; i < labels.size(); ++i)
        band->AddLabel({4, i * line, 360, line}, labels.at(i)).setName(QStringLiteral("qrlCompany%1").arg(i + 1));
}

} // namespace

const Member& obs020()
{
    // Built in a lambda so that archive and sign-off can be set on the static; it is initialised
    // once on first call.
    static const Member m = [] {
        Member m = member("OBS020", "창고별 발주 현황", "창고별 발주 현황", Grouping::Warehouse);
        // archive adds the 2011년 이전자료 check to the search strip; only OBS020 and OBS030 set it.
        m.archive = true;
        m.signOff = {QStringLiteral("담 당"), QStringLiteral("팀 장"), QStringLiteral("부  서  장"),
                     QStringLiteral("본  부  장")};
        return m;
    }();
    return m;
}

const Member& obs030()
{
    static const Member m = [] {
        Member m = member("OBS030", "거래처별 발주 현황", "거래처별 발주 현황", Grouping::Vendor);
        m.archive = true;
        m.signOff = {QStringLiteral("담 당"), QStringLiteral("팀 장"), QStringLiteral("본  부  장")};
        // Of the six members, only OBS030 sets the unit-price column and the company block.
        m.unitPrice = true;
        m.companyBlock = true;
        return m;
    }();
    return m;
}

const Member& obs060()
{
    // The consumable and works members leave archive, signOff, unitPrice and companyBlock at their
    // defaults.
    static const Member m =
        member("OBS060", "소모품 창고별 발주현황", "소모품 창고별 발주 현황", Grouping::Warehouse, kConsumables);
    return m;
}

const Member& obs070()
{
    static const Member m =
        member("OBS070", "소모품 거래처별 발주현황", "소모품 거래처별 발주 현황", Grouping::Vendor, kConsumables);
    return m;
}

const Member& obs090()
{
    static const Member m =
        member("OBS090", "공사/수선 창고별 발주현황", "공사/수선 창고별 발주 현황", Grouping::Warehouse, kWorks);
    return m;
}

const Member& obs100()
{
    static const Member m =
        member("OBS100", "공사/수선 거래처별 발주 현황", "공사/수선 거래처별 발주 현황", Grouping::Vendor, kWorks);
    return m;
}

decl::Report screen(const Member& m)
{
    decl::Report r;
    r.formName = QStringLiteral("frm") + m.programId;
    r.caption = m.caption;
    r.search = {decl::Date(QStringLiteral("medORDE_DATE_S"), QStringLiteral("발주기간"), QStringLiteral("ORDE_DATE_S"), 84),
                decl::Date(QStringLiteral("medORDE_DATE_E"), QStringLiteral("~"), QStringLiteral("ORDE_DATE_E"), 84)
                    .beside()};
    // The warehouse reports search by warehouse code, with an option to include lower warehouses.
    // The vendor reports search by vendor name, with the code beside it.
    if (byWarehouse(m)) {
        r.search << decl::Code(QStringLiteral("edtSTRG_CODE_S"), QStringLiteral("입고창고"), QStringLiteral("STRG_CODE"), 50)
                        .lookup(reference::warehouse, QStringLiteral("pbtnSTRG_CODE_S"))
                        .name(QStringLiteral("edtSTRG_CODE_NM_S"), QStringLiteral("STRG_CODE_NM"), 120)
                        .beside()
                 << decl::Check(QStringLiteral("cbStat_yn"), QStringLiteral("하위창고포함"), QStringLiteral("STAT_YN"))
                        .beside();
    } else {
        r.search << decl::Name(QStringLiteral("edtC_CODE_NM_S"), QStringLiteral("거 래 처"), QStringLiteral("C_CODE_NM"), 140)
                        .lookup(reference::allVendors,
                                QStringLiteral("pbtnC_CODE_S"))
                        .code(QStringLiteral("edtC_CODE_S"), QStringLiteral("C_CODE"), 60)
                        .beside();
    }
    if (m.archive)
        r.search << decl::Check(QStringLiteral("cbOld_yn"), QStringLiteral("2011년 이전자료"), QStringLiteral("OLD_YN"))
                        .beside();
    r.today = {QStringLiteral("medORDE_DATE_S"), QStringLiteral("medORDE_DATE_E")};

    const TDBGridColumn warehouse(QStringLiteral("STRG_CODE_NM"), QStringLiteral("의뢰창고"), 110);
    const TDBGridColumn date(QStringLiteral("ORDE_DATE"), QStringLiteral("발주일자"), 84);
    const TDBGridColumn vendor(QStringLiteral("C_CODE_NM"), QStringLiteral("거래처명"), 140);
    // The grouping column comes first, then the date, then the other column, so the list reads in
    // the same order as the grouping.
    QList<TDBGridColumn> columns = byWarehouse(m) ? QList<TDBGridColumn>{warehouse, date, vendor}
                                                  : QList<TDBGridColumn>{vendor, date, warehouse};
    // The row count goes in the footer of the first column, which is the grouping column either
    // way.
    columns.first().footerCount();
    columns << TDBGridColumn(QStringLiteral("PURC_SEQ"), QStringLiteral("순번"), 40)
            << TDBGridColumn(QStringLiteral("ITEM_CODE"), QStringLiteral("품목코드"), 70, false)
            << TDBGridColumn(QStringLiteral("ITEM_NAME"), QStringLiteral("품 목 명"), 200)
            << TDBGridColumn(QStringLiteral("ITEM_STANDARD1"), QStringLiteral("규    격"), 140)
            << TDBGridColumn(QStringLiteral("QTY"), QStringLiteral("수량"), 70).format(QStringLiteral("#,##0.##"))
            << TDBGridColumn(QStringLiteral("GUMAE_UNIT_NM"), QStringLiteral("단위"), 50)
            << TDBGridColumn(QStringLiteral("COST_AMT"), QStringLiteral("단  가"), 90).format(QStringLiteral("#,##0.##"))
            << TDBGridColumn(QStringLiteral("AMT"), QStringLiteral("금  액"), 100).format(QStringLiteral("#,##0"));
    // A copy of the Selection is captured by value, so the query does not depend on the Member
    // object once it is built.
    const Selection selection = m.selection;
    r.list = {QStringLiteral("rgdOB010MS"), QStringLiteral("cdsOB010MS"), columns,
              [selection](TClientDataSet& cds, db::Database& db, const QVariantHash& values) {
                  openLines(cds, db, selection, values);
              }};
    // The export title depends only on the grouping, so the consumable and works variants export
    // under the same title as OBS020 or OBS030.
    r.exportTitle = byWarehouse(m) ? QStringLiteral("창고별 발주 현황") : QStringLiteral("거래처별 발주 현황");
    r.print = layout(m);
    return r;
}

decl::Layout layout(const Member& m)
{
    decl::Layout l;
    l.formName = QStringLiteral("frm") + m.printId;
    l.landscape = true;
    l.title = m.printTitle;
    const bool warehouse = byWarehouse(m);
    // The print condition line shows both period ends, then the warehouse or vendor code through
    // orAll. An empty code prints as 전체; the names are not shown.
    l.condition = [warehouse](const QVariantHash& v) {
        return QStringLiteral("◆발주기간 : ") + v.value(QStringLiteral("ORDE_DATE_S")).toString() + QStringLiteral(" ~ ")
            + v.value(QStringLiteral("ORDE_DATE_E")).toString()
            + (warehouse ? QStringLiteral("     ◆창 고 명 : ") + orAll(v, QStringLiteral("STRG_CODE"))
                         : QStringLiteral("     ◆거래처명 : ") + orAll(v, QStringLiteral("C_CODE")));
    };
    l.columns = {decl::PrintCol(QStringLiteral("STRG_CODE_NM"), QStringLiteral("창고명"), 100),
                 decl::PrintCol(QStringLiteral("C_CODE_NM"), QStringLiteral("거래처명"), 120),
                 decl::PrintCol(QStringLiteral("ORDE_DATE"), QStringLiteral("발주일자"), 70).center(),
                 decl::PrintCol(QStringLiteral("ORDE_NO"), QStringLiteral("발주번호"), 90).center(),
                 decl::PrintCol(QStringLiteral("ITEM_NAME"), QStringLiteral("품  목  명"), 170),
                 decl::PrintCol(QStringLiteral("ITEM_STANDARD1"), QStringLiteral("규    격"), 120),
                 decl::PrintCol(QStringLiteral("QTY"), QStringLiteral("수량"), 55, QStringLiteral("#,##0.##")),
                 decl::PrintCol(QStringLiteral("GUMAE_UNIT_NM"), QStringLiteral("단위"), 40).center()};
    // COST_AMT goes in before AMT, so in OBS030 the price stands just left of the amount.
    if (m.unitPrice)
        l.columns << decl::PrintCol(QStringLiteral("COST_AMT"), QStringLiteral("단   가"), 80, QStringLiteral("#,##0.##"));
    // AMT is the only summed column, and it is printed for every member.
    l.columns << decl::PrintCol(QStringLiteral("AMT"), QStringLiteral("금    액"), 90, QStringLiteral("#,##0")).sum()
              << decl::PrintCol(QStringLiteral("REMARK"), QStringLiteral("비    고"), 100);
    // Groups by code rather than by name, matching the column that the condition line reports.
    l.groupField = warehouse ? QStringLiteral("STRG_CODE") : QStringLiteral("C_CODE");
    l.shaded = true;
    l.signOff = m.signOff;
    // Only members that set companyBlock get the extra title band, added through the layout's
    // extend hook.
    if (m.companyBlock)
        l.extend = addCompanyBlock;
    // The screen's own statement with the strip's values: the print lists
    // what a search lists, in group order even after the grid was sorted
    // by a title.
    const Selection selection = m.selection;
    l.query = [selection](TClientDataSet& cds, db::Database& db, const QVariantHash& values) {
        openLines(cds, db, selection, values);
    };
    return l;
}

} // namespace orderstatus

TfrmOrderStatus::TfrmOrderStatus(const orderstatus::Member& member, QWidget* parent)
    : TReportScreen(orderstatus::screen(member), parent)
{
}

void TfrmOrderStatus::CheckSearch(const QVariantHash& values)
{
    // The field names double as a guide to the control: index 10 of "ORDE_DATE_S" is 'S', so it
    // maps to medORDE_DATE_S; "ORDE_DATE_E" maps to medORDE_DATE_E.
    for (const char* field : {"ORDE_DATE_S", "ORDE_DATE_E"}) {
        const QString date = values.value(QString::fromLatin1(field)).toString();
        // A date that does not parse as yyyy-MM-dd is rejected with the same message as in OBS010,
        // pointing at that field's control.
        RequireThat(QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid(),
                    SearchFields().control(field[10] == 'S' ? QStringLiteral("medORDE_DATE_S")
                                                            : QStringLiteral("medORDE_DATE_E")),
                    QStringLiteral("일자를 정확히 입력하여 주십시오."));
    }
}
