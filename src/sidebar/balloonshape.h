#pragma once
// The outline of a flow card: a rounded rectangle with, when hasBubble is
// set, a small triangular tail at the bottom centre pointing down to the next
// card. The tail's height is taken from the bottom of the given rectangle.

#include <QPainterPath>
#include <QRectF>

struct BalloonShape {
    bool hasBubble = true;
    qreal cornerRadius = 10;
    qreal bubbleWidth = 24;
    qreal bubbleHeight = 12;

    // The body: `rect` less the tail's height when there is a tail.
    QRectF body(const QRectF &rect) const;
    QPainterPath path(const QRectF &rect) const;
};
