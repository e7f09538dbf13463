/*
 * Paints each cell of the item table by hand from the row's ItemModel and status, read through
 * ItemTableModel. paint() lets the style draw the background, then works by column. The mark
 * column gets a tinted symbol, the name columns an icon and middle-elided text, and date columns
 * the widest of the model's date forms that fits. The added-order number is right-aligned, the
 * path is middle-elided and thumbnail cells are handed to the ThumbnailColumn. Extension icons and
 * a SteadyDigits per font are cached in mutable members, so paint() stays const while filling
 * them.
 */
#include "mainwindow/itemtable/itemtabledelegate.h"

#include "engine/items/filefacts.h"
#include "engine/items/itemmodel.h"
#include "kit/fontroles.h"
#include "kit/selectioncolors.h"
#include "kit/symbols.h"
#include "kit/themecolors.h"
#include "mainwindow/itemtable/itemtablemodel.h"
#include "mainwindow/thumbnails/thumbnailcolumn.h"

#include <QApplication>
#include <QPainter>

using ColumnType = ColumnSetting::ColumnType;

ItemTableDelegate::ItemTableDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QColor ItemTableDelegate::statusColor(ItemStatus status, const QPalette &palette, bool selected)
{
    // Selection wins over status so the text reads on the highlight; any status other than ok and
    // noChange counts as a problem.
    if (selected)
        return palette.color(QPalette::HighlightedText);
    switch (status) {
    case ItemStatus::ok:
        return palette.color(QPalette::Text);
    case ItemStatus::noChange:
        return ThemeColors::secondaryText();
    default:
        return ThemeColors::problemText();
    }
}

QColor ItemTableDelegate::uncheckedColor(const QPalette &palette, bool selected)
{
    return selected ? palette.color(QPalette::HighlightedText) : ThemeColors::uncheckedMark();
}

QString ItemTableDelegate::fittedText(
    const QStringList &forms, const SteadyDigits &digits, qreal width)
{
    // Forms are tried in order, widest first, so the first that fits is the fullest: with widths
    // 180, 120 and 70 in a cell 100 wide, the third is returned.
    for (const QString &form : forms) {
        if (digits.width(form) <= width)
            return form;
    }
    // When none fits, the narrowest is returned and paint() elides it; an empty list gives an
    // empty text.
    return forms.isEmpty() ? QString() : forms.last();
}

QIcon ItemTableDelegate::iconForExtension(const QString &extNoDot) const
{
    auto it = m_extensionIcons.find(extNoDot);
    if (it == m_extensionIcons.end()) {
        const QMimeType type = FileFacts::contentTypeForExtension(extNoDot);
        // An extension with no known type is stored too, as an empty icon, so it is not looked up
        // again.
        it = m_extensionIcons.insert(
            extNoDot, type.isValid() ? FileFacts::cachedIconForType(type.name()) : QIcon());
    }
    return *it;
}

const SteadyDigits &ItemTableDelegate::digitsIn(const QFont &font) const
{
    // A linear search over at most four entries.
    for (const auto &digits : m_digits) {
        if (digits->font() == font)
            return *digits;
    }
    // A few fonts at a time; a change of the fonts replaces the oldest.
    if (m_digits.size() >= 4)
        m_digits.erase(m_digits.begin());
    m_digits.push_back(std::make_unique<SteadyDigits>(font));
    return *m_digits.back();
}

QSize ItemTableDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Never measured per row: the table has one fixed row height.
    return QSize(option.rect.width(), kRowHeight);
}

void ItemTableDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const ItemTableModel *>(index.model());
    // An index of another model, or one past the model's rows, is painted the default way.
    if (!model || index.row() >= model->rowCount()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    // The background, selection and focus frame come from the style; a
    // selected row keeps one selection colour in every cell.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    SelectionColors::prepareBackground(opt);
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    // Texts and marks take their colours from the group the style painted
    // the background in (the view takes the active state away from its
    // items while it lacks the focus).
    const QPalette palette = SelectionColors::palette(option);
    const QColor secondary
        = selected ? palette.color(QPalette::HighlightedText) : ThemeColors::secondaryText();
    const ItemModel &item = model->itemAt(index.row());
    const ItemStatus status = model->statusAt(index.row());
    const QRect cell = option.rect.adjusted(kCellPadding, 0, -kCellPadding, 0);

    // Every return below restores this, so pen and clip changes stay inside the cell.
    painter->save();
    if (index.column() == ItemTableModel::kMarkColumn) {
        const QString symbol = model->statusSymbol(index.row());
        if (!symbol.isEmpty()) {
            const QColor tint = symbol == ItemTableModel::uncheckedSymbol()
                ? uncheckedColor(palette, selected)
                : statusColor(status, palette, selected);
            // Centres the 16-pixel square on the cell with a 1-pixel nudge: in a cell 24 wide and
            // 22 high at 0,0 the centre is 11,10, so the mark spans 4 to 19 across and 3 to 18
            // down.
            const QRect r(option.rect.center().x() - kIconSize / 2 + 1,
                option.rect.center().y() - kIconSize / 2 + 1, kIconSize, kIconSize);
            painter->drawPixmap(r, Symbols::pixmap(symbol, r.size(), tint));
        }
        painter->restore();
        return;
    }

    const std::optional<ColumnType> type = ItemTableModel::typeOf(index.column());
    // A column that is neither the mark nor a stored column gets only the background.
    if (!type) {
        painter->restore();
        return;
    }
    switch (*type) {
    case ColumnType::previousName:
    case ColumnType::newName: {
        QIcon icon;
        if (*type == ColumnType::newName && !item.isFolder()) {
            // dot > 0 treats a name that starts with a dot, such as .profile, as having no
            // extension.
            const qsizetype dot = item.newName.lastIndexOf(u'.');
            const QString newExt = dot > 0 ? item.newName.mid(dot + 1) : QString();
            // The icon follows a changed extension, so renaming a.jpg to a.png shows the icon for
            // png; an unchanged extension keeps the item's own type icon, and folders always keep
            // theirs.
            icon = newExt != item.extNoDot ? iconForExtension(newExt)
                                           : FileFacts::cachedIconForType(item.utType);
        } else {
            icon = FileFacts::cachedIconForType(item.utType);
        }
        const QRect iconRect(
            cell.left(), cell.center().y() - kIconSize / 2 + 1, kIconSize, kIconSize);
        icon.paint(painter, iconRect);
        // The text starts past the icon and a 5-pixel gap, 21 in from the padding.
        const QRect textRect = cell.adjusted(kIconSize + 5, 0, 0, 0);
        const QString &text = *type == ColumnType::newName ? item.newName : item.previousName;
        const SteadyDigits &digits = digitsIn(option.font);
        painter->setPen(statusColor(status, palette, selected));
        digits.draw(painter, textRect, Qt::AlignLeft,
            digits.elided(text, textRect.width(), Qt::ElideMiddle));
        break;
    }
    case ColumnType::createdAt:
    case ColumnType::modifiedAt:
    case ColumnType::shootingAt: {
        const SteadyDigits &digits = digitsIn(roleFont(FontRole::Callout));
        painter->setPen(secondary);
        // fittedText() expects these forms widest first.
        const QStringList forms = index.data(ItemTableModel::DateFormsRole).toStringList();
        const QString text = fittedText(forms, digits, cell.width());
        digits.draw(painter, cell, Qt::AlignLeft, digits.elided(text, cell.width()));
        break;
    }
    case ColumnType::addedAt: {
        const SteadyDigits &digits = digitsIn(roleFont(FontRole::Callout));
        painter->setPen(secondary);
        // The number is drawn without eliding, so the clip keeps a long one inside its own cell.
        painter->setClipRect(option.rect, Qt::IntersectClip);
        digits.draw(painter, cell, Qt::AlignRight, index.data().toString());
        break;
    }
    case ColumnType::itemPath: {
        const SteadyDigits &digits = digitsIn(roleFont(FontRole::Subheadline));
        painter->setPen(secondary);
        digits.draw(
            painter, cell, Qt::AlignLeft, digits.elided(item.path, cell.width(), Qt::ElideMiddle));
        break;
    }
    case ColumnType::thumbnail:
        if (m_thumbnails)
            m_thumbnails->paintCell(painter, option, item);
        break;
    }
    painter->restore();
}
