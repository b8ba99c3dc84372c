/*
 * Dialog for picking order lines to receive. DoSearch fills the upper grid with the order lines
 * that receipts::openOrderLines finds for the vendor, order date range and order number.
 * BitBtn1Click copies each ticked line once into the lower grid, starting with the quantity still
 * open. In the lower grid the quantity to receive and the tax class can be edited, and computeRow
 * keeps the stock-unit quantity, amount and VAT in step through the grid's edit signals.
 * BitBtn2Click drops ticked lower rows, and ChosenRows reads the lower grid back as one hash per
 * row keyed by field name; the column tables at the top lay out both grids and decide which fields
 * travel as numbers.
 */
#include "receiving/OCI011.h"

#include "database/Database.h"
#include "framework/support/ScreenFields.h"
#include "receiving/sql/Receipts.h"
#include "toolkit/DateEdit.h"
#include "toolkit/GridSort.h"
#include "toolkit/RealGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Field name of the tick column that addColumns puts first in both grids; DoSearch and
// BitBtn1Click write "0" into it for each new row, and Checked(0, r) reads it as column 0.
const QString kTick = QStringLiteral("CHK");
// Light grey background that the cell styler in buildGrids gives any row whose SOOBUL_YN is "N",
// in both grids.
const QColor kNotStocked(0xC0, 0xC0, 0xC0);

// One grid column: caption, field name, width, visibility and display format. A non-null format
// also marks the field as numeric: DoSearch and ChosenRows then move it as a double through
// setNumber/Number instead of as text, so adding or removing a format changes how the value
// travels.
struct GridColumn {
    const char* title;
    const char* field;
    int width;
    bool shown;
    const char* format;
};

// Upper grid columns, filled by field name from each row of receipts::openOrderLines; hidden
// columns such as ITEM_CODE, STRG_CODE and SOOBUL_YN are kept so that BitBtn1Click can copy them
// into the chosen line.
const GridColumn kOrderColumns[] = {
    {"발주일자", "ORDE_DATE", 80, true, nullptr},
    {"거래처코드", "C_CODE", 70, false, nullptr},
    {"거래처명", "C_CODE_NM", 120, true, nullptr},
    {"입고창고CD", "STRG_CODE", 50, false, nullptr},
    {"입고창고", "STRG_CODE_NM", 100, true, nullptr},
    {"발주넘버", "ORDE_NUM", 40, false, nullptr},
    {"발주번호", "ORDE_NO", 110, true, nullptr},
    {"순번", "ORDE_SEQ", 40, true, nullptr},
    {"품목코드", "ITEM_CODE", 70, false, nullptr},
    {"품 목 명", "ITEM_NAME", 160, true, nullptr},
    {"규    격", "ITEM_STANDARD1", 110, true, nullptr},
    {"과세구분", "TAX_GUBUN", 40, false, nullptr},
    {"수량", "QTY", 70, true, "#,##0.0"},
    {"기입고", "PUT_QTY", 70, true, "#,##0.0"},
    {"단위", "GUMAE_UNIT_NM", 40, true, nullptr},
    {"단  가", "COST_AMT", 90, true, "#,##0.0000"},
    {"금  액", "AMT", 100, true, "#,##0"},
    {"환산수량", "CHANGE_QTY", 50, false, "#,##0"},
    {"수불단위", "SOOBUL_UNIT_NM", 40, false, nullptr},
    {"수불관리여부", "SOOBUL_YN", 30, false, nullptr},
};

// Lower grid columns, which are also the keys ChosenRows returns, less QTY and PUT_QTY_BEFORE; a
// field added here carries a value only if BitBtn1Click or computeRow fills it.
const GridColumn kChosenColumns[] = {
    {"발주번호", "ORDE_NO", 110, false, nullptr},
    {"발주순번", "ORDE_SEQ", 40, false, nullptr},
    {"품목코드", "ITEM_CODE", 70, false, nullptr},
    {"품 목 명", "ITEM_NAME", 160, true, nullptr},
    {"규    격", "ITEM_STANDARD1", 110, true, nullptr},
    {"발주", "QTY", 70, true, "#,##0.0"},
    {"기입고", "PUT_QTY_BEFORE", 70, true, "#,##0.0"},
    {"입고", "ORDE_QTY", 70, true, "#,##0.0"},
    {"단위", "GUMAE_UNIT_NM", 40, true, nullptr},
    {"환산", "CHANGE_QTY", 50, true, "#,##0"},
    {"정입고", "PUT_QTY", 70, true, "#,##0.0"},
    {"단위", "SOOBUL_UNIT_NM", 40, true, nullptr},
    {"단  가", "COST_AMT", 90, true, "#,##0.0000"},
    {"금  액", "AMT", 100, true, "#,##0"},
    {"과세구분", "TAX_GUBUN", 80, true, nullptr},
    {"부가세액", "TAX_AMT", 90, true, "#,##0"},
    {"입고창고CD", "STRG_CODE", 50, false, nullptr},
    {"입고창고", "STRG_CODE_NM", 100, false, nullptr},
    {"수불관리여부", "SOOBUL_YN", 30, false, nullptr},
};

// Takes the array by reference so N is deduced and one helper serves both column tables. The tick
// column goes first, hence index 0 in Checked; every data column is made read-only, and buildGrids
// reopens only the ones the user may edit.
template <size_t N>
void addColumns(TRealGrid* grid, const GridColumn (&columns)[N])
{
    grid->AddCheckColumn(QStringLiteral("선택"), kTick, 40);
    for (const GridColumn& c : columns) {
        TRealColumn col = grid->AddColumn(QString::fromUtf8(c.title), QString::fromLatin1(c.field), c.width)
                              .setVisible(c.shown)
                              .setReadOnly(true);
        if (c.format)
            col.setDisplayFormat(QString::fromLatin1(c.format));
    }
}

} // namespace

TfrmOCI011::TfrmOCI011(QWidget* parent)
    : TfrmZOH010(QStringLiteral("frmOCI011"), parent)
{
    setWindowTitle(QStringLiteral("구매발주 내역 조회"));
    resize(1100, 640);

    edtC_CODE = NewDisplay(panSearch, QStringLiteral("edtC_CODE"), 70);
    edtC_CODE_NM = NewDisplay(panSearch, QStringLiteral("edtC_CODE_NM"), 130);
    medORDE_DATE_S = new TDateEdit(panSearch);
    medORDE_DATE_S->setObjectName(QStringLiteral("medORDE_DATE_S"));
    medORDE_DATE_E = new TDateEdit(panSearch);
    medORDE_DATE_E->setObjectName(QStringLiteral("medORDE_DATE_E"));
    edtORDE_NO = new QLineEdit(panSearch);
    edtORDE_NO->setObjectName(QStringLiteral("edtORDE_NO"));
    edtORDE_NO->setMaxLength(15);
    edtORDE_NO->setFixedWidth(110);
    // Search widgets are inserted from position 0 upward, so they come before whatever
    // searchLayout already holds; each insertSpacing takes an index too, which is why it also
    // advances at.
    int at = 0;
    searchLayout->insertWidget(at++, NewLabel(panSearch, QStringLiteral("lblC_CODE"), QStringLiteral("거 래 처")));
    searchLayout->insertWidget(at++, edtC_CODE);
    searchLayout->insertWidget(at++, edtC_CODE_NM);
    searchLayout->insertSpacing(at++, 12);
    searchLayout->insertWidget(at++, NewLabel(panSearch, QStringLiteral("lblORDE_DATE"), QStringLiteral("발주기간")));
    searchLayout->insertWidget(at++, medORDE_DATE_S);
    searchLayout->insertWidget(at++, NewLabel(panSearch, QStringLiteral("lblTilde"), QStringLiteral("~")));
    searchLayout->insertWidget(at++, medORDE_DATE_E);
    searchLayout->insertSpacing(at++, 12);
    searchLayout->insertWidget(at++, NewLabel(panSearch, QStringLiteral("lblORDE_NO"), QStringLiteral("발주번호")));
    searchLayout->insertWidget(at++, edtORDE_NO);

    buildGrids();

    // The current month up to today.
    const QString today = GetSystemDate();
    // The leading seven characters of today's text, the year and month, with -01 appended give the
    // start of the period.
    medORDE_DATE_S->setText(today.left(7) + QStringLiteral("-01"));
    medORDE_DATE_E->setText(today);
}

void TfrmOCI011::buildGrids()
{
    rgdOrde = new TRealGrid(panMain);
    rgdOrde->setObjectName(QStringLiteral("rgdOrde"));
    addColumns(rgdOrde, kOrderColumns);
    // Editing stays on although every data column is read-only, so in the upper list only the
    // ticks can be changed.
    rgdOrde->setEditing(true);
    rgdOrde->setRowSelect(false);
    rgdOrde->setFooterCount(0);
    GridSort::attachTitleSort(rgdOrde, GridSort::Variant::AscendingFirst);

    rgdInsp = new TRealGrid(panMain);
    rgdInsp->setObjectName(QStringLiteral("rgdInsp"));
    addColumns(rgdInsp, kChosenColumns);
    // In the lower list only the quantity to receive, shown in yellow, and the tax class, limited
    // to the same two values as cbTAX_GUBUN, are editable.
    rgdInsp->Column(QStringLiteral("ORDE_QTY")).setReadOnly(false).setColor(QColor(255, 255, 128));
    rgdInsp->Column(QStringLiteral("TAX_GUBUN"))
        .setReadOnly(false)
        .setPickList({receipts::Taxable, receipts::TaxFree});
    rgdInsp->setEditing(true);
    rgdInsp->setRowSelect(false);
    // Both signals recompute the whole row, so a change to either ORDE_QTY or TAX_GUBUN refreshes
    // PUT_QTY, AMT and TAX_AMT.
    connect(rgdInsp, &TRealGrid::cellEdited, this, [this](int, int row) { computeRow(row); });
    connect(rgdInsp, &TRealGrid::rowPosted, this, [this](int row) { computeRow(row); });

    for (TRealGrid* grid : {rgdOrde, rgdInsp}) {
        // Each styler captures its own grid, so the colour follows that grid's SOOBUL_YN cell;
        // trimming lets a padded "N " match as well.
        grid->setCellStyler([grid](int, int row, TCellStyle& style) {
            if (grid->Cells(QStringLiteral("SOOBUL_YN"), row).trimmed() == QLatin1String("N"))
                style.background = kNotStocked;
        });
    }

    cbTAX_GUBUN = new QComboBox(panMain);
    cbTAX_GUBUN->setObjectName(QStringLiteral("cbTAX_GUBUN"));
    cbTAX_GUBUN->addItems({receipts::Taxable, receipts::TaxFree});
    BitBtn1 = new QPushButton(QStringLiteral("입고 품목으로 선택"), panMain);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("입고 품목에서 제외"), panMain);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmOCI011::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmOCI011::BitBtn2Click);

    auto* bar = new QHBoxLayout;
    bar->addWidget(NewLabel(panMain, QStringLiteral("lblInsp"), QStringLiteral("[ 입고 품목 리스트 ]")));
    bar->addStretch(1);
    bar->addWidget(NewLabel(panMain, QStringLiteral("lblTAX_GUBUN"), QStringLiteral("과세구분")));
    bar->addWidget(cbTAX_GUBUN);
    bar->addWidget(BitBtn1);
    bar->addWidget(BitBtn2);

    auto* body = new QVBoxLayout(panMain);
    body->setContentsMargins(4, 4, 4, 4);
    body->addWidget(rgdOrde, 1);
    body->addLayout(bar);
    body->addWidget(rgdInsp, 1);
}

void TfrmOCI011::SetVendor(const QString& code, const QString& name)
{
    // The code is trimmed before it becomes the C_CODE search value; the name is shown unchanged.
    edtC_CODE->setText(code.trimmed());
    edtC_CODE_NM->setText(name);
}

void TfrmOCI011::DoSearch()
{
    TfrmZOH010::DoSearch();
    const QString today = GetSystemDate();
    for (TDateEdit* date : {medORDE_DATE_S, medORDE_DATE_E}) {
        // A date that is not eight digits or not a real calendar day is replaced with today
        // instead of failing the search, so a cleared field searches from or up to today.
        if (date->Digits().size() != 8 || !date->isValidDate())
            date->setText(today);
    }
    // The old rows are cleared before the query, so an empty result leaves an empty list.
    rgdOrde->Clear();
    // The four search values are passed by name; any further filtering of the lines is left to
    // openOrderLines.
    const QList<QVariantHash> rows = receipts::openOrderLines(
        db::dbsDB(), {{QStringLiteral("ORDE_DATE_S"), medORDE_DATE_S->Text()},
                      {QStringLiteral("ORDE_DATE_E"), medORDE_DATE_E->Text()},
                      {QStringLiteral("C_CODE"), edtC_CODE->text()},
                      {QStringLiteral("ORDE_NO"), edtORDE_NO->text()}});
    rgdOrde->BeginUpdate();
    for (const QVariantHash& values : rows) {
        const int row = rgdOrde->AddRow();
        rgdOrde->setCells(kTick, row, QStringLiteral("0"));
        for (const GridColumn& c : kOrderColumns) {
            const QString field = QString::fromLatin1(c.field);
            // Formatted columns take the value as a double, where a missing field gives 0; the
            // others take it as text, where a missing field gives an empty cell.
            if (c.format)
                rgdOrde->setNumber(field, row, values.value(field).toDouble());
            else
                rgdOrde->setCells(field, row, values.value(field).toString());
        }
    }
    rgdOrde->EndUpdate();
}

// Linear search of the lower list by order number and sequence, compared as exact text; both
// values are copied from rgdOrde cells, so they match in form. Returns -1 when the line has not
// been chosen yet.
int TfrmOCI011::chosenRowOf(const QString& ordeNo, const QString& ordeSeq) const
{
    for (int r = 0; r < rgdInsp->RowCount(); ++r) {
        if (rgdInsp->Cells(QStringLiteral("ORDE_NO"), r) == ordeNo && rgdInsp->Cells(QStringLiteral("ORDE_SEQ"), r) == ordeSeq)
            return r;
    }
    return -1;
}

// Each ticked order line once into the lower list, to receive what is
// still open; one chosen already is only selected.
void TfrmOCI011::BitBtn1Click()
{
    // Pending edits are committed first, so a tick just clicked in the upper list counts and a
    // quantity still being typed below is kept.
    rgdOrde->EndEdit();
    rgdInsp->EndEdit();
    for (int r = 0; r < rgdOrde->RowCount(); ++r) {
        if (!rgdOrde->Checked(0, r))
            continue;
        const QString ordeNo = rgdOrde->Cells(QStringLiteral("ORDE_NO"), r);
        const QString ordeSeq = rgdOrde->Cells(QStringLiteral("ORDE_SEQ"), r);
        const int found = chosenRowOf(ordeNo, ordeSeq);
        // An order line already in the lower list is only made current, so its edited quantity and
        // tax class are not overwritten.
        if (found >= 0) {
            rgdInsp->setRow(found);
            continue;
        }
        const int row = rgdInsp->AddRow();
        rgdInsp->setCells(kTick, row, QStringLiteral("0"));
        for (const char* f : {"ORDE_NO", "ORDE_SEQ", "ITEM_CODE", "ITEM_NAME", "ITEM_STANDARD1", "GUMAE_UNIT_NM",
                              "SOOBUL_UNIT_NM", "STRG_CODE", "STRG_CODE_NM", "SOOBUL_YN"})
            rgdInsp->setCells(QString::fromLatin1(f), row, rgdOrde->Cells(QString::fromLatin1(f), r));
        const double qty = rgdOrde->Number(QStringLiteral("QTY"), r);
        const double received = rgdOrde->Number(QStringLiteral("PUT_QTY"), r);
        rgdInsp->setNumber(QStringLiteral("QTY"), row, qty);
        rgdInsp->setNumber(QStringLiteral("PUT_QTY_BEFORE"), row, received);
        // The quantity to receive starts as what is still open: ordered 100 with 30 already
        // received gives 70.
        rgdInsp->setNumber(QStringLiteral("ORDE_QTY"), row, qty - received);
        rgdInsp->setNumber(QStringLiteral("CHANGE_QTY"), row, rgdOrde->Number(QStringLiteral("CHANGE_QTY"), r));
        rgdInsp->setNumber(QStringLiteral("COST_AMT"), row, rgdOrde->Number(QStringLiteral("COST_AMT"), r));
        // The tax class is taken from the combo at the moment of choosing; changing the combo
        // later leaves rows already chosen as they are.
        rgdInsp->setCells(QStringLiteral("TAX_GUBUN"), row, cbTAX_GUBUN->currentText());
        // Fills the derived columns of the new row right away.
        computeRow(row);
    }
}

void TfrmOCI011::BitBtn2Click()
{
    rgdInsp->EndEdit();
    // Walks bottom-up so that deleting a row does not shift rows still to be checked; the ticks
    // read here are those of the lower list, not the upper one.
    for (int r = rgdInsp->RowCount() - 1; r >= 0; --r) {
        if (rgdInsp->Checked(0, r))
            rgdInsp->DeleteRow(r);
    }
}

// The stock-unit quantity, amount and VAT follow the quantity to receive
// and the tax class.
void TfrmOCI011::computeRow(int row)
{
    // Row indexes outside the lower grid are ignored.
    if (row < 0 || row >= rgdInsp->RowCount())
        return;
    const double qty = rgdInsp->Number(QStringLiteral("ORDE_QTY"), row);
    const double amount = qty * rgdInsp->Number(QStringLiteral("COST_AMT"), row);
    // Example: receiving 70 with CHANGE_QTY 12 gives PUT_QTY 840 in stock units; at COST_AMT 1,500
    // the amount is 105,000, and TAX_AMT is receipts::vatOf of that amount for the row's tax
    // class.
    rgdInsp->setNumber(QStringLiteral("PUT_QTY"), row, qty * rgdInsp->Number(QStringLiteral("CHANGE_QTY"), row));
    rgdInsp->setNumber(QStringLiteral("AMT"), row, amount);
    rgdInsp->setNumber(QStringLiteral("TAX_AMT"), row, receipts::vatOf(amount, rgdInsp->Cells(QStringLiteral("TAX_GUBUN"), row)));
}

QList<QVariantHash> TfrmOCI011::ChosenRows() const
{
    // Commits an open edit so the last typed quantity is included; the grid is reached through a
    // pointer, so this is allowed in a const method.
    rgdInsp->EndEdit();
    QList<QVariantHash> rows;
    // Every lower row is returned whether it is ticked or not; the tick only serves BitBtn2Click.
    for (int r = 0; r < rgdInsp->RowCount(); ++r) {
        QVariantHash values;
        for (const GridColumn& c : kChosenColumns) {
            const QString field = QString::fromLatin1(c.field);
            values.insert(field, c.format ? QVariant(rgdInsp->Number(field, r)) : QVariant(rgdInsp->Cells(field, r)));
        }
        // The ordered and previously received quantities are dropped, leaving only the receiving
        // line fields listed in the header.
        values.remove(QStringLiteral("QTY"));
        values.remove(QStringLiteral("PUT_QTY_BEFORE"));
        rows << values;
    }
    return rows;
}
