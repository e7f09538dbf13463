#pragma once
// Loads the thumbnails the item table paints. A request comes from a paint
// only; it waits in a queue until one of a few worker threads is free, and a
// queued request whose row was scrolled away is dropped before it costs
// anything. Images are made off the GUI thread (the freedesktop cache first,
// else the file decoded at reduced size); a file that gives none gets its
// type icon. Finished thumbnails stay in a cache limited by bytes, with an
// entry count as a second cap, so thousands of large previews cannot pile up.
//
// Thumbnails are always made at one size (the large thumbnail side) and only
// scaled when painted: changing the display height needs no new work.

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <list>

class ThumbnailLoader : public QObject {
    Q_OBJECT

public:
    // Makes the image of `path` fitting `pixelSide`; a null image when there
    // is none. Runs on a worker thread.
    using Decoder = std::function<QImage(const QString &path, int pixelSide)>;

    static constexpr int kThumbnailSide = 128; // logical pixels
    static constexpr qint64 kDefaultByteLimit = 64LL * 1024 * 1024;
    static constexpr int kDefaultCountLimit = 10000;

    // No decoder: the engine's thumbnail provider.
    explicit ThumbnailLoader(Decoder decoder = {}, int workerCount = 2, QObject *parent = nullptr);
    ~ThumbnailLoader() override;

    // The loader of the application's tables, made on first use; thumbnails
    // it holds show at once in any table made later.
    static ThumbnailLoader *standard();

    // The cached thumbnail of `path` (null when none), marked as recently used.
    QPixmap cached(const QString &path);
    // Queues `path` unless it is cached, queued or being made.
    void request(const QString &path);
    // Drops the queued requests for paths not in `wanted`; those being made
    // finish. Returns how many were dropped.
    int retainOnly(const QSet<QString> &wanted);
    // Forgets a path's thumbnail (after the file changed).
    void invalidate(const QString &path);

    qint64 cacheBytes() const { return m_bytes; }
    int cacheCount() const { return int(m_entries.size()); }
    qint64 byteLimit() const { return m_byteLimit; }
    void setByteLimit(qint64 bytes);
    int countLimit() const { return m_countLimit; }
    void setCountLimit(int count);

    int queuedCount() const { return int(m_queue.size()); }
    int runningCount() const { return m_running; }
    bool isPending(const QString &path) const;
    // Totals since the loader was made (benchmarks and tests).
    qint64 decodeCount() const { return m_decodeCount; }
    qint64 droppedCount() const { return m_droppedCount; }

signals:
    // The thumbnail (or the icon in its place) of `path` is now cached.
    void thumbnailReady(const QString &path);

private:
    struct Entry {
        QPixmap pixmap;
        qint64 cost = 0;
        std::list<QString>::iterator position;
    };

    void pump();
    void finished(const QString &path, const QImage &image, qreal ratio);
    void store(const QString &path, const QPixmap &pixmap);
    void evict();

    Decoder m_decoder;
    QThreadPool m_pool;
    int m_workerCount;
    QList<QString> m_queue;
    QSet<QString> m_queued;
    QSet<QString> m_runningPaths;
    int m_running = 0;
    QHash<QString, Entry> m_entries;
    std::list<QString> m_recency; // most recent first
    qint64 m_bytes = 0;
    qint64 m_byteLimit = kDefaultByteLimit;
    int m_countLimit = kDefaultCountLimit;
    qint64 m_decodeCount = 0;
    qint64 m_droppedCount = 0;
};
