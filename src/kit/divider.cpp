/*
 * Draws a one-pixel line across the middle of its contents rect, in the colour given to setColor
 * or else the palette's text colour at 20% opacity.
 */
#include "kit/divider.h"

#include <QPainter>

namespace {

constexpr qreal lineOpacity = 0.2;

} // namespace

Divider::Divider(Qt::Orientation orientation, QWidget *parent)
    : QFrame(parent)
    , m_orientation(orientation)
{
    setObjectName(QStringLiteral("divider"));
    setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    setFrameShadow(QFrame::Plain);
    if (orientation == Qt::Horizontal)
        setFixedHeight(1);
    else
        setFixedWidth(1);
}

void Divider::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

QColor Divider::color() const
{
    // Without a colour of its own the line is worked out from the palette at each paint, so it
    // follows palette changes.
    if (m_color)
        return *m_color;
    QColor line = palette().color(QPalette::WindowText);
    line.setAlphaF(lineOpacity);
    return line;
}

void Divider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    // The fill is one pixel thick on the centre row (horizontal) or centre column (vertical) of
    // the contents rect, spanning its full width or height.
    painter.fillRect(m_orientation == Qt::Horizontal
            ? QRect(area.left(), area.center().y(), area.width(), 1)
            : QRect(area.center().x(), area.top(), 1, area.height()),
        color());
}

Divider *makeDivider(QWidget *parent, Qt::Orientation orientation)
{
    return new Divider(orientation, parent);
}
