/*
 * Tests the from-data rename rule in both of its kinds. In the text kind, each line of a block
 * replaces the base name of the name at the same index. In the csv kind, each name is looked up by
 * its whole text in rows, and the second column of the matching row becomes the new name. textRule
 * and tableRule build a RuleConfig for each kind, and the data-driven slots pass it with the names
 * to applyFromData. rowsFromTable checks how csvRowsFromTable turns a parsed table into rows.
 * tableFromFile runs the whole path: a Shift JIS file read by readCSVFile, then csvRowsFromTable,
 * then applyFromData.
 */
#include "rules/textio/textencoding.h"
#include "rules/textio/textfilereader.h"
#include "rules/transforms/fromdatatransform.h"
#include "testsupport.h"

#include <QCoreApplication>

namespace {

// With the defaults, the original extension is kept and no new one is added; keep, add and newExt
// map to the rule's three extension fields unchanged.
RuleConfig textRule(
    const QString &text, bool keep = true, bool add = false, const QString &newExt = QString())
{
    RuleConfig rule(RuleKind::fromData);
    rule.fromDataRenameKind = RuleConfig::FromDataRenameKind::text;
    rule.fromDataTextDataContents = text;
    rule.fromDataIsKeepOrgExt = keep;
    rule.fromDataIsAddOrgExt = add;
    rule.fromDataNewExt = newExt;
    return rule;
}

// Each inner list becomes the columns of one CSVRow, in the given order; that order matters
// because the first matching row wins.
RuleConfig tableRule(const QList<QStringList> &rows)
{
    RuleConfig rule(RuleKind::fromData);
    rule.fromDataRenameKind = RuleConfig::FromDataRenameKind::csv;
    for (const QStringList &columns : rows) {
        CSVRow row;
        row.columns = columns;
        rule.fromDataCsvDataContents.append(row);
    }
    return rule;
}

} // namespace

class TestFromData : public QObject {
    Q_OBJECT
private slots:
    void textKind_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("newExt");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");

        const QStringList five { "a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg" };
        // Three lines for five names. The empty middle line leaves b.jpg as it was, and names past
        // the last line keep their names.
        QTest::newRow("lines/fewer-than-names")
            << "x\n\nz" << true << false << "" << five
            << QStringList { "x.jpg", "b.jpg", "z.jpg", "d.jpg", "e.jpg" };
        // CRLF breaks split lines exactly as LF does; the two-character break must not add an
        // extra line.
        QTest::newRow("lines/crlf") << "x\r\n\r\nz" << true << false << "" << five
                                    << QStringList { "x.jpg", "b.jpg", "z.jpg", "d.jpg", "e.jpg" };
        // A lone CR is also a line break, so this gives the same three lines.
        QTest::newRow("lines/lone-cr")
            << "x\r\rz" << true << false << "" << five
            << QStringList { "x.jpg", "b.jpg", "z.jpg", "d.jpg", "e.jpg" };
        // A trailing break gives the same result as "x" alone; b.jpg keeps its name.
        QTest::newRow("lines/trailing-break")
            << "x\n"
            << true << false << "" << QStringList { "a.jpg", "b.jpg" }
            << QStringList { "x.jpg", "b.jpg" };
        // A line of spaces is not treated as empty: it becomes the base name untrimmed, and a
        // trailing space is kept too.
        QTest::newRow("lines/blanks-used-verbatim")
            << "  \nname " << true << false << "" << QStringList { "a.jpg", "b.jpg" }
            << QStringList { "  .jpg", "name .jpg" };
        // Surplus lines are ignored; the output always has one entry per input name.
        QTest::newRow("lines/more-than-names")
            << "x\ny\nz" << true << false << "" << QStringList { "a.jpg" }
            << QStringList { "x.jpg" };
        // With keep and add both off and no new extension, every name loses its extension, even
        // one with no line. Only the part after the last dot counts, so b.tar.gz keeps .tar.
        QTest::newRow("ext/dropped-also-without-line")
            << "x" << false << false << "" << QStringList { "a.jpg", "b.tar.gz" }
            << QStringList { "x", "b.tar" };
        // Add puts the new extension after the original one rather than replacing it.
        QTest::newRow("ext/added-after-original")
            << "x" << false << true << ".bak" << QStringList { "a.jpg" }
            << QStringList { "x.jpg.bak" };
        // The new extension is appended as stored, with no dot inserted.
        QTest::newRow("ext/replaced-as-stored")
            << "x" << false << false << "png" << QStringList { "a.jpg" } << QStringList { "xpng" };
        // A name starting with a dot has no extension, so the whole name is the base; an empty
        // line leaves it alone.
        QTest::newRow("ext/hidden-name-has-none")
            << "" << true << false << "" << QStringList { ".bashrc" } << QStringList { ".bashrc" };
        QTest::newRow("no-names") << "x" << true << false << "" << QStringList {} << QStringList {};
    }
    void textKind()
    {
        QFETCH(QString, text);
        QFETCH(bool, keep);
        QFETCH(bool, add);
        QFETCH(QString, newExt);
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        QCOMPARE(applyFromData(textRule(text, keep, add, newExt), names), expected);
    }

    void tableKind_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");

        // The lookup compares whole names: the row "a" matches only the name "a" and not "a.jpg",
        // and the new name carries its own extension. Names with no matching row keep their names.
        QTest::newRow("whole-name-lookup")
            << QList<QStringList> { { "a", "x.png" }, { "b.jpg", "y" } }
            << QStringList { "a.jpg", "b.jpg", "a" } << QStringList { "a.jpg", "y", "x.png" };
        // When two rows share a first column, the earlier row is used.
        QTest::newRow("first-row-wins")
            << QList<QStringList> { { "a.jpg", "first.jpg" }, { "a.jpg", "second.jpg" } }
            << QStringList { "a.jpg" } << QStringList { "first.jpg" };
        // Rows with fewer than two columns, including an empty row, are never matched, so the
        // later full row is found.
        QTest::newRow("short-row-never-matches")
            << QList<QStringList> { { "a.jpg" }, { "a.jpg", "full.jpg" }, {} }
            << QStringList { "a.jpg" } << QStringList { "full.jpg" };
        // A precomposed row entry matches a name spelled with a combining accent, so matching uses
        // canonical equivalence rather than exact code units.
        QTest::newRow("canonical-equivalence")
            << QList<QStringList> { { QStringLiteral("\u00e9.jpg"), "e.jpg" } }
            << QStringList { QStringLiteral("e\u0301.jpg") } << QStringList { "e.jpg" };
        // Matching is case-sensitive, so "a.jpg" finds no row and stays as it is.
        QTest::newRow("case-sensitive") << QList<QStringList> { { "A.jpg", "x.jpg" } }
                                        << QStringList { "a.jpg" } << QStringList { "a.jpg" };
        // Only the first two columns take part; the third is ignored.
        QTest::newRow("extra-columns-ignored") << QList<QStringList> { { "a", "b", "c" } }
                                               << QStringList { "a" } << QStringList { "b" };
        // An empty second column is still applied and gives an empty name. The text kind behaves
        // differently and skips an empty line.
        QTest::newRow("empty-new-name-taken")
            << QList<QStringList> { { "a", "" } } << QStringList { "a" } << QStringList { "" };
    }
    void tableKind()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        QCOMPARE(applyFromData(tableRule(rows), names), expected);
    }

    void rowsFromTable()
    {
        // The first row is the header. "lonely" has one column. The precomposed and decomposed é
        // rows are canonically equal, as are the two a.jpg rows.
        const CSVTable table { { "search", "new" }, { "a.jpg", "x.jpg", "extra" }, { "lonely" },
            { QStringLiteral("e\u0301"), "1" }, { "a.jpg", "y.jpg" },
            { QStringLiteral("\u00e9"), "2" } };
        // Skipping the header and the one-column row leaves four of the six rows; columns past the
        // second are cut off.
        const QList<CSVRow> rows = csvRowsFromTable(table, true);
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(0).columns, (QStringList { "a.jpg", "x.jpg" }));
        QCOMPARE(rows.at(0).isDuplicatedFirstColumn, false);
        // The first occurrence of each key is not flagged; only a later row whose first column
        // equals an earlier one is flagged, with canonical equivalence counting as equal.
        QCOMPARE(rows.at(1).isDuplicatedFirstColumn, false);
        QCOMPARE(rows.at(2).columns, (QStringList { "a.jpg", "y.jpg" }));
        QCOMPARE(rows.at(2).isDuplicatedFirstColumn, true);
        QCOMPARE(rows.at(3).isDuplicatedFirstColumn, true);
        // Each row gets its own id, even though both rows come from the same table.
        QVERIFY(rows.at(0).id != rows.at(1).id);

        // With false the first row is not treated as a header and is kept.
        QCOMPARE(csvRowsFromTable(table, false).front().columns, (QStringList { "search", "new" }));
        // A table holding only a header gives no rows.
        QVERIFY(csvRowsFromTable(CSVTable { { "header", "only" } }, true).isEmpty());
    }

    // A Shift JIS table file, read with detection, drives the renaming.
    void tableFromFile()
    {
        testsupport::TempDir dir;
        // The first data row has a quoted field with a comma inside and doubled quotes; lines end
        // in CRLF.
        const QString csv = QStringLiteral("現在の名前,新しい名前\r\n"
                                           "\"写真①, 旅行.jpg\",\"京都 \"\"秋\"\".jpg\"\r\n"
                                           "IMG_0002.jpg,大阪.jpg\r\n");
        // Writes the Shift JIS bytes; the encode result is dereferenced because this text must be
        // encodable.
        const QString path
            = dir.makeFile("map.csv", *textencoding::encode(csv, StringEncoding::shiftJIS));
        const auto read = readCSVFile(path, std::nullopt);
        // Both the status and the value are checked, since a successful read could still carry no
        // table.
        QVERIFY(read.ok());
        QVERIFY(read.value.has_value());

        RuleConfig rule(RuleKind::fromData);
        rule.fromDataRenameKind = RuleConfig::FromDataRenameKind::csv;
        rule.fromDataCsvDataContents = csvRowsFromTable(*read.value, true);
        // The quoted cell stays one cell despite its comma, doubled quotes become one quote, and
        // IMG_0001.jpg has no row and keeps its name.
        QCOMPARE(applyFromData(rule, { "写真①, 旅行.jpg", "IMG_0001.jpg", "IMG_0002.jpg" }),
            (QStringList { "京都 \"秋\".jpg", "IMG_0001.jpg", "大阪.jpg" }));
    }
};

BRISALO_TEST_MAIN(TestFromData)
#include "tst_fromdata.moc"
