#pragma once
// The right-hand pane of the main window: the item table with the folder
// access panel above it, the hints and progress panels laid over it, the
// status bar with the counts below it, and the search field (placed in the
// window's toolbar by the window) that filters the list after a pause in
// typing.

#include <QWidget>

class GlobalDataModel;
class ItemListManager;
class ItemTableView;
class JQSandBoxManager;
class PermissionCaution;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTimer;
class RenameManager;

class ItemListView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSearchDelayMs = 300;

    ItemListView(ItemListManager *list, RenameManager *rename, GlobalDataModel *globalData,
        JQSandBoxManager *sandbox, QWidget *parent = nullptr);

    ItemTableView *table() const { return m_table; }
    // Owned by this view until the window moves it into its toolbar.
    QLineEdit *searchField() const { return m_searchField; }
    PermissionCaution *permissionPanel() const { return m_permission; }
    // The hints over the empty table ("ここにファイルまたはフォルダをドロップ", …).
    QLabel *dropHint() const { return m_dropHint; }
    QLabel *noTargetsHint() const { return m_noTargets; }
    // The text of the status bar.
    QString summaryText() const;
    bool isSearchPending() const;
    // Whether a key is one of the window's command keys (Ctrl with a letter,
    // digit or comma) that the search field leaves to the window; its own
    // editing keys (copy, paste, undo, select all, …) are not.
    static bool isWindowCommandKey(const QKeyEvent *key);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateOverlays();
    void updateAddingPanel();
    void updateReadyPanel();
    void updateSummary();
    void updatePermission();
    void placeOverlays();
    void scheduleSearch();
    void applySearchFocusRequest(bool requested);

    ItemListManager *m_list;
    RenameManager *m_rename;
    GlobalDataModel *m_globalData;
    ItemTableView *m_table;
    QWidget *m_permissionGroup;
    PermissionCaution *m_permission;
    QLineEdit *m_searchField;
    QTimer *m_searchTimer;
    QLabel *m_dropHint;
    QLabel *m_noTargets;
    // Whether the list calls for a hint (shown while it fits in the rows).
    bool m_showsDropHint = false;
    bool m_showsNoTargets = false;
    QWidget *m_addingPanel;
    QWidget *m_addingCounting;
    QLabel *m_addingText;
    QProgressBar *m_addingBar;
    QWidget *m_readyPanel;
    QLabel *m_readyText;
    QLabel *m_summary;
};
