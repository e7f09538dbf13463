/*
 * Tests how text and CSV files are read from disk and how HTML is turned into plain text. Each
 * data-driven case writes its bytes into a file in a fresh testsupport::TempDir. It then calls
 * readTextFile or readCSVFile, passing either a chosen encoding or std::nullopt to ask for
 * detection. It checks either the decoded value or the FileReadError kind, path, encoding and byte
 * offset. Other slots cover missing files, directories, pipes and the kMaxTextFileBytes limit, and
 * plainTextFromHTML on tags, references, hidden elements and very deep nesting.
 */
#include "rules/textio/htmltext.h"
#include "rules/textio/textencoding.h"
#include "rules/textio/textfilereader.h"
#include "testsupport.h"

#include <QCoreApplication>

#include <sys/stat.h>
#include <unistd.h>

// QTest columns and QFETCH need these metatypes so that rows can carry optional encodings, error
// kinds and tables; an empty optional means detect, no error, or no table.
Q_DECLARE_METATYPE(std::optional<StringEncoding>)
Q_DECLARE_METATYPE(std::optional<FileReadError::Kind>)
Q_DECLARE_METATYPE(std::optional<CSVTable>)

namespace {

// The optional result of encode is unwrapped without a check, so each caller relies on encode
// succeeding for its text.
QByteArray shiftJis(const QString &text)
{
    return *textencoding::encode(text, StringEncoding::shiftJIS);
}

} // namespace

class TestTextFileReader : public QObject {
    Q_OBJECT
private slots:
    void readText_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<std::optional<StringEncoding>>("encoding");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<std::optional<FileReadError::Kind>>("error");

        // An empty encoding asks the reader to detect one, and an empty error kind means the read
        // must succeed.
        const std::optional<StringEncoding> detect;
        const std::optional<FileReadError::Kind> ok;
        const auto in = [](StringEncoding e) { return std::optional<StringEncoding>(e); };
        const auto fails
            = [](FileReadError::Kind k) { return std::optional<FileReadError::Kind>(k); };
        const QByteArray rtf = "{\\rtf1\\ansi\\uc0\\u20889 \\u30495 \\u9312 .jpg\\par b.jpg}";

        QTest::newRow("text/utf8-detected")
            << "names.txt" << QString("一\r\n二\n").toUtf8() << detect << "一\r\n二\n"
            << ok;
        QTest::newRow("text/shift-jis-chosen") << "names.txt" << shiftJis("写真①.jpg")
                                               << in(StringEncoding::shiftJIS) << "写真①.jpg" << ok;
        QTest::newRow("text/shift-jis-detected") << "names.txt" << shiftJis("写真①.jpg\n旅行.jpg")
                                                 << detect << "写真①.jpg\n旅行.jpg" << ok;
        // A UTF-8 byte order mark is dropped rather than returned as a character.
        QTest::newRow("text/bom-stripped") << "names.txt" << QByteArray("\xEF\xBB\xBFname")
                                           << in(StringEncoding::utf8) << "name" << ok;
        // Invalid bytes fail the read whether UTF-8 is chosen or detected; the expected-text
        // column is then unused.
        QTest::newRow("text/invalid-utf8-chosen")
            << "names.txt" << QByteArray("ok\xC3\x28") << in(StringEncoding::utf8) << ""
            << fails(FileReadError::Kind::undecodable);
        QTest::newRow("text/invalid-utf8-detected")
            << "names.txt" << QByteArray("ok\xC3\x28") << detect << ""
            << fails(FileReadError::Kind::undecodable);
        QTest::newRow("text/unsupported-encoding")
            << "names.txt" << QByteArray("a") << in(StringEncoding::nextstep) << ""
            << fails(FileReadError::Kind::unsupportedEncoding);
        // readTextFile neither strips markup nor parses CSV; plainTextFromHTML and readCSVFile do
        // that separately.
        QTest::newRow("text/html-is-raw-text")
            << "page.html" << QByteArray("<p>a</p>") << detect << "<p>a</p>" << ok;
        QTest::newRow("text/csv-is-raw-text")
            << "list.csv" << QByteArray("a,b\n") << detect << "a,b\n"
            << ok;
        QTest::newRow("text/empty-file") << "empty.txt" << QByteArray() << detect << "" << ok;
        QTest::newRow("rtf/plain-text")
            << "doc.rtf" << rtf << in(StringEncoding::ascii) << "写真①.jpg\nb.jpg" << ok;
        // An .rtf file whose bytes are not RTF fails with notRtf instead of being read as plain
        // text.
        QTest::newRow("rtf/not-a-document") << "doc.rtf" << QByteArray("hello") << detect << ""
                                            << fails(FileReadError::Kind::notRtf);
        // Images give empty text and success, so a caller sees no names and no error.
        QTest::newRow("other/image-gives-empty-text")
            << "photo.jpg" << QByteArray("\xFF\xD8\xFF\xE0name") << detect << "" << ok;
        // Image types the type database files under plain text are images all
        // the same; markup and data files that are not images stay text.
        QTest::newRow("other/svg-gives-empty-text")
            << "drawing.svg" << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>") << detect
            << "" << ok;
        QTest::newRow("other/eps-gives-empty-text")
            << "figure.eps" << QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n") << detect << "" << ok;
        QTest::newRow("other/ps-gives-empty-text")
            << "page.ps" << QByteArray("%!PS-Adobe-3.0\n") << detect << "" << ok;
        QTest::newRow("text/xml-is-text")
            << "list.xml" << QByteArray("<a>b</a>") << detect << "<a>b</a>" << ok;
        QTest::newRow("text/json-is-text")
            << "list.json" << QByteArray("[\"a\"]") << detect << "[\"a\"]" << ok;
        // Without an extension the file is not treated as text, so readable content still gives
        // empty text.
        QTest::newRow("other/no-extension-gives-empty-text")
            << "names" << QByteArray("text") << detect << "" << ok;
    }
    // On failure the error must name the same path and carry a non-empty message; on success only
    // the value is compared.
    void readText()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, contents);
        QFETCH(std::optional<StringEncoding>, encoding);
        QFETCH(QString, expected);
        QFETCH(std::optional<FileReadError::Kind>, error);

        testsupport::TempDir dir;
        const QString path = dir.makeFile(fileName, contents);
        const FileReadResult<QString> result = readTextFile(path, encoding);
        QCOMPARE(result.ok(), !error.has_value());
        if (error) {
            QCOMPARE(result.error->kind, *error);
            QCOMPARE(result.error->path, path);
            QVERIFY(!result.error->message().isEmpty());
        } else {
            QCOMPARE(result.value, expected);
        }
    }

    // On success the reader reports the encoding it detected; on failure it reports the encoding
    // it tried and the offset of the first byte it could not decode.
    void readTextReportsEncoding()
    {
        testsupport::TempDir dir;
        const QString path = dir.makeFile("a.txt", shiftJis("写真①.jpg"));
        QCOMPARE(readTextFile(path, std::nullopt).encoding,
            std::optional<StringEncoding>(StringEncoding::shiftJIS));

        const QString bad = dir.makeFile("b.txt", QByteArray("abc\xFF"));
        const FileReadResult<QString> result = readTextFile(bad, std::nullopt);
        QVERIFY(!result.ok());
        QCOMPARE(result.error->encoding, std::optional<StringEncoding>(StringEncoding::utf8));
        // a, b and c are bytes 0 to 2, so the bad byte is at offset 3.
        QCOMPARE(result.error->byteOffset, qint64(3));
    }

    // readTextFile and readCSVFile report the same error kinds for files they cannot read as
    // ordinary files.
    void unreadableFiles()
    {
        testsupport::TempDir dir;
        const QString missing = dir.filePath("missing.txt");
        QCOMPARE(readTextFile(missing, std::nullopt).error->kind, FileReadError::Kind::unreadable);
        QCOMPARE(readCSVFile(missing, std::nullopt).error->kind, FileReadError::Kind::unreadable);

        // A directory named like a text file is still refused as notRegularFile, so the extension
        // alone does not decide.
        const QString folder = dir.makeDir("folder.txt");
        QCOMPARE(
            readTextFile(folder, std::nullopt).error->kind, FileReadError::Kind::notRegularFile);

        // A pipe would block a plain open and read for ever.
        const QString fifo = dir.filePath("pipe.csv");
        // mkfifo returns 0 on success; without the pipe the check below would mean nothing.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QCOMPARE(readCSVFile(fifo, std::nullopt).error->kind, FileReadError::Kind::notRegularFile);
    }

    void largeFiles()
    {
        testsupport::TempDir dir;
        // 50 MB of names is read whole.
        const QByteArray line = "0123456789abcdefghijklmnopqrstuvwxyz.jpg\n"; // 41 bytes
        QByteArray big;
        big.reserve(50 * 1000 * 1000 + line.size());
        // Whole 41-byte lines are appended until there are at least 50,000,000 bytes: 1,219,513
        // lines, or 50,000,033 bytes, which the reserve above covers in one allocation.
        while (big.size() < 50 * 1000 * 1000)
            big += line;
        const QString path = dir.makeFile("big.txt", big);
        const FileReadResult<QString> result = readTextFile(path, std::nullopt);
        QVERIFY(result.ok());
        // Every byte is ASCII, so each becomes one QChar and the lengths match.
        QCOMPARE(result.value.size(), big.size());

        // Past the limit it is refused before anything is read (a sparse file).
        const QString huge = dir.makeFile("huge.csv");
        // truncate grows the empty file to one byte past kMaxTextFileBytes without writing data,
        // so only the size check can reject it.
        QVERIFY(::truncate(QFile::encodeName(huge).constData(), kMaxTextFileBytes + 1) == 0);
        QCOMPARE(readCSVFile(huge, std::nullopt).error->kind, FileReadError::Kind::tooLarge);
    }

    void readCsv_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<std::optional<StringEncoding>>("encoding");
        QTest::addColumn<std::optional<CSVTable>>("expected");

        const std::optional<StringEncoding> detect;
        // One quoted field holds a comma, another holds doubled quotes that become single ones,
        // and the blank line between records yields no row, as the three expected rows show.
        const QString csv = QStringLiteral(
            "旧,新\r\n\"写真①, 旅行.jpg\",\"名前 \"\"A\"\".jpg\"\r\n\r\nb.jpg,c.jpg\r\n");
        const std::optional<CSVTable> rows = CSVTable { { "旧", "新" },
            { "写真①, 旅行.jpg", "名前 \"A\".jpg" }, { "b.jpg", "c.jpg" } };
        QTest::newRow("utf8-detected") << csv.toUtf8() << detect << rows;
        // The same table must come back from UTF-8, Shift JIS and UTF-16 bytes alike.
        QTest::newRow("shift-jis-detected") << shiftJis(csv) << detect << rows;
        QTest::newRow("shift-jis-chosen")
            << shiftJis(csv) << std::optional<StringEncoding>(StringEncoding::shiftJIS) << rows;
        QTest::newRow("utf16-with-bom")
            << *textencoding::encode(csv, StringEncoding::unicode) << detect << rows;
        // printf 'ｱｲｳ.txt,ｴｵ.txt\n' | iconv -f UTF-8 -t EUC-JP: half-width katakana in
        // EUC-JP, whose bytes read as Shift JIS too ("竺軸宍.txt,雫七.txt").
        QTest::newRow("euc-jp-halfwidth-katakana-detected")
            << QByteArray("\x8e\xb1\x8e\xb2\x8e\xb3.txt,\x8e\xb4\x8e\xb5.txt\n") << detect
            << std::optional<CSVTable>(CSVTable { { "ｱｲｳ.txt", "ｴｵ.txt" } });
        // A file with no content, or only blank lines, gives no table at all rather than an empty
        // one.
        QTest::newRow("empty-file-no-rows") << QByteArray() << detect << std::optional<CSVTable>();
        QTest::newRow("million-empty-lines")
            << QByteArray(1000000, '\n') << detect << std::optional<CSVTable>();
    }
    void readCsv()
    {
        QFETCH(QByteArray, contents);
        QFETCH(std::optional<StringEncoding>, encoding);
        QFETCH(std::optional<CSVTable>, expected);

        testsupport::TempDir dir;
        const FileReadResult<std::optional<CSVTable>> result
            = readCSVFile(dir.makeFile("table.csv", contents), encoding);
        QVERIFY(result.ok());
        QCOMPARE(result.value, expected);
    }

    // The first line's four bytes, a, comma, b and newline, come before the bad byte, so its
    // offset is 4.
    void readCsvUndecodable()
    {
        testsupport::TempDir dir;
        const QString path = dir.makeFile("t.csv", QByteArray("a,b\n\xC3\x28,c\n"));
        const auto result = readCSVFile(path, std::nullopt);
        QVERIFY(!result.ok());
        QCOMPARE(result.error->kind, FileReadError::Kind::undecodable);
        QCOMPARE(result.error->byteOffset, qint64(4));
    }

    void html_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain-text-unchanged") << "a.jpg"
                                              << "a.jpg";
        QTest::newRow("paragraphs") << "<p>a &amp; b</p><p>c</p>"
                                    << "a & b\nc";
        QTest::newRow("line-break") << "one<br>two<BR/>three"
                                    << "one\ntwo\nthree";
        // Runs of white space, newlines included, collapse to one space, and leading and trailing
        // space is dropped.
        QTest::newRow("white-space-collapsed") << "  lots   of \n spaces "
                                               << "lots of spaces";
        // Text inside title, style and script is hidden even when the script holds tag-like text,
        // and comments vanish without leaving a space.
        QTest::newRow("hidden-content")
            << "<html><head><title>T</title><style>p{}</style></head><body>"
               "<script>var s = '<p>x</p>';</script>a<!-- note -->b</body></html>"
            << "ab";
        // Named, decimal and hexadecimal references are all decoded, and the non-breaking space
        // stays U+00A0 instead of collapsing like a plain space.
        QTest::newRow("references")
            << "&lt;&gt;&quot;&#39;&#x2460;&#9312;&hellip;&copy;&eacute;&nbsp;x"
            << QStringLiteral("<>\"'①①…©é\u00A0x");
        // A bare ampersand, an unknown name, a name without a semicolon and an empty number are
        // all left as written.
        QTest::newRow("not-references") << "a & b &foo; &amp &#;"
                                        << "a & b &foo; &amp &#;";
        // A surrogate code and a number too large for any code point each become U+FFFD.
        QTest::newRow("bad-numbers")
            << "&#xD800;&#99999999999999;" << QStringLiteral("\uFFFD\uFFFD");
        // Cells in a row are joined by tabs, and rows by newlines.
        QTest::newRow("table") << "<table><tr><td>1</td><td>2</td></tr><tr><td>3</td></tr></table>"
                               << "1\t2\n3";
        QTest::newRow("list") << "<ul><li>a.jpg</li><li>b.jpg</li></ul>"
                              << "a.jpg\nb.jpg";
        // The newline right after <pre> is dropped, the spaces inside it are kept, and text after
        // the block starts a new line.
        QTest::newRow("pre-keeps-spaces") << "<pre>\na\n  b</pre>c"
                                          << "a\n  b\nc";
        // A > inside a quoted attribute value, with either quote style, does not end the tag.
        QTest::newRow("quoted-angle-in-attribute") << "<a title=\"x>y\" href='>'>link</a>"
                                                   << "link";
        QTest::newRow("lone-angle") << "a < b"
                                    << "a < b";
        // An unclosed comment or tag swallows the rest of the input, leaving only the text before
        // it.
        QTest::newRow("unterminated-comment") << "a<!-- b"
                                              << "a";
        QTest::newRow("unterminated-tag") << "a<b title=\"x"
                                          << "a";
        // A <head> that is never closed hides nothing after it; the elements
        // inside it that hide their content still do.
        QTest::newRow("unclosed-head/header-is-no-end-of-it")
            << "<head><meta charset=\"utf-8\"><body><header>Hello</header><p>World</p>"
            << "Hello\nWorld";
        // 2000 copies give 2000 lines of a.jpg, so neither an unclosed head nor the upper-case
        // HEAD hides any later text.
        QTest::newRow("unclosed-head/repeated")
            << QString("<head><title>T</title><HEAD><p>a.jpg</p>\n").repeated(2000)
            << QStringList(2000, "a.jpg").join(u'\n');
        QTest::newRow("hidden-element-twice") << "<title>x</title>a<title>y</title>b"
                                              << "ab";
        // Only an end tag whose name matches exactly, in any case and with optional trailing
        // space, closes style or script; </styles> and </scriptx> still count as hidden content.
        QTest::newRow("end-tag-name-ends-with-the-tag")
            << "<style>p{}</styles>x</style >y<script>s</scriptx></SCRIPT>z"
            << "yz";
        // Input containing a lone surrogate comes back untouched, tags and all.
        QTest::newRow("lone-surrogate-unchanged")
            << QString(QChar(0xD800)) + "<p>x</p>" << QString(QChar(0xD800)) + "<p>x</p>";
    }
    void html()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(plainTextFromHTML(html), expected);
    }

    // 200000 nested elements, whether closed or never closed, must still flatten to their single
    // piece of text.
    void htmlDeepNesting()
    {
        const int depth = 200000;
        QString html = QString("<div>").repeated(depth) + "x" + QString("</div>").repeated(depth);
        QCOMPARE(plainTextFromHTML(html), QString("x"));
        QCOMPARE(plainTextFromHTML(QString("<b>").repeated(depth) + "y"), QString("y"));
    }
};

BRISALO_TEST_MAIN(TestTextFileReader)
#include "tst_textfilereader.moc"
