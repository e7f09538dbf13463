#pragma once
// A filled shape with an outline on top, the background of the rule cards.
// The outline is one point wider in the dark appearance and brightened half
// way to white there; in the light appearance it can be softened to 0.6
// opacity (adjustLightMode).

#include <QBrush>
#include <QPainterPath>

class QPainter;

struct BRZFillStrokeShape {
    QPainterPath shape;
    QBrush fillStyle;
    QBrush strokeContent;
    qreal strokeWidth = 1;
    bool adjustLightMode = false;

    void paint(QPainter *painter, bool isLight) const;

    // The drawing rules, apart from painting.
    static qreal outlineWidth(qreal strokeWidth, bool isLight);
    static qreal outlineOpacity(bool adjustLightMode, bool isLight);
    // Brightness step applied to the outline: 0.5 in the dark appearance.
    static qreal outlineBrightening(bool isLight);
    // `amount` 0 leaves the colour, 1 gives white; alpha is kept.
    static QColor brightened(const QColor &color, qreal amount);
    static QBrush brightened(const QBrush &brush, qreal amount);
};

// Whether a palette is a light appearance (dark text on a light window).
bool isLightPalette(const QPalette &palette);
