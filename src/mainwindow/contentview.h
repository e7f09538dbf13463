#pragma once
// The main window's content: the rules sidebar beside the detail column.
// While a rename run is in any phase but confirm, the whole content is
// disabled by its window (the sheets are windows of their own and keep their
// state). The sidebar column shows and hides through one checkable action,
// which the View menu carries.

#include "engine/appservices.h"

#include <QSplitter>

class DetailView;
class QAction;

class ContentView : public QSplitter {
    Q_OBJECT

public:
    static constexpr int kSidebarMinWidth = 202;
    static constexpr int kSidebarWidth = 240;

    explicit ContentView(const AppServices &services, QWidget *parent = nullptr);

    QWidget *sidebarColumn() const { return m_sidebar; }
    DetailView *detailColumn() const { return m_detail; }
    // "サイドバーを表示" (Ctrl+Alt+S): checked exactly while the sidebar
    // column is shown, however it was shown or hidden.
    QAction *showSidebarAction() const { return m_showSidebar; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_sidebar;
    DetailView *m_detail;
    QAction *m_showSidebar;
};
