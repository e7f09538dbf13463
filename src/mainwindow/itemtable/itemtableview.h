#pragma once
// The item table: a QTableView over ItemTableModel whose header follows the
// stored column list (order, visibility, widths as header operations), whose
// selection is the engine's id set, which sorts through the engine on header
// clicks, takes file drops and, when allowed, lets rows be dragged into a new
// order.

#include "engine/items/columnsetting.h"

#include <QPointer>
#include <QSet>
#include <QTableView>
#include <QUuid>

class GlobalDataModel;
class ItemListManager;
class ItemTableDelegate;
class ItemTableModel;
class JQPopover;
class JQQuickLookManager;
class QuickLookPreviewWindow;
class QMenu;
class QPainter;
class RenameManager;

class ItemTableView : public QTableView {
    Q_OBJECT
    Q_PROPERTY(bool dropTargeted READ isDropTargeted NOTIFY dropTargetedChanged)

public:
    ItemTableView(ItemListManager *list, RenameManager *rename, GlobalDataModel *globalData,
        QWidget *parent = nullptr);
    ~ItemTableView() override;

    ItemTableModel *itemModel() const { return m_model; }

    // Whether a drop would be taken now: no run, no sheet, no add under way.
    bool isDropEnabled() const;
    bool isDropTargeted() const { return m_dropTargeted; }

    // The header's menu: a toggle per column in stored order (the name
    // columns cannot be switched off), then the column chooser.
    QMenu *buildHeaderMenu(QWidget *parent);
    // The row menu for the ids a secondary click applies to.
    QMenu *buildRowMenu(const QSet<QUuid> &ids, QWidget *parent);
    // The ids a secondary click at `viewportPos` applies to: the clicked row,
    // the whole selection when that row is selected, none outside the rows.
    QSet<QUuid> contextIds(const QPoint &viewportPos) const;

    // Shows the mark's popover of a row (what a click on the mark does).
    void showMarkPopover(int row);
    JQPopover *markPopover() const;

    // The header click: this column ascending unless it is already ascending.
    void sortColumnTapped(ColumnSetting::ColumnType type);

    // The eye button of a thumbnail: a preview of that one file, apart from
    // the list-wide one.
    void previewThumbnailFile(const QString &path);
    JQQuickLookManager *thumbnailQuickLook() const { return m_eyeQuickLook; }

    // The total width of the visible columns, mark column included.
    int contentWidth() const;
    // The unselected row whose menu is open (framed while it is), or -1.
    int contextRow() const { return m_contextRow; }

signals:
    void dropTargetedChanged(bool targeted);
    // The header menu's "customise columns" entry.
    void columnChooserRequested();
    // The table's accessibility action: preview the selected items.
    void quickLookSelectionRequested();
    // The path reveal of the menus and popovers.
    void revealRequested(const QStringList &paths);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void selectionChanged(
        const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    void repairColumns();
    void applyColumns();
    void applySortIndicator();
    void onSectionResized(int logical, int oldSize, int newSize);
    void onSectionMoved(int logical, int oldVisual, int newVisual);
    void onSortDescriptorsChanged();
    void onViewSelectionChanged();
    void onEngineSelectionChanged();
    void rebuildViewSelection();
    void setDropTargeted(bool on);
    bool acceptsDrag(const QMimeData *mime, QObject *source) const;
    int dropRow(const QPoint &pos) const;
    void paintBeyondColumns(QPainter &painter);
    // Schedules a repaint of the part past the last column of `rows`.
    void updateBeyondColumns(const QItemSelection &rows);

    ItemListManager *m_list;
    RenameManager *m_rename;
    GlobalDataModel *m_globalData;
    ItemTableModel *m_model;
    ItemTableDelegate *m_delegate;
    QPointer<JQPopover> m_markPopover;
    JQQuickLookManager *m_eyeQuickLook = nullptr;
    QPointer<QuickLookPreviewWindow> m_eyePreview;
    QSet<QUuid> m_knownSelection;
    bool m_applyingColumns = false;
    bool m_syncingSelection = false;
    bool m_dropTargeted = false;
    // The unselected row a secondary click's menu is open for, or -1.
    int m_contextRow = -1;
};
