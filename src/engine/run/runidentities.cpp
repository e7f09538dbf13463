#include "engine/run/runidentities.h"

#include "engine/items/itemmodel.h"
#include "engine/run/movetarget.h"
#include "rules/text.h"

#include <QFile>

#include <sys/stat.h>

namespace {

QString quoted(const QString &s)
{
    return QStringLiteral("“%1”").arg(s);
}

} // namespace

RunIdentities RunIdentities::record(const QList<ItemModel> &items,
    const QHash<QString, EntryIdentity> &addedFolders, QStringList *changes)
{
    RunIdentities out;
    const QString *previousFolder = nullptr;
    for (const ItemModel &item : items) {
        if (text::canonicalEquals(item.newName, item.previousName))
            continue;
        struct stat st;
        if (::lstat(QFile::encodeName(item.url).constData(), &st) == 0) {
            const EntryIdentity now = EntryIdentity::of(st);
            out.items.insert(item.id, { item.url, now });
            if (changes && item.entryType != 0 && now.type != item.entryType)
                changes->append(QStringLiteral("%1 was %2 when it was added and is now %3")
                                    .arg(quoted(item.url), EntryIdentity::typeName(item.entryType),
                                        EntryIdentity::typeName(now.type)));
        }
        // Items of one folder mostly come together.
        if (previousFolder && *previousFolder == item.parentUrl)
            continue;
        previousFolder = &item.parentUrl;
        if (out.folders.contains(item.parentUrl))
            continue;
        // The folder as opening its path finds it (links followed).
        EntryIdentity folder;
        if (::stat(QFile::encodeName(item.parentUrl).constData(), &st) == 0) {
            folder = EntryIdentity::of(st);
            if (S_ISDIR(st.st_mode))
                out.folders.insert(item.parentUrl, folder);
        }
        const auto added = addedFolders.constFind(item.parentUrl);
        if (changes && added != addedFolders.cend() && *added != folder) {
            // (A path that leads nowhere now fails the existence check.)
            if (!folder.isKnown())
                continue;
            struct stat link;
            const bool isLink = ::lstat(QFile::encodeName(item.parentUrl).constData(), &link) == 0
                && S_ISLNK(link.st_mode);
            changes->append(
                QStringLiteral("%1 no longer leads to the folder whose items were added: %2")
                    .arg(quoted(item.parentUrl),
                        isLink ? QStringLiteral("it is now a symbolic link to %1")
                                     .arg(EntryIdentity::foundInstead(*added, folder))
                               : EntryIdentity::change(*added, folder)));
        }
    }
    return out;
}

void RunIdentities::apply(const ItemModel &item, MoveTarget &target) const
{
    if (const auto it = items.constFind(item.id); it != items.constEnd() && it->path == item.url)
        target.entry = it->identity;
    if (const auto it = folders.constFind(item.parentUrl); it != folders.constEnd())
        target.folderIdentity = *it;
}
