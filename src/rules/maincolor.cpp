/*
 * Maps each MainColor case to its case name, its six-digit stored code and a QColor through one
 * table indexed by the case number. Every lookup reads that table, so its rows must stay in the
 * enumeration's declaration order and keep its count. fromRawValue scans the table for an exact
 * match, and color builds on rawValue.
 */
#include "rules/maincolor.h"

#include <array>

namespace maincolor {

namespace {

// name is the case name as written in the enumeration; code is the stored six-digit form.
struct Entry {
    const char16_t *name;
    const char16_t *code;
};

// In case order; the enumeration's numbers index this table.
constexpr std::array<Entry, 45> kColors { {
    { u"red", u"FF3B30" },
    { u"orange", u"FF9500" },
    { u"yellow", u"FFCC00" },
    { u"green", u"34C759" },
    { u"mint", u"00C7BE" },
    { u"teal", u"30B0C7" },
    { u"cyan", u"32ADE6" },
    { u"blue", u"007AFF" },
    { u"indigo", u"5856D6" },
    { u"purple", u"AF52DE" },
    { u"pink", u"FF2D55" },
    { u"pastelRed", u"FFA09E" },
    { u"coral", u"FF7F50" },
    { u"peach", u"FFDAB9" },
    { u"apricot", u"FBCEB1" },
    { u"pastelOrange", u"FFD580" },
    { u"lemon", u"FFFACD" },
    { u"pastelYellow", u"FAF7A3" },
    { u"pastelGreen", u"98FF98" },
    { u"springGreen", u"00FF7F" },
    { u"pastelBlue", u"AEC6CF" },
    { u"skyBlue", u"87CEEB" },
    { u"turquoise", u"40E0D0" },
    { u"sapphire", u"0F52BA" },
    { u"rose", u"FF66CC" },
    { u"lavender", u"E6E6FA" },
    { u"violet", u"8F00FF" },
    { u"mauve", u"E0B0FF" },
    { u"sand", u"F9D9B7" },
    { u"beige", u"F5F5DC" },
    { u"gold", u"FFD700" },
    { u"brown", u"A2845E" },
    { u"sienna", u"A0522D" },
    { u"bronze", u"CD7F32" },
    { u"khaki", u"F0E68C" },
    { u"olive", u"808000" },
    { u"forestGreen", u"228B22" },
    { u"lightGray", u"D3D3D3" },
    { u"gray", u"8E8E93" },
    { u"darkGray", u"4A4A4A" },
    { u"ashGray", u"B2BEB5" },
    { u"silver", u"C0C0C0" },
    { u"slate", u"708090" },
    { u"black", u"000000" },
    { u"white", u"FFFFFF" },
} };

} // namespace

QList<MainColor> allCases()
{
    QList<MainColor> cases;
    // The cases come in table order, which is also their declaration order.
    for (std::size_t i = 0; i < kColors.size(); ++i)
        cases.append(static_cast<MainColor>(i));
    return cases;
}

QString rawValue(MainColor color)
{
    // std::array::at throws std::out_of_range for a number outside the 45 rows.
    return QString::fromUtf16(kColors.at(static_cast<std::size_t>(color)).code);
}

std::optional<MainColor> fromRawValue(const QString &text)
{
    // The comparison is exact and case-sensitive: "ff3b30" or "#FF3B30" finds no colour, while
    // "FF3B30" finds red.
    for (std::size_t i = 0; i < kColors.size(); ++i) {
        if (text == QStringView(kColors[i].code))
            return static_cast<MainColor>(i);
    }
    return std::nullopt;
}

QString name(MainColor color)
{
    // Indexed the same way as rawValue, so a row's name and code always belong together.
    return QString::fromUtf16(kColors.at(static_cast<std::size_t>(color)).name);
}

QColor color(MainColor color)
{
    // The code gets a "#" in front to form a "#RRGGBB" name for QColor; black becomes "#000000".
    return QColor(QLatin1Char('#') + rawValue(color));
}

} // namespace maincolor
