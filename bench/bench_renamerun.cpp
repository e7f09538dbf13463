// The cost of a safe run over a plain one: 10,000 files in one folder, moved
// through the pre-flight check and both passes of the executor, and through a
// whole run of the rename manager (list, progress, rebuilding the items, the
// checks after it; its three pauses set to zero; the final check before it,
// untimed), against a bare loop making the same two no-replace renames per
// file.

#include "benchmanagers.h"
#include "engine/itemlistmanager.h"
#include "engine/jqsandboxmanager.h"
#include "engine/renamemanager.h"
#include "engine/run/renameexecutor.h"
#include "engine/run/renamepreflight.h"
#include "engine/run/renamerun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// bench_renamerun [files] [rounds]   (default: 10000 7)
// With BENCH_STAGES set, each whole run also prints when each stage began.
int kFiles = 10000;
int kRounds = 7;

QString oldName(int i)
{
    return QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
}
QString tempName(int i)
{
    return QStringLiteral("IMG_%1~.jpg").arg(i, 5, 10, QLatin1Char('0'));
}
QString newName(int i)
{
    return QStringLiteral("Holiday %1.jpg").arg(i + 1, 5, 10, QLatin1Char('0'));
}

bool populate(const QString &folder)
{
    for (int i = 0; i < kFiles; ++i) {
        QFile f(folder + QLatin1Char('/') + oldName(i));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write("x");
    }
    return true;
}

double plainRun(const QString &folder)
{
    std::vector<QByteArray> olds, temps, news;
    for (int i = 0; i < kFiles; ++i) {
        olds.push_back(QFile::encodeName(oldName(i)));
        temps.push_back(QFile::encodeName(tempName(i)));
        news.push_back(QFile::encodeName(newName(i)));
    }
    QElapsedTimer timer;
    timer.start();
    const int fd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < kFiles; ++i) {
        if (::renameat2(fd, olds[i].constData(), fd, temps[i].constData(), RENAME_NOREPLACE) != 0)
            std::printf("plain loop: first pass failed at %d\n", i);
    }
    for (int i = 0; i < kFiles; ++i) {
        if (::renameat2(fd, temps[i].constData(), fd, news[i].constData(), RENAME_NOREPLACE) != 0)
            std::printf("plain loop: second pass failed at %d\n", i);
    }
    ::close(fd);
    return timer.nsecsElapsed() / 1e6;
}

struct SafeTimes {
    double preflight = 0;
    double total = 0;
};

SafeTimes safeRun(const QString &folder)
{
    QList<MoveTarget> targets;
    targets.reserve(kFiles);
    for (int i = 0; i < kFiles; ++i)
        targets.append({ folder, oldName(i), tempName(i), newName(i), i });
    qsizetype published = 0;
    const auto progress = [&](qsizetype done, qsizetype) { published = done; };

    SafeTimes times;
    QElapsedTimer timer;
    timer.start();
    const RenamePreflight::Result check = RenamePreflight::check(targets);
    times.preflight = timer.nsecsElapsed() / 1e6;
    if (!check.ok()) {
        std::printf("executor: pre-flight refused the run\n");
        return times;
    }
    RenameExecutor executor(targets);
    if (!executor.runFirstPass(progress) || !executor.runSecondPass(progress))
        std::printf("executor: run failed\n");
    times.total = timer.nsecsElapsed() / 1e6;
    if (published != kFiles)
        std::printf("executor: progress ended at %lld\n", static_cast<long long>(published));
    return times;
}

void settle()
{
    // Let posted steps (validations, name generation) run out.
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
}

double managerRun(const QString &folder)
{
    ItemListManager *list = &benchManagers().list;
    RenameManager *manager = &benchManagers().rename;
    list->removeAllItems();
    settle();
    JQSandBoxManager::shared()->saveBookmark(folder);
    QList<ItemModel> items;
    items.reserve(kFiles);
    for (int i = 0; i < kFiles; ++i)
        items.append(ItemModel::make(folder + QLatin1Char('/') + oldName(i), i + 1));
    list->appendItems(std::move(items));
    settle();
    QList<QUuid> ids;
    QStringList names;
    for (const ItemModel &item : list->items()) {
        ids.append(item.id);
        const int i = item.previousName.mid(4, 5).toInt();
        names.append(newName(i));
    }
    if (!list->setNewNames(ids, names))
        std::printf("manager: names not written\n");

    // The run sheet's final check (not timed): it records what the run may
    // move, which the run then compares before and after every move.
    {
        QFuture<bool> ready = manager->checkReadyToRun();
        QEventLoop wait;
        QFutureWatcher<bool> readyWatcher;
        QObject::connect(&readyWatcher, &QFutureWatcherBase::finished, &wait, &QEventLoop::quit);
        readyWatcher.setFuture(ready);
        if (!ready.isFinished())
            wait.exec();
        if (!ready.result())
            std::printf("manager: the final check refused the run\n");
    }

    QElapsedTimer timer;
    timer.start();
    // Where the time goes: when each stage began, by the GUI thread's clock.
    QStringList stages;
    QObject stageWatch;
    QObject::connect(manager, &RenameManager::renamePhaseChanged, &stageWatch, [&] {
        stages.append(QStringLiteral("%1 at %2 ms")
                          .arg(int(manager->renamePhase()))
                          .arg(timer.nsecsElapsed() / 1e6, 0, 'f', 1));
    });
    QFuture<RenameRun::Result> run = manager->runRename();
    // The GUI thread sleeps in its event loop as it would in the app, rather
    // than spinning on the future and taking a core from the run.
    QEventLoop loop;
    QFutureWatcher<RenameRun::Result> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(run);
    if (!run.isFinished())
        loop.exec();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (qEnvironmentVariableIsSet("BENCH_STAGES"))
        std::printf("stages (phase at time): %s; done at %.1f ms\n",
            qPrintable(stages.join(QStringLiteral(", "))), ms);
    if (run.result().error)
        std::printf("manager: run failed\n");
    if (!QFile::exists(folder + QLatin1Char('/') + newName(kFiles - 1)))
        std::printf("manager: files not renamed\n");
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // Settings of its own, never the user's.
    QTemporaryDir config(QDir::tempPath() + QStringLiteral("/brisalo-bench-config-XXXXXX"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QCoreApplication app(argc, argv);
    if (argc > 1)
        kFiles = std::max(1, QByteArray(argv[1]).toInt());
    if (argc > 2)
        kRounds = std::max(1, QByteArray(argv[2]).toInt());
    RenameRun::Options options;
    options.pauseMs = 0;
    RenameManager::setRunOptionsForTesting(options);
    std::vector<double> plain, safe, preflight, whole;
    for (int round = 0; round < kRounds; ++round) {
        // Alternate which one goes first so neither always gets the warmer caches.
        for (int which = 0; which < 2; ++which) {
            const bool runSafe = (round + which) % 2 == 0;
            QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/brisalo-bench-XXXXXX"));
            if (!dir.isValid() || !populate(dir.path())) {
                std::printf("cannot make the files\n");
                return 1;
            }
            if (runSafe) {
                const SafeTimes t = safeRun(dir.path());
                safe.push_back(t.total);
                preflight.push_back(t.preflight);
            } else {
                plain.push_back(plainRun(dir.path()));
            }
        }
    }
    // The whole runs are paired with plain loops of their own: the plain
    // loop's time drifts with the machine's load, so each ratio compares
    // neighbours in time.
    std::vector<double> plainNear, wholeRatio;
    for (int round = 0; round < kRounds; ++round) {
        double pair[2] = { 0, 0 };
        for (int which = 0; which < 2; ++which) {
            const bool runWhole = (round + which) % 2 == 0;
            QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/brisalo-bench-XXXXXX"));
            if (!dir.isValid() || !populate(dir.path())) {
                std::printf("cannot make the files\n");
                return 1;
            }
            pair[runWhole ? 1 : 0] = runWhole ? managerRun(dir.path()) : plainRun(dir.path());
        }
        plainNear.push_back(pair[0]);
        whole.push_back(pair[1]);
        wholeRatio.push_back(pair[1] / pair[0]);
    }
    const double p = median(plain);
    const double s = median(safe);
    const double w = median(whole);
    std::printf("%d files, one folder, median of %d rounds\n", kFiles, kRounds);
    std::printf("plain loop (2 x renameat2 per file): %8.1f ms\n", p);
    std::printf("pre-flight + two passes:             %8.1f ms (pre-flight %.1f ms)\n", s,
        median(preflight));
    std::printf("ratio: %.2f\n", s / p);
    std::printf("whole run through the manager (pauses excluded): %8.1f ms (plain loops beside "
                "it %.1f ms), ratio %.2f\n",
        w, median(plainNear), median(wholeRatio));
    return 0;
}
