#pragma once
// Paints every cell of the item table: the problem mark, the names with their
// icons in the status colour, dates in the widest form that fits, the order
// number, the path. Every digit of a row takes one width (SteadyDigits), so
// names, dates and numbers line up from row to row. One delegate,
// no widget per cell; all it reads per cell is the row's item through the
// model, so a paint costs the same for any list length.

#include "engine/items/itemstatus.h"
#include "mainwindow/itemtable/steadydigits.h"

#include <QHash>
#include <QIcon>
#include <QStyledItemDelegate>

#include <memory>
#include <vector>

class ThumbnailColumn;

class ItemTableDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit ItemTableDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The colour of a status's name and mark: the problems pink, an
    // unchanged name grey, an ok one the text colour; on a selected row the
    // palette's highlighted-text colour, whatever the status. Read from the
    // palette's current group, which paint() sets to the one the row's
    // selection is painted in.
    static QColor statusColor(ItemStatus status, const QPalette &palette, bool selected = false);
    // The colour of the mark of an item whose problems were not checked.
    static QColor uncheckedColor(const QPalette &palette, bool selected = false);
    // The first of `forms` whose width, as `digits` draws it, fits `width`;
    // the last one when none fits. Measures at most three texts.
    static QString fittedText(const QStringList &forms, const SteadyDigits &digits, qreal width);

    // The row height: 16 points plus a little air.
    static constexpr int kRowHeight = 22;
    static constexpr int kIconSize = 16;
    static constexpr int kCellPadding = 6;

    // Paints the thumbnail cells; without one they stay empty.
    void setThumbnailColumn(const ThumbnailColumn *thumbnails) { m_thumbnails = thumbnails; }

private:
    QIcon iconForExtension(const QString &extNoDot) const;
    // The digits in `font`, kept from cell to cell: the names, the dates and
    // the path each have a font of their own.
    const SteadyDigits &digitsIn(const QFont &font) const;
    mutable QHash<QString, QIcon> m_extensionIcons;
    mutable std::vector<std::unique_ptr<SteadyDigits>> m_digits;
    const ThumbnailColumn *m_thumbnails = nullptr;
};
