#pragma once

// What an action on a listed document depends on, and the check that it
// still stands. Screens list documents and act on them later (edit, delete,
// confirm, cancel); meanwhile another user may have confirmed, changed or
// deleted the same document. Every such action checks, inside its own
// transaction, that the document's header row is as the screen showed it:
// the row is locked and read again, and when it is gone or differs, the
// action writes nothing and the screen says so and searches again.
//
//   d.guard = changeguard::on({"APPR_GUBUN", "APPR_DATE"}, "출고번호", "DELI_NO");

#include <QString>
#include <QStringList>
#include <QVariantHash>

namespace db {
class Database;
}

struct TChangeGuard {
    bool active = false;
    // The header columns the action depends on (status, confirmation), as
    // the list shows them.
    QStringList columns;
    // The document's number in the message: its caption and list column.
    QString numberCaption;
    QString numberColumn;

    // "[출고번호 : DE20261200001] 현재내용과 다릅니다. 확인하시고 처리하십시오."
    QString message(const QString& number) const;
};

namespace changeguard {

// A guard on the given columns (none: the row's last writer and time, or
// only that the row is still there).
TChangeGuard on(const QStringList& columns, const QString& numberCaption = {}, const QString& numberColumn = {});

// The audit columns that tell a row's last writer and time.
const QStringList& auditColumns();

// Inside the action's transaction: locks the row of `table` found by `key`
// and answers whether it still holds every value of `shown` (by column).
// A row that is gone has changed; with nothing shown, only that counts.
bool unchanged(db::Database& db, const QString& table, const QVariantHash& key, const QVariantHash& shown);

} // namespace changeguard
