/*
 * Manages item quotation rows (estimate date, sequence, item, chosen vendor and confirmed price)
 * in a single editable grid on the ZOI010 frame. Three tabs drive it: search lists stored
 * quotations by date range and item, create lists the items to price at a chosen base date with a
 * zero price, and apply hands the vendor and price of ticked, saved rows to request lines. glSave
 * inserts or updates the ticked rows and glDelete removes them, each in one transaction; a row
 * without a sequence exists only in the grid. A vendor name typed in the grid is resolved through
 * a hidden edit and the popup button, whose pick writes into the row held in m_vendorRow.
 */
#include "requests/OAI030.h"

#include "common/Messages.h"
#include "common/PopupBtn.h"
#include "common/Reference.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "framework/support/Errors.h"
#include "framework/support/GridColumns.h"
#include "framework/support/LookupFields.h"
#include "framework/support/ScreenFields.h"
#include "requests/sql/Quotations.h"
#include "toolkit/DateEdit.h"
#include "toolkit/GridSort.h"
#include "toolkit/RealGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Grid columns are addressed by these names; the tick column is also column 0, which tickedRows
// and tickAll use by index.
const QString kTick = QStringLiteral("CHK");
const QString kDate = QStringLiteral("ESTI_DATE");
const QString kApplied = QStringLiteral("APPL_DATE");
const QString kSeq = QStringLiteral("ESTI_SEQ");
const QString kItem = QStringLiteral("ITEM_CODE");
const QString kVendor = QStringLiteral("FIXE_C_CODE");
const QString kVendorName = QStringLiteral("FIXE_C_NAME");
const QString kCost = QStringLiteral("FIXE_COST");

// After the tick box "선택".
const QList<TLineColumn> kColumns = {
    TLineColumn(QStringLiteral("견적일자"), QStringLiteral("ESTI_DATE"), 80),
    // Shown only: the date is stamped when the price is applied.
    TLineColumn(QStringLiteral("적용일자"), QStringLiteral("APPL_DATE"), 80),
    TLineColumn(QStringLiteral("순번"), QStringLiteral("ESTI_SEQ"), 40).hidden(),
    TLineColumn(QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 70).hidden(),
    TLineColumn(QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), 180),
    TLineColumn(QStringLiteral("규    격"), QStringLiteral("ITEM_STANDARD1"), 130),
    TLineColumn(QStringLiteral("수량"), QStringLiteral("QTY"), 80).number(QStringLiteral("#,##0.0")),
    TLineColumn(QStringLiteral("단위"), QStringLiteral("GUMAE_UNIT_NM"), 50),
    TLineColumn(QStringLiteral("Min예상금액"), QStringLiteral("MIN_AMT"), 100).number(QStringLiteral("#,##0.0000")),
    TLineColumn(QStringLiteral("Max예상금액"), QStringLiteral("MAX_AMT"), 100).number(QStringLiteral("#,##0.0000")),
    TLineColumn(QStringLiteral("거래처CD"), QStringLiteral("FIXE_C_CODE"), 70).hidden().inGrid(),
    TLineColumn(QStringLiteral("거래처명"), QStringLiteral("FIXE_C_NAME"), 150).inGrid(),
    TLineColumn(QStringLiteral("확정단가"), QStringLiteral("FIXE_COST"), 90).number(QStringLiteral("#,##0")).inGrid(),
};

const QStringList kItemWidths{QStringLiteral("10"), QStringLiteral("40"), QStringLiteral("30"), QStringLiteral("6")};
const QStringList kVendorWidths{QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("14"), QStringLiteral("10")};

QPushButton* newButton(QWidget* parent, const char* name, const QString& text, int width = 80)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedSize(width, 25);
    b->setAutoDefault(false);
    return b;
}

TDateEdit* newDate(QWidget* parent, const char* name)
{
    auto* d = new TDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setFixedWidth(90);
    return d;
}

} // namespace

TfrmOAI030::TfrmOAI030(QWidget* parent)
    : TfrmZOI010(QStringLiteral("frmOAI030"), parent)
{
    setWindowTitle(QStringLiteral("견적서 관리"));
    // The list fills the screen: no header, no input panel, no prints; the
    // export sits where the preview was.
    for (QWidget* w : {static_cast<QWidget*>(panInput), static_cast<QWidget*>(panMaster),
                       static_cast<QWidget*>(bbtPreview), static_cast<QWidget*>(bbtPrint)})
        w->hide();
    bbtExcel->show();
    connect(bbtExcel, &QPushButton::clicked, this, &TfrmOAI030::bbtExcelClick);

    buildSearch();
    buildGrid();
    // All three dates start at the system date, so searching and creating work without typing one.
    const QString today = GetSystemDate();
    for (TDateEdit* d : {medESTI_DATE_S, medESTI_DATE_E, medESTI_DATE})
        d->setText(today);
    glEnabledCheck();
}

void TfrmOAI030::buildSearch()
{
    // 78 pixels leave room for the 70-pixel tab widget.
    panSearch->setFixedHeight(78);
    pgcSearch = new QTabWidget(panSearch);
    pgcSearch->setObjectName(QStringLiteral("pgcSearch"));
    pgcSearch->setFixedHeight(70);

    auto* search = new QWidget;
    search->setObjectName(QStringLiteral("tshSearch"));
    auto* s = new QHBoxLayout(search);
    s->setContentsMargins(6, 2, 6, 2);
    medESTI_DATE_S = newDate(search, "medESTI_DATE_S");
    medESTI_DATE_E = newDate(search, "medESTI_DATE_E");
    edtITEM_NAME = new QLineEdit(search);
    edtITEM_NAME->setObjectName(QStringLiteral("edtITEM_NAME"));
    edtITEM_NAME->setMaxLength(40);
    edtITEM_NAME->setFixedWidth(160);
    pbtnITEM_CODE = new TPopupBtn(search);
    pbtnITEM_CODE->setObjectName(QStringLiteral("pbtnITEM_CODE"));
    edtITEM_CODE = new QLineEdit(search);
    edtITEM_CODE->setObjectName(QStringLiteral("edtITEM_CODE"));
    edtITEM_CODE->setReadOnly(true);
    edtITEM_CODE->setFocusPolicy(Qt::NoFocus);
    edtITEM_CODE->setFixedWidth(70);
    // The item lookup searches by the typed name; a pick fills the read-only code that glSelect
    // filters on, and bindName ties the three widgets together for lookupfields' enter and leave
    // handling.
    pbtnITEM_CODE->setLookup(requests::quotationItemLookup(), edtITEM_NAME, kItemWidths);
    pbtnITEM_CODE->fillOnPick(edtITEM_CODE, edtITEM_NAME);
    lookupfields::bindName(edtITEM_NAME, pbtnITEM_CODE, edtITEM_CODE);
    s->addWidget(NewLabel(search, QStringLiteral("lblESTI_DATE_S"), QStringLiteral("견적일자")));
    s->addWidget(medESTI_DATE_S);
    s->addWidget(NewLabel(search, QStringLiteral("lblESTI_DATE_E"), QStringLiteral("~")));
    s->addWidget(medESTI_DATE_E);
    s->addSpacing(12);
    s->addWidget(NewLabel(search, QStringLiteral("lblITEM_NAME"), QStringLiteral("품목코드")));
    s->addWidget(edtITEM_NAME);
    s->addWidget(pbtnITEM_CODE);
    s->addWidget(edtITEM_CODE);
    s->addStretch(1);
    pgcSearch->addTab(search, QStringLiteral("견적자료 조회"));

    auto* create = new QWidget;
    create->setObjectName(QStringLiteral("tshCreate"));
    auto* c = new QHBoxLayout(create);
    c->setContentsMargins(6, 2, 6, 2);
    medESTI_DATE = newDate(create, "medESTI_DATE");
    btnItemSearch = newButton(create, "btnItemSearch", QStringLiteral("품목조회"));
    c->addWidget(NewLabel(create, QStringLiteral("lblESTI_DATE"), QStringLiteral("견적기준일")));
    c->addWidget(medESTI_DATE);
    c->addSpacing(12);
    c->addWidget(btnItemSearch);
    c->addStretch(1);
    pgcSearch->addTab(create, QStringLiteral("견적자료 생성"));

    auto* apply = new QWidget;
    apply->setObjectName(QStringLiteral("tshApply"));
    auto* a = new QHBoxLayout(apply);
    a->setContentsMargins(6, 2, 6, 2);
    btnApply = newButton(apply, "btnApply", QStringLiteral("단가적용"));
    a->addWidget(btnApply);
    a->addStretch(1);
    pgcSearch->addTab(apply, QStringLiteral("견적단가 적용"));

    btnAllCheck = newButton(panSearch, "btnAllCheck", QStringLiteral("전체선택"));
    btnAllCancel = newButton(panSearch, "btnAllCancel", QStringLiteral("선택취소"));
    // The vendor of the selected row, also found by typing its name in the grid.
    pbtnC_CODE = new TPopupBtn(panSearch);
    pbtnC_CODE->setObjectName(QStringLiteral("pbtnC_CODE"));
    pbtnC_CODE->setToolTip(QStringLiteral("거래처"));
    m_vendorName = new QLineEdit(panSearch);
    m_vendorName->setObjectName(QStringLiteral("edtC_NAME"));
    // The hidden edit only carries the name for the lookup to search.
    m_vendorName->hide();
    pbtnC_CODE->setLookup(reference::vendorByName(reference::VendorScope::InUse), m_vendorName, kVendorWidths);
    // A pick writes code and name into the row recorded in m_vendorRow; the bounds check ignores a
    // row that is no longer in the grid.
    pbtnC_CODE->onPicked([this](const QStringList& v) {
        if (m_vendorRow < 0 || m_vendorRow >= rgdOA020MS->RowCount())
            return;
        rgdOA020MS->setCells(kVendor, m_vendorRow, v.value(0).trimmed());
        rgdOA020MS->setCells(kVendorName, m_vendorRow, v.value(1).trimmed());
    });

    // Inserted ahead of what searchLayout already holds: the tabs, the two tick buttons, then the
    // vendor label and button.
    searchLayout->insertWidget(0, pgcSearch);
    searchLayout->insertSpacing(1, 8);
    searchLayout->insertWidget(2, btnAllCheck);
    searchLayout->insertWidget(3, btnAllCancel);
    searchLayout->insertSpacing(4, 8);
    searchLayout->insertWidget(5, NewLabel(panSearch, QStringLiteral("lblC_CODE"), QStringLiteral("거래처")));
    searchLayout->insertWidget(6, pbtnC_CODE);

    connect(btnItemSearch, &QPushButton::clicked, this, &TfrmOAI030::btnItemSearchClick);
    connect(btnApply, &QPushButton::clicked, this, &TfrmOAI030::btnApplyClick);
    connect(btnAllCheck, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(btnAllCancel, &QPushButton::clicked, this, [this] { tickAll(false); });
    // Pressing the button records the current row and clears the hidden name, so a lookup from the
    // button starts with no name for that row.
    connect(pbtnC_CODE, &QAbstractButton::pressed, this, [this] {
        m_vendorRow = rgdOA020MS->Row();
        m_vendorName->clear();
    });
}

void TfrmOAI030::buildGrid()
{
    // Prepending the tick column makes it column 0 and shifts kColumns by one.
    rgdOA020MS = gridcolumns::newGrid(panDisplay, QStringLiteral("rgdOA020MS"),
                                      QList<TLineColumn>{TLineColumn(QStringLiteral("선택"), kTick, 40).checkBox()} + kColumns);
    rgdOA020MS->setEditing(true);
    rgdOA020MS->setRowSelect(false);
    rgdOA020MS->setFooterCount(0);
    // Rows with a non-zero confirmed price get the button colour, the rest stay white.
    rgdOA020MS->setCellStyler([this](int, int row, TCellStyle& style) {
        style.background = rgdOA020MS->Number(kCost, row) != 0 ? palette().color(QPalette::Button) : QColor(Qt::white);
    });
    GridSort::attachTitleSort(rgdOA020MS, GridSort::Variant::AscendingFirst);
    // An emptied price cell is set back to "0", so Number reads zero and later saves get a number,
    // not a blank.
    connect(rgdOA020MS, &TRealGrid::cellEdited, this, [this](int col, int row, const QString&, const QString& text) {
        // The lookup may show its window: not while the grid is still
        // taking the cell's text.
        if (col == rgdOA020MS->ColumnIndex(kVendorName))
            QTimer::singleShot(0, this, [this, row] { Run([this, row] { vendorNameEdited(row); }); });
        else if (col == rgdOA020MS->ColumnIndex(kCost) && text.trimmed().isEmpty())
            rgdOA020MS->setCells(kCost, row, QStringLiteral("0"));
    });
    static_cast<QVBoxLayout*>(panDisplay->layout())->addWidget(rgdOA020MS);
}

// ---------------------------------------------------------------- rows

QList<int> TfrmOAI030::tickedRows() const
{
    // Rows come out in ascending grid order, which glDelete relies on when it deletes from the
    // end.
    QList<int> rows;
    for (int r = 0; r < rgdOA020MS->RowCount(); ++r)
        if (rgdOA020MS->Checked(0, r))
            rows << r;
    return rows;
}

QVariantHash TfrmOAI030::rowValues(int row) const
{
    QVariantHash v;
    // Eight columns, keyed by column name, each as trimmed text; ESTI_SEQ is empty for a row that
    // is not stored.
    for (const char* f : {"ESTI_DATE", "ESTI_SEQ", "ITEM_CODE", "QTY", "MIN_AMT", "MAX_AMT", "FIXE_C_CODE", "FIXE_COST"})
        v.insert(QString::fromLatin1(f), rgdOA020MS->Cells(QString::fromLatin1(f), row).trimmed());
    return v;
}

// A row that is stored as the grid shows it: read from the table, or saved
// since, and not changed afterwards.
bool TfrmOAI030::isSaved(int row)
{
    // Without a sequence the row has never been stored.
    const QString seq = rgdOA020MS->Cells(kSeq, row).trimmed();
    if (seq.isEmpty())
        return false;
    // Item, vendor and price are compared with the stored row; prices within 0.000005 count as
    // equal, so 1200 and 1200.000001 match.
    const requests::StoredQuotation s =
        requests::storedQuotation(Db(), rgdOA020MS->Cells(kDate, row), seq.toInt());
    return s.found && s.itemCode == rgdOA020MS->Cells(kItem, row).trimmed()
        && s.vendor == rgdOA020MS->Cells(kVendor, row).trimmed()
        && std::abs(s.cost - rgdOA020MS->Number(kCost, row)) < 0.000005;
}

void TfrmOAI030::tickAll(bool ticked)
{
    // Closes any open cell editor before the ticks change.
    rgdOA020MS->EndEdit();
    for (int r = 0; r < rgdOA020MS->RowCount(); ++r)
        rgdOA020MS->setChecked(0, r, ticked);
}

void TfrmOAI030::editGrid(bool editing)
{
    // The framework turns the list off while editing; here the list is
    // what is edited.
    panDisplay->setEnabled(true);
    rgdOA020MS->setEditing(editing);
    // Focus goes to the grid only when it has a row to edit.
    if (editing && rgdOA020MS->RowCount() > 0)
        rgdOA020MS->setFocus();
}

void TfrmOAI030::vendorNameEdited(int row)
{
    // The call is deferred, so the row may be gone by the time it runs.
    if (row >= rgdOA020MS->RowCount())
        return;
    // The old code goes first, so only a pick gives the row a vendor code again.
    rgdOA020MS->setCells(kVendor, row, QString());
    const QString name = rgdOA020MS->Cells(kVendorName, row).trimmed();
    // A blank name clears both name and code.
    if (name.isEmpty()) {
        rgdOA020MS->setCells(kVendorName, row, QString());
        return;
    }
    // The lookup's pick handler writes into this row, searching by the typed name.
    m_vendorRow = row;
    m_vendorName->setText(name);
    pbtnC_CODE->LinkSearch();
}

// ---------------------------------------------------------------- search and listing

void TfrmOAI030::glSelect()
{
    TfrmZOI010::glSelect();
    // Closes the editor before the grid is cleared.
    rgdOA020MS->EndEdit();
    const QList<QVariantHash> rows =
        requests::quotations(Db(), medESTI_DATE_S->Text(), medESTI_DATE_E->Text(), edtITEM_CODE->text().trimmed());
    rgdOA020MS->BeginUpdate();
    rgdOA020MS->Clear();
    for (const QVariantHash& values : rows) {
        const int row = rgdOA020MS->AddRow();
        // Every row starts unticked.
        rgdOA020MS->setCells(kTick, row, QStringLiteral("0"));
        gridcolumns::fillRow(rgdOA020MS, row, values);
    }
    rgdOA020MS->EndUpdate();
    SetRecordCount(rgdOA020MS->RowCount());
    rgdOA020MS->setEditing(true); // the ticks
}

void TfrmOAI030::btnItemSearchClick()
{
    Run([this] {
        // Does nothing when the button is hidden or disabled.
        if (btnItemSearch->isHidden() || !btnItemSearch->isEnabled())
            Abort();
        listItems();
    });
}

void TfrmOAI030::listItems()
{
    // The base date needs eight digits and must also be a valid calendar date; a seven-digit entry
    // is refused.
    if (medESTI_DATE->Digits().size() != 8 || !medESTI_DATE->isValidDate())
        Refuse(QStringLiteral("견적 기준일은 반드시 입력하세요"), medESTI_DATE);
    // Each listed row gets this base date and a zero price, which also leaves it white.
    const QString base = medESTI_DATE->Text();
    const QList<QVariantHash> rows = requests::itemsToPrice(Db());
    rgdOA020MS->EndEdit();
    rgdOA020MS->BeginUpdate();
    rgdOA020MS->Clear();
    for (const QVariantHash& values : rows) {
        const int row = rgdOA020MS->AddRow();
        rgdOA020MS->setCells(kTick, row, QStringLiteral("0"));
        gridcolumns::fillRow(rgdOA020MS, row, values);
        rgdOA020MS->setCells(kDate, row, base);
        rgdOA020MS->setCells(kCost, row, QStringLiteral("0"));
    }
    rgdOA020MS->EndUpdate();
    SetRecordCount(rgdOA020MS->RowCount());
    glEnabledCheck();
    // Editing starts only when there is something to edit.
    if (rgdOA020MS->RowCount() > 0)
        editGrid(true);
}

// ---------------------------------------------------------------- editing

void TfrmOAI030::glInsert()
{
    // editGrid runs after the base, which turns the list off while editing.
    TfrmZOI010::glInsert();
    editGrid(true);
}

void TfrmOAI030::glEdit()
{
    TfrmZOI010::glEdit();
    editGrid(true);
}

void TfrmOAI030::glCancel()
{
    TfrmZOI010::glCancel();
    // Closes any open editor before the grid stops taking edits.
    rgdOA020MS->EndEdit();
    rgdOA020MS->setEditing(false);
}

// Ticked rows only, in one transaction. A row read from the table (it has
// its sequence) is updated by its date and sequence; a listed one is
// inserted at the first free sequence of its date plus its place in the grid.
void TfrmOAI030::glSave()
{
    TfrmZOI010::glSave();
    // Post commits the open cell, so its value is part of what is saved.
    rgdOA020MS->Post();
    const QList<int> rows = tickedRows();
    // Nothing ticked means nothing is saved.
    if (rows.isEmpty())
        Refuse(QStringLiteral("저장할 자료를 선택하세요."));

    QMap<int, int> newSeqs; // grid row -> its sequence
    try {
        db::TransactionGuard tx(Db());
        // nextQuotationSeq is read once per date during this save and cached here.
        QHash<QString, int> firstSeq;
        for (int row : rows) {
            QVariantHash v = rowValues(row);
            if (v.value(kSeq).toString().isEmpty()) {
                const QString date = v.value(kDate).toString();
                if (!firstSeq.contains(date))
                    firstSeq.insert(date, requests::nextQuotationSeq(Db(), date));
                // For example, if nextQuotationSeq gives 5 for a date, new rows 0 and 3 of that
                // date get 5 and 8.
                const int seq = firstSeq.value(date) + row;
                v.insert(kSeq, seq);
                requests::insertQuotation(Db(), v);
                newSeqs.insert(row, seq);
            } else if (!requests::updateQuotation(Db(), v)) {
                // An update that finds no row throws, so the commit below is never reached.
                throw db::DbError(QStringLiteral("견적 자료가 없습니다: %1 - %2")
                                      .arg(v.value(kDate).toString(), v.value(kSeq).toString()));
            }
        }
        tx.commit();
    } catch (const db::DbError&) {
        // Shows the failure and aborts before any new sequence is written into the grid.
        ShowErrorMsg(FailureText(std::current_exception()));
        Abort();
    }
    // Sequences go into the grid only after the commit, so after a failed save the rows are still
    // new.
    for (auto it = newSeqs.cbegin(); it != newSeqs.cend(); ++it)
        rgdOA020MS->setCells(kSeq, it.key(), QString::number(it.value()));
}

// The ticked rows that are stored go from the table, the ticked rows from
// the grid; the others stay.
void TfrmOAI030::glDelete()
{
    TfrmZOI010::glDelete();
    rgdOA020MS->Post();
    const QList<int> rows = tickedRows();
    if (rows.isEmpty())
        Refuse(QStringLiteral("삭제할 자료를 선택하세요."));
    if (!AskYesNo(QStringLiteral("조회된 자료를 삭제하시겠습니까?")))
        Abort();
    try {
        db::TransactionGuard tx(Db());
        for (int row : rows) {
            const QString seq = rgdOA020MS->Cells(kSeq, row).trimmed();
            // A row without a sequence is not in the table and only leaves the grid.
            if (!seq.isEmpty())
                requests::deleteQuotation(Db(), rgdOA020MS->Cells(kDate, row), seq.toInt());
        }
        tx.commit();
    } catch (const db::DbError&) {
        ShowErrorMsg(FailureText(std::current_exception()));
        Abort();
    }
    // Deleting from the last ticked row backwards keeps the earlier indexes valid: with rows 1 and
    // 4 ticked, row 4 goes first, then row 1.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        rgdOA020MS->DeleteRow(*it);
    SetRecordCount(rgdOA020MS->RowCount());
}

// ---------------------------------------------------------------- applying prices

void TfrmOAI030::btnApplyClick()
{
    Run([this] {
        if (btnApply->isHidden() || !btnApply->isEnabled())
            Abort();
        applyPrices();
    });
}

// Every ticked row gives its vendor and confirmed price to the open request
// lines of its item. Rows must be saved as shown; a row without vendor or
// price is skipped, its item's lines left as they are.
void TfrmOAI030::applyPrices()
{
    rgdOA020MS->Post();
    const QList<int> rows = tickedRows();
    if (rows.isEmpty())
        Refuse(QStringLiteral("적용할 자료를 선택하세요."));
    // Every ticked row is checked before anything is applied; the first unsaved one is selected
    // and refused.
    for (int row : rows)
        if (!isSaved(row)) {
            rgdOA020MS->setRow(row);
            Refuse(QStringLiteral("저장되지 않은 견적 자료입니다. 저장한 후 단가를 적용하세요."));
        }
    if (!AskYesNo(QStringLiteral("구매의뢰 품목에 확정단가를 적용 하시겠습니까?")))
        Abort();

    QList<int> applied;
    int skipped = 0;
    try {
        db::TransactionGuard tx(Db());
        for (int row : rows) {
            const QString date = rgdOA020MS->Cells(kDate, row);
            const int seq = rgdOA020MS->Cells(kSeq, row).toInt();
            // Vendor and price come from the table, not from the grid, which isSaved has just
            // matched against it.
            const requests::StoredQuotation s = requests::storedQuotation(Db(), date, seq);
            // skipped counts rows with no vendor or a zero price.
            if (s.vendor.isEmpty() || s.cost == 0) {
                ++skipped;
                continue;
            }
            requests::applyQuotation(Db(), date, seq, s);
            applied << row;
        }
        tx.commit();
    } catch (const db::DbError&) {
        ShowErrorMsg(FailureText(std::current_exception()));
        Abort();
    }
    // Only applied rows get the server's date, and only after the commit.
    const QString today = Db().serverToday();
    for (int row : applied)
        rgdOA020MS->setCells(kApplied, row, today);
    QString text = QStringLiteral("정상적으로 처리 되었습니다.\n적용: %1건").arg(applied.size());
    // The skipped count is added only when it is non-zero.
    if (skipped > 0)
        text += QStringLiteral(", 제외: %1건 (거래처 또는 확정단가 없음)").arg(skipped);
    ShowInfoMsg(text);
}

// ---------------------------------------------------------------- fields and export

void TfrmOAI030::glOnEnterEvent(QWidget* sender)
{
    TfrmZOI010::glOnEnterEvent(sender);
    // The item name is a search field: it works in every state.
    if (sender == edtITEM_NAME && !Editing())
        lookupfields::enter(sender, true);
}

void TfrmOAI030::glOnExitEvent(QWidget* sender)
{
    TfrmZOI010::glOnExitEvent(sender);
    // Every sender goes through the date rule; only the item name field also gets the lookup
    // handling.
    LeaveDateField(sender);
    if (sender == edtITEM_NAME && !Editing())
        lookupfields::leave(sender, true);
}

void TfrmOAI030::bbtExcelClick()
{
    Run([this] {
        BeginButton(bbtExcel);
        ExportGrid(rgdOA020MS, QStringLiteral("견적품목리스트"));
    });
}
