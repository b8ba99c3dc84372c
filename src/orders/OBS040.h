#pragma once

// The orders of one item over a period in a report viewer: a search strip
// ("조회기간:" from and to, the item with its lookup) over the viewer
// control. The search opens "ItemSection.mrd" with the argument text
// "/rp  [from] [to] [item code]".

#include "framework/screens/ZZS010.h"
#include "framework/support/FieldSet.h"

class QLineEdit;
class TDateEdit;
class TPopupBtn;
class TReportViewer;

class TfrmOBS040 : public TfrmZZS010 {
    Q_OBJECT

public:
    explicit TfrmOBS040(QWidget* parent = nullptr);

    static QString ReportFileName() { return QStringLiteral("ItemSection.mrd"); }
    // "/rp  [" + from + "] [" + to + "] [" + item + "]".
    static QString ArgumentText(const QString& from, const QString& to, const QString& itemCode);

    TDateEdit* medtSTART;
    TDateEdit* medtEND;
    QLineEdit* edtMENU_CODE;
    QLineEdit* edtMENU_NAME;
    TPopupBtn* ptnMENU;
    TReportViewer* Rdviewer401;

protected:
    void DoSearch() override;

private:
    [[noreturn]] void refuse(const QString& message, QWidget* field);
    // Empty: clears code and name; typed and not yet confirmed: the lookup
    // by the code. False when that lookup picked nothing.
    bool leaveItemCode();

    TFieldSet m_search;
};

namespace obs040 {

// Registers the built-in definition of "ItemSection.mrd" (again does no
// harm): the confirmed order lines of the item between the two days
// ("yyyy-mm-dd" or eight digits), by date and vendor, with quantities,
// prices, amounts and their exact total.
void registerReport();

} // namespace obs040
