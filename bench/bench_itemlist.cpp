// The item list at 100,000 items: adding a tree of 100,000 files in 1,000
// folders to an empty list (time from the call to the end of the add, and
// the peak memory it costs), filtering the shown list by a keyword, and
// sorting it. The add's time is broken down by stage, each stage's end
// timed from the call. With "checks", the list is the one wired to the
// rename manager, and the stages go on through the validation, the name
// generation and the checks after it.
//
//     bench_itemlist [files-per-folder] [folders] [checks]

#include "benchmanagers.h"
#include "engine/itemlistmanager.h"
#include "engine/renamemanager.h"
#include "engine/sidebarmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <atomic>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// VmRSS and VmHWM of this process, in kB.
qint64 statusField(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // /proc files report no size: read them whole.
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Resets the peak resident size to the current one.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void makeTree(const QString &root, int folders, int perFolder)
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

// The ends of an add's stages, as the list reports them.
struct StageMark {
    const char *stage;
    qint64 nsecs;
};
QElapsedTimer stageClock;
StageMark stageMarks[64];
std::atomic<int> stageCount { 0 };

void markStage(const char *stage)
{
    const int i = stageCount.fetch_add(1);
    if (i < 64)
        stageMarks[i] = { stage, stageClock.nsecsElapsed() };
}

void printStages()
{
    std::printf("stage          ends at    takes\n");
    qint64 previous = 0;
    for (int i = 0; i < std::min(64, stageCount.load()); ++i) {
        const StageMark &m = stageMarks[i];
        std::printf("  %-12s %7.0f ms %6.0f ms\n", m.stage, double(m.nsecs) / 1e6,
            double(m.nsecs - previous) / 1e6);
        previous = m.nsecs;
    }
}

template <typename Fn> double timeMs(Fn &&fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int perFolder = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    const int folders = argc > 2 ? std::max(1, atoi(argv[2])) : 1000;
    const bool withChecks = argc > 3 && qstrcmp(argv[3], "checks") == 0;

    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    QTemporaryDir tree;
    std::printf("making %d files in %d folders...\n", perFolder * folders, folders);
    makeTree(tree.path(), folders, perFolder);

    // Without checks not the shared one: the rename manager stays out of the figures.
    ItemListManager ownList;
    ItemListManager &list = withChecks ? benchManagers().list : ownList;
    if (withChecks) {
        // A flow of one rule, selected, so names are generated.
        SidebarManager *sidebar = &benchManagers().sidebar;
        QList<SidebarSection> sections = sidebar->sidebarSection();
        FlowPreset flow;
        flow.title = QStringLiteral("Bench flow");
        flow.isFlow = true;
        RuleConfig add = RuleConfig::builtInAddTrailing();
        add.addStringAddingText = QStringLiteral("_new");
        flow.ruleConfigs = { add };
        sections.last().presets.append(flow);
        sidebar->setSidebarSection(sections);
        sidebar->setSelectedSideMenuUUID(flow.id);
    }
    list.setDepthOfFolder(0);
    list.setIsAddAddingFolder(false);

    // Warm the content-type tables, which load on first use.
    {
        QEventLoop loop;
        QObject::connect(&list, &ItemListManager::addingFinished, &loop, &QEventLoop::quit);
        list.addItems({ tree.path() + QStringLiteral("/folder 0000/document 0.txt") });
        loop.exec();
        list.removeAllItems();
        QCoreApplication::processEvents();
    }

    // Let the generation and checks the warm-up started run out.
    for (QElapsedTimer settle; !settle.isValid() || settle.elapsed() < 500;) {
        if (!settle.isValid())
            settle.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    const qint64 rssBefore = statusField("VmRSS");
    resetPeak();
    QElapsedTimer timer;
    QEventLoop loop;
    QObject::connect(&list, &ItemListManager::addingFinished, &loop, &QEventLoop::quit);
    ItemListManager::setAddStageHook(markStage);
    // The manager's steps after the add: the names written, then the checks
    // that follow them.
    bool namesWritten = false;
    bool checkedAfterNames = false;
    if (withChecks) {
        RenameManager::setTraceHookForTesting([&](const QString &step) {
            if (step == QLatin1String("writeNewNames") && !namesWritten) {
                namesWritten = true;
                markStage("names written");
            } else if (step == QLatin1String("updateCanRunRename") && namesWritten
                && !checkedAfterNames) {
                checkedAfterNames = true;
                markStage("checks");
            }
        });
    }
    timer.start();
    stageClock.start();
    list.addItems({ tree.path() });
    loop.exec();
    const double addMs = double(timer.nsecsElapsed()) / 1e6;
    ItemListManager::setAddStageHook(nullptr);
    if (withChecks) {
        QElapsedTimer waiting;
        waiting.start();
        while (!checkedAfterNames && waiting.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        RenameManager::setTraceHookForTesting({});
        std::printf("add, names and checks: %.0f ms\n", double(timer.nsecsElapsed()) / 1e6);
    }
    const qint64 peak = statusField("VmHWM");
    const qint64 rssAfter = statusField("VmRSS");
    QCoreApplication::processEvents();

    std::printf("add: %lld items (%lld folders) in %.0f ms\n", qlonglong(list.itemsMaster().size()),
        qlonglong(list.folderItemCount()), addMs);
    std::printf("memory: VmRSS %lld kB before, %lld kB after; peak growth %lld kB (%.1f MB)\n",
        rssBefore, rssAfter, peak - rssBefore, double(peak - rssBefore) / 1024.0);
    printStages();

    // Keyword filter: a change of the shown set, then back to everything.
    list.setKeywordFilterText(QStringLiteral("DOCUMENT 42"));
    const double filterMs = timeMs([&] { list.updateFilteredItems(); });
    std::printf("keyword filter over %lld items -> %lld shown: %.1f ms\n",
        qlonglong(list.itemsMaster().size()), qlonglong(list.items().size()), filterMs);
    list.setKeywordFilterText(QStringLiteral("document 4"));
    const double applyMs = timeMs([&] { list.applyFilters(); });
    std::printf("keyword applyFilters (filter and sort) -> %lld shown: %.1f ms\n",
        qlonglong(list.items().size()), applyMs);
    list.setKeywordFilterText(QStringLiteral("docu"));
    const double sameMs = timeMs([&] { list.updateFilteredItems(); });
    std::printf("keyword filter, every item matches -> %lld shown: %.1f ms\n",
        qlonglong(list.items().size()), sameMs);
    list.setKeywordFilterText(QStringLiteral("document 7"));
    list.updateFilteredItems();
    list.setKeywordFilterText(QStringLiteral("docu"));
    const double againMs = timeMs([&] { list.updateFilteredItems(); });
    std::printf("keyword filter, every item matches again -> %lld shown: %.1f ms\n",
        qlonglong(list.items().size()), againMs);
    const double unchangedMs = timeMs([&] { list.updateFilteredItems(); });
    std::printf("keyword filter, same shown set (no change): %.1f ms\n", unchangedMs);
    QCoreApplication::processEvents();

    // Sorting the full shown list.
    struct Case {
        const char *name;
        ItemListManager::SortKey key;
        ItemListManager::SortOrder order;
    };
    for (const Case &c : { Case { "name forward", ItemListManager::SortKey::previousName,
                               ItemListManager::SortOrder::forward },
             Case { "name reverse", ItemListManager::SortKey::previousName,
                 ItemListManager::SortOrder::reverse },
             Case { "path forward", ItemListManager::SortKey::path,
                 ItemListManager::SortOrder::forward },
             Case { "modified date", ItemListManager::SortKey::modifiedDate,
                 ItemListManager::SortOrder::forward },
             Case { "added number reverse", ItemListManager::SortKey::addedNum,
                 ItemListManager::SortOrder::reverse } }) {
        list.setSortKey(c.key);
        list.setSortOrder(c.order);
        const double ms = timeMs([&] { list.sortItems(); });
        std::printf(
            "sort %s over %lld items: %.1f ms\n", c.name, qlonglong(list.items().size()), ms);
    }
    return 0;
}
