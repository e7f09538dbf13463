#include "rules/parallelwork.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace parallel {

namespace {

// Shared between the caller and its helpers, so a helper that starts after
// the caller has returned still finds it (and finds nothing left to do).
struct Loop {
    explicit Loop(qsizetype n, const std::function<void(qsizetype)> *w)
        : count(n)
        , work(w)
    {
    }

    // Runs pieces until none is left. A thread counts itself as running
    // before it takes a piece, so once the caller has seen every piece taken
    // and nobody running, no helper will ever touch `work` again.
    void runPieces()
    {
        running.fetch_add(1);
        for (;;) {
            const qsizetype i = next.fetch_add(1);
            if (i >= count)
                break;
            (*work)(i);
        }
        if (running.fetch_sub(1) == 1) {
            const std::lock_guard lock(mutex);
            idle.notify_all();
        }
    }

    void waitForRunning()
    {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return running.load() == 0; });
    }

    const qsizetype count;
    const std::function<void(qsizetype)> *work;
    std::atomic<qsizetype> next { 0 };
    std::atomic<int> running { 0 };
    std::mutex mutex;
    std::condition_variable idle;
};

} // namespace

void forEachIndex(qsizetype count, const std::function<void(qsizetype)> &work, int maxHelpers)
{
    if (count <= 0)
        return;
    if (count == 1) {
        work(0);
        return;
    }
    auto loop = std::make_shared<Loop>(count, &work);
    QThreadPool *pool = QThreadPool::globalInstance();
    qsizetype helpers = std::min<qsizetype>(count - 1, pool->maxThreadCount());
    if (maxHelpers >= 0)
        helpers = std::min<qsizetype>(helpers, maxHelpers);
    for (qsizetype h = 0; h < helpers; ++h) {
        // tryStart never queues: a helper starts now on an idle thread or
        // not at all.
        if (!pool->tryStart([loop] { loop->runPieces(); }))
            break;
    }
    loop->runPieces();
    loop->waitForRunning();
}

void forEachChunk(qsizetype count, qsizetype chunk,
    const std::function<void(qsizetype from, qsizetype to)> &work, qsizetype serialBelow)
{
    if (count <= 0)
        return;
    chunk = std::max<qsizetype>(1, chunk);
    if (count <= std::max(chunk, serialBelow)) {
        work(0, count);
        return;
    }
    const qsizetype pieces = (count + chunk - 1) / chunk;
    forEachIndex(pieces, [&](qsizetype piece) {
        const qsizetype from = piece * chunk;
        work(from, std::min(from + chunk, count));
    });
}

} // namespace parallel
