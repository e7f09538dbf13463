#include "engine/itemlistmanager.h"

#include "engine/globaldatamodel.h"
#include "engine/items/contenttypes.h"
#include "engine/items/filefacts.h"
#include "engine/jqsandboxmanager.h"
#include "platform/consoleline.h"
#include "platform/mainqueue.h"
#include "rules/parallelwork.h"
#include "rules/pathtext.h"
#include "rules/settings/settingvalue.h"
#include "rules/sharedhelpers.h"
#include "rules/text.h"
#include "rules/textio/folderlisting.h"
#include "rules/uitext.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrent>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <numeric>
#include <variant>

#include <dirent.h>
#include <sys/stat.h>

namespace {

// Keys of the list settings, exactly as stored ("thumnbnailHeight" is
// spelled so: existing settings use it).
// The stored list settings. A stored text that is no raw value reads as the
// default; none stores the type filter as null.
const SettingValue<ItemListManager::TargetKind> targetKindSetting { "targetKind",
    ItemListManager::TargetKind::all };
const SettingValue<std::optional<QString>> typeFilterUTTypeSetting { "typeFilterUTType",
    std::nullopt };
const SettingValue<qint64> depthOfFolderSetting { "depthOfFolder", -1 };
const SettingValue<bool> isAddAddingFolderSetting { "isAddAddingFolder", false };
// (The key's spelling is what existing settings files hold.)
const SettingValue<double> thumbnailHeightSetting { "thumnbnailHeight",
    GlobalDataModel::thumbnailSizes.middle };
const SettingValue<bool> canDragItemRowSetting { "canDragItemRow", false };

std::atomic<ItemListManager::AddStageHook> addStageHook { nullptr };

std::atomic<bool> existenceLookupDoneFirst { false };

void markAddStage(const char *stage)
{
    if (const ItemListManager::AddStageHook hook = addStageHook.load(std::memory_order_relaxed))
        hook(stage);
}

// --- text keys

// Case-folded, canonically composed form for the keyword filter. ASCII folds
// to its lower case, which spares ICU for the common name.
QString searchFold(const QString &s)
{
    if (text::isAscii(s))
        return s.toLower();
    return text::foldCase(text::nfc(s));
}

QString lowerExtension(const QString &ext)
{
    if (text::isAscii(ext))
        return ext.toLower();
    return text::lowerFull(ext);
}

// Order of Unicode scalar values over UTF-16 text: units compare as code
// points except that surrogates (lead units of U+10000 and above) must sort
// after U+E000..U+FFFF.
int compareCodePoints(const QString &a, const QString &b)
{
    const char16_t *pa = reinterpret_cast<const char16_t *>(a.constData());
    const char16_t *pb = reinterpret_cast<const char16_t *>(b.constData());
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t ca = pa[i];
        char16_t cb = pb[i];
        if (ca == cb)
            continue;
        if (ca >= 0xD800 && cb >= 0xD800) {
            ca = ca >= 0xE000 ? char16_t(ca - 0x800) : char16_t(ca + 0x2000);
            cb = cb >= 0xE000 ? char16_t(cb - 0x800) : char16_t(cb + 0x2000);
        }
        return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Sort key of one descriptor for every item, computed once per sort so the
// comparator only compares.
using KeyColumn = std::variant<std::vector<qint64>, std::vector<QString>>;

qint64 dateKey(const QDateTime &date)
{
    return date.isValid() ? date.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

KeyColumn makeKeyColumn(ItemListManager::SortKey key, const QList<ItemModel> &items)
{
    using SortKey = ItemListManager::SortKey;
    if (key == SortKey::previousName || key == SortKey::path) {
        std::vector<QString> out;
        out.reserve(items.size());
        for (const ItemModel &item : items)
            out.push_back(text::nfc(key == SortKey::path ? item.path : item.previousName));
        return out;
    }
    std::vector<qint64> out;
    out.reserve(items.size());
    for (const ItemModel &item : items) {
        switch (key) {
        case SortKey::addedNum:
            out.push_back(item.addedNum);
            break;
        case SortKey::creationDate:
            out.push_back(dateKey(item.creationDate));
            break;
        case SortKey::modifiedDate:
            out.push_back(dateKey(item.modifiedDate));
            break;
        case SortKey::shootingDate:
            out.push_back(dateKey(item.shootingDateForSorting()));
            break;
        default:
            out.push_back(0);
            break;
        }
    }
    return out;
}

int compareAt(const KeyColumn &column, qsizetype a, qsizetype b)
{
    if (const auto *numbers = std::get_if<std::vector<qint64>>(&column)) {
        const qint64 x = (*numbers)[a];
        const qint64 y = (*numbers)[b];
        return x == y ? 0 : (x < y ? -1 : 1);
    }
    const auto &texts = std::get<std::vector<QString>>(column);
    return compareCodePoints(texts[a], texts[b]);
}

// Puts element order[k] at position k, in place: following each cycle of
// the permutation moves every element once and allocates nothing (fresh
// memory for a second large list costs more than the sort). An order that
// is already the identity leaves the list, and any storage it shares, alone.
void applyPermutation(QList<ItemModel> &items, const std::vector<qsizetype> &order)
{
    const qsizetype n = qsizetype(order.size());
    qsizetype first = 0;
    while (first < n && order[size_t(first)] == first)
        ++first;
    if (first == n)
        return;
    std::vector<bool> placed(size_t(n), false);
    for (qsizetype start = first; start < n; ++start) {
        if (placed[size_t(start)] || order[size_t(start)] == start)
            continue;
        ItemModel held = std::move(items[start]);
        qsizetype at = start;
        for (;;) {
            placed[size_t(at)] = true;
            const qsizetype from = order[size_t(at)];
            if (from == start) {
                items[at] = std::move(held);
                break;
            }
            items[at] = std::move(items[from]);
            at = from;
        }
    }
}

// The permutation that sorts `items` stably by `descriptors`.
std::vector<qsizetype> sortedOrder(
    const QList<ItemModel> &items, const QList<ItemListManager::SortDescriptor> &descriptors)
{
    std::vector<qsizetype> order(items.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::vector<KeyColumn> columns;
    std::vector<bool> reversed;
    for (const auto &d : descriptors) {
        if (d.key == ItemListManager::SortKey::none)
            continue;
        columns.push_back(makeKeyColumn(d.key, items));
        reversed.push_back(d.order == ItemListManager::SortOrder::reverse);
    }
    if (columns.empty())
        return order;
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        for (size_t c = 0; c < columns.size(); ++c) {
            const int r = compareAt(columns[c], a, b);
            if (r != 0)
                return reversed[c] ? r > 0 : r < 0;
        }
        return false;
    });
    return order;
}

// --- settings

// --- the walk and the build

// Whether a path given as text may stand for an entry whose name bytes were
// lost: some component holds U+FFFD (what a lossy decoding puts for a byte
// that is not UTF-8) and its folder has an entry with undecodable bytes that
// decodes to the same text. Listing the path would list another file, or
// one whose name cannot be renamed losslessly.
bool mayAliasUndecodableName(const QString &path)
{
    if (!path.contains(QChar::ReplacementCharacter))
        return false;
    const QList<QStringView> parts = QStringView(path).split(u'/');
    QString folder;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QStringView part = parts.at(i);
        if (i > 0 && part.contains(QChar::ReplacementCharacter)) {
            DIR *dir = ::opendir(
                QFile::encodeName(folder.isEmpty() ? QStringLiteral("/") : folder).constData());
            // An unreadable folder cannot vouch for the name.
            if (!dir)
                return true;
            bool aliased = false;
            while (const dirent *entry = ::readdir(dir)) {
                const QByteArray name(entry->d_name);
                if (!ItemModel::isValidNativeName(name) && QFile::decodeName(name) == part) {
                    aliased = true;
                    break;
                }
            }
            ::closedir(dir);
            if (aliased)
                return true;
        }
        if (i > 0)
            folder += u'/';
        folder += part;
    }
    return false;
}

// Calls `fn` with the folder of each run of items in one folder: items of one
// folder mostly come together, so this is about once per folder.
template <typename Fn> void forEachFolderRun(const QList<ItemModel> &items, Fn &&fn)
{
    const QString *previous = nullptr;
    for (const ItemModel &item : items) {
        if (previous && *previous == item.parentUrl)
            continue;
        previous = &item.parentUrl;
        fn(item.parentUrl);
    }
}

// Records the folder `path` leads to (links followed) under it, when it is
// a folder.
void recordFolder(const QString &path, QHash<QString, EntryIdentity> &into)
{
    EntryIdentity folder;
    if (EntryIdentity::lookAt(path, true, &folder) == 0 && folder.type == S_IFDIR)
        into.insert(path, folder);
}

} // namespace

// --- the store

ItemListManager::ItemListManager(JQSandBoxManager *folderAccess, QObject *parent)
    : QObject(parent)
    , m_folderAccess(folderAccess)
{
    m_progressDisplayTask = new QTimer(this);
    m_progressDisplayTask->setSingleShot(true);
    m_progressDisplayTask->setInterval(overlayDelayMs);
    // First connection, so the counts are current for every other receiver.
    connect(this, &ItemListManager::itemsMasterChanged, this, [this] {
        m_folderItemCount = std::count_if(m_itemsMaster.cbegin(), m_itemsMaster.cend(),
            [](const ItemModel &item) { return item.itemType == ItemModel::ItemType::folder; });
    });
    // Every change of the shown list is announced by one of these two.
    connect(this, &ItemListManager::itemsChanged, this, [this] { ++m_shownRevision; });
    connect(this, &ItemListManager::itemsDataChanged, this, [this] { ++m_shownRevision; });
    connect(
        m_progressDisplayTask, &QTimer::timeout, this, [this] { setShowsAddingProgress(true); });
    loadSettings();
}

ItemListManager::~ItemListManager()
{
    // A running walk posts to this object; let it end first. It never waits
    // for the GUI thread, so this cannot deadlock.
    m_addWork.waitForFinished();
}

void ItemListManager::setAddStageHook(AddStageHook hook)
{
    addStageHook.store(hook, std::memory_order_relaxed);
}

void ItemListManager::setExistenceLookupDoneFirstForTesting(bool on)
{
    existenceLookupDoneFirst.store(on, std::memory_order_relaxed);
}

std::optional<ItemListManager::SortKey> ItemListManager::sortKeyFromNumber(int number)
{
    if (number < 0 || number > 6)
        return std::nullopt;
    return static_cast<SortKey>(number);
}

ItemListManager::SortKey ItemListManager::sortKey(ColumnSetting::ColumnType column)
{
    return sortKeyFromNumber(ColumnSetting::sortKeyNumber(column)).value_or(SortKey::none);
}

void ItemListManager::loadSettings()
{
    m_thumbnailHeight = thumbnailHeightSetting.defaultValue();
    m_targetKind = targetKindSetting.value();
    // An unknown type reads as none.
    if (const auto type = typeFilterUTTypeSetting.stored(); type && *type)
        m_typeFilterUTType = contenttypes::resolvedType(**type);
    m_depthOfFolder = int(
        std::clamp<qint64>(depthOfFolderSetting.value(), -1, std::numeric_limits<int>::max()));
    m_isAddAddingFolder = isAddAddingFolderSetting.value();
    // Stored numbers are kept within what the controls offer.
    if (const auto height = thumbnailHeightSetting.stored(); height && std::isfinite(*height))
        m_thumbnailHeight = std::clamp(
            *height, GlobalDataModel::thumbnailSizes.small, GlobalDataModel::thumbnailSizes.large);
    m_canDragItemRow = canDragItemRowSetting.value();
    if (const auto columns = columnsettings::loadListColumns())
        m_columns = *columns;
}

// --- fields

bool ItemListManager::hasProgressDisplayTask() const
{
    return m_hasProgressDisplayTask;
}

void ItemListManager::setAddingItemsPhase(const AddingItemsPhase &phase)
{
    if (m_addingItemsPhase == phase)
        return;
    m_addingItemsPhase = phase;
    emit addingItemsPhaseChanged();
}

void ItemListManager::setShowsAddingProgress(bool on)
{
    if (m_showsAddingProgress == on)
        return;
    m_showsAddingProgress = on;
    emit showsAddingProgressChanged();
}

void ItemListManager::setSelection(const QSet<QUuid> &selection)
{
    if (m_selection == selection)
        return;
    m_selection = selection;
    emit selectionChanged();
}

void ItemListManager::setTargetKind(TargetKind kind)
{
    targetKindSetting.setValue(kind);
    if (m_targetKind == kind)
        return;
    m_targetKind = kind;
    emit targetKindChanged();
}

void ItemListManager::setTypeFilterUTType(const QString &type)
{
    typeFilterUTTypeSetting.setValue(
        type.isEmpty() ? std::optional<QString>() : std::optional<QString>(type));
    if (m_typeFilterUTType == type)
        return;
    m_typeFilterUTType = type;
    emit typeFilterUTTypeChanged();
}

void ItemListManager::setKeywordFilterText(const QString &text)
{
    if (m_keywordFilterText == text)
        return;
    m_keywordFilterText = text;
    emit keywordFilterTextChanged();
}

void ItemListManager::setDepthOfFolder(int depth)
{
    depthOfFolderSetting.setValue(depth);
    if (m_depthOfFolder == depth)
        return;
    m_depthOfFolder = depth;
    emit depthOfFolderChanged();
}

void ItemListManager::setIsAddAddingFolder(bool on)
{
    isAddAddingFolderSetting.setValue(on);
    if (m_isAddAddingFolder == on)
        return;
    m_isAddAddingFolder = on;
    emit isAddAddingFolderChanged();
}

void ItemListManager::setColumns(const QList<ColumnSetting> &columns)
{
    columnsettings::saveListColumns(columns);
    m_columns = columns;
    emit columnsChanged();
}

void ItemListManager::setThumbnailHeight(double height)
{
    thumbnailHeightSetting.setValue(height);
    if (m_thumbnailHeight == height)
        return;
    m_thumbnailHeight = height;
    emit thumbnailHeightChanged();
}

void ItemListManager::setCanDragItemRow(bool on)
{
    canDragItemRowSetting.setValue(on);
    if (m_canDragItemRow == on)
        return;
    m_canDragItemRow = on;
    emit canDragItemRowChanged();
}

void ItemListManager::setSortDescriptors(const QList<SortDescriptor> &descriptors)
{
    if (m_sortDescriptors == descriptors)
        return;
    m_sortDescriptors = descriptors;
    emit sortDescriptorsChanged();
}

QString ItemListManager::addingReportMessage() const
{
    const AddingReport &r = m_lastAddingReport;
    QStringList lines;
    if (r.invalidNameCount > 0)
        lines << UiText::tr("名前がUTF-8で表せないため、%n 個のアイテムを追加できませんでした。",
            nullptr, int(std::min<qint64>(r.invalidNameCount, std::numeric_limits<int>::max())));
    if (r.missingCount > 0)
        lines << UiText::tr("%n 個のアイテムが見つからないため、追加できませんでした。", nullptr,
            int(std::min<qint64>(r.missingCount, std::numeric_limits<int>::max())));
    if (!r.unreadableFolders.isEmpty())
        lines << UiText::tr("%n 個のフォルダを読み込めないため、その中身を追加できませんでした。",
            nullptr, int(r.unreadableFolders.size()));
    if (r.refusedWhileRenaming)
        lines << UiText::tr("名前の変更中はアイテムを追加できません。");
    return lines.join(u'\n');
}

void ItemListManager::clearAddingReport()
{
    if (m_lastAddingReport == AddingReport())
        return;
    m_lastAddingReport = AddingReport();
    emit addingReportChanged();
}

// --- computed values

QList<ItemModel> ItemListManager::folderItems() const
{
    QList<ItemModel> out;
    for (const ItemModel &item : m_itemsMaster) {
        if (item.itemType == ItemModel::ItemType::folder)
            out.append(item);
    }
    return out;
}

QList<ItemModel> ItemListManager::fileItems() const
{
    QList<ItemModel> out;
    for (const ItemModel &item : m_itemsMaster) {
        if (item.itemType == ItemModel::ItemType::file)
            out.append(item);
    }
    return out;
}

QStringList ItemListManager::selectedExistingItemPaths() const
{
    QStringList out;
    for (const ItemModel &item : m_items) {
        if (item.isExists && m_selection.contains(item.id))
            out.append(item.path);
    }
    return out;
}

ItemListManager::SortKey ItemListManager::currentSortKey() const
{
    if (m_sortDescriptors.isEmpty())
        return SortKey::none;
    return m_sortDescriptors.first().key;
}

std::optional<ItemModel> ItemListManager::itemWithId(const QUuid &id) const
{
    const qsizetype i = indexOfItem(id);
    if (i < 0)
        return std::nullopt;
    return m_items.at(i);
}

qsizetype ItemListManager::indexOfItem(const QUuid &id) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).id == id)
            return i;
    }
    return -1;
}

// --- the shown list

void ItemListManager::shownListReplaced()
{
    m_shownIds.clear();
    m_shownIds.reserve(m_items.size());
    for (const ItemModel &item : std::as_const(m_items))
        m_shownIds.insert(item.id);
    emit itemsChanged();
}

const QString &ItemListManager::searchKey(const ItemModel &item)
{
    auto it = m_searchKeys.find(item.id);
    if (it == m_searchKeys.end() || it->first != item.previousNameWithoutExt)
        it = m_searchKeys.insert(
            item.id, { item.previousNameWithoutExt, searchFold(item.previousNameWithoutExt) });
    return it->second;
}

bool ItemListManager::updateFilteredItems()
{
    // The content type's extensions; a type without any filters nothing.
    QSet<QString> extensions;
    if (!m_typeFilterUTType.isEmpty()) {
        if (const std::optional<QStringList> suffixes
            = contenttypes::filenameExtensionsOf(m_typeFilterUTType))
            extensions = QSet<QString>(suffixes->cbegin(), suffixes->cend());
    }
    const QString keyword
        = m_keywordFilterText.isEmpty() ? QString() : searchFold(m_keywordFilterText);

    std::vector<qsizetype> passing;
    passing.reserve(m_itemsMaster.size());
    for (qsizetype i = 0; i < m_itemsMaster.size(); ++i) {
        const ItemModel &item = m_itemsMaster.at(i);
        if (m_targetKind == TargetKind::file && item.itemType != ItemModel::ItemType::file)
            continue;
        if (m_targetKind == TargetKind::folder && item.itemType != ItemModel::ItemType::folder)
            continue;
        if (!extensions.isEmpty() && !extensions.contains(lowerExtension(item.extNoDot)))
            continue;
        if (!keyword.isEmpty() && !searchKey(item).contains(keyword))
            continue;
        passing.push_back(i);
    }

    // Only a change of the set of shown ids counts; order and content do not.
    bool changed = qsizetype(passing.size()) != m_items.size();
    for (size_t k = 0; !changed && k < passing.size(); ++k)
        changed = !m_shownIds.contains(m_itemsMaster.at(passing[k]).id);
    if (!changed)
        return false;

    if (qsizetype(passing.size()) == m_itemsMaster.size()) {
        // Everything is shown: share the full list's storage until either
        // list is changed.
        m_items = m_itemsMaster;
    } else {
        // Refill in place, in storage sized for the whole list, so changing
        // the keyword back and forth reuses the memory it already has.
        m_items.clear();
        m_items.reserve(m_itemsMaster.size());
        for (qsizetype i : passing)
            m_items.append(m_itemsMaster.at(i));
    }
    shownListReplaced();

    QSet<QUuid> selection;
    for (const QUuid &id : std::as_const(m_selection)) {
        if (m_shownIds.contains(id))
            selection.insert(id);
    }
    setSelection(selection);
    return true;
}

bool ItemListManager::applyFilters()
{
    if (!updateFilteredItems())
        return false;
    afterShownListChanged(RenameTypes::ValidationTrigger::itemsChanged);
    return true;
}

void ItemListManager::sortItems()
{
    if (m_sortDescriptors.isEmpty() || m_items.size() < 2) {
        emit itemsChanged();
        return;
    }
    const std::vector<qsizetype> order = sortedOrder(m_items, m_sortDescriptors);
    applyPermutation(m_items, order);
    emit itemsChanged();
}

void ItemListManager::setSortOrder(SortOrder order)
{
    if (m_sortDescriptors.isEmpty())
        return;
    setSortDescriptors({ { m_sortDescriptors.first().key, order } });
}

void ItemListManager::setSortKey(SortKey key)
{
    if (key == SortKey::none) {
        setSortDescriptors({});
        return;
    }
    const SortOrder order
        = m_sortDescriptors.isEmpty() ? SortOrder::forward : m_sortDescriptors.first().order;
    setSortDescriptors({ { key, order } });
}

void ItemListManager::afterShownListChanged(RenameTypes::ValidationTrigger trigger)
{
    // The validation runs at once, the names are regenerated afterwards in a
    // posted step: that is the order the checks expect.
    sortItems();
    requestPreviewLater();
    requestValidation(trigger);
}

void ItemListManager::requestValidation(RenameTypes::ValidationTrigger trigger)
{
    emit validationRequested(trigger);
}

void ItemListManager::requestPreviewLater()
{
    postToMain(this, [this] { emit namePreviewRequested(); });
}

void ItemListManager::removeItems(const QSet<QUuid> &ids)
{
    m_itemsMaster.removeIf([&](const ItemModel &item) { return ids.contains(item.id); });
    // A folder none of whose items is left is recorded afresh with its next
    // first item.
    QHash<QString, EntryIdentity> folders;
    forEachFolderRun(m_itemsMaster, [&](const QString &folder) {
        if (const auto it = m_folderIdentities.constFind(folder); it != m_folderIdentities.cend())
            folders.insert(it.key(), *it);
    });
    m_folderIdentities = std::move(folders);
    emit itemsMasterChanged();
    m_items.removeIf([&](const ItemModel &item) { return ids.contains(item.id); });
    shownListReplaced();
    for (const QUuid &id : ids)
        m_searchKeys.remove(id);
    QSet<QUuid> selection = m_selection;
    selection.subtract(ids);
    setSelection(selection);
    afterShownListChanged(RenameTypes::ValidationTrigger::itemsChanged);
}

void ItemListManager::removeAllItems()
{
    m_selection.clear();
    emit selectionChanged();
    m_itemsMaster.clear();
    m_folderIdentities.clear();
    emit itemsMasterChanged();
    m_searchKeys.clear();
    m_items.clear();
    shownListReplaced();
    requestValidation(RenameTypes::ValidationTrigger::itemsChanged);
}

void ItemListManager::moveItems(const QList<int> &rows, int destination)
{
    const qsizetype n = m_items.size();
    std::vector<bool> moving(size_t(n), false);
    qsizetype movedBefore = 0;
    for (int row : rows) {
        if (row < 0 || row >= n || moving[size_t(row)])
            continue;
        moving[size_t(row)] = true;
        if (row < destination)
            ++movedBefore;
    }
    QList<ItemModel> moved;
    QList<ItemModel> rest;
    rest.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        (moving[size_t(i)] ? moved : rest).append(std::move(m_items[i]));
    const qsizetype at = std::clamp<qsizetype>(
        qsizetype(std::clamp(destination, 0, int(n))) - movedBefore, 0, rest.size());
    QList<ItemModel> result;
    result.reserve(n);
    for (qsizetype i = 0; i < at; ++i)
        result.append(std::move(rest[i]));
    for (ItemModel &item : moved)
        result.append(std::move(item));
    for (qsizetype i = at; i < rest.size(); ++i)
        result.append(std::move(rest[i]));
    m_items = std::move(result);
    emit itemsChanged();
}

void ItemListManager::commitDisplayedOrder(const QList<int> &rows, int destination)
{
    moveItems(rows, destination);

    QHash<QUuid, qsizetype> position;
    position.reserve(m_items.size());
    for (qsizetype i = 0; i < m_items.size(); ++i)
        position.insert(m_items.at(i).id, i);
    const qsizetype hidden = std::numeric_limits<qsizetype>::max();
    std::vector<std::pair<qsizetype, qsizetype>> keyed; // (position, master index)
    keyed.reserve(size_t(m_itemsMaster.size()));
    for (qsizetype i = 0; i < m_itemsMaster.size(); ++i)
        keyed.emplace_back(position.value(m_itemsMaster.at(i).id, hidden), i);
    std::stable_sort(
        keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<ItemModel> master;
    master.reserve(m_itemsMaster.size());
    for (const auto &k : keyed)
        master.append(std::move(m_itemsMaster[k.second]));
    m_itemsMaster = std::move(master);
    emit itemsMasterChanged();

    if (currentSortKey() != SortKey::none)
        setSortDescriptors({});
    afterShownListChanged(RenameTypes::ValidationTrigger::rulesChanged);
}

void ItemListManager::replaceItem(
    qsizetype masterIndex, qsizetype itemsIndex, const ItemModel &item)
{
    if (masterIndex >= 0 && masterIndex < m_itemsMaster.size()) {
        m_itemsMaster[masterIndex] = item;
        emit itemsMasterChanged();
    }
    if (itemsIndex >= 0 && itemsIndex < m_items.size()) {
        const QUuid oldId = m_items.at(itemsIndex).id;
        m_items[itemsIndex] = item;
        if (oldId != item.id) {
            m_shownIds.remove(oldId);
            m_shownIds.insert(item.id);
            m_searchKeys.remove(oldId);
        }
        emitDataChanged(itemsIndex, itemsIndex);
    }
}

void ItemListManager::emitDataChanged(qsizetype first, qsizetype last)
{
    if (first < 0 || last < first)
        return;
    emit itemsDataChanged(int(first), int(last));
}

void ItemListManager::replaceItems(const QList<Replacement> &replacements)
{
    bool masterChanged = false;
    qsizetype first = -1;
    qsizetype last = -1;
    for (const Replacement &r : replacements) {
        if (r.masterIndex >= 0 && r.masterIndex < m_itemsMaster.size()) {
            m_itemsMaster[r.masterIndex] = r.item;
            masterChanged = true;
        }
        if (r.itemsIndex >= 0 && r.itemsIndex < m_items.size()) {
            const QUuid oldId = m_items.at(r.itemsIndex).id;
            m_items[r.itemsIndex] = r.item;
            if (oldId != r.item.id) {
                m_shownIds.remove(oldId);
                m_shownIds.insert(r.item.id);
                m_searchKeys.remove(oldId);
            }
            first = first < 0 ? r.itemsIndex : std::min(first, r.itemsIndex);
            last = std::max(last, r.itemsIndex);
        }
    }
    if (masterChanged)
        emit itemsMasterChanged();
    emitDataChanged(first, last);
}

bool ItemListManager::replaceLists(const QList<ItemModel> &masterBefore,
    const QList<ItemModel> &shownBefore, ReplacedLists &&lists)
{
    const auto same = [](const QList<ItemModel> &now, const QList<ItemModel> &before) {
        return now.size() == before.size() && now.constData() == before.constData();
    };
    if (!same(m_itemsMaster, masterBefore) || !same(m_items, shownBefore)
        || lists.master.size() != m_itemsMaster.size() || lists.shown.size() != m_items.size())
        return false;
    // The ids stay where they were, so the shown ids and search keys hold.
    m_itemsMaster = std::move(lists.master);
    m_items = std::move(lists.shown);
    if (lists.masterChanged)
        emit itemsMasterChanged();
    emitDataChanged(lists.first, lists.last);
    return true;
}

bool ItemListManager::replaceShownNames(
    const QList<ItemModel> &shownBefore, QList<ItemModel> &&named, qsizetype first, qsizetype last)
{
    if (m_items.size() != shownBefore.size() || m_items.constData() != shownBefore.constData()
        || named.size() != m_items.size())
        return false;
    m_items = std::move(named);
    emitDataChanged(first, last);
    return true;
}

bool ItemListManager::isShowing(const QList<QUuid> &ids) const
{
    if (ids.size() != m_items.size())
        return false;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (m_items.at(i).id != ids.at(i))
            return false;
    }
    return true;
}

bool ItemListManager::setNewNames(const QList<QUuid> &ids, const QStringList &names)
{
    if (ids.size() != names.size() || !isShowing(ids))
        return false;
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Exact comparison: a name that differs only in normalisation is
        // still a different text to write.
        if (m_items.at(i).newName == names.at(i)
            && m_items.at(i).newName.isNull() == names.at(i).isNull())
            continue;
        m_items[i].newName = names.at(i);
        if (first < 0)
            first = i;
        last = i;
    }
    emitDataChanged(first, last);
    return true;
}

bool ItemListManager::swapInNewNames(const QList<QUuid> &ids, QStringList &names)
{
    return swapInNewNames(ids, names, 0, names.size());
}

bool ItemListManager::swapInNewNames(
    const QList<QUuid> &ids, QStringList &names, qsizetype from, qsizetype to)
{
    const qsizetype count = names.size();
    if (ids.size() != count || m_items.size() != count || from < 0 || to > count || from > to)
        return false;
    const ItemModel *shown = m_items.constData();
    for (qsizetype i = from; i < to; ++i) {
        if (shown[i].id != ids.at(i))
            return false;
    }
    ItemModel *items = m_items.data();
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = from; i < to; ++i) {
        // Exact comparison, as setNewNames makes it.
        QString &name = items[i].newName;
        if (name == names.at(i) && name.isNull() == names.at(i).isNull())
            continue;
        name.swap(names[i]);
        first = first < 0 ? i : first;
        last = i;
    }
    emitDataChanged(first, last);
    return true;
}

void ItemListManager::updateShownItems(const std::function<bool(ItemModel &)> &change)
{
    qsizetype first = -1;
    qsizetype last = -1;
    qsizetype i = 0;
    if (!m_items.isDetached()) {
        // Changed on a copy, so a list whose storage is shared (with the full
        // list, or a snapshot a worker holds) is only copied when something
        // really changes. The first write gives the list storage of its own.
        for (; i < m_items.size() && first < 0; ++i) {
            ItemModel item = m_items.at(i);
            if (!change(item))
                continue;
            m_items[i] = std::move(item);
            first = i;
            last = i;
        }
    }
    if (i < m_items.size()) {
        // Storage of its own: changed in place, with no copy of each item.
        ItemModel *items = m_items.data();
        for (; i < m_items.size(); ++i) {
            if (!change(items[i]))
                continue;
            if (first < 0)
                first = i;
            last = i;
        }
    }
    emitDataChanged(first, last);
}

void ItemListManager::updateShownRows(
    const QList<qsizetype> &rows, const std::function<bool(ItemModel &)> &change)
{
    qsizetype first = -1;
    qsizetype last = -1;
    for (const qsizetype row : rows) {
        if (row < 0 || row >= m_items.size())
            continue;
        if (!change(m_items[row]))
            continue;
        first = first < 0 ? row : std::min(first, row);
        last = std::max(last, row);
    }
    emitDataChanged(first, last);
}

namespace {

// What a refresh found of an item: the path it looked at and whether
// something is there.
struct ExistenceChange {
    QString path;
    bool exists = false;
};

// The shown items whose existence on disk differs from their stored flag, by
// id (a failing test counts as missing). One file-system call per item; a
// long list is tested in pieces side by side.
QHash<QUuid, ExistenceChange> existenceChanges(const QList<ItemModel> &items)
{
    constexpr qsizetype pieceSize = 2048;
    using Change = std::pair<QUuid, ExistenceChange>;
    QList<qsizetype> starts;
    for (qsizetype start = 0; start < items.size(); start += pieceSize)
        starts.append(start);
    QList<QList<Change>> pieces(starts.size());
    QList<Change> *cells = pieces.data(); // each piece writes only its own slot
    // (This runs in a pool task: the loop never waits for work that has not
    // started.)
    parallel::forEachIndex(starts.size(), [&](qsizetype p) {
        QList<Change> &changed = cells[p];
        const qsizetype start = starts.at(p);
        const qsizetype end = std::min(start + pieceSize, items.size());
        for (qsizetype i = start; i < end; ++i) {
            const ItemModel &item = items.at(i);
            const bool exists = FileFacts::stat(item.path).exists;
            if (exists != item.isExists)
                changed.append({ item.id, { item.path, exists } });
        }
    });
    QHash<QUuid, ExistenceChange> out;
    for (const QList<Change> &piece : pieces) {
        for (const Change &change : piece)
            out.insert(change.first, change.second);
    }
    return out;
}

} // namespace

QFuture<void> ItemListManager::refreshExistence()
{
    // The snapshot shares the shown list's storage, so taking it costs the
    // GUI thread nothing. The worker lets go of it before the flags are
    // written; a copy still alive then would make the write copy every item.
    auto snapshot = std::make_shared<QList<ItemModel>>(m_items);
    QFuture<QHash<QUuid, ExistenceChange>> changes = QtConcurrent::task([snapshot] {
        QHash<QUuid, ExistenceChange> found = existenceChanges(*snapshot);
        *snapshot = QList<ItemModel>();
        return found;
    })
                                                         .withPriority(-1)
                                                         .spawn();
    if (existenceLookupDoneFirst.load(std::memory_order_relaxed))
        changes.waitForFinished();
    const quint64 runs = m_runsStarted;
    const bool duringRun = m_isRenameRunning;
    return thenOnMain(
        changes, this, [this, runs, duringRun](const QHash<QUuid, ExistenceChange> &found) {
            // A run was under way when the files were looked at, or began since:
            // what was seen may be its temporary names, and a run ends with
            // checks of its own.
            if (found.isEmpty() || duringRun || m_isRenameRunning || runs != m_runsStarted)
                return;
            // Applied by id to the items shown now, and only to those that still
            // have the path that was looked at (an item rebuilt meanwhile is
            // another entry); ids no longer shown are ignored.
            updateShownItems([&found](ItemModel &item) {
                const auto it = found.constFind(item.id);
                if (it == found.cend() || item.isExists == it->exists || item.path != it->path)
                    return false;
                item.isExists = it->exists;
                return true;
            });
        });
}

// --- adding

void ItemListManager::addItems(const QStringList &paths)
{
    startAdding(paths, 0);
}

void ItemListManager::addUrls(const QList<QUrl> &urls)
{
    QStringList paths;
    qint64 invalid = 0;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile()) {
            paths.append(QString());
            continue;
        }
        // The raw bytes, before QUrl would replace what is not UTF-8.
        const QByteArray native
            = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (!ItemModel::isValidNativeName(native)) {
            ++invalid;
            continue;
        }
        paths.append(url.toLocalFile());
    }
    startAdding(paths, invalid);
}

void ItemListManager::setIsRenameRunning(bool running)
{
    if (m_isRenameRunning == running)
        return;
    m_isRenameRunning = running;
    if (running)
        ++m_runsStarted;
    if (running && isAdding()) {
        // Its walk may meet the files at their temporary names: its result,
        // when it comes, belongs to another generation and is dropped.
        ++m_addGeneration;
        refuseAdding();
    }
}

void ItemListManager::refuseAdding()
{
    printConsoleLine(QStringLiteral("Items are not added while a rename run is under way"));
    AddingReport report;
    report.refusedWhileRenaming = true;
    if (m_lastAddingReport != report) {
        m_lastAddingReport = report;
        emit addingReportChanged();
    }
    endAdding();
}

void ItemListManager::startAdding(const QStringList &paths, qint64 invalidDropCount)
{
    if (isAdding())
        return;
    if (m_isRenameRunning) {
        refuseAdding();
        return;
    }
    ++m_addGeneration;
    setAddingItemsPhase(AddingItemsPhase::counting());
    m_hasProgressDisplayTask = true;
    m_progressDisplayTask->start();
    grantDroppedFolders(paths);
    postToMain(this, [this, paths, invalidDropCount] { addItemsBody(paths, invalidDropCount); });
}

void ItemListManager::grantDroppedFolders(const QStringList &paths)
{
    // Before any listing begins: a dropped folder is remembered as a grant,
    // and access is started on every dropped folder and on the folder of
    // every dropped file (once per folder; asking again changes nothing).
    if (!m_folderAccess)
        return;
    QStringList accessTargets;
    QStringList folders;
    QSet<QString> seen;
    for (const QString &path : paths) {
        const QString clean = pathtext::resolvedAbsolute(path);
        if (clean.isEmpty())
            continue;
        const bool folder = isFolder(clean);
        if (folder)
            folders.append(clean);
        const QString target = folder ? clean : QFileInfo(clean).path();
        if (!seen.contains(target)) {
            seen.insert(target);
            accessTargets.append(target);
        }
    }
    // A folder without a grant is found by the checks.
    m_folderAccess->saveBookmarks(folders);
    for (const QString &target : std::as_const(accessTargets))
        m_folderAccess->startAccess(target);
}

namespace {

using Snapshot = ItemListManager::AddSnapshot;
using Phase = ItemListManager::AddingItemsPhase;

// expandDroppedURLs: the dropped paths with the listed contents of folders,
// in walk order.
QStringList expandDroppedPaths(
    const QStringList &dropped, const Snapshot &snapshot, ItemListManager::AddingReport &report)
{
    QStringList found;
    for (const QString &path : dropped) {
        const QString clean = pathtext::resolvedAbsolute(path);
        if (!clean.isValidUtf16() || mayAliasUndecodableName(clean)) {
            ++report.invalidNameCount;
            continue;
        }
        const FileFacts::Stat facts = clean.isEmpty() ? FileFacts::Stat() : FileFacts::stat(clean);
        if (!facts.exists) {
            ++report.missingCount;
            continue;
        }
        if (!facts.isDirectory) {
            found.append(clean);
            continue;
        }
        if (snapshot.depthOfFolder == -1 || snapshot.isAddAddingFolder)
            found.append(clean);
        if (snapshot.depthOfFolder == -1)
            continue;
        // What can be listed is kept; folders that cannot be listed are
        // reported, with none of their contents.
        QStringList fresh;
        const FolderListingOutcome outcome
            = collectFolderContents(clean, 1, true, fresh, snapshot.depthOfFolder);
        report.invalidNameCount += outcome.skippedUndecodableNames;
        if (!outcome.ok()) {
            report.unreadableFolders.append(clean);
            continue;
        }
        for (const FolderListingError &skipped : outcome.skippedFolders)
            report.unreadableFolders.append(skipped.path);
        if (found.isEmpty())
            found = std::move(fresh);
        else
            found.append(fresh);
    }
    return found;
}

// One path, one item: paths already listed, and repeats within this add, are
// left out.
QStringList pathsToBuild(const QStringList &found, qsizetype droppedCount, const Snapshot &snapshot)
{
    // What one dropped path gives never names a path twice (a folder's
    // entries have distinct names): with nothing listed yet, there is
    // nothing to leave out.
    if (droppedCount <= 1 && snapshot.listedPaths.isEmpty())
        return found;
    QSet<QString> seen(snapshot.listedPaths.cbegin(), snapshot.listedPaths.cend());
    seen.reserve(snapshot.listedPaths.size() + found.size());
    QStringList out;
    out.reserve(found.size());
    for (const QString &path : found) {
        if (seen.contains(path))
            continue;
        seen.insert(path);
        out.append(path);
    }
    return out;
}

// makeItemModels, shared out: the calling thread and whatever threads of the
// global pool are free take chunks of paths in turn, and each item lands in
// its path's slot, so the order is the paths' whatever thread built it.
// (Reading the file's facts and its content type are thread-safe; a stat per
// file is most of the cost, and a folder of many files is one task.)
class ItemBuild {
public:
    static constexpr qsizetype chunkSize = 256;

    explicit ItemBuild(const QStringList &paths)
        : m_paths(paths)
        , m_items(paths.size())
        , m_searchKeys(paths.size())
        , m_chunkCount((paths.size() + chunkSize - 1) / chunkSize)
    {
        // Slots are written through these, never through the lists, which
        // would not be safe to touch from several threads.
        m_itemSlots = m_items.data();
        m_keySlots = m_searchKeys.data();
    }

    qsizetype chunkCount() const { return m_chunkCount; }
    // Paths done so far, built or found missing.
    qsizetype builtCount() const { return m_built.load(std::memory_order_relaxed); }

    // Builds the next chunk that no thread has taken; false when none is left.
    bool buildChunk()
    {
        const qsizetype chunk = m_nextChunk.fetch_add(1, std::memory_order_relaxed);
        if (chunk >= m_chunkCount)
            return false;
        const qsizetype begin = chunk * chunkSize;
        const qsizetype end = std::min(begin + chunkSize, m_paths.size());
        for (qsizetype i = begin; i < end; ++i) {
            m_itemSlots[i] = ItemModel::make(m_paths.at(i), 0);
            if (m_itemSlots[i].isExists)
                m_keySlots[i] = searchFold(m_itemSlots[i].previousNameWithoutExt);
        }
        m_built.fetch_add(end - begin, std::memory_order_relaxed);
        {
            const std::lock_guard lock(m_mutex);
            if (++m_chunksDone == m_chunkCount)
                m_allDone.notify_all();
        }
        return true;
    }

    // Waits at most `ms` for every chunk to be done; true when they are.
    bool waitUntilDone(int ms)
    {
        std::unique_lock lock(m_mutex);
        return m_allDone.wait_for(
            lock, std::chrono::milliseconds(ms), [this] { return m_chunksDone == m_chunkCount; });
    }

    // The built items and their search keys, in path order; call once every
    // chunk is done.
    QList<ItemModel> takeItems() { return std::move(m_items); }
    QStringList takeSearchKeys() { return std::move(m_searchKeys); }

private:
    const QStringList m_paths;
    QList<ItemModel> m_items;
    QStringList m_searchKeys;
    ItemModel *m_itemSlots = nullptr;
    QString *m_keySlots = nullptr;
    const qsizetype m_chunkCount;
    std::atomic<qsizetype> m_nextChunk { 0 };
    std::atomic<qsizetype> m_built { 0 };
    std::mutex m_mutex;
    std::condition_variable m_allDone;
    qsizetype m_chunksDone = 0; // under m_mutex
};

} // namespace

ItemListManager::AddResult ItemListManager::runAdd(const QStringList &paths,
    qint64 invalidDropCount, const AddSnapshot &snapshot,
    const std::function<void(AddingItemsPhase)> &publish)
{
    AddResult result;
    result.report.invalidNameCount = invalidDropCount;
    const QStringList found = expandDroppedPaths(paths, snapshot, result.report);
    markAddStage("walk");
    const QStringList toBuild = pathsToBuild(found, paths.size(), snapshot);
    markAddStage("dedup");
    if (toBuild.isEmpty())
        return result;

    // makeItemModels. Progress counts the paths done, built or missing.
    const qsizetype total = toBuild.size();
    publish(Phase::processing(0, total));
    // Helpers share the build, so it outlives a helper that starts late.
    const auto build = std::make_shared<ItemBuild>(toBuild);
    QElapsedTimer sincePublished;
    sincePublished.start();
    auto publishWhenDue = [&] {
        if (sincePublished.elapsed() < progressIntervalMs)
            return;
        publish(Phase::processing(build->builtCount(), total));
        sincePublished.restart();
    };
    QThreadPool *pool = QThreadPool::globalInstance();
    const qsizetype helpers
        = std::min<qsizetype>(pool->maxThreadCount() - 1, build->chunkCount() - 1);
    for (qsizetype h = 0; h < helpers; ++h) {
        if (!pool->tryStart([build] {
                while (build->buildChunk()) { }
            }))
            break;
    }
    while (build->buildChunk())
        publishWhenDue();
    while (!build->waitUntilDone(progressIntervalMs))
        publishWhenDue();
    publish(Phase::processing(total, total));

    // Numbers are consecutive over the items kept, in path order, and
    // continue after the highest number of the whole list.
    result.items = build->takeItems();
    result.searchKeys = build->takeSearchKeys();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < total; ++i) {
        if (!result.items.at(i).isExists) {
            // Gone between the walk and now.
            ++result.report.missingCount;
            continue;
        }
        if (kept != i) {
            result.items[kept] = std::move(result.items[i]);
            result.searchKeys[kept] = std::move(result.searchKeys[i]);
        }
        result.items[kept].addedNum = snapshot.highestAddedNum + 1 + kept;
        ++kept;
    }
    result.items.resize(kept);
    result.searchKeys.resize(kept);
    markAddStage("build");

    // The folder of each item as its path finds it, once per folder not yet
    // recorded: what a run later moves in must still be that folder. Items
    // of one folder come together, so this is one look per folder.
    forEachFolderRun(result.items, [&](const QString &folder) {
        if (!snapshot.folderIdentities.contains(folder)
            && !result.folderIdentities.contains(folder))
            recordFolder(folder, result.folderIdentities);
    });
    markAddStage("folders");
    return result;
}

void ItemListManager::addItemsBody(const QStringList &paths, qint64 invalidDropCount)
{
    AddSnapshot snapshot;
    snapshot.listedPaths.reserve(m_itemsMaster.size());
    for (const ItemModel &item : std::as_const(m_itemsMaster)) {
        snapshot.listedPaths.append(item.path);
        snapshot.highestAddedNum = std::max(snapshot.highestAddedNum, item.addedNum);
    }
    snapshot.depthOfFolder = m_depthOfFolder;
    snapshot.isAddAddingFolder = m_isAddAddingFolder;
    snapshot.folderIdentities = m_folderIdentities;
    markAddStage("snapshot");

    // The phase changes and the result travel by posted steps from the
    // worker, so they arrive in the order they were sent; the worker never
    // waits for the GUI thread. A step of an add that has ended is dropped.
    const quint64 generation = m_addGeneration;
    auto publish = [this, generation](AddingItemsPhase phase) {
        postToMain(this, [this, generation, phase] {
            if (generation == m_addGeneration && isAdding())
                setAddingItemsPhase(phase);
        });
    };
    auto deliver = [this, generation](AddResult result) {
        postToMain(this, [this, generation, result = std::move(result)]() mutable {
            if (generation == m_addGeneration)
                finishAddingItems(std::move(result));
        });
    };
    m_addWork = QtConcurrent::task([paths, invalidDropCount, snapshot, publish, deliver] {
        deliver(runAdd(paths, invalidDropCount, snapshot, publish));
    })
                    .withPriority(1)
                    .spawn();
}

void ItemListManager::finishAddingItems(AddResult result)
{
    const quint64 generation = m_addGeneration;
    markAddStage("delivery");
    const auto held = std::make_shared<AddResult>(std::move(result));
    auto finish = [this, generation, held] {
        if (generation != m_addGeneration) {
            // A rename run began meanwhile and ended the add: its items
            // would point at temporary names.
            for (const ItemModel &item : std::as_const(held->items))
                m_searchKeys.remove(item.id);
            return;
        }
        markAddStage("hold");
        held->report.addedCount = held->items.size();
        appendItems(std::move(held->items), held->folderIdentities);
        if (m_lastAddingReport != held->report) {
            m_lastAddingReport = held->report;
            emit addingReportChanged();
        }
        endAdding();
    };
    // An overlay that is up stays a moment, so it does not just flash. The
    // hold counts from now; the keyword keys go in meanwhile (nothing looks
    // them up before the items are in).
    const bool hold = m_showsAddingProgress;
    if (hold)
        QTimer::singleShot(overlayHoldMs, this, finish);
    for (qsizetype i = 0; i < held->items.size(); ++i) {
        const ItemModel &item = held->items.at(i);
        m_searchKeys.insert(item.id, { item.previousNameWithoutExt, held->searchKeys.at(i) });
    }
    held->searchKeys = QStringList();
    markAddStage("search keys");
    if (!hold)
        finish();
}

void ItemListManager::appendItems(
    QList<ItemModel> newItems, const QHash<QString, EntryIdentity> &folders)
{
    // A folder recorded by an add that finished first keeps that record.
    forEachFolderRun(newItems, [&](const QString &folder) {
        if (m_folderIdentities.contains(folder))
            return;
        if (const auto it = folders.constFind(folder); it != folders.cend())
            m_folderIdentities.insert(folder, *it);
        else
            recordFolder(folder, m_folderIdentities);
    });
    if (m_itemsMaster.isEmpty())
        m_itemsMaster = std::move(newItems);
    else
        m_itemsMaster.append(std::move(newItems));
    emit itemsMasterChanged();
    markAddStage("append");
    const bool shownChanged = updateFilteredItems();
    markAddStage("filter");
    if (!shownChanged)
        return;
    // afterShownListChanged, step by step for the stage marks.
    sortItems();
    markAddStage("sort");
    requestPreviewLater();
    requestValidation(RenameTypes::ValidationTrigger::itemsChanged);
    markAddStage("validation");
}

void ItemListManager::endAdding()
{
    m_progressDisplayTask->stop();
    m_hasProgressDisplayTask = false;
    setAddingItemsPhase(AddingItemsPhase::idle());
    setShowsAddingProgress(false);
    markAddStage("end");
    emit addingFinished();
}
