#include "kit/popover.h"

#include "kit/themecolors.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include <array>

namespace {
constexpr int kGap = 2; // between the anchor and the arrow's tip
constexpr int kArrowHalfWidth = 8;
constexpr int kRadius = 6;
constexpr int kMargin = 12; // around the content

bool isHorizontal(Qt::Edge edge)
{
    return edge == Qt::LeftEdge || edge == Qt::RightEdge;
}

Qt::Edge opposite(Qt::Edge edge)
{
    switch (edge) {
    case Qt::TopEdge:
        return Qt::BottomEdge;
    case Qt::LeftEdge:
        return Qt::RightEdge;
    case Qt::RightEdge:
        return Qt::LeftEdge;
    case Qt::BottomEdge:
    default:
        return Qt::TopEdge;
    }
}

// The anchor's window on the screen, or the screen where the window is
// smaller than `size` along an axis (or is a popup itself).
QRect boundsFor(const QWidget *anchor, const QSize &size, const QRect &screen)
{
    const QWidget *window = anchor->window();
    QRect bounds = screen;
    if (window && window->windowType() != Qt::Popup)
        bounds = QRect(window->mapToGlobal(QPoint(0, 0)), window->size()) & screen;
    if (bounds.isEmpty())
        return screen;
    if (size.width() > bounds.width())
        bounds.setLeft(screen.left()), bounds.setRight(screen.right());
    if (size.height() > bounds.height())
        bounds.setTop(screen.top()), bounds.setBottom(screen.bottom());
    return bounds;
}

} // namespace

JQPopover::JQPopover(QWidget *parent)
    : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("popover"));
    setAttribute(Qt::WA_WindowPropagation);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
}

void JQPopover::setContent(QWidget *content)
{
    if (m_content == content)
        return;
    delete m_content;
    m_content = content;
    if (content) {
        layout()->addWidget(content);
        // A screen reader names the popover after what it shows.
        setAccessibleName(content->accessibleName());
        setAccessibleDescription(content->accessibleDescription());
    }
}

void JQPopover::setArrowSide(std::optional<Qt::Edge> shownEdge)
{
    m_arrowSide = shownEdge;
    const auto extra = [&](Qt::Edge side) { return shownEdge == side ? kArrowDepth : 0; };
    // The arrow stands on the side of the popover that faces the anchor:
    // shown on the anchor's right edge, the popover's left side.
    layout()->setContentsMargins(kMargin + extra(Qt::RightEdge), kMargin + extra(Qt::BottomEdge),
        kMargin + extra(Qt::LeftEdge), kMargin + extra(Qt::TopEdge));
}

void JQPopover::showAt(QWidget *anchor, const QRect &anchorRect, Qt::Edge edge)
{
    if (!anchor)
        return;
    m_anchor = anchor;
    const QRect local = anchorRect.isEmpty() ? anchor->rect() : anchorRect;
    const QRect target(anchor->mapToGlobal(local.topLeft()), local.size());
    m_anchorGlobalRect = target;

    // The body first, without the arrow.
    setArrowSide(std::nullopt);
    adjustSize();
    QSize body = sizeHint().expandedTo(minimumSizeHint()).expandedTo(minimumSize());
    // Wrapped texts need the height they take at the width given, or their
    // lines run into the next row.
    if (hasHeightForWidth())
        body.setHeight(qMax(body.height(), heightForWidth(body.width())));

    QScreen *screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(target.center(), body);

    const auto sizeOn = [&](Qt::Edge e) {
        return isHorizontal(e) ? body + QSize(kArrowDepth, 0) : body + QSize(0, kArrowDepth);
    };
    // On edge `e` of the anchor, centred on it.
    const auto placeOn = [&](Qt::Edge e) {
        const QSize size = sizeOn(e);
        switch (e) {
        case Qt::TopEdge:
            return QPoint(
                target.center().x() - size.width() / 2, target.top() - kGap - size.height());
        case Qt::LeftEdge:
            return QPoint(
                target.left() - kGap - size.width(), target.center().y() - size.height() / 2);
        case Qt::RightEdge:
            return QPoint(target.right() + 1 + kGap, target.center().y() - size.height() / 2);
        case Qt::BottomEdge:
        default:
            return QPoint(target.center().x() - size.width() / 2, target.bottom() + 1 + kGap);
        }
    };
    // Whether the popover has room on edge `e` within `bounds`, across from
    // the anchor (along the edge it can slide).
    const auto fits = [&](Qt::Edge e, const QRect &bounds) {
        const QRect placed(placeOn(e), sizeOn(e));
        return isHorizontal(e) ? placed.left() >= bounds.left() && placed.right() <= bounds.right()
                               : placed.top() >= bounds.top() && placed.bottom() <= bounds.bottom();
    };

    const Qt::Edge across = isHorizontal(edge) ? Qt::BottomEdge : Qt::RightEdge;
    const std::array<Qt::Edge, 4> order { edge, opposite(edge), across, opposite(across) };
    Qt::Edge used = edge;
    QRect bounds = avail;
    bool placed = false;
    // Inside the window where it can, else anywhere on the screen.
    for (const bool inWindow : { true, false }) {
        for (const Qt::Edge e : order) {
            const QRect room = inWindow ? boundsFor(anchor, sizeOn(e), avail) : avail;
            if (fits(e, room)) {
                used = e;
                bounds = room;
                placed = true;
                break;
            }
        }
        if (placed)
            break;
    }

    const QSize size = sizeOn(used);
    QPoint pos = placeOn(used);
    pos.setX(
        qBound(bounds.left(), pos.x(), qMax(bounds.left(), bounds.right() - size.width() + 1)));
    pos.setY(
        qBound(bounds.top(), pos.y(), qMax(bounds.top(), bounds.bottom() - size.height() + 1)));
    m_shownEdge = used;
    // The arrow points at the anchor's middle, as far as the body's corners
    // let it.
    const int along = isHorizontal(used) ? size.height() : size.width();
    const int middle
        = isHorizontal(used) ? target.center().y() - pos.y() : target.center().x() - pos.x();
    const int inset = kRadius + kArrowHalfWidth;
    m_arrowAt = along > 2 * inset ? qBound(inset, middle, along - 1 - inset) : along / 2;
    setArrowSide(used);
    // The window's own place, without any frame the platform may add.
    setGeometry(QRect(pos, size));
    show();
    raise();
    activateWindow();
    if (m_content)
        m_content->setFocus(Qt::PopupFocusReason);
}

QPoint JQPopover::arrowTip() const
{
    switch (m_shownEdge) {
    case Qt::TopEdge:
        return QPoint(m_arrowAt, height() - 1);
    case Qt::LeftEdge:
        return QPoint(width() - 1, m_arrowAt);
    case Qt::RightEdge:
        return QPoint(0, m_arrowAt);
    case Qt::BottomEdge:
    default:
        return QPoint(m_arrowAt, 0);
    }
}

QRect JQPopover::bodyRect() const
{
    if (!m_arrowSide)
        return rect();
    switch (*m_arrowSide) {
    case Qt::TopEdge:
        return rect().adjusted(0, 0, 0, -kArrowDepth);
    case Qt::LeftEdge:
        return rect().adjusted(0, 0, -kArrowDepth, 0);
    case Qt::RightEdge:
        return rect().adjusted(kArrowDepth, 0, 0, 0);
    case Qt::BottomEdge:
    default:
        return rect().adjusted(0, kArrowDepth, 0, 0);
    }
}

QPainterPath JQPopover::outline(qreal inset) const
{
    const QRectF body = QRectF(bodyRect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    path.addRoundedRect(body, kRadius, kRadius);
    if (!m_arrowSide)
        return path;
    // The tip's pixel, moved out with the edges.
    QPointF tip = QPointF(arrowTip()) + QPointF(0.5, 0.5);
    const qreal out = 0.5 - inset;
    switch (*m_arrowSide) {
    case Qt::TopEdge:
        tip.ry() += out;
        break;
    case Qt::LeftEdge:
        tip.rx() += out;
        break;
    case Qt::RightEdge:
        tip.rx() -= out;
        break;
    case Qt::BottomEdge:
    default:
        tip.ry() -= out;
        break;
    }
    QPolygonF arrow;
    if (isHorizontal(*m_arrowSide)) {
        const qreal base = *m_arrowSide == Qt::RightEdge ? body.left() + 1 : body.right() - 1;
        arrow << QPointF(base, tip.y() - kArrowHalfWidth) << tip
              << QPointF(base, tip.y() + kArrowHalfWidth);
    } else {
        const qreal base = *m_arrowSide == Qt::BottomEdge ? body.top() + 1 : body.bottom() - 1;
        arrow << QPointF(tip.x() - kArrowHalfWidth, base) << tip
              << QPointF(tip.x() + kArrowHalfWidth, base);
    }
    QPainterPath pointer;
    pointer.addPolygon(arrow);
    pointer.closeSubpath();
    return path.united(pointer).simplified();
}

void JQPopover::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    updateShape();
}

void JQPopover::updateShape()
{
    // Only the body and the arrow belong to the window (without a compositor
    // a window cannot be partly transparent): the pixels whose middle lies
    // inside the outline, those that painting it covers.
    QBitmap shape(size());
    shape.fill(Qt::color0);
    {
        QPainter painter(&shape);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::color1);
        painter.drawPath(outline(0));
    }
    setMask(shape);
}

void JQPopover::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = palette().color(QPalette::Window);
    QColor border = palette().color(QPalette::WindowText);
    border.setAlphaF(0.25f);
    painter.setPen(QPen(ThemeColors::blended(border, fill), 1));
    painter.setBrush(fill);
    painter.drawPath(outline(0.5));
}

void JQPopover::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    emit closed();
}

void JQPopover::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

void JQPopover::mousePressEvent(QMouseEvent *event)
{
    const QPoint global = event->globalPosition().toPoint();
    const QPoint at = event->position().toPoint();
    const bool inside = mask().isEmpty() ? rect().contains(at) : mask().contains(at);
    if (!inside) {
        // Qt replays an outside click to the widget under it; on the anchor
        // that would reopen the popover that the click is closing.
        if (m_anchor && m_anchorGlobalRect.contains(global))
            setAttribute(Qt::WA_NoMouseReplay);
        else
            setAttribute(Qt::WA_NoMouseReplay, false);
        // Beside the arrow: outside the popover, though inside its window.
        if (rect().contains(at)) {
            event->accept();
            close();
            return;
        }
    }
    QFrame::mousePressEvent(event);
}

PopoverPresenter::PopoverPresenter(
    QWidget *anchor, std::function<QWidget *()> content, Qt::Edge edge, const QRect &anchorRect)
    : QObject(anchor)
    , m_anchor(anchor)
    , m_content(std::move(content))
    , m_edge(edge)
    , m_anchorRect(anchorRect)
{
}

void PopoverPresenter::toggle()
{
    if (isPresented())
        dismiss();
    else
        present();
}

void PopoverPresenter::present()
{
    if (isPresented() || !m_content)
        return;
    auto *popover = new JQPopover(m_anchor);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setContent(m_content());
    m_popover = popover;
    connect(popover, &JQPopover::closed, this, [this, popover] {
        if (m_popover == popover)
            emit presentedChanged(false);
    });
    popover->showAt(m_anchor, m_anchorRect, m_edge);
    emit presentedChanged(true);
}

void PopoverPresenter::dismiss()
{
    if (m_popover)
        m_popover->close();
}

PopoverButton::PopoverButton(const QIcon &icon, const QString &text,
    std::function<QWidget *()> content, Qt::Edge arrowEdge, QWidget *parent)
    : QToolButton(parent)
    , m_presenter(new PopoverPresenter(this, std::move(content), arrowEdge))
{
    setIcon(icon);
    setText(text);
    setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly
            : icon.isNull()           ? Qt::ToolButtonTextOnly
                                      : Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    connect(this, &QToolButton::clicked, m_presenter, &PopoverPresenter::toggle);
    connect(
        m_presenter, &PopoverPresenter::presentedChanged, this, &PopoverButton::presentedChanged);
}
