/*
 * Tests MainWindowCommands against a fresh set of window models: which list commands each app
 * state enables, each action's text, symbol, shortcuts and tooltip, the GlobalDataModel flags that
 * triggering raises, and how command keys are shared with focused text fields and Quick Look
 * previews. Each test gets a new model set, a QMainWindow, commands built on the models' services
 * and the window, and a temp dir, from init(). cleanup() settles the models before it tears
 * anything down. Most tests first list two files through listTwoFiles() or prepareList(), and then
 * read the actions' enabled and checked states or trigger them.
 */
#include "engine/globaldatamodel.h"
#include "mainwindow/commands/mainwindowcommands.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/quicklook/jqquicklookmanager.h"
#include "mainwindow/quicklook/quicklookpreview.h"
#include "windowfixture.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

using Command = MainWindowCommands::Command;
using Phase = RenameManager::RenamePhase;

namespace {

// The order here is the column order of every pattern in enableRules_data, so "010101" reads as
// add, delete all and CSV export enabled, with run, delete selected and Quick Look off.
const QList<Command> listCommands { Command::run, Command::add, Command::deleteSelection,
    Command::deleteAll, Command::quickLook, Command::exportCsv };

// A binding of the field's own for one key, as X11's key scheme gives a line
// edit Ctrl+E ("end of line"; the offscreen platform's scheme has none): the
// field claims the key through the shortcut override, and the presses that
// reach it are counted.
class OwnKeyBinding : public QObject {
public:
    // The binding is a QObject child of the field. As a stack object in the tests, it goes out of
    // scope before the window that holds the field.
    OwnKeyBinding(QWidget *field, QKeyCombination key)
        : QObject(field)
        , m_key(key)
    {
        field->installEventFilter(this);
    }
    int presses() const { return m_presses; }

protected:
    // Accepting ShortcutOverride is how a widget claims a key ahead of window shortcuts. A command
    // that still fires has therefore beaten a real claim, and a KeyPress that arrives shows the
    // field got the key.
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress)
            && static_cast<QKeyEvent *>(event)->keyCombination() == m_key) {
            if (type == QEvent::ShortcutOverride)
                event->accept();
            else
                ++m_presses;
        }
        // Returning false never eats the event, so the field's own handling of the key still runs
        // after the count.
        return false;
    }

private:
    QKeyCombination m_key;
    int m_presses = 0;
};

} // namespace

class TestMainCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::WindowModels> models;
    std::unique_ptr<QMainWindow> window;
    MainWindowCommands *commands = nullptr;
    testsupport::TempDir *dir = nullptr;

    // Reads each listed action's enabled state into one character per command, in listCommands
    // order, giving a six-character string of '0' and '1'.
    QString enabledPattern() const
    {
        QString pattern;
        for (Command c : listCommands)
            pattern += commands->action(c)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return pattern;
    }

    // An empty path from makeFile counts as a failure. The && chain stops at the first failed
    // step, so nothing is listed unless both files exist.
    bool listTwoFiles()
    {
        return !dir->makeFile(QStringLiteral("a.txt"), "a").isEmpty()
            && !dir->makeFile(QStringLiteral("b.txt"), "b").isEmpty()
            && models->list(*dir, { QStringLiteral("a.txt"), QStringLiteral("b.txt") });
    }

    // qWaitFor keeps processing events while it polls, for up to 5000 ms. The Quick Look targets
    // change only after the selection has propagated, which is why the count is waited for rather
    // than read at once.
    bool waitForTargets(qsizetype count)
    {
        return QTest::qWaitFor([&] { return models->quickLook.targets().size() == count; }, 5000);
    }

    // The list for a state of the window: "empty"; "listed", two files with
    // their own names; anything else, two files of which one gets a new
    // name, both selected, so that every list command is enabled.
    bool prepareList(const QString &state)
    {
        // An empty list needs no files. The state strings that enableRules or
        // commandKeysWinOverFieldBindings handle later, such as "checking", "sheet" or "running",
        // all fall through to the fully ready list below.
        if (state == QLatin1String("empty"))
            return true;
        if (!listTwoFiles())
            return false;
        if (state == QLatin1String("listed"))
            return true;
        // Only a.txt gets the name c.txt. That is enough to give the run command a change to apply
        // while b.txt keeps its own name.
        if (!models->rename({ QStringLiteral("a.txt=>c.txt") }))
            return false;
        models->selectAll();
        // Both checks are needed before a "ready" row can expect all six list commands on. Quick
        // Look needs its two targets, and run needs the manager to report that a rename can run.
        return waitForTargets(2) && models->engine.rename.canRunRename();
    }

private slots:
    void init()
    {
        models = std::make_unique<testsupport::WindowModels>();
        // Quick Look targets follow the list selection from here on. waitForTargets and the Quick
        // Look enable rule depend on this link.
        models->quickLook.followSelection(&models->engine.list);
        window = std::make_unique<QMainWindow>();
        commands = new MainWindowCommands(models->services(), window.get());
        dir = new testsupport::TempDir;
    }

    void cleanup()
    {
        // Pending model work finishes before teardown. The window goes first, before the temp dir
        // and the models the commands were built from.
        models->settle();
        window.reset();
        delete dir;
        models.reset();
    }

    void enableRules_data()
    {
        QTest::addColumn<QString>("state");
        // run, add, delete selected, delete all, Quick Look, CSV export
        QTest::addColumn<QString>("expected");
        // With nothing listed, only add is on: "010000".
        QTest::newRow("empty list") << "empty"
                                    << "010000";
        // Listed files without selection or new names: add, delete all and export are on, while
        // run, delete selected and Quick Look stay off.
        QTest::newRow("listed, none selected, no name changes") << "listed"
                                                                << "010101";
        QTest::newRow("listed, selected, names changed") << "ready"
                                                         << "111111";
        // While duplicate names are being checked, only Quick Look and export remain: "000011".
        QTest::newRow("names being checked") << "checking"
                                             << "000011";
        // Any sheet up, a run in progress, a finished result or an error turns all six list
        // commands off.
        QTest::newRow("run sheet up in confirm") << "sheet"
                                                 << "000000";
        QTest::newRow("export sheet up") << "exportSheet"
                                         << "000000";
        QTest::newRow("run under way") << "running"
                                       << "000000";
        QTest::newRow("finished result shown") << "finished"
                                               << "000000";
        QTest::newRow("errored with the flag down") << "errored"
                                                    << "000000";
        // In the background only run turns off, so a ready list gives "011111".
        QTest::newRow("application in the background") << "background"
                                                       << "011111";
        // With both files gone from disk, the selection gives no Quick Look targets, so Quick Look
        // turns off; run is off because the revalidation clears its change: "011101".
        QTest::newRow("selected item gone from disk") << "gone"
                                                      << "011101";
    }
    void enableRules()
    {
        QFETCH(QString, state);
        QFETCH(QString, expected);
        RenameManager &rename = models->engine.rename;
        // Every state except "empty" and "listed" first builds the ready list, and then the
        // branches below push it into the state under test.
        QVERIFY(prepareList(state));
        if (state == QLatin1String("checking"))
            RenameManagerTestAccess::setReadyPhase(
                rename, RenameManager::ReadyPhase::checkingDuplicateAfterChanges);
        else if (state == QLatin1String("sheet"))
            models->global.setIsPresentedConfirmRunRename(true);
        else if (state == QLatin1String("exportSheet"))
            models->global.setIsPresentedExportCsvSettings(true);
        else if (state == QLatin1String("running"))
            RenameManagerTestAccess::setRenamePhase(rename, Phase::preRename);
        else if (state == QLatin1String("finished")) {
            // The finished phase is set with the confirm sheet still presented, as after a run
            // that was started from the sheet.
            models->global.setIsPresentedConfirmRunRename(true);
            RenameManagerTestAccess::setRenamePhase(rename, Phase::finished);
        } else if (state == QLatin1String("errored"))
            RenameManagerTestAccess::setRenamePhase(rename, Phase::errored);
        else if (state == QLatin1String("background"))
            commands->applicationStateChanged(Qt::ApplicationInactive);
        else if (state == QLatin1String("gone")) {
            // Both files are removed so that the refresh marks every listed item as gone.
            QVERIFY(QFile::remove(dir->filePath(QStringLiteral("a.txt"))));
            QVERIFY(QFile::remove(dir->filePath(QStringLiteral("b.txt"))));
            // refreshExistence runs in the background. The future must finish before validation,
            // or the items would still count as present.
            QFuture<void> refreshed = models->engine.list.refreshExistence();
            QVERIFY(QTest::qWaitFor([&] { return refreshed.isFinished(); }, 5000));
            // Revalidation after the refresh updates run's state. settle() lets the selection and
            // the Quick Look targets catch up, and the wait for zero targets confirms that Quick
            // Look has no files left to show.
            rename.validate(RenameManager::ValidationTrigger::rulesChanged);
            models->settle();
            QVERIFY(waitForTargets(0));
        }
        QCOMPARE(enabledPattern(), expected);

        // The commands without a rule of their own never turn off.
        for (Command c : { Command::help, Command::openColumnReorder, Command::openSettings,
                 Command::alwaysCheckProblem, Command::clearListAfterRenamed, Command::dragItemRow,
                 Command::search })
            QVERIFY2(commands->action(c)->isEnabled(), QTest::toString(int(c)));
        // The manager goes back to the confirm rename phase and no ready phase. This keeps a phase
        // forced above from reaching teardown.
        RenameManagerTestAccess::setRenamePhase(rename, Phase::confirm);
        RenameManagerTestAccess::setReadyPhase(rename, RenameManager::ReadyPhase::none);
    }

    // Going inactive turns run off but leaves add on. Going active again restores run without any
    // change to the list.
    void backgroundFollowsActivation()
    {
        QVERIFY(listTwoFiles());
        QVERIFY(models->rename({ QStringLiteral("a.txt=>c.txt") }));
        QAction *run = commands->action(Command::run);
        QVERIFY(run->isEnabled());
        commands->applicationStateChanged(Qt::ApplicationInactive);
        QVERIFY(!run->isEnabled());
        QVERIFY(commands->action(Command::add)->isEnabled());
        commands->applicationStateChanged(Qt::ApplicationActive);
        QVERIFY(run->isEnabled());
    }

    void addingDisablesAddOnly()
    {
        QVERIFY(listTwoFiles());
        models->selectAll();
        // Fifty files keep the background add busy long enough for the checks below to see it
        // still running.
        for (int i = 0; i < 50; ++i)
            dir->makeFile(QStringLiteral("more/f%1.txt").arg(i));
        models->engine.list.addItems({ dir->filePath(QStringLiteral("more")) });
        QVERIFY(models->engine.list.isAdding());
        // While adding, only add is disabled. Both delete commands stay on for the two listed and
        // selected files.
        QVERIFY(!commands->action(Command::add)->isEnabled());
        QVERIFY(commands->action(Command::deleteSelection)->isEnabled());
        QVERIFY(commands->action(Command::deleteAll)->isEnabled());
        // Add turns back on only after adding ends and the models have settled.
        QVERIFY(QTest::qWaitFor([&] { return !models->engine.list.isAdding(); }, 10000));
        models->settle();
        QVERIFY(commands->action(Command::add)->isEnabled());
    }

    // Shortcuts are compared in PortableText joined with '|'. An empty help string skips the
    // tooltip check, and an empty symbol or shortcut string expects none.
    void titlesSymbolsShortcuts_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("shortcuts");
        QTest::addColumn<QString>("help");
        QTest::newRow("run") << int(Command::run) << "すべてリネーム"
                             << "play.fill"
                             << "Ctrl+R"
                             << "すべてリネーム（⌘R）";
        QTest::newRow("add") << int(Command::add) << "追加"
                             << "plus"
                             << "Ctrl+O"
                             << "ファイルまたはフォルダを選択して追加（⌘O）";
        // Delete selected carries two shortcuts in this order, Delete before Backspace.
        QTest::newRow("delete selected") << int(Command::deleteSelection) << "選択除去"
                                         << "minus"
                                         << "Del|Backspace"
                                         << "選択中のアイテムをリストから除去（⌫）";
        QTest::newRow("delete all") << int(Command::deleteAll) << "すべて除去"
                                    << "trash"
                                    << ""
                                    << "リストをすべて除去";
        QTest::newRow("quick look") << int(Command::quickLook) << "クイックルック"
                                    << "eye"
                                    << "Space"
                                    << "クイックルック（Space）";
        QTest::newRow("export") << int(Command::exportCsv) << "CSV書き出し…"
                                << "arrow.down.document"
                                << "Ctrl+E"
                                << "リネーム内容を CSV で書き出す（⌘E）";
        QTest::newRow("search") << int(Command::search) << "検索"
                                << ""
                                << "Ctrl+F"
                                << "";
        QTest::newRow("drag rows") << int(Command::dragItemRow) << "ドラッグで並び替え"
                                   << "cursorarrow"
                                   << ""
                                   << "「入」にしている間はドラッグ操作による対象リスト項目の並び"
                                      "替えがおこなえます。";
    }
    void titlesSymbolsShortcuts()
    {
        QFETCH(int, command);
        QFETCH(QString, title);
        QFETCH(QString, symbol);
        QFETCH(QString, shortcuts);
        QFETCH(QString, help);
        QAction *a = commands->action(Command(command));
        QCOMPARE(a->text(), title);
        QCOMPARE(a->property("symbolName").toString(), symbol);
        QStringList keys;
        // PortableText keeps the strings free of the platform's glyphs, so "Ctrl+R" is the
        // expected text whatever platform runs the test.
        for (const QKeySequence &k : a->shortcuts())
            keys << k.toString(QKeySequence::PortableText);
        QCOMPARE(keys.join(QLatin1Char('|')), shortcuts);
        if (!help.isEmpty())
            QCOMPARE(a->toolTip(), help);
    }

    void actionsRaiseTheirFlags()
    {
        QVERIFY(listTwoFiles());
        QVERIFY(models->rename({ QStringLiteral("a.txt=>c.txt") }));
        // Add, export and run each only raise their sheet flag. Each flag is lowered before the
        // next trigger, so every check sees only the flag of the action just triggered.
        commands->action(Command::add)->trigger();
        QVERIFY(models->global.isPresentedFileImporter());
        models->global.setIsPresentedFileImporter(false);
        commands->action(Command::exportCsv)->trigger();
        QVERIFY(models->global.isPresentedExportCsvSettings());
        models->global.setIsPresentedExportCsvSettings(false);
        commands->action(Command::run)->trigger();
        QVERIFY(models->global.isPresentedConfirmRunRename());
        // Once the confirm sheet flag is up, run disables itself, as in the "sheet" row of
        // enableRules.
        QVERIFY(!commands->action(Command::run)->isEnabled());

        // The search request is raised each time it is asked for.
        QSignalSpy search(&models->global, &GlobalDataModel::requestsSearchFieldFocusChanged);
        commands->action(Command::search)->trigger();
        QVERIFY(models->global.requestsSearchFieldFocus());
        models->global.setRequestsSearchFieldFocus(false);
        commands->action(Command::search)->trigger();
        // The spy sees every change of the flag. The first trigger raises it (1), the reset lowers
        // it (2), and the second trigger raises it again (3).
        QCOMPARE(search.count(), 3);
    }

    void removeCommands()
    {
        QVERIFY(listTwoFiles());
        // The selection is set by item id. Only the first item goes, which leaves one of the two.
        QSet<QUuid> first { models->engine.list.items().first().id };
        models->engine.list.setSelection(first);
        commands->action(Command::deleteSelection)->trigger();
        QCOMPARE(models->engine.list.itemsMaster().size(), 1);
        commands->action(Command::deleteAll)->trigger();
        QVERIFY(models->engine.list.itemsMaster().isEmpty());
        // Delete all turns itself off once the list is empty, matching the "empty list" row.
        QVERIFY(!commands->action(Command::deleteAll)->isEnabled());
    }

    void togglesFollowTheirSettings()
    {
        RenameManager &rename = models->engine.rename;
        QAction *always = commands->action(Command::alwaysCheckProblem);
        QAction *clear = commands->action(Command::clearListAfterRenamed);
        QAction *drag = commands->action(Command::dragItemRow);
        QCOMPARE(
            commands->listBehaviorMenu()->actions(), (QList<QAction *> { always, clear, drag }));
        QCOMPARE(always->isChecked(), rename.isAlwaysCheckProblem());

        // The setting is flipped through the action and then set back through the manager. This
        // checks both directions: the action drives the setting, and the setting drives the check
        // mark.
        const bool wasOn = rename.isAlwaysCheckProblem();
        always->trigger();
        QCOMPARE(rename.isAlwaysCheckProblem(), !wasOn);
        rename.setIsAlwaysCheckProblem(wasOn);
        QCOMPARE(always->isChecked(), wasOn);

        clear->trigger();
        QCOMPARE(rename.isClearListAfterRenamed(), clear->isChecked());
        // The drag toggle is driven from the list model's side here, and its check mark must
        // follow.
        models->engine.list.setCanDragItemRow(!drag->isChecked());
        QCOMPARE(drag->isChecked(), models->engine.list.canDragItemRow());
        // Both settings are set back to off and settled before teardown.
        rename.setIsClearListAfterRenamed(false);
        models->engine.list.setCanDragItemRow(false);
        models->settle();
    }

    void alwaysCheckOffClearsMarks()
    {
        // Two new names that collide mark both items; the check switched off
        // clears the marks at once.
        QVERIFY(listTwoFiles());
        QVERIFY(models->rename({ QStringLiteral("a.txt=>c.txt"), QStringLiteral("b.txt=>c.txt") }));
        RenameManager &rename = models->engine.rename;
        rename.setIsAlwaysCheckProblem(true);
        // Validation is run by hand so that the marks exist before the toggle is tested.
        rename.validate(RenameManager::ValidationTrigger::itemsChanged);
        models->settle();
        QVERIFY(models->engine.list.items().first().isDuplicateAfterChange);
        commands->action(Command::alwaysCheckProblem)->trigger();
        models->settle();
        QVERIFY(!models->engine.list.items().first().isDuplicateAfterChange);
        // A second trigger turns the check back on. It rechecks the names and marks the collision
        // again without a new validation call.
        commands->action(Command::alwaysCheckProblem)->trigger();
        models->settle();
        QVERIFY(rename.isAlwaysCheckProblem());
        QVERIFY(models->engine.list.items().first().isDuplicateAfterChange);
    }

    void otherWindowsAndHelpAreAskedFor()
    {
        QStringList asked;
        // The lambdas hold a reference to a local list. They are disconnected before the list goes
        // out of scope, since the test object that serves as their context outlives this function.
        connect(commands, &MainWindowCommands::columnChooserRequested, this,
            [&asked] { asked << QStringLiteral("columns"); });
        connect(commands, &MainWindowCommands::settingsRequested, this,
            [&asked] { asked << QStringLiteral("settings"); });
        connect(commands, &MainWindowCommands::helpRequested, this,
            [&asked] { asked << QStringLiteral("help"); });
        commands->action(Command::openColumnReorder)->trigger();
        commands->action(Command::openSettings)->trigger();
        commands->action(Command::help)->trigger();
        disconnect(commands, nullptr, this, nullptr);
        // The signals arrive at once and in trigger order: column chooser, settings, help.
        QCOMPARE(asked, (QStringList { "columns", "settings", "help" }));
        QCOMPARE(commands->action(Command::openColumnReorder)->property("symbolName").toString(),
            QStringLiteral("wrench.adjustable"));
    }

    // Space, Delete and Backspace belong to a focused text field, spin box or
    // table editor; elsewhere in the window they are commands.
    void keysStayInTextEntries_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        // Three focus targets times three keys gives nine rows.
        for (const char *focus : { "lineEdit", "spinBox", "tableEditor" }) {
            QTest::newRow(qPrintable(QStringLiteral("%1/space").arg(focus)))
                << focus << int(Qt::Key_Space);
            QTest::newRow(qPrintable(QStringLiteral("%1/delete").arg(focus)))
                << focus << int(Qt::Key_Delete);
            QTest::newRow(qPrintable(QStringLiteral("%1/backspace").arg(focus)))
                << focus << int(Qt::Key_Backspace);
        }
    }
    void keysStayInTextEntries()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        // Both files are listed, selected and made Quick Look targets first. Delete selected and
        // Quick Look are therefore enabled, so a key that fails to trigger them shows routing and
        // not a disabled command.
        QVERIFY(listTwoFiles());
        models->selectAll();
        QVERIFY(waitForTargets(2));

        auto *central = new QWidget;
        auto *layout = new QVBoxLayout(central);
        auto *line = new QLineEdit(QStringLiteral("ab"));
        auto *spin = new QSpinBox;
        // The value 12 gives Backspace a digit to remove, since "12" becomes "1".
        spin->setRange(0, 999);
        spin->setValue(12);
        auto *table = new QTableWidget(2, 2);
        table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("xy")));
        layout->addWidget(line);
        layout->addWidget(spin);
        layout->addWidget(table);
        window->setCentralWidget(central);
        window->show();
        // Shortcuts and focus need an active window. The wait ensures that key clicks reach the
        // focus widget.
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));

        QWidget *target = nullptr;
        if (focus == QLatin1String("lineEdit")) {
            target = line;
        } else if (focus == QLatin1String("spinBox")) {
            target = spin;
        } else {
            table->setCurrentCell(0, 0);
            table->editItem(table->item(0, 0));
            // Editing the item opens a line edit as the cell editor. The test waits until that
            // editor holds the focus and then uses it as the target.
            QVERIFY(QTest::qWaitFor([&] {
                return QApplication::focusWidget() != nullptr
                    && qobject_cast<QLineEdit *>(QApplication::focusWidget());
            }));
            target = QApplication::focusWidget();
        }
        target->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return target->hasFocus(); }));
        // A spin box has no text of its own to check, so its inner QLineEdit is used to see
        // whether the key arrived.
        auto *edit = qobject_cast<QLineEdit *>(target);
        if (!edit)
            edit = target->findChild<QLineEdit *>();
        QVERIFY(edit);
        // With the cursor at the end, Backspace deletes the last character ("ab" becomes "a") and
        // Space appends one ("ab" becomes "ab "). Delete at the end changes nothing, which is why
        // the check below allows Delete without a text change.
        edit->end(false);
        const QString textBefore = edit->text();

        QSignalSpy removed(commands->action(Command::deleteSelection), &QAction::triggered);
        QSignalSpy looked(commands->action(Command::quickLook), &QAction::triggered);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(removed.count(), 0);
        QCOMPARE(looked.count(), 0);
        // Neither the list nor Quick Look changed, so the key did no command's work by any other
        // route.
        QCOMPARE(models->engine.list.itemsMaster().size(), 2);
        QVERIFY(!models->quickLook.isPreviewing());
        // A spin box refuses a typed space; the key still went to it.
        const bool refusesKey = key == Qt::Key_Space && focus == QLatin1String("spinBox");
        QVERIFY2(edit->text() != textBefore || key == Qt::Key_Delete || refusesKey,
            "the field did not receive the key");

        // The same keys work as commands once the table itself has the focus.
        if (focus == QLatin1String("tableEditor")) {
            // The editor is closed and the table itself takes the focus. The same key is then
            // expected to run its command.
            table->closePersistentEditor(table->item(0, 0));
            table->setFocus();
            QVERIFY(QTest::qWaitFor([&] { return table->hasFocus(); }));
            QTest::keyClick(table, Qt::Key(key));
            if (key == Qt::Key_Space) {
                // Space opens a preview of the two selected files. Delete and Backspace remove
                // both selected items, which empties the list.
                QCOMPARE(looked.count(), 1);
                QVERIFY(models->quickLook.isPreviewing());
            } else {
                QCOMPARE(removed.count(), 1);
                QVERIFY(models->engine.list.itemsMaster().isEmpty());
            }
        }
    }

    // A command's key with Ctrl wins over a focused field's own binding for
    // the same key while the command is enabled; a disabled command, or the
    // key with another modifier, leaves the key to the field.
    void commandKeysWinOverFieldBindings_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("fires");
        struct Row {
            const char *name;
            Command command;
            const char *key;
            const char *state;
            bool fires;
        };
        // The first four rows have the command enabled and expect it to fire. The rest either
        // disable the command through the state or press a combination that no command owns, and
        // expect the field to keep the key.
        const Row rows[] = {
            { "run", Command::run, "Ctrl+R", "ready", true },
            { "add", Command::add, "Ctrl+O", "ready", true },
            { "export", Command::exportCsv, "Ctrl+E", "ready", true },
            { "search", Command::search, "Ctrl+F", "ready", true },
            { "run without new names", Command::run, "Ctrl+R", "listed", false },
            { "add while names are checked", Command::add, "Ctrl+O", "checking", false },
            { "export of an empty list", Command::exportCsv, "Ctrl+E", "empty", false },
            { "export key with shift", Command::exportCsv, "Ctrl+Shift+E", "ready", false },
        };
        // Four fields times eight rows gives 32 cases.
        for (const char *field : { "lineEdit", "textEdit", "plainTextEdit", "spinBox" })
            for (const Row &row : rows)
                QTest::newRow(qPrintable(
                    QStringLiteral("%1/%2").arg(QLatin1String(field), QLatin1String(row.name))))
                    << field << int(row.command) << row.key << row.state << row.fires;
    }
    void commandKeysWinOverFieldBindings()
    {
        QFETCH(QString, field);
        QFETCH(int, command);
        QFETCH(QString, key);
        QFETCH(QString, state);
        QFETCH(bool, fires);
        RenameManager &rename = models->engine.rename;
        QVERIFY(prepareList(state));
        // The guard resets the ready phase on every exit, including the early return of a failed
        // QVERIFY, so a forced "checking" phase never outlives its row.
        const auto ready = qScopeGuard([&] {
            RenameManagerTestAccess::setReadyPhase(rename, RenameManager::ReadyPhase::none);
        });
        if (state == QLatin1String("checking"))
            RenameManagerTestAccess::setReadyPhase(
                rename, RenameManager::ReadyPhase::checkingDuplicateAfterChanges);
        QAction *action = commands->action(Command(command));
        // Enabled exactly in the "ready" state confirms each row's premise before any key is
        // pressed.
        QCOMPARE(action->isEnabled(), state == QLatin1String("ready"));

        QWidget *target = nullptr;
        if (field == QLatin1String("lineEdit"))
            target = new QLineEdit(QStringLiteral("ab"));
        else if (field == QLatin1String("textEdit"))
            target = new QTextEdit(QStringLiteral("ab"));
        else if (field == QLatin1String("plainTextEdit"))
            target = new QPlainTextEdit(QStringLiteral("ab"));
        else
            target = new QSpinBox;
        window->setCentralWidget(target);
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        target->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return target->hasFocus(); }));

        // The first combination of the sequence is pressed, for example Ctrl with Shift and E for
        // "Ctrl+Shift+E".
        const QKeyCombination pressed = QKeySequence(key)[0];
        // The binding goes on the actual focus widget, which for a spin box can be its inner line
        // edit rather than the spin box.
        QWidget *focus = QApplication::focusWidget();
        const OwnKeyBinding binding(focus, pressed);
        QSignalSpy triggered(action, &QAction::triggered);
        QTest::keyClick(focus, pressed.key(), pressed.keyboardModifiers());
        // Exactly one side gets the key. If the command fired, the field's binding counted no
        // press; otherwise it counted one.
        QCOMPARE(triggered.count(), fires ? 1 : 0);
        QCOMPARE(binding.presses(), fires ? 0 : 1);
        const GlobalDataModel &global = models->global;
        // Each of these commands raises its own flag. Only the fired command's flag may be up, so
        // a key that fires must not open anything else.
        const QHash<Command, bool> raised {
            { Command::run, global.isPresentedConfirmRunRename() },
            { Command::add, global.isPresentedFileImporter() },
            { Command::exportCsv, global.isPresentedExportCsvSettings() },
            { Command::search, global.requestsSearchFieldFocus() },
        };
        for (auto it = raised.cbegin(); it != raised.cend(); ++it)
            QVERIFY2(it.value() == (fires && it.key() == Command(command)),
                QTest::toString(int(it.key())));
    }

    // In the real window: Ctrl+E from a field of the rule pane opens the
    // export sheet while the export is enabled; with an empty list the field
    // keeps the key.
    void exportKeyFromRuleFields_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fieldClass");
        QTest::addColumn<bool>("listed");
        const struct {
            const char *name;
            RuleKind kind;
            const char *fieldClass;
        } fields[] = {
            { "text field", RuleKind::addString, "QLineEdit" },
            { "number field", RuleKind::sequences, "QLineEdit" },
            { "text editor", RuleKind::fromData, "QPlainTextEdit" },
        };
        // Three field kinds, each with a listed and an empty list, give six rows.
        for (const auto &field : fields) {
            QTest::newRow(qPrintable(QStringLiteral("%1/listed").arg(QLatin1String(field.name))))
                << int(field.kind) << field.fieldClass << true;
            QTest::newRow(
                qPrintable(QStringLiteral("%1/empty list").arg(QLatin1String(field.name))))
                << int(field.kind) << field.fieldClass << false;
        }
    }
    void exportKeyFromRuleFields()
    {
        QFETCH(int, kind);
        QFETCH(QString, fieldClass);
        QFETCH(bool, listed);
        if (listed)
            QVERIFY(listTwoFiles());
        SidebarManager &sidebar = models->sidebar();
        // The loop does not stop at a match. When several sections match the kind, the last one
        // with presets wins, and its first preset is selected.
        for (const SidebarSection &section : sidebar.sidebarSection())
            if (section.kind == RuleKind(kind) && !section.presets.isEmpty())
                sidebar.setSelectedSideMenuUUID(section.presets.first().id);
        QVERIFY(sidebar.selectedPreset());
        QCOMPARE(sidebar.selectedPreset()->ruleConfigs.first().kind, RuleKind(kind));

        // The full MainWindow is built on the same services, so its export sheet and the commands'
        // flag share one GlobalDataModel.
        MainWindow main(models->services());
        main.show();
        QApplication::setActiveWindow(&main);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        auto *pane = main.findChild<QWidget *>(QStringLiteral("ruleEditorPane"));
        QVERIFY(pane);
        QWidget *field = nullptr;
        // The first visible and enabled widget of the row's class in the rule pane is chosen as
        // the field.
        for (QWidget *w : pane->findChildren<QWidget *>())
            if (w->inherits(qPrintable(fieldClass)) && w->isVisible() && w->isEnabled()) {
                field = w;
                break;
            }
        QVERIFY(field);
        field->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return field->hasFocus(); }));
        // Confirms that the commands treat this field as a text entry, so the case tests command
        // keys inside text entries.
        QVERIFY(MainWindowCommands::isTextEntry(QApplication::focusWidget()));

        // The field claims Ctrl+E, as an X11 line edit would. Export must still win whenever it is
        // enabled.
        const OwnKeyBinding binding(
            QApplication::focusWidget(), QKeyCombination(Qt::ControlModifier, Qt::Key_E));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(models->global.isPresentedExportCsvSettings(), listed);
        QCOMPARE(binding.presses(), listed ? 0 : 1);
        // With an empty list, export is disabled, so the field counts the press and no export
        // sheet is ever created.
        if (!listed) {
            QVERIFY(!main.exportSheet());
            return;
        }
        QVERIFY(
            QTest::qWaitFor([&] { return main.exportSheet() && main.exportSheet()->isVisible(); }));
        // Rejecting the sheet must lower the presented flag. The wait covers a flag that is
        // lowered after the dialog closes.
        main.exportSheet()->reject();
        QVERIFY(QTest::qWaitFor([&] { return !models->global.isPresentedExportCsvSettings(); }));
    }

    // A preview closes with Esc or Space typed in the main window as well as
    // in the preview, whether the Quick Look command or a thumbnail's eye
    // opened it; a text field keeps its Space.
    void quickLookClosesFromEitherWindow_data()
    {
        QTest::addColumn<QString>("openedBy"); // "command", or "eye": a preview of one file
        QTest::addColumn<QString>("from"); // "table", "preview" or "field"
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        // Two openers times three receivers times two keys gives twelve rows. Only Space typed
        // into the field leaves the preview open.
        for (const char *openedBy : { "command", "eye" }) {
            for (const char *from : { "table", "preview", "field" }) {
                for (const int key : { int(Qt::Key_Escape), int(Qt::Key_Space) }) {
                    const bool fieldKeepsKey
                        = key == Qt::Key_Space && from == QLatin1String("field");
                    QTest::newRow(qPrintable(QStringLiteral("%1/%2/%3")
                                                 .arg(QLatin1String(openedBy), QLatin1String(from),
                                                     key == Qt::Key_Space ? "space" : "escape")))
                        << openedBy << from << key << !fieldKeepsKey;
                }
            }
        }
    }
    void quickLookClosesFromEitherWindow()
    {
        QFETCH(QString, openedBy);
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(bool, closes);
        QVERIFY(listTwoFiles());
        models->selectAll();
        QVERIFY(waitForTargets(2));

        auto *central = new QWidget;
        auto *layout = new QVBoxLayout(central);
        auto *line = new QLineEdit(QStringLiteral("ab"));
        auto *table = new QTableWidget(2, 2);
        layout->addWidget(line);
        layout->addWidget(table);
        window->setCentralWidget(central);
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // A current cell gives the table a selection, so a stray key effect would show as a
        // changed selection.
        table->setCurrentCell(0, 0);
        table->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return table->hasFocus(); }));

        // The list's preview, and the one a thumbnail's eye opens on its own.
        JQQuickLookManager &listQuickLook = models->quickLook;
        // The list's preview window is created here.
        auto *listPreview = new QuickLookPreviewWindow(&listQuickLook, window.get());
        JQQuickLookManager eyeQuickLook;
        // Goes before its manager: a load that finishes later must not reach
        // a manager that is gone.
        const std::unique_ptr<QuickLookPreviewWindow> eyePreviewOwner(
            new QuickLookPreviewWindow(&eyeQuickLook, window.get()));
        QuickLookPreviewWindow *eyePreview = eyePreviewOwner.get();
        const bool byCommand = openedBy == QLatin1String("command");
        if (byCommand) {
            // Space on the table runs the Quick Look command, which previews the list's two
            // selected targets.
            QTest::keyClick(table, Qt::Key_Space);
        } else {
            // The eye path points its own manager at b.txt alone, without running the Quick Look
            // command.
            const QUrl file = QUrl::fromLocalFile(dir->filePath(QStringLiteral("b.txt")));
            eyeQuickLook.setTargets({ file });
            eyeQuickLook.setTargetURL(file);
        }
        // These references pick the manager and window that are showing a preview, and the other
        // manager that must stay idle.
        JQQuickLookManager &shownManager = byCommand ? listQuickLook : eyeQuickLook;
        JQQuickLookManager &otherManager = byCommand ? eyeQuickLook : listQuickLook;
        QuickLookPreviewWindow *shown = byCommand ? listPreview : eyePreview;
        QVERIFY(shownManager.isPreviewing());
        QVERIFY(shown->isVisible());

        QWidget *receiver = table;
        if (from == QLatin1String("preview")) {
            receiver = shown;
            // For the "preview" rows, the preview window is made active and receives the key
            // itself.
            QApplication::setActiveWindow(shown);
            QVERIFY(QTest::qWaitForWindowActive(shown));
        } else if (from == QLatin1String("field")) {
            receiver = line;
            line->setFocus();
            // The cursor moves to the end, so a Space the field keeps turns "ab" into "ab ".
            line->end(false);
            QVERIFY(QTest::qWaitFor([&] { return line->hasFocus(); }));
        }
        // The table's selection is recorded before the key so that any selection change it causes
        // can be caught.
        const QList<QTableWidgetItem *> selectedBefore = table->selectedItems();
        QTest::keyClick(receiver, Qt::Key(key));
        // The preview's manager state and its window visibility must agree: both closed, or both
        // still open.
        QCOMPARE(shownManager.isPreviewing(), !closes);
        QCOMPARE(shown->isVisible(), !closes);
        // Nothing else happens: the other preview stays closed, the table
        // keeps its selection and a field gets its space.
        QVERIFY(!otherManager.isPreviewing());
        QCOMPARE(table->selectedItems(), selectedBefore);
        // When the preview closes, the field's text stays "ab"; when the field keeps Space, it
        // becomes "ab ".
        QCOMPARE(line->text(), closes ? QStringLiteral("ab") : QStringLiteral("ab "));
    }
};

BRISALO_WIDGET_TEST_MAIN(TestMainCommands)
#include "tst_maincommands.moc"
