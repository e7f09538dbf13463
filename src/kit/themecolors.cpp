/*
 * Returns fixed light or dark ARGB constants, chosen at each call by isDark, and computes the WCAG
 * contrast of two colours from their sRGB relative luminance.
 */
#include "kit/themecolors.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace ThemeColors {

bool isDark()
{
    // Lightness runs from 0 to 255, so a window colour below the midpoint counts as dark.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

namespace {
QColor pick(QRgb light, QRgb dark)
{
    return QColor::fromRgba(isDark() ? dark : light);
}
} // namespace

QColor theme1()
{
    return pick(0xff2f6fde, 0xff4a8cf0);
}
QColor theme2()
{
    return pick(0xff1fb8c9, 0xff3fd0db);
}
QColor accent()
{
    return pick(0xff2f7bf6, 0xff4d94ff);
}
QColor secondaryText()
{
    return pick(0xff5f5f64, 0xff9d9da3);
}
QColor statusError()
{
    return pick(0xffffd9de, 0xff5a2a33);
}
QColor statusWarning()
{
    return pick(0xfffff1c4, 0xff54471f);
}
QColor statusOk()
{
    return pick(0xffdaf4de, 0xff234a2b);
}
QColor unchanged()
{
    return pick(0xffe8e8ec, 0xff3a3a3e);
}

QColor problemText()
{
    return pick(0xffc4174f, 0xffff6f95);
}
QColor uncheckedMark()
{
    return pick(0xff8f5a00, 0xfff2b84b);
}
QColor selectionBackground()
{
    return pick(0xff0060d0, 0xff1457c2);
}

namespace {
double channel(double value)
{
    // Undoes the sRGB transfer curve for one channel value between 0 and 1.
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}
double luminance(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF())
        + 0.0722 * channel(rgb.blueF());
}
} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Adding 0.05 keeps the ratio finite; white against black gives 1.05 / 0.05 = 21, and equal
    // colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace ThemeColors
