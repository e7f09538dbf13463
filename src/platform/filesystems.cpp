#include "platform/filesystems.h"

#include "platform/uniquefd.h"

#include <QHash>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// STATX_MNT_ID_UNIQUE, where the headers are older than the kernel.
constexpr unsigned int kMountIdUnique = 0x00004000U;

// One line of the mount table: a mount, and what its file system is. (It is
// found by its id, never by a device: a btrfs subvolume gives its entries a
// device of its own.)
struct Mount {
    QByteArray type;
    QByteArray root; // the folder of the file system mounted there
    QByteArray mountPoint;
    QByteArrayList options; // of the super block, as the table writes them
    bool keepsBirthTime = false;
};

using MountPtr = std::shared_ptr<const Mount>;

class MountTable {
public:
    // The mount statx told of, or null when the table does not know it.
    MountPtr find(const FileSystems::MountId &mount, int dirfd, const char *name, int flags)
    {
        if (mount.id == 0)
            return nullptr;
        const std::lock_guard lock(m_mutex);
        open();
        if (mount.unique) {
            // An id that is never handed out again names one mount for good.
            if (const auto it = m_byUniqueId.constFind(mount.id); it != m_byUniqueId.constEnd())
                return *it;
            // The table gives the ids that are handed out again: the same
            // look once more gives that one (while the name still leads to
            // the same device).
            struct statx sx;
            if (::statx(dirfd, name, flags, STATX_MNT_ID, &sx) != 0 || !(sx.stx_mask & STATX_MNT_ID)
                || quint64(makedev(sx.stx_dev_major, sx.stx_dev_minor)) != mount.device)
                return nullptr;
            read();
            // (A mount gone meanwhile holds nothing any more: known as
            // unknown.)
            MountPtr found = m_byId.value(sx.stx_mnt_id, unknownMount());
            m_byUniqueId.insert(mount.id, found);
            return found;
        }
        // Ids handed out again: only the table as it is now can say.
        if (changed())
            read();
        MountPtr found = m_byId.value(mount.id);
        if (!found) {
            // A mount made since the last change was told, or a table that
            // cannot be polled.
            read();
            found = m_byId.value(mount.id);
        }
        return found;
    }

private:
    void open()
    {
        if (m_fd != -2)
            return;
        m_fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        read();
    }

    static MountPtr unknownMount()
    {
        static const MountPtr unknown = std::make_shared<Mount>();
        return unknown;
    }

    // The kernel marks the table for poll() on every change of a mount.
    bool changed() const
    {
        if (m_fd < 0)
            return false;
        pollfd p { m_fd, POLLPRI, 0 };
        return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLPRI | POLLERR));
    }

    void read()
    {
        m_byId.clear();
        if (m_fd < 0 || ::lseek(m_fd, 0, SEEK_SET) != 0)
            return;
        QByteArray table;
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            table.append(buffer, n);
        }
        // "id parent major:minor root mountpoint options [tags] - type source
        // super-options"
        for (const QByteArray &line : table.split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            const qsizetype dash = fields.indexOf("-");
            if (dash < 5 || dash + 1 >= fields.size())
                continue;
            bool idOk = false;
            const quint64 id = fields[0].toULongLong(&idOk);
            if (!idOk)
                continue;
            auto mount = std::make_shared<Mount>();
            mount->type = FileSystems::unescaped(fields[dash + 1]);
            mount->root = FileSystems::unescaped(fields[3]);
            mount->mountPoint = FileSystems::unescaped(fields[4]);
            if (dash + 3 < fields.size()) {
                mount->options = fields[dash + 3].split(',');
            }
            mount->keepsBirthTime = FileSystems::keepsBirthTime(mount->type);
            m_byId.insert(id, std::move(mount));
        }
    }

    std::mutex m_mutex;
    int m_fd = -2; // not opened yet; -1: cannot be read
    QHash<quint64, MountPtr> m_byId; // the table as last read, by the id it gives
    QHash<quint64, MountPtr> m_byUniqueId; // every mount met, for good
};

MountTable &mountTable()
{
    static MountTable table;
    return table;
}

MountPtr mountOfFolder(int dirfd)
{
    struct statx sx;
    if (::statx(dirfd, "", AT_EMPTY_PATH, FileSystems::mountIdMask, &sx) != 0)
        return nullptr;
    return mountTable().find(FileSystems::mountIdOf(sx), dirfd, "", AT_EMPTY_PATH);
}

// The kernel's own default for overlay mounts that give no redirect_dir.
bool overlayRedirectsByDefault()
{
    static const bool on = [] {
        UniqueFd fd(::open("/sys/module/overlay/parameters/redirect_dir", O_RDONLY | O_CLOEXEC));
        char value = 'N';
        return fd.isValid() && ::read(fd.get(), &value, 1) == 1 && (value == 'Y' || value == 'y');
    }();
    return on;
}

} // namespace

QByteArray FileSystems::placeOf(int fd)
{
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t n = ::readlink(link.constData(), target.data(), size_t(target.size()));
    if (n <= 0 || n >= target.size())
        return QByteArray();
    target.truncate(n);
    if (!target.startsWith('/') || target.endsWith(" (deleted)"))
        return QByteArray();
    return target;
}

FileSystems::MountId FileSystems::mountIdOf(const struct statx &answer)
{
    static_assert(mountIdMask == (kMountIdUnique | STATX_MNT_ID));
    MountId mount;
    mount.device = quint64(makedev(answer.stx_dev_major, answer.stx_dev_minor));
    if (answer.stx_mask & mountIdMask) {
        mount.id = answer.stx_mnt_id;
        mount.unique = answer.stx_mask & kMountIdUnique;
    }
    return mount;
}

bool FileSystems::keepsBirthTime(const MountId &mount, int dirfd, const char *name, int flags)
{
    const MountPtr found = mountTable().find(mount, dirfd, name, flags);
    return found && found->keepsBirthTime;
}

FileSystems::FolderRename FileSystems::folderRename(int dirfd, const QByteArray &name)
{
    const MountPtr mount = mountOfFolder(dirfd);
    if (!mount || mount->type != "overlay"
        || renamesLowerFolders(mount->options, overlayRedirectsByDefault()))
        return FolderRename::renames;
    // The folder's path inside the overlay, as each lower layer would hold
    // it.
    const QByteArray place = placeOf(dirfd);
    const QByteArray &point = mount->mountPoint;
    if (place.isEmpty())
        return FolderRename::cannotTell;
    QByteArray inside;
    if (point == "/")
        inside = place;
    else if (place == point)
        inside = "/";
    else if (place.startsWith(point + '/'))
        inside = place.mid(point.size());
    else
        return FolderRename::cannotTell;
    QByteArray relative = mount->root;
    if (!relative.endsWith('/'))
        relative += '/';
    relative += inside.mid(1);
    if (!relative.endsWith('/'))
        relative += '/';
    relative += name;
    while (relative.startsWith('/'))
        relative.remove(0, 1);

    const QByteArrayList layers = lowerLayers(mount->options);
    if (layers.isEmpty())
        return FolderRename::cannotTell;
    for (const QByteArray &layer : layers) {
        UniqueFd fd(::open(layer.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!fd.isValid() || !layer.startsWith('/'))
            return FolderRename::cannotTell;
        struct stat st;
        if (::fstatat(fd.get(), relative.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            return FolderRename::lowerLayer;
        if (errno != ENOENT && errno != ENOTDIR)
            return FolderRename::cannotTell;
    }
    return FolderRename::renames;
}

bool FileSystems::keepsBirthTime(const QByteArray &type)
{
    // File systems that write the birth time once, when the inode is made.
    static const QByteArray lasting[]
        = { "ext2", "ext3", "ext4", "xfs", "btrfs", "f2fs", "bcachefs", "tmpfs" };
    return std::find(std::begin(lasting), std::end(lasting), type) != std::end(lasting);
}

bool FileSystems::renamesLowerFolders(const QByteArrayList &options, bool defaultOn)
{
    // The table gives redirect_dir only where it differs from the default.
    for (const QByteArray &option : options) {
        if (option.startsWith("redirect_dir="))
            return option == "redirect_dir=on";
    }
    return defaultOn;
}

QByteArrayList FileSystems::lowerLayers(const QByteArrayList &options)
{
    QByteArrayList layers;
    for (const QByteArray &option : options) {
        if (!option.startsWith("lowerdir="))
            continue;
        // Layers are parted by ":"; one inside a path is written "\:".
        const QByteArray value = option.mid(int(qstrlen("lowerdir=")));
        QByteArray layer;
        for (qsizetype i = 0; i < value.size(); ++i) {
            const char c = value.at(i);
            if (c == '\\' && i + 1 < value.size() && value.at(i + 1) == ':') {
                layer += ':';
                ++i;
            } else if (c == ':') {
                // ("::" marks the data-only layers that follow: no folder
                // lies there, and looking finds none.)
                if (!layer.isEmpty())
                    layers.append(unescaped(layer));
                layer.clear();
            } else {
                layer += c;
            }
        }
        if (!layer.isEmpty())
            layers.append(unescaped(layer));
    }
    return layers;
}

QByteArray FileSystems::unescaped(const QByteArray &field)
{
    if (!field.contains('\\'))
        return field;
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            if (std::all_of(
                    digits.begin(), digits.end(), [](char d) { return d >= '0' && d <= '7'; })) {
                out += char(digits.toInt(nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += c;
    }
    return out;
}
