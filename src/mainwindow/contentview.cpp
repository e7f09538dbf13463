/*
 * Splits the main window's content into the rules sidebar column and the detail view. The sidebar
 * keeps a width between 202 and 240, and the detail view takes the rest. A checkable action shows
 * and hides the sidebar, and an event filter keeps its check mark in step with the column.
 */
#include "mainwindow/contentview.h"

#include "mainwindow/detailview.h"
#include "rules/uitext.h"
#include "sidebar/rulesview.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>

ContentView::ContentView(const AppServices &services, QWidget *parent)
    : QSplitter(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("contentView"));
    // Neither pane can be dragged down to nothing; the action is the only way to hide the sidebar.
    setChildrenCollapsible(false);
    setHandleWidth(1);
    m_sidebar = new QWidget(this);
    m_sidebar->setObjectName(QStringLiteral("sidebarColumn"));
    m_sidebar->setMinimumWidth(kSidebarMinWidth);
    m_sidebar->setMaximumWidth(kSidebarWidth);
    auto *sidebarLayout = new QVBoxLayout(m_sidebar);
    sidebarLayout->setContentsMargins(0, 0, 0, 0);
    sidebarLayout->addWidget(new RulesView(services, m_sidebar));
    addWidget(m_sidebar);
    m_detail = new DetailView(services, this);
    addWidget(m_detail);
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    // The sizes are scaled to the real width, and the stretch factors send all extra width to the
    // detail view.
    setSizes({ kSidebarWidth, 10000 });

    m_showSidebar = new QAction(UiText::tr("サイドバーを表示"), this);
    m_showSidebar->setObjectName(QStringLiteral("showSidebarItem"));
    m_showSidebar->setCheckable(true);
    m_showSidebar->setChecked(true);
    m_showSidebar->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+S")));
    connect(m_showSidebar, &QAction::toggled, m_sidebar, &QWidget::setVisible);
    m_sidebar->installEventFilter(this);
}

// Setting the check to the state it already has emits no toggled signal, so the action and this
// filter never feed each other in a loop.
bool ContentView::eventFilter(QObject *watched, QEvent *event)
{
    // Shown or hidden from elsewhere: the check mark follows. (The column's
    // own visibility, not its window's.)
    if (watched == m_sidebar
        && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        m_showSidebar->setChecked(!m_sidebar->isHidden());
    return QSplitter::eventFilter(watched, event);
}
