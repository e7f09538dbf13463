#pragma once
// Thumbnails of files for the item table: the shared freedesktop thumbnail
// cache when it holds a fresh one, else the image itself decoded at reduced
// size in a worker, else the file's icon. Finished thumbnails are kept in a
// cache limited by bytes. Pixmaps are made and cached on the GUI thread only;
// workers produce QImage.

#include <QCache>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QString>

class ThumbnailProvider : public QObject {
    Q_OBJECT

public:
    explicit ThumbnailProvider(QObject *parent = nullptr);

    // The shared instance, made on first use on the GUI thread.
    static ThumbnailProvider *shared();

    // The thumbnail of `path` with edge `side` (logical pixels) when cached;
    // otherwise starts making it (thumbnailReady follows) and returns a null
    // pixmap. GUI thread only.
    QPixmap thumbnail(const QString &path, int side);

    // The cached thumbnail, or the file's icon at `side` while none is ready
    // (and starts making the thumbnail). Never null for an existing icon theme.
    QPixmap thumbnailOrIcon(const QString &path, int side);

    // Drops the cached thumbnails of a path (after it changed or moved).
    void invalidate(const QString &path);

    qint64 cacheLimitBytes() const { return m_cache.maxCost(); }
    void setCacheLimitBytes(qint64 bytes) { m_cache.setMaxCost(bytes); }

    // Worker-safe parts, also used by the tests:
    // A fresh thumbnail of the freedesktop cache for `path` at `pixelSide`,
    // or a null image.
    static QImage sharedCacheThumbnail(const QString &path, int pixelSide);
    // The file itself decoded to fit `pixelSide`, or a null image when it is
    // not an image we can read.
    static QImage decodedThumbnail(const QString &path, int pixelSide);
    // Both in order.
    static QImage makeThumbnailImage(const QString &path, int pixelSide);
    // The path a thumbnail of `path` has in the freedesktop cache folder
    // `flavor` ("normal", "large", ...).
    static QString sharedCachePath(const QString &path, const QString &flavor);

signals:
    // A thumbnail for `path` at `side` is now in the cache (or the icon took
    // its place after a failure).
    void thumbnailReady(const QString &path, int side);

private:
    static QString key(const QString &path, int side);
    void store(const QString &path, int side, const QPixmap &pixmap);

    QCache<QString, QPixmap> m_cache;
    QSet<QString> m_pending;
};
