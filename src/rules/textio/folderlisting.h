#pragma once
// The recursive folder listing behind adding folders and the check for
// folders whose contents are listed. It walks depth-first (every folder
// before its own contents), leaves out hidden entries (names that begin with
// a dot) and never follows a symbolic link: a link is listed as an entry of
// its own and never entered, so no walk can loop. Thread-safe.

#include <QList>
#include <QString>
#include <QStringList>

#include <compare>
#include <optional>

struct FolderListingError {
    QString path; // the folder that could not be listed
    int systemError = 0; // errno
    QString message() const;
};

struct FolderListingOutcome {
    // The folder itself could not be listed: nothing was added.
    std::optional<FolderListingError> error;
    // Subfolders that could not be listed. They stay in the list as entries;
    // their contents are missing, and the walk went on past them.
    QList<FolderListingError> skippedFolders;
    // Entries whose names are not valid UTF-8: left out, with everything in
    // them, since such a name cannot be shown or renamed without loss.
    qsizetype skippedUndecodableNames = 0;

    bool ok() const { return !error.has_value(); }
    // No error and nothing skipped for being unreadable.
    bool isComplete() const { return ok() && skippedFolders.isEmpty(); }
};

// Appends the entries below `folder` to `into` as cleaned absolute paths.
// `depth` is the level of the folder's children (callers pass 1); `maxDepth`
// limits the levels: 0 lists every level, n >= 1 lists n levels below the
// folder, a negative number the children only. With `isSorted` each folder's
// entries come in file-browser order (compareByFileName), names that compare
// the same keeping the order the file system listed them in.
FolderListingOutcome collectFolderContents(
    const QString &folder, int depth, bool isSorted, QStringList &into, int maxDepth);

// File-browser order of two paths by their last components, the order the
// listing sorts in: lower-cased, then by the sort keys of the current
// locale's collation, case- and width-insensitive, runs of digits by their
// numeric value ("file2" before "file10"); a strict weak ordering in every
// locale. True when the comparison of `a` with `b` gives `order`.
bool compareByFileName(const QString &a, const QString &b, std::weak_ordering order);
