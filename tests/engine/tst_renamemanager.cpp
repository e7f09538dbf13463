#include "engine/itemlistmanager.h"
#include "engine/renamemanager.h"
#include "engine/sidebarmanager.h"
#include "enginesettle.h"
#include "platform/settingsstore.h"
#include "rules/ruleconfig.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <limits>

using Trigger = RenameManager::ValidationTrigger;

namespace {

SettingsStore &standardStore()
{
    return SettingsStore::standard();
}

// A fold that shows which rule ran over which names: addString appends its
// text, sequences appends the 1-based position of the name in the list.
QStringList testFold(
    const RuleConfig &rule, const QStringList &names, const QList<TransformItemFacts> &items)
{
    if (rule.kind == RuleKind::renameFlow)
        return {};
    if (rule.kind == RuleKind::sequences && items.size() != names.size())
        return {};
    QStringList out;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (rule.kind == RuleKind::addString)
            out << names[i] + rule.addStringAddingText;
        else if (rule.kind == RuleKind::sequences)
            out << names[i] + u'-' + QString::number(i + 1);
        else
            out << names[i];
    }
    return out;
}

ItemModel fakeItem(const QString &name, qint64 addedNum)
{
    ItemModel item;
    item.id = QUuid::createUuid();
    item.parentUrl = QStringLiteral("/nowhere");
    item.url = item.path = item.parentUrl + u'/' + name;
    item.previousName = name;
    item.newName = name;
    item.addedNum = addedNum;
    item.isExists = true;
    return item;
}

RuleConfig addRule(const QString &text)
{
    RuleConfig rule = RuleConfig::builtInAddTrailing();
    rule.addStringAddingText = text;
    return rule;
}

QStringList newNamesOf(const ItemListManager &list)
{
    QStringList names;
    for (const ItemModel &item : list.items())
        names << item.newName;
    return names;
}

} // namespace

#define WAIT_FOR_WRITES(n)                                                                         \
    do {                                                                                           \
        waitForWrites(n);                                                                          \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

// The ready phases the manager passed through.
struct PhaseLog {
    explicit PhaseLog(RenameManager *manager)
    {
        QObject::connect(manager, &RenameManager::readyPhaseChanged, &context,
            [this, manager] { log.append(manager->readyPhase()); });
    }
    qsizetype generating() const
    {
        return log.count(RenameManager::ReadyPhase::generatingNewNames);
    }
    QList<RenameManager::ReadyPhase> log;
    QObject context;
};

class TestRenameManager : public QObject {
    Q_OBJECT

    QStringList m_trace;
    FlowPreset m_flow;
    // The managers of the running test.
    std::unique_ptr<testsupport::Engine> m_engine;

    QStringList newNames() const { return newNamesOf(m_engine->list); }
    void settle() { testsupport::settleEngine(m_engine->rename); }

    int traced(const QString &step) const { return int(m_trace.count(step)); }

    // Lets posted steps and workers finish until `count` writes have happened.
    void waitForWrites(int count)
    {
        QTRY_COMPARE_WITH_TIMEOUT(traced(QStringLiteral("writeNewNames")), count, 5000);
        QCoreApplication::processEvents();
    }

    void selectFlow(const QList<RuleConfig> &rules)
    {
        SidebarManager *sidebar = &m_engine->sidebar;
        QList<SidebarSection> sections = sidebar->sidebarSection();
        m_flow.ruleConfigs = rules;
        bool found = false;
        for (FlowPreset &preset : sections.last().presets) {
            if (preset.id == m_flow.id) {
                preset = m_flow;
                found = true;
            }
        }
        if (!found)
            sections.last().presets << m_flow;
        sidebar->setSidebarSection(sections);
        sidebar->setSelectedSideMenuUUID(m_flow.id);
    }

    void showItems(const QStringList &names)
    {
        ItemListManager *list = &m_engine->list;
        list->removeAllItems();
        QList<ItemModel> items;
        for (int i = 0; i < names.size(); ++i)
            items << fakeItem(names[i], i + 1);
        list->appendItems(items);
    }

    // Files a.txt and b.txt of `dir` shown with new names.
    QList<ItemModel> listFiles(testsupport::TempDir &dir)
    {
        QList<ItemModel> items;
        for (const char *name : { "a.txt", "b.txt" })
            items << ItemModel::make(dir.makeFile(QString::fromLatin1(name)), items.size() + 1);
        selectFlow({ addRule(QStringLiteral("_x")) });
        m_engine->list.appendItems(items);
        settle();
        return items;
    }

    // A manager of the test's own over the shown list, settled, which the
    // test can let go of at any time.
    std::unique_ptr<RenameManager> managerOfItsOwn()
    {
        auto manager = std::make_unique<RenameManager>(
            &m_engine->list, &m_engine->sidebar, JQSandBoxManager::shared());
        testsupport::settleEngine(*manager);
        return manager;
    }

private slots:
    void initTestCase()
    {
        // Before anything reads the stores: a first launch.
        m_flow.title = QStringLiteral("Test flow");
        m_flow.isFlow = true;
    }

    // Each test names with the fold that shows which rule ran (a test that
    // needs the real rules sets them) and traces the steps into m_trace.
    void init()
    {
        m_trace.clear();
        RenameManager::setRuleFoldForTesting(testFold);
        RenameManager::setTraceHookForTesting([this](const QString &step) { m_trace << step; });
        m_engine = std::make_unique<testsupport::Engine>();
    }
    void cleanup()
    {
        // A test that failed early may leave hooks on its own locals.
        RenameManager::setFoldStepHookForTesting({});
        RenameManager::setFinalCheckHookForTesting({});
        RenameManager::setTraceHookForTesting({});
        settle();
        m_engine.reset();
        RenameManager::setRuleFoldForTesting({});
    }

    void optionsOnFirstLaunchAndWhenStored()
    {
        RenameManager &manager = m_engine->rename;
        QVERIFY(manager.isAlwaysCheckProblem());
        QVERIFY(!manager.isClearListAfterRenamed());
        QVERIFY(!standardStore().contains(QStringLiteral("isAlwaysCheckProblem")));

        QSignalSpy always(&manager, &RenameManager::isAlwaysCheckProblemChanged);
        QSignalSpy clear(&manager, &RenameManager::isClearListAfterRenamedChanged);
        // The current value is written all the same, without a notification.
        manager.setIsAlwaysCheckProblem(true);
        manager.setIsClearListAfterRenamed(false);
        QCOMPARE(always.size(), 0);
        QCOMPARE(clear.size(), 0);
        QCOMPARE(standardStore().value(QStringLiteral("isAlwaysCheckProblem")), QVariant(true));
        QCOMPARE(standardStore().value(QStringLiteral("isClearListAfterRenamed")), QVariant(false));

        manager.setIsAlwaysCheckProblem(false);
        manager.setIsClearListAfterRenamed(true);
        QCOMPARE(always.size(), 1);
        QCOMPARE(clear.size(), 1);

        RenameManager next(&m_engine->list, nullptr, nullptr);
        QVERIFY(!next.isAlwaysCheckProblem());
        QVERIFY(next.isClearListAfterRenamed());

        // Text that is no Bool counts as absent.
        standardStore().setValue(QStringLiteral("isAlwaysCheckProblem"), QStringLiteral("true"));
        standardStore().remove(QStringLiteral("isClearListAfterRenamed"));
        RenameManager third(&m_engine->list, nullptr, nullptr);
        QVERIFY(third.isAlwaysCheckProblem());
        QVERIFY(!third.isClearListAfterRenamed());
        standardStore().remove(QStringLiteral("isAlwaysCheckProblem"));
    }

    void phasesAndRawValues()
    {
        using P = RenameManager::RenamePhase;
        QVERIFY(!RenameManager::renamePhaseFromRaw(0));
        QVERIFY(!RenameManager::renamePhaseFromRaw(7));
        const QList<std::pair<P, bool>> phases { { P::confirm, false }, { P::preRename, true },
            { P::mainRename, true }, { P::finished, false }, { P::errored, false },
            { P::finalizing, true } };
        RenameManager &manager = m_engine->rename;
        for (int raw = 1; raw <= 6; ++raw) {
            const auto [phase, renaming] = phases[raw - 1];
            QCOMPARE(RenameManager::renamePhaseFromRaw(raw), std::optional<P>(phase));
            QCOMPARE(RenameManager::rawValue(phase), raw);
            RenameManagerTestAccess::setRenamePhase(manager, phase);
            QCOMPARE(manager.isRenaming(), renaming);
        }

        using R = RenameManager::ReadyPhase;
        QCOMPARE(RenameManager::rawValue(R::generatingNewNames),
            QStringLiteral("リネーム後の名前を準備中…"));
        QCOMPARE(RenameManager::rawValue(R::none), QString());
        QCOMPARE(RenameManager::readyPhaseFromRaw(
                     QStringLiteral("リネーム対象に内包されているアイテムを確認中…")),
            std::optional<R>(R::checkingIncludedItems));
        QCOMPARE(RenameManager::readyPhaseFromRaw(QString()), std::optional<R>(R::none));
        QVERIFY(!RenameManager::readyPhaseFromRaw(QStringLiteral("none")));
    }

    void settersNotifyOnlyOnChange()
    {
        RenameManager &manager = m_engine->rename;
        QSignalSpy count(&manager, &RenameManager::currentRenameCountChanged);
        QSignalSpy urls(&manager, &RenameManager::needPermissionUrlsChanged);
        QSignalSpy cache(&manager, &RenameManager::existingNameSetsCacheChanged);
        QSignalSpy error(&manager, &RenameManager::latestErrorChanged);
        RenameManagerTestAccess::setCurrentRenameCount(manager, 0);
        QCOMPARE(count.size(), 0);
        RenameManagerTestAccess::setCurrentRenameCount(manager, std::nan(""));
        RenameManagerTestAccess::setCurrentRenameCount(manager, std::nan(""));
        QCOMPARE(count.size(), 2); // not-a-number never equals itself
        RenameManagerTestAccess::setNeedPermissionUrls(manager, QList<QUrl>());
        RenameManagerTestAccess::setNeedPermissionUrls(manager, { QUrl::fromLocalFile("/a") });
        RenameManagerTestAccess::setNeedPermissionUrls(manager, { QUrl::fromLocalFile("/a") });
        QCOMPARE(urls.size(), 1);
        RenameManagerTestAccess::setExistingNameSetsCache(manager, std::nullopt);
        RenameManagerTestAccess::setExistingNameSetsCache(
            manager, RenameManager::ExistingNameSets {});
        RenameManagerTestAccess::setExistingNameSetsCache(
            manager, RenameManager::ExistingNameSets {});
        QCOMPARE(cache.size(), 1); // an empty map differs from none
        RenameManagerTestAccess::setLatestError(manager, BRZError::runRename2);
        RenameManagerTestAccess::setLatestError(manager, BRZError::runRename2);
        QCOMPARE(error.size(), 1);
    }

    void validationOrder_data()
    {
        QTest::addColumn<int>("trigger");
        QTest::addColumn<bool>("alwaysCheck");
        QTest::addColumn<QStringList>("atOnce");
        QTest::addColumn<QStringList>("afterwards");
        const QString perm = QStringLiteral("checkSandboxPermission");
        const QString update = QStringLiteral("updateCanRunRename");
        const QString dup = QStringLiteral("setDuplicateAfterChangesBoolValue");
        const QString incl = QStringLiteral("setIncludedItemsArray");
        const QString decide = QStringLiteral("computeCanRunRename");
        QTest::newRow("itemsChanged")
            << int(Trigger::itemsChanged) << true << QStringList { perm, update, dup, incl }
            << QStringList { decide };
        QTest::newRow("itemsChanged/option off")
            << int(Trigger::itemsChanged) << false << QStringList { perm, update }
            << QStringList { decide };
        QTest::newRow("renameCompleted")
            << int(Trigger::renameCompleted) << true << QStringList { perm, update, dup, incl }
            << QStringList { decide };
        QTest::newRow("rulesChanged") << int(Trigger::rulesChanged) << true
                                      << QStringList { update, dup } << QStringList { decide };
        QTest::newRow("rulesChanged/option off")
            << int(Trigger::rulesChanged) << false << QStringList { update }
            << QStringList { decide };
        // Returns before the existence refresh; permissions are not looked at.
        QTest::newRow("appBecameActive") << int(Trigger::appBecameActive) << true << QStringList {}
                                         << QStringList { update, dup, incl, decide };
    }
    void validationOrder()
    {
        QFETCH(int, trigger);
        QFETCH(bool, alwaysCheck);
        QFETCH(QStringList, atOnce);
        QFETCH(QStringList, afterwards);
        QCoreApplication::processEvents();
        RenameManager &manager = m_engine->rename;
        manager.setIsAlwaysCheckProblem(alwaysCheck);
        const bool cached = trigger == int(Trigger::rulesChanged);
        // A listing no folder has: it survives only where the listings are reused.
        const RenameManager::ExistingNameSets sentinel { { QStringLiteral("/sentinel"), {} } };
        RenameManagerTestAccess::setExistingNameSetsCache(manager, sentinel);

        QStringList trace;
        RenameManager::setTraceHookForTesting([&](const QString &step) { trace << step; });
        manager.validate(Trigger(trigger));
        QCOMPARE(trace, atOnce);
        QTRY_COMPARE(trace, atOnce + afterwards);
        RenameManager::setTraceHookForTesting({});
        // Only a validation after a change of names keeps the folder listings;
        // every other one lists the folders again.
        QCOMPARE(manager.existingNameSetsCache().has_value()
                && manager.existingNameSetsCache()->contains(QStringLiteral("/sentinel")),
            cached);
        standardStore().remove(QStringLiteral("isAlwaysCheckProblem"));
    }

    void validationFromAnotherThreadMovesToTheMainThread()
    {
        RenameManager &manager = m_engine->rename;
        QStringList trace;
        RenameManager::setTraceHookForTesting([&](const QString &step) { trace << step; });
        QThread *worker = QThread::create([&] { manager.validate(Trigger::rulesChanged); });
        worker->start();
        worker->wait();
        delete worker;
        QTRY_COMPARE(trace,
            (QStringList { "updateCanRunRename", "setDuplicateAfterChangesBoolValue",
                "computeCanRunRename" }));
        RenameManager::setTraceHookForTesting({});
    }

    void appBecameActiveWritesNothingBeforeItReturns()
    {
        // Files that are there when listed and gone when the application
        // becomes active again, with a refresh whose look-up is done before
        // its write is chained.
        testsupport::TempDir dir;
        ItemListManager &list = m_engine->list;
        RenameManager &manager = m_engine->rename;
        QList<ItemModel> items;
        for (const char *name : { "a.txt", "b.txt", "c.txt" })
            items << ItemModel::make(dir.makeFile(QString::fromLatin1(name)), items.size() + 1);
        selectFlow({ addRule(QStringLiteral("_x")) });
        list.appendItems(items);
        settle();
        QVERIFY(manager.canRunRename());
        for (const ItemModel &item : std::as_const(items))
            QVERIFY(QFile::remove(item.path));
        const auto existing = [&list] {
            return std::count_if(list.items().cbegin(), list.items().cend(),
                [](const ItemModel &item) { return item.isExists; });
        };

        ItemListManager::setExistenceLookupDoneFirstForTesting(true);
        const auto restore
            = qScopeGuard([] { ItemListManager::setExistenceLookupDoneFirstForTesting(false); });
        QSignalSpy canRun(&manager, &RenameManager::canRunRenameChanged);
        manager.validate(Trigger::appBecameActive);
        QCOMPARE(existing(), 3);
        QVERIFY(manager.canRunRename());
        QCOMPARE(canRun.size(), 0);

        settle();
        QCOMPARE(existing(), 0);
        QVERIFY(!manager.canRunRename());
        QCOMPARE(canRun.size(), 1);
    }

    void turningTheAlwaysCheckOptionOffClearsTheMarksAtOnce()
    {
        showItems({ "a", "b" });
        QCoreApplication::processEvents();
        ItemListManager *list = &m_engine->list;
        list->updateShownItems([](ItemModel &item) {
            item.isDuplicateAfterChange = true;
            item.includedItems = { fakeItem(QStringLiteral("x"), 9) };
            return true;
        });
        RenameManager *manager = &m_engine->rename;
        m_trace.clear();
        manager->changeAlwaysCheckProblem(false);
        for (const ItemModel &item : list->items()) {
            QVERIFY(!item.isDuplicateAfterChange);
            QVERIFY(item.includedItems.isEmpty());
        }
        QCOMPARE(m_trace.mid(0, 4),
            (QStringList { "resetDuplicateAfterChangeFlags", "resetIncludedItems",
                "checkSandboxPermission", "updateCanRunRename" }));
        m_trace.clear();
        manager->changeAlwaysCheckProblem(true);
        QCOMPARE(m_trace,
            (QStringList { "checkSandboxPermission", "updateCanRunRename",
                "setDuplicateAfterChangesBoolValue", "setIncludedItemsArray" }));
        QVERIFY(standardStore().value(QStringLiteral("isAlwaysCheckProblem")).toBool());
        QCoreApplication::processEvents();
    }

    void selectingAPresetAndEditingItsRulesRegenerates()
    {
        showItems({ "a", "b", "c" });
        settle();
        m_trace.clear();
        RenameManager *manager = &m_engine->rename;
        PhaseLog phases(manager);

        selectFlow({ addRule(QStringLiteral("_x")) });
        WAIT_FOR_WRITES(1);
        QCOMPARE(newNames(), (QStringList { "a_x", "b_x", "c_x" }));
        // The duplicate check after the names runs on a worker.
        QTRY_COMPARE_WITH_TIMEOUT(manager->readyPhase(), RenameManager::ReadyPhase::none, 5000);
        // Generating, then none; the checks of the validation follow.
        QCOMPARE(phases.log.mid(0, 2),
            (QList<RenameManager::ReadyPhase> {
                RenameManager::ReadyPhase::generatingNewNames, RenameManager::ReadyPhase::none }));
        QCOMPARE(phases.generating(), 1);
        // The write is followed by exactly one validation for changed rules.
        const qsizetype written = m_trace.indexOf(QStringLiteral("writeNewNames"));
        QCOMPARE(m_trace.mid(written + 1, 2),
            (QStringList { "updateCanRunRename", "setDuplicateAfterChangesBoolValue" }));
        QCOMPARE(m_trace.count(QStringLiteral("checkSandboxPermission")), 0);

        // Editing the selected preset through the binding.
        auto binding = m_engine->sidebar.selectedPresetBinding();
        QVERIFY(binding);
        FlowPreset edited = binding->get();
        edited.ruleConfigs << addRule(QStringLiteral("_y"));
        binding->set(edited);
        WAIT_FOR_WRITES(2);
        QCOMPARE(newNames(), (QStringList { "a_x_y", "b_x_y", "c_x_y" }));

        // Disabled rules take part like any other.
        edited.ruleConfigs[1].isEnabled = false;
        binding->set(edited);
        WAIT_FOR_WRITES(3);
        QCOMPARE(newNames(), (QStringList { "a_x_y", "b_x_y", "c_x_y" }));
    }

    void reorderingAndRemovingRegenerate()
    {
        selectFlow({ RuleConfig::builtInSequencesTrailing() });
        showItems({ "a", "b", "c" });
        m_trace.clear();
        WAIT_FOR_WRITES(1);
        QCOMPARE(newNames(), (QStringList { "a-1", "b-2", "c-3" }));

        ItemListManager *list = &m_engine->list;
        list->commitDisplayedOrder({ 2 }, 0);
        WAIT_FOR_WRITES(2);
        QCOMPARE(newNames(), (QStringList { "c-1", "a-2", "b-3" }));

        list->removeItems({ list->items().at(1).id });
        WAIT_FOR_WRITES(3);
        QCOMPARE(newNames(), (QStringList { "c-1", "b-2" }));
    }

    void aNewerRequestWins()
    {
        selectFlow({ addRule(QStringLiteral("_old")) });
        showItems({ "a", "b" });
        settle();
        m_trace.clear();

        RenameManager *manager = &m_engine->rename;
        QSignalSpy data(&m_engine->list, &ItemListManager::itemsDataChanged);
        // The first generation is held up on its worker until the second
        // one has been requested.
        QAtomicInt firstStarted = 0;
        const quint64 slowTask = manager->previewTask() + 1;
        RenameManager::setFoldStepHookForTesting([&](quint64 task, int) {
            if (task == slowTask) {
                firstStarted = 1;
                QThread::msleep(300);
            }
        });
        manager->startPreviewTask();
        QTRY_VERIFY(firstStarted.loadRelaxed() == 1);
        selectFlow({ addRule(QStringLiteral("_new")) });
        WAIT_FOR_WRITES(1);
        settle();
        RenameManager::setFoldStepHookForTesting({});

        QCOMPARE(traced(QStringLiteral("writeNewNames")), 1);
        QCOMPARE(newNames(), (QStringList { "a_new", "b_new" }));
        QCOMPARE(data.size(), 1); // one batch for the whole list
        QCOMPARE(manager->readyPhase(), RenameManager::ReadyPhase::none);
    }

    void aResultForOtherItemsIsDropped()
    {
        selectFlow({ addRule(QStringLiteral("_1")) });
        showItems({ "a", "b" });
        settle();
        m_trace.clear();
        RenameManager *manager = &m_engine->rename;
        ItemListManager *list = &m_engine->list;
        QAtomicInt held = 0;
        QAtomicInt release = 0;
        const quint64 heldTask = manager->previewTask() + 1;
        RenameManager::setFoldStepHookForTesting([&](quint64 task, int) {
            if (task != heldTask)
                return;
            held = 1;
            while (release.loadRelaxed() == 0)
                QThread::msleep(1);
        });
        selectFlow({ addRule(QStringLiteral("_2")) });
        QTRY_VERIFY(held.loadRelaxed() == 1);
        // The second item is replaced by another one while the names are
        // being made (a run does this); nothing asks for new names.
        ItemModel other = fakeItem(QStringLiteral("c"), 3);
        list->replaceItem(-1, 1, other);
        release = 1;
        WAIT_FOR_WRITES(1);
        // The checks that follow the write end too.
        settle();
        // The names were made for "a" and "b": none of them is written.
        QCOMPARE(newNames(), (QStringList { "a_1", "c" }));
        QCOMPARE(manager->readyPhase(), RenameManager::ReadyPhase::none);
        QCOMPARE(traced(QStringLiteral("updateCanRunRename")), 1);
    }

    // The manager tells when the work it started is over: not while a
    // generation is held on its worker, and once told, the names are written
    // and the checks after them have decided.
    void settledOnceTheNamesAndTheirChecksAreDone()
    {
        selectFlow({ addRule(QStringLiteral("_1")) });
        showItems({ "a", "b" });
        settle();
        RenameManager *manager = &m_engine->rename;
        QVERIFY(manager->isSettled());
        m_trace.clear();
        QAtomicInt held = 0;
        QAtomicInt release = 0;
        const quint64 heldTask = manager->previewTask() + 1;
        RenameManager::setFoldStepHookForTesting([&](quint64 task, int) {
            if (task != heldTask)
                return;
            held = 1;
            while (release.loadRelaxed() == 0)
                QThread::msleep(1);
        });
        QSignalSpy settled(manager, &RenameManager::settled);
        selectFlow({ addRule(QStringLiteral("_2")) });
        QTRY_VERIFY(held.loadRelaxed() == 1);
        QCoreApplication::processEvents();
        QVERIFY(!manager->isSettled());
        QCOMPARE(settled.size(), 0);

        release = 1;
        QVERIFY(settled.wait(5000));
        RenameManager::setFoldStepHookForTesting({});
        QVERIFY(manager->isSettled());
        QCOMPARE(newNames(), (QStringList { "a_2", "b_2" }));
        QCOMPARE(manager->readyPhase(), RenameManager::ReadyPhase::none);
        QCOMPARE(traced(QStringLiteral("computeCanRunRename")), 1);
    }

    void goingWhileTheFinalCheckRunsEndsTheAnswerCanceled_data()
    {
        QTest::addColumn<bool>("start"); // the start of a run, or the check alone
        QTest::newRow("start of a run") << true;
        QTest::newRow("final check") << false;
    }
    // A manager that goes while its final check runs on a worker, asked by
    // the start of a run or on its own: the answer ends then, canceled (not
    // once the worker is done), and nothing comes back to the manager once
    // it has gone.
    void goingWhileTheFinalCheckRunsEndsTheAnswerCanceled()
    {
        QFETCH(bool, start);
        selectFlow({ addRule(QStringLiteral("_x")) });
        showItems({ "a", "b" });
        settle();
        std::unique_ptr<RenameManager> manager = managerOfItsOwn();
        QSemaphore held;
        QSemaphore release;
        auto letGo = qScopeGuard([&] { release.release(); });
        RenameManager::setFinalCheckHookForTesting([&] {
            held.release();
            release.acquire();
        });
        const QFuture<bool> answer
            = start ? manager->checkAndRunRename() : manager->checkReadyToRun();
        QVERIFY(QTest::qWaitFor([&] { return held.available() > 0; }, 10000));
        RenameManager::setFinalCheckHookForTesting({});
        manager.reset();
        QVERIFY(answer.isFinished());
        QVERIFY(answer.isCanceled());
        letGo.dismiss();
        release.release();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    void goingWhileTheStartWaitsEndsItCanceled_data()
    {
        QTest::addColumn<bool>("atTheRunsEnd");
        QTest::newRow("at the look at which files exist") << false;
        QTest::newRow("at the run's end") << true;
    }
    // A manager that goes while its start of a run waits: for the look at
    // which listed files exist (the list's, which outlives the manager), or
    // for the run's worker to end, as soon as the run lets the manager go.
    // The start ends then, canceled, whatever the list or the worker does
    // next, and nothing comes back to the manager once it has gone.
    void goingWhileTheStartWaitsEndsItCanceled()
    {
        QFETCH(bool, atTheRunsEnd);
        testsupport::TempDir dir;
        listFiles(dir);
        std::unique_ptr<RenameManager> manager = managerOfItsOwn();
        QVERIFY(m_engine->rename.canRunRename());
        RenameRun::Options quick;
        quick.pauseMs = 5;
        RenameManager::setRunOptionsForTesting(quick);
        const auto restore
            = qScopeGuard([] { RenameManager::setRunOptionsForTesting(RenameRun::Options()); });

        QFuture<bool> started;
        bool canceledAsItWent = false;
        const auto goAway = [&] {
            manager.reset();
            canceledAsItWent = started.isFinished() && started.isCanceled();
        };
        QObject watching;
        if (atTheRunsEnd) {
            // The run's last step on this thread, its worker waiting for it.
            connect(manager.get(), &RenameManager::runActiveChanged, &watching, [&] {
                if (!manager->isRunActive())
                    goAway();
            });
        }
        started = manager->checkAndRunRename();
        if (atTheRunsEnd)
            QVERIFY(QTest::qWaitFor([&] { return !manager; }, 20000));
        else
            goAway();
        QVERIFY(canceledAsItWent);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
            atTheRunsEnd ? QStringList({ "a.txt_x", "b.txt_x" })
                         : QStringList({ "a.txt", "b.txt" }));
        // The list's look and the run's worker end with nothing to hand over.
        QVERIFY(QTest::qWaitFor(
            [] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 10000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // A manager that goes while coming back to the application has the list
    // look at which files exist: the look ends for the list alone, and nothing
    // comes back to the manager.
    void goingWhileComingBackLooksAtTheDisk()
    {
        testsupport::TempDir dir;
        ItemListManager &list = m_engine->list;
        const QList<ItemModel> items = listFiles(dir);
        std::unique_ptr<RenameManager> manager = managerOfItsOwn();
        for (const ItemModel &item : items)
            QVERIFY(QFile::remove(item.path));

        manager->validate(Trigger::appBecameActive);
        // The manager's own step starts the look; the list hands the look's
        // answer over in a step of its own, which has not run yet.
        QCoreApplication::sendPostedEvents(manager.get(), QEvent::MetaCall);
        manager.reset();
        QVERIFY(QTest::qWaitFor(
            [&list] {
                return std::none_of(list.items().cbegin(), list.items().cend(),
                    [](const ItemModel &item) { return item.isExists; });
            },
            10000));
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    void backToBackRequestsWriteOnce()
    {
        selectFlow({ addRule(QStringLiteral("_1")) });
        showItems({ "a" });
        settle();
        m_trace.clear();
        RenameManager *manager = &m_engine->rename;
        manager->startPreviewTask();
        manager->startPreviewTask();
        WAIT_FOR_WRITES(1);
        settle();
        QCOMPARE(traced(QStringLiteral("writeNewNames")), 1);
        QCOMPARE(traced(QStringLiteral("updateCanRunRename")), 1);
    }

    void flowsThatWriteNothing_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("emptyList");
        QTest::addColumn<bool>("renameFlowRule");
        QTest::newRow("no preset selected") << false << false << false;
        QTest::newRow("empty list") << true << true << false;
        QTest::newRow("rename flow inside a flow") << true << false << true;
    }
    void flowsThatWriteNothing()
    {
        QFETCH(bool, selected);
        QFETCH(bool, emptyList);
        QFETCH(bool, renameFlowRule);
        selectFlow({ addRule(QStringLiteral("_before")) });
        showItems(emptyList ? QStringList {} : QStringList { "a", "b" });
        settle();
        const QStringList before = newNames();
        selectFlow(renameFlowRule ? QList<RuleConfig> { addRule(QStringLiteral("_z")),
                       RuleConfig::builtInRenameFlow() }
                                  : QList<RuleConfig> { addRule(QStringLiteral("_z")) });
        if (!selected)
            m_engine->sidebar.setSelectedSideMenuUUID(std::nullopt);
        settle();
        m_trace.clear();
        RenameManager *manager = &m_engine->rename;
        PhaseLog phases(manager);
        manager->startPreviewTask();
        settle();

        QCOMPARE(newNames(), before);
        QCOMPARE(manager->readyPhase(), RenameManager::ReadyPhase::none);
        // A generation that completes validates once even when it writes
        // nothing; without a preset nothing follows.
        QCOMPARE(traced(QStringLiteral("updateCanRunRename")), selected ? 1 : 0);
        QCOMPARE(traced(QStringLiteral("writeNewNames")), selected ? 1 : 0);
        // The progress text of a generation shows only over a non-empty list.
        QCOMPARE(phases.generating(), emptyList ? 0 : 1);
    }

    void realTransformsAndTheNegativeDeleteRule()
    {
        RenameManager::setRuleFoldForTesting({});
        selectFlow({ addRule(QStringLiteral("_x")) });
        showItems({ "photo.jpg", "notes.txt" });
        settle();
        m_trace.clear();
        // A delete rule with a negative start changes nothing; the names of
        // the flow before it stay (not those of an earlier preset).
        RuleConfig negative = RuleConfig::builtInDeleteLeading();
        negative.deleteStringStartIndex = -1;
        selectFlow(
            { addRule(QStringLiteral("_y")), negative, RuleConfig::builtInSequencesTrailing() });
        WAIT_FOR_WRITES(1);
        QCOMPARE(newNames(), (QStringList { "photo_y001.jpg", "notes_y002.txt" }));
    }

    void longListsFoldInPieces()
    {
        // Long enough to be cut into pieces: the result is in list order.
        RenameManager::setRuleFoldForTesting({});
        RuleConfig replace = RuleConfig::builtInReplaceString();
        replace.replaceStringSearchText = QStringLiteral("item");
        replace.replaceStringConvertText = QStringLiteral("file");
        selectFlow(
            { replace, addRule(QStringLiteral("_z")), RuleConfig::builtInSequencesLeading() });
        QStringList names;
        for (int i = 0; i < 20000; ++i)
            names << QStringLiteral("item%1.dat").arg(i);
        m_trace.clear();
        showItems(names);
        QTRY_VERIFY_WITH_TIMEOUT(
            !newNames().isEmpty() && newNames().last() == QStringLiteral("20000file19999_z.dat"),
            10000);
        const QStringList written = newNames();
        for (int i = 0; i < written.size(); i += 997) {
            QCOMPARE(written[i],
                QStringLiteral("%1file%2_z.dat").arg(i + 1, 3, 10, QLatin1Char('0')).arg(i));
        }
    }

    void longListsNameAsTheWholeListDoes_data()
    {
        QTest::addColumn<QList<RuleConfig>>("rules");
        const qint64 max = std::numeric_limits<qint64>::max();
        const qint64 min = std::numeric_limits<qint64>::min();
        const auto sequence = [](qint64 start, qint64 step, bool perFolder = false) {
            RuleConfig rule = RuleConfig::builtInSequencesLeading();
            rule.sequencesStartSequenceNumber = start;
            rule.sequencesIncrementalNumber = step;
            rule.sequencesIsStartedPerFolder = perFolder;
            return rule;
        };
        RuleConfig replace = RuleConfig::builtInReplaceString();
        replace.replaceStringSearchText = QStringLiteral("name");
        replace.replaceStringConvertText = QStringLiteral("file");
        QTest::newRow("count between two texts")
            << QList<RuleConfig> { addRule(QStringLiteral("_a")), sequence(1, 1), replace };
        QTest::newRow("own start and step") << QList<RuleConfig> { sequence(-7, 3), replace };
        QTest::newRow("up to the largest number")
            << QList<RuleConfig> { sequence(max - 9000, 1), addRule(QStringLiteral("_b")) };
        QTest::newRow("down to the smallest number")
            << QList<RuleConfig> { sequence(min + 9000, -1) };
        QTest::newRow("steps past the end at once") << QList<RuleConfig> { sequence(1, max / 3) };
        QTest::newRow("two counts") << QList<RuleConfig> { sequence(5, 2), sequence(100, -1) };
        QTest::newRow("a count per folder")
            << QList<RuleConfig> { addRule(QStringLiteral("_c")), sequence(1, 1, true), replace };
        QTest::newRow("folder names and a count")
            << QList<RuleConfig> { RuleConfig::builtInParentFolderLeading(), sequence(0, 1) };
    }
    void longListsNameAsTheWholeListDoes()
    {
        // Long enough to be cut into pieces, in three folders whose items
        // alternate.
        QFETCH(QList<RuleConfig>, rules);
        RenameManager::setRuleFoldForTesting({});
        QList<ItemModel> items;
        for (int i = 0; i < 30000; ++i) {
            ItemModel item = fakeItem(QStringLiteral("name%1.dat").arg(i), i + 1);
            item.parentUrl = QStringLiteral("/nowhere/folder%1").arg(i % 3);
            item.url = item.path = item.parentUrl + u'/' + item.previousName;
            items << item;
        }
        // What the rules make of the whole list, one after the other.
        QStringList expected;
        QList<TransformItemFacts> facts;
        for (const ItemModel &item : std::as_const(items)) {
            expected << item.previousName;
            facts << TransformItemFacts { item.parentUrl, item.creationDate, item.modifiedDate,
                item.shootingDate };
        }
        for (const RuleConfig &rule : std::as_const(rules))
            expected = RenameManager::defaultRuleFold()(rule, expected, facts);

        selectFlow(rules);
        m_engine->list.removeAllItems();
        m_engine->list.appendItems(items);
        settle();
        const QStringList written = newNames();
        QCOMPARE(written.size(), expected.size());
        for (qsizetype i = 0; i < written.size(); ++i) {
            if (written.at(i) != expected.at(i))
                QFAIL(qPrintable(QStringLiteral("item %1: %2, not %3")
                                     .arg(i)
                                     .arg(written.at(i), expected.at(i))));
        }
    }
};

BRISALO_TEST_MAIN(TestRenameManager)
#include "tst_renamemanager.moc"
