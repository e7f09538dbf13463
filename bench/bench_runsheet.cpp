// The rename run sheet over 100,000 listed items in 1,000 folders, offscreen:
// how long the sheet takes to show, how long its final check takes before the
// run starts and the longest stretch the GUI thread did not answer meanwhile,
// then the run itself with its progress publications, and the engine's
// follow-up (new names, checks) until it is idle again.
//
//     bench_runsheet [files-per-folder] [folders]

#include "engine/appservices.h"
#include "app/appwiring.h"
#include "engine/globaldatamodel.h"
#include "engine/itemlistmanager.h"
#include "engine/renamemanager.h"
#include "engine/sidebarmanager.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/runsheet/nowrenamingview.h"
#include "platform/settingsstore.h"
#include "rules/flowpreset.h"
#include "rules/ruleconfig.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "benchwindow.h"

using namespace benchwindow;

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    SettingsStore::format();
    const int perFolder = argc > 1 ? QByteArray(argv[1]).toInt() : 100;
    const int folders = argc > 2 ? QByteArray(argv[2]).toInt() : 1000;
    QTextStream out(stdout);

    QTemporaryDir dir;
    makeTree(dir.path(), folders, perFolder);
    const QStringList roots = folderPaths(dir.path());

    const AppServices services = createAppServices();
    ItemListManager *list = services.itemList;
    RenameManager *rename = services.rename;
    GlobalDataModel *global = services.globalData;
    QObject::connect(rename, &RenameManager::renamePhaseChanged, global, [&] {
        global->setRenamePhaseIsConfirm(
            rename->renamePhase() == RenameManager::RenamePhase::confirm);
    });
    list->setDepthOfFolder(1);
    list->setIsAddAddingFolder(false);
    rename->setIsAlwaysCheckProblem(true);

    FlowPreset flow;
    RuleConfig rule = RuleConfig::builtInAddTrailing();
    rule.addStringAddingText = QStringLiteral("_x");
    flow.ruleConfigs = { rule };
    {
        SidebarManager *sidebar = services.sidebar;
        QList<SidebarSection> sections = sidebar->sidebarSection();
        sections.last().presets << flow;
        sidebar->setSidebarSection(sections);
        sidebar->setSelectedSideMenuUUID(flow.id);
    }
    auto *window = new MainWindow(services);
    window->resize(1400, 900);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return 1;
    list->addItems(roots);
    settle(list, rename);
    const qsizetype count = list->items().size();

    // The three steps of the final check, each called alone: how long the
    // call holds the GUI thread before it returns, and until it is done.
    QElapsedTimer t;
    t.start();
    QFuture<void> refreshed = list->refreshExistence();
    const double refreshCallMs = ms(t);
    waitFor([&] { return refreshed.isFinished(); });
    const double refreshMs = ms(t);
    t.restart();
    QFuture<void> revalidated = rename->revalidateBeforeRename();
    const double revalidateCallMs = ms(t);
    waitFor([&] { return revalidated.isFinished(); });
    const double revalidateMs = ms(t);
    t.restart();
    const bool ready = rename->isReadyToRun();
    const double readyMs = ms(t);
    settle(list, rename);

    GapMeter gaps;
    t.restart();
    global->setIsPresentedConfirmRunRename(true);
    auto *sheet = qobject_cast<NowRenamingView *>(window->runSheet());
    waitFor([&] { return sheet && sheet->isVisible(); });
    QCoreApplication::processEvents();
    const double showMs = ms(t);

    // On screen the window has painted with the sheet over it before the
    // user presses the button; the first paint of some texts is slow.
    window->repaint();
    sheet->repaint();

    // Every count the sheet is given: when, and whether it is a stage's reset
    // to 0 (which comes with the next stage, right after the last stage's
    // total, in one step for the sheet: the bar's value does not move).
    struct Publication {
        qint64 at;
        double count;
    };
    QList<Publication> publications;
    QElapsedTimer runClock;
    runClock.start();
    QObject::connect(rename, &RenameManager::currentRenameCountChanged, sheet, [&] {
        publications.append({ runClock.nsecsElapsed(), rename->currentRenameCount() });
    });

    gaps.start();
    t.restart();
    sheet->findChild<QPushButton *>(QStringLiteral("runSheetPrimary"))->click();
    const double clickMs = ms(t);
    waitFor([&] { return rename->renamePhase() != RenameManager::RenamePhase::confirm; });
    const double checkMs = ms(t);
    const double checkGap = gaps.stopMs();

    gaps.start();
    t.restart();
    waitFor([&] {
        return rename->renamePhase() == RenameManager::RenamePhase::finished
            || rename->renamePhase() == RenameManager::RenamePhase::errored;
    });
    const double runMs = ms(t);
    const double runGap = gaps.stopMs();

    // What follows the run on the GUI thread: the re-sort, new names and the
    // checks, until the engine is idle.
    gaps.start();
    t.restart();
    settle(list, rename);
    const double afterMs = ms(t);
    const double afterGap = gaps.stopMs();

    // A stage's total goes out at once, however soon after the count
    // before it; every other count keeps the interval.
    const double total = rename->maximumRenameCount();
    double closestInStage = 1e9;
    double closestTotal = 1e9;
    double closestAny = 1e9;
    int resets = 0;
    for (qsizetype i = 0; i < publications.size(); ++i) {
        if (publications.at(i).count == 0)
            ++resets;
        if (i == 0)
            continue;
        const double apart = (publications.at(i).at - publications.at(i - 1).at) / 1e6;
        closestAny = std::min(closestAny, apart);
        if (publications.at(i).count == total)
            closestTotal = std::min(closestTotal, apart);
        else if (publications.at(i).count != 0)
            closestInStage = std::min(closestInStage, apart);
    }

    out << "items: " << count << "\n";
    out << "refreshExistence:                 " << refreshCallMs << " ms in the call, " << refreshMs
        << " ms to done\n";
    out << "revalidateBeforeRename:           " << revalidateCallMs << " ms in the call, "
        << revalidateMs << " ms to done\n";
    out << "isReadyToRun:                     " << readyMs << " ms (" << ready << ")\n";
    out << "run sheet shown:                  " << showMs << " ms\n";
    out << "confirm click handled:            " << clickMs << " ms\n";
    out << "final check until the run starts: " << checkMs << " ms, longest GUI gap " << checkGap
        << " ms\n";
    out << "run to its result:                " << runMs << " ms, longest GUI gap " << runGap
        << " ms, " << rename->targetedItems().size() << " renamed, phase "
        << int(rename->renamePhase()) << "\n";
    out << "after the run until idle:         " << afterMs << " ms, longest GUI gap " << afterGap
        << " ms\n";
    out << "progress publications:            " << publications.size() << " (" << resets
        << " of them a stage's reset to 0)\n";
    out << "  closest two within a stage:     " << closestInStage
        << " ms apart (a reset and the counts of its stage before its total)\n";
    out << "  a stage's total after the count before it: closest " << closestTotal
        << " ms (the total goes out at once)\n";
    out << "  closest two of all:             " << closestAny
        << " ms apart (a stage's total, then the next stage's reset)\n";
    out.flush();
    sheet->findChild<QPushButton *>(QStringLiteral("runSheetPrimary"))->click();
    delete window;
    return 0;
}
