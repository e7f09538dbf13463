#include "kit/themecolors.h"

#include <QGuiApplication>
#include <QPalette>

namespace ThemeColors {

bool isDark()
{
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
    return pick(0xff6e6e73, 0xff98989d);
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

} // namespace ThemeColors
