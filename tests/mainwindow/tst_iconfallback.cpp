// Files and folders keep an icon on a machine without a desktop icon theme
// (minimal installs, CI, a bare X server): the theme lookups fail, and the
// bundled generic file and folder icons take their place in the table's
// name cells, in the open panel and as the thumbnail of a file that has no
// preview, which then settles on that icon instead of loading for ever.

#include "engine/items/filefacts.h"
#include "mainwindow/openpanel/openpanel.h"
#include "mainwindow/thumbnails/thumbnailloader.h"
#include "testsupport.h"

#include <QFileSystemModel>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace {

// Whether an icon paints something at 16 px (an icon of a theme that does not
// exist paints nothing).
bool paintsSomething(const QIcon &icon)
{
    const QImage image = icon.pixmap(QSize(16, 16)).toImage();
    if (image.isNull())
        return false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
        }
    }
    return false;
}

QImage pixelsOf(const QIcon &icon)
{
    return icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestIconFallback : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void filesAndFoldersGetTheBundledIcons_data();
    void filesAndFoldersGetTheBundledIcons();
    void nonImageThumbnailSettlesOnItsIcon();
    void openPanelShowsIconsAndLocalTypeNames();

private:
    std::unique_ptr<testsupport::TempDir> m_dir;
    std::unique_ptr<testsupport::TempDir> m_noThemes;
};

void TestIconFallback::initTestCase()
{
    // No theme anywhere: an empty search path and a theme that does not exist,
    // set before the first icon is asked for.
    m_noThemes = std::make_unique<testsupport::TempDir>();
    QIcon::setThemeSearchPaths({ m_noThemes->path() });
    QIcon::setFallbackSearchPaths({});
    QIcon::setThemeName(QStringLiteral("no-such-theme"));
    QIcon::setFallbackThemeName(QStringLiteral("no-such-theme"));
    QVERIFY(QIcon::fromTheme(QStringLiteral("folder")).isNull());
    QVERIFY(QIcon::fromTheme(QStringLiteral("text-x-generic")).isNull());
    m_dir = std::make_unique<testsupport::TempDir>();
}

void TestIconFallback::filesAndFoldersGetTheBundledIcons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    QTest::newRow("text file") << QStringLiteral("notes.txt") << false;
    QTest::newRow("image") << QStringLiteral("photo.jpg") << false;
    QTest::newRow("unknown type") << QStringLiteral("data.zzq") << false;
    QTest::newRow("no extension") << QStringLiteral("README") << false;
    QTest::newRow("folder") << QStringLiteral("photos") << true;
}

void TestIconFallback::filesAndFoldersGetTheBundledIcons()
{
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QString path;
    if (folder) {
        path = m_dir->filePath(name);
        QVERIFY(QDir().mkpath(path));
    } else {
        path = m_dir->makeFile(name, "x");
    }
    const QIcon icon = FileFacts::cachedIcon(path);
    QVERIFY(paintsSomething(icon));
    const QIcon generic = folder ? FileFacts::genericFolderIcon() : FileFacts::genericFileIcon();
    QCOMPARE(pixelsOf(icon), pixelsOf(generic));
    // By content type too (the new-name cell and the type filter use these).
    const QString mime = FileFacts::contentTypeForName(name, folder).name();
    QVERIFY(paintsSomething(FileFacts::cachedIconForType(mime)));
    QVERIFY(paintsSomething(FileFacts::iconForContentType(mime)));
    // The folder and the file icons are not the same picture.
    QVERIFY(pixelsOf(FileFacts::genericFolderIcon()) != pixelsOf(FileFacts::genericFileIcon()));
}

void TestIconFallback::nonImageThumbnailSettlesOnItsIcon()
{
    const QString text = m_dir->makeFile(QStringLiteral("letter.txt"), "Dear reader,\n");
    const QString unknown = m_dir->makeFile(QStringLiteral("blob.zzq"), "\x01\x02\x03");
    ThumbnailLoader loader;
    QSignalSpy ready(&loader, &ThumbnailLoader::thumbnailReady);
    loader.request(text);
    loader.request(unknown);
    QVERIFY(QTest::qWaitFor([&] { return ready.count() == 2; }));
    for (const QString &path : { text, unknown }) {
        const QPixmap thumbnail = loader.cached(path);
        QVERIFY2(!thumbnail.isNull(), qPrintable(path));
        // The icon in its place, and settled: asked again, nothing is queued.
        loader.request(path);
        QVERIFY(!loader.isPending(path));
    }
    QCOMPARE(loader.decodeCount(), 2);
}

void TestIconFallback::openPanelShowsIconsAndLocalTypeNames()
{
    m_dir->makeFile(QStringLiteral("panel/a.txt"), "a");
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("panel/inner"))));
    OpenPanel panel(nullptr, m_dir->filePath(QStringLiteral("panel")));
    auto *model = panel.findChild<QFileSystemModel *>();
    QVERIFY(model);
    const QModelIndex file = model->index(m_dir->filePath(QStringLiteral("panel/a.txt")));
    const QModelIndex folder = model->index(m_dir->filePath(QStringLiteral("panel/inner")));
    QVERIFY(QTest::qWaitFor([&] {
        return paintsSomething(model->fileIcon(file)) && paintsSomething(model->fileIcon(folder));
    }));
    // The kinds are the MIME database's descriptions, not the platform's
    // English words: the folder's kind is that of "inode/directory".
    const QString folderKind = QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")).comment();
    QVERIFY(QTest::qWaitFor([&] { return model->type(folder) == folderKind; }));
    const QString textKind = QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment();
    QVERIFY(QTest::qWaitFor([&] { return model->type(file) == textKind; }));
    // The open button has an icon wherever the cancel button has one.
    const bool withIcons = !panel.findChild<QPushButton *>(QStringLiteral("openPanelCancel"))
                                ->icon()
                                .isNull();
    QCOMPARE(!panel.findChild<QPushButton *>(QStringLiteral("openPanelOpen"))->icon().isNull(),
        withIcons);
}

BRISALO_WIDGET_TEST_MAIN(TestIconFallback)
#include "tst_iconfallback.moc"
