/*
 * Presents the item list's columns to a list view. Titles and visibility are read from
 * ItemListManager on every call, and every edit is written back through setColumns. m_order caches
 * only the sequence of column types, so listChanged can tell a reorder or a count change, which
 * needs a model reset, from a visibility change, which only repaints the rows. Drag and drop
 * carries the dragged row numbers in a private MIME type. The drop performs the move itself
 * through listmove::moveElements and the manager, whose columnsChanged signal then resets the
 * model.
 */
#include "mainwindow/columnchooser/columnlistmodel.h"

#include "engine/itemlistmanager.h"
#include "mainwindow/itemtable/itemcolumns.h"
#include "rules/listmove.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

namespace {

QList<ColumnSetting::ColumnType> typesOf(const QList<ColumnSetting> &columns)
{
    QList<ColumnSetting::ColumnType> out;
    out.reserve(columns.size());
    for (const ColumnSetting &column : columns)
        out.append(column.columnType);
    return out;
}

} // namespace

ColumnListModel::ColumnListModel(ItemListManager *list, QObject *parent)
    : QAbstractListModel(parent)
    , m_list(list)
    , m_order(typesOf(list->columns()))
{
    // The manager's signal drives every update here, including the ones caused by this model's own
    // setData and moveColumns.
    connect(m_list, &ItemListManager::columnsChanged, this, &ColumnListModel::listChanged);
}

void ColumnListModel::listChanged()
{
    const QList<ColumnSetting::ColumnType> order = typesOf(m_list->columns());
    // A different sequence of types means rows moved, appeared or vanished, so views must drop
    // their indexes.
    if (order != m_order) {
        beginResetModel();
        m_order = order;
        endResetModel();
        return;
    }
    // With the same order, only check states or titles can differ, so every row is reported
    // changed. An empty list emits nothing, since index(-1) would be invalid.
    if (!m_order.isEmpty())
        emit dataChanged(index(0), index(int(m_order.size()) - 1));
}

int ColumnListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int ColumnListModel::rowOf(ColumnSetting::ColumnType type) const
{
    // indexOf gives -1 for a type that is not in the list.
    return int(m_order.indexOf(type));
}

QVariant ColumnListModel::data(const QModelIndex &index, int role) const
{
    // Rows are read from the manager's current columns and bounded by its size rather than by
    // m_order, so a row requested between a change and its reset still reads in range.
    if (!index.isValid() || index.row() >= m_list->columns().size())
        return {};
    const ColumnSetting &column = m_list->columns().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return ItemColumns::title(column.columnType);
    case Qt::CheckStateRole:
        // Returning no check state hides the checkbox of a column that cannot be hidden; the
        // delegate tests exactly this.
        if (ItemColumns::isAlwaysVisible(column.columnType))
            return {};
        return column.isVisible ? Qt::Checked : Qt::Unchecked;
    case Qt::AccessibleTextRole:
        return ItemColumns::title(column.columnType);
    case Qt::AccessibleDescriptionRole:
        // Names the checkbox; shown verbatim like the title.
        return ItemColumns::isAlwaysVisible(column.columnType)
            ? QVariant()
            : QVariant(ItemColumns::title(column.columnType) + QStringLiteral("列を表示"));
    case ColumnTypeRole:
        return int(column.columnType);
    default:
        return {};
    }
}

bool ColumnListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only check-state edits are accepted. The column list is copied, changed and handed back
    // whole.
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= m_list->columns().size())
        return false;
    QList<ColumnSetting> columns = m_list->columns();
    ColumnSetting &column = columns[index.row()];
    if (ItemColumns::isAlwaysVisible(column.columnType))
        return false;
    const bool visible = value.toInt() == Qt::Checked;
    // Setting the state a column already has counts as success without writing, so no
    // columnsChanged is emitted.
    if (column.isVisible == visible)
        return true;
    column.isVisible = visible;
    m_list->setColumns(columns);
    return true;
}

Qt::ItemFlags ColumnListModel::flags(const QModelIndex &index) const
{
    // The invalid index stands for the space below the rows; it accepts drops so that a column can
    // be moved to the end.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    // The checkable flag follows m_order, the cached sequence the view sees.
    if (index.row() < m_order.size() && !ItemColumns::isAlwaysVisible(m_order.at(index.row())))
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

Qt::DropActions ColumnListModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

Qt::DropActions ColumnListModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

QStringList ColumnListModel::mimeTypes() const
{
    return { QString::fromLatin1(kRowsMimeType) };
}

QMimeData *ColumnListModel::mimeData(const QModelIndexList &indexes) const
{
    // Rows are written as qint32 in the order the view passes them, and dropMimeData reads them
    // back in that sequence.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (const QModelIndex &index : indexes) {
        if (index.isValid())
            out << qint32(index.row());
    }
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(kRowsMimeType), bytes);
    return mime;
}

bool ColumnListModel::canDropMimeData(
    const QMimeData *data, Qt::DropAction action, int, int, const QModelIndex &) const
{
    return data && action == Qt::MoveAction && data->hasFormat(QString::fromLatin1(kRowsMimeType));
}

bool ColumnListModel::dropMimeData(
    const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    QList<qsizetype> offsets;
    QDataStream in(data->data(QString::fromLatin1(kRowsMimeType)));
    // A truncated or malformed payload makes the stream fail, and the whole drop is refused.
    while (!in.atEnd()) {
        qint32 offset = -1;
        in >> offset;
        if (in.status() != QDataStream::Ok)
            return false;
        offsets.append(offset);
    }
    // A drop on a row puts the columns before it; below the last row, at the end.
    qsizetype destination = row;
    // Example: a drop between rows gives row 2. A drop onto row 3 gives row -1 with parent row 3,
    // so the destination is 3. A drop below all rows gives -1 with no parent, so the destination
    // is rowCount().
    if (destination < 0)
        destination = parent.isValid() ? parent.row() : rowCount();
    // The result is ignored: an unchanged order simply writes nothing.
    moveColumns(offsets, destination);
    // The move is done here; the view must not remove the dragged rows.
    return false;
}

bool ColumnListModel::moveColumns(const QList<qsizetype> &offsets, qsizetype destination)
{
    QList<ColumnSetting> columns = m_list->columns();
    // When no change is reported, the manager is left untouched and no signal follows.
    if (!listmove::moveElements(columns, offsets, destination))
        return false;
    m_list->setColumns(columns);
    return true;
}
