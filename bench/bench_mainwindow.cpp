// The main window at 100,000 items in 1,000 folders, offscreen: a drop until
// every row shows its new name (against the engine's own add to named items
// without a window, measured beside it), a change of the names (with the
// longest stretch the GUI thread did not answer), a header sort click, a
// search after its pause, selecting all, painting a screen of rows, and the
// memory of the window with its model.
//
// Beside the longest stretch of the name change it names the task the GUI
// thread was running then (receiver and event type, with the steps of the
// engine it went through); --tasks lists every task of the name change that
// took a millisecond or more.
//
//     bench_mainwindow [--tasks] [files-per-folder] [folders]

#include "engine/appservices.h"
#include "app/appwiring.h"
#include "engine/globaldatamodel.h"
#include "engine/itemlistmanager.h"
#include "engine/jqsandboxmanager.h"
#include "engine/renamemanager.h"
#include "engine/sidebarmanager.h"
#include "mainwindow/itemtable/itemtablemodel.h"
#include "mainwindow/itemtable/itemtableview.h"
#include "mainwindow/listview/itemlistview.h"
#include "mainwindow/mainwindow.h"
#include "platform/settingsstore.h"
#include "rules/flowpreset.h"
#include "rules/ruleconfig.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "benchtasks.h"
#include "benchwindow.h"

using namespace benchwindow;
using benchtasks::TaskLog;

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    benchtasks::TimedApplication app(argc, argv);
    SettingsStore::format();
    QStringList args = app.arguments().mid(1);
    const bool listTasks = args.removeAll(QStringLiteral("--tasks")) > 0;
    const int perFolder = args.size() > 0 ? args.at(0).toInt() : 100;
    const int folders = args.size() > 1 ? args.at(1).toInt() : 1000;
    QTextStream out(stdout);

    QTemporaryDir dir;
    makeTree(dir.path(), folders, perFolder);
    const QStringList roots = folderPaths(dir.path());

    const AppServices services = createAppServices();
    ItemListManager *list = services.itemList;
    RenameManager *rename = services.rename;
    list->setDepthOfFolder(1);
    list->setIsAddAddingFolder(false);
    rename->setIsAlwaysCheckProblem(true);

    // A preset with one rule, so every item gets a new name.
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

    // The engine alone: the add until the names are generated and checked.
    QElapsedTimer t;
    t.start();
    list->addItems(roots);
    settle(list, rename);
    const double engineMs = ms(t);
    const qsizetype count = list->items().size();
    // The same sort and search without a window, for comparison.
    t.restart();
    list->setSortKey(ItemListManager::SortKey::previousName);
    list->sortItems();
    const double engineSortMs = ms(t);
    settle(list, rename);
    list->setKeywordFilterText(QStringLiteral("document 5"));
    t.restart();
    list->applyFilters();
    const double engineSearchMs = ms(t);
    settle(list, rename);
    list->setKeywordFilterText(QString());
    list->applyFilters();
    list->setSortKey(ItemListManager::SortKey::addedNum);
    list->sortItems();
    settle(list, rename);
    list->removeAllItems();
    settle(list, rename);

    const qint64 rssBefore = rssKb();
    auto *window = new MainWindow(services);
    window->resize(1400, 900);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        std::printf("the window was not exposed\n");
    ItemTableView *table = window->itemListView()->table();
    QWidget *viewport = table->viewport();

    // A drop of the 1,000 folders until every row shows its new name.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &root : roots)
        urls.append(QUrl::fromLocalFile(root));
    mime.setUrls(urls);
    t.restart();
    const QPoint pos = viewport->rect().center();
    QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(pos), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    settle(list, rename);
    viewport->repaint();
    const double dropMs = ms(t);
    const qint64 rssAfter = rssKb();

    // What the engine and the table did inside each task of the GUI thread.
    TaskLog &log = TaskLog::instance();
    RenameManager::setTraceHookForTesting([&log](const QString &step) { log.mark(step); });
    QObject::connect(list, &ItemListManager::itemsDataChanged, [&log](int first, int last) {
        log.mark(QStringLiteral("itemsDataChanged(%1..%2)").arg(first).arg(last));
    });
    QObject::connect(list, &ItemListManager::itemsChanged,
        [&log] { log.mark(QStringLiteral("itemsChanged")); });
    QObject::connect(rename, &RenameManager::readyPhaseChanged, [&log, rename] {
        log.mark(QStringLiteral("readyPhase=%1").arg(int(rename->readyPhase())));
    });
    QObject::connect(rename, &RenameManager::canRunRenameChanged,
        [&log] { log.mark(QStringLiteral("canRunRenameChanged")); });

    // A rule change: every row shows its new name.
    GapMeter gaps;
    log.start();
    gaps.start();
    t.restart();
    if (auto binding = services.sidebar->selectedPresetBinding()) {
        FlowPreset edited = binding->get();
        edited.ruleConfigs[0].addStringAddingText = QStringLiteral("_y");
        binding->set(edited);
    }
    const QString expected = list->items().first().previousName;
    waitFor([&] { return list->items().first().newName.contains(QStringLiteral("_y")); });
    settle(list, rename);
    viewport->repaint();
    const double renameMs = ms(t);
    const double renameGap = gaps.stopMs();
    log.stop();
    RenameManager::setTraceHookForTesting({});
    QString gapTask = QStringLiteral("no task: the loop itself");
    if (const benchtasks::Task *task = log.longestIn(gaps.longestStartNs(), gaps.longestEndNs())) {
        gapTask = QStringLiteral("%1, %2 ms (thread CPU %3 ms); %4 ms of the stretch in tasks")
                      .arg(task->describe())
                      .arg(task->wallMs(), 0, 'f', 1)
                      .arg(task->cpuMs(), 0, 'f', 1)
                      .arg(log.busyIn(gaps.longestStartNs(), gaps.longestEndNs()) / 1e6, 0,
                          'f', 1);
    }
    const bool renamed = list->items().last().newName.contains(QStringLiteral("_y"));
    Q_UNUSED(expected);

    // A header click on the previous name: rows in their new order on screen.
    QHeaderView *header = table->horizontalHeader();
    const int section = ItemTableModel::columnOf(ColumnSetting::ColumnType::previousName);
    const QPoint click(header->sectionViewportPosition(section) + 20, header->height() / 2);
    t.restart();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, click);
    viewport->repaint();
    const double sortMs = ms(t);
    settle(list, rename);

    // A search after its pause: the filter and the repaint.
    list->setKeywordFilterText(QStringLiteral("document 5"));
    t.restart();
    list->applyFilters();
    viewport->repaint();
    const double searchMs = ms(t);
    const qsizetype found = list->items().size();
    settle(list, rename);
    list->setKeywordFilterText(QString());
    list->applyFilters();
    settle(list, rename);

    // Selecting every row.
    t.restart();
    table->selectAll();
    viewport->repaint();
    const double selectMs = ms(t);
    const qsizetype selected = list->selection().size();

    // A full screen of rows, painted again and again (middle of the list).
    table->clearSelection();
    table->scrollTo(table->model()->index(int(count / 2), 1));
    viewport->repaint();
    double paintWorst = 0;
    double paintTotal = 0;
    const int paints = 30;
    for (int i = 0; i < paints; ++i) {
        t.restart();
        viewport->repaint();
        const double p = ms(t);
        paintTotal += p;
        paintWorst = std::max(paintWorst, p);
    }
    const int rowsOnScreen = viewport->height() / table->verticalHeader()->defaultSectionSize();

    out << "items: " << count << " in " << roots.size() << " folders\n";
    out << "engine add to named items (no window): " << engineMs << " ms\n";
    out << "drop to every row named (window):      " << dropMs << " ms  (ratio "
        << dropMs / engineMs << ")\n";
    out << "name change shown:                     " << renameMs << " ms, longest GUI gap "
        << renameGap << " ms" << (renamed ? "" : " (names did not change!)") << "\n";
    out << "  longest stretch's task:              " << gapTask << "\n";
    if (listTasks) {
        const qint64 origin = log.tasks().isEmpty() ? 0 : log.tasks().first().start;
        for (const benchtasks::Task &task : log.tasks()) {
            if (task.wallMs() < 1 && task.marks.isEmpty())
                continue;
            out << "    +" << QString::number((task.start - origin) / 1e6, 'f', 1) << " ms: "
                << QString::number(task.wallMs(), 'f', 1) << " ms (cpu "
                << QString::number(task.cpuMs(), 'f', 1) << ") " << task.describe() << "\n";
        }
    }
    out << "header sort click:                     " << sortMs << " ms (engine sort alone "
        << engineSortMs << " ms)\n";
    out << "search filter after the pause:         " << searchMs << " ms (" << found
        << " shown; engine filter alone " << engineSearchMs << " ms)\n";
    out << "select all:                            " << selectMs << " ms (" << selected
        << " selected)\n";
    out << "paint a screen of " << rowsOnScreen << " rows:             " << paintTotal / paints
        << " ms average, " << paintWorst << " ms worst\n";
    out << "memory: " << rssBefore / 1024 << " MB before the window, " << rssAfter / 1024
        << " MB with the window and its list\n";
    out.flush();
    delete window;
    list->removeAllItems();
    return 0;
}
