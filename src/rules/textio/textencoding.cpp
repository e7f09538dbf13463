#include "rules/textio/textencoding.h"

#include <QList>

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

namespace textencoding {

namespace {

struct EncodingRow {
    StringEncoding encoding;
    const char *icu;
};

// The one table from our stored numbers to ICU converters.
constexpr std::array<EncodingRow, 19> kEncodings { {
    { StringEncoding::ascii, "US-ASCII" },
    { StringEncoding::japaneseEUC, "EUC-JP" },
    { StringEncoding::utf8, "UTF-8" },
    { StringEncoding::isoLatin1, "ISO-8859-1" },
    { StringEncoding::shiftJIS, "windows-31j" },
    { StringEncoding::isoLatin2, "ISO-8859-2" },
    { StringEncoding::unicode, "UTF-16" },
    { StringEncoding::windowsCP1251, "windows-1251" },
    { StringEncoding::windowsCP1252, "windows-1252" },
    { StringEncoding::windowsCP1253, "windows-1253" },
    { StringEncoding::windowsCP1254, "windows-1254" },
    { StringEncoding::windowsCP1250, "windows-1250" },
    { StringEncoding::iso2022JP, "ISO-2022-JP" },
    { StringEncoding::macOSRoman, "macintosh" },
    { StringEncoding::utf16BigEndian, "UTF-16BE" },
    { StringEncoding::utf16LittleEndian, "UTF-16LE" },
    { StringEncoding::utf32, "UTF-32" },
    { StringEncoding::utf32BigEndian, "UTF-32BE" },
    { StringEncoding::utf32LittleEndian, "UTF-32LE" },
} };

// Reading ISO-2022-JP also accepts what other writers put into it (JIS X 0212,
// half-width katakana after ESC ( I); writing stays with the plain form.
const char *decoderName(StringEncoding encoding)
{
    if (encoding == StringEncoding::iso2022JP)
        return "ISO-2022-JP-2";
    return icuName(encoding);
}

struct ConverterCloser {
    void operator()(UConverter *c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

struct DetectorCloser {
    void operator()(UCharsetDetector *d) const { ucsdet_close(d); }
};

constexpr char16_t kByteOrderMark = 0xFEFF;

bool startsWith(QByteArrayView bytes, std::initializer_list<unsigned char> prefix)
{
    if (bytes.size() < qsizetype(prefix.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char b : prefix) {
        if (static_cast<unsigned char>(bytes[i++]) != b)
            return false;
    }
    return true;
}

std::optional<StringEncoding> encodingFromByteOrderMark(QByteArrayView bytes)
{
    if (startsWith(bytes, { 0xEF, 0xBB, 0xBF }))
        return StringEncoding::utf8;
    if (startsWith(bytes, { 0xFF, 0xFE, 0x00, 0x00 }))
        return StringEncoding::utf32LittleEndian;
    if (startsWith(bytes, { 0x00, 0x00, 0xFE, 0xFF }))
        return StringEncoding::utf32BigEndian;
    if (startsWith(bytes, { 0xFF, 0xFE }) || startsWith(bytes, { 0xFE, 0xFF }))
        return StringEncoding::unicode;
    return std::nullopt;
}

bool isSevenBit(QByteArrayView bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// ISO-2022-JP switches to its Japanese sets with these escape sequences.
bool hasJisEscape(QByteArrayView bytes)
{
    static constexpr std::array<std::string_view, 6> escapes {
        "\x1b$@",
        "\x1b$B",
        "\x1b$(D",
        "\x1b(J",
        "\x1b(I",
        "\x1b$(Q",
    };
    const std::string_view s(bytes.data(), size_t(bytes.size()));
    for (size_t pos = s.find('\x1b'); pos != std::string_view::npos;
         pos = s.find('\x1b', pos + 1)) {
        for (std::string_view e : escapes) {
            if (s.substr(pos, e.size()) == e)
                return true;
        }
    }
    return false;
}

// UTF-16 written without a byte order mark: text that is mostly Latin has a
// zero byte in nearly every unit, always on the same side.
std::optional<StringEncoding> utf16WithoutMark(QByteArrayView bytes)
{
    const qsizetype units = bytes.size() / 2;
    if (units < 2 || bytes.size() % 2 != 0)
        return std::nullopt;
    qsizetype zeroHigh = 0; // little-endian: the second byte of a unit
    qsizetype zeroLow = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == 0)
            ++zeroLow;
        if (bytes[i + 1] == 0)
            ++zeroHigh;
    }
    const auto mostly = [units](qsizetype n) { return n * 10 >= units * 6; };
    const auto rarely = [units](qsizetype n) { return n * 10 <= units; };
    if (mostly(zeroHigh) && rarely(zeroLow))
        return StringEncoding::utf16LittleEndian;
    if (mostly(zeroLow) && rarely(zeroHigh))
        return StringEncoding::utf16BigEndian;
    return std::nullopt;
}

// How much a decoded text looks like Japanese: characters of the Japanese
// repertoire count for it, half-width katakana a little (a legacy file may
// hold them, a misread one is full of them), private-use and control
// characters heavily against it.
struct JapaneseScore {
    qint64 score = 0;
    qint64 nonAscii = 0;
    qint64 implausible = 0;
    qint64 japanese = 0;
    qint64 longestKatakanaRun = 0; // half-width
    // One stray half-width katakana is more likely a broken byte of another
    // encoding than a Japanese text.
    bool acceptable() const
    {
        return nonAscii > 0 && implausible * 20 <= nonAscii
            && (japanese > 0 || longestKatakanaRun >= 2);
    }
};

// What one character of the Japanese repertoire adds to a reading's score.
constexpr qint64 kJapaneseWeight = 4;

JapaneseScore japaneseScore(const QString &text)
{
    JapaneseScore s;
    qint64 run = 0;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c >= 0xFF61 && c <= 0xFF9F) {
            s.longestKatakanaRun = std::max(s.longestKatakanaRun, ++run);
        } else {
            run = 0;
        }
        if (c < 0x80)
            continue;
        ++s.nonAscii;
        const bool japanese = (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3200 && c <= 0x33FF)
            || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF)
            || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF01 && c <= 0xFF60)
            || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x2010 && c <= 0x27BF)
            || (c >= 0x0391 && c <= 0x03C9) || (c >= 0x0401 && c <= 0x0451)
            || (c >= 0x00A7 && c <= 0x00F7 && c != 0x00AD);
        if (japanese) {
            s.score += kJapaneseWeight;
            ++s.japanese;
        } else if (c >= 0xFF61 && c <= 0xFF9F) {
            s.score += 1;
        } else {
            s.score -= 40;
            ++s.implausible;
        }
    }
    return s;
}

// Shift JIS kanji whose two bytes are exactly how EUC-JP writes a half-width
// katakana (the single-shift byte 0x8E, then 0xA1-0xDF). Read as Shift JIS,
// an EUC-JP text of half-width katakana turns into a string of kanji from
// that one block of 63 ("ｱｲｳ" becomes "竺軸宍"); a real Shift JIS text rarely
// holds those kanji alone, and never with hiragana, which EUC-JP cannot read.
// Such kanji are therefore no evidence for Shift JIS.
qint64 eucKanaLookalikes(QByteArrayView bytes)
{
    qint64 count = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const bool doubleByte = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
        if (!doubleByte || i + 1 >= bytes.size())
            continue;
        const auto trail = static_cast<unsigned char>(bytes[i + 1]);
        if (lead == 0x8E && trail >= 0xA1 && trail <= 0xDF)
            ++count;
        ++i;
    }
    return count;
}

std::optional<StringEncoding> encodingFromDetectorName(const char *name)
{
    static constexpr std::array<EncodingRow, 7> known { {
        { StringEncoding::shiftJIS, "Shift_JIS" },
        { StringEncoding::japaneseEUC, "EUC-JP" },
        { StringEncoding::iso2022JP, "ISO-2022-JP" },
        { StringEncoding::isoLatin1, "ISO-8859-1" },
        { StringEncoding::windowsCP1252, "windows-1252" },
        { StringEncoding::utf16BigEndian, "UTF-16BE" },
        { StringEncoding::utf16LittleEndian, "UTF-16LE" },
    } };
    for (const EncodingRow &row : known) {
        if (qstrcmp(name, row.icu) == 0)
            return row.encoding;
    }
    return std::nullopt;
}

struct DetectorMatch {
    StringEncoding encoding;
    int confidence;
};

// The charset detector's opinion, limited to the encodings we recognise and
// to the start of the input (it reads every byte once per charset).
QList<DetectorMatch> detectorMatches(QByteArrayView bytes)
{
    QList<DetectorMatch> out;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCharsetDetector, DetectorCloser> detector(ucsdet_open(&status));
    if (U_FAILURE(status))
        return out;
    const qsizetype sample = std::min<qsizetype>(bytes.size(), 1 << 20);
    ucsdet_setText(detector.get(), bytes.data(), int32_t(sample), &status);
    int32_t count = 0;
    const UCharsetMatch **matches = ucsdet_detectAll(detector.get(), &count, &status);
    if (U_FAILURE(status))
        return out;
    for (int32_t i = 0; i < count; ++i) {
        UErrorCode s = U_ZERO_ERROR;
        const char *name = ucsdet_getName(matches[i], &s);
        const int confidence = ucsdet_getConfidence(matches[i], &s);
        if (U_FAILURE(s) || !name)
            continue;
        if (const auto e = encodingFromDetectorName(name))
            out.append({ *e, confidence });
    }
    return out;
}

bool decodes(QByteArrayView bytes, StringEncoding encoding)
{
    return decode(bytes, encoding).has_value();
}

bool isLatin(StringEncoding e)
{
    return e == StringEncoding::isoLatin1 || e == StringEncoding::windowsCP1252;
}

} // namespace

const char *icuName(StringEncoding encoding)
{
    for (const EncodingRow &row : kEncodings) {
        if (row.encoding == encoding)
            return row.icu;
    }
    return nullptr;
}

bool isSupported(StringEncoding encoding)
{
    return icuName(encoding) != nullptr;
}

bool isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        int extra;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            if (b == 0xE0)
                lo = 0xA0;
            else if (b == 0xED)
                hi = 0x9F; // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            if (b == 0xF0)
                lo = 0x90;
            else if (b == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        if (end - p <= extra)
            return false;
        if (p[1] < lo || p[1] > hi)
            return false;
        for (int i = 2; i <= extra; ++i) {
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        }
        p += extra + 1;
    }
    return true;
}

std::optional<QString> decode(QByteArrayView bytes, StringEncoding encoding, DecodeFailure *failure)
{
    const auto fail = [failure](DecodeFailure::Reason reason, qint64 offset) {
        if (failure)
            *failure = DecodeFailure { reason, offset };
        return std::nullopt;
    };
    const char *name = decoderName(encoding);
    if (!name)
        return fail(DecodeFailure::Reason::unsupportedEncoding, -1);

    QString out;
    if (bytes.isEmpty())
        return out;

    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open(name, &status));
    if (U_FAILURE(status))
        return fail(DecodeFailure::Reason::unsupportedEncoding, -1);
    ucnv_setToUCallBack(
        converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        return fail(DecodeFailure::Reason::unsupportedEncoding, -1);

    // None of our encodings makes more UTF-16 units than it has bytes; the
    // loop still grows the buffer should one ever do.
    out.resize(bytes.size() + 1);
    const char *begin = bytes.data();
    const char *source = begin;
    const char *sourceEnd = begin + bytes.size();
    qsizetype written = 0;
    for (;;) {
        auto *targetStart = reinterpret_cast<UChar *>(out.data());
        UChar *target = targetStart + written;
        ucnv_toUnicode(converter.get(), &target, targetStart + out.size(), &source, sourceEnd,
            nullptr, true, &status);
        written = target - targetStart;
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            status = U_ZERO_ERROR;
            out.resize(out.size() * 2);
            continue;
        }
        break;
    }
    if (U_FAILURE(status)) {
        char invalid[32];
        int8_t invalidLength = sizeof invalid;
        UErrorCode s = U_ZERO_ERROR;
        ucnv_getInvalidChars(converter.get(), invalid, &invalidLength, &s);
        const qint64 offset = (source - begin) - (U_SUCCESS(s) ? invalidLength : 0);
        return fail(status == U_TRUNCATED_CHAR_FOUND ? DecodeFailure::Reason::truncatedBytes
                                                     : DecodeFailure::Reason::invalidBytes,
            offset);
    }
    out.truncate(written);
    if (out.startsWith(QChar(kByteOrderMark)))
        out.remove(0, 1);
    return out;
}

std::optional<QByteArray> encode(QStringView text, StringEncoding encoding)
{
    QByteArray prefix;
    const char *name = icuName(encoding);
    if (encoding == StringEncoding::unicode) {
        name = "UTF-16LE";
        prefix = QByteArray("\xFF\xFE", 2);
    } else if (encoding == StringEncoding::utf32) {
        name = "UTF-32LE";
        prefix = QByteArray("\xFF\xFE\x00\x00", 4);
    }
    if (!name)
        return std::nullopt;

    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open(name, &status));
    if (U_FAILURE(status))
        return std::nullopt;
    ucnv_setFromUCallBack(
        converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        return std::nullopt;

    QByteArray out = prefix;
    const qsizetype start = out.size();
    out.resize(start + text.size() * 4 + 16);
    const auto *source = reinterpret_cast<const UChar *>(text.utf16());
    const UChar *sourceEnd = source + text.size();
    qsizetype written = start;
    for (;;) {
        char *targetStart = out.data();
        char *target = targetStart + written;
        ucnv_fromUnicode(converter.get(), &target, targetStart + out.size(), &source, sourceEnd,
            nullptr, true, &status);
        written = target - targetStart;
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            status = U_ZERO_ERROR;
            out.resize(out.size() * 2);
            continue;
        }
        break;
    }
    if (U_FAILURE(status))
        return std::nullopt;
    out.truncate(written);
    return out;
}

std::optional<StringEncoding> detect(QByteArrayView bytes)
{
    if (const auto bom = encodingFromByteOrderMark(bytes))
        return decodes(bytes, *bom) ? bom : std::nullopt;
    if (bytes.isEmpty())
        return StringEncoding::utf8;
    if (const auto wide = utf16WithoutMark(bytes); wide && decodes(bytes, *wide))
        return wide;
    if (isSevenBit(bytes)) {
        if (hasJisEscape(bytes) && decodes(bytes, StringEncoding::iso2022JP))
            return StringEncoding::iso2022JP;
        return StringEncoding::utf8;
    }
    if (isValidUtf8(bytes))
        return StringEncoding::utf8;

    const QList<DetectorMatch> matches = detectorMatches(bytes);
    // A confident answer for a multi-byte encoding is taken as it stands.
    // A text that reads as EUC-JP too and holds kanji that EUC-JP writes as
    // half-width katakana is left to the comparison below, whatever the
    // detector says.
    const bool eucKanaDoubt = eucKanaLookalikes(bytes) > 0;
    for (const DetectorMatch &m : matches) {
        if (m.confidence >= 50 && !isLatin(m.encoding) && decodes(bytes, m.encoding)) {
            if (m.encoding == StringEncoding::shiftJIS && eucKanaDoubt
                && decodes(bytes, StringEncoding::japaneseEUC))
                continue;
            return m.encoding;
        }
    }
    // Short Japanese texts leave the detector unsure; settle between the two
    // 8-bit Japanese encodings by what the decoded text looks like.
    std::optional<StringEncoding> best;
    qint64 bestScore = 0;
    for (StringEncoding candidate : { StringEncoding::shiftJIS, StringEncoding::japaneseEUC }) {
        if (const auto decoded = decode(bytes, candidate)) {
            JapaneseScore s = japaneseScore(*decoded);
            if (candidate == StringEncoding::shiftJIS)
                s.score -= kJapaneseWeight * eucKanaLookalikes(bytes);
            if (s.acceptable() && (!best || s.score > bestScore)) {
                best = candidate;
                bestScore = s.score;
            }
        }
    }
    if (best)
        return best;
    // A single-byte Latin encoding decodes nearly anything, so it needs the
    // detector's real confidence; otherwise the caller's UTF-8 reports the
    // bad bytes instead of a garbled text.
    for (const DetectorMatch &m : matches) {
        if (m.confidence >= 30 && isLatin(m.encoding) && decodes(bytes, m.encoding))
            return m.encoding;
    }
    return std::nullopt;
}

} // namespace textencoding
