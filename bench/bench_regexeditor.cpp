// Typing into the expression field of the sectioned regular-expression
// editor over a large shown list, as the rule pane shows it: per keystroke,
// the time until the rule is in the store, the time until every new name is
// written, and the longest stretch the GUI thread is busy meanwhile
// (the biggest gap between ticks of a 5 ms timer).
//
//     bench_regexeditor [item counts...]      (default: 1000 100000)
// Run with QT_QPA_PLATFORM=offscreen.

#include "engine/appservices.h"
#include "benchmanagers.h"
#include "benchticks.h"
#include "editors/forms/brzstringtextfield.h"
#include "editors/kinds/regexexpressionsruleeditview.h"
#include "editors/rulesettingview.h"
#include "engine/itemlistmanager.h"
#include "engine/renamemanager.h"
#include "engine/sidebarmanager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Builds items without touching the disk. For i = 1234: folder "/bench/folder34", name
// "IMG-1-234.JPG", stem "IMG-1-234". The two digit groups are what the typed expression captures.
QList<ItemModel> makeItems(int count)
{
    QList<ItemModel> items;
    items.reserve(count);
    // One fixed date for every item, so dates add no variation between runs.
    const QDateTime date = QDateTime::fromSecsSinceEpoch(1700000000);
    for (int i = 0; i < count; ++i) {
        ItemModel item;
        item.id = QUuid::createUuid();
        item.parentUrl = QStringLiteral("/bench/folder%1").arg(i % 100);
        item.previousName = QStringLiteral("IMG-%1-%2.JPG").arg(i / 1000).arg(i % 1000);
        item.previousNameWithoutExt = item.previousName.chopped(4);
        item.extNoDot = QStringLiteral("JPG");
        item.extWithDot = QStringLiteral(".JPG");
        item.url = item.path = item.parentUrl + u'/' + item.previousName;
        // The new name starts equal to the old one until the rule writes its result.
        item.newName = item.previousName;
        item.creationDate = item.modifiedDate = date;
        item.addedNum = i + 1;
        item.isExists = true;
        items.append(item);
    }
    return items;
}

// Runs the event loop in slices of up to 5 ms until done() holds, giving up after timeoutMs.
// Returns whether done() was reached.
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
    double storedMs = 0;
    double writtenMs = 0;
    double longestBusyMs = 0;
};

// Measures a single keystroke. The key is sent 20 ms after the loop starts so the tick meter is
// already running. storedMs is taken right after sendEvent returns, because the field handles the
// event synchronously. The trace hook marks the first "updateCanRunRename" as the point when names
// are written, then ends the loop 30 ms later. This lets a busy stretch just after the write still
// count toward the longest gap. A 10 s timer ends the loop if that step never arrives.
Figures typeOnce(QLineEdit *field, QChar c)
{
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    TickGapMeter ticker(clock);

    bool written = false;
    qint64 typedAt = 0;
    double storedMs = 0;
    double writtenMs = 0;
    RenameManager::setTraceHookForTesting([&](const QString &step) {
        if (!written && step == QLatin1String("updateCanRunRename")) {
            writtenMs = (clock.nsecsElapsed() - typedAt) / 1e6;
            written = true;
            QTimer::singleShot(30, &loop, &QEventLoop::quit);
        }
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    ticker.start();
    QTimer::singleShot(20, [&] {
        typedAt = clock.nsecsElapsed();
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
        storedMs = (clock.nsecsElapsed() - typedAt) / 1e6;
    });
    loop.exec();
    ticker.stop();
    // The hook captures locals of this call by reference, so it must be cleared before they go out
    // of scope.
    RenameManager::setTraceHookForTesting({});
    if (!written)
        std::printf("warning: no names written within 10 s\n");
    return { storedMs, writtenMs, ticker.longestMs() };
}

// Loads count items and waits until all are listed. It then idles to about 300 ms and, after
// emptying the field, to about 600 ms, so earlier work does not spill into the first keystroke.
void run(int count, QLineEdit *field, RegexExpressionsRuleLegacyEditView *editor)
{
    ItemListManager *list = &benchManagers().list;
    // Each item count starts from an empty list.
    list->removeAllItems();
    list->appendItems(makeItems(count));
    spinUntil([&] { return list->items().size() == count; });
    QElapsedTimer settle;
    settle.start();
    spinUntil([&] { return settle.elapsed() > 300; });

    field->setFocus();
    field->selectAll();
    // Deleting the selection empties the field, so the expression is typed from nothing.
    field->del();
    spinUntil([&] { return settle.elapsed() > 600; });

    // Eleven characters, one keystroke each. The first is dropped as warm-up, leaving 10 figures
    // per column.
    const QString typed = QStringLiteral("(\\d+)-(\\d+)");
    QList<Figures> runs;
    for (const QChar c : typed)
        runs.append(typeOnce(field, c));
    runs.removeFirst();
    auto median = [](QList<double> v) {
        std::sort(v.begin(), v.end());
        // Upper middle of the sorted values: with 10 values, index 5.
        return v[v.size() / 2];
    };
    auto maxOf = [](const QList<double> &v) { return *std::max_element(v.begin(), v.end()); };
    QList<double> stored, written, busy;
    for (const Figures &f : runs) {
        stored << f.storedMs;
        written << f.writtenMs;
        busy << f.longestBusyMs;
    }
    std::printf("%7d items: keystroke -> stored: median %5.1f ms, max %5.1f ms; "
                "-> names written: median %7.1f ms, max %7.1f ms; "
                "longest GUI gap (5 ms ticks): median %5.1f ms, max %5.1f ms\n",
        count, median(stored), maxOf(stored), median(written), maxOf(written), median(busy),
        maxOf(busy));
    // The capture rows and the first item's new name show whether the expression reached the rule.
    std::printf("         preview rows: %s; first new name \"%s\"\n",
        qUtf8Printable(editor->captures().join(QStringLiteral(" | "))),
        qUtf8Printable(list->items().first().newName));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // Settings go to a temporary config folder, never the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);

    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts << QByteArray(argv[i]).toInt();
    if (counts.isEmpty())
        counts = { 1000, 100000 };

    SidebarManager *sidebar = &benchManagers().sidebar;
    // Selects a non-flow preset whose first rule has template number 1. If several match, the last
    // one in the sidebar wins.
    for (const SidebarSection &section : sidebar->sidebarSection()) {
        for (const FlowPreset &preset : section.presets) {
            if (!preset.isFlow && !preset.ruleConfigs.isEmpty()
                && preset.ruleConfigs.first().templateNumber() == 1)
                sidebar->setSelectedSideMenuUUID(preset.id);
        }
    }
    // The pane works on the same shared managers that run() fills, so typing in it acts on the
    // benchmark's list.
    AppServices services;
    services.sidebar = sidebar;
    services.itemList = &benchManagers().list;
    services.rename = &benchManagers().rename;
    RuleSettingView pane(services, {});
    pane.resize(500, 800);
    pane.show();
    // qobject_cast yields null when the selected preset shows any other editor, so the benchmark
    // stops with exit code 1.
    auto *editor = qobject_cast<RegexExpressionsRuleLegacyEditView *>(pane.editor());
    if (!editor) {
        std::printf("the regular-expression preset shows no editor\n");
        return 1;
    }
    QLineEdit *field = editor->controls()->searchText;

    for (int count : counts)
        run(count, field, editor);
    return 0;
}
