#pragma once
// What an entry on disk is, as the file system tells it, and how to say in
// the user's language what it is and how it changed.

#include <QString>
#include <QtGlobal>

struct stat;

// What an entry of a folder is, as the file system tells it: the mount it
// lies on, its device, its inode, its file type (the S_IFMT bits of its
// mode) and, where the file system keeps it for the entry's whole life, its
// birth time. An inode number can be given to a new entry as soon as the old
// one is gone, so the type and the birth time are part of it: a new entry
// under a reused number was born later. A device number, and the inode
// numbers of a file system made the same way, can be given to another file
// system mounted in the same place: its mount is another one. Overlay mounts
// give a file or folder a new birth time when its first change copies it up
// into the upper layer: there, and on every file system not known to keep
// it, the birth time is left out.
struct EntryIdentity {
    // The mount's id as statx gives it: one never handed out again where the
    // kernel has those (6.8 and later); 0 where the kernel gives none.
    quint64 mount = 0;
    quint64 device = 0;
    quint64 inode = 0;
    quint32 type = 0; // 0 while not known
    bool hasBirthTime = false;
    qint64 birthSeconds = 0;
    quint32 birthNanoseconds = 0;
    // Marks the file system shows on the entry (not part of what it is):
    // no name of an entry so marked can be changed or removed.
    enum Mark : quint32 { immutable = 1, appendOnly = 2 };
    quint32 marks = 0;
    // Whether the file system shows those marks at all: a FUSE or network
    // mount does not, and an entry beneath it may be marked all the same.
    bool marksShown = false;

    bool isKnown() const { return type != 0; }
    // The same entry: mount, device, inode and type agree, and so do the
    // birth times, which both sides have or neither (a file system without
    // them is compared without).
    bool operator==(const EntryIdentity &other) const;

    // From a stat answer, which carries no mount and no birth time.
    static EntryIdentity of(const struct stat &st);
    // Looks at `name` relative to `dirfd` (AT_FDCWD: a path; "" with
    // `AT_EMPTY_PATH` in `flags`: the descriptor itself) with one statx
    // call; `flags` as statx takes them (AT_SYMLINK_NOFOLLOW: a final link
    // is not followed). The file system is asked past the attributes the
    // kernel keeps for it (AT_STATX_FORCE_SYNC), so a FUSE file system that
    // answers by path tells what the name holds now, also within its cache
    // time. 0, or the errno value.
    static int look(int dirfd, const char *name, int flags, EntryIdentity *out);
    // The same for a path; `followLinks` false looks at a final link itself.
    static int lookAt(const QString &path, bool followLinks, EntryIdentity *out);

    // "a file", "a folder", "a symbolic link", …, in the user's language.
    static QString typeName(quint32 type);
    // How `now` differs from `before`, in a few words ("it is now a folder").
    static QString change(const EntryIdentity &before, const EntryIdentity &now);
    // What a name holds instead of `expected`, in a few words: "no entry",
    // "another file", "a folder", …
    static QString foundInstead(const EntryIdentity &expected, const EntryIdentity &found);
    // The mark of an entry so marked, in a few words ("it is marked
    // immutable"); empty when it has none.
    static QString markText(quint32 marks);
};
