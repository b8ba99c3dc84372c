#pragma once

// Lines typed into a document screen's line panel as the user types them,
// and the ledger proof after a posting.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QWidget;

namespace testsupport {

// The item's name in the item master.
QString itemName(const QString& code);

// The item typed by name into `nameField` and picked in the lookup window
// by its code; the test fails unless `codeField` then holds the code.
void pickItem(QWidget& screen, const QString& code, const char* nameField = "edtITEM_NAME",
              const char* codeField = "edtITEM_CODE");

// The item picked as above, the numeric fields set in the order given
// (each focused first, as the user tabs through them), the focus left on
// `leaveTo` and the line added with "추가":
//   appendLine(w(), code, {{"edtQTY", 5}, {"edtCOST_AMT", 1200}});
void appendLine(QWidget& screen, const QString& code, const QList<QPair<const char*, double>>& numbers,
                const char* leaveTo = "edtREMARK_DT");

// Every difference between the stock ledger and the documents, as text;
// empty when the ledger is provable.
QStringList ledgerDifferences();

} // namespace testsupport
