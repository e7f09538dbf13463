#include "sidebar/balloonshape.h"

QRectF BalloonShape::body(const QRectF &rect) const
{
    return QRectF(rect.left(), rect.top(), rect.width(),
        hasBubble ? rect.height() - bubbleHeight : rect.height());
}

QPainterPath BalloonShape::path(const QRectF &rect) const
{
    const QRectF b = body(rect);
    const qreal r = cornerRadius;
    const qreal d = 2 * r;
    const qreal midX = rect.center().x();

    // Bottom edge to the right, up the right side, the top to the left and
    // down the left side. Qt counts angles counter-clockwise on screen.
    QPainterPath path(QPointF(b.left() + r, b.bottom()));
    if (hasBubble) {
        path.lineTo(midX - bubbleWidth / 2, b.bottom());
        path.lineTo(midX, rect.bottom());
        path.lineTo(midX + bubbleWidth / 2, b.bottom());
    }
    path.lineTo(b.right() - r, b.bottom());
    path.arcTo(QRectF(b.right() - d, b.bottom() - d, d, d), 270, 90);
    path.lineTo(b.right(), b.top() + r);
    path.arcTo(QRectF(b.right() - d, b.top(), d, d), 0, 90);
    path.lineTo(b.left() + r, b.top());
    path.arcTo(QRectF(b.left(), b.top(), d, d), 90, 90);
    path.lineTo(b.left(), b.bottom() - r);
    path.arcTo(QRectF(b.left(), b.bottom() - d, d, d), 180, 90);
    path.closeSubpath();
    return path;
}
