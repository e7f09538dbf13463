/*
 * Maps encodings to the names shown to users through one fixed table of 22 rows. displayName scans
 * the rows in order for a name, and namedEncodings lists the same rows' encodings in that order.
 */
#include "rules/textio/stringencoding.h"

#include <array>

namespace stringencoding {

namespace {

// Each row's name points to a string literal, so it stays valid for the whole program.
struct EncodingName {
    StringEncoding encoding;
    const char *name;
};

// Compared in this order; the first equal row gives the name.
constexpr std::array<EncodingName, 22> kNames { {
    { StringEncoding::shiftJIS, "Shift_JIS" },
    { StringEncoding::iso2022JP, "ISO-2022-JP" },
    { StringEncoding::japaneseEUC, "EUC-JP" },
    { StringEncoding::ascii, "ASCII" },
    { StringEncoding::nextstep, "NextStep" },
    { StringEncoding::symbol, "Symbol" },
    { StringEncoding::nonLossyASCII, "Non-lossy ASCII" },
    { StringEncoding::isoLatin1, "Latin1" },
    { StringEncoding::isoLatin2, "Latin2" },
    { StringEncoding::macOSRoman, "Mac OS Roman" },
    { StringEncoding::windowsCP1250, "Windows-1250" },
    { StringEncoding::windowsCP1251, "Windows-1251" },
    { StringEncoding::windowsCP1252, "Windows-1252" },
    { StringEncoding::windowsCP1253, "Windows-1253" },
    { StringEncoding::windowsCP1254, "Windows-1254" },
    { StringEncoding::utf8, "UTF-8" },
    { StringEncoding::unicode, "UTF-16" },
    { StringEncoding::utf16BigEndian, "UTF-16BE" },
    { StringEncoding::utf16LittleEndian, "UTF-16LE" },
    { StringEncoding::utf32, "UTF-32" },
    { StringEncoding::utf32BigEndian, "UTF-32BE" },
    { StringEncoding::utf32LittleEndian, "UTF-32LE" },
} };

} // namespace

QString displayName(StringEncoding encoding)
{
    // Because utf16 and unicode are the same value, both find the "UTF-16" row.
    for (const EncodingName &row : kNames) {
        if (row.encoding == encoding)
            return QString::fromLatin1(row.name);
    }
    // For example, fromNumber(99) has no row, so it gets the empty text rather than a failure.
    return QString();
}

QList<StringEncoding> namedEncodings()
{
    QList<StringEncoding> out;
    // Reserves all 22 slots up front because the table's size is fixed at compile time.
    out.reserve(qsizetype(kNames.size()));
    for (const EncodingName &row : kNames)
        out.append(row.encoding);
    return out;
}

} // namespace stringencoding
