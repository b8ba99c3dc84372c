/*
 * Sets up the vendor return entry screen. A TIssueEntryDecl built in the anonymous namespace
 * describes the OD030MS header, its search and list, the line grid, the entry strip and the line
 * queries. TfrmODI040 overrides the base screen's hooks around those steps. Saving a new return
 * draws RETU_NUM, and after the lines are written the return is posted with INS. Saving an edit
 * first reverses the earlier posting with DEL and posts INS again after the lines. Deleting checks
 * the day close, keeps the key, and reverses the posting once the document is deleted. Line
 * amounts follow quantity times price, both in the strip and on each written line.
 */
#include "issues/ODI040.h"

#include "common/StockChecks.h"
#include "issues/ODP040.h"
#include "issues/sql/Issues.h"
#include "issues/sql/VendorReturns.h"
#include "toolkit/DateEdit.h"
#include "toolkit/RealGrid.h"

#include <QLineEdit>
#include <QPushButton>

#include <cmath>

using namespace decl;

namespace {

// Lookup dialog column widths, given as strings with one entry per lookup column.
const QStringList kWarehouseWidths{QStringLiteral("8"), QStringLiteral("30")};
const QStringList kItemWidths{QStringLiteral("10"), QStringLiteral("40"), QStringLiteral("30"), QStringLiteral("6")};
const QStringList kVendorWidths{QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("12"), QStringLiteral("10")};

// Whole won, half away from zero.
double won(double amount)
{
    return std::round(amount);
}

TEntryDecl header()
{
    TEntryDecl d;
    d.caption = QStringLiteral("반품 등록");
    d.table = QStringLiteral("OD030MS");
    d.guard = changeguard::on({});
    d.dataSet = QStringLiteral("cdsOD030MS");
    d.grid = QStringLiteral("rgdOD030MS");
    d.search = {
        Date(QStringLiteral("medRETU_DATE_S"), QStringLiteral("반품기간"), QStringLiteral("RETU_DATE_S"), 84),
        Date(QStringLiteral("medRETU_DATE_E"), QStringLiteral("~"), QStringLiteral("RETU_DATE_E"), 84).beside(),
        Code(QStringLiteral("edtSTRG_CODE_S"), QStringLiteral("반품창고"), QStringLiteral("STRG_CODE"), 40)
            .length(3)
            .upperCase()
            .lookup(issues::warehouseLookup, QStringLiteral("pbtnSTRG_CODE_S"), kWarehouseWidths)
            .name(QStringLiteral("edtSTRG_NM_S"), QStringLiteral("STRG_CODE_NM"), 120),
        Name(QStringLiteral("edtC_CODE_NM_S"), QStringLiteral("거 래 처"), QStringLiteral("C_CODE_NM"), 130)
            .lookup(reference::vendorsInUse, QStringLiteral("pbtnC_CODE_S"), kVendorWidths)
            .code(QStringLiteral("edtC_CODE_S"), QStringLiteral("C_CODE"), 70),
    };
    d.openEmptyBy = QStringLiteral("edtSTRG_CODE_S");
    d.columns = {
        TDBGridColumn("RETU_DATE", "반품일자", 80).align(Qt::AlignCenter).footerCount(),
        TDBGridColumn("C_CODE", "거래처", 70).hide(),
        {"C_CODE_NM", "거래처명", 140},
        TDBGridColumn("RETU_NUM", "반품넘버", 40).hide(),
        TDBGridColumn("STRG_CODE", "반품창고", 60).hide(),
        {"STRG_CODE_NM", "반품창고명", 120},
        {"RETU_REAS", "반품사유", 200},
        TDBGridColumn("PLAN_DATE", "입고예정", 80).align(Qt::AlignCenter),
    };
    // Date and vendor are fixed once the return exists. These are also the two values RETU_NUM is
    // drawn from on insert.
    d.input = {
        Date(QStringLiteral("medRETU_DATE"), QStringLiteral("반품일자"), QStringLiteral("RETU_DATE"), 84)
            .fixedOnEdit()
            .required(QStringLiteral("반품일자는 반드시 입력하세요")),
        Name(QStringLiteral("edtC_CODE_NM"), QStringLiteral("거 래 처"), QStringLiteral("C_CODE_NM"), 150)
            .lookup(reference::vendorsInUse, QStringLiteral("pbtnC_CODE"), kVendorWidths)
            .code(QStringLiteral("edtC_CODE"), QStringLiteral("C_CODE"), 70)
            .fixedOnEdit()
            .required(QStringLiteral("거래처는 반드시 입력하세요"))
            .beside(),
        Code(QStringLiteral("edtSTRG_CODE"), QStringLiteral("반품창고"), QStringLiteral("STRG_CODE"), 40)
            .length(3)
            .upperCase()
            .lookup(issues::warehouseLookup, QStringLiteral("pbtnSTRG_CODE"), kWarehouseWidths)
            .name(QStringLiteral("edtSTRG_NM"), QStringLiteral("STRG_CODE_NM"), 130)
            .required(QStringLiteral("반품창고는 반드시 입력하세요")),
        Text(QStringLiteral("edtRETU_REAS"), QStringLiteral("반품사유"), QStringLiteral("RETU_REAS"), 240).length(40).beside(),
        Date(QStringLiteral("medPLAN_DATE"), QStringLiteral("입고예정"), QStringLiteral("PLAN_DATE"), 84).beside(),
    };
    d.entryFocus = QStringLiteral("edtC_CODE_NM");
    d.list = vendorreturns::openList;
    return d;
}

TLineEditorDecl lines()
{
    TLineEditorDecl d;
    d.grid = QStringLiteral("rgdOD030DT");
    d.columns = {
        TLineColumn(QStringLiteral("순번"), QStringLiteral("RETU_SEQ"), 40).hidden(),
        TLineColumn(QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 70).hidden(),
        TLineColumn(QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), 170),
        TLineColumn(QStringLiteral("규    격"), QStringLiteral("ITEM_STANDARD"), 120),
        TLineColumn(QStringLiteral("수량"), QStringLiteral("QTY"), 70).number(QStringLiteral("#,##0.00")),
        TLineColumn(QStringLiteral("단위"), QStringLiteral("SOOBUL_UNIT_NM"), 40),
        TLineColumn(QStringLiteral("단  가"), QStringLiteral("COST_AMT"), 90).number(QStringLiteral("#,##0.0000")),
        TLineColumn(QStringLiteral("금  액"), QStringLiteral("AMT"), 90).number(QStringLiteral("#,##0")).sum(),
        TLineColumn(QStringLiteral("부가세액"), QStringLiteral("TAX_AMT"), 80).number(QStringLiteral("#,##0")).sum(),
        TLineColumn(QStringLiteral("반품구분"), QStringLiteral("RETU_GUBUN"), 30).hidden(),
        TLineColumn(QStringLiteral("반품구분명"), QStringLiteral("RETU_GUBUN_NM"), 70),
        TLineColumn(QStringLiteral("비  고"), QStringLiteral("REMARK"), 150),
    };
    d.stripCaption = QStringLiteral("[ 반품 품목 ]");
    d.strip = {
        Name(QStringLiteral("edtITEM_NAME"), QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), 150)
            .length(40)
            .lookup(issues::itemLookup, QStringLiteral("pbtnITEM_CODE"), kItemWidths)
            .code(QStringLiteral("edtITEM_CODE"), QStringLiteral("ITEM_CODE"), 70),
        Text(QStringLiteral("edtITEM_STANDARD"), QStringLiteral("규    격"), QStringLiteral("ITEM_STANDARD"), 150).length(50),
        Display(QStringLiteral("edtSOOBUL_UNIT_NM"), QStringLiteral("단위"), QStringLiteral("SOOBUL_UNIT_NM"), 40).beside(),
        Number(QStringLiteral("edtQTY"), QStringLiteral("반품수량"), QStringLiteral("QTY"), 90).scale(2),
        Number(QStringLiteral("edtCOST_AMT"), QStringLiteral("단    가"), QStringLiteral("COST_AMT"), 110).scale(4).length(15),
        Display(QStringLiteral("edtAMT"), QStringLiteral("금    액"), QStringLiteral("AMT"), 110),
        Number(QStringLiteral("edtTAX_AMT"), QStringLiteral("부가세액"), QStringLiteral("TAX_AMT"), 110),
        Radio(QStringLiteral("RETU_GUBUN"), QStringLiteral("반품구분"),
              {{QStringLiteral("rbRetu_gb1"), QStringLiteral("교환반품"), vendorreturns::Exchange},
               {QStringLiteral("rbRetu_gb2"), QStringLiteral("반품"), vendorreturns::Return}})
            .startsAs(vendorreturns::Return),
        Text(QStringLiteral("edtREMARK"), QStringLiteral("비    고"), QStringLiteral("REMARK"), 0).length(40),
    };
    d.pickedColumns = {QStringLiteral("ITEM_STANDARD"), QStringLiteral("SOOBUL_UNIT_NM")};
    d.addTo = QStringLiteral("QTY");
    // A repeated item is merged into its existing line, with the quantity added into QTY. The
    // constructor's validate wrapper records that line's quantity before the merge so the VAT can
    // be scaled afterwards.
    d.replaceChosen = true;
    d.countColumn = QStringLiteral("ITEM_NAME");
    d.stripAsForm = true;
    return d;
}

TIssueEntryDecl declaration()
{
    TIssueEntryDecl d;
    d.doc.header = header();
    d.doc.lines = lines();
    d.doc.linePanelWidth = 350;
    d.doc.readLines = vendorreturns::lines;
    d.doc.writeLines = vendorreturns::replaceLines;
    d.doc.deleteLines = vendorreturns::deleteLines;
    d.doc.noLinesMessage = QStringLiteral("반품 품목을 입력하세요");
    d.dateColumn = QStringLiteral("RETU_DATE");
    // Nothing goes back to the vendor that the warehouse does not hold.
    d.stockMessage = QStringLiteral("반품 수량이 현재고 수량을 초과 하였습니다");
    // Reposting on edit pairs with OnBeforeWriteDocument reversing with DEL and OnAfterWriteLines
    // posting with INS.
    d.repostsOnEdit = true;
    d.stockWarehouseButton.clear();
    // Prints the single record passed in, forwarding the preview flag to odp040.
    d.print = [](const QVariantHash& record, bool preview) { return odp040::print(record, preview); };
    return d;
}

} // namespace

TfrmODI040::TfrmODI040(QWidget* parent)
    : TIssueEntryScreen(QStringLiteral("frmODI040"), declaration(), parent)
{
    // Both search dates start at today, so the search first covers the current day only.
    const QString today = GetSystemDate();
    for (const char* name : {"medRETU_DATE_S", "medRETU_DATE_E"})
        Control<TDateEdit>(QString::fromLatin1(name))->setText(today);

    TLineEditor* editor = LineEditor();
    // A repeated item merged into its line: the line's quantity before.
    const auto check = editor->validate;
    // The original check runs first. m_mergedRow is then reset so that a merge noted for an
    // earlier line cannot carry over.
    editor->validate = [this, check] {
        check();
        m_mergedRow = -1;
        const int row = Lines()->Row();
        // If the current row already holds an item, this is an edit of that line rather than a
        // merge, so m_mergedRow stays at -1.
        if (row >= 0 && !Lines()->Cells(QStringLiteral("ITEM_CODE"), row).trimmed().isEmpty())
            return;
        // Otherwise lineOf looks for the strip's item among the lines, giving a negative value
        // when none matches. For example, with the item already on row 3 at QTY 10, m_mergedRow
        // becomes 3 and m_mergedQty becomes 10.
        m_mergedRow = LineEditor()->lineOf(LineEditor()->strip(QStringLiteral("ITEM_CODE")).toString().trimmed());
        if (m_mergedRow >= 0)
            m_mergedQty = Lines()->Number(QStringLiteral("QTY"), m_mergedRow);
    };
    // Runs after each line is written and recomputes that row's derived columns.
    editor->written = [this](int row) { lineWritten(row); };

    // The print runs inside Run, and the button is added to the bar before Start.
    connect(AddRecordBarButton(QStringLiteral("bbtPrint_All"), QStringLiteral("전체출력")), &QPushButton::clicked, this,
            [this] { Run([this] { printAll(); }); });
    // Start comes last, after the search dates and both editor hooks are in place.
    Start();
}

// The amount follows quantity and price; merged, the line's VAT grows in
// the same proportion as its quantity.
void TfrmODI040::lineWritten(int row)
{
    TRealGrid* grid = Lines();
    const double qty = grid->Number(QStringLiteral("QTY"), row);
    // For example, 3 × 1,234.5678 = 3,703.7034, which won rounds to 3,704.
    grid->setNumber(QStringLiteral("AMT"), row, won(qty * grid->Number(QStringLiteral("COST_AMT"), row)));
    // If a merged row had QTY 10 and TAX_AMT 500 and now has QTY 15, the VAT becomes 500 × 15 / 10
    // = 750. The m_mergedQty > 0 test keeps the division away from zero.
    if (row == m_mergedRow && m_mergedQty > 0)
        grid->setNumber(QStringLiteral("TAX_AMT"), row, won(grid->Number(QStringLiteral("TAX_AMT"), row) * qty / m_mergedQty));
    // Cleared right away, so the next written line is never scaled by this merge.
    m_mergedRow = -1;
    // The name column is refilled from the RETU_GUBUN code each time, so it always matches the
    // chosen radio option.
    grid->setCells(QStringLiteral("RETU_GUBUN_NM"), row, vendorreturns::kindName(grid->Cells(QStringLiteral("RETU_GUBUN"), row)));
}

void TfrmODI040::computeAmount()
{
    TLineEditor* editor = LineEditor();
    // Applies the same rounding as lineWritten, so the strip shows the amount the line will get.
    editor->setStrip(QStringLiteral("AMT"),
                     won(editor->strip(QStringLiteral("QTY")).toDouble() * editor->strip(QStringLiteral("COST_AMT")).toDouble()));
}

void TfrmODI040::glOnExitEvent(QWidget* sender)
{
    TIssueEntryScreen::glOnExitEvent(sender);
    // The base handler runs first. The amount is recomputed only while editing and only when
    // leaving the quantity or price field.
    if (Editing() && (sender == Control(QStringLiteral("edtQTY")) || sender == Control(QStringLiteral("edtCOST_AMT"))))
        computeAmount();
}

// A vendor name whose lookup found nothing is no vendor.
void TfrmODI040::OnValidateHeader()
{
    // The hidden code field is checked rather than the name, so a typed name with no code is
    // refused and focus goes to the name field.
    if (Control<QLineEdit>(QStringLiteral("edtC_CODE"))->text().trimmed().isEmpty())
        Refuse(QStringLiteral("거래처는 반드시 입력하세요"), Control(QStringLiteral("edtC_CODE_NM")));
}

// An edit takes the earlier posting back first, while the return still
// names its earlier warehouse.
void TfrmODI040::OnBeforeWriteDocument(QVariantHash& row, bool inserting)
{
    if (inserting) {
        // RETU_NUM is drawn from the return date and vendor, the same two fields that are fixed on
        // edit.
        row.insert(QStringLiteral("RETU_NUM"), vendorreturns::nextNumber(Db(), row.value(QStringLiteral("RETU_DATE")).toString(),
                                                                          row.value(QStringLiteral("C_CODE")).toString()));
        return;
    }
    RequirePosted(vendorreturns::post(Db(), CurrentKey(), QStringLiteral("DEL")));
}

void TfrmODI040::OnAfterWriteLines(const QVariantHash& row, bool)
{
    // Posts after the lines are written, so the procedure sees the new lines. The ignored flag
    // means inserts and edits are posted alike.
    RequirePosted(vendorreturns::post(Db(), row, QStringLiteral("INS")));
}

// A return of a closed day stays as it is.
void TfrmODI040::OnBeforeDelete()
{
    // The base checks run first. A day counts as closed when CheckDayClose returns 1, and the
    // message it fills is shown in the refusal.
    TIssueEntryScreen::OnBeforeDelete();
    QString message;
    if (CheckDayClose(Db(), Value(QStringLiteral("RETU_DATE")).toString(), message) == 1)
        Refuse(message);
    // The key is kept here because OnAfterDeleteDocument ignores its condition argument and
    // reverses the posting with this saved key.
    m_deleted = CurrentKey();
}

void TfrmODI040::OnAfterDeleteDocument(const QVariantHash&)
{
    RequirePosted(vendorreturns::post(Db(), m_deleted, QStringLiteral("DEL")));
}

void TfrmODI040::printAll()
{
    const QVariantHash& search = SearchValues();
    // The dates are read straight from the date edits, while the vendor and warehouse come from
    // the search values.
    TfrmODP045::Open(Control<TDateEdit>(QStringLiteral("medRETU_DATE_S"))->text(),
                     Control<TDateEdit>(QStringLiteral("medRETU_DATE_E"))->text(),
                     search.value(QStringLiteral("C_CODE")).toString(), search.value(QStringLiteral("STRG_CODE")).toString());
}
