#include "platform/filesystems.h"

#include "platform/uniquefd.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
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

// A yes-or-no parameter of the overlay module; `unread` where it cannot be
// read.
bool overlayParameter(const char *name, bool unread)
{
    const QByteArray path = QByteArray("/sys/module/overlay/parameters/") + name;
    UniqueFd fd(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    char value = 0;
    if (!fd.isValid() || ::read(fd.get(), &value, 1) != 1)
        return unread;
    return value == 'Y' || value == 'y';
}

// The kernel's own default for overlay mounts that give no redirect_dir.
bool overlayRedirectsByDefault()
{
    static const bool on = overlayParameter("redirect_dir", false);
    return on;
}

// Whether redirect_dir=off still follows redirects (the kernel's build
// default is yes).
bool overlayAlwaysFollows()
{
    static const bool on = overlayParameter("redirect_always_follow", true);
    return on;
}

// Whether this process is shown trusted.* attributes: only CAP_SYS_ADMIN in
// the first user namespace is; anyone else is answered as though none were
// set.
bool readsTrustedAttributes()
{
    constexpr ino_t kFirstUserNamespace = 0xEFFFFFFDU; // fixed by the kernel
    struct stat ns;
    if (::stat("/proc/self/ns/user", &ns) != 0 || ns.st_ino != kFirstUserNamespace)
        return false;
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    return data[CAP_TO_INDEX(CAP_SYS_ADMIN)].effective & CAP_TO_MASK(CAP_SYS_ADMIN);
}

QByteArray joined(const QByteArray &path, const QByteArray &name)
{
    return path.isEmpty() ? name : path + '/' + name;
}

// A layer's path with the overlay's own escapes undone: a backslash takes
// the next character as it is (and one at the end, nothing).
QByteArray withoutOverlayEscapes(const QByteArray &value)
{
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == '\\')
            ++i;
        if (i < value.size())
            out += value.at(i);
    }
    return out;
}

// The kernel's lookup of a folder of an overlay, from its root down, in the
// layers the mount table names: which lower layers hold a folder for the
// path walked so far.
class OverlayWalk {
public:
    OverlayWalk(const FileSystems::OverlayLayers &layers, dev_t overlay, bool followRedirects)
        : m_overlay(overlay)
        , m_prefix(layers.userXattr ? "user.overlay." : "trusted.overlay.")
        , m_marksReadable(layers.userXattr || readsTrustedAttributes())
        , m_followRedirects(followRedirects)
        , m_hasUpper(!layers.upper.isEmpty())
    {
        for (const QByteArray &layer : layers.lower)
            m_lower.push_back(openLayer(layer));
        if (m_hasUpper)
            m_upper = openLayer(layers.upper);
    }

    FileSystems::FolderRename folderAt(const QByteArrayList &components) const
    {
        using R = FileSystems::FolderRename;
        QList<LowerFolder> roots;
        for (int i = 0; i < int(m_lower.size()); ++i)
            roots.append({ i, QByteArray(), m_lower[i].isValid() ? sure : unreadable });
        QList<LowerFolder> found = roots;
        Upper upper = !m_hasUpper ? Upper::absent
            : m_upper.isValid()   ? Upper::present
                                  : Upper::unreadable;
        QByteArray upperPath;
        for (const QByteArray &name : components) {
            bool opaque = false;
            bool doubt = false; // whether the upper layer hides the lower ones
            QByteArray redirect;
            if (upper == Upper::present) {
                upperPath = joined(upperPath, name);
                struct stat st;
                if (::fstatat(m_upper.get(), upperPath.constData(), &st, AT_SYMLINK_NOFOLLOW)
                    == 0) {
                    // The merged tree shows a folder here: anything else is
                    // not the upper layer the kernel reads.
                    if (!S_ISDIR(st.st_mode))
                        return R::cannotTell;
                    QByteArray value;
                    const Mark hides = mark(m_upper.get(), upperPath, "opaque", &value);
                    opaque = hides == Mark::set && value == "y";
                    doubt = hides == Mark::unknown;
                    if (!opaque) {
                        const Mark moved = mark(m_upper.get(), upperPath, "redirect", &redirect);
                        if (moved == Mark::set && !m_followRedirects)
                            return R::cannotTell; // the kernel refuses to look it up
                        if (moved != Mark::set)
                            redirect.clear();
                        doubt = doubt || moved == Mark::unknown;
                    }
                } else if (errno == ENOENT || errno == ENOTDIR) {
                    upper = Upper::absent;
                } else {
                    upper = Upper::unreadable;
                }
            }
            doubt = doubt || upper == Upper::unreadable;
            QList<LowerFolder> next;
            if (opaque) {
                // Made again in the upper layer: nothing below shows through.
            } else if (redirect.startsWith('/')) {
                next = roots;
                for (const QByteArray &part : redirect.split('/')) {
                    if (!part.isEmpty())
                        next = step(next, part);
                }
            } else {
                next = step(found, redirect.isEmpty() ? name : redirect);
            }
            if (doubt) {
                for (LowerFolder &folder : next) {
                    if (folder.state == sure)
                        folder.state = doubtful;
                }
            }
            found = next;
        }
        // What the merged tree shows and the upper layer lacks, a lower layer
        // holds; where the layers read hold none of it, they are not the
        // ones the kernel reads.
        if (upper == Upper::absent)
            return found.isEmpty() ? R::cannotTell : R::lowerLayer;
        if (found.isEmpty())
            return R::renames;
        const bool sureOfOne = std::any_of(found.cbegin(), found.cend(),
            [](const LowerFolder &folder) { return folder.state == sure; });
        return sureOfOne ? R::lowerLayer : R::cannotTell;
    }

private:
    enum State {
        sure,
        doubtful, // found, where whether a layer above hides it cannot be told
        unreadable, // the layer cannot be looked into: it may hold one
    };
    struct LowerFolder {
        int layer = 0;
        QByteArray path; // inside the layer; empty for its root
        State state = sure;
    };
    enum class Upper { absent, present, unreadable };
    enum class Mark { none, set, unknown };

    UniqueFd openLayer(const QByteArray &path) const
    {
        // A relative path was taken from the folder the mount was made in,
        // which the table does not give.
        if (!path.startsWith('/'))
            return UniqueFd();
        UniqueFd fd(::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat st;
        // (Every folder of an overlay shows the overlay's device: a path
        // that gives it leads into the overlay, not to its layer.)
        if (!fd.isValid() || ::fstat(fd.get(), &st) != 0 || st.st_dev == m_overlay)
            return UniqueFd();
        return fd;
    }

    // The folders `name` below `from`, the kernel's way: a whiteout, a file
    // or an opaque folder hides the layers below it.
    QList<LowerFolder> step(const QList<LowerFolder> &from, const QByteArray &name) const
    {
        QList<LowerFolder> next;
        bool doubt = false; // whether a layer above hides the rest
        for (qsizetype i = 0; i < from.size(); ++i) {
            const LowerFolder &folder = from[i];
            if (folder.state == unreadable) {
                next.append({ folder.layer, QByteArray(), unreadable });
                doubt = true;
                continue;
            }
            const int fd = m_lower[folder.layer].get();
            const QByteArray path = joined(folder.path, name);
            struct stat st;
            if (::fstatat(fd, path.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT && errno != ENOTDIR) {
                    next.append({ folder.layer, QByteArray(), unreadable });
                    doubt = true;
                }
                continue;
            }
            if (!S_ISDIR(st.st_mode))
                break;
            next.append({ folder.layer, path, doubt ? doubtful : folder.state });
            if (i + 1 == from.size())
                break;
            QByteArray value;
            const Mark hides = mark(fd, path, "opaque", &value);
            if (hides == Mark::set && value == "y")
                break;
            doubt = doubt || hides == Mark::unknown;
        }
        return next;
    }

    // One of the overlay's marks on the folder `path` of a layer.
    Mark mark(int layer, const QByteArray &path, const char *which, QByteArray *value) const
    {
        if (!m_marksReadable)
            return Mark::unknown;
        const QByteArray at = "/proc/self/fd/" + QByteArray::number(layer) + '/' + path;
        char buffer[4096];
        const ssize_t n
            = ::getxattr(at.constData(), (m_prefix + which).constData(), buffer, sizeof buffer);
        if (n >= 0) {
            *value = QByteArray(buffer, n);
            return Mark::set;
        }
        return errno == ENODATA || errno == ENOTSUP ? Mark::none : Mark::unknown;
    }

    dev_t m_overlay;
    QByteArray m_prefix;
    bool m_marksReadable;
    bool m_followRedirects;
    bool m_hasUpper;
    std::vector<UniqueFd> m_lower; // invalid: cannot be looked into
    UniqueFd m_upper;
};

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
    // The folder's path inside the overlay's file system.
    const QByteArray place = placeOf(dirfd);
    const QByteArray &point = mount->mountPoint;
    QByteArray inside;
    if (place.isEmpty())
        return FolderRename::cannotTell;
    if (point == "/")
        inside = place;
    else if (place == point || place.startsWith(point + '/'))
        inside = place.mid(point.size());
    else
        return FolderRename::cannotTell;
    QByteArrayList components = (mount->root + '/' + inside + '/' + name).split('/');
    components.removeAll(QByteArray());

    struct stat overlay;
    const OverlayLayers layers = overlayLayers(mount->options);
    if (layers.lower.isEmpty() || ::fstat(dirfd, &overlay) != 0)
        return FolderRename::cannotTell;
    const OverlayWalk walk(layers, overlay.st_dev,
        followsRedirects(mount->options, overlayRedirectsByDefault(), overlayAlwaysFollows()));
    return walk.folderAt(components);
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

bool FileSystems::followsRedirects(
    const QByteArrayList &options, bool redirectDefault, bool alwaysFollow)
{
    for (const QByteArray &option : options) {
        if (option == "redirect_dir=on" || option == "redirect_dir=follow")
            return true;
        if (option == "redirect_dir=nofollow")
            return false;
        if (option == "redirect_dir=off")
            return alwaysFollow;
    }
    return redirectDefault || alwaysFollow;
}

FileSystems::OverlayLayers FileSystems::overlayLayers(const QByteArrayList &options)
{
    OverlayLayers layers;
    for (const QByteArray &option : options) {
        const qsizetype equals = option.indexOf('=');
        const QByteArray key = equals < 0 ? option : option.left(equals);
        const QByteArray value = unescaped(option.mid(equals + 1));
        if (key == "userxattr") {
            layers.userXattr = true;
        } else if (key == "upperdir") {
            layers.upper = withoutOverlayEscapes(value);
        } else if (key == "lowerdir+") {
            // Given one by one, a layer's path is taken as it is.
            layers.lower.append(value);
        } else if (key == "datadir+") {
            layers.dataOnly.append(value);
        } else if (key == "lowerdir") {
            // Layers are parted by ":" (a backslash keeps the next character
            // in the path); those after "::" hold only files' data.
            QByteArrayList *into = &layers.lower;
            qsizetype start = 0;
            for (qsizetype i = 0; i <= value.size(); ++i) {
                if (i < value.size() && value.at(i) == '\\') {
                    if (i + 1 < value.size())
                        ++i;
                    continue;
                }
                if (i < value.size() && value.at(i) != ':')
                    continue;
                if (i > start)
                    into->append(withoutOverlayEscapes(value.mid(start, i - start)));
                else if (i < value.size())
                    into = &layers.dataOnly;
                start = i + 1;
            }
        }
    }
    return layers;
}

unsigned long FileSystems::typeOf(int fd)
{
    struct statfs fs;
    if (::fstatfs(fd, &fs) != 0)
        return 0;
    // f_type is signed on some architectures: a magic with the top bit set
    // must not widen into a negative number.
    return static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFUL;
}

namespace {

// File systems whose rename takes the no-replace flag for every entry, as
// the kernel's local ones do (the kernel makes the check itself there).
constexpr unsigned long kRenamesWithoutReplacing[] = {
    0xEF53UL, // ext2, ext3, ext4
    0x58465342UL, // xfs
    0x9123683EUL, // btrfs
    0x01021994UL, // tmpfs
    0x858458F6UL, // ramfs
    0xF2F52010UL, // f2fs
    0xCA451A4EUL, // bcachefs
    0x4D44UL, // msdos, vfat
    0x2011BAB0UL, // exfat
};

std::atomic<FileSystems::KnownCall> knownCall { nullptr };

} // namespace

bool FileSystems::renamesWithoutReplacing(int fd)
{
    if (const KnownCall call = knownCall.load())
        return call(fd);
    const unsigned long type = typeOf(fd);
    return type != 0
        && std::find(std::begin(kRenamesWithoutReplacing), std::end(kRenamesWithoutReplacing), type)
        != std::end(kRenamesWithoutReplacing);
}

void FileSystems::setKnownForTesting(KnownCall known)
{
    knownCall.store(known);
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
