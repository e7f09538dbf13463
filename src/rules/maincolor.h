#pragma once
// The palette of 45 named colours a rule may carry as its user colour. The
// stored form is the six upper-case hexadecimal digits; a text that is not
// exactly one of the 45 codes is no colour.

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

enum class MainColor {
    red,
    orange,
    yellow,
    green,
    mint,
    teal,
    cyan,
    blue,
    indigo,
    purple,
    pink,
    pastelRed,
    coral,
    peach,
    apricot,
    pastelOrange,
    lemon,
    pastelYellow,
    pastelGreen,
    springGreen,
    pastelBlue,
    skyBlue,
    turquoise,
    sapphire,
    rose,
    lavender,
    violet,
    mauve,
    sand,
    beige,
    gold,
    brown,
    sienna,
    bronze,
    khaki,
    olive,
    forestGreen,
    lightGray,
    gray,
    darkGray,
    ashGray,
    silver,
    slate,
    black,
    white
};

namespace maincolor {

QList<MainColor> allCases();
// The six-digit code, e.g. "000000" for black.
QString rawValue(MainColor color);
std::optional<MainColor> fromRawValue(const QString &text);
// The case name, e.g. "forestGreen".
QString name(MainColor color);
QColor color(MainColor color);

} // namespace maincolor

inline size_t qHash(MainColor color, size_t seed = 0)
{
    return qHash(maincolor::rawValue(color), seed);
}
