/*
 * Shows the store's presets as sections with preset rows beneath them, and keeps the list's single
 * selected row in step with the store's selected preset id. Store changes come in through
 * showStoredSelection and user clicks go out through selectionEdited. The shared m_following flag
 * marks the selection changes the view makes itself, so they are not written back to the store and
 * cannot echo. A model reset is wrapped in the same flag, so the selection that the reset clears
 * does not erase the stored id. The stored selection is applied again once the sections are
 * expanded.
 */
#include "sidebar/rulesview.h"

#include "engine/sidebarmanager.h"
#include "kit/selectioncolors.h"
#include "sidebar/presetrowdelegate.h"
#include "sidebar/sidebarlistmodel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <QTreeView>
#include <QVBoxLayout>

RulesView::RulesView(const AppServices &services, QWidget *parent)
    : QWidget(parent)
    , m_store(services.sidebar)
    , m_model(new SidebarListModel(services.sidebar, this))
    , m_list(new QTreeView(this))
{
    setObjectName(QStringLiteral("rulesView"));
    m_list->setObjectName(QStringLiteral("rulesList"));
    m_list->setAccessibleName(QStringLiteral("Presets"));
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setIndentation(0);
    m_list->setUniformRowHeights(false);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->setDropIndicatorShown(true);
    // The delegate is parented to the list, so it is deleted with it.
    m_list->setItemDelegate(new PresetRowDelegate(m_list));
    SelectionColors::keepReadable(m_list);
    m_list->setModel(m_model);
    // expandAll must come after setModel, because before that there are no section rows to open.
    m_list->expandAll();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);

    // Sections have no expansion state: all stay open after a reset.
    connect(
        m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_following = true; });
    // The flag set before the reset is cleared only after expanding. showStoredSelection then sets
    // it again for its own changes, so the empty selection left by the reset never reaches the
    // store.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_list->expandAll();
        m_following = false;
        showStoredSelection();
    });
    // This is connected only after setModel, because setModel gives the list a new selection
    // model.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &RulesView::selectionEdited);
    connect(m_store, &SidebarManager::selectedSideMenuUUIDChanged, this,
        &RulesView::showStoredSelection);
    // Applies the selection that is already stored when the view is built, since no change signal
    // will report it.
    showStoredSelection();
}

void RulesView::showStoredSelection()
{
    // The flag is restored to its earlier value on return, so a call made while a reset is under
    // way leaves it set.
    const QScopedValueRollback following(m_following, true);
    const std::optional<QUuid> id = m_store->selectedSideMenuUUID();
    // No stored id and an id that no row has both give an invalid index and clear the selection,
    // while the store keeps the id.
    const QModelIndex row = id ? m_model->indexOfPreset(*id) : QModelIndex();
    QItemSelectionModel *selection = m_list->selectionModel();
    if (!row.isValid()) {
        selection->clearSelection();
        return;
    }
    // Selecting only when the row is not yet selected avoids emitting selectionChanged for no
    // change.
    if (!selection->isSelected(row))
        selection->select(row, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the keyboard's current row without touching the selection just made.
    selection->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
    m_list->scrollTo(row);
}

void RulesView::selectionEdited()
{
    // Selection changes made by showStoredSelection or during a model reset are ignored here.
    if (m_following)
        return;
    // With one column and single selection, this holds at most one index, and section rows cannot
    // be selected.
    const QModelIndexList rows = m_list->selectionModel()->selectedIndexes();
    std::optional<QUuid> id;
    // An empty selection leaves id empty, which clears the stored selection.
    if (!rows.isEmpty())
        id = rows.first().data(SidebarListModel::PresetIdRole).toUuid();
    // Selecting the selected row again changes nothing.
    if (id == m_store->selectedSideMenuUUID())
        return;
    // If the store then signals the change, showStoredSelection finds the row already selected and
    // only moves the current row and scrolls.
    m_store->setSelectedSideMenuUUID(id);
}
