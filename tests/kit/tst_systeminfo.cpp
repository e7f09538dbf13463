/*
 * Tests how the OS version and the machine model name are read from files, using paths handed to
 * the functions so each test can point them at files in a temporary directory. osVersionString
 * tries its os-release paths in order and falls back to the kernel release string it is given;
 * macModelName reads a single product-name file.
 */
#include "kit/systeminfo.h"
#include "testsupport.h"

class TestSystemInfo : public QObject {
    Q_OBJECT
private slots:
    void osVersionFromOsRelease_data()
    {
        QTest::addColumn<QByteArray>("osRelease");
        QTest::addColumn<QString>("expected");
        // The rows show the normalising: quotes of either kind are stripped, a zero patch is
        // dropped, a bare major gets ".0", leading zeros go from each part, and only the exact
        // VERSION_ID key counts.
        QTest::newRow("patch-zero") << QByteArray("NAME=\"X\"\nVERSION_ID=\"26.0.0\"\n") << "26.0";
        QTest::newRow("patch") << QByteArray("VERSION_ID=14.7.2\n") << "14.7.2";
        QTest::newRow("major-only") << QByteArray("VERSION_ID=\"12\"\n") << "12.0";
        QTest::newRow("leading-zeros") << QByteArray("VERSION_ID='22.04'\n") << "22.4";
        QTest::newRow("similar-key-ignored")
            << QByteArray("VERSION_ID_LIKE=9\nVERSION_ID=\"3.19.1\"\n") << "3.19.1";
    }
    void osVersionFromOsRelease()
    {
        QFETCH(QByteArray, osRelease);
        QFETCH(QString, expected);
        testsupport::TempDir dir;
        const QString path = dir.makeFile("os-release", osRelease);
        QCOMPARE(systeminfo::osVersionString({ path }, "6.1.0-18-amd64"), expected);
    }

    // Paths that are missing or have no VERSION_ID are skipped; with none left, the kernel string
    // is used minus its suffix and zero patch, and an unparsable kernel string gives an empty
    // string.
    void osVersionFallsBackToNextFileThenKernel()
    {
        testsupport::TempDir dir;
        const QString noVersion = dir.makeFile("etc-os-release", "NAME=\"Rolling\"\nID=arch\n");
        const QString lib = dir.makeFile("lib-os-release", "VERSION_ID=\"40\"\n");
        const QString missing = dir.filePath("absent");
        QCOMPARE(systeminfo::osVersionString({ missing, noVersion, lib }, "6.1.0"), "40.0");
        QCOMPARE(systeminfo::osVersionString({ missing, noVersion }, "6.1.0-18-amd64"), "6.1");
        QCOMPARE(systeminfo::osVersionString({ missing }, "6.8.12-arch1"), "6.8.12");
        QCOMPARE(systeminfo::osVersionString({}, "weird"), QString());
    }

    void modelName_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("expected");
        QTest::newRow("named") << true << QByteArray("ThinkPad X1 Carbon Gen 9\n")
                               << "ThinkPad X1 Carbon Gen 9";
        QTest::newRow("empty") << true << QByteArray("\n") << "Unknown device";
        // The explicit length of 8 keeps the bytes after the NUL in the array, so the expected
        // "Box" shows reading stops at the first NUL.
        QTest::newRow("nul-terminated") << true << QByteArray("Box\0junk", 8) << "Box";
        QTest::newRow("missing") << false << QByteArray() << "Unknown device";
    }
    void modelName()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, contents);
        QFETCH(QString, expected);
        testsupport::TempDir dir;
        const QString path
            = exists ? dir.makeFile("product_name", contents) : dir.filePath("product_name");
        QCOMPARE(systeminfo::macModelName(path), expected);
    }
};

BRISALO_WIDGET_TEST_MAIN(TestSystemInfo)
#include "tst_systeminfo.moc"
