/*
 * Defines the inspection receipt entry screen: an OC010MS header list and form, plus a grid of
 * receipt lines edited through a side panel, all declared once and run by TDocumentScreen.
 * Reading, writing and deleting lines go to the receipts functions. The screen adds hooks that
 * recompute the panel's quantities and amounts, roll line amounts and VAT into the header totals,
 * pull order lines in through the TfrmOCI011 dialog, and refuse editing or deleting a confirmed
 * receipt. A new receipt's INSP_NO is drawn in OnValidateDocument and stored in
 * OnBeforeWriteDocument through m_newNumber, so the first must run before the second.
 */
#include "receiving/OCI010.h"

#include "common/Session.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/procedures/Procedures.h"
#include "framework/support/Errors.h"
#include "receiving/OCI011.h"
#include "receiving/OCP070.h"
#include "receiving/sql/Receipts.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DateEdit.h"
#include "toolkit/NumEdit.h"
#include "toolkit/RealGrid.h"
#include "toolkit/ReportPreview.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace decl;

namespace {

// Shared refusal text used by glEdit, OnBeforeDelete and the re-check made while saving.
const QString kConfirmedText = QStringLiteral("입고 확정 처리된 자료는 수정 할 수 없습니다.");
// Column widths for the vendor lookups of both the search field and the entry field.
const QStringList kVendorWidths{QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("12"), QStringLiteral("10")};
const QStringList kItemWidths{QStringLiteral("10"), QStringLiteral("40"), QStringLiteral("30"), QStringLiteral("6"),
                              QStringLiteral("6"), QStringLiteral("0"), QStringLiteral("0")};
// Lines of items whose stock is not kept: sky blue.
const QColor kNotStocked(0xA6, 0xCA, 0xF0);

// Declares the search fields, the list columns and the header form. The list is filled by
// receipts::openList.
TEntryDecl header()
{
    TEntryDecl d;
    d.caption = QStringLiteral("검수입고 등록");
    d.table = QStringLiteral("OC010MS");
    d.guard = changeguard::on({QStringLiteral("PUT_DATE"), QStringLiteral("PUT_EMP_NO")}, QStringLiteral("입고번호"), QStringLiteral("INSP_NO"));
    d.dataSet = QStringLiteral("cdsOC010MS");
    d.grid = QStringLiteral("rgdOC010MS");
    d.search = {
        Date(QStringLiteral("medINSP_DATE_S"), QStringLiteral("검수기간"), QStringLiteral("INSP_DATE_S"), 84),
        Date(QStringLiteral("medINSP_DATE_E"), QStringLiteral("~"), QStringLiteral("INSP_DATE_E"), 84).beside(),
        Name(QStringLiteral("edtC_CODE_NM_S"), QStringLiteral("거 래 처"), QStringLiteral("C_CODE_NM"), 130)
            .lookup(reference::allVendors, QStringLiteral("pbtnC_CODE_S"), kVendorWidths)
            .code(QStringLiteral("edtC_CODE_S"), QStringLiteral("C_CODE"), 70),
        Text(QStringLiteral("edtINSP_NO_S"), QStringLiteral("입고번호"), QStringLiteral("INSP_NO"), 120).length(15).upperCase(),
    };
    d.openEmptyBy = QStringLiteral("edtINSP_NO_S");
    d.columns = {
        TDBGridColumn("INSP_DATE", "검수일자", 80).align(Qt::AlignCenter).footerCount(),
        TDBGridColumn("C_CODE", "거래처코드", 70).hide(),
        {"C_CODE_NM", "거래처명", 140},
        TDBGridColumn("INSP_NUM", "검수넘버", 40).hide(),
        TDBGridColumn("INSP_NO", "입고번호", 110).align(Qt::AlignCenter),
        TDBGridColumn("STRG_CODE", "창고코드", 50).hide(),
        {"STRG_CODE_NM", "입고창고", 110},
        TDBGridColumn("INSP_EMP_NO", "검수사번", 70).hide(),
        {"INSP_EMP_NO_NM", "검수자", 80},
        {"INSP_NAME", "업체검수자", 80},
        TDBGridColumn("PUT_DATE", "입고일자", 80).align(Qt::AlignCenter),
        TDBGridColumn("PUT_EMP_NO", "입고사번", 70).hide(),
        {"PUT_EMP_NO_NM", "입고사원", 80},
        TDBGridColumn("PUT_AMT", "금  액", 100).format(QStringLiteral("#,##0")),
        TDBGridColumn("TAX_AMT", "부가세액", 90).format(QStringLiteral("#,##0")),
        TDBGridColumn("SUM_AMT", "합계금액", 100).format(QStringLiteral("#,##0")),
    };
    // Date, number and vendor are fixed when editing. On insert, the date and vendor are what
    // INSP_NUM is drawn from.
    d.input = {
        Date(QStringLiteral("medINSP_DATE"), QStringLiteral("검수일자"), QStringLiteral("INSP_DATE"), 84)
            .fixedOnEdit()
            .required(QStringLiteral("검수일자는 반드시 입력하세요")),
        Display(QStringLiteral("edtINSP_NO"), QStringLiteral("입고번호"), QStringLiteral("INSP_NO"), 110).fixedOnEdit().beside(),
        Name(QStringLiteral("edtC_CODE_NM"), QStringLiteral("거 래 처"), QStringLiteral("C_CODE_NM"), 140)
            .lookup(reference::vendorsInUse, QStringLiteral("pbtnC_CODE"), kVendorWidths)
            .code(QStringLiteral("edtC_CODE"), QStringLiteral("C_CODE"), 70)
            .fixedOnEdit()
            .beside(),
        Code(QStringLiteral("edtSTRG_CODE"), QStringLiteral("입고창고"), QStringLiteral("STRG_CODE"), 44)
            .length(3)
            .upperCase()
            .lookup(receipts::warehouseLookup, QStringLiteral("pbtnSTRG_CODE"), {QStringLiteral("8"), QStringLiteral("30"), QStringLiteral("0")})
            .name(QStringLiteral("edtSTRG_CODE_NM"), QStringLiteral("STRG_CODE_NM"), 120)
            .required(QStringLiteral("창고는 반드시 입력하세요")),
        Code(QStringLiteral("edtINSP_EMP_NO"), QStringLiteral("검 수 자"), QStringLiteral("INSP_EMP_NO"), 70)
            .length(8)
            .lookup(reference::employeeByNumber, QStringLiteral("pbtnINSP_EMP_NO"))
            .name(QStringLiteral("edtINSP_EMP_NO_NM"), QStringLiteral("INSP_EMP_NO_NM"), 90)
            .beside(),
        Text(QStringLiteral("edtINSP_NAME"), QStringLiteral("업체확인"), QStringLiteral("INSP_NAME"), 100).length(10).beside(),
    };
    d.labelWidth = 70;
    d.entryFocus = QStringLiteral("medINSP_DATE");
    d.list = receipts::openList;
    return d;
}

// Many grid columns are hidden but still travel with each line row, such as the order reference,
// the inspection quantities and the stock mark.
TLineEditorDecl lines()
{
    TLineEditorDecl d;
    d.itemMissing = QStringLiteral("품목코드를 반드시 입력하세요");
    d.grid = QStringLiteral("rgdOC010DT");
    d.columns = {
        TLineColumn(QStringLiteral("순번"), QStringLiteral("INSP_SEQ"), 40).hidden(),
        TLineColumn(QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 70).hidden(),
        TLineColumn(QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), 170),
        TLineColumn(QStringLiteral("규    격"), QStringLiteral("ITEM_STANDARD1"), 120),
        TLineColumn(QStringLiteral("발주수량"), QStringLiteral("ORDE_QTY"), 60).number(QStringLiteral("#,##0.0")).hidden(),
        TLineColumn(QStringLiteral("검수수량"), QStringLiteral("NORM_QTY"), 60).number(QStringLiteral("#,##0.0")).hidden(),
        TLineColumn(QStringLiteral("불량수량"), QStringLiteral("BAD_QTY"), 60).number(QStringLiteral("#,##0.0")).hidden(),
        TLineColumn(QStringLiteral("구매단위"), QStringLiteral("GUMAE_UNIT_NM"), 40).hidden(),
        TLineColumn(QStringLiteral("검수코드"), QStringLiteral("INSP_STAT"), 40).hidden(),
        TLineColumn(QStringLiteral("검수상태"), QStringLiteral("INSP_STAT_NM"), 60).hidden(),
        TLineColumn(QStringLiteral("수량"), QStringLiteral("PUT_QTY"), 70).number(QStringLiteral("#,##0.0")),
        TLineColumn(QStringLiteral("단위"), QStringLiteral("SOOBUL_UNIT_NM"), 40),
        TLineColumn(QStringLiteral("단  가"), QStringLiteral("COST_AMT"), 90).number(QStringLiteral("#,##0.0000")),
        TLineColumn(QStringLiteral("금  액"), QStringLiteral("AMT"), 100).number(QStringLiteral("#,##0")).sum(),
        TLineColumn(QStringLiteral("부가세액"), QStringLiteral("TAX_AMT"), 90).number(QStringLiteral("#,##0")).sum(),
        TLineColumn(QStringLiteral("비  고"), QStringLiteral("REMARK"), 150),
        TLineColumn(QStringLiteral("과세구분"), QStringLiteral("TAX_GUBUN"), 70).hidden(),
        TLineColumn(QStringLiteral("발주관리번호"), QStringLiteral("ORDE_NO"), 100).hidden(),
        TLineColumn(QStringLiteral("발주순번"), QStringLiteral("ORDE_SEQ"), 40).hidden(),
        TLineColumn(QStringLiteral("환산수량"), QStringLiteral("CHANGE_QTY"), 40).number(QStringLiteral("#,##0")).hidden(),
        TLineColumn(QStringLiteral("수불관리여부"), QStringLiteral("SOOBUL_YN"), 30).hidden(),
    };
    d.stripCaption = QStringLiteral("[ 입고 품목 ]");
    // PUT_QTY, AMT and TAX_AMT in this strip are made read-only in buildLinePanel and filled by
    // computePanel. NORM_QTY, BAD_QTY, INSP_STAT and SOOBUL_YN are marked keep().
    d.strip = {
        Name(QStringLiteral("edtITEM_NAME"), QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), 150)
            .length(40)
            .lookup(receipts::itemLookup, QStringLiteral("pbtnITEM_CODE"), kItemWidths)
            .code(QStringLiteral("edtITEM_CODE"), QStringLiteral("ITEM_CODE"), 70),
        Display(QStringLiteral("edtITEM_STANDARD1"), QStringLiteral("규    격"), QStringLiteral("ITEM_STANDARD1"), 0),
        Number(QStringLiteral("edtORDE_QTY"), QStringLiteral("발주입고"), QStringLiteral("ORDE_QTY"), 90).scale(2),
        Display(QStringLiteral("edtGUMAE_UNIT_NM"), QString(), QStringLiteral("GUMAE_UNIT_NM"), 40).beside(),
        Display(QStringLiteral("edtCHANGE_QTY"), QStringLiteral("환    산"), QStringLiteral("CHANGE_QTY"), 60),
        Number(QStringLiteral("edtPUT_QTY"), QStringLiteral("입    고"), QStringLiteral("PUT_QTY"), 90).scale(2),
        Display(QStringLiteral("edtSOOBUL_UNIT_NM"), QString(), QStringLiteral("SOOBUL_UNIT_NM"), 40).beside().note(QStringLiteral("lblPutHint")),
        Combo(QStringLiteral("cbTAX_GUBUN"), QStringLiteral("과세구분"), QStringLiteral("TAX_GUBUN"),
              {{QString(), receipts::Taxable, receipts::Taxable}, {QString(), receipts::TaxFree, receipts::TaxFree}}, 100),
        Number(QStringLiteral("edtCOST_AMT"), QStringLiteral("단    가"), QStringLiteral("COST_AMT"), 120).scale(4).length(16),
        Number(QStringLiteral("edtAMT"), QStringLiteral("금    액"), QStringLiteral("AMT"), 120).scale(2),
        Number(QStringLiteral("edtTAX_AMT"), QStringLiteral("부가세액"), QStringLiteral("TAX_AMT"), 120),
        Display(QStringLiteral("edtLastCost"), QStringLiteral("최근입고단가"), QStringLiteral("LAST_COST"), 120),
        Text(QStringLiteral("edtREMARK"), QStringLiteral("비    고"), QStringLiteral("REMARK"), 0).length(40),
        Number(QStringLiteral("edtNORM_QTY"), QStringLiteral("검수수량"), QStringLiteral("NORM_QTY"), 90).scale(2).keep(),
        Number(QStringLiteral("edtBAD_QTY"), QStringLiteral("불량수량"), QStringLiteral("BAD_QTY"), 90).scale(2).keep(),
        Code(QStringLiteral("edtINSP_STAT"), QStringLiteral("검수상태"), QStringLiteral("INSP_STAT"), 40)
            .lookup(reference::inspectionStatusCode, QStringLiteral("pbtnINSP_STAT"))
            .name(QStringLiteral("edtINSP_STAT_NM"), QStringLiteral("INSP_STAT_NM"), 80)
            .keep(),
        Display(QStringLiteral("edtSOOBUL_YN"), QString(), QStringLiteral("SOOBUL_YN"), 20).keep(),
    };
    d.pickedColumns = {QStringLiteral("ITEM_STANDARD1"), QStringLiteral("GUMAE_UNIT_NM"), QStringLiteral("SOOBUL_UNIT_NM"),
                       QStringLiteral("CHANGE_QTY"), QStringLiteral("SOOBUL_YN")};
    d.replaceChosen = true;
    // A repeated item is a line of its own (another order line, another price).
    d.mergeRepeated = false;
    d.countColumn = QStringLiteral("ITEM_NAME");
    d.stripAsForm = true;
    d.formLabelWidth = 76;
    return d;
}

// Links the header and line declarations to the receipts statements for reading, replacing and
// deleting lines.
TDocumentDecl declaration()
{
    TDocumentDecl d;
    d.header = header();
    d.lines = lines();
    d.linePanelWidth = 390; // room for the hint beside the received quantity
    d.readLines = receipts::lines;
    d.writeLines = receipts::replaceLines;
    d.deleteLines = receipts::deleteLines;
    d.noLinesMessage = QStringLiteral("입고 품목을 입력하세요");
    return d;
}

} // namespace

// Both ends of the search period start at today. The header extras and line panel are built before
// Start.
TfrmOCI010::TfrmOCI010(QWidget* parent)
    : TDocumentScreen(QStringLiteral("frmOCI010"), declaration(), parent)
{
    const QString today = GetSystemDate();
    for (const char* name : {"medINSP_DATE_S", "medINSP_DATE_E"})
        Control<TDateEdit>(QString::fromLatin1(name))->setText(today);
    buildHeaderExtras();
    buildLinePanel();
    Start();
}

// The order search button goes on a new row at column 1 of the input panel, but only when that
// panel's layout is a QGridLayout; otherwise it stays unplaced.
void TfrmOCI010::buildHeaderExtras()
{
    auto* button = new QPushButton(QStringLiteral("구매발주 내역 조회"), InputPanel());
    button->setObjectName(QStringLiteral("bbtOrdeSerch"));
    button->setAutoDefault(false);
    if (auto* grid = qobject_cast<QGridLayout*>(InputPanel()->layout()))
        grid->addWidget(button, grid->rowCount(), 1, Qt::AlignLeft);
    connect(button, &QPushButton::clicked, this, &TfrmOCI010::bbtOrdeSerchClick);
    bbtPreview->show();
    connect(bbtPreview, &QPushButton::clicked, this, &TfrmOCI010::bbtPreviewClick);
}

// Fixes the panel's derived fields as read-only and attaches the line editor's hooks: the last
// cost on item pick, recomputation on validate and write, defaults when a line is shown, totals on
// count change, and a background for unstocked items.
void TfrmOCI010::buildLinePanel()
{
    for (const char* name : {"edtPUT_QTY", "edtAMT", "edtTAX_AMT"})
        Control<QLineEdit>(QString::fromLatin1(name))->setReadOnly(true);
    if (auto* hint = findChild<QLabel*>(QStringLiteral("lblPutHint")))
        hint->setText(QStringLiteral("[입고 = 발주 * 환산]"));
    TLineEditor* editor = LineEditor();
    editor->itemPicked = [this] { showLastCost(); };
    editor->itemCleared = [this] { LineEditor()->setStrip(QStringLiteral("LAST_COST"), QString()); };
    // Recomputes first, so PUT_QTY is ORDE_QTY × CHANGE_QTY as it stands now. For example ORDE_QTY
    // 2 with CHANGE_QTY 0 gives PUT_QTY 0 and is refused.
    editor->validate = [this] {
        computePanel();
        if (LineEditor()->strip(QStringLiteral("PUT_QTY")).toDouble() <= 0)
            Refuse(QStringLiteral("수량을 반드시 입력하세요"), Control(QStringLiteral("edtORDE_QTY")));
    };
    // A line's amount and VAT from its own quantity and price, whatever
    // decimals the panel shows.
    editor->written = [this](int row) {
        // For example ORDE_QTY 3 × COST_AMT 1250.5 = 3751.5 is stored as the amount, and VAT is
        // taken from it by the line's own tax class.
        const double amount = Lines()->Number(QStringLiteral("ORDE_QTY"), row) * Lines()->Number(QStringLiteral("COST_AMT"), row);
        Lines()->setNumber(QStringLiteral("AMT"), row, amount);
        Lines()->setNumber(QStringLiteral("TAX_AMT"), row, receipts::vatOf(amount, Lines()->Cells(QStringLiteral("TAX_GUBUN"), row)));
    };
    editor->lineShown = [this](int row) {
        // An empty item or a zero purchase quantity puts 1 back into the panel.
        if (Lines()->Cells(QStringLiteral("ITEM_CODE"), row).trimmed().isEmpty()
            || LineEditor()->strip(QStringLiteral("ORDE_QTY")).toDouble() == 0)
            LineEditor()->setStrip(QStringLiteral("ORDE_QTY"), 1);
        // The tax class of a line; the entry row keeps the one chosen.
        const QString tax = Lines()->Cells(QStringLiteral("TAX_GUBUN"), row).trimmed();
        if (!tax.isEmpty())
            Control<QComboBox>(QStringLiteral("cbTAX_GUBUN"))->setCurrentIndex(tax.startsWith(QLatin1Char('2')) ? 1 : 0);
        showLastCost();
    };
    editor->countChanged = [this] { linesChanged(); };
    Lines()->setCellStyler([this](int, int row, TCellStyle& style) {
        // Only a SOOBUL_YN of exactly "N" after trimming gets the colour; a blank value does not.
        if (Lines()->Cells(QStringLiteral("SOOBUL_YN"), row).trimmed() == QLatin1String("N"))
            style.background = kNotStocked;
    });
}

// Shows the item's last receiving cost with four decimals, or clears the field when no item is
// chosen.
void TfrmOCI010::showLastCost()
{
    const QString item = LineEditor()->strip(QStringLiteral("ITEM_CODE")).toString().trimmed();
    LineEditor()->setStrip(QStringLiteral("LAST_COST"),
                           item.isEmpty() ? QString() : QString::number(receipts::lastCost(Db(), item), 'f', 4));
}

// The panel's stock quantity, good quantity, amount and VAT follow the
// purchase quantity, unit price and tax class.
void TfrmOCI010::computePanel()
{
    // Example: purchase quantity 2, CHANGE_QTY 12 and price 1000 give PUT_QTY 24, NORM_QTY 2 and
    // AMT 2000, with TAX_AMT from vatOf by the panel's tax class.
    TLineEditor* e = LineEditor();
    const double qty = e->strip(QStringLiteral("ORDE_QTY")).toDouble();
    const double amount = qty * e->strip(QStringLiteral("COST_AMT")).toDouble();
    e->setStrip(QStringLiteral("PUT_QTY"), qty * e->strip(QStringLiteral("CHANGE_QTY")).toDouble());
    e->setStrip(QStringLiteral("NORM_QTY"), qty);
    e->setStrip(QStringLiteral("AMT"), amount);
    e->setStrip(QStringLiteral("TAX_AMT"), receipts::vatOf(amount, e->strip(QStringLiteral("TAX_GUBUN")).toString()));
}

// Adds the column over every grid row; with no rows it returns 0.
double TfrmOCI010::sum(const QString& column) const
{
    double total = 0;
    for (int r = 0; r < Lines()->RowCount(); ++r)
        total += Lines()->Number(column, r);
    return total;
}

void TfrmOCI010::linesChanged()
{
    // Only while editing and while the header data set is in insert or edit state, so totals are
    // never written onto a browsed record.
    if (!Editing() || (List()->State() != dsInsert && List()->State() != dsEdit))
        return;
    const double amount = sum(QStringLiteral("AMT"));
    const double tax = sum(QStringLiteral("TAX_AMT"));
    SetValue(QStringLiteral("PUT_AMT"), amount);
    SetValue(QStringLiteral("TAX_AMT"), tax);
    SetValue(QStringLiteral("SUM_AMT"), amount + tax);
}

// The base handler runs first. Leaving the quantity, price or tax class field then recomputes the
// panel.
void TfrmOCI010::glOnExitEvent(QWidget* sender)
{
    TDocumentScreen::glOnExitEvent(sender);
    if (Editing()
        && (sender == Control(QStringLiteral("edtORDE_QTY")) || sender == Control(QStringLiteral("edtCOST_AMT"))
            || sender == Control(QStringLiteral("cbTAX_GUBUN"))))
        computePanel();
}

// Enter in the remark field while inserting adds the line and consumes the key. Every other key
// goes to the base class.
bool TfrmOCI010::glOnKeyDown(QWidget* sender, QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && EditState == esInsert && sender == Control(QStringLiteral("edtREMARK"))) {
        LineEditor()->addLine();
        return true;
    }
    return TDocumentScreen::glOnKeyDown(sender, event);
}

// Runs through Run so that a refusal from takeOrderLines is handled there.
void TfrmOCI010::bbtOrdeSerchClick()
{
    Run([this] { takeOrderLines(); });
}

// Every chosen order line becomes a receiving line; the warehouse of the
// last line's request (when it has one) becomes the receipt's.
void TfrmOCI010::takeOrderLines()
{
    // Without a vendor the dialog cannot be scoped, so the user is sent back to the vendor field.
    if (!Editing())
        return;
    if (Value(QStringLiteral("C_CODE")).toString().trimmed().isEmpty())
        Refuse(QStringLiteral("거래처를 먼저 선택하고 발주 내역을 조회하세요"), Control(QStringLiteral("edtC_CODE_NM")));
    TfrmOCI011 dialog(this);
    dialog.SetVendor(Value(QStringLiteral("C_CODE")).toString(), Value(QStringLiteral("C_CODE_NM")).toString());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Each chosen row is copied, so the fields added here do not touch the dialog's rows. NORM_QTY
    // starts at the ordered quantity and BAD_QTY at 0.
    for (QVariantHash line : dialog.ChosenRows()) {
        line.insert(QStringLiteral("NORM_QTY"), line.value(QStringLiteral("ORDE_QTY")));
        line.insert(QStringLiteral("BAD_QTY"), 0);
        const double amount = line.value(QStringLiteral("ORDE_QTY")).toDouble() * line.value(QStringLiteral("COST_AMT")).toDouble();
        line.insert(QStringLiteral("AMT"), amount);
        line.insert(QStringLiteral("TAX_AMT"), receipts::vatOf(amount, line.value(QStringLiteral("TAX_GUBUN")).toString()));
        LineEditor()->appendLine(line);
        const QString strg = line.value(QStringLiteral("STRG_CODE")).toString().trimmed();
        // Each line with a warehouse overwrites the header's warehouse, so the last such line
        // wins.
        if (!strg.isEmpty()) {
            SetValue(QStringLiteral("STRG_CODE"), strg);
            SetValue(QStringLiteral("STRG_CODE_NM"), line.value(QStringLiteral("STRG_CODE_NM")));
        }
    }
    linesChanged();
    // Moves to and focuses the last appended line.
    Lines()->setRow(Lines()->RowCount() - 1);
    Lines()->setFocus(Qt::OtherFocusReason);
}

// Whether the current receipt is confirmed, as stored now.
bool TfrmOCI010::confirmed()
{
    // An empty list has no current receipt. Otherwise either a PUT_DATE on screen or a
    // confirmation date in the database counts.
    if (List()->IsEmpty())
        return false;
    return !Value(QStringLiteral("PUT_DATE")).toString().trimmed().isEmpty()
        || !receipts::confirmationDate(Db(), CurrentKey()).isEmpty();
}

void TfrmOCI010::OnNewRecord()
{
    // A new receipt starts dated today, with the logged-in employee as inspector and the name read
    // from QA010MS.
    SetValue(QStringLiteral("INSP_DATE"), GetSystemDate());
    SetValue(QStringLiteral("INSP_EMP_NO"), gEmpNo);
    SetValue(QStringLiteral("INSP_EMP_NO_NM"),
             db::scalar(Db(), QStringLiteral("SELECT EMP_K_NAME FROM QA010MS WHERE EMP_NO = :EMP_NO"), {{QStringLiteral("EMP_NO"), gEmpNo}}));
    LineEditor()->setStrip(QStringLiteral("ORDE_QTY"), 1);
    Control<QComboBox>(QStringLiteral("cbTAX_GUBUN"))->setCurrentIndex(0);
    Control(QStringLiteral("medINSP_DATE"))->setFocus(Qt::OtherFocusReason);
}

void TfrmOCI010::glEdit()
{
    // Returns the screen to browse state and refuses before the base edit runs.
    if (confirmed()) {
        EditState = esBrowse;
        glEnabledCheck();
        Refuse(kConfirmedText);
    }
    TDocumentScreen::glEdit();
    Control(QStringLiteral("edtSTRG_CODE"))->setFocus(Qt::OtherFocusReason);
}

void TfrmOCI010::OnBeforeDelete()
{
    if (confirmed())
        Refuse(kConfirmedText);
}

// The vendor is checked here, not as a required field in the declaration.
void TfrmOCI010::OnValidateHeader()
{
    if (Value(QStringLiteral("C_CODE")).toString().trimmed().isEmpty())
        Refuse(QStringLiteral("거래처는 반드시 입력하세요"), Control(QStringLiteral("edtC_CODE_NM")));
}

// A new receipt's number, before the transaction: a number taken is used
// up even when the save fails later.
void TfrmOCI010::OnValidateDocument()
{
    // Only new receipts draw a number. getAdminNo gets "IN" and the first six characters of the
    // date without dashes (year and month for a yyyy-mm-dd value). A result starting with "ERR" is
    // refused with that text as the message.
    if (EditState != esInsert)
        return;
    const QString date = Value(QStringLiteral("INSP_DATE")).toString();
    const QString number = db::procedures::getAdminNo(Db(), QStringLiteral("IN"), QString(date).remove(QLatin1Char('-')).left(6));
    if (number.startsWith(QStringLiteral("ERR")))
        Refuse(number);
    m_newNumber = number.trimmed();
}

void TfrmOCI010::OnBeforeWriteDocument(QVariantHash& row, bool inserting)
{
    // Totals come from the lines at save time and are written both into the saved row and onto the
    // screen.
    const double amount = sum(QStringLiteral("AMT"));
    const double tax = sum(QStringLiteral("TAX_AMT"));
    // The outlet mark follows the warehouse saved, whatever was chosen before.
    const QString outlet = receipts::outletMark(Db(), row.value(QStringLiteral("STRG_CODE")).toString());
    const QVariantHash values{{QStringLiteral("PUT_AMT"), amount}, {QStringLiteral("TAX_AMT"), tax},
                              {QStringLiteral("SUM_AMT"), amount + tax}, {QStringLiteral("STRG_GUBUN"), outlet}};
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        row.insert(it.key(), it.value());
        SetValue(it.key(), it.value());
    }
    // An update re-reads the confirmation date, so a receipt confirmed after the edit began is
    // refused and the save throws.
    if (!inserting) {
        // Confirmed by someone else since the edit began.
        if (!receipts::confirmationDate(Db(), CurrentKey()).isEmpty())
            throw EUserExcept(kConfirmedText);
        return;
    }
    const QString date = row.value(QStringLiteral("INSP_DATE")).toString();
    const QString vendor = row.value(QStringLiteral("C_CODE")).toString();
    // INSP_NUM is numbered per date and vendor inside the save, and INSP_NO is the number drawn in
    // OnValidateDocument.
    row.insert(QStringLiteral("INSP_NUM"), receipts::nextNumber(Db(), date, vendor));
    row.insert(QStringLiteral("INSP_NO"), m_newNumber);
    SetValue(QStringLiteral("INSP_NO"), m_newNumber);
}

void TfrmOCI010::bbtPreviewClick()
{
    Run([this] {
        // With no current receipt, or one with no number, nothing is previewed.
        const QString number = List()->IsEmpty() ? QString() : Value(QStringLiteral("INSP_NO")).toString().trimmed();
        if (number.isEmpty())
            return;
        TfrmOCP070 report;
        if (report.Open(Db(), number))
            ShowReportPreview(report.PrepareStatement(), TfrmOCP070::Caption());
    });
}
