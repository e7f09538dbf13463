/*
 * Produces file thumbnails for the GUI asynchronously and keeps them in a memory cache keyed by
 * "side|path". thumbnail answers from that cache or starts one background job per key. The job
 * first looks for a matching PNG in the shared on-disk thumbnail cache and otherwise decodes the
 * file itself. Its result returns to the GUI thread as a pixmap, store caches it and emits
 * thumbnailReady, and callers then ask again. invalidate drops every size cached for a path.
 */
#include "engine/items/thumbnailprovider.h"

#include "engine/items/filefacts.h"
#include "rules/pathtext.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QStandardPaths>
#include <QUrl>
#include <QtConcurrent>

#include <sys/stat.h>

namespace {

// The cache's total cost budget. Costs are the byte sizes from bytesOf, so this holds about 1024
// thumbnails of 128×128 at 32 bits.
constexpr qint64 defaultCacheBytes = 64 * 1024 * 1024;

qint64 bytesOf(const QPixmap &pixmap)
{
    // 128×128 at depth 32 costs 65536. The minimum of 1 gives even a null pixmap a cost.
    return qMax<qint64>(1, qint64(pixmap.width()) * pixmap.height() * pixmap.depth() / 8);
}

QString thumbnailRoot()
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/thumbnails");
}

QByteArray inflate(const QByteArray &zlib)
{
    // qUncompress wants the expected size up front; text entries are small.
    constexpr quint32 limit = 64 * 1024;
    // qUncompress expects a 4-byte big-endian size before the zlib stream, so the fixed limit is
    // written there as that size.
    QByteArray framed(4, '\0');
    framed[0] = char(limit >> 24);
    framed[1] = char((limit >> 16) & 0xff);
    framed[2] = char((limit >> 8) & 0xff);
    framed[3] = char(limit & 0xff);
    return qUncompress(framed + zlib);
}

// The text entries (tEXt, zTXt, iTXt) of a PNG before its image data.
// QImageReader cannot be asked for keys holding ":" (it splits them), and
// the thumbnail cache's keys do.
QHash<QByteArray, QByteArray> pngTexts(const QByteArray &png)
{
    QHash<QByteArray, QByteArray> texts;
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!png.startsWith(signature))
        return texts;
    qsizetype pos = signature.size();
    // A chunk is a 4-byte length, a 4-byte type, its data and a 4-byte CRC, hence 8 header bytes
    // and 12 bytes beyond the data.
    while (pos + 8 <= png.size()) {
        const uchar *p = reinterpret_cast<const uchar *>(png.constData() + pos);
        const quint32 length
            = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
        const QByteArray type = png.mid(pos + 4, 4);
        // A length running past the buffer stops the scan. At pos 8 in a 40-byte file, lengths up
        // to 20 are allowed.
        if (length > quint32(png.size() - pos - 12))
            break;
        // Text entries come before the image data, so the scan ends there.
        if (type == "IDAT" || type == "IEND")
            break;
        const QByteArray data = png.mid(pos + 8, length);
        const qsizetype nul = data.indexOf('\0');
        // A chunk with an empty keyword, or with no NUL at all, is skipped.
        if (nul > 0) {
            const QByteArray key = data.left(nul);
            if (type == "tEXt") {
                texts.insert(key, data.mid(nul + 1));
            } else if (type == "zTXt" && data.size() > nul + 1 && data.at(nul + 1) == 0) {
                texts.insert(key, inflate(data.mid(nul + 2)));
            } else if (type == "iTXt" && data.size() > nul + 2) {
                const bool compressed = data.at(nul + 1) != 0;
                // After the keyword come the compression flag and the method, so the language tag
                // starts at nul + 3, and the text follows the translated keyword's NUL.
                const qsizetype languageEnd = data.indexOf('\0', nul + 3);
                const qsizetype translatedEnd
                    = languageEnd < 0 ? -1 : data.indexOf('\0', languageEnd + 1);
                if (translatedEnd >= 0) {
                    const QByteArray value = data.mid(translatedEnd + 1);
                    texts.insert(key, compressed ? inflate(value) : value);
                }
            }
        }
        // The CRC is skipped without being checked.
        pos += 12 + qsizetype(length);
    }
    return texts;
}

} // namespace

ThumbnailProvider::ThumbnailProvider(QObject *parent)
    : QObject(parent)
    , m_cache(defaultCacheBytes)
{
}

ThumbnailProvider *ThumbnailProvider::shared()
{
    // Created once and parented to the application, so the application deletes it.
    static ThumbnailProvider *instance = new ThumbnailProvider(qApp);
    return instance;
}

QString ThumbnailProvider::key(const QString &path, int side)
{
    // The side comes first, so the path starts right after the first '|', which invalidate relies
    // on.
    return QString::number(side) + u'|' + path;
}

QString ThumbnailProvider::sharedCachePath(const QString &path, const QString &flavor)
{
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    const QByteArray md5 = QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex();
    // The file name is the hex MD5 of the file's encoded URI, under the flavour's directory.
    return thumbnailRoot() + u'/' + flavor + u'/' + QString::fromLatin1(md5)
        + QStringLiteral(".png");
}

QImage ThumbnailProvider::sharedCacheThumbnail(const QString &path, int pixelSide)
{
    struct stat st;
    // stat supplies the modification time that the cached entry must match, and a missing file
    // gives no thumbnail.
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
        // Flavours smaller than asked are skipped, except the last one. At pixelSide 200, normal
        // is skipped and large is tried first. At 2000, only xx-large is tried, and it is returned
        // at its own size, never scaled up.
        if (size < pixelSide && size != flavors.last().first)
            continue;
        QFile file(sharedCachePath(path, flavor));
        // Thumbnails are small; anything huge is not one.
        if (!file.open(QIODevice::ReadOnly) || file.size() > 16 * 1024 * 1024)
            continue;
        const QByteArray png = file.readAll();
        const QHash<QByteArray, QByteArray> texts = pngTexts(png);
        // A thumbnail of another file or of an older version is not ours.
        if (texts.value("Thumb::URI") != uri)
            continue;
        bool ok = false;
        const qint64 mtime = texts.value("Thumb::MTime").toLongLong(&ok);
        // The times are compared in whole seconds, and an entry with a missing or unparsable time
        // is rejected.
        if (!ok || mtime != qint64(st.st_mtime))
            continue;
        QImage image = QImage::fromData(png, "PNG");
        if (image.isNull())
            continue;
        // Scaled down only, keeping the aspect ratio.
        if (image.width() > pixelSide || image.height() > pixelSide)
            image
                = image.scaled(pixelSide, pixelSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return image;
    }
    return QImage();
}

QImage ThumbnailProvider::decodedThumbnail(const QString &path, int pixelSide)
{
    // Only files named as images are opened; anything else keeps its icon.
    const QString name = pathtext::lastComponent(path);
    if (!FileFacts::conformsToImage(FileFacts::contentTypeForName(name, false))
        || !FileFacts::isRegularFile(path))
        return QImage();
    QImageReader reader(path);
    // Applies the orientation stored in the image, so rotated photos come out upright.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Asks the decoder to scale while reading. The later scale catches readers that ignore this
    // request or cannot report a size.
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
    // A key already in flight returns a null pixmap without starting a second job.
    if (m_pending.contains(k))
        return QPixmap();
    m_pending.insert(k);

    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // Side 64 at ratio 2 gives 128 pixels. Without an application the ratio is 1, and the minimum
    // side is 1.
    const int pixelSide = qMax(1, qRound(side * ratio));
    // A watcher owned by this object brings the image back to the GUI
    // thread (pixmaps are made there only).
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(
        watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, path, side, ratio, k] {
            const QImage image = watcher->result();
            watcher->deleteLater();
            m_pending.remove(k);
            QPixmap pixmap;
            if (!image.isNull()) {
                pixmap = QPixmap::fromImage(image);
                pixmap.setDevicePixelRatio(ratio);
            } else {
                // The file's icon stands in, at the asked size.
                pixmap = FileFacts::cachedIcon(path).pixmap(QSize(side, side), ratio);
            }
            store(path, side, pixmap);
        });
    watcher->setFuture(
        QtConcurrent::run([path, pixelSide] { return makeThumbnailImage(path, pixelSide); }));
    // A null pixmap means the thumbnail is not ready yet. The caller waits for thumbnailReady and
    // then asks again.
    return QPixmap();
}

QPixmap ThumbnailProvider::thumbnailOrIcon(const QString &path, int side)
{
    const QPixmap pixmap = thumbnail(path, side);
    if (!pixmap.isNull())
        return pixmap;
    // Until the thumbnail is ready, the file's icon is drawn at the asked size.
    return FileFacts::cachedIcon(path).pixmap(QSize(side, side));
}

void ThumbnailProvider::store(const QString &path, int side, const QPixmap &pixmap)
{
    // The cache takes ownership of the new pixmap and may evict other entries to stay within its
    // cost budget.
    m_cache.insert(key(path, side), new QPixmap(pixmap), bytesOf(pixmap));
    emit thumbnailReady(path, side);
}

void ThumbnailProvider::invalidate(const QString &path)
{
    const QString suffix = u'|' + path;
    const QList<QString> keys = m_cache.keys();
    for (const QString &k : keys) {
        // The suffix must start at the key's first '|'. For the path "/a", the key "128|/a" has
        // size 6, the suffix 3 and the first '|' at 3, so it matches. The key "128|/x|/a" for the
        // path "/x|/a" also ends with "|/a", but 9 − 3 = 6 is not 3, so it is kept.
        if (k.endsWith(suffix) && k.size() - suffix.size() == k.indexOf(u'|'))
            m_cache.remove(k);
    }
}
