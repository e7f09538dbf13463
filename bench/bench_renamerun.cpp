// The cost of a safe run over a plain one: 10,000 files in one folder, moved
// through the pre-flight check and both passes of the executor, and through a
// whole run of the rename manager (list, progress, rebuilding the items, the
// checks after it; its three pauses set to zero; the final check before it,
// untimed), and the whole path from a drop of the folder to renamed files,
// against a bare loop making the same two no-replace renames per file.
// (BENCH_NO_DROP leaves the drop out.)

#include "benchmanagers.h"
#include "benchticks.h"
#include "engine/itemlistmanager.h"
#include "engine/jqsandboxmanager.h"
#include "engine/renamemanager.h"
#include "engine/run/renameexecutor.h"
#include "engine/run/renamepreflight.h"
#include "engine/run/renamerun.h"
#include "engine/sidebarmanager.h"
#include "rules/ruleconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <time.h>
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
    for (int i = 0; i < kFiles; ++i) {
        targets.append({ folder, oldName(i), tempName(i), newName(i), i });
        // What the final check records before a run.
        EntryIdentity::lookAt(targets.last().oldPath(), false, &targets.last().entry);
    }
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

// The application, timing each event the GUI thread handles (outermost
// only) while a drop is measured: by the thread's own CPU clock, which a
// loaded machine's scheduling does not stretch, and by the wall clock.
class TimedApplication : public QCoreApplication {
public:
    using QCoreApplication::QCoreApplication;

    struct Step {
        qint64 cpuNs = 0;
        qint64 wallNs = 0;
        qint64 startNs = 0; // on the drop's clock
        int eventType = 0;
    };
    bool measuring = false;
    const QElapsedTimer *clock = nullptr;
    Step longestCpu;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!measuring || m_depth > 0 || QThread::currentThread() != thread())
            return QCoreApplication::notify(receiver, event);
        ++m_depth;
        const int type = int(event->type()); // the event is gone afterwards
        const qint64 wall = clock->nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        const bool result = QCoreApplication::notify(receiver, event);
        const Step step { threadCpuNs() - cpu, clock->nsecsElapsed() - wall, wall, type };
        --m_depth;
        if (step.cpuNs > longestCpu.cpuNs)
            longestCpu = step;
        return result;
    }

private:
    static qint64 threadCpuNs()
    {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }
    int m_depth = 0;
};

// The whole path as a user takes it: the folder dropped on an empty list
// (its files added), new names from a sequence rule and the checks after
// them, the run sheet's steps (existence refresh, checks with fresh
// listings, the last decision) and the run through the manager, until the
// run has ended. The GUI thread's longest busy stretch is measured all the
// while.
struct DropTimes {
    double total = 0;
    double added = 0; // the add has ended (items in the list)
    double hold = 0; // of the add: the overlay's hold, waited on purpose
    double ready = 0; // names written and the decision made: Rename possible
    double runStart = 0; // the sheet's steps done, the run starts
    double longestGap = 0;
    double longestGapAt = 0;
    TimedApplication::Step longestStep; // by CPU time
};

struct AddMarks {
    std::atomic<qint64> delivery { -1 };
    std::atomic<qint64> hold { -1 };
};
QElapsedTimer dropClock;
AddMarks addMarks;

void markAdd(const char *stage)
{
    if (qstrcmp(stage, "delivery") == 0)
        addMarks.delivery = dropClock.nsecsElapsed();
    else if (qstrcmp(stage, "hold") == 0)
        addMarks.hold = dropClock.nsecsElapsed();
}

void selectSequenceFlow()
{
    SidebarManager *sidebar = &benchManagers().sidebar;
    QList<SidebarSection> sections = sidebar->sidebarSection();
    FlowPreset flow;
    flow.title = QStringLiteral("Bench sequence");
    flow.isFlow = true;
    flow.ruleConfigs = { RuleConfig::builtInSequencesTrailing() };
    sections.last().presets.append(flow);
    sidebar->setSidebarSection(sections);
    sidebar->setSelectedSideMenuUUID(flow.id);
}

void settleAll(RenameManager *manager)
{
    for (int quiet = 0; quiet < 4;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const bool idle = QThreadPool::globalInstance()->activeThreadCount() == 0
            && manager->readyPhase() == RenameManager::ReadyPhase::none;
        quiet = idle ? quiet + 1 : 0;
    }
}

DropTimes dropRun(const QString &folder)
{
    ItemListManager *list = &benchManagers().list;
    RenameManager *manager = &benchManagers().rename;
    list->removeAllItems();
    settleAll(manager);
    list->setDepthOfFolder(1);
    list->setIsAddAddingFolder(false);

    DropTimes times;
    addMarks.delivery = -1;
    addMarks.hold = -1;
    bool namesWritten = false;
    bool decided = false;
    RenameManager::setTraceHookForTesting([&](const QString &step) {
        if (step == QLatin1String("writeNewNames"))
            namesWritten = true;
        else if (step == QLatin1String("computeCanRunRename") && namesWritten)
            decided = true;
    });
    ItemListManager::setAddStageHook(markAdd);
    TickGapMeter gaps(dropClock);
    const auto waitFor = [](const std::function<bool()> &done) {
        QElapsedTimer limit;
        limit.start();
        while (!done() && limit.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };

    auto *app = static_cast<TimedApplication *>(QCoreApplication::instance());
    app->clock = &dropClock;
    app->longestCpu = {};
    dropClock.start();
    gaps.start();
    app->measuring = true;
    list->addItems({ folder });
    waitFor([&] { return !list->isAdding(); });
    times.added = dropClock.nsecsElapsed() / 1e6;
    if (addMarks.hold >= 0 && addMarks.delivery >= 0)
        times.hold = (addMarks.hold - addMarks.delivery) / 1e6;
    waitFor([&] { return decided && manager->canRunRename(); });
    times.ready = dropClock.nsecsElapsed() / 1e6;

    // The run sheet's steps before the run.
    bool sheetDone = false;
    bool ready = false;
    list->refreshExistence().then(manager, [&] {
        manager->revalidateBeforeRename().then(manager, [&] {
            manager->checkReadyToRun().then(manager, [&](bool r) {
                ready = r;
                sheetDone = true;
            });
        });
    });
    waitFor([&] { return sheetDone; });
    times.runStart = dropClock.nsecsElapsed() / 1e6;
    if (!ready)
        std::printf("drop: the sheet's last check refused the run\n");
    QFuture<RenameRun::Result> run = manager->runRename();
    waitFor([&] { return run.isFinished(); });
    times.total = dropClock.nsecsElapsed() / 1e6;
    app->measuring = false;
    times.longestStep = app->longestCpu;
    gaps.stop();
    times.longestGap = gaps.longestMs();
    times.longestGapAt = gaps.longestEndNs() / 1e6;
    ItemListManager::setAddStageHook(nullptr);
    RenameManager::setTraceHookForTesting({});
    if (run.result().error)
        std::printf("drop: run failed\n");
    if (QFile::exists(folder + QLatin1Char('/') + oldName(0))
        || QDir(folder).entryList(QDir::Files).size() != kFiles)
        std::printf("drop: files not renamed\n");
    settleAll(manager);
    return times;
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
    TimedApplication app(argc, argv);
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
    // The whole drop-to-renamed path, each beside a plain loop of its own.
    std::vector<double> dropTotal, dropRatio, dropRatioNoHold, dropPlain, dropGap;
    std::vector<DropTimes> drops;
    const bool withDrop = !qEnvironmentVariableIsSet("BENCH_NO_DROP");
    if (withDrop)
        selectSequenceFlow();
    for (int round = 0; withDrop && round < kRounds; ++round) {
        double pair[2] = { 0, 0 };
        DropTimes drop;
        for (int which = 0; which < 2; ++which) {
            const bool runDrop = (round + which) % 2 == 0;
            QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/brisalo-bench-XXXXXX"));
            if (!dir.isValid() || !populate(dir.path())) {
                std::printf("cannot make the files\n");
                return 1;
            }
            if (runDrop) {
                drop = dropRun(dir.path());
                pair[1] = drop.total;
            } else {
                pair[0] = plainRun(dir.path());
            }
        }
        drops.push_back(drop);
        dropPlain.push_back(pair[0]);
        dropTotal.push_back(pair[1]);
        dropRatio.push_back(pair[1] / pair[0]);
        dropRatioNoHold.push_back((pair[1] - drop.hold) / pair[0]);
        dropGap.push_back(drop.longestGap);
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
    if (withDrop) {
        std::vector<double> added, hold, ready, runStart;
        for (const DropTimes &d : drops) {
            added.push_back(d.added);
            hold.push_back(d.hold);
            ready.push_back(d.ready);
            runStart.push_back(d.runStart);
        }
        std::printf("whole drop-to-renamed path (add, sequence names, checks, the sheet's steps, "
                    "run without pauses): %8.1f ms (plain loops beside it %.1f ms), ratio %.2f\n",
            median(dropTotal), median(dropPlain), median(dropRatio));
        std::printf("  add ended at %.1f ms, of which the overlay's hold %.1f ms (the add's "
                    "last stage: the items are ready and wait on purpose while the overlay "
                    "stays up); without the hold, ratio %.2f\n",
            median(added), median(hold), median(dropRatioNoHold));
        std::printf("  names and checks done (Rename possible) at %.1f ms; the sheet's steps "
                    "done, run started at %.1f ms\n",
            median(ready), median(runStart));
        const auto worst = std::max_element(drops.begin(), drops.end(),
            [](const DropTimes &a, const DropTimes &b) { return a.longestGap < b.longestGap; });
        std::printf("  longest GUI-thread gap: median %.1f ms, worst %.1f ms (ending at %.1f ms)\n",
            median(dropGap), worst->longestGap, worst->longestGapAt);
        const auto busiest = std::max_element(
            drops.begin(), drops.end(), [](const DropTimes &a, const DropTimes &b) {
                return a.longestStep.cpuNs < b.longestStep.cpuNs;
            });
        std::printf("  longest GUI-thread step by its own CPU time: %.1f ms CPU, %.1f ms wall "
                    "(event type %d, starting at %.1f ms)\n",
            busiest->longestStep.cpuNs / 1e6, busiest->longestStep.wallNs / 1e6,
            busiest->longestStep.eventType, busiest->longestStep.startNs / 1e6);
    }
    return 0;
}
