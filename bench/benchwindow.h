#pragma once
// What the window benchmarks share: a tree of files to add, the process's
// resident memory, and a meter of the longest time the GUI thread went
// without turning its event loop.

#include "engine/itemlistmanager.h"
#include "engine/renamemanager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStringList>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace benchwindow {

inline qint64 rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

inline void makeTree(const QString &root, int folders, int perFolder)
{
    for (int d = 0; d < folders; ++d) {
        const QByteArray dir = QFile::encodeName(root)
            + QStringLiteral("/folder %1").arg(d, 4, 10, QLatin1Char('0')).toUtf8();
        ::mkdir(dir.constData(), 0755);
        for (int i = 0; i < perFolder; ++i) {
            const QByteArray file = dir + "/document " + QByteArray::number(i) + ".txt";
            const int fd = ::open(file.constData(), O_CREAT | O_WRONLY, 0644);
            if (fd >= 0)
                ::close(fd);
        }
    }
}

inline QStringList folderPaths(const QString &root)
{
    QStringList out;
    for (const QString &name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        out.append(root + u'/' + name);
    return out;
}

// Measures the longest pause between two turns of the event loop, on the
// steady clock that the task log (benchtasks.h) uses, so the pause can be
// matched with the tasks that ran in it.
class GapMeter : public QObject {
public:
    GapMeter()
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = steadyNs();
            if (now - m_last > m_max) {
                m_max = now - m_last;
                m_maxEnd = now;
            }
            m_last = now;
        });
    }
    void start()
    {
        m_max = 0;
        m_last = steadyNs();
        m_maxEnd = m_last;
        m_timer.start();
    }
    double stopMs()
    {
        m_timer.stop();
        return m_max / 1e6;
    }
    // The longest pause, on the steady clock.
    qint64 longestStartNs() const { return m_maxEnd - m_max; }
    qint64 longestEndNs() const { return m_maxEnd; }

    static qint64 steadyNs()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

private:
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_max = 0;
    qint64 m_maxEnd = 0;
};

// Runs the event loop until `done` holds (or a minute passes).
template <typename Pred> inline bool waitFor(Pred done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Idle: no add, no phase of the checks, and no generation or check (nor
// its worker) still under way, so the next step starts from a still list.
inline bool settled(ItemListManager *list, RenameManager *rename)
{
    return !list->isAdding() && rename->readyPhase() == RenameManager::ReadyPhase::none
        && rename->isSettled();
}

// Lets posted follow-ups start, then waits until the engine is idle.
inline void settle(ItemListManager *list, RenameManager *rename)
{
    for (int i = 0; i < 5; ++i) {
        QTest::qWait(5);
        waitFor([&] { return settled(list, rename); });
    }
}

inline double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

} // namespace benchwindow
