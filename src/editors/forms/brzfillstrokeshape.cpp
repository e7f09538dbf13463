/*
 * Paints a card background as a fill followed by an outline stroked along the same path, with the
 * outline's width, opacity and colour taken from the static rule functions for the light or dark
 * appearance.
 */
#include "editors/forms/brzfillstrokeshape.h"

#include <QGradient>
#include <QPainter>
#include <QPalette>

#include <algorithm>

qreal BRZFillStrokeShape::outlineWidth(qreal strokeWidth, bool isLight)
{
    return isLight ? strokeWidth : strokeWidth + 1;
}

qreal BRZFillStrokeShape::outlineOpacity(bool adjustLightMode, bool isLight)
{
    return adjustLightMode && isLight ? 0.6 : 1.0;
}

qreal BRZFillStrokeShape::outlineBrightening(bool isLight)
{
    return isLight ? 0.0 : 0.5;
}

QColor BRZFillStrokeShape::brightened(const QColor &color, qreal amount)
{
    // Each channel moves the given fraction of its distance to 1: red 0.2 with amount 0.5 becomes
    // 0.2 + 0.8 × 0.5 = 0.6.
    amount = std::clamp<qreal>(amount, 0, 1);
    const QColor rgb = color.toRgb();
    return QColor::fromRgbF(float(rgb.redF() + (1 - rgb.redF()) * amount),
        float(rgb.greenF() + (1 - rgb.greenF()) * amount),
        float(rgb.blueF() + (1 - rgb.blueF()) * amount), rgb.alphaF());
}

QBrush BRZFillStrokeShape::brightened(const QBrush &brush, qreal amount)
{
    if (amount <= 0)
        return brush;
    if (const QGradient *gradient = brush.gradient()) {
        // A gradient draws with its stops, so each stop is brightened and the brush rebuilt with
        // its transform kept.
        QGradient copy = *gradient;
        QGradientStops stops = copy.stops();
        for (QGradientStop &stop : stops)
            stop.second = brightened(stop.second, amount);
        copy.setStops(stops);
        QBrush out(copy);
        out.setTransform(brush.transform());
        return out;
    }
    QBrush out = brush;
    out.setColor(brightened(brush.color(), amount));
    return out;
}

void BRZFillStrokeShape::paint(QPainter *painter, bool isLight) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);

    QPainterPath filled = shape;
    // Winding fill on a copy fills overlapping subpaths whole without touching the struct's path.
    filled.setFillRule(Qt::WindingFill);
    painter->fillPath(filled, fillStyle);

    // Multiplied rather than set, so opacity the caller gave the painter still applies; restore()
    // undoes it.
    painter->setOpacity(painter->opacity() * outlineOpacity(adjustLightMode, isLight));
    QPen pen(brightened(strokeContent, outlineBrightening(isLight)),
        outlineWidth(strokeWidth, isLight), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter->strokePath(shape, pen);
    painter->restore();
}

bool isLightPalette(const QPalette &palette)
{
    // Equal lightness counts as light.
    return palette.color(QPalette::Window).lightness()
        >= palette.color(QPalette::WindowText).lightness();
}
