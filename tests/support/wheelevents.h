#pragma once
// A wheel notch delivered as the window system delivers one: to the window,
// which hands it to the widget under the pointer (a spin box's text field,
// say), from where it passes up to the parents until one takes it. A wheel
// event sent straight to a widget stops there.

#include <QCoreApplication>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace testsupport {

// One notch over the middle of `target`; downwards unless `up`.
inline void turnWheelOver(QWidget *target, bool up = false)
{
    QWidget *window = target->window();
    const QPointF at = target->mapTo(window, QRectF(target->rect()).center());
    QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, up ? 120 : -120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // sendEvent() would take the spontaneous mark away again.
    QCoreApplication::instance()->notify(window->windowHandle(), &wheel);
}

} // namespace testsupport
