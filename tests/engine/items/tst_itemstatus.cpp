/*
 * Checks how an ItemModel built from a real path ranks its problems in status(). The path is
 * either the volume root, a path in a temporary folder that is never created, or a freshly made
 * "a.txt"; each row then sets a new name, the duplicate flag and included items. The "beats" rows
 * fix which status wins when several apply. It also checks each status's icon and message, and
 * that every status survives its text form.
 */
#include "engine/items/itemmodel.h"
#include "engine/items/itemstatus.h"
#include "testsupport.h"

#include <QCoreApplication>

class TestItemStatus : public QObject {
    Q_OBJECT
private slots:
    // Read top to bottom, the rows give the order in which checks win: volume root, then missing,
    // then unchanged name, then dot over colon over tab. Empty name and tab each beat duplicate,
    // and duplicate beats included items.
    void status_data()
    {
        QTest::addColumn<QString>("where"); // "root", "missing" or "file" (a.txt)
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("duplicate");
        QTest::addColumn<bool>("included");
        QTest::addColumn<ItemStatus>("expected");

        QTest::newRow("volume-root/any-name") << "root"
                                              << "x" << false << false << ItemStatus::volumeRoot;
        // Even an empty name with both flags set stays volumeRoot, so the root check comes before
        // every other.
        QTest::newRow("volume-root/empty-name") << "root"
                                                << "" << true << true << ItemStatus::volumeRoot;
        QTest::newRow("missing/empty-name") << "missing"
                                            << "" << false << false << ItemStatus::notExists;
        // The new name equals the name the file would have, yet the item still reports notExists:
        // existence is checked before the name is compared.
        QTest::newRow("missing/unchanged") << "missing"
                                           << "a.txt" << true << false << ItemStatus::notExists;
        QTest::newRow("unchanged") << "file"
                                   << "a.txt" << false << false << ItemStatus::noChange;
        // An unchanged name outranks both the duplicate flag and included items.
        QTest::newRow("unchanged/marked-duplicate-with-included")
            << "file"
            << "a.txt" << true << true << ItemStatus::noChange;
        QTest::newRow("dot") << "file"
                             << ".x" << false << false << ItemStatus::startsWithDot;
        QTest::newRow("dot/beats-colon-and-duplicate")
            << "file"
            << ".a:b" << true << false << ItemStatus::startsWithDot;
        QTest::newRow("colon") << "file"
                               << "a:b" << false << false << ItemStatus::containsColon;
        QTest::newRow("colon/beats-tab") << "file"
                                         << "a:\tb" << false << false << ItemStatus::containsColon;
        QTest::newRow("tab") << "file"
                             << "a\tb" << false << false << ItemStatus::containsTab;
        QTest::newRow("tab/beats-duplicate") << "file"
                                             << "a\tb" << true << true << ItemStatus::containsTab;
        QTest::newRow("empty") << "file"
                               << "" << false << false << ItemStatus::emptyName;
        QTest::newRow("empty/beats-duplicate") << "file"
                                               << "" << true << true << ItemStatus::emptyName;
        QTest::newRow("duplicate") << "file"
                                   << "b.txt" << true << false << ItemStatus::duplicateAfterChange;
        QTest::newRow("duplicate/beats-included")
            << "file"
            << "b.txt" << true << true << ItemStatus::duplicateAfterChange;
        QTest::newRow("included") << "file"
                                  << "b.txt" << false << true << ItemStatus::hasIncludedItems;
        QTest::newRow("ok") << "file"
                            << "b.txt" << false << false << ItemStatus::ok;
        // A slash is not refused the way a colon is; the status stays ok.
        QTest::newRow("ok/slash-is-colon-on-disk") << "file"
                                                   << "a/b" << false << false << ItemStatus::ok;
        QTest::newRow("ok/dot-inside") << "file"
                                       << "a.b.c" << false << false << ItemStatus::ok;
        // A change of case alone counts as a change, so the status is ok and not noChange.
        QTest::newRow("ok/case-change") << "file"
                                        << "A.txt" << false << false << ItemStatus::ok;
    }
    // "root" uses "/" itself, "missing" a path in the temporary folder that is never created, and
    // any other value a real a.txt there.
    void status()
    {
        QFETCH(QString, where);
        QFETCH(QString, newName);
        QFETCH(bool, duplicate);
        QFETCH(bool, included);
        QFETCH(ItemStatus, expected);
        testsupport::TempDir dir;
        QString path;
        if (where == QLatin1String("root"))
            path = QStringLiteral("/");
        else if (where == QLatin1String("missing"))
            path = dir.filePath(QStringLiteral("a.txt"));
        else
            path = dir.makeFile(QStringLiteral("a.txt"));
        ItemModel item = ItemModel::make(path, 0);
        item.newName = newName;
        item.isDuplicateAfterChange = duplicate;
        // The included item's file "in.txt" is never created; the row sets only a non-empty
        // includedItems list.
        if (included)
            item.includedItems = { ItemModel::make(dir.filePath(QStringLiteral("in.txt")), 1) };
        QCOMPARE(item.status(), expected);
    }

    // A name that differs only by normalization is unchanged.
    void canonicalNoChange()
    {
        testsupport::TempDir dir;
        // On disk the name is stored decomposed (e plus a combining acute accent), while the new
        // name uses the composed é. The duplicate flag is set, yet noChange still wins, as in the
        // status rows.
        ItemModel item = ItemModel::make(dir.makeFile(QStringLiteral("cafe\u0301.txt")), 0);
        item.newName = QStringLiteral("caf\u00e9.txt");
        item.isDuplicateAfterChange = true;
        QCOMPARE(item.status(), ItemStatus::noChange);
    }

    // An item that vanished after it was built reports missing once its
    // existence flag is refreshed.
    void vanished()
    {
        testsupport::TempDir dir;
        const QString path = dir.makeFile(QStringLiteral("v.txt"));
        ItemModel item = ItemModel::make(path, 0);
        item.newName = QStringLiteral("w.txt");
        QCOMPARE(item.status(), ItemStatus::ok);
        QVERIFY(QFile::remove(path));
        // Only isExists is copied from a freshly built item, so the new name set earlier stays on
        // the item under test.
        item.isExists = ItemModel::make(path, 0).isExists;
        QCOMPARE(item.status(), ItemStatus::notExists);
    }

    // Covers five statuses and ok, each with the icon name and the message that status must give.
    void presentation_data()
    {
        QTest::addColumn<ItemStatus>("status");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("message");
        QTest::newRow("volumeRoot")
            << ItemStatus::volumeRoot << "internaldrive"
            << QStringLiteral("ボリュームのルートディレクトリはリネームできません");
        QTest::newRow("notExists") << ItemStatus::notExists << "questionmark.circle"
                                   << QStringLiteral("アイテムが見つかりません");
        QTest::newRow("noChange") << ItemStatus::noChange << "equal.circle"
                                  << QStringLiteral("名前の変更はありません");
        QTest::newRow("startsWithDot")
            << ItemStatus::startsWithDot << "exclamationmark.circle"
            << QStringLiteral("“."
                              "”（ドット）で始まる名前はシステムだけが使用できます。別の名前を指定"
                              "してください。");
        QTest::newRow("hasIncludedItems")
            << ItemStatus::hasIncludedItems << "doc.circle"
            << QStringLiteral("自身に含まれるアイテムが処理対象に存在するのでリネームできません");
        // ok has neither an icon nor a message: both are empty strings.
        QTest::newRow("ok") << ItemStatus::ok << ""
                            << "";
    }
    void presentation()
    {
        QFETCH(ItemStatus, status);
        QFETCH(QString, icon);
        QFETCH(QString, message);
        QCOMPARE(itemStatusIcon(status), icon);
        QCOMPARE(itemStatusMessage(status), message);
    }

    // Every status in allItemStatuses must come back unchanged through toString and then
    // fromString. The text is the enumerator's own spelling, for example "duplicateAfterChange".
    void textForm()
    {
        for (ItemStatus status : allItemStatuses)
            QCOMPARE(itemStatusFromString(itemStatusToString(status)), status);
        QCOMPARE(itemStatusToString(ItemStatus::duplicateAfterChange),
            QStringLiteral("duplicateAfterChange"));
        // Lookup is case-sensitive: "OK" yields no status even though "ok" is an enumerator.
        QVERIFY(!itemStatusFromString(QStringLiteral("OK")));
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in this .cpp file.
BRISALO_TEST_MAIN(TestItemStatus)
#include "tst_itemstatus.moc"
