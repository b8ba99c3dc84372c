#pragma once

// Two clerks saving at the same moment, each on a connection of its own:
// the numbers they take under one key must not collide.

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace db {
class Database;
}

namespace testsupport {

class TestDatabase;

struct ClerkTurns {
    int first = 0;             // the number clerk A took
    int second = 0;            // the number clerk B took
    bool secondWaited = false; // B had not finished while A's transaction was open
    QString failure;           // what B's save threw, if anything
};

// Clerk A runs `save(db, 1)` in a transaction and keeps it open for half a
// second while clerk B runs `save(db, 2)` in a transaction of its own, on
// its own thread (a connection belongs to the thread that opened it); then
// A commits and B finishes. `save` takes its number, writes with it and
// answers it.
ClerkTurns saveAtOnce(TestDatabase& database, const std::function<int(db::Database&, int clerk)>& save);

// Another user's action on a connection of their own, committed before
// this returns.
//   anotherUser(m_client->database(), [&](db::Database& db) { issues::setConfirmation(db, no, ...); });
void anotherUser(TestDatabase& database, const std::function<void(db::Database&)>& act);

// Another user's action whose transaction stays open: on a thread and a
// connection of its own `act` runs, then the transaction is held for
// `holdMs` before it commits, so that what this thread does meanwhile meets
// its locks. The constructor returns once `act` has run; the destructor (or
// finish()) waits for the commit. `failure` holds what `act` threw.
//   OpenTransaction b(m_client->database(), [&](db::Database& db) { ...confirm... });
//   w().bbtAppr->click();   // waits for b's commit, then finds the row changed
//   b.finish();
class OpenTransaction {
public:
    OpenTransaction(TestDatabase& database, std::function<void(db::Database&)> act, int holdMs = 700);
    ~OpenTransaction();
    OpenTransaction(const OpenTransaction&) = delete;
    OpenTransaction& operator=(const OpenTransaction&) = delete;

    void finish();
    QString failure;

private:
    std::atomic<bool> m_acted{false};
    std::thread m_thread;
};

} // namespace testsupport
