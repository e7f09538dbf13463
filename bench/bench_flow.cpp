// The flow builder over a large list: a flow of ten rules (one per kind)
// selected over 100,000 shown items. Measures the time from a setting
// changed in a card's editor to every new name written, with the longest
// stretch the GUI thread is busy meanwhile (the biggest gap between ticks of
// a 5 ms timer), and the time to build and lay out a builder of 50 rules.
//
//     QT_QPA_PLATFORM=offscreen bench_flow [item count]   (default: 100000)

#include "engine/appservices.h"
#include "benchmanagers.h"
#include "benchticks.h"
#include "editors/ruleeditview.h"
#include "engine/itemlistmanager.h"
#include "engine/renamemanager.h"
#include "engine/sidebarmanager.h"
#include "rules/ruleconfig.h"
#include "sidebar/flowbuilderview.h"
#include "sidebar/flowbuilderviewmodel.h"
#include "sidebar/flowrow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Fills the shared managers with synthetic items, adds a flow preset holding one rule of each
// RuleKind except renameFlow, selects it and opens a FlowBuilderView on it. editOnce changes the
// separator text of the last card through its editor binding from a timer, and uses the
// RenameManager trace hook to time until the first updateCanRunRename, together with the update
// call itself and the longest GUI gap from TickGapMeter. Eight edits run and the first is dropped.
// A second flow of 50 rules is then built into a fresh builder six times, the first build dropped.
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
        // Every item has the same creation and modified date.
        item.creationDate = item.modifiedDate = date;
        item.addedNum = i + 1;
        item.isExists = true;
        items.append(item);
    }
    return items;
}

bool spinUntil(const std::function<bool()> &done, int timeoutMs = 20000)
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

// Copies the sidebar sections, appends the flow preset to the last section and writes the sections
// back, returning flow.id as read after the append.
QUuid addFlow(const QList<RuleConfig> &rules)
{
    SidebarManager *sidebar = &benchManagers().sidebar;
    QList<SidebarSection> sections = sidebar->sidebarSection();
    FlowPreset flow;
    flow.title = QStringLiteral("Bench flow");
    flow.isFlow = true;
    flow.ruleConfigs = rules;
    sections.last().presets.append(flow);
    sidebar->setSidebarSection(sections);
    return flow.id;
}

struct Figures {
    double writtenMs = 0;
    double longestBusyMs = 0;
    double editCallMs = 0; // the edit itself: the flow, the cards and the store
};

// One edit through the card's editor binding, as a control makes it.
Figures editOnce(RuleEditView *editor, const QString &text)
{
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    TickGapMeter ticker(clock);

    bool written = false;
    qint64 changedAt = 0;
    double writtenMs = 0;
    double editCallMs = 0;
    RenameManager::setTraceHookForTesting([&](const QString &step) {
        // Only the first updateCanRunRename counts; the loop quits 30 ms later so the ticker
        // records a few more ticks.
        if (!written && step == QLatin1String("updateCanRunRename")) {
            writtenMs = (clock.nsecsElapsed() - changedAt) / 1e6;
            written = true;
            QTimer::singleShot(30, &loop, &QEventLoop::quit);
        }
    });
    // After 10 s the loop ends anyway; written then stays false and a warning is printed.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    ticker.start();
    // The edit runs from a 20 ms timer, so it happens inside the running loop with the ticker
    // already measuring.
    QTimer::singleShot(20, [&] {
        changedAt = clock.nsecsElapsed();
        editor->binding()->update([&](RuleConfig &rule) {
            // Turning the separator on and setting its text in one update makes the change take
            // effect in the names.
            rule.parentFolderNameIsUseSeparatorText = true;
            rule.parentFolderNamePrefixSeparatorTextOfParentFolderName = text;
        });
        // The edit call is synchronous, so this is its cost on the GUI thread without the worker's
        // generation.
        editCallMs = (clock.nsecsElapsed() - changedAt) / 1e6;
    });
    loop.exec();
    ticker.stop();
    RenameManager::setTraceHookForTesting({});
    if (!written)
        std::printf("warning: no names written within 10 s\n");
    return { writtenMs, ticker.longestMs(), editCallMs };
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    // There is no check for an empty list; callers pass seven edit figures or five build times.
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;

    AppServices services;
    services.sidebar = &benchManagers().sidebar;
    services.itemList = &benchManagers().list;
    services.rename = &benchManagers().rename;

    // Ten rules, one of each kind, selected.
    QList<RuleConfig> ten;
    for (RuleKind kind : rulekind::allCases()) {
        if (kind != RuleKind::renameFlow)
            ten << RuleConfig(kind);
    }
    const QUuid flowId = addFlow(ten);
    services.sidebar->setSelectedSideMenuUUID(flowId);

    ItemListManager *list = services.itemList;
    list->appendItems(makeItems(count));
    spinUntil([&] { return list->items().size() == count; });
    QElapsedTimer settle;
    settle.start();
    spinUntil([&] { return settle.elapsed() > 500; });

    FlowBuilderView builder(services, flowId);
    builder.resize(480, 900);
    builder.show();
    QCoreApplication::processEvents();
    // The card of the last rule in ten, which the error below names the parent folder name card;
    // its editor receives every edit.
    FlowRow *card = builder.card(ten.last().id);
    RuleEditView *editor = card ? card->editor() : nullptr;
    if (!editor) {
        std::printf("no editor for the parent folder name card\n");
        return 1;
    }

    QList<double> written, busy, calls;
    for (int i = 0; i < 8; ++i) {
        const Figures f = editOnce(editor, QStringLiteral("v%1_").arg(i));
        // The first edit is measured but dropped from the figures.
        if (i == 0)
            continue; // warms caches up
        written << f.writtenMs;
        busy << f.longestBusyMs;
        calls << f.editCallMs;
    }
    std::printf("%d items, flow of 10: card edit -> names written: median %.1f ms, max %.1f ms; "
                "longest GUI gap (5 ms ticks): median %.1f ms, max %.1f ms\n",
        count, median(written), *std::max_element(written.begin(), written.end()), median(busy),
        *std::max_element(busy.begin(), busy.end()));
    std::printf(
        "  of which the edit call itself (flow, cards, store): median %.2f ms, max %.2f ms\n",
        median(calls), *std::max_element(calls.begin(), calls.end()));
    std::printf("  sample name: \"%s\"\n", qUtf8Printable(list->items().first().newName));

    // Building a builder of 50 rules (made, shown and laid out).
    QList<RuleConfig> fifty;
    const QList<RuleKind> kinds = rulekind::allCases();
    for (int i = 0; i < 50; ++i)
        fifty << RuleConfig(kinds.at(i % 10));
    const QUuid bigId = addFlow(fifty);
    QList<double> builds;
    for (int i = 0; i < 6; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto *big = new FlowBuilderView(services, bigId);
        big->resize(480, 900);
        big->show();
        // One processEvents lets the show and layout events run before the time is read.
        QCoreApplication::processEvents();
        builds << timer.nsecsElapsed() / 1e6;
        if (big->cards().size() != 50)
            std::printf("warning: %lld cards\n", qlonglong(big->cards().size()));
        delete big;
    }
    // The first build is dropped, leaving five timings.
    builds.removeFirst();
    std::printf("builder of 50 rules, made and laid out: median %.1f ms, max %.1f ms\n",
        median(builds), *std::max_element(builds.begin(), builds.end()));
    std::fflush(stdout);
    return 0;
}
