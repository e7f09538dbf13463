/*
 * Builds ItemModel records from real paths in temporary directories and checks what make, moved
 * and fromNativePath derive: the name split into stem and extension, the ~ temporary name, the
 * content type, existence, dates, the volume-root flag, and equality and hashing. make(path, n)
 * stores n in addedNum and gives each record a fresh id, so moved() is compared with a fresh make
 * whose id is copied from the old record. Several rows cover names whose shown text differs from
 * the disk, such as a colon shown as a slash or a decomposed accent, and names whose bytes are not
 * UTF-8, which must be created and removed through POSIX calls by their bytes.
 */
#include "engine/items/filefacts.h"
#include "engine/items/itemmodel.h"
#include "platform/mountpoints.h"
#include "rules/sharedhelpers.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSet>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The same constant as the file-facts test uses for a path that does not exist; missing() expects
// both dates and the sorting date of a missing item to equal it.
QDateTime julianYearOne()
{
    return QDateTime::fromSecsSinceEpoch(-62135769600LL, Qt::UTC);
}

} // namespace

class TestItemModel : public QObject {
    Q_OBJECT
private slots:
    void names_data()
    {
        QTest::addColumn<QString>("onDisk");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("previousName");
        QTest::addColumn<QString>("withoutExt");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("tempName");
        QTest::addColumn<QString>("utType");
        // tempName inserts ~ before the last extension, or at the end when there is none; an empty
        // utType means the row only requires some non-empty type.
        QTest::newRow("plain") << "photo.jpg" << false << "photo.jpg"
                               << "photo"
                               << "jpg"
                               << "photo~.jpg"
                               << "image/jpeg";
        QTest::newRow("no-extension") << "README" << false << "README"
                                      << "README"
                                      << ""
                                      << "README~"
                                      << "";
        // Only the last dot splits: archive.tar + gz, so the temporary name is archive.tar~.gz.
        QTest::newRow("compound") << "archive.tar.gz" << false << "archive.tar.gz"
                                  << "archive.tar"
                                  << "gz"
                                  << "archive.tar~.gz"
                                  << "";
        // A leading dot alone is not an extension: .bashrc has none and its temporary name just
        // gets ~ appended.
        QTest::newRow("hidden") << ".bashrc" << false << ".bashrc"
                                << ".bashrc"
                                << ""
                                << ".bashrc~"
                                << "";
        // A colon on disk is shown as a slash in previousName and the stem, while the temporary
        // name is a disk path and keeps the colon.
        QTest::newRow("colon") << "a:b.txt" << false << "a/b.txt"
                               << "a/b"
                               << "txt"
                               << "a:b~.txt"
                               << "text/plain";
        QTest::newRow("folder") << "Images" << true << "Images"
                                << "Images"
                                << ""
                                << "Images~"
                                << "inode/directory";
        // A folder's name is still split at the dot, but its type is inode/directory.
        QTest::newRow("folder-with-dot") << "pack.d" << true << "pack.d"
                                         << "pack"
                                         << "d"
                                         << "pack~.d"
                                         << "inode/directory";
        QTest::newRow("unknown-extension") << "x.zzqqyy" << false << "x.zzqqyy"
                                           << "x"
                                           << "zzqqyy"
                                           << "x~.zzqqyy"
                                           << "application/octet-stream";
        // A decomposed accent is kept as it is in every name field, not recomposed.
        QTest::newRow("decomposed")
            << QStringLiteral("cafe\u0301.txt") << false << QStringLiteral("cafe\u0301.txt")
            << QStringLiteral("cafe\u0301") << "txt" << QStringLiteral("cafe\u0301~.txt")
            << "text/plain";
    }
    void names()
    {
        QFETCH(QString, onDisk);
        QFETCH(bool, folder);
        QFETCH(QString, previousName);
        QFETCH(QString, withoutExt);
        QFETCH(QString, ext);
        QFETCH(QString, tempName);
        QFETCH(QString, utType);
        testsupport::TempDir dir;
        const QString path = folder ? dir.makeDir(onDisk) : dir.makeFile(onDisk, "x");
        const ItemModel item = ItemModel::make(path, 7);

        // url is the cleaned path, and path and url carry the same text.
        QCOMPARE(item.url, QDir::cleanPath(path));
        QCOMPARE(item.path, item.url);
        QCOMPARE(item.parentUrl, QDir::cleanPath(dir.path()));
        QCOMPARE(item.previousName, previousName);
        QCOMPARE(item.previousNameWithoutExt, withoutExt);
        QCOMPARE(item.newName, previousName);
        QCOMPARE(item.extNoDot, ext);
        QCOMPARE(item.extWithDot, ext.isEmpty() ? QString() : u'.' + ext);
        QCOMPARE(item.preTempUrl, QDir::cleanPath(dir.path()) + u'/' + tempName);
        QCOMPARE(item.itemType, folder ? ItemModel::ItemType::folder : ItemModel::ItemType::file);
        // Types are compared only for rows that give one; compound and hidden names merely need
        // some type.
        if (!utType.isEmpty())
            QCOMPARE(item.utType, utType);
        QVERIFY(!item.utType.isEmpty());
        QCOMPARE(item.addedNum, 7);
        QVERIFY(item.isExists);
        QVERIFY(!item.id.isNull());
        QVERIFY(!item.isDuplicateAfterChange);
        QVERIFY(item.includedItems.isEmpty());
        QVERIFY(!item.shootingDate);
    }

    // Links are judged as the entries they are, never through their targets.
    void links()
    {
        testsupport::TempDir dir;
        const QString target = dir.makeDir(QStringLiteral("target"));
        const QString link = dir.filePath(QStringLiteral("link"));
        const QString dangling = dir.filePath(QStringLiteral("dangling.txt"));
        QVERIFY(QFile::link(target, link));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), dangling));

        // A link to a folder is a file item and does not take the directory type, since its target
        // is never followed.
        const ItemModel linkItem = ItemModel::make(link, 0);
        QCOMPARE(linkItem.itemType, ItemModel::ItemType::file);
        QVERIFY(linkItem.isExists);
        QVERIFY(linkItem.utType != QLatin1String("inode/directory"));

        const ItemModel danglingItem = ItemModel::make(dangling, 0);
        QVERIFY(danglingItem.isExists);
        QCOMPARE(danglingItem.itemType, ItemModel::ItemType::file);
        // The dangling link's type comes from its name's .txt suffix, as there is no target to
        // read.
        QCOMPARE(danglingItem.utType, QStringLiteral("text/plain"));
    }

    void missing()
    {
        testsupport::TempDir dir;
        const ItemModel item = ItemModel::make(dir.filePath(QStringLiteral("gone.txt")), 3);
        QVERIFY(!item.isExists);
        QCOMPARE(item.itemType, ItemModel::ItemType::file);
        QCOMPARE(item.creationDate, julianYearOne());
        QCOMPARE(item.modifiedDate, julianYearOne());
        // With no shooting date set, the sorting date equals the same constant as the other two
        // dates.
        QCOMPARE(item.shootingDateForSorting(), julianYearOne());
        QCOMPARE(item.previousName, QStringLiteral("gone.txt"));
    }

    void dates()
    {
        testsupport::TempDir dir;
        const QDateTime modified(QDate(2020, 2, 3), QTime(4, 5, 6), Qt::UTC);
        const QString path = dir.makeFile(QStringLiteral("a.txt"), "x", modified);
        const ItemModel item = ItemModel::make(path, 0);
        QCOMPARE(item.modifiedDate, modified);
        // A file system without birth times gives the distant past.
        QVERIFY(item.creationDate == julianYearOne()
            || qAbs(item.creationDate.secsTo(QDateTime::currentDateTimeUtc())) < 3600);
    }

    void relativeAndUncleanPaths()
    {
        testsupport::TempDir dir;
        dir.makeFile(QStringLiteral("sub/a.txt"));
        const ItemModel item
            = ItemModel::make(dir.path() + QStringLiteral("//sub/./../sub/a.txt"), 0);
        QCOMPARE(item.url, QDir::cleanPath(dir.filePath(QStringLiteral("sub/a.txt"))));
        QVERIFY(item.isExists);
        const QString old = QDir::currentPath();
        // A relative path is resolved against the current directory at the time make runs; the old
        // directory is restored before comparing so a failure leaves it as before.
        QDir::setCurrent(dir.path());
        const ItemModel relative = ItemModel::make(QStringLiteral("sub/a.txt"), 0);
        QDir::setCurrent(old);
        QCOMPARE(relative.url, item.url);
    }

    void root()
    {
        const ItemModel item = ItemModel::make(QStringLiteral("/"), 0);
        QCOMPARE(item.url, QStringLiteral("/"));
        // The root is its own parent.
        QCOMPARE(item.parentUrl, QStringLiteral("/"));
        QCOMPARE(item.itemType, ItemModel::ItemType::folder);
        QVERIFY(item.isExists);
        // Read with the item, so that showing its status needs no disk.
        QVERIFY(item.isVolumeRoot);
        QCOMPARE(item.knownStatus(), ItemStatus::volumeRoot);
    }

    // Whether an item is a volume's root is read when it is built, and it is
    // the one answer of the program: isVolume's, the mount table's.
    void volumeRootFact()
    {
        testsupport::TempDir dir;
        const QString folder = dir.filePath(QStringLiteral("sub"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = dir.makeFile(QStringLiteral("a.txt"));
        // A link named proc pointing at /proc: the link itself is never a mount root, although its
        // target may be.
        QVERIFY(QFile::link(QStringLiteral("/proc"), dir.filePath(QStringLiteral("proc"))));
        MountPoints mounts = MountPoints::current();
        for (const QString &path : { folder, file, dir.path(), dir.filePath(QStringLiteral("proc")),
                 QStringLiteral("/"), QStringLiteral("/proc"), QStringLiteral("/proc/self") }) {
            const ItemModel item = ItemModel::make(path, 0);
            // The flag must match both MountPoints and isVolume for every path, so the three
            // answers cannot drift apart.
            QVERIFY2(item.isVolumeRoot == mounts.isMountRoot(path), qPrintable(path));
            QVERIFY2(item.isVolumeRoot == isVolume(path), qPrintable(path));
            // The status stored at build time must agree with status(), for roots and ordinary
            // entries alike.
            QCOMPARE(item.knownStatus(), item.status());
        }
        QVERIFY(ItemModel::make(QStringLiteral("/"), 0).isVolumeRoot);
    }

    // A moved item keeps its record and changes what the move changed; it
    // is built afresh when the disk or its type says it is not the same.
    void moved_data()
    {
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QString>("newName"); // on disk
        QTest::addColumn<bool>("touch"); // the contents change after the move
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<QString>("tempName");
        QTest::newRow("same extension") << "a.txt"
                                        << "b.txt" << false << "b.txt"
                                        << "b~.txt";
        QTest::newRow("other extension") << "a.txt"
                                         << "a.png" << false << "a.png"
                                         << "a~.png";
        // notes becomes Makefile, whose type is given by the whole name, not a suffix.
        QTest::newRow("type by whole name") << "notes"
                                            << "Makefile" << false << "Makefile"
                                            << "Makefile~";
        QTest::newRow("colon on disk") << "a.txt"
                                       << "x:y.txt" << false << "x/y.txt"
                                       << "x:y~.txt";
        // After the rename the file is rewritten with a later time, so the moved record must take
        // up the new dates.
        QTest::newRow("edited meanwhile") << "a.txt"
                                          << "c.txt" << true << "c.txt"
                                          << "c~.txt";
    }
    void moved()
    {
        QFETCH(QString, oldName);
        QFETCH(QString, newName);
        QFETCH(bool, touch);
        QFETCH(QString, shownName);
        QFETCH(QString, tempName);
        testsupport::TempDir dir;
        // A fixed modification time, so the later time written in the edited row is sure to
        // differ.
        const QString oldPath
            = dir.makeFile(oldName, "x", QDateTime::fromSecsSinceEpoch(1600000000, Qt::UTC));
        ItemModel previous = ItemModel::make(oldPath, 7);
        // Fields a move must not carry over: a marked duplicate, included items and a pending new
        // name; item must still end up equal to a fresh build.
        previous.newName = shownName;
        previous.isDuplicateAfterChange = true;
        previous.includedItems = { ItemModel::make(oldPath, 8) };
        const QString newPath = dir.filePath(newName);
        QVERIFY(QFile::rename(oldPath, newPath));
        if (touch)
            dir.makeFile(newName, "edited", QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));

        const ItemModel item = ItemModel::moved(previous, newPath);
        ItemModel fresh = ItemModel::make(newPath, 7);
        // make gives every record a new id and equality includes the id, so the fresh record
        // borrows the old one to compare.
        fresh.id = previous.id;
        // Whichever way it was made, it is the item a fresh build gives.
        QCOMPARE(item, fresh);
        QCOMPARE(item.previousName, shownName);
        QCOMPARE(item.newName, shownName);
        QCOMPARE(item.preTempUrl, dir.filePath(tempName));
        QVERIFY(!item.isDuplicateAfterChange);
        QVERIFY(item.includedItems.isEmpty());
    }

    // Names that are not UTF-8 cannot be shown or renamed losslessly.
    void nativeNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("ascii") << QByteArray("plain.txt") << true;
        QTest::newRow("utf8") << QByteArray("\xe5\x86\x99\xe7\x9c\x9f.jpg") << true;
        QTest::newRow("latin1") << QByteArray("caf\xe9.txt") << false;
        QTest::newRow("lone-continuation") << QByteArray("a\x80.txt") << false;
        QTest::newRow("overlong-slash") << QByteArray("a\xc0\xaf.txt") << false;
        QTest::newRow("surrogate") << QByteArray("a\xed\xa0\x80.txt") << false;
        QTest::newRow("truncated-sequence") << QByteArray("a\xe5\x86") << false;
    }
    void nativeNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, accepted);
        testsupport::TempDir dir;
        const QByteArray full = QFile::encodeName(dir.path()) + '/' + name;
        // Created with POSIX open on the raw bytes, since a name that is not UTF-8 cannot
        // round-trip through a QString path; O_EXCL fails on an existing entry.
        const int fd = ::open(full.constData(), O_CREAT | O_WRONLY | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        // The folder's own removal goes by names as text, and cannot name a
        // file whose name is not UTF-8: it is removed here, by its bytes.
        const auto remove = qScopeGuard([&full] { ::unlink(full.constData()); });

        QCOMPARE(ItemModel::isValidNativeName(name), accepted);
        ItemModel::BuildError error {};
        // On rejection no record is returned and the error out-parameter is set to invalidName; on
        // success the url encodes back to the same bytes.
        const std::optional<ItemModel> item = ItemModel::fromNativePath(full, 5, &error);
        QCOMPARE(item.has_value(), accepted);
        if (item) {
            QVERIFY(item->isExists);
            QCOMPARE(QFile::encodeName(item->url), full);
            QCOMPARE(item->addedNum, 5);
        } else {
            QCOMPARE(error, ItemModel::BuildError::invalidName);
        }
    }

    void equality()
    {
        testsupport::TempDir dir;
        const QString path = dir.makeFile(QStringLiteral("a.txt"));
        const ItemModel a = ItemModel::make(path, 1);
        const ItemModel b = ItemModel::make(path, 1);
        // Two builds of the same path differ because each gets its own id.
        QVERIFY(a != b); // ids differ
        ItemModel copy = a;
        QVERIFY(copy == a);
        QCOMPARE(qHash(copy), qHash(a));

        // Canonically equivalent texts are equal and hash alike.
        ItemModel composed = a;
        ItemModel decomposed = a;
        composed.newName = QStringLiteral("caf\u00e9.txt");
        decomposed.newName = QStringLiteral("cafe\u0301.txt");
        QVERIFY(composed == decomposed);
        QCOMPARE(qHash(composed), qHash(decomposed));

        ItemModel marked = a;
        marked.isDuplicateAfterChange = true;
        QVERIFY(marked != a);

        // A shooting date set against none differs, and two shooting dates one second apart differ
        // too.
        ItemModel shot = a;
        shot.shootingDate = a.modifiedDate;
        QVERIFY(shot != a);
        ItemModel other = a;
        other.shootingDate = a.modifiedDate.addSecs(1);
        QVERIFY(shot != other);

        // Included items compare element by element with the same rule.
        ItemModel outer = a;
        ItemModel outer2 = a;
        outer.includedItems = { composed };
        outer2.includedItems = { decomposed };
        QVERIFY(outer == outer2);
        QCOMPARE(qHash(outer), qHash(outer2));
        // A changed flag inside an included item makes the outer records differ.
        outer2.includedItems = { marked };
        QVERIFY(outer != outer2);

        // copy equals a, so the set keeps a and b only: two elements.
        QSet<ItemModel> set { a, b, copy };
        QCOMPARE(set.size(), 2);
    }

    void itemTypeText()
    {
        for (auto type : { ItemModel::ItemType::file, ItemModel::ItemType::folder })
            QCOMPARE(itemTypeFromString(itemTypeToString(type)), type);
        // Parsing is case-sensitive: Folder with a capital yields an empty result.
        QVERIFY(!itemTypeFromString(QStringLiteral("Folder")));
    }
};

BRISALO_TEST_MAIN(TestItemModel)
#include "tst_itemmodel.moc"
