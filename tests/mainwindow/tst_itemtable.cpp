// The item table: the model over the engine's shown list, its header columns
// from the stored column list, sorting through the engine, the selection as
// the engine's id set, menus, drops and the marks of the rows.

#include "engine/itemlistmanager.h"
#include "enginesettle.h"
#include "kit/appearance.h"
#include "kit/fontroles.h"
#include "kit/popover.h"
#include "kit/themecolors.h"
#include "mainwindow/itemtable/datetexts.h"
#include "mainwindow/itemtable/itemcolumns.h"
#include "mainwindow/itemtable/itemtabledelegate.h"
#include "mainwindow/itemtable/itemtableheader.h"
#include "mainwindow/itemtable/itemtablemodel.h"
#include "mainwindow/itemtable/itemtableview.h"
#include "mainwindow/itemtable/markpopover.h"
#include "mainwindow/itemtable/steadydigits.h"
#include "mainwindow/permission/permissioncaution.h"
#include "rules/settings/userdefaults.h"
#include "selectionprobe.h"
#include "testsupport.h"
#include "windowfixture.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextBoundaryFinder>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>

using ColumnType = ColumnSetting::ColumnType;
using SortKey = ItemListManager::SortKey;
using SortOrder = ItemListManager::SortOrder;

// Registers the column list with Qt's meta-type system. QTest::addColumn and QFETCH need this to
// carry whole column lists as data, as storedColumnsAreRepaired_data does.
Q_DECLARE_METATYPE(QList<ColumnSetting>)

namespace {

// Adds the paths through the engine, then waits up to 30 seconds for addingFinished and lets the
// window models settle. The spy is made before addItems so that it is connected when the engine
// starts. Returns false if the signal never came or the list still reports adding, so callers wrap
// it in QVERIFY.
bool addAndSettle(testsupport::WindowModels &models, const QStringList &paths)
{
    ItemListManager *list = &models.engine.list;
    QSignalSpy finished(list, &ItemListManager::addingFinished);
    list->addItems(paths);
    if (!finished.wait(30000))
        return false;
    models.settle();
    return !list->isAdding();
}

// The previous names of the engine's shown items, in the engine's own order. The tests compare
// this with rowNames to check that the table's rows mirror the list, and with fixed lists to check
// the engine's sort.
QStringList shownNames(const ItemListManager *list)
{
    QStringList out;
    for (const ItemModel &item : list->items())
        out.append(item.previousName);
    return out;
}

// The names in the table's rows, read through the model.
QStringList rowNames(const QAbstractItemModel *model)
{
    QStringList out;
    // The name column is found by its type through columnOf, not by a fixed number, so the helper
    // keeps working if the model's column numbering changes.
    const int column = ItemTableModel::columnOf(ColumnType::previousName);
    for (int row = 0; row < model->rowCount(); ++row)
        out.append(model->index(row, column).data().toString());
    return out;
}

// Walks the header from left to right and keeps only sections that are shown and that typeOf maps
// to a column type. The mark column, which storedColumnsAreRepaired finds at visual 0, is not in
// the expected lists this is compared with. The result is the user-visible column order,
// independent of the model's logical numbering.
QList<ColumnType> visualOrder(const QHeaderView *header)
{
    QList<ColumnType> out;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        if (const auto type = ItemTableModel::typeOf(logical))
            out.append(*type);
    }
    return out;
}

// Aggregate initialisation in the struct's field order: type, then visibility, then width. Keeps
// the long expected lists in the data functions readable.
ColumnSetting column(ColumnType type, bool visible, double width)
{
    return ColumnSetting { type, visible, width };
}

// Drag events with real mime data, delivered to the table's viewport.
struct DropResult {
    // Whether the viewport accepted the drag-enter event, which decides if the drag may go on at
    // all.
    bool enterAccepted = false;
    // Whether the final drop event was accepted. It stays false when the enter was refused,
    // because no drop is sent then.
    bool dropAccepted = false;
};

// Plays a drag through the viewport as a real one arrives: enter, then move, then drop, all at the
// viewport's centre with copy and move offered. The events borrow the caller's mime data, so it
// must outlive the call. The events go through QApplication::sendEvent, so they are handled at
// once.
DropResult dropOn(ItemTableView *table, QMimeData *mime)
{
    QWidget *viewport = table->viewport();
    const QPoint pos = viewport->rect().center();
    DropResult result;
    QDragEnterEvent enter(
        pos, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    result.enterAccepted = enter.isAccepted();
    // A refused enter ends the drag here, as it would for a real drag. Callers that expect refusal
    // check only enterAccepted.
    if (!result.enterAccepted)
        return result;
    // A move between enter and drop, like a real drag. QAbstractItemView reads the drop position
    // and acceptance from the move before the drop arrives.
    QDragMoveEvent move(pos, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(
        QPointF(pos), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    result.dropAccepted = drop.isAccepted();
    return result;
}

} // namespace

// Each slot below runs between init and cleanup, so each test starts from a fresh engine, fresh
// models and an empty temporary folder.
class TestItemTable : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modelFollowsAddRemoveFilterAndSort();
    void headerClicksSortThroughTheEngine_data();
    void headerClicksSortThroughTheEngine();
    void storedColumnsAreRepaired_data();
    void storedColumnsAreRepaired();
    void storedColumnsSurviveRestart();
    void widthsLoadAsStoredUnlessDamaged_data();
    void widthsLoadAsStoredUnlessDamaged();
    void dividerDragsAreClampedAndStored_data();
    void dividerDragsAreClampedAndStored();
    void showHideMoveAreHeaderOperations();
    void titleDragsLeaveTheColumnOrder();
    void headerTitlesShowTheSortState_data();
    void headerTitlesShowTheSortState();
    void headerMenuTogglesColumns();
    void selectionIsTheEngineIdSet();
    void rowMenuActsOnClickedRowOrSelection();
    void dropsAddFileUrlsInOrder_data();
    void dropsAddFileUrlsInOrder();
    void dropsAreRefusedWhileDisabled();
    void rowDragMovesRowsWhenAllowed();
    void marksShowTheirSymbols_data();
    void marksShowTheirSymbols();
    void markPopoverExplainsAndReveals();
    void markPopoverStaysInTheWindow();
    void datesTakeTheWidestFormThatFits();
    void digitsTakeOneWidth_data();
    void digitsTakeOneWidth();
    void digitsStayInTheirSlotsWithAnyFont();
    void elidingKeepsCharactersWhole_data();
    void elidingKeepsCharactersWhole();
    void rightToLeftTextsAreDrawnWhole_data();
    void rightToLeftTextsAreDrawnWhole();
    void namesAndPathsLineUpInAnyFont();
    void inPlaceChangesAreOneDataChanged();
    void secondaryClickMenuIsForTheRowUnderThePointer();
    void statusColoursAreReadable_data();
    void statusColoursAreReadable();
    void namesAndPathsAreShownAsPlainText();
    void dividerPointerShowsTheWaysLeft_data();
    void dividerPointerShowsTheWaysLeft();
    void dividerDragStartsAfterTenPoints();
    void rowsAndSelectionFillThePane();
    void accessibilityActionPreviewsTheSelection();
    void dividerDoubleClickLeavesTheWidth_data();
    void dividerDoubleClickLeavesTheWidth();
    void dividerDragsWhereThePointerShows_data();
    void dividerDragsWhereThePointerShows();
    void showInFinderNeedsAnExistingFile_data();
    void showInFinderNeedsAnExistingFile();
    void revealButtonHasAHelpTag_data();
    void revealButtonHasAHelpTag();
    void popoverTextsStopAtThreeLines_data();
    void popoverTextsStopAtThreeLines();
    void rowDragOffersCopyNeverMove();
    void lineLimitedLabelElides_data();
    void lineLimitedLabelElides();

private:
    // The engine's item list, reached through the services of the current test's models. It is
    // valid only between init and cleanup.
    ItemListManager *list() const { return m_services.itemList; }
    // Builds a table on the current services at a fixed 1000 by 400. Tests that need other
    // geometry resize it again.
    std::unique_ptr<ItemTableView> makeTable();
    // Creates files in the temporary folder and returns their full paths, ready for addItems.
    QStringList makeFiles(const QStringList &names);

    // The models of the running test, made fresh for each.
    std::unique_ptr<testsupport::WindowModels> m_models;
    // Pointers to the engine parts used by the tests, taken from m_models. It must be cleared
    // before m_models is reset, as cleanup does.
    AppServices m_services;
    // A fresh temporary folder per test, so file names such as a.txt can repeat from test to test.
    std::unique_ptr<testsupport::TempDir> m_dir;
};

// Puts the engine into one known state before every test, because the list, sort and columns are
// engine settings that a test may have changed or stored.
void TestItemTable::init()
{
    m_models = std::make_unique<testsupport::WindowModels>();
    m_services = m_models->services();
    m_dir = std::make_unique<testsupport::TempDir>();
    // Clears every filter, so every added item is shown and row numbers match the order of
    // addition.
    list()->setKeywordFilterText(QString());
    list()->setTargetKind(ItemListManager::TargetKind::all);
    list()->setTypeFilterUTType(QString());
    list()->setDepthOfFolder(-1);
    // Row dragging is off unless a test turns it on; rowDragMovesRowsWhenAllowed checks that the
    // table follows this flag.
    list()->setCanDragItemRow(false);
    // Sorts by order added, ascending. Added files therefore appear in the order given to
    // makeFiles, which many row checks rely on.
    list()->setSortDescriptors({ { SortKey::addedNum, SortOrder::forward } });
    // An empty column list is repaired to the defaults, as the first row of
    // storedColumnsAreRepaired shows. This also overwrites any columns an earlier test stored.
    list()->setColumns({});
    // With problem checks on, an ok item shows no mark symbol. Tests that turn checks off set this
    // back to true at their end.
    m_services.rename->setIsAlwaysCheckProblem(true);
    // The confirm phase and the hidden confirmation sheet set below are the state in which the
    // table accepts drops. dropsAreRefusedWhileDisabled shows that the other settings refuse them.
    RenameManagerTestAccess::setRenamePhase(
        *m_services.rename, RenameManager::RenamePhase::confirm);
    m_services.globalData->setIsPresentedConfirmRunRename(false);
    // Lets the engine finish the work queued by the settings above before the test begins.
    testsupport::settleEngine(*m_services.rename);
}

// Empties the list and lets the engine settle while the services are still alive. The services are
// then cleared before the models that own what they point to are destroyed.
void TestItemTable::cleanup()
{
    list()->removeAllItems();
    testsupport::settleEngine(*m_services.rename);
    m_services = {};
    m_models.reset();
}

// The rename manager and global data are passed too, because the table reads drop enablement and
// the problem-check setting from them.
std::unique_ptr<ItemTableView> TestItemTable::makeTable()
{
    auto table = std::make_unique<ItemTableView>(
        m_services.itemList, m_services.rename, m_services.globalData);
    table->resize(1000, 400);
    return table;
}

// Each file's contents are its own name in UTF-8. The returned list holds full paths in the order
// of names.
QStringList TestItemTable::makeFiles(const QStringList &names)
{
    QStringList out;
    for (const QString &name : names)
        out.append(m_dir->makeFile(name, name.toUtf8()));
    return out;
}

// Checks that the model reflects every engine change: additions, keyword filtering, sorting,
// single removal and clearing. Throughout, QAbstractItemModelTester checks the model's signals and
// indexes for consistency.
void TestItemTable::modelFollowsAddRemoveFilterAndSort()
{
    auto table = makeTable();
    QAbstractItemModelTester tester(
        table->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(table->model()->rowCount(), 0);

    // The rows keep the order of addition because init sorts by the order added.
    QVERIFY(addAndSettle(*m_models, makeFiles({ "c.txt", "a.txt", "b.jpg", "d.txt" })));
    QCOMPARE(rowNames(table->model()), QStringList({ "c.txt", "a.txt", "b.jpg", "d.txt" }));
    const int newName = ItemTableModel::columnOf(ColumnType::newName);
    QCOMPARE(table->model()->index(0, newName).data().toString(), list()->items().at(0).newName);
    // The item id is read from column 0, not the name column. The id role is therefore answered on
    // a column other than the name.
    QCOMPARE(table->model()->index(2, 0).data(ItemTableModel::ItemIdRole).toUuid(),
        list()->items().at(2).id);

    // Filtering is the engine's: the model shows what the list shows.
    list()->setKeywordFilterText(QStringLiteral("a"));
    list()->applyFilters();
    testsupport::settleEngine(*m_services.rename);
    QCOMPARE(rowNames(table->model()), QStringList({ "a.txt" }));
    list()->setKeywordFilterText(QString());
    list()->applyFilters();
    testsupport::settleEngine(*m_services.rename);
    QCOMPARE(table->model()->rowCount(), 4);

    // A tap on the name column goes to the engine, which sorts by name ascending; the rows then
    // follow the engine's new order.
    table->sortColumnTapped(ColumnType::previousName);
    testsupport::settleEngine(*m_services.rename);
    QCOMPARE(rowNames(table->model()), QStringList({ "a.txt", "b.jpg", "c.txt", "d.txt" }));

    // After the sort, row 1 is b.jpg, so removing its id leaves a, c and d.
    list()->removeItems({ list()->items().at(1).id });
    testsupport::settleEngine(*m_services.rename);
    QCOMPARE(rowNames(table->model()), QStringList({ "a.txt", "c.txt", "d.txt" }));
    // No settle is needed here: the row count is already zero after removeAllItems returns.
    list()->removeAllItems();
    QCOMPARE(table->model()->rowCount(), 0);
}

void TestItemTable::headerClicksSortThroughTheEngine_data()
{
    // Each entry is a ColumnType stored as an int, clicked in turn on that column's header
    // section.
    QTest::addColumn<QList<int>>("clicks"); // column types, in order
    // The SortKey, as an int, that the engine must hold after all the clicks.
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("ascending");

    const int prev = int(ColumnType::previousName);
    const int path = int(ColumnType::itemPath);
    QTest::newRow("one click ascends") << QList<int> { prev } << int(SortKey::previousName) << true;
    QTest::newRow("second click descends")
        << QList<int> { prev, prev } << int(SortKey::previousName) << false;
    QTest::newRow("third click ascends again")
        << QList<int> { prev, prev, prev } << int(SortKey::previousName) << true;
    QTest::newRow("another column starts ascending")
        << QList<int> { prev, prev, path } << int(SortKey::path) << true;
    // The new name column has no sort key, so a click on it leaves the default: order added,
    // ascending.
    QTest::newRow("new name column does not sort")
        << QList<int> { int(ColumnType::newName) } << int(SortKey::addedNum) << true;
}

void TestItemTable::headerClicksSortThroughTheEngine()
{
    QFETCH(QList<int>, clicks);
    QFETCH(int, key);
    QFETCH(bool, ascending);
    // Every column is made visible, so every section the data clicks on has a place on the header
    // to click.
    QList<ColumnSetting> columns = ItemColumns::defaultColumns();
    for (ColumnSetting &c : columns)
        c.isVisible = true;
    list()->setColumns(columns);
    QVERIFY(addAndSettle(*m_models, makeFiles({ "b.txt", "c.txt", "a.txt" })));
    auto table = makeTable();
    table->show();
    QAbstractItemModelTester tester(
        table->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QHeaderView *header = table->horizontalHeader();

    // Default: order added, ascending, shown on the "追加順" header.
    const int addedSection = ItemTableModel::columnOf(ColumnType::addedAt);
    // Before any click, the sort indicator already marks the order-added section, because init
    // sorts by the order added.
    QCOMPARE(header->sortIndicatorSection(), addedSection);
    QCOMPARE(table->model()
                 ->headerData(addedSection, Qt::Horizontal, Qt::AccessibleDescriptionRole)
                 .toString(),
        QStringLiteral("昇順"));

    for (int type : clicks) {
        const int section = ItemTableModel::columnOf(ColumnType(type));
        // The section's rectangle in header viewport coordinates; the click lands at its centre,
        // as a user's would.
        const QRect r(header->sectionViewportPosition(section), 0, header->sectionSize(section),
            header->height());
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, r.center());
        // Each click is settled before the next, so the engine's sort state is up to date when the
        // next click toggles it.
        testsupport::settleEngine(*m_services.rename);
    }
    QCOMPARE(int(list()->currentSortKey()), key);
    QCOMPARE(list()->sortDescriptors().first().order == SortOrder::forward, ascending);

    // Finds the section whose column type has the expected sort key. For the new name row, the key
    // is order added, so this is the order-added section.
    int activeSection = -1;
    for (ColumnType t : ColumnSetting::allColumnTypes()) {
        if (ColumnSetting::sortKeyNumber(t) == key)
            activeSection = ItemTableModel::columnOf(t);
    }
    QCOMPARE(header->sortIndicatorSection(), activeSection);
    QCOMPARE(header->sortIndicatorOrder(), ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // The chevron drawn beside the title points up for ascending.
    auto *own = qobject_cast<ItemTableHeader *>(header);
    QVERIFY(own);
    QCOMPARE(own->sortSection(), activeSection);
    // The chevron name follows the engine's sort order, not the QHeaderView indicator alone.
    QCOMPARE(own->sortSymbol(),
        ascending ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"));
    QVERIFY(!own->isSortIndicatorShown()); // the style's own arrow is not drawn
    // The title of the active sort column is bold, given through the model's FontRole.
    QVERIFY(table->model()
                ->headerData(activeSection, Qt::Horizontal, Qt::FontRole)
                .value<QFont>()
                .bold());
    QCOMPARE(table->model()
                 ->headerData(activeSection, Qt::Horizontal, Qt::AccessibleDescriptionRole)
                 .toString(),
        ascending ? QStringLiteral("昇順") : QStringLiteral("降順"));
    // Every other column that can sort must report the unsorted description. Columns whose
    // sortKeyNumber is kSortKeyNone are not checked.
    for (ColumnType t : ColumnSetting::allColumnTypes()) {
        const int s = ItemTableModel::columnOf(t);
        if (s != activeSection && ColumnSetting::sortKeyNumber(t) != ColumnSetting::kSortKeyNone)
            QCOMPARE(table->model()
                         ->headerData(s, Qt::Horizontal, Qt::AccessibleDescriptionRole)
                         .toString(),
                QStringLiteral("並べ替えなし"));
    }

    // The rows follow the engine's order.
    QCOMPARE(rowNames(table->model()), shownNames(list()));
    // The files are added as b, c, a, so only a sort by name gives an order that can be spelled
    // out here: a, b, c ascending or c, b, a descending.
    if (key == int(SortKey::previousName))
        QCOMPARE(shownNames(list()),
            ascending ? QStringList({ "a.txt", "b.txt", "c.txt" })
                      : QStringList({ "c.txt", "b.txt", "a.txt" }));
}

void TestItemTable::storedColumnsAreRepaired_data()
{
    QTest::addColumn<QList<ColumnSetting>>("stored");
    QTest::addColumn<QList<ColumnSetting>>("expected");

    // An empty stored list is replaced by the full default list.
    QTest::newRow("nothing stored gives the defaults")
        << QList<ColumnSetting>() << ItemColumns::defaultColumns();
    // Stored order and widths are kept, and the previous-name column is made visible again. The
    // types missing from the stored list are appended hidden, in default order and at their
    // default widths: thumbnail 96, created 160, modified 160, order added 60, shooting 160.
    QTest::newRow("missing types appended, hidden name column shown")
        << QList<ColumnSetting> { column(ColumnType::itemPath, true, 300),
               column(ColumnType::previousName, false, 250),
               column(ColumnType::newName, true, 210) }
        << QList<ColumnSetting> { column(ColumnType::itemPath, true, 300),
               column(ColumnType::previousName, true, 250), column(ColumnType::newName, true, 210),
               column(ColumnType::thumbnail, false, 96), column(ColumnType::createdAt, false, 160),
               column(ColumnType::modifiedAt, false, 160), column(ColumnType::addedAt, false, 60),
               column(ColumnType::shootingAt, false, 160) };
    // The second order-added entry, hidden and 90 wide, is dropped and the first, visible and 70
    // wide, is kept. The missing path column is appended hidden at 200, after the other missing
    // types in default order.
    QTest::newRow("a type listed twice keeps its first entry")
        << QList<ColumnSetting> { column(ColumnType::addedAt, true, 70),
               column(ColumnType::previousName, true, 200), column(ColumnType::addedAt, false, 90),
               column(ColumnType::newName, true, 200) }
        << QList<ColumnSetting> { column(ColumnType::addedAt, true, 70),
               column(ColumnType::previousName, true, 200), column(ColumnType::newName, true, 200),
               column(ColumnType::thumbnail, false, 96), column(ColumnType::createdAt, false, 160),
               column(ColumnType::modifiedAt, false, 160),
               column(ColumnType::shootingAt, false, 160),
               column(ColumnType::itemPath, false, 200) };
}

// After the table is built, the list's columns and the stored copy both equal the repaired list.
// The header shows the visible types in that order.
void TestItemTable::storedColumnsAreRepaired()
{
    QFETCH(QList<ColumnSetting>, stored);
    QFETCH(QList<ColumnSetting>, expected);
    list()->setColumns(stored);
    auto table = makeTable();
    QCOMPARE(list()->columns(), expected);
    // loadListColumns returns an optional. value_or gives an empty list when nothing was stored,
    // so the comparison fails instead of reading an empty optional.
    QCOMPARE(columnsettings::loadListColumns().value_or(QList<ColumnSetting>()), expected);
    QList<ColumnType> visible;
    for (const ColumnSetting &c : expected) {
        if (c.isVisible)
            visible.append(c.columnType);
    }
    QCOMPARE(visualOrder(table->horizontalHeader()), visible);
    // The mark column always stands first.
    QCOMPARE(table->horizontalHeader()->logicalIndex(0), int(ItemTableModel::kMarkColumn));
}

// The first table and its column changes live in their own scope. The restarted list can learn the
// changes only from what setColumns stored.
void TestItemTable::storedColumnsSurviveRestart()
{
    {
        auto table = makeTable();
        QList<ColumnSetting> columns = list()->columns();
        // Index 7 of the defaults is the path column. The menu order in headerMenuTogglesColumns
        // lists it eighth.
        columns.move(7, 0); // the path column first
        columns[0].isVisible = true;
        columns[0].width = 333;
        list()->setColumns(columns);
    }
    // A new list reads what the last one stored; a new table shows it.
    ItemListManager restarted;
    // A table built with no rename manager and no global data is enough to show the stored
    // columns.
    ItemTableView table(&restarted, nullptr, nullptr);
    QCOMPARE(restarted.columns().first(), column(ColumnType::itemPath, true, 333));
    QCOMPARE(visualOrder(table.horizontalHeader()).first(), ColumnType::itemPath);
    QCOMPARE(
        table.horizontalHeader()->sectionSize(ItemTableModel::columnOf(ColumnType::itemPath)), 333);

    // Damaged stored data: the defaults, nothing crashes.
    UserDefaults::save(UserDefaults::standard(),
        QString::fromLatin1(columnsettings::kListColumnsKey), QByteArray("{not json"));
    ItemListManager damaged;
    ItemTableView damagedTable(&damaged, nullptr, nullptr);
    QCOMPARE(damaged.columns(), ItemColumns::defaultColumns());
}

void TestItemTable::widthsLoadAsStoredUnlessDamaged_data()
{
    // The width written into storage for the thumbnail column.
    QTest::addColumn<double>("stored");
    // The section size the header must show after loading.
    QTest::addColumn<int>("shown");
    // Thumbnail column: default 96, drag limits 80..128.
    QTest::newRow("in range") << 100.0 << 100;
    QTest::newRow("above the drag limit loads unchanged") << 140.0 << 140;
    QTest::newRow("below the drag limit loads unchanged") << 20.0 << 20;
    // Zero, negative, absurdly large and infinite widths fall back to the default 96. Widths
    // outside the 80 to 128 drag limits but otherwise plausible are shown as stored.
    QTest::newRow("negative") << -5.0 << 96;
    QTest::newRow("zero") << 0.0 << 96;
    QTest::newRow("absurd") << 1e12 << 96;
    QTest::newRow("not finite") << double(INFINITY) << 96;
}

void TestItemTable::widthsLoadAsStoredUnlessDamaged()
{
    QFETCH(double, stored);
    QFETCH(int, shown);
    QList<ColumnSetting> columns = ItemColumns::defaultColumns();
    // Replaces the first default entry with a visible thumbnail column at the width under test.
    // The thumbnail column is the first of the defaults.
    columns[0] = column(ColumnType::thumbnail, true, stored);
    list()->setColumns(columns);
    auto table = makeTable();
    QCOMPARE(
        table->horizontalHeader()->sectionSize(ItemTableModel::columnOf(ColumnType::thumbnail)),
        shown);
    // Loading never rewrites the stored width.
    const double kept = list()->columns().at(0).width;
    // The stored width must still be exactly the value written, even when the header shows the
    // default instead.
    QVERIFY(kept == stored || (std::isnan(kept) && std::isnan(stored)));
}

void TestItemTable::dividerDragsAreClampedAndStored_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("dragTo");
    QTest::addColumn<int>("expected");
    // resizeSection to 50 is clamped up to the previous-name minimum of 200.
    QTest::newRow("previous name cannot go below 200")
        << int(ColumnType::previousName) << 50 << 200;
    // A request of 300 for order added is clamped down to its maximum, 120.
    QTest::newRow("order added stops at 120") << int(ColumnType::addedAt) << 300 << 120;
    QTest::newRow("path widens to 700") << int(ColumnType::itemPath) << 700 << 700;
    // A request of 10 for the created date is clamped up to its minimum, 90.
    QTest::newRow("created stops at 90") << int(ColumnType::createdAt) << 10 << 90;
}

void TestItemTable::dividerDragsAreClampedAndStored()
{
    QFETCH(int, type);
    QFETCH(int, dragTo);
    QFETCH(int, expected);
    QList<ColumnSetting> columns = ItemColumns::defaultColumns();
    for (ColumnSetting &c : columns)
        c.isVisible = true;
    list()->setColumns(columns);
    auto table = makeTable();
    const int section = ItemTableModel::columnOf(ColumnType(type));
    // A resize requested in code goes through the same limits as a divider drag, and the clamped
    // width is what gets stored.
    table->horizontalHeader()->resizeSection(section, dragTo);
    QCOMPARE(table->horizontalHeader()->sectionSize(section), expected);
    const QList<ColumnSetting> stored
        = columnsettings::loadListColumns().value_or(QList<ColumnSetting>());
    // All eight column types are stored, hidden ones too, so the check below finds the resized
    // type's entry.
    QCOMPARE(stored.size(), 8);
    for (const ColumnSetting &c : stored) {
        if (c.columnType == ColumnType(type))
            QCOMPARE(c.width, double(expected));
    }
}

// Reordering, showing and hiding columns change only the header's sections. The model keeps its
// column count and emits no reset or column move, so the view and selection are not rebuilt.
void TestItemTable::showHideMoveAreHeaderOperations()
{
    auto table = makeTable();
    QVERIFY(addAndSettle(*m_models, makeFiles({ "a.txt", "b.txt" })));
    QSignalSpy resets(table->model(), &QAbstractItemModel::modelReset);
    QSignalSpy columnsMoved(table->model(), &QAbstractItemModel::columnsMoved);
    const int columnCount = table->model()->columnCount();

    QList<ColumnSetting> columns = list()->columns();
    // Moves new name from default index 2 to the front. With created and order added shown as
    // well, the visible order becomes new name, previous name, created, order added.
    columns.move(2, 0); // new name first
    for (ColumnSetting &c : columns) {
        if (c.columnType == ColumnType::createdAt || c.columnType == ColumnType::addedAt)
            c.isVisible = true;
    }
    list()->setColumns(columns);
    QCOMPARE(visualOrder(table->horizontalHeader()),
        QList<ColumnType>({ ColumnType::newName, ColumnType::previousName, ColumnType::createdAt,
            ColumnType::addedAt }));
    QCOMPARE(table->model()->columnCount(), columnCount);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(columnsMoved.count(), 0);

    // A section moved on the header writes the new order back.
    QHeaderView *header = table->horizontalHeader();
    // Moves order added to visual 1, just after the mark column. The list holds no mark column, so
    // order added becomes the first entry of the list.
    header->moveSection(header->visualIndex(ItemTableModel::columnOf(ColumnType::addedAt)), 1);
    QCOMPARE(list()->columns().first().columnType, ColumnType::addedAt);
    // The mark column cannot be moved away from the front.
    header->moveSection(0, 3);
    QCOMPARE(header->logicalIndex(0), int(ItemTableModel::kMarkColumn));
}

// Presses on the new name title and drags it 20 points at a time to 60 points left of the previous
// name's centre. With sections not movable, neither the header order nor the stored columns
// change.
void TestItemTable::titleDragsLeaveTheColumnOrder()
{
    // Columns are reordered in the column chooser only: a title dragged over
    // another moves nothing.
    list()->setColumns({ column(ColumnType::previousName, true, 200),
        column(ColumnType::newName, true, 200), column(ColumnType::addedAt, true, 60) });
    auto table = makeTable();
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));
    QHeaderView *header = table->horizontalHeader();
    QVERIFY(!header->sectionsMovable());
    const QList<ColumnSetting> stored = list()->columns();
    const QList<ColumnType> shown = visualOrder(header);
    const auto centre = [header](ColumnType type) {
        const int section = ItemTableModel::columnOf(type);
        return header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
    };
    const int y = header->height() / 2;
    const int from = centre(ColumnType::newName);
    const int to = centre(ColumnType::previousName) - 60;
    QWidget *port = header->viewport();
    QTest::mousePress(port, Qt::LeftButton, {}, QPoint(from, y));
    // Moves in 20-point steps, past the previous name's centre, where a movable header would swap
    // the two sections.
    for (int x = from; x >= to; x -= 20)
        QTest::mouseMove(port, QPoint(x, y));
    QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(to, y));
    QCOMPARE(visualOrder(header), shown);
    QCOMPARE(list()->columns(), stored);
}

void TestItemTable::headerTitlesShowTheSortState_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// Renders the header in light and in dark mode. InkRecorder captures each title's font and colour
// as painted, and a grabbed image gives the background pixels the colours are measured against.
void TestItemTable::headerTitlesShowTheSortState()
{
    QFETCH(bool, dark);
    AppearanceMode mode(UserDefaults::standard(), nullptr);
    mode.setAppearanceMode(dark ? AppearanceKind::dark : AppearanceKind::light);
    AppearanceModeEnabler enabler(&mode);
    // Sorted by the order added: its title is the active one.
    list()->setColumns(
        { column(ColumnType::previousName, true, 200), column(ColumnType::newName, true, 200),
            column(ColumnType::addedAt, true, 100), column(ColumnType::createdAt, true, 160) });
    auto table = makeTable();
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));
    QHeaderView *header = table->horizontalHeader();
    QWidget *port = header->viewport();
    // The recorder gets the text calls of the paint, while the grab below gives real pixels for
    // the contrast checks.
    testsupport::InkRecorder recorder(port->size());
    port->render(&recorder);
    const QImage shot = port->grab().toImage();

    const QFont subheadline = roleFont(FontRole::Subheadline);
    const QColor primary = header->palette().color(QPalette::ButtonText);
    // value returns an empty entry for a missing title. The loop below therefore checks with
    // contains first, so a missing title fails with its name in the message.
    const auto titleOf
        = [&](ColumnType type) { return recorder.texts().value(ItemColumns::title(type)); };
    for (const ColumnType type : { ColumnType::previousName, ColumnType::newName,
             ColumnType::addedAt, ColumnType::createdAt }) {
        QVERIFY2(recorder.texts().contains(ItemColumns::title(type)),
            qPrintable(ItemColumns::title(type)));
        const QFont font = titleOf(type).font;
        QCOMPARE(font.pointSizeF(), subheadline.pointSizeF());
        // Only order added is bold, because it is the active sort key set in init.
        QCOMPARE(font.bold(), type == ColumnType::addedAt);
    }
    // The active title and the one that does not sort: the text colour.
    QCOMPARE(titleOf(ColumnType::addedAt).colour, primary);
    QCOMPARE(titleOf(ColumnType::newName).colour, primary);
    // The sorts to choose: one secondary colour, fainter than the text
    // colour and still readable on every pixel of the section around it.
    const QColor secondary = titleOf(ColumnType::previousName).colour;
    QCOMPARE(titleOf(ColumnType::createdAt).colour, secondary);
    QVERIFY(secondary != primary);
    for (const ColumnType type : { ColumnType::previousName, ColumnType::createdAt }) {
        const int section = ItemTableModel::columnOf(type);
        // Past the title, before the divider.
        const int x = header->sectionViewportPosition(section) + header->sectionSize(section) - 20;
        // Only the middle half of the header's height is checked, where the title's background is.
        for (int y = port->height() / 4; y <= port->height() * 3 / 4; ++y) {
            const QColor background = shot.pixelColor(x, y);
            const double ratio = ThemeColors::contrastRatio(secondary, background);
            QVERIFY2(ratio >= ThemeColors::kMinimumTextContrast,
                qPrintable(QStringLiteral("%1 on %2 is %3:1")
                               .arg(secondary.name(), background.name())
                               .arg(ratio, 0, 'f', 2)));
            // The secondary colour is also required to contrast less than the primary text colour
            // against each pixel, so it reads as fainter.
            QVERIFY(ratio < ThemeColors::contrastRatio(primary, background));
        }
    }
}

// Builds the header's context menu directly. The menu has eight column toggles in default column
// order, a separator and an entry that opens the column chooser.
void TestItemTable::headerMenuTogglesColumns()
{
    auto table = makeTable();
    std::unique_ptr<QMenu> menu(table->buildHeaderMenu(nullptr));
    const QList<QAction *> actions = menu->actions();
    QCOMPARE(actions.size(), 10); // eight toggles, a separator, the chooser
    QStringList titles;
    for (int i = 0; i < 8; ++i)
        titles.append(actions.at(i)->text());
    QCOMPARE(titles,
        QStringList({ "サムネイル", "変更前", "変更後", "作成日", "変更日", "追加順",
            "撮影日（読み込める場合）", "パス" }));
    // The two name toggles, at entries 1 and 2, are disabled, because those columns cannot be
    // hidden.
    QVERIFY(!actions.at(1)->isEnabled());
    QVERIFY(!actions.at(2)->isEnabled());
    QVERIFY(actions.at(8)->isSeparator());
    QCOMPARE(actions.at(9)->objectName(), QStringLiteral("openColumnReorder"));
    // The last entry does not reorder columns itself; it emits columnChooserRequested once.
    QSignalSpy chooser(table.get(), &ItemTableView::columnChooserRequested);
    actions.at(9)->trigger();
    QCOMPARE(chooser.count(), 1);

    // Entry 3 is the created-date toggle and matches columns().at(3), because the menu follows the
    // default column order. That column starts hidden.
    QVERIFY(!actions.at(3)->isChecked());
    actions.at(3)->trigger();
    QVERIFY(list()->columns().at(3).isVisible);
    QVERIFY(!table->horizontalHeader()->isSectionHidden(
        ItemTableModel::columnOf(ColumnType::createdAt)));
    // A second trigger of the same action hides the column again, so the action toggles.
    actions.at(3)->trigger();
    QVERIFY(table->horizontalHeader()->isSectionHidden(
        ItemTableModel::columnOf(ColumnType::createdAt)));
}

// Checks that the view's selection and the engine's id set stay in step in both directions, and
// that a sort keeps the selected items selected at their new rows.
void TestItemTable::selectionIsTheEngineIdSet()
{
    auto table = makeTable();
    QVERIFY(addAndSettle(*m_models, makeFiles({ "c.txt", "a.txt", "b.txt", "d.txt", "e.txt" })));
    const QList<ItemModel> items = list()->items();

    // View to engine.
    table->selectionModel()->select(
        QItemSelection(table->model()->index(1, 0),
            table->model()->index(2, table->model()->columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect);
    QCOMPARE(list()->selection(), QSet<QUuid>({ items.at(1).id, items.at(2).id }));

    // Engine to view, as a delta.
    list()->setSelection({ items.at(1).id, items.at(4).id });
    QCOMPARE(table->selectionModel()->selectedRows().size(), 2);
    QVERIFY(table->selectionModel()->isRowSelected(4, {}));
    QVERIFY(!table->selectionModel()->isRowSelected(2, {}));

    // A sort keeps the selected items selected at their new rows.
    table->sortColumnTapped(ColumnType::previousName);
    testsupport::settleEngine(*m_services.rename);
    // The selected items are found by their ids, not by row numbers, because the sort moved them.
    QSet<QUuid> viewIds;
    for (const QModelIndex &row : table->selectionModel()->selectedRows())
        viewIds.insert(row.data(ItemTableModel::ItemIdRole).toUuid());
    QCOMPARE(viewIds, QSet<QUuid>({ items.at(1).id, items.at(4).id }));

    // selectAll and clearSelection on the view reach the engine too: five ids, then none.
    table->selectAll();
    QCOMPARE(list()->selection().size(), 5);
    table->clearSelection();
    QVERIFY(list()->selection().isEmpty());
}

// Checks which items the row menu acts on: the whole selection when the clicked row is part of it,
// otherwise only the clicked row, and only the add command outside all rows.
void TestItemTable::rowMenuActsOnClickedRowOrSelection()
{
    auto table = makeTable();
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));
    QVERIFY(addAndSettle(*m_models, makeFiles({ "a.txt", "b.txt", "c.txt", "d.txt" })));
    const QList<ItemModel> items = list()->items();
    const int nameColumn = ItemTableModel::columnOf(ColumnType::previousName);
    // The centre of a row's name cell in viewport coordinates, for contextIds and the menu.
    auto rowPos = [&](int row) {
        return table->visualRect(table->model()->index(row, nameColumn)).center();
    };

    // Outside every row: only the add command.
    QVERIFY(table->contextIds(QPoint(5, table->viewport()->height() - 2)).isEmpty());
    std::unique_ptr<QMenu> empty(table->buildRowMenu({}, nullptr));
    QCOMPARE(empty->actions().size(), 1);
    QCOMPARE(empty->actions().first()->objectName(), QStringLiteral("add"));
    // The add command only sets the global file-importer flag, which is reset here so later steps
    // start clear.
    empty->actions().first()->trigger();
    QVERIFY(m_services.globalData->isPresentedFileImporter());
    m_services.globalData->setIsPresentedFileImporter(false);

    list()->setSelection({ items.at(0).id, items.at(1).id, items.at(2).id });
    // Row 1 is selected, so the context covers all three selected ids. Row 3 is not selected, so
    // only its own id is used.
    QCOMPARE(table->contextIds(rowPos(1)).size(), 3);
    QCOMPARE(table->contextIds(rowPos(3)), QSet<QUuid>({ items.at(3).id }));

    std::unique_ptr<QMenu> menu(table->buildRowMenu(table->contextIds(rowPos(1)), nullptr));
    const QList<QAction *> actions = menu->actions();
    // The first action's text carries the number of items the menu acts on.
    QCOMPARE(actions.first()->text(), QStringLiteral("3項目"));
    QAction *reveal = menu->findChild<QAction *>(QStringLiteral("showInFinder"));
    QAction *remove = menu->findChild<QAction *>(QStringLiteral("remove"));
    QVERIFY(reveal && remove);
    QSignalSpy revealed(table.get(), &ItemTableView::revealRequested);
    reveal->trigger();
    QCOMPARE(revealed.count(), 1);
    // revealRequested carries one path per item in the menu's context.
    QCOMPARE(revealed.first().first().toStringList().size(), 3);
    // Removing through the menu removes all three selected items and empties the selection.
    remove->trigger();
    testsupport::settleEngine(*m_services.rename);
    QCOMPARE(shownNames(list()), QStringList({ "d.txt" }));
    QVERIFY(list()->selection().isEmpty());
}

void TestItemTable::dropsAddFileUrlsInOrder_data()
{
    // Entries with a colon are used as URLs as given. Others are names in the temporary folder,
    // turned into file URLs.
    QTest::addColumn<QStringList>("dropped"); // relative names, or full web URLs
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("listed");

    // The files are listed in drop order, not by name, because the list keeps the order of
    // addition.
    QTest::newRow("three files in drop order") << QStringList { "c.txt", "a.txt", "b.txt" } << true
                                               << QStringList { "c.txt", "a.txt", "b.txt" };
    QTest::newRow("a folder and a file")
        << QStringList { "folder", "a.txt" } << true << QStringList { "folder", "a.txt" };
    // A drop with no local file is refused already at the enter, and nothing is added.
    QTest::newRow("web links only are refused") << QStringList { "https://example.org/a.txt",
        "https://example.org/b" } << false << QStringList {};
    // Web links are skipped and the local files in the same drop are added in their own order.
    QTest::newRow("web links among files are left out") << QStringList { "https://example.org/x",
        "b.txt", "a.txt" } << true << QStringList { "b.txt", "a.txt" };
}

void TestItemTable::dropsAddFileUrlsInOrder()
{
    QFETCH(QStringList, dropped);
    QFETCH(bool, accepted);
    QFETCH(QStringList, listed);
    // The files and the folder exist before the drop, so only the URL kind decides what gets
    // added.
    makeFiles({ "a.txt", "b.txt", "c.txt" });
    m_dir->makeDir(QStringLiteral("folder"));
    auto table = makeTable();
    QList<QUrl> urls;
    for (const QString &d : dropped)
        urls.append(d.contains(u':') ? QUrl(d) : QUrl::fromLocalFile(m_dir->filePath(d)));
    QMimeData mime;
    mime.setUrls(urls);
    QSignalSpy finished(list(), &ItemListManager::addingFinished);
    const DropResult result = dropOn(table.get(), &mime);
    QCOMPARE(result.enterAccepted, accepted);
    QCOMPARE(result.dropAccepted, accepted);
    // The drop highlight is gone once the drop is over, whether it was accepted or not.
    QVERIFY(!table->isDropTargeted());
    if (accepted) {
        QVERIFY(finished.wait(30000));
        testsupport::settleEngine(*m_services.rename);
    }
    // An accepted drop starts a single addition for all its URLs, so addingFinished fires once.
    QCOMPARE(finished.count(), accepted ? 1 : 0);
    QCOMPARE(shownNames(list()), listed);
}

// Drops are refused while the confirmation sheet is shown and during the main rename phase.
// Otherwise an entering drag is accepted and lights the table until the drag leaves.
void TestItemTable::dropsAreRefusedWhileDisabled()
{
    m_dir->makeFile(QStringLiteral("a.txt"));
    auto table = makeTable();
    QMimeData mime;
    mime.setUrls({ QUrl::fromLocalFile(m_dir->filePath(QStringLiteral("a.txt"))) });

    // With the confirmation sheet presented, the table reports drops disabled and refuses the
    // enter.
    m_services.globalData->setIsPresentedConfirmRunRename(true);
    QVERIFY(!table->isDropEnabled());
    QVERIFY(!dropOn(table.get(), &mime).enterAccepted);
    m_services.globalData->setIsPresentedConfirmRunRename(false);

    // The main rename phase alone refuses drops too. The confirm phase is set back afterwards for
    // the last part.
    RenameManagerTestAccess::setRenamePhase(
        *m_services.rename, RenameManager::RenamePhase::mainRename);
    QVERIFY(!dropOn(table.get(), &mime).enterAccepted);
    RenameManagerTestAccess::setRenamePhase(
        *m_services.rename, RenameManager::RenamePhase::confirm);

    // The hover highlight comes and goes with the drag.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QVERIFY(table->isDropTargeted());
    QDragLeaveEvent leave;
    QApplication::sendEvent(table->viewport(), &leave);
    QVERIFY(!table->isDropTargeted());
    // An enter and a leave without a drop add nothing to the list.
    QVERIFY(list()->itemsMaster().isEmpty());
}

// Row dragging follows the engine's flag. A row drag carries file URLs and the rows, and a drop
// from outside is refused. Moving rows through commitDisplayedOrder clears the sort.
void TestItemTable::rowDragMovesRowsWhenAllowed()
{
    auto table = makeTable();
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));
    QVERIFY(addAndSettle(*m_models, makeFiles({ "a.txt", "b.txt", "c.txt" })));
    QVERIFY(!table->dragEnabled());
    // While the flag is off, both the view and the model's item flags refuse dragging.
    QVERIFY(!(table->model()->flags(table->model()->index(0, 1)) & Qt::ItemIsDragEnabled));
    list()->setCanDragItemRow(true);
    QVERIFY(table->dragEnabled());

    QVERIFY(table->model()->flags(table->model()->index(0, 1)) & Qt::ItemIsDragEnabled);

    // A row drag carries the rows and their files (for other applications).
    std::unique_ptr<QMimeData> mime(
        table->model()->mimeData({ table->model()->index(0, 1), table->model()->index(0, 2) }));
    QCOMPARE(mime->urls(), QList<QUrl>({ QUrl::fromLocalFile(list()->items().at(0).path) }));
    QCOMPARE(ItemTableModel::rowsFromMime(mime.get()), QList<int>({ 0 }));
    // Dropped from outside the table, the private row format is refused.
    QVERIFY(!dropOn(table.get(), mime.get()).enterAccepted);

    // The drop itself hands the rows to the list's own move.
    list()->commitDisplayedOrder({ 0 }, 3);
    testsupport::settleEngine(*m_services.rename);
    QCOMPARE(shownNames(list()), QStringList({ "b.txt", "c.txt", "a.txt" }));
    // A row drag clears the sort: no header is active.
    QCOMPARE(list()->currentSortKey(), SortKey::none);
    QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), -1);
}

void TestItemTable::marksShowTheirSymbols_data()
{
    // The new name to set; "=" means the previous name, which gives the unchanged status.
    QTest::addColumn<QString>("newName"); // "=" keeps the name
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("alwaysCheck");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<int>("status");

    // A new name equal to the previous name gives the unchanged status and its symbol.
    QTest::newRow("unchanged") << "=" << true << true << "equal.circle"
                               << int(ItemStatus::noChange);
    QTest::newRow("colon") << "a:b.txt" << true << true << "exclamationmark.circle"
                           << int(ItemStatus::containsColon);
    QTest::newRow("missing file") << "x.txt" << false << true << "questionmark.circle"
                                  << int(ItemStatus::notExists);
    // An ok item shows no symbol while problems are always checked. With checks off, it shows the
    // symbol for an unchecked item.
    QTest::newRow("ok while checking") << "x.txt" << true << true << "" << int(ItemStatus::ok);
    QTest::newRow("ok while not checking")
        << "x.txt" << true << false << "checkmark.circle.trianglebadge.exclamationmark"
        << int(ItemStatus::ok);
}

void TestItemTable::marksShowTheirSymbols()
{
    QFETCH(QString, newName);
    QFETCH(bool, exists);
    QFETCH(bool, alwaysCheck);
    QFETCH(QString, symbol);
    QFETCH(int, status);
    auto table = makeTable();
    QVERIFY(addAndSettle(*m_models, makeFiles({ "a.txt" })));
    m_services.rename->setIsAlwaysCheckProblem(alwaysCheck);
    // The callback runs on each shown item; returning true reports the item as changed so the
    // model updates.
    list()->updateShownItems([&](ItemModel &item) {
        item.newName = newName == QLatin1String("=") ? item.previousName : newName;
        item.isExists = exists;
        item.isDuplicateAfterChange = false;
        return true;
    });
    const QModelIndex mark = table->model()->index(0, ItemTableModel::kMarkColumn);
    QCOMPARE(mark.data(ItemTableModel::StatusSymbolRole).toString(), symbol);
    QCOMPARE(mark.data(ItemTableModel::StatusRole).toInt(), status);
    const QString accessible = mark.data(Qt::AccessibleTextRole).toString();
    // For a problem, the accessible text is the status message. For ok, it says whether problems
    // were checked or not, depending on the setting.
    if (ItemStatus(status) != ItemStatus::ok)
        QCOMPARE(accessible, itemStatusMessage(ItemStatus(status)));
    else
        QCOMPARE(accessible,
            alwaysCheck ? QStringLiteral("潜在的な問題はありません")
                        : QStringLiteral("潜在的な問題は検査されていません"));
    // Pink for problems, grey for unchanged names, the text colour for ok.
    const QColor colour = ItemTableDelegate::statusColor(ItemStatus(status), table->palette());
    if (ItemStatus(status) == ItemStatus::ok)
        QCOMPARE(colour, table->palette().color(QPalette::Text));
    else if (ItemStatus(status) == ItemStatus::noChange)
        QCOMPARE(colour, ThemeColors::secondaryText());
    else
        QCOMPARE(colour, ThemeColors::problemText());
    // A selected row draws everything in the highlighted-text colour.
    QCOMPARE(ItemTableDelegate::statusColor(ItemStatus(status), table->palette(), true),
        table->palette().color(QPalette::HighlightedText));
    // Sets problem checks back on, as init does, for the tests that follow.
    m_services.rename->setIsAlwaysCheckProblem(true);
}

// A click on the mark opens a popover with the status symbol, the message and the path, and does
// not select the row. Its reveal button asks to reveal that item's path. With checks off, an ok
// item's popover explains that it was not checked.
void TestItemTable::markPopoverExplainsAndReveals()
{
    auto table = makeTable();
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));
    QVERIFY(addAndSettle(*m_models, makeFiles({ "a.txt" })));
    list()->updateShownItems([](ItemModel &item) {
        // A colon in the new name gives the colon problem, whose symbol and message are checked
        // below.
        item.newName = QStringLiteral("a:b.txt");
        return true;
    });
    // A click on the mark opens the popover and leaves the selection alone.
    const QRect markRect = table->visualRect(table->model()->index(0, ItemTableModel::kMarkColumn));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, markRect.center());
    QVERIFY(table->markPopover());
    // QTRY_VERIFY is used because the popover becomes visible only once the event loop has run.
    QTRY_VERIFY(table->markPopover()->isVisible());
    QVERIFY(list()->selection().isEmpty());
    auto *content = qobject_cast<MarkPopoverContent *>(table->markPopover()->content());
    QVERIFY(content);
    QCOMPARE(content->symbolName(), QStringLiteral("exclamationmark.circle"));
    QCOMPARE(content->findChild<QLabel *>(QStringLiteral("markMessage"))->text(),
        itemStatusMessage(ItemStatus::containsColon));
    QCOMPARE(content->findChild<QLabel *>(QStringLiteral("markPath"))->text(),
        list()->items().first().path);
    QSignalSpy revealed(table.get(), &ItemTableView::revealRequested);
    content->findChild<QPushButton *>(QStringLiteral("showInFinder"))->click();
    QCOMPARE(revealed.count(), 1);
    QCOMPARE(
        revealed.first().first().toStringList(), QStringList({ list()->items().first().path }));
    table->markPopover()->close();

    // With checks off an ok item explains that it was not checked.
    m_services.rename->setIsAlwaysCheckProblem(false);
    list()->updateShownItems([](ItemModel &item) {
        item.newName = QStringLiteral("b.txt");
        item.isDuplicateAfterChange = false;
        return true;
    });
    table->showMarkPopover(0);
    content = qobject_cast<MarkPopoverContent *>(table->markPopover()->content());
    QCOMPARE(content->symbolName(), ItemTableModel::uncheckedSymbol());
    QVERIFY(content->findChild<QLabel *>(QStringLiteral("markExplanation")));
    m_services.rename->setIsAlwaysCheckProblem(true);
}

void TestItemTable::markPopoverStaysInTheWindow()
{
    // The table on the right of its window, as in the main window, and the
    // window narrower than the screen: the unchecked mark's wide popover
    // would have room beside the mark on the screen, but not in the window,
    // so it opens below the mark, inside the window, its arrow pointing at
    // the mark.
    m_services.rename->setIsAlwaysCheckProblem(false);
    QWidget window;
    auto table = makeTable();
    table->setParent(&window);
    // A 400 by 300 window near the screen's top left corner, with the table filling it from x 60.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    window.setGeometry(screen.left() + 10, screen.top() + 10, 400, 300);
    table->setGeometry(60, 0, 340, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(addAndSettle(*m_models, makeFiles({ "a.txt" })));
    list()->updateShownItems([](ItemModel &item) {
        item.newName = QStringLiteral("b.txt");
        return true;
    });
    QCOMPARE(table->model()
                 ->index(0, ItemTableModel::kMarkColumn)
                 .data(ItemTableModel::StatusSymbolRole)
                 .toString(),
        ItemTableModel::uncheckedSymbol());
    const QRect cell = table->visualRect(table->model()->index(0, ItemTableModel::kMarkColumn));
    const QRect mark(table->viewport()->mapToGlobal(cell.topLeft()), cell.size());

    // The popover's size beside the mark, whatever side it opens on here.
    table->showMarkPopover(0);
    JQPopover *popover = table->markPopover();
    QVERIFY(popover && popover->isVisible());
    // If the popover opened above or below the mark, its arrow adds to the height. Moving
    // kArrowDepth from the height to the width gives the size it would have with the arrow at the
    // side.
    const bool across
        = popover->shownEdge() == Qt::LeftEdge || popover->shownEdge() == Qt::RightEdge;
    const QSize beside = popover->size()
        + (across ? QSize() : QSize(JQPopover::kArrowDepth, -JQPopover::kArrowDepth));
    popover->close();

    // The window ends 40 short of where the popover would reach beside the
    // mark (a few points away from it), which the screen still holds; it is
    // wide enough for the popover, and tall enough for it below the mark.
    const QRect besideMark(
        QPoint(mark.right() + 1, mark.center().y() - beside.height() / 2), beside + QSize(4, 0));
    const int right = besideMark.right() - 40;
    const int bottom = mark.bottom() + beside.height() + 40;
    // The window's right edge is 40 short of that area, and its bottom leaves room for the popover
    // below the mark plus 40.
    window.setGeometry(QRect(window.geometry().topLeft(), QPoint(right, bottom)));
    table->setGeometry(60, 0, window.width() - 60, window.height());
    // The test needs a screen large enough to hold the popover beside the mark. Otherwise it would
    // test the screen limit instead of the window limit.
    QVERIFY2(screen.contains(QRect(QPoint(besideMark.left(), window.y()),
                 QPoint(besideMark.right(), window.geometry().bottom()))),
        "the screen is too small for the window and the popover beside it");
    QVERIFY(window.width() > beside.width());
    // The mark must stay at the same global place after the resize, so the area computed above
    // still applies.
    QCOMPARE(
        table->viewport()->mapToGlobal(
            table->visualRect(table->model()->index(0, ItemTableModel::kMarkColumn)).topLeft()),
        mark.topLeft());

    table->showMarkPopover(0);
    QVERIFY(popover->isVisible());
    const QRect inside(window.mapToGlobal(QPoint(0, 0)), window.size());
    QVERIFY2(inside.contains(popover->frameGeometry()),
        qPrintable(QStringLiteral("%1,%2 %3x%4 in %5,%6 %7x%8")
                       .arg(popover->x())
                       .arg(popover->y())
                       .arg(popover->width())
                       .arg(popover->height())
                       .arg(inside.x())
                       .arg(inside.y())
                       .arg(inside.width())
                       .arg(inside.height())));
    QCOMPARE(int(popover->shownEdge()), int(Qt::BottomEdge));
    const QPoint tip = popover->mapToGlobal(popover->arrowTip());
    // The arrow tip points at the mark: within one point of its centre horizontally, and one to
    // three points below its bottom.
    QVERIFY(qAbs(tip.x() - mark.center().x()) <= 1);
    QVERIFY(tip.y() > mark.bottom() && tip.y() <= mark.bottom() + 3);
    popover->close();
    m_services.rename->setIsAlwaysCheckProblem(true);
}

void TestItemTable::datesTakeTheWidestFormThatFits()
{
    // A fixed date and time with 123 milliseconds, so the expected pieces of text are known.
    const QDateTime date(QDate(2024, 3, 5), QTime(15, 4, 5, 123));
    const auto forms = DateTexts::dateForms(date);
    QVERIFY(!forms[0].isEmpty() && !forms[1].isEmpty() && !forms[2].isEmpty());
    QVERIFY(forms[0].size() > forms[2].size());
    // Measured as the cell draws them, digits in slots of one width.
    const SteadyDigits digits(QApplication::font());
    const QStringList list { forms[0], forms[1], forms[2] };
    // fittedText returns the first form that fits the room. A room exactly as wide as a form still
    // fits it, so width equal to room counts as fitting.
    QCOMPARE(ItemTableDelegate::fittedText(list, digits, 2000), forms[0]);
    QCOMPARE(ItemTableDelegate::fittedText(list, digits, digits.width(forms[1])), forms[1]);
    QCOMPARE(ItemTableDelegate::fittedText(list, digits, digits.width(forms[2])), forms[2]);
    // Too narrow for all: the shortest, elided by the painter.
    QCOMPARE(ItemTableDelegate::fittedText(list, digits, 3), forms[2]);
    // One point narrower than the shortest form forces elision. The elided text must fit and end
    // with the ellipsis.
    const qreal narrow = digits.width(forms[2]) - 1;
    QVERIFY(digits.width(digits.elided(forms[2], narrow)) <= narrow);
    QVERIFY(digits.elided(forms[2], narrow).endsWith(QChar(0x2026)));
    // At exactly the text's width, the text is returned unchanged.
    QCOMPARE(digits.elided(forms[2], digits.width(forms[2])), forms[2]);

    // The shooting forms carry the milliseconds after the time.
    const auto shooting = DateTexts::shootingForms(date);
    QVERIFY2(shooting[0].endsWith(QStringLiteral(".123")), qPrintable(shooting[0]));
    QVERIFY2(shooting[1].endsWith(QStringLiteral(".123")), qPrintable(shooting[1]));
    // 15:04:05 contains 4:05 only when seconds are shown, so the first form is to the second and
    // the second form to the minute.
    QVERIFY(shooting[0].contains(QStringLiteral("4:05"))); // to the second
    QVERIFY(!shooting[1].contains(QStringLiteral("4:05"))); // to the minute
    // The third shooting form either has no dot or is the same as the third plain date form.
    QVERIFY(!shooting[2].contains(u'.') || shooting[2] == forms[2]);
}

namespace {

// Advances of a font whose digits are as wide as their value (a "1" half as
// wide as a "0" in many fonts), other characters 7 each; the slot of a digit
// is the widest digit's, 10.
qreal inventedAdvance(QStringView piece)
{
    qreal w = 0;
    for (const QChar c : piece)
        w += c.isDigit() ? 1 + c.digitValue() : 7;
    return w;
}

// Every digit gets the same 10-point slot, whatever the digit.
qreal inventedSlot(QChar)
{
    return 10;
}

} // namespace

void TestItemTable::digitsTakeOneWidth_data()
{
    // Each row is a pair of texts of equal length that differ only in their digits.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("order added") << QStringLiteral("11") << QStringLiteral("80");
    QTest::newRow("long date") << QStringLiteral("2021年11月11日 11:11")
                               << QStringLiteral("2008年10月28日 20:08");
    QTest::newRow("numeric date") << QStringLiteral("2011/01/11 1:11")
                                  << QStringLiteral("2000/08/30 8:09");
    QTest::newRow("shooting date")
        << QStringLiteral("2011/1/11 11:11.111") << QStringLiteral("2000/8/30 20:09.088");
    // Arabic-Indic digits count as digits for isDigit and digitValue, so they take slots too.
    QTest::newRow("other digits") << QStringLiteral("١١١") << QStringLiteral("٨٠٩");
    QTest::newRow("name") << QStringLiteral("1111.txt") << QStringLiteral("1000.txt");
    QTest::newRow("camera name") << QStringLiteral("IMG_1111.JPG")
                                 << QStringLiteral("IMG_0800.JPG");
    QTest::newRow("dated name") << QStringLiteral("2011-11-11 11.11.11.png")
                                << QStringLiteral("2000-08-30 20.08.09.png");
    QTest::newRow("path") << QStringLiteral("/home/u/2011/11/写真 1111.txt")
                          << QStringLiteral("/home/u/2000/08/写真 1000.txt");
}

void TestItemTable::digitsTakeOneWidth()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    // The invented font makes digit widths differ, so slots are needed and their effect can be
    // computed by hand.
    const auto advance = inventedAdvance;
    const auto slot = inventedSlot;
    const SteadyDigits::Layout a = SteadyDigits::layout(first, slot, advance);
    const SteadyDigits::Layout b = SteadyDigits::layout(second, slot, advance);
    // The plain widths differ; the laid-out ones do not.
    QVERIFY(advance(first) != advance(second));
    QCOMPARE(a.width, b.width);
    // Piece by piece, the same places: each digit centred in its slot.
    QCOMPARE(a.pieces.size(), b.pieces.size());
    for (qsizetype i = 0; i < a.pieces.size(); ++i) {
        const SteadyDigits::Piece &p = a.pieces.at(i);
        const SteadyDigits::Piece &q = b.pieces.at(i);
        QCOMPARE(p.start, q.start);
        QCOMPARE(p.length, q.length);
        if (first.at(p.start).isDigit()) {
            QCOMPARE(p.length, 1);
            // A digit sits centred in its slot, so the two digits' centres, x plus half the
            // advance, coincide.
            QCOMPARE(p.x + advance(QStringView(first).mid(p.start, 1)) / 2,
                q.x + advance(QStringView(second).mid(q.start, 1)) / 2);
        } else {
            // Non-digit runs are the same characters in both texts and start at the same x.
            QCOMPARE(p.x, q.x);
            QCOMPARE(QStringView(first).mid(p.start, p.length),
                QStringView(second).mid(q.start, q.length));
        }
    }
    // Cut to one room, texts that differ in their digits only keep the same
    // characters, as many as fit, and take one width.
    const QChar ellipsis(0x2026);
    // With room for the whole laid-out width, nothing is cut.
    QCOMPARE(SteadyDigits::elide(first, a.width, Qt::ElideMiddle, slot, advance), first);
    for (const Qt::TextElideMode mode : { Qt::ElideRight, Qt::ElideLeft, Qt::ElideMiddle }) {
        // Rooms one point short and half the width: both force a cut.
        for (const qreal room : { a.width - 1, a.width / 2 }) {
            const QString x = SteadyDigits::elide(first, room, mode, slot, advance);
            const QString y = SteadyDigits::elide(second, room, mode, slot, advance);
            // The ellipsis marks the cut; both texts must cut at the same index and end up the
            // same length.
            const qsizetype cut = x.indexOf(ellipsis);
            QVERIFY2(cut >= 0, qPrintable(x));
            QCOMPARE(y.indexOf(ellipsis), cut);
            QCOMPARE(x.size(), y.size());
            const qreal width = SteadyDigits::layout(x, slot, advance).width;
            QVERIFY2(width <= room, qPrintable(QStringLiteral("%1 in %2").arg(x).arg(room)));
            QCOMPARE(SteadyDigits::layout(y, slot, advance).width, width);
            // The kept characters are the text's own, from its two ends.
            const qsizetype tail = x.size() - cut - 1;
            QCOMPARE(x.left(cut), first.left(cut));
            QCOMPARE(x.right(tail), first.right(tail));
            QCOMPARE(x.size() - 1 < first.size(), true);
            switch (mode) {
            case Qt::ElideRight:
                QCOMPARE(tail, 0);
                // One character more would not fit.
                QVERIFY(SteadyDigits::layout(first.left(cut + 1) + ellipsis, slot, advance).width
                    > room);
                break;
            case Qt::ElideLeft:
                QCOMPARE(cut, 0);
                QVERIFY(SteadyDigits::layout(ellipsis + first.right(tail + 1), slot, advance).width
                    > room);
                break;
            default:
                // The middle goes; the start keeps as many or one more.
                QVERIFY(cut == tail || cut == tail + 1);
                break;
            }
        }
    }

    // Right-aligned numbers of different lengths share their last slots: 7
    // sits where the 2 of 12 sits.
    const SteadyDigits::Layout seven = SteadyDigits::layout(u"7", slot, advance);
    const SteadyDigits::Layout twelve = SteadyDigits::layout(u"12", slot, advance);
    QCOMPARE(seven.width - seven.pieces.last().x - advance(u"7") / 2,
        twelve.width - twelve.pieces.last().x - advance(u"2") / 2);
}

// Tries every font in both slot modes. The two dates must give equal widths and, drawn
// right-aligned, put the year mark at one x and end within one slot of the cell's right edge.
void TestItemTable::digitsStayInTheirSlotsWithAnyFont()
{
    // Whatever fonts this machine has, and whether or not their digits
    // differ in width: texts that differ in their digits only take one
    // width, as measured and as drawn. The slots are tried with every font,
    // whether it needs them or not.
    const QFont sans(QStringLiteral("Sans"), 11);
    const QFont serif(QStringLiteral("Serif"), 11);
    const QFont cjk(QStringLiteral("Noto Sans CJK JP"), 11);
    for (const QFont &font : { QApplication::font(), sans, serif, cjk }) {
        for (const SteadyDigits::Slots mode :
            { SteadyDigits::Slots::whenNeeded, SteadyDigits::Slots::always }) {
            // In the always mode, slots are used even when the font's digits are already equal in
            // width.
            const SteadyDigits digits(font, mode);
            const QString a = QStringLiteral("2021年11月11日 11:11");
            const QString b = QStringLiteral("2008年10月28日 20:08");
            QCOMPARE(digits.width(a), digits.width(b));
            QCOMPARE(digits.width(QStringLiteral("1")), digits.width(QStringLiteral("8")));
            // As drawn, right-aligned in one cell: the text after the year
            // starts at one place, and the last piece ends at the cell's edge.
            const QFontMetricsF metrics(font);
            // A 380-wide cell inside a 400-wide recording, so text that passes the right edge
            // would still be recorded.
            const QRectF cell(0, 0, 380, 30);
            QList<qreal> yearEnds;
            for (const QString &text : { a, b }) {
                testsupport::InkRecorder recorder(QSize(400, 30));
                {
                    QPainter painter(&recorder);
                    digits.draw(&painter, cell, Qt::AlignRight, text);
                }
                const QList<testsupport::InkRecorder::Text> &pieces = recorder.inOrder();
                QVERIFY(!pieces.isEmpty());
                QCOMPARE(pieces.first().font, font);
                for (const testsupport::InkRecorder::Text &piece : pieces) {
                    // For the piece that contains the year mark, its x plus the advance of the
                    // text before it is where the mark starts.
                    const qsizetype at = piece.words.indexOf(u'年');
                    if (at >= 0)
                        yearEnds.append(piece.x + metrics.horizontalAdvance(piece.words.left(at)));
                }
                const testsupport::InkRecorder::Text &last = pieces.last();
                // Digits are centred in their slots, so the last piece may end up to one slot
                // short of the edge. The slot is at least as wide as an 8 or the last character.
                const qreal slot = std::max(metrics.horizontalAdvance(QStringLiteral("8")),
                    metrics.horizontalAdvance(last.words.right(1)));
                QVERIFY2(last.x + metrics.horizontalAdvance(last.words) <= cell.right() + 0.01
                        && last.x + metrics.horizontalAdvance(last.words) >= cell.right() - slot,
                    qPrintable(font.family()));
            }
            // Each of the two texts contributes exactly one year position.
            QCOMPARE(yearEnds.size(), 2);
            QVERIFY2(qAbs(yearEnds.at(0) - yearEnds.at(1)) < 0.01,
                qPrintable(QStringLiteral("%1: %2 and %3")
                               .arg(font.family())
                               .arg(yearEnds.at(0))
                               .arg(yearEnds.at(1))));
        }
    }
}

void TestItemTable::elidingKeepsCharactersWhole_data()
{
    QTest::addColumn<QString>("text");
    // Keycap sequences: a digit followed by a variation selector and a combining enclosing keycap,
    // which together form one character.
    QTest::newRow("keycaps") << QStringLiteral("1\uFE0F\u20E32\uFE0F\u20E3 1111.txt");
    // Emoji outside the basic plane, each two UTF-16 units.
    QTest::newRow("emoji") << QStringLiteral("\U0001F600\U0001F600\U0001F600 1111 \U0001F600.txt");
    // Letters with a combining accent after them, which together form one character.
    QTest::newRow("marks") << QStringLiteral("e\u0301e\u0301e\u0301 1000 e\u0301e\u0301.txt");
}

void TestItemTable::elidingKeepsCharactersWhole()
{
    QFETCH(QString, text);
    // A digit with marks after it stays with them, out of the slots.
    const SteadyDigits::Layout laid = SteadyDigits::layout(text, inventedSlot, inventedAdvance);
    for (const SteadyDigits::Piece &piece : laid.pieces) {
        if (piece.length == 1 && text.at(piece.start).isDigit())
            QVERIFY(piece.start + 1 == text.size() || !text.at(piece.start + 1).isMark());
    }
    // Cut anywhere, the kept parts end and start between whole characters.
    const QChar ellipsis(0x2026);
    for (const Qt::TextElideMode mode : { Qt::ElideRight, Qt::ElideLeft, Qt::ElideMiddle }) {
        // Rooms every 5 points below the full width, so each attempt must cut and show an
        // ellipsis.
        for (qreal room = 0; room < laid.width; room += 5) {
            const QString shown
                = SteadyDigits::elide(text, room, mode, inventedSlot, inventedAdvance);
            const qsizetype cut = shown.indexOf(ellipsis);
            QVERIFY(cut >= 0);
            const qsizetype tail = shown.size() - cut - 1;
            // The cut and the start of the kept tail are positions in the original text. Both must
            // fall on grapheme boundaries, so no character is split.
            QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
            characters.setPosition(cut);
            QVERIFY2(characters.isAtBoundary(), qPrintable(shown));
            characters.setPosition(text.size() - tail);
            QVERIFY2(characters.isAtBoundary(), qPrintable(shown));
        }
    }
}

namespace {

// The texts a painting gives the paint engine, in the order painted, each
// with where it starts (its left end, in device coordinates).
using DrawnPieces = QList<std::pair<QString, qreal>>;

// Subtracting from makes pieces drawn at different offsets comparable, such as a table cell
// against a drawing at x 0.
DrawnPieces drawnPieces(const QList<testsupport::InkRecorder::Text> &texts, qreal from = 0)
{
    DrawnPieces out;
    for (const testsupport::InkRecorder::Text &text : texts)
        out.append({ text.words, text.x - from });
    return out;
}

// Runs a paint on a fresh recorder. The painter ends in its own scope, so all its text is recorded
// before the pieces are read.
DrawnPieces drawnBy(const std::function<void(QPainter *)> &paint)
{
    testsupport::InkRecorder recorder(QSize(1000, 40));
    {
        QPainter painter(&recorder);
        paint(&painter);
    }
    return drawnPieces(recorder.inOrder());
}

// Equal when both lists have the same texts in the same order, at starting points within 0.01 of
// each other.
bool samePieces(const DrawnPieces &a, const DrawnPieces &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).first != b.at(i).first || qAbs(a.at(i).second - b.at(i).second) > 0.01)
            return false;
    }
    return true;
}

// The application's font and, where this machine has one, a text font whose
// digits differ in width (the table lays its texts out in slots only then).
QList<QFont> fontsWithAndWithoutSlots()
{
    QList<QFont> out { QApplication::font() };
    for (const QString &family : QFontDatabase::families(QFontDatabase::Latin)) {
        if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol))
            continue;
        const QFont font(family, 11);
        if (SteadyDigits(font).usesSlots()) {
            out.append(font);
            break;
        }
    }
    return out;
}

// Lists each piece as its text and starting x, for failure messages.
QString describe(const DrawnPieces &pieces)
{
    QStringList out;
    for (const auto &[words, x] : pieces)
        out.append(QStringLiteral("\"%1\"@%2").arg(words).arg(x));
    return out.join(u' ');
}

} // namespace

void TestItemTable::rightToLeftTextsAreDrawnWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");
    // whole is true when the text has right-to-left characters or marks and must be drawn as one
    // text, even with slots forced.
    QTest::newRow("hebrew name") << QStringLiteral("שלום 1111.txt") << true;
    // Drawn piece by piece, the two words and the number would swap.
    QTest::newRow("hebrew around digits") << QStringLiteral("שלום 1111 עולם.txt") << true;
    QTest::newRow("arabic digits") << QStringLiteral("صورة ١٢-٣.jpg") << true;
    // A right-to-left override mark alone makes a Latin text one that must be drawn whole.
    QTest::newRow("override mark") << QStringLiteral("\u202Etxt.1111") << true;
    QTest::newRow("latin name") << QStringLiteral("photo 1111.txt") << false;
}

void TestItemTable::rightToLeftTextsAreDrawnWhole()
{
    // Drawn piece by piece, a text with right-to-left characters or marks
    // would come out in the wrong order: it is drawn as one text, with the
    // font's own digits, even where slots are used. What is drawn is what
    // the painter draws of the whole text in the same place: the same runs
    // in the same order at the same places. The slots are tried with every
    // font, whether it needs them or not, so the machine's fonts do not
    // matter.
    QFETCH(QString, text);
    QFETCH(bool, whole);
    const QList<QFont> fonts = fontsWithAndWithoutSlots();
    const QRectF cell(20, 0, 900, 30);
    for (const QFont &font : fonts) {
        const QFontMetricsF metrics(font);
        // The baseline that vertically centres the text in the cell, used by the reference
        // drawing.
        const qreal baseline = (cell.height() - metrics.height()) / 2 + metrics.ascent();
        const SteadyDigits digits(font, SteadyDigits::Slots::always);
        // Even with slots forced on, usesSlots is false for the texts that must be drawn whole.
        QCOMPARE(digits.usesSlots(text), !whole);
        for (const Qt::Alignment alignment : { Qt::AlignLeft, Qt::AlignRight }) {
            const DrawnPieces drawn
                = drawnBy([&](QPainter *painter) { digits.draw(painter, cell, alignment, text); });
            const DrawnPieces asOne = drawnBy([&](QPainter *painter) {
                painter->setFont(font);
                // Right-aligned, the reference drawing starts one text advance left of the cell's
                // right edge.
                const qreal left = alignment == Qt::AlignRight
                    ? cell.right() - metrics.horizontalAdvance(text)
                    : cell.left();
                painter->drawText(QPointF(left, baseline), text);
            });
            QVERIFY(!drawn.isEmpty());
            // A text laid out in slots is drawn in pieces, which the
            // recording tells from the text drawn whole.
            QVERIFY2(samePieces(drawn, asOne) == whole,
                qPrintable(QStringLiteral("%1: %2, whole: %3")
                               .arg(font.family(), describe(drawn), describe(asOne))));
        }
        // Text drawn whole is measured and elided exactly as QFontMetricsF does.
        if (whole) {
            QCOMPARE(digits.width(text), metrics.horizontalAdvance(text));
            const qreal room = metrics.horizontalAdvance(text) / 2;
            QCOMPARE(digits.elided(text, room, Qt::ElideMiddle),
                metrics.elidedText(text, Qt::ElideMiddle, room));
        }
    }
    if (!whole)
        return;

    // As the table paints its names: whole, also in a font whose digits take
    // slots where this machine has one.
    QVERIFY(addAndSettle(*m_models, makeFiles({ text })));
    // Both name columns show the same text, so both are checked below.
    list()->updateShownItems([&](ItemModel &item) {
        item.newName = text;
        return true;
    });
    list()->setColumns(
        { column(ColumnType::previousName, true, 400), column(ColumnType::newName, true, 400) });
    auto table = makeTable();
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));
    for (const QFont &font : fonts) {
        table->setFont(font);
        for (const ColumnType type : { ColumnType::previousName, ColumnType::newName }) {
            const QRect cell
                = table->visualRect(table->model()->index(0, ItemTableModel::columnOf(type)));
            testsupport::InkRecorder recorder(table->viewport()->size());
            table->viewport()->render(&recorder, QPoint(), QRegion(cell));
            QVERIFY(!recorder.inOrder().isEmpty());
            // Pieces are measured from the first piece's x, so the cell's place in the table does
            // not matter against a drawing at 0.
            const DrawnPieces drawn = drawnPieces(recorder.inOrder(), recorder.inOrder().first().x);
            const DrawnPieces asOne = drawnBy([&](QPainter *painter) {
                painter->setFont(font);
                painter->drawText(QPointF(0, 20), text);
            });
            QVERIFY2(samePieces(drawn, asOne),
                qPrintable(QStringLiteral("%1, %2: %3, whole: %4")
                               .arg(font.family(), ItemColumns::title(type), describe(drawn),
                                   describe(asOne))));
        }
    }
}

// Paints rows whose names and paths differ only in digits. Their last dot and their end must fall
// at one x, and names too long for their column must be cut at one place and stay inside the cell.
void TestItemTable::namesAndPathsLineUpInAnyFont()
{
    // As the table paints them, in fonts whose digits may or may not differ
    // in width: names and paths that differ in their digits only put their
    // other characters at one x, and names cut to their column keep the
    // same characters.
    const QFont saved = QApplication::font();
    // The scope guard puts the application font back even if a check fails and returns early.
    const auto restore = qScopeGuard([&] { QApplication::setFont(saved); });
    // Digits after CJK characters: shaped with them, in many CJK fonts as
    // wide as each digit is.
    const QString ones = QStringLiteral("写真") + QString(28, u'1');
    const QString noughts = QStringLiteral("写真1") + QString(27, u'0');
    // The folders 2011/11 and 2000/08 make the paths differ in their digits only as well.
    QVERIFY(addAndSettle(*m_models,
        { m_dir->makeFile(QStringLiteral("2011/11/写真1111.txt")),
            m_dir->makeFile(QStringLiteral("2000/08/写真1000.txt")),
            m_dir->makeFile(QStringLiteral("2011/11/") + ones + QStringLiteral(".txt")),
            m_dir->makeFile(QStringLiteral("2000/08/") + noughts + QStringLiteral(".txt")) }));
    // The new name is set to the previous name, so the new name column shows the same texts.
    list()->updateShownItems([](ItemModel &item) {
        item.newName = item.previousName;
        return true;
    });
    list()->setColumns({ column(ColumnType::previousName, true, 200),
        column(ColumnType::newName, true, 200), column(ColumnType::itemPath, true, 600) });
    auto table = makeTable();
    // 1100 wide leaves room for the 600-point path column beside the two name columns.
    table->resize(1100, 300);
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));

    struct Shown {
        QString text; // the pieces painted, in order
        qreal dot = -1; // where the last "." starts, in the viewport
        qreal end = 0; // where the last piece ends
    };
    const auto shownIn = [&](int row, ColumnType type) {
        const QRect cell
            = table->visualRect(table->model()->index(row, ItemTableModel::columnOf(type)));
        testsupport::InkRecorder recorder(table->viewport()->size());
        table->viewport()->render(&recorder, QPoint(), QRegion(cell));
        Shown shown;
        for (const testsupport::InkRecorder::Text &piece : recorder.inOrder()) {
            const QFontMetricsF metrics(piece.font);
            // The x of the last dot in each piece, found with that piece's own font. A later piece
            // with a dot replaces an earlier value.
            const qsizetype dot = piece.words.lastIndexOf(u'.');
            if (dot >= 0)
                shown.dot = piece.x + metrics.horizontalAdvance(piece.words.left(dot));
            shown.text += piece.words;
            // The rightmost end of any painted piece.
            shown.end = std::max(shown.end, piece.x + metrics.horizontalAdvance(piece.words));
        }
        return shown;
    };
    const QString why = QStringLiteral("%1, %2: %3 and %4");
    for (const QFont &font : { saved, QFont(QStringLiteral("Noto Serif CJK JP"), 11),
             QFont(QStringLiteral("Noto Sans CJK JP"), 11), QFont(QStringLiteral("Serif"), 11) }) {
        // The names in the table's font, the path in a smaller one.
        QApplication::setFont(font);
        table->setFont(font);
        for (const ColumnType type :
            { ColumnType::previousName, ColumnType::newName, ColumnType::itemPath }) {
            const QString where = font.family() + QStringLiteral(" ") + ItemColumns::title(type);
            const Shown a = shownIn(0, type);
            const Shown b = shownIn(1, type);
            // The short name in row 0 must be shown in full.
            QVERIFY2(a.text.endsWith(QStringLiteral("写真1111.txt")), qPrintable(a.text));
            QVERIFY2(qAbs(a.dot - b.dot) < 0.01,
                qPrintable(why.arg(where, a.text).arg(a.dot).arg(b.dot)));
            QVERIFY2(qAbs(a.end - b.end) < 0.01,
                qPrintable(why.arg(where, a.text).arg(a.end).arg(b.end)));
            // Only the name columns get the too-long rows; the path column is checked for
            // alignment alone.
            if (type == ColumnType::itemPath)
                continue;
            // Too long for the column: cut in the middle at one place.
            const Shown c = shownIn(2, type);
            const Shown d = shownIn(3, type);
            const QRect cell
                = table->visualRect(table->model()->index(2, ItemTableModel::columnOf(type)));
            QVERIFY2(c.text.contains(QChar(0x2026)), qPrintable(c.text));
            QVERIFY2(c.text.endsWith(QStringLiteral(".txt")), qPrintable(c.text));
            QCOMPARE(c.text.size(), d.text.size());
            QCOMPARE(c.text.indexOf(QChar(0x2026)), d.text.indexOf(QChar(0x2026)));
            QVERIFY2(qAbs(c.dot - d.dot) < 0.01,
                qPrintable(why.arg(where, c.text).arg(c.dot).arg(d.dot)));
            // The cut text ends within the cell's right edge.
            QVERIFY2(c.end <= cell.left() + cell.width(),
                qPrintable(why.arg(where, c.text).arg(c.end).arg(cell.left() + cell.width())));
        }
    }
}

// The callback changes only the second and third items it sees. The model reports them as one
// dataChanged covering rows 1 to 2, with no reset.
void TestItemTable::inPlaceChangesAreOneDataChanged()
{
    auto table = makeTable();
    QAbstractItemModelTester tester(
        table->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(addAndSettle(*m_models, makeFiles({ "a.txt", "b.txt", "c.txt", "d.txt" })));
    QSignalSpy changed(table->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy resets(table->model(), &QAbstractItemModel::modelReset);
    int calls = 0;
    // calls counts the items in the order the callback sees them; returning false leaves the other
    // items unreported.
    list()->updateShownItems([&calls](ItemModel &item) {
        ++calls;
        if (calls == 2 || calls == 3) {
            item.newName = QStringLiteral("n") + item.previousName;
            return true;
        }
        return false;
    });
    QCOMPARE(resets.count(), 0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
    QCOMPARE(changed.first().at(1).toModelIndex().row(), 2);
    QCOMPARE(
        table->model()->index(1, ItemTableModel::columnOf(ColumnType::newName)).data().toString(),
        QStringLiteral("nb.txt"));
}

// Opens the row menu as the platform does and checks which items it acts on. A selected row gives
// the selection; an unselected row gives itself alone, leaves the selection and frames the row
// while the menu is open. The space below the rows gives only the add command.
void TestItemTable::secondaryClickMenuIsForTheRowUnderThePointer()
{
    auto table = makeTable();
    table->resize(700, 300);
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));
    QVERIFY(addAndSettle(*m_models, makeFiles({ "a.txt", "b.txt", "c.txt" })));
    const QList<ItemModel> items = list()->items();
    const int nameColumn = ItemTableModel::columnOf(ColumnType::previousName);
    auto rowPos = [&](int row) {
        return table->visualRect(table->model()->index(row, nameColumn)).center();
    };
    list()->setSelection({ items.at(0).id, items.at(2).id });
    // The menu as the platform asks for it: through the viewport, in its
    // coordinates; the one that opens is returned.
    auto openMenuAt = [&](const QPoint &pos) -> QMenu * {
        QTest::mousePress(table->viewport(), Qt::RightButton, {}, pos);
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, table->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(table->viewport(), &event);
        QTest::mouseRelease(table->viewport(), Qt::RightButton, {}, pos);
        for (QMenu *menu : table->findChildren<QMenu *>(QStringLiteral("itemTableRowMenu"))) {
            if (menu->isVisible())
                return menu;
        }
        return nullptr;
    };
    // Closes the menu and delivers pending deferred deletions, so a closed menu left for
    // deleteLater is gone before the next lookup.
    auto closeMenu = [](QMenu *menu) {
        menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    // The first row, selected: the menu is for the selection.
    QMenu *menu = openMenuAt(rowPos(0));
    QVERIFY(menu);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("2項目"));
    closeMenu(menu);

    // An unselected row: that row alone, the selection as it was, the row
    // framed while its menu is open.
    menu = openMenuAt(rowPos(1));
    QVERIFY(menu);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("1項目"));
    QCOMPARE(list()->selection(), QSet<QUuid>({ items.at(0).id, items.at(2).id }));
    // contextRow is the row framed while its menu is open. It is back to -1 once the menu has
    // acted and closed.
    QCOMPARE(table->contextRow(), 1);
    // Removing row 1 through its own menu leaves the two selected items and their selection.
    menu->findChild<QAction *>(QStringLiteral("remove"))->trigger();
    closeMenu(menu);
    testsupport::settleEngine(*m_services.rename);
    QCOMPARE(shownNames(list()), QStringList({ "a.txt", "c.txt" }));
    QCOMPARE(list()->selection(), QSet<QUuid>({ items.at(0).id, items.at(2).id }));
    QCOMPARE(table->contextRow(), -1);

    // Just below the last row: only the add command.
    const QRect last = table->visualRect(table->model()->index(1, nameColumn));
    // After the removal only two rows remain. Four points below the last one's bottom is empty
    // space.
    menu = openMenuAt(QPoint(last.center().x(), last.bottom() + 4));
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->objectName(), QStringLiteral("add"));
    closeMenu(menu);
}

void TestItemTable::statusColoursAreReadable_data()
{
    QTest::addColumn<bool>("dark");
    // -1 selects the colour for an unchecked item's mark instead of an ItemStatus.
    QTest::addColumn<int>("status"); // -1: the mark of an unchecked item
    for (const bool dark : { false, true }) {
        const QString mode = dark ? QStringLiteral("dark") : QStringLiteral("light");
        QTest::newRow(qPrintable(mode + QStringLiteral(" ok"))) << dark << int(ItemStatus::ok);
        QTest::newRow(qPrintable(mode + QStringLiteral(" unchanged")))
            << dark << int(ItemStatus::noChange);
        QTest::newRow(qPrintable(mode + QStringLiteral(" problem")))
            << dark << int(ItemStatus::containsColon);
        QTest::newRow(qPrintable(mode + QStringLiteral(" missing")))
            << dark << int(ItemStatus::notExists);
        QTest::newRow(qPrintable(mode + QStringLiteral(" unchecked"))) << dark << -1;
    }
}

// The palette for the scheme is set before the table is built, so the table takes it. The table is
// destroyed before the old palette is restored.
void TestItemTable::statusColoursAreReadable()
{
    QFETCH(bool, dark);
    QFETCH(int, status);
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(
        AppearanceModeEnabler::palette(dark ? ColorScheme::dark : ColorScheme::light));
    auto table = makeTable();
    const QPalette p = table->palette();
    const auto colourIn = [&](const QPalette &palette, bool selected) {
        return status < 0 ? ItemTableDelegate::uncheckedColor(palette, selected)
                          : ItemTableDelegate::statusColor(ItemStatus(status), palette, selected);
    };
    const auto colourOf = [&](bool selected) { return colourIn(p, selected); };
    // Names and marks on the rows (plain and striped) and in the popover.
    for (const QPalette::ColorRole background :
        { QPalette::Base, QPalette::AlternateBase, QPalette::Window }) {
        const double ratio = ThemeColors::contrastRatio(colourOf(false), p.color(background));
        QVERIFY2(ratio >= ThemeColors::kMinimumTextContrast,
            qPrintable(QStringLiteral("%1 against role %2").arg(ratio).arg(int(background))));
    }
    // On a selected row, in an active and in an inactive window.
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        // The delegate gets the palette of the window it paints in. Setting the current color
        // group copies that for an active and an inactive window.
        QPalette painted = p; // as the delegate gets it in such a window
        painted.setCurrentColorGroup(group);
        const double ratio = ThemeColors::contrastRatio(
            colourIn(painted, true), p.color(group, QPalette::Highlight));
        QVERIFY2(ratio >= ThemeColors::kMinimumTextContrast,
            qPrintable(QStringLiteral("%1 on the selection").arg(ratio)));
    }
    // The secondary texts of the other cells (dates, order, path).
    QVERIFY(ThemeColors::contrastRatio(ThemeColors::secondaryText(), p.color(QPalette::Base))
        >= ThemeColors::kMinimumTextContrast);
    table.reset();
    QApplication::setPalette(saved);
}

// A name and a new name that look like HTML must be shown literally: the popover's labels and the
// folder-access row use plain text.
void TestItemTable::namesAndPathsAreShownAsPlainText()
{
    auto table = makeTable();
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));
    QVERIFY(addAndSettle(*m_models, makeFiles({ "<b>bold&lt;.txt" })));
    list()->updateShownItems([](ItemModel &item) {
        item.newName = QStringLiteral("<i>x:y</i>.txt");
        return true;
    });
    const QString path = list()->items().first().path;
    table->showMarkPopover(0);
    auto *content = qobject_cast<MarkPopoverContent *>(table->markPopover()->content());
    QVERIFY(content);
    auto *shownPath = content->findChild<QLabel *>(QStringLiteral("markPath"));
    QCOMPARE(shownPath->textFormat(), Qt::PlainText);
    QCOMPARE(shownPath->text(), path);
    QCOMPARE(
        content->findChild<QLabel *>(QStringLiteral("markMessage"))->textFormat(), Qt::PlainText);
    // Laid out at its own width, not squeezed into a narrow column: a short
    // path stays on one line.
    QTRY_VERIFY(shownPath->isVisible());
    // A short path fits on one line, so the label is less than two line spacings high.
    QCOMPARE(shownPath->height() < 2 * shownPath->fontMetrics().lineSpacing(), true);
    // The reveal button can take the focus (keyboard and screen readers).
    QVERIFY(content->findChild<QPushButton *>(QStringLiteral("showInFinder"))->focusPolicy()
        & Qt::TabFocus);
    table->markPopover()->close();

    // A folder-access row shows its path as it is.
    PermissionRow row(QUrl::fromLocalFile(path), nullptr, nullptr);
    auto *folder = row.findChild<QLabel *>(QStringLiteral("permissionPath"));
    QVERIFY(folder);
    QCOMPARE(folder->textFormat(), Qt::PlainText);
    QVERIFY(folder->text().contains(QStringLiteral("<b>bold&lt;.txt")));
}

void TestItemTable::dividerPointerShowsTheWaysLeft_data()
{
    using Ways = ItemTableHeader::ResizeDirections;
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("ways");
    // Exactly 200 is the previous-name minimum, so the pointer offers only widening.
    QTest::newRow("names at their minimum grow only")
        << int(ColumnType::previousName) << 200.0 << int(Ways::rightOnly);
    QTest::newRow("names between") << int(ColumnType::previousName) << 201.0 << int(Ways::both);
    QTest::newRow("order at its maximum shrinks only")
        << int(ColumnType::addedAt) << 120.0 << int(Ways::leftOnly);
    // A stored width of 140 is beyond the thumbnail's maximum of 128, so only narrowing is
    // offered.
    QTest::newRow("stored thumbnail beyond its maximum")
        << int(ColumnType::thumbnail) << 140.0 << int(Ways::leftOnly);
    QTest::newRow("path widened to 700") << int(ColumnType::itemPath) << 700.0 << int(Ways::both);
}

void TestItemTable::dividerPointerShowsTheWaysLeft()
{
    QFETCH(int, type);
    QFETCH(double, width);
    QFETCH(int, ways);
    const auto directions = ItemTableHeader::resizeDirections(ColumnType(type), width);
    QCOMPARE(int(directions), ways);
    // One pointer per set of ways; the two one-way pointers are not the
    // two-way one.
    const QCursor cursor = ItemTableHeader::resizeCursor(directions);
    // The two-way pointer is the standard split cursor; the one-way pointers are custom bitmaps.
    if (directions == ItemTableHeader::ResizeDirections::both)
        QCOMPARE(cursor.shape(), Qt::SplitHCursor);
    else
        QCOMPARE(cursor.shape(), Qt::BitmapCursor);
}

// A divider drag starts only once the pointer has moved 10 points. After that, the width follows
// the whole distance from the press, not from where the threshold was crossed.
void TestItemTable::dividerDragStartsAfterTenPoints()
{
    auto table = makeTable();
    table->resize(900, 300);
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));
    auto *header = qobject_cast<ItemTableHeader *>(table->horizontalHeader());
    QVERIFY(header);
    const int section = ItemTableModel::columnOf(ColumnType::previousName);
    // One point inside the section's right end, which dividerAt maps to that section.
    const int edge = header->sectionViewportPosition(section) + header->sectionSize(section) - 1;
    const int y = header->height() / 2;
    QCOMPARE(header->dividerAt(edge), section);
    // Previous name starts at its 200 minimum, so only widening is offered.
    QCOMPARE(int(header->directionsOf(section)), int(ItemTableHeader::ResizeDirections::rightOnly));
    QWidget *port = header->viewport();
    // Six points and back: a click, no resize.
    QTest::mousePress(port, Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(port, QPoint(edge + 6, y));
    QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(edge + 6, y));
    QCOMPARE(header->sectionSize(section), 200);
    // Forty points: the width follows the whole movement from the press.
    QTest::mousePress(port, Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(port, QPoint(edge + 5, y));
    QTest::mouseMove(port, QPoint(edge + 20, y));
    QTest::mouseMove(port, QPoint(edge + 40, y));
    QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(edge + 40, y));
    QCOMPARE(header->sectionSize(section), 240);
    QCOMPARE(int(header->directionsOf(section)), int(ItemTableHeader::ResizeDirections::both));
}

// The selection highlight and the row stripes reach past the last column to the viewport's right
// edge. Row 0 is selected and row 1 is a striped row.
void TestItemTable::rowsAndSelectionFillThePane()
{
    auto table = makeTable();
    table->resize(900, 200);
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));
    QVERIFY(addAndSettle(*m_models, makeFiles({ "a.txt", "b.txt" })));
    list()->setSelection({ list()->items().at(0).id });
    auto *header = qobject_cast<ItemTableHeader *>(table->horizontalHeader());
    // The columns end more than 50 points before the viewport's edge, so the sampled point is in
    // empty space.
    QVERIFY(header->sectionsEnd() < table->viewport()->width() - 50);
    const QImage shot = table->viewport()->grab().toImage();
    const int x = table->viewport()->width() - 10; // past the last column
    const int name = ItemTableModel::columnOf(ColumnType::previousName);
    const int firstRow = table->visualRect(table->model()->index(0, name)).center().y();
    const int secondRow = table->visualRect(table->model()->index(1, name)).center().y();
    QCOMPARE(QColor(shot.pixel(x, firstRow)), table->palette().color(QPalette::Highlight));
    QCOMPARE(QColor(shot.pixel(x, secondRow)), table->palette().color(QPalette::AlternateBase));
}

void TestItemTable::accessibilityActionPreviewsTheSelection()
{
    // Two rounds: the second table must get a working accessible interface after the first table
    // is gone.
    for (int round = 0; round < 2; ++round) { // a second table after the first is gone
        auto table = makeTable();
        table->show();
        QVERIFY(QTest::qWaitForWindowExposed(table.get()));
        QVERIFY(addAndSettle(*m_models, makeFiles({ "a.txt", "b.txt" })));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(table.get());
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Table);
        // Still the table a screen reader knows: rows, cells, names.
        QVERIFY(iface->tableInterface());
        QCOMPARE(iface->tableInterface()->rowCount(), 2);
        QCOMPARE(iface->text(QAccessible::Name), table->accessibleName());
        QAccessibleActionInterface *actions = iface->actionInterface();
        QVERIFY(actions);
        const QString name = QStringLiteral("選択項目をクイックルック");
        QVERIFY(actions->actionNames().contains(name));
        QSignalSpy requested(table.get(), &ItemTableView::quickLookSelectionRequested);
        actions->doAction(name);
        QCOMPARE(requested.count(), 1);
        list()->removeAllItems();
        testsupport::settleEngine(*m_services.rename);
        // The interface from this round sees the emptied list, so it follows the model and not a
        // copy of it.
        QCOMPARE(iface->tableInterface()->rowCount(), 0);
    }
}

void TestItemTable::dividerDoubleClickLeavesTheWidth_data()
{
    // The column type whose divider is double-clicked.
    QTest::addColumn<int>("type"); // the column whose divider is hit
    // Points from the column's trailing edge: -1 is just inside, 5 just past the last column.
    QTest::addColumn<int>("offset"); // from the column's trailing edge
    QTest::newRow("between two columns") << int(ColumnType::previousName) << -1;
    QTest::newRow("at the last column's edge") << int(ColumnType::newName) << -1;
    QTest::newRow("just past the last column") << int(ColumnType::newName) << 5;
}

void TestItemTable::dividerDoubleClickLeavesTheWidth()
{
    QFETCH(int, type);
    QFETCH(int, offset);
    // Both name columns far wider than their contents: fitting a column to
    // its content would narrow it.
    QList<ColumnSetting> columns = ItemColumns::defaultColumns();
    for (ColumnSetting &c : columns) {
        if (ItemColumns::isAlwaysVisible(c.columnType))
            c.width = 500;
    }
    list()->setColumns(columns);
    auto table = makeTable();
    table->resize(1300, 300);
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));
    QVERIFY(addAndSettle(*m_models, makeFiles({ "a.txt" })));
    auto *header = qobject_cast<ItemTableHeader *>(table->horizontalHeader());
    QVERIFY(header);
    const int section = ItemTableModel::columnOf(ColumnType(type));
    const int before = header->sectionSize(section);
    QCOMPARE(before, 500);
    const int edge = header->sectionViewportPosition(section) + before;
    // A double click on or near the divider leaves the width at 500, both on the header and in the
    // stored columns.
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, QPoint(edge + offset, 11));
    QCOMPARE(header->sectionSize(section), before);
    for (const ColumnSetting &c : list()->columns()) {
        if (c.columnType == ColumnType(type))
            QCOMPARE(c.width, double(before));
    }
}

void TestItemTable::dividerDragsWhereThePointerShows_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("between two columns") << int(ColumnType::previousName);
    QTest::newRow("last visible column") << int(ColumnType::newName);
}

// Checks, point by point across a divider, that a drag resizes exactly where the resize pointer
// shows. The active area is 16 points wide, and a resize by drag is stored.
void TestItemTable::dividerDragsWhereThePointerShows()
{
    QFETCH(int, type);
    auto table = makeTable();
    table->resize(1000, 300);
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));
    auto *header = qobject_cast<ItemTableHeader *>(table->horizontalHeader());
    QVERIFY(header);
    QWidget *port = header->viewport();
    const int section = ItemTableModel::columnOf(ColumnType(type));
    const int start = 300;
    const int y = header->height() / 2;
    // Across the divider, point by point: where the resize pointer shows, a
    // drag resizes, and nowhere else; the area is 16 points wide.
    int hitWidth = 0;
    for (int offset = -14; offset <= 14; ++offset) {
        // Each attempt starts from a 300-point width, so a successful drag gives exactly 340.
        header->resizeSection(section, start);
        const int edge = header->sectionViewportPosition(section) + start;
        const QPoint at(edge + offset, y);
        // Hovering in from 100 points left, so the pointer state reflects only this point.
        QTest::mouseMove(port, QPoint(edge - 100, y));
        QTest::mouseMove(port, at);
        // WA_SetCursor tells whether the header has set a cursor of its own at this point.
        const bool pointer = header->testAttribute(Qt::WA_SetCursor);
        QTest::mousePress(port, Qt::LeftButton, {}, at);
        // The first move of 15 points passes the 10-point threshold; the width then follows the
        // whole 40.
        QTest::mouseMove(port, at + QPoint(15, 0));
        QTest::mouseMove(port, at + QPoint(40, 0));
        QTest::mouseRelease(port, Qt::LeftButton, {}, at + QPoint(40, 0));
        const bool resized = header->sectionSize(section) == start + 40;
        QVERIFY2(pointer == resized,
            qPrintable(QStringLiteral("%1 points from the edge: pointer %2, drag %3")
                           .arg(offset)
                           .arg(pointer)
                           .arg(resized)));
        if (resized)
            ++hitWidth;
    }
    QCOMPARE(hitWidth, 16);
    // The last drag was stored like any other.
    header->resizeSection(section, start);
    const int edge = header->sectionViewportPosition(section) + start;
    // Pressed 3 points right of the edge and released 50 points further on, so the stored width is
    // 350.
    QTest::mousePress(port, Qt::LeftButton, {}, QPoint(edge + 3, y));
    QTest::mouseMove(port, QPoint(edge + 23, y));
    QTest::mouseMove(port, QPoint(edge + 53, y));
    QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(edge + 53, y));
    for (const ColumnSetting &c : list()->columns()) {
        if (c.columnType == ColumnType(type))
            QCOMPARE(c.width, double(start + 50));
    }
}

void TestItemTable::showInFinderNeedsAnExistingFile_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("deleted");
    QTest::newRow("one file, there") << QStringList { "a.txt" } << QStringList {};
    QTest::newRow("one file, gone") << QStringList { "a.txt" } << QStringList { "a.txt" };
    QTest::newRow("first gone, second there")
        << QStringList { "a.txt", "b.txt" } << QStringList { "a.txt" };
    QTest::newRow("both gone") << QStringList { "a.txt", "b.txt" }
                               << QStringList { "a.txt", "b.txt" };
}

// Deletes some of the added files on disk. The reveal command in the row menu is enabled while at
// least one of its files exists, and each popover's button follows its own file.
void TestItemTable::showInFinderNeedsAnExistingFile()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, deleted);
    auto table = makeTable();
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));
    QVERIFY(addAndSettle(*m_models, makeFiles(files)));
    for (const QString &name : deleted)
        QVERIFY(QFile::remove(m_dir->filePath(name)));
    const QList<ItemModel> items = list()->items();
    QSet<QUuid> ids;
    for (const ItemModel &item : items)
        ids.insert(item.id);

    // The row menu: enabled while one of its files exists.
    std::unique_ptr<QMenu> menu(table->buildRowMenu(ids, nullptr));
    QAction *reveal = menu->findChild<QAction *>(QStringLiteral("showInFinder"));
    QVERIFY(reveal);
    // Enabled exactly when fewer files were deleted than added.
    QCOMPARE(reveal->isEnabled(), deleted.size() < files.size());

    // The mark's popover, for each row's own file.
    for (int row = 0; row < items.size(); ++row) {
        table->showMarkPopover(row);
        auto *content = qobject_cast<MarkPopoverContent *>(table->markPopover()->content());
        QVERIFY(content);
        auto *button = content->findChild<QPushButton *>(QStringLiteral("showInFinder"));
        QVERIFY(button);
        // The previous name is the file's name, so it shows whether that row's file was deleted.
        QCOMPARE(button->isEnabled(), !deleted.contains(items.at(row).previousName));
        table->markPopover()->close();
    }
}

void TestItemTable::revealButtonHasAHelpTag_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("tip");
    QTest::newRow("ja") << "ja_JP"
                        << "Finderで表示";
    QTest::newRow("en") << "en_US"
                        << "Show in Finder";
    // There is no Chinese text: Chinese users read the English one.
    QTest::newRow("zh_CN") << "zh_CN"
                           << "Show in Finder";
}

void TestItemTable::revealButtonHasAHelpTag()
{
    QFETCH(QString, locale);
    QFETCH(QString, tip);
    const QLocale saved;
    QLocale::setDefault(QLocale(locale));
    // The scope guard restores the default locale even if a check fails early.
    const auto restore = qScopeGuard([saved] { QLocale::setDefault(saved); });
    auto table = makeTable();
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));
    QVERIFY(addAndSettle(*m_models, makeFiles({ "a.txt" })));
    table->showMarkPopover(0);
    auto *content = qobject_cast<MarkPopoverContent *>(table->markPopover()->content());
    QVERIFY(content);
    auto *button = content->findChild<QPushButton *>(QStringLiteral("showInFinder"));
    QVERIFY(button);
    QCOMPARE(button->toolTip(), tip);
    table->markPopover()->close();
}

void TestItemTable::popoverTextsStopAtThreeLines_data()
{
    QTest::addColumn<int>("folderDepth"); // folders between the temporary folder and the file
    QTest::addColumn<bool>("elided");
    QTest::newRow("short path, whole") << 0 << false;
    QTest::newRow("long path, three lines and an ellipsis") << 40 << true;
}

// A path deep enough to pass three lines in the popover is cut with an ellipsis. The whole path
// stays the label's text, its accessible name and, when cut, its tooltip. The unchecked item's
// Markdown explanation obeys the same limit.
void TestItemTable::popoverTextsStopAtThreeLines()
{
    QFETCH(int, folderDepth);
    QFETCH(bool, elided);
    QString relative;
    // Each level is named folder- and a zero-padded three-digit number, such as folder-007/, so 40
    // levels give a long path.
    for (int i = 0; i < folderDepth; ++i)
        relative += QStringLiteral("folder-%1/").arg(i, 3, 10, QLatin1Char('0'));
    const QString file = m_dir->makeFile(relative + QStringLiteral("a.txt"), "a");
    auto table = makeTable();
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));
    QVERIFY(addAndSettle(*m_models, { file }));
    table->showMarkPopover(0);
    auto *content = qobject_cast<MarkPopoverContent *>(table->markPopover()->content());
    QVERIFY(content);
    auto *path = content->findChild<QLabel *>(QStringLiteral("markPath"));
    QVERIFY(path);
    QTRY_VERIFY(path->isVisible());
    QVERIFY(path->property("shownLines").toInt() <= 3);
    // The label is no taller than its heightForWidth, so the lines it keeps fit.
    QVERIFY(path->height() <= path->heightForWidth(path->width()));
    QCOMPARE(path->property("elided").toBool(), elided);
    QCOMPARE(path->property("shownText").toString().endsWith(QChar(0x2026)), elided);
    // The whole path stays readable: as the text, the tooltip and the name.
    const QString whole = list()->items().first().path;
    QCOMPARE(path->text(), whole);
    QCOMPARE(path->accessibleName(), whole);
    QCOMPARE(path->toolTip(), elided ? whole : QString());
    table->markPopover()->close();

    // The explanation of an unchecked item (Markdown, with bold words) obeys
    // the same limit and names its plain text in full.
    m_services.rename->setIsAlwaysCheckProblem(false);
    list()->updateShownItems([](ItemModel &item) {
        item.newName = QStringLiteral("b.txt");
        item.isDuplicateAfterChange = false;
        return true;
    });
    table->showMarkPopover(0);
    content = qobject_cast<MarkPopoverContent *>(table->markPopover()->content());
    auto *explanation = content->findChild<QLabel *>(QStringLiteral("markExplanation"));
    QVERIFY(explanation);
    QTRY_VERIFY(explanation->isVisible());
    QVERIFY(explanation->property("shownLines").toInt() <= 3);
    QVERIFY(explanation->height() <= explanation->heightForWidth(explanation->width()));
    // The accessible name is the plain text: the Markdown markers are removed and the words are
    // kept.
    QVERIFY(!explanation->accessibleName().contains(QStringLiteral("**")));
    QVERIFY(explanation->accessibleName().contains(QStringLiteral("潜在的な問題を常に検査")));
    QCOMPARE(explanation->toolTip().isEmpty(), !explanation->property("elided").toBool());
    table->markPopover()->close();
    m_services.rename->setIsAlwaysCheckProblem(true);
}

// Drags a selected row with row dragging on. The drag carries file URLs and offers copy and link
// only, with copy as default; the list's order is unchanged.
void TestItemTable::rowDragOffersCopyNeverMove()
{
    auto table = makeTable();
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));
    QVERIFY(addAndSettle(*m_models, makeFiles({ "a.txt", "b.txt" })));
    list()->setCanDragItemRow(true);
    const int name = ItemTableModel::columnOf(ColumnType::previousName);
    const QPoint at = table->visualRect(table->model()->index(0, name)).center();
    QWidget *port = table->viewport();
    // The click selects the row first, so the press that follows lands on a selected row.
    QTest::mouseClick(port, Qt::LeftButton, {}, at);
    QCOMPARE(list()->selection().size(), 1);
    // Pressed on the selected row and pulled: a drag begins.
    QTest::mousePress(port, Qt::LeftButton, {}, at);
    // The moves pass the drag distance, so the view starts a drag whose QDrag is a child of the
    // table.
    QTest::mouseMove(port, at + QPoint(5, 0));
    QTest::mouseMove(port, at + QPoint(60, 30));
    QTest::mouseMove(port, at + QPoint(80, 40));
    QDrag *drag = table->findChild<QDrag *>();
    QVERIFY(drag);
    QVERIFY(drag->mimeData()->hasUrls());
    // Another program may copy the files or link to them, never move them.
    QCOMPARE(drag->supportedActions(), Qt::CopyAction | Qt::LinkAction);
    QCOMPARE(drag->defaultAction(), Qt::CopyAction);
    QTest::mouseRelease(port, Qt::LeftButton, {}, at + QPoint(80, 40));
    QCOMPARE(shownNames(list()), QStringList({ "a.txt", "b.txt" }));
}

void TestItemTable::lineLimitedLabelElides_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("format");
    // The text the label reports as its accessible name and its tooltip, with markup removed.
    QTest::addColumn<QString>("plain"); // the whole text without markup
    QTest::addColumn<bool>("elided");
    const QString words = QStringLiteral("several plain words ").repeated(30);
    QTest::newRow("plain, short") << QStringLiteral("a few words") << int(Qt::PlainText)
                                  << QStringLiteral("a few words") << false;
    // Thirty repetitions are far more than three lines at 200 points, so the text is cut.
    QTest::newRow("plain, long") << words << int(Qt::PlainText) << words << true;
    // 600 characters with no space must still be cut within three lines.
    QTest::newRow("plain, no spaces")
        << QString(600, u'x') << int(Qt::PlainText) << QString(600, u'x') << true;
    QTest::newRow("markdown, long")
        << QStringLiteral("**bold start** ") + words << int(Qt::MarkdownText)
        << QStringLiteral("bold start ") + words << true;
    // In plain-text format, tags and Markdown markers stay in the text as written.
    QTest::newRow("markup is not read in plain text")
        << QStringLiteral("<b>x</b> **y**") << int(Qt::PlainText)
        << QStringLiteral("<b>x</b> **y**") << false;
}

void TestItemTable::lineLimitedLabelElides()
{
    QFETCH(QString, text);
    QFETCH(int, format);
    QFETCH(QString, plain);
    QFETCH(bool, elided);
    // A label limited to 3 lines, laid out for a width of 200.
    LineLimitedLabel label(text, Qt::TextFormat(format), 3, 200);
    label.resize(200, label.heightForWidth(200));
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QCOMPARE(label.text(), text);
    QCOMPARE(label.isElided(), elided);
    QVERIFY(label.shownLines() <= 3);
    if (elided)
        QCOMPARE(label.shownLines(), 3);
    QCOMPARE(label.shownText().endsWith(QChar(0x2026)), elided);
    // The accessible name is the trimmed plain text, so the trailing space of the repeated words
    // is dropped.
    QCOMPARE(label.accessibleName(), plain.trimmed());
    QCOMPARE(label.toolTip(), elided ? plain.trimmed() : QString());
    // Wider, the same text may need no ellipsis; never more lines.
    label.resize(2000, label.heightForWidth(2000));
    QVERIFY(label.shownLines() <= 3);
    QCOMPARE(label.toolTip().isEmpty(), !label.isElided());
}

BRISALO_WIDGET_TEST_MAIN(TestItemTable)
#include "tst_itemtable.moc"
