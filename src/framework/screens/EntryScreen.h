#pragma once

// An entry screen from its declaration: search fields, list columns and
// input fields of one table, and the entry cycle (insert, edit, save,
// cancel, delete) run against that table by the framework.
//
//   TEntryDecl OXI070()
//   {
//       TEntryDecl d;
//       d.caption = "승인권자 등록";
//       d.table = "OX070MS";
//       d.dataSet = "cdsOX070MS";
//       d.grid = "rdgOX070MS";
//       d.search = {decl::Text("edtStrg_code", "창고코드", "STRG_CODE", 50), ...};
//       d.columns = {TDBGridColumn("STRG_CODE", "창고코드", 64).align(Qt::AlignCenter), ...};
//       d.input = {decl::Code("dbeSTRG_CODE", "창고코드", "STRG_CODE", 44).lookup(...).fixedOnEdit()
//                      .required("창고코드는 반드시 입력하세요"), ...};
//       d.list = approvers::openList;
//       return d;
//   }
//
// The cycle: a new record takes the declared initial values; editing fixes
// the fields marked fixedOnEdit; saving checks the required fields in their
// order (message, focus on the field), then the screen's own checks, then
// writes the bound columns of the table (an edit leaves the fixed ones) with
// the audit columns, reads the list again and stays on the saved record. A
// row whose key exists already is refused with the duplicate message, the
// focus on the first key field. Delete asks, deletes the current record by
// its key and reads the list again. A refusal anywhere leaves the screen as
// it was, with what was typed.

#include "framework/screens/ZOI010.h"
#include "framework/support/ChangeGuard.h"
#include "framework/support/FieldSet.h"
#include "toolkit/DBGrid.h"

#include <functional>

class QTreeWidget;
class TClientDataSet;
class TDataMapper;
class TRealDBGrid;
namespace db {
class Database;
class Table;
}

struct TEntryDecl {
    QString caption;
    QString table;   // the table the input panel keeps
    QString dataSet; // component names of the list's data set and grid
    QString grid;
    QList<decl::Field> search;
    QList<TDBGridColumn> columns;
    QList<decl::Field> input;
    int labelWidth = 64;
    int searchGap = 12; // pixels between the search fields
    // The input field that takes the focus when a record is added or
    // edited; the first one when empty.
    QString entryFocus;
    // Opens the list: the search fields' values by column (texts trimmed).
    std::function<void(TClientDataSet& list, db::Database& db, const QVariantHash& search)> list;
    // The columns that find a record in the list again; the table's key
    // when empty.
    QStringList listKey;
    // After a save the list is read again and stays on the saved record.
    // With postSaved the saved record goes into the list as written instead,
    // and stays listed whatever the search fields say.
    bool postSaved = false;
    QString duplicateMessage = QStringLiteral("이미 등록된 자료 입니다. 확인 하시고 등록 하십시오.");
    // The input fields as a header under the list (panHeader, at the top of
    // panInput, which then spans the screen's width under the list) instead
    // of a panel at the right of the list.
    bool inputUnderList = false;
    // The search field that opens the screen with an empty list (searched
    // with a text no record matches, then cleared); the first text field of
    // the search when empty.
    QString openEmptyBy;
    // What a save of an edit and a delete depend on: inside their
    // transaction the record's row is locked and read again, and when these
    // columns, or the row's last writer and time, differ from what the
    // screen showed, nothing is written; the screen says so and searches
    // again. None declared: no check.
    TChangeGuard guard;
};

class TEntryScreen : public TfrmZOI010 {
    Q_OBJECT

public:
    TEntryScreen(const QString& formName, TEntryDecl declaration, QWidget* parent = nullptr);

    TClientDataSet* List() const { return m_list; }
    TRealDBGrid* ListGrid() const { return m_grid; }
    // A control of the declaration (or any child) by its component name.
    template <class W = QWidget>
    W* Control(const QString& component) const
    {
        return qobject_cast<W*>(control(component));
    }
    QWidget* control(const QString& component) const;

    // The search fields' values by column, as the list was last read with.
    const QVariantHash& SearchValues() const { return m_searchValues; }

protected:
    // Ends construction: the list shows its columns without rows. Screens
    // call it last in their constructor.
    void Start();

    // ---- Hooks for the screen's own rules ----
    // A new record, after the initial values are set.
    virtual void OnNewRecord() {}
    // After the required fields, before anything is written.
    virtual void OnValidate() {}
    // Inside the saving transaction, before the write: numbering and
    // derived columns. `row` holds the columns to be written.
    virtual void OnBeforeWrite(QVariantHash& row, bool inserting) { Q_UNUSED(row); Q_UNUSED(inserting); }
    // Inside the saving transaction, after the write: other tables.
    virtual void OnAfterWrite(const QVariantHash& row, bool inserting) { Q_UNUSED(row); Q_UNUSED(inserting); }
    // Before the delete question: refusals.
    virtual void OnBeforeDelete() {}
    // The rows the delete removes: the current record's key by default.
    virtual QVariantHash DeleteCondition() const;
    // Inside the deleting transaction, after the delete: other tables.
    virtual void OnAfterDelete(const QVariantHash& condition) { Q_UNUSED(condition); }
    // The list's current record changed.
    virtual void OnAfterScroll() {}
    // What the list is read with besides the search fields (a chosen tree
    // node, a class filter).
    virtual void OnSearchValues(QVariantHash& values) { Q_UNUSED(values); }

    // Reads the list again with the search fields as they stand and stays on the record
    // whose list key holds `key` (the current one when empty).
    void ReopenList(const QVariantHash& key = {});
    // The current record's list-key values.
    QVariantHash CurrentKey() const;
    // The value of a column of the current record.
    QVariant Value(const QString& column) const;
    // Sets a column of the record being edited (its controls follow).
    void SetValue(const QString& column, const QVariant& value);

    // A tree of the screen's own at the left of the list (header hidden,
    // one column), `width` pixels wide:
    //   m_tree = AddListTree("trvGubun", 220, 16);
    QTreeWidget* AddListTree(const QString& component, int width, int indentation);
    // Its three buttons at the left of the record-count bar: "전체닫기",
    // "전체열기" and "다시그리기" (which runs `redraw`), with their
    // component names in that order.
    void AddTreeButtons(QTreeWidget* tree, const QStringList& names, const std::function<void()>& redraw);

    const TEntryDecl& Declaration() const { return m_decl; }
    const db::Table& Table() const { return *m_table; }
    TFieldSet& InputFields() { return m_input; }
    // The input fields' panel: panInput, or panHeader inside it.
    QWidget* InputPanel() const { return m_inputPanel; }
    TFieldSet& SearchFields() { return m_search; }

    void glSelect() override;
    void glInsert() override;
    void glEdit() override;
    void glSave() override;
    void glCancel() override;
    void glDelete() override;
    void glOnEnterEvent(QWidget* sender) override;
    void glOnExitEvent(QWidget* sender) override;

private:
    // The record's row changed since the screen showed it (thrown inside a
    // transaction, caught once the transaction has rolled back).
    struct ChangedElsewhere {};

    void build();
    QVariantHash tableKey() const;
    // The guarded columns of the current record as the screen shows them:
    // the list's values, the row's last writer and time as read when the
    // record was shown.
    QVariantHash shownState();
    void noteShown();
    void requireUnchanged(const QVariantHash& key, const QVariantHash& shown);
    [[noreturn]] void searchAgainAfterChange(const QVariantHash& key, const QString& number);
    bool isSearchField(QWidget* w) const;
    QStringList listKey() const;
    void focusFirstInput();
    void locate(const QVariantHash& key);
    QVariantHash searchValues();

    TEntryDecl m_decl;
    const db::Table* m_table;
    TFieldSet m_search;
    TFieldSet m_input;
    TClientDataSet* m_list = nullptr;
    TRealDBGrid* m_grid = nullptr;
    TDataMapper* m_map = nullptr;
    QWidget* m_inputPanel = nullptr;
    QVariantHash m_searchValues;
    QVariantHash m_oldKey; // the table key of the record being edited
    QVariantHash m_editShown; // its guarded columns when the edit began
    // The guarded columns of the record last shown, as read then, and its key.
    QVariantHash m_shown;
    QVariantHash m_shownKey;
};
