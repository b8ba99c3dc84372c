/*
 * Builds a list-entry screen from a TLineDecl and runs its add, edit, save and delete cycle over
 * the whole list of lines of one key. Construction moves the base form's panels so that the item
 * picker sits at the left and the input strip sits over the line grid. It then wires the search
 * field set, the line editor and the picker through callbacks. m_key is the shared state: glSelect
 * and glInsert set it, and the editor's write hook, the take-over, the save and the delete all
 * read it. A save replaces the key's lines in one transaction, and only after the key, the hooks
 * and the duplicate check have passed.
 */
#include "framework/screens/LineScreen.h"

#include "common/Messages.h"
#include "common/PopupBtn.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "framework/support/ItemPicker.h"
#include "framework/support/Errors.h"
#include "framework/support/LineItems.h"
#include "framework/support/LookupFields.h"
#include "framework/support/ScreenFields.h"
#include "toolkit/DateEdit.h"
#include "toolkit/NumEdit.h"
#include "toolkit/NumberFormat.h"
#include "toolkit/RealGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kItemCode = QStringLiteral("ITEM_CODE");
// Picker columns copied into each taken-over line.
const QStringList kItemFields{QStringLiteral("ITEM_CODE"), QStringLiteral("ITEM_NAME"),
                              QStringLiteral("ITEM_STANDARD1"), QStringLiteral("SOOBUL_UNIT_NM")};
// Fields forced onto every line from m_key rather than from the picker or the strip.
const QStringList kWarehouseFields{QStringLiteral("STRG_CODE"), QStringLiteral("STRG_CODE_NM")};

} // namespace

namespace linedecl {

// A three-character STRG_CODE code field whose lookup button resolves it through
// reference::warehouse, with its STRG_CODE_NM name as the partner field.
decl::Field warehouse(const QString& caption)
{
    return decl::Code(QStringLiteral("edtSTRG_CODE_S"), caption, QStringLiteral("STRG_CODE"), 44)
        .length(3)
        .lookup(reference::warehouse, QStringLiteral("pbtnSTRG_CODE_S"))
        .name(QStringLiteral("edtSTRG_CODE_NM_S"), QStringLiteral("STRG_CODE_NM"), 160);
}

// The item is found by typing its name and looking up the code. Standard and unit are display-only
// fields placed beside it, filled by the lookup.
QList<decl::Field> item()
{
    return {
        decl::Name(QStringLiteral("edtITEM_NAME"), QStringLiteral("품목코드"), QStringLiteral("ITEM_NAME"), 150)
            .length(40)
            .lookup([] { return lineitems::itemLookup(); }, QStringLiteral("pbtnITEM_CODE"),
                    {QStringLiteral("10"), QStringLiteral("40"), QStringLiteral("30"), QStringLiteral("6")})
            .code(QStringLiteral("edtITEM_CODE"), QStringLiteral("ITEM_CODE"), 70),
        decl::Display(QStringLiteral("edtITEM_STANDARD1"), QString(), QStringLiteral("ITEM_STANDARD1"), 110).beside(),
        decl::Display(QStringLiteral("edtSOOBUL_UNIT_NM"), QString(), QStringLiteral("SOOBUL_UNIT_NM"), 40).beside(),
    };
}

// The warehouse and item code columns are hidden; only the name and standard show, at the widths
// the caller gives.
QList<TLineColumn> itemColumns(int nameWidth, int standardWidth)
{
    return {
        TLineColumn(QStringLiteral("창고코드"), QStringLiteral("STRG_CODE"), 50).hidden(),
        TLineColumn(QStringLiteral("창 고 명"), QStringLiteral("STRG_CODE_NM"), 100).hidden(),
        TLineColumn(QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 70).hidden(),
        TLineColumn(QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), nameWidth),
        TLineColumn(QStringLiteral("규    격"), QStringLiteral("ITEM_STANDARD1"), standardWidth),
    };
}

} // namespace linedecl

// m_decl must be filled before build(), which reads it throughout. The first search waits for
// Start().
TLineScreen::TLineScreen(const QString& formName, TLineDecl declaration, QWidget* parent)
    : TfrmZOI010(formName, parent), m_decl(std::move(declaration))
{
    setWindowTitle(m_decl.caption);
    build();
}

void TLineScreen::build()
{
    // Search fields are built from the declaration, laid out at the start of the strip, then bound
    // to their lookups.
    m_search.build(panSearch, m_decl.search);
    m_search.layoutStrip(searchLayout, 0);
    lookupfields::bindAll(m_search);

    // The picker at the left, the strip over the lines.
    auto* mainBox = static_cast<QHBoxLayout*>(panMain->layout());
    // Both panels leave the horizontal box and panMaster leaves the outer layout. panMaster is
    // then put back into panMain at a fixed 300 width, and panInput is stacked over panDisplay in
    // a column with stretch 1, so the grid takes the remaining height.
    mainBox->removeWidget(panDisplay);
    mainBox->removeWidget(panInput);
    layout()->removeWidget(panMaster);
    panMaster->setParent(panMain);
    panMaster->setMinimumHeight(0);
    panMaster->setMaximumHeight(QWIDGETSIZE_MAX);
    panMaster->setFixedWidth(300);
    mainBox->addWidget(panMaster);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    panInput->setMinimumWidth(0);
    panInput->setMaximumWidth(QWIDGETSIZE_MAX);
    column->addWidget(panInput);
    column->addWidget(panDisplay, 1);
    mainBox->addLayout(column, 1);
    // In Qt a widget that changes parent becomes hidden, so it has to be shown again.
    panMaster->show();

    // The editor's declaration is copied from the screen's own; its footer is titled with a count
    // caption.
    TLineEditorDecl lines;
    lines.grid = m_decl.grid;
    lines.columns = m_decl.columns;
    lines.stripCaption = m_decl.stripCaption;
    lines.strip = m_decl.strip;
    lines.footerTitle = QStringLiteral("갯수");
    lines.fixedColumns = m_decl.fixedColumns;
    m_editor = new TLineEditor(this, panInput, static_cast<QBoxLayout*>(panDisplay->layout()), lines);
    m_editor->itemPicked = [this] { OnItemPicked(); };
    m_editor->itemCleared = [this] { OnItemCleared(); };
    // Every line is of the key's warehouse, whatever the strip says.
    m_editor->written = [this](int row) {
        for (const QString& c : kWarehouseFields) {
            if (Lines()->ColumnIndex(c) >= 0 && m_key.contains(c))
                Lines()->setCells(c, row, m_key.value(c).toString());
        }
    };
    // Keeps the record count and the name footer in step with every added or removed line.
    m_editor->countChanged = [this] { showCount(); };

    // The take-over is run through RunAction like the other form actions. panRecordCount stays
    // disabled until glInsert or glEdit enables it.
    auto* takeOverButton = AddRecordBarButton(m_decl.takeOverButton, QStringLiteral("품목조회 자료 가져오기"));
    takeOverButton->setMinimumWidth(170);
    connect(takeOverButton, &QPushButton::clicked, this, [this] { RunAction([this] { takeOver(); }); });
    panRecordCnt->hide();
    panRecordCount->setEnabled(false);

    // The picker's actions go through this form's RunAction. Its item search calls the virtual
    // PickerItems, so a screen can change what the picker lists.
    m_picker = new TItemPicker(panMaster, Db(), [this](const std::function<void()>& action) { RunAction(action); },
                               m_decl.pickerColumns);
    m_picker->searchItems = [this](const lineitems::PickerFilter& filter) { return PickerItems(filter); };

    // The name column is marked ascending at the start without being sorted here.
    if (m_decl.titleSort) {
        GridSort::attachTitleSort(Lines(), GridSort::Variant::DescendingFirst);
        GridSort::attachTitleSort(m_picker->grid(), GridSort::Variant::DescendingFirst);
        Lines()->setSortMark(Lines()->ColumnIndex(QStringLiteral("ITEM_NAME")), GridSort::Mark::Ascending);
    }
}

TRealGrid* TLineScreen::Lines() const
{
    return m_editor->grid();
}

// InitialSearch is called only when the declared key field is a QLineEdit.
void TLineScreen::Start()
{
    if (auto* key = qobject_cast<QLineEdit*>(m_search.control(m_decl.keyField)))
        InitialSearch(key);
}

// The strip is searched first, then the search fields, then any child by object name. A name
// present in both the strip and the search resolves to the strip's control.
QWidget* TLineScreen::control(const QString& component) const
{
    if (QWidget* w = m_editor->strip().control(component))
        return w;
    if (QWidget* w = m_search.control(component))
        return w;
    return findChild<QWidget*>(component);
}

// This reads the fields as they are now, which can differ from m_key, the key the shown lines
// belong to.
QVariantHash TLineScreen::SearchKey() const
{
    return m_search.values();
}

void TLineScreen::SetStrip(const QString& column, const QVariant& value)
{
    m_editor->setStrip(column, value);
}

QVariant TLineScreen::Strip(const QString& column) const
{
    return m_editor->strip(column);
}

// ---- The lines

void TLineScreen::showCount()
{
    // The entry row counts.
    SetRecordCount(Lines()->RowCount());
    // The count goes under the item name column with thousands separators; for example, 1234 lines
    // show "1,234". Grids without that column get no footer.
    const int nameCol = Lines()->ColumnIndex(QStringLiteral("ITEM_NAME"));
    if (nameCol >= 0)
        Lines()->setFooterText(nameCol, NumberFormat::format(RecordCount, QStringLiteral("#,##0")));
}

// Only QLineEdit search fields become read-only. Every lookup button is disabled, whatever its
// control is.
void TLineScreen::lockKey(bool locked)
{
    for (const TBuiltField& f : m_search.fields()) {
        if (auto* edit = qobject_cast<QLineEdit*>(f.control))
            edit->setReadOnly(locked);
        if (f.button)
            f.button->setEnabled(!locked);
    }
}

// Does nothing outside editing. ensureEntryRow runs first so the appended items have an entry row
// to follow.
void TLineScreen::takeOver()
{
    if (!Editing())
        return;
    m_editor->ensureEntryRow();
    TRealGrid* picker = m_picker->grid();
    for (int p = 0; p < picker->RowCount(); ++p) {
        // A picker row is taken only when it is ticked in column 0 and its SOOBUL_YN is exactly
        // "Y".
        if (!picker->Checked(0, p) || picker->Cells(QStringLiteral("SOOBUL_YN"), p) != QStringLiteral("Y"))
            continue;
        QVariantHash item;
        for (const QString& f : kItemFields)
            item.insert(f, picker->Cells(f, p));
        // The warehouse comes from m_key, not from the picker or the strip.
        for (const QString& f : kWarehouseFields)
            item.insert(f, m_key.value(f));
        // Only picker number columns that the line grid also has are copied, each read as a
        // number.
        for (const TLineColumn& c : m_decl.pickerColumns) {
            if (Lines()->ColumnIndex(c.field) >= 0)
                item.insert(c.field, picker->Number(c.field, p));
        }
        m_editor->appendItem(item);
    }
    showCount();
}

void TLineScreen::FillPicker(const QList<QVariantHash>& rows)
{
    m_picker->fill(rows);
}

// ---- The entry cycle

void TLineScreen::glOnExitEvent(QWidget* sender)
{
    // Lookups resolve only outside editing, and only when the sender is the search field
    // registered under its own object name.
    TfrmZOI010::glOnExitEvent(sender);
    if (!Editing() && sender && m_search.control(sender->objectName()) == sender)
        lookupfields::leave(sender, true);
}

// Refuse stops the search before anything is read. For example, a key of "A1", or one whose
// control is empty, is refused.
void TLineScreen::glSelect()
{
    TfrmZOI010::glSelect();
    QWidget* keyField = m_search.control(m_decl.keyField);
    const QVariantHash key = SearchKey();
    if (m_search.fields().isEmpty() || qobject_cast<QLineEdit*>(keyField)->text().trimmed().size() != 3)
        Refuse(QStringLiteral("창고를 선택하고 조회하세요."), keyField);
    // m_key is replaced only after read has returned, so it always matches the rows loaded just
    // after.
    const QList<QVariantHash> rows = m_decl.read(Db(), key);
    m_key = key;
    m_editor->load(rows);
}

void TLineScreen::glInsert()
{
    // The key is taken from the search fields as they are now, and the lines and strip start
    // empty.
    TfrmZOI010::glInsert();
    m_key = SearchKey();
    m_editor->clear();
    // The strip's warehouse is set from the key after clear(), which would otherwise wipe it.
    panDisplay->setEnabled(true);
    panRecordCount->setEnabled(true);
    m_editor->setEditing(true);
    // A key not given yet is taken from the search fields at the save.
    lockKey(keyComplete());
    m_editor->strip().clear();
    SetStrip(QStringLiteral("STRG_CODE"), m_key.value(QStringLiteral("STRG_CODE")));
    SetStrip(QStringLiteral("STRG_CODE_NM"), m_key.value(QStringLiteral("STRG_CODE_NM")));
    m_editor->focusItem();
}

void TLineScreen::glEdit()
{
    // The key stays locked whether or not it was complete when read.
    TfrmZOI010::glEdit();
    // Adding starts on the entry row: never over a line the user did not choose.
    m_editor->chooseEntryRow();
    panDisplay->setEnabled(true);
    panRecordCount->setEnabled(true);
    m_editor->setEditing(true);
    lockKey(true);
    showCount();
}

void TLineScreen::glCancel()
{
    // The lines are cleared, not reloaded; a new search is needed to see them again.
    TfrmZOI010::glCancel();
    m_editor->setEditing(false);
    panRecordCount->setEnabled(false);
    m_editor->clear();
    lockKey(false);
}

void TLineScreen::glSave()
{
    TfrmZOI010::glSave();
    // EndEdit commits a cell still being edited before values() reads the lines.
    Lines()->EndEdit();
    QList<QVariantHash> lines = m_editor->values();
    // The LOADED mark is stripped so that replace never receives it.
    for (QVariantHash& line : lines)
        line.remove(QStringLiteral("LOADED"));
    QWidget* keyField = m_search.control(m_decl.keyField);
    // An insert begun before the warehouse was chosen takes the key from the search fields now. An
    // edit keeps the key it read with.
    if (EditState == esInsert && !keyComplete())
        m_key = SearchKey();
    if (!keyComplete())
        Refuse(QStringLiteral("창고를 선택하고 조회하세요."), keyField);
    // OnValidate runs before the empty-list and duplicate checks.
    OnValidate();
    // An empty list is refused, with the focus on the strip's item name when the strip has one.
    if (lines.isEmpty()) {
        const TBuiltField* name = m_editor->strip().byColumn(QStringLiteral("ITEM_NAME"));
        Refuse(QStringLiteral("품목을 입력하세요"), name ? name->control : nullptr);
    }
    // exists is asked only on insert; an edit may replace the key's existing lines.
    if (EditState == esInsert && m_decl.exists(Db(), m_key))
        Refuse(QStringLiteral("이미 등록된 자료 입니다. 확인 하시고 등록 하십시오."), keyField);
    // commit is reached only when replace answers an empty text; any refusal text goes through
    // Refuse first.
    try {
        db::TransactionGuard tx(Db());
        if (const QString refused = ReplaceLines(m_key, lines); !refused.isEmpty())
            Refuse(refused);
        tx.commit();
    } catch (const db::DbError&) {
        ShowErrorMsg(FailureText(std::current_exception()));
        Abort();
    }
    // The grid keeps the saved lines, without the entry row.
    m_editor->dropEmptyRows();
    m_editor->setEditing(false);
    panRecordCount->setEnabled(false);
    lockKey(false);
}

// For example, " W1 " trims to two characters and is incomplete, while "W01" is complete.
bool TLineScreen::keyComplete() const
{
    return m_key.value(QStringLiteral("STRG_CODE")).toString().trimmed().size() == 3;
}

void TLineScreen::glDelete()
{
    // OnBeforeDelete runs before the confirmation, and erase acts on m_key, not on the search
    // fields.
    TfrmZOI010::glDelete();
    OnBeforeDelete();
    ConfirmDelete();
    try {
        db::TransactionGuard tx(Db());
        if (const QString refused = EraseLines(m_key); !refused.isEmpty())
            Refuse(refused);
        tx.commit();
    } catch (const db::DbError&) {
        ShowErrorMsg(FailureText(std::current_exception()));
        Abort();
    }
    // The strip is cleared along with the lines.
    m_editor->clear();
    m_editor->strip().clear();
}

TRealGrid* TLineScreen::Picker() const
{
    return m_picker->grid();
}

QTabWidget* TLineScreen::PickerPages() const
{
    return m_picker->pages();
}

// By default, every item the filter matches from the database.
QList<QVariantHash> TLineScreen::PickerItems(const lineitems::PickerFilter& filter)
{
    return lineitems::pickerItems(Db(), filter);
}

QString TLineScreen::PickerMajorText() const
{
    return m_picker->majorText();
}

// Called inside glSave's transaction with the LOADED mark already removed.
QString TLineScreen::ReplaceLines(const QVariantHash& key, const QList<QVariantHash>& lines)
{
    return m_decl.replace(Db(), key, lines);
}

QString TLineScreen::EraseLines(const QVariantHash& key)
{
    return m_decl.erase(Db(), key);
}

// Adds a tab to the picker with a month field, which starts from the first seven characters of the
// system date, and a search button.
void TLineScreen::AddStockPage(std::function<QList<QVariantHash>(const QString& yymm, const QString& divideCode)> items)
{
    auto* page = new QWidget(PickerPages());
    page->setObjectName(QStringLiteral("tabStock"));
    auto* form = new QGridLayout(page);
    form->addWidget(new QLabel(QStringLiteral("기준년월"), page), 0, 0);
    auto* month = new TDateEdit(page);
    month->setObjectName(QStringLiteral("medYYMM"));
    month->setMonthMode(true);
    month->setFixedWidth(70);
    month->setText(GetSystemDate().left(7));
    form->addWidget(month, 0, 1);
    auto* search = new QPushButton(QStringLiteral("재고품목조회"), page);
    search->setObjectName(QStringLiteral("bbtStock"));
    form->addWidget(search, 1, 1, Qt::AlignRight);
    form->setRowStretch(2, 1);
    PickerPages()->addTab(page, QStringLiteral("재고품목조회"));
    // items is moved into the handler. Its result for the month's digits and the picker's chosen
    // class fills the picker.
    connect(search, &QPushButton::clicked, this, [this, month, items = std::move(items)] {
        RunAction([&] { FillPicker(items(month->Digits(), m_picker->chosenClass())); });
    });
    // A month with fewer than six digits, such as "2024-1", is cleared silently. A full one that
    // is not a real date is cleared and refused, with the focus on the month field.
    connect(month, &QLineEdit::editingFinished, this, [this, month] {
        if (month->Digits().size() < 6)
            month->clear();
        else if (!month->isValidDate())
            RunAction([this, month] {
                month->clear();
                Refuse(QStringLiteral("년월을 정확히 입력하여 주십시오."), month);
            });
    });
}
