/*
 * Checks splitName and pathExtension against a table of names, including paths with slashes,
 * hidden names and non-ASCII text. The extension comes only from the last path component, after
 * its last dot. A leading dot of that component, or a dot with nothing after it, gives no
 * extension. Every row also checks that the split parts joined again give the name back.
 */
#include "rules/namesplit.h"
#include "testsupport.h"

#include <QCoreApplication>

class TestNameSplit : public QObject {
    Q_OBJECT
private slots:
    void split_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("ext");
        QTest::newRow("plain") << "photo.jpg"
                               << "photo"
                               << "jpg";
        QTest::newRow("no-extension") << "README"
                                      << "README"
                                      << "";
        QTest::newRow("hidden") << ".bashrc"
                                << ".bashrc"
                                << "";
        // The leading dot only marks the name as hidden; the later dot still starts an extension.
        QTest::newRow("hidden-with-extension") << ".config.json"
                                               << ".config"
                                               << "json";
        QTest::newRow("compound") << "archive.tar.gz"
                                  << "archive.tar"
                                  << "gz";
        QTest::newRow("trailing-dot") << "a."
                                      << "a."
                                      << "";
        // Only the last dot splits, so the first of the two dots stays in the base.
        QTest::newRow("double-dot") << "scratch..tiff"
                                    << "scratch."
                                    << "tiff";
        QTest::newRow("only-dots") << ".."
                                   << ".."
                                   << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        // The dot sits in a folder name and the last component has none, so nothing is split off.
        QTest::newRow("slash/last-component") << "a.b/c"
                                              << "a.b/c"
                                              << "";
        QTest::newRow("slash/extension") << "a/b.txt"
                                         << "a/b"
                                         << "txt";
        QTest::newRow("slash/hidden-component") << "a.x/.rc"
                                                << "a.x/.rc"
                                                << "";
        // A trailing slash leaves an empty last component, hence no extension.
        QTest::newRow("trailing-slash") << "dir.d/"
                                        << "dir.d/"
                                        << "";
        QTest::newRow("non-ascii")
            << QStringLiteral("写真.ＪＰＧ") << QStringLiteral("写真") << QStringLiteral("ＪＰＧ");
        // The combining mark stays with its letter inside the extension, since the split happens
        // at the dot and keeps everything after it.
        QTest::newRow("combining-mark-after-dot")
            << QStringLiteral("a.e\u0301") << "a" << QStringLiteral("e\u0301");
    }
    void split()
    {
        QFETCH(QString, name);
        QFETCH(QString, base);
        QFETCH(QString, ext);
        const NameSplit s = splitName(name);
        QCOMPARE(s.base, base);
        QCOMPARE(s.extNoDot, ext);
        // pathExtension must agree with the split's extension for every row.
        QCOMPARE(pathExtension(name), ext);
        // Lossless: the parts give the name back.
        QCOMPARE(s.base + s.dottedExt(), name);
        // The dotted form is empty exactly when the extension is, so no lone dot is added for
        // names like "a." or "README".
        QCOMPARE(s.dottedExt().isEmpty(), ext.isEmpty());
    }
};

BRISALO_TEST_MAIN(TestNameSplit)
#include "tst_namesplit.moc"
