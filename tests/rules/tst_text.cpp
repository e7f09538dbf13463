/*
 * Tests the text helpers against Unicode rules: splitting into extended grapheme clusters, then
 * counting, slicing and reversing by them. It also covers canonical-equivalence comparison,
 * hashing and normalisation. Full case mapping, which may change a string's length, is checked
 * along with title case and case folding.
 */
#include "rules/text.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QSet>

class TestText : public QObject {
    Q_OBJECT
private slots:
    void clusters_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("ascii") << QStringLiteral("ab") << QStringList { "a", "b" };
        // CR followed by LF forms one cluster.
        QTest::newRow("ascii/crlf") << QStringLiteral("a\r\nb") << QStringList { "a", "\r\n", "b" };
        QTest::newRow("empty") << QString() << QStringList {};
        // A kana with a combining voiced mark, its halfwidth form, an emoji with a skin-tone
        // modifier, and e with a combining acute each stay one cluster.
        QTest::newRow("decomposed-ka")
            << QStringLiteral("か\u3099x") << QStringList { QStringLiteral("か\u3099"), "x" };
        QTest::newRow("halfwidth-ga")
            << QStringLiteral("ｶﾞ") << QStringList { QStringLiteral("ｶﾞ") };
        QTest::newRow("emoji-skin-tone")
            << QStringLiteral("👍🏽a") << QStringList { QStringLiteral("👍🏽"), "a" };
        QTest::newRow("combining-acute")
            << QStringLiteral("e\u0301X") << QStringList { QStringLiteral("e\u0301"), "X" };
    }
    void clusters()
    {
        QFETCH(QString, input);
        QFETCH(QStringList, expected);
        QCOMPARE(text::graphemes(input), expected);
        // The count must agree with the length of the split.
        QCOMPARE(text::graphemeCount(input), expected.size());
    }

    void leftRightReverse()
    {
        const QString s = QStringLiteral("a👍🏽か\u3099");
        // Counts are in clusters, so taking 2 gives a plus the whole thumbs-up with its tone.
        QCOMPARE(text::leftGraphemes(s, 2), QStringLiteral("a👍🏽"));
        QCOMPARE(text::rightGraphemes(s, 1), QStringLiteral("か\u3099"));
        // Reversal moves whole clusters, so each mark stays after its base.
        QCOMPARE(text::reversedGraphemes(s), QStringLiteral("か\u3099👍🏽a"));
        // A count past the end returns the whole string, and zero returns an empty one.
        QCOMPARE(text::leftGraphemes(s, 99), s);
        QCOMPARE(text::rightGraphemes(s, 0), QString());
    }

    void canonicalEquivalence()
    {
        const QString composed = QStringLiteral("\u00e9");
        const QString decomposed = QStringLiteral("e\u0301");
        QVERIFY(composed != decomposed);
        QVERIFY(text::canonicalEquals(composed, decomposed));
        // Canonically equal strings must also hash equal.
        QCOMPARE(text::canonicalHash(composed), text::canonicalHash(decomposed));
        // Case still matters, because canonical equivalence does not fold case.
        QVERIFY(!text::canonicalEquals(QStringLiteral("a"), QStringLiteral("A")));
        QCOMPARE(text::nfd(composed), decomposed);
    }

    void caseMapping_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        // Full mappings may change length: ß uppercases to SS, and it is already lower case.
        QTest::newRow("sharp-s") << QStringLiteral("straße") << QStringLiteral("STRASSE")
                                 << QStringLiteral("straße");
        // The Greek row pins how the word-final capital sigma lowers.
        QTest::newRow("final-sigma")
            << QStringLiteral("ΟΔΟΣ") << QStringLiteral("ΟΔΟΣ") << QStringLiteral("οδος");
        // The dotted-I row expects plain i, so no Turkish casing applies here.
        QTest::newRow("dotted-I-root")
            << QStringLiteral("I") << QStringLiteral("I") << QStringLiteral("i");
    }
    void caseMapping()
    {
        QFETCH(QString, input);
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        QCOMPARE(text::upperFull(input), upper);
        QCOMPARE(text::lowerFull(input), lower);
    }

    void titleAndFold()
    {
        // Each word's first letter is raised and the rest of the word is lowered.
        QCOMPARE(text::titleCase(QStringLiteral("hello wORLD"), QLocale(QLocale::English)),
            QStringLiteral("Hello World"));
        // Folding maps ß to ss as well as lowering the capital.
        QCOMPARE(text::foldCase(QStringLiteral("Straße")), QStringLiteral("strasse"));
    }
};

BRISALO_TEST_MAIN(TestText)
#include "tst_text.moc"
