#include "TwoClerks.h"

#include "TestDatabase.h"

#include "database/Database.h"

#include <QtTest>

#include <atomic>
#include <thread>

namespace testsupport {

ClerkTurns saveAtOnce(TestDatabase& database, const std::function<int(db::Database&, int clerk)>& save)
{
    ClerkTurns turns;
    auto a = database.openAnother(QStringLiteral("clerk-a"));
    db::TransactionGuard txA(*a);
    turns.first = save(*a, 1);
    std::atomic<int> second{0};
    std::atomic<bool> done{false};
    std::thread clerkB([&] {
        try {
            auto b = database.openAnother(QStringLiteral("clerk-b"));
            db::TransactionGuard txB(*b);
            second = save(*b, 2);
            txB.commit();
        } catch (const std::exception& e) {
            turns.failure = QString::fromUtf8(e.what());
        }
        done = true;
    });
    QTest::qWait(500);
    turns.secondWaited = !done;
    txA.commit();
    clerkB.join();
    turns.second = second;
    return turns;
}

} // namespace testsupport
