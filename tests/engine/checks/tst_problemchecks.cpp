/*
 * Tests the ProblemChecks helpers that decide whether a rename may run: path containment, parent
 * folder lists, duplicate detection against folder listings, folders that hold other listed items,
 * writability, the final decision and the mount table. The fixtures are built in temporary
 * folders. entryFor makes an item from a path on disk, and snapshotOf turns "rel=>new" specs into
 * a list of such items. Each check compares its flags as a string of 0s and 1s. Tests that need a
 * read-only folder mount one when running as root, use chmod otherwise, and skip when neither
 * works.
 */
#include "engine/checks/problemchecks.h"
#include "platform/mountpoints.h"
#include "rules/sharedhelpers.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ProblemChecks;

namespace {

// An entry as the item list would hold it for the path, with its new name.
ItemModel entryFor(const QString &path, const QString &newName = QString())
{
    // Only the fields the checks read are filled: paths, parent, names, existence and folder type.
    ItemModel e;
    e.url = e.path = path;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A slash at index 0 means the item lies directly under the root, so "/a" gets the parent "/".
    // Otherwise "/p/q/1" gets "/p/q".
    e.parentUrl = slash == 0 ? QStringLiteral("/") : path.left(slash);
    // A colon in the on-disk name is shown as a slash, so a file named "x:y" is listed as "x/y".
    // The slash-is-colon-on-disk row relies on this.
    e.previousName = path.mid(slash + 1).replace(QLatin1Char(':'), QLatin1Char('/'));
    // Only a null name keeps the old one. An empty name, such as the one from "c=>", stays empty.
    e.newName = newName.isNull() ? e.previousName : newName;
    struct stat st;
    // lstat does not follow links, so a link to a folder is not typed as a folder here. A path
    // that does not exist gets isExists false.
    e.isExists = ::lstat(QFile::encodeName(path).constData(), &st) == 0;
    // Any item that is not an existing folder keeps the default item type.
    if (e.isExists && S_ISDIR(st.st_mode))
        e.itemType = ItemModel::ItemType::folder;
    return e;
}

// "rel=>new" items of a fixture; a missing "=>" keeps the name.
Snapshot snapshotOf(const testsupport::TempDir &dir, const QStringList &shown)
{
    Snapshot items;
    for (const QString &spec : shown) {
        // "a.txt=>Photo.JPG" splits into the relative path and the new name. A spec without "=>"
        // gives a single part.
        const QStringList parts = spec.split(QStringLiteral("=>"));
        // value(1, QString()) yields a null string when "=>" is missing, which entryFor reads as
        // "keep the name".
        items.append(entryFor(dir.filePath(parts.at(0)), parts.value(1, QString())));
    }
    return items;
}

// Turns one flag per item into a string such as "110", so a failure shows every position at once.
QString flagText(const QList<bool> &flags)
{
    QString s;
    for (bool f : flags)
        s += f ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// A volume test that calls every path a volume root, used to show that the decision then refuses
// even a plain rename.
bool alwaysVolume(const QString &)
{
    return true;
}

// A read-only tmpfs holding one file, mounted over a fresh folder; empty when
// this process may not mount.
class ReadOnlyMount {
public:
    // Only root tries to mount. The tmpfs is first mounted writable so inside.txt can be created,
    // then remounted read-only. Any failed step leaves isReadOnly false, and callers skip.
    explicit ReadOnlyMount(const QString &folder)
        : m_folder(QFile::encodeName(folder))
    {
        if (::geteuid() != 0)
            return;
        // If this mount fails, m_mounted stays false, so the destructor unmounts nothing.
        if (::mount("tmpfs", m_folder.constData(), "tmpfs", 0, "size=64k") != 0)
            return;
        m_mounted = true;
        QFile f(folder + QStringLiteral("/inside.txt"));
        if (f.open(QIODevice::WriteOnly))
            f.write("x");
        f.close();
        // m_readOnly is set only when the read-only remount succeeds. Until then the folder is
        // mounted but still writable.
        m_readOnly
            = ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k")
            == 0;
    }
    ~ReadOnlyMount()
    {
        // MNT_DETACH detaches the mount at once, even when it is still busy, so the temporary
        // folder can be removed afterwards.
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    // Both flags are needed: a mount that could not be made read-only does not count.
    bool isReadOnly() const { return m_mounted && m_readOnly; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    bool m_readOnly = false;
};

} // namespace

class TestProblemChecks : public QObject {
    Q_OBJECT
private slots:
    // Only paths strictly below the folder count as inside. The folder itself does not, and
    // neither does a path that only shares its leading characters, such as "/a/bc" against "/a/b".
    // The root holds every other path.
    void paths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("inside");
        QTest::newRow("child") << "/a/b/c"
                               << "/a/b" << true;
        QTest::newRow("deep") << "/a/b/c/d"
                              << "/a/b" << true;
        QTest::newRow("same") << "/a/b"
                              << "/a/b" << false;
        QTest::newRow("string-prefix") << "/a/bc"
                                       << "/a/b" << false;
        QTest::newRow("sibling-dash") << "/a/b-c/d"
                                      << "/a/b" << false;
        QTest::newRow("root") << "/a"
                              << "/" << true;
        QTest::newRow("root-self") << "/"
                                   << "/" << false;
    }
    void paths()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(bool, inside);
        QCOMPARE(isInside(path, folder), inside);
    }

    // The parents come out in the order they are first met, each only once, and only for items
    // that exist.
    void foldersInListOrder()
    {
        Snapshot items = { entryFor("/p/q/1"), entryFor("/p/1"), entryFor("/p/q/2"),
            entryFor("/p/bc/1"), entryFor("/gone/1") };
        for (ItemModel &e : items)
            e.isExists = true;
        // The last item no longer exists, so "/gone" must be missing from the parents.
        items[4].isExists = false;
        const QStringList folders = existingParentFolders(items);
        QCOMPARE(folders, (QStringList { "/p/q", "/p", "/p/bc" }));
        // "/p/q" and "/p/bc" lie in "/p"; "/p/b" would not hold "/p/bc".
        QCOMPARE(topMostFolders(folders), QStringList { "/p" });
        // Siblings that only share a prefix are all kept as top-most folders.
        QCOMPARE(
            topMostFolders({ "/p/b", "/p/bc", "/x" }), (QStringList { "/p/b", "/p/bc", "/x" }));
        QCOMPARE(topMostFolders({ "/a/b/c", "/a" }), QStringList { "/a" });
    }

    // The expected string holds one flag per shown item, in list order. Names are compared without
    // regard to case, and hidden names on disk are ignored. A name freed by another listed item,
    // as in a swap or a cycle, is no collision. A shown item that keeps its name is marked with
    // the one that takes it.
    void duplicates_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("expected");

        QTest::newRow("two-to-one-name")
            << QStringList { "a.txt", "b.txt" }
            << QStringList { "a.txt=>Photo.JPG", "b.txt=>photo.jpg" } << "11";
        QTest::newRow("same-name-other-folders")
            << QStringList { "d1/a.txt", "d2/b.txt" }
            << QStringList { "d1/a.txt=>x", "d2/b.txt=>x" } << "00";
        QTest::newRow("existing-file")
            << QStringList { "a.txt", "c.txt" } << QStringList { "a.txt=>C.TXT" } << "1";
        QTest::newRow("existing-hidden-file")
            << QStringList { "a.txt", ".secret" } << QStringList { "a.txt=>.secret" } << "0";
        QTest::newRow("existing-folder")
            << QStringList { "a.txt", "sub/x" } << QStringList { "a.txt=>SUB" } << "1";
        QTest::newRow("old-name-moves-away")
            << QStringList { "a", "b" } << QStringList { "a=>b", "b=>c" } << "00";
        QTest::newRow("swap") << QStringList { "a", "b" } << QStringList { "a=>b", "b=>a" } << "00";
        QTest::newRow("three-cycle")
            << QStringList { "a", "b", "c" } << QStringList { "a=>b", "b=>c", "c=>a" } << "000";
        QTest::newRow("unchanged-one-is-marked-too")
            << QStringList { "a", "b" } << QStringList { "a=>b", "b" } << "11";
        QTest::newRow("unchanged-one-not-shown")
            << QStringList { "a", "b" } << QStringList { "a=>b" } << "1";
        QTest::newRow("case-only")
            << QStringList { "a.txt" } << QStringList { "a.txt=>A.TXT" } << "0";
        // The disk name "x:y" is listed as "x/y", so the new name "X/Y" collides with it.
        QTest::newRow("slash-is-colon-on-disk")
            << QStringList { "a.txt", "x:y" } << QStringList { "a.txt=>X/Y" } << "1";
        // Composed and decomposed forms of the same accented letter count as one name, on disk and
        // within the list alike.
        QTest::newRow("composed-vs-decomposed-on-disk")
            << QStringList { "a", QStringLiteral("e\u0301.txt") }
            << QStringList { QStringLiteral("a=>\u00c9.txt") } << "1";
        QTest::newRow("composed-vs-decomposed-in-list")
            << QStringList { "a", "b" }
            << QStringList { QStringLiteral("a=>\u00e9"), QStringLiteral("b=>E\u0301") } << "11";
        QTest::newRow("full-lower-mapping")
            << QStringList { "a", QStringLiteral("i\u0307.txt") }
            << QStringList { QStringLiteral("a=>\u0130.TXT") } << "1";
        // Lowercasing does not turn the sharp s into "ss", so "STRASSE" does not meet "straße".
        QTest::newRow("lowering-is-not-folding")
            << QStringList { "a", QStringLiteral("stra\u00dfe") } << QStringList { "a=>STRASSE" }
            << "0";
    }
    void duplicates()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, shown);
        QFETCH(QString, expected);
        testsupport::TempDir dir;
        // Every fixture path must be created, or the listings would not reflect the row.
        for (const QString &f : files)
            QVERIFY(!dir.makeFile(f).isEmpty());
        const Snapshot items = snapshotOf(dir, shown);
        const ExistingNames existing = collectExistingNames(items);
        // Every parent folder still exists here, so each one must have been listed.
        QVERIFY(existing.isComplete());
        QCOMPARE(
            flagText(duplicateFlags(items, existing.sets, existing.unlistedFolders)), expected);
    }

    // A long list is worked on in pieces; every piece must count.
    void longList()
    {
        // The loop below builds n items under "/f".
        Snapshot items;
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            ItemModel e = entryFor(
                QStringLiteral("/f/%1").arg(i), QStringLiteral("N\u00c9 %1").arg(i % (n / 2)));
            e.isExists = true;
            items.append(e);
        }
        // "/f" is given an empty name set, so only collisions within the list can mark an item.
        const QList<bool> flags = duplicateFlags(items, NameSets { { QStringLiteral("/f"), {} } });
        QCOMPARE(flags.count(true), n);
        // The last item (19999) leaves its partner 9999 alone, so two items lose their mark: n -
        // 2.
        items[n - 1].newName = QStringLiteral("unique");
        QCOMPARE(
            duplicateFlags(items, NameSets { { QStringLiteral("/f"), {} } }).count(true), n - 2);
        // The last item is the only one whose name changes to something valid.
        for (ItemModel &e : items)
            e.newName = e.previousName;
        items[n - 1].newName = QStringLiteral("renamed");
        // The volume test says no, so only the changed name decides.
        QVERIFY(canRunRename(items, false, [](const QString &) { return false; }));
        // With no name changed at all, nothing is left to run.
        items[n - 1].newName = items[n - 1].previousName;
        QVERIFY(!canRunRename(items, false, [](const QString &) { return false; }));
    }

    // Only "a" is shown and has a parent, so a single folder is listed.
    void existingNamesLeaveOutShownAndHidden()
    {
        testsupport::TempDir dir;
        dir.makeFile("a");
        dir.makeFile("B.txt");
        dir.makeFile(".hidden");
        dir.makeFile("sub/deep");
        const Snapshot items = snapshotOf(dir, { "a=>z" });
        const ExistingNames existing = collectExistingNames(items);
        QCOMPARE(existing.sets.size(), 1);
        const QSet<QString> names = existing.sets.value(dir.path());
        // Names are stored in lowercase. The shown "a" and the hidden ".hidden" are left out. The
        // subfolder is kept by its own name, without its content.
        QCOMPARE(names, (QSet<QString> { "b.txt", "sub" }));
    }

    // A folder that vanished after its items were added cannot be listed: the
    // map must not be kept, and its items are still compared among themselves.
    void unlistableFolder()
    {
        testsupport::TempDir dir;
        dir.makeFile("gone/a");
        dir.makeFile("gone/b");
        dir.makeFile("kept/c");
        const Snapshot items = snapshotOf(dir, { "gone/a=>x", "gone/b=>X", "kept/c=>y" });
        // The folder is removed after the items were made, so they still claim to exist.
        QVERIFY(QDir(dir.filePath("gone")).removeRecursively());
        const ExistingNames existing = collectExistingNames(items);
        QVERIFY(!existing.isComplete());
        QCOMPARE(existing.unlistedFolders, QStringList { dir.filePath("gone") });
        QVERIFY(existing.sets.contains(dir.filePath("kept")));
        // x and X in the vanished folder collide with each other, while y in "kept" is free.
        QCOMPARE(flagText(duplicateFlags(items, existing.sets, existing.unlistedFolders)),
            QStringLiteral("110"));
        // Without the in-list test, nothing of that folder is marked.
        QCOMPARE(flagText(duplicateFlags(items, existing.sets)), QStringLiteral("000"));
    }

    // Items that no longer exist give their folder no entry: never marked.
    void folderWithoutExistingItems()
    {
        // The files a and b are never created, so both items are missing.
        testsupport::TempDir dir;
        dir.makeDir("empty");
        const Snapshot items = snapshotOf(dir, { "empty/a=>x", "empty/b=>x" });
        QVERIFY(!items.at(0).isExists);
        const ExistingNames existing = collectExistingNames(items);
        QVERIFY(existing.isComplete());
        // No existing item means no folder to list, so the listing is still complete.
        QVERIFY(existing.sets.isEmpty());
        QCOMPARE(flagText(duplicateFlags(items, existing.sets)), QStringLiteral("00"));
    }

    // The cache answers for names changed later, as long as the disk is not
    // asked again.
    void cachedListingsServeLaterNames()
    {
        testsupport::TempDir dir;
        dir.makeFile("a");
        dir.makeFile("other");
        Snapshot items = snapshotOf(dir, { "a=>b" });
        int listings = 0;
        // Wraps the real lister to count how often the disk is read.
        const FolderLister counting = [&listings](const QString &folder) {
            ++listings;
            return listFolderChildren(folder);
        };
        const ExistingNames existing = collectExistingNames(items, counting);
        // One listing for the one parent folder.
        QCOMPARE(listings, 1);
        // "b" is not on disk, so it is no duplicate.
        QCOMPARE(flagText(duplicateFlags(items, existing.sets)), QStringLiteral("0"));
        items[0].newName = QStringLiteral("OTHER");
        // "OTHER" matches the cached "other" without another listing.
        QCOMPARE(flagText(duplicateFlags(items, existing.sets)), QStringLiteral("1"));
        QCOMPARE(listings, 1);
    }

    void included()
    {
        testsupport::TempDir dir;
        dir.makeFile("A/x.txt");
        dir.makeFile("A/B/y.txt");
        dir.makeFile("A-b/z.txt");
        dir.makeFile("Ab");
        dir.makeFile("lone.txt");
        // By index: 0 A/B/y.txt, 1 A, 2 A-b/z.txt, 3 A-b, 4 A/x.txt, 5 A/B, 6 Ab, 7 lone.txt.
        const Snapshot items = snapshotOf(
            dir, { "A/B/y.txt", "A", "A-b/z.txt", "A-b", "A/x.txt", "A/B", "Ab", "lone.txt" });
        QStringList asked;
        const DirectoryTest recording = [&asked](const QString &path) {
            asked.append(path);
            return readIsDirectory(path);
        };
        const QList<IncludedItems> result = includedItems(items, recording);
        // The results are ordered by folder index. A holds y.txt, x.txt and A/B. A-b is not inside
        // A and holds only z.txt. Ab and lone.txt hold nothing listed.
        QCOMPARE(result.size(), 3);
        QCOMPARE(result.at(0).folder, 1); // A
        QCOMPARE(result.at(0).included, (QList<qsizetype> { 0, 4, 5 }));
        QCOMPARE(result.at(1).folder, 3); // A-b
        QCOMPARE(result.at(1).included, (QList<qsizetype> { 2 }));
        QCOMPARE(result.at(2).folder, 5); // A/B
        QCOMPARE(result.at(2).included, (QList<qsizetype> { 0 }));
        // Only the items that hold others needed a look at the disk.
        asked.sort();
        QCOMPARE(
            asked, (QStringList { dir.filePath("A"), dir.filePath("A-b"), dir.filePath("A/B") }));
    }

    // Earlier results: a folder that no longer holds shown items is cleared,
    // an item that is no folder (or is gone) keeps what it had.
    void includedStaleMarks()
    {
        testsupport::TempDir dir;
        dir.makeDir("F");
        dir.makeFile("file");
        Snapshot items = snapshotOf(dir, { "F", "file", "gone" });
        for (ItemModel &e : items)
            e.includedItems = { ItemModel() };
        // The result holds only the folder F, with an empty list. The file and the missing path
        // get no entry.
        const QList<IncludedItems> result = includedItems(items);
        QCOMPARE(result.size(), 1);
        QCOMPARE(result.at(0).folder, 0);
        QVERIFY(result.at(0).included.isEmpty());
    }

    // A folder holds what lies inside it on disk, however the paths read.
    void includedThroughLinks_data()
    {
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("folder");
        QTest::addColumn<QList<qsizetype>>("included");
        QTest::newRow("item through a link to the folder")
            << QStringList { "F", "L/x", "F/y" } << 0 << QList<qsizetype> { 1, 2 };
        // Q is a link to P, so Q/F/x is P/F/x, which lies in P/F at index 1.
        QTest::newRow("item through a linked parent")
            << QStringList { "Q/F/x", "P/F" } << 1 << QList<qsizetype> { 0 };
        QTest::newRow("folder listed through a linked parent")
            << QStringList { "Q/F", "P/F/x" } << 0 << QList<qsizetype> { 1 };
        // entryFor types L by lstat as a non-folder, yet L still holds L/x.
        QTest::newRow("listed link holds the paths below it")
            << QStringList { "L", "L/x" } << 0 << QList<qsizetype> { 1 };
    }
    void includedThroughLinks()
    {
        QFETCH(QStringList, shown);
        QFETCH(int, folder);
        QFETCH(QList<qsizetype>, included);
        testsupport::TempDir dir;
        dir.makeFile("F/x");
        dir.makeFile("F/y");
        dir.makeFile("P/F/x");
        // The link targets are relative, so they resolve next to the link in the temporary folder.
        QVERIFY(QFile::link("F", dir.filePath("L")));
        QVERIFY(QFile::link("P", dir.filePath("Q")));
        const QList<IncludedItems> result = includedItems(snapshotOf(dir, shown));
        QCOMPARE(result.size(), 1);
        QCOMPARE(result.at(0).folder, folder);
        QCOMPARE(result.at(0).included, included);
    }

    void includedSamePathTwiceAndRoot()
    {
        // The injected test marks only "/" and "/x" as folders, so no disk is read.
        Snapshot items = { entryFor("/"), entryFor("/x/y"), entryFor("/x"), entryFor("/x") };
        const DirectoryTest dirs = [](const QString &p) -> std::optional<bool> {
            return p == QLatin1String("/") || p == QLatin1String("/x");
        };
        const QList<IncludedItems> result = includedItems(items, dirs);
        QCOMPARE(result.size(), 3);
        // The root holds every other item, both copies of "/x" among them.
        QCOMPARE(result.at(0).included, (QList<qsizetype> { 1, 2, 3 }));
        QCOMPARE(result.at(1).included, (QList<qsizetype> { 1 })); // a path never holds itself
        // Each "/x" holds "/x/y", but not its twin.
        QCOMPARE(result.at(2).included, (QList<qsizetype> { 1 }));
    }

    void permission()
    {
        testsupport::TempDir dir;
        const QString writable = dir.makeDir("w");
        const QString readOnly = dir.makeDir("w/ro");
        const QString missing = dir.filePath("missing");
        dir.makeFile("w/ro/inside.txt");
        // The logic, with an injected test: every folder, in order.
        const QStringList folders { writable, readOnly, missing };
        // The fake test calls only the first folder writable. A missing folder also needs
        // permission.
        const WritableTest fake = [&](const QString &f) { return f == writable; };
        QCOMPARE(foldersNeedingPermission(folders, fake), (QStringList { readOnly, missing }));

        // The real test: a read-only subfolder below a writable folder.
        std::optional<ReadOnlyMount> mount;
        // Root ignores mode bits, so only a read-only mount can make the folder unwritable for
        // root.
        if (::geteuid() == 0) {
            mount.emplace(readOnly);
            if (!mount->isReadOnly())
                QSKIP("runs as root and cannot mount a read-only folder here");
        } else {
            QVERIFY(::chmod(QFile::encodeName(readOnly).constData(), 0555) == 0);
        }
        // Restores write access so the temporary folder can be deleted.
        auto restore = qScopeGuard([&] { ::chmod(QFile::encodeName(readOnly).constData(), 0755); });
        dir.makeFile("w/a.txt");
        // "missing/x" does not exist, so its parent is not among the parents.
        const Snapshot items = snapshotOf(dir, { "w/a.txt", "w/ro/inside.txt", "missing/x" });
        const QStringList parents = existingParentFolders(items);
        QCOMPARE(parents, (QStringList { writable, readOnly }));
        // The read-only folder lies inside the writable one, yet the per-folder test below still
        // finds it.
        QCOMPARE(topMostFolders(parents), QStringList { writable });
        QCOMPARE(foldersNeedingPermission(parents), QStringList { readOnly });
        QVERIFY(!isWritableFolder(missing));
    }

    void decision_data()
    {
        // The flags are dup (duplicate after change), inc (holds listed items), gone (missing) and
        // vol (volume root).
        QTest::addColumn<QStringList>("rows"); // "prev=>new" with flags after "|"
        QTest::addColumn<bool>("missingRights");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<int>("problem"); // first problem position, -1 none

        QTest::newRow("empty-list") << QStringList {} << false << false << -1;
        QTest::newRow("nothing-changes") << QStringList { "a=>a", "b=>b" } << false << false << -1;
        QTest::newRow("one-changes") << QStringList { "a=>a", "b=>c" } << false << true << -1;
        QTest::newRow("rights-missing") << QStringList { "b=>c" } << true << false << -1;
        // A name that differs only in Unicode normalization counts as no change.
        QTest::newRow("normalization-only")
            << QStringList { QStringLiteral("\u00e9=>e\u0301") } << false << false << -1;
        QTest::newRow("starts-with-dot") << QStringList { "a=>b", "c=>.d" } << false << false << 1;
        QTest::newRow("colon") << QStringList { "c=>d:e" } << false << false << 0;
        QTest::newRow("slash-is-fine") << QStringList { "c=>d/e" } << false << true << -1;
        QTest::newRow("tab") << QStringList { "c=>d\te" } << false << false << 0;
        QTest::newRow("empty-name") << QStringList { "c=>" } << false << false << 0;
        // A duplicate or included mark blocks only an item whose name changes. A missing item or a
        // volume root blocks even when unchanged.
        QTest::newRow("duplicate-changed") << QStringList { "c=>d|dup" } << false << false << 0;
        QTest::newRow("duplicate-unchanged-blocks-nothing")
            << QStringList { "c=>c|dup", "a=>b" } << false << true << -1;
        QTest::newRow("included-changed") << QStringList { "c=>d|inc" } << false << false << 0;
        QTest::newRow("included-unchanged-blocks-nothing")
            << QStringList { "c=>c|inc", "a=>b" } << false << true << -1;
        QTest::newRow("missing-even-unchanged")
            << QStringList { "a=>b", "c=>c|gone" } << false << false << 1;
        QTest::newRow("volume-even-unchanged")
            << QStringList { "a=>b", "c=>c|vol" } << false << false << 1;
    }
    void decision()
    {
        QFETCH(QStringList, rows);
        QFETCH(bool, missingRights);
        QFETCH(bool, expected);
        QFETCH(int, problem);
        Snapshot items;
        QSet<QString> volumes;
        for (const QString &row : rows) {
            // "c=>d|dup" splits into the names and the flag words.
            const QStringList flags = row.split(QLatin1Char('|'));
            const QStringList names = flags.at(0).split(QStringLiteral("=>"));
            ItemModel e;
            e.url = QStringLiteral("/f/") + names.at(0);
            e.parentUrl = QStringLiteral("/f");
            e.previousName = names.at(0);
            e.newName = names.at(1);
            e.isDuplicateAfterChange = flags.contains(QStringLiteral("dup"));
            if (flags.contains(QStringLiteral("inc")))
                e.includedItems = { ItemModel() };
            e.isExists = !flags.contains(QStringLiteral("gone"));
            if (flags.contains(QStringLiteral("vol")))
                volumes.insert(e.url);
            items.append(e);
        }
        // Only the urls flagged "vol" are volume roots.
        const VolumeTest isVolume = [&](const QString &p) { return volumes.contains(p); };
        QCOMPARE(canRunRename(items, missingRights, isVolume), expected);
        // The marks given apart decide as if written into the items (the
        // folder permissions aside): the items here hold the opposite ones,
        // which must not count.
        Snapshot unmarked = items;
        QList<bool> marks;
        for (ItemModel &e : unmarked) {
            marks.append(e.isDuplicateAfterChange);
            e.isDuplicateAfterChange = !e.isDuplicateAfterChange;
            // canRunRenameWithMarks takes no volume test, so the volume state is written into the
            // copied items.
            e.isVolumeRoot = volumes.contains(e.url);
        }
        // The real rights stay false on both sides, so only names and marks are compared.
        QCOMPARE(canRunRenameWithMarks(unmarked, marks), canRunRename(items, false, isVolume));
        const std::optional<qsizetype> first = firstProblem(items, isVolume);
        // An empty optional means no problem, shown as -1.
        QCOMPARE(first ? int(*first) : -1, problem);
        QVERIFY(!canRunRename({ entryFor("/f/a", "b") }, false, alwaysVolume));
    }

    // Built items, as the item list holds them: a folder, a file inside it and
    // a file of the same folder whose new name the folder already holds.
    void fromBuiltItems()
    {
        testsupport::TempDir dir;
        dir.makeFile("A/x.txt");
        dir.makeFile("A/y.txt");
        // ItemModel::make builds items with the numbers 1 and 2, as the item list would.
        QList<ItemModel> built { ItemModel::make(dir.filePath("A"), 1),
            ItemModel::make(dir.filePath("A/x.txt"), 2) };
        built[0].newName = QStringLiteral("B");
        // "Y.TXT" meets y.txt on disk without regard to case, so only the second item is marked.
        built[1].newName = QStringLiteral("Y.TXT");
        const Snapshot &items = built;
        QCOMPARE(items.at(1).parentUrl, dir.filePath("A"));
        const ExistingNames existing = collectExistingNames(items);
        QCOMPARE(flagText(duplicateFlags(items, existing.sets)), QStringLiteral("01"));
        const QList<IncludedItems> inc = includedItems(items);
        QCOMPARE(inc.size(), 1);
        QCOMPARE(inc.at(0).included, QList<qsizetype> { 1 });
        Snapshot marked = items;
        // The folder gets the file as its included item, so the first problem is the folder at
        // index 0, ahead of the duplicate at 1.
        marked[0].includedItems = { built[1] };
        marked[1].isDuplicateAfterChange = true;
        QCOMPARE(firstProblem(marked, [](const QString &) { return false; }), 0);
        // With the marks, the item record reports the same first problem.
        QCOMPARE(marked[0].status(false), ItemStatus::hasIncludedItems);
    }

    void mountTable()
    {
        // The fifth field of each mountinfo line is the mount point. Octal escapes such as \040
        // for a space and \134 for a backslash must be decoded.
        const QByteArray info = "27 1 254:0 / / rw - ext4 /dev/vda rw\n"
                                "40 27 0:40 / /mnt/with\\040space rw - tmpfs t rw\n"
                                "41 27 0:41 / /mnt/back\\134slash rw - tmpfs t rw\n";
        QCOMPARE(MountPoints::parseMountInfo(info),
            (QSet<QString> { "/", "/mnt/with space", "/mnt/back\\slash" }));

        // Reads the mount table of this process at this moment.
        MountPoints mounts = MountPoints::current();
        QVERIFY(mounts.isValid());
        QVERIFY(mounts.isMountRoot(QStringLiteral("/")));
        QVERIFY(mounts.isMountRoot(QStringLiteral("/proc")));
        QVERIFY(!mounts.isMountRoot(QStringLiteral("/proc/self")));
        testsupport::TempDir dir;
        const QString folder = dir.makeDir("mounted");
        dir.makeFile("plain");
        // Through a link to the folder that holds the mount point: the same answer.
        QVERIFY(QFile::link(dir.path(), dir.filePath("link")));
        // Before any mount, the new folder is not a mount root.
        QVERIFY(!mounts.isMountRoot(folder));
        if (::geteuid() != 0)
            QSKIP("mounting needs root");
        ReadOnlyMount mount(folder);
        if (!mount.isReadOnly())
            QSKIP("cannot mount here");
        // Mounts are read again, since the earlier table does not know the new one.
        MountPoints now = MountPoints::current();
        QVERIFY(now.isMountRoot(folder));
        // The path through the link leads to the same mount root.
        QVERIFY(now.isMountRoot(dir.filePath("link/mounted")));
        QVERIFY(!now.isMountRoot(dir.filePath("plain")));
        // A file inside the mount is not its root.
        QVERIFY(!now.isMountRoot(folder + QStringLiteral("/inside.txt")));
        QVERIFY(isVolume(folder));
        QVERIFY(!isVolume(dir.filePath("plain")));
        // The decision sees the mount root as a volume.
        QVERIFY(!canRunRename({ entryFor(folder, QStringLiteral("renamed")) }, false));
        QVERIFY(
            canRunRename({ entryFor(dir.filePath("plain"), QStringLiteral("renamed")) }, false));
    }
};

BRISALO_TEST_MAIN(TestProblemChecks)
#include "tst_problemchecks.moc"
