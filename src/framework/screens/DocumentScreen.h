#pragma once

// A document screen: the list of documents found (a header table), the
// header of the chosen document under it, and the document's lines beside
// its line input panel (TLineEditor). Saving writes the header through the
// entry screen and then the lines, in one transaction; deleting removes
// both.
//
//   panSearch  search fields
//   panDisplay the list of headers
//   panInput   panHeader (the header's fields) over the line grid, the line
//              panel (panLine) at the right of the grid
//
// In browse the list is enabled and header and lines are not; while
// editing the other way round, and the lines end with the entry row.
// Choosing a document reads its lines.

#include "framework/screens/EntryScreen.h"
#include "framework/support/LineEditor.h"

struct TDocumentDecl {
    TEntryDecl header; // inputUnderList is set by the screen
    TLineEditorDecl lines;
    int linePanelWidth = 330;
    // The lines of the chosen document (the list's current record, by
    // column), by line field.
    std::function<QList<QVariantHash>(db::Database&, const QVariantHash& record)> readLines;
    // Inside the save's transaction, after the header was written: the
    // document's lines become these. `header` holds the columns written.
    std::function<void(db::Database&, const QVariantHash& header, const QList<QVariantHash>& lines)> writeLines;
    // Inside the delete's transaction: the lines of the document whose
    // header the condition deletes.
    std::function<void(db::Database&, const QVariantHash& condition)> deleteLines;
    // A save without lines.
    QString noLinesMessage;
};

class TDocumentScreen : public TEntryScreen {
    Q_OBJECT

public:
    TDocumentScreen(const QString& formName, TDocumentDecl declaration, QWidget* parent = nullptr);

    TLineEditor* LineEditor() const { return m_editor; }
    TRealGrid* Lines() const { return m_editor->grid(); }
    QWidget* LinePanel() const { return m_linePanel; }

protected:
    // ---- Hooks besides the entry screen's
    // After the header's required fields, before the lines' presence: the
    // header's own checks.
    virtual void OnValidateHeader() {}
    // After the header's required fields and the lines' presence, before
    // the transaction.
    virtual void OnValidateDocument() {}
    // Inside the saving transaction, before the header is written.
    virtual void OnBeforeWriteDocument(QVariantHash& header, bool inserting)
    {
        Q_UNUSED(header);
        Q_UNUSED(inserting);
    }
    // Inside the saving transaction, after the lines were written: what
    // follows from the document as a whole (a stock posting). A refusal
    // rolls the whole save back.
    virtual void OnAfterWriteLines(const QVariantHash& header, bool inserting)
    {
        Q_UNUSED(header);
        Q_UNUSED(inserting);
    }
    // Inside the deleting transaction, after header and lines were deleted.
    virtual void OnAfterDeleteDocument(const QVariantHash& condition) { Q_UNUSED(condition); }
    // The lines of the chosen document were read.
    virtual void OnLinesShown() {}

    // Reads the lines of the list's current record again.
    void ShowLines();
    QVariantHash CurrentRecord() const;

    void OnValidate() final;
    void OnBeforeWrite(QVariantHash& row, bool inserting) final;
    void OnAfterWrite(const QVariantHash& row, bool inserting) final;
    void OnAfterDelete(const QVariantHash& condition) final;
    void OnAfterScroll() override;

    void glSelect() override;
    void glInsert() override;
    void glEdit() override;
    void glSave() override;
    void glCancel() override;
    void glDelete() override;

private:
    static TEntryDecl headerOf(TDocumentDecl& d);
    void setLinesEditing(bool editing);

    TDocumentDecl m_doc;
    TLineEditor* m_editor = nullptr;
    QWidget* m_linePanel = nullptr;
};
