#pragma once
// The main window's toolbar "detail-toolbar". Its items are the window's
// commands, named by fixed identifiers; the user's arrangement (which items,
// in which order) is kept in the standard settings under the toolbar's
// identifier and survives restarts. The first seven items show by default;
// the settings, column, option and CSV items are offered only in the
// customisation dialog. The add, delete, delete-all and run buttons show
// their titles beside their icons when the labelled-buttons preference is
// on, whatever the toolbar's own label style.

#include <QStringList>
#include <QToolBar>

class MainWindowCommands;
class SettingsManager;
class SettingsStore;
class QMenu;
class QToolButton;
class ToolbarCustomizationDialog;

class DetailToolbar : public QToolBar {
    Q_OBJECT

public:
    static constexpr const char *toolbarId = "detail-toolbar";

    // Every item the toolbar can hold, in the order the dialog offers them.
    static QStringList allItemIds();
    // The arrangement of a fresh installation.
    static QStringList defaultItemIds();
    // The items that show titles when the preference asks for it.
    static bool isLabeledItem(const QString &id);
    // Known ids only, each once, in the given order.
    static QStringList sanitized(const QStringList &ids);

    DetailToolbar(MainWindowCommands *commands, SettingsManager *settings, SettingsStore &store,
        QWidget *parent = nullptr);

    QStringList itemIds() const { return m_itemIds; }
    // Shows these items (unknown and repeated ids dropped) and stores them.
    void setItemIds(const QStringList &ids);
    void resetToDefault() { setItemIds(defaultItemIds()); }

    // Adds a widget after the items that stays there whatever the
    // arrangement (the search field).
    void addTrailingWidget(QWidget *widget);

    MainWindowCommands *commands() const { return m_commands; }

    // The button of an item while it is shown.
    QToolButton *button(const QString &id) const;

    // The customisation command's title, in every language of the tables:
    // the context menu, the View menu and the dialog's title share it (the
    // Settings window's button keeps its two-language text).
    static QString customizeTitle();

    // The context menu: the label styles and the customisation command.
    QMenu *makeContextMenu(QWidget *parent);

    // Opens the customisation dialog (once; a second call raises it).
    void runCustomizationPalette();
    bool isCustomizationPaletteRunning() const;
    ToolbarCustomizationDialog *customizationDialog() const { return m_dialog; }

    // Looks up the window `windowId` among the top-level windows and opens its
    // toolbar's customisation; a missing window or toolbar prints a line and
    // opens nothing. True when it opened.
    static bool runCustomizationPalette(const QString &windowId);
    // The customisable toolbar of the window `windowId`, or null.
    static DetailToolbar *find(const QString &windowId);

signals:
    void itemIdsChanged(const QStringList &ids);
    void customizationPaletteRunningChanged(bool running);

private:
    void rebuild();
    void applyLabeledStyle();
    void showContextMenu(const QPoint &pos);

    MainWindowCommands *m_commands;
    SettingsManager *m_settings;
    SettingsStore &m_store;
    QStringList m_itemIds;
    QToolButton *m_listBehaviorButton = nullptr;
    // The actions of the shown items, and the first action that is not one.
    QList<QAction *> m_itemActions;
    QAction *m_trailing = nullptr;
    ToolbarCustomizationDialog *m_dialog = nullptr;
};
