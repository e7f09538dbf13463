/*
 * Tests the character tables in chartables and the transforms built on them: mapCharacters,
 * convertingWidth, convertingKana, garbledToCircledMap and percentEncodedForQuery. The transforms
 * pair entries by index between a from-list and a to-list, and the reverse flag swaps the
 * direction. Table sizes and spot entries are pinned so that a shifted entry shows up. Data-driven
 * cases show that matching works on whole grapheme clusters and that composed and decomposed kana
 * match alike. They also show how the lists given to StringTransformKind::symbols choose which
 * symbol pairs convert.
 */
#include "rules/text.h"
#include "rules/transforms/chartables.h"
#include "testsupport.h"

#include <QCoreApplication>

using Kinds = QList<StringTransformKind>;
// Lets a list of transform kinds be used as a QTest column.
Q_DECLARE_METATYPE(Kinds)

class TestCharTables : public QObject {
    Q_OBJECT
private slots:
    // Full-width and half-width tables pair by index, so a missing or shifted entry would turn
    // characters into the wrong partner.
    void tableShapes()
    {
        using namespace chartables;
        QCOMPARE(katakanaFullWidth().size(), 81);
        QCOMPARE(katakanaHalfWidth().size(), 81);
        QCOMPARE(digitFullWidth().size(), 10);
        QCOMPARE(digitHalfWidth().size(), 10);
        QCOMPARE(letterFullWidth().size(), 52);
        QCOMPARE(letterHalfWidth().size(), 52);
        QCOMPARE(symbolFullWidth().size(), 32);
        QCOMPARE(symbolHalfWidth().size(), 32);
        QCOMPARE(hiragana().size(), 82);
        QCOMPARE(kanaKatakana().size(), 82);
        QCOMPARE(kanaHalfWidthKatakana().size(), 82);
        QCOMPARE(garbledNumbers().size(), 20);
        QCOMPARE(circledNumbers().size(), 20);
        // The kana tables are the width tables with the long-vowel mark.
        QCOMPARE(kanaKatakana().mid(0, 81), katakanaFullWidth());
        QCOMPARE(kanaHalfWidthKatakana().mid(0, 81), katakanaHalfWidth());
        QCOMPARE(kanaKatakana().last(), QStringLiteral("\u30FC"));
        QCOMPARE(kanaHalfWidthKatakana().last(), QStringLiteral("\uFF70"));
        QCOMPARE(hiragana().last(), QStringLiteral("\u30FC"));
        // Row 13 of the garbled table pairs with row 13 of the circled table, which the garbled
        // test below relies on.
        QCOMPARE(garbledNumbers().at(13), QStringLiteral("\u3231"));
        QCOMPARE(circledNumbers().last(), QStringLiteral("\u2473"));
        QCOMPARE(symbolFullWidth().at(8), QStringLiteral("\u301C"));
        QCOMPARE(symbolHalfWidth().at(3), QStringLiteral("\u00A5"));
        QCOMPARE(symbolFullWidth().last(), QStringLiteral("\u201D"));
        // Letters run lowercase first: index 0 is full-width a and index 26 is full-width A.
        QCOMPARE(letterFullWidth().first(), QStringLiteral("\uFF41"));
        QCOMPARE(letterFullWidth().at(26), QStringLiteral("\uFF21"));
    }

    void mapCharacters_data()
    {
        QTest::addColumn<QStringList>("from");
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringList { "a", "b" } << QStringList { "x", "y" } << false
                               << "abc"
                               << "xyc";
        // With reverse set, entries of to are matched and replaced by the matching entries of
        // from.
        QTest::newRow("reverse") << QStringList { "a", "b" } << QStringList { "x", "y" } << true
                                 << "xyz"
                                 << "abz";
        // Only pairs up to the shorter list's length are used, so b and c stay.
        QTest::newRow("shorter-list-wins")
            << QStringList { "a", "b", "c" } << QStringList { "x" } << false << "abc"
            << "xbc";
        // When a key repeats, its first pair wins.
        QTest::newRow("first-pair-of-repeated-key")
            << QStringList { "a", "a" } << QStringList { "x", "y" } << false << "aa"
            << "xx";
        QTest::newRow("empty") << QStringList { "a" } << QStringList { "x" } << false << ""
                               << "";
        // Matching is by grapheme cluster, so an e carrying a combining accent is not the key e;
        // only the bare e is replaced.
        QTest::newRow("cluster-not-code-point")
            << QStringList { "e" } << QStringList { "x" } << false << QStringLiteral("e\u0301e")
            << QStringLiteral("e\u0301x");
        // Keys and input are compared in one normalized form, so the composed key matches カ
        // followed by the combining voiced mark.
        QTest::newRow("decomposed-key-matches-composed")
            << QStringList { QStringLiteral("\u30AC") } << QStringList { "G" } << false
            << QStringLiteral("\u30AB\u3099") << "G";
    }
    void mapCharacters()
    {
        QFETCH(QStringList, from);
        QFETCH(QStringList, to);
        QFETCH(bool, reverse);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(::mapCharacters(input, from, to, reverse), expected);
    }

    void unmappedClustersKeepTheirForm()
    {
        // A decomposed letter that no table names must not be composed.
        const QString nfdName = QStringLiteral("Cafe\u0301 ｶ");
        // Reverse converts to full width: each plain letter changes, while the accented cluster,
        // the space and the half-width katakana stay as they were.
        QCOMPARE(convertingWidth(nfdName, { StringTransformKind::alphabets() }, true),
            QStringLiteral("Ｃａｆe\u0301 ｶ")); // é is not e
        const QString decomposedKana = QStringLiteral("\u304B\u3099x"); // か + voiced mark
        // The katakana kind leaves hiragana alone and does not compose the decomposed pair.
        QCOMPARE(convertingWidth(decomposedKana, { StringTransformKind::katakana() }, false),
            decomposedKana);
    }

    void width_data()
    {
        QTest::addColumn<Kinds>("kinds");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        const Kinds kata { StringTransformKind::katakana() };
        const Kinds all { StringTransformKind::alphabets(), StringTransformKind::digits(),
            StringTransformKind::symbols() };
        QTest::newRow("kata/empty") << kata << false << ""
                                    << "";
        // Voiced katakana split into a half-width base plus a half-width sound mark, with ヴ
        // becoming ｳﾞ; reverse joins them again.
        QTest::newRow("kata/voiced-to-half")
            << kata << false << "ガパヴ" << QStringLiteral("ｶﾞﾊﾟｳﾞ");
        QTest::newRow("kata/voiced-to-full")
            << kata << true << QStringLiteral("ｶﾞﾊﾟｳﾞ") << "ガパヴ";
        QTest::newRow("kata/decomposed-to-half")
            << kata << false << QStringLiteral("\u30AB\u3099") << QStringLiteral("ｶﾞ");
        // A base followed by marks that no row pairs is kept whole, base included.
        QTest::newRow("kata/unpaired-sound-mark")
            << kata << true << QStringLiteral("\uFF71\uFF9E\uFF9E")
            << QStringLiteral("\uFF71\uFF9E\uFF9E");
        // The width tables lack the long-vowel mark, so the katakana kind leaves it as it is in
        // both directions.
        QTest::newRow("kata/long-vowel-kept-half")
            << kata << false << "カー" << QStringLiteral("ｶー");
        QTest::newRow("kata/long-vowel-kept-full")
            << kata << true << QStringLiteral("ｶｰ") << QStringLiteral("カｰ");
        QTest::newRow("kata/letters-untouched")
            << kata << false << "ＡカＡ" << QStringLiteral("ＡｶＡ");
        QTest::newRow("kata/unpaired-katakana") << kata << false << "ヰヵ・。「"
                                                << "ヰヵ・。「";
        // To full width, ~, - and " map to a wave dash, a minus sign and a right double quote, as
        // the symbol table pairs them.
        QTest::newRow("all/to-full") << all << true << QStringLiteral("~-\"\u00A5\\a1")
                                     << QStringLiteral("\u301C\u2212\u201D\uFFE5\uFF3Cａ１");
        // Full-width forms that are not the table's partners, such as the full-width tilde and
        // hyphen, stay when converting to half width.
        QTest::newRow("all/to-half-unpaired")
            << all << false << QStringLiteral("\uFF5E\uFF0D\uFF02\uFF07\u3000\u2019")
            << QStringLiteral("\uFF5E\uFF0D\uFF02\uFF07\u3000\u2019");
        // Space and apostrophe have no symbol row, so they stay half width.
        QTest::newRow("all/space-apostrophe-to-full") << all << true << " '"
                                                      << " '";
        QTest::newRow("all/katakana-untouched") << all << false << "カＡ１！"
                                                << "カA1!";
        QTest::newRow("none") << Kinds {} << false << "Ａ１"
                              << "Ａ１";
        // Symbol lists of equal length select just those pairs; two empty lists select none, so
        // only the letter converts.
        QTest::newRow("symbols/empty-payload") << Kinds { StringTransformKind::alphabets(),
            StringTransformKind::symbols(QStringList {}, QStringList {}) }
                                               << false << "Ａ！"
                                               << "A！";
        QTest::newRow("symbols/some-enabled") << Kinds { StringTransformKind::symbols(
            QStringList { "＝", "！" }, QStringList { "=", "!" }) }
                                              << false << "！＝？"
                                              << "!=？";
        // Lists of unequal length select every symbol pair.
        QTest::newRow("symbols/unequal-lengths-mean-all")
            << Kinds { StringTransformKind::symbols(QStringList { "＝" }, QStringList {}) } << false
            << "！＝"
            << "!=";
        // A chosen pair must be a row of the symbol tables; ！ with ? matches none, so nothing
        // converts.
        QTest::newRow("symbols/mismatched-pair-converts-nothing")
            << Kinds { StringTransformKind::symbols(QStringList { "！" }, QStringList { "?" }) }
            << false << "！？"
            << "！？";
        QTest::newRow("symbols/apostrophe-pair-has-no-row")
            << Kinds { StringTransformKind::symbols(QStringList { "\u2019" }, QStringList { "'" }) }
            << false << QStringLiteral("\u2019") << QStringLiteral("\u2019");
    }
    void width()
    {
        QFETCH(Kinds, kinds);
        QFETCH(bool, reverse);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(convertingWidth(input, kinds, reverse), expected);
    }

    // Each whole table must convert exactly into the other, so every row has to map one-to-one in
    // both directions.
    void allSymbolsRoundTrip()
    {
        const Kinds sym { StringTransformKind::symbols() };
        const QString full = chartables::symbolFullWidth().join(QString());
        const QString half = chartables::symbolHalfWidth().join(QString());
        QCOMPARE(convertingWidth(full, sym, false), half);
        QCOMPARE(convertingWidth(half, sym, true), full);
    }

    void kana_data()
    {
        QTest::addColumn<bool>("includesHalfWidth");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // To katakana, ゔ becomes ヴ while the middle dot and the long-vowel mark are kept.
        QTest::newRow("to-katakana") << false << false << "がっこう・ゔー"
                                     << "ガッコウ・ヴー";
        // Half-width katakana stays half width when converting to katakana, with or without
        // includesHalfWidth.
        QTest::newRow("to-katakana/half-kept")
            << false << false << QStringLiteral("ｶﾞか") << QStringLiteral("ｶﾞカ");
        QTest::newRow("to-katakana/with-half/half-kept")
            << true << false << QStringLiteral("ｶﾞか") << QStringLiteral("ｶﾞカ");
        // Without includesHalfWidth, half-width katakana and ヰ are kept when converting to
        // hiragana.
        QTest::newRow("to-hiragana")
            << false << true << QStringLiteral("ガｶﾞヰ") << QStringLiteral("がｶﾞヰ");
        // With includesHalfWidth, a half-width base and its sound mark become one hiragana, and
        // the half-width long-vowel mark becomes ー.
        QTest::newRow("to-hiragana/with-half")
            << true << true << QStringLiteral("ガｶﾞｰ") << QStringLiteral("ががー");
        // A decomposed katakana comes out as the composed hiragana.
        QTest::newRow("to-hiragana/decomposed")
            << false << true << QStringLiteral("\u30AB\u3099") << QStringLiteral("が");
        QTest::newRow("empty") << true << true << ""
                               << "";
    }
    void kana()
    {
        QFETCH(bool, includesHalfWidth);
        QFETCH(bool, reverse);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(convertingKana(input, includesHalfWidth, reverse), expected);
    }

    void garbled()
    {
        // ㈱, row 13 of the garbled table, becomes ⑭, row 13 of the circled table; characters not
        // in the table pass through.
        QCOMPARE(garbledToCircledMap().apply(QStringLiteral("a㈰b㈳㈱")), QStringLiteral("a①b⑳⑭"));
    }

    void percentEncoding_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // CJK letters are kept while the space becomes %20.
        QTest::newRow("japanese-kept") << "日本語 テスト"
                                       << "日本語%20テスト";
        QTest::newRow("unreserved") << "a-b.c_d~e"
                                    << "a-b.c_d~e";
        // Reserved query characters are escaped in upper-case hex.
        QTest::newRow("reserved") << "a&b=c/d?"
                                  << "a%26b%3Dc%2Fd%3F";
        // Other characters are escaped byte by byte in UTF-8: three bytes for the arrow, four for
        // the emoji.
        QTest::newRow("symbol-multibyte") << QStringLiteral("\u2192") << "%E2%86%92";
        // A combining mark is left as it is.
        QTest::newRow("mark-kept") << QStringLiteral("e\u0301") << QStringLiteral("e\u0301");
        QTest::newRow("emoji") << QStringLiteral("😀") << "%F0%9F%98%80";
        // A lone surrogate has no UTF-8 form and comes back unchanged.
        QTest::newRow("lone-surrogate") << QString(QChar(0xD800)) << QString(QChar(0xD800));
        QTest::newRow("empty") << ""
                               << "";
    }
    void percentEncoding()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(percentEncodedForQuery(input), expected);
    }
};

BRISALO_TEST_MAIN(TestCharTables)
#include "tst_chartables.moc"
