/*
 * Table-driven Qt tests for splitLines and parseCSV: each _data slot adds named rows of input and
 * expected output, and the slot of the same name fetches and compares them. The rows fix the
 * parser's rules: CR, LF and CRLF each end a line, quoted fields may hold commas, doubled quotes
 * and breaks, blank lines give no row, and text with no rows gives no table.
 */
#include "rules/textio/csvparser.h"
#include "testsupport.h"

#include <QCoreApplication>

// Lets an optional table be a QTest column, so parse_data can expect no table at all.
Q_DECLARE_METATYPE(std::optional<CSVTable>)

class TestCsvParser : public QObject {
    Q_OBJECT
private slots:
    void lines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("lf") << "a\nb" << QStringList { "a", "b" };
        QTest::newRow("crlf-and-lone-cr") << "a\r\nb\rc" << QStringList { "a", "b", "c" };
        QTest::newRow("cr-then-crlf") << "\r\r\n" << QStringList { "", "", "" };
        QTest::newRow("trailing-break-gives-empty-line") << "a\n" << QStringList { "a", "" };
        QTest::newRow("empty-lines-stay") << "a\n\n b" << QStringList { "a", "", " b" };
        // Empty text is still one empty line, whereas parseCSV returns no table for it.
        QTest::newRow("empty-text") << "" << QStringList { "" };
    }
    void lines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(splitLines(text), expected);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<CSVTable>>("expected");
        const auto rows = [](std::initializer_list<QStringList> r) {
            return std::optional<CSVTable>(CSVTable(r));
        };
        const std::optional<CSVTable> none;

        QTest::newRow("plain/two-rows") << "a,b\nc,d" << rows({ { "a", "b" }, { "c", "d" } });
        // Unlike splitLines, the empty line after the final break adds no row.
        QTest::newRow("plain/final-break-adds-no-row") << "a,b\n" << rows({ { "a", "b" } });
        QTest::newRow("plain/blank-line-dropped") << "a\n\nb" << rows({ { "a" }, { "b" } });
        // A lone comma separates two empty fields: a row has one field more than it has commas.
        QTest::newRow("plain/only-comma") << "," << rows({ { "", "" } });
        QTest::newRow("plain/spaces-kept") << " a , b " << rows({ { " a ", " b " } });
        QTest::newRow("plain/ragged-rows") << "a\nb,c,d" << rows({ { "a" }, { "b", "c", "d" } });
        QTest::newRow("breaks/crlf-and-cr") << "a,b\r\nc,d\re,f\r\n"
                                            << rows({ { "a", "b" }, { "c", "d" }, { "e", "f" } });
        QTest::newRow("quoted/comma") << "\"a,b\",c" << rows({ { "a,b", "c" } });
        QTest::newRow("quoted/doubled-quote")
            << "\"say \"\"hi\"\"\",x" << rows({ { "say \"hi\"", "x" } });
        // Each break inside the quotes becomes LF, while the CRLF after the closing quote still
        // ends the row.
        QTest::newRow("quoted/line-break-normalised") << "\"a\r\nb\rc\",d\r\n"
                                                      << rows({ { "a\nb\nc", "d" } });
        QTest::newRow("quoted/empty") << "\"\",x" << rows({ { "", "x" } });
        // Characters after a closing quote join the same field as plain text.
        QTest::newRow("quoted/text-after-closing-quote")
            << "\"ab\"cd,e" << rows({ { "abcd", "e" } });
        // An unclosed quote runs to the end of the text, taking the comma and the line break into
        // one field.
        QTest::newRow("quoted/unterminated") << "\"abc,d\ne" << rows({ { "abc,d\ne" } });
        QTest::newRow("unquoted/mid-quote-is-text") << "ab\"c,d" << rows({ { "ab\"c", "d" } });
        QTest::newRow("export-format") << "\"旧\",\"新\"\r\n\"a \"\"b\"\".txt\",\"c,d.txt\"\r\n"
                                       << rows({ { "旧", "新" }, { "a \"b\".txt", "c,d.txt" } });
        QTest::newRow("clusters/non-ascii-neighbours")
            << "写真,①\n\"é\",ü" << rows({ { "写真", "①" }, { "é", "ü" } });
        // U+0301 is a combining mark, so it forms one cluster with the comma before it, and that
        // cluster is text, not a separator.
        QTest::newRow("clusters/comma-with-mark-is-text")
            << QStringLiteral("a,\u0301b,c") << rows({ { QStringLiteral("a,\u0301b"), "c" } });
        // Likewise a quote carrying a mark opens no quoted field, and the next comma still splits.
        QTest::newRow("clusters/quote-with-mark-opens-nothing")
            << QStringLiteral("\"\u0301a,b") << rows({ { QStringLiteral("\"\u0301a"), "b" } });
        QTest::newRow("empty/nothing") << "" << none;
        QTest::newRow("empty/only-breaks") << "\n\r\n\r" << none;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<CSVTable>, expected);
        const std::optional<CSVTable> result = parseCSV(text);
        // QCOMPARE returns from the slot when it fails, so *result is read only when both sides
        // hold a table.
        QCOMPARE(result.has_value(), expected.has_value());
        if (expected)
            QCOMPARE(*result, *expected);
    }

    void millionEmptyLines()
    {
        // A million LF give only blank lines, hence no table.
        QCOMPARE(parseCSV(QString(1000000, u'\n')), std::optional<CSVTable>());
        QString crlf;
        // Room for the 1,000,000 CRLF pairs plus the final x, 2,000,001 characters, so the appends
        // never reallocate.
        crlf.reserve(2000002);
        for (int i = 0; i < 1000000; ++i)
            crlf += QStringLiteral("\r\n");
        crlf += QStringLiteral("x");
        QCOMPARE(parseCSV(crlf), std::optional<CSVTable>(CSVTable { { "x" } }));
        // Each CRLF counts as one break, so 1,000,000 breaks give 1,000,001 lines, the last one x.
        QCOMPARE(splitLines(crlf).size(), 1000001);
    }
};

BRISALO_TEST_MAIN(TestCsvParser)
#include "tst_csvparser.moc"
