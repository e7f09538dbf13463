#pragma once
// An overlay mount of its own, as containers and live systems run on: a
// tmpfs holding a lower and an upper layer, merged at merged(). Mounting
// needs root; where it fails, why() says so and the test skips. Everything
// is unmounted when the object goes.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <unistd.h>

namespace testsupport {

class OverlayMount {
public:
    // Called with the lower layer's path before the mount, to lay out what
    // the lower layer holds (an overlay must not see its layers change).
    // `options` are added to the mount's (say "redirect_dir=on").
    template <typename Fill>
    explicit OverlayMount(Fill &&fillLower, const QByteArray &options = QByteArray())
        : m_base(QDir::tempPath() + QStringLiteral("/brisalo-overlay-XXXXXX"))
    {
        if (::geteuid() != 0) {
            m_why = QStringLiteral("mounting an overlay needs root");
            return;
        }
        const QByteArray base = QFile::encodeName(m_base.path());
        if (::mount("tmpfs", base.constData(), "tmpfs", 0, "mode=0755") != 0) {
            m_why = QStringLiteral("tmpfs cannot be mounted here: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_tmpfs = true;
        for (const char *name : { "lower", "upper", "work", "merged" })
            QDir(m_base.path()).mkdir(QString::fromLatin1(name));
        fillLower(lower());
        QByteArray all = "lowerdir=" + QFile::encodeName(lower())
            + ",upperdir=" + QFile::encodeName(m_base.filePath(QStringLiteral("upper")))
            + ",workdir=" + QFile::encodeName(m_base.filePath(QStringLiteral("work")));
        if (!options.isEmpty())
            all += ',' + options;
        if (::mount(
                "overlay", QFile::encodeName(merged()).constData(), "overlay", 0, all.constData())
            != 0) {
            m_why = QStringLiteral("an overlay cannot be mounted here: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_overlay = true;
    }
    ~OverlayMount()
    {
        if (m_overlay)
            ::umount2(QFile::encodeName(merged()).constData(), MNT_DETACH);
        if (m_tmpfs)
            ::umount2(QFile::encodeName(m_base.path()).constData(), MNT_DETACH);
    }
    OverlayMount(const OverlayMount &) = delete;
    OverlayMount &operator=(const OverlayMount &) = delete;

    bool isMounted() const { return m_overlay; }
    QString why() const { return m_why; }
    QString lower() const { return m_base.filePath(QStringLiteral("lower")); }
    QString merged() const { return m_base.filePath(QStringLiteral("merged")); }
    QString filePath(const QString &relative) const
    {
        return merged() + QLatin1Char('/') + relative;
    }

private:
    QTemporaryDir m_base;
    QString m_why;
    bool m_tmpfs = false;
    bool m_overlay = false;
};

} // namespace testsupport
