// Procedures called from several connections at once. On PostgreSQL the
// engine's row locks keep every update; on SQLite the write transactions
// queue behind each other (IMMEDIATE, with a busy timeout).

#include "tst_procedures_fixture.h"

#include "common/DatabaseErrors.h"
#include "database/DbError.h"

#include <QMutex>
#include <QSet>
#include <functional>
#include <thread>

using namespace testsupport;
using namespace fixture;

namespace {

const QString A = "A0000001";

// Runs `work(connection, index)` on `count` threads, each with a connection
// of its own, opened and closed inside its thread. Answers the errors.
QStringList inParallel(TestDatabase& t, int count, const std::function<void(db::Database&, int)>& work)
{
    QMutex mutex;
    QStringList errors;
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            try {
                auto con = t.openAnother(QString("worker-%1").arg(i));
                work(*con, i);
            } catch (const db::DbError& e) {
                QMutexLocker lock(&mutex);
                errors << e.driverText();
            } catch (const std::exception& e) {
                QMutexLocker lock(&mutex);
                errors << e.what();
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    return errors;
}

} // namespace

class TestProcedureConcurrency : public QObject {
    Q_OBJECT

private slots:
    void concurrentPostingsKeepEveryUpdate();
    void sameDocumentPostedTwiceAtOnce();
    void parallelNumbersAreDistinct();
    void heldLockEndsPostingWithMessage();
};

// Two connections post to the same warehouse and item many times, one of
// them back-dated into the month before (its change runs on into the
// other's month); some postings are taken back again.
void TestProcedureConcurrency::concurrentPostingsKeepEveryUpdate()
{
    TestDatabase t;
    const int rounds = 40;
    const QStringList errors = inParallel(t, 2, [&](db::Database& d, int worker) {
        for (int i = 0; i < rounds; ++i) {
            db::TransactionGuard tx(d);
            const QString no = QString("IN%1-%2").arg(worker).arg(i);
            receipt(d, no, "310", worker == 0 ? "2024-03-10" : "2024-02-10", {{A, 1.25, 10}});
            QString answer = put(d, no);
            if (answer == "Y" && i % 4 == 3) {
                answer = put(d, no, "DEL");
                exec(d, "UPDATE OC010MS SET PUT_DATE = NULL WHERE INSP_NO = :N", {{"N", no}});
            }
            if (answer != "Y")
                throw std::runtime_error(answer.toStdString());
            tx.commit();
        }
    });
    QCOMPARE(errors, QStringList());
    QCOMPARE(ledger(t.db(), "202402", "310", A), "CURR_PUT_QTY=37.5 STOC_QTY=37.5");
    QCOMPARE(ledger(t.db(), "202403", "310", A), "OVER_QTY=37.5 CURR_PUT_QTY=37.5 STOC_QTY=75");
    QCOMPARE(differences(t.db()), QStringList());
}

// The same document posted from two connections at once is posted once.
void TestProcedureConcurrency::sameDocumentPostedTwiceAtOnce()
{
    TestDatabase t;
    receipt(t.db(), "IN1", "310", "2024-03-10", {{A, 2, 10}});
    const QStringList errors = inParallel(t, 2, [&](db::Database& d, int) {
        for (int i = 0; i < 30; ++i) {
            db::TransactionGuard tx(d);
            const QString answer = put(d, "IN1", i % 3 == 2 ? "DEL" : "INS");
            if (answer != "Y")
                throw std::runtime_error(answer.toStdString());
            tx.commit();
        }
    });
    QCOMPARE(errors, QStringList());
    QCOMPARE(put(t.db(), "IN1"), QString("Y"));
    QCOMPARE(ledger(t.db(), "202403", "310", A), "CURR_PUT_QTY=2 STOC_QTY=2");
    QCOMPARE(differences(t.db()), QStringList());
}

void TestProcedureConcurrency::parallelNumbersAreDistinct()
{
    TestDatabase t;
    QMutex mutex;
    QStringList numbers;
    const QStringList errors = inParallel(t, 8, [&](db::Database& d, int) {
        for (int i = 0; i < 25; ++i) {
            const QString no = call(d, "PR_GETADMINNO", {{"I_GUBUN", "DE"}, {"I_DATE", "202405"}});
            QMutexLocker lock(&mutex);
            numbers << no;
        }
    });
    QCOMPARE(errors, QStringList());
    QCOMPARE(numbers.size(), 200);
    QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()).size(), 200);
    numbers.sort();
    QCOMPARE(numbers.first(), QString("DE20240500001"));
    QCOMPARE(numbers.last(), QString("DE20240500200"));
}

// Another connection holds the ledger row the posting needs (on SQLite,
// whose locks cover the file, a write transaction): the posting gives up
// after the lock timeout with a message that says to try again, and
// leaves the ledger as it was.
void TestProcedureConcurrency::heldLockEndsPostingWithMessage()
{
    TestDatabase t;
    receipt(t.db(), "IN1", "310", "2024-03-05", {{A, 3, 30}});
    QCOMPARE(put(t.db(), "IN1"), QString("Y"));
    receipt(t.db(), "IN2", "310", "2024-03-06", {{A, 2, 20}});
    const QStringList before = snapshot(t.db());

    auto holder = t.openAnother("holder");
    {
        db::TransactionGuard hold(*holder);
        if (usingPostgres())
            exec(*holder, "SELECT STOC_QTY FROM OZ010MS WHERE STOC_YYMM = '202403' AND STRG_CODE = '310' "
                          "AND ITEM_CODE = :I FOR UPDATE",
                 {{"I", A}});
        t.db().setLockTimeout(300);
        try {
            put(t.db(), "IN2");
            QFAIL("the posting must not pass a held lock");
        } catch (const db::DbError& e) {
            QCOMPARE(t.db().dialect().failureOf(e), db::Failure::LockTimeout);
            QCOMPARE(DatabaseErrorText(e, t.db().dialect()),
                     QString("다른 사용자가 같은 자료를 처리하고 있어 기다리다가 중단했습니다. "
                             "저장된 내용은 없습니다.\r잠시 후 다시 시도하십시오."));
        }
        QVERIFY(!t.db().inTransaction());
    }
    QCOMPARE(snapshot(t.db()), before);
    QCOMPARE(ledger(t.db(), "202403", "310", A), "CURR_PUT_QTY=3 STOC_QTY=3");

    // Once the lock is gone the same posting goes through.
    t.db().setLockTimeout(db::Database::kDefaultLockTimeoutMs);
    QCOMPARE(put(t.db(), "IN2"), QString("Y"));
    QCOMPARE(ledger(t.db(), "202403", "310", A), "CURR_PUT_QTY=5 STOC_QTY=5");
    QCOMPARE(differences(t.db()), QStringList());
}

QTEST_GUILESS_MAIN(TestProcedureConcurrency)
#include "tst_procedures_concurrency.moc"
