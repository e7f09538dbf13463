// A step that waits for a worker's result runs on its object's thread, and
// never once that object is gone, even when it goes while the worker runs.

#include "platform/mainqueue.h"

#include "testsupport.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

class TestMainQueue : public QObject {
    Q_OBJECT

private slots:
    void init() { QThreadPool::globalInstance()->waitForDone(); }

    void whenFinishedRunsOnTheContextsThread_data()
    {
        QTest::addColumn<bool>("finishedFirst");
        QTest::addRow("worker still running") << false;
        QTest::addRow("worker already done") << true;
    }
    void whenFinishedRunsOnTheContextsThread()
    {
        QFETCH(bool, finishedFirst);
        QSemaphore release;
        QFuture<int> future = QtConcurrent::run([&release] {
            release.acquire();
            return 42;
        });
        if (finishedFirst) {
            release.release();
            future.waitForFinished();
        }
        QObject context;
        int result = 0;
        QThread *ranOn = nullptr;
        whenFinished(future, &context, [&](const QFuture<int> &done) {
            result = done.result();
            ranOn = QThread::currentThread();
        });
        // Never within the call, so the caller's state is set up first.
        QCOMPARE(result, 0);
        if (!finishedFirst)
            release.release();
        QVERIFY(QTest::qWaitFor([&] { return result != 0; }, 10000));
        QCOMPARE(result, 42);
        QCOMPARE(ranOn, context.thread());
    }

    void whenFinishedIsDroppedWithItsContext()
    {
        QSemaphore started;
        QSemaphore release;
        const QFuture<int> future = QtConcurrent::run([&] {
            started.release();
            release.acquire();
            return 1;
        });
        started.acquire();
        auto ran = std::make_shared<bool>(false);
        auto context = std::make_unique<QObject>();
        whenFinished(future, context.get(), [ran](const QFuture<int> &) { *ran = true; });
        context.reset();
        release.release();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(future.isFinished());
        QVERIFY(!*ran);
    }
};

BRISALO_TEST_MAIN(TestMainQueue)
#include "tst_mainqueue.moc"
