/*
 * Shows and edits the list of columns the CSV export writes. The model reads ExportCSVManager's
 * chosen list on every call and lays its rows out as a section title, the chosen columns and,
 * while any remain, a second title and the addable columns. It never changes the list itself: it
 * emits columnToggled and resets when the manager reports a change. The view carries a chosen
 * row's position as decimal text under the model's MIME type and, on a drop, emits moveRequested
 * with the offset under the pointer. The delegate draws a drag handle on rows that give a symbol
 * name.
 */
#include "export/exportcolumnlist.h"

#include "export/csvexport.h"
#include "export/exportcsvmanager.h"
#include "kit/fontroles.h"
#include "kit/symbols.h"
#include "kit/themecolors.h"
#include "rules/uitext.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

using ColumnType = ColumnSetting::ColumnType;

ExportColumnListModel::ExportColumnListModel(ExportCSVManager *manager, QObject *parent)
    : QAbstractListModel(parent)
    , m_manager(manager)
{
    // The list is a handful of rows: a reset per change keeps it simple.
    connect(manager, &ExportCSVManager::exportCsvTargetColumnsChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

QList<ColumnType> ExportColumnListModel::addableColumns() const
{
    QList<ColumnType> out;
    // Kept in allColumnTypes order, so an unchecked column goes back to its fixed place rather
    // than to the end.
    for (ColumnType type : ColumnSetting::allColumnTypes()) {
        if (type != ColumnType::thumbnail && !m_manager->exportCsvTargetColumns().contains(type))
            out.append(type);
    }
    return out;
}

int ExportColumnListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    const qsizetype addable = addableColumns().size();
    // Example: 3 chosen and 2 addable give 1 + 3 + 1 + 2 = 7 rows. With nothing addable, the
    // second title goes too: 7 chosen give 1 + 7 = 8 rows.
    return int(1 + m_manager->exportCsvTargetColumns().size() + (addable > 0 ? 1 + addable : 0));
}

// With 3 chosen, row 0 is the first title, rows 1 to 3 are chosen, row 4 is the second title, and
// every later row counts as addable; the range is not checked here.
ExportColumnListModel::RowKind ExportColumnListModel::rowKind(int row) const
{
    const int chosen = int(m_manager->exportCsvTargetColumns().size());
    if (row == 0)
        return RowKind::chosenHeader;
    if (row <= chosen)
        return RowKind::chosen;
    if (row == chosen + 1)
        return RowKind::addableHeader;
    return RowKind::addable;
}

int ExportColumnListModel::chosenPosition(int row) const
{
    return rowKind(row) == RowKind::chosen ? row - 1 : -1;
}

QVariant ExportColumnListModel::data(const QModelIndex &index, int role) const
{
    // The rowCount check rejects indexes kept from before a reset that now point past the end.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    const RowKind kind = rowKind(row);
    if (role == RowKindRole)
        return int(kind);
    if (kind == RowKind::chosenHeader || kind == RowKind::addableHeader) {
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return kind == RowKind::chosenHeader
                ? UiText::tr("書き出す列名（ドラッグで並び替え可）")
                : UiText::tr("追加可能な列名（「入」にすると追加）");
        if (role == Qt::FontRole)
            return roleFont(FontRole::Subheadline);
        if (role == Qt::ForegroundRole)
            return ThemeColors::secondaryText();
        return {};
    }
    const QList<ColumnType> &chosen = m_manager->exportCsvTargetColumns();
    // Example: with 3 chosen, row 5 maps to addable index 5 - 3 - 2 = 0.
    const ColumnType type = kind == RowKind::chosen
        ? chosen.at(row - 1)
        : addableColumns().at(row - int(chosen.size()) - 2);
    switch (role) {
    case Qt::DisplayRole:
        return csvexport::columnTypeTitle(type);
    case Qt::AccessibleTextRole:
        return UiText::format(UiText::tr("%@列を書き出す"), csvexport::columnTypeTitle(type));
    case Qt::CheckStateRole:
        return kind == RowKind::chosen ? Qt::Checked : Qt::Unchecked;
    case ColumnTypeRole:
        return int(type);
    case SymbolNameRole:
        // Only chosen rows get a handle; for the others, the invalid variant reads as an empty
        // symbol and the delegate draws nothing.
        return kind == RowKind::chosen ? QString::fromLatin1(kHandleSymbol) : QVariant();
    default:
        return {};
    }
}

bool ExportColumnListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid())
        return false;
    const RowKind kind = rowKind(index.row());
    if (kind != RowKind::chosen && kind != RowKind::addable)
        return false;
    const auto type = ColumnType(data(index, ColumnTypeRole).toInt());
    const bool on = value.value<Qt::CheckState>() == Qt::Checked;
    // A request that changes nothing returns false: checking a chosen row or unchecking an addable
    // one.
    if (on == (kind == RowKind::chosen))
        return false;
    // The list is not changed here; the owner handles the signal, and the manager's change notice
    // then resets the model.
    emit columnToggled(type, on);
    return true;
}

Qt::ItemFlags ExportColumnListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    switch (rowKind(index.row())) {
    case RowKind::chosenHeader:
    case RowKind::addableHeader:
        // Titles are enabled but cannot be selected, checked or dragged. Addable rows can only be
        // checked, not dragged.
        return Qt::ItemIsEnabled;
    case RowKind::chosen:
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
            | Qt::ItemIsDragEnabled;
    case RowKind::addable:
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    }
    return Qt::NoItemFlags;
}

QStringList ExportColumnListModel::mimeTypes() const
{
    return { QString::fromLatin1(kMimeType) };
}

QMimeData *ExportColumnListModel::mimeData(const QModelIndexList &indexes) const
{
    // Only the first chosen row among the indexes is carried; with none, no data is made and
    // startDrag starts no drag.
    for (const QModelIndex &index : indexes) {
        const int position = chosenPosition(index.row());
        if (position >= 0) {
            auto *data = new QMimeData;
            // The payload is the position in decimal, e.g. "2" for the third chosen column.
            data->setData(QString::fromLatin1(kMimeType), QByteArray::number(position));
            return data;
        }
    }
    return nullptr;
}

// ---- view

ExportColumnListView::ExportColumnListView(QWidget *parent)
    : QListView(parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

int ExportColumnListView::dropOffsetAt(const QPoint &pos) const
{
    auto *columns = qobject_cast<ExportColumnListModel *>(model());
    if (!columns)
        return 0;
    // Counts the chosen rows by their kind, giving the offset of the end of the chosen section.
    int chosenCount = 0;
    for (int row = 0; row < columns->rowCount(); ++row) {
        if (columns->rowKind(row) == ExportColumnListModel::RowKind::chosen)
            ++chosenCount;
    }
    const QModelIndex index = indexAt(pos);
    // Over no row: above the first row's bottom edge means the front, anywhere else means the end.
    if (!index.isValid())
        return pos.y() < visualRect(columns->index(0)).bottom() ? 0 : chosenCount;
    const int position = columns->chosenPosition(index.row());
    // On a title or an addable row: the first title means the front, and the second title or an
    // addable row means after the last chosen column.
    if (position < 0)
        return columns->rowKind(index.row()) == ExportColumnListModel::RowKind::chosenHeader
            ? 0
            : chosenCount;
    const QRect rect = visualRect(index);
    // Example: the upper half of the row at chosen position 2 gives 2, and the lower half gives 3.
    return pos.y() < rect.center().y() ? position : position + 1;
}

void ExportColumnListView::startDrag(Qt::DropActions)
{
    // The drop moves the row itself; the view must not remove anything after
    // the drag, as it would after an ordinary move.
    const QModelIndexList indexes = selectedIndexes();
    QMimeData *data = model()->mimeData(indexes);
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}

void ExportColumnListView::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags carrying this model's payload are accepted; any other drag is refused.
    if (event->mimeData()->hasFormat(QString::fromLatin1(ExportColumnListModel::kMimeType)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ExportColumnListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(ExportColumnListModel::kMimeType))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ExportColumnListView::dropEvent(QDropEvent *event)
{
    const QByteArray payload
        = event->mimeData()->data(QString::fromLatin1(ExportColumnListModel::kMimeType));
    bool ok = false;
    // A payload that is not a number is refused without emitting anything.
    const int from = payload.toInt(&ok);
    if (!ok) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // The model is not touched here; the move is left to whoever handles moveRequested.
    emit moveRequested(from, dropOffsetAt(event->position().toPoint()));
}

// ---- delegate

void ExportColumnDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The base class paints the text, check box and selection first; the handle goes on top.
    QStyledItemDelegate::paint(painter, option, index);
    const QString symbol = index.data(ExportColumnListModel::SymbolNameRole).toString();
    if (symbol.isEmpty())
        return;
    // Example: a 24-pixel row gives a 16-pixel handle, 8 pixels in from the right edge and 4 from
    // the top, so it is centred vertically.
    const int side = std::min(16, option.rect.height() - 4);
    const QRect handle(option.rect.right() - side - 8,
        option.rect.top() + (option.rect.height() - side) / 2, side, side);
    QColor tint = ThemeColors::secondaryText();
    tint.setAlphaF(tint.alphaF() * 0.6); // tertiary
    painter->drawPixmap(handle, Symbols::pixmap(symbol, handle.size(), tint));
}
