#pragma once
// Moves an entry to another name in the same folder without ever replacing
// what is already there. Both names are resolved against one descriptor of
// the folder, so the move is immune to changes of the folder's path while a
// run lasts and to path-length limits.

#include "platform/entryidentity.h"
#include "platform/uniquefd.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The result of one move: 0 or the errno value, with a description fit for
// the user and the standard output.
struct SafeMoveResult {
    int error = 0;
    QString message;
    // A move by link that left the file with a second name it could not
    // take away: the path of that name (the message or a note says so).
    QString leftover;
    // `leftover` is a name in the move's own folder (see closeAside()).
    bool leftoverAside = false;
    // Lines for the report beyond the message, each naming where an entry
    // the move met now is: an entry that was under a name the move took
    // away and is not the one expected, or a second name a file was left
    // with. Set on success too.
    QStringList notes;
    // The entry was not the one expected (moveIdentified), before or after
    // the move. Nothing that failed the check is moved again: where the
    // expected entry is now is for the caller to find out (it may be under
    // either name, or elsewhere).
    bool changed = false;
    // With `changed`: the expected entry is under the new name now (what
    // the new name holds failed the check that followed the move, or the
    // old name held another entry when it was taken away).
    bool moved = false;
    // With `changed`: the move made the new name (a link) and left it,
    // whatever entry it holds now; the message says what it holds.
    bool madeName = false;
    // The file system gives the entry no way to move here that never
    // replaces: it refuses the no-replace rename and the entry is a folder
    // (which cannot be linked), or a file or link it refused a second name;
    // or it renames no such entry here at all (EXDEV). Nothing was moved.
    bool refused = false;
    // With `refused`: the file system gives no file a second name here, as
    // opposed to refusing one to this file (a link not permitted to this
    // user, or for a cause the mount may not show, as a mark beneath it).
    bool noSecondNames = false;

    bool ok() const { return error == 0; }
    bool operator==(const SafeMoveResult &) const = default;
};

class SafeMove {
public:
    // How a move was made: the atomic no-replace rename, or, on a file system
    // that refuses that flag, a hard link followed by taking the old name
    // away.
    enum class Method { noReplaceRename, linkThenUnlink };

    // Opens the folder (O_PATH). `isValid()` tells whether that worked.
    explicit SafeMove(const QString &folder);
    // Removes the folder the moves by link set names aside in, once empty.
    ~SafeMove();
    SafeMove(SafeMove &&other) noexcept;
    SafeMove &operator=(SafeMove &&other) noexcept;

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
    // system supports the flag. A folder cannot be linked and is not moved
    // this way (ENOTSUP).
    SafeMoveResult moveByLink(const QByteArray &oldName, const QByteArray &newName) const;

    // The same move, made only while the entry under `oldName` is `expected`
    // (not following a final link), which must be known: an entry nobody
    // looked at before is not moved. Once moved, the entry under `newName`
    // must still be it. Anything else found there was swapped in, before
    // the move (between the check and the rename, which no call can close)
    // or after it, and the two look alike: it is left where it is, never
    // moved back. By link, both names are checked before the old one is
    // taken away, and the old name is never removed where another program
    // can reach it: whatever it holds is first moved into a folder of the
    // move's own and checked there (see retire()). Either mismatch fails
    // with `changed` set and a message that says what was moved and what
    // each name holds.
    // `checkAfter` false leaves out the check after a rename, for a caller
    // that checks the entry under `newName` itself before it moves it again
    // or says where it is (a run's first pass: its second pass checks every
    // entry before moving it, and so does an undo).
    SafeMoveResult moveIdentified(const QString &oldName, const QString &newName,
        const EntryIdentity &expected, bool checkAfter = true) const;
    SafeMoveResult moveIdentifiedBytes(const QByteArray &oldName, const QByteArray &newName,
        const EntryIdentity &expected, bool checkAfter = true) const;

    // The identity of the entry `name` of the folder (a final link is not
    // followed): 0, or the errno value.
    int identityOf(const QByteArray &name, EntryIdentity *out) const;
    // The identity of the open folder itself: 0, or the errno value.
    int folderIdentity(EntryIdentity *out) const;

    // The method the last successful move of this object used.
    Method lastMethod() const { return m_lastMethod; }

    // What a move by link left in its own folder: names it could not remove
    // (a second name of a moved file), or entries of another program that
    // were under a name it took away and could not be given their own back.
    struct AsideEntry {
        QString name; // its name in the folder
        QString path; // its path where the folder's place is known, else empty
        EntryIdentity identity;
    };
    struct AsideState {
        bool left = false; // a folder of the move's own is left
        QString madeAt; // the path the folder was made at
        // Another program moved the folder away from that path.
        bool moved = false;
        // Where the folder is now: `madeAt`, or where it was moved to; empty
        // when that place cannot be told.
        QString folder;
        int error = 0; // why it could not be removed, when it holds nothing
        QList<AsideEntry> entries;
    };
    // Removes the move's own folder once it is empty; otherwise says what it
    // still holds, as the disk has it now, and keeps it for the next call.
    // A folder another program moved is told where it is now (its name was
    // made nobody else's, so whatever has that name now is left alone).
    AsideState closeAside();

    // Why a move failed with `error`, in a few words in the user's
    // language.
    static QString reasonText(int error);
    // Why a folder is not moved on a file system that refuses the
    // no-replace rename.
    static QString folderRefusalText();
    // Where an entry of another program met under a name taken away is now:
    // its own name, or (empty) the move's own folder.
    static QString otherPlaceText(const QString &where);

    // Why nothing is moved on a file system that neither renames without
    // replacing nor gives a file a second name.
    static QString noSafeMoveText();
    // Why a file is not moved on a file system that refuses the no-replace
    // rename, where giving it a second name was not permitted (which may
    // hold for that file alone).
    static QString secondNameRefusedText();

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
    // Called by moveIdentified right after its rename or link, before the
    // check that follows it (tests make another program's change land
    // there); null removes it. The same caveat.
    using AfterMoveCall = void (*)(int dirfd, const char *oldName, const char *newName);
    static void setAfterMoveForTesting(AfterMoveCall call);
    // Called right before a move by link takes a checked name away (the
    // old name, or the new link when the old name could not be taken), with
    // the folder and that name. The same caveat.
    using BeforeTakeAwayCall = void (*)(int dirfd, const char *name);
    static void setBeforeTakeAwayForTesting(BeforeTakeAwayCall call);
    // A stand-in for linkat(2), so tests can make a file system that gives
    // no file a second name; null restores the real call. The same caveat.
    using LinkCall
        = int (*)(int olddirfd, const char *oldName, int newdirfd, const char *newName, int flags);
    static void setLinkForTesting(LinkCall link);
    // Gives the names otherwise made of 128 random bits (of the moves' own
    // folders and of the names in them), so tests can know them in advance;
    // null restores the random ones. The same caveat.
    using NameCall = QByteArray (*)();
    static void setNamesForTesting(NameCall names);

private:
    struct Aside;
    struct Retired;

    QString pathOf(const QByteArray &name) const;
    SafeMoveResult failure(int error, const QByteArray &oldName, const QByteArray &newName,
        const QString &reason = QString()) const;
    // reasonText(), told more closely from what the disk shows: a mark on
    // the entry `name` or on the folder that refuses the change.
    QString reasonFor(int error, const QByteArray &name) const;
    // Where the move's own folder is now, with a descriptor of the folder
    // that holds it and its name there; empty when that cannot be told.
    QString asidePlace(UniqueFd *parent, QByteArray *name) const;
    SafeMoveResult linkIdentified(
        const QByteArray &oldName, const QByteArray &newName, const EntryIdentity &expected) const;
    // Takes `name` away from the folder while it holds `expected`, without
    // removing a name another program can reach: the entry under it is
    // moved into the move's own folder, checked there, and only that name
    // of it is removed. Anything else found there gets its name back where
    // it is free, or stays in that folder; either way the answer says where.
    Retired retire(const QByteArray &name, const EntryIdentity &expected) const;
    int openAside() const;
    void removeAside();

    QString m_folder;
    UniqueFd m_fd;
    int m_openError = 0;
    mutable Method m_lastMethod = Method::noReplaceRename;
    // The folder's file system refused the no-replace flag once: every
    // later move goes straight to the link.
    mutable bool m_refusesNoReplace = false;
    // A file of the folder was given a second name: the file system gives
    // them, and a link refused later is refused for that file.
    mutable bool m_gaveSecondName = false;
    mutable std::unique_ptr<Aside> m_aside;
};
