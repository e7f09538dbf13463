/*
 * Produces thumbnails for file paths at a given side in points, and keeps finished pixmaps in a
 * byte-limited cache keyed by side and path. A miss starts background work that first looks in the
 * shared thumbnail cache under the XDG cache folder and otherwise decodes the file itself. The
 * result, or the file's icon, is then stored on the provider's thread and announced with
 * thumbnailReady; callers get a null pixmap until then and ask again. A key already in progress is
 * not started twice, and invalidate drops every side cached for one path.
 */
#include "engine/thumbnailprovider.h"

#include "engine/filefacts.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>
#include <QtConcurrent>

#include <sys/stat.h>

namespace {

constexpr qint64 defaultCacheBytes = 64 * 1024 * 1024;

qint64 bytesOf(const QPixmap &pixmap)
{
    // The cost charged to the cache, in bytes and at least 1: a 256×256 pixmap of depth 32 costs
    // 262144.
    return qMax<qint64>(1, qint64(pixmap.width()) * pixmap.height() * pixmap.depth() / 8);
}

QString thumbnailRoot()
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/thumbnails");
}

} // namespace

ThumbnailProvider::ThumbnailProvider(QObject *parent) : QObject(parent), m_cache(defaultCacheBytes)
{
}

ThumbnailProvider *ThumbnailProvider::shared()
{
    static ThumbnailProvider *instance = new ThumbnailProvider(qApp);
    return instance;
}

// For example, key("/a/b.png", 64) is "64|/a/b.png". The side comes first, so the path, which may
// itself contain '|', is the tail.
QString ThumbnailProvider::key(const QString &path, int side)
{
    return QString::number(side) + u'|' + path;
}

QString ThumbnailProvider::sharedCachePath(const QString &path, const QString &flavor)
{
    // Cached files are named by the hex MD5 of the file's encoded URI, in one subfolder per size
    // flavor.
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    const QByteArray md5 = QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex();
    return thumbnailRoot() + u'/' + flavor + u'/' + QString::fromLatin1(md5) + QStringLiteral(".png");
}

QImage ThumbnailProvider::sharedCacheThumbnail(const QString &path, int pixelSide)
{
    struct stat st;
    // The modification time decides whether a cached thumbnail is current, so a file that cannot
    // be stat'ed gets nothing from the cache.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QImage();
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    // The smallest flavour that is at least as large as asked, then larger.
    static const QList<QPair<int, QString>> flavors = {
        { 128, QStringLiteral("normal") },
        { 256, QStringLiteral("large") },
        { 512, QStringLiteral("x-large") },
        { 1024, QStringLiteral("xx-large") },
    };
    for (const auto &[size, flavor] : flavors) {
        // For a 200-pixel request, normal (128) is skipped and large (256) is tried first, then
        // x-large and xx-large. A request above 1024 still tries xx-large, because it is the last
        // flavor.
        if (size < pixelSide && size != flavors.last().first)
            continue;
        QImageReader reader(sharedCachePath(path, flavor), "png");
        if (!reader.canRead())
            continue;
        // A thumbnail of another file or of an older version is not ours.
        if (reader.text(QStringLiteral("Thumb::URI")).toUtf8() != uri)
            continue;
        bool ok = false;
        const qint64 mtime = reader.text(QStringLiteral("Thumb::MTime")).toLongLong(&ok);
        if (!ok || mtime != qint64(st.st_mtime))
            continue;
        QImage image = reader.read();
        if (image.isNull())
            continue;
        // Only scaled down; a smaller cached image is returned as it is.
        if (image.width() > pixelSide || image.height() > pixelSide)
            image = image.scaled(pixelSide, pixelSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return image;
    }
    return QImage();
}

QImage ThumbnailProvider::decodedThumbnail(const QString &path, int pixelSide)
{
    // Only files named as images are opened; anything else keeps its icon.
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    // The type is judged from the file name alone, not from its contents.
    if (!FileFacts::conformsToImage(FileFacts::contentTypeForName(name, false)))
        return QImage();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // setScaledSize lets the reader decode directly to the smaller size; the check below scales
    // anything that still comes out too large.
    if (size.isValid() && (size.width() > pixelSide || size.height() > pixelSide))
        reader.setScaledSize(size.scaled(pixelSide, pixelSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return QImage();
    if (image.width() > pixelSide || image.height() > pixelSide)
        image = image.scaled(pixelSide, pixelSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage ThumbnailProvider::makeThumbnailImage(const QString &path, int pixelSide)
{
    QImage image = sharedCacheThumbnail(path, pixelSide);
    if (image.isNull())
        image = decodedThumbnail(path, pixelSide);
    return image;
}

QPixmap ThumbnailProvider::thumbnail(const QString &path, int side)
{
    const QString k = key(path, side);
    if (QPixmap *hit = m_cache.object(k))
        return *hit;
    // A request already in progress returns null again instead of starting a second job.
    if (m_pending.contains(k))
        return QPixmap();
    m_pending.insert(k);

    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // The work is done in device pixels: side 64 on a 2× screen asks for 128-pixel images.
    const int pixelSide = qMax(1, qRound(side * ratio));
    // The QPointer lets the continuation see that the provider was destroyed; it then neither
    // clears pending nor stores anything.
    QPointer<ThumbnailProvider> self(this);
    QtConcurrent::run([path, pixelSide] { return makeThumbnailImage(path, pixelSide); })
        .then(this, [self, path, side, ratio, k](const QImage &image) {
            if (!self)
                return;
            self->m_pending.remove(k);
            QPixmap pixmap;
            if (!image.isNull()) {
                pixmap = QPixmap::fromImage(image);
            } else {
                // The file's icon stands in, at the asked size.
                pixmap = FileFacts::cachedIcon(path).pixmap(QSize(side, side), ratio);
            }
            // Both the thumbnail and the icon are tagged with the ratio, so they draw at side
            // points.
            pixmap.setDevicePixelRatio(ratio);
            self->store(path, side, pixmap);
        });
    return QPixmap();
}

QPixmap ThumbnailProvider::thumbnailOrIcon(const QString &path, int side)
{
    const QPixmap pixmap = thumbnail(path, side);
    if (!pixmap.isNull())
        return pixmap;
    // This fallback icon is not cached; the real thumbnail arrives later through thumbnailReady.
    return FileFacts::cachedIcon(path).pixmap(QSize(side, side));
}

void ThumbnailProvider::store(const QString &path, int side, const QPixmap &pixmap)
{
    // The cache takes ownership of the new pixmap and evicts older entries once the total cost
    // passes the 64 MiB default.
    m_cache.insert(key(path, side), new QPixmap(pixmap), bytesOf(pixmap));
    emit thumbnailReady(path, side);
}

void ThumbnailProvider::invalidate(const QString &path)
{
    const QString suffix = u'|' + path;
    const QList<QString> keys = m_cache.keys();
    for (const QString &k : keys) {
        // The part before the first '|' must be exactly the side. For path "/x", the key
        // "64|/y|/x" has its first '|' at index 2 but the suffix starting at 5, so that key is
        // kept.
        if (k.endsWith(suffix) && k.size() - suffix.size() == k.indexOf(u'|'))
            m_cache.remove(k);
    }
}
