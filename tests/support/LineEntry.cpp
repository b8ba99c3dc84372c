/*
 * Drives a document screen's line panel through its widgets as a user would. pickItem types an
 * item's name and lets a popups() hook pick the lookup row whose first column holds the code;
 * appendLine builds on it to fill numeric fields and press btnLineAppend. ledgerDifferences turns
 * the ledger check's differences into text, and itemName reads the item master through scalar.
 */
#include "LineEntry.h"

#include "Popups.h"
#include "ScreenTest.h"

#include "common/PopupWnd.h"
#include "database/Database.h"
#include "database/procedures/LedgerCheck.h"
#include "toolkit/NumEdit.h"

#include <QPushButton>

namespace testsupport {

QString itemName(const QString& code)
{
    return scalar("SELECT ITEM_NAME FROM OX010MS WHERE ITEM_CODE = :I", {{"I", code}}).toString();
}

void pickItem(QWidget& screen, const QString& code, const char* nameField, const char* codeField)
{
    // Rows are matched on column 0; if none holds the code the lookup is cancelled, and the code
    // field check below then fails.
    popups() = [code](TfrmPopupWnd& popup) {
        for (int r = 0; r < popup.RowCount(); ++r) {
            if (popup.Value(r, 0).toString() == code) {
                popup.SetCurrentRow(r);
                popup.Pick();
                return;
            }
        }
        popup.Cancel();
    };
    QLineEdit* name = edit(screen, nameField);
    name->setFocus();
    typeAndLeave(name, itemName(code));
    // Once the name field is left, any later lookup is cancelled so it cannot pick this item
    // again.
    popups() = [](TfrmPopupWnd& popup) { popup.Cancel(); };
    QCOMPARE(edit(screen, codeField)->text(), code);
}

void appendLine(QWidget& screen, const QString& code, const QList<QPair<const char*, double>>& numbers,
                const char* leaveTo)
{
    pickItem(screen, code);
    for (const auto& [field, value] : numbers) {
        auto* number = child<TwNumEdit>(screen, field);
        number->setFocus();
        number->setValue(value);
    }
    // Focus moves to `leaveTo` before the click, as the user tabs away from the last number.
    child<QWidget>(screen, leaveTo)->setFocus();
    child<QPushButton>(screen, "btnLineAppend")->click();
}

QStringList ledgerDifferences()
{
    QStringList texts;
    for (const auto& d : db::procedures::checkLedger(db::dbsDB()).differences)
        texts << d.text();
    return texts;
}

} // namespace testsupport
