// Adding files and folders to the item list: the walk to the chosen depth,
// one item per path, order numbers, phases, the follow-ups on the rename
// manager, and what happens with input that cannot be added.

#include "engine/itemlistmanager.h"
#include "engine/jqsandboxmanager.h"
#include "rules/settings/userdefaults.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QUrl>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <numeric>
#include <vector>

using TargetKind = ItemListManager::TargetKind;
using Phase = ItemListManager::AddingItemsPhase;
using Trigger = RenameTypes::ValidationTrigger;

Q_DECLARE_METATYPE(ItemListManager::TargetKind)

namespace {

// A small tree: hidden entries, natural name order and two levels below Sub.
void makeTree(testsupport::TempDir &dir)
{
    for (const char *file : { "root/file2.txt", "root/file10.txt", "root/B.txt", "root/.hidden.txt",
             "root/Sub/a.jpg", "root/Sub/Deep/b.png", "root/.Secret/inside.txt" })
        dir.makeFile(QString::fromLatin1(file));
}

// Paths relative to the temporary folder, in list order.
QStringList relative(const testsupport::TempDir &dir, const QList<ItemModel> &items)
{
    QStringList out;
    const QString prefix = dir.path() + u'/';
    for (const ItemModel &item : items)
        out.append(item.path.startsWith(prefix) ? item.path.mid(prefix.size()) : item.path);
    return out;
}

QStringList absolute(const testsupport::TempDir &dir, const QStringList &relativePaths)
{
    QStringList out;
    for (const QString &p : relativePaths)
        out.append(dir.filePath(p));
    return out;
}

QList<qint64> numbers(const QList<ItemModel> &items)
{
    QList<qint64> out;
    for (const ItemModel &item : items)
        out.append(item.addedNum);
    return out;
}

bool addAndWait(ItemListManager &list, const QStringList &paths)
{
    QSignalSpy finished(&list, &ItemListManager::addingFinished);
    list.addItems(paths);
    return finished.wait(30000) && !list.isAdding();
}

bool addUrlsAndWait(ItemListManager &list, const QList<QUrl> &urls)
{
    QSignalSpy finished(&list, &ItemListManager::addingFinished);
    list.addUrls(urls);
    return finished.wait(30000) && !list.isAdding();
}

// Files whose on-disk names hold bytes that are not UTF-8. QDir cannot
// remove them (their names do not survive decoding), so they go on their own.
class RawFiles {
public:
    ~RawFiles()
    {
        for (const QByteArray &path : std::as_const(m_paths))
            ::unlink(path.constData());
    }
    bool make(const QString &folder, const QByteArray &name)
    {
        const QByteArray path = QFile::encodeName(folder) + '/' + name;
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
        m_paths.append(path);
        return true;
    }

private:
    QList<QByteArray> m_paths;
};

} // namespace

class TestAddItems : public QObject {
    Q_OBJECT

private slots:
    void init();

    void walk_data();
    void walk();
    void addedNumContinuesOverHiddenAndRemovedItems();
    void largeAddKeepsWalkOrderNumbersAndKeys();
    void droppingTheSameFilesAgainAddsNothing();
    void itemsAllHiddenByFiltersLeaveShownListAlone();
    void phasesAndFollowUps();
    void emptyDropGoesBackToIdle();
    void secondAddWhileAddingIsIgnored();
    void runBeginningAsItemsArriveDropsThem();
    void settingsChangedDuringAnAddApplyToTheNext();
    void droppedFoldersAreGrantedBeforeTheWalk();

    void namesThatAreNotUtf8AreSkippedAndCounted();
    void missingDroppedPathsAreReported();
    void unreadableFolderIsReported();
    void folderThatCannotBeOpenedIsReported();
    void symlinkLoopIsNotFollowed();
    void fileDeletedDuringTheAddIsNotListed();
    void decodedPathNeverListsAnotherFile();
    void dotDotIsResolvedOnDisk();
};

void TestAddItems::init()
{
    for (const char *key : { "targetKind", "typeFilterUTType", "depthOfFolder", "isAddAddingFolder",
             "listColumns", "thumnbnailHeight", "canDragItemRow" })
        UserDefaults::standard().remove(QString::fromLatin1(key));
}

void TestAddItems::walk_data()
{
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("addFolder");
    QTest::addColumn<TargetKind>("target");
    QTest::addColumn<QString>("mime");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("master");
    QTest::addColumn<QStringList>("shown");

    const QStringList level1 { "root/B.txt", "root/file2.txt", "root/file10.txt", "root/Sub" };
    const QStringList all { "root/B.txt", "root/file2.txt", "root/file10.txt", "root/Sub",
        "root/Sub/a.jpg", "root/Sub/Deep", "root/Sub/Deep/b.png" };

    QTest::newRow("folder itself only")
        << QStringList { "root" } << -1 << false << TargetKind::all << ""
        << "" << QStringList { "root" } << QStringList { "root" };
    QTest::newRow("folder itself only, add-folder ignored")
        << QStringList { "root" } << -1 << true << TargetKind::all << ""
        << "" << QStringList { "root" } << QStringList { "root" };
    QTest::newRow("one level, natural order, no hidden")
        << QStringList { "root" } << 1 << false << TargetKind::all << ""
        << "" << level1 << level1;
    QTest::newRow("one level with the folder first")
        << QStringList { "root" } << 1 << true << TargetKind::all << ""
        << "" << QStringList { "root" } + level1 << QStringList { "root" } + level1;
    QTest::newRow("every level, folders before contents")
        << QStringList { "root" } << 0 << false << TargetKind::all << ""
        << "" << all << all;
    QTest::newRow("two levels") << QStringList { "root" } << 2 << false << TargetKind::all << ""
                                << ""
                                << QStringList { "root/B.txt", "root/file2.txt", "root/file10.txt",
                                       "root/Sub", "root/Sub/a.jpg", "root/Sub/Deep" }
                                << QStringList { "root/B.txt", "root/file2.txt", "root/file10.txt",
                                       "root/Sub", "root/Sub/a.jpg", "root/Sub/Deep" };
    QTest::newRow("dropped files keep their order")
        << QStringList { "root/file10.txt", "root/B.txt" } << 1 << false << TargetKind::all << ""
        << "" << QStringList { "root/file10.txt", "root/B.txt" }
        << QStringList { "root/file10.txt", "root/B.txt" };
    // One path, one item: a file dropped with its folder is listed once.
    QTest::newRow("folder and a file inside it")
        << QStringList { "root", "root/file2.txt" } << 1 << false << TargetKind::all << ""
        << "" << level1 << level1;
    QTest::newRow("file inside before its folder")
        << QStringList { "root/file2.txt", "root" } << 1 << false << TargetKind::all << ""
        << "" << QStringList { "root/file2.txt", "root/B.txt", "root/file10.txt", "root/Sub" }
        << QStringList { "root/file2.txt", "root/B.txt", "root/file10.txt", "root/Sub" };
    QTest::newRow("one path spelled three ways")
        << QStringList { "root/./B.txt", "root//B.txt", "root/Sub/../B.txt" } << -1 << false
        << TargetKind::all << ""
        << "" << QStringList { "root/B.txt" } << QStringList { "root/B.txt" };
    QTest::newRow("a hidden file dropped by name is added")
        << QStringList { "root/.hidden.txt" } << 1 << false << TargetKind::all << ""
        << "" << QStringList { "root/.hidden.txt" } << QStringList { "root/.hidden.txt" };
    QTest::newRow("files only shown")
        << QStringList { "root" } << 0 << false << TargetKind::file << ""
        << "" << all
        << QStringList { "root/B.txt", "root/file2.txt", "root/file10.txt", "root/Sub/a.jpg",
               "root/Sub/Deep/b.png" };
    QTest::newRow("folders only shown")
        << QStringList { "root" } << 0 << true << TargetKind::folder << ""
        << "" << QStringList { "root" } + all
        << QStringList { "root", "root/Sub", "root/Sub/Deep" };
    QTest::newRow("png type shown")
        << QStringList { "root" } << 0 << false << TargetKind::all << "image/png"
        << "" << all << QStringList { "root/Sub/Deep/b.png" };
    QTest::newRow("keyword shown")
        << QStringList { "root" } << 1 << false << TargetKind::all << ""
        << "FILE" << level1 << QStringList { "root/file2.txt", "root/file10.txt" };
}

void TestAddItems::walk()
{
    QFETCH(QStringList, dropped);
    QFETCH(int, depth);
    QFETCH(bool, addFolder);
    QFETCH(TargetKind, target);
    QFETCH(QString, mime);
    QFETCH(QString, keyword);
    QFETCH(QStringList, master);
    QFETCH(QStringList, shown);

    testsupport::TempDir dir;
    makeTree(dir);
    ItemListManager list;
    list.setDepthOfFolder(depth);
    list.setIsAddAddingFolder(addFolder);
    list.setTargetKind(target);
    list.setTypeFilterUTType(mime);
    list.setKeywordFilterText(keyword);
    QVERIFY(addAndWait(list, absolute(dir, dropped)));

    QCOMPARE(relative(dir, list.itemsMaster()), master);
    QCOMPARE(relative(dir, list.items()), shown);
    // Numbers follow the walk, from 1.
    QList<qint64> expected;
    for (qsizetype i = 0; i < master.size(); ++i)
        expected.append(i + 1);
    QCOMPARE(numbers(list.itemsMaster()), expected);
    QVERIFY(!list.lastAddingReport().hasProblems());
    QCOMPARE(list.lastAddingReport().addedCount, master.size());
}

void TestAddItems::addedNumContinuesOverHiddenAndRemovedItems()
{
    testsupport::TempDir dir;
    for (const char *name : { "a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "F/", "g.txt" })
        QString::fromLatin1(name).endsWith(u'/') ? dir.makeDir(QString::fromLatin1(name))
                                                 : dir.makeFile(QString::fromLatin1(name));
    ItemListManager list;
    QVERIFY(addAndWait(list, absolute(dir, { "a.txt", "b.txt", "c.txt" })));
    QCOMPARE(numbers(list.itemsMaster()), (QList<qint64> { 1, 2, 3 }));

    // Removing the highest number gives it out again.
    list.removeItems({ list.itemsMaster().at(2).id });
    QVERIFY(addAndWait(list, absolute(dir, { "d.txt", "e.txt" })));
    QCOMPARE(numbers(list.itemsMaster()), (QList<qint64> { 1, 2, 3, 4 }));
    QCOMPARE(
        relative(dir, list.itemsMaster()), (QStringList { "a.txt", "b.txt", "d.txt", "e.txt" }));

    // Hidden items count for the highest number.
    list.setTargetKind(TargetKind::folder);
    QVERIFY(list.applyFilters());
    QVERIFY(list.items().isEmpty());
    QVERIFY(addAndWait(list, absolute(dir, { "F", "g.txt" })));
    QCOMPARE(numbers(list.itemsMaster()), (QList<qint64> { 1, 2, 3, 4, 5, 6 }));
    QCOMPARE(relative(dir, list.items()), QStringList { "F" });

    // A removed path can be added again.
    list.removeItems({ list.itemsMaster().at(0).id });
    QVERIFY(addAndWait(list, absolute(dir, { "a.txt" })));
    QCOMPARE(relative(dir, list.itemsMaster()).last(), QStringLiteral("a.txt"));
    QCOMPARE(list.itemsMaster().last().addedNum, 7);
}

// Many items are built on several threads; the list must not show it.
void TestAddItems::largeAddKeepsWalkOrderNumbersAndKeys()
{
    testsupport::TempDir dir;
    const int count = 3000;
    // Created in an order unlike the name order, in two levels.
    for (int i = count; i >= 1; --i)
        dir.makeFile(QStringLiteral("many/%1F%2.txt").arg(i % 3 == 0 ? "sub/" : "").arg(i));
    dir.makeFile(QStringLiteral("first.txt"));
    ItemListManager list;
    list.setDepthOfFolder(0);
    QVERIFY(addAndWait(list, { dir.filePath(QStringLiteral("first.txt")) }));
    QVERIFY(addAndWait(list, { dir.filePath(QStringLiteral("many")) }));

    // The listing's order: a folder's entries by natural name order (F2
    // before F10), a subfolder before its contents.
    QStringList expected { QStringLiteral("first.txt") };
    QStringList inSub;
    for (int i = 1; i <= count; ++i) {
        if (i % 3 == 0)
            inSub.append(QStringLiteral("many/sub/F%1.txt").arg(i));
    }
    for (int i = 1; i <= count; ++i) {
        if (i % 3 != 0)
            expected.append(QStringLiteral("many/F%1.txt").arg(i));
    }
    expected.append(QStringLiteral("many/sub"));
    expected.append(inSub);
    QCOMPARE(relative(dir, list.itemsMaster()), expected);
    QList<qint64> consecutive(expected.size());
    std::iota(consecutive.begin(), consecutive.end(), qint64(1));
    QCOMPARE(numbers(list.itemsMaster()), consecutive);
    QCOMPARE(list.lastAddingReport().addedCount, expected.size() - 1);
    for (const ItemModel &item : list.itemsMaster())
        QCOMPARE(item.newName, item.previousName);

    // Each item's keyword key is its own name's.
    list.setKeywordFilterText(QStringLiteral("f299"));
    QVERIFY(list.applyFilters());
    QStringList matching;
    for (const QString &path : std::as_const(expected)) {
        if (path.contains(QStringLiteral("/F299")))
            matching.append(path);
    }
    QCOMPARE(matching.size(), 11);
    QCOMPARE(relative(dir, list.items()), matching);
}

void TestAddItems::droppingTheSameFilesAgainAddsNothing()
{
    testsupport::TempDir dir;
    makeTree(dir);
    ItemListManager list;
    list.setDepthOfFolder(0);
    QVERIFY(addAndWait(list, absolute(dir, { "root" })));
    const qsizetype count = list.itemsMaster().size();

    QSignalSpy phases(&list, &ItemListManager::addingItemsPhaseChanged);
    QSignalSpy validations(&list, &ItemListManager::validationRequested);
    QVERIFY(addAndWait(list, absolute(dir, { "root", "root/B.txt", "root/Sub/Deep" })));
    QCOMPARE(list.itemsMaster().size(), count);
    QCOMPARE(phases.size(), 2); // counting, then idle
    QCOMPARE(validations.size(), 0);
    QCOMPARE(list.lastAddingReport().addedCount, 0);
    QVERIFY(!list.lastAddingReport().hasProblems());
}

void TestAddItems::itemsAllHiddenByFiltersLeaveShownListAlone()
{
    testsupport::TempDir dir;
    makeTree(dir);
    ItemListManager list;
    QVERIFY(addAndWait(list, absolute(dir, { "root/Sub" })));
    list.setTargetKind(TargetKind::folder);
    QVERIFY(!list.applyFilters());
    QCoreApplication::processEvents(); // the first add's name generation

    QSignalSpy shown(&list, &ItemListManager::itemsChanged);
    QSignalSpy validations(&list, &ItemListManager::validationRequested);
    QSignalSpy previews(&list, &ItemListManager::namePreviewRequested);
    QVERIFY(addAndWait(list, absolute(dir, { "root/B.txt", "root/file2.txt" })));
    QCoreApplication::processEvents();
    QCOMPARE(list.itemsMaster().size(), 3);
    QCOMPARE(relative(dir, list.items()), QStringList { "root/Sub" });
    QCOMPARE(shown.size(), 0);
    QCOMPARE(validations.size(), 0);
    QCOMPARE(previews.size(), 0);
}

void TestAddItems::phasesAndFollowUps()
{
    testsupport::TempDir dir;
    for (int i = 0; i < 50; ++i)
        dir.makeFile(QStringLiteral("f/%1.txt").arg(i));
    ItemListManager list;
    list.setDepthOfFolder(1);

    QList<Phase> phases;
    connect(&list, &ItemListManager::addingItemsPhaseChanged, &list,
        [&] { phases.append(list.addingItemsPhase()); });
    QStringList calls;
    connect(&list, &ItemListManager::validationRequested, &list, [&](Trigger t) {
        calls.append(t == Trigger::itemsChanged ? "validate:itemsChanged" : "validate:other");
    });
    connect(&list, &ItemListManager::namePreviewRequested, &list, [&] { calls.append("preview"); });
    QSignalSpy finished(&list, &ItemListManager::addingFinished);

    list.addItems({ dir.filePath(QStringLiteral("f")) });
    QCOMPARE(list.addingItemsPhase(), Phase::counting()); // at once, before returning
    QVERIFY(list.hasProgressDisplayTask());
    QVERIFY(finished.wait(30000));
    QCoreApplication::processEvents();

    QVERIFY(phases.size() >= 3);
    QCOMPARE(phases.first(), Phase::counting());
    QCOMPARE(phases.at(1), Phase::processing(0, 50));
    QCOMPARE(phases.at(phases.size() - 2), Phase::processing(50, 50));
    QCOMPARE(phases.last(), Phase::idle());
    QVERIFY(!list.hasProgressDisplayTask());
    QVERIFY(!list.showsAddingProgress());
    // Validation first, names afterwards.
    QCOMPARE(calls, (QStringList { "validate:itemsChanged", "preview" }));
    QCOMPARE(list.items().size(), 50);
}

void TestAddItems::emptyDropGoesBackToIdle()
{
    ItemListManager list;
    QSignalSpy phases(&list, &ItemListManager::addingItemsPhaseChanged);
    QVERIFY(addAndWait(list, {}));
    QCOMPARE(phases.size(), 2);
    QCOMPARE(list.addingItemsPhase(), Phase::idle());
    QVERIFY(!list.lastAddingReport().hasProblems());
}

void TestAddItems::secondAddWhileAddingIsIgnored()
{
    testsupport::TempDir dir;
    dir.makeFile(QStringLiteral("first.txt"));
    dir.makeFile(QStringLiteral("second.txt"));
    ItemListManager list;
    QSignalSpy finished(&list, &ItemListManager::addingFinished);
    list.addItems({ dir.filePath(QStringLiteral("first.txt")) });
    list.addItems({ dir.filePath(QStringLiteral("second.txt")) });
    QVERIFY(finished.wait(30000));
    QCoreApplication::processEvents();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(relative(dir, list.itemsMaster()), QStringList { "first.txt" });
}

// A rename run that begins once the items are built, before they are
// appended (during the overlay's hold, say), ends the add: the items would
// point at the files' temporary names.
ItemListManager *listToStartRunning = nullptr;

void TestAddItems::runBeginningAsItemsArriveDropsThem()
{
    testsupport::TempDir dir;
    dir.makeFile(QStringLiteral("a.txt"));
    dir.makeFile(QStringLiteral("b.txt"));
    ItemListManager list;
    listToStartRunning = &list;
    ItemListManager::setAddStageHook([](const char *stage) {
        if (qstrcmp(stage, "delivery") == 0 && listToStartRunning)
            listToStartRunning->setIsRenameRunning(true);
    });
    QSignalSpy finished(&list, &ItemListManager::addingFinished);
    QSignalSpy masterChanges(&list, &ItemListManager::itemsMasterChanged);
    list.addItems(absolute(dir, { "a.txt", "b.txt" }));
    const bool ended = finished.wait(30000);
    ItemListManager::setAddStageHook(nullptr);
    listToStartRunning = nullptr;
    QVERIFY(ended);
    QCoreApplication::processEvents();

    QCOMPARE(finished.size(), 1);
    QVERIFY(!list.isAdding());
    QVERIFY(list.itemsMaster().isEmpty());
    QCOMPARE(masterChanges.size(), 0);
    QVERIFY(list.lastAddingReport().refusedWhileRenaming);
}

void TestAddItems::settingsChangedDuringAnAddApplyToTheNext()
{
    testsupport::TempDir dir;
    makeTree(dir);
    ItemListManager list;
    list.setDepthOfFolder(-1);
    QSignalSpy finished(&list, &ItemListManager::addingFinished);
    list.addItems({ dir.filePath(QStringLiteral("root")) });
    list.setDepthOfFolder(1); // the snapshot is taken in a posted step: still before it
    QVERIFY(finished.wait(30000));
    QCOMPARE(relative(dir, list.itemsMaster()),
        (QStringList { "root/B.txt", "root/file2.txt", "root/file10.txt", "root/Sub" }));
}

void TestAddItems::namesThatAreNotUtf8AreSkippedAndCounted()
{
    testsupport::TempDir dir;
    const QString folder = dir.makeDir(QStringLiteral("mixed"));
    dir.makeFile(QStringLiteral("mixed/good.txt"));
    RawFiles raw;
    QVERIFY(raw.make(folder, QByteArray("bad\xff.txt")));
    QVERIFY(raw.make(folder, QByteArray("latin1-caf\xe9.txt")));
    ItemListManager list;
    list.setDepthOfFolder(1);
    QSignalSpy report(&list, &ItemListManager::addingReportChanged);
    QVERIFY(addAndWait(list, { folder }));
    QCOMPARE(relative(dir, list.itemsMaster()), QStringList { "mixed/good.txt" });
    QCOMPARE(list.lastAddingReport().invalidNameCount, 2);
    QCOMPARE(list.skippedItemCount(), 2);
    QCOMPARE(report.size(), 1);
    QVERIFY(!list.addingReportMessage().isEmpty());

    // Dropped as URLs: the bytes are checked before anything is decoded.
    const QByteArray encodedFolder = QUrl::fromLocalFile(folder).toEncoded();
    const QList<QUrl> urls { QUrl::fromEncoded(encodedFolder + "/bad%FF.txt"),
        QUrl::fromLocalFile(folder + QStringLiteral("/good.txt")),
        QUrl(QStringLiteral("https://example.com/remote.txt")) };
    list.removeAllItems();
    QVERIFY(addUrlsAndWait(list, urls));
    QCOMPARE(relative(dir, list.itemsMaster()), QStringList { "mixed/good.txt" });
    QCOMPARE(list.lastAddingReport().invalidNameCount, 1);
    QCOMPARE(list.lastAddingReport().missingCount, 1); // the remote URL

    list.clearAddingReport();
    QCOMPARE(list.skippedItemCount(), 0);
    QVERIFY(list.addingReportMessage().isEmpty());
}

void TestAddItems::missingDroppedPathsAreReported()
{
    testsupport::TempDir dir;
    QStringList dropped;
    for (int i = 0; i < 5000; ++i) {
        dropped.append(dir.makeFile(QStringLiteral("there/%1.dat").arg(i)));
        dropped.append(dir.filePath(QStringLiteral("gone/%1.dat").arg(i)));
    }
    ItemListManager list;
    QVERIFY(addAndWait(list, dropped));
    QCOMPARE(list.itemsMaster().size(), 5000);
    QCOMPARE(list.items().size(), 5000);
    QCOMPARE(list.lastAddingReport().missingCount, 5000);
    QCOMPARE(list.lastAddingReport().addedCount, 5000);
    QCOMPARE(list.skippedItemCount(), 5000);
    QVERIFY(list.addingReportMessage().contains(QStringLiteral("5000")));
    QCOMPARE(list.itemsMaster().last().addedNum, 5000);
}

void TestAddItems::unreadableFolderIsReported()
{
    if (::geteuid() == 0)
        QSKIP("permission bits do not stop root; see folderThatCannotBeOpenedIsReported");
    testsupport::TempDir dir;
    makeTree(dir);
    const QString locked = dir.filePath(QStringLiteral("root/Sub"));
    QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    auto restore = qScopeGuard([&] {
        QFile::setPermissions(
            locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    ItemListManager list;
    list.setDepthOfFolder(0);
    QVERIFY(addAndWait(list,
        { dir.filePath(QStringLiteral("root")), dir.filePath(QStringLiteral("root/B.txt")) }));
    // What could be listed is kept; the locked folder is listed, its
    // contents are not, and it is reported.
    QCOMPARE(relative(dir, list.itemsMaster()),
        (QStringList { "root/B.txt", "root/file2.txt", "root/file10.txt", "root/Sub" }));
    QCOMPARE(list.lastAddingReport().unreadableFolders, QStringList { locked });
    QVERIFY(!list.addingReportMessage().isEmpty());
}

void TestAddItems::folderThatCannotBeOpenedIsReported()
{
    // Out of descriptors, opening a folder fails for root too.
    testsupport::TempDir dir;
    makeTree(dir);
    dir.makeFile(QStringLiteral("loose.txt"));
    ItemListManager list;
    list.setDepthOfFolder(1);
    list.setIsAddAddingFolder(true);
    // Load the content-type tables now: they are read from files on first use.
    QVERIFY(addAndWait(list, { dir.filePath(QStringLiteral("root/Sub/a.jpg")) }));
    list.removeAllItems();

    // Every thread the add may use must exist before the descriptors run
    // out: a thread started later makes its event dispatcher, which needs
    // descriptors and aborts the process without them. A worker that waits
    // on a parallel map lends its place to a further thread, so a few more
    // than the pool's count are started, and none of them expires.
    // The raised count stays until the add is over: lowered earlier, the
    // extra threads would end and close their descriptors after the probe
    // below, leaving free numbers under the limit.
    QThreadPool *pool = QThreadPool::globalInstance();
    const int expiry = pool->expiryTimeout();
    const int maxThreads = pool->maxThreadCount();
    pool->setExpiryTimeout(-1);
    auto restorePool = qScopeGuard([&] {
        pool->setMaxThreadCount(maxThreads);
        pool->setExpiryTimeout(expiry);
    });
    {
        const int threads = maxThreads + 8;
        pool->setMaxThreadCount(threads);
        QSemaphore started;
        QSemaphore release;
        QSemaphore finished;
        for (int i = 0; i < threads; ++i)
            pool->start([&] {
                started.release();
                release.acquire();
                finished.release();
            });
        started.acquire(threads);
        release.release(threads);
        // Not waitForDone(): it would end the threads.
        finished.acquire(threads);
    }

    struct rlimit saved;
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // A new descriptor takes the lowest free number; below the limit there
    // is then none left.
    const int lowestFree = ::dup(0);
    QVERIFY(lowestFree >= 0);
    ::close(lowestFree);
    struct rlimit tight = saved;
    tight.rlim_cur = rlim_t(lowestFree);
    auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_NOFILE, &saved); });
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    // A descriptor some thread closed since the probe is taken as well.
    std::vector<int> fillers;
    for (int fd = ::dup(0); fd >= 0; fd = ::dup(0))
        fillers.push_back(fd);
    auto closeFillers = qScopeGuard([&] {
        for (int fd : fillers)
            ::close(fd);
    });
    QSignalSpy finished(&list, &ItemListManager::addingFinished);
    list.addItems(
        { dir.filePath(QStringLiteral("root")), dir.filePath(QStringLiteral("loose.txt")) });
    QVERIFY(finished.wait(30000));
    ::setrlimit(RLIMIT_NOFILE, &saved);

    QCOMPARE(relative(dir, list.itemsMaster()), (QStringList { "root", "loose.txt" }));
    QCOMPARE(list.lastAddingReport().unreadableFolders,
        QStringList { dir.filePath(QStringLiteral("root")) });
}

void TestAddItems::symlinkLoopIsNotFollowed()
{
    testsupport::TempDir dir;
    makeTree(dir);
    QVERIFY(QFile::link(
        dir.filePath(QStringLiteral("root")), dir.filePath(QStringLiteral("root/Sub/loop"))));
    QVERIFY(QFile::link(
        dir.filePath(QStringLiteral("root/Sub")), dir.filePath(QStringLiteral("sublink"))));
    ItemListManager list;
    list.setDepthOfFolder(0);
    QVERIFY(addAndWait(
        list, { dir.filePath(QStringLiteral("root")), dir.filePath(QStringLiteral("sublink")) }));
    // Links are items of their own, never walked into.
    QCOMPARE(relative(dir, list.itemsMaster()),
        (QStringList { "root/B.txt", "root/file2.txt", "root/file10.txt", "root/Sub",
            "root/Sub/a.jpg", "root/Sub/Deep", "root/Sub/Deep/b.png", "root/Sub/loop",
            "sublink" }));
    QCOMPARE(list.itemsMaster().last().itemType, ItemModel::ItemType::file);
}

void TestAddItems::fileDeletedDuringTheAddIsNotListed()
{
    testsupport::TempDir dir;
    const int count = 2000;
    for (int i = 0; i < count; ++i)
        dir.makeFile(QStringLiteral("many/%1.dat").arg(i, 5, 10, QLatin1Char('0')));
    dir.makeFile(QStringLiteral("early.dat"));
    ItemListManager list;
    list.setDepthOfFolder(1);
    // One file goes before the walk, one while items are being built.
    const QString early = dir.filePath(QStringLiteral("early.dat"));
    const QString late
        = dir.filePath(QStringLiteral("many/%1.dat").arg(count - 1, 5, 10, QLatin1Char('0')));
    connect(&list, &ItemListManager::addingItemsPhaseChanged, &list, [&] {
        const Phase phase = list.addingItemsPhase();
        if (phase.kind == Phase::Kind::counting)
            QFile::remove(early);
        else if (phase == Phase::processing(0, count))
            QFile::remove(late);
    });
    QVERIFY(addAndWait(list, { early, dir.filePath(QStringLiteral("many")) }));

    // Whatever the race gave for the late one (built before or after it
    // went), every path is either listed or reported, the early one is not
    // listed, and the numbers stay consecutive.
    const ItemListManager::AddingReport &report = list.lastAddingReport();
    QCOMPARE(report.addedCount + report.missingCount, count + 1);
    QVERIFY(report.missingCount >= 1);
    for (const ItemModel &item : list.itemsMaster())
        QVERIFY(item.path != early);
    QCOMPARE(list.itemsMaster().last().addedNum, list.itemsMaster().size());
}

void TestAddItems::droppedFoldersAreGrantedBeforeTheWalk()
{
    testsupport::TempDir dir;
    makeTree(dir);
    dir.makeFile(QStringLiteral("elsewhere/loose.txt"));
    const QString root = dir.filePath(QStringLiteral("root"));
    const auto storedGrants = [] {
        return UserDefaults::appGroup()
            .value(QString::fromLatin1(JQSandBoxManager::kBookmarksKey))
            .value<QByteArrayList>()
            .size();
    };
    const qsizetype before = storedGrants();
    ItemListManager list(JQSandBoxManager::shared());
    list.setDepthOfFolder(1);
    list.addItems({ root, dir.filePath(QStringLiteral("elsewhere/loose.txt")) });
    // Granted at once, before addItems returned.
    QCOMPARE(storedGrants(), before + 1);
    QVERIFY(JQSandBoxManager::shared()->accessedUrls().contains(root));
    QVERIFY(!JQSandBoxManager::shared()->accessedUrls().contains(
        dir.filePath(QStringLiteral("elsewhere"))));
    QSignalSpy finished(&list, &ItemListManager::addingFinished);
    QVERIFY(finished.wait(30000));
    // The same folder again stores nothing new.
    QVERIFY(addAndWait(list, { root }));
    QCOMPARE(storedGrants(), before + 1);
}

// A path handed over as text may come from a lossy decoding, where an
// invalid byte became U+FFFD: it must not list a file that really has U+FFFD
// in its name, beside one whose bytes were lost.
void TestAddItems::decodedPathNeverListsAnotherFile()
{
    testsupport::TempDir dir;
    const QString folder = dir.makeDir(QStringLiteral("names"));
    RawFiles raw;
    QVERIFY(raw.make(folder, QByteArray("a\xff.txt")));
    dir.makeFile(QStringLiteral("names/a\uFFFD.txt"));
    ItemListManager list;
    QVERIFY(addAndWait(list, { folder + QStringLiteral("/a\uFFFD.txt") }));
    QVERIFY(list.itemsMaster().isEmpty());
    QCOMPARE(list.lastAddingReport().invalidNameCount, 1);
    QVERIFY(!list.addingReportMessage().isEmpty());

    // The same name without a twin whose bytes decode to it is that file.
    dir.makeFile(QStringLiteral("other/b\uFFFD.txt"));
    QVERIFY(addAndWait(list, { dir.filePath(QStringLiteral("other/b\uFFFD.txt")) }));
    QCOMPARE(
        relative(dir, list.itemsMaster()), QStringList { QStringLiteral("other/b\uFFFD.txt") });
}

// ".." is where the kernel says it leads (through links), never a textual
// shortcut; a ".." that leads nowhere is refused.
void TestAddItems::dotDotIsResolvedOnDisk()
{
    testsupport::TempDir dir;
    dir.makeFile(QStringLiteral("sub/deep/x"));
    const QString inSub = dir.makeFile(QStringLiteral("sub/victim"), "sub");
    dir.makeFile(QStringLiteral("victim"), "top");
    QVERIFY(QFile::link(QStringLiteral("sub/deep"), dir.filePath(QStringLiteral("L"))));
    const QString expected = QFileInfo(inSub).canonicalFilePath();

    ItemListManager list;
    QVERIFY(addAndWait(list, { dir.path() + QStringLiteral("/L/../victim") }));
    QCOMPARE(list.itemsMaster().size(), 1);
    QCOMPARE(list.itemsMaster().first().path, expected);

    list.removeAllItems();
    QVERIFY(
        addUrlsAndWait(list, { QUrl::fromLocalFile(dir.path() + QStringLiteral("/L/../victim")) }));
    QCOMPARE(list.itemsMaster().size(), 1);
    QCOMPARE(list.itemsMaster().first().path, expected);

    list.removeAllItems();
    QVERIFY(addAndWait(list, { dir.path() + QStringLiteral("/gone/../victim") }));
    QVERIFY(list.itemsMaster().isEmpty());
    QCOMPARE(list.lastAddingReport().missingCount, 1);
}

BRISALO_TEST_MAIN(TestAddItems)
#include "tst_additems.moc"
