#include "platform/filesystems.h"

#include "testsupport.h"

#include <QTest>

class TestFileSystems : public QObject {
    Q_OBJECT

private slots:
    void birthTimes_data();
    void birthTimes();
    void lowerFoldersRename_data();
    void lowerFoldersRename();
    void lowerLayers_data();
    void lowerLayers();
};

void TestFileSystems::birthTimes_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("kept");
    QTest::newRow("ext4") << QByteArray("ext4") << true;
    QTest::newRow("tmpfs") << QByteArray("tmpfs") << true;
    QTest::newRow("overlay: a copy-up gives a new one") << QByteArray("overlay") << false;
    QTest::newRow("FUSE") << QByteArray("fuse") << false;
    QTest::newRow("bindfs") << QByteArray("fuse.bindfs") << false;
    QTest::newRow("NFS") << QByteArray("nfs4") << false;
}

void TestFileSystems::birthTimes()
{
    QFETCH(QByteArray, type);
    QFETCH(bool, kept);
    QCOMPARE(FileSystems::keepsBirthTime(type), kept);
}

// The mount table gives redirect_dir only where it differs from the
// kernel's default: where it gives none, the default decides.
void TestFileSystems::lowerFoldersRename_data()
{
    QTest::addColumn<QByteArrayList>("options");
    QTest::addColumn<bool>("defaultOn");
    QTest::addColumn<bool>("renames");
    const QByteArrayList plain { "rw", "lowerdir=/l", "upperdir=/u", "workdir=/w" };
    QTest::newRow("no option, default off") << plain << false << false;
    QTest::newRow("no option, default on") << plain << true << true;
    QTest::newRow("on") << (plain + QByteArrayList { "redirect_dir=on" }) << false << true;
    QTest::newRow("off, default on")
        << (plain + QByteArrayList { "redirect_dir=off" }) << true << false;
    QTest::newRow("follow only") << (plain + QByteArrayList { "redirect_dir=follow" }) << true
                                 << false;
    QTest::newRow("nofollow") << (plain + QByteArrayList { "redirect_dir=nofollow" }) << true
                              << false;
}

void TestFileSystems::lowerFoldersRename()
{
    QFETCH(QByteArrayList, options);
    QFETCH(bool, defaultOn);
    QFETCH(bool, renames);
    QCOMPARE(FileSystems::renamesLowerFolders(options, defaultOn), renames);
}

void TestFileSystems::lowerLayers_data()
{
    QTest::addColumn<QByteArrayList>("options");
    QTest::addColumn<QByteArrayList>("layers");
    QTest::newRow("one") << QByteArrayList { "rw", "lowerdir=/l", "upperdir=/u" }
                         << QByteArrayList { "/l" };
    QTest::newRow("several, in order")
        << QByteArrayList { "lowerdir=/l1:/l2:/l3" } << QByteArrayList { "/l1", "/l2", "/l3" };
    QTest::newRow("a colon inside a path")
        << QByteArrayList { "lowerdir=/a\\:b:/c" } << QByteArrayList { "/a:b", "/c" };
    QTest::newRow("escapes of the mount table")
        << QByteArrayList { "lowerdir=/with\\040space:/tab\\011and\\134back" }
        << QByteArrayList { "/with space", "/tab\tand\\back" };
    QTest::newRow("data-only layers after ::")
        << QByteArrayList { "lowerdir=/l::/data" } << QByteArrayList { "/l", "/data" };
    QTest::newRow("none") << QByteArrayList { "rw", "upperdir=/u" } << QByteArrayList();
}

void TestFileSystems::lowerLayers()
{
    QFETCH(QByteArrayList, options);
    QFETCH(QByteArrayList, layers);
    QCOMPARE(FileSystems::lowerLayers(options), layers);
}

BRISALO_TEST_MAIN(TestFileSystems)
#include "tst_filesystems.moc"
