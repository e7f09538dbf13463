/*
 * Records what each item whose new name differs is on disk now, and what opening each of their
 * folders' paths finds, so a run can later move an entry only while it and its folder still match.
 * record walks the items once, filling both tables and, when given a list, adding a user line for
 * each mismatch it sees; apply then copies the recorded identities into one item's MoveTarget.
 */
#include "engine/run/runidentities.h"

#include "engine/items/itemmodel.h"
#include "engine/run/movetarget.h"
#include "rules/text.h"
#include "rules/uitext.h"

#include <sys/stat.h>

RunIdentities RunIdentities::record(const QList<ItemModel> &items,
    const QHash<QString, EntryIdentity> &addedFolders, QStringList *changes, QString *firstChanged)
{
    RunIdentities out;
    // Only the first line appended sets firstChanged, so it names the path of the first finding;
    // this is called only where changes was checked to be non-null.
    const auto changed = [changes, firstChanged](const QString &path, const QString &line) {
        if (changes->isEmpty() && firstChanged)
            *firstChanged = path;
        changes->append(line);
    };
    // Points into the items list, which outlives the loop; an item whose folder matches the one
    // before skips the folder steps.
    const QString *previousFolder = nullptr;
    for (const ItemModel &item : items) {
        if (text::canonicalEquals(item.newName, item.previousName))
            continue;
        EntryIdentity now;
        if (EntryIdentity::lookAt(item.url, false, &now) == 0) {
            out.items.insert(item.id, { item.url, now });
            // An entryType of 0 skips the type comparison.
            if (changes && item.entryType != 0 && now.type != item.entryType)
                changed(item.url,
                    UiText::format(UiText::tr("“%@”は追加したときは%@でしたが、現在は%@です"),
                        item.url, EntryIdentity::typeName(item.entryType),
                        EntryIdentity::typeName(now.type)));
            // No name of an entry so marked can change: the run would stop
            // at it and undo everything before.
            else if (changes && now.marks)
                changed(item.url,
                    UiText::format(
                        UiText::tr("“%@”は%@。名前を変更できないため、何も移動していません"),
                        item.url, EntryIdentity::markText(now.marks)));
        }
        // Items of one folder mostly come together.
        if (previousFolder && *previousFolder == item.parentUrl)
            continue;
        previousFolder = &item.parentUrl;
        if (out.folders.contains(item.parentUrl))
            continue;
        // The folder as opening its path finds it (links followed).
        EntryIdentity folder;
        // Only a directory is recorded; a failed look leaves folder unknown, so no line is written
        // for it below.
        if (EntryIdentity::lookAt(item.parentUrl, true, &folder) == 0 && folder.type == S_IFDIR)
            out.folders.insert(item.parentUrl, folder);
        const auto added = addedFolders.constFind(item.parentUrl);
        if (changes && added != addedFolders.cend() && *added != folder) {
            // (A path that leads nowhere now fails the existence check.)
            if (!folder.isKnown())
                continue;
            EntryIdentity link;
            // A second look without following links tells whether the path itself is now a
            // symlink, choosing the wording.
            const bool isLink
                = EntryIdentity::lookAt(item.parentUrl, false, &link) == 0 && link.type == S_IFLNK;
            changed(item.parentUrl,
                UiText::format(
                    UiText::tr("“%@”は、項目を追加したフォルダを指さなくなっています：%@"),
                    item.parentUrl,
                    isLink ? UiText::format(UiText::tr("現在は%@へのシンボリックリンクです"),
                        EntryIdentity::foundInstead(*added, folder))
                           : EntryIdentity::change(*added, folder)));
        }
    }
    return out;
}

void RunIdentities::apply(const ItemModel &item, MoveTarget &target) const
{
    // The entry identity is given only if the item's url still equals the recorded path.
    if (const auto it = items.constFind(item.id); it != items.constEnd() && it->path == item.url)
        target.entry = it->identity;
    if (const auto it = folders.constFind(item.parentUrl); it != folders.constEnd())
        target.folderIdentity = *it;
}
