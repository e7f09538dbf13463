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
    // mount gives none), and refuses otherwise (EXDEV); a folder made in its
    // upper layer it renames. Whether a folder comes from a lower layer is
    // told by the lower layers themselves, where every one of them can be
    // reached from here.
    enum class FolderRename {
        renames,
        lowerLayer, // a folder of an overlay's lower layer, without redirect_dir
        cannotTell, // on such an overlay, where the lower layers cannot be read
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
    // The lower layers an overlay's super block options name, in order
    // (escapes of the mount table undone).
    static QByteArrayList lowerLayers(const QByteArrayList &options);
    // A field of the mount table with its octal escapes ("\040") undone.
    static QByteArray unescaped(const QByteArray &field);
};
