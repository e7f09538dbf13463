#include "mainwindow/itemtable/itemtableview.h"

#include "engine/globaldatamodel.h"
#include "engine/itemlistmanager.h"
#include "engine/renamemanager.h"
#include "kit/kitbuttons.h"
#include "kit/popover.h"
#include "kit/selectioncolors.h"
#include "kit/symbols.h"
#include "kit/themecolors.h"
#include "mainwindow/itemtable/itemcolumns.h"
#include "mainwindow/itemtable/itemtableaccessible.h"
#include "mainwindow/itemtable/itemtabledelegate.h"
#include "mainwindow/itemtable/itemtableheader.h"
#include "mainwindow/itemtable/itemtablemodel.h"
#include "mainwindow/itemtable/markpopover.h"
#include "mainwindow/quicklook/jqquicklookmanager.h"
#include "mainwindow/quicklook/quicklookpreview.h"
#include "mainwindow/thumbnails/thumbnailcolumn.h"
#include "rules/sharedhelpers.h"
#include "rules/uitext.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextStream>

#include <algorithm>

using ColumnType = ColumnSetting::ColumnType;

ItemTableView::ItemTableView(
    ItemListManager *list, RenameManager *rename, GlobalDataModel *globalData, QWidget *parent)
    : QTableView(parent)
    , m_list(list)
    , m_rename(rename)
    , m_globalData(globalData)
    , m_model(new ItemTableModel(list, rename, this))
    , m_delegate(new ItemTableDelegate(this))
{
    ItemTableAccessible::install();
    setObjectName(QStringLiteral("itemTable"));
    setAccessibleName(UiText::tr("ファイルとフォルダのリスト"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAlternatingRowColors(true);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTextElideMode(Qt::ElideMiddle);

    // One fixed row height: rows are never measured.
    QHeaderView *rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(ItemTableDelegate::kRowHeight);
    rows->setDefaultSectionSize(ItemTableDelegate::kRowHeight);

    auto *header = new ItemTableHeader(this);
    setHorizontalHeader(header);
    header->setObjectName(QStringLiteral("itemTableHeader"));
    header->setFixedHeight(22);
    header->setHighlightSections(false);
    header->setSectionsClickable(true);
    // Columns are reordered in the column chooser; a title dragged over
    // another moves nothing (the chooser moves the sections itself).
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    // Low enough that a stored narrow width shows as stored; drags clamp.
    header->setMinimumSectionSize(8);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(ItemTableModel::kMarkColumn, QHeaderView::Fixed);
    header->resizeSection(ItemTableModel::kMarkColumn, ItemColumns::kMarkColumnWidth);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        header, &QHeaderView::customContextMenuRequested, this, [this, header](const QPoint &pos) {
            QMenu *menu = buildHeaderMenu(this);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(header->mapToGlobal(pos));
        });
    connect(header, &QHeaderView::sectionResized, this, &ItemTableView::onSectionResized);
    connect(header, &QHeaderView::sectionMoved, this, &ItemTableView::onSectionMoved);
    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (const auto type = ItemTableModel::typeOf(logical))
            sortColumnTapped(*type);
        else
            applySortIndicator();
    });

    // Drops go to the viewport; drags start only while rows may be moved.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setDropIndicatorShown(true);
    setDragEnabled(m_list->canDragItemRow());
    connect(m_list, &ItemListManager::canDragItemRowChanged, this, [this] {
        setDragEnabled(m_list->canDragItemRow());
        // Item flags carry the drag permission.
        if (m_model->rowCount() > 0)
            emit m_model->dataChanged(m_model->index(0, 0),
                m_model->index(m_model->rowCount() - 1, m_model->columnCount() - 1));
    });

    SelectionColors::keepReadable(this);
    repairColumns();
    applyColumns();
    applySortIndicator();
    auto *thumbnails = new ThumbnailColumn(this, m_list);
    m_delegate->setThumbnailColumn(thumbnails);
    connect(thumbnails, &ThumbnailColumn::quickLookRequested, this,
        &ItemTableView::previewThumbnailFile);
    connect(m_list, &ItemListManager::columnsChanged, this, &ItemTableView::applyColumns);
    connect(m_list, &ItemListManager::sortDescriptorsChanged, this,
        &ItemTableView::onSortDescriptorsChanged);

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &ItemTableView::onViewSelectionChanged);
    connect(
        m_list, &ItemListManager::selectionChanged, this, &ItemTableView::onEngineSelectionChanged);
    // A reset forgets the view's selection; the engine's set is the truth.
    connect(m_model, &QAbstractItemModel::modelReset, this, &ItemTableView::rebuildViewSelection);
    rebuildViewSelection();

    // Coming back to the application re-checks the list (files may have
    // changed meanwhile). This is the only subscription: one activation, one
    // refresh and one check (none while a run is under way).
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive && m_rename && isVisible())
            m_rename->validate(RenameManager::ValidationTrigger::appBecameActive);
    });
}

ItemTableView::~ItemTableView() = default;

// --- columns

void ItemTableView::repairColumns()
{
    // Written even when nothing was missing, so the stored list is complete
    // and readable from the first launch on.
    m_list->setColumns(ItemColumns::repaired(m_list->columns()));
}

void ItemTableView::applyColumns()
{
    const QScopedValueRollback guard(m_applyingColumns, true);
    QHeaderView *header = horizontalHeader();
    if (header->visualIndex(ItemTableModel::kMarkColumn) != 0)
        header->moveSection(header->visualIndex(ItemTableModel::kMarkColumn), 0);
    const QList<ColumnSetting> &columns = m_list->columns();
    int visual = 1;
    for (const ColumnSetting &column : columns) {
        const int logical = ItemTableModel::columnOf(column.columnType);
        const int current = header->visualIndex(logical);
        if (current != visual)
            header->moveSection(current, visual);
        ++visual;
        header->setSectionHidden(logical, !column.isVisible);
        const int width = int(std::lround(ItemColumns::displayWidth(column)));
        if (header->sectionSize(logical) != width)
            header->resizeSection(logical, width);
    }
}

void ItemTableView::onSectionResized(int logical, int, int newSize)
{
    if (m_applyingColumns)
        return;
    const std::optional<ColumnType> type = ItemTableModel::typeOf(logical);
    QHeaderView *header = horizontalHeader();
    if (!type) {
        if (newSize != ItemColumns::kMarkColumnWidth) {
            const QScopedValueRollback guard(m_applyingColumns, true);
            header->resizeSection(logical, ItemColumns::kMarkColumnWidth);
        }
        return;
    }
    if (header->isSectionHidden(logical))
        return;
    // A drag keeps the column within its limits; every change is stored.
    const double width = ItemColumns::clampedWidth(*type, newSize);
    QList<ColumnSetting> columns = m_list->columns();
    for (ColumnSetting &column : columns) {
        if (column.columnType == *type)
            column.width = width;
    }
    m_list->setColumns(columns);
    if (int(width) != newSize) {
        const QScopedValueRollback guard(m_applyingColumns, true);
        header->resizeSection(logical, int(width));
    }
}

void ItemTableView::onSectionMoved(int, int, int)
{
    // The user cannot drag titles; a section moved by any other code than
    // applyColumns still writes its order back, so the header and the stored
    // list never disagree.
    if (m_applyingColumns)
        return;
    QHeaderView *header = horizontalHeader();
    if (header->visualIndex(ItemTableModel::kMarkColumn) != 0) {
        // The mark column stays first.
        applyColumns();
        return;
    }
    const QList<ColumnSetting> columns = m_list->columns();
    QList<ColumnSetting> reordered;
    for (int visual = 1; visual < header->count(); ++visual) {
        const std::optional<ColumnType> type = ItemTableModel::typeOf(header->logicalIndex(visual));
        for (const ColumnSetting &column : columns) {
            if (type && column.columnType == *type)
                reordered.append(column);
        }
    }
    if (reordered.size() == columns.size() && reordered != columns)
        m_list->setColumns(reordered);
}

int ItemTableView::contentWidth() const
{
    return horizontalHeader()->length();
}

// --- sorting

void ItemTableView::sortColumnTapped(ColumnType type)
{
    const int key = ColumnSetting::sortKeyNumber(type);
    if (key == ColumnSetting::kSortKeyNone) {
        applySortIndicator();
        return;
    }
    const auto &descriptors = m_list->sortDescriptors();
    const bool active = int(m_list->currentSortKey()) == key;
    const bool ascending
        = descriptors.isEmpty() || descriptors.first().order == ItemListManager::SortOrder::forward;
    m_list->setSortOrder(active && ascending ? ItemListManager::SortOrder::reverse
                                             : ItemListManager::SortOrder::forward);
    m_list->setSortKey(
        ItemListManager::sortKeyFromNumber(key).value_or(ItemListManager::SortKey::none));
    // QHeaderView flips its own indicator on a click; ours follows the engine.
    applySortIndicator();
}

void ItemTableView::applySortIndicator()
{
    QHeaderView *header = horizontalHeader();
    const ItemListManager::SortKey key = m_list->currentSortKey();
    int section = -1;
    for (ColumnType type : ColumnSetting::allColumnTypes()) {
        if (key != ItemListManager::SortKey::none && ColumnSetting::sortKeyNumber(type) == int(key))
            section = ItemTableModel::columnOf(type);
    }
    const auto &descriptors = m_list->sortDescriptors();
    const bool ascending
        = descriptors.isEmpty() || descriptors.first().order == ItemListManager::SortOrder::forward;
    {
        // Kept for the header's own state (accessibility, tests); the style's
        // arrow is not drawn, the header draws our chevron instead.
        const QSignalBlocker blocker(header);
        header->setSortIndicator(section, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    if (auto *own = qobject_cast<ItemTableHeader *>(header))
        own->setSortState(section, ascending);
    header->viewport()->update();
}

void ItemTableView::onSortDescriptorsChanged()
{
    applySortIndicator();
    // The rows take their new order first, then their names follow it.
    m_list->sortItems();
    if (m_rename)
        m_rename->startPreviewTask();
}

// --- selection

void ItemTableView::onViewSelectionChanged()
{
    if (m_syncingSelection)
        return;
    QSet<QUuid> ids;
    const QList<ItemModel> &items = m_list->items();
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom() && row < items.size(); ++row)
            ids.insert(items.at(row).id);
    }
    m_knownSelection = ids;
    const QScopedValueRollback guard(m_syncingSelection, true);
    m_list->setSelection(ids);
}

void ItemTableView::onEngineSelectionChanged()
{
    if (m_syncingSelection)
        return;
    const QSet<QUuid> &now = m_list->selection();
    if (now == m_knownSelection)
        return;
    const QSet<QUuid> added = QSet<QUuid>(now).subtract(m_knownSelection);
    const QSet<QUuid> removed = QSet<QUuid>(m_knownSelection).subtract(now);
    if (added.size() + removed.size() > 64) {
        rebuildViewSelection();
        return;
    }
    // A few rows changed: apply just those through the id hash.
    const QScopedValueRollback guard(m_syncingSelection, true);
    const int lastColumn = m_model->columnCount() - 1;
    QItemSelection select;
    QItemSelection deselect;
    for (const QUuid &id : added) {
        const int row = m_model->rowOf(id);
        if (row >= 0)
            select.select(m_model->index(row, 0), m_model->index(row, lastColumn));
    }
    for (const QUuid &id : removed) {
        const int row = m_model->rowOf(id);
        if (row >= 0)
            deselect.select(m_model->index(row, 0), m_model->index(row, lastColumn));
    }
    if (!deselect.isEmpty())
        selectionModel()->select(deselect, QItemSelectionModel::Deselect);
    if (!select.isEmpty())
        selectionModel()->select(select, QItemSelectionModel::Select);
    m_knownSelection = now;
}

void ItemTableView::rebuildViewSelection()
{
    const QScopedValueRollback guard(m_syncingSelection, true);
    const QSet<QUuid> &ids = m_list->selection();
    QList<int> rows;
    rows.reserve(ids.size());
    for (const QUuid &id : ids) {
        const int row = m_model->rowOf(id);
        if (row >= 0)
            rows.append(row);
    }
    std::sort(rows.begin(), rows.end());
    // Runs of rows become one range each, applied in one call.
    QItemSelection selection;
    const int lastColumn = m_model->columnCount() - 1;
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype j = i;
        while (j + 1 < rows.size() && rows.at(j + 1) == rows.at(j) + 1)
            ++j;
        selection.append(QItemSelectionRange(
            m_model->index(rows.at(i), 0), m_model->index(rows.at(j), lastColumn)));
        i = j + 1;
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_knownSelection = ids;
}

// --- menus

QSet<QUuid> ItemTableView::contextIds(const QPoint &viewportPos) const
{
    const QModelIndex index = indexAt(viewportPos);
    if (!index.isValid())
        return {};
    const QUuid id = m_model->itemAt(index.row()).id;
    if (m_list->selection().contains(id))
        return m_list->selection();
    return { id };
}

QMenu *ItemTableView::buildHeaderMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("itemTableHeaderMenu"));
    for (const ColumnSetting &column : m_list->columns()) {
        QAction *toggle = menu->addAction(ItemColumns::title(column.columnType));
        toggle->setCheckable(true);
        toggle->setChecked(column.isVisible);
        toggle->setEnabled(!ItemColumns::isAlwaysVisible(column.columnType));
        const ColumnType type = column.columnType;
        connect(toggle, &QAction::toggled, this, [this, type](bool on) {
            QList<ColumnSetting> columns = m_list->columns();
            for (ColumnSetting &c : columns) {
                if (c.columnType == type)
                    c.isVisible = on;
            }
            m_list->setColumns(columns);
        });
    }
    menu->addSeparator();
    QAction *chooser = menu->addAction(Symbols::icon(QStringLiteral("wrench.adjustable")),
        localizedText(QStringLiteral("列をカスタマイズ…"), QStringLiteral("Customize columns…")));
    chooser->setObjectName(QStringLiteral("openColumnReorder"));
    connect(chooser, &QAction::triggered, this, &ItemTableView::columnChooserRequested);
    return menu;
}

QMenu *ItemTableView::buildRowMenu(const QSet<QUuid> &ids, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("itemTableRowMenu"));
    if (ids.isEmpty()) {
        QAction *add = menu->addAction(Symbols::icon(QStringLiteral("plus")), UiText::tr("追加"));
        add->setObjectName(QStringLiteral("add"));
        add->setEnabled(!(m_rename && m_rename->isRenaming())
            && !(m_rename && m_rename->readyPhase() != RenameManager::ReadyPhase::none)
            && !m_list->isAdding() && !(m_globalData && m_globalData->isAnySheetPresented()));
        connect(add, &QAction::triggered, this, [this] {
            if (m_globalData)
                m_globalData->setIsPresentedFileImporter(true);
        });
        return menu;
    }
    menu->addSection(UiText::format(
        UiText::tr("%lld項目", nullptr, UiText::count(ids.size())), qint64(ids.size())));
    QStringList paths;
    for (const QUuid &id : ids) {
        const int row = m_model->rowOf(id);
        if (row >= 0)
            paths.append(m_model->itemAt(row).path);
    }
    QAction *reveal = menu->addAction(Symbols::icon(QStringLiteral("folder")),
        localizedText(QStringLiteral("Finderで表示"), QStringLiteral("Show in Finder")));
    reveal->setObjectName(QStringLiteral("showInFinder"));
    QList<QUrl> urls;
    for (const QString &path : std::as_const(paths))
        urls.append(QUrl::fromLocalFile(path));
    // Enabled while one of the files is still there to be shown.
    reveal->setEnabled(ShowInFinderButton::anyExists(urls));
    connect(reveal, &QAction::triggered, this, [this, paths] { emit revealRequested(paths); });
    QAction *remove
        = menu->addAction(Symbols::icon(QStringLiteral("minus")), UiText::tr("除去する"));
    remove->setObjectName(QStringLiteral("remove"));
    connect(remove, &QAction::triggered, this, [this, ids] { m_list->removeItems(ids); });
    return menu;
}

void ItemTableView::contextMenuEvent(QContextMenuEvent *event)
{
    QSet<QUuid> ids;
    QPoint where = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // From the keyboard the menu is for the selection, at the current row.
        ids = m_list->selection();
        const QModelIndex current = currentIndex();
        if (current.isValid() && !ids.isEmpty()) {
            const QRect r = visualRect(current);
            where = viewport()->mapToGlobal(QPoint(r.left() + 8, r.bottom()));
        }
    } else {
        // A mouse menu arrives through the viewport, in its coordinates.
        const QPoint pos = event->pos();
        ids = contextIds(pos);
        const QModelIndex index = indexAt(pos);
        m_contextRow = index.isValid() && !selectionModel()->isRowSelected(index.row(), {})
            ? index.row()
            : -1;
    }
    viewport()->update();
    QMenu *menu = buildRowMenu(ids, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu, &QMenu::aboutToHide, this, [this] {
        m_contextRow = -1;
        viewport()->update();
    });
    menu->popup(where);
}

// --- mark popovers and clicks

JQPopover *ItemTableView::markPopover() const
{
    return m_markPopover;
}

void ItemTableView::showMarkPopover(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    if (!m_markPopover) {
        m_markPopover = new JQPopover(this);
        m_markPopover->setObjectName(QStringLiteral("markPopover"));
    }
    const ItemModel &item = m_model->itemAt(row);
    const bool unchecked = m_model->statusSymbol(row) == ItemTableModel::uncheckedSymbol();
    auto *content = new MarkPopoverContent(item, m_model->statusAt(row), unchecked);
    const QString path = item.path;
    connect(content, &MarkPopoverContent::revealRequested, this,
        [this, path] { emit revealRequested({ path }); });
    m_markPopover->setContent(content);
    const QRect cell = visualRect(m_model->index(row, ItemTableModel::kMarkColumn));
    m_markPopover->showAt(viewport(), cell, Qt::RightEdge);
}

void ItemTableView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        // A secondary click leaves the selection as it is: its menu acts on
        // the clicked row alone when that row is not selected (shown by a
        // frame around it while the menu is open), on the selection when it is.
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && index.isValid()
        && index.column() == ItemTableModel::kMarkColumn && event->modifiers() == Qt::NoModifier) {
        // The mark is a button of its own: it opens its popover and leaves
        // the selection alone.
        showMarkPopover(index.row());
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void ItemTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The primary action only notes the ids (a debug line each).
    const QSet<QUuid> ids = contextIds(event->position().toPoint());
    QTextStream out(stdout);
    for (const QUuid &id : ids)
        out << id.toString(QUuid::WithoutBraces).toUpper() << '\n';
    event->accept();
}

// --- the eye button of a thumbnail

void ItemTableView::previewThumbnailFile(const QString &path)
{
    // The eye previews that one file, apart from the list's own preview of
    // the selection: a preview of its own with the file as its only target.
    if (!m_eyeQuickLook) {
        m_eyeQuickLook = new JQQuickLookManager(this);
        m_eyeQuickLook->setObjectName(QStringLiteral("thumbnailQuickLook"));
    }
    if (!m_eyePreview)
        m_eyePreview = new QuickLookPreviewWindow(m_eyeQuickLook, window());
    const QUrl url = QUrl::fromLocalFile(path);
    m_eyeQuickLook->setTargets({ url });
    m_eyeQuickLook->setTargetURL(url);
}

// --- drags and drops

void ItemTableView::startDrag(Qt::DropActions)
{
    // A row dragged to another program offers its files to copy or to link,
    // never to move: a file manager taking a move would carry the files out
    // of their folders behind the list's back. A drop back on the table
    // reorders the rows through the list whatever the action.
    QTableView::startDrag(Qt::CopyAction | Qt::LinkAction);
}

bool ItemTableView::isDropEnabled() const
{
    if (m_rename && m_rename->isRenaming())
        return false;
    if (m_globalData && m_globalData->isAnySheetPresented())
        return false;
    return !m_list->isAdding();
}

bool ItemTableView::acceptsDrag(const QMimeData *mime, QObject *source) const
{
    if (!mime || !isEnabled() || !isDropEnabled())
        return false;
    if (source == this || mime->hasFormat(ItemTableModel::rowsMimeType()))
        return source == this && m_list->canDragItemRow();
    if (!mime->hasUrls())
        return false;
    const QList<QUrl> urls = mime->urls();
    return std::any_of(urls.cbegin(), urls.cend(), [](const QUrl &u) { return u.isLocalFile(); });
}

void ItemTableView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!acceptsDrag(event->mimeData(), event->source())) {
        event->ignore();
        return;
    }
    const bool internal = event->source() == this;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (!internal)
        setDropTargeted(true);
}

void ItemTableView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!acceptsDrag(event->mimeData(), event->source())) {
        setDropTargeted(false);
        event->ignore();
        return;
    }
    const bool internal = event->source() == this;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (internal)
        QTableView::dragMoveEvent(event);
}

void ItemTableView::dragLeaveEvent(QDragLeaveEvent *event)
{
    setDropTargeted(false);
    QTableView::dragLeaveEvent(event);
}

int ItemTableView::dropRow(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return m_model->rowCount();
    const QRect r = visualRect(index);
    return pos.y() > r.center().y() ? index.row() + 1 : index.row();
}

void ItemTableView::dropEvent(QDropEvent *event)
{
    setDropTargeted(false);
    const QMimeData *mime = event->mimeData();
    if (!acceptsDrag(mime, event->source())) {
        event->ignore();
        return;
    }
    if (event->source() == this) {
        const QList<int> rows = ItemTableModel::rowsFromMime(mime);
        const int destination = dropRow(event->position().toPoint());
        // Reordered by the list itself: to the drag it is a copy, so the
        // view removes no rows afterwards.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        setState(QAbstractItemView::NoState);
        if (!rows.isEmpty())
            m_list->commitDisplayedOrder(rows, destination);
        return;
    }
    // File URLs only, in the order of the drop, in one call.
    QList<QUrl> urls;
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            urls.append(url);
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    m_list->addUrls(urls);
}

void ItemTableView::setDropTargeted(bool on)
{
    if (m_dropTargeted == on)
        return;
    m_dropTargeted = on;
    viewport()->update();
    emit dropTargetedChanged(on);
}

void ItemTableView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    QPainter painter(viewport());
    paintBeyondColumns(painter);
    if (m_contextRow >= 0 && m_contextRow < m_model->rowCount()) {
        // The row a menu is open for, when it is not one of the selection.
        const QRect row(
            0, rowViewportPosition(m_contextRow), viewport()->width(), rowHeight(m_contextRow));
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRoundedRect(QRectF(row).adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
        painter.restore();
    }
    if (!m_dropTargeted)
        return;
    // The hover highlight: a faint accent tint under an accent frame.
    QColor tint = ThemeColors::accent();
    tint.setAlphaF(0.025);
    painter.fillRect(viewport()->rect(), tint);
    QColor frame = ThemeColors::accent();
    frame.setAlphaF(0.3);
    QPen pen(frame, 3.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawRect(QRectF(viewport()->rect()).adjusted(1.5, 1.5, -1.5, -1.5));
}

void ItemTableView::selectionChanged(
    const QItemSelection &selected, const QItemSelection &deselected)
{
    // The view repaints the changed cells only; the rows' ends past the last
    // column show the same selection and are repainted with them.
    QTableView::selectionChanged(selected, deselected);
    updateBeyondColumns(selected);
    updateBeyondColumns(deselected);
}

void ItemTableView::updateBeyondColumns(const QItemSelection &rows)
{
    const auto *header = qobject_cast<const ItemTableHeader *>(horizontalHeader());
    const int end = header ? header->sectionsEnd() : horizontalHeader()->length();
    const int width = viewport()->width();
    if (end >= width || rows.isEmpty() || !isVisible() || !updatesEnabled())
        return;
    // Only the rows on screen, one rectangle per run of rows.
    const int first = qMax(0, rowAt(0));
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = m_model->rowCount() - 1;
    for (const QItemSelectionRange &range : rows) {
        const int top = qMax(range.top(), first);
        const int bottom = qMin(range.bottom(), last);
        if (top > bottom)
            continue;
        const int y = rowViewportPosition(top);
        viewport()->update(
            QRect(end, y, width - end, rowViewportPosition(bottom) + rowHeight(bottom) - y));
    }
}

void ItemTableView::paintBeyondColumns(QPainter &painter)
{
    // The rows go on after the last column: their stripes and the selection
    // reach the pane's edge, so the table fills the pane.
    const auto *header = qobject_cast<const ItemTableHeader *>(horizontalHeader());
    const int end = header ? header->sectionsEnd() : horizontalHeader()->length();
    const int width = viewport()->width();
    const int rows = m_model->rowCount();
    if (end >= width || rows == 0)
        return;
    const int first = qMax(0, rowAt(0));
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = rows - 1;
    // The colour group of the cells beside them, so a selected row has one
    // selection colour from end to end.
    QStyleOptionViewItem cells;
    initViewItemOption(&cells);
    const QPalette::ColorGroup group = SelectionColors::group(cells);
    const QPalette &p = palette();
    for (int row = first; row <= last; ++row) {
        const QRect r(end, rowViewportPosition(row), width - end, rowHeight(row));
        if (selectionModel()->isRowSelected(row, {}))
            painter.fillRect(r, p.brush(group, QPalette::Highlight));
        else if (row % 2 == 1)
            painter.fillRect(r, p.brush(group, QPalette::AlternateBase));
    }
}
