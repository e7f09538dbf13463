#include "platform/filesystems.h"

#include <QHash>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include <fcntl.h>
#include <poll.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

namespace {

struct Answers {
    bool keepsBirthTime = false;
    bool renamesEveryFolder = true;
};

class MountTable {
public:
    Answers of(quint64 device)
    {
        const std::lock_guard lock(m_mutex);
        if (m_fd == -2) {
            m_fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
            read();
            m_lastAsked = now();
        }
        // A poll costs as much as the statx it serves, and a run asks for
        // every entry: a known device is answered from the table as read at
        // most a moment ago. (A number handed on within that moment can only
        // make a birth time count on an overlay, which fails a later
        // comparison and stops the run, or not count on a tmpfs.) A device
        // not in the table asks at once: it may be a new mount.
        auto it = m_answers.constFind(device);
        const bool known = it != m_answers.constEnd();
        if (!known || now() - m_lastAsked >= kAskEveryMs) {
            m_lastAsked = now();
            if (changed()) {
                read();
                it = m_answers.constFind(device);
            }
        }
        if (it != m_answers.constEnd())
            return *it;
        // Not a mount of its own (a btrfs subvolume, say): answered as
        // unknown until the table changes.
        return *m_answers.insert(device, Answers());
    }

private:
    static constexpr qint64 kAskEveryMs = 50;

    static qint64 now()
    {
        timespec t;
        ::clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }

    bool changed() const
    {
        if (m_fd < 0)
            return false;
        pollfd p { m_fd, POLLPRI, 0 };
        return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLPRI | POLLERR));
    }

    void read()
    {
        m_answers.clear();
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
            if (fields.size() < 3 || dash < 0 || dash + 1 >= fields.size())
                continue;
            const QList<QByteArray> numbers = fields[2].split(':');
            if (numbers.size() != 2)
                continue;
            bool majorOk = false;
            bool minorOk = false;
            const uint major = numbers[0].toUInt(&majorOk);
            const uint minor = numbers[1].toUInt(&minorOk);
            if (!majorOk || !minorOk)
                continue;
            const QByteArray &type = fields[dash + 1];
            const QByteArrayList options
                = dash + 3 < fields.size() ? fields[dash + 3].split(',') : QByteArrayList();
            m_answers.insert(quint64(makedev(major, minor)),
                { FileSystems::keepsBirthTime(type),
                    FileSystems::renamesEveryFolder(type, options) });
        }
    }

    std::mutex m_mutex;
    int m_fd = -2; // not opened yet; -1: cannot be read
    qint64 m_lastAsked = 0;
    QHash<quint64, Answers> m_answers;
};

MountTable &mountTable()
{
    static MountTable table;
    return table;
}

} // namespace

bool FileSystems::keepsBirthTime(quint64 device)
{
    return mountTable().of(device).keepsBirthTime;
}

bool FileSystems::renamesEveryFolder(quint64 device)
{
    return mountTable().of(device).renamesEveryFolder;
}

bool FileSystems::keepsBirthTime(const QByteArray &type)
{
    // File systems that write the birth time once, when the inode is made.
    static const QByteArray lasting[]
        = { "ext2", "ext3", "ext4", "xfs", "btrfs", "f2fs", "bcachefs", "tmpfs" };
    return std::find(std::begin(lasting), std::end(lasting), type) != std::end(lasting);
}

bool FileSystems::renamesEveryFolder(const QByteArray &type, const QByteArrayList &options)
{
    return type != "overlay" || options.contains("redirect_dir=on");
}
