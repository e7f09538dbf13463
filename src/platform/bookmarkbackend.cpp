/*
 * Encodes a folder bookmark as a QDataStream of a magic number, a version, the folder's device and
 * inode, and its cleaned native path, then reads it back. resolve() rejects another header,
 * trailing bytes or a path that is not absolute. It then stats the path again: the path must still
 * be a folder, and a changed device or inode marks the result stale.
 */
#include "platform/bookmarkbackend.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QIODevice>

#include <sys/stat.h>

namespace {

constexpr quint32 kMagic = 0x42525a42; // "BRZB"
constexpr quint32 kVersion = 1;

struct FolderIdentity {
    quint64 device = 0;
    quint64 inode = 0;
};

std::optional<FolderIdentity> folderIdentity(const QByteArray &nativePath)
{
    struct stat st;
    // stat follows symbolic links, so a link to a folder counts as that folder, with the target's
    // identity.
    if (::stat(nativePath.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return FolderIdentity { quint64(st.st_dev), quint64(st.st_ino) };
}

} // namespace

std::optional<QByteArray> LinuxBookmarkBackend::makeBookmark(const QString &path)
{
    if (!QDir::isAbsolutePath(path))
        return std::nullopt;
    const QByteArray native = QFile::encodeName(QDir::cleanPath(path));
    const std::optional<FolderIdentity> identity = folderIdentity(native);
    if (!identity)
        return std::nullopt;
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // The stream version is fixed on both sides, so the encoding of the fields does not depend on
    // the Qt version that reads them.
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << kVersion << identity->device << identity->inode << native;
    return data;
}

std::optional<BookmarkBackend::Resolved> LinuxBookmarkBackend::resolve(const QByteArray &bookmark)
{
    QDataStream in(bookmark);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint32 version = 0;
    FolderIdentity stored;
    QByteArray native;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion)
        return std::nullopt;
    in >> stored.device >> stored.inode >> native;
    // atEnd() rejects data with bytes after the path.
    if (in.status() != QDataStream::Ok || !in.atEnd() || native.isEmpty()
        || !native.startsWith('/'))
        return std::nullopt;
    const std::optional<FolderIdentity> now = folderIdentity(native);
    if (!now)
        return std::nullopt;
    return Resolved { QFile::decodeName(native),
        now->device != stored.device || now->inode != stored.inode };
}

bool LinuxBookmarkBackend::startAccess(const QString &path)
{
    return folderIdentity(QFile::encodeName(path)).has_value();
}

// startAccess holds nothing, so there is nothing to release.
void LinuxBookmarkBackend::stopAccess(const QString &) { }
