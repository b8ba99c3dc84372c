#pragma once

// The lines of a document edited one at a time: an input strip over an
// unbound line grid whose last row is the entry row.
//
//   panInput   caption, the strip's fields, "추가" (btnLineAppend) and
//              "삭제" (btnLineDelete)
//   the grid   one row per line; choosing a row fills the strip
//
// "추가" writes the strip into the chosen line, or, on the entry row, into
// the line of the same item (its values replaced, or with addTo one value
// added) or a new line before the entry row; where lines never merge
// (mergeRepeated false) the entry row always gives a new line. "삭제"
// removes the chosen line. The strip's fields are bound by column to the
// line fields of the same name. Lines read from the database carry the
// mark LOADED ("1").

#include "framework/support/FieldSet.h"
#include "framework/support/GridColumns.h"

#include <QObject>
#include <QVariantHash>

#include <functional>

class QBoxLayout;
class QVBoxLayout;
class TfrmZOI010;
class TRealGrid;

struct TLineEditorDecl {
    QString grid;
    QList<TLineColumn> columns;
    QString stripCaption; // "[ 구매의뢰 품목 ]"
    QList<decl::Field> strip;
    // The item lookup's values after code and name go to these strip
    // columns (and are cleared with the item code).
    QStringList pickedColumns{QStringLiteral("ITEM_STANDARD1"), QStringLiteral("SOOBUL_UNIT_NM")};
    // A repeated item on the entry row goes into its line: addTo empty
    // replaces the line's values, a column name adds the strip's value of
    // that column to the line's. Without mergeRepeated it becomes a line of
    // its own, as any other item.
    bool mergeRepeated = true;
    QString addTo;
    // A chosen line is replaced whatever it is; otherwise only lines read
    // from the database are (a new line is found by its item).
    bool replaceChosen = false;
    // The footer: the number of lines under this column ("" none), the
    // footer's title.
    QString countColumn;
    QString footerTitle;
    // Columns that stay in place while the others scroll.
    int fixedColumns = 0;
    // The strips's fields in a form of several rows instead of one strip.
    bool stripAsForm = false;
    int formLabelWidth = 64;
    // The refusal of "추가" without an item.
    QString itemMissing = QStringLiteral("품목코드는 반드시 입력하세요");
};

class TLineEditor : public QObject {
    Q_OBJECT

public:
    // Builds the strip into `stripPanel` (caption, fields, buttons) and the
    // grid into `gridLayout`.
    TLineEditor(TfrmZOI010* screen, QWidget* stripPanel, QBoxLayout* gridLayout, TLineEditorDecl declaration);

    TRealGrid* grid() const { return m_lines; }
    TFieldSet& strip() { return m_strip; }
    const TLineEditorDecl& declaration() const { return m_decl; }
    // The layout the buttons sit in: screens may add widgets under it.
    QVBoxLayout* stripLayout() const { return m_stripBox; }

    // ---- Hooks (set by the screen)
    // After the item code and before a line is written: the screen's
    // refusals (screen->Refuse).
    std::function<void()> validate;
    // A line was written (derived cells, such as an amount).
    std::function<void(int row)> written;
    // The item lookup picked an item / the item code was cleared.
    std::function<void()> itemPicked;
    std::function<void()> itemCleared;
    // The chosen line changed and the strip shows it.
    std::function<void(int row)> lineShown;
    // The number of lines changed.
    std::function<void()> countChanged;

    void setStrip(const QString& column, const QVariant& value);
    QVariant strip(const QString& column) const;

    // Empties the grid to its entry row (to nothing without `entryRow`).
    void clear(bool entryRow = true);
    // The lines of a document, marked as read, and the entry row (none
    // without `entryRow`).
    void load(const QList<QVariantHash>& rows, bool entryRow = true);
    // An entry row at the end when the last row holds an item.
    void ensureEntryRow();
    void chooseEntryRow();
    // Removes the rows without an item (the entry row).
    void dropEmptyRows();
    // Lines typed in the grid itself can be edited.
    void setEditing(bool editing);
    // Every line with an item, by line field (numbers as doubles).
    QList<QVariantHash> values() const;
    int lineCount() const;
    int lineOf(const QString& itemCode) const;
    // The strip shows the line (nothing for an empty grid).
    void showLine(int row);
    // A line of the item at the entry row (numbers 0) unless it is there
    // already; answers the row or -1.
    int appendItem(const QVariantHash& item);
    // A line with these values (by line field) at the entry row, whatever
    // lines there are, and a new entry row; answers its row.
    int appendLine(const QVariantHash& values);

    void addLine();
    void removeLine();
    // Focus on the strip's item name.
    void focusItem();

private:
    const TLineColumn* column(const QString& field) const;
    void writeLine(int row, bool merging);
    void changed();

    TfrmZOI010* m_screen;
    TLineEditorDecl m_decl;
    TFieldSet m_strip;
    TRealGrid* m_lines = nullptr;
    QVBoxLayout* m_stripBox = nullptr;
};
