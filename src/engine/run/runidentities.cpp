#include "engine/run/runidentities.h"

#include "engine/items/itemmodel.h"
#include "engine/run/movetarget.h"
#include "rules/text.h"

#include <QFile>

#include <sys/stat.h>

RunIdentities RunIdentities::record(const QList<ItemModel> &items)
{
    RunIdentities out;
    const QString *previousFolder = nullptr;
    for (const ItemModel &item : items) {
        if (text::canonicalEquals(item.newName, item.previousName))
            continue;
        struct stat st;
        if (::lstat(QFile::encodeName(item.url).constData(), &st) == 0)
            out.items.insert(item.id, { item.url, EntryIdentity::of(st) });
        // Items of one folder mostly come together.
        if (previousFolder && *previousFolder == item.parentUrl)
            continue;
        previousFolder = &item.parentUrl;
        if (out.folders.contains(item.parentUrl))
            continue;
        // The folder as opening its path finds it (links followed).
        if (::stat(QFile::encodeName(item.parentUrl).constData(), &st) == 0 && S_ISDIR(st.st_mode))
            out.folders.insert(item.parentUrl, EntryIdentity::of(st));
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
