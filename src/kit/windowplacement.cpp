/*
 * Places top-level windows and sheets. centreOver and moveCentreTo centre a window's frame on a
 * point, and keptInside pulls that frame back into the screen's available area. Saved places live
 * in one process-wide hash keyed by the caller's strings: a PlaceKeeper filter attached by
 * rememberPlace writes into it, and restorePlace reads from it. CentreKeeper re-centres a sheet
 * over its parent's window each time it is shown or resized. Keepers are children of their window
 * and are deleted with it, while the hash keeps its places until forgetPlaces clears it.
 */
#include "kit/windowplacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace WindowPlacement {

namespace {

QHash<QString, QPoint> &savedPlaces()
{
    // A function-local static, built on first use and shared by every keeper and by restorePlace
    // for the life of the process.
    static QHash<QString, QPoint> places;
    return places;
}

QRect availableArea(const QWidget *over, const QPoint &near)
{
    // With a window, that window's current screen is used; otherwise the screen under `near`, then
    // the primary screen. An empty rect comes back only when no screen exists, and keptInside then
    // leaves the frame where it was.
    QScreen *screen = over ? over->screen() : QGuiApplication::screenAt(near);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// `frame` moved to lie inside `area` where it fits (its top-left corner
// stays visible when it does not).
QPoint keptInside(QRect frame, const QRect &area)
{
    if (area.isEmpty())
        return frame.topLeft();
    // Right and bottom are clamped before left and top, so a frame larger than the area ends with
    // its top-left at the area's corner. Example: area x 0, width 1000 (right 999), frame 1200
    // wide at x 100: moveRight(999) gives left -200, then moveLeft(0).
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    return frame.topLeft();
}

// The window's frame size: its size plus the decoration the window system
// added (none before it is first shown).
QSize frameSize(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    return frame.isValid() ? frame.size() : window->size();
}

void moveCentreTo(QWidget *window, const QPoint &centre, const QRect &area)
{
    // Centring a rect of the frame size on `centre` and clamping it gives the frame's new
    // top-left. move positions a top-level window by its frame, so the decoration is counted.
    QRect frame(QPoint(), frameSize(window));
    frame.moveCenter(centre);
    window->move(keptInside(frame, area));
}

class PlaceKeeper : public QObject {
public:
    // Parented to the window, so it is deleted with it. Each call to rememberPlace adds a further
    // keeper with its own key.
    PlaceKeeper(QWidget *window, const QString &key)
        : QObject(window)
        , m_key(key)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Hide) {
            auto *window = static_cast<QWidget *>(watched);
            // Move events also arrive while the window is hidden, for example from restorePlace or
            // centreOver before show. Only visible moves are stored, and the hide itself stores
            // the last place.
            if (window->isVisible() || event->type() == QEvent::Hide)
                savedPlaces().insert(m_key, window->frameGeometry().topLeft());
        }
        // Returning false lets the window handle every event as usual.
        return false;
    }

private:
    QString m_key;
};

class CentreKeeper : public QObject {
public:
    explicit CentreKeeper(QWidget *sheet)
        : QObject(sheet)
    {
        sheet->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Show covers the first placement and Resize covers later size changes. The isVisible
        // check skips resizes that happen before the sheet is shown.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            auto *sheet = static_cast<QWidget *>(watched);
            QWidget *parent = sheet->parentWidget();
            if (sheet->isVisible() && parent) {
                const QWidget *over = parent->window();
                // The centre is that of the parent's top-level window frame, not of the parent
                // widget, and the screen used is the one that window is on.
                const QPoint centre = over->frameGeometry().center();
                moveCentreTo(sheet, centre, availableArea(over, centre));
            }
        }
        return false;
    }
};

} // namespace

void centreOver(QWidget *window, const QWidget *over)
{
    if (!window)
        return;
    // WA_Resized is set once anything has resized the window. A size the caller chose is kept, and
    // only an unsized window takes its size hint.
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    QPoint centre;
    if (over) {
        centre = over->frameGeometry().center();
    } else {
        // Without `over`, the screen at the origin point is used, or else the primary screen, and
        // the window goes to the centre of its available area.
        const QRect area = availableArea(nullptr, QPoint());
        centre = area.center();
    }
    moveCentreTo(window, centre, availableArea(over, centre));
}

void rememberPlace(QWidget *window, const QString &key)
{
    if (window)
        new PlaceKeeper(window, key);
}

bool restorePlace(QWidget *window, const QString &key)
{
    if (!window)
        return false;
    const auto found = savedPlaces().constFind(key);
    // A place on a screen that no longer exists is ignored, and false lets the caller centre the
    // window instead. Only the top-left point is tested against the screens.
    if (found == savedPlaces().constEnd() || !QGuiApplication::screenAt(*found))
        return false;
    window->move(*found);
    return true;
}

void forgetPlaces()
{
    savedPlaces().clear();
}

void keepCentredOverParent(QWidget *sheet)
{
    // The keeper is parented to the sheet and filters its events until the sheet is deleted.
    if (sheet)
        new CentreKeeper(sheet);
}

} // namespace WindowPlacement
