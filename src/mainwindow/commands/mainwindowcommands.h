#pragma once
// Every command of the main window, built once as a QAction with its title,
// symbol, shortcut, help text and enable rule, and placed by the toolbar and
// by the menus alike. The enable rules are worked out in one function from
// the models' observable values whenever one of them changes.
//
// What only the application can do (open another window, show the help) the
// commands ask for through signals, which the application connects.
//
// Space, Delete and Backspace never fire a command while a text field, a
// spin box or a table's editor has the focus: those keys belong to the field.
// A command's key with a modifier (Ctrl+E, Ctrl+R…) is the other way round:
// while the command is enabled it wins over a focused field's own binding
// for the same key (a line edit takes Ctrl+E as "end of line" on X11).

#include "engine/appservices.h"

#include <QHash>
#include <QObject>

class QAction;
class QKeyEvent;
class QMenu;
class QWidget;

class MainWindowCommands : public QObject {
    Q_OBJECT

public:
    enum class Command {
        run,
        add,
        deleteSelection,
        deleteAll,
        quickLook,
        exportCsv,
        help,
        openColumnReorder,
        openSettings,
        alwaysCheckProblem,
        clearListAfterRenamed,
        dragItemRow,
        search,
    };
    Q_ENUM(Command)

    // The actions are added to `window` so their shortcuts work wherever the
    // window has the focus.
    MainWindowCommands(const AppServices &services, QWidget *window);
    ~MainWindowCommands() override;

    const AppServices &services() const { return m_services; }
    QAction *action(Command command) const { return m_actions.value(command); }
    QList<QAction *> actions() const;
    // The list-behaviour menu: the three option toggles.
    QMenu *listBehaviorMenu() const { return m_listBehaviorMenu; }
    QWidget *window() const { return m_window; }

    // The whole-window rules, exposed for the views that follow them.
    bool isRunUnderWay() const;
    bool isSheetUp() const;
    // Whether the application is not the active one (the run command waits).
    bool isBackground() const { return m_isBackground; }

    // Whether the key is one a text entry keeps for itself while `focus`
    // (the focus widget) edits text.
    static bool isTextEntry(const QWidget *focus);
    // Whether `focus` answers the unmodified `key` itself (Space, Delete,
    // Backspace in a text entry; Space on a button or list box too), so
    // that no window command or preview takes it.
    static bool keepsKey(const QWidget *focus, int key);
    // The enabled command whose shortcut is `key` held with Ctrl, Alt or
    // Meta, or null. Such a key is the window's, whatever has the focus.
    QAction *enabledCommandForKey(const QKeyEvent *key) const;

signals:
    // The user asked for the help pages, the column chooser window (the
    // command or the item table's header menu) or the Settings window.
    void helpRequested();
    void columnChooserRequested();
    void settingsRequested();

public slots:
    // Follows the application's activation (connected to the application).
    void applicationStateChanged(Qt::ApplicationState state);
    void updateEnabled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *make(Command command, const QString &title, const QString &symbol, const QString &help,
        const QList<QKeySequence> &shortcuts = {});
    void buildListCommands();
    void buildOtherCommands();
    void buildToggles();
    void syncToggles();

    AppServices m_services;
    QWidget *m_window;
    QHash<Command, QAction *> m_actions;
    QMenu *m_listBehaviorMenu = nullptr;
    bool m_isBackground = false;
};
