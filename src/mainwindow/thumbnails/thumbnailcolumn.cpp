/*
 * Puts thumbnails into the item table's thumbnail column. It paints each cell from the loader's
 * cache or asks the loader for the image, sets every row's height from the list's thumbnail
 * height, keeps the header's height button at the column's right edge, and turns a click on the
 * eye over a hovered image into quickLookRequested. It listens to the list, the loader, the
 * table's scroll bars, header and model, and to the viewport through an event filter. m_hoveredRow
 * is the state painting and clicks share. Requests queued while painting are cut back to the rows
 * in view when the table scrolls, resets or re-lays out.
 */
#include "mainwindow/thumbnails/thumbnailcolumn.h"

#include "engine/globaldatamodel.h"
#include "engine/itemlistmanager.h"
#include "engine/items/filefacts.h"
#include "engine/items/itemmodel.h"
#include "kit/selectioncolors.h"
#include "kit/shadows.h"
#include "kit/symbols.h"
#include "kit/themecolors.h"
#include "mainwindow/itemtable/itemtabledelegate.h"
#include "mainwindow/itemtable/itemtablemodel.h"
#include "mainwindow/thumbnails/thumbnailheightcontrolbutton.h"
#include "mainwindow/thumbnails/thumbnailloader.h"
#include "rules/uitext.h"

#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTimer>

#include <cmath>

using ColumnType = ColumnSetting::ColumnType;

namespace {

// Added to the thumbnail height to make the row height, and taken off again for the image box.
constexpr int kRowPadding = 4;
// Side of the square eye hit area, centred on the image.
constexpr int kEyeSide = 32;

} // namespace

ThumbnailColumn::ThumbnailColumn(QTableView *table, ItemListManager *list, ThumbnailLoader *loader)
    : QObject(table)
    , m_table(table)
    , m_list(list)
    , m_loader(nullptr)
{
    setObjectName(QStringLiteral("thumbnailColumn"));
    // A null loader means the shared standard one; m_loader starts null so setLoader's equality
    // check cannot skip the first connection.
    setLoader(loader ? loader : ThumbnailLoader::standard());

    QWidget *viewport = m_table->viewport();
    // Mouse tracking makes MouseMove arrive with no button held, which hover needs.
    viewport->setMouseTracking(true);
    viewport->installEventFilter(this);

    // Parented to the header so it scrolls and paints with it; hidden until placeHeightButton
    // finds the column shown.
    m_heightButton = new ThumbnailHeightControlButton(list, m_table->horizontalHeader());
    m_heightButton->setFixedSize(18, 18);
    m_heightButton->hide();

    connect(m_list, &ItemListManager::thumbnailHeightChanged, this, [this] {
        applyRowHeight();
        m_table->viewport()->update();
    });
    connect(m_list, &ItemListManager::columnsChanged, this, [this] {
        applyRowHeight();
        // Placed on a zero timer, after the current signal has reached its other receivers and the
        // header's sections match the new columns.
        QTimer::singleShot(0, this, &ThumbnailColumn::placeHeightButton);
    });
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this,
        &ThumbnailColumn::dropScrolledAway);
    QHeaderView *header = m_table->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, &ThumbnailColumn::placeHeightButton);
    connect(header, &QHeaderView::sectionMoved, this, &ThumbnailColumn::placeHeightButton);
    connect(header, &QHeaderView::geometriesChanged, this, &ThumbnailColumn::placeHeightButton);
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, this,
        &ThumbnailColumn::placeHeightButton);
    if (QAbstractItemModel *model = m_table->model()) {
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            // After a reset the hovered row number no longer names the same item.
            setHoveredRow(-1);
            dropScrolledAway();
        });
        connect(
            model, &QAbstractItemModel::layoutChanged, this, &ThumbnailColumn::dropScrolledAway);
    }
    applyRowHeight();
    QTimer::singleShot(0, this, &ThumbnailColumn::placeHeightButton);
}

void ThumbnailColumn::setLoader(ThumbnailLoader *loader)
{
    if (m_loader == loader)
        return;
    // Only this object's connections from the old loader are cut; other listeners keep theirs.
    if (m_loader)
        disconnect(m_loader, nullptr, this, nullptr);
    m_loader = loader;
    if (m_loader)
        connect(m_loader, &ThumbnailLoader::thumbnailReady, this, &ThumbnailColumn::thumbnailReady);
}

int ThumbnailColumn::thumbnailColumn() const
{
    return ItemTableModel::columnOf(ColumnType::thumbnail);
}

bool ThumbnailColumn::isColumnShown() const
{
    for (const ColumnSetting &column : m_list->columns()) {
        if (column.columnType == ColumnType::thumbnail)
            return column.isVisible;
    }
    return false;
}

int ThumbnailColumn::rowHeight() const
{
    // With the column hidden, rows keep the plain table height.
    if (!isColumnShown())
        return ItemTableDelegate::kRowHeight;
    double height = m_list->thumbnailHeight();
    // A NaN or infinite height falls back to the middle size before clamping; e.g. 47.3 becomes
    // ceil 48 plus 4, a row of 52, and never less than kRowHeight.
    if (!std::isfinite(height))
        height = GlobalDataModel::thumbnailSizes.middle;
    height = std::clamp(
        height, GlobalDataModel::thumbnailSizes.small, GlobalDataModel::thumbnailSizes.large);
    return qMax(ItemTableDelegate::kRowHeight, int(std::ceil(height)) + kRowPadding);
}

void ThumbnailColumn::applyRowHeight()
{
    // One call re-lays every row; no thumbnail is made again for it.
    QHeaderView *rows = m_table->verticalHeader();
    const int height = rowHeight();
    // Changed only when it differs, so repeated signals do not re-lay the table.
    if (rows->defaultSectionSize() != height)
        rows->setDefaultSectionSize(height);
}

QSet<QString> ThumbnailColumn::visiblePaths() const
{
    QSet<QString> out;
    const auto *model = qobject_cast<const ItemTableModel *>(m_table->model());
    if (!model || model->rowCount() == 0)
        return out;
    // rowAt gives -1 where no row lies: a missing first row becomes 0, and a bottom edge below the
    // last row becomes the last row.
    const int first = qMax(0, m_table->rowAt(0));
    int last = m_table->rowAt(m_table->viewport()->height() - 1);
    if (last < 0)
        last = model->rowCount() - 1;
    for (int row = first; row <= last; ++row)
        out.insert(model->itemAt(row).path);
    return out;
}

void ThumbnailColumn::dropScrolledAway()
{
    // Nothing is pruned while the queue is empty.
    if (m_loader && m_loader->queuedCount() > 0)
        m_loader->retainOnly(visiblePaths());
}

QRect ThumbnailColumn::imageRect(const QRect &cell, const QSize &imageSize) const
{
    // Fitted into the cell's width and the thumbnail height, leading edge,
    // centred vertically.
    const QRect inner = cell.adjusted(ItemTableDelegate::kCellPadding, 0, 0, 0);
    // The box is the thumbnail height, but no taller than the cell: in a 52-px cell at y 0, height
    // 48 and centre 25 give a top of 2, leaving 2 px above and below.
    const int height = qMin(rowHeight() - kRowPadding, inner.height());
    const QRect box(inner.left(), inner.center().y() - height / 2 + 1, inner.width(), height);
    if (imageSize.isEmpty() || box.isEmpty())
        return QRect();
    // Aspect is kept: a 400x300 image in a box 200 wide and 48 high becomes 64x48.
    const QSize fitted = imageSize.scaled(box.size(), Qt::KeepAspectRatio);
    return QRect(
        box.left(), box.center().y() - fitted.height() / 2 + 1, fitted.width(), fitted.height());
}

QRect ThumbnailColumn::eyeRect(const QRect &image)
{
    // Centred on the image's centre, with the same 1-px nudge down and right as the image.
    return QRect(image.center().x() - kEyeSide / 2 + 1, image.center().y() - kEyeSide / 2 + 1,
        kEyeSide, kEyeSide);
}

void ThumbnailColumn::paintCell(
    QPainter *painter, const QStyleOptionViewItem &option, const ItemModel &item) const
{
    QPixmap pixmap;
    if (item.isFolder()) {
        // Folders show their icon at once and are never loaded.
        pixmap = FileFacts::cachedIcon(item.path, true).pixmap(
            QSize(ThumbnailLoader::kThumbnailSide, ThumbnailLoader::kThumbnailSide));
    } else if (m_loader) {
        pixmap = m_loader->cached(item.path);
        // A cache miss queues a request; thumbnailReady repaints the cell when the image comes.
        if (pixmap.isNull())
            m_loader->request(item.path);
    }

    if (pixmap.isNull()) {
        // Still loading: a small ring where the image will be.
        const int side = qMin(16, option.rect.height() - 4);
        const QRect ring(option.rect.left() + ItemTableDelegate::kCellPadding,
            option.rect.center().y() - side / 2 + 1, side, side);
        // On a selected row the ring takes the row's text colour: the grey
        // would vanish into the selection.
        const QColor color = option.state.testFlag(QStyle::State_Selected)
            ? SelectionColors::palette(option).color(QPalette::HighlightedText)
            : ThemeColors::secondaryText();
        QPen pen(color, 2);
        pen.setCapStyle(Qt::RoundCap);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(pen);
        // Qt angles are sixteenths of a degree: the arc starts at 12 o'clock and sweeps 270
        // degrees, leaving a quarter gap.
        painter->drawArc(ring.adjusted(2, 2, -2, -2), 90 * 16, 270 * 16);
        return;
    }

    const QRect target = imageRect(option.rect, pixmap.deviceIndependentSize().toSize());
    // An empty image or a cell with no room gives an empty target, and nothing is drawn.
    if (target.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(target), 4, 4);
    // A light shadow without blur: painted for every visible cell.
    const MyShadow::Spec shadow = MyShadow::spec(ShadowKind::Mini);
    // The same rounded shape, moved down at least 1 px and filled before the image, shows only as
    // a sliver below it.
    painter->fillPath(clip.translated(0, qMax<qreal>(1, shadow.yOffset)), shadow.color);
    // Saved and restored so the rounded clip does not cut the eye or later painting.
    painter->save();
    painter->setClipPath(clip);
    painter->drawPixmap(target, pixmap);
    painter->restore();

    const auto *model = qobject_cast<const ItemTableModel *>(m_table->model());
    // The hovered row is matched by item id, so only that item's cell gets the eye.
    const bool hovered = model && m_hoveredRow >= 0 && m_hoveredRow < model->rowCount()
        && model->itemAt(m_hoveredRow).id == item.id;
    if (hovered) {
        // Inset 2 px each side: a 28-px symbol in the 32-px hit square.
        const QRect eye = eyeRect(target).adjusted(2, 2, -2, -2);
        QColor white(Qt::white);
        white.setAlphaF(0.9f);
        painter->drawPixmap(eye, Symbols::pixmap(QStringLiteral("eye.fill"), eye.size(), white));
    }
}

// Returns the rectangle paintCell drew the image in, or empty for a folder, an uncached image or
// no loader, so hover and clicks test exactly what is drawn.
QRect ThumbnailColumn::drawnImageRect(int row) const
{
    const auto *model = qobject_cast<const ItemTableModel *>(m_table->model());
    if (!model || row < 0 || row >= model->rowCount() || !m_loader)
        return QRect();
    const ItemModel &item = model->itemAt(row);
    if (item.isFolder())
        return QRect();
    const QPixmap pixmap = m_loader->cached(item.path);
    if (pixmap.isNull())
        return QRect();
    const QRect cell = m_table->visualRect(model->index(row, thumbnailColumn()));
    return imageRect(cell, pixmap.deviceIndependentSize().toSize());
}

void ThumbnailColumn::setHoveredRow(int row)
{
    if (row == m_hoveredRow)
        return;
    const auto *model = m_table->model();
    // Repaints only the thumbnail cell of a row, and only if the row still exists.
    const auto updateRow = [this, model](int r) {
        if (model && r >= 0 && r < model->rowCount())
            m_table->viewport()->update(m_table->visualRect(model->index(r, thumbnailColumn())));
    };
    // Both the old and the new row are repainted, so the eye leaves one and appears on the other.
    updateRow(m_hoveredRow);
    m_hoveredRow = row;
    updateRow(m_hoveredRow);
}

void ThumbnailColumn::thumbnailReady(const QString &path)
{
    const auto *model = qobject_cast<const ItemTableModel *>(m_table->model());
    // Nothing is repainted while the column is hidden or the table is empty.
    if (!model || !isColumnShown() || model->rowCount() == 0)
        return;
    // Only rows in view can show it; the others paint it when they come back.
    const int first = qMax(0, m_table->rowAt(0));
    int last = m_table->rowAt(m_table->viewport()->height() - 1);
    if (last < 0)
        last = model->rowCount() - 1;
    // Each row in view with that path is repainted, so one image shared by several rows shows on
    // all of them.
    for (int row = first; row <= last; ++row) {
        if (model->itemAt(row).path == path)
            m_table->viewport()->update(m_table->visualRect(model->index(row, thumbnailColumn())));
    }
}

void ThumbnailColumn::placeHeightButton()
{
    QHeaderView *header = m_table->horizontalHeader();
    const int logical = thumbnailColumn();
    // With the column off or its section hidden, the button hides.
    if (!isColumnShown() || header->isSectionHidden(logical) || logical >= header->count()) {
        m_heightButton->hide();
        return;
    }
    const int left = header->sectionViewportPosition(logical);
    const int width = header->sectionSize(logical);
    const QSize size = m_heightButton->size();
    // Set 4 px in from the section's right edge and centred in the header's height.
    m_heightButton->move(left + width - size.width() - 4, (header->height() - size.height()) / 2);
    // Shown only while the section overlaps the header's viewport after horizontal scrolling.
    m_heightButton->setVisible(left + width > 0 && left < header->viewport()->width());
}

bool ThumbnailColumn::eventFilter(QObject *watched, QEvent *event)
{
    // Only the viewport's events, and only while the column shows, are looked at.
    if (watched != m_table->viewport() || !isColumnShown())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        const QModelIndex index = m_table->indexAt(pos);
        int row = -1;
        // Hover needs the pointer on the drawn image, not just anywhere in the cell.
        if (index.isValid() && index.column() == thumbnailColumn()
            && drawnImageRect(index.row()).contains(pos))
            row = index.row();
        setHoveredRow(row);
        break;
    }
    case QEvent::Leave:
        setHoveredRow(-1);
        break;
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || m_hoveredRow < 0)
            break;
        const QRect image = drawnImageRect(m_hoveredRow);
        // A press outside the eye square goes on to the table as usual.
        if (image.isEmpty() || !eyeRect(image).contains(mouse->position().toPoint()))
            break;
        const auto *model = qobject_cast<const ItemTableModel *>(m_table->model());
        emit quickLookRequested(model->itemAt(m_hoveredRow).path);
        // Returning true keeps the press from the table, so clicking the eye neither selects nor
        // starts a drag.
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
