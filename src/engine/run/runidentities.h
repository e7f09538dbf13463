#pragma once
// What the items about to be renamed were on disk when the run's final check
// looked at them: for each item its entry (device, inode, type) at the path
// it had then, and for each folder the folder its path led to. The run moves
// an entry only while both are still so.

#include "platform/safemove.h"

#include <QHash>
#include <QList>
#include <QString>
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
    static RunIdentities record(const QList<ItemModel> &items);

    // Writes what was recorded for `item` into its move target: the entry
    // only while the item still has the path it was recorded at.
    void apply(const ItemModel &item, MoveTarget &target) const;
};
