#include "kit/togglemenustyle.h"

#include "kit/symbols.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace {

// The name of the style the application draws with: a proxy style has no
// name of its own, so it is the name of the style under it.
QString applicationStyleName()
{
    const QStyle *style = QApplication::style();
    if (const auto *proxy = qobject_cast<const QProxyStyle *>(style))
        style = proxy->baseStyle();
    return style->name();
}

} // namespace

ToggleMenuStyle::ToggleMenuStyle(QObject *owner)
    // Over a fresh instance of the application's style (a proxy owns its base).
    : QProxyStyle(QStyleFactory::create(applicationStyleName()))
{
    setParent(owner);
}

QSize ToggleMenuStyle::sizeFromContents(
    ContentsType type, const QStyleOption *option, const QSize &size, const QWidget *widget) const
{
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_MenuItem)
        s.rwidth() += kCheckColumn;
    return s;
}

void ToggleMenuStyle::drawControl(ControlElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (element != CE_MenuItem || !item) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The row's background (and highlight) across its whole width.
    QStyleOptionMenuItem background = *item;
    background.text.clear();
    background.icon = QIcon();
    background.checkType = QStyleOptionMenuItem::NotCheckable;
    background.checked = false;
    if (item->menuItemType != QStyleOptionMenuItem::Separator)
        QProxyStyle::drawControl(element, &background, painter, widget);
    // The item itself after the check column, its symbol drawn plainly.
    QStyleOptionMenuItem shifted = *item;
    shifted.rect.adjust(kCheckColumn, 0, 0, 0);
    shifted.checkType = QStyleOptionMenuItem::NotCheckable;
    shifted.checked = false;
    QProxyStyle::drawControl(element, &shifted, painter, widget);
    if (item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked) {
        const bool selected = item->state & State_Selected;
        const bool enabled = item->state & State_Enabled;
        const QPalette::ColorGroup group = enabled ? QPalette::Normal : QPalette::Disabled;
        const QColor tint
            = item->palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
        const int side = 12;
        const QRect mark(item->rect.left() + (kCheckColumn - side) / 2 + 3,
            item->rect.center().y() - side / 2 + 1, side, side);
        painter->drawPixmap(
            mark, Symbols::pixmap(QStringLiteral("checkmark"), mark.size(), tint));
    }
}
