#pragma once
// The sidebar: every preset of the store, one section per rule kind, in the
// store's order. Selecting a row makes it the store's selected preset;
// selecting the selected row again does nothing. Rows are dragged to
// another place within their own section only.
//
// The list follows the store and never writes the selection back while it
// follows: a stored selected id that matches no row leaves every row
// unselected and stays stored until the user selects a row.

#include "engine/appservices.h"

#include <QWidget>

class QTreeView;
class SidebarListModel;

class RulesView : public QWidget {
    Q_OBJECT

public:
    explicit RulesView(const AppServices &services, QWidget *parent = nullptr);

    QTreeView *list() const { return m_list; }
    SidebarListModel *model() const { return m_model; }

private:
    void showStoredSelection();
    void selectionEdited();

    SidebarManager *m_store;
    SidebarListModel *m_model;
    QTreeView *m_list;
    // While the list follows the store, its selection changes are not the user's.
    bool m_following = false;
};
