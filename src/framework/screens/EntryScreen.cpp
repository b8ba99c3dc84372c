/*
 * Builds an entry screen from its TEntryDecl and runs the insert, edit, save, cancel and delete
 * cycle against one table. build wires the search strip, a list grid over a client data set, and
 * the input fields, which a TDataMapper binds to the list's current record. Saving collects the
 * bound columns into a row and writes it inside a transaction, with hooks before and after the
 * write. Deleting does the same around a key condition. With an active guard, noteShown records
 * the row's guarded columns when a record becomes current, and save and delete check them again
 * inside their transaction, turning a difference into a message and a new search.
 */
#include "framework/screens/EntryScreen.h"

#include "common/Messages.h"
#include "common/ScreenSql.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"
#include "database/tables/Table.h"
#include "framework/support/Errors.h"
#include "framework/support/LookupFields.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DataMapper.h"
#include "toolkit/DateEdit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TEntryScreen::TEntryScreen(const QString& formName, TEntryDecl declaration, QWidget* parent)
    : TfrmZOI010(formName, parent), m_decl(std::move(declaration)), m_table(&db::table(m_decl.table))
{
    setWindowTitle(m_decl.caption);
    build();
}

void TEntryScreen::build()
{
    // Search strip.
    m_search.build(panSearch, m_decl.search);
    m_search.layoutStrip(searchLayout, 0, m_decl.searchGap);

    // The list.
    m_list = new TClientDataSet(this);
    m_list->setObjectName(m_decl.dataSet);
    m_grid = new TRealDBGrid(panDisplay);
    m_grid->setObjectName(m_decl.grid);
    m_grid->setDataSet(m_list);
    m_grid->setColumns(m_decl.columns);
    panDisplay->layout()->addWidget(m_grid);
    // noteShown runs before the hook, so the hook and any later save or delete see the guard state
    // of the newly current record.
    connect(m_list, &TClientDataSet::afterScroll, this, [this] {
        RunAction([this] {
            noteShown();
            OnAfterScroll();
        });
    });

    // The input panel.
    m_inputPanel = panInput;
    // With the input under the list, the main layout turns vertical with a 2:3 height split.
    // panInput loses its width limits, and the input fields go into a new panHeader frame.
    // panInput's own vertical box stays free for anything a subclass puts under the header.
    if (m_decl.inputUnderList) {
        auto* mainBox = static_cast<QBoxLayout*>(panMain->layout());
        mainBox->setDirection(QBoxLayout::TopToBottom);
        mainBox->setStretchFactor(panDisplay, 2);
        mainBox->setStretchFactor(panInput, 3);
        panInput->setMinimumWidth(0);
        panInput->setMaximumWidth(QWIDGETSIZE_MAX);
        auto* inputBox = new QVBoxLayout(panInput);
        inputBox->setContentsMargins(0, 0, 0, 0);
        inputBox->setSpacing(2);
        m_inputPanel = new QFrame(panInput);
        m_inputPanel->setObjectName(QStringLiteral("panHeader"));
        inputBox->addWidget(m_inputPanel);
    }
    m_input.build(m_inputPanel, m_decl.input, m_table);
    m_input.layoutForm(m_inputPanel, m_decl.labelWidth);
    lookupfields::bindAll(m_search);
    lookupfields::bindAll(m_input);
    // The mapper ties the input controls to the list's current record; glSave's submit moves their
    // values into it.
    m_map = new TDataMapper(m_list, this);
    m_input.bind(m_map);

    panMaster->hide();
    BindList(m_grid);
}

bool TEntryScreen::isSearchField(QWidget* w) const
{
    for (const TBuiltField& f : m_search.fields()) {
        if (f.control == w)
            return true;
    }
    return false;
}

// Search fields with lookups work outside editing: entering a name empties
// its code, leaving it runs the lookup as input fields do while editing.
void TEntryScreen::glOnEnterEvent(QWidget* sender)
{
    TfrmZOI010::glOnEnterEvent(sender);
    if (!Editing() && isSearchField(sender))
        lookupfields::enter(sender, true);
}

// Leaving a date field: a complete date that is no real date is refused
// and cleared, the focus kept there; an incomplete one is cleared.
void TEntryScreen::glOnExitEvent(QWidget* sender)
{
    TfrmZOI010::glOnExitEvent(sender);
    if (!Editing() && isSearchField(sender))
        lookupfields::leave(sender, true);
    LeaveDateField(sender);
}

void TEntryScreen::Start()
{
    // The first QLineEdit found is openEmptyBy's control when that is a line edit, else the first
    // search field that is one. Without any, the list is read with the search as it stands.
    QLineEdit* first = qobject_cast<QLineEdit*>(m_search.control(m_decl.openEmptyBy));
    for (const TBuiltField& f : m_search.fields()) {
        if (first)
            break;
        first = qobject_cast<QLineEdit*>(f.control);
    }
    if (first) {
        InitialSearch(first);
    } else {
        RunAction([this] { glSelect(); });
        glEnabledCheck();
    }
}

QTreeWidget* TEntryScreen::AddListTree(const QString& component, int width, int indentation)
{
    auto* tree = new QTreeWidget(panDisplay);
    tree->setObjectName(component);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setIndentation(indentation);
    tree->setFixedWidth(width);
    tree->setUniformRowHeights(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(2);
    // The grid leaves panDisplay's box and goes into a row beside the tree, with stretch 1 so it
    // takes the width the tree leaves.
    panDisplay->layout()->removeWidget(m_grid);
    body->addWidget(tree);
    body->addWidget(m_grid, 1);
    static_cast<QVBoxLayout*>(panDisplay->layout())->addLayout(body, 1);
    return tree;
}

void TEntryScreen::AddTreeButtons(QTreeWidget* tree, const QStringList& names, const std::function<void()>& redraw)
{
    // A names list shorter than three gives the missing buttons empty component names.
    connect(AddRecordBarButton(names.value(0), QStringLiteral("전체닫기")), &QPushButton::clicked, tree,
            &QTreeWidget::collapseAll);
    connect(AddRecordBarButton(names.value(1), QStringLiteral("전체열기")), &QPushButton::clicked, tree,
            &QTreeWidget::expandAll);
    connect(AddRecordBarButton(names.value(2), QStringLiteral("다시그리기")), &QPushButton::clicked, this,
            [this, redraw] { RunAction(redraw); });
}

// Input fields are searched first, so a name used in both sets finds the input control.
QWidget* TEntryScreen::control(const QString& component) const
{
    if (QWidget* w = m_input.control(component))
        return w;
    if (QWidget* w = m_search.control(component))
        return w;
    return findChild<QWidget*>(component);
}

QStringList TEntryScreen::listKey() const
{
    return m_decl.listKey.isEmpty() ? m_table->keyColumns() : m_decl.listKey;
}

QVariantHash TEntryScreen::CurrentKey() const
{
    QVariantHash key;
    if (m_list->IsEmpty())
        return key;
    for (const QString& c : listKey())
        key.insert(c, m_list->Value(c));
    return key;
}

QVariant TEntryScreen::Value(const QString& column) const
{
    return m_list->HasField(column) ? m_list->Value(column) : QVariant();
}

void TEntryScreen::SetValue(const QString& column, const QVariant& value)
{
    if (!m_list->HasField(column))
        m_list->AddField(column);
    m_list->setValue(column, value);
}

// A key naming a column the list lacks leaves the cursor where it is; otherwise every key column
// must match.
void TEntryScreen::locate(const QVariantHash& key)
{
    if (key.isEmpty() || m_list->IsEmpty())
        return;
    QStringList fields;
    QVariantList values;
    for (auto it = key.begin(); it != key.end(); ++it) {
        if (!m_list->HasField(it.key()))
            return;
        fields << it.key();
        values << it.value();
    }
    m_list->Locate(fields, values);
}

void TEntryScreen::ReopenList(const QVariantHash& key)
{
    // The key is taken before the list is read again, because reading it moves the current record.
    const QVariantHash at = key.isEmpty() ? CurrentKey() : key;
    // The search fields as they stand, as a search would read them.
    m_searchValues = searchValues();
    m_decl.list(*m_list, Db(), m_searchValues);
    locate(at);
    SetRecordCount(m_list->RecordCount());
}

QVariantHash TEntryScreen::searchValues()
{
    QVariantHash values = m_search.values();
    OnSearchValues(values);
    return values;
}

// The values are kept, so SearchValues reports what this list was read with.
void TEntryScreen::glSelect()
{
    TfrmZOI010::glSelect();
    m_searchValues = searchValues();
    m_decl.list(*m_list, Db(), m_searchValues);
    SetRecordCount(m_list->RecordCount());
}

void TEntryScreen::focusFirstInput()
{
    if (QWidget* w = m_decl.entryFocus.isEmpty() ? nullptr : m_input.control(m_decl.entryFocus))
        w->setFocus(Qt::OtherFocusReason);
    else if (QWidget* w = entrycontrols::firstTabStop(this, panInput))
        w->setFocus(Qt::OtherFocusReason);
}

void TEntryScreen::glInsert()
{
    TfrmZOI010::glInsert();
    // The row is appended first, so SetValue writes the initial values into the new record; fields
    // without a column get none.
    m_list->Append();
    for (const TBuiltField& f : m_input.fields()) {
        if (f.decl.initial.isValid() && !f.decl.column.isEmpty())
            SetValue(f.decl.column, f.decl.initial);
    }
    // Fields fixed during an edit can be typed for a new record.
    m_input.setFixed(false);
    OnNewRecord();
    focusFirstInput();
}

// Uses the table's key columns, which can differ from the list key used by CurrentKey.
QVariantHash TEntryScreen::tableKey() const
{
    QVariantHash key;
    if (m_list->IsEmpty())
        return key;
    for (const QString& c : m_table->keyColumns())
        key.insert(c, m_list->Value(c));
    return key;
}

// What the record showed: read when it became the current one, since the
// list itself may not hold every guarded column.
void TEntryScreen::noteShown()
{
    // Cleared first, so an inactive guard, an empty list or a record not in browse leaves no shown
    // state.
    m_shown.clear();
    m_shownKey.clear();
    if (!m_decl.guard.active || m_list->IsEmpty() || m_list->State() != dsBrowse)
        return;
    QStringList columns = m_decl.guard.columns;
    if (m_table->hasAudit())
        columns += changeguard::auditColumns();
    m_shownKey = tableKey();
    if (columns.isEmpty())
        return;
    QStringList conditions;
    // For a key of columns K1 and K2 this builds "K1 = :K1 AND K2 = :K2", bound from m_shownKey.
    // When no row matches, m_shown stays empty.
    for (auto it = m_shownKey.cbegin(); it != m_shownKey.cend(); ++it)
        conditions << QStringLiteral("%1 = :%1").arg(it.key());
    db::Query q(Db(), QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                          .arg(columns.join(QStringLiteral(", ")), m_table->name(), conditions.join(QStringLiteral(" AND "))));
    q.bindAll(m_shownKey).exec();
    if (q.next()) {
        for (const QString& c : columns)
            m_shown.insert(c, q.value(c));
    }
}

QVariantHash TEntryScreen::shownState()
{
    if (!m_decl.guard.active)
        return {};
    // The shown state is read again only when the current record is no longer the one noted.
    if (m_shownKey != tableKey())
        noteShown();
    QVariantHash shown = m_shown;
    // The list's own values override those read for the declared columns; the audit columns keep
    // the values read when the record was shown.
    for (const QString& c : m_decl.guard.columns) {
        if (m_list->HasField(c))
            shown.insert(c, m_list->Value(c));
    }
    return shown;
}

void TEntryScreen::requireUnchanged(const QVariantHash& key, const QVariantHash& shown)
{
    // Throwing inside the transaction lets its guard roll back before the caller's catch runs.
    if (m_decl.guard.active && !changeguard::unchanged(Db(), m_table->name(), key, shown))
        throw ChangedElsewhere();
}

// The action wrote nothing: the user is told, the list is read again and
// stays on the document while it is still there.
void TEntryScreen::searchAgainAfterChange(const QVariantHash& key, const QString& number)
{
    ShowInfoMsg(m_decl.guard.message(number));
    // An edit in progress is cancelled before the list is re-read, so what was typed is dropped.
    if (Editing()) {
        EditState = esBrowse;
        glCancel();
        SetStatusMsg(QStringLiteral("작업이 취소 되었습니다."));
    }
    ReopenList(key);
    noteShown();
    OnAfterScroll();
    glEnabledCheck();
    // Declared never to return: Abort ends the action after the list has been re-read.
    Abort();
}

void TEntryScreen::glEdit()
{
    TfrmZOI010::glEdit();
    // Key and shown state are taken before the list enters edit, so the update and the guard use
    // the row as it was stored.
    m_oldKey = tableKey();
    m_editShown = shownState();
    m_list->Edit();
    m_input.setFixed(true);
    focusFirstInput();
}

void TEntryScreen::glCancel()
{
    TfrmZOI010::glCancel();
    m_list->Cancel();
    m_input.setFixed(false);
}

void TEntryScreen::glSave()
{
    TfrmZOI010::glSave();
    // The mapper moves the controls' values into the list row before the required fields are
    // checked.
    m_map->submit();
    if (const TBuiltField* missing = m_input.firstMissing())
        Refuse(missing->decl.requiredMessage, missing->control);
    OnValidate();

    const bool inserting = EditState == esInsert;
    QVariantHash row;
    // On an edit, fields fixed during editing are skipped, so updateRow leaves their columns as
    // stored; only columns the table has are written.
    for (const TBuiltField& f : m_input.fields()) {
        if (!inserting && f.decl.fixedWhenEditing)
            continue;
        if (!f.decl.column.isEmpty() && m_table->column(f.decl.column))
            row.insert(f.decl.column, m_input.value(f));
        // The code a name field found is written beside it.
        if (f.partner && !f.decl.partnerColumn.isEmpty() && m_table->column(f.decl.partnerColumn))
            row.insert(f.decl.partnerColumn, f.partner->text().trimmed());
    }
    if (m_table->hasAudit())
        row.insert(AuditValues(Db()));
    // Taken before the transaction, so a guard failure can re-read the list at this record and
    // name its number.
    const QVariantHash listKeyNow = CurrentKey();
    const QString number = m_decl.guard.numberColumn.isEmpty() ? QString() : Value(m_decl.guard.numberColumn).toString();
    try {
        db::TransactionGuard tx(Db());
        // Only an edit is guarded; a new record has no earlier state to compare.
        if (!inserting)
            requireUnchanged(m_oldKey, m_editShown);
        OnBeforeWrite(row, inserting);
        if (inserting)
            db::insertRow(Db(), *m_table, row);
        else
            db::updateRow(Db(), *m_table, row, m_oldKey);
        OnAfterWrite(row, inserting);
        // The list stays on the saved record: its key as written.
        for (const QString& c : listKey()) {
            if (row.contains(c))
                SetValue(c, row.value(c));
        }
        // For example, if OnBeforeWrite numbers a new document, the loop above copies the number
        // into the list. CurrentKey then includes it, and the re-read list stays on the saved
        // record.
        if (!m_decl.postSaved)
            ReopenList(CurrentKey());
        tx.commit();
    } catch (const db::DbError& e) {
        // The guard has rolled back; what was typed stays on the screen.
        if (Db().dialect().failureOf(e) == db::Failure::UniqueViolation) {
            // A duplicate key is refused with the focus on the first key column that has an input
            // field; other database errors are passed on unchanged.
            QWidget* keyField = nullptr;
            for (const QString& c : m_table->keyColumns()) {
                if (const TBuiltField* f = m_input.byColumn(c); f && !keyField)
                    keyField = f->control;
            }
            Refuse(m_decl.duplicateMessage, keyField);
        }
        throw;
    } catch (const ChangedElsewhere&) {
        searchAgainAfterChange(listKeyNow, number);
    }
    // Each written value is put into the list in its stored form, and Post ends the list's insert
    // or edit, so no re-read is needed.
    if (m_decl.postSaved) {
        // The record shows what was written.
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            SetValue(it.key(), m_table->stored(it.key(), it.value()));
        m_list->Post();
        SetRecordCount(m_list->RecordCount());
    }
    // The fixed fields open again once the edit has ended.
    m_input.setFixed(false);
    // What the screen now shows is what this save wrote.
    noteShown();
}

// Reads the list's values directly, so the default condition is the current record's table key.
QVariantHash TEntryScreen::DeleteCondition() const
{
    QVariantHash key;
    for (const QString& c : m_table->keyColumns())
        key.insert(c, m_list->Value(c));
    return key;
}

void TEntryScreen::glDelete()
{
    TfrmZOI010::glDelete();
    OnBeforeDelete();
    // What the question is asked about: another user may change the
    // document while it is open.
    const QVariantHash key = tableKey();
    // Taken before the question, so the guard compares against what the user saw when choosing to
    // delete.
    const QVariantHash shown = shownState();
    const QVariantHash listKeyNow = CurrentKey();
    const QString number = m_decl.guard.numberColumn.isEmpty() ? QString() : Value(m_decl.guard.numberColumn).toString();
    // The database is touched only after confirmation, and the condition is built after it.
    ConfirmDelete();
    const QVariantHash condition = DeleteCondition();
    try {
        db::TransactionGuard tx(Db());
        requireUnchanged(key, shown);
        db::deleteRows(Db(), *m_table, condition);
        OnAfterDelete(condition);
        tx.commit();
    } catch (const db::DbError&) {
        // A database failure shows its text and ends the action, so the list is not re-read.
        ShowErrorMsg(FailureText(std::current_exception()));
        Abort();
    } catch (const ChangedElsewhere&) {
        searchAgainAfterChange(listKeyNow, number);
    }
    // Read again: more than the listed row may have gone; the list stays
    // at the same place.
    const int at = m_list->RecNo();
    m_searchValues = searchValues();
    m_decl.list(*m_list, Db(), m_searchValues);
    if (!m_list->IsEmpty())
        m_list->SetRecNo(qMin(at, m_list->RecordCount()));
    SetRecordCount(m_list->RecordCount());
}
