#pragma once
// One entry of a rename run, as the file system sees it: the folder and the
// three names the entry carries on disk (display "/" already written as ":"),
// and what the entry and the folder were when they were listed.

#include "platform/entryidentity.h"

#include <QString>

struct MoveTarget {
    QString folder; // absolute path of the containing folder
    QString oldName; // the current name
    QString tempName; // the name held between the two passes
    QString newName; // the final name
    qsizetype index = -1; // the caller's position of the item this stands for
    // What the entry and its folder were when the list was last checked; a
    // run moves the entry only while both still are. An entry with none
    // recorded is not moved; an unknown folder is compared by its entries.
    EntryIdentity entry {};
    EntryIdentity folderIdentity {};

    QString oldPath() const { return pathOf(oldName); }
    QString tempPath() const { return pathOf(tempName); }
    QString newPath() const { return pathOf(newName); }

    QString pathOf(const QString &name) const
    {
        return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
    }

    bool operator==(const MoveTarget &) const = default;
};
