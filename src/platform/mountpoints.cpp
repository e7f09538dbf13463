#include "platform/mountpoints.h"

#include "platform/filesystems.h"

#include "rules/pathtext.h"
#include "rules/sharedhelpers.h"

#include <QFile>
#include <QList>

#include <limits.h>
#include <stdlib.h>

QSet<QString> MountPoints::parseMountInfo(const QByteArray &mountInfo)
{
    QSet<QString> points;
    for (const QByteArray &line : mountInfo.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5 || !fields.at(4).startsWith('/'))
            continue;
        points.insert(QFile::decodeName(FileSystems::unescaped(fields.at(4))));
    }
    return points;
}

MountPoints MountPoints::current()
{
    MountPoints mounts;
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return mounts;
    // Proc files report no size; read until the end.
    const QByteArray text = file.readAll();
    mounts.m_points = parseMountInfo(text);
    if (mounts.m_points.isEmpty())
        return mounts;
    mounts.m_valid = true;
    for (const QString &point : std::as_const(mounts.m_points)) {
        if (point != QLatin1String("/"))
            mounts.m_holders.insert(pathtext::parent(point));
    }
    return mounts;
}

QString MountPoints::canonicalFolder(const QString &folder)
{
    if (folder.constData() == m_lastFolder.constData() || folder == m_lastFolder)
        return m_lastCanonical;
    auto it = m_canonical.constFind(folder);
    if (it == m_canonical.constEnd()) {
        char resolved[PATH_MAX];
        const QString canonical = ::realpath(QFile::encodeName(folder).constData(), resolved)
            ? QFile::decodeName(resolved)
            : QString();
        it = m_canonical.insert(folder, canonical);
    }
    m_lastFolder = folder;
    m_lastCanonical = it.value();
    return m_lastCanonical;
}

bool MountPoints::isMountRoot(const QString &path)
{
    // The root is a volume's whether or not the table lists it (a chroot's
    // root is no mount of its own).
    if (!m_valid || path == QLatin1String("/"))
        return isVolume(path);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return false;
    // Items of one folder come together: their folder is looked up once.
    const QStringView folderText = slash == 0 ? QStringView(u"/") : QStringView(path).left(slash);
    const QString folder = !m_lastFolder.isNull() && folderText == m_lastFolder
        ? m_lastCanonical
        : canonicalFolder(folderText.toString());
    if (folder.isEmpty())
        return false; // the folder is gone, so the item is no mount root either
    if (!m_holders.contains(folder))
        return false;
    return m_points.contains(pathtext::joined(folder, QStringView(path).mid(slash + 1)));
}
