/*
 * Reads X11 client messages before Qt dispatches them, picks out the window manager's close
 * requests for this program's top-level widgets, and hands each one to the handler, which may
 * consume it. The constructor gets the two atoms that identify a request, either from the test
 * override or by interning them on the X connection. It installs itself as an application-wide
 * native filter only when both atoms are nonzero, and the destructor removes it. The test override
 * is one static shared by every watch built after it is set.
 */
#include "app/closerequestwatch.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

struct Atoms {
    quint32 protocols = 0;
    quint32 deleteWindow = 0;
};

Atoms &atomsForTesting()
{
    static Atoms atoms;
    return atoms;
}

// The two atoms from the X server the program runs on; none on another
// platform.
Atoms serverAtoms()
{
    // With no GUI application or no X11 interface, the connection is null and both atoms stay
    // zero, so the constructor installs no filter.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return {};
    const auto atom = [connection](const QByteArray &name) -> quint32 {
        const xcb_intern_atom_cookie_t cookie
            = xcb_intern_atom(connection, false, quint16(name.size()), name.constData());
        // xcb allocates the reply with malloc, so it is released with std::free; a failed request
        // gives null, and the atom becomes 0.
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> answer(
            xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
        return answer ? answer->atom : 0;
    };
    return { atom("WM_PROTOCOLS"), atom("WM_DELETE_WINDOW") };
}

QWidget *topLevelWithId(xcb_window_t id)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->internalWinId() == WId(id))
            return window;
    }
    return nullptr;
}

} // namespace

CloseRequestWatch::CloseRequestWatch(Handler handler, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
    const Atoms testing = atomsForTesting();
    // The test pair is chosen only when its protocols atom is nonzero, so setting it back to zero
    // returns to the server's atoms.
    const Atoms atoms = testing.protocols ? testing : serverAtoms();
    m_protocols = atoms.protocols;
    m_deleteWindow = atoms.deleteWindow;
    if (m_protocols && m_deleteWindow)
        QCoreApplication::instance()->installNativeEventFilter(this);
}

CloseRequestWatch::~CloseRequestWatch()
{
    if (auto *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

void CloseRequestWatch::setAtomsForTesting(quint32 protocols, quint32 deleteWindow)
{
    atomsForTesting() = { protocols, deleteWindow };
}

bool CloseRequestWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The high bit marks an event that another client sent with SendEvent, which is how these
    // requests arrive, so it is masked off before the type is compared.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto *client = static_cast<const xcb_client_message_event_t *>(message);
    // Returning false for every other event leaves it to Qt unchanged.
    if (client->format != 32 || client->type != m_protocols
        || client->data.data32[0] != m_deleteWindow)
        return false;
    QWidget *window = topLevelWithId(client->window);
    // When no top-level widget matches, or the handler declines, Qt still receives the request.
    return window && m_handler && m_handler(window);
}
