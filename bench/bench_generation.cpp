// Name generation over a large shown list: the time from a rule change to
// every new name written, and the longest stretch the GUI thread is busy
// meanwhile (measured as the biggest gap between ticks of a 5 ms timer).
//
//     bench_generation [item counts...]      (default: 1000 100000)

#include "benchmanagers.h"
#include "benchticks.h"
#include "engine/itemlistmanager.h"
#include "engine/renamemanager.h"
#include "engine/sidebarmanager.h"
#include "rules/ruleconfig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

QList<ItemModel> makeItems(int count)
{
    QList<ItemModel> items;
    items.reserve(count);
    const QDateTime date = QDateTime::fromSecsSinceEpoch(1700000000);
    for (int i = 0; i < count; ++i) {
        ItemModel item;
        item.id = QUuid::createUuid();
        item.parentUrl = QStringLiteral("/bench/folder%1").arg(i % 100);
        item.previousName = QStringLiteral("Photo %1.JPG").arg(i, 6, 10, QLatin1Char('0'));
        item.previousNameWithoutExt = item.previousName.chopped(4);
        item.extNoDot = QStringLiteral("JPG");
        item.extWithDot = QStringLiteral(".JPG");
        item.url = item.path = item.parentUrl + u'/' + item.previousName;
        item.newName = item.previousName;
        item.creationDate = item.modifiedDate = date;
        item.addedNum = i + 1;
        item.isExists = true;
        items.append(item);
    }
    return items;
}

QList<RuleConfig> threeRules(const QString &text)
{
    RuleConfig add = RuleConfig::builtInAddTrailing();
    add.addStringAddingText = text;
    RuleConfig sequences = RuleConfig::builtInSequencesLeading();
    RuleConfig replace = RuleConfig::builtInReplaceString();
    replace.replaceStringSearchText = QStringLiteral("Photo");
    replace.replaceStringConvertText = QStringLiteral("img");
    return { add, sequences, replace };
}

// Runs the event loop until `done` holds or the time is up.
bool spinUntil(const std::function<bool()> &done, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct Figures {
    double writtenMs = 0;
    double longestBusyMs = 0;
};

Figures measureOnce(const QString &text)
{
    SidebarManager *sidebar = &benchManagers().sidebar;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();

    TickGapMeter ticker(clock);

    bool written = false;
    qint64 changedAt = 0;
    double writtenMs = 0;
    // The validation for changed rules starts right after the names are in.
    RenameManager::setTraceHookForTesting([&](const QString &step) {
        if (!written && step == QLatin1String("updateCanRunRename")) {
            writtenMs = (clock.nsecsElapsed() - changedAt) / 1e6;
            written = true;
            // Keep measuring a little while the checks run.
            QTimer::singleShot(30, &loop, &QEventLoop::quit);
        }
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);

    ticker.start();
    QTimer::singleShot(20, [&] {
        // The rule change itself, as an editor makes it: through the binding.
        changedAt = clock.nsecsElapsed();
        auto binding = sidebar->selectedPresetBinding();
        FlowPreset preset = binding->get();
        preset.ruleConfigs = threeRules(text);
        binding->set(preset);
    });
    loop.exec();
    ticker.stop();
    RenameManager::setTraceHookForTesting({});
    if (!written)
        std::printf("warning: no names written within 10 s\n");
    return { writtenMs, ticker.longestMs() };
}

void run(int count)
{
    ItemListManager *list = &benchManagers().list;
    list->removeAllItems();
    list->appendItems(makeItems(count));
    spinUntil([&] { return list->items().size() == count; });
    // Let the generation the add started finish.
    QElapsedTimer settle;
    settle.start();
    spinUntil([&] { return settle.elapsed() > 300; });

    QList<Figures> runs;
    for (int i = 0; i < 7; ++i) {
        runs.append(measureOnce(QStringLiteral("_v%1").arg(i)));
        if (list->items().first().newName.isEmpty())
            std::printf("warning: no names written\n");
    }
    // The first run warms caches up; report the rest.
    runs.removeFirst();
    auto median = [](QList<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    QList<double> written, busy;
    for (const Figures &f : runs) {
        written << f.writtenMs;
        busy << f.longestBusyMs;
    }
    std::printf("%7d items: rule change -> names written: median %7.1f ms, max %7.1f ms; "
                "longest GUI gap (5 ms ticks): median %5.1f ms, max %5.1f ms\n",
        count, median(written), *std::max_element(written.begin(), written.end()), median(busy),
        *std::max_element(busy.begin(), busy.end()));
    std::printf("         sample names: \"%s\", \"%s\"\n",
        qUtf8Printable(list->items().first().newName),
        qUtf8Printable(list->items().last().newName));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // Never touch the user's settings.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QCoreApplication app(argc, argv);

    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts << QByteArray(argv[i]).toInt();
    if (counts.isEmpty())
        counts = { 1000, 100000 };

    // A flow of three rules, selected.
    SidebarManager *sidebar = &benchManagers().sidebar;
    QList<SidebarSection> sections = sidebar->sidebarSection();
    FlowPreset flow;
    flow.title = QStringLiteral("Bench flow");
    flow.isFlow = true;
    flow.ruleConfigs = threeRules(QStringLiteral("_start"));
    sections.last().presets.append(flow);
    sidebar->setSidebarSection(sections);
    sidebar->setSelectedSideMenuUUID(flow.id);

    for (int count : counts)
        run(count);
    return 0;
}
