#pragma once
// One way to post a step to the GUI thread. Queued calls of one thread are
// delivered first in, first out, so steps posted through here run in the order
// they were posted; mixing in timers or direct calls would break that order.

#include <QFuture>
#include <QFutureWatcher>
#include <QMetaObject>
#include <QObject>

#include <utility>

// Runs `fn` on `context`'s thread after the current work, unless `context`
// has been destroyed by then.
template <typename Fn> void postToMain(QObject *context, Fn &&fn)
{
    QMetaObject::invokeMethod(context, std::forward<Fn>(fn), Qt::QueuedConnection);
}

// Runs `fn(future)` on `context`'s thread once `future` has finished, unless
// `context` has been destroyed by then. Call it on `context`'s thread.
// QFuture::then(context, …) is no stand-in for a future a worker finishes: the
// worker looks at `context` and then posts to it, so a `context` destroyed in
// between receives a step after its death. The watcher here is `context`'s
// child, and a watcher being destroyed detaches from the future under the
// future's own lock.
template <typename T, typename Fn>
void whenFinished(const QFuture<T> &future, QObject *context, Fn &&fn)
{
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
        [watcher, fn = std::forward<Fn>(fn)]() mutable {
            watcher->deleteLater();
            fn(watcher->future());
        });
    watcher->setFuture(future);
}
