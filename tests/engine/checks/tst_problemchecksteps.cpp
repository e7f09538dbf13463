#include "engine/checks/problemchecksteps.h"
#include "engine/itemlistmanager.h"
#include "engine/renamemanager.h"
#include "enginesettle.h"
#include "platform/mainqueue.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSignalSpy>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using Ready = RenameManager::ReadyPhase;

class TestProblemCheckSteps : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::Engine> engine;
    RenameManager *manager = nullptr;
    ItemListManager *list = nullptr;

    void show(const testsupport::TempDir &dir, const QStringList &paths,
        const QHash<QString, QString> &newNames)
    {
        QList<ItemModel> items;
        qint64 number = 0;
        for (const QString &p : paths)
            items.append(ItemModel::make(dir.filePath(p), ++number));
        list->appendItems(items);
        settle();
        giveNewNames(newNames);
    }

    // New names by previous name; the others keep theirs.
    void giveNewNames(const QHash<QString, QString> &newNames)
    {
        QList<QUuid> ids;
        QStringList names;
        for (const ItemModel &item : list->items()) {
            ids.append(item.id);
            names.append(newNames.value(item.previousName, item.previousName));
        }
        QVERIFY(list->setNewNames(ids, names));
    }

    // One validation after a change of the list, as its steps are posted.
    void validateItems()
    {
        RenameManagerTestAccess::setExistingNameSetsCache(*manager, std::nullopt);
        ProblemCheckSteps::checkSandboxPermission(manager, list, {});
        ProblemCheckSteps::setDuplicateAfterChangesBoolValue(manager, list);
        ProblemCheckSteps::setIncludedItemsArray(manager, list);
        postToMain(manager, [this] { ProblemCheckSteps::computeCanRunRename(manager, list); });
    }

    QString marks() const
    {
        QString s;
        for (const ItemModel &item : list->items())
            s += QString::number(item.isDuplicateAfterChange ? 1 : 0);
        return s;
    }

    void settle() { testsupport::settleEngine(*manager); }

private slots:
    void init()
    {
        engine = std::make_unique<testsupport::Engine>();
        manager = &engine->rename;
        list = &engine->list;
    }

    void cleanup()
    {
        settle();
        manager = nullptr;
        list = nullptr;
        engine.reset();
    }

    void validationInOrder()
    {
        testsupport::TempDir dir;
        dir.makeFile("F/x.txt");
        dir.makeFile("a.txt");
        dir.makeFile("b.txt");
        dir.makeFile("taken.txt");
        show(dir, { "F", "F/x.txt", "a.txt", "b.txt" },
            { { "a.txt", "TAKEN.txt" }, { "b.txt", "c.txt" } });
        QList<Ready> seen;
        QObject context;
        connect(manager, &RenameManager::readyPhaseChanged, &context,
            [&] { seen.append(manager->readyPhase()); });
        RenameManagerTestAccess::setCanRunRename(*manager, true);
        validateItems();
        // The synchronous part has run: the listings are cached already, the
        // marks wait for the posted steps.
        QVERIFY(manager->existingNameSetsCache().has_value());
        QCOMPARE(marks(), QStringLiteral("0000"));
        QTRY_COMPARE(manager->readyPhase(), Ready::none);
        QCoreApplication::processEvents();
        QCOMPARE(seen,
            (QList<Ready> { Ready::checkingDuplicateAfterChanges, Ready::none,
                Ready::checkingIncludedItems, Ready::none }));
        QCOMPARE(marks(), QStringLiteral("0010"));
        QCOMPARE(list->items().at(0).includedItems.size(), 1);
        QCOMPARE(list->items().at(0).includedItems.at(0).path, dir.filePath("F/x.txt"));
        QVERIFY(manager->needPermissionUrls().isEmpty());
        // The duplicate blocks the run.
        QCOMPARE(manager->canRunRename(), false);

        // New names with the folders' names cached: a file created meanwhile
        // is not seen.
        dir.makeFile("c.txt");
        QList<QUuid> ids;
        for (const ItemModel &item : list->items())
            ids.append(item.id);
        QVERIFY(list->setNewNames(ids, { "F", "x.txt", "d.txt", "c.txt" }));
        ProblemCheckSteps::setDuplicateAfterChangesBoolValue(manager, list);
        postToMain(manager, [this] { ProblemCheckSteps::computeCanRunRename(manager, list); });
        QTRY_COMPARE(manager->canRunRename(), true);
        QCOMPARE(marks(), QStringLiteral("0000"));
    }

    void unlistableFolderIsNotCached()
    {
        testsupport::TempDir dir;
        dir.makeFile("gone/a");
        dir.makeFile("gone/b");
        show(dir, { "gone/a", "gone/b" }, { { "a", "x" }, { "b", "X" } });
        QVERIFY(QDir(dir.filePath("gone")).removeRecursively());
        validateItems();
        QVERIFY(!manager->existingNameSetsCache().has_value());
        QTRY_COMPARE(marks(), QStringLiteral("11"));
        // The vanished folder cannot be written either.
        QTRY_COMPARE(manager->needPermissionUrls(),
            QList<QUrl> { QUrl::fromLocalFile(dir.filePath("gone")) });
        QCOMPARE(manager->canRunRename(), false);
    }

    // The list changed size between the computation and its write: the flags
    // are dropped, and the included items follow the paths.
    void listChangedMeanwhile()
    {
        testsupport::TempDir dir;
        dir.makeFile("F/x.txt");
        dir.makeFile("a");
        dir.makeFile("b");
        show(dir, { "a", "b", "F", "F/x.txt" }, { { "a", "z" }, { "b", "Z" } });
        ProblemCheckSteps::setDuplicateAfterChangesBoolValue(manager, list);
        ProblemCheckSteps::setIncludedItemsArray(manager, list);
        list->removeItems({ list->items().at(0).id });
        QTRY_COMPARE(manager->readyPhase(), Ready::none);
        QCoreApplication::processEvents();
        QCOMPARE(marks(), QStringLiteral("000"));
        const qsizetype folder = list->indexOfItem(list->items().at(1).id);
        QCOMPARE(list->items().at(folder).path, dir.filePath("F"));
        QCOMPARE(list->items().at(folder).includedItems.size(), 1);
    }

    // The list was re-ordered between the computation and its write: the
    // marks go to the items they were computed for.
    void duplicateMarksFollowTheItems()
    {
        testsupport::TempDir dir;
        dir.makeFile("a");
        dir.makeFile("b");
        dir.makeFile("c");
        show(dir, { "a", "b", "c" }, { { "a", "z" }, { "b", "Z" } });
        ProblemCheckSteps::setDuplicateAfterChangesBoolValue(manager, list);
        list->moveItems({ 0, 1 }, 3); // c, a, b
        QTRY_COMPARE(manager->readyPhase(), Ready::none);
        QCoreApplication::processEvents();
        QStringList marked;
        for (const ItemModel &item : list->items()) {
            if (item.isDuplicateAfterChange)
                marked.append(item.previousName);
        }
        QCOMPARE(marked, (QStringList { "a", "b" }));
    }

    // After new names the duplicate check works on a worker: it writes the
    // marks that differ and decides with them while the list is still the
    // one it took; a list changed meanwhile gets every mark by id, and a
    // decision made for the list before a change is not taken after it.
    void duplicateCheckAfterNewNames_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("list unchanged") << "";
        QTest::newRow("list re-ordered") << "move";
        QTest::newRow("a mark written") << "mark";
    }
    void duplicateCheckAfterNewNames()
    {
        QFETCH(QString, meanwhile);
        testsupport::TempDir dir;
        for (const char *name : { "a", "b", "c", "d", "e" })
            dir.makeFile(QString::fromLatin1(name));
        show(dir, { "a", "b", "c", "d" }, { { "a", "x" }, { "b", "y" }, { "c", "z" } });
        manager->validate(RenameManager::ValidationTrigger::itemsChanged);
        settle();
        QCOMPARE(marks(), QStringLiteral("0000"));
        QVERIFY(manager->canRunRename());
        const auto byName = [this] {
            QString marked;
            for (const ItemModel &item : list->items()) {
                if (item.isDuplicateAfterChange)
                    marked += item.previousName;
            }
            return marked;
        };

        // b and c now collide with each other, d with the unlisted file e.
        giveNewNames({ { "a", "x" }, { "b", "Q" }, { "c", "q" }, { "d", "E" } });
        QSignalSpy data(list, &ItemListManager::itemsDataChanged);
        manager->validate(RenameManager::ValidationTrigger::rulesChanged);
        if (meanwhile == QStringLiteral("move"))
            list->moveItems({ 3 }, 0); // d, a, b, c
        else if (meanwhile == QStringLiteral("mark"))
            list->updateShownRows({ 0 }, [](ItemModel &item) {
                item.isDuplicateAfterChange = true;
                return true;
            });
        settle();
        QCOMPARE(byName(), meanwhile == QStringLiteral("move") ? QStringLiteral("dbc")
                                                               : QStringLiteral("bcd"));
        QCOMPARE(manager->canRunRename(), false);
        if (meanwhile.isEmpty()) {
            // Only the rows whose mark changed were written.
            QCOMPARE(data.size(), 1);
            QCOMPARE(data.at(0).at(0).toInt(), 1);
            QCOMPARE(data.at(0).at(1).toInt(), 3);
        }

        // Names without a collision: the marks go, and a run is possible.
        giveNewNames({ { "a", "x" }, { "b", "y" }, { "c", "z" }, { "d", "w" } });
        manager->validate(RenameManager::ValidationTrigger::rulesChanged);
        settle();
        QCOMPARE(marks(), QStringLiteral("0000"));
        QVERIFY(manager->canRunRename());
        // A change after the check: the next decision goes by the list as it is.
        giveNewNames({ { "a", "x:" }, { "b", "y" }, { "c", "z" }, { "d", "w" } });
        postToMain(manager, [this] { ProblemCheckSteps::computeCanRunRename(manager, list); });
        QTRY_VERIFY(!manager->canRunRename());
    }

    // Through the manager: what each trigger runs, and the reuse of listings.
    void throughValidate()
    {
        testsupport::TempDir dir;
        dir.makeFile("F/x.txt");
        dir.makeFile("a");
        dir.makeFile("other");
        show(dir, { "F", "F/x.txt", "a" }, { { "F", "G" }, { "a", "OTHER" } });
        manager->validate(RenameManager::ValidationTrigger::itemsChanged);
        QTRY_COMPARE(marks(), QStringLiteral("001"));
        QTRY_COMPARE(list->items().at(0).includedItems.size(), 1);
        QCOMPARE(manager->canRunRename(), false);

        // A change of names reuses the listings: the sentinel stays.
        ProblemChecks::NameSets sets = *manager->existingNameSetsCache();
        sets[dir.path()].insert(QStringLiteral("sentinel"));
        RenameManagerTestAccess::setExistingNameSetsCache(*manager, sets);
        QList<QUuid> ids;
        for (const ItemModel &item : list->items())
            ids.append(item.id);
        QVERIFY(list->setNewNames(ids, { "F", "x.txt", "Sentinel" }));
        manager->validate(RenameManager::ValidationTrigger::rulesChanged);
        QTRY_COMPARE(marks(), QStringLiteral("001"));
        QVERIFY(manager->existingNameSetsCache()->value(dir.path()).contains("sentinel"));
        QTRY_COMPARE(manager->readyPhase(), Ready::none);
        QCOMPARE(manager->canRunRename(), false);

        // Any other trigger lists the folders again.
        QVERIFY(list->setNewNames(ids, { "G", "x.txt", "b" }));
        manager->validate(RenameManager::ValidationTrigger::itemsChanged);
        QTRY_COMPARE(manager->readyPhase(), Ready::none);
        QTRY_VERIFY(!manager->existingNameSetsCache()->value(dir.path()).contains("sentinel"));
        QTRY_COMPARE(marks(), QStringLiteral("000"));
        QCOMPARE(manager->canRunRename(), false); // F still holds x.txt and is renamed

        // Without the always-check option the marks go at once and stay away.
        manager->changeAlwaysCheckProblem(false);
        QCOMPARE(list->items().at(0).includedItems.size(), 0);
        QTRY_COMPARE(manager->canRunRename(), true);
        manager->changeAlwaysCheckProblem(true);
        QTRY_COMPARE(list->items().at(0).includedItems.size(), 1);
        QTRY_COMPARE(manager->canRunRename(), false);
    }

    // A read-only folder below a writable one is found before a run.
    void readOnlySubfolder()
    {
        testsupport::TempDir dir;
        dir.makeFile("w/a");
        dir.makeFile("w/ro/b");
        const QByteArray ro = QFile::encodeName(dir.filePath("w/ro"));
        bool mounted = false;
        if (::geteuid() == 0) {
            mounted = ::mount(ro.constData(), ro.constData(), nullptr, MS_BIND, nullptr) == 0
                && ::mount(
                       nullptr, ro.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr)
                    == 0;
            if (!mounted) {
                ::umount2(ro.constData(), MNT_DETACH);
                QSKIP("runs as root and cannot mount a read-only folder here");
            }
        } else {
            QVERIFY(::chmod(ro.constData(), 0555) == 0);
        }
        auto restore = qScopeGuard([&] {
            if (mounted)
                ::umount2(ro.constData(), MNT_DETACH);
            ::chmod(ro.constData(), 0755);
        });
        show(dir, { "w/a", "w/ro/b" }, { { "a", "a2" }, { "b", "b2" } });
        manager->validate(RenameManager::ValidationTrigger::itemsChanged);
        QTRY_COMPARE(manager->needPermissionUrls(),
            QList<QUrl> { QUrl::fromLocalFile(dir.filePath("w/ro")) });
        QTRY_COMPARE(manager->readyPhase(), Ready::none);
        QCoreApplication::processEvents();
        QCOMPARE(manager->canRunRename(), false);
    }

    void revalidateBeforeRename()
    {
        testsupport::TempDir dir;
        dir.makeFile("a");
        dir.makeFile("b");
        show(dir, { "a" }, { { "a", "c" } });
        manager->validate(RenameManager::ValidationTrigger::itemsChanged);
        QTRY_COMPARE(manager->canRunRename(), true);
        // A file appears where the new name would go; the cached listings do
        // not know it, the check before a run does.
        dir.makeFile("c");
        QFuture<void> done = manager->revalidateBeforeRename();
        QCOMPARE(marks(), QStringLiteral("0"));
        QVERIFY(QTest::qWaitFor([&] { return done.isFinished(); }, 5000));
        QCOMPARE(marks(), QStringLiteral("1"));
        QCOMPARE(manager->readyPhase(), Ready::none);
        // The sheet's last test sees the new mark although canRunRename has
        // not been decided again.
        QCOMPARE(manager->canRunRename(), true);
        QVERIFY(!manager->isReadyToRun());
    }

    // The checks before a run are made on a worker: the folder that holds
    // another listed item gets it, and a list changed while they ran gets
    // its marks by id.
    void revalidateBeforeRenameMarksIncludedItems_data()
    {
        QTest::addColumn<bool>("listChangesMeanwhile");
        QTest::newRow("list unchanged") << false;
        QTest::newRow("list re-ordered meanwhile") << true;
    }
    void revalidateBeforeRenameMarksIncludedItems()
    {
        QFETCH(bool, listChangesMeanwhile);
        testsupport::TempDir dir;
        dir.makeFile("F/x.txt");
        dir.makeFile("a.txt");
        dir.makeFile("taken.txt");
        show(dir, { "F", "F/x.txt", "a.txt" }, { { "F", "G" }, { "a.txt", "taken.txt" } });
        settle();
        QFuture<void> done = manager->revalidateBeforeRename();
        if (listChangesMeanwhile)
            list->moveItems({ 2 }, 0); // a.txt first
        QVERIFY(QTest::qWaitFor([&] { return done.isFinished(); }, 5000));
        QCOMPARE(manager->readyPhase(), Ready::none);
        const auto byName = [this](const QString &name) {
            for (const ItemModel &item : list->items()) {
                if (item.previousName == name)
                    return item;
            }
            return ItemModel();
        };
        QVERIFY(byName(QStringLiteral("a.txt")).isDuplicateAfterChange);
        QVERIFY(!byName(QStringLiteral("F")).isDuplicateAfterChange);
        QCOMPARE(byName(QStringLiteral("F")).includedItems.size(), 1);
        QCOMPARE(byName(QStringLiteral("F")).includedItems.at(0).path, dir.filePath("F/x.txt"));
        QVERIFY(byName(QStringLiteral("x.txt")).includedItems.isEmpty());
        QVERIFY(!manager->isReadyToRun());
    }

    // The final test is made on a worker over the list as it was asked; a
    // list changed before the answer came is tested again as it is then.
    void readyToRunHoldsForTheListAsItIsNow_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("ready");
        QTest::newRow("nothing changes") << "" << true;
        QTest::newRow("the new name becomes empty") << "empty name" << false;
        QTest::newRow("a folder awaits permission") << "permission" << false;
        QTest::newRow("the list is emptied") << "remove all" << false;
    }
    void readyToRunHoldsForTheListAsItIsNow()
    {
        QFETCH(QString, change);
        QFETCH(bool, ready);
        testsupport::TempDir dir;
        dir.makeFile("a");
        show(dir, { "a" }, { { "a", "b" } });
        settle();
        QVERIFY(manager->isReadyToRun());
        QFuture<bool> answer = manager->checkReadyToRun();
        // Before the answer can come back to this thread.
        if (change == QLatin1String("empty name"))
            QVERIFY(list->setNewNames({ list->items().at(0).id }, { QString() }));
        else if (change == QLatin1String("permission"))
            RenameManagerTestAccess::setNeedPermissionUrls(
                *manager, { QUrl::fromLocalFile(dir.path()) });
        else if (change == QLatin1String("remove all"))
            list->removeAllItems();
        QVERIFY(QTest::qWaitFor([&] { return answer.isFinished(); }, 5000));
        QCOMPARE(answer.result(), ready);
        RenameManagerTestAccess::setNeedPermissionUrls(*manager, {});
    }
};

BRISALO_TEST_MAIN(TestProblemCheckSteps)
#include "tst_problemchecksteps.moc"
