/*
 * Adapts the item list manager's items into a flat table model. Column 0 carries each item's
 * status mark, and the columns after it map onto ColumnSetting::allColumnTypes through typeOf. It
 * caches only the row count and an id-to-row hash, which resetFromList rebuilds on every full
 * reset. data() reads items straight from the list and returns nothing while the list's size
 * differs from the cached count. The list's signals become a model reset, a ranged dataChanged or
 * a headerDataChanged, and the rename manager's option repaints the mark column. Drags carry both
 * file URLs and the sorted row numbers in a private format that rowsFromMime reads back.
 */
#include "mainwindow/itemtable/itemtablemodel.h"

#include "engine/itemlistmanager.h"
#include "engine/renamemanager.h"
#include "kit/fontroles.h"
#include "mainwindow/itemtable/datetexts.h"
#include "mainwindow/itemtable/itemcolumns.h"
#include "rules/uitext.h"

#include <QDataStream>
#include <QFont>
#include <QIODevice>
#include <QMimeData>
#include <QUrl>

using ColumnType = ColumnSetting::ColumnType;

ItemTableModel::ItemTableModel(ItemListManager *list, RenameManager *rename, QObject *parent)
    : QAbstractTableModel(parent)
    , m_list(list)
    , m_rename(rename)
{
    // No begin/end reset is needed here, because no view is attached yet.
    resetFromList();
    connect(m_list, &ItemListManager::itemsChanged, this, [this] {
        // Rows may have been added, removed or reordered, so the id hash is rebuilt inside a full
        // reset.
        beginResetModel();
        resetFromList();
        endResetModel();
    });
    connect(m_list, &ItemListManager::itemsDataChanged, this, &ItemTableModel::onDataChanged);
    // Sort state shows in the header (bold title, indicator, accessible value).
    connect(m_list, &ItemListManager::sortDescriptorsChanged, this,
        [this] { emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); });
    // m_rename may be null. Then there is no subscription, and statusSymbol and data() treat
    // potential problems as checked.
    if (m_rename) {
        // The unchecked mark of every ok row follows the option.
        connect(m_rename, &RenameManager::isAlwaysCheckProblemChanged, this, [this] {
            // Guarded because an empty table would give index(-1, 0), which is invalid.
            if (m_rowCount > 0)
                emit dataChanged(index(0, kMarkColumn), index(m_rowCount - 1, kMarkColumn));
        });
    }
}

std::optional<ColumnType> ItemTableModel::typeOf(int column)
{
    const auto &all = ColumnSetting::allColumnTypes();
    // Column 0 and anything past the last type give nullopt; column n gives allColumnTypes()[n -
    // 1].
    if (column < 1 || column > all.size())
        return std::nullopt;
    return all.at(column - 1);
}

QString ItemTableModel::uncheckedSymbol()
{
    return QStringLiteral("checkmark.circle.trianglebadge.exclamationmark");
}

void ItemTableModel::resetFromList()
{
    const QList<ItemModel> &items = m_list->items();
    m_rowCount = int(items.size());
    m_rowById.clear();
    m_rowById.reserve(items.size());
    for (int i = 0; i < m_rowCount; ++i)
        m_rowById.insert(items.at(i).id, i);
}

void ItemTableModel::onDataChanged(int first, int last)
{
    // In-place changes keep ids and order, so the id hash stays valid; a
    // range beyond what we know means the list changed under us.
    if (first < 0 || last >= m_rowCount || m_list->items().size() != m_rowCount) {
        // Example: with 5 known rows, a change reported for rows 3 to 5 or a list now holding 6
        // items leads to a full reset instead of dataChanged.
        beginResetModel();
        resetFromList();
        endResetModel();
        return;
    }
    emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

int ItemTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int ItemTableModel::columnCount(const QModelIndex &parent) const
{
    // One mark column plus one column per column type.
    return parent.isValid() ? 0 : 1 + int(ColumnSetting::allColumnTypes().size());
}

const ItemModel &ItemTableModel::itemAt(int row) const
{
    // QList::at requires a row in range; callers must check it.
    return m_list->items().at(row);
}

ItemStatus ItemTableModel::statusAt(int row) const
{
    const ItemModel &item = itemAt(row);
    // Memory only: whether a folder is a mount root was read with the item.
    return item.knownStatus();
}

QString ItemTableModel::statusSymbol(int row) const
{
    const ItemStatus status = statusAt(row);
    // Only an ok item with checks switched off shows the unchecked symbol. With no rename manager,
    // an ok item uses itemStatusIcon like any other status.
    if (status == ItemStatus::ok && m_rename && !m_rename->isAlwaysCheckProblem())
        return uncheckedSymbol();
    return itemStatusIcon(status);
}

QVariant ItemTableModel::data(const QModelIndex &index, int role) const
{
    // A list whose size no longer matches the cached count gives empty values until the reset
    // arrives, rather than values from the wrong rows.
    if (!index.isValid() || index.row() >= m_rowCount || m_list->items().size() != m_rowCount)
        return {};
    const ItemModel &item = itemAt(index.row());
    // These item-wide roles answer for every column, the mark column included.
    switch (role) {
    case ItemIdRole:
        return item.id;
    case PathRole:
        return item.path;
    case IsFolderRole:
        return item.isFolder();
    case StatusRole:
        return int(statusAt(index.row()));
    case StatusSymbolRole:
        return statusSymbol(index.row());
    default:
        break;
    }
    // The mark column has no display text. It answers only with the raw status and the
    // tooltip/accessible text, and gives nothing for any other role.
    if (index.column() == kMarkColumn) {
        switch (role) {
        case RawValueRole:
            return int(statusAt(index.row()));
        case Qt::AccessibleTextRole:
        case Qt::ToolTipRole: {
            const ItemStatus status = statusAt(index.row());
            if (status == ItemStatus::ok) {
                if (m_rename && !m_rename->isAlwaysCheckProblem())
                    return UiText::tr("潜在的な問題は検査されていません");
                return UiText::tr("潜在的な問題はありません");
            }
            return itemStatusMessage(status);
        }
        default:
            return {};
        }
    }
    const std::optional<ColumnType> type = typeOf(index.column());
    return type ? cellData(item, *type, role) : QVariant();
}

QVariant ItemTableModel::cellData(const ItemModel &item, ColumnType type, int role) const
{
    // The accessible text is the same as the shown text.
    const bool display = role == Qt::DisplayRole || role == Qt::AccessibleTextRole;
    switch (type) {
    case ColumnType::thumbnail:
        // A thumbnail cell has no text; its raw value is the file path.
        if (role == RawValueRole)
            return item.path;
        return {};
    case ColumnType::previousName:
        if (display || role == RawValueRole)
            return item.previousName;
        return {};
    case ColumnType::newName:
        if (display || role == RawValueRole)
            return item.newName;
        return {};
    case ColumnType::createdAt:
    case ColumnType::modifiedAt: {
        const QDateTime &date
            = type == ColumnType::createdAt ? item.creationDate : item.modifiedDate;
        if (role == RawValueRole)
            return date;
        if (display || role == DateFormsRole) {
            const auto forms = DateTexts::dateForms(date);
            // forms[0] is the shown text, and the first three forms go out as DateFormsRole.
            if (role == DateFormsRole)
                return QStringList { forms[0], forms[1], forms[2] };
            return forms[0];
        }
        return {};
    }
    case ColumnType::shootingAt:
        if (role == RawValueRole)
            return item.shootingDate ? QVariant(*item.shootingDate) : QVariant();
        if (display || role == DateFormsRole) {
            // Without a shooting date, the raw value is a null QVariant, and both the display and
            // the forms list hold a single dash.
            if (!item.shootingDate) {
                const QString dash = UiText::tr("-");
                return role == DateFormsRole ? QVariant(QStringList { dash }) : QVariant(dash);
            }
            const auto forms = DateTexts::shootingForms(*item.shootingDate);
            if (role == DateFormsRole)
                return QStringList { forms[0], forms[1], forms[2] };
            return forms[0];
        }
        return {};
    case ColumnType::addedAt:
        if (role == RawValueRole)
            return item.addedNum;
        // The added number shows as formatted text and is aligned right.
        if (display)
            return UiText::format(UiText::tr("%lld"), item.addedNum);
        if (role == Qt::TextAlignmentRole)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case ColumnType::itemPath:
        if (display || role == RawValueRole)
            return item.path;
        return {};
    }
    return {};
}

QVariant ItemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (section == kMarkColumn) {
        // Display gets an empty string rather than a null value; every other role of the mark
        // column gets nothing.
        if (role == Qt::DisplayRole)
            return QString();
        return {};
    }
    const std::optional<ColumnType> type = typeOf(section);
    if (!type)
        return {};
    const int key = ColumnSetting::sortKeyNumber(*type);
    const bool sortable = key != ColumnSetting::kSortKeyNone;
    const bool active = sortable && int(m_list->currentSortKey()) == key;
    const auto &descriptors = m_list->sortDescriptors();
    const bool ascending
        = descriptors.isEmpty() || descriptors.first().order == ItemListManager::SortOrder::forward;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return ItemColumns::title(*type);
    case Qt::AccessibleDescriptionRole:
        // Unsortable columns have no description; sortable ones say whether and in which direction
        // they sort.
        if (!sortable)
            return {};
        if (!active)
            return UiText::tr("並べ替えなし");
        return ascending ? UiText::tr("昇順") : UiText::tr("降順");
    case Qt::FontRole: {
        // The titles' size; the active one bold.
        QFont font = roleFont(FontRole::Subheadline);
        // Bold only for the active column, matching ItemTableHeader::titleFont.
        font.setBold(active);
        return font;
    }
    case RawValueRole:
        return int(*type);
    default:
        return {};
    }
}

Qt::ItemFlags ItemTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Drag permission follows the list, so flags change whenever canDragItemRow does.
    if (m_list->canDragItemRow())
        f |= Qt::ItemIsDragEnabled;
    return f;
}

QStringList ItemTableModel::mimeTypes() const
{
    return { QStringLiteral("text/uri-list"), rowsMimeType() };
}

QString ItemTableModel::rowsMimeType()
{
    return QStringLiteral("application/x-brisalo-item-rows");
}

QMimeData *ItemTableModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> rows;
    QSet<int> seen;
    for (const QModelIndex &index : indexes) {
        // A selected row brings one index per column. Example: rows 3 and 1 across 9 columns give
        // 18 indexes and end as [1, 3].
        if (index.isValid() && !seen.contains(index.row())) {
            seen.insert(index.row());
            rows.append(index.row());
        }
    }
    std::sort(rows.begin(), rows.end());
    QList<QUrl> urls;
    for (int row : std::as_const(rows))
        urls.append(QUrl::fromLocalFile(itemAt(row).path));
    QByteArray encoded;
    QDataStream stream(&encoded, QIODevice::WriteOnly);
    // Written as a QList<int>, which rowsFromMime reads back with the same stream operator.
    stream << rows;
    auto *mime = new QMimeData;
    mime->setUrls(urls);
    mime->setData(rowsMimeType(), encoded);
    return mime;
}

QList<int> ItemTableModel::rowsFromMime(const QMimeData *mime)
{
    QList<int> rows;
    // A null mime or one without the private format gives an empty list.
    if (!mime || !mime->hasFormat(rowsMimeType()))
        return rows;
    QDataStream stream(mime->data(rowsMimeType()));
    stream >> rows;
    return rows;
}

Qt::DropActions ItemTableModel::supportedDropActions() const
{
    // Drops accept copy and move alike.
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions ItemTableModel::supportedDragActions() const
{
    // The same two actions are offered for drags that start in the table.
    return Qt::CopyAction | Qt::MoveAction;
}
