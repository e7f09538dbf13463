#pragma once
// The owner of the item list: every added item (itemsMaster), the shown items
// after the target-kind, content-type and keyword filters (items), the
// selection, the sort order of the shown list and the list settings that
// persist between launches. Everything here lives on the GUI thread; adding
// items and the existence refresh do their file-system work on workers and
// come back to the GUI thread to write.
//
// The item table is a thin adapter over `items`: structural changes of the
// shown list are announced once per change (itemsChanged), in-place changes
// of shown rows once per batch as a row range (itemsDataChanged).

#include "engine/items/columnsetting.h"
#include "engine/items/itemmodel.h"
#include "engine/renametypes.h"
#include "platform/safemove.h"
#include "rules/enumtext.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class JQSandBoxManager;
class QTimer;

class ItemListManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(TargetKind targetKind READ targetKind WRITE setTargetKind NOTIFY targetKindChanged)
    Q_PROPERTY(QString typeFilterUTType READ typeFilterUTType WRITE setTypeFilterUTType NOTIFY
            typeFilterUTTypeChanged)
    Q_PROPERTY(QString keywordFilterText READ keywordFilterText WRITE setKeywordFilterText NOTIFY
            keywordFilterTextChanged)
    Q_PROPERTY(
        int depthOfFolder READ depthOfFolder WRITE setDepthOfFolder NOTIFY depthOfFolderChanged)
    Q_PROPERTY(bool isAddAddingFolder READ isAddAddingFolder WRITE setIsAddAddingFolder NOTIFY
            isAddAddingFolderChanged)
    Q_PROPERTY(double thumbnailHeight READ thumbnailHeight WRITE setThumbnailHeight NOTIFY
            thumbnailHeightChanged)
    Q_PROPERTY(bool canDragItemRow READ canDragItemRow WRITE setCanDragItemRow NOTIFY
            canDragItemRowChanged)
    Q_PROPERTY(bool showsAddingProgress READ showsAddingProgress NOTIFY showsAddingProgressChanged)
    Q_PROPERTY(bool isAdding READ isAdding NOTIFY addingItemsPhaseChanged)
    Q_PROPERTY(qint64 skippedItemCount READ skippedItemCount NOTIFY addingReportChanged)
    Q_PROPERTY(QString addingReportMessage READ addingReportMessage NOTIFY addingReportChanged)

public:
    // The raw value is the picker's label (a translation key) and the stored text.
    enum class TargetKind { all, file, folder };
    Q_ENUM(TargetKind)

    // The numbers are what the item table maps its columns to; keep them.
    enum class SortKey {
        addedNum = 0,
        previousName = 1,
        creationDate = 2,
        modifiedDate = 3,
        shootingDate = 4,
        path = 5,
        none = 6,
    };
    Q_ENUM(SortKey)

    enum class SortOrder { forward, reverse };
    Q_ENUM(SortOrder)

    struct SortDescriptor {
        SortKey key = SortKey::addedNum;
        SortOrder order = SortOrder::forward;
        friend bool operator==(const SortDescriptor &, const SortDescriptor &) = default;
    };

    // Progress of a running add.
    struct AddingItemsPhase {
        enum class Kind { processing, idle, counting };
        Kind kind = Kind::idle;
        qint64 current = 0; // processing only
        qint64 total = 0; // processing only

        static AddingItemsPhase idle() { return {}; }
        static AddingItemsPhase counting() { return { Kind::counting, 0, 0 }; }
        static AddingItemsPhase processing(qint64 current, qint64 total)
        {
            return { Kind::processing, current, total };
        }
        friend bool operator==(const AddingItemsPhase &a, const AddingItemsPhase &b)
        {
            if (a.kind != b.kind)
                return false;
            return a.kind != Kind::processing || (a.current == b.current && a.total == b.total);
        }
    };

    // What the last add could not do. Paths already listed are not counted:
    // skipping them is the ordinary behaviour, not a problem.
    struct AddingReport {
        qint64 addedCount = 0;
        // On-disk names that are not valid UTF-8: they cannot be shown or
        // renamed without corrupting them, so they are not added.
        qint64 invalidNameCount = 0;
        // Dropped paths where nothing exists (any more).
        qint64 missingCount = 0;
        // Folders whose contents could not be listed; none of their contents
        // were added.
        QStringList unreadableFolders;
        // The add was refused, or abandoned, because a rename run was under way.
        bool refusedWhileRenaming = false;

        qint64 skippedCount() const { return invalidNameCount + missingCount; }
        bool hasProblems() const
        {
            return invalidNameCount > 0 || missingCount > 0 || !unreadableFolders.isEmpty()
                || refusedWhileRenaming;
        }
        friend bool operator==(const AddingReport &, const AddingReport &) = default;
    };

    // What a running add works with, taken on the GUI thread when it begins;
    // setting changes meanwhile apply to the next add.
    struct AddSnapshot {
        QStringList listedPaths;
        qint64 highestAddedNum = 0;
        int depthOfFolder = -1;
        bool isAddAddingFolder = false;
        QHash<QString, EntryIdentity> folderIdentities; // those already recorded
    };

    // Least time between two progress publications, and the overlay timings.
    static constexpr int progressIntervalMs = 300;
    static constexpr int overlayDelayMs = 300;
    static constexpr int overlayHoldMs = 400;

    // Benchmarks time the stages of an add through this hook, and tests
    // step in between them: it is called with a stage's name as each stage
    // ends, on the thread that ran it. The application sets none; unset, it
    // costs one load per stage.
    using AddStageHook = void (*)(const char *stage);
    static void setAddStageHook(AddStageHook hook);
    // Tests only: refreshExistence waits for its look-up before it chains
    // the write of the flags, as when the look-up is done at once.
    static void setExistenceLookupDoneFirstForTesting(bool on);

    static std::optional<SortKey> sortKeyFromNumber(int number);
    // What a click on a column's header sorts by.
    static SortKey sortKey(ColumnSetting::ColumnType column);

    // Reads the stored list settings. Dropped folders are granted through
    // `folderAccess` before they are listed (none: nothing is granted).
    explicit ItemListManager(JQSandBoxManager *folderAccess = nullptr, QObject *parent = nullptr);
    ~ItemListManager() override;

    // --- observable fields

    AddingItemsPhase addingItemsPhase() const { return m_addingItemsPhase; }
    bool isAdding() const { return m_addingItemsPhase.kind != AddingItemsPhase::Kind::idle; }
    bool showsAddingProgress() const { return m_showsAddingProgress; }
    // Whether the delayed overlay is still pending.
    bool hasProgressDisplayTask() const;

    const QList<ItemModel> &itemsMaster() const { return m_itemsMaster; }
    const QList<ItemModel> &items() const { return m_items; }
    // For each folder holding listed items, the folder its path led to
    // (links followed: device, inode, type) when its first item was added.
    // The check before a run compares it with what the path leads to then.
    const QHash<QString, EntryIdentity> &folderIdentities() const { return m_folderIdentities; }

    const QSet<QUuid> &selection() const { return m_selection; }
    void setSelection(const QSet<QUuid> &selection);

    TargetKind targetKind() const { return m_targetKind; }
    void setTargetKind(TargetKind kind);
    // The content-type filter: a MIME type name, or the identifier of a type
    // the MIME database lacks (contenttypes.h); empty for none.
    QString typeFilterUTType() const { return m_typeFilterUTType; }
    void setTypeFilterUTType(const QString &type);
    QString keywordFilterText() const { return m_keywordFilterText; }
    void setKeywordFilterText(const QString &text);
    // -1 the folder itself, 0 every level of its contents, n ≥ 1 that many levels.
    int depthOfFolder() const { return m_depthOfFolder; }
    void setDepthOfFolder(int depth);
    bool isAddAddingFolder() const { return m_isAddAddingFolder; }
    void setIsAddAddingFolder(bool on);
    // The item table's columns in table order; empty until the table first
    // completes it. Notifies on every assignment, as the table expects.
    const QList<ColumnSetting> &columns() const { return m_columns; }
    void setColumns(const QList<ColumnSetting> &columns);
    double thumbnailHeight() const { return m_thumbnailHeight; }
    void setThumbnailHeight(double height);
    bool canDragItemRow() const { return m_canDragItemRow; }
    void setCanDragItemRow(bool on);
    const QList<SortDescriptor> &sortDescriptors() const { return m_sortDescriptors; }
    void setSortDescriptors(const QList<SortDescriptor> &descriptors);

    const AddingReport &lastAddingReport() const { return m_lastAddingReport; }
    qint64 skippedItemCount() const { return m_lastAddingReport.skippedCount(); }
    // What the user is told about the last add; empty when nothing went wrong.
    QString addingReportMessage() const;
    // The view dismissed the message.
    void clearAddingReport();

    // --- computed values

    QList<ItemModel> folderItems() const;
    QList<ItemModel> fileItems() const;
    // Kept up to date on every change of itemsMaster (itemsMasterChanged),
    // so readers such as the pickers never recount the list.
    qsizetype folderItemCount() const { return m_folderItemCount; }
    qsizetype fileItemCount() const { return m_itemsMaster.size() - m_folderItemCount; }
    // Paths of the selected shown items that exist, in the shown order.
    QStringList selectedExistingItemPaths() const;
    SortKey currentSortKey() const;
    std::optional<ItemModel> itemWithId(const QUuid &id) const;
    // Position of an item in `items`, or -1.
    qsizetype indexOfItem(const QUuid &id) const;

    // --- operations (GUI thread)

    // Recomputes `items`; true when the set of shown ids changed.
    bool updateFilteredItems();
    // updateFilteredItems plus, on a change, sorting, validation and name generation.
    bool applyFilters();
    void sortItems();
    void setSortOrder(SortOrder order);
    void setSortKey(SortKey key);
    void removeItems(const QSet<QUuid> &ids);
    void removeAllItems();
    // Row moves of the item table: `rows` are positions in `items`,
    // `destination` a position in the list before the move.
    void commitDisplayedOrder(const QList<int> &rows, int destination);
    void moveItems(const QList<int> &rows, int destination);
    // Stores `item` at the given positions of both lists (after a run).
    void replaceItem(qsizetype masterIndex, qsizetype itemsIndex, const ItemModel &item);
    // Many at once, with one notice per list.
    struct Replacement {
        qsizetype masterIndex = -1;
        qsizetype itemsIndex = -1;
        ItemModel item;
    };
    void replaceItems(const QList<Replacement> &replacements);
    // Both lists with some items replaced, each at its position and with its
    // id kept, built away from the GUI thread from the lists as they were
    // taken (`masterBefore`, `shownBefore`).
    struct ReplacedLists {
        QList<ItemModel> master;
        QList<ItemModel> shown;
        bool masterChanged = false;
        qsizetype first = -1; // the replaced shown rows
        qsizetype last = -1;
    };
    // Puts them in place of both lists with the notifications of
    // replaceItems, when both lists are still the ones taken (any write since
    // gave a list new storage). Returns false and leaves `lists` alone
    // otherwise.
    bool replaceLists(const QList<ItemModel> &masterBefore, const QList<ItemModel> &shownBefore,
        ReplacedLists &&lists);
    // Puts `named` in place of the shown list: the list as it was taken
    // (`shownBefore`) with new names written into rows [first, last], made
    // away from the GUI thread. Only when the shown list is still the one
    // taken (any write since gave it new storage); false and nothing done
    // otherwise.
    bool replaceShownNames(const QList<ItemModel> &shownBefore, QList<ItemModel> &&named,
        qsizetype first, qsizetype last);
    // Brings `isExists` of the shown items up to date off the GUI thread;
    // the future finishes once the flags are written. A flag is written only
    // to an item that still has the path that was looked at, and nothing is
    // written when a rename run was under way or began meanwhile. A look-up
    // that is done before the write is chained writes inside this call.
    QFuture<void> refreshExistence();

    // While a rename run is under way nothing is added: the files sit at
    // their temporary names then. An add that is running when the run
    // begins is abandoned; one asked for during it is refused. Both end
    // (addingFinished) and are reported.
    bool isRenameRunning() const { return m_isRenameRunning; }
    void setIsRenameRunning(bool running);

    // Adds files and folders; returns at once. Ignored while an add runs.
    void addItems(const QStringList &paths);
    // The same for dropped URLs; names whose bytes are not valid UTF-8 are
    // counted and skipped.
    void addUrls(const QList<QUrl> &urls);

    // Appends built items to itemsMaster in one step, then refilters and, when
    // the shown ids changed, sorts, validates and regenerates names: the end
    // of an add. The folder of an item is recorded (folderIdentities) when
    // it is the folder's first: as `folders` found it while the items were
    // built, or looked at now.
    void appendItems(
        QList<ItemModel> newItems, const QHash<QString, EntryIdentity> &folders = {});

    // Whether the shown list holds exactly the items `ids`, in this order.
    bool isShowing(const QList<QUuid> &ids) const;
    // Writes all new names of one name generation at once. `ids` are the
    // shown items the names were computed for, in order; when they no longer
    // match the shown list nothing is written and false is returned.
    bool setNewNames(const QList<QUuid> &ids, const QStringList &names);
    // The same write, with each name that differs swapped into its item:
    // `names` comes back holding the names it replaced, for the caller to
    // let go of away from the GUI thread. Made for a shown list with storage
    // of its own (items().isDetached()); on a shared one it copies every
    // item first.
    bool swapInNewNames(const QList<QUuid> &ids, QStringList &names);
    // The same for the rows [from, to) only: a long list takes its names in
    // slices, each a step of its own, so no step grows with the list. A
    // slice is written when the shown list is as long as `ids` and holds
    // those ids in those rows; one itemsDataChanged follows for its rows.
    bool swapInNewNames(const QList<QUuid> &ids, QStringList &names, qsizetype from, qsizetype to);
    // Lets a caller change shown items in place (check marks, flags); `change`
    // returns whether it changed the item, and leaves it untouched when it
    // did not. One itemsDataChanged follows.
    void updateShownItems(const std::function<bool(ItemModel &)> &change);
    // The same for the shown items at `rows` only (positions in `items`, in
    // increasing order; those out of range are skipped): the work is as
    // long as `rows`, not as the list.
    void updateShownRows(
        const QList<qsizetype> &rows, const std::function<bool(ItemModel &)> &change);
    // Counts the changes of the shown list: it moves on with every
    // itemsChanged and itemsDataChanged, so a work that took the list at one
    // revision knows the list is still the one it took while the revision
    // is the same, without comparing the items.
    quint64 shownRevision() const { return m_shownRevision; }

signals:
    void addingItemsPhaseChanged();
    void showsAddingProgressChanged();
    void itemsMasterChanged();
    // The shown list changed as a whole (filtered, sorted, moved, removed, cleared).
    void itemsChanged();
    // Shown rows first..last changed in place (new names, flags, replaced items).
    void itemsDataChanged(int first, int last);
    void selectionChanged();
    void targetKindChanged();
    void typeFilterUTTypeChanged();
    void keywordFilterTextChanged();
    void depthOfFolderChanged();
    void isAddAddingFolderChanged();
    void columnsChanged();
    void thumbnailHeightChanged();
    void canDragItemRowChanged();
    void sortDescriptorsChanged();
    void addingReportChanged();
    // An add ended (also one that added nothing). The main window activates
    // itself on it, so a drop from another application leaves this one active.
    void addingFinished();
    // What the rename manager answers, in the order it must: validation at
    // once, a name preview in a posted step after it.
    void validationRequested(RenameTypes::ValidationTrigger trigger);
    void namePreviewRequested();

private:
    struct AddResult {
        QList<ItemModel> items;
        QStringList searchKeys; // parallel to items
        AddingReport report;
        QHash<QString, EntryIdentity> folderIdentities; // of folders first met here
    };

    // The walk and the building of items; runs on a worker.
    static AddResult runAdd(const QStringList &paths, qint64 invalidDropCount,
        const AddSnapshot &snapshot, const std::function<void(AddingItemsPhase)> &publish);

    void loadSettings();
    void setAddingItemsPhase(const AddingItemsPhase &phase);
    void setShowsAddingProgress(bool on);
    void shownListReplaced();
    void startAdding(const QStringList &paths, qint64 invalidDropCount);
    void grantDroppedFolders(const QStringList &paths);
    void addItemsBody(const QStringList &paths, qint64 invalidDropCount);
    void finishAddingItems(AddResult result);
    void endAdding();
    void refuseAdding();
    void requestValidation(RenameTypes::ValidationTrigger trigger);
    void requestPreviewLater();
    void afterShownListChanged(RenameTypes::ValidationTrigger trigger);
    const QString &searchKey(const ItemModel &item);
    void emitDataChanged(qsizetype first, qsizetype last);

    JQSandBoxManager *m_folderAccess = nullptr;
    AddingItemsPhase m_addingItemsPhase;
    bool m_showsAddingProgress = false;
    QTimer *m_progressDisplayTask = nullptr;
    bool m_hasProgressDisplayTask = false;
    QFuture<void> m_addWork;
    quint64 m_addGeneration = 0;
    bool m_isRenameRunning = false;
    // Counts the runs begun, so a refresh that looked at the disk before a
    // run began is not applied after it.
    quint64 m_runsStarted = 0;
    QList<ItemModel> m_itemsMaster;
    qsizetype m_folderItemCount = 0;
    QList<ItemModel> m_items;
    quint64 m_shownRevision = 0;
    QHash<QString, EntryIdentity> m_folderIdentities;
    QSet<QUuid> m_shownIds; // the ids of m_items
    QSet<QUuid> m_selection;
    TargetKind m_targetKind = TargetKind::all;
    QString m_typeFilterUTType;
    QString m_keywordFilterText;
    int m_depthOfFolder = -1;
    bool m_isAddAddingFolder = false;
    QList<ColumnSetting> m_columns;
    double m_thumbnailHeight = 0; // the middle thumbnail size unless stored
    bool m_canDragItemRow = false;
    QList<SortDescriptor> m_sortDescriptors { { SortKey::addedNum, SortOrder::forward } };
    AddingReport m_lastAddingReport;
    // Case-folded names without extension, for the keyword filter, by item
    // id, with the name they were made from.
    QHash<QUuid, std::pair<QString, QString>> m_searchKeys;
};

Q_DECLARE_METATYPE(ItemListManager::AddingItemsPhase)

template <> struct EnumTextTable<ItemListManager::TargetKind> {
    static constexpr std::array<const char16_t *, 3> names {
        u"ファイルとフォルダ",
        u"ファイルのみ",
        u"フォルダのみ",
    };
};
