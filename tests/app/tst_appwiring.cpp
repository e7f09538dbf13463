/*
 * Checks that createAppServices hands back the shared managers, gives the same item list and
 * rename manager on every call, and connects them. Changes to the item list or the selected preset
 * must lead to previewTaskChanged on the rename manager. GlobalDataModel's sheet state must follow
 * the rename phase.
 */
#include "app/appwiring.h"
#include "engine/settingsmanager.h"
#include "engine/globaldatamodel.h"
#include "engine/itemlistmanager.h"
#include "engine/jqsandboxmanager.h"
#include "engine/renamemanager.h"
#include "engine/sidebarmanager.h"
#include "enginesettle.h"
#include "platform/settingsstore.h"
#include "testsupport.h"

#include <QSignalSpy>

class TestAppWiring : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SettingsStore::format(); }

    void madeOnceAndConnected()
    {
        const AppServices services = createAppServices();
        QVERIFY(services.itemList && services.rename && services.sidebar && services.globalData
            && services.sandbox);
        QCOMPARE(services.sidebar, SidebarManager::shared());
        QCOMPARE(services.settings, SettingsManager::shared());
        QCOMPARE(services.sandbox, JQSandBoxManager::shared());
        QCOMPARE(services.globalData, GlobalDataModel::shared());
        // A second call must not build new managers. The same pointers show they are made once.
        const AppServices again = createAppServices();
        QCOMPARE(again.itemList, services.itemList);
        QCOMPARE(again.rename, services.rename);

        // A change of the list reaches the rename manager: checks at once,
        // names in a step of their own.
        QSignalSpy tasks(services.rename, &RenameManager::previewTaskChanged);
        testsupport::TempDir dir;
        const QString file = dir.makeFile(QStringLiteral("a.txt"));
        services.itemList->appendItems({ ItemModel::make(file, 1) });
        // Zero right after appendItems. The spy's wait then returns true at the first emission
        // within 5000 ms.
        QCOMPARE(tasks.size(), 0);
        QVERIFY(tasks.wait(5000));

        // So does a change of the selected preset.
        const qsizetype before = tasks.size();
        // Clearing the selection first makes the next call a real change, even if that preset was
        // already selected.
        services.sidebar->setSelectedSideMenuUUID(std::nullopt);
        services.sidebar->setSelectedSideMenuUUID(RuleConfig::builtInAddTrailing().id);
        // Compared against the count from before, since emissions left over from the list change
        // may still arrive.
        QVERIFY(QTest::qWaitFor([&] { return tasks.size() > before; }, 5000));

        // The interface state follows the rename manager's phase.
        QVERIFY(!services.globalData->isAnySheetPresented());
        RenameManagerTestAccess::setRenamePhase(
            *services.rename, RenameManager::RenamePhase::preRename);
        QVERIFY(services.globalData->isAnySheetPresented());
        RenameManagerTestAccess::setRenamePhase(
            *services.rename, RenameManager::RenamePhase::confirm);
        QVERIFY(!services.globalData->isAnySheetPresented());
    }
};

BRISALO_WIDGET_TEST_MAIN(TestAppWiring)
#include "tst_appwiring.moc"
