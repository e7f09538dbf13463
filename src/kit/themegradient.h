#pragma once
// The application's theme gradient: ThemeColors::theme1() at the bottom-left
// corner to theme2() at the top-right corner of the area it fills. It also
// fills symbols (the what's-new icons).
//
//     painter.fillRect(r, themeGradient(r));
//     icon->setPixmap(themeGradientSymbol("bolt.shield", { 40, 40 }));

#include <QLinearGradient>
#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>

QLinearGradient themeGradient(const QRectF &rect);
// The symbol scaled to fit `size`, filled with the theme gradient.
QPixmap themeGradientSymbol(const QString &symbolName, const QSize &size);
