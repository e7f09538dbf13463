#pragma once
// The item table's model: a thin adapter over the item list's shown items.
// The engine owns filtering and order, so there is no proxy: a change of the
// shown list is one reset, a change of rows in place one dataChanged.
//
// Column 0 is the problem mark; columns 1..8 are the column types in case
// order. Which of them show, in what order and how wide is the header's
// business (the stored column list), never the model's.

#include "engine/items/columnsetting.h"
#include "engine/items/itemstatus.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QUuid>

class ItemListManager;
class RenameManager;
struct ItemModel;

class ItemTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        // The raw value of a cell (QDateTime, qint64, QString; the status as
        // int for the mark column).
        RawValueRole = Qt::UserRole + 1,
        ItemIdRole, // QUuid
        PathRole, // the item's absolute path
        StatusRole, // int(ItemStatus)
        // The symbol name of the mark: the status's symbol, the unchecked
        // symbol while checks are off, empty for an ok item.
        StatusSymbolRole,
        IsFolderRole,
        // The alternative date forms, widest first (QStringList).
        DateFormsRole,
    };

    static constexpr int kMarkColumn = 0;
    static int columnOf(ColumnSetting::ColumnType type) { return 1 + int(type); }
    static std::optional<ColumnSetting::ColumnType> typeOf(int column);
    static QString uncheckedSymbol();

    ItemTableModel(ItemListManager *list, RenameManager *rename, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;

    // The shown row of an item id, or -1; O(1).
    int rowOf(const QUuid &id) const { return m_rowById.value(id, -1); }
    const ItemModel &itemAt(int row) const;
    ItemStatus statusAt(int row) const;
    QString statusSymbol(int row) const;

    // The private format of a row drag inside the table: the dragged rows.
    static QString rowsMimeType();
    static QList<int> rowsFromMime(const QMimeData *mime);

private:
    void resetFromList();
    void onDataChanged(int first, int last);
    QVariant cellData(const ItemModel &item, ColumnSetting::ColumnType type, int role) const;

    ItemListManager *m_list;
    RenameManager *m_rename;
    QHash<QUuid, int> m_rowById;
    int m_rowCount = 0;
};
