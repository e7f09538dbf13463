// A step that waits for a worker's result runs on its object's thread, and
// never once that object is gone, even when it goes while the worker runs.

#include "platform/mainqueue.h"

#include "testsupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPromise>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <memory>

namespace {

// A step that stops the worker at a gate when the worker moves it a second
// time. A worker that posts a step to its context itself moves it at least
// twice on the way: into the call that posts it, and from there into the
// posted call, after it has taken the context's address. Moves on the GUI
// thread pass.
struct GatedStep {
    struct Gate {
        QSemaphore reached;
        QSemaphore pass;
        std::atomic<int> workerMoves = 0;
        bool ran = false;
    };
    std::shared_ptr<Gate> gate;

    explicit GatedStep(std::shared_ptr<Gate> g)
        : gate(std::move(g))
    {
    }
    GatedStep(const GatedStep &other)
        : gate(other.gate)
    {
        stopOnAWorker();
    }
    GatedStep(GatedStep &&other) noexcept
        : gate(other.gate)
    {
        stopOnAWorker();
    }
    GatedStep &operator=(const GatedStep &) = delete;

    void operator()(const QFuture<int> &) const { gate->ran = true; }

    void stopOnAWorker() const
    {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            return;
        if (gate->workerMoves.fetch_add(1) + 1 != 2)
            return;
        gate->reached.release();
        gate->pass.acquire();
    }
};

} // namespace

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

    // A step whose result is awaited in turn: the future handed back carries
    // it, or ends canceled, never unfinished.
    void thenOnMainCarriesTheStepsResult_data()
    {
        QTest::addColumn<bool>("cancelInput");
        QTest::addColumn<bool>("contextGoes");
        QTest::addRow("result") << false << false;
        QTest::addRow("input canceled") << true << false;
        QTest::addRow("context gone first") << false << true;
    }
    void thenOnMainCarriesTheStepsResult()
    {
        QFETCH(bool, cancelInput);
        QFETCH(bool, contextGoes);
        QPromise<int> input;
        input.start();
        auto context = std::make_unique<QObject>();
        QThread *ranOn = nullptr;
        const QFuture<QString> answer
            = thenOnMain(input.future(), context.get(), [&ranOn](int value) {
                  ranOn = QThread::currentThread();
                  return QString::number(value * 2);
              });
        QThread *worker = QThread::create([&] {
            if (cancelInput) {
                input.future().cancel();
            } else {
                input.addResult(21);
            }
            input.finish();
        });
        if (contextGoes)
            context.reset();
        worker->start();
        QVERIFY(worker->wait(10000));
        delete worker;
        QVERIFY(QTest::qWaitFor([&] { return answer.isFinished(); }, 10000));
        QCOMPARE(answer.isCanceled(), cancelInput || contextGoes);
        if (!answer.isCanceled()) {
            QCOMPARE(answer.result(), QStringLiteral("42"));
            QCOMPARE(ranOn, QThread::currentThread());
        } else {
            QCOMPARE(ranOn, nullptr);
        }
    }

    // The context goes just as the worker finishes: if the worker were the
    // one to post the step, it would post to a context that is gone by the
    // time the post arrives (a crash, or a step run for a dead object).
    void whenFinishedIsDroppedWithAContextThatGoesAsTheWorkerFinishes()
    {
        QThreadPool pool;
        QSemaphore release;
        const QFuture<int> future = QtConcurrent::run(&pool, [&release] {
            release.acquire();
            return 1;
        });
        auto gate = std::make_shared<GatedStep::Gate>();
        auto *context = new QObject;
        whenFinished(future, context, GatedStep(gate));
        release.release();
        // Either the worker stops at the gate on its way to posting, or it
        // ends without touching the step. (No events are handled meanwhile:
        // the step stays unrun until the context has gone.)
        bool stopped = false;
        const QDeadlineTimer deadline(10000);
        while (!stopped && !pool.waitForDone(5) && !deadline.hasExpired())
            stopped = gate->reached.tryAcquire(1, 5);
        delete context;
        gate->pass.release();
        QVERIFY(stopped || !deadline.hasExpired());
        QVERIFY(pool.waitForDone(10000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(future.isFinished());
        QVERIFY(!gate->ran);
    }
};

BRISALO_TEST_MAIN(TestMainQueue)
#include "tst_mainqueue.moc"
