#include "kit/popover.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int kGap = 4; // between the anchor and the popover
}

JQPopover::JQPopover(QWidget *parent)
    : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("popover"));
    setFrameShape(QFrame::StyledPanel);
    setAttribute(Qt::WA_WindowPropagation);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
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

void JQPopover::showAt(QWidget *anchor, const QRect &anchorRect, Qt::Edge edge)
{
    if (!anchor)
        return;
    m_anchor = anchor;
    const QRect local = anchorRect.isEmpty() ? anchor->rect() : anchorRect;
    const QRect target(anchor->mapToGlobal(local.topLeft()), local.size());
    m_anchorGlobalRect = target;

    adjustSize();
    QSize size = sizeHint().expandedTo(minimumSizeHint()).expandedTo(minimumSize());
    // Wrapped texts need the height they take at the width given, or their
    // lines run into the next row.
    if (hasHeightForWidth())
        size.setHeight(qMax(size.height(), heightForWidth(size.width())));
    resize(size);

    QScreen *screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(target.center(), size);

    auto placeOn = [&](Qt::Edge e) {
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
    auto fits = [&](Qt::Edge e) {
        const QPoint p = placeOn(e);
        switch (e) {
        case Qt::TopEdge:
            return p.y() >= avail.top();
        case Qt::LeftEdge:
            return p.x() >= avail.left();
        case Qt::RightEdge:
            return p.x() + size.width() - 1 <= avail.right();
        case Qt::BottomEdge:
        default:
            return p.y() + size.height() - 1 <= avail.bottom();
        }
    };
    auto opposite = [](Qt::Edge e) {
        switch (e) {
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
    };

    Qt::Edge used = edge;
    if (!fits(edge) && fits(opposite(edge)))
        used = opposite(edge);
    QPoint pos = placeOn(used);
    pos.setX(qBound(avail.left(), pos.x(), qMax(avail.left(), avail.right() - size.width() + 1)));
    pos.setY(qBound(avail.top(), pos.y(), qMax(avail.top(), avail.bottom() - size.height() + 1)));
    m_shownEdge = used;
    move(pos);
    show();
    raise();
    activateWindow();
    if (m_content)
        m_content->setFocus(Qt::PopupFocusReason);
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
    if (!rect().contains(event->position().toPoint())) {
        // Qt replays an outside click to the widget under it; on the anchor
        // that would reopen the popover that the click is closing.
        if (m_anchor && m_anchorGlobalRect.contains(global))
            setAttribute(Qt::WA_NoMouseReplay);
        else
            setAttribute(Qt::WA_NoMouseReplay, false);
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
