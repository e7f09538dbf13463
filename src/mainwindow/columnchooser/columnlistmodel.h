#pragma once
// The rows of the column chooser: one per column of the item list, in the
// list's order, with a check state for the columns that can be hidden. Every
// edit (visibility, a move by drag) is written to the item list at once,
// which stores it; changes made elsewhere (the table) show here at once.

#include "engine/items/columnsetting.h"

#include <QAbstractListModel>

class ItemListManager;

class ColumnListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { ColumnTypeRole = Qt::UserRole + 1 };
    static constexpr const char *kRowsMimeType = "application/x-brisalo-column-rows";

    explicit ColumnListModel(ItemListManager *list, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) override;

    // Moves the rows at `offsets` to `destination`, an offset in the list
    // before the move; the list is stored. False when the order is unchanged.
    bool moveColumns(const QList<qsizetype> &offsets, qsizetype destination);

    // The row of a column type, or -1.
    int rowOf(ColumnSetting::ColumnType type) const;

private:
    void listChanged();

    ItemListManager *m_list;
    QList<ColumnSetting::ColumnType> m_order;
};
