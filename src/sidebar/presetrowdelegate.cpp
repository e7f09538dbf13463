/*
 * Draws each sidebar row from the list model's roles. A section row becomes bold,
 * secondary-coloured text sitting on the bottom edge of its rect. Any other row gets the style's
 * selection or hover background, a 14-pixel symbol tinted in the row's colour, and its title. A
 * split title is drawn as the part before, an arrow symbol, then the part after. sizeHint sizes
 * header rows from the header font and other rows from the text or the icon, whichever is taller.
 */
#include "sidebar/presetrowdelegate.h"

#include "kit/fontroles.h"
#include "kit/selectioncolors.h"
#include "kit/symbols.h"
#include "kit/themecolors.h"
#include "sidebar/sidebarlistmodel.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int iconSize = 14;
constexpr int arrowSize = 12;
constexpr int padding = 6;

// Takes the subheadline role's size, bolds it, and keeps the family of the row's own font, so
// headers stay in the list's typeface.
QFont headerFont(const QFont &base)
{
    QFont font = roleFont(FontRole::Subheadline);
    font.setFamily(base.family());
    font.setBold(true);
    return font;
}

} // namespace

void PresetRowDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();

    painter->save();
    // A section row draws only its title, bottom-aligned so it sits just above the rows it heads.
    // The restore before this early return balances the save above.
    if (index.data(SidebarListModel::IsSectionRole).toBool()) {
        painter->setFont(headerFont(opt.font));
        painter->setPen(ThemeColors::secondaryText());
        const QRect text = opt.rect.adjusted(padding, 0, -padding, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
            index.data(Qt::DisplayRole).toString());
        painter->restore();
        return;
    }

    // Selection and hover background, without the item's own text and icon.
    QStyleOptionViewItem background = opt;
    SelectionColors::prepareBackground(background);
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    // The title and symbols in the colour group the background was painted
    // in: the list takes the active state away from its rows while it lacks
    // the focus.
    const bool selected = opt.state & QStyle::State_Selected;
    // A selected row draws its icon in the same highlighted text colour as the title, so the icon
    // stays readable on the selection.
    const QColor textColor = SelectionColors::palette(opt).color(
        selected ? QPalette::HighlightedText : QPalette::Text);
    // The section's fixed colour, not the accent colour.
    const QColor tint
        = selected ? textColor : index.data(SidebarListModel::TintRole).value<QColor>();

    QRect rect = opt.rect.adjusted(padding, 0, -padding, 0);
    // The icon is centred vertically and shifted down one pixel. In a 24-high row at top 0,
    // center().y() is 11, so the icon spans y 5 to 18.
    const QRect iconRect(rect.left(), rect.center().y() - iconSize / 2 + 1, iconSize, iconSize);
    const QString symbol = index.data(SidebarListModel::SymbolNameRole).toString();
    painter->drawPixmap(iconRect, Symbols::pixmap(symbol, QSize(iconSize, iconSize), tint));
    // right() is the icon's last pixel, at left+13, so the text starts at left+20, one padding
    // after the icon.
    rect.setLeft(iconRect.right() + padding + 1);

    painter->setFont(opt.font);
    painter->setPen(textColor);
    const QFontMetrics metrics(opt.font);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    // A plain title is elided at the right to the width left after the icon.
    if (!index.data(SidebarListModel::IsSplitTitleRole).toBool()) {
        painter->drawText(rect, flags,
            metrics.elidedText(
                index.data(Qt::DisplayRole).toString(), Qt::ElideRight, rect.width()));
        painter->restore();
        return;
    }
    const QString before = index.data(SidebarListModel::TitleBeforeRole).toString();
    const QString after = index.data(SidebarListModel::TitleAfterRole).toString();
    // The before-part is drawn at full length and the arrow starts at its measured advance. Only
    // the after-part, which gets whatever width remains, is elided.
    painter->drawText(rect, flags, before);
    rect.setLeft(rect.left() + metrics.horizontalAdvance(before));
    const QRect arrowRect(rect.left(), rect.center().y() - arrowSize / 2 + 1, arrowSize, arrowSize);
    painter->drawPixmap(arrowRect,
        Symbols::pixmap(
            QStringLiteral("arrow.left.arrow.right"), QSize(arrowSize, arrowSize), textColor));
    // The +1 is needed because right() is the arrow's last pixel, not the one after it.
    rect.setLeft(arrowRect.right() + 1);
    painter->drawText(rect, flags, metrics.elidedText(after, Qt::ElideRight, rect.width()));
    painter->restore();
}

QSize PresetRowDelegate::sizeHint(
    const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QFontMetrics metrics(option.font);
    if (index.data(SidebarListModel::IsSectionRole).toBool())
        return QSize(120, QFontMetrics(headerFont(option.font)).height() + 14);
    // Other rows are at least iconSize high, plus 10. For example, a 16-pixel font gives 26.
    return QSize(120, std::max(metrics.height(), iconSize) + 10);
}
