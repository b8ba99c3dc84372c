#pragma once

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace db {
class Database;
}

// The glyphs of the lookup button and of the popup's tool bar, drawn in code.
enum class TLookupGlyph { Magnifier, First, Prior, Next, Last, Ok, Cancel };
QIcon LookupGlyph(TLookupGlyph glyph);

// The code search window ("코드검색") of a lookup button: the result of one
// statement in a grid, a column chooser with a search text to narrow it by
// any column, and pick / cancel. It lives for one lookup only; TPopupBtn
// creates, fills, shows and reads it.
//
// Keys: in the search text (and on the window) Enter searches, Left at the
// start of the text goes to the column chooser, Down to the grid; in the grid
// Enter and a double-click pick; in the column chooser Enter picks and Right
// goes to the search text; Esc cancels everywhere; Ctrl+A searches.
class TfrmPopupWnd : public QDialog {
    Q_OBJECT

public:
    explicit TfrmPopupWnd(QWidget* parent = nullptr);
    ~TfrmPopupWnd() override;

    // What the button hands over: its connection, its full statement (the
    // base of every in-popup search), the parameter values it sets, and the
    // titles and widths (in characters) of the result columns.
    void setDatabase(db::Database* database);
    void setSQL(const QString& sql);
    void setParams(const QVariantHash& params);
    void setColumnTitles(const QStringList& titles);
    void setColumnWidths(const QStringList& widths);

    // Runs `sql` with `values` bound by name and shows its result: titles,
    // widths and hidden columns, the column chooser, the window's width.
    // Throws db::DbError; the previous result stays on a failure.
    void Open(const QString& sql, const QVariantHash& values);

    // The in-popup search: the full statement narrowed to the rows whose
    // chosen column contains the search text. The text is bound as a
    // parameter; an empty text shows the full list again. Failures are
    // reported in the error box and leave the list as it was. Answers
    // whether the list was reloaded.
    bool Search();

    // Pick: the result becomes Accepted and the window closes (not while
    // the list is empty). Cancel: Rejected and the window closes.
    void Pick();
    void Cancel();

    // Shows the window modally through the modal service and answers the
    // result: QDialog::Accepted after a pick.
    int ShowModal();

    // The result.
    int RowCount() const { return int(m_rows.size()); }
    int ColumnCount() const { return int(m_fields.size()); }
    const QStringList& FieldNames() const { return m_fields; }
    QVariant Value(int row, int column) const;
    bool IsColumnVisible(int column) const;
    int CurrentRow() const;
    void SetCurrentRow(int row);
    // The current row, one text per column (hidden ones included), " " for
    // a null; empty without a current row.
    QStringList CurrentValues() const;
    // The statement the list shows now, as it was run.
    const QString& CurrentSQL() const { return m_currentSql; }

    // Width of `chars` characters of the grid's font, in pixels.
    int CharsToPixels(int chars) const;

    // `sql` narrowed by "<column> contains :<param>": added to the WHERE
    // clause of the main query (after its last condition) or, without one,
    // as a WHERE clause before GROUP BY / ORDER BY / LIMIT or at the end.
    // Multi-line statements get the condition on a line of its own. The
    // column must be a plain name ([A-Za-z0-9_]); throws db::DbError
    // otherwise.
    static QString WithSearchCondition(const QString& sql, const QString& column, const QString& param);
    // The parameter that carries the search text.
    static QString SearchParam();

    // Components, named as their objectName.
    QWidget* DBNavigator;
    QToolButton* SpeedButtonFirst;
    QToolButton* SpeedButtonPrior;
    QToolButton* SpeedButtonNext;
    QToolButton* SpeedButtonLast;
    QToolButton* SpeedButtonOk;
    QToolButton* SpeedButtonCancel;
    QToolButton* SpeedButtonRetrieve;
    QComboBox* ComboBox;
    QLineEdit* Edit;
    QTableView* DBGrid;
    QLabel* PanelStatus;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Load(const QString& sql, const QVariantHash& values);
    void ApplyColumns();
    void FitWidth();
    bool HandleKey(QObject* watched, QKeyEvent* key);

    db::Database* m_db = nullptr;
    QString m_sql;
    QVariantHash m_params;
    QStringList m_titles;
    QStringList m_widths;
    QString m_currentSql;
    QStringList m_fields;
    QList<QVariantList> m_rows;
    QStandardItemModel* m_model;
};
