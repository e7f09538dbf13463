#pragma once
// The window manager's request to close a window (its close box, Alt+F4, a
// window list's "Close": WM_DELETE_WINDOW on X11) reaches the window as a
// close event, except while a dialog blocks that window: Qt then drops the
// request before any widget sees it, and the user sees nothing happen. This
// watch reads the requests among the X events, before Qt does, and hands each
// one to a handler, which may take it (Qt then does nothing more with it).
//
//     new CloseRequestWatch([](QWidget *window) { return refuse(window); }, this);

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <functional>

class QWidget;

class CloseRequestWatch : public QObject, public QAbstractNativeEventFilter {
public:
    // Returns true when it has dealt with the request for `window` (a
    // top-level widget of this program).
    using Handler = std::function<bool(QWidget *window)>;

    explicit CloseRequestWatch(Handler handler, QObject *parent = nullptr);
    ~CloseRequestWatch() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // The two atoms of a request, for tests on a platform without an X
    // server (they make the requests themselves); zero takes them from the
    // X server again. Applies to the watches made afterwards.
    static void setAtomsForTesting(quint32 protocols, quint32 deleteWindow);

private:
    Handler m_handler;
    quint32 m_protocols = 0;
    quint32 m_deleteWindow = 0;
};
