/*
 * Attaches a watcher, owned by the widget, that filters its events; on the first Show it detaches,
 * schedules its own deletion and runs the action once. A null widget gets no watcher and the
 * action is dropped.
 */
#include "kit/onfirstappeared.h"

#include <QEvent>

namespace {
class FirstShowWatcher : public QObject {
public:
    FirstShowWatcher(QWidget *widget, std::function<void()> action)
        : QObject(widget)
        , m_action(std::move(action))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            watched->removeEventFilter(this);
            auto action = std::move(m_action);
            deleteLater();
            if (action)
                action();
        }
        // Returning false lets the Show event reach the widget as usual.
        return false;
    }

private:
    std::function<void()> m_action;
};
} // namespace

void onFirstAppeared(QWidget *widget, std::function<void()> action)
{
    if (widget)
        new FirstShowWatcher(widget, std::move(action));
}
