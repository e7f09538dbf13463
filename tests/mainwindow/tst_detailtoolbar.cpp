/*
 * Tests DetailToolbar, a toolbar of MainWindowCommands actions whose items are string ids. It
 * checks the default ids, which ids the toolbar accepts, how the labelled-button setting sets
 * button styles, how the arrangement persists in the settings store under "detail-toolbar", the
 * label-style context menu, and the customization dialog together with the palette button that
 * finds the toolbar by its window's object name. Each test gets fresh models with the stored
 * arrangement removed, a new window named "main" and commands parented to it. Buttons are found
 * through the object names of the shown widgets, which match the item ids.
 */
#include "mainwindow/commands/detailtoolbar.h"
#include "mainwindow/commands/mainwindowcommands.h"
#include "mainwindow/commands/toolbarcustomizationdialog.h"
#include "mainwindow/contentview.h"
#include "mainwindow/detailview.h"
#include "mainwindow/mainwindow.h"
#include "rules/settings/userdefaults.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

using Command = MainWindowCommands::Command;

class TestDetailToolbar : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::WindowModels> models;
    std::unique_ptr<QMainWindow> window;
    MainWindowCommands *commands = nullptr;

    // Parented to the window and added to it, so resetting the window in cleanup deletes the
    // toolbar too.
    DetailToolbar *makeToolbar()
    {
        auto *toolbar = new DetailToolbar(commands, &models->settings, models->store, window.get());
        window->addToolBar(toolbar);
        return toolbar;
    }

    // Reads ids from the widgets actually on the toolbar, in action order, skipping actions that
    // have no widget or an unnamed one.
    static QStringList shownIds(DetailToolbar *toolbar)
    {
        QStringList ids;
        for (QAction *a : toolbar->actions())
            if (QWidget *w = toolbar->widgetForAction(a))
                if (!w->objectName().isEmpty())
                    ids << w->objectName();
        return ids;
    }

private slots:
    void init()
    {
        models = std::make_unique<testsupport::WindowModels>();
        // Clears any stored arrangement so every toolbar made here starts from the defaults.
        models->store.remove(QStringLiteral("detail-toolbar"));
        window = std::make_unique<QMainWindow>();
        window->setObjectName(QStringLiteral("main"));
        commands = new MainWindowCommands(models->services(), window.get());
    }

    void cleanup()
    {
        // The window goes first, taking its toolbars and commands with it. Then the label settings
        // this file changes are restored, and the models are freed.
        window.reset();
        models->settings.setUseLabeledButtonInToolbar(false);
        models->settings.setToolbarLabelStyle(ToolbarLabelStyle::titleAndIcon);
        models.reset();
    }

    void defaultSetInOrder()
    {
        DetailToolbar *toolbar = makeToolbar();
        const QStringList expected { "help", "list-behavior", "quicklook", "add", "delete",
            "deleteAll", "run" };
        QCOMPARE(toolbar->itemIds(), expected);
        QCOMPARE(shownIds(toolbar), expected);
        // After the seven defaults come six optional ids, 13 in all, which is the count the
        // customization dialog lists.
        QCOMPARE(DetailToolbar::allItemIds().mid(7),
            (QStringList { "settings", "open-column-reorder", "always-check-problem-toggle",
                "clear-list-after-renamed-toggle", "drag-item-row-toggle", "export-csv-button" }));
        QCOMPARE(toolbar->objectName(), QStringLiteral("detail-toolbar"));

        // The list-behaviour item is a menu of the three toggles.
        QToolButton *menuButton = toolbar->button(QStringLiteral("list-behavior"));
        QCOMPARE(menuButton->accessibleName(), QStringLiteral("リストの動作オプション"));
        // The menu holds the command actions themselves, so toggling one in the menu toggles the
        // command.
        QCOMPARE(menuButton->menu()->actions(),
            (QList<QAction *> { commands->action(Command::alwaysCheckProblem),
                commands->action(Command::clearListAfterRenamed),
                commands->action(Command::dragItemRow) }));
        QCOMPARE(toolbar->button(QStringLiteral("run"))->defaultAction(),
            commands->action(Command::run));
    }

    void labeledButtonsKeepTheirTitles_data()
    {
        QTest::addColumn<int>("windowStyle");
        QTest::newRow("icons only") << int(Qt::ToolButtonIconOnly);
        QTest::newRow("titles only") << int(Qt::ToolButtonTextOnly);
        QTest::newRow("icons and titles") << int(Qt::ToolButtonTextUnderIcon);
    }
    void labeledButtonsKeepTheirTitles()
    {
        QFETCH(int, windowStyle);
        // The style travels through the data table as an int and is cast back here.
        const auto style = Qt::ToolButtonStyle(windowStyle);
        DetailToolbar *toolbar = makeToolbar();
        window->setToolButtonStyle(style);
        const QStringList labeled { "add", "delete", "deleteAll", "run" };
        const QStringList plain { "help", "list-behavior", "quicklook" };
        // With the labelled-button setting off, every button follows the window's style.
        for (const QString &id : labeled + plain)
            QCOMPARE(toolbar->button(id)->toolButtonStyle(), style);

        models->settings.setUseLabeledButtonInToolbar(true);
        // With it on, only the four labelled items switch to text beside the icon, while the other
        // three keep following the window.
        for (const QString &id : labeled)
            QCOMPARE(toolbar->button(id)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        for (const QString &id : plain)
            QCOMPARE(toolbar->button(id)->toolButtonStyle(), style);
        // A later change of the window's style leaves them labelled.
        window->setToolButtonStyle(Qt::ToolButtonIconOnly);
        for (const QString &id : labeled)
            QCOMPARE(toolbar->button(id)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(
            toolbar->button(QStringLiteral("help"))->toolButtonStyle(), Qt::ToolButtonIconOnly);

        models->settings.setUseLabeledButtonInToolbar(false);
        // Turning it off hands the labelled buttons back to the window's current style, which is
        // icon only by now.
        for (const QString &id : labeled)
            QCOMPARE(toolbar->button(id)->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }

    void arrangementSurvivesARestart()
    {
        DetailToolbar *toolbar = makeToolbar();
        toolbar->setItemIds({ "run", "settings", "bogus", "add", "run" });
        // An unknown id and a repeat are dropped; the rest keep the given order, with the first
        // run kept.
        QCOMPARE(toolbar->itemIds(), (QStringList { "run", "settings", "add" }));
        QCOMPARE(shownIds(toolbar), (QStringList { "run", "settings", "add" }));
        delete toolbar;

        // A new window over the same settings file.
        SettingsStore reopened(QStringLiteral("hollisworks-test"), QStringLiteral("window"));
        // A second store with the same names reads what the first one wrote, standing in for a
        // restart.
        auto *again = new DetailToolbar(commands, &models->settings, reopened, window.get());
        QCOMPARE(again->itemIds(), (QStringList { "run", "settings", "add" }));
        delete again;

        // A stored value that cannot be read gives the default set.
        models->store.setValue(QStringLiteral("detail-toolbar"), QByteArray("{not json"));
        DetailToolbar *fresh = makeToolbar();
        QCOMPARE(fresh->itemIds(), DetailToolbar::defaultItemIds());
    }

    void trailingWidgetsStayLast()
    {
        DetailToolbar *toolbar = makeToolbar();
        auto *search = new QWidget;
        search->setObjectName(QStringLiteral("searchField"));
        toolbar->addTrailingWidget(search);
        toolbar->setItemIds({ "add", "run" });
        // A trailing widget stays after every item, both after setItemIds and after resetToDefault
        // rebuild the items.
        QCOMPARE(shownIds(toolbar), (QStringList { "add", "run", "searchField" }));
        toolbar->resetToDefault();
        QCOMPARE(shownIds(toolbar).last(), QStringLiteral("searchField"));
    }

    void contextMenuSetsTheLabelStyle()
    {
        DetailToolbar *toolbar = makeToolbar();
        std::unique_ptr<QMenu> menu(toolbar->makeContextMenu(nullptr));
        QStringList names;
        for (QAction *a : menu->actions())
            names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        // Separators have no object name, so they show as "-". The layout is three label styles, a
        // separator, then the customize entry.
        QCOMPARE(names,
            (QStringList { "labelStyle0", "labelStyle1", "labelStyle2", "-", "customizeToolbar" }));
        // The first style entry is checked as the current style.
        QVERIFY(menu->actions().first()->isChecked());
        menu->findChild<QAction *>(QStringLiteral("labelStyle1"))->trigger();
        QCOMPARE(models->settings.toolbarLabelStyle(), ToolbarLabelStyle::iconOnly);
        menu->findChild<QAction *>(QStringLiteral("labelStyle2"))->trigger();
        QCOMPARE(models->settings.toolbarLabelStyle(), ToolbarLabelStyle::titleOnly);
    }

    void customizationDialog()
    {
        window->show();
        DetailToolbar *toolbar = makeToolbar();
        // The button finds its toolbar through the window's object name, "main", as set in init.
        OpenToolbarCustomizationPaletteButton paletteButton(QStringLiteral("main"));
        paletteButton.show();
        QVERIFY(paletteButton.isEnabled());

        // Opened from the context menu, the palette button follows.
        std::unique_ptr<QMenu> menu(toolbar->makeContextMenu(nullptr));
        menu->findChild<QAction *>(QStringLiteral("customizeToolbar"))->trigger();
        ToolbarCustomizationDialog *dialog = toolbar->customizationDialog();
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(toolbar->isCustomizationPaletteRunning());
        // While the dialog is open, the palette button is disabled. Done enables it again.
        QVERIFY(!paletteButton.isEnabled());
        QListWidget *list = dialog->itemList();
        // Lists all 13 ids whether chosen or not, and the ticked ones start as the defaults.
        QCOMPARE(list->count(), 13);
        QCOMPARE(dialog->chosenIds(), DetailToolbar::defaultItemIds());

        // Ticking an offered item adds it; unticking removes; a drag reorders.
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->data(Qt::UserRole) == QStringLiteral("export-csv-button"))
                list->item(row)->setCheckState(Qt::Checked);
        // Unticking help and then moving run from row 6 to row 1 take effect on the toolbar at
        // once. The newly ticked export item comes last.
        list->item(0)->setCheckState(Qt::Unchecked);
        QVERIFY(list->model()->moveRow(QModelIndex(), 6, QModelIndex(), 1));
        QCOMPARE(toolbar->itemIds(),
            (QStringList { "run", "list-behavior", "quicklook", "add", "delete", "deleteAll",
                "export-csv-button" }));
        // The newly chosen export item gets its own button.
        QVERIFY(toolbar->button(QStringLiteral("export-csv-button")));

        // The default-set button resets both the toolbar and the dialog's ticks.
        dialog->findChild<QPushButton *>(QStringLiteral("toolbarDefaultSet"))->click();
        QCOMPARE(toolbar->itemIds(), DetailToolbar::defaultItemIds());
        QCOMPARE(dialog->chosenIds(), DetailToolbar::defaultItemIds());

        dialog->findChild<QPushButton *>(QStringLiteral("toolbarCustomizationDone"))->click();
        QVERIFY(!toolbar->isCustomizationPaletteRunning());
        QVERIFY(paletteButton.isEnabled());
        // The palette can start again from the button. accept then closes it, so no dialog is left
        // open.
        paletteButton.click();
        QVERIFY(toolbar->isCustomizationPaletteRunning());
        toolbar->customizationDialog()->accept();
    }

    void missingWindowOpensNothing()
    {
        // No window named "elsewhere": nothing opens and the button stays enabled.
        OpenToolbarCustomizationPaletteButton button(QStringLiteral("elsewhere"));
        button.show();
        QVERIFY(!DetailToolbar::runCustomizationPalette(QStringLiteral("elsewhere")));
        button.click();
        QVERIFY(button.isEnabled());
        // A window without our toolbar.
        QVERIFY(!DetailToolbar::runCustomizationPalette(QStringLiteral("main")));
        QVERIFY(!QApplication::activeModalWidget());
    }
};

BRISALO_WIDGET_TEST_MAIN(TestDetailToolbar)
#include "tst_detailtoolbar.moc"
