#pragma once
// Text encodings under the numbers the stored settings and the encoding
// pickers use. The numbers are kept from the original platform so stored
// preferences stay readable; any other number is still a valid value (it just
// has no name here).

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

enum class StringEncoding : quint64 {
    ascii = 1,
    nextstep = 2,
    japaneseEUC = 3,
    utf8 = 4,
    isoLatin1 = 5,
    symbol = 6,
    nonLossyASCII = 7,
    shiftJIS = 8,
    isoLatin2 = 9,
    unicode = 10,
    utf16 = unicode, // one and the same encoding
    windowsCP1251 = 11,
    windowsCP1252 = 12,
    windowsCP1253 = 13,
    windowsCP1254 = 14,
    windowsCP1250 = 15,
    iso2022JP = 21,
    macOSRoman = 30,
    utf16BigEndian = 0x90000100,
    utf16LittleEndian = 0x94000100,
    utf32 = 0x8c000100,
    utf32BigEndian = 0x98000100,
    utf32LittleEndian = 0x9c000100,
};

namespace stringencoding {

constexpr quint64 toNumber(StringEncoding e)
{
    return static_cast<quint64>(e);
}
constexpr StringEncoding fromNumber(quint64 n)
{
    return static_cast<StringEncoding>(n);
}

// The name shown in the encoding pickers and the CSV export; the empty text
// for an encoding without a row in the table.
QString displayName(StringEncoding encoding);

// Every named encoding, in the order of the display-name table (utf16 appears
// once, as unicode).
QList<StringEncoding> namedEncodings();

} // namespace stringencoding
