#include "kit/wheelguard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Qt gives a wheel-focus control the focus as soon as the wheel passes over
// it, before any filter sees the event: such a control keeps its click and
// tab focus only.
void dropWheelFocus(QWidget *widget)
{
    if (WheelGuard::isWheelControl(widget) && widget->focusPolicy() == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
}

bool hasKeyboardFocus(const QWidget *control)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == control || control->isAncestorOf(focus));
}

} // namespace

WheelGuard *WheelGuard::install(QAbstractScrollArea *pane)
{
    if (auto *existing = pane->findChild<WheelGuard *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new WheelGuard(pane);
}

bool WheelGuard::isWheelControl(const QWidget *widget)
{
    if (!widget)
        return false;
    if (qobject_cast<const QScrollBar *>(widget))
        return false;
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
        || qobject_cast<const QAbstractSlider *>(widget);
}

WheelGuard::WheelGuard(QAbstractScrollArea *pane)
    : QObject(pane)
{
    setObjectName(QStringLiteral("wheelGuard"));
    // The pane's content sits in the viewport; a scroll area's content set
    // later (setWidget) arrives there as a new child.
    watch(pane->viewport());
}

void WheelGuard::watch(QWidget *widget)
{
    widget->removeEventFilter(this);
    widget->installEventFilter(this);
    dropWheelFocus(widget);
    for (QObject *child : widget->children()) {
        if (auto *childWidget = qobject_cast<QWidget *>(child);
            childWidget && !childWidget->isWindow())
            watch(childWidget);
    }
}

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded: {
        // A widget still under construction tells its kind when polished.
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType())
            watch(static_cast<QWidget *>(child));
        break;
    }
    case QEvent::Polish:
        if (watched->isWidgetType())
            dropWheelFocus(static_cast<QWidget *>(watched));
        break;
    case QEvent::Wheel: {
        auto *control = qobject_cast<QWidget *>(watched);
        if (isWheelControl(control) && !hasKeyboardFocus(control))
            return forward(control, event);
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool WheelGuard::forward(QWidget *control, QEvent *event)
{
    const auto *wheel = static_cast<QWheelEvent *>(event);
    // The innermost scrolling pane around the control scrolls; one that is
    // at its end (or cannot scroll) passes the wheel to the pane around it.
    for (QWidget *up = control->parentWidget(); up; up = up->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(up->parentWidget());
        if (!area || area->viewport() != up)
            continue;
        const QPointF position = control->mapTo(up, wheel->position());
        QWheelEvent forwarded(position, wheel->globalPosition(), wheel->pixelDelta(),
            wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(),
            wheel->inverted(), wheel->source(), wheel->pointingDevice());
        forwarded.setTimestamp(wheel->timestamp());
        forwarded.setAccepted(false);
        QCoreApplication::sendEvent(up, &forwarded);
        if (forwarded.isAccepted())
            break;
    }
    // The control never turns, whether a pane scrolled or not.
    event->accept();
    return true;
}
