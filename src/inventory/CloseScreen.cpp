/*
 * Lays out the closing screens on top of the entry form base. The month field and the two closing
 * buttons join the search strip, and two read-only grids fill the display panel. glSelect refills
 * the left grid from Periods, unticks every row and selects the first one, then calls
 * OnPeriodsShown and ShowItems, which fills the right grid from Items for the current row. Close
 * and Cancel are left to subclasses and run through Run after BeginButton. m_loading stops the
 * row-following connection from reloading the right grid while the left one is refilled.
 */
#include "inventory/CloseScreen.h"

#include "framework/support/Errors.h"
#include "framework/support/ScreenFields.h"
#include "toolkit/DateEdit.h"
#include "toolkit/GridSort.h"
#include "toolkit/RealGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Field name of the tick column; newGrid makes it a check column and glSelect resets it on every
// row.
const QString kTick = QStringLiteral("CHK");

// Every column but the tick one is read-only, and a display format is set only where one is
// declared.
TRealGrid* newGrid(QWidget* parent, const QString& name, const QList<TLineColumn>& columns)
{
    auto* grid = new TRealGrid(parent);
    grid->setObjectName(name);
    for (const TLineColumn& c : columns) {
        if (c.field == kTick) {
            grid->AddCheckColumn(c.title, c.field, c.width).setVisible(c.shown);
            continue;
        }
        TRealColumn col = grid->AddColumn(c.title, c.field, c.width).setVisible(c.shown).setReadOnly(true);
        if (!c.format.isEmpty())
            col.setDisplayFormat(c.format);
    }
    grid->setIndicatorWidth(36);
    grid->setFooterTitle(QStringLiteral("갯수"));
    return grid;
}

// Matches each hash key to a column name; keys without a column and null values are skipped, so
// those cells stay empty. For example, with {ITEM_CODE: 'A1', EXTRA: 3} only ITEM_CODE is written
// when EXTRA has no column. Number columns take the value as a double.
void fill(TRealGrid* grid, const QList<QVariantHash>& rows)
{
    grid->BeginUpdate();
    grid->Clear();
    for (const QVariantHash& values : rows) {
        const int row = grid->AddRow();
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            const int col = grid->ColumnIndex(it.key());
            if (col < 0 || it.value().isNull())
                continue;
            if (grid->Column(col).ColumnKind() == TRealColumn::Number)
                grid->setNumber(col, row, it.value().toDouble());
            else
                grid->setCells(col, row, it.value().toString());
        }
    }
    grid->EndUpdate();
}

} // namespace

TCloseScreen::TCloseScreen(const QString& formName, TCloseDecl declaration, QWidget* parent)
    : TfrmZOI010(formName, parent), m_decl(std::move(declaration))
{
    setWindowTitle(m_decl.caption);
    for (QWidget* w : {static_cast<QWidget*>(bbtAdd), static_cast<QWidget*>(bbtEdit), static_cast<QWidget*>(bbtDelete),
                       static_cast<QWidget*>(bbtSave), static_cast<QWidget*>(bbtCancel), static_cast<QWidget*>(panInput),
                       static_cast<QWidget*>(panMaster), static_cast<QWidget*>(sbtFirst), static_cast<QWidget*>(sbtPrior),
                       static_cast<QWidget*>(sbtNext), static_cast<QWidget*>(sbtLast)})
        w->hide();
    // build must run before the month text is set, since it creates medYYMM.
    build();
    // The month field starts with the first seven characters of the system date.
    medYYMM->setText(GetSystemDate().left(7));
}

void TCloseScreen::build()
{
    medYYMM = new TDateEdit(panSearch);
    medYYMM->setObjectName(QStringLiteral("medYYMM"));
    medYYMM->setMonthMode(true);
    medYYMM->setFixedWidth(70);
    bbEnd = new QPushButton(QStringLiteral("마감"), panSearch);
    bbEnd->setObjectName(QStringLiteral("bbEnd"));
    bbtEnd_Cancel = new QPushButton(QStringLiteral("마감취소"), panSearch);
    bbtEnd_Cancel->setObjectName(QStringLiteral("bbtEnd_Cancel"));
    for (QPushButton* b : {bbEnd, bbtEnd_Cancel}) {
        b->setFixedSize(80, 25);
        b->setAutoDefault(false);
    }
    // at counts insert positions, so the label, the month field, a 16-pixel gap and both buttons
    // go in that order ahead of what searchLayout already holds.
    int at = 0;
    searchLayout->insertWidget(at++, NewLabel(panSearch, QStringLiteral("lblYYMM"), m_decl.monthCaption));
    searchLayout->insertWidget(at++, medYYMM);
    searchLayout->insertSpacing(at++, 16);
    searchLayout->insertWidget(at++, bbEnd);
    searchLayout->insertWidget(at++, bbtEnd_Cancel);
    connect(bbEnd, &QPushButton::clicked, this, &TCloseScreen::bbEndClick);
    connect(bbtEnd_Cancel, &QPushButton::clicked, this, &TCloseScreen::bbtEnd_CancelClick);

    QList<TLineColumn> periods{TLineColumn(QStringLiteral("선택"), kTick, 40)};
    // When tickShown is false the tick column still exists but is hidden, so it is the first
    // column in either case.
    if (!m_decl.tickShown)
        periods.first().hidden();
    periods += m_decl.periodColumns;
    rgdEnd = newGrid(panDisplay, QStringLiteral("rgdEnd"), periods);
    rgdEnd->setFooterCount(1);
    // A visible tick column makes the left grid editable for ticking; otherwise the grid selects
    // whole rows.
    rgdEnd->setEditing(m_decl.tickShown);
    rgdEnd->setRowSelect(!m_decl.tickShown);
    rgdItem = newGrid(panDisplay, QStringLiteral("rgdItem"), m_decl.itemColumns);
    rgdItem->setRowSelect(true);
    // The row count goes under the first shown item column; with a hidden ITEM_CODE at index 0,
    // for example, it lands at column 1.
    for (int c = 0; c < m_decl.itemColumns.size(); ++c) {
        if (m_decl.itemColumns.at(c).shown) {
            rgdItem->setFooterCount(c);
            break;
        }
    }
    GridSort::attachTitleSort(rgdItem, GridSort::Variant::AscendingFirst);

    auto* grids = new QHBoxLayout;
    grids->setSpacing(2);
    grids->addWidget(rgdEnd, 2);
    grids->addWidget(rgdItem, 5);
    // Goes at the top of the display panel's layout with stretch 1; the left grid gets two parts
    // of the width and the right grid five.
    static_cast<QVBoxLayout*>(panDisplay->layout())->insertLayout(0, grids, 1);

    if (m_decl.itemsFollowRow) {
        // m_loading, set by glSelect while it refills and repositions the left grid, prevents a
        // reload on each row change.
        connect(rgdEnd, &TRealGrid::rowChanged, this, [this] {
            if (!m_loading)
                RunAction([this] { ShowItems(); });
        });
    } else {
        connect(rgdEnd, &TRealGrid::cellDoubleClicked, this, [this] { RunAction([this] { ShowItems(); }); });
    }
}

QString TCloseScreen::MonthText() const
{
    return medYYMM->Text();
}

QString TCloseScreen::MonthDigits() const
{
    return medYYMM->Digits();
}

void TCloseScreen::ShowItems()
{
    const int row = rgdEnd->Row();
    // With no current row (a negative index) the right grid is emptied instead of calling Items.
    fill(rgdItem, row >= 0 ? Items(row) : QList<QVariantHash>());
}

void TCloseScreen::SetBusy(bool busy)
{
    // bbtSearch is disabled too, so a new search cannot refill the grids while the work runs.
    for (QWidget* w : {static_cast<QWidget*>(bbEnd), static_cast<QWidget*>(bbtEnd_Cancel),
                       static_cast<QWidget*>(bbtSearch), static_cast<QWidget*>(medYYMM)})
        w->setEnabled(!busy);
}

void TCloseScreen::glSelect()
{
    TfrmZOI010::glSelect();
    m_loading = true;
    fill(rgdEnd, Periods(MonthDigits()));
    // Each refill resets every tick to "0", so a new search starts with nothing ticked.
    for (int r = 0; r < rgdEnd->RowCount(); ++r)
        rgdEnd->setCells(kTick, r, QStringLiteral("0"));
    if (rgdEnd->RowCount() > 0)
        rgdEnd->setRow(0);
    m_loading = false;
    // The record count is the number of periods, not of items.
    SetRecordCount(rgdEnd->RowCount());
    OnPeriodsShown();
    ShowItems();
    rgdEnd->setFocus(Qt::OtherFocusReason);
}

void TCloseScreen::glOnExitEvent(QWidget* sender)
{
    TfrmZOI010::glOnExitEvent(sender);
    // Only the month field gets the date-field handling when it is left.
    if (sender == medYYMM)
        LeaveDateField(sender);
}

void TCloseScreen::bbEndClick()
{
    Run([this] {
        BeginButton(bbEnd);
        Close();
    });
}

void TCloseScreen::bbtEnd_CancelClick()
{
    Run([this] {
        BeginButton(bbtEnd_Cancel);
        Cancel();
    });
}
