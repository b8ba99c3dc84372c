#pragma once

// A confirmation screen: documents listed with a tick box each and the
// lines of the selected one below; one press switches every ticked
// document between confirmed and confirmation cancelled, in one
// transaction, recording the confirming employee and date. It never adds,
// edits or deletes documents: those buttons and the input panel are hidden.
//
//   panSearch  "[ ...조회 ]", the search fields and the status list
//   panMaster  "[ ...확정 ]", the date and employee fields, the button
//              bbtAppr (its caption: what a press does to the selected row)
//   panDisplay the document grid (tick column "CHK" first), the line grid
//
// The rows show their new state only once it is committed; a failure
// shows the error and searches again, so that no row shows a state that was
// rolled back.

#include "framework/screens/ZOI010.h"
#include "framework/support/ChangeGuard.h"
#include "framework/support/FieldSet.h"
#include "framework/support/LineEditor.h"

#include <functional>

class QLineEdit;
class QPushButton;
class TDateEdit;
class TRealGrid;
struct TCellStyle;

// The parts confirmation screens declare alike.
namespace confirmdecl {
// The status list cobAPPR_GUBUN: each entry its label padded with blanks
// to 100 characters, then its one-character code (blank for all).
decl::Field statusList(const QString& caption, const QString& column, const QList<QPair<QString, QString>>& entries);
// The confirmation date medAPPR_DATE and the employee edtAPPR_EMP_NO with
// its lookup and name.
QList<decl::Field> approver();
} // namespace confirmdecl

struct TConfirmDecl {
    QString caption;
    QString searchCaption; // "[ 의뢰조회 ]"
    QList<decl::Field> search;
    QString statusList = QStringLiteral("cobAPPR_GUBUN"); // entries end in their one-character code
    int statusShown = -1;     // the entry chosen at opening; none reads as all
    QString openEmptyBy;      // the search field searched empty at opening
    QStringList todayFields;  // search dates that start at the server date
    QString actionCaption;    // "[ 의뢰확정 ]"
    QList<decl::Field> action; // the date (first) and the employee (second)
    QString confirmCaption;   // "의뢰확정"
    // A cancelled row keeps the confirmation date it had (the date field
    // only dates confirmations).
    bool cancelKeepsDate = false;
    QString cancelCaption;    // "의뢰취소"
    QString listGrid;
    QList<TLineColumn> listColumns; // after the tick column
    QString lineGrid;
    QList<TLineColumn> lineColumns;
    int lineCountColumn = 1;
    bool listCount = false;   // the number of documents under the tick column
    QStringList key;          // the columns that name a listed document
    QString confirmed;        // the status code of a confirmed document
    QString statusColumn = QStringLiteral("APPR_GUBUN"); // the list column holding the status code
    // The refusals of a press without date or employee.
    QString dateMissing = QStringLiteral("의뢰일자는 반드시 입력하세요");
    QString employeeMissing = QStringLiteral("사원번호는 반드시 입력하세요");
    // After a press the list is read again (instead of the rows done taking
    // their new status and the confirming date and employee).
    bool searchAfterPress = false;
    // The documents' header table, and what a press depends on: inside the
    // press's transaction each ticked document's row is locked and read
    // again; one whose guarded columns differ from the list (or that is
    // gone) is left alone with the guard's message, and the list is read
    // again after the press.
    QString table;
    TChangeGuard guard;
    std::function<QString(const QString& code)> statusName;
    std::function<QList<QVariantHash>(db::Database&, const QVariantHash& search)> list;
    std::function<QList<QVariantHash>(db::Database&, const QVariantHash& key)> lines;
};

class TConfirmScreen : public TfrmZOI010 {
    Q_OBJECT

public:
    TConfirmScreen(const QString& formName, TConfirmDecl declaration, QWidget* parent = nullptr);

    TRealGrid* ListGrid() const { return m_list; }
    TRealGrid* LineGrid() const { return m_lines; }
    QPushButton* bbtAppr = nullptr;

    // The status the search is limited to: the code at the end of the
    // chosen entry of the status list, "" for all (or none chosen).
    QString ChosenStatus() const;

public slots:
    void bbtApprClick();

protected:
    // Ends construction: dates set, the empty list shown.
    void Start();

    // ---- The press, row by row
    // Before the rows: the press's own refusals (date and employee given).
    virtual void OnValidatePress(const QString& date)
    {
        Q_UNUSED(date);
    }
    // The status a ticked row goes to ("" leaves it); may refuse the press.
    virtual QString NewStatus(int row) = 0;
    // Inside the transaction: writes the row's new status; false when the
    // row was left alone after all.
    virtual bool Apply(int row, const QString& status, const QString& empNo, const QString& date) = 0;
    // After the commit, before the rows show their new state.
    virtual void OnConfirmed() {}
    // A document grid cell is drawn (after the confirmed rows' background).
    virtual void OnStyleCell(int col, int row, TCellStyle& style)
    {
        Q_UNUSED(col);
        Q_UNUSED(row);
        Q_UNUSED(style);
    }

    QVariantHash KeyOf(int row) const;
    TFieldSet& SearchFields() { return m_search; }
    TFieldSet& ActionFields() { return m_action; }
    TDateEdit* DateField() const { return m_date; }
    QLineEdit* EmployeeField() const { return m_employee; }
    QLineEdit* EmployeeNameField() const { return m_employeeName; }

    void glSelect() override;

private:
    void build();
    void buildGrids();
    void showLines();
    void showCaption();
    void confirm();
    bool unchanged(int row);

    TConfirmDecl m_decl;
    TFieldSet m_search;
    TFieldSet m_action;
    TRealGrid* m_list = nullptr;
    TRealGrid* m_lines = nullptr;
    TDateEdit* m_date = nullptr;
    QLineEdit* m_employee = nullptr;
    QLineEdit* m_employeeName = nullptr;
    bool m_loading = false; // the document grid is being filled
};
