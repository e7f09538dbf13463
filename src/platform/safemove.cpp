#include "platform/safemove.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<SafeMove::RenameCall> renameCall { nullptr };
std::atomic<SafeMove::UnlinkCall> unlinkCall { nullptr };

int renameNoReplace(int dirfd, const char *oldName, const char *newName)
{
    if (const SafeMove::RenameCall call = renameCall.load())
        return call(dirfd, oldName, dirfd, newName, RENAME_NOREPLACE);
    return ::renameat2(dirfd, oldName, dirfd, newName, RENAME_NOREPLACE);
}

int removeName(int dirfd, const char *name)
{
    if (const SafeMove::UnlinkCall call = unlinkCall.load())
        return call(dirfd, name, 0);
    return ::unlinkat(dirfd, name, 0);
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

SafeMove::SafeMove(const QString &folder)
    : m_folder(folder)
    , m_fd(::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC))
{
    if (!m_fd.isValid())
        m_openError = errno;
}

bool SafeMove::isSingleName(const QByteArray &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/')
        && !name.contains('\0');
}

SafeMoveResult SafeMove::failure(
    int error, const QByteArray &oldName, const QByteArray &newName) const
{
    return { error,
        QStringLiteral("“%1” couldn’t be moved to “%2” in “%3”: %4")
            .arg(
                QFile::decodeName(oldName), QFile::decodeName(newName), m_folder, errorText(error)),
        QString() };
}

SafeMoveResult SafeMove::move(const QString &oldName, const QString &newName) const
{
    // A name that does not survive the conversion to bytes would move
    // something else or create a name nobody asked for.
    if (!oldName.isValidUtf16() || !newName.isValidUtf16())
        return failure(EINVAL, QFile::encodeName(oldName), QFile::encodeName(newName));
    return moveBytes(QFile::encodeName(oldName), QFile::encodeName(newName));
}

SafeMoveResult SafeMove::moveBytes(const QByteArray &oldName, const QByteArray &newName) const
{
    if (!m_fd.isValid())
        return failure(m_openError ? m_openError : EBADF, oldName, newName);
    if (!isSingleName(oldName) || !isSingleName(newName))
        return failure(EINVAL, oldName, newName);

    if (renameNoReplace(m_fd.get(), oldName.constData(), newName.constData()) == 0) {
        m_lastMethod = Method::noReplaceRename;
        return {};
    }
    const int error = errno;
    if (error == EINVAL || error == ENOSYS)
        return moveByLink(oldName, newName);
    return failure(error, oldName, newName);
}

SafeMoveResult SafeMove::moveByLink(const QByteArray &oldName, const QByteArray &newName) const
{
    if (!m_fd.isValid())
        return failure(m_openError ? m_openError : EBADF, oldName, newName);
    if (!isSingleName(oldName) || !isSingleName(newName))
        return failure(EINVAL, oldName, newName);

    // Only a regular file can be moved this way: a folder cannot be hard
    // linked, and the only other way (test, then rename) could replace an
    // entry that appears in between.
    struct stat st;
    if (::fstatat(m_fd.get(), oldName.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return failure(errno, oldName, newName);
    if (!S_ISREG(st.st_mode))
        return failure(ENOTSUP, oldName, newName);

    // link() refuses an existing name: that is the atomic "no replace".
    if (::linkat(m_fd.get(), oldName.constData(), m_fd.get(), newName.constData(), 0) != 0)
        return failure(errno, oldName, newName);
    if (removeName(m_fd.get(), oldName.constData()) != 0) {
        const int error = errno;
        // Leave the entry as it was: remove the new link only if it is still
        // our file. Where that fails too, the file keeps both names, and the
        // caller must be able to say so.
        SafeMoveResult result = failure(error, oldName, newName);
        struct stat now;
        if (::fstatat(m_fd.get(), newName.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0
            && now.st_dev == st.st_dev && now.st_ino == st.st_ino
            && removeName(m_fd.get(), newName.constData()) != 0) {
            const int undoError = errno;
            const QString folder
                = m_folder.endsWith(QLatin1Char('/')) ? m_folder : m_folder + QLatin1Char('/');
            result.leftover = folder + QFile::decodeName(newName);
            result.message += QStringLiteral("; the file also keeps the name “%1”, which "
                                             "could not be removed: %2")
                                  .arg(result.leftover, errorText(undoError));
        }
        return result;
    }
    m_lastMethod = Method::linkThenUnlink;
    return {};
}

void SafeMove::setCallsForTesting(RenameCall rename, UnlinkCall unlink)
{
    renameCall.store(rename);
    unlinkCall.store(unlink);
}

SafeMoveResult SafeMove::move(const QString &folder, const QString &oldName, const QString &newName)
{
    return SafeMove(folder).move(oldName, newName);
}
