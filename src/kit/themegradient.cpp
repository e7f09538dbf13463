/*
 * Builds the theme gradient from the current theme colours and uses it to colour a symbol pixmap.
 */
#include "kit/themegradient.h"

#include "kit/symbols.h"
#include "kit/themecolors.h"

#include <QGuiApplication>
#include <QPainter>

QLinearGradient themeGradient(const QRectF &rect)
{
    QLinearGradient gradient(rect.bottomLeft(), rect.topRight());
    gradient.setColorAt(0, ThemeColors::theme1());
    gradient.setColorAt(1, ThemeColors::theme2());
    return gradient;
}

QPixmap themeGradientSymbol(const QString &symbolName, const QSize &size)
{
    // The symbol's shape in any opaque colour, then the gradient kept where it is.
    QPixmap pm = Symbols::pixmap(symbolName, size, Qt::black);
    QPainter painter(&pm);
    // SourceIn keeps the gradient only where the symbol pixmap already has alpha, so the shape
    // stays and its colour is replaced.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(
        QRectF(QPointF(0, 0), QSizeF(size)), themeGradient(QRectF(QPointF(0, 0), QSizeF(size))));
    return pm;
}
