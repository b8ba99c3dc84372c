/*
 * Runs a confirm screen for issue documents. withDefaults fills in the confirm settings shared by
 * every issue screen before the base screen is built. The issue declaration is kept for its number
 * column and its apply function. NewStatus flips a row between confirmed and cancelled and refuses
 * closed days. Apply passes the row's number and date to the declaration's apply function and
 * refuses any answer that is not a success.
 */
#include "issues/IssueConfirm.h"

#include "common/PopupBtn.h"
#include "common/Session.h"
#include "common/StockChecks.h"
#include "database/Query.h"
#include "database/procedures/Procedures.h"
#include "framework/support/LookupFields.h"
#include "issues/sql/Issues.h"
#include "toolkit/DateEdit.h"
#include "toolkit/RealGrid.h"

#include <QLineEdit>

namespace issueconfirm {

// The first entry has an empty value and stands for every status; the others pair each status with
// its name.
decl::Field statusList()
{
    return confirmdecl::statusList(QStringLiteral("확정구분"), QStringLiteral("APPR_GUBUN"),
                                   {{QStringLiteral("전    체"), QString()},
                                    {issues::statusName(issues::Cancelled), issues::Cancelled},
                                    {issues::statusName(issues::Confirmed), issues::Confirmed},
                                    {issues::statusName(issues::Pending), issues::Pending}});
}

} // namespace issueconfirm

namespace {

// Fills the caller's declaration in place and returns its confirm part. It runs in the base
// initializer, before m_issue is moved from the same object, so m_issue holds the defaults too.
TConfirmDecl withDefaults(TIssueConfirmDecl& d)
{
    d.confirm.confirmed = issues::Confirmed;
    d.confirm.statusName = issues::statusName;
    d.confirm.dateMissing = QStringLiteral("확정일자는 반드시 입력하세요");
    d.confirm.cancelKeepsDate = true;
    d.confirm.confirmCaption = QStringLiteral("의뢰확정");
    d.confirm.cancelCaption = QStringLiteral("확정취소");
    d.confirm.action = confirmdecl::approver();
    return d.confirm;
}

} // namespace

TIssueConfirmScreen::TIssueConfirmScreen(const QString& formName, TIssueConfirmDecl declaration, QWidget* parent)
    : TConfirmScreen(formName, withDefaults(declaration), parent), m_issue(std::move(declaration))
{
    panRecordCount->hide();
    EmployeeField()->setText(gEmpNo);
    // The employee field starts with the session's employee number, and the name next to it is
    // looked up in QA010MS.
    EmployeeNameField()->setText(
        db::scalar(Db(), QStringLiteral("SELECT EMP_K_NAME FROM QA010MS WHERE EMP_NO = :EMP_NO"), {{QStringLiteral("EMP_NO"), gEmpNo}})
            .toString());
    Start();
}

void TIssueConfirmScreen::checkDay(const QString& date, QWidget* field)
{
    QString message;
    // A result of 1 refuses with the message that CheckDayClose filled in; a null field means no
    // control gets focus.
    if (CheckDayClose(Db(), date, message) == 1)
        Refuse(message, field);
}

// Pending or cancelled documents are confirmed, confirmed ones cancelled.
QString TIssueConfirmScreen::NewStatus(int row)
{
    // The date field's day is checked both for a confirm and for a cancel.
    checkDay(DateField()->Text(), DateField());
    const bool cancelling = ListGrid()->Cells(QStringLiteral("APPR_GUBUN"), row) == issues::Confirmed;
    if (!cancelling)
        return issues::Confirmed;
    const QString posted = ListGrid()->Cells(QStringLiteral("APPR_DATE"), row).trimmed();
    // For a cancel, the day of the earlier confirmation is checked as well; a blank APPR_DATE
    // skips that check.
    if (!posted.isEmpty())
        checkDay(posted, nullptr);
    return issues::Cancelled;
}

// A cancel keeps the date the document was confirmed on.
bool TIssueConfirmScreen::Apply(int row, const QString& status, const QString& empNo, const QString& date)
{
    const QString number = ListGrid()->Cells(m_issue.numberColumn, row).trimmed();
    // A confirm uses the entered date; a cancel passes the row's stored APPR_DATE, trimmed.
    const QString apprDate = status == issues::Confirmed ? date : ListGrid()->Cells(QStringLiteral("APPR_DATE"), row).trimmed();
    const QString answer = m_issue.apply(Db(), number, status, empNo, apprDate);
    // Only a successful answer reaches the return; any other answer is refused with its own text.
    if (!db::procedures::succeeded(answer))
        Refuse(answer);
    return true;
}

// A typed employee number is looked up, or cleared with its name.
void TIssueConfirmScreen::glOnExitEvent(QWidget* sender)
{
    // The base handling and the date field's leave handling run before the employee check,
    // whichever control is left.
    TConfirmScreen::glOnExitEvent(sender);
    LeaveDateField(sender);
    if (sender != EmployeeField())
        return;
    const QString typed = EmployeeField()->text().trimmed();
    // Only eight characters are looked up. Any other length, a missing button or a failed search
    // clears both the number and the name.
    if (typed.size() == 8) {
        const lookupfields::Binding b = lookupfields::bindingOf(EmployeeField());
        if (b.button && b.button->LinkSearch())
            return;
    }
    EmployeeField()->clear();
    EmployeeNameField()->clear();
}
