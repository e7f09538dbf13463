// The CSV file byte for byte in several encodings, the cell texts, the scan
// for characters an encoding cannot hold and the alert text built from it.

#include "export/csvexport.h"
#include "testsupport.h"

#include <QApplication>
#include <QLocale>
#include <QTest>

#include <unicode/timezone.h>

Q_DECLARE_METATYPE(StringEncoding)

namespace {

using Col = CSVExportColumn;

CSVExportRowSnapshot row(const QString &previous, const QString &next = QStringLiteral("x.txt"))
{
    // Dates are fixed at the epoch and the path is built from the previous name, so only the names
    // vary between rows.
    CSVExportRowSnapshot r;
    r.previousName = previous;
    r.newName = next;
    r.creationDate = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    r.modifiedDate = r.creationDate;
    r.addedNum = 1;
    r.path = QStringLiteral("/x/") + previous;
    return r;
}

// The two name columns most of the tests export.
const QList<Col> kNames { Col::previousName, Col::newName };

QStringList characters(const QList<CSVEncodingIssue> &issues)
{
    QStringList out;
    for (const CSVEncodingIssue &issue : issues)
        out.append(issue.character);
    return out;
}

// Issues with fixed fields, for the alert text.
QList<CSVEncodingIssue> issues(int count)
{
    QList<CSVEncodingIssue> out;
    for (int i = 0; i < count; ++i) {
        // Issue i gets code point 0x2460 + i, row text i + 2 and a preview of a followed by that
        // character, which is what alertText rebuilds.
        out.append(CSVEncodingIssue { QUuid::createUuid(), QString(QChar(0x2460 + i)),
            QStringLiteral("%1行目").arg(i + 2), QStringLiteral("変更前"),
            QStringLiteral("a") + QChar(0x2460 + i) });
    }
    return out;
}

} // namespace

class TestCsvExport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Dates in the tests are UTC instants shown in UTC.
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC"));
    }
    // Cases that change the default locale get C back afterwards, so later cases are unaffected.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void fileBytes_data()
    {
        // Every cell is quoted, an embedded quote is doubled, records end in \n, and the optional
        // header holds the column titles. Where the encoding is not UTF-8, the expected bytes are
        // given as hex.
        QTest::addColumn<QList<CSVExportRowSnapshot>>("rows");
        QTest::addColumn<bool>("header");
        QTest::addColumn<StringEncoding>("encoding");
        QTest::addColumn<QByteArray>("expected");

        const QList<CSVExportRowSnapshot> quoted { row(QStringLiteral("a\"b.txt")) };
        QTest::newRow("utf8/header/quote doubled")
            << quoted << true << StringEncoding::utf8
            << QByteArray("\"変更前\",\"変更後\"\n\"a\"\"b.txt\",\"x.txt\"\n");
        QTest::newRow("utf8/no header")
            << quoted << false << StringEncoding::utf8 << QByteArray("\"a\"\"b.txt\",\"x.txt\"\n");
        QTest::newRow("utf8/comma and line break stay in the cell")
            << QList<CSVExportRowSnapshot> { row(QStringLiteral("a,b\nc.txt"), QString()) } << false
            << StringEncoding::utf8 << QByteArray("\"a,b\nc.txt\",\"\"\n");
        QTest::newRow("shift jis/header")
            << QList<CSVExportRowSnapshot> { row(
                   QStringLiteral("名前\"1\".txt"), QStringLiteral("ファイル,2.txt")) }
            << true << StringEncoding::shiftJIS
            << QByteArray::fromHex("2295cf8d58914f222c2295cf8d588ce3220a2296bc914f22223122222e74"
                                   "7874222c22837483408343838b2c322e747874220a");
        // UTF-16 is written little-endian after its byte order mark.
        QTest::newRow("utf16/header")
            << quoted << true << StringEncoding::utf16
            << QByteArray::fromHex("fffe22000959f4664d5222002c0022000959f4668c5f22000a0022006100"
                                   "2200220062002e0074007800740022002c00220078002e00740078007400"
                                   "22000a00");
        QTest::newRow("utf16/no header")
            << quoted << false << StringEncoding::utf16
            << QByteArray::fromHex("fffe220061002200220062002e0074007800740022002c00220078002e00"
                                   "74007800740022000a00");
        QTest::newRow("empty list/header")
            << QList<CSVExportRowSnapshot> {} << true << StringEncoding::utf8
            << QByteArray("\"変更前\",\"変更後\"\n");
        // With no rows and no header the result is empty, with no byte order mark even for UTF-16.
        QTest::newRow("empty list/no header/utf8")
            << QList<CSVExportRowSnapshot> {} << false << StringEncoding::utf8 << QByteArray();
        QTest::newRow("empty list/no header/utf16")
            << QList<CSVExportRowSnapshot> {} << false << StringEncoding::utf16 << QByteArray();
        QTest::newRow("empty list/no header/shift jis")
            << QList<CSVExportRowSnapshot> {} << false << StringEncoding::shiftJIS << QByteArray();
    }
    void fileBytes()
    {
        QFETCH(QList<CSVExportRowSnapshot>, rows);
        QFETCH(bool, header);
        QFETCH(StringEncoding, encoding);
        QFETCH(QByteArray, expected);
        const std::optional<QByteArray> bytes
            = csvexport::buildCSVData(kNames, header, rows, encoding);
        // Every row here is encodable, so a value is expected; nullopt would mean the text could
        // not be encoded.
        QVERIFY(bytes);
        QCOMPARE(*bytes, expected);
    }

    void noColumnsGiveEmptyLines()
    {
        // With no columns, each record is an empty line: two rows give two newlines, and the
        // header adds a third.
        const QList<CSVExportRowSnapshot> rows { row(QStringLiteral("a")),
            row(QStringLiteral("b")) };
        QCOMPARE(
            csvexport::buildCSVData({}, true, rows, StringEncoding::utf8), QByteArray("\n\n\n"));
        QCOMPARE(
            csvexport::buildCSVData({}, false, rows, StringEncoding::utf8), QByteArray("\n\n"));
    }

    void unencodableTextFailsWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<StringEncoding>("encoding");
        // One unencodable character anywhere makes the whole build return nullopt, and symbol does
        // as well even for plain ASCII.
        QTest::newRow("emoji in shift jis") << QStringLiteral("a😀.txt") << StringEncoding::shiftJIS;
        QTest::newRow("kanji in latin1") << QStringLiteral("名.txt") << StringEncoding::isoLatin1;
        QTest::newRow("lone surrogate in utf8")
            << (QStringLiteral("a") + QChar(0xD800) + QStringLiteral(".txt"))
            << StringEncoding::utf8;
        QTest::newRow("unknown encoding") << QStringLiteral("a.txt") << StringEncoding::symbol;
    }
    void unencodableTextFailsWhole()
    {
        QFETCH(QString, name);
        QFETCH(StringEncoding, encoding);
        // The first row encodes fine, yet no partial result is expected.
        const QList<CSVExportRowSnapshot> rows { row(QStringLiteral("ok.txt")), row(name) };
        QVERIFY(!csvexport::buildCSVData(kNames, true, rows, encoding).has_value());
    }

    void cellTexts()
    {
        // In the Japanese locale, created and modified dates show minutes only with an unpadded
        // hour, for example 3:04. The shooting date uses a fixed pattern with milliseconds.
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        CSVExportRowSnapshot r = row(QStringLiteral("a.txt"), QStringLiteral("b.txt"));
        r.creationDate = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 678), Qt::UTC);
        r.modifiedDate = QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59), Qt::UTC);
        r.shootingDate = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 678), Qt::UTC);
        // Numbers are written plainly: a minus sign is kept, and 1234567 gets no grouping
        // separator.
        r.addedNum = -12;
        const QList<Col> all { Col::previousName, Col::newName, Col::createdAt, Col::modifiedAt,
            Col::addedAt, Col::shootingAt, Col::itemPath };
        QCOMPARE(csvexport::buildCSVData(all, false, { r }, StringEncoding::utf8),
            QByteArray("\"a.txt\",\"b.txt\",\"2024/01/02 3:04\",\"2023/12/31 23:59\",\"-12\","
                       "\"2024/01/02 03:04:05.678\",\"/x/a.txt\"\n"));

        // A missing shooting date gives an empty cell, not an error.
        r.shootingDate.reset();
        const csvexport::CellDateFormats dates;
        QCOMPARE(csvexport::cellText(r, Col::shootingAt, dates), QString());
        r.addedNum = 1234567;
        QCOMPARE(csvexport::cellText(r, Col::addedAt, dates), QStringLiteral("1234567"));
    }

    // A locale whose own calendar counts other years still gets Gregorian ones.
    void datesAreGregorianInEveryLocale()
    {
        // The shooting date keeps its fixed Gregorian pattern. The locale-formatted created date
        // is only checked loosely, by the digits in its year.
        QLocale::setDefault(QLocale(QLocale::Thai, QLocale::Thailand));
        CSVExportRowSnapshot r = row(QStringLiteral("a"));
        r.shootingDate = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC);
        r.creationDate = *r.shootingDate;
        const csvexport::CellDateFormats dates;
        QCOMPARE(csvexport::cellText(r, Col::shootingAt, dates),
            QStringLiteral("2024/01/02 03:04:05.000"));
        const QString created = csvexport::cellText(r, Col::createdAt, dates);
        QVERIFY2(created.contains(QStringLiteral("24")) && !created.contains(QStringLiteral("67")),
            qPrintable(created));
    }

    void scanPlacesIssues_data()
    {
        // Records are counted as lines, with the header line first when present. Each unencodable
        // character is reported once per cell however often it repeats, and the preview is the
        // cell text.
        QTest::addColumn<bool>("header");
        QTest::addColumn<QList<CSVExportRowSnapshot>>("rows");
        QTest::addColumn<StringEncoding>("encoding");
        QTest::addColumn<QStringList>("expected"); // character|row|column|preview

        const QList<CSVExportRowSnapshot> emoji { row(QStringLiteral("ok.txt")),
            row(QStringLiteral("a😀b😀😀c😀d😀.txt"), QStringLiteral("😀")) };
        QTest::newRow("header on: second record is line 3, once per cell")
            << true << emoji << StringEncoding::shiftJIS
            << QStringList { QStringLiteral("😀|3行目|変更前|a😀b😀😀c😀d😀.txt"),
                   QStringLiteral("😀|3行目|変更後|😀") };
        QTest::newRow("header off: second record is line 2")
            << false << emoji << StringEncoding::shiftJIS
            << QStringList { QStringLiteral("😀|2行目|変更前|a😀b😀😀c😀d😀.txt"),
                   QStringLiteral("😀|2行目|変更後|😀") };
        // In ASCII the Japanese header titles fail too; they are reported per character under the
        // header row, with the title as the preview.
        QTest::newRow("header titles in ascii")
            << true << QList<CSVExportRowSnapshot> { row(QStringLiteral("x"), QStringLiteral("y")) }
            << StringEncoding::ascii
            << QStringList { QStringLiteral("変|ヘッダー行|変更前|変更前"),
                   QStringLiteral("更|ヘッダー行|変更前|変更前"),
                   QStringLiteral("前|ヘッダー行|変更前|変更前"),
                   QStringLiteral("変|ヘッダー行|変更後|変更後"),
                   QStringLiteral("更|ヘッダー行|変更後|変更後"),
                   QStringLiteral("後|ヘッダー行|変更後|変更後") };
        // The scan works on whole user-perceived characters, so e with its combining accent is
        // reported as one character.
        QTest::newRow("a letter with a combining mark is one character")
            << false
            << QList<CSVExportRowSnapshot> { row(
                   QStringLiteral("cafe\u0301"), QStringLiteral("y")) }
            << StringEncoding::ascii
            << QStringList { QStringLiteral("e\u0301|1行目|変更前|cafe\u0301") };
        // The emoji counts as one character although it takes two UTF-16 units. One character more
        // cuts the preview to 30 and appends 0x2026.
        const QString thirty = QStringLiteral("😀") + QString(29, u'a');
        QTest::newRow("preview of 30 characters is whole")
            << false << QList<CSVExportRowSnapshot> { row(thirty, QStringLiteral("y")) }
            << StringEncoding::shiftJIS
            << QStringList { QStringLiteral("😀|1行目|変更前|") + thirty };
        QTest::newRow("preview of 31 characters is cut")
            << false
            << QList<CSVExportRowSnapshot> { row(
                   thirty + QStringLiteral("b"), QStringLiteral("y")) }
            << StringEncoding::shiftJIS
            << QStringList { QStringLiteral("😀|1行目|変更前|") + thirty + QChar(0x2026) };
        // UTF-8 holds every valid character, so only the lone low surrogate in the second record
        // is reported.
        QTest::newRow("utf8 holds everything but a lone surrogate")
            << false
            << QList<CSVExportRowSnapshot> { row(QStringLiteral("😀名é")),
                   row(QStringLiteral("a") + QChar(0xDC00), QStringLiteral("y")) }
            << StringEncoding::utf8
            << QStringList { QString(QChar(0xDC00)) + QStringLiteral("|2行目|変更前|a")
                   + QChar(0xDC00) };
        // symbol reports nothing here, although the build fails for it.
        QTest::newRow("unknown encoding reports nothing")
            << false << emoji << StringEncoding::symbol << QStringList {};
    }
    void scanPlacesIssues()
    {
        QFETCH(bool, header);
        QFETCH(QList<CSVExportRowSnapshot>, rows);
        QFETCH(StringEncoding, encoding);
        QFETCH(QStringList, expected);
        const QList<CSVEncodingIssue> found
            = csvexport::scanEncodingIssues(kNames, header, rows, encoding);
        QStringList actual;
        QSet<QUuid> ids;
        for (const CSVEncodingIssue &issue : found) {
            actual.append(QStringList {
                issue.character, issue.rowDescription, issue.columnTitle, issue.valuePreview }
                              .join(u'|'));
            ids.insert(issue.id);
        }
        QCOMPARE(actual, expected);
        // Each issue carries its own id, so the set is as large as the list.
        QCOMPARE(ids.size(), found.size());
    }

    void scanStopsAtFifty()
    {
        // 60 distinct emoji in one cell, then more in a later record.
        QString many;
        // The 60 code points from 0x1F600 are all distinct, so each would be its own issue. The
        // scan stops at kIssueLimit within the first record, and the 50th is 0x1F631, so the
        // second record is never reached.
        for (char32_t c = 0x1F600; c < 0x1F600 + 60; ++c)
            many += QString::fromUcs4(&c, 1);
        const QList<CSVExportRowSnapshot> rows { row(many), row(QStringLiteral("🎉")) };
        const QList<CSVEncodingIssue> found
            = csvexport::scanEncodingIssues(kNames, false, rows, StringEncoding::shiftJIS);
        QCOMPARE(found.size(), csvexport::kIssueLimit);
        QCOMPARE(found.last().character, QString::fromUcs4(U"\U0001F631", 1)); // the 50th
        // The 60-emoji cell is longer than the preview limit, so its preview is cut.
        QVERIFY(found.last().valuePreview.endsWith(QChar(0x2026)));
    }

    void scanStopsWhenCancelled()
    {
        const QList<CSVExportRowSnapshot> rows { row(QStringLiteral("😀")) };
        // A flag that is already set makes the scan return nothing; once cleared, the same scan
        // finds the emoji.
        std::atomic_bool cancelled = true;
        QVERIFY(
            csvexport::scanEncodingIssues(kNames, false, rows, StringEncoding::shiftJIS, &cancelled)
                .isEmpty());
        cancelled = false;
        QCOMPARE(characters(csvexport::scanEncodingIssues(
                     kNames, false, rows, StringEncoding::shiftJIS, &cancelled)),
            QStringList { QStringLiteral("😀") });
    }

    void alertText_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("tail");
        // Up to ten issues are listed one per line. Past ten, only the first ten are shown and a
        // tail gives the rest; for example, 12 gives ten lines and ほか 2 件.
        QTest::newRow("three") << 3 << 3 << QString();
        QTest::newRow("ten: no tail") << 10 << 10 << QString();
        QTest::newRow("twelve: ten lines and a tail") << 12 << 10 << QStringLiteral("\nほか 2 件");
    }
    void alertText()
    {
        QFETCH(int, count);
        QFETCH(int, lines);
        QFETCH(QString, tail);
        const QList<CSVEncodingIssue> list = issues(count);
        QString expected
            = QStringLiteral("Shift_JISで保存できない文字があります。\n"
                             "UTF-8など別のテキストエンコーディングを選択してください。\n\n");
        QStringList expectedLines;
        // Each line quotes the character, then its row text, then the column title with the
        // preview in full-width brackets.
        for (int i = 0; i < lines; ++i) {
            const QString c(QChar(0x2460 + i));
            expectedLines.append(
                QStringLiteral("「%1」: %2行目 / 変更前（a%1）").arg(c).arg(i + 2));
        }
        expected += expectedLines.join(u'\n') + tail;
        QCOMPARE(csvexport::encodingIssueAlertMessage(
                     TextEncodingPreference::specific(StringEncoding::shiftJIS), list),
            expected);
    }

    void alertTextNamesTheResolvedEncoding()
    {
        // automatic is named UTF-8 in the text, and isoLatin1 is named Latin1.
        const QString automatic
            = csvexport::encodingIssueAlertMessage(TextEncodingPreference::automatic(), issues(1));
        QVERIFY(automatic.startsWith(QStringLiteral("UTF-8で保存できない文字があります。")));
        const QString latin = csvexport::encodingIssueAlertMessage(
            TextEncodingPreference::specific(StringEncoding::isoLatin1), issues(1));
        QVERIFY(latin.startsWith(QStringLiteral("Latin1で")));
    }
};

BRISALO_WIDGET_TEST_MAIN(TestCsvExport)
#include "tst_csvexport.moc"
