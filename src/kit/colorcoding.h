#pragma once
// Colour and control-size conversions of the kit: a colour from hexadecimal
// text, a colour as a keyed record of its components, and a control size as
// one word.

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace colorcoding {

// "RRGGBB" or "RRGGBBAA" (blanks around and any "#" ignored, an optional "0x"
// before the digits). The length of the cleaned text decides the form, not the
// number of digits read; anything else, or text that does not start with a
// hexadecimal digit, is opaque black. The result is an sRGB colour.
QColor colorFromHex(const QString &text);

// The colour's sRGB red, green and blue under "red", "green" and "blue"
// (single-precision values); opacity is not written.
QJsonObject colorToJson(const QColor &color);
// Reads the three components back as an opaque sRGB colour; no value when one
// is missing or not a number.
std::optional<QColor> colorFromJson(const QJsonValue &json);

} // namespace colorcoding

// How large a control is drawn.
enum class ControlSize { mini, small, regular, large, extraLarge };

namespace controlsize {
// "mini", "small", "regular", "large" or "extraLarge".
QString toText(ControlSize size);
// Any other text reads as regular.
ControlSize fromText(const QString &text);
} // namespace controlsize
