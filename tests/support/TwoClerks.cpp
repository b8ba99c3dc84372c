/*
 * Runs database work on second connections the way other users would. saveAtOnce races two
 * transactions that take numbers. anotherUser commits one action at once. OpenTransaction keeps a
 * transaction open on its own thread for a while. Each opens its connection through
 * TestDatabase::openAnother, wraps the work in a TransactionGuard and commits explicitly.
 */
#include "TwoClerks.h"

#include "TestDatabase.h"

#include "database/Database.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace testsupport {

ClerkTurns saveAtOnce(TestDatabase& database, const std::function<int(db::Database&, int clerk)>& save)
{
    ClerkTurns turns;
    auto a = database.openAnother(QStringLiteral("clerk-a"));
    // A's transaction is opened and A's save runs before B's thread starts, so B meets whatever A
    // has locked.
    db::TransactionGuard txA(*a);
    turns.first = save(*a, 1);
    std::atomic<int> second{0};
    std::atomic<bool> done{false};
    // The thread captures locals by reference; the join below happens before they go out of scope.
    std::thread clerkB([&] {
        try {
            auto b = database.openAnother(QStringLiteral("clerk-b"));
            db::TransactionGuard txB(*b);
            second = save(*b, 2);
            txB.commit();
        } catch (const std::exception& e) {
            // Written on B's thread and read only after the join, so the read sees it.
            turns.failure = QString::fromUtf8(e.what());
        }
        done = true;
    });
    // Spins the event loop for 500 ms; if B is still not done by then, it was held up by A's open
    // transaction.
    QTest::qWait(500);
    turns.secondWaited = !done;
    txA.commit();
    clerkB.join();
    turns.second = second;
    return turns;
}

void anotherUser(TestDatabase& database, const std::function<void(db::Database&)>& act)
{
    auto other = database.openAnother(QStringLiteral("another-user"));
    db::TransactionGuard tx(*other);
    act(*other);
    tx.commit();
}

OpenTransaction::OpenTransaction(TestDatabase& database, std::function<void(db::Database&)> act, int holdMs)
{
    // act is moved into the thread, which owns it from here on.
    m_thread = std::thread([this, &database, act = std::move(act), holdMs] {
        try {
            auto other = database.openAnother(QStringLiteral("open-transaction"));
            db::TransactionGuard tx(*other);
            act(*other);
            m_acted = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            tx.commit();
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
            // Set on failure too; otherwise the wait loop in the constructor would never end.
            m_acted = true;
        }
    });
    // Polls every 5 ms until act has run or thrown, so that on return the transaction's locks are
    // in place.
    while (!m_acted)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

OpenTransaction::~OpenTransaction()
{
    finish();
}

void OpenTransaction::finish()
{
    // A thread that was already joined is skipped, so finish() followed by the destructor joins
    // only once.
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace testsupport
