/*
 * Declares a purchase order screen, then adds request lookups, suggested terms, line amounts and
 * save checks on top of it. header(), lines() and declaration() describe the header fields, the
 * list, the line grid and the line strip; TDocumentScreen builds the screen from that description
 * in the constructor. Lines are entered in the strip or copied in from a request through the
 * TfrmOBI011 dialog. Each line's AMT is QTY × COST_AMT, and the header's ORDE_AMT is re-summed
 * from the lines whenever lines change, lines are taken and just before the write. A new order's
 * number is drawn in OnValidateDocument and kept in m_newNumber until OnBeforeWriteDocument puts
 * it into the row. Edits and deletes are refused when APPR_GUBUN equals orders::Confirmed or
 * orders::hasReceipts reports receipts.
 */
#include "orders/OBI010.h"

#include "common/Messages.h"
#include "common/PopupBtn.h"
#include "common/StockChecks.h"
#include "database/procedures/Procedures.h"
#include "framework/support/Errors.h"
#include "framework/support/ScreenFields.h"
#include "orders/OBI011.h"
#include "orders/sql/Orders.h"
#include "requests/RecentPrices.h"
#include "requests/sql/Requests.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DateEdit.h"
#include "toolkit/RealGrid.h"

#include <QCompleter>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace decl;

namespace {

// Column widths shared by the search and input vendor lookups, one entry per popup column.
const QStringList kVendorWidths{QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("12"), QStringLiteral("10")};
const QStringList kItemWidths{QStringLiteral("10"), QStringLiteral("40"), QStringLiteral("30"), QStringLiteral("6")};

// The header part of the screen: table OB010MS, its dataset and list grid, the search fields, the
// list columns and the input fields.
TEntryDecl header()
{
    TEntryDecl d;
    d.caption = QStringLiteral("구매발주 등록");
    d.table = QStringLiteral("OB010MS");
    d.guard = changeguard::on({QStringLiteral("APPR_GUBUN")}, QStringLiteral("발주번호"), QStringLiteral("ORDE_NO"));
    d.dataSet = QStringLiteral("cdsOB010MS");
    d.grid = QStringLiteral("rgdOB010MS");
    d.search = {
        Date(QStringLiteral("medORDE_DATE_S"), QStringLiteral("발주기간"), QStringLiteral("ORDE_DATE_S"), 84),
        Date(QStringLiteral("medORDE_DATE_E"), QStringLiteral("~"), QStringLiteral("ORDE_DATE_E"), 84).beside(),
        Name(QStringLiteral("edtC_CODE_NM_S"), QStringLiteral("거 래 처"), QStringLiteral("C_CODE_NM"), 130)
            .lookup(reference::allVendors, QStringLiteral("pbtnC_CODE_S"), kVendorWidths)
            .code(QStringLiteral("edtC_CODE_S"), QStringLiteral("C_CODE"), 70),
        Text(QStringLiteral("edtORDE_NO_S"), QStringLiteral("발주번호"), QStringLiteral("ORDE_NO"), 120).length(15).upperCase(),
    };
    d.openEmptyBy = QStringLiteral("edtORDE_NO_S");
    // APPR_GUBUN holds the status code and stays hidden; APPR_GUBUN_NM shows it by name.
    // OnBeforeWriteDocument sets both on insert.
    d.columns = {
        TDBGridColumn("ORDE_DATE", "발주일자", 80).align(Qt::AlignCenter).footerCount(),
        TDBGridColumn("C_CODE", "거래처", 70).align(Qt::AlignCenter),
        {"C_CODE_NM", "거래처명", 140},
        TDBGridColumn("ORDE_NUM", "발주넘버", 40).hide(),
        TDBGridColumn("PUT_DATE", "납기예정", 80).align(Qt::AlignCenter),
        TDBGridColumn("ORDE_NO", "발주번호", 110).align(Qt::AlignCenter),
        TDBGridColumn("ORDE_AMT", "금  액", 100).format(QStringLiteral("#,##0")),
        TDBGridColumn("PURC_NO", "의뢰번호", 110).align(Qt::AlignCenter),
        TDBGridColumn("ORDE_CHAR", "발주담당", 80).hide(),
        TDBGridColumn("ORDE_TEL", "발주담당전화", 80).hide(),
        TDBGridColumn("INSP_CHAR", "검수담당", 80).hide(),
        TDBGridColumn("INSP_TEL", "검수담당전화", 80).hide(),
        TDBGridColumn("DOCUMENT", "구비서류", 80).hide(),
        TDBGridColumn("GIVE_TERM", "납기", 80).hide(),
        TDBGridColumn("PAYM_TERM", "지불조건", 80).hide(),
        TDBGridColumn("DELI_TERM", "인도조건", 80).hide(),
        TDBGridColumn("REPA_TERM", "하자조건", 80).hide(),
        TDBGridColumn("APPR_GUBUN", "확정구분CD", 40).hide(),
        TDBGridColumn("APPR_GUBUN_NM", "확정구분", 70).align(Qt::AlignCenter),
        {"STRG_CODE_NM", "의뢰창고", 110},
        {"REMARK", "비    고", 200},
    };
    // Lengths come from the columns of OB010MS: a longer text stops at the
    // edit instead of failing in the database.
    d.input = {
        Date(QStringLiteral("medORDE_DATE"), QStringLiteral("* 발주일자"), QStringLiteral("ORDE_DATE"), 84)
            .fixedOnEdit()
            .required(QStringLiteral("발주일자는 반드시 입력하세요")),
        Display(QStringLiteral("edtORDE_NO"), QStringLiteral("발주번호"), QStringLiteral("ORDE_NO"), 110).fixedOnEdit().beside(),
        Name(QStringLiteral("edtC_CODE_NM"), QStringLiteral("* 거 래 처"), QStringLiteral("C_CODE_NM"), 140)
            .lookup(reference::vendorsInUse, QStringLiteral("pbtnC_CODE"), kVendorWidths)
            .code(QStringLiteral("edtC_CODE"), QStringLiteral("C_CODE"), 70)
            .fixedOnEdit()
            .beside(),
        Date(QStringLiteral("medPUT_DATE"), QStringLiteral("납기예정"), QStringLiteral("PUT_DATE"), 84).beside(),
        Text(QStringLiteral("edtORDE_CHAR"), QStringLiteral("[ 발주 ] 담당"), QStringLiteral("ORDE_CHAR"), 90),
        Text(QStringLiteral("edtORDE_TEL"), QStringLiteral("전화번호"), QStringLiteral("ORDE_TEL"), 110).label(QStringLiteral("lblORDE_TEL")).beside(),
        Text(QStringLiteral("edtINSP_CHAR"), QStringLiteral("[ 검수 ] 담당"), QStringLiteral("INSP_CHAR"), 90).beside(),
        Text(QStringLiteral("edtINSP_TEL"), QStringLiteral("전화번호"), QStringLiteral("INSP_TEL"), 110).beside(),
        Text(QStringLiteral("edtGIVE_TERM"), QStringLiteral("납    기"), QStringLiteral("GIVE_TERM"), 140),
        Text(QStringLiteral("edtPAYM_TERM"), QStringLiteral("지불조건"), QStringLiteral("PAYM_TERM"), 140).beside(),
        Text(QStringLiteral("edtDELI_TERM"), QStringLiteral("인도조건"), QStringLiteral("DELI_TERM"), 140).beside(),
        Text(QStringLiteral("edtREPA_TERM"), QStringLiteral("하자기간"), QStringLiteral("REPA_TERM"), 140).beside(),
        Text(QStringLiteral("edtDOCUMENT"), QStringLiteral("구비서류"), QStringLiteral("DOCUMENT"), 250),
        Text(QStringLiteral("edtREMARK_MS"), QStringLiteral("비    고"), QStringLiteral("REMARK"), 250).beside(),
        Display(QStringLiteral("edtPURC_NO"), QStringLiteral("의뢰번호"), QStringLiteral("PURC_NO"), 110).fixedOnEdit(),
        Display(QStringLiteral("edtDEPT_CODE_NM"), QStringLiteral("의뢰부서"), QStringLiteral("DEPT_CODE_NM"), 130).beside(),
        Display(QStringLiteral("edtSTRG_CODE_NM"), QStringLiteral("의뢰창고"), QStringLiteral("STRG_CODE_NM"), 130).beside(),
        Display(QStringLiteral("edtSTRG_CODE"), QString(), QStringLiteral("STRG_CODE"), 40).keep().beside(),
    };
    d.labelWidth = 76;
    d.entryFocus = QStringLiteral("medORDE_DATE");
    d.list = orders::openList;
    return d;
}

// The line part: the OB010DT grid and the strip that edits one line at a time. Fields hidden in
// the grid still travel with each line, such as PURC_NO/PURC_SEQ from a request and the receipt
// flags.
TLineEditorDecl lines()
{
    TLineEditorDecl d;
    d.grid = QStringLiteral("rgdOB010DT");
    d.columns = {
        TLineColumn(QStringLiteral("순번"), QStringLiteral("ORDE_SEQ"), 40).hidden(),
        TLineColumn(QStringLiteral("의뢰관리번호"), QStringLiteral("PURC_NO"), 100).hidden(),
        TLineColumn(QStringLiteral("의뢰순번"), QStringLiteral("PURC_SEQ"), 40).hidden(),
        TLineColumn(QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 70).hidden(),
        TLineColumn(QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), 180),
        TLineColumn(QStringLiteral("규    격"), QStringLiteral("ITEM_STANDARD1"), 130),
        TLineColumn(QStringLiteral("수량"), QStringLiteral("QTY"), 70).number(QStringLiteral("#,##0.0")),
        TLineColumn(QStringLiteral("단위"), QStringLiteral("GUMAE_UNIT_NM"), 40),
        TLineColumn(QStringLiteral("단  가"), QStringLiteral("COST_AMT"), 90).number(QStringLiteral("#,##0.0000")),
        TLineColumn(QStringLiteral("금  액"), QStringLiteral("AMT"), 100).number(QStringLiteral("#,##0")).sum(),
        TLineColumn(QStringLiteral("비    고"), QStringLiteral("REMARK"), 160),
        TLineColumn(QStringLiteral("입고완료"), QStringLiteral("PUT_END"), 40).hidden(),
        TLineColumn(QStringLiteral("입고수량"), QStringLiteral("PUT_QTY"), 60).number(QStringLiteral("#,##0.0")).hidden(),
        TLineColumn(QStringLiteral("발주취소"), QStringLiteral("ORDE_CANCEL"), 40).hidden(),
        TLineColumn(QStringLiteral("재고수량"), QStringLiteral("STOCK_QTY"), 70).number(QStringLiteral("#,##0")).hidden(),
    };
    d.stripCaption = QStringLiteral("[ 발주 품목 ]");
    // scale(1) and scale(4) on QTY and COST_AMT match the one and four decimals of the grid
    // formats for those columns.
    d.strip = {
        Name(QStringLiteral("edtITEM_NAME"), QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), 150)
            .length(40)
            .upperCase()
            .lookup(orders::itemLookup, QStringLiteral("pbtnITEM_CODE"), kItemWidths)
            .code(QStringLiteral("edtITEM_CODE"), QStringLiteral("ITEM_CODE"), 70),
        Display(QStringLiteral("edtITEM_STANDARD1"), QStringLiteral("규    격"), QStringLiteral("ITEM_STANDARD1"), 150),
        Display(QStringLiteral("edtGUMAE_UNIT_NM"), QStringLiteral("단위"), QStringLiteral("GUMAE_UNIT_NM"), 40).beside(),
        Number(QStringLiteral("edtQTY"), QStringLiteral("수    량"), QStringLiteral("QTY"), 90).scale(1),
        Display(QStringLiteral("edtStock_Qty"), QStringLiteral("현재고"), QStringLiteral("STOCK_QTY"), 80).beside(),
        Number(QStringLiteral("edtCOST_AMT"), QStringLiteral("단    가"), QStringLiteral("COST_AMT"), 110).scale(4),
        Number(QStringLiteral("edtAMT"), QStringLiteral("금    액"), QStringLiteral("AMT"), 110),
        Text(QStringLiteral("edtREMARK_DT"), QStringLiteral("비    고"), QStringLiteral("REMARK"), 0).length(30),
    };
    d.pickedColumns = {QStringLiteral("ITEM_STANDARD1"), QStringLiteral("GUMAE_UNIT_NM")};
    d.addTo = QStringLiteral("QTY");
    d.replaceChosen = true;
    d.countColumn = QStringLiteral("ITEM_NAME");
    d.stripAsForm = true;
    return d;
}

// Joins the two parts. Lines are read, written and deleted through the orders:: SQL functions
// named here, and noLinesMessage is the text used for an order without lines.
TDocumentDecl declaration()
{
    TDocumentDecl d;
    d.header = header();
    d.lines = lines();
    d.linePanelWidth = 360;
    d.readLines = orders::lines;
    d.writeLines = orders::replaceLines;
    d.deleteLines = orders::deleteLines;
    d.noLinesMessage = QStringLiteral("발주 품목을 입력하세요");
    return d;
}

// Suggested values of a term any text may be given for.
void suggest(QLineEdit* edit, const QStringList& values)
{
    // The completer belongs to the edit and is deleted with it. Unfiltered popup mode lists every
    // value whatever has been typed.
    auto* completer = new QCompleter(values, edit);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    edit->setCompleter(completer);
}

} // namespace

// The search period starts and ends on the system date, which is parsed as an ISO date. Start()
// comes last because m_prices and the extra controls must exist before any hook or OnNewRecord
// calls Clear on m_prices.
TfrmOBI010::TfrmOBI010(QWidget* parent)
    : TDocumentScreen(QStringLiteral("frmOBI010"), declaration(), parent)
{
    const QDate today = QDate::fromString(GetSystemDate(), Qt::ISODate);
    for (const char* name : {"medORDE_DATE_S", "medORDE_DATE_E"})
        Control<TDateEdit>(QString::fromLatin1(name))->setDate(today);
    buildHeaderExtras();
    buildLinePanel();
    Start();
}

void TfrmOBI010::buildHeaderExtras()
{
    suggest(Control<QLineEdit>(QStringLiteral("edtPAYM_TERM")),
            {QStringLiteral("당사결재조건"), QStringLiteral("당월현금"), QStringLiteral("익월현금"), QStringLiteral("60일어음"),
             QStringLiteral("90일어음")});
    suggest(Control<QLineEdit>(QStringLiteral("edtDELI_TERM")),
            {QStringLiteral("현장하차도"), QStringLiteral("현장도착도"), QString()});
    suggest(Control<QLineEdit>(QStringLiteral("edtDOCUMENT")),
            {QStringLiteral("세금계산서,거래명세표"), QStringLiteral("세금계산서,거래명세표,통장사본"),
             QStringLiteral("세금계산서,거래명세표,성적서")});
    // The three fields filled from a request get dark blue text.
    for (const char* name : {"edtPURC_NO", "edtDEPT_CODE_NM", "edtSTRG_CODE_NM"}) {
        auto* e = Control<QLineEdit>(QString::fromLatin1(name));
        QPalette p = e->palette();
        p.setColor(QPalette::Text, QColor(0, 0, 128));
        e->setPalette(p);
    }
    // setAutoDefault(false) keeps the button from being made the default button, so Enter in an
    // edit does not press it.
    auto* button = new QPushButton(QStringLiteral("구매의뢰 내역 조회"), InputPanel());
    button->setObjectName(QStringLiteral("bbtPurcSerch"));
    button->setAutoDefault(false);
    // The button goes into a new row below the last one, in column 1. If the input panel has no
    // grid layout, the button is created but never placed.
    if (auto* grid = qobject_cast<QGridLayout*>(InputPanel()->layout()))
        grid->addWidget(button, grid->rowCount(), 1, Qt::AlignLeft);
    connect(button, &QPushButton::clicked, this, &TfrmOBI010::bbtPurcSerchClick);
}

// Connects the line editor's hooks to this screen. The stock and recent prices follow the item,
// quantity is checked and defaulted, and the grid amount is recomputed on write.
void TfrmOBI010::buildLinePanel()
{
    TLineEditor* editor = LineEditor();
    editor->itemPicked = [this] { itemPicked(); };
    editor->itemCleared = [this] {
        LineEditor()->setStrip(QStringLiteral("STOCK_QTY"), QString());
        m_prices->Clear();
    };
    editor->validate = [this] {
        if (LineEditor()->strip(QStringLiteral("QTY")).toDouble() <= 0)
            Refuse(QStringLiteral("수량을 반드시 입력하세요"), Control(QStringLiteral("edtQTY")));
    };
    // AMT is recomputed from the row as stored, not taken from the strip, so the grid amount
    // always matches that row. For example, 3 × 1250.5 gives 3751.5, with no rounding here.
    editor->written = [this](int row) {
        Lines()->setNumber(QStringLiteral("AMT"), row,
                           Lines()->Number(QStringLiteral("QTY"), row) * Lines()->Number(QStringLiteral("COST_AMT"), row));
    };
    // A line without an item code, or one whose strip quantity is 0, starts at quantity 1.
    editor->lineShown = [this](int row) {
        if (Lines()->Cells(QStringLiteral("ITEM_CODE"), row).trimmed().isEmpty()
            || LineEditor()->strip(QStringLiteral("QTY")).toDouble() == 0)
            LineEditor()->setStrip(QStringLiteral("QTY"), 1);
        showRecentPrices();
    };
    editor->countChanged = [this] { linesChanged(); };

    // The amount follows quantity and unit price.
    Control<QLineEdit>(QStringLiteral("edtAMT"))->setReadOnly(true);
    // The receipts of the item under the panel.
    m_prices = recentprices::addUnder(editor->stripLayout(), LinePanel());
}

// Sums AMT over every grid row as stored, with no rounding; an empty grid gives 0.
double TfrmOBI010::total() const
{
    double sum = 0;
    for (int r = 0; r < Lines()->RowCount(); ++r)
        sum += Lines()->Number(QStringLiteral("AMT"), r);
    return sum;
}

// The order's amount follows its lines; a new order whose lines are all
// gone may take another request.
void TfrmOBI010::linesChanged()
{
    // Only the order being inserted or edited (the lines are emptied
    // before the new record exists, too).
    if (!Editing() || (List()->State() != dsInsert && List()->State() != dsEdit))
        return;
    // The header amount is re-summed on every change in the line count, so deleting a line lowers
    // ORDE_AMT at once.
    SetValue(QStringLiteral("ORDE_AMT"), total());
    // Once the last line is gone, the request's department and warehouse are cleared. After that
    // itemPicked shows no stock, because STRG_CODE is empty.
    if (LineEditor()->lineCount() == 0) {
        for (const char* c : {"PURC_NO", "DEPT_CODE_NM", "STRG_CODE", "STRG_CODE_NM"}) {
            // PURC_NO is cleared only for a new order. That empties the check in takeRequestLines,
            // so the dialog may be used again; an edited order keeps its request number.
            if (EditState == esInsert || QLatin1String(c) != QLatin1String("PURC_NO"))
                SetValue(QString::fromLatin1(c), QString());
        }
    }
}

void TfrmOBI010::showRecentPrices()
{
    recentprices::show(m_prices, Db(), LineEditor()->strip(QStringLiteral("ITEM_CODE")).toString());
}

// The item's stock in the request's warehouse (none for an order entered
// by hand) and its recent prices.
void TfrmOBI010::itemPicked()
{
    TLineEditor* editor = LineEditor();
    // Without a warehouse, the stock field is emptied instead of queried.
    const QString strg = Value(QStringLiteral("STRG_CODE")).toString().trimmed();
    if (strg.isEmpty())
        editor->setStrip(QStringLiteral("STOCK_QTY"), QString());
    else
        editor->setStrip(QStringLiteral("STOCK_QTY"), GetStockQty(Db(), strg, editor->strip(QStringLiteral("ITEM_CODE")).toString(),
                                                                 Value(QStringLiteral("ORDE_DATE")).toString()));
    showRecentPrices();
}

// The strip amount is the strip quantity times the strip unit price, unrounded. edtAMT is
// read-only, so this method is the only way the code here changes it.
void TfrmOBI010::computeAmount()
{
    TLineEditor* editor = LineEditor();
    editor->setStrip(QStringLiteral("AMT"),
                     editor->strip(QStringLiteral("QTY")).toDouble() * editor->strip(QStringLiteral("COST_AMT")).toDouble());
}

// The base handler runs first. Leaving the quantity or the unit price while editing then updates
// the amount: 10 and 2.5 give 25.
void TfrmOBI010::glOnExitEvent(QWidget* sender)
{
    TDocumentScreen::glOnExitEvent(sender);
    if (Editing() && (sender == Control(QStringLiteral("edtQTY")) || sender == Control(QStringLiteral("edtCOST_AMT"))))
        computeAmount();
}

// Enter in the line remark while inserting computes the amount first, so the added line carries
// it, then adds the line. Returning true keeps the base from handling the key. In edit state,
// Enter goes to the base.
bool TfrmOBI010::glOnKeyDown(QWidget* sender, QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && EditState == esInsert && sender == Control(QStringLiteral("edtREMARK_DT"))) {
        computeAmount();
        LineEditor()->addLine();
        return true;
    }
    return TDocumentScreen::glOnKeyDown(sender, event);
}

void TfrmOBI010::bbtPurcSerchClick()
{
    Run([this] { takeRequestLines(); });
}

// The ticked lines of the dialog go onto the order, each with its vendor
// (the last one stays); a new order takes one request only.
void TfrmOBI010::takeRequestLines()
{
    // Outside editing, the button does nothing.
    if (!Editing())
        return;
    // A new order already tied to a request opens no dialog.
    if (EditState == esInsert && !Value(QStringLiteral("PURC_NO")).toString().trimmed().isEmpty())
        return;
    TfrmOBI011 dialog(this);
    // An edited order with a request presets the dialog to that request, and SetRequest searches
    // at once. Without a request, the dialog opens empty.
    if (EditState == esEdit && !Value(QStringLiteral("PURC_NO")).toString().trimmed().isEmpty())
        dialog.SetRequest(Value(QStringLiteral("PURC_NO")).toString());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QList<QVariantHash> rows = dialog.TickedRows();
    // If the dialog is cancelled or nothing is ticked, the order is left untouched.
    if (rows.isEmpty())
        return;
    // The dialog lives until this method returns, so the reference to its header stays valid for
    // the rest of the method.
    const QVariantHash& request = dialog.Header();
    const QString purcNo = request.value(QStringLiteral("PURC_NO")).toString();
    // Each line is a copy, so the added keys do not change the dialog's list. A taken line starts
    // as not received (PUT_END "N", PUT_QTY 0) and not cancelled, and its AMT comes from
    // TickedRows.
    for (QVariantHash line : rows) {
        line.insert(QStringLiteral("PURC_NO"), purcNo);
        line.insert(QStringLiteral("PUT_END"), QStringLiteral("N"));
        line.insert(QStringLiteral("PUT_QTY"), 0);
        line.insert(QStringLiteral("ORDE_CANCEL"), QStringLiteral("N"));
        LineEditor()->appendLine(line);
        // Only a new order takes the vendor from the lines; an edited order's vendor is fixed.
        if (EditState == esInsert) {
            SetValue(QStringLiteral("C_CODE"), line.value(QStringLiteral("C_CODE")));
            SetValue(QStringLiteral("C_CODE_NM"), line.value(QStringLiteral("C_CODE_NM")));
        }
    }
    // The planned date of the request fills PUT_DATE only when the date edit shows no digits, so a
    // typed date is kept.
    if (Control<TDateEdit>(QStringLiteral("medPUT_DATE"))->Digits().isEmpty())
        SetValue(QStringLiteral("PUT_DATE"), request.value(QStringLiteral("PLAN_DATE")));
    // On edit, the header's request number is not changed here.
    if (EditState == esInsert)
        SetValue(QStringLiteral("PURC_NO"), purcNo);
    // The department and warehouse always come from the request, so itemPicked afterwards reads
    // stock from this warehouse.
    for (const char* c : {"DEPT_CODE_NM", "STRG_CODE", "STRG_CODE_NM"})
        SetValue(QString::fromLatin1(c), request.value(QString::fromLatin1(c)));
    // The amount covers every line, those already there and those just taken.
    SetValue(QStringLiteral("ORDE_AMT"), total());
    // Moves the grid to its last row.
    Lines()->setRow(Lines()->RowCount() - 1);
}

// A new order is dated today, its strip quantity starts at 1, and prices from the previous item
// are cleared.
void TfrmOBI010::OnNewRecord()
{
    SetValue(QStringLiteral("ORDE_DATE"), GetSystemDate());
    LineEditor()->setStrip(QStringLiteral("QTY"), 1);
    m_prices->Clear();
    Control(QStringLiteral("medORDE_DATE"))->setFocus(Qt::OtherFocusReason);
}

// With rows in the list, a confirmed order is refused before the receipts query runs, because of
// short-circuiting. The state returns to browse and the controls are rechecked before Refuse.
// Focus goes to the planned date because the order date, vendor and request are fixed on edit.
void TfrmOBI010::glEdit()
{
    const QString status = Value(QStringLiteral("APPR_GUBUN")).toString();
    if (!List()->IsEmpty() && (status == orders::Confirmed || orders::hasReceipts(Db(), CurrentKey()))) {
        EditState = esBrowse;
        glEnabledCheck();
        Refuse(status == orders::Confirmed ? QStringLiteral("발주 확정 처리된 자료는 수정할 수 없습니다.")
                                           : QStringLiteral("입고 처리된 발주는 수정할 수 없습니다."));
    }
    TDocumentScreen::glEdit();
    Control(QStringLiteral("medPUT_DATE"))->setFocus(Qt::OtherFocusReason);
}

// Confirmed status is checked first, and only then are receipts queried.
void TfrmOBI010::OnBeforeDelete()
{
    if (Value(QStringLiteral("APPR_GUBUN")).toString() == orders::Confirmed)
        Refuse(QStringLiteral("발주 확정 처리된 자료는 삭제할 수 없습니다."));
    if (orders::hasReceipts(Db(), CurrentKey()))
        Refuse(QStringLiteral("입고 처리된 발주는 삭제할 수 없습니다."));
}

// The refusal points at the visible vendor name edit, which fills the code through its lookup.
void TfrmOBI010::OnValidateHeader()
{
    if (Value(QStringLiteral("C_CODE")).toString().trimmed().isEmpty())
        Refuse(QStringLiteral("거래처는 반드시 입력하세요"), Control(QStringLiteral("edtC_CODE_NM")));
}

// A new order's document number, before the transaction: a number taken
// is used up even when the save fails later.
void TfrmOBI010::OnValidateDocument()
{
    // Only a new order draws a number.
    if (EditState != esInsert)
        return;
    const QString date = Value(QStringLiteral("ORDE_DATE")).toString();
    // The month key is the order date without dashes, first six characters: YYYY-MM-DD becomes
    // YYYYMM. It is used with the "OR" prefix.
    const QString number = db::procedures::getAdminNo(Db(), QStringLiteral("OR"), QString(date).remove(QLatin1Char('-')).left(6));
    // The procedure reports failure as text starting with "ERR", and that text becomes the refusal
    // message.
    if (number.startsWith(QStringLiteral("ERR")))
        Refuse(number);
    m_newNumber = number.trimmed();
}

// ORDE_AMT is written from the line sum into both the row and the screen, so the stored amount
// matches the lines whatever happened during editing.
void TfrmOBI010::OnBeforeWriteDocument(QVariantHash& row, bool inserting)
{
    const double amount = total();
    row.insert(QStringLiteral("ORDE_AMT"), amount);
    SetValue(QStringLiteral("ORDE_AMT"), amount);
    if (!inserting) {
        // Something may have been received since the edit began.
        if (orders::hasReceipts(Db(), CurrentKey()))
            throw EUserExcept(QStringLiteral("입고 처리된 발주는 수정할 수 없습니다."));
        return;
    }
    // A new order takes ORDE_NUM from orders::nextNumber for its date and vendor, the number drawn
    // in OnValidateDocument, a zero NEGO_AMT and Pending status. The screen fields are set to
    // match what is written.
    const QString date = row.value(QStringLiteral("ORDE_DATE")).toString();
    const QString vendor = row.value(QStringLiteral("C_CODE")).toString();
    row.insert(QStringLiteral("ORDE_NUM"), orders::nextNumber(Db(), date, vendor));
    row.insert(QStringLiteral("ORDE_NO"), m_newNumber);
    row.insert(QStringLiteral("NEGO_AMT"), 0);
    row.insert(QStringLiteral("APPR_GUBUN"), orders::Pending);
    SetValue(QStringLiteral("ORDE_NO"), m_newNumber);
    SetValue(QStringLiteral("APPR_GUBUN"), orders::Pending);
    SetValue(QStringLiteral("APPR_GUBUN_NM"), orders::statusName(orders::Pending));
}

// With one line or none, the recent prices panel is cleared; with more, it keeps what
// showRecentPrices last put there.
void TfrmOBI010::OnLinesShown()
{
    if (Lines()->RowCount() <= 1)
        m_prices->Clear();
}
