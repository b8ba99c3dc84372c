#pragma once

#include "common/Reference.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QVariantHash>

#include <functional>

class QLineEdit;

namespace db {
class Database;
}

// The code lookup button beside a code field. A click shows the full list
// (SQL) in the code search window and hands the picked row back; a link
// search validates the text typed into the linked field with the narrowed
// list (LinkSQL): exactly one row is taken without showing anything, none
// or several rows open the window with those rows.
//
// A screen configures a button in two lines:
//
//     pbtnSTRG_CODE->setLookup(reference::warehouse(), edtSTRG_CODE, {"10", "40"});
//     pbtnSTRG_CODE->onPicked([this](const QStringList& v) {
//         edtSTRG_CODE->setText(v[0].trimmed());
//         edtSTRG_NAME->setText(v[1].trimmed());
//     });
//
// or, when code and name are all it fills, pbtnSTRG_CODE->fillOnPick(edtSTRG_CODE, edtSTRG_NAME).
// Leaving a filled code field calls pbtnSTRG_CODE->LinkSearch(); F1 on it
// calls pbtnSTRG_CODE->click().
//
// ReturnValue holds one text per result column, hidden columns included,
// " " for a null: trim before use. Statements run on dbsDB() unless
// setDatabase() names another connection. A failing statement is reported
// in the error box and nothing is picked; failures raised by the screen's
// own pick handlers are left to the caller (a user click reports them in
// the error box, a silent abort stays silent).
class TPopupBtn : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QStringList ColumnTitles READ ColumnTitles WRITE setColumnTitles)
    Q_PROPERTY(QStringList ColumnWidths READ ColumnWidths WRITE setColumnWidths)
    Q_PROPERTY(TReferDialogAlign ReferDialogAlign READ ReferDialogAlign WRITE setReferDialogAlign)
    Q_PROPERTY(QString SQL READ SQL WRITE setSQL)
    Q_PROPERTY(QString LinkSQL READ LinkSQL WRITE setLinkSQL)
    Q_PROPERTY(QStringList ReturnValue READ ReturnValue)
    Q_PROPERTY(QWidget* LinkControl READ LinkControl WRITE setLinkControl)
    Q_PROPERTY(int ModalResult READ ModalResult)
    Q_PROPERTY(QVariantHash Params READ Params WRITE setParams)

public:
    // Where the window appears: centred on the screen, or at the top-left /
    // top-right corner of the client area of the button's parent.
    enum TReferDialogAlign { daCenter, daTopLeft, daTopRight };
    Q_ENUM(TReferDialogAlign)

    explicit TPopupBtn(QWidget* parent = nullptr);

    // Titles of the result columns, by position.
    const QStringList& ColumnTitles() const { return m_columnTitles; }
    void setColumnTitles(const QStringList& titles) { m_columnTitles = titles; }
    // Widths in characters, by position: "0" hides a column, and so does a
    // position beyond the list; an empty list shows every column.
    const QStringList& ColumnWidths() const { return m_columnWidths; }
    void setColumnWidths(const QStringList& widths) { m_columnWidths = widths; }
    TReferDialogAlign ReferDialogAlign() const { return m_align; }
    void setReferDialogAlign(TReferDialogAlign align) { m_align = align; }
    // The full list (click) and the narrowed list (link search).
    const QString& SQL() const { return m_sql; }
    void setSQL(const QString& sql) { m_sql = sql; }
    const QString& LinkSQL() const { return m_linkSql; }
    void setLinkSQL(const QString& sql) { m_linkSql = sql; }
    // Parameter values set by the screen, bound by name into both
    // statements. Parameters of LinkSQL not given here take the linked
    // field's text followed by "%".
    const QVariantHash& Params() const { return m_params; }
    void setParams(const QVariantHash& params) { m_params = params; }
    void setParam(const QString& name, const QVariant& value) { m_params.insert(name, value); }
    // The code field served: a line edit or a combo box (data-bound ones
    // included, they are the same widgets).
    QWidget* LinkControl() const { return m_linkControl; }
    void setLinkControl(QWidget* control) { m_linkControl = control; }
    // After a lookup: the picked row, and QDialog::Accepted or Rejected.
    const QStringList& ReturnValue() const { return m_returnValue; }
    int ModalResult() const { return m_modalResult; }

    // Statements, titles and linked field in one call; `widths` as ColumnWidths.
    void setLookup(const reference::Lookup& lookup, QWidget* linkControl, const QStringList& widths = {});

    // Calls `handler` with ReturnValue after every accepted pick.
    QMetaObject::Connection onPicked(std::function<void(const QStringList&)> handler);
    // After an accepted pick writes the trimmed code and name into the edits.
    QMetaObject::Connection fillOnPick(QLineEdit* code, QLineEdit* name = nullptr);

    // The connection the statements run on (nullptr: dbsDB()).
    void setDatabase(db::Database* database) { m_db = database; }
    db::Database* database() const { return m_db; }

    // The link search: validates the linked field's text. Does nothing when
    // there is no line edit or combo box linked. Answers whether a row was
    // picked.
    bool LinkSearch();
    // The click: the full list in the window. Answers whether a row was
    // picked. click() and a user's click run it too.
    bool Popup();

    // The glyph's size and the button's.
    QSize sizeHint() const override { return {23, 22}; }

signals:
    // After an accepted pick; ReturnValue and ModalResult are set.
    void picked(const QStringList& values);
    // After every lookup that ran, picked or cancelled, following picked();
    // for screens that also act on a cancel.
    void lookupFinished();

private:
    bool Run(bool linkMode);
    void Place(QWidget& window) const;
    void OnClicked();

    QStringList m_columnTitles;
    QStringList m_columnWidths;
    TReferDialogAlign m_align = daCenter;
    QString m_sql;
    QString m_linkSql;
    QVariantHash m_params;
    QPointer<QWidget> m_linkControl;
    QStringList m_returnValue;
    int m_modalResult = QDialog::Rejected;
    db::Database* m_db = nullptr;
};
