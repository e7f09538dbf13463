/*
 * Decodes thumbnails on a private thread pool and keeps them in a least-recently-used cache.
 * request() queues a path; pump() starts queued paths while fewer than m_workerCount run.
 * finished() receives each result on the loader's thread, caches a pixmap or icon, refills the
 * workers and emits thumbnailReady. m_queue and m_queued hold the same paths, and each cache entry
 * holds its own node in m_recency.
 */
#include "mainwindow/thumbnails/thumbnailloader.h"

#include "engine/items/filefacts.h"
#include "engine/items/thumbnailprovider.h"

#include <QFutureWatcher>
#include <QGuiApplication>
#include <QIcon>
#include <QtConcurrent>

namespace {

qint64 bytesOf(const QPixmap &pixmap)
{
    // An estimate from the pixmap's size and depth: width × height × bits per pixel / 8, at least
    // 1. A 256×256 pixmap at depth 32 costs 262144.
    return qMax<qint64>(1, qint64(pixmap.width()) * pixmap.height() * qMax(1, pixmap.depth()) / 8);
}

qreal screenRatio()
{
    // Without an application object the ratio is 1.
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

} // namespace

ThumbnailLoader::ThumbnailLoader(Decoder decoder, int workerCount, QObject *parent)
    : QObject(parent)
    , m_decoder(decoder ? std::move(decoder) : Decoder(&ThumbnailProvider::makeThumbnailImage))
    , m_workerCount(qMax(1, workerCount))
{
    m_pool.setMaxThreadCount(m_workerCount);
}

ThumbnailLoader::~ThumbnailLoader()
{
    // Workers only touch their own arguments; their results go nowhere now.
    m_queue.clear();
    m_pool.waitForDone();
}

ThumbnailLoader *ThumbnailLoader::standard()
{
    // Made on the first call and parented to the application object.
    static ThumbnailLoader *loader = new ThumbnailLoader({}, 2, qApp);
    return loader;
}

QPixmap ThumbnailLoader::cached(const QString &path)
{
    auto it = m_entries.find(path);
    if (it == m_entries.end())
        return QPixmap();
    // splice moves the node without invalidating it, so the iterator stored in the entry stays
    // valid.
    m_recency.splice(m_recency.begin(), m_recency, it->position);
    return it->pixmap;
}

bool ThumbnailLoader::isPending(const QString &path) const
{
    return m_queued.contains(path) || m_runningPaths.contains(path);
}

void ThumbnailLoader::request(const QString &path)
{
    // Repeated paints of one cell queue it only once; empty paths are ignored.
    if (path.isEmpty() || m_entries.contains(path) || isPending(path))
        return;
    m_queue.append(path);
    m_queued.insert(path);
    pump();
}

int ThumbnailLoader::retainOnly(const QSet<QString> &wanted)
{
    const qsizetype before = m_queue.size();
    // Each path dropped from the list also leaves the set, so isPending stops reporting it.
    m_queue.removeIf([&](const QString &path) {
        if (wanted.contains(path))
            return false;
        m_queued.remove(path);
        return true;
    });
    const int dropped = int(before - m_queue.size());
    m_droppedCount += dropped;
    return dropped;
}

void ThumbnailLoader::pump()
{
    const qreal ratio = screenRatio();
    // In physical pixels: at ratio 2 the side of 128 becomes 256. The ratio is captured so the
    // pixmap is tagged with the ratio its image was made for.
    const int pixelSide = qMax(1, qRound(kThumbnailSide * ratio));
    while (m_running < m_workerCount && !m_queue.isEmpty()) {
        const QString path = m_queue.takeFirst();
        m_queued.remove(path);
        m_runningPaths.insert(path);
        ++m_running;
        ++m_decodeCount;
        auto *watcher = new QFutureWatcher<QImage>(this);
        connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, path, ratio] {
            const QImage image = watcher->result();
            watcher->deleteLater();
            finished(path, image, ratio);
        });
        // The decoder is copied into the task, so the worker never reads m_decoder.
        const Decoder decoder = m_decoder;
        watcher->setFuture(QtConcurrent::run(
            &m_pool, [decoder, path, pixelSide] { return decoder(path, pixelSide); }));
    }
}

void ThumbnailLoader::finished(const QString &path, const QImage &image, qreal ratio)
{
    --m_running;
    m_runningPaths.remove(path);
    QPixmap pixmap;
    if (!image.isNull()) {
        pixmap = QPixmap::fromImage(image);
        pixmap.setDevicePixelRatio(ratio);
    } else {
        // A file without a preview (or a damaged one) shows its type icon.
        const QSize side(kThumbnailSide, kThumbnailSide);
        pixmap = FileFacts::cachedIcon(path, false).pixmap(side, ratio);
        // Settled either way: a cell never waits for a preview that no
        // decoder can make.
        if (pixmap.isNull())
            pixmap = FileFacts::genericFileIcon().pixmap(side, ratio);
    }
    // When even the generic icon is null, nothing is cached and the path is no longer pending, so
    // a later request queues it again.
    if (!pixmap.isNull())
        store(path, pixmap);
    // The freed worker is refilled before the signal.
    pump();
    emit thumbnailReady(path);
}

void ThumbnailLoader::store(const QString &path, const QPixmap &pixmap)
{
    // Dropping an earlier entry first keeps m_bytes from counting the path twice.
    invalidate(path);
    m_recency.push_front(path);
    const qint64 cost = bytesOf(pixmap);
    m_entries.insert(path, Entry { pixmap, cost, m_recency.begin() });
    m_bytes += cost;
    evict();
}

void ThumbnailLoader::evict()
{
    // The least recently painted go first; the newest entry always stays.
    while (m_entries.size() > 1
        && (m_bytes > m_byteLimit || m_entries.size() > qsizetype(m_countLimit))) {
        // invalidate removes the oldest from the hash, the list and the byte total together, so
        // each pass shrinks the cache.
        const QString oldest = m_recency.back();
        invalidate(oldest);
    }
}

void ThumbnailLoader::invalidate(const QString &path)
{
    auto it = m_entries.find(path);
    if (it == m_entries.end())
        return;
    m_bytes -= it->cost;
    m_recency.erase(it->position);
    m_entries.erase(it);
}

void ThumbnailLoader::setByteLimit(qint64 bytes)
{
    // A limit of 0 leaves only the newest entry, since evict keeps one.
    m_byteLimit = qMax<qint64>(0, bytes);
    evict();
}

void ThumbnailLoader::setCountLimit(int count)
{
    m_countLimit = qMax(1, count);
    evict();
}
