/*
 * Implements the stock-checking entry screen for goods leaving a warehouse. The constructor wires
 * the line editor's hooks and the warehouse button, so the panel's current stock follows the
 * chosen item and warehouse. validateLine checks a typed quantity against availableStock.
 * availableStock is stockOnDate plus, while a reposting document is edited in its original
 * warehouse, the quantities glEdit captured into m_postedQty. At saving, OnValidateDocument checks
 * the day closing and then validateStock sums each item's lines against the same limit. DrawNumber
 * and RequirePosted are for subclasses' save hooks, before the transaction and after the lines are
 * written.
 */
#include "issues/IssueEntry.h"

#include "common/PopupBtn.h"
#include "common/StockChecks.h"
#include "database/procedures/Procedures.h"
#include "framework/support/Errors.h"
#include "issues/sql/Issues.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/RealGrid.h"

#include <QDate>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// Column names shared by the grid lines and the strip, so cells and strip fields are read and
// written by the same key.
const QString kItemCode = QStringLiteral("ITEM_CODE");
const QString kQty = QStringLiteral("QTY");
const QString kStock = QStringLiteral("STOCK_QTY");

// Quantities compare at the stored scale (five decimals).
qint64 scaled(double qty)
{
    // Rounding to whole hundred-thousandths hides double noise from summing lines: 0.1 + 0.2 gives
    // 0.30000000000000004, which scales to 30000, the same as 0.3. An equal quantity then never
    // looks larger than the stock.
    return qRound64(qty * 100000.0);
}

// Column widths handed to the item lookup opened by its popup button.
const QStringList kItemWidths{QStringLiteral("10"), QStringLiteral("40"), QStringLiteral("30"), QStringLiteral("6")};

} // namespace

// The grid columns and the strip fields use the same column names (ITEM_CODE, QTY, STOCK_QTY).
// TIssueEntryScreen relies on that when it reads a grid cell and sets a strip field for the same
// value.
TLineEditorDecl StockLines(const QString& grid, const QString& seqColumn, const QString& stripCaption,
                           const QString& quantityCaption)
{
    using namespace decl;
    TLineEditorDecl d;
    d.grid = grid;
    d.columns = {
        TLineColumn(QStringLiteral("순번"), seqColumn, 40).hidden(),
        TLineColumn(QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 70).hidden(),
        TLineColumn(QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), 190),
        TLineColumn(QStringLiteral("규    격"), QStringLiteral("ITEM_STANDARD1"), 130),
        TLineColumn(QStringLiteral("수량"), QStringLiteral("QTY"), 70).number(QStringLiteral("#,##0.0")),
        TLineColumn(QStringLiteral("현재고"), QStringLiteral("STOCK_QTY"), 70).number(QStringLiteral("#,##0.0")),
        TLineColumn(QStringLiteral("단위"), QStringLiteral("SOOBUL_UNIT_NM"), 40),
        TLineColumn(QStringLiteral("비  고"), QStringLiteral("REMARK"), 160),
    };
    d.stripCaption = stripCaption;
    d.strip = {
        Name(QStringLiteral("edtITEM_NAME"), QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), 150)
            .length(40)
            .lookup(issues::itemLookup, QStringLiteral("pbtnITEM_CODE"), kItemWidths)
            .code(QStringLiteral("edtITEM_CODE"), QStringLiteral("ITEM_CODE"), 70),
        Display(QStringLiteral("edtITEM_STANDARD1"), QStringLiteral("규    격"), QStringLiteral("ITEM_STANDARD1"), 150),
        Display(QStringLiteral("edtSOOBUL_UNIT_NM"), QStringLiteral("단위"), QStringLiteral("SOOBUL_UNIT_NM"), 40).beside(),
        Number(QStringLiteral("edtQTY"), quantityCaption, QStringLiteral("QTY"), 80).scale(1),
        Display(QStringLiteral("edtStock_Qty"), QStringLiteral("현 재 고"), QStringLiteral("STOCK_QTY"), 80).beside(),
        Text(QStringLiteral("edtREMARK"), QStringLiteral("비    고"), QStringLiteral("REMARK"), 0).length(40),
    };
    d.pickedColumns = {QStringLiteral("ITEM_STANDARD1"), QStringLiteral("SOOBUL_UNIT_NM")};
    // QTY is the column that a repeated item's quantity is added to when it is merged into its
    // existing line; validateLine checks that merged sum against the stock.
    d.addTo = QStringLiteral("QTY");
    d.replaceChosen = true;
    d.countColumn = QStringLiteral("ITEM_NAME");
    d.stripAsForm = true;
    return d;
}

// Base classes initialise first, so TDocumentScreen receives declaration.doc before the
// declaration is moved into m_issue, whatever order the initialiser list is written in.
TIssueEntryScreen::TIssueEntryScreen(const QString& formName, TIssueEntryDecl declaration, QWidget* parent)
    : TDocumentScreen(formName, declaration.doc, parent), m_issue(std::move(declaration))
{
    TLineEditor* editor = LineEditor();
    editor->validate = [this] { validateLine(); };
    editor->itemPicked = [this] {
        if (m_issue.checkStock)
            RefreshStock();
    };
    // Clearing the item zeroes the shown stock, so a stale figure never sits beside an empty item.
    editor->itemCleared = [this] { LineEditor()->setStrip(kStock, 0); };
    editor->lineShown = [this](int row) {
        // The entry row offers a quantity of one.
        if (Lines()->Cells(kItemCode, row).trimmed().isEmpty() && LineEditor()->strip(kQty).toDouble() <= 0)
            LineEditor()->setStrip(kQty, 1);
    };
    // When the declared button is not found, no connection is made and a warehouse change just
    // does not refresh the panel's stock.
    if (auto* button = Control<TPopupBtn>(m_issue.stockWarehouseButton)) {
        connect(button, &TPopupBtn::picked, this, [this] {
            // Only while editing, because outside an edit the panel shows a saved line rather than
            // one being entered.
            if (Editing())
                RefreshStock();
        });
    }
    if (m_issue.print) {
        // Both buttons share one handler; only the preview flag differs.
        for (QPushButton* b : {bbtPrint, bbtPreview}) {
            b->show();
            const bool preview = b == bbtPreview;
            connect(b, &QPushButton::clicked, this, [this, preview] { Run([this, preview] { printSheet(preview); }); });
        }
    }
}

QVariant TIssueEntryScreen::InputValue(const QString& column)
{
    // A column with an input field gives the value as typed; otherwise the current record's stored
    // value is used.
    const TBuiltField* f = InputFields().byColumn(column);
    return f ? InputFields().value(*f) : Value(column);
}

QString TIssueEntryScreen::DocumentDate()
{
    return InputValue(m_issue.dateColumn).toString();
}

// The item's stock in the issuing warehouse in the month of the document
// date (of today while the date is incomplete).
double TIssueEntryScreen::stockOnDate(const QString& item)
{
    const QString strg = InputValue(m_issue.stockWarehouse).toString().trimmed();
    // No item or no warehouse gives 0 without querying.
    if (item.isEmpty() || strg.isEmpty())
        return 0;
    QString date = DocumentDate();
    // A half-typed date is not a valid ISO date, so the system date is used instead.
    if (!QDate::fromString(date, Qt::ISODate).isValid())
        date = GetSystemDate();
    return GetStockQty(Db(), strg, item, date);
}

void TIssueEntryScreen::RefreshStock()
{
    TLineEditor* editor = LineEditor();
    editor->setStrip(kStock, stockOnDate(editor->strip(kItemCode).toString().trimmed()));
}

// What the lines may take of the item: the stock, and, while a posted
// document is edited in the warehouse it was posted from, what it took
// there (the save gives that back before posting again).
double TIssueEntryScreen::availableStock(const QString& item)
{
    double stock = stockOnDate(item);
    // Example: stock 3, and the edited document took 5 of the item from this same warehouse, so 8
    // is available, because the save gives the 5 back before posting again. If the warehouse was
    // changed, only 3 is available.
    if (m_issue.repostsOnEdit && EditState == esEdit
        && InputValue(m_issue.stockWarehouse).toString().trimmed() == m_postedWarehouse)
        stock += m_postedQty.value(item);
    return stock;
}

// Refused above the stock, with that line chosen (when given).
void TIssueEntryScreen::refuseOverdraw(bool over, int line)
{
    if (!over)
        return;
    // -1 leaves the grid's chosen row as it is.
    if (line >= 0)
        Lines()->setRow(line);
    // Refuse raises the abort that stops the calling validation, with focus put on the quantity
    // field.
    Refuse(m_issue.stockMessage, Control(m_issue.quantityField));
}

// The quantity: above 0, within the stock, and, merged into the line of
// the same item, the line's sum within the stock too.
void TIssueEntryScreen::validateLine()
{
    TLineEditor* editor = LineEditor();
    const double qty = editor->strip(kQty).toDouble();
    if (qty <= 0)
        Refuse(QStringLiteral("수량을 반드시 입력하세요"), Control(m_issue.quantityField));
    if (!m_issue.checkStock)
        return;
    const QString item = editor->strip(kItemCode).toString().trimmed();
    const double stock = availableStock(item);
    // The quantity alone first: qty 4 against stock 3 compares 400000 > 300000 and is refused.
    refuseOverdraw(scaled(qty) > scaled(stock), -1);
    const int row = Lines()->Row();
    // On a row that already holds an item, only the quantity alone is checked. The merged sum is
    // checked only when the quantity is typed on the empty entry row.
    const bool onLine = row >= 0 && !Lines()->Cells(kItemCode, row).trimmed().isEmpty();
    if (onLine)
        return;
    const int same = editor->lineOf(item);
    // Example: a line of the item already has 2, 2 more is typed and the stock is 3, so 4 > 3 is
    // refused with that existing line chosen.
    refuseOverdraw(same >= 0 && scaled(Lines()->Number(kQty, same) + qty) > scaled(stock), same);
}

// At saving, each item's lines together within the stock of the warehouse
// as it then stands; the first line of an item above it is chosen.
void TIssueEntryScreen::validateStock()
{
    if (!m_issue.checkStock)
        return;
    QHash<QString, double> wanted;
    // firstLines keeps the items in grid order, because QHash iteration order is unspecified. The
    // refusal therefore chooses the earliest line of the first item over the limit.
    QList<QPair<QString, int>> firstLines;
    for (int r = 0; r < Lines()->RowCount(); ++r) {
        const QString item = Lines()->Cells(kItemCode, r).trimmed();
        if (item.isEmpty())
            continue;
        if (!wanted.contains(item))
            firstLines.append({item, r});
        wanted[item] += Lines()->Number(kQty, r);
    }
    // Each item is checked once against the stock queried now, because the warehouse or date may
    // have changed since its lines were entered.
    for (const auto& [item, line] : firstLines)
        refuseOverdraw(scaled(wanted.value(item)) > scaled(availableStock(item)), line);
}

QString TIssueEntryScreen::DrawNumber(const QString& kind)
{
    // The document date with its dashes removed, cut to six characters: yyyy-MM-dd becomes yyyyMM,
    // the month the number is drawn for.
    const QString number = db::procedures::getAdminNo(Db(), kind, QString(DocumentDate()).remove(QLatin1Char('-')).left(6));
    if (number.startsWith(QStringLiteral("ERR")))
        Refuse(number);
    return number.trimmed();
}

void TIssueEntryScreen::RequirePosted(const QString& oChk)
{
    if (!db::procedures::succeeded(oChk))
        Refuse(oChk);
}

void TIssueEntryScreen::OnValidateDocument()
{
    QString message;
    // A CheckDayClose result of 1 refuses the save, with focus on the date field when the screen
    // has one for dateColumn.
    if (m_issue.checkDayClose && CheckDayClose(Db(), DocumentDate(), message) == 1)
        Refuse(message, InputFields().byColumn(m_issue.dateColumn) ? InputFields().byColumn(m_issue.dateColumn)->control : nullptr);
    // Stock is checked only after the day-closing check passes.
    validateStock();
}

void TIssueEntryScreen::OnNewRecord()
{
    SetValue(m_issue.dateColumn, GetSystemDate());
    LineEditor()->setStrip(kQty, 1);
    LineEditor()->setStrip(kStock, 0);
}

void TIssueEntryScreen::refuseConfirmed(bool deleting)
{
    // An empty refusal skips the confirmed check, but the screen's own OnChangeRefusal still runs.
    const QString refusal = deleting ? m_issue.confirmedDeleteRefusal : m_issue.confirmedEditRefusal;
    if (!refusal.isEmpty() && Value(QStringLiteral("APPR_GUBUN")).toString() == issues::Confirmed)
        Refuse(refusal);
    OnChangeRefusal(deleting);
}

void TIssueEntryScreen::glEdit()
{
    try {
        refuseConfirmed(false);
    } catch (const EAbort&) {
        // A refusal puts the screen back in browse and refreshes the enabled controls before
        // rethrowing, so the screen is not left half in edit mode.
        EditState = esBrowse;
        glEnabledCheck();
        throw;
    }
    // The lines shown are the document as last posted.
    m_postedWarehouse = Value(m_issue.stockWarehouse).toString().trimmed();
    m_postedQty.clear();
    for (const QVariantHash& line : LineEditor()->values())
        m_postedQty[line.value(kItemCode).toString().trimmed()] += line.value(kQty).toDouble();
    TDocumentScreen::glEdit();
}

void TIssueEntryScreen::glSave()
{
    TDocumentScreen::glSave();
    ShowLines();
}

void TIssueEntryScreen::OnBeforeDelete()
{
    refuseConfirmed(true);
}

bool TIssueEntryScreen::glOnKeyDown(QWidget* sender, QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // During an insert, Enter on the remark field adds the strip as a line and consumes the key
    // instead of passing it on.
    if (enter && EditState == esInsert && sender == Control(m_issue.remarkField)) {
        LineEditor()->addLine();
        return true;
    }
    return TDocumentScreen::glOnKeyDown(sender, event);
}

void TIssueEntryScreen::printSheet(bool preview)
{
    // Nothing is printed while editing or when the list is empty.
    if (Editing() || List()->IsEmpty())
        Abort();
    m_issue.print(CurrentRecord(), preview);
}
