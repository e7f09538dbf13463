/*
 * Checks the pathtext helpers that take paths apart, join them, swap colon and slash between disk
 * and display names, and make paths absolute. Components, parent and cleanAbsolute are text work
 * on slash-separated strings. resolvedAbsolute asks the file system and follows links, and the
 * last slot builds a real folder with a symbolic link to show where the two approaches differ.
 */
#include "rules/pathtext.h"
#include "testsupport.h"

#include <QDir>

class TestPathText : public QObject {
    Q_OBJECT
private slots:
    void components_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("parent");
        QTest::newRow("nested") << "/a/b/c.txt"
                                << "c.txt"
                                << "/a/b";
        // The parent of a top-level path is the root itself, not an empty string.
        QTest::newRow("top-level") << "/a"
                                   << "a"
                                   << "/";
        QTest::newRow("root") << "/"
                              << ""
                              << "/";
        // A bare name with no slash is treated as sitting in the root.
        QTest::newRow("no slash") << "name"
                                  << "name"
                                  << "/";
        // Colons are ordinary characters for the component helpers; only the name conversions
        // touch them.
        QTest::newRow("colon kept") << "/a/x:y"
                                    << "x:y"
                                    << "/a";
    }
    void components()
    {
        QFETCH(QString, path);
        QFETCH(QString, last);
        QFETCH(QString, parent);
        QCOMPARE(pathtext::lastComponent(path), last);
        QCOMPARE(pathtext::lastComponentView(path), QStringView(last));
        // lastComponentView must give the same text as the owning-string form for every row.
        QCOMPARE(pathtext::parent(path), parent);
    }

    void joinAndNames()
    {
        QCOMPARE(pathtext::joined(QStringLiteral("/"), u"a"), QStringLiteral("/a"));
        // Joining onto the root adds no second slash, so "/" and "a" give "/a".
        QCOMPARE(pathtext::joined(QStringLiteral("/x"), u"a"), QStringLiteral("/x/a"));
        // A ":" on disk is shown as "/", and a shown "/" goes back as ":".
        QCOMPARE(pathtext::toDisplayName(QStringLiteral("a:b:c")), QStringLiteral("a/b/c"));
        QCOMPARE(pathtext::toDiskName(QStringLiteral("a/b")), QStringLiteral("a:b"));
        // The two conversions undo each other for a name that holds colons.
        QCOMPARE(pathtext::toDiskName(pathtext::toDisplayName(QStringLiteral("2024:01"))),
            QStringLiteral("2024:01"));
    }

    void cleanAbsoluteIsTextual()
    {
        QCOMPARE(
            pathtext::cleanAbsolute(QStringLiteral("/a/./b//c/../d")), QStringLiteral("/a/b/d"));
        // A relative path is first placed under the current folder and then cleaned.
        QCOMPARE(pathtext::cleanAbsolute(QStringLiteral("rel")),
            QDir::cleanPath(QDir::currentPath() + QStringLiteral("/rel")));
    }

    void resolvedAbsoluteFollowsLinksBeforeDotDot()
    {
        testsupport::TempDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("real/inner"))));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("other"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("real/inner")),
            dir.filePath(QStringLiteral("other/link"))));
        // The expected base is taken through canonicalPath because the temporary folder may itself
        // sit behind links, and resolvedAbsolute returns the resolved form.
        const QString real = QDir(dir.path()).canonicalPath();
        // "link/.." is the folder the link points into, not the link's own folder.
        QCOMPARE(pathtext::resolvedAbsolute(dir.filePath(QStringLiteral("other/link/../x"))),
            real + QStringLiteral("/real/x"));
        // A component that does not exist gives an empty result rather than a textual guess.
        QCOMPARE(
            pathtext::resolvedAbsolute(dir.filePath(QStringLiteral("missing/../x"))), QString());
        QCOMPARE(pathtext::resolvedAbsolute(QString()), QString());
    }
};

BRISALO_TEST_MAIN(TestPathText)
#include "tst_pathtext.moc"
