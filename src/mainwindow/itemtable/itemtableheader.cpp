#include "mainwindow/itemtable/itemtableheader.h"

#include "kit/symbols.h"
#include "mainwindow/itemtable/itemcolumns.h"
#include "mainwindow/itemtable/itemtablemodel.h"

#include <QMouseEvent>

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <QStyleOptionHeader>

namespace {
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
    if (m_sortSection == logicalIndex && m_ascending == ascending)
        return;
    m_sortSection = logicalIndex;
    m_ascending = ascending;
    viewport()->update();
}

QString ItemTableHeader::sortSymbol() const
{
    if (m_sortSection < 0)
        return {};
    return m_ascending ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down");
}

void ItemTableHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (logicalIndex != m_sortSection || rect.width() <= kSymbolSide + 2 * kSymbolMargin) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    painter->save();
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    initStyleOptionForIndex(&opt, logicalIndex);
    opt.rect = rect;
    opt.sortIndicator = QStyleOptionHeader::None;
    const QVariant font = model() ? model()->headerData(logicalIndex, orientation(), Qt::FontRole)
                                  : QVariant();
    if (font.canConvert<QFont>())
        painter->setFont(qvariant_cast<QFont>(font));
    opt.fontMetrics = painter->fontMetrics();
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    // The title keeps clear of the symbol at the trailing edge.
    QStyleOptionHeader label = opt;
    label.rect = style()
                     ->subElementRect(QStyle::SE_HeaderLabel, &opt, this)
                     .adjusted(0, 0, -(kSymbolSide + kSymbolMargin), 0);
    label.text = opt.fontMetrics.elidedText(opt.text, textElideMode(), label.rect.width());
    style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
    painter->restore();
    const QRect symbol(rect.right() - kSymbolMargin - kSymbolSide + 1,
        rect.center().y() - kSymbolSide / 2 + 1, kSymbolSide, kSymbolSide);
    painter->drawPixmap(
        symbol, Symbols::pixmap(sortSymbol(), symbol.size(), palette().color(QPalette::ButtonText)));
}

void ItemTableHeader::paintEvent(QPaintEvent *event)
{
    QHeaderView::paintEvent(event);
    // After the last column the header goes on as one empty section.
    const int end = sectionsEnd();
    if (end >= viewport()->width())
        return;
    QPainter painter(viewport());
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = QRect(end, 0, viewport()->width() - end + 2, viewport()->height());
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
        const int side = 24;
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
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
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        p.end();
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
    const int margin = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    const int visual = visualIndexAt(x);
    // The divider after a section, or after the one before the section hit.
    for (int v : { visual, visual - 1 }) {
        if (v < 0 || v >= count())
            continue;
        const int logical = logicalIndex(v);
        if (isSectionHidden(logical) || sectionResizeMode(logical) != Interactive)
            continue;
        const int end = sectionViewportPosition(logical) + sectionSize(logical);
        if (std::abs(x - end) <= margin)
            return logical;
    }
    // Past the last section: its trailing divider.
    if (visual < 0 && count() > 0) {
        for (int v = count() - 1; v >= 0; --v) {
            const int logical = logicalIndex(v);
            if (isSectionHidden(logical))
                continue;
            const int end = sectionViewportPosition(logical) + sectionSize(logical);
            if (sectionResizeMode(logical) == Interactive && std::abs(x - end) <= margin)
                return logical;
            break;
        }
    }
    return -1;
}

ItemTableHeader::ResizeDirections ItemTableHeader::directionsOf(int logicalIndex) const
{
    const std::optional<ColumnSetting::ColumnType> type = ItemTableModel::typeOf(logicalIndex);
    if (!type)
        return ResizeDirections::both;
    return resizeDirections(*type, sectionSize(logicalIndex));
}

void ItemTableHeader::mousePressEvent(QMouseEvent *event)
{
    const int divider
        = event->button() == Qt::LeftButton ? dividerAt(event->position().toPoint().x()) : -1;
    if (divider >= 0) {
        // Not a drag yet: it starts once the pointer has moved far enough.
        m_pendingDivider = divider;
        m_pressPosition = event->position();
        m_pressGlobal = event->globalPosition();
        m_resizing = false;
        event->accept();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void ItemTableHeader::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pendingDivider >= 0 && !m_resizing) {
        if (std::abs(event->globalPosition().x() - m_pressGlobal.x()) < kDragThreshold) {
            event->accept();
            return;
        }
        // The drag begins where the press was, so the width follows the
        // whole movement from there.
        QMouseEvent press(QEvent::MouseButtonPress, m_pressPosition, m_pressGlobal,
            Qt::LeftButton, Qt::LeftButton, event->modifiers());
        QHeaderView::mousePressEvent(&press);
        m_resizing = true;
    }
    QHeaderView::mouseMoveEvent(event);
    const int divider
        = m_resizing ? m_pendingDivider : dividerAt(event->position().toPoint().x());
    if (divider >= 0)
        setCursor(resizeCursor(directionsOf(divider)));
}

void ItemTableHeader::mouseReleaseEvent(QMouseEvent *event)
{
    const bool pending = m_pendingDivider >= 0;
    const bool resizing = m_resizing;
    const int divider = m_pendingDivider;
    m_pendingDivider = -1;
    m_resizing = false;
    if (pending && !resizing) {
        // A click on a divider: nothing changes.
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
    if (divider >= 0)
        setCursor(resizeCursor(directionsOf(divider)));
}

void ItemTableHeader::leaveEvent(QEvent *event)
{
    QHeaderView::leaveEvent(event);
    if (m_pendingDivider < 0)
        unsetCursor();
}

int ItemTableHeader::sectionsEnd() const
{
    for (int v = count() - 1; v >= 0; --v) {
        const int logical = logicalIndex(v);
        if (!isSectionHidden(logical))
            return sectionViewportPosition(logical) + sectionSize(logical);
    }
    return 0;
}
