/*
 * Maps each shadow kind to a spread, a downward offset and a colour. It then either attaches a
 * matching drop-shadow effect to a widget or paints a blurred shadow under a pixmap by hand.
 * apply() stores the kind on the effect, so setActive() can later switch its colour between the
 * kind's shade and transparent. An inactive shadow stays in place, fully transparent.
 */
#include "kit/shadows.h"

#include <QGraphicsBlurEffect>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace MyShadow {

Spec spec(ShadowKind kind)
{
    switch (kind) {
    case ShadowKind::Mini:
        return { 1, 1, QColor(0, 0, 0, 51) };
    case ShadowKind::Small:
        return { 2, 1, QColor(0, 0, 0, 51) };
    case ShadowKind::Regular:
        return { 3, 2, QColor(0, 0, 0, 51) };
    case ShadowKind::Large:
        return { 7, 2, QColor(0, 0, 0, 51) };
    case ShadowKind::ForBadge:
        return { 1, 1, QColor(0, 0, 0, 102) };
    case ShadowKind::ForMapControls:
        return { 3, 2, QColor(0, 0, 0, 13) };
    }
    // Reached only when the value matches none of the listed kinds; it gives Small's values.
    return { 2, 1, QColor(0, 0, 0, 51) };
}

QColor color(ShadowKind kind, bool isActive)
{
    return isActive ? spec(kind).color : QColor(0, 0, 0, 0);
}

namespace {
// The kind's radius is a spread; Qt's blur radius covers about twice that.
qreal blurFor(const Spec &s)
{
    return s.radius * 2;
}
const char *kKindProperty = "brisaloShadowKind";
} // namespace

QGraphicsDropShadowEffect *apply(QWidget *widget, ShadowKind kind, bool isActive)
{
    if (!widget)
        return nullptr;
    const Spec s = spec(kind);
    auto *effect = new QGraphicsDropShadowEffect(widget);
    effect->setBlurRadius(blurFor(s));
    effect->setOffset(0, s.yOffset);
    effect->setColor(color(kind, isActive));
    effect->setProperty(kKindProperty, int(kind));
    widget->setGraphicsEffect(effect);
    return effect;
}

void setActive(QWidget *widget, bool isActive)
{
    auto *effect
        = widget ? qobject_cast<QGraphicsDropShadowEffect *>(widget->graphicsEffect()) : nullptr;
    if (!effect)
        return;
    const auto kind = ShadowKind(effect->property(kKindProperty).toInt());
    effect->setColor(color(kind, isActive));
}

void paint(QPainter *painter, const QPointF &topLeft, const QPixmap &pixmap, ShadowKind kind,
    bool isActive)
{
    const QColor shade = color(kind, isActive);
    // A transparent shade (inactive) or a null pixmap skips the shadow and draws the pixmap alone.
    if (shade.alpha() > 0 && !pixmap.isNull()) {
        const Spec s = spec(kind);
        const qreal dpr = pixmap.devicePixelRatio();
        // The mask is padded on every side by the blur's reach in device pixels plus one, so the
        // blur is not cut off: for Regular at dpr 2, 3 * 2 * 2 = 12, so the margin is 13.
        const int margin = qCeil(blurFor(s) * dpr) + 1;
        // The pixmap's shape in the shadow colour, blurred.
        QImage mask(
            pixmap.size() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        {
            QPainter p(&mask);
            QPixmap plain = pixmap;
            // At ratio 1 the pixmap lands pixel for pixel in the mask, which is measured in device
            // pixels.
            plain.setDevicePixelRatio(1);
            p.drawPixmap(margin, margin, plain);
            // SourceIn keeps the drawn alpha and replaces its colour with the shade, leaving a
            // silhouette of the pixmap.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(mask.rect(), shade);
        }
        QGraphicsScene scene;
        auto *item = new QGraphicsPixmapItem(QPixmap::fromImage(mask));
        auto *blur = new QGraphicsBlurEffect;
        blur->setBlurRadius(blurFor(s) * dpr);
        item->setGraphicsEffect(blur);
        scene.addItem(item);
        QImage blurred(mask.size(), QImage::Format_ARGB32_Premultiplied);
        blurred.fill(Qt::transparent);
        {
            QPainter p(&blurred);
            scene.render(&p, QRectF(), QRectF(0, 0, mask.width(), mask.height()));
        }
        blurred.setDevicePixelRatio(dpr);
        // The margin goes back to logical units and yOffset is added, so the blurred silhouette
        // sits centred under the pixmap, shifted down.
        painter->drawImage(topLeft + QPointF(-margin / dpr, -margin / dpr + s.yOffset), blurred);
    }
    painter->drawPixmap(topLeft, pixmap);
}

} // namespace MyShadow
