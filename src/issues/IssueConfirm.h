#pragma once

#include "framework/screens/ConfirmScreen.h"

#include <functional>

// The confirmation lists of issues and transfers: ticked documents are
// confirmed (posted to stock on the confirmation date) or their
// confirmation cancelled (the posting reversed), all in one transaction.
// The confirmation date must be an open day; a cancel also needs the open
// day the document was confirmed on, since its posting is reversed there.
struct TIssueConfirmDecl {
    TConfirmDecl confirm;
    QString numberColumn; // "DELI_NO", "MOVE_NO": the number the posting takes
    // Inside the transaction: the document's new confirmation columns and
    // its posting (flag "INS" or "DEL"); answers O_CHK.
    std::function<QString(db::Database& db, const QString& number, const QString& status, const QString& empNo,
                          const QString& apprDate)>
        apply;
};

class TIssueConfirmScreen : public TConfirmScreen {
    Q_OBJECT

public:
    TIssueConfirmScreen(const QString& formName, TIssueConfirmDecl declaration, QWidget* parent = nullptr);

protected:
    QString NewStatus(int row) override;
    bool Apply(int row, const QString& status, const QString& empNo, const QString& date) override;
    void glOnExitEvent(QWidget* sender) override;

private:
    void checkDay(const QString& date, QWidget* field);

    TIssueConfirmDecl m_issue;
};

namespace issueconfirm {
// The status list "전    체", "확정취소", "확    정", "미 확 정".
decl::Field statusList();
}
