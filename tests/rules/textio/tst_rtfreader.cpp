/*
 * Tests for rtfPlainText, which turns RTF bytes into plain text or returns no value and fills a
 * failure reason. plainText feeds documents covering Unicode escapes with their fallback counts,
 * code pages set by the document or by a font, paragraph and tab controls, escaped symbols and
 * skipped destinations, and compares the text. malformed checks the reason for input that cannot
 * be read, and deepNesting checks very deep or unbalanced groups.
 */
#include "rules/textio/rtfreader.h"
#include "testsupport.h"

#include <QCoreApplication>

Q_DECLARE_METATYPE(std::optional<QString>)

class TestRtfReader : public QObject {
    Q_OBJECT
private slots:
    void plainText_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");

        QTest::newRow("textedit-document")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1252\\cocoartf2639\n"
                          "\\cocoatextscaling0\\cocoaplatform0{\\fonttbl\\f0\\fswiss"
                          "\\fcharset0 Helvetica;}\n"
                          "{\\colortbl;\\red255\\green255\\blue255;}\n"
                          "{\\*\\expandedcolortbl;;}\n"
                          "\\paperw11900\\paperh16840\\margl1440\\margr1440\\vieww11520"
                          "\\viewh8400\\viewkind0\n"
                          "\\pard\\tx566\\pardirnatural\\partightenfactor0\n\n"
                          "\\f0\\fs24 \\cf0 photo1.jpg\\\nphoto2.jpg}")
            << "photo1.jpg\nphoto2.jpg";
        QTest::newRow("unicode/uc0")
            << QByteArray("{\\rtf1\\ansi\\uc0\\u20889 \\u30495 \\u9312 .jpg}") << "写真①.jpg";
        QTest::newRow("unicode/uc1-fallback-skipped")
            << QByteArray("{\\rtf1\\ansi\\uc1\\u20889?\\u30495?x}") << "写真x";
        QTest::newRow("unicode/uc2-hex-fallback-skipped")
            << QByteArray("{\\rtf1\\ansi\\ansicpg932\\uc2\\u12354\\'82\\'a0b}") << "あb";
        QTest::newRow("unicode/negative-surrogate-pair")
            << QByteArray("{\\rtf1\\uc1\\u-10179?\\u-8704?}") << QStringLiteral("😀");
        QTest::newRow("unicode/uc-scoped-to-group")
            << QByteArray("{\\rtf1\\uc1{\\uc0\\u12354 x}\\u12356?y}") << "あxいy";
        QTest::newRow("codepage/ansicpg932")
            << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'82\\'a2}") << "あい";
        // Raw bytes above 0x7F are read with the document code page just as hex escapes are.
        QTest::newRow("codepage/raw-8bit-bytes")
            << QByteArray("{\\rtf1\\ansi\\ansicpg932 \x82\xa0x}") << "あx";
        QTest::newRow("codepage/1252") << QByteArray("{\\rtf1\\ansi caf\\'e9}") << "café";
        // Text in font f1 is read by that font's \fcharset, and \f0 returns to the document code
        // page.
        QTest::newRow("codepage/font-charset")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}"
                          "{\\f1\\fnil\\fcharset128 MS Gothic;}}\\f1 \\'83\\'65\\f0 \\'e9}")
            << "テé";
        QTest::newRow("breaks/par-line-tab")
            << QByteArray("{\\rtf1 a\\par b\\line c\\tab d\\par\r\n}") << "a\nb\nc\td\n";
        QTest::newRow("symbols/escaped")
            << QByteArray("{\\rtf1 \\{x\\}\\\\\\~y}") << QStringLiteral("{x}\\\u00A0y");
        QTest::newRow("skip/tables-and-info")
            << QByteArray("{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}"
                          "{\\*\\generator Word;}{\\pict\\pngblip 89504e47}name}")
            << "name";
        QTest::newRow("skip/field-instruction")
            << QByteArray("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}")
            << "link";
        // \bin5 makes the five braces after it binary data, not groups; the next } closes the pict
        // group and b is text.
        QTest::newRow("skip/binary-run") << QByteArray("{\\rtf1 a{\\pict\\bin5 {{{{{}b}") << "ab";
        QTest::newRow("after-document-ignored") << QByteArray("{\\rtf1 a}b") << "a";
        QTest::newRow("truncated-keeps-text") << QByteArray("{\\rtf1 abc{\\b de") << "abcde";
        QTest::newRow("huge-numbers")
            << QByteArray("{\\rtf1\\uc99999999999999999999999 a\\u99999999999999 b}") << "a";
        // A 100,000-letter control word ends at the space and is dropped whole.
        QTest::newRow("long-control-word")
            << (QByteArray("{\\rtf1 a\\") + QByteArray(100000, 'x') + " b}") << "ab";
    }
    void plainText()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        RtfReadFailure failure;
        const std::optional<QString> text = rtfPlainText(rtf, &failure);
        // On failure the message shows the byte offset the reader reports.
        QVERIFY2(text.has_value(), qPrintable(QString::number(failure.byteOffset)));
        QCOMPARE(*text, expected);
    }

    void malformed_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<RtfReadFailure::Reason>("reason");
        QTest::newRow("empty") << QByteArray() << RtfReadFailure::Reason::notRtf;
        QTest::newRow("plain-text") << QByteArray("hello") << RtfReadFailure::Reason::notRtf;
        // A lead byte with no trail byte fails the whole read instead of being dropped.
        QTest::newRow("lone-lead-byte") << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82}")
                                        << RtfReadFailure::Reason::undecodableText;
        QTest::newRow("unpaired-surrogate")
            << QByteArray("{\\rtf1\\uc0\\u-10179 x}") << RtfReadFailure::Reason::undecodableText;
        QTest::newRow("unknown-code-page") << QByteArray("{\\rtf1\\ansicpg77777 \\'82}")
                                           << RtfReadFailure::Reason::undecodableText;
    }
    void malformed()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(RtfReadFailure::Reason, reason);
        RtfReadFailure failure;
        QCOMPARE(rtfPlainText(rtf, &failure), std::optional<QString>());
        QCOMPARE(failure.reason, reason);
    }

    void deepNesting()
    {
        const int depth = 1000000;
        const QByteArray open = "{\\rtf1 " + QByteArray(depth, '{');
        // A million opening braces, each closed again, plus the top group leave just x.
        QCOMPARE(
            rtfPlainText(open + "x" + QByteArray(depth, '}') + "}"), std::optional<QString>("x"));
        // Never closed, and skipped destinations deep inside.
        QCOMPARE(rtfPlainText(open + "y{\\*\\x z}"), std::optional<QString>("y"));
        // More closings than openings end the document.
        QCOMPARE(rtfPlainText("{\\rtf1 a}}}}b"), std::optional<QString>("a"));
    }
};

BRISALO_TEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
