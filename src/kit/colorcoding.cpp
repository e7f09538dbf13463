/*
 * Turns hexadecimal text into a colour, a colour into a JSON record of its sRGB components and
 * back, and a control size into a word and back. colorFromHex trims the text, reads its leading
 * hex number with leadingHex and picks a byte layout from the number of user-visible characters
 * left; any failure gives opaque black. Both control-size conversions walk one table, so a size
 * and its word always come from the same row.
 */
#include "kit/colorcoding.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>

namespace colorcoding {

namespace {

// Characters as the user sees them (a base letter with its marks counts once).
qsizetype characterCount(const QString &text)
{
    // The finder starts on the boundary at position 0 and toNextBoundary moves past it, so each
    // step counts one character: "abc" gives 3.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Reads the leading run of hexadecimal digits (after an optional "0x"); no
// value when there is none. A run too long for 64 bits saturates.
std::optional<quint64> leadingHex(QStringView text)
{
    // The prefix is dropped only when a hex digit follows it, so "0x" alone, or "0xg", is read as
    // the single digit 0 followed by a non-digit.
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')
        && hexDigit(text[2]) >= 0)
        text = text.mid(2);
    quint64 value = 0;
    qsizetype digits = 0;
    for (QChar c : text) {
        const int d = hexDigit(c);
        if (d < 0)
            break;
        // Once the value uses more than 60 bits another shift would lose its high bits, so it pins
        // to all ones instead, and every later digit keeps it there.
        value = value > (~quint64(0) >> 4) ? ~quint64(0) : (value << 4) | quint64(d);
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

QColor black()
{
    return QColor::fromRgbF(0, 0, 0, 1);
}

} // namespace

QColor colorFromHex(const QString &text)
{
    QString cleaned = text.trimmed();
    // Every "#" is removed, not only a leading one, so "#ff#00ff" reads as "ff00ff".
    cleaned.remove(QLatin1Char('#'));
    const std::optional<quint64> number = leadingHex(cleaned);
    if (!number)
        return black();
    const quint64 n = *number;
    // The count covers the whole cleaned text, including any "0x" and any non-hex tail, so
    // "0xABCDEF" (8 characters) is read as RRGGBBAA: n is 0xABCDEF, giving red 0, green 0xAB, blue
    // 0xCD and alpha 0xEF.
    switch (characterCount(cleaned)) {
    case 6:
        // For "ff8000", n is 0xFF8000, giving red 255, green 128, blue 0, fully opaque.
        return QColor::fromRgb(int((n >> 16) & 0xFF), int((n >> 8) & 0xFF), int(n & 0xFF));
    case 8:
        return QColor::fromRgb(
            int((n >> 24) & 0xFF), int((n >> 16) & 0xFF), int((n >> 8) & 0xFF), int(n & 0xFF));
    default:
        return black();
    }
}

QJsonObject colorToJson(const QColor &color)
{
    // Converting first gives valid sRGB components whatever colour spec the colour was made in.
    const QColor rgb = color.toRgb();
    // Written at single precision, as the components are kept.
    return QJsonObject { { QStringLiteral("red"), double(float(rgb.redF())) },
        { QStringLiteral("green"), double(float(rgb.greenF())) },
        { QStringLiteral("blue"), double(float(rgb.blueF())) } };
}

std::optional<QColor> colorFromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const QJsonValue r = object.value(QLatin1String("red"));
    const QJsonValue g = object.value(QLatin1String("green"));
    const QJsonValue b = object.value(QLatin1String("blue"));
    if (!r.isDouble() || !g.isDouble() || !b.isDouble())
        return std::nullopt;
    // QColor keeps components in 0...1; values outside are clamped.
    auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    // Opacity is always 1 here, matching colorToJson, which writes none.
    return QColor::fromRgbF(
        float(unit(r.toDouble())), float(unit(g.toDouble())), float(unit(b.toDouble())), 1.0f);
}

} // namespace colorcoding

namespace controlsize {

namespace {
struct SizeName {
    ControlSize size;
    const char *name;
};
constexpr std::array<SizeName, 5> kSizeNames { {
    { ControlSize::mini, "mini" },
    { ControlSize::small, "small" },
    { ControlSize::regular, "regular" },
    { ControlSize::large, "large" },
    { ControlSize::extraLarge, "extraLarge" },
} };
} // namespace

QString toText(ControlSize size)
{
    // An enum value that has no row in the table falls through to "regular".
    for (const SizeName &row : kSizeNames) {
        if (row.size == size)
            return QString::fromLatin1(row.name);
    }
    return QStringLiteral("regular");
}

ControlSize fromText(const QString &text)
{
    for (const SizeName &row : kSizeNames) {
        // Matching is exact and case-sensitive, so "Mini" or " mini" reads as regular.
        if (text == QLatin1String(row.name))
            return row.size;
    }
    return ControlSize::regular;
}

} // namespace controlsize
