/*
 * Decides whether a snapshot of listed items may be renamed and marks what blocks it: mount roots,
 * missing items, bad new names, names clashing in a folder and folders that hold other listed
 * items. Disk access goes through small helpers or tests passed in by the caller, so the pure
 * parts take any input. collectExistingNames lists each parent folder once and gives
 * duplicateFlags the names found on disk. includedItems sorts the paths once, so the items below a
 * folder form one contiguous range. hasProblem, firstProblem and canRunRename combine the marks
 * already on the items into one answer.
 */
#include "engine/problemchecks.h"

#include "platform/mountpoints.h"
#include "rules/text.h"

#include <QFile>

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ProblemChecks {

namespace {

// Only the exact one-character "/" counts; "//" does not.
bool isRoot(QStringView path) { return path.size() == 1 && path.front() == QLatin1Char('/'); }

// The sort key of a path: "/" becomes U+0000, which sorts before every
// character a path can hold, so the paths below a folder follow the folder
// directly and form one contiguous range ("/a/b", "/a/b/c", "/a/b-c").
QString componentSortKey(const QString &path)
{
    QString key = path;
    key.replace(QLatin1Char('/'), QChar(0));
    return key;
}

} // namespace

// Strictly inside: a folder is not inside itself, and the prefix must end at a slash, so "/a/b/c"
// is inside "/a/b" but "/a/bc" is not. For the root, any path longer than "/" that starts with a
// slash is inside.
bool isInside(QStringView path, QStringView folder)
{
    if (isRoot(folder))
        return path.size() > 1 && path.front() == QLatin1Char('/');
    return path.size() > folder.size() + 1 && path.startsWith(folder)
        && path.at(folder.size()) == QLatin1Char('/');
}

// Distinct parents of the existing items, in first-seen order; missing items add no folder.
QStringList existingParentFolders(const Snapshot &items)
{
    QStringList folders;
    QSet<QString> seen;
    const QString *last = nullptr;
    for (const Entry &item : items) {
        if (!item.isExists)
            continue;
        // Items of one folder usually stand together: skip the hash for them.
        if (last && *last == item.parentPath)
            continue;
        // The pointer refers into the snapshot, which outlives the loop; it catches only
        // consecutive repeats, and the set catches the rest.
        last = &item.parentPath;
        if (seen.contains(item.parentPath))
            continue;
        seen.insert(item.parentPath);
        folders.append(item.parentPath);
    }
    return folders;
}

QStringList topMostFolders(const QStringList &folders)
{
    const QSet<QString> listed(folders.cbegin(), folders.cend());
    QStringList kept;
    for (const QString &folder : folders) {
        bool contained = false;
        // Walk up the folder's ancestors; any listed one contains it.
        qsizetype end = folder.size();
        while (!contained && end > 0) {
            // Each pass cuts the path at the previous slash: for "/a/b/c" the ancestors tried are
            // "/a/b", "/a", then "/" at index 0, where the walk stops.
            end = folder.lastIndexOf(QLatin1Char('/'), end - 1);
            if (end < 0)
                break;
            const QString ancestor = end == 0 ? QStringLiteral("/") : folder.left(end);
            // Only proper ancestors count, so "/" never contains itself, and a folder listed twice
            // is kept twice.
            if (ancestor != folder && listed.contains(ancestor))
                contained = true;
            if (end == 0)
                break;
        }
        if (!contained)
            kept.append(folder);
    }
    return kept;
}

bool isWritableFolder(const QString &folder)
{
    // Creating or renaming entries in a folder needs both write and search permission on it;
    // access() tests them for the real user and group IDs.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

QStringList foldersNeedingPermission(const QStringList &folders, const WritableTest &isWritable)
{
    QStringList denied;
    for (const QString &folder : folders) {
        if (!isWritable(folder))
            denied.append(folder);
    }
    return denied;
}

QString nameKey(const QString &name)
{
    // ASCII lower-cases the same under every mapping and is already NFC.
    if (text::isAscii(name))
        return name.toLower();
    // Other names are lower-cased by text::lowerFull and then brought to NFC, so a precomposed
    // letter and its decomposed form give one key.
    return text::nfc(text::lowerFull(name));
}

QString diskNameKey(const QString &newName)
{
    // The key is taken with each '/' turned into ':', the form that is compared with names read
    // from the folder; "a/b" and "A:B" give one key.
    if (!newName.contains(QLatin1Char('/')))
        return nameKey(newName);
    QString onDisk = newName;
    onDisk.replace(QLatin1Char('/'), QLatin1Char(':'));
    return nameKey(onDisk);
}

std::optional<QStringList> listFolderChildren(const QString &folder)
{
    const QByteArray native = QFile::encodeName(folder);
    // A folder that cannot be opened gives no value, and collectExistingNames then records it as
    // unlisted.
    DIR *dir = ::opendir(native.constData());
    if (!dir)
        return std::nullopt;
    QStringList children;
    const QString prefix = isRoot(folder) ? folder : folder + QLatin1Char('/');
    while (const dirent *entry = ::readdir(dir)) {
        // Hidden entries (and "." and "..") are not names a user sees.
        if (entry->d_name[0] == '.')
            continue;
        // Children are full paths with no doubled slash after the root, so they can be matched
        // against item paths.
        children.append(prefix + QFile::decodeName(entry->d_name));
    }
    ::closedir(dir);
    return children;
}

ExistingNames collectExistingNames(const Snapshot &items, const FolderLister &list)
{
    ExistingNames result;
    QSet<QString> shownPaths;
    shownPaths.reserve(items.size());
    // Every listed path, existing or not, is left out of the name sets, so an item never clashes
    // with its own entry on disk.
    for (const Entry &item : items)
        shownPaths.insert(item.path);

    for (const QString &folder : existingParentFolders(items)) {
        const std::optional<QStringList> children = list(folder);
        // For an unreadable folder there is no set, but duplicateFlags still compares the new
        // names of its items with each other.
        if (!children) {
            result.unlistedFolders.append(folder);
            continue;
        }
        QSet<QString> names;
        for (const QString &child : *children) {
            if (shownPaths.contains(child))
                continue;
            names.insert(nameKey(child.mid(child.lastIndexOf(QLatin1Char('/')) + 1)));
        }
        result.sets.insert(folder, names);
    }
    return result;
}

QList<bool> duplicateFlags(const Snapshot &items, const NameSets &sets,
                           const QStringList &unlistedFolders)
{
    // One flag per item; all stay false when there is no folder to check.
    QList<bool> flags(items.size(), false);
    if (sets.isEmpty() && unlistedFolders.isEmpty())
        return flags;

    // Each new name is lower-cased once; the positions are grouped by folder.
    QList<QString> keys(items.size());
    QHash<QString, QList<qsizetype>> groups;
    for (qsizetype i = 0; i < items.size(); ++i) {
        keys[i] = nameKey(items.at(i).newName);
        groups[items.at(i).parentPath].append(i);
    }

    const QSet<QString> unlisted(unlistedFolders.cbegin(), unlistedFolders.cend());
    QHash<QString, int> counts;
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        const auto set = sets.constFind(group.key());
        const bool hasSet = set != sets.constEnd();
        // A parent that was neither listed nor unlisted, such as one holding only missing items,
        // is skipped, and its items stay unflagged.
        if (!hasSet && !unlisted.contains(group.key()))
            continue;
        counts.clear();
        for (qsizetype i : group.value())
            ++counts[keys.at(i)];
        for (qsizetype i : group.value()) {
            // A name is checked against the disk first; failing that, it is flagged when two or
            // more items in the folder share its key, so "A.txt" and "a.txt" in one folder are
            // both flagged.
            if (hasSet && !set->isEmpty()) {
                const QString &newName = items.at(i).newName;
                const QString diskKey = newName.contains(QLatin1Char('/'))
                    ? diskNameKey(newName)
                    : keys.at(i);
                if (set->contains(diskKey)) {
                    flags[i] = true;
                    continue;
                }
            }
            flags[i] = counts.value(keys.at(i)) >= 2;
        }
    }
    return flags;
}

std::optional<bool> readIsDirectory(const QString &path)
{
    // stat follows symbolic links, so a link to a folder counts as a folder; a failed stat gives
    // no value.
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return S_ISDIR(st.st_mode);
}

QList<IncludedItems> includedItems(const Snapshot &items, const DirectoryTest &isDirectory)
{
    const qsizetype n = items.size();
    QList<QString> keys(n);
    for (qsizetype i = 0; i < n; ++i)
        keys[i] = componentSortKey(items.at(i).path);
    QList<qsizetype> order(n);
    for (qsizetype i = 0; i < n; ++i)
        order[i] = i;
    // Ties on equal keys break by list position, so the order is fixed and a path listed twice
    // keeps its list order.
    std::sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        const int c = keys.at(a).compare(keys.at(b));
        return c != 0 ? c < 0 : a < b;
    });

    const auto keyAt = [&](qsizetype s) -> const QString & { return keys.at(order.at(s)); };
    // Binary search for the first sorted position whose key is not less than `key`.
    const auto lowerBound = [&](const QString &key) {
        qsizetype lo = 0, hi = n;
        while (lo < hi) {
            const qsizetype mid = lo + (hi - lo) / 2;
            if (keyAt(mid) < key)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };

    QList<IncludedItems> result;
    qsizetype runEnd = 0;
    for (qsizetype s = 0; s < n; s = runEnd) {
        // Items listed twice under one path share a run; each is answered alike.
        runEnd = s + 1;
        while (runEnd < n && keyAt(runEnd) == keyAt(s))
            ++runEnd;
        const QString &key = keyAt(s);
        const bool root = isRoot(items.at(order.at(s)).path);
        // Keys of the items below a folder start with the folder's key plus U+0000; the root's key
        // is already U+0000. That prefix sorts right after the key itself, so the first key after
        // the run tells whether any items lie below.
        const QString prefix = root ? key : key + QChar(0);
        const bool holdsItems = runEnd < n && keyAt(runEnd).startsWith(prefix);

        for (qsizetype r = s; r < runEnd; ++r) {
            const qsizetype position = order.at(r);
            if (!holdsItems && !items.at(position).hasIncludedItems)
                continue;
            // An item is examined when listed items lie below it or it is already marked; it is
            // kept only when isDirectory answers true, and a failed look-up counts as not a
            // folder.
            if (isDirectory(items.at(position).path) != std::optional<bool>(true))
                continue;
            IncludedItems entry;
            entry.folder = position;
            if (holdsItems) {
                const qsizetype end = lowerBound(root ? QString(QChar(1)) : key + QChar(1));
                entry.included.reserve(end - runEnd);
                for (qsizetype t = runEnd; t < end; ++t)
                    entry.included.append(order.at(t));
                // The included positions come back in list order, not path order.
                std::sort(entry.included.begin(), entry.included.end());
            }
            result.append(entry);
        }
    }
    // Entries are ordered by the folder's position in the list.
    std::sort(result.begin(), result.end(),
              [](const IncludedItems &a, const IncludedItems &b) { return a.folder < b.folder; });
    return result;
}

bool hasProblem(const Entry &item, const VolumeTest &isVolume)
{
    // A mount root or a missing item is a problem whatever its name; otherwise an unchanged name,
    // by canonical equivalence, never is, so the duplicate and included marks only matter for
    // items being renamed.
    if (isVolume(item.path))
        return true;
    if (!item.isExists)
        return true;
    const QString &name = item.newName;
    if (text::canonicalEquals(name, item.previousName))
        return false;
    return name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char(':'))
        || name.contains(QLatin1Char('\t')) || name.isEmpty() || item.isDuplicateAfterChange
        || item.hasIncludedItems;
}

// Position of the first item with a problem, in list order; no value when every item passes or the
// list is empty.
std::optional<qsizetype> firstProblem(const Snapshot &items, const VolumeTest &isVolume)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (hasProblem(items.at(i), isVolume))
            return i;
    }
    return std::nullopt;
}

bool canRunRename(const Snapshot &items, bool permissionsMissing, const VolumeTest &isVolume)
{
    // An empty list or missing permissions block at once; otherwise every item must pass and at
    // least one name must differ from its previous name.
    if (items.isEmpty() || permissionsMissing)
        return false;
    bool anyChange = false;
    for (const Entry &item : items) {
        if (hasProblem(item, isVolume))
            return false;
        anyChange = anyChange || !text::canonicalEquals(item.newName, item.previousName);
    }
    return anyChange;
}

bool canRunRename(const Snapshot &items, bool permissionsMissing)
{
    // The mount points are taken once, and every item's path is tested against that one value.
    MountPoints mounts = MountPoints::current();
    return canRunRename(items, permissionsMissing,
                        [&mounts](const QString &path) { return mounts.isMountRoot(path); });
}

} // namespace ProblemChecks
