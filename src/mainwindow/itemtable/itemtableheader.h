#pragma once
// The item table's header. It draws the sort state the way the rest of the
// interface does: every title in the subheadline font, the active column's
// title bold in the text colour with "chevron.up" (ascending) or
// "chevron.down" (descending) at its trailing edge, the titles of the other
// sortable columns in the secondary text colour (kept readable on the
// style's section background), and the titles that do not sort in the text
// colour. It carries on as an empty header after the last column, so the
// header spans the whole pane when the columns are narrower than it.
//
// Its dividers show which way a column can still be resized: right only at
// the column's minimum width, left only at its maximum, both between; and a
// drag on a divider starts only after the pointer has moved 10 points, so a
// click (or a double click) never changes a width. Each divider, the last
// column's trailing edge included, answers over a band 16 points wide centred
// on it: the resize pointer shows exactly where a drag resizes.

#include "engine/items/columnsetting.h"

#include <QCursor>
#include <QHeaderView>

class ItemTableHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit ItemTableHeader(QWidget *parent = nullptr);

    // The active section (-1: none) and its direction.
    void setSortState(int logicalIndex, bool ascending);
    int sortSection() const { return m_sortSection; }
    bool isSortAscending() const { return m_ascending; }
    // The symbol drawn beside the active title: "chevron.up" ascending,
    // "chevron.down" descending, empty without an active section.
    QString sortSymbol() const;
    // The font and the colour of a section's title as painted now.
    QFont titleFont(int logicalIndex) const;
    QColor titleColor(int logicalIndex) const;

    enum class ResizeDirections { rightOnly, leftOnly, both };
    static ResizeDirections resizeDirections(ColumnSetting::ColumnType type, double width);
    static QCursor resizeCursor(ResizeDirections directions);
    // The section whose trailing divider is at `x` (viewport), or -1.
    int dividerAt(int x) const;
    // The directions the pointer shows over the divider now, for the section.
    ResizeDirections directionsOf(int logicalIndex) const;

    static constexpr int kDragThreshold = 10;
    static constexpr int kDividerHitWidth = 16;

    // Where the last shown section ends, in viewport coordinates.
    int sectionsEnd() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    bool pressDivider(QMouseEvent *event);
    void updatePointer(int x);
    // The titles of the sorts to choose: the secondary text colour, kept
    // readable on the style's section; worked out once per palette, style
    // and height.
    QColor secondaryTitleColor() const;

    int m_sortSection = -1;
    bool m_ascending = true;
    // A press on a divider waits here until the pointer has moved far enough.
    int m_pendingDivider = -1;
    QPointF m_pressGlobal;
    int m_initialWidth = 0;
    bool m_resizing = false;
    mutable QColor m_secondary;
    mutable QColor m_secondaryFor;
    mutable qint64 m_secondaryPalette = 0;
    mutable const QStyle *m_secondaryStyle = nullptr;
    mutable int m_secondaryHeight = -1;
};
