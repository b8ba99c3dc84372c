/*
 * Builds a document screen on top of the entry screen. The header record goes through the
 * inherited list and entry cycle, and a line editor beside it holds the document's lines. The gl
 * actions run the entry screen's step and switch the line editor between browse and editing. Lines
 * are read, written and deleted through the declaration's readLines, writeLines and deleteLines,
 * inside the entry screen's transactions. The entry screen's write and delete hooks are final here
 * and forward to the document hooks, so subclasses add their rules at fixed points around the
 * lines.
 */
#include "framework/screens/DocumentScreen.h"

#include "database/tables/Table.h"
#include "framework/support/Errors.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/RealGrid.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

// Runs in the initializer list before m_doc takes the declaration, so the flags set here stay in
// m_doc.header as well. inputUnderList makes the entry screen put panHeader at the top of
// panInput, leaving room below it for the lines.
TEntryDecl TDocumentScreen::headerOf(TDocumentDecl& d)
{
    d.header.inputUnderList = true;
    // The list shows what was saved: the lines were written with it.
    d.header.postSaved = true;
    return d.header;
}

TDocumentScreen::TDocumentScreen(const QString& formName, TDocumentDecl declaration, QWidget* parent)
    : TEntryScreen(formName, headerOf(declaration), parent), m_doc(std::move(declaration))
{
    // Under the header: the lines, and the line panel at their right.
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(2);
    auto* gridBox = new QVBoxLayout;
    gridBox->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the grid column all the width that the fixed-width line panel leaves.
    body->addLayout(gridBox, 1);
    auto* linePanel = new QFrame(panInput);
    linePanel->setObjectName(QStringLiteral("panLine"));
    linePanel->setFrameShape(QFrame::StyledPanel);
    linePanel->setFixedWidth(m_doc.linePanelWidth);
    body->addWidget(linePanel);
    // panInput's layout is the vertical box the entry screen made because inputUnderList is set;
    // the body goes under panHeader and takes the remaining height.
    static_cast<QVBoxLayout*>(panInput->layout())->addLayout(body, 1);
    m_linePanel = linePanel;

    // The grid needs a parent widget for its layout.
    auto* gridHolder = new QWidget(panInput);
    gridHolder->setObjectName(QStringLiteral("panLines"));
    auto* holderBox = new QVBoxLayout(gridHolder);
    holderBox->setContentsMargins(0, 0, 0, 0);
    gridBox->addWidget(gridHolder);
    // The editor gets the line panel for its fields, the holder's box for its grid, and the line
    // declaration.
    m_editor = new TLineEditor(this, linePanel, holderBox, m_doc.lines);
    // The stretch after the line fields keeps them at the top of the panel.
    static_cast<QVBoxLayout*>(m_editor->stripLayout())->addStretch(1);
    m_editor->clear(false);
}

// Every field of the list's current row, by name; an empty hash when the list has no rows.
QVariantHash TDocumentScreen::CurrentRecord() const
{
    QVariantHash record;
    if (List()->IsEmpty())
        return record;
    for (const QString& f : List()->FieldNames())
        record.insert(f, List()->Value(f));
    return record;
}

// Shown, a document has its lines only: the entry row comes with editing.
void TDocumentScreen::ShowLines()
{
    // A header still being inserted has nothing saved, so no lines are read for it.
    if (List()->IsEmpty() || List()->State() == dsInsert) {
        m_editor->clear(false);
    } else {
        // readLines gets the whole current record, not only its key. The first line is then shown
        // in the line panel when there is one.
        m_editor->load(m_doc.readLines(Db(), CurrentRecord()), false);
        if (Lines()->RowCount() > 0)
            m_editor->showLine(0);
    }
    OnLinesShown();
}

void TDocumentScreen::setLinesEditing(bool editing)
{
    m_editor->setEditing(editing);
    if (editing)
        m_editor->chooseEntryRow();
}

// While editing, the grid holds the lines being typed, and a scroll must not replace them with the
// saved ones.
void TDocumentScreen::OnAfterScroll()
{
    if (!Editing())
        ShowLines();
}

void TDocumentScreen::glSelect()
{
    TEntryScreen::glSelect();
    ShowLines();
}

void TDocumentScreen::glInsert()
{
    // Clearing the editor and its field strip before the base insert keeps the previous document's
    // lines and line values out of the new one.
    m_editor->clear();
    m_editor->strip().clear();
    TEntryScreen::glInsert();
    setLinesEditing(true);
}

void TDocumentScreen::glEdit()
{
    TEntryScreen::glEdit();
    setLinesEditing(true);
}

void TDocumentScreen::glCancel()
{
    TEntryScreen::glCancel();
    m_editor->setEditing(false);
    // Reading the lines again drops whatever was typed in the grid.
    ShowLines();
}

void TDocumentScreen::OnValidate()
{
    OnValidateHeader();
    // The order is: header checks, then at least one line, then the document's own checks.
    if (m_editor->lineCount() == 0) {
        m_editor->clear();
        const TBuiltField* name = m_editor->strip().byColumn(QStringLiteral("ITEM_NAME"));
        // The focus goes to the strip's ITEM_NAME field when the strip has one; otherwise no
        // control is named.
        Refuse(m_doc.noLinesMessage, name ? name->control : nullptr);
    }
    OnValidateDocument();
}

void TDocumentScreen::OnBeforeWrite(QVariantHash& row, bool inserting)
{
    OnBeforeWriteDocument(row, inserting);
}

void TDocumentScreen::OnAfterWrite(const QVariantHash& written, bool inserting)
{
    // An edit leaves the key as it was: the lines take it from the record.
    QVariantHash row = written;
    // For example, on an edit where the key field is fixed, the written row has no key column, so
    // its value is taken from the list's current record.
    for (const QString& c : Table().keyColumns()) {
        if (!row.contains(c))
            row.insert(c, Value(c));
    }
    QList<QVariantHash> lines = m_editor->values();
    for (QVariantHash& line : lines)
        line.remove(QStringLiteral("LOADED"));
    // This runs inside the entry screen's save transaction, so a failure here or in
    // OnAfterWriteLines rolls the header back as well.
    m_doc.writeLines(Db(), row, lines);
    OnAfterWriteLines(row, inserting);
}

void TDocumentScreen::glSave()
{
    // Ends any pending cell edit in the grid, so the editor's values include it when OnAfterWrite
    // reads them.
    Lines()->EndEdit();
    TEntryScreen::glSave();
    // The grid keeps the saved lines, without the entry row.
    m_editor->dropEmptyRows();
    m_editor->setEditing(false);
}

// The base re-reads the list, and the lines shown become those of whatever record is now current.
void TDocumentScreen::glDelete()
{
    TEntryScreen::glDelete();
    ShowLines();
}

// This uses the same condition the header delete used, inside the same transaction.
void TDocumentScreen::OnAfterDelete(const QVariantHash& condition)
{
    m_doc.deleteLines(Db(), condition);
    OnAfterDeleteDocument(condition);
}
