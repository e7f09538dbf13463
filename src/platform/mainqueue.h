#pragma once
// One way to post a step to the GUI thread. Queued calls of one thread are
// delivered first in, first out, so steps posted through here run in the order
// they were posted; mixing in timers or direct calls would break that order.

#include <QFuture>
#include <QFutureWatcher>
#include <QMetaObject>
#include <QObject>
#include <QPromise>

#include <memory>
#include <type_traits>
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

// Calls `fn` with what a finished `future` carries: nothing for a future of
// void, its result otherwise. Not for a canceled future.
template <typename T, typename Fn> decltype(auto) callWithResult(const QFuture<T> &future, Fn &fn)
{
    if constexpr (std::is_void_v<T>)
        return fn();
    else
        return fn(future.result());
}

// Like whenFinished, for a step that takes `future`'s result and whose own
// result is awaited in turn: the future returned carries what `fn` returns
// once it has run. When `future` is canceled `fn` does not run; the future
// returned is canceled then, and when `context` is destroyed first.
template <typename T, typename Fn>
auto thenOnMain(const QFuture<T> &future, QObject *context, Fn &&fn)
{
    using R = std::decay_t<decltype(callWithResult(future, fn))>;
    auto promise = std::make_shared<QPromise<R>>();
    QFuture<R> answer = promise->future();
    promise->start();
    // A promise let go of unfinished (with `context`'s watcher) cancels.
    whenFinished(
        future, context, [promise, fn = std::forward<Fn>(fn)](const QFuture<T> &done) mutable {
            bool carries = !done.isCanceled();
            if constexpr (!std::is_void_v<T>)
                carries = carries && done.resultCount() > 0;
            if (!carries) {
                promise->future().cancel();
            } else if constexpr (std::is_void_v<R>) {
                callWithResult(done, fn);
            } else {
                promise->addResult(callWithResult(done, fn));
            }
            promise->finish();
        });
    return answer;
}
