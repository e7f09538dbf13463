#pragma once
// The application object: it creates the app-lifetime model objects in their
// fixed order before any window, keeps the registry of the application's
// windows (at most one of each: the main window "main", About "about",
// Settings "settings", the column chooser "column-reorder"), runs the launch
// steps, and decides when closing and quitting may go ahead.
//
// Every window is a parentless top-level window deleted on close, so the
// application quits when its last window closes and not before. Ctrl+0 brings
// the main window back (or to the front) from any of them.

#include "app/quitrefusalmessage.h"
#include "engine/appservices.h"

#include <QHash>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class LaunchSheets;
class QMainWindow;
class QWidget;

class BrisaloApp : public QObject {
    Q_OBJECT
public:
    static constexpr const char *mainWindowId = "main";
    static constexpr const char *aboutWindowId = "about";
    static constexpr const char *settingsWindowId = "settings";
    static constexpr const char *columnReorderWindowId = "column-reorder";

    // Names the application and puts the settings format in place; call once
    // right after the QApplication is made, before any settings are read.
    static void prepareApplication();

    explicit BrisaloApp(QObject *parent = nullptr);
    ~BrisaloApp() override;

    const AppServices &services() const { return m_services; }

    // The launch steps (messaging client, notification delegate), then the
    // main window.
    void launch();

    // --- windows
    using WindowFactory = std::function<QWidget *()>;
    // Makes `id`'s window the next time it is opened (replacing the built-in
    // one, if any). The window gets its id as objectName.
    void setWindowFactory(const QString &id, WindowFactory factory);
    // The open window with this id, or null.
    QWidget *window(const QString &id) const;
    // Shows the window `id`, making it when none is open, and brings it to
    // the front. Null for an id without a factory.
    QWidget *openWindow(const QString &id);
    QWidget *openMainWindow() { return openWindow(QString::fromLatin1(mainWindowId)); }

    // --- quitting
    // False while a rename run is under way, from its final check on.
    bool canQuit() const;
    // Closes every window unless a run is under way (or its final check);
    // then the short message says why nothing closed, over `from` (the
    // window the quit came from; the main window when null), clear of the
    // run sheet. True when the windows were asked to close. The first-start
    // sheets are left unanswered. Ctrl+Q asks this from every window of the
    // program, sheets included.
    bool requestQuit(QWidget *from = nullptr);
    // The message shown after a refused close or quit (null when none is up).
    // There is one at most: a second refusal brings it to the front.
    QMessageBox *refusalMessage() const { return m_refusalMessage; }

signals:
    // A window of the registry was made (not when an open one comes to the
    // front).
    void windowCreated(const QString &id, QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeMainWindow();
    static void bindToolbarLabelStyle(QMainWindow *window, SettingsManager *settings);
    void installWindowShortcuts(QWidget *window);
    void showRefusal(QWidget *over);
    bool refuseCloseRequest(QWidget *window);

    AppServices m_services;
    QHash<QString, WindowFactory> m_factories;
    QHash<QString, QPointer<QWidget>> m_windows;
    QPointer<QuitRefusalMessage> m_refusalMessage;
    // The first-start sheets of the main window, while any is still to come.
    QPointer<LaunchSheets> m_launchSheets;
};
