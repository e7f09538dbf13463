#include "bindfsmount.h"
#include "engine/itemlistmanager.h"
#include "engine/renamemanager.h"
#include "enginesettle.h"
#include "entrymark.h"
#include "overlaymount.h"
#include "platform/safemove.h"
#include "testsupport.h"
#include "withoutnoreplace.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

using Phase = RenameManager::RenamePhase;

namespace {

// Every file below `root` (folders descended), as relative path → contents.
QMultiHash<QByteArray, QString> contentsBelow(const QString &root)
{
    QMultiHash<QByteArray, QString> found;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        found.insert(testsupport::TempDir::readAll(path), QDir(root).relativeFilePath(path));
    }
    return found;
}

// Every file below `root` as "contents=relative path", sorted.
QStringList filesBelow(const QString &root)
{
    QStringList found;
    const QMultiHash<QByteArray, QString> files = contentsBelow(root);
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        found.append(QString::fromUtf8(it.key()) + u'=' + it.value());
    found.sort();
    return found;
}

// Another program exchanges the name the second pass links "a~" to with
// "decoy", once while it is pending, as soon as that name exists.
std::atomic<bool> exchangePending = false;

void exchangeNewNameOfA(int dirfd, const char *oldName, const char *newName)
{
    if (qstrcmp(oldName, "a~") != 0 || !exchangePending.exchange(false))
        return;
    ::renameat2(dirfd, newName, dirfd, "decoy", RENAME_EXCHANGE);
}

struct Recorder {
    // Each phase entered, with the count at that moment and the highest count
    // published while it lasted (the reset for the next stage comes just
    // before the next phase).
    struct Stage {
        Phase phase;
        double countAtStart = -1;
        double countAtEnd = -1;
    };
    QList<Stage> stages;

    explicit Recorder(RenameManager *manager)
    {
        QObject::connect(manager, &RenameManager::renamePhaseChanged, &context, [this, manager] {
            stages.append({ manager->renamePhase(), manager->currentRenameCount(),
                manager->currentRenameCount() });
        });
        QObject::connect(
            manager, &RenameManager::currentRenameCountChanged, &context, [this, manager] {
                if (!stages.isEmpty())
                    stages.last().countAtEnd
                        = std::max(stages.last().countAtEnd, manager->currentRenameCount());
            });
    }
    QList<Phase> phases() const
    {
        QList<Phase> p;
        for (const Stage &s : stages)
            p.append(s.phase);
        return p;
    }
    QObject context;
};

} // namespace

class TestRenameRun : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::Engine> engine;
    RenameManager *manager = nullptr;
    ItemListManager *list = nullptr;

    // Lists the paths (relative to `dir`) and gives them new names.
    bool show(const testsupport::TempDir &dir, const QStringList &paths,
        const QHash<QString, QString> &newNames)
    {
        QList<ItemModel> items;
        qint64 number = 0;
        for (const ItemModel &item : list->itemsMaster())
            number = std::max(number, item.addedNum);
        for (const QString &p : paths)
            items.append(ItemModel::make(dir.filePath(p), ++number));
        list->appendItems(items);
        settle();
        if (list->items().size() != paths.size())
            return false;
        return rename(newNames);
    }

    bool rename(const QHash<QString, QString> &newNames)
    {
        QList<QUuid> ids;
        QStringList names;
        for (const ItemModel &item : list->items()) {
            ids.append(item.id);
            names.append(newNames.value(item.previousName, item.previousName));
        }
        return list->setNewNames(ids, names);
    }

    RenameRun::Result runRename(const RenameRun::Options &options = quickOptions())
    {
        RenameManager::setRunOptionsForTesting(options);
        QFuture<RenameRun::Result> future = manager->runRename();
        // The run waits for steps on this thread: keep its event loop turning.
        if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20000))
            return { BRZError::unknownError, { QStringLiteral("run did not end") }, {} };
        return future.result();
    }

    static RenameRun::Options quickOptions()
    {
        RenameRun::Options options;
        options.pauseMs = 5;
        return options;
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

    void outcomes_data()
    {
        QTest::addColumn<QStringList>("files"); // made with their own path as content
        QTest::addColumn<QStringList>("shown"); // listed, in this order
        QTest::addColumn<QStringList>("renames"); // "old name=>new name"
        QTest::addColumn<QStringList>("after"); // "original path=>path now"; others stay
        QTest::addColumn<QString>("error"); // the run's error, empty when none

        QTest::newRow("single") << QStringList { "a.txt" } << QStringList { "a.txt" }
                                << QStringList { "a.txt=>b.txt" } << QStringList { "a.txt=>b.txt" }
                                << QString();
        QTest::newRow("swap") << QStringList { "a", "b" } << QStringList { "a", "b" }
                              << QStringList { "a=>b", "b=>a" } << QStringList { "a=>b", "b=>a" }
                              << QString();
        QTest::newRow("three-cycle")
            << QStringList { "a", "b", "c" } << QStringList { "a", "b", "c" }
            << QStringList { "a=>b", "b=>c", "c=>a" } << QStringList { "a=>b", "b=>c", "c=>a" }
            << QString();
        QTest::newRow("chain") << QStringList { "a", "b" } << QStringList { "a", "b" }
                               << QStringList { "a=>b", "b=>c" } << QStringList { "a=>b", "b=>c" }
                               << QString();
        QTest::newRow("case-only")
            << QStringList { "a.txt" } << QStringList { "a.txt" } << QStringList { "a.txt=>A.txt" }
            << QStringList { "a.txt=>A.txt" } << QString();
        QTest::newRow("slash-written-as-colon")
            << QStringList { "a.txt" } << QStringList { "a.txt" }
            << QStringList { "a.txt=>x/y.txt" } << QStringList { "a.txt=>x:y.txt" } << QString();
        QTest::newRow("folder-with-unlisted-contents")
            << QStringList { "D/inner.txt", "f" } << QStringList { "D", "f" }
            << QStringList { "D=>E", "f=>g" } << QStringList { "D/inner.txt=>E/inner.txt", "f=>g" }
            << QString();
        QTest::newRow("unchanged-stays")
            << QStringList { "a", "b" } << QStringList { "a", "b" } << QStringList { "b=>c" }
            << QStringList { "b=>c" } << QString();
        QTest::newRow("temporary-name-taken")
            << QStringList { "a.txt", "b.txt", "b~.txt" } << QStringList { "a.txt", "b.txt" }
            << QStringList { "a.txt=>c.txt", "b.txt=>d.txt" } << QStringList {} << "runRename1";
        QTest::newRow("name-too-long") << QStringList { "a", "b" } << QStringList { "a", "b" }
                                       << QStringList { "a=>z", "b=>" + QString(86, QChar(0x3042)) }
                                       << QStringList {} << "notReadyToRename";
        QTest::newRow("new-names-collide")
            << QStringList { "a", "b" } << QStringList { "a", "b" }
            << QStringList { "a=>c", "b=>c" } << QStringList {} << "notReadyToRename";
    }
    void outcomes()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, renames);
        QFETCH(QStringList, after);
        QFETCH(QString, error);

        testsupport::TempDir dir;
        for (const QString &f : files)
            QVERIFY(!dir.makeFile(f, f.toUtf8()).isEmpty());
        QHash<QString, QString> newNames;
        for (const QString &r : renames)
            newNames.insert(
                r.section(QStringLiteral("=>"), 0, 0), r.section(QStringLiteral("=>"), 1));
        QVERIFY(show(dir, shown, newNames));
        const QList<ItemModel> before = list->items();
        const QList<ItemModel> masterBefore = list->itemsMaster();

        Recorder recorder(manager);
        const RenameRun::Result result = runRename();
        QCOMPARE(result.error ? brzErrorName(*result.error) : QString(), error);
        QVERIFY(result.notRestored.isEmpty());

        // Every original file's content is there exactly once, where expected.
        QHash<QString, QString> expected;
        for (const QString &f : files)
            expected.insert(f, f);
        for (const QString &a : after)
            expected.insert(
                a.section(QStringLiteral("=>"), 0, 0), a.section(QStringLiteral("=>"), 1));
        const QMultiHash<QByteArray, QString> found = contentsBelow(dir.path());
        QCOMPARE(found.size(), files.size());
        for (const QString &f : files) {
            QCOMPARE(found.values(f.toUtf8()).size(), 1);
            QCOMPARE(found.value(f.toUtf8()), expected.value(f));
        }

        if (!error.isEmpty()) {
            QCOMPARE(recorder.phases(), (QList<Phase> { Phase::preRename, Phase::errored }));
            QCOMPARE(manager->latestError(), brzErrorFromName(error));
            // Nothing moved, so the list is as it was.
            QCOMPARE(list->items(), before);
            return;
        }

        QCOMPARE(recorder.phases(),
            (QList<Phase> {
                Phase::preRename, Phase::mainRename, Phase::finalizing, Phase::finished }));
        const qsizetype targets = manager->targetedItems().size();
        QCOMPARE(manager->maximumRenameCount(), double(targets));
        for (int s = 0; s < 3; ++s) {
            QCOMPARE(recorder.stages.at(s).countAtStart, 0.0);
            QCOMPARE(recorder.stages.at(s).countAtEnd, double(targets));
        }

        // Each item keeps its id, its order number and its place in the full
        // list, and now shows the name it was given.
        QCOMPARE(list->itemsMaster().size(), masterBefore.size());
        for (qsizetype i = 0; i < masterBefore.size(); ++i) {
            const ItemModel &old = masterBefore.at(i);
            const ItemModel &now = list->itemsMaster().at(i);
            QCOMPARE(now.id, old.id);
            QCOMPARE(now.addedNum, old.addedNum);
            const ItemModel shownOld = *std::find_if(
                before.cbegin(), before.cend(), [&](const ItemModel &b) { return b.id == old.id; });
            QCOMPARE(now.previousName, shownOld.newName);
            QVERIFY(now.isExists);
            QCOMPARE(list->indexOfItem(old.id) >= 0, true);
        }
    }

    // Adding while a run is under way is refused by the engine: the files
    // sit at their temporary names then, which are gone once it ends.
    void addingDuringRunIsRefused()
    {
        testsupport::TempDir dir;
        QStringList names;
        QHash<QString, QString> newNames;
        for (int i = 0; i < 50; ++i) {
            const QString name = QStringLiteral("f%1.txt").arg(i);
            dir.makeFile(name, name.toUtf8());
            names.append(name);
            newNames.insert(name, QStringLiteral("g%1.txt").arg(i));
        }
        QVERIFY(show(dir, names, newNames));
        QObject context;
        int tried = 0;
        // The second pass waits until the add has ended, so the add sees
        // every file at its temporary name.
        QSemaphore addEnded;
        connect(list, &ItemListManager::addingFinished, &context, [&] { addEnded.release(); });
        connect(manager, &RenameManager::renamePhaseChanged, &context, [&] {
            if (manager->renamePhase() != Phase::mainRename)
                return;
            ++tried;
            QStringList onDisk;
            for (const QString &name : QDir(dir.path()).entryList(QDir::Files))
                onDisk.append(dir.filePath(name));
            list->addItems(onDisk);
        });
        RenameRun::Options options = quickOptions();
        options.beforeMove = [&](RenameExecutor::Pass pass, qsizetype target) {
            if (pass == RenameExecutor::Pass::second && target == 0)
                addEnded.tryAcquire(1, 10000);
        };
        const RenameRun::Result result = runRename(options);
        QVERIFY(!result.error.has_value());
        QCOMPARE(tried, 1);
        QTRY_VERIFY(!list->isAdding());
        QVERIFY(list->lastAddingReport().refusedWhileRenaming);
        QVERIFY(!list->addingReportMessage().isEmpty());
        settle();
        QCOMPARE(list->itemsMaster().size(), names.size());
        for (const ItemModel &item : list->itemsMaster()) {
            QVERIFY2(QFile::exists(item.path), qPrintable(item.path));
            QVERIFY(item.previousName.startsWith(u'g'));
        }
    }

    // A folder and an item inside it listed through a link to the folder:
    // renaming both would leave the item's path pointing nowhere. The run
    // is refused before anything moves.
    void nestingThroughLinkRefused()
    {
        testsupport::TempDir dir;
        dir.makeFile("F/x", "x");
        QVERIFY(QFile::link("F", dir.filePath("L")));
        QVERIFY(show(dir, { "F", "L/x" }, { { "F", "G" }, { "x", "y" } }));
        const QList<ItemModel> before = list->items();

        const RenameRun::Result result = runRename();
        QVERIFY(result.error.has_value());
        QCOMPARE(manager->renamePhase(), Phase::errored);
        QVERIFY(QFile::exists(dir.filePath("F/x")));
        QVERIFY(!QFile::exists(dir.filePath("G")));
        QCOMPARE(list->items(), before);
    }

    // A name taken on disk after the check: the second pass fails, every
    // move is undone and the intruder is left alone.
    void destinationAppearsDuringRun()
    {
        testsupport::TempDir dir;
        dir.makeFile("a", "a");
        dir.makeFile("c", "c");
        QVERIFY(show(dir, { "a", "c" }, { { "a", "b" }, { "c", "d" } }));
        const QList<ItemModel> before = list->items();
        RenameRun::Options options = quickOptions();
        options.beforeMove = [&dir](RenameExecutor::Pass pass, qsizetype target) {
            if (pass != RenameExecutor::Pass::second || target != 1)
                return;
            QFile f(dir.filePath("d"));
            if (f.open(QIODevice::NewOnly))
                f.write("intruder");
        };
        Recorder recorder(manager);
        const RenameRun::Result result = runRename(options);
        QCOMPARE(result.error, std::optional<BRZError>(BRZError::runRename2));
        QVERIFY(result.notRestored.isEmpty());
        QCOMPARE(recorder.phases(),
            (QList<Phase> { Phase::preRename, Phase::mainRename, Phase::errored }));
        QCOMPARE(manager->latestError(), std::optional<BRZError>(BRZError::runRename2));
        const QMultiHash<QByteArray, QString> found = contentsBelow(dir.path());
        QCOMPARE(found.size(), 3);
        QCOMPARE(found.value("a"), QStringLiteral("a"));
        QCOMPARE(found.value("c"), QStringLiteral("c"));
        QCOMPARE(found.value("intruder"), QStringLiteral("d"));
        // The list still matches the disk.
        QCOMPARE(list->items(), before);
    }

    // When the undo itself is blocked, the item that stays under another name
    // is named and shown where it is.
    void undoBlocked()
    {
        testsupport::TempDir dir;
        dir.makeFile("a", "a");
        dir.makeFile("c", "c");
        QVERIFY(show(dir, { "a", "c" }, { { "a", "b" }, { "c", "d" } }));
        const QUuid idA = list->items().at(0).id;
        const qint64 addedA = list->items().at(0).addedNum;
        RenameRun::Options options = quickOptions();
        options.beforeMove = [&dir](RenameExecutor::Pass pass, qsizetype target) {
            if (pass != RenameExecutor::Pass::second || target != 1)
                return;
            for (const char *name : { "d", "a" }) {
                QFile f(dir.filePath(QString::fromLatin1(name)));
                if (f.open(QIODevice::NewOnly))
                    f.write(QByteArray("intruder ") + name);
            }
        };
        const RenameRun::Result result = runRename(options);
        QCOMPARE(result.error, std::optional<BRZError>(BRZError::runRename2));
        QCOMPARE(result.notRestored.size(), 1);
        QVERIFY(result.notRestored.at(0).contains(dir.filePath("a~")));
        // The sheet's message names the move that failed, and why, then it.
        const QStringList details = manager->latestErrorDetails();
        QCOMPARE(details.mid(1), result.notRestored);
        QCOMPARE(details.value(0),
            QStringLiteral("“c~”を“d”に移動できませんでした（フォルダ“%1”）：同じ名前の項目がすでに"
                           "あります")
                .arg(dir.path()));
        QVERIFY(manager->latestErrorMessage().startsWith(brzErrorMessage(BRZError::runRename2)));
        QVERIFY(manager->latestErrorMessage().contains(dir.filePath("a~")));
        const QMultiHash<QByteArray, QString> found = contentsBelow(dir.path());
        QCOMPARE(found.size(), 4);
        QCOMPARE(found.value("a"), QStringLiteral("a~"));
        QCOMPARE(found.value("c"), QStringLiteral("c"));
        QCOMPARE(found.value("intruder a"), QStringLiteral("a"));
        QCOMPARE(found.value("intruder d"), QStringLiteral("d"));
        // The list follows the item to where it is.
        const qsizetype at = list->indexOfItem(idA);
        QVERIFY(at >= 0);
        QCOMPARE(list->items().at(at).url, dir.filePath("a~"));
        QCOMPARE(list->items().at(at).addedNum, addedA);
        QVERIFY(list->items().at(at).isExists);
        QCOMPARE(list->items().at(1 - at).url, dir.filePath("c"));
    }

    // The whole run is checked before anything moves, also with the checks
    // of the list switched off; and the application cannot quit meanwhile.
    void checkedEvenWithoutAlwaysCheck()
    {
        manager->setIsAlwaysCheckProblem(false);
        auto restore = qScopeGuard([this] { manager->setIsAlwaysCheckProblem(true); });
        testsupport::TempDir dir;
        dir.makeFile("a", "a");
        dir.makeFile("b", "b");
        dir.makeFile("taken", "taken");
        QVERIFY(show(dir, { "a", "b" }, { { "a", "taken" }, { "b", "c" } }));
        const RenameRun::Result result = runRename();
        QCOMPARE(result.error, std::optional<BRZError>(BRZError::notReadyToRename));
        const QMultiHash<QByteArray, QString> found = contentsBelow(dir.path());
        QCOMPARE(found.size(), 3);
        QCOMPARE(found.value("a"), QStringLiteral("a"));
        QCOMPARE(found.value("b"), QStringLiteral("b"));
        QCOMPARE(found.value("taken"), QStringLiteral("taken"));
    }

    void noQuitWhileRunning()
    {
        testsupport::TempDir dir;
        dir.makeFile("a", "a");
        QVERIFY(show(dir, { "a" }, { { "a", "b" } }));
        RenameRun::Options slow = quickOptions();
        slow.pauseMs = 100;
        RenameManager::setRunOptionsForTesting(slow);
        QVERIFY(manager->canQuit());
        QFuture<RenameRun::Result> future = manager->runRename();
        QVERIFY(!manager->canQuit());
        QVERIFY(manager->isRunActive());
        // A second run is refused while the first lasts.
        QFuture<RenameRun::Result> second = manager->runRename();
        QVERIFY(second.isFinished());
        QCOMPARE(second.result().error, std::optional<BRZError>(BRZError::unknownError));
        QVERIFY(QTest::qWaitFor([&] { return future.isFinished(); }, 20000));
        QVERIFY(!future.result().error);
        QVERIFY(manager->canQuit());
        QCOMPARE(contentsBelow(dir.path()).value("a"), QStringLiteral("b"));
    }

    void hiddenItemNeverMoves()
    {
        testsupport::TempDir dir;
        dir.makeFile("keep", "keep");
        dir.makeFile("move", "move");
        QVERIFY(show(dir, { "keep", "move" }, {}));
        list->setKeywordFilterText(QStringLiteral("move"));
        list->applyFilters();
        QCOMPARE(list->items().size(), 1);
        QVERIFY(rename({ { "move", "moved" } }));
        const RenameRun::Result result = runRename();
        QVERIFY(!result.error);
        QCOMPARE(manager->targetedItems().size(), 1);
        const QMultiHash<QByteArray, QString> found = contentsBelow(dir.path());
        QCOMPARE(found.value("keep"), QStringLiteral("keep"));
        QCOMPARE(found.value("move"), QStringLiteral("moved"));
    }

    // After a run both lists hold each moved item in its own place, with its
    // id, also when the shown list is a filtered and re-sorted part of the
    // whole; hidden and unchanged items stay as they were.
    void listsAfterRunKeepPlaces()
    {
        testsupport::TempDir dir;
        for (const char *name : { "a1", "b1", "c2", "d1" })
            dir.makeFile(name, name);
        QVERIFY(show(dir, { "a1", "b1", "c2", "d1" }, {}));
        const QList<ItemModel> before = list->itemsMaster();
        list->setKeywordFilterText(QStringLiteral("1"));
        list->applyFilters();
        list->setSortKey(ItemListManager::SortKey::previousName);
        list->setSortOrder(ItemListManager::SortOrder::reverse);
        list->sortItems();
        settle();
        QVERIFY(rename({ { "a1", "x1" }, { "d1", "y1" } }));
        const RenameRun::Result result = runRename();
        QVERIFY(!result.error);
        settle();
        QStringList master;
        for (const ItemModel &item : list->itemsMaster())
            master << item.previousName;
        QCOMPARE(master, (QStringList { "x1", "b1", "c2", "y1" }));
        QStringList shown;
        for (const ItemModel &item : list->items())
            shown << item.previousName;
        QCOMPARE(shown, (QStringList { "y1", "x1", "b1" }));
        for (qsizetype i = 0; i < before.size(); ++i) {
            const ItemModel &now = list->itemsMaster().at(i);
            QCOMPARE(now.id, before.at(i).id);
            QCOMPARE(now.addedNum, before.at(i).addedNum);
            QCOMPARE(now.path, dir.filePath(master.at(i)));
            QVERIFY(now.isExists);
            const std::optional<ItemModel> shownItem = list->itemWithId(now.id);
            if (shownItem)
                QCOMPARE(*shownItem, now);
        }
        QCOMPARE(list->itemsMaster().at(2), before.at(2));
    }

    // Within a stage the count moves at most every interval, by the clock of
    // the thread that shows it, and the stage still ends on its total, even
    // when its last move comes just after a count: the run never waits for
    // the clock.
    void progressCountsKeepTheirInterval()
    {
        testsupport::TempDir dir;
        QStringList names;
        QHash<QString, QString> newNames;
        for (int i = 0; i < 10; ++i) {
            const QString name = QStringLiteral("f%1").arg(i);
            dir.makeFile(name, name.toUtf8());
            names.append(name);
            newNames.insert(name, name + QStringLiteral("-new"));
        }
        QVERIFY(show(dir, names, newNames));

        struct Count {
            qint64 at;
            double count;
        };
        QList<Count> counts;
        QElapsedTimer clock;
        clock.start();
        QObject context;
        connect(manager, &RenameManager::currentRenameCountChanged, &context, [&] {
            counts.append({ clock.nsecsElapsed(), manager->currentRenameCount() });
        });
        RenameRun::Options options = quickOptions();
        options.progressIntervalMs = 100;
        // A slow disk: each move takes a while, so a stage spans several
        // intervals and its last move often lands just after a count.
        options.beforeMove = [](RenameExecutor::Pass, qsizetype) { QThread::msleep(30); };
        const RenameRun::Result result = runRename(options);
        QVERIFY(!result.error);
        QCOMPARE(manager->renamePhase(), Phase::finished);

        // The stages, each from its reset to 0 (the first stage starts at 0
        // already) to its total.
        QList<QList<Count>> stages { QList<Count>() };
        for (const Count &c : std::as_const(counts)) {
            if (c.count == 0 && !stages.last().isEmpty())
                stages.append(QList<Count>());
            stages.last().append(c);
        }
        QCOMPARE(stages.size(), 3);
        // The total of a stage goes out at once; every count before it
        // keeps the interval.
        for (const QList<Count> &stage : std::as_const(stages)) {
            QCOMPARE(stage.last().count, 10.0);
            for (qsizetype i = 1; i + 1 < stage.size(); ++i)
                QVERIFY2(stage.at(i).at - stage.at(i - 1).at >= 100 * 1000000,
                    qPrintable(QStringLiteral("%1 then %2 after %3 ms")
                                   .arg(stage.at(i - 1).count)
                                   .arg(stage.at(i).count)
                                   .arg((stage.at(i).at - stage.at(i - 1).at) / 1e6)));
        }
        // The moves took long enough for counts between reset and total.
        QVERIFY(stages.at(0).size() > 2);
        QVERIFY(stages.at(1).size() > 2);
    }

    // Another program changes what the user listed after the final check:
    // before the run begins, or between the first and the second move of
    // the first pass. Nothing that was not listed is renamed, the run stops
    // with every move undone and names what changed; an entry that only
    // went away and came back is still the one listed, and the run goes on.
    void listedEntryChanged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("at"); // 0: before the run begins; 1: before move 2
        QTest::addColumn<int>("error"); // -1: the run completes
        QTest::addColumn<QString>("changed"); // what the error names
        QTest::addColumn<QStringList>("after"); // "contents=path" of every file

        const QStringList untouched { "S/a=S.moved/a", "S/b=S.moved/b", "T/a=T/a", "T/b=T/b" };
        QTest::newRow("folder swapped for a link, before the run")
            << "folderToLink" << 0 << int(BRZError::notReadyToRename) << "S" << untouched;
        QTest::newRow("folder swapped for a link, during the first pass")
            << "folderToLink" << 1 << int(BRZError::runRename2) << "S" << untouched;
        const QStringList fileKept { "S/a=S/a", "hi=S/b/inner", "T/a=T/a", "T/b=T/b" };
        QTest::newRow("file replaced by a folder, before the run")
            << "fileToFolder" << 0 << int(BRZError::runRename1) << "S/b" << fileKept;
        QTest::newRow("file replaced by a folder, during the first pass")
            << "fileToFolder" << 1 << int(BRZError::runRename1) << "S/b" << fileKept;
        const QStringList renamed { "S/a=S/x", "S/b=S/y", "T/a=T/a", "T/b=T/b" };
        QTest::newRow("folder renamed away and back, before the run")
            << "folderAwayAndBack" << 0 << -1 << "" << renamed;
        QTest::newRow("folder renamed away and back, during the first pass")
            << "folderAwayAndBack" << 1 << -1 << "" << renamed;
    }

    void listedEntryChanged()
    {
        QFETCH(QString, change);
        QFETCH(int, at);
        QFETCH(int, error);
        QFETCH(QString, changed);
        QFETCH(QStringList, after);
        testsupport::TempDir dir;
        for (const char *path : { "S/a", "S/b", "T/a", "T/b" })
            dir.makeFile(QString::fromLatin1(path), path);
        QVERIFY(show(dir, { "S/a", "S/b" }, { { "a", "x" }, { "b", "y" } }));
        QList<ItemModel> before = list->items();

        // The run sheet's final check, answered.
        QFuture<bool> ready = manager->checkReadyToRun();
        QVERIFY(QTest::qWaitFor([&] { return ready.isFinished(); }, 10000));
        QVERIFY(ready.result());

        // Called on the run's worker: the outcome is looked at here.
        std::atomic<int> intruded = 0;
        const auto intrude = [&dir, change, &intruded] {
            bool done = false;
            if (change == QLatin1String("folderToLink")) {
                done = QFile::rename(dir.filePath("S"), dir.filePath("S.moved"))
                    && QFile::link(dir.filePath("T"), dir.filePath("S"));
            } else if (change == QLatin1String("fileToFolder")) {
                done = QFile::remove(dir.filePath("S/b"))
                    && !dir.makeFile("S/b/inner", "hi").isEmpty();
            } else {
                done = QFile::rename(dir.filePath("S"), dir.filePath("S2"))
                    && QFile::rename(dir.filePath("S2"), dir.filePath("S"));
            }
            intruded = done ? 1 : -1;
        };
        RenameRun::Options options = quickOptions();
        if (at == 0) {
            options.beforeStart = intrude;
        } else {
            options.beforeMove = [&](RenameExecutor::Pass pass, qsizetype target) {
                if (pass == RenameExecutor::Pass::first && target == 1)
                    intrude();
            };
        }
        const RenameRun::Result result = runRename(options);
        QCOMPARE(intruded.load(), 1);

        after.sort();
        QCOMPARE(filesBelow(dir.path()), after);
        if (error < 0) {
            QVERIFY2(!result.error, qPrintable(manager->latestErrorMessage()));
            QCOMPARE(manager->renamePhase(), Phase::finished);
            return;
        }
        QCOMPARE(result.error, std::optional<BRZError>(BRZError(error)));
        QCOMPARE(manager->renamePhase(), Phase::errored);
        if (change == QLatin1String("fileToFolder")) {
            // The listed file is gone: the report says what its name holds
            // now, and its item is shown as not found.
            QCOMPARE(result.notRestored,
                QStringList {
                    QStringLiteral("“%1”にあるのはフォルダで、登録した項目ではありません。"
                                   "その項目が現在どこにあるかは不明です")
                        .arg(dir.filePath("S/b")) });
            for (ItemModel &item : before)
                item.isExists = item.isExists && item.url != dir.filePath("S/b");
        } else {
            QVERIFY(result.notRestored.isEmpty());
        }
        QCOMPARE(result.changedEntry, dir.filePath(changed));
        QVERIFY2(manager->latestErrorMessage().contains(u'“' + dir.filePath(changed) + u'”'),
            qPrintable(manager->latestErrorMessage()));
        // Nothing was moved for good: the list still shows what was listed
        // (what is still there).
        QCOMPARE(list->items(), before);
    }

    // Coming back to the application while a run moves the files: the
    // existence refresh would look at the items' old paths while the files
    // sit at their temporary names, and mark the renamed items missing when
    // its answer came after the run. The run ends with its own checks.
    void activationDuringRun()
    {
        testsupport::TempDir dir;
        dir.makeFile("a", "a");
        dir.makeFile("b", "b");
        QVERIFY(show(dir, { "a", "b" }, { { "a", "x" }, { "b", "y" } }));
        // Every worker of the shared pool is held until the run has ended, so
        // a refresh asked for during it can only look at the disk afterwards.
        QThreadPool *pool = QThreadPool::globalInstance();
        const int workers = pool->maxThreadCount();
        QSemaphore started;
        QSemaphore held;
        auto release = qScopeGuard([&] { held.release(workers); });
        for (int i = 0; i < workers; ++i) {
            pool->start([&] {
                started.release();
                held.acquire();
            });
        }
        QVERIFY(started.tryAcquire(workers, 10000));

        RenameRun::Options options = quickOptions();
        options.beforeMove = [this](RenameExecutor::Pass pass, qsizetype target) {
            if (pass != RenameExecutor::Pass::second || target != 0)
                return;
            QMetaObject::invokeMethod(
                manager,
                [this] { manager->validate(RenameManager::ValidationTrigger::appBecameActive); },
                Qt::BlockingQueuedConnection);
        };
        const RenameRun::Result result = runRename(options);
        QVERIFY(!result.error);
        release.dismiss();
        held.release(workers);
        QVERIFY(QTest::qWaitFor([&] { return pool->activeThreadCount() == 0; }, 10000));
        settle();

        QCOMPARE(list->items().size(), 2);
        for (const ItemModel &item : list->items()) {
            QVERIFY2(item.previousName == u"x" || item.previousName == u"y",
                qPrintable(item.previousName));
            QVERIFY2(item.isExists, qPrintable(item.path));
        }
    }

    // A refresh that looked at an item's old path lands after the item was
    // rebuilt at a new one (same id): the answer is about another entry.
    void refreshAppliesToTheSamePathOnly()
    {
        testsupport::TempDir dir;
        dir.makeFile("a", "a");
        QVERIFY(show(dir, { "a" }, {}));
        const ItemModel old = list->items().at(0);
        QVERIFY(QFile::rename(dir.filePath("a"), dir.filePath("x")));

        QFuture<void> refresh = list->refreshExistence();
        // Before its answer can be applied (that needs this thread), the item
        // is rebuilt at its new path, as a run does.
        ItemModel rebuilt = ItemModel::make(dir.filePath("x"), old.addedNum);
        rebuilt.id = old.id;
        list->replaceItems({ { 0, 0, rebuilt } });
        QVERIFY(QTest::qWaitFor([&] { return refresh.isFinished(); }, 10000));
        settle();

        QCOMPARE(list->items().at(0).path, dir.filePath("x"));
        QVERIFY(list->items().at(0).isExists);
    }

    // Another program changes the names of listed files while the run moves
    // them; the run stops. Afterwards every item of the list either stands
    // at a path that holds its own file (the file it was listed for) or is
    // shown as not found; no file nobody listed was moved; each line of the
    // report is literally true.
    void listAfterIntrusionTellsTheTruth_data()
    {
        QTest::addColumn<QString>("intrusion");
        QTest::addColumn<int>("error");
        QTest::addColumn<QStringList>("after"); // "first name=names now"
        QTest::addColumn<QStringList>("notFound"); // items shown as not found
        QTest::addColumn<QStringList>("notRestored"); // %1: the folder

        QTest::newRow("two temporary names exchanged in the second pass")
            << "exchangeTemporary" << int(BRZError::runRename2)
            << QStringList { "p0=p0", "p1=p1", "p2=p3~", "p3=p2~" } << QStringList { "p2", "p3" }
            << QStringList { "“%1/p2”を元に戻せませんでした：あるはずの“%1/p2~”にあるのは別の"
                             "ファイルです。現在どこにあるかは不明です",
                   "“%1/p3”を元に戻せませんでした：あるはずの“%1/p3~”にあるのは別のファイルです。"
                   "現在どこにあるかは不明です" };
        QTest::newRow("a temporary name replaced by a hard link to another file")
            << "hardLinkTemporary" << int(BRZError::runRename2)
            << QStringList { "p0=p0", "p1=", "p2=p2", "p3=p1~,p3" } << QStringList { "p1" }
            << QStringList { "“%1/p1”を元に戻せませんでした：あるはずの“%1/p1~”にあるのは別の"
                             "ファイルです。現在どこにあるかは不明です" };
        QTest::newRow("a moved and an unmoved entry exchanged in the first pass")
            << "exchangeMovedAndUnmoved" << int(BRZError::runRename1)
            << QStringList { "p0=p3", "p1=p1", "p2=p2", "p3=p0~" } << QStringList { "p0", "p3" }
            << QStringList { "“%1/p0”を元に戻せませんでした：あるはずの“%1/p0~”にあるのは別の"
                             "ファイルです。現在どこにあるかは不明です",
                   "“%1/p3”にあるのは別のファイルで、登録した項目ではありません。その項目が現在"
                   "どこにあるかは不明です" };
    }

    void listAfterIntrusionTellsTheTruth()
    {
        QFETCH(QString, intrusion);
        QFETCH(int, error);
        QFETCH(QStringList, after);
        QFETCH(QStringList, notFound);
        QFETCH(QStringList, notRestored);
        testsupport::TempDir dir;
        const QStringList names { "p0", "p1", "p2", "p3" };
        QHash<QString, ino_t> inodes;
        for (const QString &name : names) {
            dir.makeFile(name, name.toUtf8());
            struct stat st;
            QCOMPARE(::lstat(QFile::encodeName(dir.filePath(name)).constData(), &st), 0);
            inodes.insert(name, st.st_ino);
        }
        QVERIFY(
            show(dir, names, { { "p0", "q0" }, { "p1", "q1" }, { "p2", "q2" }, { "p3", "q3" } }));
        QHash<QUuid, QString> listedAs;
        for (const ItemModel &item : list->items())
            listedAs.insert(item.id, item.previousName);
        QFuture<bool> ready = manager->checkReadyToRun();
        QVERIFY(QTest::qWaitFor([&] { return ready.isFinished(); }, 10000));
        QVERIFY(ready.result());

        const auto path = [&dir](const char *name) {
            return QFile::encodeName(dir.filePath(QString::fromLatin1(name)));
        };
        const auto exchange = [&path](const char *a, const char *b) {
            return ::renameat2(AT_FDCWD, path(a).constData(), AT_FDCWD, path(b).constData(),
                       RENAME_EXCHANGE)
                == 0;
        };
        std::atomic<int> intruded = 0;
        RenameRun::Options options = quickOptions();
        options.beforeMove = [&](RenameExecutor::Pass pass, qsizetype target) {
            bool done = false;
            if (intrusion == u"exchangeTemporary" && pass == RenameExecutor::Pass::second
                && target == 2) {
                done = exchange("p2~", "p3~");
            } else if (intrusion == u"hardLinkTemporary" && pass == RenameExecutor::Pass::second
                && target == 1) {
                done = ::unlink(path("p1~").constData()) == 0
                    && ::link(path("p3~").constData(), path("p1~").constData()) == 0;
            } else if (intrusion == u"exchangeMovedAndUnmoved"
                && pass == RenameExecutor::Pass::first && target == 2) {
                done = exchange("p0~", "p3");
            } else {
                return;
            }
            intruded = done ? 1 : -1;
        };
        const RenameRun::Result result = runRename(options);
        QCOMPARE(intruded.load(), 1);
        QCOMPARE(result.error, std::optional<BRZError>(BRZError(error)));

        // Where each listed file is now, by its inode.
        QHash<ino_t, QStringList> namesOf;
        for (const QString &name :
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            struct stat st;
            QCOMPARE(::lstat(QFile::encodeName(dir.filePath(name)).constData(), &st), 0);
            namesOf[st.st_ino].append(name);
        }
        QStringList found;
        for (const QString &name : names) {
            QStringList now = namesOf.value(inodes.value(name));
            now.sort();
            found.append(name + u'=' + now.join(u','));
        }
        QCOMPARE(found, after);

        QStringList shownNotFound;
        for (const ItemModel &item : list->items()) {
            if (!item.isExists) {
                shownNotFound.append(listedAs.value(item.id));
                continue;
            }
            // An item shown as existing stands at a path holding its own file.
            struct stat st;
            QCOMPARE(::lstat(QFile::encodeName(item.url).constData(), &st), 0);
            const auto own = std::find_if(
                inodes.cbegin(), inodes.cend(), [&](ino_t ino) { return ino == st.st_ino; });
            QVERIFY2(own != inodes.cend(), qPrintable(item.url));
            QCOMPARE(listedAs.value(item.id), own.key());
        }
        shownNotFound.sort();
        QCOMPARE(shownNotFound, notFound);

        for (QString &line : notRestored)
            line = line.arg(dir.path());
        QCOMPARE(result.notRestored, notRestored);
    }

    // What the user listed changes after the names are shown and before the
    // final check: a listed folder swapped for a link to another folder, a
    // listed file replaced by a folder. The final check stops the run before
    // anything moves and names the path and what it became. A file replaced
    // by another file is what its path names, and is renamed.
    void changedSinceAdded_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("details"); // %1 the folder; empty: the run goes ahead
        QTest::addColumn<QStringList>("after"); // "contents=path" of every file

        QTest::newRow("folder swapped for a link to another folder")
            << "folderToLink"
            << "“%1/S”は、項目を追加したフォルダを指さなくなっています：現在は別のフォルダへの"
               "シンボリックリンクです"
            << QStringList { "S/a=S.moved/a", "S/b=S.moved/b", "T/a=T/a", "T/b=T/b" };
        QTest::newRow("file replaced by a folder")
            << "fileToFolder"
            << "“%1/S/b”は追加したときはファイルでしたが、現在はフォルダです"
            << QStringList { "S/a=S/a", "hi=S/b/inner", "T/a=T/a", "T/b=T/b" };
        QTest::newRow("file replaced by another file")
            << "fileToFile" << QString()
            << QStringList { "S/a=S/x", "new b=S/y", "T/a=T/a", "T/b=T/b" };
    }

    void changedSinceAdded()
    {
        QFETCH(QString, change);
        QFETCH(QString, details);
        QFETCH(QStringList, after);
        testsupport::TempDir dir;
        for (const char *path : { "S/a", "S/b", "T/a", "T/b" })
            dir.makeFile(QString::fromLatin1(path), path);
        QVERIFY(show(dir, { "S/a", "S/b" }, { { "a", "x" }, { "b", "y" } }));

        if (change == u"folderToLink") {
            QVERIFY(QFile::rename(dir.filePath("S"), dir.filePath("S.moved")));
            QVERIFY(QFile::link(dir.filePath("T"), dir.filePath("S")));
        } else {
            QVERIFY(QFile::remove(dir.filePath("S/b")));
            if (change == u"fileToFolder")
                QVERIFY(!dir.makeFile("S/b/inner", "hi").isEmpty());
            else
                QVERIFY(!dir.makeFile("S/b", "new b").isEmpty());
        }

        // The run sheet's steps: the final check, then the run or the report.
        QFuture<bool> ready = manager->checkReadyToRun();
        QVERIFY(QTest::qWaitFor([&] { return ready.isFinished(); }, 10000));
        if (details.isEmpty()) {
            QVERIFY(ready.result());
            const RenameRun::Result result = runRename();
            QVERIFY2(!result.error, qPrintable(manager->latestErrorMessage()));
        } else {
            QVERIFY(!ready.result());
            manager->reportNotReadyToRename();
            QCOMPARE(manager->latestError(), std::optional<BRZError>(BRZError::notReadyToRename));
            QCOMPARE(manager->latestErrorDetails(), QStringList { details.arg(dir.path()) });

            // A run started without the sheet makes the same look first, and
            // its error names the same path as its details.
            manager->returnToConfirm();
            const RenameRun::Result result = runRename();
            QCOMPARE(result.error, std::optional<BRZError>(BRZError::notReadyToRename));
            QCOMPARE(result.changedEntry,
                dir.filePath(
                    change == u"folderToLink" ? QStringLiteral("S") : QStringLiteral("S/b")));
            QCOMPARE(manager->latestErrorDetails(), QStringList { details.arg(dir.path()) });
        }
        after.sort();
        QCOMPARE(filesBelow(dir.path()), after);
    }

    // On an overlay mount, as containers and live systems run on: the first
    // change of a lower-layer file or folder copies it up into the upper
    // layer with a new birth time. Files and folders of the lower layer are
    // renamed as on any other file system, also in a folder written to after
    // the add, and a failed run's undo puts every copied-up file back.
    void onOverlay_data()
    {
        QTest::addColumn<QByteArray>("options"); // of the mount
        QTest::addColumn<QStringList>("lower"); // files of the lower layer
        QTest::addColumn<QStringList>("upper"); // files made once mounted
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<bool>("writeAfterAdd"); // a new file in S after the add
        QTest::addColumn<bool>("blockLastMove"); // another program takes S/z first
        QTest::addColumn<int>("error"); // -1: the run completes
        QTest::addColumn<QStringList>("after"); // "contents=path" of every file

        const QStringList files { "S/a", "S/c" };
        const QStringList folders { "S/a/inner", "S/c/inner" };
        // (redirect_dir is given either way: the kernel's own default
        // differs between machines.)
        const QByteArray off = "redirect_dir=off";
        QTest::newRow("lower files") << off << files << QStringList() << files << false << false
                                     << -1 << QStringList { "S/a=S/x", "S/c=S/z" };
        QTest::newRow("lower folders, redirect_dir on (as by the kernel's default)")
            << QByteArray("redirect_dir=on") << folders << QStringList() << files << false << false
            << -1 << QStringList { "S/a/inner=S/x/inner", "S/c/inner=S/z/inner" };
        QTest::newRow("lower folders, redirect_dir off: refused before any move")
            << off << folders << QStringList() << files << false << false
            << int(BRZError::notReadyToRename)
            << QStringList { "S/a/inner=S/a/inner", "S/c/inner=S/c/inner" };
        QTest::newRow("folders made in the upper layer, redirect_dir off")
            << off << QStringList { "S/keep" } << folders << files << false << false << -1
            << QStringList { "S/a/inner=S/x/inner", "S/c/inner=S/z/inner", "S/keep=S/keep" };
        QTest::newRow("lower folder written to after the add")
            << off << files << QStringList() << files << true << false << -1
            << QStringList { "S/a=S/x", "S/c=S/z", "new=S/new" };
        QTest::newRow("undo after a copy-up")
            << off << files << QStringList() << files << false << true << int(BRZError::runRename2)
            << QStringList { "S/a=S/a", "S/c=S/c", "taken=S/z" };
    }

    void onOverlay()
    {
        QFETCH(QByteArray, options);
        QFETCH(QStringList, lower);
        QFETCH(QStringList, upper);
        QFETCH(QStringList, listed);
        QFETCH(bool, writeAfterAdd);
        QFETCH(bool, blockLastMove);
        QFETCH(int, error);
        QFETCH(QStringList, after);
        const testsupport::OverlayMount overlay(
            [&lower](const QString &root) {
                for (const QString &path : lower)
                    testsupport::TempDir::makeFileAt(root + u'/' + path, path.toUtf8());
            },
            options);
        if (!overlay.isMounted())
            QSKIP(qPrintable(overlay.why()));
        for (const QString &path : upper)
            QVERIFY(
                !testsupport::TempDir::makeFileAt(overlay.filePath(path), path.toUtf8()).isEmpty());
        QList<ItemModel> items;
        for (const QString &path : listed)
            items.append(ItemModel::make(overlay.filePath(path), items.size() + 1));
        list->appendItems(items);
        settle();
        QCOMPARE(list->items().size(), listed.size());
        QVERIFY(rename({ { "a", "x" }, { "c", "z" } }));
        if (writeAfterAdd)
            QVERIFY(!testsupport::TempDir::makeFileAt(overlay.filePath("S/new"), "new").isEmpty());

        QFuture<bool> ready = manager->checkReadyToRun();
        QVERIFY(QTest::qWaitFor([&] { return ready.isFinished(); }, 10000));
        QVERIFY2(ready.result(), qPrintable(manager->latestErrorMessage()));
        RenameRun::Options run = quickOptions();
        run.beforeMove = [&](RenameExecutor::Pass pass, qsizetype target) {
            if (blockLastMove && pass == RenameExecutor::Pass::second && target == 1)
                testsupport::TempDir::makeFileAt(overlay.filePath("S/z"), "taken");
        };
        const RenameRun::Result result = runRename(run);
        if (!upper.isEmpty() && result.error == std::optional(BRZError::runRename1)) {
            // An overlay that cannot mark its upper layer's folders (in a
            // user namespace, without trusted attributes) renames none made
            // there beside a lower layer's entries: the run's first move in
            // the folder is refused, and nothing else moves.
            QCOMPARE(manager->latestErrorDetails(),
                QStringList { QStringLiteral("“%1”はフォルダで、このファイルシステムでは、この名前"
                                             "の変更ができません。何も移動していません")
                                  .arg(overlay.filePath(listed.first())) });
            const QStringList untouched { "S/a/inner=S/a/inner", "S/c/inner=S/c/inner",
                "S/keep=S/keep" };
            QCOMPARE(filesBelow(overlay.merged()), untouched);
            QSKIP("this overlay cannot mark folders of its upper layer: they are refused");
        }
        if (error < 0) {
            QVERIFY2(!result.error, qPrintable(manager->latestErrorMessage()));
        } else {
            QCOMPARE(result.error, std::optional<BRZError>(BRZError(error)));
            QCOMPARE(result.notRestored, QStringList());
        }
        if (error == int(BRZError::notReadyToRename)) {
            QStringList lines;
            for (const QString &path : listed) {
                lines.append(QStringLiteral(
                    "“%1”はオーバーレイ（overlay）上のフォルダで、このマウントでは下のレイヤーに"
                    "あるフォルダの名前を変更できないため（redirect_"
                    "dirが無効）、何も移動していません")
                                 .arg(overlay.filePath(path)));
            }
            QCOMPARE(manager->latestErrorDetails(), lines);
        }

        after.sort();
        QCOMPARE(filesBelow(overlay.merged()), after);
        // The list shows every item where it is.
        for (const ItemModel &item : list->items())
            QVERIFY2(item.isExists && QFileInfo::exists(item.url), qPrintable(item.url));
    }

    // An entry marked immutable or append-only gives no name up: seen by
    // the final check, it is refused there with a line that names it;
    // marked after it, the run stops at it, undoes every move, and says
    // why.
    void markedEntryIsRefused_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<bool>("afterCheck");
        QTest::addColumn<QString>("line");
        const QString refused
            = "“%1/b”は%2に設定されています。名前を変更できないため、何も移動していません";
        QTest::newRow("immutable")
            << int(FS_IMMUTABLE_FL) << false << refused.arg("%1", "変更不可（immutable）");
        QTest::newRow("append-only")
            << int(FS_APPEND_FL) << false << refused.arg("%1", "追記のみ（append-only）");
        QTest::newRow("immutable after the final check")
            << int(FS_IMMUTABLE_FL) << true
            << "“b”を“b~”に移動できませんでした（フォルダ“%1”）：“%1/b”は変更不可（immutable）に"
               "設定されています";
    }

    void markedEntryIsRefused()
    {
        QFETCH(int, flag);
        QFETCH(bool, afterCheck);
        QFETCH(QString, line);
        testsupport::TempDir dir;
        dir.makeFile("a", "a");
        dir.makeFile("b", "b");
        QVERIFY(show(dir, { "a", "b" }, { { "a", "x" }, { "b", "y" } }));
        const QStringList before = filesBelow(dir.path());
        std::unique_ptr<testsupport::EntryMark> mark;
        const auto markB
            = [&] { mark = std::make_unique<testsupport::EntryMark>(dir.filePath("b"), flag); };
        if (!afterCheck) {
            markB();
            if (!mark->isSet())
                QSKIP("marking a file needs root and a file system that keeps the mark");
        }
        QFuture<bool> ready = manager->checkReadyToRun();
        QVERIFY(QTest::qWaitFor([&] { return ready.isFinished(); }, 10000));
        if (!afterCheck) {
            QVERIFY(!ready.result());
            manager->reportNotReadyToRename();
            QCOMPARE(manager->latestError(), std::optional(BRZError::notReadyToRename));
            QCOMPARE(manager->latestErrorDetails(), QStringList { line.arg(dir.path()) });

            // A run started without the sheet makes the same look first, and
            // its error names the entry its line names.
            manager->returnToConfirm();
            const RenameRun::Result result = runRename();
            QCOMPARE(result.error, std::optional(BRZError::notReadyToRename));
            QCOMPARE(result.changedEntry, dir.filePath("b"));
            QCOMPARE(manager->latestErrorDetails(), QStringList { line.arg(dir.path()) });
        } else {
            QVERIFY(ready.result());
            RenameRun::Options run = quickOptions();
            run.beforeStart = markB;
            const RenameRun::Result result = runRename(run);
            if (!mark->isSet())
                QSKIP("marking a file needs root and a file system that keeps the mark");
            QCOMPARE(result.error, std::optional(BRZError::runRename1));
            QCOMPARE(manager->latestErrorDetails(), QStringList { line.arg(dir.path()) });
        }
        QCOMPARE(filesBelow(dir.path()), before);
    }

    // A real FUSE mount (bindfs) refuses the no-replace rename, also where
    // it refuses every removal (--delete-deny). A listed folder there is the
    // run's first move in it and is refused: the run stops before anything
    // else moves, with one line for the folder, and leaves no folder of its
    // own. Files alone there are renamed by link.
    void onFuse_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("withFolder");
        QTest::newRow("a folder and files") << QStringList() << true;
        QTest::newRow("a folder and files, removals denied")
            << QStringList { "--delete-deny" } << true;
        QTest::newRow("files only") << QStringList() << false;
    }

    void onFuse()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, withFolder);
        testsupport::TempDir dir;
        dir.makeFile("src/f", "f");
        dir.makeFile("src/g", "g");
        if (withFolder)
            dir.makeFile("src/S/inner", "inner");
        dir.makeDir("mnt");
        const QString src = dir.filePath("src");
        const QString mnt = dir.filePath("mnt");
        const testsupport::BindfsMount mount(src, mnt, options);
        if (!mount.isMounted())
            QSKIP(qPrintable(mount.why()));
        QVERIFY(QFileInfo::exists(mnt + "/f"));
        QStringList listed { "mnt/f", "mnt/g" };
        if (withFolder)
            listed.append("mnt/S");
        QVERIFY(show(dir, listed, { { "f", "f2" }, { "g", "g2" }, { "S", "T" } }));
        const QStringList before = filesBelow(src);

        const RenameRun::Result result = runRename();
        QCOMPARE(
            QDir(src).entryList({ ".brisalo-*" }, QDir::AllEntries | QDir::Hidden), QStringList());
        if (!withFolder) {
            QVERIFY2(!result.error, qPrintable(manager->latestErrorDetails().join('\n')));
            QCOMPARE(filesBelow(src), (QStringList { "f=f2", "g=g2" }));
            return;
        }
        QCOMPARE(result.error, std::optional(BRZError::runRename1));
        QCOMPARE(manager->latestErrorDetails(),
            QStringList { QString("フォルダ“%1”の中のフォルダは名前を変更できません：このファイル"
                                  "システムでは、フォルダの名前を既存の項目を置き換えずに変更する"
                                  "ことができません。何も移動していません")
                              .arg(mnt) });
        QCOMPARE(filesBelow(src), before);
    }

    // A FUSE mount (bindfs) shows no marks: a file marked immutable or
    // append-only beneath it, or its folder marked so, is seen by nothing
    // before the run. The run's move stops there with nothing left moved,
    // and the line is said of that file, never of the whole file system,
    // which gives other files second names.
    void markHiddenBeneathFuse_data()
    {
        QTest::addColumn<QString>("marked"); // beneath the mount: "a", "b" or "." (the folder)
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("line"); // %1 the mount
        const QString refused
            = "“%1/a”は名前を変更できません：このファイルシステムでは、既存の項目を置き換えずに"
              "名前を変更することができず、このファイルに2つ目の名前を付けることも許可されません"
              "でした。何も移動していません";
        QTest::newRow("the first file, immutable") << "a" << int(FS_IMMUTABLE_FL) << refused;
        QTest::newRow("the first file, append-only") << "a" << int(FS_APPEND_FL) << refused;
        QTest::newRow("the folder, immutable") << "." << int(FS_IMMUTABLE_FL) << refused;
        // "a" was given a second name first: the file system gives them.
        QTest::newRow("the second file, immutable")
            << "b" << int(FS_IMMUTABLE_FL)
            << "“b”を“b~”に移動できませんでした（フォルダ“%1”）：このファイルシステムでは、既存の"
               "項目を置き換えずに名前を変更することができず、このファイルに2つ目の名前を付ける"
               "ことも許可されませんでした";
    }

    void markHiddenBeneathFuse()
    {
        QFETCH(QString, marked);
        QFETCH(int, flag);
        QFETCH(QString, line);
        testsupport::TempDir dir;
        dir.makeFile("src/a", "a");
        dir.makeFile("src/b", "b");
        dir.makeDir("mnt");
        const QString src = dir.filePath("src");
        const QString mnt = dir.filePath("mnt");
        const testsupport::BindfsMount mount(src, mnt);
        if (!mount.isMounted())
            QSKIP(qPrintable(mount.why()));
        QVERIFY(QFileInfo::exists(mnt + "/a"));
        QVERIFY(show(dir, { "mnt/a", "mnt/b" }, { { "a", "x" }, { "b", "y" } }));
        const QStringList before = filesBelow(src);
        // (Cleared before the mount goes, so the temporary folder can be
        // removed.)
        testsupport::EntryMark mark(marked == "." ? src : src + "/" + marked, flag);
        if (!mark.isSet())
            QSKIP("marking an entry needs root and a file system that keeps the mark");

        const RenameRun::Result result = runRename();
        QCOMPARE(result.error, std::optional(BRZError::runRename1));
        QCOMPARE(manager->latestErrorDetails(), QStringList { line.arg(mnt) });
        mark.clear();
        QCOMPARE(filesBelow(src), before);
        QCOMPARE(
            QDir(src).entryList({ ".brisalo-*" }, QDir::AllEntries | QDir::Hidden), QStringList());
    }

    // On a file system without the no-replace rename, another program
    // exchanges the new name the second pass gives "a" with a file of its
    // own as soon as it exists. The run stops and puts "a" back: the lines
    // the errored sheet shows say what was found then and what is so now.
    void sheetLinesHoldAfterTheUndo()
    {
        testsupport::TempDir dir;
        for (const char *name : { "a", "b", "decoy" })
            dir.makeFile(QString::fromLatin1(name), name);
        QVERIFY(show(dir, { "a", "b" }, { { "a", "x" }, { "b", "y" } }));
        QFuture<bool> ready = manager->checkReadyToRun();
        QVERIFY(QTest::qWaitFor([&] { return ready.isFinished(); }, 10000));
        QVERIFY(ready.result());

        const testsupport::WithoutNoReplace withoutFlag;
        exchangePending = true;
        SafeMove::setAfterMoveForTesting(exchangeNewNameOfA);
        const auto restore = qScopeGuard([] {
            SafeMove::setAfterMoveForTesting(nullptr);
            exchangePending = false;
        });
        const RenameRun::Result result = runRename();
        QCOMPARE(result.error, std::optional(BRZError::runRename2));
        QCOMPARE(manager->renamePhase(), Phase::errored);
        QCOMPARE(manager->latestErrorDetails(),
            QStringList {
                QStringLiteral("“%1/a~”を“%1/x”としてリンクしましたが、その後“%1/x”にあったのは"
                               "別のファイルで、確認した項目ではありませんでした。“%1/a~”はその"
                               "項目のまま削除しておらず、“%1/x”も削除していません"
                               "（以上はその時点のことです。現在は、“%1/a~”には何も"
                               "ありません。登録した“%1/a”は元の名前にあります）")
                    .arg(dir.path()) });
        QCOMPARE(filesBelow(dir.path()), (QStringList { "a=a", "a=decoy", "b=b", "decoy=x" }));
    }

    void nothingToMove()
    {
        testsupport::TempDir dir;
        dir.makeFile("a", "a");
        QVERIFY(show(dir, { "a" }, {}));
        Recorder recorder(manager);
        const RenameRun::Result result = runRename();
        QVERIFY(!result.error);
        QCOMPARE(recorder.phases(),
            (QList<Phase> {
                Phase::preRename, Phase::mainRename, Phase::finalizing, Phase::finished }));
        QCOMPARE(contentsBelow(dir.path()).value("a"), QStringLiteral("a"));
    }
};

BRISALO_TEST_MAIN(TestRenameRun)
#include "tst_renamerun.moc"
