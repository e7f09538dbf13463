#pragma once
// What the items about to be renamed were on disk when the run's final check
// looked at them: for each item its entry (device, inode, type) at the path
// it had then, and for each folder the folder its path led to. The run moves
// an entry only while both are still so. The same look first compares the
// disk with what the user listed: the kind of each item's entry when it was
// added, and the folder each folder path led to when its first item was.

#include "platform/entryidentity.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

struct ItemModel;
struct MoveTarget;

struct RunIdentities {
    struct Entry {
        QString path; // the item's path when it was looked at
        EntryIdentity identity;
    };
    QHash<QUuid, Entry> items; // by item id
    QHash<QString, EntryIdentity> folders; // by the items' folder path

    bool isEmpty() const { return items.isEmpty() && folders.isEmpty(); }

    // Looks at every item whose new name differs from its name (the items a
    // run moves) and at their folders, now; any thread. An entry or folder
    // that cannot be looked at is left out (the run's own checks find it).
    // `addedFolders`: the folders as recorded when their first items were
    // added; `changes`, when given, gets one line per item whose entry is
    // no longer of the kind it was added as and per folder path that leads
    // to another folder now, naming the path and what it became (a file
    // replaced by another file is what its path names, and no change), and
    // one per entry marked immutable or append-only, whose name cannot
    // change; `firstChanged`, when given, the path the first of these lines
    // names, whichever kind it is.
    static RunIdentities record(const QList<ItemModel> &items,
        const QHash<QString, EntryIdentity> &addedFolders = {}, QStringList *changes = nullptr,
        QString *firstChanged = nullptr);

    // Writes what was recorded for `item` into its move target: the entry
    // only while the item still has the path it was recorded at.
    void apply(const ItemModel &item, MoveTarget &target) const;
};
