#pragma once
// The sidebar's sections and presets as a two-level model: one top row per
// section, its presets as children. It keeps its own copy of the store's
// sections and follows the store's change signal: when only the contents of
// rows changed (an edit of a preset's rules, a title) it reports dataChanged
// and keeps every row; only a change of which presets stand where resets it.
//
// Rows can be dragged within their own section; a drop elsewhere is refused.

#include "engine/sidebarsection.h"

#include <QAbstractItemModel>

class SidebarManager;

class SidebarListModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum Role {
        PresetIdRole = Qt::UserRole + 1, // QUuid, presets only
        SymbolNameRole, // icon name (symbol or bundle image)
        IsBundleImageRole, // bool: a "custom:" image
        IsSplitTitleRole, // bool: a "A<->B" title
        TitleBeforeRole, // split titles: the part before the arrow
        TitleAfterRole, // split titles: the part after the arrow
        TintRole, // QColor of the section's kind
        IsSectionRole, // bool
    };

    static constexpr const char *mimeType = "application/x-brisalo-sidebar-rows";

    explicit SidebarListModel(SidebarManager *store, QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) override;

    // The row of a preset id (the first with it), or an invalid index.
    QModelIndex indexOfPreset(const QUuid &id) const;
    const QList<SidebarSection> &sections() const { return m_sections; }

    // Moves the presets at `offsets` of one section to `destination` (an
    // offset counted before they are taken out) and writes the sections to
    // the store.
    static void movePresets(SidebarManager *store, qsizetype section,
        const QList<qsizetype> &offsets, qsizetype destination);

private:
    void storeChanged();
    // Where a drop would land: the section and the offset in it.
    bool dropTarget(const QMimeData *data, int row, const QModelIndex &parent, qsizetype *section,
        QList<qsizetype> *offsets, qsizetype *destination) const;

    SidebarManager *m_store;
    QList<SidebarSection> m_sections;
};
