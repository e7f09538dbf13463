#pragma once
// The detail column: the header strip over a split of the rule editor (left)
// and the item list (right), whose divider position is kept between launches.

#include "engine/appservices.h"

#include <QWidget>

class HeaderView;
class ItemListView;
class JQHSplitView;

class DetailView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kEditorMinWidth = 380;
    static constexpr int kEditorMaxWidth = 600;
    static constexpr int kListMinWidth = 400;
    // The least height of the panes below the header: room for the flow
    // builder's card list over its palette at the palette's ideal height,
    // for an editor's header over its first rows, for the placeholders and
    // for the list's drop hint. Taller content scrolls in its pane.
    static constexpr int kPaneMinHeight = 400;

    explicit DetailView(const AppServices &services, QWidget *parent = nullptr);

    HeaderView *headerView() const { return m_header; }
    ItemListView *itemListView() const { return m_listView; }
    JQHSplitView *split() const { return m_split; }
    QWidget *ruleEditorPane() const { return m_editorPane; }

private:
    HeaderView *m_header;
    ItemListView *m_listView;
    JQHSplitView *m_split;
    QWidget *m_editorPane;
};
