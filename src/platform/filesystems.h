#pragma once
// What the file system behind a device number is, as the mount table says,
// for the questions a run must ask of it. The table is read again whenever
// a mount comes or goes (the kernel marks /proc/self/mountinfo for poll() on
// every change), so a device number handed to a new mount (the anonymous
// numbers of tmpfs and overlay mounts are given out again at once) is never
// judged by the file system that had it before. Any thread.

#include <QByteArray>
#include <QByteArrayList>

class FileSystems {
public:
    // Whether the file system keeps an entry's birth time for as long as the
    // entry lives. Overlay mounts do not: the first change of a lower-layer
    // file or folder copies it up into the upper layer, with a new birth
    // time. An unknown device (no mount table, a btrfs subvolume) does not.
    static bool keepsBirthTime(quint64 device);
    // Whether a folder can be renamed wherever it came from. An overlay
    // mount renames a folder of its lower layer only with "redirect_dir=on"
    // and refuses otherwise (EXDEV); every other file system can.
    static bool renamesEveryFolder(quint64 device);

    // The same from a mount table line's file system type and its super
    // block options.
    static bool keepsBirthTime(const QByteArray &type);
    static bool renamesEveryFolder(const QByteArray &type, const QByteArrayList &options);
};
