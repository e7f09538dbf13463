#pragma once
// An entry marked append-only or immutable (FS_APPEND_FL, FS_IMMUTABLE_FL)
// while the object lives. Marking needs root and a file system that keeps
// the mark: isSet() says whether it took, and the test skips otherwise.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace testsupport {

class EntryMark {
public:
    EntryMark(const QString &path, int flag)
        : m_flag(flag)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        int flags = 0;
        m_set = m_fd >= 0 && ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0
            && ::ioctl(m_fd, FS_IOC_SETFLAGS, &(flags |= flag)) == 0;
    }
    ~EntryMark() { clear(); }
    EntryMark(const EntryMark &) = delete;
    EntryMark &operator=(const EntryMark &) = delete;

    bool isSet() const { return m_set; }
    void clear()
    {
        if (m_fd < 0)
            return;
        int now = 0;
        if (m_set && ::ioctl(m_fd, FS_IOC_GETFLAGS, &now) == 0) {
            now &= ~m_flag;
            ::ioctl(m_fd, FS_IOC_SETFLAGS, &now);
        }
        ::close(m_fd);
        m_fd = -1;
        m_set = false;
    }

private:
    int m_flag;
    int m_fd = -1;
    bool m_set = false;
};

} // namespace testsupport
