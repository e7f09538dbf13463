#pragma once
// What the GUI thread spent its time on: every event it delivers at the top
// level (a posted step, a queued signal, a timer, a paint) is timed by the
// application object, in wall time and in the thread's own CPU time (the
// difference is time the thread waited or was not scheduled), and named
// after the receiver's class and the event's type. Steps the engine names
// while a task runs (marks) are attached to it, with their offsets, so a
// posted step of the rename manager reads as what it did.
//
// The clock is steady_clock in nanoseconds, shared with GapMeter, so the
// longest stretch between two turns of the event loop can be matched with
// the tasks that ran in it.

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QMetaEnum>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <ctime>

namespace benchtasks {

inline qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline qint64 threadCpuNs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

struct Task {
    qint64 start = 0;
    qint64 end = 0;
    qint64 cpu = 0;
    QString name;
    QStringList marks; // "name @wall/cpu": offsets in ms

    double wallMs() const { return (end - start) / 1e6; }
    double cpuMs() const { return cpu / 1e6; }
    QString describe() const
    {
        QString text = name;
        if (!marks.isEmpty())
            text += QStringLiteral(" [") + marks.join(QStringLiteral(", ")) + u']';
        return text;
    }
};

// Records while on; tasks shorter than `keepNs` are counted, not kept.
class TaskLog {
public:
    static TaskLog &instance()
    {
        static TaskLog log;
        return log;
    }
    void start(qint64 keepNs = 200000)
    {
        m_tasks.clear();
        m_keepNs = keepNs;
        m_on = true;
    }
    void stop() { m_on = false; }
    const QList<Task> &tasks() const { return m_tasks; }

    // A named step inside the running task (ignored outside one).
    void mark(const QString &name)
    {
        if (m_depth > 0 && m_on)
            m_current.marks.append(QStringLiteral("%1 @%2/%3").arg(name)
                    .arg((nowNs() - m_current.start) / 1e6, 0, 'f', 1)
                    .arg((threadCpuNs() - m_cpuStart) / 1e6, 0, 'f', 1));
    }

    void enter(QObject *receiver, QEvent *event)
    {
        if (m_depth++ > 0 || !m_on)
            return;
        m_current = Task();
        m_current.name = nameOf(receiver, event);
        m_current.start = nowNs();
        m_cpuStart = threadCpuNs();
    }
    void leave()
    {
        if (--m_depth > 0 || !m_on)
            return;
        m_current.end = nowNs();
        m_current.cpu = threadCpuNs() - m_cpuStart;
        if (m_current.end - m_current.start >= m_keepNs || !m_current.marks.isEmpty())
            m_tasks.append(m_current);
    }

    // The longest task that ran (at least in part) between `from` and `to`.
    const Task *longestIn(qint64 from, qint64 to) const
    {
        const Task *best = nullptr;
        for (const Task &task : m_tasks) {
            if (task.end <= from || task.start >= to)
                continue;
            if (!best || task.end - task.start > best->end - best->start)
                best = &task;
        }
        return best;
    }
    // Time between `from` and `to` spent inside delivered events.
    qint64 busyIn(qint64 from, qint64 to) const
    {
        qint64 sum = 0;
        for (const Task &task : m_tasks)
            sum += std::max<qint64>(0, std::min(task.end, to) - std::max(task.start, from));
        return sum;
    }

    static QString nameOf(QObject *receiver, QEvent *event)
    {
        static const QMetaEnum types = QMetaEnum::fromType<QEvent::Type>();
        const char *type = types.valueToKey(event->type());
        QString name = QString::fromLatin1(receiver->metaObject()->className());
        if (!receiver->objectName().isEmpty())
            name += u'(' + receiver->objectName() + u')';
        return name + u' '
            + (type ? QString::fromLatin1(type) : QString::number(int(event->type())));
    }

private:
    QList<Task> m_tasks;
    Task m_current;
    qint64 m_cpuStart = 0;
    qint64 m_keepNs = 0;
    int m_depth = 0;
    bool m_on = false;
};

// The application object that times what the GUI thread delivers.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        TaskLog &log = TaskLog::instance();
        log.enter(receiver, event);
        const bool result = QApplication::notify(receiver, event);
        log.leave();
        return result;
    }
};

} // namespace benchtasks
