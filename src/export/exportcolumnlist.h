#pragma once
// The column chooser of the export sheet: one list in two sections, the
// chosen columns (in file order, reordered by dragging) and, while any is
// left, the columns that can still be added (in their fixed order). Each
// column row has a check box; switching it moves the row to the other
// section. The model presents ExportCSVManager's list and asks its owner to
// change it.

#include "engine/items/columnsetting.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

class ExportCSVManager;

class ExportColumnListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum class RowKind { chosenHeader, chosen, addableHeader, addable };
    enum Role {
        RowKindRole = Qt::UserRole + 1,
        ColumnTypeRole, // ColumnSetting::ColumnType as int; column rows only
        SymbolNameRole, // the drag handle's symbol on chosen rows
    };
    static constexpr const char *kMimeType = "application/x-brisalo-export-column";
    static constexpr const char *kHandleSymbol = "line.3.horizontal";

    explicit ExportColumnListModel(ExportCSVManager *manager, QObject *parent = nullptr);

    // Column types that can be added: neither thumbnail nor chosen, in type order.
    QList<ColumnSetting::ColumnType> addableColumns() const;
    RowKind rowKind(int row) const;
    // The position in the chosen list of a chosen row; -1 for other rows.
    int chosenPosition(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }

signals:
    // The user switched a column's check box.
    void columnToggled(ColumnSetting::ColumnType type, bool on);

private:
    ExportCSVManager *m_manager;
};

// The list view: drags carry the chosen position of a row; a drop moves it to
// the offset under the pointer (counted before the row is taken out).
class ExportColumnListView : public QListView {
    Q_OBJECT

public:
    explicit ExportColumnListView(QWidget *parent = nullptr);

    // The chosen-list offset a drop at `pos` (viewport coordinates) goes to.
    int dropOffsetAt(const QPoint &pos) const;

signals:
    void moveRequested(int from, int toOffset);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

// Paints section titles and, on chosen rows, the drag handle at the trailing end.
class ExportColumnDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
};
