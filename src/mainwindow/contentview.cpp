#include "mainwindow/contentview.h"

#include "mainwindow/detailview.h"
#include "mainwindow/paneslots.h"

#include <QBoxLayout>

ContentView::ContentView(const AppServices &services, QWidget *parent)
    : QSplitter(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("contentView"));
    setChildrenCollapsible(false);
    setHandleWidth(1);
    m_sidebar = new QWidget(this);
    m_sidebar->setObjectName(QStringLiteral("sidebarColumn"));
    m_sidebar->setMinimumWidth(kSidebarMinWidth);
    m_sidebar->setMaximumWidth(kSidebarWidth);
    auto *sidebarLayout = new QVBoxLayout(m_sidebar);
    sidebarLayout->setContentsMargins(0, 0, 0, 0);
    sidebarLayout->addWidget(PaneSlots::makeSidebar(services, m_sidebar));
    addWidget(m_sidebar);
    m_detail = new DetailView(services, this);
    addWidget(m_detail);
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    setSizes({ kSidebarWidth, 10000 });
}
