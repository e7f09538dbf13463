/*
 * Installs itself as an event filter on the target, which also owns it, and turns each left-button
 * press on the target into a system window move while enabled.
 */
#include "kit/draggablewindow.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

DraggableWindow::DraggableWindow(QWidget *target, bool isEnabled)
    : QObject(target)
    , m_target(target)
    , m_enabled(isEnabled)
{
    if (target)
        target->installEventFilter(this);
}

bool DraggableWindow::startWindowMove(QWidget *widget)
{
    if (!widget)
        return false;
    QWidget *top = widget->window();
    QWindow *handle = top ? top->windowHandle() : nullptr;
    // False as well when the widget has no native window yet or the platform refuses the move.
    return handle && handle->startSystemMove();
}

bool DraggableWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (m_enabled && watched == m_target && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            emit moveRequested();
            startWindowMove(m_target);
            // The press is consumed even when the move could not start, so the target never sees
            // it.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
