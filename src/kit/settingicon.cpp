/*
 * Paints a coloured rounded tile into a pixmap, with a white symbol or else a custom icon on it.
 * The widget is a row that shows that pixmap beside a translated title. tilePixmap() is static, so
 * delegates can paint the same tile without the widget.
 */
#include "kit/settingicon.h"

#include "kit/symbols.h"
#include "rules/uitext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QPixmap SettingIcon::tilePixmap(const QColor &iconColor, const QString &systemImage,
    qreal iconOffsetX, qreal iconOffsetY, const QIcon &customIcon, qreal dpr)
{
    // One extra row below for the tile's half-point drop.
    const QSize logical(TileSize, TileSize + 1);
    // The pixmap is sized in device pixels and tagged with dpr, so painting stays in logical
    // units: at dpr 2 the 14x15 area is 28x30 pixels.
    QPixmap pm(logical * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-unit shift uses the extra row, so the tile's bottom edge lands at 14.5 inside the
    // 15-high pixmap.
    painter.translate(0, 0.5);

    const QRectF tile(0, 0, TileSize, TileSize);
    QLinearGradient gradient(tile.topLeft(), tile.bottomLeft());
    gradient.setColorAt(0, iconColor.lighter(115));
    gradient.setColorAt(1, iconColor);
    QPainterPath path;
    path.addRoundedRect(tile, 3, 3);
    painter.fillPath(path, gradient);

    // Centred in the tile at (14 - 10) / 2 = 2 from each edge, then moved by the caller's offsets.
    const QRectF symbolRect((TileSize - SymbolSize) / 2.0 + iconOffsetX,
        (TileSize - SymbolSize) / 2.0 + iconOffsetY, SymbolSize, SymbolSize);
    if (!systemImage.isEmpty()) {
        painter.drawPixmap(symbolRect,
            Symbols::pixmap(systemImage, { SymbolSize, SymbolSize }, Qt::white), QRectF());
    } else if (!customIcon.isNull()) {
        painter.drawPixmap(
            symbolRect.toRect(), customIcon.pixmap(QSize(SymbolSize, SymbolSize), dpr));
    }
    return pm;
}

SettingIcon::SettingIcon(const QString &titleKey, const QColor &iconColor,
    const QString &systemImage, qreal iconOffsetX, qreal iconOffsetY, const QIcon &customIcon,
    QWidget *parent)
    : QWidget(parent)
    , m_systemImage(systemImage)
    , m_color(iconColor)
{
    setObjectName(QStringLiteral("settingIcon"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_tile = new QLabel(this);
    m_tile->setObjectName(QStringLiteral("settingIconTile"));
    m_tile->setPixmap(tilePixmap(
        iconColor, systemImage, iconOffsetX, iconOffsetY, customIcon, devicePixelRatioF()));
    // Fixed to the pixmap's logical size, extra row included, so the label neither crops nor
    // stretches the tile.
    m_tile->setFixedSize(TileSize, TileSize + 1);
    m_title = new QLabel(UiText::tr(titleKey.toUtf8().constData()), this);
    m_title->setObjectName(QStringLiteral("settingIconTitle"));
    m_title->setForegroundRole(QPalette::WindowText);
    row->addWidget(m_tile, 0, Qt::AlignVCenter);
    row->addWidget(m_title, 1);
}
