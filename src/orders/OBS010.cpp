/*
 * Declares the order-form print screen on top of TReportScreen. Searching lists orders by period,
 * vendor and number, and the chosen order's lines appear below it. Both print buttons and the
 * extra 계약발주서 button act on the current list row, which chosenOrder collects into a field hash.
 * Print and preview open that row as a TfrmOBP010 and keep the prepared form in m_lastForm. The
 * contract button instead hands the row's date, vendor and number to a TfrmOBP015 viewer.
 */
#include "orders/OBS010.h"

#include "common/Reference.h"
#include "database/Database.h"
#include "framework/support/Errors.h"
#include "orders/OBP010.h"
#include "orders/OBP015.h"
#include "orders/sql/OrderForms.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/ReportPreview.h"

#include <QDate>
#include <QPushButton>

namespace {

decl::Report declaration()
{
    decl::Report r;
    r.formName = QStringLiteral("frmOBS010");
    r.caption = QStringLiteral("구매 발주서 출력");
    // The dates, vendor lookup and order number all sit on one strip row through beside().
    r.search = {decl::Date(QStringLiteral("medORDE_DATE_S"), QStringLiteral("발주기간"), QStringLiteral("ORDE_DATE_S"), 84),
                decl::Date(QStringLiteral("medORDE_DATE_E"), QStringLiteral("~"), QStringLiteral("ORDE_DATE_E"), 84)
                    .beside(),
                decl::Name(QStringLiteral("edtC_CODE_NM_S"), QStringLiteral("거 래 처"), QStringLiteral("C_CODE_NM"), 140)
                    .lookup(reference::allVendors,
                            QStringLiteral("pbtnC_CODE_S"))
                    .code(QStringLiteral("edtC_CODE_S"), QStringLiteral("C_CODE"), 60)
                    .beside(),
                decl::Text(QStringLiteral("edtORDE_NO_S"), QStringLiteral("발주번호"), QStringLiteral("ORDE_NO"), 110)
                    .length(15)
                    .beside()};
    r.today = {QStringLiteral("medORDE_DATE_S"), QStringLiteral("medORDE_DATE_E")};

    const QString money = QStringLiteral("#,##0");
    const QString number = QStringLiteral("#,##0.##");
    // List rows are read by orderforms::openOrders with the strip's values; ORDE_AMT is the order
    // total in whole won.
    r.list = {QStringLiteral("rgdOB010MS"), QStringLiteral("cdsOB010MS"),
              {TDBGridColumn(QStringLiteral("ORDE_DATE"), QStringLiteral("발주일자"), 80).footerCount(),
               TDBGridColumn(QStringLiteral("C_CODE"), QStringLiteral("거래처코드"), 70),
               TDBGridColumn(QStringLiteral("C_CODE_NM"), QStringLiteral("거래처명"), 140),
               TDBGridColumn(QStringLiteral("ORDE_CHAR"), QStringLiteral("발주"), 60),
               TDBGridColumn(QStringLiteral("ORDE_TEL"), QStringLiteral("연락처"), 90),
               TDBGridColumn(QStringLiteral("INSP_CHAR"), QStringLiteral("검수"), 60),
               TDBGridColumn(QStringLiteral("INSP_TEL"), QStringLiteral("연락처"), 90),
               TDBGridColumn(QStringLiteral("PUT_DATE"), QStringLiteral("납기예정"), 80),
               TDBGridColumn(QStringLiteral("ORDE_NO"), QStringLiteral("발주번호"), 100),
               TDBGridColumn(QStringLiteral("ORDE_AMT"), QStringLiteral("합계금액"), 100).format(money),
               TDBGridColumn(QStringLiteral("GIVE_TERM"), QStringLiteral("납    기"), 100),
               TDBGridColumn(QStringLiteral("PAYM_TERM"), QStringLiteral("지불조건"), 100),
               TDBGridColumn(QStringLiteral("DELI_TERM"), QStringLiteral("인도조건"), 100),
               TDBGridColumn(QStringLiteral("REPA_TERM"), QStringLiteral("하자조건"), 100),
               TDBGridColumn(QStringLiteral("REMARK"), QStringLiteral("비  고"), 120),
               TDBGridColumn(QStringLiteral("DOCUMENT"), QStringLiteral("구비서류"), 120)},
              orderforms::openOrders};
    r.detail = {QStringLiteral("rgdOB010DT"), QStringLiteral("cdsOB010DT"),
                {TDBGridColumn(QStringLiteral("ITEM_CODE"), QStringLiteral("품목코드"), 70, false),
                 TDBGridColumn(QStringLiteral("ITEM_NAME"), QStringLiteral("품 목 명"), 200).footerCount(),
                 TDBGridColumn(QStringLiteral("ITEM_STANDARD1"), QStringLiteral("규    격"), 150),
                 TDBGridColumn(QStringLiteral("QTY"), QStringLiteral("수량"), 70).format(number),
                 TDBGridColumn(QStringLiteral("GUMAE_UNIT_NM"), QStringLiteral("단위"), 50),
                 TDBGridColumn(QStringLiteral("COST_AMT"), QStringLiteral("단  가"), 90).format(number),
                 TDBGridColumn(QStringLiteral("AMT"), QStringLiteral("금  액"), 100).format(money),
                 TDBGridColumn(QStringLiteral("REMARK"), QStringLiteral("비  고"), 150)},
                [](TClientDataSet& cds, db::Database& db, const QVariantHash& values) {
                    orderforms::openOrderLines(cds, db, values);
                }};
    return r;
}

} // namespace

TfrmOBS010::TfrmOBS010(QWidget* parent)
    : TReportScreen(declaration(), parent)
{
    // The prints are the chosen order's forms, not a layout of the list.
    bbtPrint->show();
    bbtPreview->show();
    // Starts disabled; glSelect enables it only after a search that returned rows.
    bbtPrint_All = AddBarButton(QStringLiteral("bbtPrint_All"), QStringLiteral("계약발주서"));
    connect(bbtPrint_All, &QPushButton::clicked, this, &TfrmOBS010::bbtPrint_AllClick);
    bbtPrint_All->setEnabled(false);
}

void TfrmOBS010::CheckSearch(const QVariantHash& values)
{
    // Both period ends must parse as yyyy-MM-dd. A failure is reported against the matching date
    // control, with the message shared by both fields.
    for (const auto& [column, component] : {std::pair{"ORDE_DATE_S", "medORDE_DATE_S"}, {"ORDE_DATE_E", "medORDE_DATE_E"}}) {
        const QString date = values.value(QString::fromLatin1(column)).toString();
        RequireThat(QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid(),
                    SearchFields().control(QString::fromLatin1(component)),
                    QStringLiteral("일자를 정확히 입력하여 주십시오."));
    }
}

void TfrmOBS010::glSelect()
{
    TReportScreen::glSelect();
    // RecordCount is read after the base search, so it reflects the rows just fetched. An empty
    // result disables the button again.
    bbtPrint_All->setEnabled(RecordCount > 0);
}

QVariantHash TfrmOBS010::chosenOrder() const
{
    const TClientDataSet* list = ListData();
    // RecNo is 1-based; row is -1 when there is no current record.
    const int row = list->RecNo() - 1;
    // Abort() ends the action; it covers an empty list as well as a list without a current row.
    if (list->RecordCount() == 0 || row < 0)
        Abort();
    QVariantHash values;
    // Every field of the current row is copied, so the key that TfrmOBP010::Open reads comes from
    // the list data set.
    for (const QString& field : list->FieldNames())
        values.insert(field, list->ValueAt(row, field));
    return values;
}

void TfrmOBS010::PrintLayout(bool preview)
{
    const QVariantHash order = chosenOrder();
    TfrmOBP010 rpt;
    // Open returns false when the header query finds no row for this key. The print then stops,
    // and m_lastForm keeps the previous form.
    if (!rpt.Open(Db(), order))
        Abort(); // confirmation withdrawn since the search
    // Stored before printing, so LastForm() returns the form even when the print dialog is
    // cancelled.
    m_lastForm = rpt.PrepareOrder();
    if (preview)
        ShowReportPreview(m_lastForm, rpt.ProgramId() + QStringLiteral("  ") + TfrmOBP010::Caption());
    else
        PrintReportWithDialog(*m_lastForm, this);
}

void TfrmOBS010::bbtPrint_AllClick()
{
    // Run wraps the whole action, so the Abort() in chosenOrder also ends this handler.
    Run([this] {
        BeginButton(bbtPrint_All);
        const QVariantHash order = chosenOrder();
        // Registered before each window is created so that the viewer finds the definition;
        // registering again replaces nothing that matters.
        obp015::registerReport();
        // The window has no parent and is shown without waiting. Only date, vendor and ORDE_NO are
        // passed; the number is resolved again from them.
        auto* w = new TfrmOBP015(order.value(QStringLiteral("ORDE_DATE")).toString(),
                                 order.value(QStringLiteral("C_CODE")).toString(),
                                 order.value(QStringLiteral("ORDE_NO")).toString());
        w->show();
    });
}
