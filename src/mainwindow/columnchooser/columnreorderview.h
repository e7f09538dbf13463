#pragma once
// The column-customisation window: the item table's columns in their order,
// a checkbox per column that can be hidden, rows that can be dragged into a
// new order, and a button that restores the default columns. It edits the
// live setting: the table follows every change at once and it is stored at
// once, so there is nothing to confirm.

#include "engine/items/columnsetting.h"

#include <QList>
#include <QWidget>

class ColumnListModel;
class ItemListManager;
class QListView;
class QPushButton;
class ThumbnailHeightControlButton;

class ColumnReorderView : public QWidget {
    Q_OBJECT

public:
    explicit ColumnReorderView(ItemListManager *list, QWidget *parent = nullptr);

    // The compact JSON text of a column list, as stored; "[]" when it cannot
    // be made. The reset button compares these texts.
    static QString columnsJSON(const QList<ColumnSetting> &columns);
    static QList<ColumnSetting> defaultColumns();

    ColumnListModel *columnModel() const { return m_model; }
    QListView *listView() const { return m_view; }
    QPushButton *resetButton() const { return m_reset; }
    ThumbnailHeightControlButton *heightButton() const { return m_heightButton; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateResetButton();
    void placeHeightButton();

    ItemListManager *m_list;
    ColumnListModel *m_model;
    QListView *m_view;
    QPushButton *m_reset;
    ThumbnailHeightControlButton *m_heightButton;
};
