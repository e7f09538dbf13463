#pragma once
// The symbol table: a symbol name of the interface ("equal.circle",
// "gearshape", "folder", ...) gives one of our own single-colour SVG icons,
// bundled under :/symbols/<name>.svg and tinted when painted. An unknown name
// gives a bundled fallback icon; the desktop icon theme is never consulted.
//
//     button->setIcon(Symbols::icon("trash"));            // follows the palette
//     label->setPixmap(Symbols::pixmap("bell.badge", {80, 80}, ThemeColors::accent()));
//
// QIcon::name() of a returned icon is the symbol name asked for (also for the
// fallback), so tests can check which symbol a control shows without pixels.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace Symbols {

// Tinted at paint time with the application palette's text colour (disabled
// text colour in the disabled mode), so it follows a palette change.
QIcon icon(const QString &symbolName);
// Tinted with `tint`; the disabled mode paints it at reduced opacity.
QIcon icon(const QString &symbolName, const QColor &tint);
// The symbol rendered at `size` (device-independent pixels) in `tint`.
QPixmap pixmap(const QString &symbolName, const QSize &size, const QColor &tint);
// Whether the name has an icon of its own (not the fallback).
bool contains(const QString &symbolName);

} // namespace Symbols
