#pragma once

// A list-entry screen: the whole list of lines of one key (a warehouse, a
// warehouse and a date) edited at once and saved in one transaction.
//
//   search panel   the key fields (panSearch)
//   panMaster      the item picker at the left: item search with the class
//                  filter, tick boxes, "전체선택" / "선택취소"
//   panInput       the input strip over the lines: one line at a time,
//                  "추가" (btnLineAppend) and "삭제" (btnLineDelete)
//   panDisplay     the unbound line grid; its last row is the entry row
//   panRecordCount the take-over of the ticked picker items
//
// Line fields the screen keeps itself: STRG_CODE, STRG_CODE_NM, ITEM_CODE,
// ITEM_NAME, ITEM_STANDARD1, SOOBUL_UNIT_NM and the loaded mark LOADED
// ("1" on lines read from the database). The strip's fields are bound by
// column to the line fields of the same name. Number columns (those with a
// display format) start at 0 when items are taken over.
//
// While editing, the key fields are locked: saving and deleting act on the
// key the lines were read (or added) with.

#include "framework/screens/ZOI010.h"
#include "framework/support/FieldSet.h"
#include "framework/support/LineEditor.h"
#include "framework/support/LineItems.h"

#include <functional>

class QTabWidget;
class TItemPicker;
class TRealGrid;

struct TLineDecl {
    QString caption;
    QList<decl::Field> search; // the key: its fields' columns name the key values
    QString keyField;          // the warehouse code field (3 characters)
    QString stripCaption;      // "[ 적정재고 ]"
    QList<decl::Field> strip;
    QString grid = QStringLiteral("rgdOX050MS");
    QList<TLineColumn> columns;
    QString takeOverButton;    // its component name
    // Number columns of the item picker before its "단위"; the take-over
    // copies each into the line column of the same field.
    QList<TLineColumn> pickerColumns;
    // Title clicks sort the lines and the picker (descending first); the
    // item name starts marked ascending.
    bool titleSort = false;
    // Columns that stay in place while the others scroll.
    int fixedColumns = 0;
    // The lines of a key, by line field.
    std::function<QList<QVariantHash>(db::Database&, const QVariantHash& key)> read;
    // Whether the key has lines already (an insert over them is refused).
    std::function<bool(db::Database&, const QVariantHash& key)> exists;
    // Inside the save's transaction: the key's lines replaced by these.
    // Answers "" or a refusal's text (shown; nothing is written).
    std::function<QString(db::Database&, const QVariantHash& key, const QList<QVariantHash>& lines)> replace;
    // Inside the delete's transaction: every line of the key goes. Answers
    // as replace.
    std::function<QString(db::Database&, const QVariantHash& key)> erase;
};

// The parts every line screen declares alike.
namespace linedecl {
// The search warehouse: edtSTRG_CODE_S with its name and pbtnSTRG_CODE_S.
decl::Field warehouse(const QString& caption);
// The strip's item: the name typed (edtITEM_NAME) to find the code
// (edtITEM_CODE) through pbtnITEM_CODE, standard and unit beside.
QList<decl::Field> item();
// The hidden warehouse and item code columns, then name and standard.
QList<TLineColumn> itemColumns(int nameWidth, int standardWidth);
} // namespace linedecl

class TLineScreen : public TfrmZOI010 {
    Q_OBJECT

public:
    TLineScreen(const QString& formName, TLineDecl declaration, QWidget* parent = nullptr);

    TRealGrid* Lines() const;
    TRealGrid* Picker() const;
    template <class W = QWidget>
    W* Control(const QString& component) const
    {
        return qobject_cast<W*>(control(component));
    }
    QWidget* control(const QString& component) const;
    // The key of the lines shown (read, or added under).
    const QVariantHash& Key() const { return m_key; }

protected:
    // Ends construction: an empty list with its entry row.
    void Start();

    // ---- Hooks
    // Before a save's transaction (the lines are checked already).
    virtual void OnValidate() {}
    // Before the delete question.
    virtual void OnBeforeDelete() {}
    // The item lookup picked an item into the strip / the strip's item was cleared.
    virtual void OnItemPicked() {}
    virtual void OnItemCleared() {}

    // The picker's pages: screens may add their own.
    QTabWidget* PickerPages() const;
    // The page "재고품목조회": a base month "기준년월" (medYYMM, the server's
    // month at first) and "재고품목조회" (bbtStock), which fills the picker
    // with `items` of the month ("YYYYMM") and the chosen item class.
    void AddStockPage(std::function<QList<QVariantHash>(const QString& yymm, const QString& divideCode)> items);
    // What the picker's "품목조회" lists; by default every item the filter matches.
    virtual QList<QVariantHash> PickerItems(const lineitems::PickerFilter& filter);
    // The item class filter's major entry as shown ("전체" or "A : 식자재").
    QString PickerMajorText() const;
    // Fills the picker (ITEM_CODE, ITEM_NAME, ITEM_STANDARD1,
    // SOOBUL_UNIT_NM, SOOBUL_YN per row), unticked.
    void FillPicker(const QList<QVariantHash>& rows);
    // The key as the search fields say now.
    QVariantHash SearchKey() const;
    TFieldSet& StripFields() { return m_editor->strip(); }
    // Sets a strip field by its column.
    void SetStrip(const QString& column, const QVariant& value);
    QVariant Strip(const QString& column) const;

    // Inside the save's (delete's) transaction: by default the
    // declaration's replace (erase).
    virtual QString ReplaceLines(const QVariantHash& key, const QList<QVariantHash>& lines);
    virtual QString EraseLines(const QVariantHash& key);

    void glSelect() override;
    void glInsert() override;
    void glEdit() override;
    void glSave() override;
    void glCancel() override;
    void glDelete() override;
    // Leaving a search code field resolves it in any state.
    void glOnExitEvent(QWidget* sender) override;

private:
    void build();
    void showCount();
    void lockKey(bool locked);
    bool keyComplete() const;
    void takeOver();

    TLineDecl m_decl;
    TFieldSet m_search;
    TLineEditor* m_editor = nullptr;
    TItemPicker* m_picker = nullptr;
    QVariantHash m_key;
};
