#pragma once
// One way to post a step to the GUI thread. Queued calls of one thread are
// delivered first in, first out, so steps posted through here run in the order
// they were posted; mixing in timers or direct calls would break that order.

#include <QMetaObject>
#include <QObject>

#include <utility>

// Runs `fn` on `context`'s thread after the current work, unless `context`
// has been destroyed by then.
template <typename Fn> void postToMain(QObject *context, Fn &&fn)
{
    QMetaObject::invokeMethod(context, std::forward<Fn>(fn), Qt::QueuedConnection);
}
