// The item table scrolled through a folder of JPEG files with the thumbnail
// column shown, offscreen: the longest stretch the GUI thread did not answer
// while scrolling page by page, the thumbnails made and the requests dropped
// for rows scrolled away, the cache's bytes against its limit, and a change
// of the thumbnail height (rows re-laid, nothing made again).
//
//     bench_thumbnails [files] [page-interval-ms]

#include "engine/appservices.h"
#include "app/appwiring.h"
#include "engine/itemlistmanager.h"
#include "mainwindow/itemtable/itemcolumns.h"
#include "mainwindow/itemtable/itemtableview.h"
#include "mainwindow/thumbnails/thumbnailcolumn.h"
#include "mainwindow/thumbnails/thumbnailloader.h"
#include "platform/settingsstore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // No shared thumbnails: every image is decoded.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    QApplication app(argc, argv);
    SettingsStore::format();
    const int files = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    const int intervalMs = argc > 2 ? QByteArray(argv[2]).toInt() : 16;
    QTextStream out(stdout);

    QTemporaryDir dir;
    QElapsedTimer clock;
    clock.start();
    {
        QImage image(640, 480, QImage::Format_RGB32);
        for (int i = 0; i < files; ++i) {
            image.fill(QColor::fromHsv(i % 360, 160, 200));
            image.save(dir.path() + QStringLiteral("/photo %1.jpg").arg(i, 5, 10, QLatin1Char('0')),
                "JPEG", 80);
        }
    }
    out << "made " << files << " JPEG files (640x480) in " << clock.elapsed() << " ms\n";
    out.flush();

    const AppServices services = createAppServices();
    ItemListManager *list = services.itemList;
    list->setDepthOfFolder(1);
    list->setIsAddAddingFolder(false);
    list->setThumbnailHeight(64);
    QList<ColumnSetting> columns = ItemColumns::defaultColumns();
    columns[0].isVisible = true;
    list->setColumns(columns);
    {
        QSignalSpy finished(list, &ItemListManager::addingFinished);
        list->addItems({ dir.path() });
        finished.wait(600000);
    }
    out << "listed " << list->items().size() << " items\n";

    ThumbnailLoader loader;
    ItemTableView table(list, services.rename, services.globalData);
    auto *column = table.findChild<ThumbnailColumn *>();
    column->setLoader(&loader);
    table.resize(1000, 800);
    table.show();
    (void)QTest::qWaitForWindowExposed(&table);
    // The first paint loads fonts and icons once; it is not part of scrolling.
    clock.restart();
    table.viewport()->repaint();
    out << "first paint: " << clock.elapsed() << " ms\n";

    // The heartbeat: the longest time between two turns of the event loop.
    QElapsedTimer beat;
    qint64 longestGap = 0;
    QTimer heart;
    heart.setInterval(1);
    QObject::connect(
        &heart, &QTimer::timeout, [&] { longestGap = std::max(longestGap, beat.restart()); });
    beat.start();
    heart.start();

    qint64 peakBytes = 0;
    qint64 longestPaint = 0;
    QScrollBar *bar = table.verticalScrollBar();
    clock.restart();
    int pages = 0;
    while (bar->value() < bar->maximum()) {
        bar->setValue(std::min(bar->maximum(), bar->value() + bar->pageStep()));
        QElapsedTimer paint;
        paint.start();
        table.viewport()->repaint();
        longestPaint = std::max(longestPaint, paint.elapsed());
        QTest::qWait(intervalMs);
        peakBytes = std::max(peakBytes, loader.cacheBytes());
        ++pages;
    }
    const qint64 scrollMs = clock.elapsed();
    // The last screen settles.
    if (!QTest::qWaitFor(
            [&] { return loader.queuedCount() == 0 && loader.runningCount() == 0; }, 60000))
        out << "the last screen did not settle within a minute\n";
    peakBytes = std::max(peakBytes, loader.cacheBytes());
    out << "scrolled " << pages << " pages in " << scrollMs << " ms (" << intervalMs
        << " ms between pages)\n";
    out << "longest GUI-thread gap: " << longestGap
        << " ms; longest viewport paint: " << longestPaint << " ms\n";
    out << "thumbnails made: " << loader.decodeCount()
        << "; queued requests dropped: " << loader.droppedCount() << "\n";
    out << "cache: " << loader.cacheCount() << " entries, " << loader.cacheBytes() / 1024
        << " KiB now, peak " << peakBytes / 1024 << " KiB, limit " << loader.byteLimit() / 1024
        << " KiB\n";

    // The height: rows re-laid, nothing made again.
    // The row at the top stays at the top, as when the user moves the slider.
    const QModelIndex top = table.indexAt(QPoint(1, 1));
    const qint64 before = loader.decodeCount();
    longestGap = 0;
    beat.restart();
    clock.restart();
    list->setThumbnailHeight(128);
    table.scrollTo(top, QAbstractItemView::PositionAtTop);
    table.viewport()->repaint();
    const qint64 relayMs = clock.elapsed();
    QTest::qWait(100);
    out << "height 64 -> 128: row height " << table.rowHeight(0) << ", re-laid and painted in "
        << relayMs << " ms, new thumbnails made: " << loader.decodeCount() - before << "\n";
    out.flush();
    return 0;
}
