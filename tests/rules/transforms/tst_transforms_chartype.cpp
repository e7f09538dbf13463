/*
 * Tests the character-type conversion rule: case, title case, width of letters, digits and
 * symbols, katakana width, and hiragana to katakana, each in both directions. A table-driven slot
 * checks exact results for chosen names, and widthGroups checks the switches for each group and
 * symbol. The randomized slots check the fast paths: title casing must match text::titleCase on
 * the whole base name, and width and kana conversion must match CharacterMap built by widthMap and
 * kanaMap. initTestCase pins the default locale to en_US; slots that change it put it back with a
 * scope guard.
 */
#include "rules/namesplit.h"
#include "rules/text.h"
#include "rules/transforms/chartables.h"
#include "rules/transforms/transformschartype.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRandomGenerator>
#include <QScopeGuard>

using Kind = RuleConfig::CharConvertKind;

namespace {

// The title-case rule must give ICU's title casing of each whole base name.
void compareTitleCaseWithIcu(const QStringList &names)
{
    // The extension is expected back unchanged through dottedExt, and the locale is the default
    // QLocale, so each caller sets it first.
    RuleConfig rule(RuleKind::convertCharType);
    rule.convertCharTypeConvertKind = RuleConfig::CharConvertKind::titleCase;
    const QStringList converted = transforms::applyConvertCharType(rule, names);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const NameSplit split = splitName(names.at(i));
        QCOMPARE(converted.at(i), text::titleCase(split.base, QLocale()) + split.dottedExt());
    }
}

} // namespace

class TestCharTypeTransform : public QObject {
    Q_OBJECT
private slots:
    // Case results depend on the default locale, so it is fixed for tests that set no locale of
    // their own.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void conversions_data()
    {
        // The kind is stored as an int and cast back to Kind in conversions.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<bool>("includesExt");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        const int eisu = int(Kind::widthOfEisu);
        const int katakana = int(Kind::widthOfKatakana);
        const int caseSize = int(Kind::caseSize);
        const int title = int(Kind::titleCase);
        const int kana = int(Kind::hiraganaToKatakana);
        // The default direction lowercases, and only the base changes unless includesExt is set.
        QTest::newRow("case/base-only") << caseSize << false << false << "PHOTO.JPG"
                                        << "photo.JPG";
        QTest::newRow("case/with-ext") << caseSize << false << true << "PHOTO.JPG"
                                       << "photo.jpg";
        // Reverse uppercases; ß becomes SS, so the name can grow longer.
        QTest::newRow("case/upper-sharp-s") << caseSize << true << false << "straße.txt"
                                            << "STRASSE.txt";
        // Full-width Latin letters change case but stay full width.
        QTest::newRow("case/fullwidth-letters") << caseSize << false << false << "ＡＢ"
                                                << "ａｂ";
        QTest::newRow("case/final-sigma") << caseSize << false << false << "ΟΔΟΣ"
                                          << "οδος";
        // With no extension, the whole name is the base.
        QTest::newRow("case/no-ext-both-forms") << caseSize << true << false << "abc"
                                                << "ABC";
        // Title case capitalises each word and lowercases the rest, as "wORLD" shows. The
        // extension stays as it is even with includesExt set.
        QTest::newRow("title/ext-untouched") << title << false << true << "hello wORLD.TXT"
                                             << "Hello World.TXT";
        // At the rule's default switches, full-width letters become ASCII but full-width digits
        // are left as they are.
        QTest::newRow("eisu/to-half") << eisu << false << false << "ＡＢＣ１２.txt"
                                      << "ABC１２.txt";
        // The ideographic space and katakana are outside this conversion.
        QTest::newRow("eisu/keeps-space-and-kana") << eisu << false << false << "Ａ\u3000カ"
                                                   << "A\u3000カ";
        QTest::newRow("eisu/to-full") << eisu << true << false << "Ab.txt"
                                      << "Ａｂ.txt";
        // With includesExt, the extension is widened along with the base.
        QTest::newRow("eisu/ext-included") << eisu << true << true << "A.b"
                                           << "Ａ.ｂ";
        // A voiced full-width katakana becomes two half-width characters, the base kana and the
        // voiced mark; the full-width Latin letter is untouched.
        QTest::newRow("katakana/to-half") << katakana << false << false << "ガＡ"
                                          << "ｶﾞＡ";
        // Reverse joins a half-width kana and its voiced mark back into one full-width character.
        QTest::newRow("katakana/to-full") << katakana << true << false << "ｶﾞｷ"
                                          << "ガキ";
        // A hiragana followed by the combining voiced mark becomes one precomposed voiced
        // katakana.
        QTest::newRow("kana/decomposed-voiced") << kana << false << false << "か\u3099さ"
                                                << "ガサ";
        // Half-width katakana is not touched by the forward conversion; only the hiragana changes.
        QTest::newRow("kana/keeps-half-width") << kana << false << false << "ｶあ"
                                               << "ｶア";
        QTest::newRow("kana/reverse") << kana << true << false << "カタカナ.txt"
                                      << "かたかな.txt";
    }
    void conversions()
    {
        QFETCH(int, kind);
        QFETCH(bool, reverse);
        QFETCH(bool, includesExt);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        RuleConfig rule(RuleKind::convertCharType);
        rule.convertCharTypeConvertKind = Kind(kind);
        rule.convertCharTypeIsReverse = reverse;
        rule.convertCharTypeIsIncludesExt = includesExt;
        QCOMPARE(transforms::applyConvertCharType(rule, { name }), QStringList { expected });
    }

    void widthGroups()
    {
        RuleConfig rule(RuleKind::convertCharType);
        const QString name = QStringLiteral("ＡＢ１！（）");
        // With alphabets off and the other groups at their defaults, nothing in this name
        // converts.
        rule.convertCharTypeIsIncludesAlphabets = false;
        QCOMPARE(transforms::applyConvertCharType(rule, { name }), QStringList { name });

        // Symbols on, every switch off: no symbol converts, letters and digits still do.
        rule.convertCharTypeIsIncludesAlphabets = true;
        rule.convertCharTypeIsIncludesDigits = true;
        rule.convertCharTypeIsIncludesSymbols = true;
        for (auto *list : { &rule.convertCharTypeSymbolsOtherIsOns,
                 &rule.convertCharTypeSymbolsMathIsOns, &rule.convertCharTypeSymbolsBracketIsOns })
            for (auto &s : *list)
                s.isOn = false;
        QCOMPARE(transforms::applyConvertCharType(rule, { name }), QStringList { "AB1！（）" });

        // Only the brackets switched on.
        for (auto &s : rule.convertCharTypeSymbolsBracketIsOns)
            s.isOn = true;
        QCOMPARE(transforms::applyConvertCharType(rule, { name }), QStringList { "AB1！()" });

        // The flags of the editor's display change nothing.
        rule.convertCharTypeIsExpandedSymbolsOthers = false;
        QCOMPARE(transforms::applyConvertCharType(rule, { name }), QStringList { "AB1！()" });
        // An empty list gives an empty list.
        QCOMPARE(transforms::applyConvertCharType(rule, {}), QStringList {});
    }

    // Plain ASCII names take a shorter road than ICU; it must give ICU's result.
    void titleCaseAgreesWithIcu_data()
    {
        // nl and tr are included because their casing of i and j differs from the root rules; ja
        // and en act as plain cases.
        QTest::addColumn<QString>("locale");
        QTest::newRow("en") << "en_US";
        QTest::newRow("ja") << "ja_JP";
        QTest::newRow("nl") << "nl_NL";
        QTest::newRow("tr") << "tr_TR";
    }
    void titleCaseAgreesWithIcu()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard(
            [] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
        // The alphabet mixes letters whose casing depends on the locale with digits and the
        // punctuation that decides where words start.
        const QString alphabet = QStringLiteral("aAiIjJzZ09 ._'-:,;$~^`|+=<>!?@#%&*()[]{}\"/\\");
        // A fixed seed makes every run test the same names.
        QRandomGenerator rng(11);
        // These fixed names cover apostrophes, dots and commas between letters and digits, double
        // spaces and leading spaces.
        QStringList names { "ijsland", "it's 1st.place", "a.b c,d 1,2 1.2 a'b 'a a' _a a_ 1_a",
            "hello  world", "don't stop", "x:y", "  lead", "ABC-DEF" };
        for (int i = 0; i < 3000; ++i) {
            QString name;
            // bounded(12) gives 0 to 11, so names are 1 to 12 characters long.
            const int length = 1 + int(rng.bounded(12));
            for (int c = 0; c < length; ++c)
                name += alphabet.at(int(rng.bounded(alphabet.size())));
            names.append(name);
        }
        compareTitleCaseWithIcu(names);
    }

    // Runs of kana and kanji are left out of title casing and the pieces
    // between them title-cased alone; the result must be ICU's for the whole
    // name. The pool mixes what decides word starts and case contexts.
    void titleCaseOfMixedNamesAgreesWithIcu_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en") << "en_US";
        QTest::newRow("ja") << "ja_JP";
        QTest::newRow("nl") << "nl_NL";
        QTest::newRow("tr") << "tr_TR";
        // lt and el are added because the pool contains combining dot above and Greek letters.
        QTest::newRow("lt") << "lt_LT";
        QTest::newRow("el") << "el_GR";
    }
    void titleCaseOfMixedNamesAgreesWithIcu()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard(
            [] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
        // Pool entries are whole pieces. Some are several code points, such as emoji sequences,
        // CRLF or a kana with a combining mark, while others are lone combining marks, so marks
        // land both in and out of clusters.
        const QStringList pool { "a", "Z", "i", "I", "j", "J", "\u0130", "\u0131", "\u0307",
            "\u0301", "\u0300", "e\u0301", "\u00DF", "\u01C6", "\u03A3", "\u03C3", "\u03C2",
            "\u0391", "\u03AC", "0", "7", " ", ".", "'", "\u2019", "_", "\uFF3F", "-", ":", ",",
            "$", "\u3000", "\u200D", "\u200B", "\u00AD", "写", "真", "日本", "あ", "が", "か\u3099",
            "ア", "カタカナ", "ｶ", "ｶﾞ", "ﾞ", "ﾟ", "ー", "ｰ", "々", "・", "\u309D", "\u3099",
            "\uFF21", "\uFF41", "１", "ｱ", "👍", "👍🏽", "👨\u200D👩", "🇯🇵", "\U0002000B",
            "\u0E01", "\u0E32", "\uAC00", "\u05D0", "\u2160", "\u24D0", "\u02B0", "\uFE0F", "(",
            "\"", "\u0600", "\r\n", "\t" };
        QRandomGenerator rng(17);
        // The fixed names put kanji or kana right next to Latin text, with and without separators,
        // marks or joiners between them.
        QStringList names { "写真abc", "abc写真", "写_abc", "カ_abc", "カナ_abc", "写カ_abc",
            "ｶﾞabc", "日本Σ", "ΑΣ写", "I\u0307写", "写\u0307i", "ij写ij", "a'写", "写'a", "1.写",
            "写.1", "写 abc", "abc 写", "写\u200Dabc" };
        for (int i = 0; i < 6000; ++i) {
            QString name;
            // Lengths count pool pieces, not code units, so a name can hold more than 14 code
            // units.
            const int length = 1 + int(rng.bounded(14));
            for (int c = 0; c < length; ++c)
                name += pool.at(int(rng.bounded(pool.size())));
            names.append(name);
        }
        compareTitleCaseWithIcu(names);
    }

    // Names are converted character by character with the map's answers kept;
    // the result must be the map's own for the whole name.
    void conversionsAgreeWithTheMaps()
    {
        const QString pool = QStringLiteral(
            "aZ09!~ .あかがぱアカガパｶﾞｷﾟ\u3099\u309AＡｚ０！（）ー・\u3000\u00E9e\u0301"
            "\uFA10\u212B👍🏽\r\n\t㈰\u0915\u094D\u0937\u1100\u1161\u00A9\uFE0F\u200D");
        // graphemes splits the pool into whole clusters; the two voiced marks are added so they
        // also appear as pieces of their own.
        const QStringList clusters = text::graphemes(pool) + QStringList { "\u3099", "\uFF9E" };
        QRandomGenerator rng(5);
        QStringList names;
        for (int i = 0; i < 4000; ++i) {
            QString name;
            const int length = 1 + int(rng.bounded(10));
            for (int c = 0; c < length; ++c) {
                // Single units as well as whole clusters, so marks also stand alone.
                if (rng.bounded(2))
                    name += pool.at(int(rng.bounded(pool.size())));
                else
                    name += clusters.at(int(rng.bounded(clusters.size())));
            }
            names.append(name);
        }
        for (bool reverse : { false, true }) {
            RuleConfig rule(RuleKind::convertCharType);
            rule.convertCharTypeIsReverse = reverse;
            // Extension, digits and symbols are switched on so the rule covers the same groups as
            // the map built below.
            rule.convertCharTypeIsIncludesExt = true;
            rule.convertCharTypeIsIncludesDigits = true;
            rule.convertCharTypeIsIncludesSymbols = true;
            // Only the symbol characters switched on in the rule go into the symbols group of the
            // map.
            const auto chars = rule.enabledSymbolCharacters();
            const CharacterMap width
                = widthMap({ StringTransformKind::alphabets(), StringTransformKind::digits(),
                               StringTransformKind::symbols(chars.fullWidth, chars.halfWidth) },
                    reverse);
            // The convert kind is left at its default here, and the result must equal the width
            // map applied to the whole name.
            QStringList converted = transforms::applyConvertCharType(rule, names);
            for (qsizetype i = 0; i < names.size(); ++i)
                QCOMPARE(converted.at(i), width.apply(names.at(i)));

            // The same rule is reused with only the kind changed, so the other switches stay as
            // set above.
            rule.convertCharTypeConvertKind = Kind::widthOfKatakana;
            const CharacterMap katakana = widthMap({ StringTransformKind::katakana() }, reverse);
            converted = transforms::applyConvertCharType(rule, names);
            for (qsizetype i = 0; i < names.size(); ++i)
                QCOMPARE(converted.at(i), katakana.apply(names.at(i)));

            rule.convertCharTypeConvertKind = Kind::hiraganaToKatakana;
            // The half-katakana switch follows the direction, matching the two arguments given to
            // kanaMap.
            rule.convertCharTypeIsIncludesHalfKatakana = reverse;
            converted = transforms::applyConvertCharType(rule, names);
            for (qsizetype i = 0; i < names.size(); ++i)
                QCOMPARE(converted.at(i), kanaMap(reverse, reverse).apply(names.at(i)));
        }
    }

    void helpers()
    {
        RuleConfig rule(RuleKind::convertCharType);
        // With a default rule, only the base is lowercased and the extension keeps its case.
        QCOMPARE(transforms::convertCaseSize(rule, "ABC.TXT"), QStringLiteral("abc.TXT"));
        // Each word of the base starts with a capital, and the extension is left as written.
        QCOMPARE(transforms::convertTitleCase("the cat.JPG"), QStringLiteral("The Cat.JPG"));
    }
};

BRISALO_TEST_MAIN(TestCharTypeTransform)
#include "tst_transforms_chartype.moc"
