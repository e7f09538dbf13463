#pragma once
// The ICU converter behind each stored text encoding (StringEncoding), and
// strict conversion: bytes that are not valid in the encoding are an error,
// never a replacement character. Everything here is thread-safe.

#include "rules/textio/stringencoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <optional>

namespace textencoding {

// The ICU converter name of an encoding, or nullptr when we have none
// (NeXTSTEP, Symbol, non-lossy ASCII and numbers we do not know).
// Shift JIS is Windows code page 932, as the stored number always meant:
// it holds the NEC and IBM extensions such as ① and ㈱.
const char *icuName(StringEncoding encoding);
bool isSupported(StringEncoding encoding);

// Where strict decoding stopped.
struct DecodeFailure {
    enum class Reason { unsupportedEncoding, invalidBytes, truncatedBytes };
    Reason reason = Reason::invalidBytes;
    qint64 byteOffset = -1; // of the first offending byte; -1 when unknown
};

// Decodes `bytes` strictly. A leading byte order mark is dropped (for the
// Unicode encodings the mark also decides the byte order where the encoding
// leaves it open: UTF-16 and UTF-32 without a mark read as big-endian).
std::optional<QString> decode(
    QByteArrayView bytes, StringEncoding encoding, DecodeFailure *failure = nullptr);

// Encodes strictly: nullopt when a character has no form in the encoding
// (or the text holds a lone surrogate). UTF-16 and UTF-32 (the numbers
// without a byte order in their name) are written little-endian after a byte
// order mark, as the original platform wrote them; the others without a mark.
std::optional<QByteArray> encode(QStringView text, StringEncoding encoding);

// Guesses the encoding of a file's bytes, or nullopt when it cannot decide
// (the readers then use UTF-8). It recognises a byte order mark, UTF-8 (pure
// ASCII counts as UTF-8), ISO-2022-JP (checked first: it is 7-bit and would
// pass as UTF-8), UTF-16 without a mark, Shift JIS, EUC-JP and the Latin
// encodings when the charset detector is confident. Only an encoding in which
// the whole input decodes strictly is ever returned.
std::optional<StringEncoding> detect(QByteArrayView bytes);

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(QByteArrayView bytes);

} // namespace textencoding

// The stored choice of a text encoding: automatic detection or one encoding.
// Stored as a 64-bit integer: 0 is automatic, any other number the encoding's
// number. Reading a number never fails, and any number other than 0 is kept
// as a specific choice (the readers refuse a number that names no encoding),
// so a stored value is written back as it was read.
class TextEncodingPreference {
public:
    constexpr TextEncodingPreference() = default;

    static constexpr TextEncodingPreference automatic() { return TextEncodingPreference(); }
    static constexpr TextEncodingPreference specific(StringEncoding encoding)
    {
        return TextEncodingPreference(static_cast<qint64>(stringencoding::toNumber(encoding)));
    }
    static constexpr TextEncodingPreference fromRawValue(qint64 raw)
    {
        return TextEncodingPreference(raw);
    }

    constexpr qint64 rawValue() const { return m_raw; }
    constexpr bool isAutomatic() const { return m_raw == 0; }
    // The chosen encoding, or nullopt for automatic.
    constexpr std::optional<StringEncoding> encoding() const
    {
        if (m_raw == 0)
            return std::nullopt;
        return stringencoding::fromNumber(quint64(m_raw));
    }

    friend constexpr bool operator==(TextEncodingPreference a, TextEncodingPreference b)
    {
        return a.m_raw == b.m_raw;
    }

private:
    explicit constexpr TextEncodingPreference(qint64 raw)
        : m_raw(raw)
    {
    }
    qint64 m_raw = 0;
};

inline size_t qHash(TextEncodingPreference p, size_t seed = 0)
{
    return ::qHash(p.rawValue(), seed);
}
