/*
 * Tests SettingsView and AppearanceSettingsView against SettingsStore::standard() and
 * SettingsManager::shared(), which are shared by the whole process. Each test therefore sets or
 * removes the keys it reads before building a view. The chosen tab is kept as lowercase text under
 * SettingsView::selectedTabKey and read when a view is built. The toolbar radio buttons and check
 * box follow the manager both ways. Launch at login is read from LaunchAtLogin each time the
 * general tab shows.
 */
#include "app/launchatlogin.h"
#include "engine/settingsmanager.h"
#include "app/settingsview.h"
#include "platform/settingsstore.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>

using Tab = SettingsView::SettingsTabKind;
// Needed so the tab kind can be a column of QTest data.
Q_DECLARE_METATYPE(SettingsView::SettingsTabKind)

class TestSettingsView : public QObject {
    Q_OBJECT
private:
    // Only the settings member is filled in; the other members keep their defaults.
    static AppServices services()
    {
        AppServices s;
        s.settings = SettingsManager::shared();
        return s;
    }
    // Taken from the view's own constant, so the tests follow that key.
    static const QString tabKey() { return QString::fromLatin1(SettingsView::selectedTabKey); }

private slots:
    void storedTab_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<Tab>("tab");
        // Only the exact lowercase names pick a tab; a different case, an unknown name or a number
        // falls back to general.
        QTest::newRow("nothing") << QVariant() << Tab::general;
        QTest::newRow("general") << QVariant(QStringLiteral("general")) << Tab::general;
        QTest::newRow("appearance") << QVariant(QStringLiteral("appearance")) << Tab::appearance;
        QTest::newRow("capitalised") << QVariant(QStringLiteral("Appearance")) << Tab::general;
        QTest::newRow("unknown") << QVariant(QStringLiteral("advanced")) << Tab::general;
        QTest::newRow("other-type") << QVariant(qint64(1)) << Tab::general;
    }
    void storedTab()
    {
        QFETCH(QVariant, stored);
        QFETCH(Tab, tab);
        // An invalid variant removes the key, so the "nothing" row starts with no stored value.
        if (stored.isValid())
            SettingsStore::standard().setValue(tabKey(), stored);
        else
            SettingsStore::standard().remove(tabKey());
        SettingsView view(services());
        QCOMPARE(view.selectedTab(), tab);
        // Opening writes nothing.
        QCOMPARE(SettingsStore::standard().value(tabKey()), stored);
    }

    void tabChoiceIsKept()
    {
        // Removing the key makes the first view open on general, so index 1 below is a real
        // change.
        SettingsStore::standard().remove(tabKey());
        {
            SettingsView view(services());
            view.show();
            QCOMPARE(view.width(), 600);
            auto *tabs = view.findChild<QTabWidget *>(QStringLiteral("settingsTabs"));
            QCOMPARE(tabs->count(), 2);
            QCOMPARE(tabs->tabText(0), QStringLiteral("全般"));
            QCOMPARE(tabs->tabText(1), QStringLiteral("コントロール"));
            QCOMPARE(tabs->tabIcon(0).name(), QStringLiteral("gearshape"));
            QCOMPARE(tabs->tabIcon(1).name(), QStringLiteral("switch.2"));
            // Switching tabs writes the choice at once, before the view is closed; the second tab
            // is stored as "appearance", and the window title follows the tab's text.
            tabs->setCurrentIndex(1);
            QCOMPARE(
                SettingsStore::standard().value(tabKey()), QVariant(QStringLiteral("appearance")));
            QCOMPARE(view.windowTitle(), QStringLiteral("コントロール"));
        }
        // A new view reads the choice kept by the one just destroyed; setting a tab in code writes
        // it too.
        SettingsView again(services());
        QCOMPARE(again.selectedTab(), Tab::appearance);
        again.setSelectedTab(Tab::general);
        QCOMPARE(SettingsStore::standard().value(tabKey()), QVariant(QStringLiteral("general")));
    }

    // The window's height follows the tab on show: the two rows of "全般"
    // leave no empty space under them, the taller "コントロール" gets its room.
    void heightFollowsTheTab()
    {
        SettingsStore::standard().remove(tabKey());
        SettingsView view(services());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *tabs = view.findChild<QTabWidget *>(QStringLiteral("settingsTabs"));
        auto *general = view.findChild<QWidget *>(QStringLiteral("generalSettings"));
        auto *controls = view.findChild<QWidget *>(QStringLiteral("appearanceSettings"));
        // Height left over beyond what the page asks for; up to 2 pixels is allowed.
        const auto slack = [](QWidget *page) { return page->height() - page->sizeHint().height(); };
        QVERIFY2(slack(general) <= 2, qPrintable(QString::number(slack(general))));
        const int generalHeight = view.height();
        tabs->setCurrentIndex(1);
        // The resize follows the tab change later, so the height is polled rather than read at
        // once.
        QVERIFY(QTest::qWaitFor([&] { return view.height() > generalHeight; }));
        QVERIFY(controls->height() >= controls->sizeHint().height());
        QCOMPARE(view.width(), 600);
        tabs->setCurrentIndex(0);
        // Going back must restore exactly the first height, not keep the taller one.
        QVERIFY(QTest::qWaitFor([&] { return view.height() == generalHeight; }));
    }

    void toolbarSection_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<int>("checked"); // -1: neither option
        // Only raw values 0 and 1 have a button; 2, out-of-range and negative values leave both
        // buttons unchecked.
        QTest::newRow("icon-and-title") << qint64(0) << 0;
        QTest::newRow("icon-only") << qint64(1) << 1;
        QTest::newRow("title-only") << qint64(2) << -1;
        QTest::newRow("out-of-range") << qint64(5) << -1;
        QTest::newRow("negative") << qint64(-1) << -1;
    }
    void toolbarSection()
    {
        QFETCH(qint64, stored);
        QFETCH(int, checked);
        SettingsManager *settings = SettingsManager::shared();
        // Set on the shared manager before the view is built, so the view shows these values from
        // the start.
        settings->setToolbarLabelStyleRawValue(stored);
        settings->setUseLabeledButtonInToolbar(false);
        AppearanceSettingsView view(settings);
        auto *both = view.findChild<QRadioButton *>(QStringLiteral("toolbarLabelStyle0"));
        auto *iconOnly = view.findChild<QRadioButton *>(QStringLiteral("toolbarLabelStyle1"));
        QCOMPARE(both->text(), QStringLiteral("アイコンとテキスト"));
        QCOMPARE(iconOnly->text(), QStringLiteral("アイコンのみ"));
        QCOMPARE(both->isChecked(), checked == 0);
        QCOMPARE(iconOnly->isChecked(), checked == 1);
        // Showing an unmatched value does not rewrite it to a valid one.
        QCOMPARE(settings->toolbarLabelStyleRawValue(), stored); // shown, not rewritten

        iconOnly->click();
        QCOMPARE(settings->toolbarLabelStyleRawValue(), 1);
        QVERIFY(iconOnly->isChecked() && !both->isChecked());
        both->click();
        QCOMPARE(settings->toolbarLabelStyleRawValue(), 0);
        QVERIFY(both->isChecked() && !iconOnly->isChecked());
        // Clicking an already checked radio button does not uncheck it.
        both->click(); // a second click keeps the choice
        QVERIFY(both->isChecked());
        // The choice reaches the store as a 64-bit integer under this key.
        QCOMPARE(SettingsStore::standard().value(QStringLiteral("mainWindowToolbarLabelStyle")),
            QVariant(qint64(0)));

        auto *labels = view.findChild<QCheckBox *>(QStringLiteral("labeledButtonsToggle"));
        QVERIFY(!labels->isChecked());
        labels->click();
        QVERIFY(settings->useLabeledButtonInToolbar());
        // A change made elsewhere shows here at once.
        settings->setToolbarLabelStyleRawValue(1);
        QVERIFY(iconOnly->isChecked());
        settings->setUseLabeledButtonInToolbar(false);
        QVERIFY(!labels->isChecked());
    }

    void launchAtLoginIsReadWhenTheTabShows()
    {
        SettingsStore::standard().setValue(tabKey(), QStringLiteral("general"));
        const LaunchAtLogin service;
        (void)service.unregisterItem();
        SettingsView view(services());
        view.show();
        auto *toggle = view.findChild<QCheckBox *>(QStringLiteral("launchAtLoginToggle"));
        QVERIFY(!toggle->isChecked());
        // An empty optional from registerItem means the entry was registered, outside the view.
        QCOMPARE(service.registerItem(), std::nullopt); // switched on outside the window
        // Leaving the general tab and coming back makes the view read the status again, so the
        // toggle shows the outside change.
        view.setSelectedTab(Tab::appearance);
        view.setSelectedTab(Tab::general);
        QVERIFY(toggle->isChecked());
        // Clicking the toggle off unregisters the entry, which lies under the user's config
        // location.
        toggle->click();
        QCOMPARE(service.status(), LaunchAtLogin::Status::notRegistered);
        QVERIFY(service.entryPath().startsWith(
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
    }
};

BRISALO_WIDGET_TEST_MAIN(TestSettingsView)
#include "tst_settingsview.moc"
