#pragma once
// The problem checks as plain computations over a snapshot of the shown
// items: which parent folders cannot be written, which new names collide in
// their folder, which shown folders hold other shown items, and whether a run
// may start. They read the disk only through the functions they are given
// (or the defaults below) and touch no model object, so the rename manager
// only takes the snapshot, posts its steps and writes the results.
//
// Paths (`url`, `parentUrl`) are cleaned absolute paths without a trailing
// "/" ("/" itself excepted). Names are display names: a "/" stands for ":" on
// disk.

#include "engine/items/itemmodel.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ProblemChecks {

// The shown list as a check takes it: a copy that shares the list's data, so
// taking it costs nothing (it must be dropped before the list is written).
// The checks read `url`, `parentUrl`, `previousName`, `newName`, `isExists`,
// `isDuplicateAfterChange` and whether `includedItems` is empty.
using Snapshot = QList<ItemModel>;

// ---- Paths ----------------------------------------------------------------

// Whether `path` lies strictly below `folder`, comparing whole components
// ("/a/b" holds "/a/b/c" but not "/a/bc").
bool isInside(QStringView path, QStringView folder);

// The parent folder of every existing item, in list order, each folder once
// (its first occurrence kept).
QStringList existingParentFolders(const Snapshot &items);

// The folders of `folders` that no other listed folder contains, in order.
QStringList topMostFolders(const QStringList &folders);

// ---- Folder permission ------------------------------------------------------

using WritableTest = std::function<bool(const QString &folder)>;

// access(2) with W_OK and X_OK: a folder whose entries can be renamed. A
// read-only mount, a missing folder or missing rights all answer false.
bool isWritableFolder(const QString &folder);

// The folders of `folders` that cannot be written, in their order. Every
// folder is tested, not only the top-most ones: a read-only subfolder below a
// writable folder would otherwise only surface as a failed move.
QStringList foldersNeedingPermission(
    const QStringList &folders, const WritableTest &isWritable = isWritableFolder);

// ---- Duplicates -------------------------------------------------------------

// The key under which names are counted and looked up: full default
// lower-casing (root locale), then NFC, so canonically equivalent names
// share a key.
QString nameKey(const QString &name);
// The key of a new name compared with names on disk: "/" becomes ":" first.
QString diskNameKey(const QString &newName);

// Folder -> keys of the names already in it that are neither hidden nor the
// name of a shown item.
using NameSets = QHash<QString, QSet<QString>>;

// Lists the names of a folder's direct children (hidden entries left out), or
// nothing when the folder cannot be listed.
using FolderLister = std::function<std::optional<QStringList>(const QString &folder)>;

// The direct children of a folder through the shared folder listing.
std::optional<QStringList> listFolderChildren(const QString &folder);

struct ExistingNames {
    NameSets sets;
    // The folders whose listing failed, in list order. They get no entry in
    // `sets`; a map with a failure must not be cached.
    QStringList unlistedFolders;

    bool isComplete() const { return unlistedFolders.isEmpty(); }
};

// Lists every folder of `existingParentFolders(items)`.
ExistingNames collectExistingNames(
    const Snapshot &items, const FolderLister &list = listFolderChildren);

// One flag per item: its new name matches, ignoring case, a name of `sets`
// for its folder, or the new name of another shown item of the same folder.
// Items of folders without an entry are never marked, except those of
// `unlistedFolders`, whose items are still compared among themselves.
QList<bool> duplicateFlags(
    const Snapshot &items, const NameSets &sets, const QStringList &unlistedFolders = {});

// ---- Included items ---------------------------------------------------------

// Whether a path is a directory; nothing when that cannot be read.
using DirectoryTest = std::function<std::optional<bool>(const QString &path)>;

// stat(2), following a final link: a link to a folder with shown items below
// its path must not be renamed before them either.
std::optional<bool> readIsDirectory(const QString &path);

struct IncludedItems {
    qsizetype folder = -1; // position of the shown folder
    QList<qsizetype> included; // positions of the shown items below it, in list order
};

// Where a folder really is: its path with every link resolved, or the path
// itself when that cannot be read.
using RealPathOf = std::function<QString(const QString &path)>;
QString readRealPath(const QString &path);

// Real paths of many folders of one tree: each folder's parent is resolved
// once, so a folder costs one lstat(2) unless it is a link.
class RealPaths {
public:
    QString of(const QString &path);

private:
    QHash<QString, QString> m_known;
};

// For every shown folder whose directory flag reads true, the shown items
// strictly below it: below its path, or below its real place on disk (an
// item listed through a link to the folder or to one of its parents). The
// paths are sorted once so each folder's descendants form one contiguous
// range. Only items that hold other items, or that still carry an earlier
// result, are asked for their directory flag; for every other item the
// answer could not change what it holds.
QList<IncludedItems> includedItems(const Snapshot &items,
    const DirectoryTest &isDirectory = readIsDirectory, const RealPathOf &realPathOf = {});

// ---- Decision ---------------------------------------------------------------

using VolumeTest = std::function<bool(const QString &path)>;

// Whether an item stops a run, by the status rows in their order: a volume
// root, a missing item; an unchanged name stops nothing; then a new name that
// starts with ".", holds ":" or a tab, is empty, is marked as duplicate, or
// an item that holds other shown items.
bool hasProblem(const ItemModel &item, const VolumeTest &isVolume);

// The position of the first item with a problem, if any.
std::optional<qsizetype> firstProblem(const Snapshot &items, const VolumeTest &isVolume);

// A run is possible when the list is not empty, every folder can be written,
// no item has a problem and at least one name changes.
bool canRunRename(const Snapshot &items, bool permissionsMissing, const VolumeTest &isVolume);

// The volume test over the current mount table (one read per call).
bool canRunRename(const Snapshot &items, bool permissionsMissing);
// The same from what the items know (their volume-root fact read when they
// were built): no file-system read, for the decision on the GUI thread.
bool canRunRenameFromKnownFacts(const Snapshot &items, bool permissionsMissing);
// The same with no folder missing its permission, for the items as they will
// be once `duplicateFlags` (one per item) are their duplicate marks: a check
// on a worker decides with the marks it found, before they are written.
bool canRunRenameWithMarks(const Snapshot &items, const QList<bool> &duplicateFlags);

} // namespace ProblemChecks
