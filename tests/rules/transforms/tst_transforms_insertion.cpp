/*
 * Tests the transforms that insert or replace text in a name: grapheme-aware insertion by
 * nameparts::insertAt, add-string with its extension and separator options, sequence numbers and
 * their text, the parent folder name, and dates. Every item comes from inFolder, which has a fixed
 * UTC date, so expected strings are exact. initTestCase pins the ICU default zone to UTC and the
 * Qt locale to en_US. Slots that change either restore them with a scope guard. The date slots
 * also check that DateTextFormat gives the same text as ICU's SimpleDateFormat and that dates stay
 * Gregorian in every locale.
 */
#include "rules/gregoriandates.h"
#include "rules/sharedhelpers.h"
#include "rules/text.h"
#include "rules/transforms/nameparts.h"
#include "rules/transforms/transformsinsertion.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QLocale>

#include <QRandomGenerator>

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace {

TransformItemFacts inFolder(const QString &folder)
{
    // The second date is one day later; the metaData slot reads it as the modified date. No
    // shooting date is set.
    const QDateTime date(QDate(2024, 3, 5), QTime(7, 8, 9), Qt::UTC);
    return TransformItemFacts { folder, date, date.addDays(1), std::nullopt };
}

QList<TransformItemFacts> itemsFor(qsizetype n)
{
    // Every item shares the same folder and dates.
    return QList<TransformItemFacts>(n, inFolder("/home/u/Photos"));
}

} // namespace

class TestInsertionTransforms : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Dates print in UTC and with English digits, whoever runs the test.
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void insertion_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<qint64>("index");
        QTest::addColumn<bool>("trailing");
        QTest::addColumn<QString>("expected");
        // Counting starts at 1 from the chosen edge. Leading 3 puts X before the third character,
        // and trailing 3 puts it after the third character from the end.
        QTest::newRow("leading/1") << "photo" << qint64(1) << false << "Xphoto";
        QTest::newRow("trailing/1") << "photo" << qint64(1) << true << "photoX";
        QTest::newRow("trailing/3") << "photo" << qint64(3) << true << "phoXto";
        QTest::newRow("leading/3") << "photo" << qint64(3) << false << "phXoto";
        // Index 0 acts like 1, and a negative index clamps the same way.
        QTest::newRow("leading/0") << "photo" << qint64(0) << false << "Xphoto";
        QTest::newRow("trailing/negative") << "photo" << qint64(-7) << true << "photoX";
        // An index past the end clamps to the far edge: the end for leading, the start for
        // trailing.
        QTest::newRow("leading/beyond") << "photo" << qint64(99) << false << "photoX";
        QTest::newRow("trailing/beyond") << "photo" << qint64(99) << true << "Xphoto";
        // The extreme 64-bit values must clamp without overflow.
        QTest::newRow("leading/min")
            << "photo" << std::numeric_limits<qint64>::min() << false << "Xphoto";
        QTest::newRow("leading/max")
            << "photo" << std::numeric_limits<qint64>::max() << false << "photoX";
        QTest::newRow("decomposed/after") << "cafe\u0301s" << qint64(5) << false << "cafe\u0301Xs";
        QTest::newRow("decomposed/before-from-end")
            << "cafe\u0301" << qint64(2) << true << "cafXe\u0301";
        // The thumbs-up and its skin-tone modifier form one cluster, so index 3 lands after it.
        QTest::newRow("emoji-modifier") << "a👍🏽b" << qint64(3) << false << "a👍🏽Xb";
        QTest::newRow("emoji-modifier/trailing")
            << "a👍🏽" << qint64(2) << true << "aX👍🏽";
        // A half-width kana and its voiced mark count as one position, and so does CRLF below.
        QTest::newRow("halfwidth-voiced") << "ｶﾞｷ" << qint64(2) << false << "ｶﾞXｷ";
        QTest::newRow("crlf") << "a\r\nb" << qint64(3) << false << "a\r\nXb";
        // In an empty base, any index inserts the text alone.
        QTest::newRow("empty") << "" << qint64(4) << true << "X";
    }
    void insertion()
    {
        QFETCH(QString, base);
        QFETCH(qint64, index);
        QFETCH(bool, trailing);
        QFETCH(QString, expected);
        QCOMPARE(nameparts::insertAt(base, "X", index,
                     trailing ? HorizontalEdge::trailing : HorizontalEdge::leading),
            expected);
    }

    void addString_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("newExt");
        QTest::addColumn<QString>("expected");
        // The text goes at the leading edge by default, and the original extension is kept.
        QTest::newRow("keep") << "photo.jpg" << true << false << ""
                              << "Xphoto.jpg";
        // A dotfile has no extension; while keep is on, the new extension is not used.
        QTest::newRow("hidden-file") << ".bashrc" << true << false << ".txt"
                                     << "X.bashrc";
        QTest::newRow("add") << "a.md" << false << true << ".txt"
                             << "Xa.md.txt";
        // When there is no original extension to keep, add gives just the new one.
        QTest::newRow("add/no-ext") << "a" << false << true << ".txt"
                                    << "Xa.txt";
        // With keep and add both off, the new extension replaces the old one, and an empty one
        // drops it.
        QTest::newRow("new-alone") << "a.md" << false << false << ".txt"
                                   << "Xa.txt";
        QTest::newRow("drop") << "a.md" << false << false << ""
                              << "Xa";
        // The new extension is appended verbatim; no dot is added.
        QTest::newRow("no-dot-added") << "a.md" << false << false << "txt"
                                      << "Xatxt";
        QTest::newRow("two-dots") << "archive.tar.gz" << true << false << ""
                                  << "Xarchive.tar.gz";
        QTest::newRow("slash-in-name") << "a.b/c" << true << false << ""
                                       << "Xa.b/c";
    }
    void addString()
    {
        QFETCH(QString, name);
        QFETCH(bool, keep);
        QFETCH(bool, add);
        QFETCH(QString, newExt);
        QFETCH(QString, expected);
        RuleConfig rule(RuleKind::addString);
        rule.addStringAddingText = "X";
        rule.addStringIsKeepOrgExt = keep;
        rule.addStringIsAddOrgExt = add;
        rule.addStringNewExt = newExt;
        QCOMPARE(transforms::applyAddString(rule, { name }), QStringList { expected });
    }

    void addStringSeparators()
    {
        RuleConfig rule(RuleKind::addString);
        rule.addStringAddingText = "X";
        rule.addStringPrefixSeparatorTextOfAddString = "[";
        rule.addStringSuffixSeparatorTextOfAddString = "]";
        rule.addStringInsertPosition = HorizontalEdge::trailing;
        // Separator texts are set but ignored until isUseSeparatorText is on; then they wrap the
        // added text.
        QCOMPARE(transforms::applyAddString(rule, { "a.txt" }), QStringList { "aX.txt" });
        rule.addStringIsUseSeparatorText = true;
        QCOMPARE(transforms::applyAddString(rule, { "a.txt" }), QStringList { "a[X].txt" });
        QCOMPARE(transforms::applyAddString(rule, {}), QStringList {});
    }

    void sequences()
    {
        RuleConfig rule(RuleKind::sequences);
        const QStringList names { "a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg" };
        // Defaults are start 1, step 1 and a width of 3, with the number put before the base.
        QCOMPARE(transforms::applySequences(rule, names, itemsFor(5)),
            (QStringList { "001a.jpg", "002b.jpg", "003c.jpg", "004d.jpg", "005e.jpg" }));
        // Names without an item are dropped.
        QCOMPARE(transforms::applySequences(rule, names, itemsFor(2)),
            (QStringList { "001a.jpg", "002b.jpg" }));
        QCOMPARE(transforms::applySequences(rule, {}, itemsFor(2)), QStringList {});

        // The number replaces the whole base. The prefix and suffix texts go outside the
        // separators, and the new extension replaces the old one.
        rule.sequencesIsIncludesReNewNaming = true;
        rule.sequencesIsUseAddText = true;
        rule.sequencesPrefixTextOfSequenceNumber = "P";
        rule.sequencesSuffixTextOfSequenceNumber = "S";
        rule.sequencesIsUseSeparatorText = true;
        rule.sequencesPrefixSeparatorTextOfSequenceNumber = "(";
        rule.sequencesSuffixSeparatorTextOfSequenceNumber = ")";
        rule.sequencesStartSequenceNumber = 10;
        rule.sequencesIncrementalNumber = -5;
        rule.sequencesIsKeepOrgExt = false;
        rule.sequencesNewExt = ".png";
        // Stepping by -5 from 10 crosses zero. The minus sign counts toward the width of 3, giving
        // "-05".
        QCOMPARE(transforms::applySequences(rule, names.mid(0, 4), itemsFor(4)),
            (QStringList { "P(010)S.png", "P(005)S.png", "P(000)S.png", "P(-05)S.png" }));
    }

    void numberText_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<qint64>("padding");
        QTest::addColumn<QString>("expected");
        // Padding is a minimum width that includes the sign; a wider number is never cut.
        QTest::newRow("padded") << qint64(7) << qint64(3) << "007";
        QTest::newRow("wider") << qint64(1000) << qint64(1) << "1000";
        QTest::newRow("sign-counts") << qint64(-5) << qint64(3) << "-05";
        QTest::newRow("zero-padding") << qint64(7) << qint64(0) << "7";
        // A negative padding pads with spaces on the right, up to its absolute value.
        QTest::newRow("negative-padding-left-aligns") << qint64(7) << qint64(-3) << "7  ";
        QTest::newRow("64-bit") << qint64(12345678901234LL) << qint64(3) << "12345678901234";
        // The width is capped, so the result here is 255 characters: 254 zeros and the digit.
        QTest::newRow("absurd-padding")
            << qint64(1) << qint64(1000000000) << QString(254, u'0') + "1";
    }
    void numberText()
    {
        QFETCH(qint64, number);
        QFETCH(qint64, padding);
        QFETCH(QString, expected);
        QCOMPARE(transforms::sequenceNumberText(number, padding), expected);
    }

    void sequencesPerFolder()
    {
        RuleConfig rule(RuleKind::sequences);
        // Each parent folder has its own counter. /A gets 1 and then 2, while /B starts again at
        // 1.
        rule.sequencesIsStartedPerFolder = true;
        rule.sequencesPaddingNumber = 1;
        rule.sequencesIsIncludesReNewNaming = true;
        const QList<TransformItemFacts> items { inFolder("/A"), inFolder("/B"), inFolder("/A") };
        QCOMPARE(transforms::applySequences(rule, { "x", "y", "z" }, items),
            (QStringList { "1", "1", "2" }));
    }

    void sequencesDoNotOverflow()
    {
        RuleConfig rule(RuleKind::sequences);
        rule.sequencesIsIncludesReNewNaming = true;
        // max-1 plus a step of max would overflow. The number instead stops at the maximum and
        // stays there.
        rule.sequencesStartSequenceNumber = std::numeric_limits<qint64>::max() - 1;
        rule.sequencesIncrementalNumber = std::numeric_limits<qint64>::max();
        const QStringList out = transforms::applySequences(rule, { "a", "b", "c" }, itemsFor(3));
        QCOMPARE(out,
            (QStringList { "9223372036854775806", "9223372036854775807", "9223372036854775807" }));
    }

    void parentFolderName_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("expected");
        // The parent folder name goes before the base, and the suffix separator follows it.
        QTest::newRow("plain") << "/home/u/Photos"
                               << "Photos_a.jpg";
        // A trailing slash is ignored when taking the last path component.
        QTest::newRow("trailing-slash") << "/home/u/Photos/"
                                        << "Photos_a.jpg";
        // A colon in the folder name is shown as a slash.
        QTest::newRow("colon-shown-as-slash") << "/home/u/2024:03"
                                              << "2024/03_a.jpg";
        // The root folder gives "/" itself as the name.
        QTest::newRow("root") << "/"
                              << "/_a.jpg";
    }
    void parentFolderName()
    {
        QFETCH(QString, parent);
        QFETCH(QString, expected);
        RuleConfig rule(RuleKind::parentFolderName);
        rule.parentFolderNameIsUseSeparatorText = true;
        rule.parentFolderNameSuffixSeparatorTextOfParentFolderName = "_";
        QCOMPARE(
            transforms::applyParentFolderName(rule, { "a.jpg", "dropped" }, { inFolder(parent) }),
            QStringList { expected });
    }

    void dateText_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("default") << "yyyy-MM-dd HH_mm_ss"
                                 << "2024-03-05 07_08_09";
        // Text inside double quotes is copied as it is, pattern letters included.
        QTest::newRow("quoted-text") << "yyyy\"年\"M\"月\"d\"日\""
                                     << "2024年3月5日";
        QTest::newRow("quoted-pattern-letters") << "yyyy\" yyyy \"MM"
                                                << "2024 yyyy 03";
        // After an unpaired double quote, the rest is literal text.
        QTest::newRow("unpaired-quote") << "yyyy\"-MM"
                                        << "2024-MM";
        QTest::newRow("only-quoted") << "\"abc\""
                                     << "abc";
        // Single quotes work as in ICU patterns, so 'y' prints a literal y.
        QTest::newRow("single-quotes") << "yyyy'y'MM"
                                       << "2024y03";
        QTest::newRow("empty") << ""
                               << "";
        // In en_US, the short weekday name of this date is "Tue".
        QTest::newRow("weekday") << "EEE"
                                 << "Tue";
    }
    void dateText()
    {
        QFETCH(QString, format);
        QFETCH(QString, expected);
        const QDateTime date(QDate(2024, 3, 5), QTime(7, 8, 9), Qt::UTC);
        QCOMPARE(transforms::dateText(date, format), expected);
        // With no date, the text is empty whatever the format.
        QCOMPARE(transforms::dateText(std::nullopt, format), QString());
    }

    void distantPast()
    {
        // distantPast prints as the first day of year 1 AD at midnight.
        QCOMPARE(transforms::dateText(::distantPast(), "yyyy-MM-dd HH:mm:ss G"),
            QStringLiteral("0001-01-01 00:00:00 AD"));
    }

    // The numeric patterns are formatted without ICU's formatter; they must
    // agree with it, across daylight saving changes and calendar edges.
    void dateTextAgreesWithIcu_data()
    {
        // The zones add daylight saving changes and a non-whole-hour offset; the locales add
        // Buddhist-calendar and Arabic-digit defaults.
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("locale");
        QTest::newRow("berlin/en") << "Europe/Berlin"
                                   << "en_US";
        QTest::newRow("new-york/ja") << "America/New_York"
                                     << "ja_JP";
        QTest::newRow("kolkata/de") << "Asia/Kolkata"
                                    << "de_DE";
        QTest::newRow("utc/th-buddhist") << "UTC"
                                         << "th_TH";
        QTest::newRow("utc/ar-digits") << "UTC"
                                       << "ar_EG";
    }
    void dateTextAgreesWithIcu()
    {
        QFETCH(QString, zone);
        QFETCH(QString, locale);
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(text::toIcu(zone)));
        QLocale::setDefault(QLocale(locale));
        // The guard restores UTC and en_US even when a QCOMPARE leaves the slot early.
        const auto restore = qScopeGuard([] {
            icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC"));
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        });
        // The patterns cover a doubled single quote as a literal quote, quoted text, a five-digit
        // year, a month name and digits without padding.
        const QStringList patterns { "yyyy-MM-dd HH_mm_ss", "y/M/d H:m:s", "yy''MM'at'dd", "yyyyy",
            "MMM d", "yyyy 'q''t' HH" };
        QRandomGenerator rng(7);
        // Fixed instants plus 300 drawn from a fixed range with seed 7, so every run checks the
        // same instants.
        QList<qint64> instants { -62135769600000LL, -12219292800000LL, -11676096000000LL,
            253402300799000LL, 0, 1711846800000LL, 1729990800000LL };
        for (int i = 0; i < 300; ++i)
            instants.append(qint64(rng.bounded(4102444800.0) * 1000) - 631152000000LL);
        // The reference is forced to the Gregorian calendar, because the locale's own calendar
        // would otherwise change the year.
        const icu::Locale icuLocale((locale + "@calendar=gregorian").toLatin1().constData());
        for (const QString &pattern : patterns) {
            UErrorCode status = U_ZERO_ERROR;
            // Each pattern builds one ICU reference and one DateTextFormat, and both are reused
            // for every instant.
            icu::SimpleDateFormat reference(text::toIcu(pattern), icuLocale, status);
            QVERIFY(U_SUCCESS(status));
            const transforms::DateTextFormat format(pattern);
            for (qint64 ms : instants) {
                icu::UnicodeString expected;
                reference.format(UDate(ms), expected);
                // Both sides format the same instant; ICU applies the default zone set above, and
                // DateTextFormat must do the same.
                QCOMPARE(format.text(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)),
                    text::fromIcu(expected));
            }
        }
    }

    // Whatever calendar the user's locale prefers, dates are Gregorian; the
    // locale still chooses digits and names.
    void gregorianInEveryLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("thai-buddhist") << "th_TH";
        QTest::newRow("saudi-hijri") << "ar_SA";
        QTest::newRow("iran-persian") << "fa_IR";
        QTest::newRow("japan") << "ja_JP";
    }
    void gregorianInEveryLocale()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard(
            [] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
        // Digits of any script as ASCII; direction marks dropped.
        const auto asAscii = [](const QString &s) {
            QString out;
            for (QChar c : s) {
                // digitValue gives 0 to 9 for a digit of any script, so Arabic or Persian digits
                // compare as ASCII.
                if (c.digitValue() >= 0)
                    out.append(QChar(u'0' + c.digitValue()));
                else if (c == u'-' || c == u' ')
                    out.append(c);
            }
            return out;
        };
        // Renewing replaces the base with the date. The default date type picks the first date of
        // inFolder, 2024-03-05.
        RuleConfig rule(RuleKind::metaData);
        rule.metaDataItemNameFormat = "yyyy-MM-dd";
        rule.metaDataIsIncludesReNewNaming = true;
        const QStringList names = transforms::applyMetaData(rule, { "a" }, { inFolder("/a") });
        QCOMPARE(names.size(), 1);
        QCOMPARE(asAscii(names.first()), QStringLiteral("2024-03-05"));

        const QDateTime date(QDate(2024, 3, 5), QTime(7, 8, 9), Qt::UTC);
        QCOMPARE(asAscii(gregorian::formatDate(date, "yyyy-MM-dd")), QStringLiteral("2024-03-05"));
        // The long date style must hold the Gregorian year 2024; on failure, the raw text is
        // printed.
        QVERIFY2(
            asAscii(gregorian::formatDate(date, icu::DateFormat::kLong, icu::DateFormat::kNone))
                .contains("2024"),
            qPrintable(
                gregorian::formatDate(date, icu::DateFormat::kLong, icu::DateFormat::kNone)));
    }

    void metaData()
    {
        RuleConfig rule(RuleKind::metaData);
        rule.metaDataItemNameFormat = "yyyyMMdd";
        rule.metaDataInsertPosition = HorizontalEdge::trailing;
        rule.metaDataIsUseSeparatorText = true;
        rule.metaDataPrefixSeparatorTextOfDateString = "_";
        const QList<TransformItemFacts> items { inFolder("/a") };
        // The default date type uses the first date of the item, and modified uses the second, one
        // day later.
        QCOMPARE(
            transforms::applyMetaData(rule, { "a.jpg" }, items), QStringList { "a_20240305.jpg" });
        rule.metaDataDateType = RuleConfig::MetaDataDateType::modified;
        QCOMPARE(
            transforms::applyMetaData(rule, { "a.jpg" }, items), QStringList { "a_20240306.jpg" });

        // No shooting date: the date text is empty, the frame is still placed.
        rule.metaDataDateType = RuleConfig::MetaDataDateType::shooting;
        QCOMPARE(transforms::applyMetaData(rule, { "a.jpg" }, items), QStringList { "a_.jpg" });
        // With no shooting date and the base replaced, only the extension is left.
        rule.metaDataIsUseSeparatorText = false;
        rule.metaDataIsIncludesReNewNaming = true;
        QCOMPARE(transforms::applyMetaData(rule, { "a.jpg" }, items), QStringList { ".jpg" });
        TransformItemFacts shot = items.first();
        // Once a shooting date is set, it fills the date text.
        shot.shootingDate = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
        QCOMPARE(
            transforms::applyMetaData(rule, { "a.jpg" }, { shot }), QStringList { "20010203.jpg" });
    }
};

BRISALO_TEST_MAIN(TestInsertionTransforms)
#include "tst_transforms_insertion.moc"
