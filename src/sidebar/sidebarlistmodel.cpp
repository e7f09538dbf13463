/*
 * Presents the store's sidebar sections to Qt views as a two-level tree, and turns drag-and-drop
 * of preset rows into reorders written back to the store. Each index records its level in
 * internalId: a section row has 0 and a preset row has its section number plus one, so parent()
 * can rebuild the section index without pointers. storeChanged compares the cached copy with the
 * store and chooses between a full reset and per-row dataChanged. A drag serializes a section
 * number and a list of rows, which dropTarget decodes and checks. dropMimeData hands the move to
 * the store, and the store's change signal then refreshes the model.
 */
#include "sidebar/sidebarlistmodel.h"

#include "engine/sidebarmanager.h"
#include "rules/listmove.h"
#include "rules/uitext.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

namespace {

// A section row has internal id 0; a preset row carries its section + 1.
constexpr quintptr sectionRowId = 0;

// True when both lists have the same kinds in the same order and the same preset ids at the same
// offsets; titles, images and other fields are not compared. Example: [A:{x,y}] against [A:{y,x}]
// is false, so a reorder resets the model.
bool sameLayout(const QList<SidebarSection> &a, const QList<SidebarSection> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype s = 0; s < a.size(); ++s) {
        if (a[s].kind != b[s].kind || a[s].presets.size() != b[s].presets.size())
            return false;
        for (qsizetype p = 0; p < a[s].presets.size(); ++p) {
            if (a[s].presets[p].id != b[s].presets[p].id)
                return false;
        }
    }
    return true;
}

} // namespace

SidebarListModel::SidebarListModel(SidebarManager *store, QObject *parent)
    : QAbstractItemModel(parent)
    , m_store(store)
    , m_sections(store->sidebarSection())
{
    connect(store, &SidebarManager::sidebarSectionChanged, this, &SidebarListModel::storeChanged);
}

void SidebarListModel::storeChanged()
{
    const QList<SidebarSection> &now = m_store->sidebarSection();
    // Any added, removed or reordered preset or section resets the whole model, so views drop
    // every index they held.
    if (!sameLayout(m_sections, now)) {
        beginResetModel();
        m_sections = now;
        endResetModel();
        return;
    }
    // Because the layouts match, before[s] and old[p] refer to the same sections and rows as the
    // new data, so these lookups stay in range.
    const QList<SidebarSection> before = std::exchange(m_sections, now);
    for (qsizetype s = 0; s < m_sections.size(); ++s) {
        const QList<FlowPreset> &old = before[s].presets;
        const QList<FlowPreset> &presets = m_sections[s].presets;
        for (qsizetype p = 0; p < presets.size(); ++p) {
            const FlowPreset &a = old[p];
            const FlowPreset &b = presets[p];
            // Rows show only the title and the image.
            if (a.title != b.title || a.systemImageName != b.systemImageName) {
                // Example: the second preset of the first section is index(1, 0, index(0, 0)),
                // with internal id 1.
                const QModelIndex i = index(int(p), 0, index(int(s), 0));
                emit dataChanged(i, i);
            }
        }
    }
}

QModelIndex SidebarListModel::index(int row, int column, const QModelIndex &parent) const
{
    // Only column 0 exists, and negative rows are refused.
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < m_sections.size() ? createIndex(row, 0, sectionRowId) : QModelIndex();
    // Only a section row can have children; a preset row or a section past the end yields no
    // index.
    if (parent.internalId() != sectionRowId || parent.row() >= m_sections.size())
        return {};
    if (row >= m_sections[parent.row()].presets.size())
        return {};
    // The stored id is the section plus one, so it never equals sectionRowId. Example: row 2 of
    // section 3 gets internal id 4.
    return createIndex(row, 0, quintptr(parent.row()) + 1);
}

QModelIndex SidebarListModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == sectionRowId)
        return {};
    // This reverses index(). Example: internal id 4 gives section row 3.
    return createIndex(int(child.internalId() - 1), 0, sectionRowId);
}

int SidebarListModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_sections.size());
    // Preset rows have no children, which keeps the tree two levels deep.
    if (parent.internalId() != sectionRowId || parent.column() != 0)
        return 0;
    return int(m_sections[parent.row()].presets.size());
}

int SidebarListModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant SidebarListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.internalId() == sectionRowId) {
        const SidebarSection &section = m_sections[index.row()];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return rulekind::title(section.kind);
        case TintRole:
            return rulekind::color(section.kind);
        case IsSectionRole:
            return true;
        default:
            return {};
        }
    }
    // The internal id minus one is the section number, as set in index().
    const SidebarSection &section = m_sections[qsizetype(index.internalId() - 1)];
    const FlowPreset &preset = section.presets[index.row()];
    const FlowPreset::TitleKey title = preset.titleKey();
    static const QString customPrefix = QStringLiteral("custom:");
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        // The split parts are shown as written, around an arrow.
        if (title.isSplit)
            return title.before + QStringLiteral("↔") + title.after;
        // An unsplit title is a key passed through UiText::tr.
        return UiText::tr(title.key.toUtf8().constData());
    case PresetIdRole:
        return preset.id;
    case SymbolNameRole:
        // The custom: prefix is stripped, so "custom:foo" gives "foo" with IsBundleImageRole true;
        // any other name is returned unchanged.
        return preset.systemImageName.startsWith(customPrefix)
            ? preset.systemImageName.mid(customPrefix.size())
            : preset.systemImageName;
    case IsBundleImageRole:
        return preset.systemImageName.startsWith(customPrefix);
    case IsSplitTitleRole:
        return title.isSplit;
    case TitleBeforeRole:
        return title.before;
    case TitleAfterRole:
        return title.after;
    case TintRole:
        return rulekind::color(section.kind);
    case IsSectionRole:
        return false;
    default:
        return {};
    }
}

Qt::ItemFlags SidebarListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Sections accept drops but cannot be selected or dragged. Presets can be dragged but are not
    // drop targets, so drops land between the rows of a section.
    if (index.internalId() == sectionRowId)
        return Qt::ItemIsEnabled | Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList SidebarListModel::mimeTypes() const
{
    return { QString::fromLatin1(mimeType) };
}

QMimeData *SidebarListModel::mimeData(const QModelIndexList &indexes) const
{
    // One section per drag: the section of the first preset row.
    qint64 section = -1;
    QList<qint64> rows;
    // Rows from a second section are left out of the payload, and a row listed twice is kept once.
    for (const QModelIndex &i : indexes) {
        if (!i.isValid() || i.internalId() == sectionRowId)
            continue;
        // Example: rows 0 and 2 of section 1 are written as section 1 with rows [0, 2].
        const qint64 s = qint64(i.internalId() - 1);
        if (section < 0)
            section = s;
        if (s == section && !rows.contains(i.row()))
            rows.append(i.row());
    }
    // A drag made only of section rows produces no data.
    if (section < 0)
        return nullptr;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << section << rows;
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(mimeType), bytes);
    return data;
}

Qt::DropActions SidebarListModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

Qt::DropActions SidebarListModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

// canDropMimeData and dropMimeData share this check, so the drop that was allowed is the one
// performed. It reads back what mimeData wrote; a stream error or an empty row list refuses the
// drop.
bool SidebarListModel::dropTarget(const QMimeData *data, int row, const QModelIndex &parent,
    qsizetype *section, QList<qsizetype> *offsets, qsizetype *destination) const
{
    if (!data || !data->hasFormat(QString::fromLatin1(mimeType)))
        return false;
    QByteArray bytes = data->data(QString::fromLatin1(mimeType));
    QDataStream in(&bytes, QIODevice::ReadOnly);
    qint64 from = -1;
    QList<qint64> rows;
    in >> from >> rows;
    if (in.status() != QDataStream::Ok || rows.isEmpty())
        return false;
    // Only between the rows of the section the rows came from.
    if (!parent.isValid() || parent.internalId() != sectionRowId || parent.row() != from)
        return false;
    // This refuses a drop when the section is gone from the cached copy.
    if (from >= m_sections.size())
        return false;
    const qsizetype count = m_sections[from].presets.size();
    *section = from;
    offsets->clear();
    for (qint64 r : rows)
        offsets->append(qsizetype(r));
    *destination = row < 0 ? count : std::min<qsizetype>(row, count);
    return true;
}

bool SidebarListModel::canDropMimeData(
    const QMimeData *data, Qt::DropAction action, int row, int, const QModelIndex &parent) const
{
    qsizetype section = 0;
    QList<qsizetype> offsets;
    qsizetype destination = 0;
    return action == Qt::MoveAction
        && dropTarget(data, row, parent, &section, &offsets, &destination);
}

bool SidebarListModel::dropMimeData(
    const QMimeData *data, Qt::DropAction action, int row, int, const QModelIndex &parent)
{
    qsizetype section = 0;
    QList<qsizetype> offsets;
    qsizetype destination = 0;
    if (action != Qt::MoveAction
        || !dropTarget(data, row, parent, &section, &offsets, &destination))
        return false;
    // movePresets reorders the store's own sections rather than this cached copy. The store's
    // change signal then reaches storeChanged, which resets the model because the layout changed.
    movePresets(m_store, section, offsets, destination);
    // The move is done here; the view must not remove the dragged rows.
    return false;
}

void SidebarListModel::movePresets(SidebarManager *store, qsizetype section,
    const QList<qsizetype> &offsets, qsizetype destination)
{
    QList<SidebarSection> sections = store->sidebarSection();
    if (section < 0 || section >= sections.size())
        return;
    // When moveElements reports failure, nothing is written to the store.
    if (!listmove::moveElements(sections[section].presets, offsets, destination))
        return;
    store->setSidebarSection(sections);
}

QModelIndex SidebarListModel::indexOfPreset(const QUuid &id) const
{
    // This is a linear search over every section in order, so the first match in sidebar order
    // wins.
    for (qsizetype s = 0; s < m_sections.size(); ++s) {
        const QList<FlowPreset> &presets = m_sections[s].presets;
        for (qsizetype p = 0; p < presets.size(); ++p) {
            if (presets[p].id == id)
                return index(int(p), 0, index(int(s), 0));
        }
    }
    return {};
}
