/*
 * Paints the item table's horizontal header with its own sort state, and resizes columns itself
 * instead of through QHeaderView's divider handling. setSortState stores the active section and
 * direction. paintSection, titleFont and titleColor read that state, since the style's own
 * indicator is switched off. A left press near a divider goes to pressDivider, which records a
 * pending divider. mouseMoveEvent turns it into a drag once the pointer passes kDragThreshold and
 * resizes the section directly, and mouseReleaseEvent clears it. updatePointer picks the cursor
 * from dividerAt and the column's width limits, and paintEvent continues the header as one empty
 * section after the last shown column.
 */
#include "mainwindow/itemtable/itemtableheader.h"

#include "kit/fontroles.h"
#include "kit/symbols.h"
#include "kit/themecolors.h"
#include "mainwindow/itemtable/itemcolumns.h"
#include "mainwindow/itemtable/itemtablemodel.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>

#include <algorithm>
#include <cmath>

namespace {
// Side in pixels of the square chevron pixmap. With kSymbolMargin, a section must be wider than 10
// + 2 * 6 = 22 pixels before paintSection draws a chevron at all.
constexpr int kSymbolSide = 10;
constexpr int kSymbolMargin = 6;
} // namespace

ItemTableHeader::ItemTableHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    // The style's own indicator is not used: its arrows point the other way
    // round in some styles, and ours matches the interface's symbols.
    setSortIndicatorShown(false);
}

void ItemTableHeader::setSortState(int logicalIndex, bool ascending)
{
    // Returning early when nothing changed avoids a needless repaint of the whole header.
    if (m_sortSection == logicalIndex && m_ascending == ascending)
        return;
    m_sortSection = logicalIndex;
    m_ascending = ascending;
    // The bold font, the title colours and the chevron all depend on these two fields, so every
    // section is repainted.
    viewport()->update();
}

QString ItemTableHeader::sortSymbol() const
{
    // Any negative section counts as "no sort", not only -1.
    if (m_sortSection < 0)
        return {};
    return m_ascending ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down");
}

QFont ItemTableHeader::titleFont(int logicalIndex) const
{
    QFont font = roleFont(FontRole::Subheadline);
    // Only the active section is bold; with m_sortSection at -1 no title is.
    font.setBold(logicalIndex == m_sortSection);
    return font;
}

QColor ItemTableHeader::titleColor(int logicalIndex) const
{
    const QColor primary = palette().color(QPalette::ButtonText);
    const std::optional<ColumnSetting::ColumnType> type = ItemTableModel::typeOf(logicalIndex);
    // The primary colour covers three cases: columns with no type (column 0 and anything out of
    // range), the active section, and columns whose type has no sort key. Only the remaining
    // sortable, inactive columns get the secondary colour.
    if (!type || logicalIndex == m_sortSection
        || ColumnSetting::sortKeyNumber(*type) == ColumnSetting::kSortKeyNone)
        return primary;
    return secondaryTitleColor();
}

QColor ItemTableHeader::secondaryTitleColor() const
{
    const QColor secondary = ThemeColors::secondaryText();
    const qint64 key = palette().cacheKey();
    // The cached colour stays valid only while the secondary colour, the palette's cache key, the
    // style object and the header height all match. A change in any one of them recomputes it; the
    // fields are mutable because this method is const.
    if (m_secondaryFor == secondary && m_secondaryPalette == key && m_secondaryStyle == style()
        && m_secondaryHeight == height())
        return m_secondary;
    m_secondaryFor = secondary;
    m_secondaryPalette = key;
    m_secondaryStyle = style();
    m_secondaryHeight = height();
    // Read off the section the style paints (plain, hovered, pressed) in the
    // band the title's letters stand on, away from the dividers; the
    // secondary colour darkened or lightened just enough where one of them
    // would leave it faint.
    QColor colour = secondary;
    // The floor of 8 keeps the sampled band non-empty. For a 22-pixel header, y runs from 5 to 17,
    // so 13 rows are sampled per state and 39 in all.
    const int h = qMax(height(), 8);
    // Only the middle column, x = 12, is read, well away from the section edges where a style
    // draws dividers.
    QImage image(24, h, QImage::Format_RGB32);
    for (const QStyle::State state :
        { QStyle::State_None, QStyle::State_MouseOver, QStyle::State_Sunken }) {
        // Refilled for each state so that pixels from the previous state's drawing cannot be
        // sampled again.
        image.fill(palette().color(QPalette::Window));
        QPainter painter(&image);
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = image.rect();
        opt.state |= QStyle::State_Enabled | state;
        // Middle asks the style for an inner section, without the decorations of a first or last
        // one.
        opt.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_HeaderSection, &opt, &painter, this);
        // The painter is ended before any pixel is read, so every drawn pixel is in the image by
        // then.
        painter.end();
        // The colour carries from sample to sample and from state to state, so the final result
        // has passed through readableOn against every sampled pixel.
        for (int y = h / 4; y <= h - h / 4; ++y)
            colour = ThemeColors::readableOn(colour, image.pixelColor(image.width() / 2, y));
    }
    m_secondary = colour;
    return m_secondary;
}

void ItemTableHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    initStyleOptionForIndex(&opt, logicalIndex);
    opt.rect = rect;
    // With no indicator set, the style leaves no room for its own arrow, and the label rect covers
    // the full width.
    opt.sortIndicator = QStyleOptionHeader::None;
    painter->setFont(titleFont(logicalIndex));
    // The font is set before the metrics are copied, so elision measures the title in its real
    // font, bold for the active section.
    opt.fontMetrics = painter->fontMetrics();
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    // The active title keeps clear of the symbol at the trailing edge.
    const bool symbol
        = logicalIndex == m_sortSection && rect.width() > kSymbolSide + 2 * kSymbolMargin;
    QStyleOptionHeader label = opt;
    // Example: a label rect 100 pixels wide loses 10 + 6 = 16 pixels on the right when the chevron
    // shows, so the title is elided to 84.
    label.rect = style()->subElementRect(QStyle::SE_HeaderLabel, &opt, this);
    if (symbol)
        label.rect.adjust(0, 0, -(kSymbolSide + kSymbolMargin), 0);
    label.text = opt.fontMetrics.elidedText(opt.text, textElideMode(), label.rect.width());
    // The title colour reaches CE_HeaderLabel through the label's own palette copy, leaving the
    // header's palette untouched.
    label.palette.setColor(QPalette::ButtonText, titleColor(logicalIndex));
    style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
    // Restored before the chevron is drawn, so the painter's state before this section carries
    // over.
    painter->restore();
    if (!symbol)
        return;
    // Example: a section spanning x 100 to 179 on rows 0 to 21 gives a pixmap at x 164 to 173,
    // leaving 6 pixels before the edge, and at y 6 to 15, since center().y() is 10.
    const QRect where(rect.right() - kSymbolMargin - kSymbolSide + 1,
        rect.center().y() - kSymbolSide / 2 + 1, kSymbolSide, kSymbolSide);
    painter->drawPixmap(
        where, Symbols::pixmap(sortSymbol(), where.size(), palette().color(QPalette::ButtonText)));
}

void ItemTableHeader::paintEvent(QPaintEvent *event)
{
    QHeaderView::paintEvent(event);
    // After the last column the header goes on as one empty section.
    const int end = sectionsEnd();
    // Nothing needs filling when the shown columns reach or pass the viewport's right edge.
    if (end >= viewport()->width())
        return;
    QPainter painter(viewport());
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    // The rect extends 2 pixels past the viewport's right edge, so whatever the style draws at the
    // section's far end falls outside the visible area.
    opt.rect = QRect(end, 0, viewport()->width() - end + 2, viewport()->height());
    // count() is an index past every real section.
    opt.section = count();
    opt.position = QStyleOptionHeader::End;
    opt.state |= QStyle::State_Enabled;
    opt.text.clear();
    style()->drawControl(QStyle::CE_HeaderSection, &opt, &painter, this);
}

// --- dividers

ItemTableHeader::ResizeDirections ItemTableHeader::resizeDirections(
    ColumnSetting::ColumnType type, double width)
{
    // At or below the minimum width, only growing is allowed. The minimum test comes first, so it
    // wins if a type's minimum is not below its maximum.
    if (width <= ItemColumns::minimumWidth(type))
        return ResizeDirections::rightOnly;
    if (width >= ItemColumns::maximumWidth(type))
        return ResizeDirections::leftOnly;
    return ResizeDirections::both;
}

QCursor ItemTableHeader::resizeCursor(ResizeDirections directions)
{
    // Drawn here: the platform has one two-way resize pointer only.
    static const auto make = [](bool left, bool right) {
        // The cursors are function-local statics, built on the first call and reused for every
        // later one.
        const int side = 24;
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Each arrow's shaft starts 2 pixels off the centre bar at x = 12 and ends 3 pixels from
        // the edge. Its head runs from (7, 8) to (3, 12) to (7, 16) on the left, mirrored on the
        // right.
        const qreal c = side / 2.0;
        path.moveTo(c, 4);
        path.lineTo(c, side - 4);
        if (left) {
            path.moveTo(c - 2, c);
            path.lineTo(3, c);
            path.moveTo(7, c - 4);
            path.lineTo(3, c);
            path.lineTo(7, c + 4);
        }
        if (right) {
            path.moveTo(c + 2, c);
            path.lineTo(side - 3, c);
            path.moveTo(side - 7, c - 4);
            path.lineTo(side - 3, c);
            path.lineTo(side - 7, c + 4);
        }
        // A 4-pixel white stroke under a 1.6-pixel black one keeps the shape visible on both dark
        // and light backgrounds.
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        p.end();
        // The hotspot is at the pixmap's centre, on the vertical bar.
        return QCursor(pixmap, side / 2, side / 2);
    };
    static const QCursor rightOnly = make(false, true);
    static const QCursor leftOnly = make(true, false);
    switch (directions) {
    case ResizeDirections::rightOnly:
        return rightOnly;
    case ResizeDirections::leftOnly:
        return leftOnly;
    case ResizeDirections::both:
        break;
    }
    return QCursor(Qt::SplitHCursor);
}

int ItemTableHeader::dividerAt(int x) const
{
    // The band is centred on the line between two sections: half of it over
    // the end of the column, half over what follows (the next column, or the
    // empty header after the last one).
    constexpr int before = kDividerHitWidth / 2;
    // With a width of 16, before is 8 and after is 8, so a divider at x = 100 answers for x from
    // 92 up to 107.
    constexpr int after = kDividerHitWidth - before;
    int best = -1;
    int bestDistance = 0;
    for (int v = 0; v < count(); ++v) {
        const int logical = logicalIndex(v);
        // Hidden sections and sections that are not Interactive, such as the fixed mark column,
        // never answer.
        if (isSectionHidden(logical) || sectionResizeMode(logical) != Interactive)
            continue;
        // In viewport coordinates, so the band follows horizontal scrolling.
        const int end = sectionViewportPosition(logical) + sectionSize(logical);
        if (x < end - before || x >= end + after)
            continue;
        const int distance = std::abs(x - end);
        // Bands overlap when a column is narrower than 16 pixels; the nearest divider wins, and on
        // a tie the earlier visual section keeps it.
        if (best < 0 || distance < bestDistance) {
            best = logical;
            bestDistance = distance;
        }
    }
    return best;
}

ItemTableHeader::ResizeDirections ItemTableHeader::directionsOf(int logicalIndex) const
{
    const std::optional<ColumnSetting::ColumnType> type = ItemTableModel::typeOf(logicalIndex);
    // A section with no column type, such as the mark column, shows the two-way pointer.
    if (!type)
        return ResizeDirections::both;
    return resizeDirections(*type, sectionSize(logicalIndex));
}

void ItemTableHeader::updatePointer(int x)
{
    // During a drag the pointer follows the dragged divider rather than whatever lies under it, so
    // the cursor changes as soon as the width reaches a limit.
    const int divider = m_resizing ? m_pendingDivider : dividerAt(x);
    if (divider >= 0)
        setCursor(resizeCursor(directionsOf(divider)));
    else if (m_pendingDivider < 0)
        unsetCursor();
}

bool ItemTableHeader::pressDivider(QMouseEvent *event)
{
    const int divider
        = event->button() == Qt::LeftButton ? dividerAt(event->position().toPoint().x()) : -1;
    if (divider < 0)
        return false;
    // Not a drag yet: it starts once the pointer has moved far enough.
    m_pendingDivider = divider;
    // A global position is stored because the divider itself moves in the viewport as the section
    // resizes.
    m_pressGlobal = event->globalPosition();
    // The width at the press is the base that every later move is measured from.
    m_initialWidth = sectionSize(divider);
    m_resizing = false;
    // The press is accepted without calling QHeaderView. The header therefore starts none of its
    // own resizing, and the release is never seen as a click on the section.
    event->accept();
    return true;
}

void ItemTableHeader::mousePressEvent(QMouseEvent *event)
{
    if (!pressDivider(event))
        QHeaderView::mousePressEvent(event);
}

void ItemTableHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click on a divider is a press like the
    // first: the width never jumps to fit the content.
    if (!pressDivider(event))
        QHeaderView::mouseDoubleClickEvent(event);
}

void ItemTableHeader::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pendingDivider < 0) {
        // With no divider pressed, the base class handles hovering and the pointer is updated
        // afterwards.
        QHeaderView::mouseMoveEvent(event);
        updatePointer(event->position().toPoint().x());
        return;
    }
    event->accept();
    const double moved = event->globalPosition().x() - m_pressGlobal.x();
    // A move of 9 pixels does nothing. Once resizing has started, the threshold no longer applies,
    // so moving back near the start point still resizes.
    if (!m_resizing && std::abs(moved) < kDragThreshold)
        return;
    m_resizing = true;
    // The width follows the whole movement from the press, within the
    // column's limits.
    double width = m_initialWidth + moved;
    if (const auto type = ItemTableModel::typeOf(m_pendingDivider))
        width = ItemColumns::clampedWidth(*type, width);
    const int size = int(std::lround(std::max(width, 0.0)));
    // An unchanged size sends no resize, so sectionResized fires only on a real change.
    if (size != sectionSize(m_pendingDivider))
        resizeSection(m_pendingDivider, size);
    updatePointer(event->position().toPoint().x());
}

void ItemTableHeader::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pendingDivider < 0) {
        QHeaderView::mouseReleaseEvent(event);
        return;
    }
    // A click on a divider changes nothing; a drag has already resized.
    m_pendingDivider = -1;
    m_resizing = false;
    event->accept();
    updatePointer(event->position().toPoint().x());
}

void ItemTableHeader::leaveEvent(QEvent *event)
{
    QHeaderView::leaveEvent(event);
    // While a press or drag is pending, the cursor is kept even though the pointer has left the
    // header.
    if (m_pendingDivider < 0)
        unsetCursor();
}

int ItemTableHeader::sectionsEnd() const
{
    // Scans visual positions from the last back to the first shown section. The result is 0 when
    // there are no sections or every section is hidden.
    for (int v = count() - 1; v >= 0; --v) {
        const int logical = logicalIndex(v);
        if (!isSectionHidden(logical))
            return sectionViewportPosition(logical) + sectionSize(logical);
    }
    return 0;
}
