#include "app/quitrefusalmessage.h"

#include "app/standardtexts.h"
#include "kit/sheet.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMargins>
#include <QMetaObject>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace {

// Whether `window` stands somewhere yet: shown, made, and laid out (a window
// smaller than its layout asks for has not been given its size yet).
bool isInPlace(const QWidget *window)
{
    if (!window || !window->isVisible() || !window->testAttribute(Qt::WA_WState_Created))
        return false;
    const QSize size = window->size();
    return !size.isEmpty() && size.expandedTo(window->minimumSizeHint()) == size;
}

// What the window manager put around `window`: nothing before it framed it,
// nor while the frame is still being made (Qt may then read a frame that
// does not even hold the window). Its size is taken for the one last
// reported: this is for windows that have long stood where they are.
QMargins decorationOf(const QWidget *window)
{
    if (!window || !window->isVisible() || !window->testAttribute(Qt::WA_WState_Created))
        return {};
    return frameDecoration(window->frameGeometry(), window->geometry(), window->size());
}

// `window`'s frame; one not framed yet is given the decoration `estimate`.
QRect outerRect(const QWidget *window, const QMargins &estimate)
{
    const QMargins own = decorationOf(window);
    return window->geometry().marginsAdded(own.isNull() ? estimate : own);
}

// `outer` moved inside `area`; its top left corner stays inside where it
// does not fit.
QRect keptInside(QRect outer, const QRect &area)
{
    outer.moveLeft(std::clamp(
        outer.left(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())));
    outer.moveTop(std::clamp(
        outer.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
    return outer;
}

// The window a message over `window` stands over when no sheet is in place:
// `window` itself, or, for a sheet not in place, the window under it.
const QWidget *fallbackOf(const QWidget *window)
{
    while (window && !isInPlace(window)) {
        QWidget *parent = window->parentWidget();
        window = parent ? parent->window() : nullptr;
    }
    return window;
}

} // namespace

QMargins frameDecoration(const QRect &outer, const QRect &inner, const QSize &reported)
{
    if (reported != inner.size() || !outer.contains(inner))
        return {};
    return { inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
        outer.bottom() - inner.bottom() };
}

QuitRefusalMessage::QuitRefusalMessage(QWidget *parent)
    : QMessageBox(parent)
{
    setObjectName(QStringLiteral("quitRefusedMessage"));
    setAttribute(Qt::WA_DeleteOnClose);
    setIcon(QMessageBox::Information);
    // Named by its title; the message is what a screen reader reads next.
    Sheet::setTitle(this, StandardTexts::quitRefusedTitle());
    setText(StandardTexts::quitRefusedDuringRun());
    setAccessibleDescription(text());
    setStandardButtons(QMessageBox::Ok);
}

void QuitRefusalMessage::keepClearOf(QWidget *sheet)
{
    if (m_sheet == sheet)
        return;
    if (m_sheet)
        m_sheet->removeEventFilter(this);
    m_sheet = sheet;
    if (m_sheet)
        m_sheet->installEventFilter(this);
    place();
}

void QuitRefusalMessage::showEvent(QShowEvent *event)
{
    // The dialog would centre itself over its parent first: placed here
    // alone, it never stands anywhere else, not even for a moment.
    setAttribute(Qt::WA_Moved);
    // The box takes its own size here; the sheet may then narrow it.
    QMessageBox::showEvent(event);
    // What the window system reports of its native window is watched there:
    // a report of the size the widget already has does not reach the widget.
    windowHandle()->installEventFilter(this);
    place();
}

bool QuitRefusalMessage::event(QEvent *event)
{
    const bool done = QMessageBox::event(event);
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // The box lays itself out afresh at its own width.
        place();
        break;
    default:
        break;
    }
    return done;
}

void QuitRefusalMessage::reported(QEvent *event)
{
    // The window system's word on where the window is, and how large. While
    // the window manager takes a new window in, it reports it for a moment
    // where its frame is being made, and a report of a size the window has
    // left behind may come late; Qt acts on either.
    if (event->type() == QEvent::Resize) {
        m_reported = static_cast<QResizeEvent *>(event)->size();
        if (isVisible() && !m_placed.isEmpty() && m_reported != m_placed.size()) {
            // Not the message's size: it asks for its own again (a window
            // manager that insists on another size has its way in the end).
            if (m_resizeAnswers < resizeAnswers) {
                ++m_resizeAnswers;
                QMetaObject::invokeMethod(this, &QuitRefusalMessage::place, Qt::QueuedConnection);
            }
            return;
        }
        m_resizeAnswers = 0;
    }
    // Until the message is seen framed where it was put, it is put there
    // again.
    if (m_settling > 0)
        QMetaObject::invokeMethod(this, &QuitRefusalMessage::settle, Qt::QueuedConnection);
}

void QuitRefusalMessage::settle()
{
    if (m_settling <= 0 || !isVisible())
        return;
    const QWindow *handle = windowHandle();
    const QMargins own = ownDecoration();
    if (geometry() == m_placed && handle && handle->geometry() == m_placed && !own.isNull()
        && own == m_placedWith) {
        // Framed and in place: from here on the user may move it.
        m_settling = 0;
        return;
    }
    --m_settling;
    putInPlace();
}

void QuitRefusalMessage::changeEvent(QEvent *event)
{
    QMessageBox::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LanguageChange:
        place();
        break;
    default:
        break;
    }
}

bool QuitRefusalMessage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && event->spontaneous()
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        reported(event);
    } else if (watched == m_sheet) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            place();
            break;
        default:
            break;
        }
    }
    return QMessageBox::eventFilter(watched, event);
}

QSize QuitRefusalMessage::fitTo(const QWidget *sheet)
{
    // Laid out afresh at the width the box picks for itself (setting the
    // text does that: it fixes the box's size), then wrapped to the sheet's
    // width when wider. The size is read from those limits: the window's
    // own geometry may still be catching up with the window system's.
    setText(text());
    QSize own = minimumSize();
    if (own.isEmpty())
        own = sizeHint();
    const int limit = sheet ? sheet->width() : own.width();
    if (own.width() > limit) {
        for (QLabel *label : findChildren<QLabel *>()) {
            if (label->text() == text())
                label->setWordWrap(true);
        }
        layout()->activate();
        own = QSize(limit,
            layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(limit)
                                          : layout()->totalMinimumSize().height());
    }
    // Fixed whatever the text's width: a narrow text keeps its own size
    // as firmly as a wrapped one, whatever size the window system reports.
    setFixedSize(own);
    return own;
}

QMargins QuitRefusalMessage::ownDecoration() const
{
    // Only a frame measured around the size the message asked for, and
    // has: around any other, the difference would read as frame.
    if (!isVisible() || !testAttribute(Qt::WA_WState_Created) || m_placed.isEmpty()
        || size() != m_placed.size())
        return {};
    return frameDecoration(frameGeometry(), geometry(), m_reported);
}

QMargins QuitRefusalMessage::decorationEstimate(const QWidget *sheet, const QWidget *answered) const
{
    // Its own once the window manager has framed it; until then that of a
    // window it framed already, which it decorates alike; failing that, room
    // for a title bar.
    if (const QMargins own = ownDecoration(); !own.isNull())
        return own;
    for (const QWidget *window : { sheet, answered }) {
        const QMargins decoration = decorationOf(window);
        if (!decoration.isNull())
            return decoration;
    }
    return { 0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), 0, 0 };
}

void QuitRefusalMessage::place()
{
    if (m_placing || !isVisible())
        return;
    m_settling = settlingTries;
    putInPlace();
}

void QuitRefusalMessage::putInPlace()
{
    if (m_placing || !isVisible())
        return;
    m_placing = true;
    // A sheet that is hidden, or shown but not given its place yet, has no
    // geometry to go by: the message then goes by the window it answers.
    const QWidget *sheet = isInPlace(m_sheet) ? m_sheet.data() : nullptr;
    const QWidget *answered = fallbackOf(parentWidget() ? parentWidget()->window() : nullptr);
    if (answered == sheet)
        answered = fallbackOf(sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr);
    const QSize own = fitTo(sheet);
    const QMargins frame = decorationEstimate(sheet, answered);

    const QWidget *anchor = sheet ? sheet : answered;
    QScreen *screen = anchor ? anchor->screen() : this->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    QRect outer(QPoint(), own.grownBy(frame));
    if (sheet) {
        // Below the sheet, or above it, centred on it.
        const QRect beside = outerRect(sheet, frame);
        outer.moveLeft(beside.center().x() - outer.width() / 2);
        outer.moveTop(beside.bottom() + 1 + gap);
        const int above = beside.top() - gap - outer.height();
        if (!area.isEmpty() && outer.bottom() > area.bottom() && above >= area.top())
            outer.moveTop(above);
    } else if (anchor) {
        outer.moveCenter(outerRect(anchor, frame).center());
    } else {
        outer.moveCenter(area.center());
    }
    if (!area.isEmpty())
        outer = keptInside(outer, area);
    // The window's own rectangle, inside the frame: its title bar is then
    // where the frame was put, however far the window manager has got.
    m_placed = outer.marginsRemoved(frame);
    m_placedWith = frame;
    setGeometry(m_placed);
    // Qt may have taken the window for elsewhere while it was being framed.
    if (QWindow *handle = windowHandle(); handle && handle->geometry() != m_placed)
        handle->setGeometry(m_placed);
    // The wrapping asked for a new layout, which would undo the fitting.
    QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    m_placing = false;
}
