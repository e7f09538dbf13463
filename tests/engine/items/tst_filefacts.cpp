/*
 * Exercises the file-fact helpers and the thumbnail provider against real entries made in
 * temporary directories: dates, entry kinds, content types by name and suffix, cached icons, the
 * icon an ItemModel row shows, and thumbnails from the shared cache, from decoding and from the
 * asynchronous provider. initTestCase points XDG_CACHE_HOME at a private temporary directory
 * before any other slot runs, so the shared cache paths from sharedCachePath land there and
 * writeSharedThumbnail can plant entries that the provider then reads. Asynchronous tests request
 * a thumbnail, wait up to five seconds on a QSignalSpy for thumbnailReady, and then ask again to
 * read the result.
 */
#include "engine/items/filefacts.h"
#include "engine/items/itemmodel.h"
#include "engine/items/thumbnailprovider.h"
#include "testsupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QMimeDatabase>
#include <QSignalSpy>
#include <QUrl>

#include <sys/stat.h>

namespace {

// The value fileDates is expected to give for both dates of a path that does not exist; dates()
// compares against it exactly.
QDateTime distantPast()
{
    return QDateTime::fromSecsSinceEpoch(-62135769600LL, Qt::UTC);
}

// RGB32 carries no alpha, so the pixels read back in sharedCache compare equal to plain opaque
// QColor values.
QImage filled(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Writes a thumbnail into the shared cache the way desktop thumbnailers do.
bool writeSharedThumbnail(
    const QString &file, const QString &flavor, const QImage &image, qint64 mtime)
{
    // The path comes from the provider itself, so the file written here is the one its lookup
    // opens; mkpath is needed because under a fresh cache home the flavor folder does not exist
    // yet.
    const QString path = ThumbnailProvider::sharedCachePath(file, flavor);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage tagged = image;
    // Thumb::URI and Thumb::MTime are the two keys sharedCache shows the provider checking: a
    // wrong URI or a different modification time makes the entry ignored.
    tagged.setText(
        QStringLiteral("Thumb::URI"), QString::fromUtf8(QUrl::fromLocalFile(file).toEncoded()));
    tagged.setText(QStringLiteral("Thumb::MTime"), QString::number(mtime));
    return tagged.save(path, "PNG");
}

// Whole seconds from POSIX stat, which follows links; gives -1 when stat fails.
qint64 mtimeOf(const QString &file)
{
    struct stat st;
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? qint64(st.st_mtime) : -1;
}

} // namespace

class TestFileFacts : public QObject {
    Q_OBJECT

    QTemporaryDir m_cacheHome;

private slots:
    void initTestCase()
    {
        QVERIFY(m_cacheHome.isValid());
        // Set once, before any test slot, and it stays in force for the whole process; m_cacheHome
        // lives as long as the test object.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cacheHome.path()));
    }

    void dates()
    {
        testsupport::TempDir dir;
        const QDateTime modified(QDate(2019, 7, 8), QTime(9, 10, 11), Qt::UTC);
        // fileDates is expected to return the modification time that makeFile was given, to the
        // second.
        const QString file = dir.makeFile(QStringLiteral("a.txt"), "x", modified);
        const auto [created, changed] = FileFacts::fileDates(file);
        QCOMPARE(changed, modified);
        // The creation time depends on the file system, so only validity is required here.
        QVERIFY(created.isValid());

        const auto [goneCreated, goneChanged]
            = FileFacts::fileDates(dir.filePath(QStringLiteral("gone")));
        QCOMPARE(goneCreated, distantPast());
        QCOMPARE(goneChanged, distantPast());
    }

    // One no-follow read: links are entries of their own.
    void kinds()
    {
        testsupport::TempDir dir;
        const QString folder = dir.makeDir(QStringLiteral("folder"));
        const QString file = dir.makeFile(QStringLiteral("file.txt"));
        const QString link = dir.filePath(QStringLiteral("link"));
        const QString dangling = dir.filePath(QStringLiteral("dangling"));
        const QString fifo = dir.filePath(QStringLiteral("fifo"));
        QVERIFY(QFile::link(folder, link));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), dangling));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);

        struct Expect {
            QString path;
            bool exists, dir, symlink, regular, regularTarget;
        };
        // exists, dir, symlink and regular come from one stat that does not follow links;
        // regularTarget is what isRegularFile answers. A dangling link still exists because the
        // link entry itself is there, and a link to a folder counts as a symlink, not a directory.
        const Expect rows[] = {
            { folder, true, true, false, false, false },
            { file, true, false, false, true, true },
            { link, true, false, true, false, false },
            { dangling, true, false, true, false, false },
            { fifo, true, false, false, false, false },
            { dir.filePath(QStringLiteral("gone")), false, false, false, false, false },
        };
        for (const Expect &row : rows) {
            const FileFacts::Stat facts = FileFacts::stat(row.path);
            // The path is passed as the failure message so a failing row names itself.
            QVERIFY2(facts.exists == row.exists, qPrintable(row.path));
            QVERIFY2(facts.isDirectory == row.dir, qPrintable(row.path));
            QVERIFY2(facts.isSymlink == row.symlink, qPrintable(row.path));
            QVERIFY2(facts.isRegular == row.regular, qPrintable(row.path));
            QVERIFY2(FileFacts::isRegularFile(row.path) == row.regularTarget, qPrintable(row.path));
        }
        const QString fileLink = dir.filePath(QStringLiteral("filelink"));
        // A link to a regular file: stat would call it a symlink, yet isRegularFile answers true,
        // so isRegularFile goes through links to their targets.
        QVERIFY(QFile::link(file, fileLink));
        QVERIFY(FileFacts::isRegularFile(fileLink));
    }

    void contentTypes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("mime");
        QTest::addColumn<bool>("image");
        // a.JPG shows the suffix is matched without regard to case; the folder row reuses the name
        // a.png to show the folder flag overrides the name and gives a non-image type.
        QTest::newRow("jpeg") << "a.JPG" << false << "image/jpeg" << true;
        QTest::newRow("png") << "a.png" << false << "image/png" << true;
        QTest::newRow("svg") << "a.svg" << false << "image/svg+xml" << true;
        QTest::newRow("text") << "a.txt" << false << "text/plain" << false;
        QTest::newRow("pdf") << "a.pdf" << false << "application/pdf" << false;
        QTest::newRow("unknown") << "a.zzqqyy" << false << "application/octet-stream" << false;
        QTest::newRow("folder") << "a.png" << true << "inode/directory" << false;
    }
    void contentTypes()
    {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(QString, mime);
        QFETCH(bool, image);
        const QMimeType type = FileFacts::contentTypeForName(name, folder);
        QCOMPARE(type.name(), mime);
        QCOMPARE(FileFacts::conformsToImage(type), image);
    }

    // Content types are remembered per suffix; the answers must stay the
    // database's own, also for names that literal or wildcard patterns match.
    void contentTypesAgreeWithDatabase()
    {
        // The list mixes plain suffixes in several cases, compound suffixes, whole-name matches,
        // trailing tildes, numbered and empty names, hidden names, a trailing dot and non-ASCII
        // text.
        const QStringList names = {
            "a.txt",
            "b.txt",
            "A.TXT",
            "x.c",
            "x.C",
            "y.c",
            "archive.tar.gz",
            "other.gz",
            "a.b.tar.gz",
            "Makefile",
            "makefile",
            "Makefile.am",
            "GNUmakefile",
            "README",
            "README.md",
            "readme.txt",
            "core",
            "core.txt",
            "CMakeLists.txt",
            "notes.txt~",
            "backup~",
            ".bashrc~",
            "page.1",
            "page.x",
            "libfoo.so.1",
            "libfoo.so",
            "file,v",
            "no_extension",
            "",
            ".hidden",
            "a.",
            "photo.JPG",
            "photo.jpg",
            "photo.jpeg",
            "写真.png",
            "meson.build",
            "foo-config",
            "x.anim3",
            "001.vdr",
            "x.pdf",
        };
        QMimeDatabase db;
        // Two rounds: in the second one every suffix has been seen once, so the answers given from
        // memory are also checked against QMimeDatabase matching by extension only.
        for (int round = 0; round < 2; ++round) {
            for (const QString &name : names) {
                QCOMPARE(FileFacts::contentTypeForName(name, false).name(),
                    db.mimeTypeForFile(name, QMimeDatabase::MatchExtension).name());
            }
        }
    }

    void extensionTypes()
    {
        QCOMPARE(FileFacts::contentTypeForExtension(QStringLiteral("png")).name(),
            QStringLiteral("image/png"));
        // An empty or unknown extension gives an invalid type, whereas contentTypeForName gives
        // application/octet-stream for an unknown suffix.
        QVERIFY(!FileFacts::contentTypeForExtension(QString()).isValid());
        QVERIFY(!FileFacts::contentTypeForExtension(QStringLiteral("zzqqyy")).isValid());
    }

    void icons()
    {
        testsupport::TempDir dir;
        const QString file = dir.makeFile(QStringLiteral("a.txt"));
        // Icons come from the theme; all we require is that asking twice is
        // stable and never fails.
        const QIcon first = FileFacts::cachedIcon(file);
        const QIcon second = FileFacts::cachedIcon(file);
        // Equal cache keys show the second call hands back the same icon data rather than a newly
        // built one.
        QCOMPARE(first.cacheKey(), second.cacheKey());
        const QIcon typeIcon = FileFacts::cachedIconForType(QStringLiteral("text/plain"));
        QCOMPARE(FileFacts::cachedIconForType(QStringLiteral("text/plain")).cacheKey(),
            typeIcon.cacheKey());
    }

    // The row icon follows the new extension of a file, never of a folder.
    void rowIcon()
    {
        testsupport::TempDir dir;
        ItemModel file = ItemModel::make(dir.makeFile(QStringLiteral("a.txt")), 0);
        const qint64 ownIcon = FileFacts::cachedIcon(file.url).cacheKey();
        // Without a theme every icon is null and the key comparisons below would prove nothing.
        if (FileFacts::cachedIcon(file.url).isNull())
            QSKIP("no icon theme installed");
        // The png icon must differ from the txt icon, or a change of icon after a rename could not
        // be told from no change.
        QVERIFY(FileFacts::cachedIconForType(QStringLiteral("image/png")).cacheKey() != ownIcon);
        QCOMPARE(file.icon().cacheKey(), ownIcon);
        file.newName = QStringLiteral("renamed.txt");
        // A new name with the same extension keeps the file's own icon.
        QCOMPARE(file.icon().cacheKey(), ownIcon);
        file.newName = QStringLiteral("b.png");
        // A new extension switches the row to the icon for that type.
        QCOMPARE(file.icon().cacheKey(),
            FileFacts::cachedIconForType(QStringLiteral("image/png")).cacheKey());
        file.newName = QStringLiteral("dir/b.png"); // "/" is ":" on disk; the last part counts
        QCOMPARE(file.icon().cacheKey(),
            FileFacts::cachedIconForType(QStringLiteral("image/png")).cacheKey());
        file.newName = QStringLiteral("b.zzqqyy");
        // An unknown extension, or no extension at all, gives a null icon rather than falling back
        // to the file's own icon.
        QVERIFY(file.icon().isNull());
        file.newName = QStringLiteral("b");
        QVERIFY(file.icon().isNull());

        ItemModel folder = ItemModel::make(dir.makeDir(QStringLiteral("Images")), 0);
        folder.newName = QStringLiteral("Images.png");
        // A folder keeps its own icon even when its new name ends in .png.
        QCOMPARE(folder.icon().cacheKey(), FileFacts::cachedIcon(folder.url).cacheKey());
    }

    void sharedCache()
    {
        testsupport::TempDir dir;
        const QString file = dir.filePath(QStringLiteral("photo.png"));
        QVERIFY(filled(400, 200, Qt::red).save(file, "PNG"));

        // No cached thumbnail: the image itself, scaled to fit.
        QVERIFY(ThumbnailProvider::sharedCacheThumbnail(file, 128).isNull());
        QImage decoded = ThumbnailProvider::makeThumbnailImage(file, 128);
        // 400x200 scaled to fit 128 keeps the 2:1 ratio, so the result is 128x64.
        QCOMPARE(decoded.size(), QSize(128, 64));
        QCOMPARE(QColor(decoded.pixel(5, 5)), QColor(Qt::red));

        // A fresh cached thumbnail wins.
        QVERIFY(writeSharedThumbnail(
            file, QStringLiteral("normal"), filled(128, 64, Qt::blue), mtimeOf(file)));
        const QImage cached = ThumbnailProvider::makeThumbnailImage(file, 128);
        QCOMPARE(QColor(cached.pixel(5, 5)), QColor(Qt::blue));

        // A stale one (other modification time) is ignored.
        QVERIFY(writeSharedThumbnail(
            file, QStringLiteral("normal"), filled(128, 64, Qt::blue), mtimeOf(file) - 10));
        QVERIFY(ThumbnailProvider::sharedCacheThumbnail(file, 128).isNull());
        QCOMPARE(
            QColor(ThumbnailProvider::makeThumbnailImage(file, 128).pixel(5, 5)), QColor(Qt::red));

        // One made for another file is ignored too.
        const QString other = dir.makeFile(QStringLiteral("other.png"));
        const QString otherThumb
            = ThumbnailProvider::sharedCachePath(other, QStringLiteral("normal"));
        QDir().mkpath(QFileInfo(otherThumb).absolutePath());
        QImage wrong = filled(16, 16, Qt::green);
        // The mtime is right but the URI names another file, so this entry alone is enough to be
        // rejected.
        wrong.setText(QStringLiteral("Thumb::URI"), QStringLiteral("file:///elsewhere.png"));
        wrong.setText(QStringLiteral("Thumb::MTime"), QString::number(mtimeOf(other)));
        QVERIFY(wrong.save(otherThumb, "PNG"));
        QVERIFY(ThumbnailProvider::sharedCacheThumbnail(other, 128).isNull());
    }

    void notAnImage()
    {
        testsupport::TempDir dir;
        const QString text = dir.makeFile(QStringLiteral("a.txt"), "hello");
        // An image extension with content that does not decode still gives a null image.
        const QString broken = dir.makeFile(QStringLiteral("broken.jpg"), "\xff\xd8\xff garbage");
        QVERIFY(ThumbnailProvider::makeThumbnailImage(text, 128).isNull());
        QVERIFY(ThumbnailProvider::makeThumbnailImage(broken, 128).isNull());
        const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        // A pipe named like an image gives null too, and the call returns without any writer on
        // the pipe.
        QVERIFY(ThumbnailProvider::makeThumbnailImage(fifo, 128).isNull());
    }

    void asynchronousThumbnail()
    {
        testsupport::TempDir dir;
        const QString file = dir.filePath(QStringLiteral("p.png"));
        QVERIFY(filled(300, 300, Qt::red).save(file, "PNG"));
        ThumbnailProvider provider;
        QSignalSpy ready(&provider, &ThumbnailProvider::thumbnailReady);
        // The first request has nothing ready and returns null; the work finishes later and
        // thumbnailReady carries the path as its first argument.
        QVERIFY(provider.thumbnail(file, 64).isNull());
        QVERIFY(ready.wait(5000));
        QCOMPARE(ready.first().at(0).toString(), file);
        const QPixmap pixmap = provider.thumbnail(file, 64);
        QVERIFY(!pixmap.isNull());
        // The width is bounded in device pixels, so on a 2x screen up to 128 is allowed.
        QVERIFY(pixmap.width() <= 64 * pixmap.devicePixelRatio());

        // A file that is not an image settles too (with its icon), once.
        const QString text = dir.makeFile(QStringLiteral("t.txt"), "x");
        // Two requests for the same file before it settles produce one signal: the spy goes from
        // one entry to exactly two.
        provider.thumbnail(text, 64);
        provider.thumbnail(text, 64);
        QVERIFY(ready.wait(5000));
        QCOMPARE(ready.size(), 2);
        // The stand-in icon has the asked size.
        const QPixmap icon = provider.thumbnail(text, 64);
        // The size is checked only when the theme has an icon for the type.
        if (!FileFacts::cachedIcon(text).isNull())
            QCOMPARE(icon.size() / icon.devicePixelRatio(), QSize(64, 64));

        // invalidate drops the held thumbnail, so the next request is null again and starts a new
        // load that signals.
        provider.invalidate(file);
        QVERIFY(provider.thumbnail(file, 64).isNull());
        QVERIFY(ready.wait(5000));
    }

    void byteLimitedCache()
    {
        testsupport::TempDir dir;
        ThumbnailProvider provider;
        // 64*64*4 = 16384 bytes for one 32-bit 64x64 thumbnail plus 100, i.e. 16484; two
        // thumbnails need 32768, so only one fits.
        provider.setCacheLimitBytes(64 * 64 * 4 + 100); // room for one thumbnail
        QSignalSpy ready(&provider, &ThumbnailProvider::thumbnailReady);
        QStringList files;
        for (int i = 0; i < 3; ++i) {
            files << dir.filePath(QStringLiteral("f%1.png").arg(i));
            QVERIFY(filled(64, 64, Qt::red).save(files.last(), "PNG"));
            provider.thumbnail(files.last(), 64);
            // Each load finishes before the next starts, so the thumbnails enter the cache one
            // after another.
            QVERIFY(ready.wait(5000));
        }
        int held = 0;
        for (const QString &f : files) {
            // A request that misses returns null, so only thumbnails still held are counted.
            const QPixmap p = provider.thumbnail(f, 64);
            held += p.isNull() ? 0 : 1;
        }
        // Exactly one survives; which one is not checked.
        QCOMPARE(held, 1);
    }
};

BRISALO_TEST_MAIN_IMPL(TestFileFacts, QGuiApplication)
#include "tst_filefacts.moc"
