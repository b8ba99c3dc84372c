/*
 * Purchase request entry screen: OA010MS header rows with a list and search, plus a line editor
 * whose strip fills one line at a time. All of it is described by declarations handed to
 * TDocumentScreen, and the requests statements read, replace and delete the lines. Picking an item
 * fills its stock in the request's warehouse and its last receipt's vendor and price, then
 * computes the quantity to buy as need less stock; the line amount follows from quantity and
 * estimated price. Editing and deleting are refused once the request is approved or any of its
 * lines is on an order. A new request takes its document number during validation and its PURC_NUM
 * and pending status while the header row is written.
 */
#include "requests/OAI010.h"

#include "common/Messages.h"
#include "common/PopupBtn.h"
#include "common/StockChecks.h"
#include "database/procedures/Procedures.h"
#include "framework/support/Errors.h"
#include "requests/OAI015.h"
#include "requests/RecentPrices.h"
#include "requests/RequestPrints.h"
#include "requests/sql/RequestStatus.h"
#include "requests/sql/Requests.h"
#include "toolkit/DateEdit.h"
#include "toolkit/RealGrid.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace decl;

namespace {

// Column widths of the warehouse and item lookup popups, one per lookup column.
const QStringList kWarehouseWidths{QStringLiteral("6"), QStringLiteral("20"), QStringLiteral("8"), QStringLiteral("20")};
const QStringList kItemWidths{QStringLiteral("10"), QStringLiteral("40"), QStringLiteral("30"), QStringLiteral("6")};
// Lines already on a purchase order.
const QColor kOrdered(0xA6, 0xCA, 0xF0);

// Departments limited to the requests scope, for the form's department name field.
reference::Lookup departments()
{
    return reference::department(reference::DepartmentScope::Requests);
}

// Vendors by name prefix, sorted by name. Only the strip's vendor field uses this lookup, and the
// constructor disables its button.
reference::Lookup vendors()
{
    return {QStringLiteral("SELECT C_CODE, C_NAME FROM VA050MS ORDER BY C_NAME"),
            QStringLiteral("SELECT C_CODE, C_NAME FROM VA050MS WHERE C_NAME LIKE :C_NAME || '%' ORDER BY C_NAME"),
            {QStringLiteral("거래처코드"), QStringLiteral("거래처명")}};
}

// The header declaration holds three parts. The search covers the request period, the warehouse
// (with its department code shown beside it) and the request number. The list columns follow, then
// the input form, where request date and warehouse are both required and cannot change once saved.
TEntryDecl header()
{
    TEntryDecl d;
    d.caption = QStringLiteral("구매의뢰 등록");
    d.table = QStringLiteral("OA010MS");
    d.guard = changeguard::on({QStringLiteral("APPR_GUBUN")}, QStringLiteral("의뢰번호"), QStringLiteral("PURC_NO"));
    d.dataSet = QStringLiteral("cdsOA010MS");
    d.grid = QStringLiteral("rdgOA010MS");
    d.search = {
        Date(QStringLiteral("medPURC_DATE_S"), QStringLiteral("의뢰기간"), QStringLiteral("PURC_DATE_S"), 84),
        Date(QStringLiteral("medPURC_DATE_E"), QStringLiteral("~"), QStringLiteral("PURC_DATE_E"), 84).beside(),
        Code(QStringLiteral("edtSTRG_CODE_S"), QStringLiteral("의뢰창고"), QStringLiteral("STRG_CODE"), 40)
            .length(3)
            .upperCase()
            .lookup(requests::warehouseLookup, QStringLiteral("pbtnSTRG_CODE_S"), kWarehouseWidths)
            .name(QStringLiteral("edtSTRG_CODE_NM_S"), QStringLiteral("STRG_CODE_NM"), 120),
        Display(QStringLiteral("edtDEPT_CODE_S"), QString(), QString(), 44).beside(),
        Text(QStringLiteral("edtPURC_NO_S"), QStringLiteral("의뢰번호"), QStringLiteral("PURC_NO"), 120).length(15).upperCase(),
    };
    d.openEmptyBy = QStringLiteral("edtPURC_NO_S");
    d.columns = {
        TDBGridColumn("PURC_DATE", "의뢰일자", 80).align(Qt::AlignCenter).footerCount(),
        TDBGridColumn("PURC_NUM", "번호", 40).hide(),
        TDBGridColumn("PURC_NO", "의뢰번호", 110).align(Qt::AlignCenter),
        TDBGridColumn("APPR_GUBUN_NM", "승인상태", 70).align(Qt::AlignCenter),
        TDBGridColumn("STRG_CODE", "창고코드", 60).align(Qt::AlignCenter),
        {"STRG_CODE_NM", "창 고 명", 120},
        {"DEPT_CODE_NM", "의뢰부서", 120},
        TDBGridColumn("PLAN_DATE", "입고예정", 80).align(Qt::AlignCenter),
        {"CHAR_NAME", "현업담당", 80},
        {"CHAR_TEL", "연 락 처", 100},
        {"REMARK", "비고", 200},
    };
    d.input = {
        Date(QStringLiteral("medPURC_DATE"), QStringLiteral("* 의뢰일자"), QStringLiteral("PURC_DATE"), 84)
            .fixedOnEdit()
            .required(QStringLiteral("의뢰일자는 반드시 입력하세요")),
        Display(QStringLiteral("edtPURC_NO"), QStringLiteral("의뢰번호"), QStringLiteral("PURC_NO"), 110).beside(),
        Date(QStringLiteral("medPLAN_DATE"), QStringLiteral("입고예정"), QStringLiteral("PLAN_DATE"), 84).beside(),
        Code(QStringLiteral("edtSTRG_CODE"), QStringLiteral("* 의뢰창고"), QStringLiteral("STRG_CODE"), 40)
            .length(3)
            .upperCase()
            .lookup(requests::warehouseLookup, QStringLiteral("pbtnSTRG_CODE"), kWarehouseWidths)
            .name(QStringLiteral("edtSTRG_CODE_NM"), QStringLiteral("STRG_CODE_NM"), 130)
            .fixedOnEdit()
            .required(QStringLiteral("의뢰창고는 반드시 입력하세요")),
        Name(QStringLiteral("dbeDept_code_nm"), QStringLiteral("의뢰부서"), QStringLiteral("DEPT_CODE_NM"), 130)
            .lookup(departments, QStringLiteral("pbtnDEPT_CODE"))
            .code(QStringLiteral("dbeDept_code"), QStringLiteral("DEPT_CODE"), 44)
            .beside(),
        Text(QStringLiteral("dbeCHAR_NAME"), QStringLiteral("현업담당"), QStringLiteral("CHAR_NAME"), 110),
        Text(QStringLiteral("dbeCHAR_TEL"), QStringLiteral("연 락 처"), QStringLiteral("CHAR_TEL"), 110).beside(),
        Text(QStringLiteral("dbeREMARK_MS"), QStringLiteral("비    고"), QStringLiteral("REMARK"), 240).beside(),
    };
    d.labelWidth = 64;
    d.list = requests::openList;
    return d;
}

// The line grid and the strip that edits one line. Hidden columns such as ITEM_CODE, COST_AMT,
// C_CODE and ORDER_SET_YN still belong to each line, and ORDER_SET_YN drives the row colour. QTY
// is display-only in the strip because computeQuantity sets it.
TLineEditorDecl lines()
{
    TLineEditorDecl d;
    d.grid = QStringLiteral("rgdOA010DT");
    d.columns = {
        TLineColumn(QStringLiteral("순번"), QStringLiteral("PURC_SEQ"), 40).hidden(),
        TLineColumn(QStringLiteral("긴급"), QStringLiteral("EMER_CHK"), 36),
        TLineColumn(QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 70).hidden(),
        TLineColumn(QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), 170),
        TLineColumn(QStringLiteral("규    격"), QStringLiteral("ITEM_STANDARD1"), 120),
        TLineColumn(QStringLiteral("월소요량"), QStringLiteral("NEED_QTY"), 70).number(QStringLiteral("#,##0")).hidden(),
        TLineColumn(QStringLiteral("확정단가"), QStringLiteral("COST_AMT"), 80).number(QStringLiteral("#,##0.0000")).hidden(),
        TLineColumn(QStringLiteral("단위"), QStringLiteral("GUMAE_UNIT_NM"), 40),
        TLineColumn(QStringLiteral("구매수량"), QStringLiteral("QTY"), 70).number(QStringLiteral("#,##0.0")),
        TLineColumn(QStringLiteral("예상단가"), QStringLiteral("ESTI_AMT"), 80).number(QStringLiteral("#,##0")),
        TLineColumn(QStringLiteral("금    액"), QStringLiteral("AMT"), 90).number(QStringLiteral("#,##0")).sum(),
        TLineColumn(QStringLiteral("처래처코드"), QStringLiteral("C_CODE"), 70).hidden(),
        TLineColumn(QStringLiteral("거래처명"), QStringLiteral("C_CODE_NM"), 100).hidden(),
        TLineColumn(QStringLiteral("비    고"), QStringLiteral("REMARK"), 160),
        TLineColumn(QStringLiteral("발주확정"), QStringLiteral("ORDER_SET_YN"), 40).hidden(),
        TLineColumn(QStringLiteral("현재고"), QStringLiteral("STOCK_QTY"), 70).number(QStringLiteral("#,##0.##")),
    };
    d.stripCaption = QStringLiteral("[ 구매의뢰 품목 ]");
    d.strip = {
        Name(QStringLiteral("edtITEM_NAME"), QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), 150)
            .length(40)
            .upperCase()
            .lookup(requests::itemLookup, QStringLiteral("pbtnITEM_CODE"), kItemWidths)
            .code(QStringLiteral("edtITEM_CODE"), QStringLiteral("ITEM_CODE"), 70),
        Display(QStringLiteral("edtITEM_STANDARD1"), QStringLiteral("규    격"), QStringLiteral("ITEM_STANDARD1"), 150),
        Display(QStringLiteral("edtGUMAE_UNIT_NM"), QStringLiteral("단위"), QStringLiteral("GUMAE_UNIT_NM"), 40).beside(),
        Number(QStringLiteral("edtNEED_QTY"), QStringLiteral("필요수량"), QStringLiteral("NEED_QTY"), 80).allowNegative(),
        Display(QStringLiteral("edtStock_Qty"), QStringLiteral("현재고"), QStringLiteral("STOCK_QTY"), 80).beside(),
        Display(QStringLiteral("edtQTY"), QStringLiteral("구매수량"), QStringLiteral("QTY"), 80),
        Check(QStringLiteral("chkEMER_CHK"), QStringLiteral("긴급발주"), QStringLiteral("EMER_CHK")).beside(),
        Number(QStringLiteral("edtESTI_AMT"), QStringLiteral("예상단가"), QStringLiteral("ESTI_AMT"), 100).scale(4),
        Display(QStringLiteral("edtCOST_AMT"), QStringLiteral("확정단가"), QStringLiteral("COST_AMT"), 100),
        Text(QStringLiteral("edtREMARK_DT"), QStringLiteral("구매사유"), QStringLiteral("REMARK"), 0).length(30),
        Name(QStringLiteral("edtC_CODE_NM"), QStringLiteral("거 래 처"), QStringLiteral("C_CODE_NM"), 140)
            .lookup(vendors, QStringLiteral("pbtnC_CODE"))
            .code(QStringLiteral("edtC_CODE"), QStringLiteral("C_CODE"), 70),
    };
    d.pickedColumns = {QStringLiteral("ITEM_STANDARD1"), QStringLiteral("GUMAE_UNIT_NM")};
    d.addTo = QStringLiteral("QTY");
    d.replaceChosen = true;
    d.countColumn = QStringLiteral("EMER_CHK");
    d.stripAsForm = true;
    return d;
}

// Ties header and lines together; the lines are read, replaced and deleted through the requests
// statements.
TDocumentDecl declaration()
{
    TDocumentDecl d;
    d.header = header();
    d.lines = lines();
    d.linePanelWidth = 360;
    d.readLines = requests::lines;
    d.writeLines = requests::replaceLines;
    d.deleteLines = requests::deleteLines;
    d.noLinesMessage = QStringLiteral("구매의뢰 품목을 입력하세요");
    return d;
}

} // namespace

TfrmOAI010::TfrmOAI010(QWidget* parent)
    : TDocumentScreen(QStringLiteral("frmOAI010"), declaration(), parent)
{
    // Both search dates start at the system date.
    const QDate today = QDate::fromString(GetSystemDate(), Qt::ISODate);
    for (const char* name : {"medPURC_DATE_S", "medPURC_DATE_E"})
        Control<TDateEdit>(QString::fromLatin1(name))->setDate(today);

    // The warehouse brings its department along.
    connect(Control<TPopupBtn>(QStringLiteral("pbtnSTRG_CODE_S")), &TPopupBtn::picked, this,
            [this](const QStringList& v) { Control<QLineEdit>(QStringLiteral("edtDEPT_CODE_S"))->setText(v.value(2)); });
    // Emptying the search warehouse code also empties the department beside it, so no stale
    // department is left.
    connect(Control<QLineEdit>(QStringLiteral("edtSTRG_CODE_S")), &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty())
            Control<QLineEdit>(QStringLiteral("edtDEPT_CODE_S"))->clear();
    });
    // In the form, a picked warehouse fills the department code and name from its third and fourth
    // lookup values, only while editing. QStringList::value gives empty text when a value is
    // absent. Focus then moves to the planned date.
    connect(Control<TPopupBtn>(QStringLiteral("pbtnSTRG_CODE")), &TPopupBtn::picked, this, [this](const QStringList& v) {
        if (!Editing())
            return;
        SetValue(QStringLiteral("DEPT_CODE"), v.value(2));
        SetValue(QStringLiteral("DEPT_CODE_NM"), v.value(3));
        Control(QStringLiteral("medPLAN_DATE"))->setFocus(Qt::OtherFocusReason);
    });
    // The vendor comes from the receipts and the quotations, never chosen here.
    Control(QStringLiteral("pbtnC_CODE"))->setEnabled(false);

    buildLinePanel();
    buildPrintMenus();
    // The resolution button opens OAI015 for the current request. With no PURC_NO, Abort ends the
    // action before anything opens; afterwards the lines are shown again so changes made there
    // appear.
    connect(AddRecordBarButton(QStringLiteral("BitBtn1"), QStringLiteral("결의서 등록")), &QPushButton::clicked, this,
            [this] {
                Run([this] {
                    const QString purcNo = Value(QStringLiteral("PURC_NO")).toString();
                    if (purcNo.isEmpty())
                        Abort();
                    TfrmOAI015::Execute(purcNo, this);
                    ShowLines();
                });
            });
    Start();
}

void TfrmOAI010::buildLinePanel()
{
    TLineEditor* editor = LineEditor();
    editor->itemPicked = [this] { itemPicked(); };
    // Clearing the item also clears the confirmed price and stock that belonged to it.
    editor->itemCleared = [this] {
        LineEditor()->setStrip(QStringLiteral("COST_AMT"), QString());
        LineEditor()->setStrip(QStringLiteral("STOCK_QTY"), QString());
    };
    // A line needs a positive quantity. Since QTY is computed, zero usually means stock covers the
    // need: a need of 5 with a stock of 5 gives 0 and is refused.
    editor->validate = [this] {
        if (LineEditor()->strip(QStringLiteral("QTY")).toDouble() <= 0)
            Refuse(QStringLiteral("수량을 반드시 입력하세요"), Control(QStringLiteral("edtQTY")));
    };
    // Once a line is written to the grid, its amount is quantity times estimated price, for
    // example 3 × 1,200 = 3,600.
    editor->written = [this](int row) {
        Lines()->setNumber(QStringLiteral("AMT"), row,
                           Lines()->Number(QStringLiteral("QTY"), row) * Lines()->Number(QStringLiteral("ESTI_AMT"), row));
    };
    editor->lineShown = [this](int row) {
        // The entry row starts with a need of one.
        if (Lines()->Cells(QStringLiteral("ITEM_CODE"), row).trimmed().isEmpty())
            LineEditor()->setStrip(QStringLiteral("NEED_QTY"), 1);
        // Every shown line also refreshes the recent prices for the strip's item.
        showRecentPrices();
    };
    // Rows whose line is on an order are tinted. An urgent line's EMER_CHK cell turns red, and
    // because that rule runs second it wins in that cell.
    Lines()->setCellStyler([this](int col, int row, TCellStyle& style) {
        if (Lines()->Cells(QStringLiteral("ORDER_SET_YN"), row) == QStringLiteral("Y"))
            style.background = kOrdered;
        if (col == Lines()->ColumnIndex(QStringLiteral("EMER_CHK")) && Lines()->Cells(col, row) == QStringLiteral("Y"))
            style.background = Qt::red;
    });

    // The receipts of the item under the panel.
    m_prices = recentprices::addUnder(editor->stripLayout(), LinePanel());
}

// "미리보기" and "출력(F11)" each offer the request form and the two
// resolutions of the chosen request; the resolutions open in their viewer
// either way.
void TfrmOAI010::buildPrintMenus()
{
    requestprints::registerReports();
    // Builds one popup menu per button; the preview flag is captured only by the request form's
    // action.
    const auto menu = [this](QPushButton* button, const QString& name, bool preview) {
        auto* m = new QMenu(this);
        m->setObjectName(name);
        // Wraps a print action in Run, so an empty PURC_NO ends it through Abort before anything
        // is printed.
        const auto chosen = [this](const std::function<void(const QString&)>& print) {
            return [this, print] {
                Run([this, print] {
                    const QString no = Value(QStringLiteral("PURC_NO")).toString();
                    if (no.isEmpty())
                        Abort();
                    print(no);
                });
            };
        };
        connect(m->addAction(QStringLiteral("구매의뢰서")), &QAction::triggered, this,
                chosen([preview](const QString& no) { preview ? requestprints::previewRequest(no) : requestprints::printRequest(no); }));
        connect(m->addAction(QStringLiteral("결   의   서")), &QAction::triggered, this,
                chosen([](const QString& no) { requestprints::openResolution(no); }));
        connect(m->addAction(QStringLiteral("공사 및 수선 결의서")), &QAction::triggered, this,
                chosen([](const QString& no) { requestprints::openWorksResolution(no); }));
        button->show();
        // The menu opens just below the button's lower left corner.
        connect(button, &QPushButton::clicked, m, [button, m] { m->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    };
    menu(bbtPreview, QStringLiteral("pmnPreview"), true);
    menu(bbtPrint, QStringLiteral("pmnPrint"), false);
    // F11 acts only while the print button is enabled, so the hotkey cannot print when the button
    // could not.
    AddHotkey(QStringLiteral("P1"), QStringLiteral("출력"), Qt::Key_F11, [this] {
        if (bbtPrint->isEnabled())
            bbtPrint->click();
    });
}

void TfrmOAI010::showRecentPrices()
{
    // Shows the receipts of the strip's item in the panel beneath it; on a fresh entry row the
    // item code may be empty.
    recentprices::show(m_prices, Db(), LineEditor()->strip(QStringLiteral("ITEM_CODE")).toString());
}

// The item's stock in the request's warehouse and the price of its last
// receipt.
void TfrmOAI010::itemPicked()
{
    TLineEditor* editor = LineEditor();
    const QString item = editor->strip(QStringLiteral("ITEM_CODE")).toString();
    // Stock is taken in the header's warehouse as of the request date, not as of today.
    const QString date = Value(QStringLiteral("PURC_DATE")).toString();
    editor->setStrip(QStringLiteral("STOCK_QTY"),
                     GetStockQty(Db(), Value(QStringLiteral("STRG_CODE")).toString(), item, date));
    showRecentPrices();
    // The last receipt's vendor and price prefill the vendor, the confirmed price and the
    // estimated price; the estimate remains editable.
    const requests::LastPrice last = requests::lastPrice(Db(), item, date);
    editor->setStrip(QStringLiteral("C_CODE"), last.cCode);
    editor->setStrip(QStringLiteral("C_CODE_NM"), last.cName);
    editor->setStrip(QStringLiteral("COST_AMT"), last.cost);
    editor->setStrip(QStringLiteral("ESTI_AMT"), last.cost);
    // The quantity is recomputed against the new stock.
    computeQuantity();
}

// To buy: what is needed less what the warehouse holds.
void TfrmOAI010::computeQuantity()
{
    TLineEditor* editor = LineEditor();
    const double need = editor->strip(QStringLiteral("NEED_QTY")).toDouble();
    // A need of 10 with a stock of 4 gives 6.
    const double qty = need - editor->strip(QStringLiteral("STOCK_QTY")).toDouble();
    editor->setStrip(QStringLiteral("QTY"), qty);
    // Only a negative stock makes the quantity exceed the need: a need of 10 with a stock of -2
    // gives 12. The value stays in the strip while the message points at the need field.
    if (qty > need)
        Refuse(QStringLiteral("구매 수량을 확인해주세요."), Control(QStringLiteral("edtNEED_QTY")));
}

void TfrmOAI010::glOnExitEvent(QWidget* sender)
{
    // The base handling runs first, then the screen's own reactions.
    TDocumentScreen::glOnExitEvent(sender);
    // Leaving the need field recomputes the quantity.
    if (Editing() && sender == Control(QStringLiteral("edtNEED_QTY")))
        computeQuantity();
    // No vendor, no confirmed price.
    if (Editing() && sender == Control(QStringLiteral("edtC_CODE_NM"))
        && Control<QLineEdit>(QStringLiteral("edtC_CODE_NM"))->text().trimmed().isEmpty())
        LineEditor()->setStrip(QStringLiteral("COST_AMT"), QString());
}

bool TfrmOAI010::glOnKeyDown(QWidget* sender, QKeyEvent* event)
{
    // Enter in the reason field adds the line and is consumed; any other key goes to the base
    // handler.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && Editing() && sender == Control(QStringLiteral("edtREMARK_DT"))) {
        LineEditor()->addLine();
        return true;
    }
    return TDocumentScreen::glOnKeyDown(sender, event);
}

void TfrmOAI010::OnNewRecord()
{
    // A new request is dated and planned for today. Its first line starts with a need of 1, and no
    // prices from an earlier item are shown.
    const QString today = GetSystemDate();
    SetValue(QStringLiteral("PURC_DATE"), today);
    SetValue(QStringLiteral("PLAN_DATE"), today);
    LineEditor()->setStrip(QStringLiteral("NEED_QTY"), 1);
    m_prices->Clear();
    Control(QStringLiteral("medPURC_DATE"))->setFocus(Qt::OtherFocusReason);
}

// An approved request, or one with a line on an order, stays as it is.
void TfrmOAI010::refuseChange(bool deleting)
{
    // An approved request is refused with the deletion message or the edit message, depending on
    // deleting.
    if (Value(QStringLiteral("APPR_GUBUN")).toString() == requeststatus::Approved) {
        if (deleting)
            Refuse(QStringLiteral("구매의뢰 확정 처리된 자료는 삭제할 수 없습니다."));
        throw EUserExcept(QStringLiteral("구매의뢰 확정 처리된 자료는 수정 할 수 없습니다."));
    }
    // Even before approval, any line on a purchase order blocks the change.
    if (requests::hasOrderedLine(Db(), CurrentKey()))
        throw EUserExcept(QStringLiteral("구매발주 처리된 자료는 수정 할 수 없습니다."));
}

void TfrmOAI010::glEdit()
{
    // On refusal the screen goes back to browse state and its buttons are refreshed before the
    // error is rethrown, so it does not stay half in edit mode.
    try {
        refuseChange(false);
    } catch (const EUserExcept&) {
        EditState = esBrowse;
        glEnabledCheck();
        throw;
    }
    TDocumentScreen::glEdit();
    // Date and warehouse are fixed once saved, so editing starts at the planned date.
    Control(QStringLiteral("medPLAN_DATE"))->setFocus(Qt::OtherFocusReason);
}

void TfrmOAI010::OnBeforeDelete()
{
    // The same checks guard deletion, with the deletion message for an approved request.
    refuseChange(true);
}

// A new request's document number, before the transaction: a number taken
// is used up even when the save fails later.
void TfrmOAI010::OnValidateDocument()
{
    // Existing requests keep their number.
    if (EditState != esInsert)
        return;
    const QString date = Value(QStringLiteral("PURC_DATE")).toString();
    // Asks for a 'PU' number for the year and month of the request date. Removing the dashes from
    // 'yyyy-mm-dd' and keeping the first six characters gives yyyymm.
    const QString number = db::procedures::getAdminNo(Db(), QStringLiteral("PU"), QString(date).remove(QLatin1Char('-')).left(6));
    // An answer beginning with ERR is shown as the refusal.
    if (number.startsWith(QStringLiteral("ERR")))
        Refuse(number);
    m_newNumber = number.trimmed();
}

void TfrmOAI010::OnBeforeWriteDocument(QVariantHash& row, bool inserting)
{
    // Only new rows get a number and a status; an edited row keeps its own.
    if (!inserting)
        return;
    const QString date = row.value(QStringLiteral("PURC_DATE")).toString();
    const QString strg = row.value(QStringLiteral("STRG_CODE")).toString();
    // PURC_NUM is the next number for the date and warehouse; PURC_NO is the number kept from
    // validation.
    row.insert(QStringLiteral("PURC_NUM"), requests::nextNumber(Db(), date, strg));
    row.insert(QStringLiteral("PURC_NO"), m_newNumber);
    row.insert(QStringLiteral("APPR_GUBUN"), requeststatus::Pending);
    // The status name is set on the screen too, so the displayed name matches the new pending
    // status.
    SetValue(QStringLiteral("APPR_GUBUN_NM"), requeststatus::name(requeststatus::Pending));
}

void TfrmOAI010::OnLinesShown()
{
    // With at most one row in the lines grid, the recent prices of an earlier item are cleared
    // rather than left under the panel.
    if (Lines()->RowCount() <= 1)
        m_prices->Clear();
}
