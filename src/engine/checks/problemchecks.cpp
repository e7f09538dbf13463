#include "engine/checks/problemchecks.h"

#include "platform/mountpoints.h"
#include "rules/parallelwork.h"
#include "rules/pathtext.h"
#include "rules/text.h"
#include "rules/textio/folderlisting.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace ProblemChecks {

namespace {

bool isRoot(QStringView path)
{
    return path.size() == 1 && path.front() == QLatin1Char('/');
}

// Runs `work(from, to)` over [0, count) in chunks. Case mapping and
// normalization cost far more than the rest of a check, and the text
// functions are thread-safe, so long lists are shared out among the cores;
// the caller still has every answer before it goes on.
template <typename Work> void inChunks(qsizetype count, const Work &work)
{
    // (The calling thread may itself be a pool task: the loop never waits
    // for work that has not started.)
    parallel::forEachChunk(count, 4096, work);
}

// The keys of all new names.
QList<QString> newNameKeys(const Snapshot &items)
{
    QList<QString> keys(items.size());
    inChunks(items.size(), [&items, &keys](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            keys[i] = nameKey(items.at(i).newName);
    });
    return keys;
}

// Whether each item's new name differs from its name (canonical equivalence).
QList<bool> changedNames(const Snapshot &items)
{
    QList<bool> changed(items.size());
    inChunks(items.size(), [&items, &changed](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            changed[i] = !text::canonicalEquals(items.at(i).newName, items.at(i).previousName);
    });
    return changed;
}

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

bool isInside(QStringView path, QStringView folder)
{
    if (isRoot(folder))
        return path.size() > 1 && path.front() == QLatin1Char('/');
    return path.size() > folder.size() + 1 && path.startsWith(folder)
        && path.at(folder.size()) == QLatin1Char('/');
}

QStringList existingParentFolders(const Snapshot &items)
{
    QStringList folders;
    QSet<QString> seen;
    const QString *last = nullptr;
    for (const ItemModel &item : items) {
        if (!item.isExists)
            continue;
        // Items of one folder usually stand together: skip the hash for them.
        if (last && *last == item.parentUrl)
            continue;
        last = &item.parentUrl;
        if (seen.contains(item.parentUrl))
            continue;
        seen.insert(item.parentUrl);
        folders.append(item.parentUrl);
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
            end = folder.lastIndexOf(QLatin1Char('/'), end - 1);
            if (end < 0)
                break;
            const QString ancestor = end == 0 ? QStringLiteral("/") : folder.left(end);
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
    return text::nfc(text::lowerFull(name));
}

QString diskNameKey(const QString &newName)
{
    if (!newName.contains(QLatin1Char('/')))
        return nameKey(newName);
    return nameKey(pathtext::toDiskName(newName));
}

std::optional<QStringList> listFolderChildren(const QString &folder)
{
    // Children only, unsorted; hidden entries are left out by the listing.
    QStringList paths;
    if (!collectFolderContents(folder, 1, false, paths, 1).ok())
        return std::nullopt;
    for (QString &path : paths)
        path = pathtext::lastComponent(path);
    return paths;
}

ExistingNames collectExistingNames(const Snapshot &items, const FolderLister &list)
{
    // The names of the shown items, by folder: they leave their folder's set.
    // (Views into the snapshot's paths, which outlive this call.)
    QHash<QStringView, QSet<QStringView>> shownNames;
    QSet<QStringView> *current = nullptr;
    const QString *currentFolder = nullptr;
    for (const ItemModel &item : items) {
        if (!currentFolder || *currentFolder != item.parentUrl) {
            currentFolder = &item.parentUrl;
            current = &shownNames[QStringView(item.parentUrl)];
        }
        current->insert(pathtext::lastComponentView(item.url));
    }

    ExistingNames result;
    for (const QString &folder : existingParentFolders(items)) {
        const std::optional<QStringList> children = list(folder);
        if (!children) {
            result.unlistedFolders.append(folder);
            continue;
        }
        const QSet<QStringView> shown = shownNames.value(QStringView(folder));
        QSet<QString> names;
        for (const QString &child : *children) {
            if (!shown.contains(child))
                names.insert(nameKey(child));
        }
        result.sets.insert(folder, names);
    }
    return result;
}

QList<bool> duplicateFlags(
    const Snapshot &items, const NameSets &sets, const QStringList &unlistedFolders)
{
    QList<bool> flags(items.size(), false);
    if (sets.isEmpty() && unlistedFolders.isEmpty())
        return flags;

    // Each new name is lower-cased once; the positions are grouped by folder.
    const QList<QString> keys = newNameKeys(items);
    QHash<QString, QList<qsizetype>> groups;
    QList<qsizetype> *group = nullptr;
    const QString *groupFolder = nullptr;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!groupFolder || *groupFolder != items.at(i).parentUrl) {
            groupFolder = &items.at(i).parentUrl;
            group = &groups[*groupFolder];
        }
        group->append(i);
    }

    const QSet<QString> unlisted(unlistedFolders.cbegin(), unlistedFolders.cend());
    struct Work {
        const QList<qsizetype> *positions;
        const QSet<QString> *set; // none for a folder that could not be listed
    };
    QList<Work> work;
    work.reserve(groups.size());
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        const auto set = sets.constFind(group.key());
        const bool hasSet = set != sets.constEnd();
        if (!hasSet && !unlisted.contains(group.key()))
            continue;
        work.append({ &group.value(), hasSet ? &set.value() : nullptr });
    }
    // Folders are independent and each writes only its own items' flags, so
    // they are shared out among the cores.
    bool *out = flags.data();
    const auto checkFolder = [&items, &keys, out](const Work &w) {
        QHash<QStringView, int> counts;
        counts.reserve(w.positions->size());
        for (qsizetype i : *w.positions)
            ++counts[QStringView(keys.at(i))];
        for (qsizetype i : *w.positions) {
            if (w.set && !w.set->isEmpty()) {
                const QString &newName = items.at(i).newName;
                const QString diskKey
                    = newName.contains(QLatin1Char('/')) ? diskNameKey(newName) : keys.at(i);
                if (w.set->contains(diskKey)) {
                    out[i] = true;
                    continue;
                }
            }
            out[i] = counts.value(QStringView(keys.at(i))) >= 2;
        }
    };
    if (work.size() < 2 || items.size() <= 4096)
        std::for_each(work.cbegin(), work.cend(), checkFolder);
    else
        parallel::forEachIndex(work.size(), [&](qsizetype i) { checkFolder(work.at(i)); });
    return flags;
}

std::optional<bool> readIsDirectory(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return S_ISDIR(st.st_mode);
}

QString readRealPath(const QString &path)
{
    char *resolved = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (!resolved)
        return path;
    const QString out = QFile::decodeName(resolved);
    std::free(resolved);
    return out;
}

QString RealPaths::of(const QString &path)
{
    if (path.isEmpty() || isRoot(path))
        return path;
    if (const auto it = m_known.constFind(path); it != m_known.cend())
        return *it;
    if (!path.contains(QLatin1Char('/')))
        return path;
    const QString inParent
        = pathtext::joined(of(pathtext::parent(path)), pathtext::lastComponentView(path));
    struct stat st;
    const bool isLink
        = ::lstat(QFile::encodeName(inParent).constData(), &st) == 0 && S_ISLNK(st.st_mode);
    const QString real = isLink ? readRealPath(inParent) : inParent;
    m_known.insert(path, real);
    return real;
}

namespace {

// Shown items by folder, sorted by components once, so the folders at or
// below a path form one contiguous range; with every folder that holds a
// shown item at some depth.
class FolderIndex {
public:
    void add(const QString &folder, qsizetype position)
    {
        if (m_lastFolder.isNull() || m_lastFolder != folder) {
            m_lastFolder = folder;
            m_last = &m_byFolder[folder];
        }
        m_last->append(position);
    }

    void finish()
    {
        m_folders.reserve(m_byFolder.size());
        for (auto it = m_byFolder.cbegin(); it != m_byFolder.cend(); ++it) {
            m_folders.append({ componentSortKey(it.key()), &it.value() });
            QString ancestor = it.key();
            while (!m_holders.contains(ancestor)) {
                m_holders.insert(ancestor);
                if (isRoot(ancestor))
                    break;
                if (!ancestor.contains(QLatin1Char('/')))
                    break;
                ancestor = pathtext::parent(ancestor);
            }
        }
        std::sort(m_folders.begin(), m_folders.end(),
            [](const Folder &a, const Folder &b) { return a.key < b.key; });
    }

    bool holds(const QString &path) const { return m_holders.contains(path); }

    // The positions of the items in `path` and every folder below it.
    void appendBelow(const QString &path, QList<qsizetype> &out) const
    {
        // U+0000 stands for "/", so the folders below all sort before
        // key + U+0001.
        const QString key = componentSortKey(path);
        const auto first = lowerBound(key);
        const auto last = lowerBound(isRoot(path) ? QString(QChar(1)) : key + QChar(1));
        for (auto f = first; f != last; ++f)
            out.append(*f->positions);
    }

private:
    struct Folder {
        QString key;
        const QList<qsizetype> *positions;
    };
    QList<Folder>::const_iterator lowerBound(const QString &key) const
    {
        return std::lower_bound(m_folders.cbegin(), m_folders.cend(), key,
            [](const Folder &f, const QString &k) { return f.key < k; });
    }

    QHash<QString, QList<qsizetype>> m_byFolder;
    QString m_lastFolder;
    QList<qsizetype> *m_last = nullptr;
    QList<Folder> m_folders;
    QSet<QString> m_holders;
};

} // namespace

QList<IncludedItems> includedItems(
    const Snapshot &items, const DirectoryTest &isDirectory, const RealPathOf &realPathOf)
{
    FolderIndex byText;
    for (qsizetype i = 0; i < items.size(); ++i)
        byText.add(items.at(i).parentUrl, i);
    byText.finish();

    // Where the folders really are: a folder listed by one path holds the
    // items listed through a link to it (or to a parent) as well. Only when
    // some folder's path reads otherwise than its real place is there more
    // to find.
    QHash<QString, QString> realFolder;
    RealPaths realPaths;
    bool linked = false;
    const QString *lastFolder = nullptr;
    // Only a listed folder can hold anything by its real place (a link item
    // holds by its path only); the run's own check looks at the disk again.
    const bool anyFolder = std::any_of(
        items.cbegin(), items.cend(), [](const ItemModel &item) { return item.isFolder(); });
    for (const ItemModel &item : items) {
        if (!anyFolder)
            break;
        if (lastFolder && *lastFolder == item.parentUrl)
            continue;
        lastFolder = &item.parentUrl;
        if (realFolder.contains(item.parentUrl))
            continue;
        const QString real = realPathOf ? realPathOf(item.parentUrl) : realPaths.of(item.parentUrl);
        linked = linked || real != item.parentUrl;
        realFolder.insert(item.parentUrl, real);
    }
    FolderIndex byPlace;
    if (linked) {
        for (qsizetype i = 0; i < items.size(); ++i)
            byPlace.add(realFolder.value(items.at(i).parentUrl), i);
        byPlace.finish();
    }
    // An item's real place is its folder's real place and its own name (a
    // link item is then its own path, which no real folder is).
    const auto realPlace = [&](const ItemModel &item) {
        const QString &folder = realFolder.value(item.parentUrl);
        if (!item.url.contains(QLatin1Char('/')) || item.url == item.parentUrl)
            return folder;
        return pathtext::joined(folder, pathtext::lastComponentView(item.url));
    };

    QList<IncludedItems> result;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const ItemModel &item = items.at(i);
        const bool holdsByText = byText.holds(item.url);
        const QString place = linked ? realPlace(item) : QString();
        const bool holdsByPlace = linked && byPlace.holds(place);
        // Anything else could only answer "no folder" or an empty list again.
        if (!holdsByText && !holdsByPlace && item.includedItems.isEmpty())
            continue;
        if (isDirectory(item.url) != std::optional<bool>(true))
            continue;
        IncludedItems entry;
        entry.folder = i;
        QList<qsizetype> below;
        if (holdsByText)
            byText.appendBelow(item.url, below);
        if (holdsByPlace)
            byPlace.appendBelow(place, below);
        std::sort(below.begin(), below.end());
        below.erase(std::unique(below.begin(), below.end()), below.end());
        for (qsizetype t : std::as_const(below)) {
            // Only "/" can be listed in its own folder; it never holds itself.
            if (t != i && items.at(t).url != item.url)
                entry.included.append(t);
        }
        result.append(entry);
    }
    return result;
}

namespace {

// The rows after "unchanged", for an item whose name changes, with its
// duplicate mark given apart (the one it holds, or one not written yet).
bool hasNamingProblem(const ItemModel &item, bool isDuplicate)
{
    const QString &name = item.newName;
    return name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char(':'))
        || name.contains(QLatin1Char('\t')) || name.isEmpty() || isDuplicate
        || !item.includedItems.isEmpty();
}

bool hasNamingProblem(const ItemModel &item)
{
    return hasNamingProblem(item, item.isDuplicateAfterChange);
}

} // namespace

bool hasProblem(const ItemModel &item, const VolumeTest &isVolume)
{
    if (isVolume(item.url) || !item.isExists)
        return true;
    return !text::canonicalEquals(item.newName, item.previousName) && hasNamingProblem(item);
}

std::optional<qsizetype> firstProblem(const Snapshot &items, const VolumeTest &isVolume)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (hasProblem(items.at(i), isVolume))
            return i;
    }
    return std::nullopt;
}

namespace {

// `isDuplicate(i)` is the duplicate mark of item i.
template <typename IsVolume, typename IsDuplicate>
bool canRunRenameWith(const Snapshot &items, bool permissionsMissing, const IsVolume &isVolume,
    const IsDuplicate &isDuplicate)
{
    if (items.isEmpty() || permissionsMissing)
        return false;
    const QList<bool> changed = changedNames(items);
    bool anyChange = false;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const ItemModel &item = items.at(i);
        if (isVolume(item) || !item.isExists)
            return false;
        if (!changed.at(i))
            continue;
        if (hasNamingProblem(item, isDuplicate(i)))
            return false;
        anyChange = true;
    }
    return anyChange;
}

template <typename IsVolume>
bool canRunRenameWith(const Snapshot &items, bool permissionsMissing, const IsVolume &isVolume)
{
    return canRunRenameWith(items, permissionsMissing, isVolume,
        [&items](qsizetype i) { return items.at(i).isDuplicateAfterChange; });
}

bool isKnownVolumeRoot(const ItemModel &item)
{
    return item.isVolumeRoot;
}

} // namespace

bool canRunRename(const Snapshot &items, bool permissionsMissing, const VolumeTest &isVolume)
{
    return canRunRenameWith(items, permissionsMissing,
        [&isVolume](const ItemModel &item) { return isVolume(item.url); });
}

bool canRunRename(const Snapshot &items, bool permissionsMissing)
{
    MountPoints mounts = MountPoints::current();
    return canRunRename(items, permissionsMissing,
        [&mounts](const QString &path) { return mounts.isMountRoot(path); });
}

bool canRunRenameFromKnownFacts(const Snapshot &items, bool permissionsMissing)
{
    return canRunRenameWith(items, permissionsMissing, isKnownVolumeRoot);
}

bool canRunRenameWithMarks(const Snapshot &items, const QList<bool> &duplicateFlags)
{
    if (duplicateFlags.size() != items.size())
        return canRunRenameFromKnownFacts(items, false);
    return canRunRenameWith(items, false, isKnownVolumeRoot,
        [&duplicateFlags](qsizetype i) { return duplicateFlags.at(i); });
}

} // namespace ProblemChecks
