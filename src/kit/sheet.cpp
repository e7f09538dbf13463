#include "kit/sheet.h"

#include "platform/mainqueue.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <memory>

namespace {

const char *const keeperName = "sheetKeeper";

QWidget *windowOf(const QDialog *sheet)
{
    QWidget *parent = sheet->parentWidget();
    return parent ? parent->window() : nullptr;
}

// The sheets that are up, in the order they came up.
QList<QPointer<QDialog>> &sheetsUp()
{
    static QList<QPointer<QDialog>> sheets;
    return sheets;
}

// The sheet up over `window`, or null.
QDialog *sheetOver(const QWidget *window)
{
    const QList<QPointer<QDialog>> &sheets = sheetsUp();
    for (auto it = sheets.crbegin(); it != sheets.crend(); ++it) {
        QDialog *sheet = it->data();
        if (sheet && sheet->isVisible() && windowOf(sheet) == window)
            return sheet;
    }
    return nullptr;
}

// Brings `sheet` and the sheets up over it to the front, each above the one
// it blocks, and activates the frontmost.
void bringForward(QDialog *sheet)
{
    QDialog *front = sheet;
    front->raise();
    while (QDialog *over = sheetOver(front)) {
        front = over;
        front->raise();
    }
    front->activateWindow();
}

// Qt drops the input of a window that a modal dialog blocks before any
// widget sees it, so the sheet's window learns of it from the X events: a
// window taking the focus (a click gives it the focus, through the window
// manager or Qt itself), a key or a button pressed in it.
class BlockedInputWatch : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t" || sheetsUp().isEmpty())
            return false;
        const xcb_window_t target = windowTakingInput(static_cast<xcb_generic_event_t *>(message));
        if (target == XCB_NONE)
            return false;
        for (const QPointer<QDialog> &sheet : std::as_const(sheetsUp())) {
            QWidget *window = sheet ? windowOf(sheet) : nullptr;
            if (!window || !sheet->isVisible() || window->internalWinId() != target)
                continue;
            // After Qt has dealt with the event (it may activate the window).
            QPointer<QDialog> blocking = sheetOver(window);
            postToMain(blocking.data(), [blocking] {
                if (blocking && blocking->isVisible())
                    bringForward(blocking);
            });
            break;
        }
        return false;
    }

private:
    static xcb_window_t windowTakingInput(const xcb_generic_event_t *event)
    {
        switch (event->response_type & 0x7f) {
        case XCB_FOCUS_IN: {
            const auto *focus = reinterpret_cast<const xcb_focus_in_event_t *>(event);
            // Not the focus moving inside the window, nor a grab's comings
            // and goings.
            if (focus->mode != XCB_NOTIFY_MODE_NORMAL || focus->detail == XCB_NOTIFY_DETAIL_INFERIOR
                || focus->detail == XCB_NOTIFY_DETAIL_POINTER)
                return XCB_NONE;
            return focus->event;
        }
        case XCB_KEY_PRESS:
            return reinterpret_cast<const xcb_key_press_event_t *>(event)->event;
        case XCB_BUTTON_PRESS:
            return reinterpret_cast<const xcb_button_press_event_t *>(event)->event;
        default:
            return XCB_NONE;
        }
    }
};

void watchBlockedInput()
{
    static auto *const watch = new BlockedInputWatch;
    // Once per event dispatcher (a test may make a second application).
    static QPointer<QAbstractEventDispatcher> watched;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher && watched != dispatcher) {
        dispatcher->installNativeEventFilter(watch);
        watched = dispatcher;
    }
}

// Lists its sheet among those up while it is shown.
class SheetKeeper : public QObject {
public:
    explicit SheetKeeper(QDialog *sheet)
        : QObject(sheet)
    {
        setObjectName(QString::fromLatin1(keeperName));
        sheet->installEventFilter(this);
        if (sheet->isVisible())
            comeUp(sheet);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *sheet = static_cast<QDialog *>(watched);
        if (event->type() == QEvent::Show)
            comeUp(sheet);
        else if (event->type() == QEvent::Hide)
            forget(sheet);
        return false;
    }

private:
    static void comeUp(QDialog *sheet)
    {
        forget(sheet);
        sheetsUp().append(sheet);
        watchBlockedInput();
        // Unnamed, a dialog is read by its window title at best.
        if (sheet->accessibleName().isEmpty())
            sheet->setAccessibleName(sheet->windowTitle());
    }

    static void forget(QDialog *sheet)
    {
        sheetsUp().removeIf([sheet](const QPointer<QDialog> &up) { return !up || up == sheet; });
    }
};

// Waits for a window to be shown, mapped and activated, then runs its action.
class OnScreenWait : public QObject {
public:
    OnScreenWait(QWidget *window, std::function<void()> action)
        : QObject(window)
        , m_window(window)
        , m_action(std::move(action))
    {
        window->installEventFilter(this);
        watchHandle();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::WinIdChange:
        case QEvent::WindowActivate:
        case QEvent::Expose:
            watchHandle();
            // Checked after the event has done its work.
            postToMain(this, [this] { runWhenOnScreen(); });
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The expose events go to the window's QWindow, made when it is first
    // shown.
    void watchHandle()
    {
        QWindow *handle = m_window->windowHandle();
        if (handle && handle != m_handle) {
            handle->installEventFilter(this);
            m_handle = handle;
        }
    }

    void runWhenOnScreen()
    {
        if (!m_action || !Sheet::isOnScreen(m_window))
            return;
        const auto action = std::move(m_action);
        m_action = nullptr;
        deleteLater();
        action();
    }

    QWidget *m_window;
    QPointer<QWindow> m_handle;
    std::function<void()> m_action;
};

void openWhenOnScreen(QDialog *sheet, QWidget *window)
{
    // A sheet ended before it came up (its flag went down) stays closed.
    auto ended = std::make_shared<bool>(false);
    QObject::connect(sheet, &QDialog::finished, sheet, [ended] { *ended = true; });
    QPointer<QDialog> pending(sheet);
    Sheet::whenOnScreen(window, [pending, ended] {
        if (pending && !*ended)
            pending->open();
    });
}

} // namespace

namespace Sheet {

void setTitle(QDialog *sheet, const QString &title)
{
    sheet->setWindowTitle(title);
    sheet->setAccessibleName(title);
}

void keepAbove(QDialog *sheet)
{
    if (!sheet
        || sheet->findChild<QObject *>(QString::fromLatin1(keeperName), Qt::FindDirectChildrenOnly))
        return;
    if (!sheet->isVisible())
        sheet->setWindowModality(Qt::WindowModal);
    new SheetKeeper(sheet);
}

void open(QDialog *sheet)
{
    if (!sheet)
        return;
    keepAbove(sheet);
    QWidget *window = windowOf(sheet);
    if (!window || window->isVisible())
        sheet->open();
    else
        openWhenOnScreen(sheet, window);
}

void openOnScreen(QDialog *sheet)
{
    if (!sheet)
        return;
    keepAbove(sheet);
    QWidget *window = windowOf(sheet);
    if (window)
        openWhenOnScreen(sheet, window);
    else
        sheet->open();
}

bool isOnScreen(const QWidget *window)
{
    if (!window || !window->isVisible() || !window->isActiveWindow())
        return false;
    const QWindow *handle = window->windowHandle();
    return handle && handle->isExposed();
}

void whenOnScreen(QWidget *window, std::function<void()> action)
{
    if (!window || !action)
        return;
    if (isOnScreen(window)) {
        action();
        return;
    }
    new OnScreenWait(window, std::move(action));
}

} // namespace Sheet
