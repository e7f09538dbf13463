/*
 * Runs the pattern-based rename transforms against Qt Test data tables: regular-expression
 * replacement, plain string replacement, garbled-character repair, positional deletion and
 * extension edits. Each *_data slot declares columns and named rows, and its matching slot fetches
 * one row, fills a RuleConfig of the matching kind and compares the transform's output with the
 * expected name. Where a rule's include-extension flag is off, the rows expect the extension to
 * lie outside the edited text. Two standalone slots check the regex time limits through the
 * RegexRunReport counters timedOut and notTried.
 */
#include "rules/transforms/transformspattern.h"
#include "testsupport.h"

#include <QCoreApplication>

class TestPatternTransforms : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a search pattern, a replacement using $-group references and backslash
    // escapes, the case and extension flags, an input name and the expected output.
    void regex_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("ignoresCase");
        QTest::addColumn<bool>("includesExt");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no-match") << "z"
                                  << "y" << true << false << "abc.txt"
                                  << "abc.txt";
        QTest::newRow("group") << "(\\d+)_(\\w+)"
                               << "$2-$1" << true << false << "12_ab.txt"
                               << "ab-12.txt";
        QTest::newRow("whole-match") << "b+"
                                     << "[$0]" << true << false << "abbc"
                                     << "a[bb]c";
        // Two groups take a one-digit reference, so "$12" reads as group 1 ("a") followed by a
        // literal "2", and the whole match "ab" becomes "a2".
        QTest::newRow("dollar-12-two-groups") << "(a)(b)"
                                              << "$12" << true << false << "ab"
                                              << "a2";
        // Twelve groups take two digits, so "$12" is group 12, the final "l".
        QTest::newRow("dollar-12-twelve-groups") << "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)"
                                                 << "$12" << true << false << "abcdefghijkl"
                                                 << "l";
        // As many digits as it takes to write the group count; the rest is
        // literal text, and a group that does not exist gives nothing.
        QTest::newRow("digits/one-group-takes-one-digit") << "(b)"
                                                          << "$01" << true << false << "abc"
                                                          << "ab1c";
        // With no groups one digit is read, so "$0" is the whole match "b" and the second "0"
        // stays literal: "abc" becomes "ab0c".
        QTest::newRow("digits/no-group-takes-one-digit") << "b"
                                                         << "$00" << true << false << "abc"
                                                         << "ab0c";
        // Nine groups still take one digit: "$1" gives "a", then "0" is literal, and the match
        // covers the whole name, giving "a0".
        QTest::newRow("digits/nine-groups-take-one-digit") << "(a)(b)(c)(d)(e)(f)(g)(h)(i)"
                                                           << "$10" << true << false << "abcdefghi"
                                                           << "a0";
        // Two digits give group 12, which does not exist among eleven, so it inserts nothing and
        // the whole-name match leaves an empty result.
        QTest::newRow("digits/eleven-groups-take-two-digits")
            << "(.)(.)(.)(.)(.)(.)(.)(.)(.)(.)(.)"
            << "$12" << true << false << "abcdefghijk"
            << "";
        // With eleven groups only "01" is read, selecting group 1 ("a"); the third digit "1" is
        // literal text.
        QTest::newRow("digits/eleven-groups-third-digit-literal")
            << "(.)(.)(.)(.)(.)(.)(.)(.)(.)(.)(.)"
            << "$011" << true << false << "abcdefghijk"
            << "a1";
        QTest::newRow("digits/ten-groups-group-ten") << "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)"
                                                     << "$10" << true << false << "abcdefghij"
                                                     << "j";
        // A backslash at the end has nothing to escape and is dropped, so "cab" becomes "cxb".
        QTest::newRow("trailing-backslash-dropped") << "a"
                                                    << "x\\" << true << false << "cab"
                                                    << "cxb";
        QTest::newRow("escaped-dollar") << "(a)"
                                        << "\\$1" << true << false << "a"
                                        << "$1";
        // The replacement text is \\$1: the escaped backslash yields one backslash, then $1 yields
        // "a".
        QTest::newRow("escaped-backslash") << "(a)"
                                           << "\\\\$1" << true << false << "a"
                                           << "\\a";
        // A "$" with no digit after it is kept as a literal dollar sign.
        QTest::newRow("lone-dollar") << "a"
                                     << "$" << true << false << "ba"
                                     << "b$";
        // Braced group syntax is not recognised; the text is inserted as written.
        QTest::newRow("dollar-brace-literal") << "a"
                                              << "${x}" << true << false << "a"
                                              << "${x}";
        QTest::newRow("missing-group") << "(a)"
                                       << "[$5]" << true << false << "a"
                                       << "[]";
        // The optional group does not take part in the match, so its reference inserts nothing.
        QTest::newRow("group-not-taking-part") << "(x)?a"
                                               << "[$1]" << true << false << "a"
                                               << "[]";
        // A fullwidth digit is not read as a group number, so the reference stays literal.
        QTest::newRow("non-ascii-digit") << "(a)"
                                         << "$１" << true << false << "a"
                                         << "$１";
        QTest::newRow("case-sensitive") << "abc"
                                        << "x" << false << false << "ABC"
                                        << "ABC";
        QTest::newRow("case-insensitive") << "abc"
                                          << "x" << true << false << "ABC"
                                          << "x";
        // With the extension excluded the search sees only "a", so ".jpg" is not found and the
        // empty replacement changes nothing.
        QTest::newRow("extension-protected") << "\\.jpg"
                                             << "" << true << false << "a.jpg"
                                             << "a.jpg";
        // With the extension included the anchored pattern sees the full name and matches at its
        // end.
        QTest::newRow("extension-included") << "\\.jpg$"
                                            << ".png" << true << true << "a.jpg"
                                            << "a.png";
        // "x*" matches the empty string at positions 0, 1 and 2 of "ab", so three dashes are
        // inserted.
        QTest::newRow("empty-matches") << "x*"
                                       << "-" << true << false << "ab"
                                       << "-a-b-";
        // A pattern that fails to compile leaves the name as it is.
        QTest::newRow("invalid") << "("
                                 << "x" << true << false << "a(b"
                                 << "a(b";
        // An empty pattern leaves the name unchanged instead of matching at every position.
        QTest::newRow("empty-pattern") << ""
                                       << "x" << true << false << "ab"
                                       << "ab";
        // A decomposed pattern matches the same decomposed sequence in the name.
        QTest::newRow("decomposed") << "e\u0301"
                                    << "E" << true << false << "cafe\u0301"
                                    << "cafE";
    }
    // Passing the same name twice in one call checks that the second result is not affected by the
    // first.
    void regex()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(bool, ignoresCase);
        QFETCH(bool, includesExt);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        RuleConfig rule(RuleKind::regexExpressions);
        rule.regexSearchText = pattern;
        rule.regexConvertText = replacement;
        rule.regexIgnoresCase = ignoresCase;
        rule.regexIsIncludesExt = includesExt;
        QCOMPARE(transforms::applyRegexExpressions(rule, { name, name }),
            (QStringList { expected, expected }));
    }

    // A name that runs into the engine's time limit stays as it is; the
    // names after it are still tried.
    void runawayNameLeavesOnlyThatName()
    {
        RuleConfig rule(RuleKind::regexExpressions);
        // On a run of a's with no b the first alternative backtracks without end, while the "1"
        // alternative gives a quick match in the other names.
        rule.regexSearchText = "(a+)+b|1";
        rule.regexConvertText = "#";
        // Expected: "ab" matches whole, "x1" and "a1b" have their "1" replaced, and both 40-a
        // stems hit the time limit.
        const QStringList names { "ab", QString(40, u'a'), "x1", QString(40, u'a') + ".txt",
            "a1b" };
        transforms::RegexRunReport report;
        QCOMPARE(transforms::applyRegexExpressions(rule, names, &report),
            (QStringList { "#", QString(40, u'a'), "x#", QString(40, u'a') + ".txt", "a#b" }));
        // Both long names time out; the one with ".txt" still does, because its stem alone is the
        // runaway run of a's.
        QCOMPARE(report.timedOut, 2);
        // The two runaway names do not exhaust the default budget, so every name is tried.
        QCOMPARE(report.notTried, 0);
    }

    // The whole rule has a time budget: once it is spent, the remaining names
    // stay unchanged and are counted.
    void runawayPatternEndsWithinTheBudget()
    {
        RuleConfig rule(RuleKind::regexExpressions);
        rule.regexSearchText = "(a+)+b|1";
        rule.regexConvertText = "#";
        // One hundred thousand runaway names sit between two quick "x1" names, so the budget is
        // spent before the last one.
        QStringList names(100000, QString(40, u'a'));
        names.prepend("x1");
        names.append("x1");
        transforms::RegexRunReport report;
        QStringList expected = names;
        // Only the first "x1" is reached; the trailing "x1" stays unchanged because it comes after
        // the budget ran out.
        expected.first() = "x#";
        // The fourth argument sets the whole-rule time budget for this call.
        QCOMPARE(transforms::applyRegexExpressions(rule, names, &report, 200), expected);
        QVERIFY(report.notTried > 0);
        // names.size() - 1 is 100001: every name except the first either timed out or was not
        // tried, including the trailing "x1".
        QCOMPARE(report.timedOut + report.notTried, names.size() - 1);
    }

    // Rows for literal substring replacement, with optional case folding and width folding; the
    // search never splits a user-visible character.
    void replace_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("ignoresCase");
        QTest::addColumn<bool>("ignoresWidth");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "ab"
                               << "X" << false << false << "abcab.ab"
                               << "XcX.X";
        // Matches are taken left to right and the scan resumes after each one, so "aaa" gives one
        // replacement and a leftover "a".
        QTest::newRow("non-overlapping") << "aa"
                                         << "X" << false << false << "aaa"
                                         << "Xa";
        QTest::newRow("case-kept") << "AB"
                                   << "X" << false << false << "ab"
                                   << "ab";
        QTest::newRow("ignore-case") << "AB"
                                     << "X" << true << false << "xaBy"
                                     << "xXy";
        // Case folding is full, so "ß" compares equal to "SS" and the match spans a different
        // number of characters in each string.
        QTest::newRow("full-folding") << "STRASSE"
                                      << "X" << true << false << "die straße"
                                      << "die X";
        // Width folding treats fullwidth Latin letters and ASCII as equal, in both directions as
        // the next row shows.
        QTest::newRow("width") << "ABC"
                               << "X" << false << true << "ＡＢＣ"
                               << "X";
        QTest::newRow("width-reverse") << "ＡＢＣ"
                                       << "X" << false << true << "ABC"
                                       << "X";
        QTest::newRow("width-off") << "ABC"
                                   << "X" << false << false << "ＡＢＣ"
                                   << "ＡＢＣ";
        QTest::newRow("width-and-case") << "abc"
                                        << "X" << true << true << "ＡＢＣ"
                                        << "X";
        // A fullwidth kana with voicing mark matches the halfwidth kana plus halfwidth voicing
        // mark pair; the following "ｷ" is untouched.
        QTest::newRow("width-kana") << "ガ"
                                    << "X" << false << true << "ｶﾞｷ"
                                    << "Xｷ";
        // Precomposed and decomposed forms match even with both folding flags off.
        QTest::newRow("canonical") << "caf\u00E9"
                                   << "X" << false << false << "cafe\u0301!"
                                   << "X!";
        QTest::newRow("canonical-reverse") << "cafe\u0301"
                                           << "X" << false << false << "caf\u00E9"
                                           << "X";
        // The first "e" carries a combining accent and forms one cluster, so only the final bare
        // "e" is replaced.
        QTest::newRow("no-split-cluster") << "e"
                                          << "X" << false << false << "e\u0301e"
                                          << "e\u0301X";
        // An emoji followed by a skin-tone modifier is one cluster and is not matched by the bare
        // emoji.
        QTest::newRow("no-split-emoji") << "👍"
                                        << "X" << false << false << "👍🏽👍"
                                        << "👍🏽X";
        // An empty search string leaves the name unchanged.
        QTest::newRow("empty-search") << ""
                                      << "X" << false << false << "abc"
                                      << "abc";
        QTest::newRow("delete") << "-"
                                << "" << false << false << "a-b-c"
                                << "abc";
        QTest::newRow("japanese") << "写真"
                                  << "photo" << false << false << "旅行の写真"
                                  << "旅行のphoto";
    }
    void replace()
    {
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(bool, ignoresCase);
        QFETCH(bool, ignoresWidth);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        RuleConfig rule(RuleKind::replaceString);
        rule.replaceStringSearchText = search;
        rule.replaceStringConvertText = replacement;
        rule.replaceStringIgnoresCase = ignoresCase;
        rule.replaceStringIgnoresWidth = ignoresWidth;
        // Every replace row searches the extension as well, so in the "plain" row ".ab" becomes
        // ".X".
        rule.replaceStringIsIncludesExt = true;
        QCOMPARE(transforms::applyReplaceString(rule, { name }), QStringList { expected });
    }

    void replaceKeepsExtension()
    {
        RuleConfig rule(RuleKind::replaceString);
        rule.replaceStringSearchText = "a";
        rule.replaceStringConvertText = "b";
        // With the flag at its default only the stem is searched: "a.a" becomes "b.a".
        QCOMPARE(transforms::applyReplaceString(rule, { "a.a" }), QStringList { "b.a" });
        rule.replaceStringIsIncludesExt = true;
        QCOMPARE(transforms::applyReplaceString(rule, { "a.a" }), QStringList { "b.b" });
    }

    // Each row picks an output type for the repaired characters in the name "㈰-㈳.㈰".
    void garbled_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("expected");
        QTest::newRow("circled") << int(RuleConfig::FixedGarbledConvertType::normal) << "①-⑳.㈰";
        QTest::newRow("one-digit")
            << int(RuleConfig::FixedGarbledConvertType::numDigit_1) << "1-20.㈰";
        QTest::newRow("two-digits")
            << int(RuleConfig::FixedGarbledConvertType::numDigit_2) << "01-20.㈰";
    }
    void garbled()
    {
        QFETCH(int, type);
        QFETCH(QString, expected);
        RuleConfig rule(RuleKind::replaceString);
        rule.replaceStringRenameKind = RuleConfig::ReplaceStringRenameKind::fixedGarbled;
        rule.replaceStringFixedGarbledConvertType = RuleConfig::FixedGarbledConvertType(type);
        rule.replaceStringIsIncludesExt = true; // not read by the repair
        // The character after the dot stays as it is in every row, even though the
        // include-extension flag is set.
        QCOMPARE(transforms::applyReplaceString(rule, { "㈰-㈳.㈰" }), QStringList { expected });
        // A real ㈱ is read as garbled too (kept as the platform does it).
        QCOMPARE(transforms::fixGarbledToCircledNumbers(rule, "㈱").size(), type == 0 ? 1 : 2);
    }

    // Start is a 1-based character position counted from the front, or from the end when trailing
    // is set; count is how many characters to remove going away from that edge, and removeAll
    // removes everything from start onward.
    void deletion_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("trailing");
        QTest::addColumn<bool>("removeAll");
        QTest::addColumn<bool>("includesExt");
        QTest::addColumn<QString>("expected");
        QTest::newRow("leading") << "abcdef" << qint64(1) << qint64(2) << false << false << false
                                 << "cdef";
        // Counting from the end, f is 1 and e is 2, so positions 1 and 2 go: "abcd".
        QTest::newRow("trailing") << "abcdef" << qint64(1) << qint64(2) << true << false << false
                                  << "abcd";
        // Position 2 from the end is "e"; two characters from there remove "e" and "d", giving
        // "abcf".
        QTest::newRow("trailing/2")
            << "abcdef" << qint64(2) << qint64(2) << true << false << false << "abcf";
        // removeAll ignores the count and drops everything from the third character: "ab".
        QTest::newRow("remove-all")
            << "abcdef" << qint64(3) << qint64(1) << false << true << false << "ab";
        // Trailing removeAll drops from the third character from the end ("d") to the front,
        // leaving "ef".
        QTest::newRow("remove-all/trailing")
            << "abcdef" << qint64(3) << qint64(1) << true << true << false << "ef";
        // A start beyond the six-character name changes nothing.
        QTest::newRow("beyond") << "abcdef" << qint64(7) << qint64(1) << false << false << false
                                << "abcdef";
        QTest::newRow("count-0") << "abcdef" << qint64(2) << qint64(0) << false << false << false
                                 << "abcdef";
        // The count is clamped at the end: from "e" only "e" and "f" can go.
        QTest::newRow("count-past-end")
            << "abcdef" << qint64(5) << qint64(9) << false << false << false << "abcd";
        // The largest count does not overflow; from "b", the fifth from the end, everything to the
        // front goes, leaving "cdef".
        QTest::newRow("count-max") << "abcdef" << qint64(5) << std::numeric_limits<qint64>::max()
                                   << true << false << false << "cdef";
        // A start of 0 empties the edited part, while a negative start below leaves the name
        // unchanged.
        QTest::newRow("start-0") << "abc.txt" << qint64(0) << qint64(1) << false << false << false
                                 << ".txt";
        QTest::newRow("start-0/ext")
            << "abc.txt" << qint64(0) << qint64(1) << false << false << true << "";
        // The count of 5 stays inside the stem "abc", removing only "c" and keeping ".txt".
        QTest::newRow("ext-kept") << "abc.txt" << qint64(3) << qint64(5) << false << false << false
                                  << "ab.txt";
        // With the extension included, characters 3 and 4 are "c" and ".", so the result is
        // "abtxt".
        QTest::newRow("ext-included")
            << "abc.txt" << qint64(3) << qint64(2) << false << false << true << "abtxt";
        QTest::newRow("negative-start")
            << "abc.txt" << qint64(-1) << qint64(1) << false << false << false << "abc.txt";
        QTest::newRow("negative-count")
            << "abc.txt" << qint64(1) << qint64(-1) << false << false << false << "abc.txt";
        // "e" plus the combining accent counts as one character, so count 1 removes both.
        QTest::newRow("decomposed")
            << "e\u0301xy" << qint64(1) << qint64(1) << false << false << false << "xy";
        QTest::newRow("emoji/trailing")
            << "ab👍🏽" << qint64(1) << qint64(1) << true << false << false << "ab";
        // Kana and ideographs are one unit per character; the voicing marks
        // join the character before them.
        QTest::newRow("kana/trailing")
            << "写真かきく.jpg" << qint64(2) << qint64(2) << true << false << false << "写真く.jpg";
        // The stem has three units: ｶﾞ, ｷﾞ and ｸ; from the second from the end, two units remove
        // ｷﾞ and ｶﾞ.
        QTest::newRow("halfwidth-voiced/trailing")
            << "ｶﾞｷﾞｸ" << qint64(2) << qint64(2) << true << false << false << "ｸ";
        // Three units; the third from the end is "か" with its combining voicing mark, removed
        // together.
        QTest::newRow("combining-voiced/trailing") << "か\u3099き\u3099く" << qint64(3) << qint64(1)
                                                   << true << false << false << "き\u3099く";
        // The three conjoining jamo form one syllable, the third unit from the end.
        QTest::newRow("hangul/trailing")
            << "\u1100\u1161\u11A8ab" << qint64(3) << qint64(1) << true << false << false << "ab";
        // CR LF counts as one unit, the second from the end, so it is removed whole.
        QTest::newRow("crlf/trailing")
            << "a\r\nb" << qint64(2) << qint64(1) << true << false << true << "ab";
        // Stem units are a, b, 写, ｶﾞ, 👍🏽, c; position 2 from the end is the emoji, and removeAll
        // clears it and everything before it.
        QTest::newRow("mixed/trailing/remove-all") << "ab写ｶﾞ👍🏽c.txt" << qint64(2)
                                                   << qint64(1) << true << true << false << "c.txt";
        // Stem units are ｶﾞ, 写, é (decomposed), x; units 2 and 3 are removed.
        QTest::newRow("mixed/leading")
            << "ｶﾞ写e\u0301x.txt" << qint64(2) << qint64(2) << false << false << false << "ｶﾞx.txt";
    }
    void deletion()
    {
        QFETCH(QString, name);
        QFETCH(qint64, start);
        QFETCH(qint64, count);
        QFETCH(bool, trailing);
        QFETCH(bool, removeAll);
        QFETCH(bool, includesExt);
        QFETCH(QString, expected);
        RuleConfig rule(RuleKind::deleteString);
        rule.deleteStringStartIndex = start;
        rule.deleteStringCharacterNumber = count;
        rule.deleteStringDeletePosition
            = trailing ? HorizontalEdge::trailing : HorizontalEdge::leading;
        rule.deleteStringIsRemoveAllAfterStartIndex = removeAll;
        rule.deleteStringIsIncludesExt = includesExt;
        QCOMPARE(transforms::applyDeleteString(rule, name), expected);
    }

    // Rows select an extension rule kind; reverse chooses uppercase for case conversion, add keeps
    // the original extension when adding a new one.
    void extension_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("newExt");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        using K = RuleConfig::FileExtensionRenameKind;
        QTest::newRow("lower") << int(K::convertCase) << false << false << ""
                               << "A.JPG"
                               << "A.jpg";
        QTest::newRow("upper") << int(K::convertCase) << true << false << ""
                               << "a.jpg"
                               << "a.JPG";
        // Full uppercasing turns "ß" into two letters.
        QTest::newRow("upper-sharp-s") << int(K::convertCase) << true << false << ""
                                       << "a.ß"
                                       << "a.SS";
        QTest::newRow("no-ext") << int(K::convertCase) << true << false << ""
                                << "abc"
                                << "abc";
        // A name whose only dot is at the start is treated as having no extension.
        QTest::newRow("hidden") << int(K::convertCase) << true << false << ""
                                << ".bashrc"
                                << ".bashrc";
        QTest::newRow("change") << int(K::addAndChange) << false << false << ".png"
                                << "a.jpg"
                                << "a.png";
        // With add set the original ".jpg" is kept and ".png" appended after it.
        QTest::newRow("add") << int(K::addAndChange) << false << true << ".png"
                             << "a.jpg"
                             << "a.jpg.png";
        // An empty new extension removes the dot as well.
        QTest::newRow("change-to-nothing") << int(K::addAndChange) << false << false << ""
                                           << "a.jpg"
                                           << "a";
        // Only the last dot-separated part is removed.
        QTest::newRow("remove") << int(K::removeExtension) << false << false << ""
                                << "a.tar.gz"
                                << "a.tar";
    }
    void extension()
    {
        QFETCH(int, kind);
        QFETCH(bool, reverse);
        QFETCH(bool, add);
        QFETCH(QString, newExt);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        RuleConfig rule(RuleKind::fileExtension);
        rule.fileExtensionRenameKind = RuleConfig::FileExtensionRenameKind(kind);
        rule.fileExtensionIsReverse = reverse;
        rule.fileExtensionIsAddOrgExt = add;
        rule.fileExtensionNewExt = newExt;
        QCOMPARE(transforms::applyFileExtension(rule, { name }), QStringList { expected });
    }
};

BRISALO_TEST_MAIN(TestPatternTransforms)
#include "tst_transforms_pattern.moc"
