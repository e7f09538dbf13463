#pragma once
// Moves an entry to another name in the same folder without ever replacing
// what is already there. Both names are resolved against one descriptor of
// the folder, so the move is immune to changes of the folder's path while a
// run lasts and to path-length limits.

#include "platform/uniquefd.h"

#include <QByteArray>
#include <QString>

// The result of one move: 0 or the errno value, with a description fit for
// the user and the standard output.
struct SafeMoveResult {
    int error = 0;
    QString message;
    // A failed move by link that left the file with a second name it could
    // not take back: the path of that name (also in the message).
    QString leftover;

    bool ok() const { return error == 0; }
    bool operator==(const SafeMoveResult &) const = default;
};

class SafeMove {
public:
    // How a move was made: the atomic no-replace rename, or, on a file system
    // that refuses that flag, a hard link followed by removing the old name.
    enum class Method { noReplaceRename, linkThenUnlink };

    // Opens the folder (O_PATH). `isValid()` tells whether that worked.
    explicit SafeMove(const QString &folder);
    SafeMove(SafeMove &&other) noexcept = default;
    SafeMove &operator=(SafeMove &&other) noexcept = default;

    bool isValid() const { return m_fd.isValid(); }
    // The errno value of opening the folder, 0 when it is open.
    int openError() const { return m_openError; }
    QString folder() const { return m_folder; }
    // The folder's descriptor (O_PATH), usable as the dirfd of *at() calls.
    int fd() const { return m_fd.get(); }

    // Moves `oldName` to `newName` inside the folder. Both are single names
    // (no "/", not empty, not "." or ".."). Fails with EEXIST when `newName`
    // is taken, including a move of a name onto itself.
    SafeMoveResult move(const QString &oldName, const QString &newName) const;
    SafeMoveResult moveBytes(const QByteArray &oldName, const QByteArray &newName) const;

    // The fallback path on its own, so it can be exercised where the file
    // system supports the flag. Only regular files are moved this way.
    SafeMoveResult moveByLink(const QByteArray &oldName, const QByteArray &newName) const;

    // The method the last successful move of this object used.
    Method lastMethod() const { return m_lastMethod; }

    // One-off move without keeping the folder open.
    static SafeMoveResult move(
        const QString &folder, const QString &oldName, const QString &newName);

    // Whether `name` is usable as a single entry name on disk (see move()).
    static bool isSingleName(const QByteArray &name);

    // Stand-ins for renameat2(2) and unlinkat(2), so tests can make a file
    // system refuse the flag or a name resist removal; nulls restore the
    // real calls. Not for use while moves run on other threads.
    using RenameCall = int (*)(
        int olddirfd, const char *oldName, int newdirfd, const char *newName, unsigned int flags);
    using UnlinkCall = int (*)(int dirfd, const char *name, int flags);
    static void setCallsForTesting(RenameCall rename, UnlinkCall unlink);

private:
    SafeMoveResult failure(int error, const QByteArray &oldName, const QByteArray &newName) const;

    QString m_folder;
    UniqueFd m_fd;
    int m_openError = 0;
    mutable Method m_lastMethod = Method::noReplaceRename;
};
