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

QString quoted(const QString &s)
{
    return QStringLiteral("“%1”").arg(s);
}

} // namespace

EntryIdentity EntryIdentity::of(const struct stat &st)
{
    return { quint64(st.st_dev), quint64(st.st_ino), quint32(st.st_mode & S_IFMT) };
}

QString EntryIdentity::typeName(quint32 type)
{
    switch (type) {
    case S_IFREG:
        return QStringLiteral("a file");
    case S_IFDIR:
        return QStringLiteral("a folder");
    case S_IFLNK:
        return QStringLiteral("a symbolic link");
    case S_IFIFO:
        return QStringLiteral("a pipe");
    case S_IFSOCK:
        return QStringLiteral("a socket");
    case S_IFCHR:
    case S_IFBLK:
        return QStringLiteral("a device");
    default:
        break;
    }
    return QStringLiteral("an entry of unknown type");
}

QString EntryIdentity::change(const EntryIdentity &before, const EntryIdentity &now)
{
    if (!now.isKnown())
        return QStringLiteral("it is gone");
    if (before.type != now.type)
        return QStringLiteral("it was %1 and is now %2").arg(typeName(before.type), typeName(now.type));
    return QStringLiteral("%1 was put in its place").arg(
        QStringLiteral("another ") + typeName(now.type).section(QLatin1Char(' '), 1, -1));
}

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

QString SafeMove::pathOf(const QByteArray &name) const
{
    const QString folder
        = m_folder.endsWith(QLatin1Char('/')) ? m_folder : m_folder + QLatin1Char('/');
    return folder + QFile::decodeName(name);
}

int SafeMove::identityOf(const QByteArray &name, EntryIdentity *out) const
{
    if (!m_fd.isValid())
        return m_openError ? m_openError : EBADF;
    struct stat st;
    if (::fstatat(m_fd.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    *out = EntryIdentity::of(st);
    return 0;
}

int SafeMove::folderIdentity(EntryIdentity *out) const
{
    if (!m_fd.isValid())
        return m_openError ? m_openError : EBADF;
    struct stat st;
    if (::fstat(m_fd.get(), &st) != 0)
        return errno;
    *out = EntryIdentity::of(st);
    return 0;
}

SafeMoveResult SafeMove::moveIdentified(
    const QString &oldName, const QString &newName, EntryIdentity &expected) const
{
    if (!oldName.isValidUtf16() || !newName.isValidUtf16())
        return failure(EINVAL, QFile::encodeName(oldName), QFile::encodeName(newName));
    return moveIdentifiedBytes(QFile::encodeName(oldName), QFile::encodeName(newName), expected);
}

SafeMoveResult SafeMove::moveIdentifiedBytes(
    const QByteArray &oldName, const QByteArray &newName, EntryIdentity &expected) const
{
    if (!m_fd.isValid())
        return failure(m_openError ? m_openError : EBADF, oldName, newName);
    if (!isSingleName(oldName) || !isSingleName(newName))
        return failure(EINVAL, oldName, newName);

    EntryIdentity before;
    if (const int error = identityOf(oldName, &before)) {
        // Nothing there to move; when something was expected, it changed.
        SafeMoveResult result = failure(error, oldName, newName);
        result.changed = expected.isKnown();
        if (result.changed)
            result.message = QStringLiteral("%1 was not moved: it is gone (%2)")
                                 .arg(quoted(pathOf(oldName)), errorText(error));
        return result;
    }
    if (!expected.isKnown()) {
        expected = before;
    } else if (before != expected) {
        SafeMoveResult result;
        result.error = ESTALE;
        result.changed = true;
        result.message = QStringLiteral("%1 was not moved: %2")
                             .arg(quoted(pathOf(oldName)), EntryIdentity::change(expected, before));
        return result;
    }

    SafeMoveResult result = moveBytes(oldName, newName);
    if (!result.ok())
        return result;

    // The entry was checked just before the move; one swapped in between
    // would have been moved in its place.
    EntryIdentity after;
    const int afterError = identityOf(newName, &after);
    if (afterError == 0 && after == expected)
        return result;
    result.error = ESTALE;
    result.changed = true;
    result.message = QStringLiteral("%1 changed while it was moved to %2: %3")
                         .arg(quoted(pathOf(oldName)), quoted(pathOf(newName)),
                             EntryIdentity::change(expected, afterError ? EntryIdentity() : after));
    if (afterError != 0)
        return result;
    const SafeMoveResult back = moveBytes(newName, oldName);
    if (back.ok()) {
        result.message += QStringLiteral("; what was moved is back under its name");
    } else {
        result.displaced = pathOf(newName);
        result.message += QStringLiteral("; what was moved in its place could not be moved "
                                         "back and remains at %1: %2")
                              .arg(quoted(result.displaced), errorText(back.error));
    }
    return result;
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
