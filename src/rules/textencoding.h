#pragma once
// Text encodings as the stored settings know them (the numbers the original
// platform gave its encodings), the ICU converter behind each, and strict
// conversion: bytes that are not valid in the encoding are an error, never a
// replacement character. Everything here is thread-safe.

#include <QByteArray>
#include <QByteArrayView>
#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <optional>

namespace textencoding {

// An encoding as its stored number.
using Encoding = quint64;

inline constexpr Encoding ascii = 1;
inline constexpr Encoding nextstep = 2;
inline constexpr Encoding japaneseEUC = 3;
inline constexpr Encoding utf8 = 4;
inline constexpr Encoding isoLatin1 = 5;
inline constexpr Encoding symbol = 6;
inline constexpr Encoding nonLossyASCII = 7;
inline constexpr Encoding shiftJIS = 8;
inline constexpr Encoding isoLatin2 = 9;
inline constexpr Encoding unicode = 10; // also called utf16: one and the same number
inline constexpr Encoding utf16 = unicode;
inline constexpr Encoding windowsCP1251 = 11;
inline constexpr Encoding windowsCP1252 = 12;
inline constexpr Encoding windowsCP1253 = 13;
inline constexpr Encoding windowsCP1254 = 14;
inline constexpr Encoding windowsCP1250 = 15;
inline constexpr Encoding iso2022JP = 21;
inline constexpr Encoding macOSRoman = 30;
inline constexpr Encoding utf16BigEndian = 0x90000100;
inline constexpr Encoding utf16LittleEndian = 0x94000100;
inline constexpr Encoding utf32 = 0x8c000100;
inline constexpr Encoding utf32BigEndian = 0x98000100;
inline constexpr Encoding utf32LittleEndian = 0x9c000100;

// The ICU converter name of an encoding, or nullptr when we have none
// (NeXTSTEP, Symbol, non-lossy ASCII and numbers we do not know).
// Shift JIS is Windows code page 932, as the stored number always meant:
// it holds the NEC and IBM extensions such as ① and ㈱.
const char *icuName(Encoding encoding);
bool isSupported(Encoding encoding);

// Where strict decoding stopped.
struct DecodeFailure
{
    enum class Reason { unsupportedEncoding, invalidBytes, truncatedBytes };
    Reason reason = Reason::invalidBytes;
    qint64 byteOffset = -1; // of the first offending byte; -1 when unknown
};

// Decodes `bytes` strictly. A leading byte order mark is dropped (for the
// Unicode encodings the mark also decides the byte order where the encoding
// leaves it open: UTF-16 and UTF-32 without a mark read as big-endian).
std::optional<QString> decode(QByteArrayView bytes, Encoding encoding,
                              DecodeFailure *failure = nullptr);

// Encodes strictly: nullopt when a character has no form in the encoding
// (or the text holds a lone surrogate). UTF-16 and UTF-32 (the numbers
// without a byte order in their name) are written little-endian after a byte
// order mark, as the original platform wrote them; the others without a mark.
std::optional<QByteArray> encode(QStringView text, Encoding encoding);

// Guesses the encoding of a file's bytes, or nullopt when it cannot decide
// (the readers then use UTF-8). It recognises a byte order mark, UTF-8 (pure
// ASCII counts as UTF-8), ISO-2022-JP (checked first: it is 7-bit and would
// pass as UTF-8), UTF-16 without a mark, Shift JIS, EUC-JP and the Latin
// encodings when the charset detector is confident. Only an encoding in which
// the whole input decodes strictly is ever returned.
std::optional<Encoding> detect(QByteArrayView bytes);

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(QByteArrayView bytes);

} // namespace textencoding

// The stored choice of a text encoding: automatic detection or one encoding.
// Stored as a 64-bit integer: 0 is automatic, any other number the encoding's
// number. Reading a number never fails; a negative number (never written by
// this system) reads as automatic.
class TextEncodingPreference
{
public:
    constexpr TextEncodingPreference() = default;

    static constexpr TextEncodingPreference automatic() { return TextEncodingPreference(); }
    static constexpr TextEncodingPreference specific(textencoding::Encoding encoding)
    {
        return TextEncodingPreference(static_cast<qint64>(encoding));
    }
    static constexpr TextEncodingPreference fromRawValue(qint64 raw)
    {
        return raw > 0 ? TextEncodingPreference(raw) : TextEncodingPreference();
    }

    constexpr qint64 rawValue() const { return m_raw; }
    constexpr bool isAutomatic() const { return m_raw == 0; }
    // The chosen encoding, or nullopt for automatic.
    constexpr std::optional<textencoding::Encoding> encoding() const
    {
        if (m_raw == 0)
            return std::nullopt;
        return static_cast<textencoding::Encoding>(m_raw);
    }

    friend constexpr bool operator==(TextEncodingPreference a, TextEncodingPreference b)
    {
        return a.m_raw == b.m_raw;
    }

private:
    explicit constexpr TextEncodingPreference(qint64 raw) : m_raw(raw) { }
    qint64 m_raw = 0;
};

inline size_t qHash(TextEncodingPreference p, size_t seed = 0)
{
    return ::qHash(p.rawValue(), seed);
}
