#pragma once
// The six drop shadows of the interface. A shadow is straight down (x offset
// 0) with the radius, offset and colour of its kind; an inactive shadow keeps
// its geometry and is fully transparent, so flipping it changes no layout.
//
//     MyShadow::apply(thumbnail, ShadowKind::Small, true);
//     MyShadow::setActive(thumbnail, false);
//
// Delegates that paint without widgets use spec() and paint().

#include <QColor>
#include <QPointF>

class QGraphicsDropShadowEffect;
class QPainter;
class QPixmap;
class QWidget;

enum class ShadowKind { Mini, Small, Regular, Large, ForBadge, ForMapControls };

namespace MyShadow {

struct Spec {
    qreal radius;
    qreal yOffset;
    QColor color; // while active
    bool operator==(const Spec &) const = default;
};

Spec spec(ShadowKind kind);
// The colour drawn: the kind's colour while active, transparent otherwise.
QColor color(ShadowKind kind, bool isActive);

// Sets (or replaces) the widget's drop-shadow effect.
QGraphicsDropShadowEffect *apply(QWidget *widget, ShadowKind kind, bool isActive);
void setActive(QWidget *widget, bool isActive);

// Paints `pixmap` at `topLeft` with its shadow under it.
void paint(QPainter *painter, const QPointF &topLeft, const QPixmap &pixmap, ShadowKind kind,
    bool isActive);

} // namespace MyShadow
