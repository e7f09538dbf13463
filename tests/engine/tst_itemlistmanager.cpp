// The item list store: filters, sorting, row moves, removal, the existence
// refresh, batched name writes and the persisted list settings.

#include "engine/itemlistmanager.h"
#include "rules/namesplit.h"
#include "rules/settings/userdefaults.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

using SortKey = ItemListManager::SortKey;
using SortOrder = ItemListManager::SortOrder;
using TargetKind = ItemListManager::TargetKind;
using Trigger = RenameTypes::ValidationTrigger;

// Registering the three enums as metatypes lets QTest::addColumn and QFETCH carry them as row data
// in the data-driven tests below.
Q_DECLARE_METATYPE(ItemListManager::TargetKind)
Q_DECLARE_METATYPE(ItemListManager::SortKey)
Q_DECLARE_METATYPE(ItemListManager::SortOrder)

namespace {

// A listed item made without touching the disk. A trailing "/" marks a folder.
ItemModel makeItem(const QString &entry, qint64 addedNum)
{
    // The trailing slash decides both the stored name and the item type. For example, "Photos/"
    // becomes the folder "Photos", while "photo.jpg" stays a file named as given.
    const bool folder = entry.endsWith(u'/');
    const QString name = folder ? entry.chopped(1) : entry;
    ItemModel item;
    // Each call draws a fresh uuid, so two items built from the same entry still differ by id. The
    // store's id-based selection, removal and lookups depend on this.
    item.id = QUuid::createUuid();
    // Path and url both point to the same place under /listed, which is not on disk. isExists is
    // set to true by hand below rather than being checked.
    item.path = item.url = QStringLiteral("/listed/") + name;
    item.parentUrl = QStringLiteral("/listed");
    // The split feeds previousNameWithoutExt. The keyword tests expect the keyword to match only
    // that base: "album.photo" has the base "album", so the keyword "photo" finds nothing.
    const NameSplit split = splitName(name);
    item.extNoDot = split.extNoDot;
    item.extWithDot = split.dottedExt();
    item.itemType = folder ? ItemModel::ItemType::folder : ItemModel::ItemType::file;
    item.previousName = item.newName = name;
    item.previousNameWithoutExt = split.base;
    // addedNum is the caller's sequence number. The addedNum sort key therefore reproduces the
    // order in which items were listed.
    item.addedNum = addedNum;
    item.isExists = true;
    return item;
}

// Numbers start at 1 because out.size() is read before each append: the first entry gets 1, the
// second 2, and so on.
QList<ItemModel> makeItems(const QStringList &entries)
{
    QList<ItemModel> out;
    for (const QString &entry : entries)
        out.append(makeItem(entry, out.size() + 1));
    return out;
}

// Collects previousName, so folders appear without their trailing slash. filters() strips the
// slash from its expected rows to match.
QStringList names(const QList<ItemModel> &items)
{
    QStringList out;
    for (const ItemModel &item : items)
        out.append(item.previousName);
    return out;
}

// The calls the store makes into the rename manager, in order; the name
// generation is posted, so it shows up only after the event loop ran.
struct RenameCalls {
    // The store is connected through a private context object. Destroying the RenameCalls object
    // drops both connections, so the lambdas capturing this cannot outlive it.
    explicit RenameCalls(ItemListManager *list)
    {
        // Steps posted before this point are not ours to see.
        QCoreApplication::processEvents();
        QObject::connect(list, &ItemListManager::validationRequested, &context, [this](Trigger t) {
            // Each trigger becomes a string so a test can check the whole call order with one
            // QStringList. Any trigger other than the two named ones collapses to
            // "validate:other".
            calls.append(t == Trigger::itemsChanged ? "validate:itemsChanged"
                    : t == Trigger::rulesChanged    ? "validate:rulesChanged"
                                                    : "validate:other");
        });
        QObject::connect(list, &ItemListManager::namePreviewRequested, &context,
            [this] { calls.append("preview"); });
    }
    // Until this runs, calls holds only what the store emitted synchronously. Running the event
    // loop twice first lets posted steps such as the name preview arrive before the list is
    // returned.
    QStringList settled()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return calls;
    }
    QObject context;
    QStringList calls;
};

} // namespace

// Each private slot is a test, and the *_data slots supply rows to the test of the same name. Each
// test builds its own ItemListManager.
class TestItemListManager : public QObject {
    Q_OBJECT

private slots:
    void init();

    void filters_data();
    void filters();
    void unchangedIdSetLeavesListAlone();
    void filterReducesSelection();

    void sorting_data();
    void sorting();
    void sortDescriptorsAndKeys();
    void sortKeyNumbers();

    void moveItems_data();
    void moveItems();
    void commitDisplayedOrderClearsSortAndKeepsHiddenLast();

    void removeItems();
    void removeAllItemsOnEmptyList();

    void setNewNamesWritesBatchOrRefuses_data();
    void setNewNamesWritesBatchOrRefuses();
    void swappedInNamesOverALongList();
    void swappedInNamesBySlice();
    void updateShownRowsTouchesOnlyThoseRows();
    void shownRevisionMovesWithEveryChange();
    void replaceItemWritesBothLists();
    void replaceListsOnlyOverTheListsTaken_data();
    void replaceListsOnlyOverTheListsTaken();

    void refreshExistence();
    void refreshExistenceIgnoresItemsRemovedMeanwhile();
    void refreshExistenceOverALongList();
    void refreshExistenceOfAListThatGoes();

    void settingsRoundTrip();
    void storedIdentifierTypeFilters();
    void settingsDefaultsAndBadValues_data();
    void settingsDefaultsAndBadValues();
    void settersWriteEveryAssignmentButNotifyOnChange();
    void storedThumbnailHeightIsClamped();
    void columnsRoundTripAndNotifyEveryAssignment();

private:
    void clearStoredSettings();
};

// Removes the seven keys the tests below read and write. Without this, a value stored by one test
// would become the next test's starting value.
void TestItemListManager::clearStoredSettings()
{
    for (const char *key : { "targetKind", "typeFilterUTType", "depthOfFolder", "isAddAddingFolder",
             "listColumns", "thumnbnailHeight", "canDragItemRow" })
        UserDefaults::standard().remove(QString::fromLatin1(key));
}

// QTest calls init before each test function, so every ItemListManager starts from no stored
// settings. settingsRoundTrip shows that the constructor reads these keys.
void TestItemListManager::init()
{
    clearStoredSettings();
}

void TestItemListManager::filters_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<TargetKind>("target");
    QTest::addColumn<QString>("mime");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("shown");

    // Six entries: three JPEG files with mixed case and extensions, two folders (one with a dot in
    // its name) and one text file.
    const QStringList mixed { "photo.jpg", "Photos/", "notes.txt", "PHOTO2.JPG", "album.photo/",
        "scan.jpeg" };
    // With no kind, type or keyword filter, every item is shown in the order it was appended.
    QTest::newRow("all/no filter") << mixed << TargetKind::all << ""
                                   << "" << mixed;
    QTest::newRow("file only") << mixed << TargetKind::file << ""
                               << ""
                               << QStringList { "photo.jpg", "notes.txt", "PHOTO2.JPG",
                                      "scan.jpeg" };
    QTest::newRow("folder only") << mixed << TargetKind::folder << ""
                                 << "" << QStringList { "Photos/", "album.photo/" };
    // The kind and keyword filters combine: "Music/" fails the keyword and "photo.jpg" fails the
    // kind, which leaves only "Photos/".
    QTest::newRow("folder and keyword")
        << QStringList { "Photos/", "Music/", "photo.jpg" } << TargetKind::folder << ""
        << "pho" << QStringList { "Photos/" };
    // The keyword is matched against the base name only. "photo.jpg" has the base "photo" with no
    // "jpg" in it, while "a.jpg.txt" has the base "a.jpg".
    QTest::newRow("keyword ignores the extension")
        << QStringList { "photo.jpg", "a.jpg.txt" } << TargetKind::all << ""
        << "JPG" << QStringList { "a.jpg.txt" };
    QTest::newRow("keyword ignores case")
        << QStringList { "photo.jpg", "notes.txt" } << TargetKind::all << ""
        << "PHO" << QStringList { "photo.jpg" };
    // Folder names are split like file names. "album.photo" holds "photo" only after its last dot,
    // so the keyword does not find it.
    QTest::newRow("keyword in folder name base")
        << QStringList { "album.photo/" } << TargetKind::all << ""
        << "photo" << QStringList {};
    // Matching ignores case but not accents: "ÉTÉ" finds "Été" but not "ete".
    QTest::newRow("keyword, accents folded by case")
        << QStringList { "Été.txt", "ete.txt" } << TargetKind::all << ""
        << "ÉTÉ" << QStringList { "Été.txt" };
    // The keyword is given as "e" followed by a combining accent. It finds the composed "café" and
    // not "cafe", so both sides are compared in the same normal form.
    QTest::newRow("keyword, decomposed matches composed")
        << QStringList { "café.txt", "cafe.txt" } << TargetKind::all << ""
        << QString::fromUtf8("cafe\xcc\x81") << QStringList { "café.txt" };
    // Full case folding turns ß into ss. "STRASSE" therefore finds both "Straße" and "Strasse",
    // but not "Strase" with its single s.
    QTest::newRow("keyword, full case folding")
        << QStringList { "Straße.txt", "Strasse.txt", "Strase.txt" } << TargetKind::all << ""
        << "STRASSE" << QStringList { "Straße.txt", "Strasse.txt" };
    // A MIME type filters through its extensions, compared without regard to case: jpg, JPG and
    // jpeg all pass, and the text file and folders drop out.
    QTest::newRow("jpeg type by extension, case-insensitive")
        << mixed << TargetKind::all << "image/jpeg"
        << "" << QStringList { "photo.jpg", "PHOTO2.JPG", "scan.jpeg" };
    // A type filter drops folders even when their name has a dot, as "album.photo/" shows.
    QTest::newRow("type filter drops extensionless folders")
        << mixed << TargetKind::all << "text/plain"
        << "" << QStringList { "notes.txt" };
    // A type that lists no extensions leaves the list unfiltered rather than empty, and so does a
    // type name that is not known at all.
    QTest::newRow("type without extensions filters nothing")
        << mixed << TargetKind::all << "inode/directory"
        << "" << mixed;
    QTest::newRow("unknown type filters nothing")
        << mixed << TargetKind::all << "application/x-no-such-type"
        << "" << mixed;
    // Types the MIME database lacks, or has only under a broader type, filter
    // by their own usual extensions.
    QTest::newRow("swift sources by identifier")
        << QStringList { "App.swift", "main.c", "Notes.SWIFT", "swift/" } << TargetKind::all
        << "public.swift-source"
        << "" << QStringList { "App.swift", "Notes.SWIFT" };
    // Identifiers outside the MIME database still filter by their own extensions, compared without
    // regard to case ("start.ASM").
    QTest::newRow("assembly sources by identifier")
        << QStringList { "boot.s", "start.ASM", "main.c" } << TargetKind::all
        << "public.assembly-source"
        << "" << QStringList { "boot.s", "start.ASM" };
    QTest::newRow("property lists by identifier")
        << QStringList { "Info.plist", "data.xml" } << TargetKind::all << "com.apple.property-list"
        << "" << QStringList { "Info.plist" };
    // A narrower identifier keeps only its own extension, even though the other HEIF extensions
    // belong to a related type.
    QTest::newRow("HEIC apart from the other HEIF files")
        << QStringList { "a.heic", "b.heif", "c.hif", "d.jpg" } << TargetKind::all << "public.heic"
        << "" << QStringList { "a.heic" };
    QTest::newRow("MPEG-2 video apart from MPEG")
        << QStringList { "a.m2v", "b.mpg", "c.mpeg" } << TargetKind::all << "public.mpeg-2-video"
        << "" << QStringList { "a.m2v" };
    QTest::newRow("scene packages apart from scenes")
        << QStringList { "a.usd", "b.usda", "c.usdz" } << TargetKind::all
        << "com.pixar.universal-scene-description-mobile"
        << "" << QStringList { "c.usdz" };
    QTest::newRow("unknown identifier filters nothing")
        << QStringList { "a.swift", "b.txt" } << TargetKind::all << "public.no-such-type"
        << "" << QStringList { "a.swift", "b.txt" };
    // All three filters apply at once. The kind drops the folders, the type drops notes.txt, and
    // the keyword drops scan.jpeg, whose base "scan" lacks "photo".
    QTest::newRow("all three") << mixed << TargetKind::file << "image/jpeg"
                               << "photo" << QStringList { "photo.jpg", "PHOTO2.JPG" };
}

// The filters are set before the items arrive, so appendItems must apply them to new items without
// a separate applyFilters call.
void TestItemListManager::filters()
{
    QFETCH(QStringList, listed);
    QFETCH(TargetKind, target);
    QFETCH(QString, mime);
    QFETCH(QString, keyword);
    QFETCH(QStringList, shown);

    ItemListManager list;
    list.setTargetKind(target);
    list.setTypeFilterUTType(mime);
    list.setKeywordFilterText(keyword);
    list.appendItems(makeItems(listed));
    QStringList expected;
    // Expected names lose the folder slash because names() reports previousName, which makeItem
    // stores without it.
    for (const QString &s : shown)
        expected.append(s.endsWith(u'/') ? s.chopped(1) : s);
    QCOMPARE(names(list.items()), expected);
    // The master list keeps every appended item whatever the filters hide.
    QCOMPARE(list.itemsMaster().size(), listed.size());
}

void TestItemListManager::unchangedIdSetLeavesListAlone()
{
    ItemListManager list;
    list.appendItems(makeItems({ "b.txt", "a.txt", "c.txt" }));
    // Sorting by name first gives an order that differs from the addedNum order in which the items
    // were appended.
    list.setSortKey(SortKey::previousName);
    list.sortItems();
    QCOMPARE(names(list.items()), (QStringList { "a.txt", "b.txt", "c.txt" }));

    // An unchanged id set neither reorders, regenerates nor validates.
    RenameCalls calls(&list);
    // From here on, any itemsChanged signal would mean the shown list was rebuilt.
    QSignalSpy changed(&list, &ItemListManager::itemsChanged);
    // Changing the sort key does not re-sort by itself. applyFilters then returns false because
    // the same ids are still shown, so the name order survives.
    list.setSortKey(SortKey::addedNum);
    QVERIFY(!list.applyFilters());
    QCOMPARE(names(list.items()), (QStringList { "a.txt", "b.txt", "c.txt" }));
    QCOMPARE(changed.size(), 0);
    // The keyword "a" narrows the list to a.txt, so applyFilters reports a change. It validates at
    // once and posts the preview, as settled() shows.
    list.setKeywordFilterText(QStringLiteral("a"));
    QVERIFY(list.applyFilters());
    QCOMPARE(names(list.items()), QStringList { "a.txt" });
    QCOMPARE(calls.settled(), (QStringList { "validate:itemsChanged", "preview" }));
    calls.calls.clear();
    changed.clear();

    // "A" matches the same single item without regard to case. The id set is unchanged, so nothing
    // is announced or posted.
    list.setKeywordFilterText(QStringLiteral("A")); // the same single item
    QVERIFY(!list.applyFilters());
    QCOMPARE(changed.size(), 0);
    QCOMPARE(calls.settled(), QStringList {});
}

void TestItemListManager::filterReducesSelection()
{
    ItemListManager list;
    const QList<ItemModel> items = makeItems({ "keep.txt", "hide.txt", "Folder/" });
    list.appendItems(items);
    list.setSelection({ items[0].id, items[1].id, items[2].id });
    QSignalSpy selection(&list, &ItemListManager::selectionChanged);
    // "e" occurs in the bases "keep", "hide" and "Folder", so all three stay shown and the
    // selection is not touched.
    list.setKeywordFilterText(QStringLiteral("e")); // keep, hide, Folder all hold e
    QVERIFY(!list.applyFilters());
    QCOMPARE(selection.size(), 0);
    // The file kind drops Folder and "kee" drops hide. The selection shrinks to the shown ids,
    // with exactly one selectionChanged signal.
    list.setTargetKind(TargetKind::file);
    list.setKeywordFilterText(QStringLiteral("kee"));
    QVERIFY(list.applyFilters());
    QCOMPARE(list.selection(), QSet<QUuid> { items[0].id });
    QCOMPARE(selection.size(), 1);
    // The remaining selected item counts as existing because makeItem set isExists without
    // checking the disk.
    QCOMPARE(list.selectedExistingItemPaths(), QStringList { items[0].path });
}

void TestItemListManager::sorting_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<SortKey>("key");
    QTest::addColumn<SortOrder>("order");
    QTest::addColumn<QStringList>("expected");

    // Names compare by code point, case included. "B" sorts before "a", and "file10" before
    // "file2" because '1' is below '2', so digits are not read as numbers.
    QTest::newRow("name/case-sensitive code points")
        << QStringList { "a.txt", "B.txt", "file2", "file10" } << SortKey::previousName
        << SortOrder::forward << QStringList { "B.txt", "a.txt", "file10", "file2" };
    // Reverse order is the forward result read backwards, since none of these names compare equal.
    QTest::newRow("name/reverse") << QStringList { "a.txt", "B.txt", "file2", "file10" }
                                  << SortKey::previousName << SortOrder::reverse
                                  << QStringList { "file2", "file10", "a.txt", "B.txt" };
    // U+FF21 is one UTF-16 unit above the surrogates, U+1F600 a surrogate
    // pair: by code point the fullwidth A comes first.
    QTest::newRow("name/above the BMP after U+FFxx")
        << QStringList { QString::fromUtf8("\xf0\x9f\x98\x80.txt"),
               QString::fromUtf8("\xef\xbc\xa1.txt"), "z.txt" }
        << SortKey::previousName << SortOrder::forward
        << QStringList { "z.txt", QString::fromUtf8("\xef\xbc\xa1.txt"),
               QString::fromUtf8("\xf0\x9f\x98\x80.txt") };
    // Composed and decomposed é are the same text: they keep their order,
    // and both sort after "f" although the decomposed one starts with "e".
    QTest::newRow("name/canonical equivalents are equal")
        << QStringList { QString::fromUtf8("e\xcc\x81"), QString::fromUtf8("\xc3\xa9"), "f", "e" }
        << SortKey::previousName << SortOrder::forward
        << QStringList { "e", "f", QString::fromUtf8("e\xcc\x81"), QString::fromUtf8("\xc3\xa9") };
    // addedNum in reverse undoes the append order: z was added last, so it comes first.
    QTest::newRow("added number/reverse") << QStringList { "x", "y", "z" } << SortKey::addedNum
                                          << SortOrder::reverse << QStringList { "z", "y", "x" };
    // Paths compare by code point, like names. "/listed/A" precedes "/listed/a", which precedes
    // "/listed/b".
    QTest::newRow("path/forward") << QStringList { "b", "A", "a" } << SortKey::path
                                  << SortOrder::forward << QStringList { "A", "a", "b" };
    // SortKey::none leaves the list as appended, even when sortItems is called.
    QTest::newRow("none keeps order") << QStringList { "b", "a" } << SortKey::none
                                      << SortOrder::forward << QStringList { "b", "a" };
}

void TestItemListManager::sorting()
{
    QFETCH(QStringList, listed);
    QFETCH(SortKey, key);
    QFETCH(SortOrder, order);
    QFETCH(QStringList, expected);

    ItemListManager list;
    list.appendItems(makeItems(listed));
    // Setting the key and order only records them; sortItems is what reorders, as
    // unchangedIdSetLeavesListAlone also shows.
    list.setSortKey(key);
    list.setSortOrder(order);
    list.sortItems();
    QCOMPARE(names(list.items()), expected);
}

void TestItemListManager::sortDescriptorsAndKeys()
{
    ItemListManager list;
    QList<ItemModel> items
        = makeItems({ "no-date", "late", "early", "no-date-2", "same-a", "same-b" });
    const QDateTime early = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
    // Two instants 1000 seconds apart. The three items at "early" test that equal keys keep their
    // order.
    const QDateTime late = QDateTime::fromSecsSinceEpoch(2000, Qt::UTC);
    items[1].shootingDate = late;
    items[2].shootingDate = early;
    items[4].shootingDate = early;
    items[5].shootingDate = early;
    // Every item gets creation and modified dates, taken from its shooting date or else from
    // "late". Only the shooting date is ever missing.
    for (ItemModel &item : items) {
        item.creationDate = item.shootingDate.value_or(late);
        item.modifiedDate = item.creationDate;
    }
    list.appendItems(items);

    // A fresh list sorts by addedNum.
    QCOMPARE(list.currentSortKey(), SortKey::addedNum);
    list.setSortKey(SortKey::shootingDate);
    list.sortItems();
    // Items without a shooting date first; equal keys keep their order.
    QCOMPARE(names(list.items()),
        (QStringList { "no-date", "no-date-2", "early", "same-a", "same-b", "late" }));
    // In reverse, missing dates go last, and the equal "early" items still keep their own order.
    // The result is therefore not the forward result read backwards.
    list.setSortOrder(SortOrder::reverse);
    list.sortItems();
    QCOMPARE(names(list.items()),
        (QStringList { "late", "early", "same-a", "same-b", "no-date", "no-date-2" }));
    list.setSortKey(SortKey::creationDate); // keeps the reverse order
    // Changing the key keeps the current order and replaces the single descriptor rather than
    // adding a second one.
    QCOMPARE(list.sortDescriptors(),
        (QList<ItemListManager::SortDescriptor> { { SortKey::creationDate, SortOrder::reverse } }));

    // With no descriptor, an order does nothing; a key then sorts forward.
    QSignalSpy descriptors(&list, &ItemListManager::sortDescriptorsChanged);
    // The none key clears the descriptors, which leaves setSortOrder nothing to act on.
    list.setSortKey(SortKey::none);
    QCOMPARE(list.currentSortKey(), SortKey::none);
    list.setSortOrder(SortOrder::reverse);
    QVERIFY(list.sortDescriptors().isEmpty());
    list.setSortKey(SortKey::previousName);
    QCOMPARE(list.sortDescriptors(),
        (QList<ItemListManager::SortDescriptor> { { SortKey::previousName, SortOrder::forward } }));
    // Two signals: one when the key becomes none, and one when previousName adds a descriptor. The
    // ignored setSortOrder emits nothing.
    QCOMPARE(descriptors.size(), 2);
    // Setting the key it already has emits no signal.
    list.setSortKey(SortKey::previousName);
    QCOMPARE(descriptors.size(), 2);
}

void TestItemListManager::sortKeyNumbers()
{
    // The key numbers are pinned here because sortKeyFromNumber maps a number back to a key. It
    // gives nullopt for -1 and for 7, the values just outside the checked range.
    QCOMPARE(int(SortKey::addedNum), 0);
    QCOMPARE(int(SortKey::previousName), 1);
    QCOMPARE(int(SortKey::creationDate), 2);
    QCOMPARE(int(SortKey::modifiedDate), 3);
    QCOMPARE(int(SortKey::shootingDate), 4);
    QCOMPARE(int(SortKey::path), 5);
    QCOMPARE(int(SortKey::none), 6);
    QCOMPARE(ItemListManager::sortKeyFromNumber(4), std::optional(SortKey::shootingDate));
    QCOMPARE(ItemListManager::sortKeyFromNumber(7), std::nullopt);
    QCOMPARE(ItemListManager::sortKeyFromNumber(-1), std::nullopt);
}

// The destination is an insertion point in the list before the move. For example, row 0 to 3 puts
// "a" before "d", giving b c a d.
void TestItemListManager::moveItems_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("destination");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("one down") << QList<int> { 0 } << 3 << QStringList { "b", "c", "a", "d" };
    QTest::newRow("one to the end") << QList<int> { 0 } << 4 << QStringList { "b", "c", "d", "a" };
    QTest::newRow("one up") << QList<int> { 3 } << 0 << QStringList { "d", "a", "b", "c" };
    // Dropping a row on itself or just below itself leaves it in place: for row 1, destinations 1
    // and 2 both mean the same slot.
    QTest::newRow("onto itself") << QList<int> { 1 } << 1 << QStringList { "a", "b", "c", "d" };
    QTest::newRow("just below itself")
        << QList<int> { 1 } << 2 << QStringList { "a", "b", "c", "d" };
    // The rows are given out of order, but the moved items keep their list order (a before c) and
    // go to the end.
    QTest::newRow("two apart, to the end")
        << QList<int> { 2, 0 } << 4 << QStringList { "b", "d", "a", "c" };
    // Rows 0 and 3 are inserted before the old row 2 ("c"), giving b, a, d, c. Rows on both sides
    // of the destination gather there.
    QTest::newRow("two around the destination")
        << QList<int> { 0, 3 } << 2 << QStringList { "b", "a", "d", "c" };
    // A destination past the end is clamped to the end, and a negative one to the top.
    QTest::newRow("destination past the end")
        << QList<int> { 1 } << 99 << QStringList { "a", "c", "d", "b" };
    QTest::newRow("negative destination")
        << QList<int> { 2 } << -5 << QStringList { "c", "a", "b", "d" };
    // The out-of-range rows -1 and 7 are dropped, and the repeated 1 counts once, so "b" alone
    // moves to the top.
    QTest::newRow("invalid and repeated rows ignored")
        << QList<int> { -1, 7, 1, 1 } << 0 << QStringList { "b", "a", "c", "d" };
    QTest::newRow("no rows") << QList<int> {} << 0 << QStringList { "a", "b", "c", "d" };
}

void TestItemListManager::moveItems()
{
    QFETCH(QList<int>, rows);
    QFETCH(int, destination);
    QFETCH(QStringList, expected);

    ItemListManager list;
    list.appendItems(makeItems({ "a", "b", "c", "d" }));
    QSignalSpy changed(&list, &ItemListManager::itemsChanged);
    list.moveItems(rows, destination);
    QCOMPARE(names(list.items()), expected);
    // Exactly one itemsChanged signal per call, even for the no-op rows such as "no rows" or "onto
    // itself".
    QCOMPARE(changed.size(), 1);
}

void TestItemListManager::commitDisplayedOrderClearsSortAndKeepsHiddenLast()
{
    ItemListManager list;
    // Two folders sit between the files. The file kind hides them, so shown and master positions
    // differ.
    list.appendItems(makeItems({ "d.txt", "Hidden1/", "b.txt", "a.txt", "Hidden2/", "c.txt" }));
    list.setTargetKind(TargetKind::file);
    QVERIFY(list.applyFilters());
    list.setSortKey(SortKey::previousName);
    list.sortItems();
    QCOMPARE(names(list.items()), (QStringList { "a.txt", "b.txt", "c.txt", "d.txt" }));

    RenameCalls calls(&list);
    // Row 3 is the shown "d.txt", moved to the top of the shown list.
    list.commitDisplayedOrder({ 3 }, 0); // d to the top
    QCOMPARE(names(list.items()), (QStringList { "d.txt", "a.txt", "b.txt", "c.txt" }));
    // Committing clears the sort key and descriptors, so no later sort undoes the hand-made order.
    QCOMPARE(list.currentSortKey(), SortKey::none);
    QVERIFY(list.sortDescriptors().isEmpty());
    // The master list takes the shown order, and the hidden folders follow it in their previous
    // relative order.
    QCOMPARE(names(list.itemsMaster()),
        (QStringList { "d.txt", "a.txt", "b.txt", "c.txt", "Hidden1", "Hidden2" }));
    // A committed order validates with the rulesChanged trigger, not itemsChanged, and is followed
    // by the posted preview.
    QCOMPARE(calls.settled(), (QStringList { "validate:rulesChanged", "preview" }));

    // The committed order survives a filter change.
    list.setTargetKind(TargetKind::all);
    // Rebuilding the shown list from the master keeps the committed order, with the folders after
    // the files.
    QVERIFY(list.applyFilters());
    QCOMPARE(names(list.items()),
        (QStringList { "d.txt", "a.txt", "b.txt", "c.txt", "Hidden1", "Hidden2" }));
}

void TestItemListManager::removeItems()
{
    ItemListManager list;
    const QList<ItemModel> items = makeItems({ "a", "b", "Hidden/", "c" });
    list.appendItems(items);
    list.setTargetKind(TargetKind::file);
    QVERIFY(list.applyFilters());
    list.setSelection({ items[0].id, items[1].id });

    RenameCalls calls(&list);
    QSignalSpy changed(&list, &ItemListManager::itemsChanged);
    // The ids are one shown item, one hidden folder and one unknown id. The unknown id is ignored,
    // and the hidden one leaves the master list too.
    list.removeItems({ items[1].id, items[2].id, QUuid::createUuid() });
    QCOMPARE(names(list.items()), (QStringList { "a", "c" }));
    QCOMPARE(names(list.itemsMaster()), (QStringList { "a", "c" }));
    // The removed id also leaves the selection.
    QCOMPARE(list.selection(), QSet<QUuid> { items[0].id });
    // The validation runs at once, the new names come afterwards.
    QCOMPARE(calls.calls, QStringList { "validate:itemsChanged" });
    QCOMPARE(calls.settled(), (QStringList { "validate:itemsChanged", "preview" }));
    // Only "at least one" signal is required here, so the exact count of itemsChanged signals
    // during removal is not fixed.
    QVERIFY(changed.size() >= 1);
}

void TestItemListManager::removeAllItemsOnEmptyList()
{
    ItemListManager list;
    RenameCalls calls(&list);
    QSignalSpy master(&list, &ItemListManager::itemsMasterChanged);
    QSignalSpy shown(&list, &ItemListManager::itemsChanged);
    QSignalSpy selection(&list, &ItemListManager::selectionChanged);
    // Even on an empty list, removing all items emits each of the three signals once and
    // validates. It does not post a name preview.
    list.removeAllItems();
    QCOMPARE(master.size(), 1);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(selection.size(), 1);
    // No name generation after clearing.
    QCOMPARE(calls.settled(), QStringList { "validate:itemsChanged" });
}

void TestItemListManager::setNewNamesWritesBatchOrRefuses_data()
{
    // Both writes of a generation's names: copied in, or swapped in with the
    // replaced names handed back.
    QTest::addColumn<bool>("swapping");
    // "copied" uses setNewNames; "swapped" uses swapInNewNames, which writes the replaced names
    // back into the list it is given.
    QTest::newRow("copied") << false;
    QTest::newRow("swapped") << true;
}

void TestItemListManager::setNewNamesWritesBatchOrRefuses()
{
    QFETCH(bool, swapping);
    ItemListManager list;
    list.appendItems(makeItems({ "a", "b", "c", "d" }));
    QList<QUuid> ids;
    for (const ItemModel &item : list.items())
        ids.append(item.id);
    QStringList handedBack;
    // In swap mode the names are first copied into handedBack, because swapInNewNames needs a list
    // it can modify.
    const auto write = [&](const QList<QUuid> &forIds, const QStringList &names) {
        if (!swapping)
            return list.setNewNames(forIds, names);
        handedBack = names;
        return list.swapInNewNames(forIds, handedBack);
    };

    QSignalSpy data(&list, &ItemListManager::itemsDataChanged);
    // Only rows 1 and 2 differ from the current names. One itemsDataChanged signal reports that
    // range as first 1 and last 2.
    QVERIFY(write(ids, { "a", "B", "C", "d" }));
    QCOMPARE(data.size(), 1);
    QCOMPARE(data.at(0).at(0).toInt(), 1);
    QCOMPARE(data.at(0).at(1).toInt(), 2);
    QCOMPARE(list.items().at(1).newName, QStringLiteral("B"));
    // The names go only into the shown list; the master copy of "b" still has its old name.
    QCOMPARE(list.itemsMaster().at(1).newName, QStringLiteral("b")); // hidden list untouched
    if (swapping)
        QCOMPARE(handedBack, (QStringList { "a", "b", "c", "d" }));

    // Stale results: reordered, shorter, or for other items.
    data.clear();
    // The same ids in another order are refused: the ids must match the shown rows position by
    // position.
    QList<QUuid> swapped = ids;
    swapped.swapItemsAt(0, 1);
    QVERIFY(!write(swapped, { "x", "x", "x", "x" }));
    // Too few ids, or names that do not match the id count, are refused as well, and nothing is
    // written or announced.
    QVERIFY(!write(ids.mid(0, 3), { "x", "x", "x" }));
    QVERIFY(!write(ids, { "x" }));
    QCOMPARE(data.size(), 0);
    QCOMPARE(list.items().at(0).newName, QStringLiteral("a"));
    // A refused swap leaves the given names unchanged, so handedBack still holds the last call's
    // {"x"}.
    if (swapping)
        QCOMPARE(handedBack, QStringList { "x" });

    // Nothing changed: nothing announced.
    QVERIFY(write(ids, { "a", "B", "C", "d" }));
    QCOMPARE(data.size(), 0);
}

void TestItemListManager::swappedInNamesOverALongList()
{
    // Long enough to be written in several chunks side by side; the changed
    // rows lie in different chunks, one near each end.
    QStringList entries;
    // 40000 entries are long enough that the store writes them in several chunks side by side.
    for (int i = 0; i < 40000; ++i)
        entries.append(QStringLiteral("f%1").arg(i));
    ItemListManager list;
    list.appendItems(makeItems(entries));
    list.removeItems({ list.items().at(0).id }); // storage of its own
    QList<QUuid> ids;
    QStringList names;
    for (const ItemModel &item : list.items()) {
        ids.append(item.id);
        names.append(item.newName);
    }
    // After the first item is removed, 39999 rows remain, with row i holding the name f(i+1). The
    // changed rows 3, 20000 and 39990 fall in separate chunks.
    const QList<qsizetype> changed { 3, 20000, 39990 };
    for (qsizetype i : changed)
        names[i] = QStringLiteral("new%1").arg(i);
    QStringList incoming = names;

    QSignalSpy data(&list, &ItemListManager::itemsDataChanged);
    // One signal covers the first through the last changed row, 3 to 39990, even though the rows
    // between them are unchanged.
    QVERIFY(list.swapInNewNames(ids, incoming));
    QCOMPARE(data.size(), 1);
    QCOMPARE(data.at(0).at(0).toInt(), 3);
    QCOMPARE(data.at(0).at(1).toInt(), 39990);
    // Rows not in the changed set get their own unchanged name handed back. Changed rows hand back
    // their old name f(i+1), shifted by one because the first entry was removed.
    for (qsizetype i = 0; i < names.size(); ++i) {
        QCOMPARE(list.items().at(i).newName, names.at(i));
        // Handed back: what each changed row had before.
        QCOMPARE(
            incoming.at(i), changed.contains(i) ? QStringLiteral("f%1").arg(i + 1) : names.at(i));
    }
}

void TestItemListManager::swappedInNamesBySlice()
{
    ItemListManager list;
    list.appendItems(makeItems({ "a", "b", "c", "d", "e" }));
    QList<QUuid> ids;
    for (const ItemModel &item : list.items())
        ids.append(item.id);
    QStringList names { "A", "B", "C", "D", "E" };
    QSignalSpy data(&list, &ItemListManager::itemsDataChanged);
    // The slice 1 to 3 is half-open: only rows 1 and 2 swap, and the signal reports first 1 and
    // last 2.
    QVERIFY(list.swapInNewNames(ids, names, 1, 3));
    QStringList shown;
    for (const ItemModel &item : list.items())
        shown.append(item.newName);
    QCOMPARE(shown, (QStringList { "a", "B", "C", "d", "e" }));
    QCOMPARE(names, (QStringList { "A", "b", "c", "D", "E" })); // the replaced names handed back
    QCOMPARE(data.size(), 1);
    QCOMPARE(data.at(0).at(0).toInt(), 1);
    QCOMPARE(data.at(0).at(1).toInt(), 2);

    // Refused: other ids in the slice (those outside it do not matter), a
    // range outside the list, names for another length.
    data.clear();
    // Only ids inside the slice are checked. The slice 3 to 4 ignores the different id at row 4,
    // so row 3 takes "D" and "d" is handed back.
    QList<QUuid> other = ids;
    other[4] = QUuid::createUuid();
    QVERIFY(list.swapInNewNames(other, names, 3, 4));
    // Slice 3 to 5 includes row 4, whose id differs, so the call is refused. Slice 4 to 6 runs
    // past the five rows and is refused too.
    QVERIFY(!list.swapInNewNames(other, names, 3, 5));
    QVERIFY(!list.swapInNewNames(ids, names, 4, 6));
    QStringList shorter { "x" };
    // A one-name list is refused even though its slice fits, because the names must cover the
    // whole shown list.
    QVERIFY(!list.swapInNewNames(ids.mid(0, 1), shorter, 0, 1));
    QCOMPARE(list.items().at(4).newName, QStringLiteral("e"));
    QCOMPARE(list.items().at(3).newName, QStringLiteral("D"));
    // Of the four calls since the clear, only the first was accepted, so only one signal arrived.
    QCOMPARE(data.size(), 1);
}

void TestItemListManager::updateShownRowsTouchesOnlyThoseRows()
{
    ItemListManager list;
    list.appendItems(makeItems({ "a", "b", "c", "d", "e" }));
    QSignalSpy data(&list, &ItemListManager::itemsDataChanged);
    QList<qsizetype> asked;
    // Rows out of range are skipped; a row the change leaves alone is not announced.
    list.updateShownRows({ -1, 1, 2, 3, 5 }, [&](ItemModel &item) {
        asked.append(list.indexOfItem(item.id));
        if (item.previousName == QStringLiteral("c"))
            return false;
        item.isDuplicateAfterChange = true;
        return true;
    });
    // Rows -1 and 5 lie outside the five rows and are never passed to the callback. Row 2 ("c") is
    // visited but reports no change.
    QCOMPARE(asked, (QList<qsizetype> { 1, 2, 3 }));
    QString marks;
    for (const ItemModel &item : list.items())
        marks += item.isDuplicateAfterChange ? u'1' : u'0';
    // Only rows 1 and 3 were marked. The signal still spans 1 to 3, from the first changed row to
    // the last.
    QCOMPARE(marks, QStringLiteral("01010"));
    QCOMPARE(data.size(), 1);
    QCOMPARE(data.at(0).at(0).toInt(), 1);
    QCOMPARE(data.at(0).at(1).toInt(), 3);
    QCOMPARE(list.itemsMaster().at(1).isDuplicateAfterChange, false); // hidden list untouched

    data.clear();
    // No signal when every callback returns false, or when no rows are given at all.
    list.updateShownRows({ 0, 4 }, [](ItemModel &) { return false; });
    list.updateShownRows({}, [](ItemModel &) { return true; });
    QCOMPARE(data.size(), 0);
}

void TestItemListManager::shownRevisionMovesWithEveryChange()
{
    // Work that took the shown list trusts it unchanged while the revision
    // is the same: every kind of change must move it, and nothing else.
    ItemListManager list;
    // The helper below reports whether the revision moved since the last check, and then records
    // the current value.
    list.appendItems(makeItems({ "b", "a", "c" }));
    QList<QUuid> ids;
    for (const ItemModel &item : list.items())
        ids.append(item.id);
    quint64 seen = list.shownRevision();
    const auto moved = [&] {
        const bool changed = list.shownRevision() != seen;
        seen = list.shownRevision();
        return changed;
    };
    QVERIFY(list.setNewNames(ids, { "b", "x", "c" }));
    QVERIFY(moved());
    // Identical names leave the revision in place, just as a callback that returns false does
    // below.
    QVERIFY(list.setNewNames(ids, { "b", "x", "c" })); // the same names: no change
    QVERIFY(!moved());
    QStringList names { "y", "x", "c" };
    QVERIFY(list.swapInNewNames(ids, names));
    QVERIFY(moved());
    list.updateShownItems([](ItemModel &item) {
        item.isExists = false;
        return true;
    });
    QVERIFY(moved());
    list.updateShownItems([](ItemModel &) { return false; });
    QVERIFY(!moved());
    list.updateShownRows({ 2 }, [](ItemModel &item) {
        item.isDuplicateAfterChange = true;
        return true;
    });
    QVERIFY(moved());
    list.setSortKey(ItemListManager::SortKey::previousName);
    list.sortItems();
    QVERIFY(moved());
    list.moveItems({ 0 }, 3);
    QVERIFY(moved());
    ItemModel replacement = list.items().at(0);
    replacement.newName = QStringLiteral("z");
    // The master index is found by equality with the shown item, so replaceItem gets the matching
    // position in each list.
    list.replaceItem(list.itemsMaster().indexOf(list.items().at(0)), 0, replacement);
    QVERIFY(moved());
    list.setKeywordFilterText(QStringLiteral("a"));
    QVERIFY(list.applyFilters());
    QVERIFY(moved());
    list.removeItems({ list.items().at(0).id });
    QVERIFY(moved());
    list.removeAllItems();
    QVERIFY(moved());
}

void TestItemListManager::replaceItemWritesBothLists()
{
    ItemListManager list;
    list.appendItems(makeItems({ "a", "b" }));
    // The rebuilt item takes over row 1's id, and its addedNum of 2 matches the original's.
    ItemModel rebuilt = makeItem(QStringLiteral("renamed"), 2);
    rebuilt.id = list.items().at(1).id;
    QSignalSpy data(&list, &ItemListManager::itemsDataChanged);
    list.replaceItem(1, 1, rebuilt);
    QCOMPARE(names(list.items()), (QStringList { "a", "renamed" }));
    QCOMPARE(names(list.itemsMaster()), (QStringList { "a", "renamed" }));
    QCOMPARE(data.size(), 1);
    // The keyword filter sees the new name.
    list.setKeywordFilterText(QStringLiteral("renam"));
    // The filter reads the replaced master item, so the new name "renamed" is what "renam"
    // matches.
    QVERIFY(list.applyFilters());
    QCOMPARE(names(list.items()), QStringList { "renamed" });
    // Positions out of range are ignored.
    list.replaceItem(9, -1, rebuilt);
    // Both positions are out of range, so the master list keeps its two items.
    QCOMPARE(list.itemsMaster().size(), 2);
}

void TestItemListManager::replaceListsOnlyOverTheListsTaken_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("nothing") << "";
    QTest::newRow("a name written in the shown list") << "name";
    QTest::newRow("the shown list rebuilt") << "move";
    QTest::newRow("a hidden item removed") << "remove";
}

void TestItemListManager::replaceListsOnlyOverTheListsTaken()
{
    QFETCH(QString, meanwhile);
    ItemListManager list;
    list.appendItems(makeItems({ "a", "b", "c" }));
    // Only "b" is shown: its places in the two lists differ.
    list.setKeywordFilterText(QStringLiteral("b"));
    // With only "b" shown, it sits at shown row 0 but master row 1. This lets the test tell the
    // two positions apart.
    QVERIFY(list.applyFilters());
    QCOMPARE(list.items().size(), 1);
    const QList<ItemModel> master = list.itemsMaster();
    const QList<ItemModel> shown = list.items();

    // "b" rebuilt under a new name, at its place in both lists.
    ItemListManager::ReplacedLists lists { master, shown };
    // The replacement lists start as copies of the snapshots taken above. first and last give the
    // shown range to announce.
    ItemModel rebuilt = makeItem(QStringLiteral("renamed"), 2);
    rebuilt.id = master.at(1).id;
    const qsizetype shownAt = list.indexOfItem(rebuilt.id);
    lists.master[1] = rebuilt;
    lists.shown[shownAt] = rebuilt;
    lists.masterChanged = true;
    lists.first = shownAt;
    lists.last = shownAt;

    // Each row makes one kind of change between taking the snapshots and handing the lists back.
    // The "move" of row 0 to 1 changes no order, but it still rebuilds the shown list.
    if (meanwhile == QLatin1String("name"))
        QVERIFY(list.setNewNames({ list.items().at(0).id }, { QStringLiteral("x") }));
    else if (meanwhile == QLatin1String("move"))
        list.moveItems({ 0 }, 1);
    else if (meanwhile == QLatin1String("remove"))
        list.removeItems({ master.at(2).id });

    QSignalSpy masterChanged(&list, &ItemListManager::itemsMasterChanged);
    QSignalSpy data(&list, &ItemListManager::itemsDataChanged);
    // replaceLists compares the current lists against the two snapshots passed first. Any of the
    // three changes in between makes it refuse.
    const bool taken = list.replaceLists(master, shown, std::move(lists));
    QCOMPARE(taken, meanwhile.isEmpty());
    if (!taken) {
        // Refused: nothing written, nothing announced, the lists left alone.
        QCOMPARE(masterChanged.size(), 0);
        QCOMPARE(data.size(), 0);
        QVERIFY(!names(list.itemsMaster()).contains(QStringLiteral("renamed")));
        // A refused call leaves the moved-from replacement lists untouched, so lists.master still
        // holds every item.
        QCOMPARE(lists.master.size(), master.size());
        return;
    }
    QCOMPARE(names(list.itemsMaster()), (QStringList { "a", "renamed", "c" }));
    QCOMPARE(list.items().at(shownAt).previousName, QStringLiteral("renamed"));
    QCOMPARE(masterChanged.size(), 1);
    QCOMPARE(data.size(), 1);
    // The data signal uses the first and last fields from the replacement lists, here both the one
    // shown row.
    QCOMPARE(data.at(0).at(0).toInt(), int(shownAt));
    QCOMPARE(data.at(0).at(1).toInt(), int(shownAt));
    // The ids stay where they were: lookups by id still work.
    QCOMPARE(list.indexOfItem(rebuilt.id), shownAt);
}

void TestItemListManager::refreshExistence()
{
    // These tests use real files in a temporary folder, because refreshExistence checks the disk.
    testsupport::TempDir dir;
    QList<ItemModel> items;
    for (const char *name : { "one.txt", "two.txt", "three.txt", "hidden" }) {
        const QString path = dir.makeFile(QString::fromLatin1(name));
        items.append(ItemModel::make(path, items.size() + 1));
    }
    ItemListManager list;
    // text/plain hides the extensionless "hidden", so three items are shown out of four.
    list.setTypeFilterUTType(QStringLiteral("text/plain"));
    list.appendItems(items);
    QCOMPARE(list.items().size(), 3);

    // One shown file and one hidden file are removed from disk before the refresh.
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("two.txt"))));
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("hidden"))));
    QSignalSpy data(&list, &ItemListManager::itemsDataChanged);
    // The refresh runs in the background. QTRY_VERIFY keeps the event loop running until its
    // future finishes, so results posted back to the list are delivered.
    QFuture<void> done = list.refreshExistence();
    QTRY_VERIFY(done.isFinished());
    QCOMPARE(data.size(), 1);
    QVERIFY(list.items().at(0).isExists);
    QVERIFY(!list.items().at(1).isExists);
    // The full list keeps its flags, hidden items included.
    QVERIFY(list.itemsMaster().at(1).isExists);
    QVERIFY(list.itemsMaster().at(3).isExists);

    // A rebuilt shown list shows the old flag again until the next refresh.
    list.setTypeFilterUTType(QString());
    // Rebuilding the shown list from the master brings back the master's stale flag for two.txt.
    QVERIFY(list.applyFilters());
    QVERIFY(list.items().at(1).isExists);

    // Nothing changed since: no write, no signal.
    done = list.refreshExistence();
    // This refresh writes two.txt's flag again, which is why the spy is cleared only after it,
    // before the refresh that should find nothing to change.
    QTRY_VERIFY(done.isFinished());
    data.clear();
    done = list.refreshExistence();
    QTRY_VERIFY(done.isFinished());
    QCOMPARE(data.size(), 0);

    // An empty list refreshes to nothing.
    ItemListManager empty;
    // An empty list's refresh still returns a future that finishes.
    done = empty.refreshExistence();
    QTRY_VERIFY(done.isFinished());
}

void TestItemListManager::refreshExistenceIgnoresItemsRemovedMeanwhile()
{
    // Both files exist when the items are made and are deleted before the refresh starts.
    testsupport::TempDir dir;
    QList<ItemModel> items;
    for (const char *name : { "a", "b" })
        items.append(ItemModel::make(dir.makeFile(QString::fromLatin1(name)), items.size() + 1));
    ItemListManager list;
    list.appendItems(items);
    QVERIFY(QFile::remove(items[0].path));
    QVERIFY(QFile::remove(items[1].path));
    QFuture<void> done = list.refreshExistence();
    // The removal happens before the refresh's results are written back. The result for the
    // removed id is dropped, and the other item still gets its flag.
    list.removeItems({ items[0].id }); // before the results come back
    QTRY_VERIFY(done.isFinished());
    QCOMPARE(list.items().size(), 1);
    QCOMPARE(list.items().at(0).id, items[1].id);
    QVERIFY(!list.items().at(0).isExists);
}

void TestItemListManager::refreshExistenceOverALongList()
{
    // Long enough to be tested in several pieces side by side; the missing
    // files lie in different pieces, one at each end.
    testsupport::TempDir dir;
    // 5000 files are enough for the check to run in several pieces side by side.
    QList<ItemModel> items;
    for (int i = 0; i < 5000; ++i)
        items.append(ItemModel::make(dir.makeFile(QStringLiteral("f%1").arg(i)), items.size() + 1));
    ItemListManager list;
    list.appendItems(items);
    // Missing files sit at both ends and at two adjacent indices in the middle.
    const QList<int> gone { 0, 2047, 2048, 4999 };
    for (int i : gone)
        QVERIFY(QFile::remove(items.at(i).path));
    QSignalSpy data(&list, &ItemListManager::itemsDataChanged);
    QFuture<void> done = list.refreshExistence();
    QTRY_VERIFY(done.isFinished());
    QCOMPARE(data.size(), 1);
    QList<int> missing;
    for (qsizetype i = 0; i < list.items().size(); ++i) {
        if (!list.items().at(i).isExists)
            missing.append(int(i));
    }
    // Exactly the removed files are flagged, in a single signal, with none missed or added at the
    // piece edges.
    QCOMPARE(missing, gone);
}

// The list goes while its refresh is under way: whoever waits for the
// refresh learns at once that it ends without a write, and nothing reaches
// the list once it has gone, however close the worker's end and the list's
// are.
void TestItemListManager::refreshExistenceOfAListThatGoes()
{
    // None of these paths is on disk: a refresh that got through would write.
    const QList<ItemModel> items = makeItems({ "a", "b", "c" });

    // The look-up waits in the pool, behind a task that holds its only thread.
    QThreadPool *pool = QThreadPool::globalInstance();
    // Waiting first means no earlier task still holds a pool thread when the pool is cut to one.
    pool->waitForDone();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    auto restore = qScopeGuard([&] { pool->setMaxThreadCount(threads); });
    QSemaphore started;
    QSemaphore release;
    // The holder takes the pool's only thread and blocks on release. Waiting on started ensures it
    // is running before the refresh is queued behind it.
    const QFuture<void> holder = QtConcurrent::run([&] {
        started.release();
        release.acquire();
    });
    started.acquire();
    // If a check fails and returns early, this guard still frees the holder, so the pool thread
    // does not block forever.
    auto letGo = qScopeGuard([&] { release.release(); });
    auto list = std::make_unique<ItemListManager>();
    list->appendItems(items);
    QFuture<void> done = list->refreshExistence();
    // The list is destroyed while its refresh is still queued. The future must already be finished
    // and canceled right after this line.
    list.reset();
    QVERIFY(done.isFinished());
    QVERIFY(done.isCanceled());
    // The guard is dismissed because the holder is released explicitly on the next line.
    letGo.dismiss();
    release.release();
    // The queued refresh now runs against a list that is gone. Delivering posted events afterwards
    // would crash if it had posted anything to that list.
    QVERIFY(pool->waitForDone(10000));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // The guard is dismissed and the thread count restored here, so the loop below runs on the
    // full pool.
    restore.dismiss();
    pool->setMaxThreadCount(threads);

    // Many lists, each gone at another moment of its worker's end (a step
    // posted to a list that has gone would crash here).
    QElapsedTimer spent;
    // The loop runs at most 3000 rounds or about two seconds, whichever comes first.
    spent.start();
    for (int round = 0; round < 3000 && !spent.hasExpired(2000); ++round) {
        list = std::make_unique<ItemListManager>();
        list->appendItems(items);
        done = list->refreshExistence();
        QElapsedTimer pause;
        pause.start();
        // The busy-wait lasts (round % 100) microseconds, 0 to 99. Round 250, for example, waits
        // 50000 ns before reset, which moves the list's end across the worker's end.
        while (pause.nsecsElapsed() < (round % 100) * 1000) { }
        list.reset();
        // Destroying the list always leaves its refresh future finished, whichever side ended
        // first.
        QVERIFY(done.isFinished());
    }
    QVERIFY(pool->waitForDone(10000));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void TestItemListManager::settingsRoundTrip()
{
    {
        // Each setter writes to the settings at once. The list is destroyed at the end of this
        // block, before the file is read.
        ItemListManager list;
        list.setTargetKind(TargetKind::folder);
        list.setTypeFilterUTType(QStringLiteral("image/png"));
        list.setDepthOfFolder(3);
        list.setIsAddAddingFolder(true);
        list.setThumbnailHeight(96.5);
        list.setCanDragItemRow(true);
        list.setKeywordFilterText(QStringLiteral("not kept"));
    }
    // The settings file itself, with the keys and stored forms.
    const QString file = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"))
        + QStringLiteral("/hollisworks/brisalo.conf");
    // The file must exist at the path built from XDG_CONFIG_HOME, and UserDefaults must report the
    // same path.
    QVERIFY2(QFileInfo::exists(file), qPrintable(file));
    QCOMPARE(UserDefaults::standard().fileName(), file);
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray contents = f.readAll();
        // The height is stored under the key thumnbnailHeight and under no other spelling. The
        // keyword is never written to the settings.
        QVERIFY(contents.contains("thumnbnailHeight="));
        QVERIFY(!contents.contains("thumbnailHeight"));
        QVERIFY(!contents.contains("keywordFilterText"));
        SettingsStore &raw = UserDefaults::standard();
        // The target kind is stored as the UTF-8 bytes of a quoted JSON string holding its raw
        // text, not as an enum number.
        QCOMPARE(raw.value("targetKind"), QVariant(QStringLiteral("\"フォルダのみ\"").toUtf8()));
        QCOMPARE(raw.value("typeFilterUTType"), QVariant(QByteArray("\"image/png\"")));
        // The depth and height are stored as plain numbers and the flags as plain booleans, not as
        // JSON bytes.
        QCOMPARE(raw.value("depthOfFolder"), QVariant(qlonglong(3)));
        QCOMPARE(raw.value("isAddAddingFolder"), QVariant(true));
        QCOMPARE(raw.value("thumnbnailHeight"), QVariant(96.5));
        QCOMPARE(raw.value("canDragItemRow"), QVariant(true));
    }
    ItemListManager again;
    QCOMPARE(again.targetKind(), TargetKind::folder);
    QCOMPARE(again.typeFilterUTType(), QStringLiteral("image/png"));
    QCOMPARE(again.depthOfFolder(), 3);
    QCOMPARE(again.isAddAddingFolder(), true);
    QCOMPARE(again.thumbnailHeight(), 96.5);
    QCOMPARE(again.canDragItemRow(), true);
    QCOMPARE(again.keywordFilterText(), QString());
    // Sort descriptors are not persisted: a new list starts with addedNum forward, whatever was
    // set earlier.
    QCOMPARE(again.sortDescriptors(),
        (QList<ItemListManager::SortDescriptor> { { SortKey::addedNum, SortOrder::forward } }));

    // None is stored as JSON null and read back as none.
    again.setTypeFilterUTType(QString());
    // An empty type filter is stored as the JSON bytes null, and a new list reads that back as
    // empty.
    QCOMPARE(UserDefaults::standard().value("typeFilterUTType"), QVariant(QByteArray("null")));
    ItemListManager third;
    QCOMPARE(third.typeFilterUTType(), QString());
}

void TestItemListManager::storedIdentifierTypeFilters()
{
    // A type known by its identifier is stored under it and filters by its
    // extensions again after a relaunch.
    ItemListManager().setTypeFilterUTType(QStringLiteral("public.swift-source"));
    // The identifier is stored as a quoted JSON string, like a MIME name.
    QCOMPARE(UserDefaults::standard().value("typeFilterUTType"),
        QVariant(QByteArray("\"public.swift-source\"")));
    ItemListManager again;
    QVERIFY(!again.typeFilterUTType().isEmpty());
    again.appendItems(makeItems({ "App.swift", "notes.txt" }));
    // After the reload, the identifier still filters by its extension: App.swift stays and
    // notes.txt goes.
    QCOMPARE(names(again.items()), QStringList { "App.swift" });
}

void TestItemListManager::settingsDefaultsAndBadValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");

    // Each row stores one bad value, or nothing at all. A new list must then read every setting at
    // its default.
    QTest::newRow("nothing stored") << QString() << QVariant();
    QTest::newRow("target kind not a raw value")
        << "targetKind" << QVariant(QByteArray("\"files\""));
    // Valid-looking text stored as a plain string rather than as JSON bytes is rejected.
    QTest::newRow("target kind as plain text")
        << "targetKind" << QVariant(QStringLiteral("ファイルのみ"));
    QTest::newRow("target kind not JSON") << "targetKind" << QVariant(QByteArray("{"));
    QTest::newRow("type filter unknown")
        << "typeFilterUTType" << QVariant(QByteArray("\"x-no/such-type\""));
    QTest::newRow("type filter unknown identifier")
        << "typeFilterUTType" << QVariant(QByteArray("\"public.no-such-type\""));
    QTest::newRow("type filter a number") << "typeFilterUTType" << QVariant(QByteArray("5"));
    QTest::newRow("depth as text") << "depthOfFolder" << QVariant(QStringLiteral("deep"));
    // A depth of -7 reads back as -1, the same value as the default.
    QTest::newRow("depth below -1 clamps") << "depthOfFolder" << QVariant(qlonglong(-7));
    QTest::newRow("thumbnail as JSON") << "thumnbnailHeight" << QVariant(QByteArray("[1]"));
    QTest::newRow("drag as number text") << "canDragItemRow" << QVariant(QStringLiteral("maybe"));
}

void TestItemListManager::settingsDefaultsAndBadValues()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    if (!key.isEmpty())
        QVERIFY(UserDefaults::standard().setValue(key, stored));
    ItemListManager list;
    // The defaults are: all kinds, no type filter, depth -1, no folder adding, height 64 and no
    // row dragging.
    QCOMPARE(list.targetKind(), TargetKind::all);
    QCOMPARE(list.typeFilterUTType(), QString());
    QCOMPARE(list.depthOfFolder(), -1);
    QCOMPARE(list.isAddAddingFolder(), false);
    QCOMPARE(list.thumbnailHeight(), 64.0);
    QCOMPARE(list.canDragItemRow(), false);
}

void TestItemListManager::storedThumbnailHeightIsClamped()
{
    // A stored height is clamped to the range 16 to 128. An integer value of 100 is read back as
    // the double 100.
    QVERIFY(UserDefaults::standard().setValue("thumnbnailHeight", 1e9));
    QCOMPARE(ItemListManager().thumbnailHeight(), 128.0);
    QVERIFY(UserDefaults::standard().setValue("thumnbnailHeight", -3.0));
    QCOMPARE(ItemListManager().thumbnailHeight(), 16.0);
    QVERIFY(UserDefaults::standard().setValue("thumnbnailHeight", qlonglong(100)));
    QCOMPARE(ItemListManager().thumbnailHeight(), 100.0);
}

void TestItemListManager::settersWriteEveryAssignmentButNotifyOnChange()
{
    ItemListManager list;
    QSignalSpy depth(&list, &ItemListManager::depthOfFolderChanged);
    // Every setter call writes the key, but depthOfFolderChanged is emitted only when the value
    // actually changes.
    list.setDepthOfFolder(-1); // the default, unchanged
    QCOMPARE(depth.size(), 0);
    QVERIFY(UserDefaults::standard().contains("depthOfFolder")); // written all the same
    list.setDepthOfFolder(2);
    QCOMPARE(depth.size(), 1);
}

void TestItemListManager::columnsRoundTripAndNotifyEveryAssignment()
{
    using Type = ColumnSetting::ColumnType;
    // Three columns with differing flags and widths, one of them fractional, so the round trip is
    // checked field by field.
    const QList<ColumnSetting> columns { { Type::itemPath, true, 321.5 },
        { Type::previousName, false, 12 }, { Type::thumbnail, true, 96 } };
    {
        ItemListManager list;
        QVERIFY(list.columns().isEmpty());
        QSignalSpy changed(&list, &ItemListManager::columnsChanged);
        list.setColumns(columns);
        list.setColumns(columns);
        // Unlike the other setters, setColumns emits columnsChanged on every call, even when the
        // list is identical.
        QCOMPARE(changed.size(), 2);
    }
    ItemListManager again;
    QCOMPARE(again.columns(), columns);

    // One unreadable element makes the stored list unreadable as a whole.
    QVERIFY(UserDefaults::standard().setValue(
        "listColumns", QByteArray(R"([{"columnType":"itemPath"},{"columnType":"rating"}])")));
    // The stored list holds one column type that is not known, so the whole list is rejected and
    // comes back empty.
    ItemListManager third;
    QVERIFY(third.columns().isEmpty());

    // Columns map to sort keys. New name and thumbnail have no sort key; the others map to their
    // matching keys.
    QCOMPARE(ItemListManager::sortKey(Type::newName), SortKey::none);
    QCOMPARE(ItemListManager::sortKey(Type::thumbnail), SortKey::none);
    QCOMPARE(ItemListManager::sortKey(Type::shootingAt), SortKey::shootingDate);
    QCOMPARE(ItemListManager::sortKey(Type::addedAt), SortKey::addedNum);
    QCOMPARE(ItemListManager::sortKey(Type::itemPath), SortKey::path);
}

BRISALO_TEST_MAIN(TestItemListManager)
#include "tst_itemlistmanager.moc"
