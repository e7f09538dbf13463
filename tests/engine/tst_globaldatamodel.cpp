/*
 * Tests the shared interface-state model: its singleton and start values, the boolean flags with
 * their change signals, and the derived value that says whether any sheet is up. Each flag row
 * drives a setter, getter and signal through member pointers held in the data table. That derived
 * value is true while a sheet flag is set or while the rename phase is anything other than
 * confirm. The phase comes either from a direct setter or from a rename manager the model follows.
 */
#include "engine/globaldatamodel.h"
#include "enginesettle.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QSignalSpy>

using Setter = void (GlobalDataModel::*)(bool);
using Getter = bool (GlobalDataModel::*)() const;
using Notifier = Setter; // the same pointer type as the setters
// Declaring Setter also covers Notifier, which is the same type, so a column of that type can hold
// the bool-argument change signals.
Q_DECLARE_METATYPE(Setter)
Q_DECLARE_METATYPE(Getter)

class TestGlobalDataModel : public QObject {
    Q_OBJECT
private slots:
    void startState()
    {
        // shared() must hand back the same pointer on each call, so a second call is compared
        // against the first.
        GlobalDataModel *model = GlobalDataModel::shared();
        QCOMPARE(GlobalDataModel::shared(), model);
        QVERIFY(!model->requestsSearchFieldFocus());
        QVERIFY(!model->isPresentedFileImporter());
        QVERIFY(!model->isPresentedExportCsvSettings());
        QVERIFY(!model->isPresentedExportCsv());
        QVERIFY(!model->isPresentedConfirmRunRename());
        QVERIFY(!model->isAnySheetPresented());
        // The thumbnail sizes are read as static members, with no instance involved.
        QCOMPARE(GlobalDataModel::thumbnailSizes.small, 16.0);
        QCOMPARE(GlobalDataModel::thumbnailSizes.middle, 64.0);
        QCOMPARE(GlobalDataModel::thumbnailSizes.large, 128.0);
    }

    void flags_data()
    {
        QTest::addColumn<Setter>("setter");
        QTest::addColumn<Getter>("getter");
        QTest::addColumn<Notifier>("notifier");
        QTest::addColumn<bool>("countsAsSheet");
        // Search focus is the only flag whose countsAsSheet is false, so its row checks that the
        // derived value ignores it.
        QTest::newRow("search-focus")
            << Setter(&GlobalDataModel::setRequestsSearchFieldFocus)
            << Getter(&GlobalDataModel::requestsSearchFieldFocus)
            << Notifier(&GlobalDataModel::requestsSearchFieldFocusChanged) << false;
        QTest::newRow("file-importer")
            << Setter(&GlobalDataModel::setIsPresentedFileImporter)
            << Getter(&GlobalDataModel::isPresentedFileImporter)
            << Notifier(&GlobalDataModel::isPresentedFileImporterChanged) << true;
        QTest::newRow("export-settings")
            << Setter(&GlobalDataModel::setIsPresentedExportCsvSettings)
            << Getter(&GlobalDataModel::isPresentedExportCsvSettings)
            << Notifier(&GlobalDataModel::isPresentedExportCsvSettingsChanged) << true;
        QTest::newRow("export") << Setter(&GlobalDataModel::setIsPresentedExportCsv)
                                << Getter(&GlobalDataModel::isPresentedExportCsv)
                                << Notifier(&GlobalDataModel::isPresentedExportCsvChanged) << true;
        QTest::newRow("run") << Setter(&GlobalDataModel::setIsPresentedConfirmRunRename)
                             << Getter(&GlobalDataModel::isPresentedConfirmRunRename)
                             << Notifier(&GlobalDataModel::isPresentedConfirmRunRenameChanged)
                             << true;
    }
    void flags()
    {
        QFETCH(Setter, setter);
        QFETCH(Getter, getter);
        QFETCH(Notifier, notifier);
        QFETCH(bool, countsAsSheet);
        GlobalDataModel model;
        // The spy takes the signal as a member pointer from the table; this works because every
        // change signal here takes one bool.
        QSignalSpy own(&model, notifier);
        QSignalSpy any(&model, &GlobalDataModel::isAnySheetPresentedChanged);

        (model.*setter)(false); // the stored value again: nobody hears of it
        QCOMPARE(own.count(), 0);
        (model.*setter)(true);
        QVERIFY((model.*getter)());
        QCOMPARE(own.count(), 1);
        QCOMPARE(model.isAnySheetPresented(), countsAsSheet);
        // The derived signal fires only for sheet flags: false to true gives exactly one emission.
        QCOMPARE(any.count(), countsAsSheet ? 1 : 0);
        (model.*setter)(true);
        // Setting the same value twice must not emit again.
        QCOMPARE(own.count(), 1);
        (model.*setter)(false);
        QCOMPARE(own.count(), 2);
        QVERIFY(!model.isAnySheetPresented());
        // Going back to false flips the derived value once more, so sheet rows count two emissions
        // in total and search focus still counts none.
        QCOMPARE(any.count(), countsAsSheet ? 2 : 0);
    }

    void runningRenameCountsAsSheet()
    {
        GlobalDataModel model;
        QSignalSpy any(&model, &GlobalDataModel::isAnySheetPresentedChanged);
        // A phase other than confirm counts as a sheet without any flag set, so one emission.
        model.setRenamePhaseIsConfirm(false);
        QVERIFY(model.isAnySheetPresented());
        QCOMPARE(any.count(), 1);
        // While the phase says a run is on, a flag changes nothing derived.
        model.setIsPresentedConfirmRunRename(true);
        model.setIsPresentedConfirmRunRename(false);
        QCOMPARE(any.count(), 1);
        // Back to confirm, no flag is left set, so the derived value drops to false: the second
        // emission.
        model.setRenamePhaseIsConfirm(true);
        QVERIFY(!model.isAnySheetPresented());
        QCOMPARE(any.count(), 2);
    }

    // The rename manager's phase reaches the model, and its readers hear of
    // every change of the derived value.
    void followsTheRenamePhase_data()
    {
        QTest::addColumn<RenameManager::RenamePhase>("phase");
        QTest::addColumn<bool>("presented");
        using P = RenameManager::RenamePhase;
        QTest::newRow("confirm") << P::confirm << false;
        QTest::newRow("pre-rename") << P::preRename << true;
        QTest::newRow("main-rename") << P::mainRename << true;
        QTest::newRow("finalizing") << P::finalizing << true;
        QTest::newRow("finished") << P::finished << true;
        QTest::newRow("errored") << P::errored << true;
    }
    void followsTheRenamePhase()
    {
        QFETCH(RenameManager::RenamePhase, phase);
        QFETCH(bool, presented);
        testsupport::Engine engine;
        // A phase set before the model follows it counts as well.
        RenameManagerTestAccess::setRenamePhase(engine.rename, phase);
        GlobalDataModel model;
        model.followRenamePhase(&engine.rename);
        QCOMPARE(model.isAnySheetPresented(), presented);

        // The spy starts after followRenamePhase, so it counts only later phase changes, not the
        // value picked up when following began.
        QSignalSpy any(&model, &GlobalDataModel::isAnySheetPresentedChanged);
        RenameManagerTestAccess::setRenamePhase(engine.rename, RenameManager::RenamePhase::confirm);
        QVERIFY(!model.isAnySheetPresented());
        // For the confirm row the value was already false, so no emission; every other row had
        // true and emits once.
        QCOMPARE(any.count(), presented ? 1 : 0);
        RenameManagerTestAccess::setRenamePhase(
            engine.rename, RenameManager::RenamePhase::mainRename);
        QVERIFY(model.isAnySheetPresented());
        // Worked through: the confirm row goes from 0 to 1 emissions, the other rows from 1 to 2.
        QCOMPARE(any.count(), presented ? 2 : 1);
        // The last emission carries the new value, true, as its argument.
        QCOMPARE(any.last().at(0).toBool(), true);
    }
};

BRISALO_TEST_MAIN(TestGlobalDataModel)
#include "tst_globaldatamodel.moc"
