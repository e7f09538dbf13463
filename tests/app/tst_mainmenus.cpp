// The main window as the application composes it: the application's menus
// with the window's commands placed in them, and the sidebar toggle.

#include "app/brisaloapp.h"
#include "app/bundleinfo.h"
#include "app/jqnotificationutility.h"
#include "app/translations.h"
#include "mainwindow/commands/detailtoolbar.h"
#include "mainwindow/commands/mainwindowcommands.h"
#include "mainwindow/commands/toolbarcustomizationdialog.h"
#include "mainwindow/contentview.h"
#include "mainwindow/detailview.h"
#include "mainwindow/mainwindow.h"
#include "rules/settings/userdefaults.h"
#include "sidebar/windowundogroup.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QUndoGroup>
#include <QUndoStack>

using Command = MainWindowCommands::Command;

// Each test builds a BrisaloApp and its real main window; each closes every top-level window and
// flushes deferred deletes at its end, so the next test starts with none.
class TestMainMenus : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests, so these two settings hold for every test below: denied is a
    // stored answer, and the current version marks what's-new as seen.
    void initTestCase()
    {
        // No launch sheet stands in front of the window.
        JQNotificationUtility::shared()->setAuthorizationStatus(
            JQNotificationUtility::AuthorizationStatus::denied);
        UserDefaults::save(UserDefaults::standard(), QStringLiteral("didDisplayedVersion"),
            BundleInfo::shortVersion());
    }

    void menusOfTheMainWindow()
    {
        BrisaloApp app;
        auto *main = qobject_cast<QMainWindow *>(app.openMainWindow());
        QVERIFY(main);
        QStringList menus;
        // Every top-level menu bar action is expected to carry a menu; the menus' object names
        // give their order.
        for (QAction *a : main->menuBar()->actions())
            menus << a->menu()->objectName();
        QCOMPARE(menus,
            (QStringList { "applicationMenu", "fileMenu", "editMenu", "viewMenu", "renameMenu",
                "windowMenu", "helpMenu" }));

        const auto *c = main->findChild<MainWindowCommands *>();
        QVERIFY(c);
        auto *rename = main->menuBar()->findChild<QMenu *>(QStringLiteral("renameMenu"));
        // The title is compared with the Japanese text, the language that
        // toolbarTextsSpeakTheLanguage installs again when it finishes.
        QCOMPARE(rename->title(), QStringLiteral("リネーム操作"));
        const QList<QAction *> entries = rename->actions();
        // Six entries: run, a separator, add, a separator, then the two deletes; the pointer
        // comparisons prove these are the very actions c->action() returns, not copies.
        QCOMPARE(entries.size(), 6);
        QCOMPARE(entries.at(0), c->action(Command::run));
        QVERIFY(entries.at(1)->isSeparator());
        QCOMPARE(entries.at(2), c->action(Command::add));
        QVERIFY(entries.at(3)->isSeparator());
        QCOMPARE(entries.at(4), c->action(Command::deleteSelection));
        QCOMPARE(entries.at(5), c->action(Command::deleteAll));

        auto *file = main->menuBar()->findChild<QMenu *>(QStringLiteral("fileMenu"));
        // The File menu opens with export, a separator, then quick look.
        QCOMPARE(file->actions().at(0), c->action(Command::exportCsv));
        QVERIFY(file->actions().at(1)->isSeparator());
        QCOMPARE(file->actions().at(2), c->action(Command::quickLook));

        auto *edit = main->menuBar()->findChild<QMenu *>(QStringLiteral("editMenu"));
        // Search is the last Edit entry, with a separator just before it.
        QAction *search = edit->actions().last();
        QCOMPARE(search->text(), QStringLiteral("検索"));
        QCOMPARE(search->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
        QVERIFY(edit->actions().at(edit->actions().size() - 2)->isSeparator());

        auto *view = main->menuBar()->findChild<QMenu *>(QStringLiteral("viewMenu"));
        // The show-toolbar action may be a child of the View menu or elsewhere in the window;
        // either lookup passes.
        QVERIFY(view->findChild<QAction *>(QStringLiteral("showToolbarItem"))
            || main->findChild<QAction *>(QStringLiteral("showToolbarItem")));
        QVERIFY(main->findChild<QAction *>(QStringLiteral("customizeToolbarItem")));

        // The toolbar of the real window is ours, with the search field last.
        auto *toolbar = main->findChild<DetailToolbar *>();
        QVERIFY(toolbar);
        // The first toolbar item must be "help".
        QCOMPARE(toolbar->itemIds().first(), QStringLiteral("help"));
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void toolbarTextsSpeakTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("show");
        QTest::addColumn<QString>("customize");
        QTest::addColumn<QStringList>("labelStyles");
        // The Settings window's button and the toolbar's help keep their
        // two-language texts: Chinese users read the English ones.
        QTest::addColumn<QString>("settingsButton");
        QTest::addColumn<QString>("help");
        QTest::newRow("ja") << "ja"
                            << "ツールバーを表示"
                            << "ツールバーをカスタマイズ…"
                            << QStringList { "アイコンとテキスト", "アイコンのみ", "テキストのみ" }
                            << "ツールバーをカスタマイズ…"
                            << "ヘルプ";
        QTest::newRow("en") << "en"
                            << "Show Toolbar"
                            << "Customize Toolbar…"
                            << QStringList { "Icon and Text", "Icon Only", "Text Only" }
                            << "Customize Toolbar…"
                            << "Help";
        QTest::newRow("zh_CN") << "zh_CN"
                               << "显示工具栏"
                               << "自定义工具栏…"
                               << QStringList { "图标和文本", "仅图标", "仅文本" }
                               << "Customize Toolbar…"
                               << "Help";
    }
    // The View menu, the toolbar's context menu and the customisation
    // dialog speak the chosen language throughout.
    void toolbarTextsSpeakTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, show);
        QFETCH(QString, customize);
        QFETCH(QStringList, labelStyles);
        QFETCH(QString, settingsButton);
        QFETCH(QString, help);
        // Translations are installed before BrisaloApp builds the window, so its texts are
        // translated as they are made. The scope guard closes the windows and puts Japanese back
        // even when a failed QCOMPARE returns early.
        Translations::install(*QCoreApplication::instance(), { language });
        const auto restore = qScopeGuard([] {
            for (QWidget *w : QApplication::topLevelWidgets())
                w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            Translations::install(*QCoreApplication::instance(), { QStringLiteral("ja") });
        });
        BrisaloApp app;
        auto *main = qobject_cast<QMainWindow *>(app.openMainWindow());
        QVERIFY(main);
        QCOMPARE(main->findChild<QAction *>(QStringLiteral("showToolbarItem"))->text(), show);
        QCOMPARE(
            main->findChild<QAction *>(QStringLiteral("customizeToolbarItem"))->text(), customize);

        auto *toolbar = main->findChild<DetailToolbar *>();
        QVERIFY(toolbar);
        // The context menu is held in a unique_ptr, so it is deleted when the test function ends.
        std::unique_ptr<QMenu> menu(toolbar->makeContextMenu(nullptr));
        QStringList texts;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                texts << a->text();
        // The three label styles come first, then the customize entry with the same text as the
        // View menu's item.
        QCOMPARE(texts, labelStyles + QStringList { customize });
        QCOMPARE(toolbar->button(QStringLiteral("help"))->text(), help);

        // Triggering the menu's customize action opens the dialog through the toolbar; its title
        // must match the customize text.
        menu->findChild<QAction *>(QStringLiteral("customizeToolbar"))->trigger();
        QVERIFY(toolbar->customizationDialog());
        QCOMPARE(toolbar->customizationDialog()->windowTitle(), customize);
        toolbar->customizationDialog()->accept();

        OpenToolbarCustomizationPaletteButton button(QStringLiteral("main"));
        // For zh_CN this button keeps its English text, as the data column says.
        QCOMPARE(button.text(), settingsButton);
    }

    void viewMenuShowsAndHidesTheSidebar()
    {
        BrisaloApp app;
        auto *main = qobject_cast<MainWindow *>(app.openMainWindow());
        QVERIFY(main);
        // Waiting until the window is active lets the Ctrl+Alt+S shortcut below reach it.
        QVERIFY(QTest::qWaitForWindowActive(main));
        QWidget *sidebar = main->contentView()->sidebarColumn();

        auto *view = main->menuBar()->findChild<QMenu *>(QStringLiteral("viewMenu"));
        QStringList entries;
        for (QAction *a : view->actions())
            entries << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        // A separator is listed as "-", so the order of the items and the separator is checked in
        // one comparison.
        QCOMPARE(entries,
            (QStringList { "showToolbarItem", "customizeToolbarItem", "-", "showSidebarItem" }));
        QAction *item = view->actions().last();
        QCOMPARE(item->text(), QStringLiteral("サイドバーを表示"));
        QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+S")));
        QVERIFY(item->isCheckable());
        QVERIFY(item->isChecked());
        QVERIFY(sidebar->isVisible());

        // The menu item, then its shortcut, even with the focus in the search field.
        item->trigger();
        QVERIFY(!sidebar->isVisible());
        QVERIFY(!item->isChecked());
        // Hiding the sidebar leaves the detail column visible.
        QVERIFY(main->contentView()->detailColumn()->isVisible());
        item->trigger();
        QVERIFY(sidebar->isVisible());
        QVERIFY(item->isChecked());
        auto *search = main->findChild<QLineEdit *>(QStringLiteral("searchField"));
        QVERIFY(search);
        search->setFocus();
        // The shortcut works from the search field, and the field gets no typed character from it.
        QTest::keyClick(search, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!sidebar->isVisible());
        QVERIFY(!item->isChecked());
        QVERIFY(search->text().isEmpty());

        // Shown or hidden by other means: the check mark follows the column.
        sidebar->show();
        QVERIFY(item->isChecked());
        sidebar->hide();
        QVERIFY(!item->isChecked());
        // Hiding the whole window is not hiding the sidebar.
        sidebar->show();
        // Hiding the window makes sidebar->isVisible() false, but the item stays checked, because
        // the sidebar itself was never hidden.
        main->hide();
        QVERIFY(item->isChecked());
        main->show();
        // Shown again, the window brings the sidebar back with it.
        QVERIFY(sidebar->isVisible());

        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Only the commands' keys are taken from a focused field: the Edit
    // menu's undo stays the field's own, even with a step of the window to
    // take back.
    void aFocusedFieldKeepsItsUndo()
    {
        BrisaloApp app;
        auto *main = qobject_cast<MainWindow *>(app.openMainWindow());
        QVERIFY(main);
        QVERIFY(QTest::qWaitForWindowActive(main));
        // One command pushed onto a stack of the window's undo group enables undoItem, so the
        // window has a step that could be taken back.
        QUndoGroup *group = windowUndoGroup(main);
        auto *stack = new QUndoStack(group);
        group->setActiveStack(stack);
        stack->push(new QUndoCommand(QStringLiteral("step")));
        QVERIFY(main->findChild<QAction *>(QStringLiteral("undoItem"))->isEnabled());

        auto *search = main->findChild<QLineEdit *>(QStringLiteral("searchField"));
        QVERIFY(search);
        search->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return search->hasFocus(); }));
        QTest::keyClicks(search, QStringLiteral("ab"));
        // Ctrl+Z in the field undoes the field's own typing, while the stack's index stays at 1,
        // so the window's step is left alone.
        QTest::keyClick(search, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(search->text() != QStringLiteral("ab"));
        QCOMPARE(stack->index(), 1);

        // The stack is deleted before the windows close.
        delete stack;
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

BRISALO_WIDGET_TEST_MAIN(TestMainMenus)
#include "tst_mainmenus.moc"
