#pragma once

// Two clerks saving at the same moment, each on a connection of its own:
// the numbers they take under one key must not collide.

#include <QString>

#include <functional>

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

} // namespace testsupport
