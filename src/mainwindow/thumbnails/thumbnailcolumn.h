#pragma once
// The thumbnail column of the item table. The table's one delegate calls
// paintCell() for each painted thumbnail cell; this object does the rest:
// the row height follows the thumbnail height while the column is shown,
// queued requests for rows that scrolled away are dropped, a finished
// thumbnail repaints its cell, the pointer over a thumbnail shows the eye
// button (a click asks for the file's preview), and the column's header
// carries the height button.

#include "mainwindow/thumbnails/thumbnailloader.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>

class ItemListManager;
class ItemModel;
class QPainter;
class QStyleOptionViewItem;
class QTableView;
class ThumbnailHeightControlButton;

class ThumbnailColumn : public QObject {
    Q_OBJECT

public:
    // `loader` null: the application's standard loader.
    ThumbnailColumn(QTableView *table, ItemListManager *list, ThumbnailLoader *loader = nullptr);

    ThumbnailLoader *loader() const { return m_loader; }
    // Tests and benchmarks give a loader with their own decoder.
    void setLoader(ThumbnailLoader *loader);

    void paintCell(
        QPainter *painter, const QStyleOptionViewItem &option, const ItemModel &item) const;

    // Where the image of a cell is drawn, for an image of `imageSize`.
    QRect imageRect(const QRect &cell, const QSize &imageSize) const;
    // The eye button's rect over an image rect.
    static QRect eyeRect(const QRect &image);

    // The table row height for the current settings.
    int rowHeight() const;
    // The row whose thumbnail the pointer is over, or -1.
    int hoveredRow() const { return m_hoveredRow; }
    // The paths of the rows now in view.
    QSet<QString> visiblePaths() const;
    ThumbnailHeightControlButton *heightButton() const { return m_heightButton; }

signals:
    // The eye button of a thumbnail was clicked.
    void quickLookRequested(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isColumnShown() const;
    int thumbnailColumn() const;
    void applyRowHeight();
    void dropScrolledAway();
    void thumbnailReady(const QString &path);
    void placeHeightButton();
    void setHoveredRow(int row);
    // The rect of the drawn image of a row's thumbnail cell, empty when none is drawn.
    QRect drawnImageRect(int row) const;

    QTableView *m_table;
    ItemListManager *m_list;
    QPointer<ThumbnailLoader> m_loader;
    ThumbnailHeightControlButton *m_heightButton;
    int m_hoveredRow = -1;
};
