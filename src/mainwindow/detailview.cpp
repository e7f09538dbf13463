/*
 * Builds the detail column: the header strip with its three pickers, all reading the item list
 * manager, then a divider, then a horizontal split. The split puts the rule editor pane beside the
 * item list view. Size limits live on the panes rather than on the split. The editor pane keeps a
 * width of 380 to 600 and at least 400 height, and the list needs at least 400 width.
 */
#include "mainwindow/detailview.h"

#include "editors/rulesettingview.h"
#include "kit/divider.h"
#include "kit/splitview.h"
#include "mainwindow/headerview.h"
#include "mainwindow/listview/itemlistview.h"
#include "mainwindow/pickers/addedfolderbehaviorpicker.h"
#include "mainwindow/pickers/targetkindpicker.h"
#include "mainwindow/pickers/typefilterpicker.h"
#include "sidebar/flowbuilderview.h"

#include <QBoxLayout>
#include <QFrame>

DetailView::DetailView(const AppServices &services, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("detailView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The header starts with empty slots, and each setPicker call below fills one slot with its
    // picker.
    m_header = new HeaderView(services.itemList, this);
    m_header->setPicker(
        HeaderView::Slot::targetKind, new TargetKindPicker(services.itemList, m_header));
    m_header->setPicker(HeaderView::Slot::addedFolderBehavior,
        new AddedFolderBehaviorPicker(services.itemList, m_header));
    m_header->setPicker(
        HeaderView::Slot::typeFilter, new TypeFilterPicker(services.itemList, m_header));
    layout->addWidget(m_header);
    layout->addWidget(makeDivider(this));

    // The split itself has no limits; the panes carry them.
    m_editorPane = new QWidget;
    m_editorPane->setObjectName(QStringLiteral("ruleEditorPane"));
    m_editorPane->setMinimumWidth(kEditorMinWidth);
    m_editorPane->setMaximumWidth(kEditorMaxWidth);
    m_editorPane->setMinimumHeight(kPaneMinHeight);
    auto *editorLayout = new QVBoxLayout(m_editorPane);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    // A flow preset's pane is the flow builder, which the editors do not know.
    const auto flowBuilder = [](const AppServices &s, const QUuid &presetId, QWidget *parent) {
        return new FlowBuilderView(s, presetId, parent);
    };
    editorLayout->addWidget(new RuleSettingView(services, flowBuilder, m_editorPane));

    m_listView = new ItemListView(
        services.itemList, services.rename, services.globalData, services.sandbox);
    m_listView->setMinimumWidth(kListMinWidth);

    m_split = new JQHSplitView(QStringLiteral("detailSplitWidth"), JQSplitView::DividerStyle::Thin,
        0, JQSplitView::Unspecified, 0, JQSplitView::Unspecified, m_editorPane, m_listView, this);
    m_split->setObjectName(QStringLiteral("detailSplit"));
    // Neither pane can be collapsed to zero.
    m_split->setChildrenCollapsible(false);
    m_split->setStretchFactor(0, 0);
    // The list takes all extra width, while the editor pane stays within its own width limits.
    m_split->setStretchFactor(1, 1);
    // A stretch of 1 gives the split all the height left below the header and the divider.
    layout->addWidget(m_split, 1);
}
