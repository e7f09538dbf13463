/*
 * Tests for the textencoding functions: TextEncodingPreference raw-value round trips, which
 * encodings are supported, strict decode and encode with their failure offsets, and detect, which
 * names the encoding of a byte array or gives none. Decode rows pair bytes with an expected string
 * or the byte offset where decoding fails; encode rows check the bytes and that decoding them
 * gives the text back. Detection rows cover byte order marks, UTF-16 without one, and the Japanese
 * encodings whose byte ranges overlap.
 */
#include "rules/textio/textencoding.h"
#include "testsupport.h"

#include <limits>

#include <QCoreApplication>
#include <QSet>

using namespace textencoding;
using enum StringEncoding;
using Encoding = StringEncoding;

Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(StringEncoding)
Q_DECLARE_METATYPE(std::optional<StringEncoding>)

namespace {

// n is needed for data holding NUL bytes, which the char* constructor would cut at the first NUL;
// -1 takes the string up to its NUL.
QByteArray bytesOf(const char *s, qsizetype n = -1)
{
    return n < 0 ? QByteArray(s) : QByteArray(s, n);
}

// "写真①.jpg" in Shift JIS (code page 932): ① is an NEC extension.
const QByteArray kShiftJisPhoto = bytesOf("\x8e\xca\x90\x5e\x87\x40.jpg");

} // namespace

class TestTextEncoding : public QObject {
    Q_OBJECT
private slots:
    void preferenceRawValues()
    {
        QVERIFY(TextEncodingPreference::fromRawValue(0).isAutomatic());
        // Raw 0 reads as automatic and compares equal to automatic().
        QCOMPARE(TextEncodingPreference::fromRawValue(0), TextEncodingPreference::automatic());

        // Raw 8 reads as shiftJIS, gives it back from encoding(), and is stored as 8 again.
        const auto sjis = TextEncodingPreference::fromRawValue(8);
        QCOMPARE(sjis, TextEncodingPreference::specific(shiftJIS));
        QCOMPARE(sjis.encoding(), std::optional<Encoding>(shiftJIS));
        QCOMPARE(sjis.rawValue(), qint64(8));

        // A number no picker offers still reads as that encoding.
        const auto nextStep = TextEncodingPreference::fromRawValue(2);
        QCOMPARE(nextStep.encoding(), std::optional<Encoding>(nextstep));
        QVERIFY(!nextStep.isAutomatic());
        QCOMPARE(nextStep.rawValue(), qint64(2));
        // specific() stores the encoding's own number, which fromRawValue reads back; the test
        // pins it for utf16LittleEndian.
        QCOMPARE(
            TextEncodingPreference::specific(utf16LittleEndian).rawValue(), qint64(0x94000100));

        // Any raw value other than 0 is specific and keeps its number, also
        // one that names no encoding; it is stored back as it was read.
        for (const qint64 raw : { qint64(-5), qint64(-1), std::numeric_limits<qint64>::min(),
                 std::numeric_limits<qint64>::max() }) {
            const auto odd = TextEncodingPreference::fromRawValue(raw);
            QVERIFY(!odd.isAutomatic());
            QCOMPARE(odd.rawValue(), raw);
            QVERIFY(odd != TextEncodingPreference::automatic());
            QCOMPARE(odd, TextEncodingPreference::fromRawValue(raw));
        }

        // The two shiftJIS preferences hash and compare alike, so the set keeps automatic and one
        // shiftJIS.
        QSet<TextEncodingPreference> set { TextEncodingPreference::automatic(), sjis,
            TextEncodingPreference::specific(shiftJIS) };
        QCOMPARE(set.size(), 2);
    }

    void everyTableEncodingOpens()
    {
        // The eight the pickers offer, and the other Unicode forms.
        for (Encoding e : { shiftJIS, japaneseEUC, iso2022JP, utf8, unicode, ascii, isoLatin1,
                 windowsCP1252, utf16BigEndian, utf16LittleEndian, utf32, utf32BigEndian,
                 utf32LittleEndian, macOSRoman, windowsCP1250 }) {
            QVERIFY2(isSupported(e), qPrintable(QString::number(stringencoding::toNumber(e))));
            // Three bytes are not a whole number of UTF-16 or UTF-32 units, so decoding abc may
            // fail for those forms; encoding it must work for all.
            QVERIFY2(decode("abc", e).has_value() || e == unicode || e == utf32
                    || e == utf16BigEndian || e == utf16LittleEndian || e == utf32BigEndian
                    || e == utf32LittleEndian,
                qPrintable(QString::number(stringencoding::toNumber(e))));
            QVERIFY2(encode(u"abc", e).has_value(),
                qPrintable(QString::number(stringencoding::toNumber(e))));
        }
        // These exist as enum values but are not supported, nor is a number that names no
        // encoding.
        QVERIFY(!isSupported(nextstep));
        QVERIFY(!isSupported(nonLossyASCII));
        QVERIFY(!isSupported(stringencoding::fromNumber(12345)));
    }

    void decodeStrict_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::addColumn<qint64>("errorOffset");

        const auto ok = [](const QString &s) { return std::optional<QString>(s); };
        const std::optional<QString> error;

        QTest::newRow("utf8/japanese")
            << QString("写真.jpg").toUtf8() << utf8 << ok("写真.jpg") << qint64(-1);
        QTest::newRow("utf8/bom-stripped") << bytesOf("\xEF\xBB\xBF"
                                                      "a,b")
                                           << utf8 << ok("a,b") << qint64(-1);
        // Only the first BOM is removed; the second stays as the character U+FEFF.
        QTest::newRow("utf8/only-first-bom-stripped")
            << bytesOf("\xEF\xBB\xBF\xEF\xBB\xBF"
                       "a")
            << utf8 << ok(QStringLiteral("\uFEFFa")) << qint64(-1);
        // The offset is the first byte of the failing sequence: C3 at 3 starts a sequence its next
        // byte cannot finish.
        QTest::newRow("utf8/invalid-byte") << bytesOf("abc\xC3\x28") << utf8 << error << qint64(3);
        QTest::newRow("utf8/truncated") << bytesOf("ab\xE3\x81") << utf8 << error << qint64(2);
        // Overlong and surrogate forms fail at offset 1, where their lead byte sits, not at the
        // later bytes.
        QTest::newRow("utf8/overlong-slash") << bytesOf("a\xC0\xAF") << utf8 << error << qint64(1);
        QTest::newRow("utf8/encoded-surrogate")
            << bytesOf("a\xED\xA0\x80") << utf8 << error << qint64(1);
        // NUL is an ordinary character, kept in a three-character string.
        QTest::newRow("utf8/nul-kept")
            << bytesOf("a\0b", 3) << utf8 << ok(QString::fromLatin1("a\0b", 3)) << qint64(-1);
        QTest::newRow("sjis/circled-one")
            << kShiftJisPhoto << shiftJIS << ok("写真①.jpg") << qint64(-1);
        // 0x5C and 0x7E decode to the same ASCII characters here.
        QTest::newRow("sjis/backslash-is-backslash")
            << bytesOf("a\\b~") << shiftJIS << ok("a\\b~") << qint64(-1);
        QTest::newRow("sjis/lone-lead-byte") << bytesOf("ab\x82") << shiftJIS << error << qint64(2);
        QTest::newRow("euc/kana") << bytesOf("\xA5\xC6\xA5\xB9\xA5\xC8") << japaneseEUC
                                  << ok("テスト") << qint64(-1);
        QTest::newRow("iso2022jp/kana")
            << bytesOf("\x1b$B%F%9%H\x1b(B.txt") << iso2022JP << ok("テスト.txt") << qint64(-1);
        QTest::newRow("iso2022jp/halfwidth-katakana")
            << bytesOf("\x1b(I1\x1b(B") << iso2022JP << ok("ｱ") << qint64(-1);
        // unicode reads the byte order from the BOM and drops it; with no BOM it reads big-endian.
        QTest::newRow("utf16/bom-le") << bytesOf("\xFF\xFE"
                                                 "a\0\xC6\x30",
            6) << unicode << ok("aテ") << qint64(-1);
        QTest::newRow("utf16/bom-be")
            << bytesOf("\xFE\xFF\0a\x30\xC6", 6) << unicode << ok("aテ") << qint64(-1);
        QTest::newRow("utf16/no-bom-is-big-endian")
            << bytesOf("\0a\0b", 4) << unicode << ok("ab") << qint64(-1);
        QTest::newRow("utf16le/bom-stripped") << bytesOf("\xFF\xFE"
                                                         "a\0",
            4) << utf16LittleEndian << ok("a") << qint64(-1);
        // The lone surrogate unit at bytes 2-3 fails at offset 2, its first byte.
        QTest::newRow("utf16le/lone-surrogate") << bytesOf("a\0\x00\xD8"
                                                           "b\0",
            6) << utf16LittleEndian << error << qint64(2);
        // With 3 bytes the last is half a unit, so the failure is at its offset 2.
        QTest::newRow("utf16le/odd-length")
            << bytesOf("a\0b", 3) << utf16LittleEndian << error << qint64(2);
        // ascii refuses every byte above 0x7F; the offset is that byte's.
        QTest::newRow("ascii/8-bit-refused") << bytesOf("ab\xE9") << ascii << error << qint64(2);
        QTest::newRow("latin1/every-byte")
            << bytesOf("caf\xE9") << isoLatin1 << ok("café") << qint64(-1);
        QTest::newRow("cp1252/euro") << bytesOf("\x80"
                                                "5")
                                     << windowsCP1252 << ok("€5") << qint64(-1);
        // Empty input decodes to an empty string, not a failure.
        QTest::newRow("empty") << QByteArray() << shiftJIS << ok(QString()) << qint64(-1);
    }
    void decodeStrict()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Encoding, encoding);
        QFETCH(std::optional<QString>, expected);
        QFETCH(qint64, errorOffset);

        DecodeFailure failure;
        const std::optional<QString> result = decode(bytes, encoding, &failure);
        QCOMPARE(result.has_value(), expected.has_value());
        if (expected) {
            QCOMPARE(*result, *expected);
        } else {
            // Each failure here lies in the data, so the reason must not be unsupportedEncoding;
            // decodeUnsupported checks that reason alone.
            QVERIFY(failure.reason != DecodeFailure::Reason::unsupportedEncoding);
            QCOMPARE(failure.byteOffset, errorOffset);
        }
    }

    void decodeUnsupported()
    {
        DecodeFailure failure;
        QVERIFY(!decode("abc", nextstep, &failure));
        QCOMPARE(failure.reason, DecodeFailure::Reason::unsupportedEncoding);
    }

    void encodeStrict_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("encodable");

        QTest::newRow("sjis/circled") << QString("①") << shiftJIS << bytesOf("\x87\x40") << true;
        // One character the encoding lacks fails the whole string, including the encodable a.
        QTest::newRow("sjis/emoji") << QString("a😀") << shiftJIS << QByteArray() << false;
        QTest::newRow("ascii/accent") << QString("é") << ascii << QByteArray() << false;
        QTest::newRow("latin1/accent") << QString("é") << isoLatin1 << bytesOf("\xE9") << true;
        QTest::newRow("utf8/lone-surrogate")
            << QString(QChar(0xD800)) << utf8 << QByteArray() << false;
        // Encoding unicode writes a little-endian BOM and units, while decoding unicode without a
        // BOM reads big-endian, as the decode rows show.
        QTest::newRow("utf16/bom-little-endian") << QString("a") << unicode
                                                 << bytesOf("\xFF\xFE"
                                                            "a\0",
                                                        4)
                                                 << true;
        QTest::newRow("utf16be/no-bom")
            << QString("a") << utf16BigEndian << bytesOf("\0a", 2) << true;
        // The escape back to ASCII is written before a, and the output ends in that state.
        QTest::newRow("iso2022jp/returns-to-ascii")
            << QString("テa") << iso2022JP << bytesOf("\x1b$B%F\x1b(Ba") << true;
        QTest::newRow("euc/kana") << QString("テ") << japaneseEUC << bytesOf("\xA5\xC6") << true;
    }
    void encodeStrict()
    {
        QFETCH(QString, text);
        QFETCH(Encoding, encoding);
        QFETCH(QByteArray, expected);
        QFETCH(bool, encodable);

        const std::optional<QByteArray> result = encode(text, encoding);
        QCOMPARE(result.has_value(), encodable);
        if (encodable) {
            QCOMPARE(*result, expected);
            // Every encodable row must decode back to the same text, so the unicode BOM written
            // here is dropped again on decode.
            QCOMPARE(decode(*result, encoding), std::optional<QString>(text));
        }
    }

    void detection_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<Encoding>>("expected");

        const auto is = [](Encoding e) { return std::optional<Encoding>(e); };
        const QString csv = QStringLiteral("ファイル名,新しい名前\r\n写真①.jpg,旅行.jpg\r\n");

        // Empty and plain ASCII bytes detect as utf8.
        QTest::newRow("empty") << QByteArray() << is(utf8);
        QTest::newRow("ascii") << bytesOf("a,b\nc,d\n") << is(utf8);
        QTest::newRow("utf8/japanese") << csv.toUtf8() << is(utf8);
        QTest::newRow("utf8/bom") << bytesOf("\xEF\xBB\xBF"
                                             "a")
                                  << is(utf8);
        QTest::newRow("utf16/bom-le") << bytesOf("\xFF\xFE"
                                                 "a\0",
            4) << is(unicode);
        QTest::newRow("utf32/bom-le") << bytesOf("\xFF\xFE\0\0"
                                                 "a\0\0\0",
            8) << is(utf32LittleEndian);
        // The 24 bytes are the 12 UTF-16 units of the literal without its terminating zero, and
        // carry no BOM.
        QTest::newRow("utf16le/no-bom")
            << QByteArray::fromRawData(reinterpret_cast<const char *>(u"hello,world\n"), 24)
            << is(utf16LittleEndian);
        // encode is dereferenced directly, so these texts must all be encodable in the named
        // encoding.
        QTest::newRow("sjis/csv") << *encode(csv, shiftJIS) << is(shiftJIS);
        QTest::newRow("sjis/short-name") << kShiftJisPhoto << is(shiftJIS);
        QTest::newRow("sjis/halfwidth-katakana") << *encode(u"ﾃｽﾄ.txt", shiftJIS) << is(shiftJIS);
        QTest::newRow("euc/short") << *encode(u"テスト,ファイル\n", japaneseEUC) << is(japaneseEUC);
        QTest::newRow("euc/csv") << *encode(csv, japaneseEUC) << is(japaneseEUC);
        // Every half-width katakana of EUC-JP (0x8E, then 0xA1-0xDF) is also a
        // Shift JIS kanji: "ｱｲｳ.txt,ｴｵ.txt" must not read as "竺軸宍.txt,雫七.txt".
        QTest::newRow("euc/halfwidth-katakana")
            << bytesOf("\x8e\xb1\x8e\xb2\x8e\xb3.txt,\x8e\xb4\x8e\xb5.txt\n") << is(japaneseEUC);
        QTest::newRow("euc/halfwidth-katakana-long")
            << *encode(QStringLiteral("ｱｲｳ.txt,ｴｵ.txt\nｶｷｸ.txt,ｹｺ.txt\n").repeated(20), japaneseEUC)
            << is(japaneseEUC);
        QTest::newRow("euc/halfwidth-and-kanji")
            << *encode(u"ｱｲｳ表.txt,ｴｵ.txt\n", japaneseEUC) << is(japaneseEUC);
        // 七 is among the readings the comment above warns of; alone, or with kana, its Shift JIS
        // bytes must still detect as shiftJIS.
        QTest::newRow("sjis/one-lookalike-kanji") << *encode(u"七.txt", shiftJIS) << is(shiftJIS);
        QTest::newRow("sjis/lookalike-kanji-with-kana")
            << *encode(u"七つの写真.txt", shiftJIS) << is(shiftJIS);
        // ISO-2022-JP output is 7-bit with escapes, so it is also valid UTF-8; detection must
        // prefer iso2022JP.
        QTest::newRow("iso2022jp/before-utf8")
            << *encode(u"テスト,ファイル\n", iso2022JP) << is(iso2022JP);
        // Escapes that switch no JIS set leave plain UTF-8.
        QTest::newRow("escape-without-jis-is-utf8") << bytesOf("\x1b[1mbold\x1b[0m") << is(utf8);
        // Latin-1 accented bytes stand alone, which UTF-8 does not allow, and this text detects as
        // isoLatin1.
        QTest::newRow("latin1/french-paragraph")
            << QStringLiteral("Le café est délicieux et la crème brûlée aussi. Nous avons "
                              "visité la région, mangé des crêpes et bu du vin. Très bien, "
                              "à bientôt!\n")
                   .toLatin1()
            << is(isoLatin1);
        // Invalid UTF-8 in a short comma line gives no encoding at all.
        QTest::newRow("invalid-utf8/undecided")
            << bytesOf("abc\xC3\x28,x\n") << std::optional<Encoding>();
        // FF FE then one byte: an odd length after the BOM gives no encoding rather than a
        // fallback.
        QTest::newRow("broken-utf16-bom") << bytesOf("\xFF\xFE"
                                                     "a",
            3) << std::optional<Encoding>();
    }
    void detection()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<Encoding>, expected);
        QCOMPARE(detect(bytes), expected);
    }
};

BRISALO_TEST_MAIN(TestTextEncoding)
#include "tst_textencoding.moc"
