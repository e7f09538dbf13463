// The export model: its stored settings (defaults, damaged values, the
// thumbnail entry), generation over the shown items with its refusal while
// busy, the failure paths with their alert texts, and the document's write.

#include "engine/itemlistmanager.h"
#include "export/csvdocument.h"
#include "export/exportcsvmanager.h"
#include "rules/namesplit.h"
#include "rules/settings/userdefaults.h"
#include "testsupport.h"

#include <QApplication>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using ColumnType = ColumnSetting::ColumnType;

namespace {

// Builds one listed item from a single file name. The old name is the name itself, the new name
// adds a "new-" prefix, and the extension fields come from splitName. Both dates sit at the epoch
// in UTC, so generated rows depend only on the name and addedNum.
ItemModel makeItem(const QString &name, qint64 addedNum)
{
    ItemModel item;
    item.id = QUuid::createUuid();
    // Path and url share one value under "/listed/", and that folder is the parent url.
    item.path = item.url = QStringLiteral("/listed/") + name;
    item.parentUrl = QStringLiteral("/listed");
    const NameSplit split = splitName(name);
    item.extNoDot = split.extNoDot;
    item.extWithDot = split.dottedExt();
    item.previousName = name;
    item.newName = QStringLiteral("new-") + name;
    item.previousNameWithoutExt = split.base;
    item.creationDate = item.modifiedDate = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    item.addedNum = addedNum;
    item.isExists = true;
    return item;
}

// Numbers the items in the order given: items.size() + 1 is read before each append, so three
// names get addedNum 1, 2 and 3. All of them reach the list in one appendItems call.
void listItems(ItemListManager &list, const QStringList &names)
{
    QList<ItemModel> items;
    for (const QString &name : names)
        items.append(makeItem(name, items.size() + 1));
    list.appendItems(items);
}

// The tests read and write the same shared store the manager uses, which is why init clears its
// keys before each test.
SettingsStore &store()
{
    return UserDefaults::standard();
}

// The keys come from the manager's own constants, so the checks look at exactly the entries it
// reads and writes.
const QString kColumnsKey = QString::fromLatin1(ExportCSVManager::kTargetColumnsKey);
const QString kHeaderKey = QString::fromLatin1(ExportCSVManager::kIncludeHeaderKey);
const QString kEncodingKey = QString::fromLatin1(ExportCSVManager::kTextEncodingKey);

// Spins the event loop for up to ten seconds until the future finishes. A timeout and a generation
// that ends in false both give false here.
bool waitFor(QFuture<bool> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 10000))
        return false;
    return future.result();
}

} // namespace

class TestExportCsvManager : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, removing the three keys so that writes
    // from an earlier test cannot change a later one's defaults.
    void init()
    {
        store().remove(kColumnsKey);
        store().remove(kHeaderKey);
        store().remove(kEncodingKey);
    }

    // Reading the defaults must not write them: after the manager is built and storedTextEncoding
    // is read, none of the three keys exists.
    void defaultsWriteNothing()
    {
        ExportCSVManager manager(nullptr);
        QCOMPARE(manager.exportCsvTargetColumns(),
            (QList<ColumnType> { ColumnType::previousName, ColumnType::newName }));
        QVERIFY(manager.isExportCsvIncludeHeader());
        QVERIFY(!manager.isGeneratingCSV());
        QVERIFY(!manager.exportedCSVDataCache());
        QVERIFY(!store().contains(kColumnsKey));
        QVERIFY(!store().contains(kHeaderKey));
        QCOMPARE(ExportCSVManager::storedTextEncoding(),
            TextEncodingPreference::specific(StringEncoding::shiftJIS));
        QVERIFY(!store().contains(kEncodingKey));
    }

    // Stored columns are JSON bytes of case-sensitive names. Thumbnail entries vanish wherever
    // they stand, even twice, so the third row keeps only newName. One unknown or miscased name
    // throws out the whole list for the defaults, not just that entry. An empty array stays an
    // empty choice.
    void storedColumns_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QList<ColumnType>>("expected");
        const QList<ColumnType> defaults { ColumnType::previousName, ColumnType::newName };
        QTest::newRow("list in order")
            << QVariant(QByteArray(R"(["itemPath","addedAt","previousName"])"))
            << QList<ColumnType> { ColumnType::itemPath, ColumnType::addedAt,
                   ColumnType::previousName };
        QTest::newRow("empty list") << QVariant(QByteArray("[]")) << QList<ColumnType> {};
        QTest::newRow("thumbnail dropped")
            << QVariant(QByteArray(R"(["thumbnail","newName","thumbnail"])"))
            << QList<ColumnType> { ColumnType::newName };
        QTest::newRow("unknown name: default")
            << QVariant(QByteArray(R"(["newName","bogus"])")) << defaults;
        QTest::newRow("wrong case: default") << QVariant(QByteArray(R"(["NewName"])")) << defaults;
        QTest::newRow("not json: default") << QVariant(QByteArray("[\"newName\"")) << defaults;
        // Values that are not JSON bytes, and JSON that is not an array, also fall back to the
        // defaults.
        QTest::newRow("a number: default") << QVariant(qlonglong(3)) << defaults;
        QTest::newRow("a boolean: default") << QVariant(true) << defaults;
        QTest::newRow("an object: default") << QVariant(QByteArray(R"({"a":1})")) << defaults;
    }
    void storedColumns()
    {
        QFETCH(QVariant, stored);
        QFETCH(QList<ColumnType>, expected);
        // The value is stored before the manager exists, so the comparison checks what
        // construction reads.
        QVERIFY(store().setValue(kColumnsKey, stored));
        ExportCSVManager manager(nullptr);
        QCOMPARE(manager.exportCsvTargetColumns(), expected);
    }

    // The header flag must be a real bool and the encoding a whole number. Text, bytes, an integer
    // flag or a fractional encoding give the header's true and 8, the raw value of the Shift_JIS
    // default. A stored 0 (automatic) is kept as it is by the manager.
    void storedHeaderAndEncoding_data()
    {
        QTest::addColumn<QVariant>("header");
        QTest::addColumn<bool>("expectedHeader");
        QTest::addColumn<QVariant>("encoding");
        QTest::addColumn<qint64>("expectedEncoding");
        QTest::newRow("stored values")
            << QVariant(false) << false << QVariant(qlonglong(4)) << qint64(4);
        QTest::newRow("automatic stays automatic")
            << QVariant(true) << true << QVariant(qlonglong(0)) << qint64(0);
        QTest::newRow("text: defaults") << QVariant(QStringLiteral("false")) << true
                                        << QVariant(QStringLiteral("4")) << qint64(8);
        QTest::newRow("number for flag, fraction for encoding")
            << QVariant(qlonglong(0)) << true << QVariant(4.5) << qint64(8);
        QTest::newRow("bytes: defaults")
            << QVariant(QByteArray("maybe")) << true << QVariant(QByteArray("x")) << qint64(8);
    }
    void storedHeaderAndEncoding()
    {
        QFETCH(QVariant, header);
        QFETCH(bool, expectedHeader);
        QFETCH(QVariant, encoding);
        QFETCH(qint64, expectedEncoding);
        QVERIFY(store().setValue(kHeaderKey, header));
        QVERIFY(store().setValue(kEncodingKey, encoding));
        ExportCSVManager manager(nullptr);
        QCOMPARE(manager.isExportCsvIncludeHeader(), expectedHeader);
        // storedTextEncoding is static and reads the store directly, without the manager instance.
        QCOMPARE(ExportCSVManager::storedTextEncoding().rawValue(), expectedEncoding);
    }

    // Setters write the store on every call, even with an unchanged value: the first pair writes
    // the defaults without any signal. They emit only when the value changes. The thumbnail column
    // is dropped on the way in, both in memory and in the stored JSON.
    void settersStoreEveryTimeAndNotifyOnChange()
    {
        ExportCSVManager manager(nullptr);
        QSignalSpy columns(&manager, &ExportCSVManager::exportCsvTargetColumnsChanged);
        QSignalSpy header(&manager, &ExportCSVManager::isExportCsvIncludeHeaderChanged);

        manager.setExportCsvTargetColumns(manager.exportCsvTargetColumns());
        manager.setIsExportCsvIncludeHeader(true);
        QCOMPARE(columns.size(), 0);
        QCOMPARE(header.size(), 0);
        QCOMPARE(
            store().value(kColumnsKey).toByteArray(), QByteArray(R"(["previousName","newName"])"));
        QCOMPARE(store().value(kHeaderKey), QVariant(true));

        manager.setExportCsvTargetColumns({ ColumnType::itemPath, ColumnType::thumbnail });
        manager.setIsExportCsvIncludeHeader(false);
        QCOMPARE(columns.size(), 1);
        QCOMPARE(header.size(), 1);
        QCOMPARE(manager.exportCsvTargetColumns(), QList<ColumnType> { ColumnType::itemPath });
        QCOMPARE(store().value(kColumnsKey).toByteArray(), QByteArray(R"(["itemPath"])"));
        QCOMPARE(store().value(kHeaderKey), QVariant(false));

        // A relaunch reads what was stored.
        ExportCSVManager again(nullptr);
        QCOMPARE(again.exportCsvTargetColumns(), QList<ColumnType> { ColumnType::itemPath });
        QVERIFY(!again.isExportCsvIncludeHeader());

        // The static setter stores the raw value as a qlonglong, and UTF-8 is 4.
        ExportCSVManager::storeTextEncoding(TextEncodingPreference::specific(StringEncoding::utf8));
        QCOMPARE(store().value(kEncodingKey), QVariant(qlonglong(4)));
    }

    // The names carry a quote and a comma to exercise quoting. The keyword filter leaves two of
    // the three items, and only those two are written.
    void generatesShownItemsOnly()
    {
        ItemListManager list;
        listItems(list,
            { QStringLiteral("keep \"1\".txt"), QStringLiteral("skip.txt"),
                QStringLiteral("keep,2.txt") });
        list.setKeywordFilterText(QStringLiteral("keep"));
        list.applyFilters();
        QCOMPARE(list.items().size(), 2);
        ExportCSVManager manager(&list);
        QSignalSpy busy(&manager, &ExportCSVManager::isGeneratingCSVChanged);

        // generateCSVData returns at once with the busy flag already up, while the work finishes
        // later.
        QFuture<bool> future = manager.generateCSVData(TextEncodingPreference::automatic());
        QVERIFY(manager.isGeneratingCSV());
        // Refused while running, and nothing changes.
        QFuture<bool> second = manager.generateCSVData(TextEncodingPreference::automatic());
        // The refused call hands back a future that is already finished with false. It leaves the
        // running generation's busy flag as it was.
        QVERIFY(second.isFinished());
        QVERIFY(!second.result());
        QVERIFY(manager.isGeneratingCSV());

        QVERIFY(waitFor(future));
        QVERIFY(!manager.isGeneratingCSV());
        // Exactly two busy changes: up at the start and down at the end. The refused call adds
        // none.
        QCOMPARE(busy.size(), 2);
        // Expected bytes are a header row of the two Japanese titles, then each field in double
        // quotes with inner quotes doubled, LF line ends and UTF-8 for automatic. So keep "1".txt
        // becomes "keep ""1"".txt". The loop takes each item by value, so replace changes a copy.
        QByteArray expected("\"変更前\",\"変更後\"\n");
        for (ItemModel item : list.items()) {
            expected += "\"" + item.previousName.replace(u'"', QStringLiteral("\"\"")).toUtf8()
                + "\",\"" + item.newName.replace(u'"', QStringLiteral("\"\"")).toUtf8() + "\"\n";
        }
        QCOMPARE(manager.exportedCSVDataCache(), std::optional<QByteArray>(expected));
        QVERIFY(!manager.csvGenerationErrorMessage());
        QVERIFY(!manager.csvEncodingIssueAlertMessage());
    }

    // With no items and the header on, the output is the header line alone. The stored thumbnail
    // is left out of the resolved columns, leaving addedAt.
    void emptyListAndThumbnailColumn()
    {
        ItemListManager list;
        store().setValue(kColumnsKey, QVariant(QByteArray(R"(["thumbnail","addedAt"])")));
        ExportCSVManager manager(&list);
        QCOMPARE(
            manager.resolvedExportColumns(), QList<CSVExportColumn> { CSVExportColumn::addedAt });
        QVERIFY(waitFor(manager.generateCSVData(TextEncodingPreference::automatic())));
        QCOMPARE(manager.exportedCSVDataCache(), std::optional<QByteArray>("\"追加順\"\n"));
        manager.setIsExportCsvIncludeHeader(false);
        QVERIFY(waitFor(manager.generateCSVData(TextEncodingPreference::automatic())));
        // Header off with no items gives an empty cache that is present, not nullopt.
        QCOMPARE(manager.exportedCSVDataCache(), std::optional<QByteArray>(QByteArray("")));

        // The cache is rebuilt from the list at each generation, so the new item's addedNum 1
        // shows up quoted.
        listItems(list, { QStringLiteral("a.txt") });
        QVERIFY(waitFor(manager.generateCSVData(TextEncodingPreference::automatic())));
        QCOMPARE(manager.exportedCSVDataCache(), std::optional<QByteArray>("\"1\"\n"));
    }

    // A good run first fills the cache, so the failed Shift_JIS run can be seen to remove the old
    // bytes rather than keep them.
    void encodingFailureShowsIssuesAndDropsOldBytes()
    {
        ItemListManager list;
        listItems(list, { QStringLiteral("ok.txt"), QStringLiteral("😀.txt") });
        ExportCSVManager manager(&list);
        const auto sjis = TextEncodingPreference::specific(StringEncoding::shiftJIS);
        QVERIFY(waitFor(manager.generateCSVData(TextEncodingPreference::automatic())));
        QVERIFY(manager.exportedCSVDataCache());

        QVERIFY(!waitFor(manager.generateCSVData(sjis)));
        QVERIFY(!manager.isGeneratingCSV());
        QVERIFY(!manager.exportedCSVDataCache());
        QCOMPARE(manager.csvEncodingIssues().size(), 2); // previous and new name
        QCOMPARE(manager.csvEncodingIssues().first().rowDescription, QStringLiteral("3行目"));
        // The alert text is two fixed lines, a blank line, then one line per issue giving the
        // character, the line, the column title and the whole cell value.
        QCOMPARE(manager.csvEncodingIssueAlertMessage(),
            std::optional<QString>(QStringLiteral(
                "Shift_JISで保存できない文字があります。\n"
                "UTF-8など別のテキストエンコーディングを選択してください。\n\n"
                "「😀」: 3行目 / 変更前（😀.txt）\n「😀」: 3行目 / 変更後（new-😀.txt）")));
        // An encoding failure sets the issue alert only; the general error text stays empty.
        QVERIFY(!manager.csvGenerationErrorMessage());

        // The next generation starts clean.
        QFuture<bool> next = manager.generateCSVData(TextEncodingPreference::automatic());
        // Issues and their alert are cleared as soon as the next generation starts, before it
        // ends, which is why they are checked ahead of the wait.
        QVERIFY(!manager.csvEncodingIssueAlertMessage());
        QVERIFY(manager.csvEncodingIssues().isEmpty());
        QVERIFY(waitFor(next));
    }

    void failureWithoutIssuesSetsTheErrorText()
    {
        ItemListManager list;
        listItems(list, { QStringLiteral("a.txt") });
        ExportCSVManager manager(&list);
        // An encoding number we have no converter for.
        QVERIFY(!waitFor(manager.generateCSVData(TextEncodingPreference::fromRawValue(6))));
        // A failure with no character issues fills the general error text instead: a fixed first
        // line, then further detail, hence the length check.
        QVERIFY(manager.csvEncodingIssues().isEmpty());
        QVERIFY(!manager.csvEncodingIssueAlertMessage());
        QVERIFY(manager.csvGenerationErrorMessage());
        QVERIFY(manager.csvGenerationErrorMessage()->startsWith(
            QStringLiteral("CSVデータの生成に失敗しました。\n")));
        QVERIFY(manager.csvGenerationErrorMessage()->size() > 20);
    }

    void documentWrites()
    {
        testsupport::TempDir dir;
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        // write returns nullopt on success and a reason text on failure.
        QCOMPARE(CSVDocument::write(path, QByteArray("\"a\"\n")), std::nullopt);
        QCOMPARE(testsupport::TempDir::readAll(path), QByteArray("\"a\"\n"));

        // Nothing ready: a failure that leaves the existing file alone.
        QVERIFY(CSVDocument::write(path, std::nullopt));
        QCOMPARE(testsupport::TempDir::readAll(path), QByteArray("\"a\"\n"));

        // A destination under a file (not a folder) cannot be written, whoever runs the test.
        const QString blocked = dir.makeFile(QStringLiteral("plain")) + QStringLiteral("/out.csv");
        const std::optional<QString> reason = CSVDocument::write(blocked, QByteArray("x"));
        QVERIFY(reason);
        // The reason is a non-empty text that the sheet can show in its alert.
        QVERIFY(!reason->isEmpty());
        // Hidden entries are listed too, so a leftover temporary or partial file would make the
        // folder contents differ.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList { QStringLiteral("out.csv"), QStringLiteral("plain") }));
    }
};

BRISALO_WIDGET_TEST_MAIN(TestExportCsvManager)
#include "tst_exportcsvmanager.moc"
