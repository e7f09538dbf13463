#pragma once
// What the file system behind a mount is, as the mount table says, for the
// questions a run must ask of it. Any thread.
//
// A mount is known by the id statx gives with every look at an entry. Where
// the kernel gives ids that are never handed out again (6.8 and later), an
// answer once found holds for good: another file system mounted where one
// was, even under the same device number, has an id of its own and is asked
// about afresh. Older kernels give a freed id out again: there the table is
// asked whether it changed at every question, and only a mount made between
// a look and its question (a few microseconds) is judged by the table as it
// was a moment before.

#include <QByteArray>
#include <QByteArrayList>

struct statx;

class FileSystems {
public:
    // What statx told of the mount an entry lies on.
    struct MountId {
        quint64 id = 0; // 0: the kernel gave none
        bool unique = false; // never handed out again
        quint64 device = 0;
    };
    // What to ask statx for to be given the mount id (STATX_MNT_ID_UNIQUE
    // where the kernel has it, STATX_MNT_ID otherwise), and what it gave.
    static constexpr unsigned int mountIdMask = 0x00004000U | 0x00001000U;
    static MountId mountIdOf(const struct statx &answer);

    // Whether the file system keeps an entry's birth time for as long as the
    // entry lives. Overlay mounts do not: the first change of a lower-layer
    // file or folder copies it up into the upper layer, with a new birth
    // time. A mount the table does not know does not. `dirfd`, `name` and
    // `flags` are those of the statx call that gave `mount`: the first time
    // a mount is met, they are looked at again for the id the table uses.
    static bool keepsBirthTime(const MountId &mount, int dirfd, const char *name, int flags);

    // Whether the kernel can rename the folder `name` of the open folder
    // `dirfd`. An overlay renames a folder of its lower layers only with
    // redirect_dir on (the mount's option, or the kernel's default where the
    // mount gives none), and refuses otherwise (EXDEV); a folder of its upper
    // layer alone it renames, also one removed and made again there (marked
    // opaque: no lower folder shows through). Which layers hold a folder is
    // looked up as the kernel does, in the layers the mount table names.
    // A layer that cannot be looked into from here (given by a relative
    // path, or by one that now leads into the overlay itself, mounted over
    // its own folder) is never taken for another folder, and the overlay's
    // marks (trusted.* attributes, shown only to CAP_SYS_ADMIN) are never
    // guessed: what either would say is told only where the upper layer
    // settles it (a folder it lacks comes from a lower layer).
    enum class FolderRename {
        renames,
        lowerLayer, // a folder of an overlay's lower layer, without redirect_dir
        cannotTell, // on such an overlay, where its layer cannot be told
    };
    static FolderRename folderRename(int dirfd, const QByteArray &name);

    // Where the open file or folder `fd` is now, as the kernel names it (its
    // path from the root, whatever moved it there); empty when it has no
    // name that can be reached.
    static QByteArray placeOf(int fd);

    // The same from a mount table line's file system type.
    static bool keepsBirthTime(const QByteArray &type);
    // Whether an overlay with these super block options renames folders of
    // its lower layers, where the kernel's own default is `defaultOn`.
    static bool renamesLowerFolders(const QByteArrayList &options, bool defaultOn);
    // Whether an overlay with these super block options follows the
    // redirects a mount with redirect_dir on left on folders it renamed,
    // where the kernel's defaults are `redirectDefault` and `alwaysFollow`.
    static bool followsRedirects(
        const QByteArrayList &options, bool redirectDefault, bool alwaysFollow);
    // An overlay's layers as its super block options in the mount table name
    // them (the table's escapes undone first, then the overlay's own).
    struct OverlayLayers {
        QByteArray upper; // empty: none (a read-only overlay)
        QByteArrayList lower; // of the merged tree, the top one first
        QByteArrayList dataOnly; // only a file's data is looked up there
        bool userXattr = false; // marks are user.overlay.*, not trusted.overlay.*
    };
    static OverlayLayers overlayLayers(const QByteArrayList &options);
    // The type of the file system the open entry `fd` lies on, as fstatfs
    // gives it (its magic number); 0 where that cannot be told.
    static unsigned long typeOf(int fd);
    // Whether the file system of the open entry `fd`, by its type alone, is
    // one whose rename takes the no-replace flag for every entry, folders
    // included, with no other program in between (the kernel's local ones:
    // ext2/3/4, xfs, btrfs, tmpfs, ramfs, f2fs, bcachefs, vfat, exfat).
    // Elsewhere (overlay, FUSE, network file systems) only a move tells.
    static bool renamesWithoutReplacing(int fd);
    // A stand-in for that answer, so tests on a known file system can have
    // a folder count as one that is not; null restores the type's answer.
    // Not for use while runs go on on other threads.
    using KnownCall = bool (*)(int fd);
    static void setKnownForTesting(KnownCall known);
    // A field of the mount table with its octal escapes ("\040") undone.
    static QByteArray unescaped(const QByteArray &field);
};
