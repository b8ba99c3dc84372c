/*
 * Runs a document's line entry: a TFieldSet strip where one line is typed, over a TRealGrid of
 * lines whose last, item-less row is the entry row. Choosing a grid row copies it into the strip
 * through showLine. "추가" checks the item code and the validate hook, then writeLine copies the
 * strip into a replaced, merged or new row; "삭제" deletes the chosen row. Each row change ends in
 * changed(), which refreshes the footer count. Rows with an empty ITEM_CODE are not counted, read
 * or matched as lines.
 */
#include "framework/support/LineEditor.h"

#include "common/PopupBtn.h"
#include "framework/screens/ZOI010.h"
#include "framework/support/Errors.h"
#include "framework/support/LookupFields.h"
#include "framework/support/ScreenFields.h"
#include "toolkit/NumEdit.h"
#include "toolkit/RealGrid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A hidden column holding "1" on rows read from the database; addLine replaces such rows in place,
// and values() passes the mark on.
const QString kLoaded = QStringLiteral("LOADED");
const QString kItemCode = QStringLiteral("ITEM_CODE");
const QString kItemName = QStringLiteral("ITEM_NAME");

QPushButton* newButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

TLineEditor::TLineEditor(TfrmZOI010* screen, QWidget* stripPanel, QBoxLayout* gridLayout, TLineEditorDecl declaration)
    : QObject(screen), m_screen(screen), m_decl(std::move(declaration))
{
    // The strip.
    m_strip.build(stripPanel, m_decl.strip);
    lookupfields::bindAll(m_strip);
    // The item lookup fills the whole item; a cleared item clears it all.
    if (auto* button = stripPanel->findChild<TPopupBtn*>(QStringLiteral("pbtnITEM_CODE"))) {
        // The picked values start with code and name, so from index 2 onward they map onto
        // pickedColumns in order; a missing value clears its column.
        connect(button, &TPopupBtn::picked, this, [this](const QStringList& values) {
            for (int i = 0; i < m_decl.pickedColumns.size(); ++i)
                setStrip(m_decl.pickedColumns[i], values.value(2 + i));
            if (itemPicked)
                RunAction(itemPicked);
        });
    }
    if (const TBuiltField* code = m_strip.byColumn(kItemCode)) {
        // The edit watched is the partner field beside the code when there is one, otherwise the
        // code control itself.
        auto* edit = code->partner ? code->partner : qobject_cast<QLineEdit*>(code->control);
        if (edit) {
            connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
                // Only an emptied item code clears the picked columns; typing over a code leaves
                // them until the next pick.
                if (!text.isEmpty())
                    return;
                for (const QString& c : m_decl.pickedColumns)
                    setStrip(c, QString());
                if (itemCleared)
                    itemCleared();
            });
        }
    }

    m_stripBox = new QVBoxLayout(stripPanel);
    m_stripBox->setContentsMargins(8, 4, 8, 6);
    m_stripBox->setSpacing(4);
    m_stripBox->addWidget(NewLabel(stripPanel, QStringLiteral("lblInputCaption"), m_decl.stripCaption));
    auto* append = newButton(stripPanel, QStringLiteral("btnLineAppend"), QStringLiteral("추가"));
    auto* remove = newButton(stripPanel, QStringLiteral("btnLineDelete"), QStringLiteral("삭제"));
    auto* strip = new QHBoxLayout;
    strip->setSpacing(2);
    if (m_decl.stripAsForm) {
        auto* form = new QWidget(stripPanel);
        form->setObjectName(QStringLiteral("panInputFields"));
        m_strip.layoutForm(form, m_decl.formLabelWidth);
        m_stripBox->addWidget(form);
        strip->addStretch(1);
    } else {
        // The stretch goes right after the fields, so the two buttons sit at the right end of the
        // strip.
        const int at = m_strip.layoutStrip(strip, 0, 10);
        strip->insertStretch(at, 1);
    }
    strip->addWidget(append);
    strip->addWidget(remove);
    m_stripBox->addLayout(strip);
    connect(append, &QPushButton::clicked, this, [this] { RunAction([this] { addLine(); }); });
    connect(remove, &QPushButton::clicked, this, [this] { RunAction([this] { removeLine(); }); });

    // The grid.
    m_lines = new TRealGrid(gridLayout->parentWidget());
    m_lines->setObjectName(m_decl.grid);
    gridcolumns::add(m_lines, m_decl.columns);
    bool inPlace = false;
    // If any column is typed into in the grid, the grid selects cells and Enter moves to the next
    // cell; otherwise whole rows are selected.
    for (const TLineColumn& c : m_decl.columns)
        inPlace = inPlace || c.editable;
    m_lines->AddColumn(QStringLiteral("확인"), kLoaded, 30).setVisible(false).setReadOnly(true);
    m_lines->setRowSelect(!inPlace);
    m_lines->setEnterMovesToNextCell(inPlace);
    if (!m_decl.footerTitle.isEmpty()) {
        // The footer's title sits in the row indicator.
        m_lines->setIndicatorWidth(36);
        m_lines->setFooterTitle(m_decl.footerTitle);
    }
    if (m_decl.fixedColumns > 0)
        m_lines->setFixedCols(m_decl.fixedColumns);
    // Indices in the declared list match grid column indices: gridcolumns::add adds every column
    // in order, check boxes included, and LOADED comes after them.
    for (int i = 0; i < m_decl.columns.size(); ++i) {
        if (m_decl.columns[i].summed)
            m_lines->setFooterSum(i);
    }
    gridLayout->addWidget(m_lines, 1);
    connect(m_lines, &TRealGrid::rowChanged, this, [this](int row, int) {
        if (row >= 0)
            showLine(row);
    });
}

const TLineColumn* TLineEditor::column(const QString& field) const
{
    for (const TLineColumn& c : m_decl.columns) {
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

void TLineEditor::setStrip(const QString& column, const QVariant& value)
{
    for (const TBuiltField& f : m_strip.fields()) {
        // A field's partner is filled whenever its partner column matches, whether or not the
        // field's own column does.
        if (f.partner && f.decl.partnerColumn == column)
            f.partner->setText(value.toString());
        if (f.decl.column != column)
            continue;
        if (auto* num = qobject_cast<TwNumEdit*>(f.control))
            num->setValue(value.toDouble());
        else if (auto* edit = qobject_cast<QLineEdit*>(f.control))
            edit->setText(value.toString());
        else if (auto* box = qobject_cast<QCheckBox*>(f.control))
            box->setChecked(value == f.decl.checked);
    }
}

QVariant TLineEditor::strip(const QString& column) const
{
    // Builds the whole value set on each call and picks one column; a column not in the strip
    // gives an invalid QVariant.
    return m_strip.values().value(column);
}

void TLineEditor::changed()
{
    if (!m_decl.countColumn.isEmpty()) {
        const int col = m_lines->ColumnIndex(m_decl.countColumn);
        if (col >= 0)
            m_lines->setFooterNumber(col, lineCount(), QStringLiteral("#,##0"));
    }
    if (countChanged)
        countChanged();
}

void TLineEditor::clear(bool entryRow)
{
    m_lines->Clear();
    if (entryRow)
        m_lines->AddRow();
    changed();
}

void TLineEditor::load(const QList<QVariantHash>& rows, bool entryRow)
{
    m_lines->BeginUpdate();
    m_lines->Clear();
    // Number columns are those with a display format, and every other column is written as text.
    // The written hook runs per row, so derived cells are computed for loaded lines too.
    for (const QVariantHash& r : rows) {
        const int row = m_lines->AddRow();
        for (const TLineColumn& c : m_decl.columns) {
            if (!c.format.isEmpty())
                m_lines->setNumber(c.field, row, r.value(c.field).toDouble());
            else
                m_lines->setCells(c.field, row, r.value(c.field).toString());
        }
        m_lines->setCells(kLoaded, row, QStringLiteral("1"));
        if (written)
            written(row);
    }
    if (entryRow)
        m_lines->AddRow();
    m_lines->EndUpdate();
    if (!rows.isEmpty())
        m_lines->setRow(0);
    changed();
}

void TLineEditor::ensureEntryRow()
{
    const int last = m_lines->RowCount() - 1;
    // Example: rows A, B gain an entry row; rows A and an empty row are left as they are; an empty
    // grid gets one row.
    if (last < 0 || !m_lines->Cells(kItemCode, last).trimmed().isEmpty())
        m_lines->AddRow();
}

void TLineEditor::chooseEntryRow()
{
    ensureEntryRow();
    m_lines->setRow(m_lines->RowCount() - 1);
}

void TLineEditor::dropEmptyRows()
{
    // Walks backwards so that deleting a row does not shift the rows still to be checked.
    for (int r = m_lines->RowCount() - 1; r >= 0; --r) {
        if (m_lines->Cells(kItemCode, r).trimmed().isEmpty())
            m_lines->DeleteRow(r);
    }
    changed();
}

void TLineEditor::setEditing(bool editing)
{
    // Ends any cell edit in progress, and does so only when editing is being turned off.
    if (!editing)
        m_lines->EndEdit();
    m_lines->setEditing(editing);
}

int TLineEditor::lineCount() const
{
    int n = 0;
    for (int r = 0; r < m_lines->RowCount(); ++r) {
        if (!m_lines->Cells(kItemCode, r).trimmed().isEmpty())
            ++n;
    }
    return n;
}

QList<QVariantHash> TLineEditor::values() const
{
    QList<QVariantHash> lines;
    for (int r = 0; r < m_lines->RowCount(); ++r) {
        if (m_lines->Cells(kItemCode, r).trimmed().isEmpty())
            continue;
        QVariantHash line;
        for (const TLineColumn& c : m_decl.columns)
            line.insert(c.field, c.format.isEmpty() ? QVariant(m_lines->Cells(c.field, r).trimmed())
                                                    : QVariant(m_lines->Number(c.field, r)));
        line.insert(kLoaded, m_lines->Cells(kLoaded, r));
        lines << line;
    }
    return lines;
}

int TLineEditor::lineOf(const QString& itemCode) const
{
    // Searches from the bottom, so with a repeated item the lowest line wins; gives -1 when no row
    // has the code.
    for (int r = m_lines->RowCount() - 1; r >= 0; --r) {
        if (m_lines->Cells(kItemCode, r).trimmed() == itemCode)
            return r;
    }
    return -1;
}

void TLineEditor::showLine(int row)
{
    if (row < 0 || row >= m_lines->RowCount())
        return;
    for (const TBuiltField& f : m_strip.fields()) {
        for (const QString& field : {f.decl.column, f.decl.partnerColumn}) {
            // Only strip fields whose column or partner column exists in the grid are filled; a
            // value is read as a number when its line column has a format.
            if (field.isEmpty() || m_lines->ColumnIndex(field) < 0)
                continue;
            const TLineColumn* c = column(field);
            setStrip(field, c && !c->format.isEmpty() ? QVariant(m_lines->Number(field, row))
                                                      : QVariant(m_lines->Cells(field, row)));
        }
    }
    if (lineShown)
        lineShown(row);
}

void TLineEditor::writeLine(int row, bool merging)
{
    const QVariantHash values = m_strip.values();
    // With addTo, the merged line keeps its other values and only that column grows: a line
    // holding 5 and a strip value of 3 give 8.
    if (merging && !m_decl.addTo.isEmpty()) {
        m_lines->setNumber(m_decl.addTo, row, m_lines->Number(m_decl.addTo, row) + values.value(m_decl.addTo).toDouble());
    } else {
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (m_lines->ColumnIndex(it.key()) < 0)
                continue;
            // TFieldSet::values gives numbers as doubles, so doubles go into number cells and
            // everything else as text.
            if (it.value().typeId() == QMetaType::Double)
                m_lines->setNumber(it.key(), row, it.value().toDouble());
            else
                m_lines->setCells(it.key(), row, it.value().toString());
        }
    }
    if (written)
        written(row);
}

void TLineEditor::addLine()
{
    if (!m_screen->Editing())
        return;
    const TBuiltField* code = m_strip.byColumn(kItemCode);
    QWidget* codeField = code ? (code->partner ? static_cast<QWidget*>(code->partner) : code->control) : nullptr;
    const QString itemCode = strip(kItemCode).toString().trimmed();
    // An item code must be exactly 8 characters; the refusal names the code field, or its partner
    // when there is one.
    if (itemCode.size() != 8)
        m_screen->Refuse(m_decl.itemMissing, codeField);
    if (validate)
        validate();
    int row = m_lines->Row();
    const bool onLine = row >= 0 && !m_lines->Cells(kItemCode, row).trimmed().isEmpty();
    // The chosen line is replaced when it holds an item and either replaceChosen is set or it was
    // read from the database; otherwise the item is looked up or added.
    const bool replace = onLine && (m_decl.replaceChosen || m_lines->Cells(kLoaded, row) == QStringLiteral("1"));
    bool merging = false;
    if (!replace) {
        row = m_decl.mergeRepeated ? lineOf(itemCode) : -1;
        merging = row >= 0;
        // There is no line to merge into, so the entry row becomes the new line and a fresh entry
        // row is appended after it.
        if (row < 0) {
            ensureEntryRow();
            row = m_lines->RowCount() - 1;
            m_lines->AddRow();
        }
    }
    writeLine(row, merging);
    m_lines->setRow(m_lines->RowCount() - 1);
    changed();
    focusItem();
}

void TLineEditor::removeLine()
{
    if (!m_screen->Editing())
        return;
    const int row = m_lines->Row();
    // The entry row, and a grid with no chosen row, are left alone.
    if (row < 0 || m_lines->Cells(kItemCode, row).trimmed().isEmpty())
        return;
    m_lines->DeleteRow(row);
    changed();
    // The strip then shows whichever row the grid chose after the deletion.
    if (m_lines->Row() >= 0)
        showLine(m_lines->Row());
}

int TLineEditor::appendItem(const QVariantHash& item)
{
    const QString itemCode = item.value(kItemCode).toString().trimmed();
    // Refuses an empty code and an item already on a line, answering -1.
    if (itemCode.isEmpty() || lineOf(itemCode) >= 0)
        return -1;
    ensureEntryRow();
    const int row = m_lines->RowCount() - 1;
    for (const TLineColumn& c : m_decl.columns) {
        // Values present in the item go in as text; number columns absent from it start at 0, and
        // other absent columns stay empty.
        if (item.contains(c.field))
            m_lines->setCells(c.field, row, item.value(c.field).toString());
        else if (!c.format.isEmpty())
            m_lines->setNumber(c.field, row, 0);
    }
    m_lines->AddRow();
    changed();
    return row;
}

int TLineEditor::appendLine(const QVariantHash& values)
{
    // Unlike appendItem there is no duplicate check, and a number column missing from values
    // becomes 0.
    ensureEntryRow();
    const int row = m_lines->RowCount() - 1;
    for (const TLineColumn& c : m_decl.columns) {
        if (!c.format.isEmpty())
            m_lines->setNumber(c.field, row, values.value(c.field).toDouble());
        else if (values.contains(c.field))
            m_lines->setCells(c.field, row, values.value(c.field).toString());
    }
    if (written)
        written(row);
    m_lines->AddRow();
    changed();
    return row;
}

void TLineEditor::focusItem()
{
    // Only when the strip declares ITEM_NAME; otherwise nothing gets focus.
    if (const TBuiltField* name = m_strip.byColumn(kItemName))
        name->control->setFocus(Qt::OtherFocusReason);
}
