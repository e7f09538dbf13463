#pragma once
// Paints the sidebar rows: a section's title as a header, a preset as its
// icon in the section's colour and its title ("A<->B" titles as A, an arrow
// symbol, B).

#include <QStyledItemDelegate>

class PresetRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
