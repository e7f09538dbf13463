#pragma once
// A FUSE mount of bindfs showing the folder `from` at `at`, as a user's bind
// mount or a network share looks to a program: no no-replace rename, no
// marks shown. Mounting needs root and the bindfs program; where it cannot
// be made, why() says so and the test skips. Unmounted when the object goes.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <sys/mount.h>
#include <unistd.h>

namespace testsupport {

class BindfsMount {
public:
    BindfsMount(const QString &from, const QString &at, const QStringList &options = {})
        : m_at(QFile::encodeName(at))
    {
        if (::geteuid() != 0)
            m_why = QStringLiteral("mounting bindfs here needs root");
        else if (QStandardPaths::findExecutable(QStringLiteral("bindfs")).isEmpty())
            m_why = QStringLiteral("bindfs is not installed");
        else if (!QFileInfo::exists(QStringLiteral("/dev/fuse")))
            m_why = QStringLiteral("FUSE is not available here: no /dev/fuse");
        else if (QProcess::execute(QStringLiteral("bindfs"), options + QStringList { from, at })
            != 0)
            m_why = QStringLiteral("bindfs cannot mount here");
    }
    ~BindfsMount()
    {
        if (m_why.isEmpty())
            ::umount2(m_at.constData(), MNT_DETACH);
    }
    BindfsMount(const BindfsMount &) = delete;
    BindfsMount &operator=(const BindfsMount &) = delete;

    bool isMounted() const { return m_why.isEmpty(); }
    // Why there is no mount; empty when there is.
    QString why() const { return m_why; }

private:
    QByteArray m_at;
    QString m_why;
};

} // namespace testsupport
