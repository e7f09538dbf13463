// Thumbnails in the item table: made off the GUI thread for painted rows only,
// queued requests for rows scrolled away dropped, folders and files without a
// preview shown with their icons, a cache limited by bytes, the height that
// re-lays the rows without new work, and the eye button.

#include "engine/itemlistmanager.h"
#include "engine/items/thumbnailprovider.h"
#include "mainwindow/itemtable/itemcolumns.h"
#include "mainwindow/itemtable/itemtablemodel.h"
#include "mainwindow/itemtable/itemtableview.h"
#include "mainwindow/quicklook/jqquicklookmanager.h"
#include "mainwindow/quicklook/quicklookpreview.h"
#include "mainwindow/thumbnails/thumbnailcolumn.h"
#include "mainwindow/thumbnails/thumbnailheightcontrolbutton.h"
#include "mainwindow/thumbnails/thumbnailloader.h"
#include "windowfixture.h"
#include "testsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMutex>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QWaitCondition>

#include <atomic>
#include <memory>

using ColumnType = ColumnSetting::ColumnType;

namespace {

// A decoder that holds every call until opened, and counts them.
struct Gate {
    // Guards isOpen and decoded; the wait condition waits on it too.
    QMutex mutex;
    QWaitCondition opened;
    // Set only by open(); every decoder call blocks until it is true.
    bool isOpen = false;
    // Counted before blocking, so it tells how many decodes have started even while the gate is
    // shut.
    std::atomic<int> calls { 0 };
    QStringList decoded; // guarded by mutex

    void open()
    {
        QMutexLocker lock(&mutex);
        isOpen = true;
        // Wakes every decoder waiting on the condition; taking the lock first means a waiter
        // cannot miss the flag change.
        opened.wakeAll();
    }
    ThumbnailLoader::Decoder decoder()
    {
        // The lambda captures `this`; each test declares its Gate before the loader, so the gate
        // is destroyed after the loader and outlives its calls.
        return [this](const QString &path, int side) {
            ++calls;
            {
                QMutexLocker lock(&mutex);
                // The loop also covers spurious wakeups.
                while (!isOpen)
                    opened.wait(&mutex);
                // Paths are recorded only once the gate is open, in the order held calls get the
                // lock.
                decoded.append(path);
            }
            // Once released, the real thumbnail maker does the work.
            return ThumbnailProvider::makeThumbnailImage(path, side);
        };
    }
};

QString writeImage(testsupport::TempDir &dir, const QString &name, const char *format)
{
    // A 400×300 picture; its 4:3 shape is what yields the 128×96 thumbnail checked later. The save
    // result is not checked.
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(QColor(200, 80, 40));
    const QString path = dir.path() + u'/' + name;
    image.save(path, format);
    return path;
}

} // namespace

class TestThumbnails : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void slowDecoderNeverBlocksTheGuiThread();
    void scrolledAwayRequestsAreDropped();
    void heightChangeRelaysRowsWithoutNewWork();
    void cacheKeepsWithinItsByteLimit();
    void damagedImagesShowIcons();
    void eyeButtonAsksForThePreview();

private:
    ItemListManager *list() const { return m_services.itemList; }
    bool add(const QStringList &paths);
    std::unique_ptr<ItemTableView> makeTable(ThumbnailLoader *loader);

    // The models of the running test, made fresh for each.
    std::unique_ptr<testsupport::WindowModels> m_models;
    // Copied from m_models in init() and cleared in cleanup() before the models are reset.
    AppServices m_services;
    std::unique_ptr<testsupport::TempDir> m_dir;
};

bool TestThumbnails::add(const QStringList &paths)
{
    // The spy exists before addItems(), so addingFinished cannot be missed; the wait gives up
    // after 30 s and add() then returns false.
    QSignalSpy finished(list(), &ItemListManager::addingFinished);
    list()->addItems(paths);
    if (!finished.wait(30000))
        return false;
    // Settling the rename engine lets the added items reach the table before a test uses them.
    testsupport::settleEngine(*m_services.rename);
    return true;
}

std::unique_ptr<ItemTableView> TestThumbnails::makeTable(ThumbnailLoader *loader)
{
    auto table = std::make_unique<ItemTableView>(
        m_services.itemList, m_services.rename, m_services.globalData);
    // The loader is set before the table is shown, so the first paint already requests through it.
    table->findChild<ThumbnailColumn *>()->setLoader(loader);
    table->resize(700, 300);
    table->show();
    // Returns null if the window never becomes exposed; callers check with QVERIFY.
    if (!QTest::qWaitForWindowExposed(table.get()))
        return nullptr;
    return table;
}

void TestThumbnails::init()
{
    // Fresh models and folder for each test. Every filter is opened up, folders are searched to
    // any depth and the height is 64 px.
    m_models = std::make_unique<testsupport::WindowModels>();
    m_services = m_models->services();
    m_dir = std::make_unique<testsupport::TempDir>();
    list()->setTargetKind(ItemListManager::TargetKind::all);
    list()->setTypeFilterUTType(QString());
    list()->setKeywordFilterText(QString());
    list()->setDepthOfFolder(-1);
    list()->setThumbnailHeight(64);
    QList<ColumnSetting> columns = ItemColumns::defaultColumns();
    // Visible, because makeTable() looks up the column's ThumbnailColumn.
    columns[0].isVisible = true; // the thumbnail column
    list()->setColumns(columns);
    testsupport::settleEngine(*m_services.rename);
}

void TestThumbnails::cleanup()
{
    // Items are removed and the engine settled while the models still exist; the services are then
    // cleared before the models are destroyed.
    list()->removeAllItems();
    testsupport::settleEngine(*m_services.rename);
    m_services = {};
    m_models.reset();
}

void TestThumbnails::slowDecoderNeverBlocksTheGuiThread()
{
    const QString jpg = writeImage(*m_dir, QStringLiteral("a.jpg"), "JPEG");
    const QString png = writeImage(*m_dir, QStringLiteral("b.png"), "PNG");
    const QString text = m_dir->makeFile(QStringLiteral("c.txt"), "text");
    const QString folder = m_dir->makeDir(QStringLiteral("d"));
    QVERIFY(add({ jpg, png, text, folder }));

    Gate gate;
    // Two workers, so two of the three files start decoding at once and block in the gate.
    ThumbnailLoader loader(gate.decoder(), 2);
    auto table = makeTable(&loader);
    QVERIFY(table);
    auto *column = table->findChild<ThumbnailColumn *>();
    QVERIFY(column->heightButton()->isVisible());
    // The paint asked for the three files; the folder never is.
    QVERIFY(QTest::qWaitFor([&] { return gate.calls.load() == 2; }));
    // Both workers are busy; the third file waits in the queue.
    QCOMPARE(loader.runningCount(), 2);
    QVERIFY(!loader.isPending(folder));

    // While the workers are held, the GUI thread keeps running: timers fire
    // and the table repaints.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    // A 1 ms timer reaching five ticks shows the event loop turns while both decodes are held.
    ticker.start(1);
    QVERIFY(QTest::qWaitFor([&] { return ticks >= 5; }));
    QVERIFY(!table->grab().isNull());
    // Nothing is cached while the gate is shut.
    QVERIFY(loader.cached(jpg).isNull());

    gate.open();
    QVERIFY(QTest::qWaitFor([&] {
        return !loader.cached(jpg).isNull() && !loader.cached(png).isNull()
            && !loader.cached(text).isNull();
    }));
    // Real images for the pictures, made at the one thumbnail size.
    const QSize side(ThumbnailLoader::kThumbnailSide, ThumbnailLoader::kThumbnailSide);
    // The 400×300 JPEG scaled into the thumbnail square comes out 128×96.
    QCOMPARE(loader.cached(jpg).deviceIndependentSize().toSize(), QSize(128, 96));
    QVERIFY(loader.cached(png).deviceIndependentSize().toSize().width() <= side.width());
    // The text file has no picture, yet still gets a cached image.
    QVERIFY(!loader.cached(text).isNull());
    // The folder never reaches the decoder and is never cached.
    QVERIFY(loader.cached(folder).isNull());
    // Three decodes, one per file and none repeated; the second table below adds none.
    QCOMPARE(gate.calls.load(), 3);
    // A new table shows cached thumbnails at once, without a request.
    auto second = makeTable(&loader);
    QVERIFY(second);
    QVERIFY(!second->grab().isNull());
    QCOMPARE(gate.calls.load(), 3);
}

void TestThumbnails::scrolledAwayRequestsAreDropped()
{
    QStringList paths;
    // 120 files named f000 to f119 with junk content; the decoder is held, so their content plays
    // no part until the gate opens.
    for (int i = 0; i < 120; ++i)
        paths.append(
            m_dir->makeFile(QStringLiteral("f%1.jpg").arg(i, 3, 10, QLatin1Char('0')), "x"));
    QVERIFY(add(paths));

    Gate gate;
    // One worker: the first request is taken and blocks, and the rest stay queued.
    ThumbnailLoader loader(gate.decoder(), 1);
    auto table = makeTable(&loader);
    QVERIFY(table);
    auto *column = table->findChild<ThumbnailColumn *>();
    QVERIFY(QTest::qWaitFor([&] { return loader.queuedCount() > 0; }));
    const QSet<QString> topRows = column->visiblePaths();
    // Only the top rows of the 300 px high table are painted, far fewer than 120.
    QVERIFY(topRows.size() < 20);

    // Jumping to the bottom makes the queued top-row requests stale, and the loader is expected to
    // drop them.
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
    QVERIFY(QTest::qWaitFor([&] { return loader.droppedCount() > 0; }));
    // Lets the scrolled view repaint before the visible paths are read.
    QTest::qWait(0);
    QApplication::processEvents();
    const QSet<QString> bottomRows = column->visiblePaths();
    QVERIFY(!bottomRows.intersects(topRows));

    gate.open();
    QVERIFY(QTest::qWaitFor([&] {
        for (const QString &path : bottomRows) {
            if (loader.cached(path).isNull())
                return false;
        }
        return true;
    }));
    // Of the top rows only the one already being made was made.
    QStringList decoded;
    {
        QMutexLocker lock(&gate.mutex);
        decoded = gate.decoded;
    }
    int topDecoded = 0;
    for (const QString &path : decoded)
        topDecoded += topRows.contains(path) ? 1 : 0;
    // Of the top rows, only the request the single worker had already taken before the scroll was
    // decoded.
    QCOMPARE(topDecoded, 1);
    // At most the bottom rows plus that one top row.
    QVERIFY(decoded.size() <= bottomRows.size() + 1);
}

void TestThumbnails::heightChangeRelaysRowsWithoutNewWork()
{
    QVERIFY(add({ writeImage(*m_dir, QStringLiteral("a.jpg"), "JPEG"),
        writeImage(*m_dir, QStringLiteral("b.jpg"), "JPEG") }));
    ThumbnailLoader loader;
    auto table = makeTable(&loader);
    QVERIFY(table);
    QVERIFY(QTest::qWaitFor([&] { return loader.cacheCount() == 2; }));
    const qint64 decodes = loader.decodeCount();
    // Row height is the thumbnail height plus 4, so 64 gives 68.
    QCOMPARE(table->rowHeight(0), 64 + 4);

    auto *button = table->findChild<ThumbnailColumn *>()->heightButton();
    // Opens the popover so its slider and label can be found by object name.
    button->presenter()->present();
    auto *slider = button->presenter()->popover()->findChild<QSlider *>(
        QStringLiteral("thumbnailHeightSlider"));
    auto *text = button->presenter()->popover()->findChild<QLabel *>(
        QStringLiteral("thumbnailHeightText"));
    QVERIFY(slider && text);
    QCOMPARE(text->text(), QStringLiteral("サムネイルの高さ: 64px"));
    // The slider counts kSliderScale steps per pixel, so 128 px is 128 × kSliderScale.
    slider->setValue(128 * ThumbnailHeightControlButton::kSliderScale);
    QCOMPARE(list()->thumbnailHeight(), 128.0);
    QCOMPARE(text->text(), QStringLiteral("サムネイルの高さ: 128px"));
    QCOMPARE(table->rowHeight(0), 128 + 4);
    QVERIFY(!table->grab().isNull());
    QApplication::processEvents();
    // Taller rows reuse the cached thumbnails: the decode count is unchanged.
    QCOMPARE(loader.decodeCount(), decodes);

    // Without the thumbnail column the rows keep the plain height.
    QList<ColumnSetting> columns = list()->columns();
    columns[0].isVisible = false;
    list()->setColumns(columns);
    // Without the thumbnail column, rows drop back to 22.
    QCOMPARE(table->rowHeight(0), 22);
}

void TestThumbnails::cacheKeepsWithinItsByteLimit()
{
    QStringList paths;
    for (int i = 0; i < 12; ++i)
        paths.append(writeImage(*m_dir, QStringLiteral("p%1.png").arg(i), "PNG"));
    ThumbnailLoader loader;
    // Room for about four 128×96 thumbnails.
    loader.setByteLimit(4 * 128 * 96 * 4 + 100);
    QSignalSpy ready(&loader, &ThumbnailLoader::thumbnailReady);
    for (const QString &path : paths)
        loader.request(path);
    QVERIFY(QTest::qWaitFor([&] { return ready.count() == paths.size(); }));
    QVERIFY(loader.cacheBytes() <= loader.byteLimit());
    QCOMPARE(loader.cacheCount(), 4);
    // The count cap is a second limit.
    loader.setCountLimit(2);
    // Lowering the count limit evicts at once, down to two.
    QCOMPARE(loader.cacheCount(), 2);
    // The most recently made stay.
    QVERIFY(!loader.cached(paths.last()).isNull());
}

void TestThumbnails::damagedImagesShowIcons()
{
    // A JPEG name with text content, and an empty PNG.
    const QString damaged = m_dir->makeFile(QStringLiteral("broken.jpg"), "not a jpeg at all");
    const QString empty = m_dir->makeFile(QStringLiteral("empty.png"), QByteArray());
    ThumbnailLoader loader;
    QSignalSpy ready(&loader, &ThumbnailLoader::thumbnailReady);
    loader.request(damaged);
    loader.request(empty);
    QVERIFY(QTest::qWaitFor([&] { return ready.count() == 2; }));
    // The type icon stands in; it is not tried again.
    QVERIFY(!loader.cached(damaged).isNull());
    QVERIFY(!loader.cached(empty).isNull());
    loader.request(damaged);
    // A second request for a file that already failed is not queued again.
    QVERIFY(!loader.isPending(damaged));
}

void TestThumbnails::eyeButtonAsksForThePreview()
{
    const QString jpg = writeImage(*m_dir, QStringLiteral("a.jpg"), "JPEG");
    QVERIFY(add({ jpg }));
    ThumbnailLoader loader;
    auto table = makeTable(&loader);
    QVERIFY(table);
    QVERIFY(QTest::qWaitFor([&] { return !loader.cached(jpg).isNull(); }));
    auto *column = table->findChild<ThumbnailColumn *>();
    const QRect cell = table->visualRect(
        table->model()->index(0, ItemTableModel::columnOf(ColumnType::thumbnail)));
    // The image's rectangle inside row 0's thumbnail cell, for the cached thumbnail's size.
    const QRect image
        = column->imageRect(cell, loader.cached(jpg).deviceIndependentSize().toSize());
    QVERIFY(!image.isEmpty());
    QSignalSpy preview(column, &ThumbnailColumn::quickLookRequested);
    QTest::mouseMove(table->viewport(), image.center());
    // Hovering the image makes row 0 the hovered row; the click then goes to the eye rectangle
    // drawn over that image.
    QCOMPARE(column->hoveredRow(), 0);
    QTest::mouseClick(
        table->viewport(), Qt::LeftButton, {}, ThumbnailColumn::eyeRect(image).center());
    QCOMPARE(preview.count(), 1);
    // The request carries the file's local path as a string.
    QCOMPARE(preview.first().first().toString(), jpg);
    // That one file is previewed, apart from the list's preview of the
    // selection.
    JQQuickLookManager *own = table->thumbnailQuickLook();
    QVERIFY(own);
    QCOMPARE(own->targetURL(), QUrl::fromLocalFile(jpg));
    QCOMPARE(own->targets(), QList<QUrl>({ QUrl::fromLocalFile(jpg) }));
    QuickLookPreviewWindow *window = nullptr;
    // Finds the preview window among the top-level widgets; if several match, the last one wins.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *candidate = qobject_cast<QuickLookPreviewWindow *>(w))
            window = candidate;
    }
    QVERIFY(window);
    // QTRY waits for the window to appear, since showing it is not immediate.
    QTRY_VERIFY(window->isVisible());
    QTRY_COMPARE(window->shownUrl(), QUrl::fromLocalFile(jpg));
    window->close();
    // Off the image the eye goes.
    QTest::mouseMove(table->viewport(), QPoint(cell.right() + 40, cell.center().y()));
    QCOMPARE(column->hoveredRow(), -1);
}

BRISALO_WIDGET_TEST_MAIN(TestThumbnails)
#include "tst_thumbnails.moc"
