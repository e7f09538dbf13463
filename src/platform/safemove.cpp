#include "platform/safemove.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

std::atomic<SafeMove::RenameCall> renameCall { nullptr };
std::atomic<SafeMove::UnlinkCall> unlinkCall { nullptr };
std::atomic<SafeMove::AfterMoveCall> afterMoveCall { nullptr };

void afterMove(int dirfd, const QByteArray &oldName, const QByteArray &newName)
{
    if (const SafeMove::AfterMoveCall call = afterMoveCall.load())
        call(dirfd, oldName.constData(), newName.constData());
}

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

QString EntryIdentity::foundInstead(const EntryIdentity &expected, const EntryIdentity &found)
{
    if (!found.isKnown())
        return QStringLiteral("no entry");
    if (found.type != expected.type)
        return typeName(found.type);
    return QStringLiteral("another ") + typeName(found.type).section(QLatin1Char(' '), 1, -1);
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
    // Type, device and inode are all a check needs: statx asked for no more
    // is the cheapest look at an entry (the device comes with every answer).
    struct statx sx;
    if (::statx(m_fd.get(), name.constData(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO, &sx)
        != 0)
        return errno;
    if ((sx.stx_mask & (STATX_TYPE | STATX_INO)) != (STATX_TYPE | STATX_INO)) {
        struct stat st;
        if (::fstatat(m_fd.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno;
        *out = EntryIdentity::of(st);
        return 0;
    }
    *out = { quint64(makedev(sx.stx_dev_major, sx.stx_dev_minor)), quint64(sx.stx_ino),
        quint32(sx.stx_mode & S_IFMT) };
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

SafeMoveResult SafeMove::moveIdentified(const QString &oldName, const QString &newName,
    EntryIdentity &expected, bool checkAfter) const
{
    if (!oldName.isValidUtf16() || !newName.isValidUtf16())
        return failure(EINVAL, QFile::encodeName(oldName), QFile::encodeName(newName));
    return moveIdentifiedBytes(
        QFile::encodeName(oldName), QFile::encodeName(newName), expected, checkAfter);
}

SafeMoveResult SafeMove::moveIdentifiedBytes(const QByteArray &oldName,
    const QByteArray &newName, EntryIdentity &expected, bool checkAfter) const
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

    if (renameNoReplace(m_fd.get(), oldName.constData(), newName.constData()) != 0) {
        const int error = errno;
        if (error != EINVAL && error != ENOSYS)
            return failure(error, oldName, newName);
        // Only a regular file can be moved by link (see moveByLink).
        if (expected.type != S_IFREG)
            return failure(ENOTSUP, oldName, newName);
        return linkIdentified(oldName, newName, expected);
    }
    m_lastMethod = Method::noReplaceRename;
    afterMove(m_fd.get(), oldName, newName);
    if (!checkAfter)
        return {};

    // The entry was checked just before the move, but one swapped in between
    // would have been moved in its place, and one swapped in just after
    // looks the same: whatever the new name holds now is left alone.
    EntryIdentity after;
    if (identityOf(newName, &after) == 0 && after == expected)
        return {};
    SafeMoveResult result;
    result.error = ESTALE;
    result.changed = true;
    result.moved = true;
    result.message = QStringLiteral("%1 was moved to %2, but %2 now holds %3, not the entry that "
                                    "was checked under %1; it is left there")
                         .arg(quoted(pathOf(oldName)), quoted(pathOf(newName)),
                             EntryIdentity::foundInstead(expected, after));
    return result;
}

SafeMoveResult SafeMove::linkIdentified(
    const QByteArray &oldName, const QByteArray &newName, const EntryIdentity &expected) const
{
    // link() refuses an existing name: that is the atomic "no replace".
    if (::linkat(m_fd.get(), oldName.constData(), m_fd.get(), newName.constData(), 0) != 0)
        return failure(errno, oldName, newName);
    afterMove(m_fd.get(), oldName, newName);

    // Both names must be the entry before either is removed: the old name
    // goes only while the new one holds the same entry, so removing it never
    // takes a file's last name.
    EntryIdentity atNew;
    EntryIdentity atOld;
    const bool newHolds = identityOf(newName, &atNew) == 0 && atNew == expected;
    const bool oldHolds = identityOf(oldName, &atOld) == 0 && atOld == expected;
    if (newHolds && oldHolds) {
        if (removeName(m_fd.get(), oldName.constData()) == 0) {
            m_lastMethod = Method::linkThenUnlink;
            return {};
        }
        const int error = errno;
        // Leave the entry as it was: remove the new link only if it is still
        // our file. Where that fails too, the file keeps both names, and the
        // caller must be able to say so.
        SafeMoveResult result = failure(error, oldName, newName);
        EntryIdentity now;
        if (identityOf(newName, &now) == 0 && now == expected
            && removeName(m_fd.get(), newName.constData()) != 0) {
            const int undoError = errno;
            result.leftover = pathOf(newName);
            result.message += QStringLiteral("; the file also keeps the name “%1”, which "
                                             "could not be removed: %2")
                                  .arg(result.leftover, errorText(undoError));
        }
        return result;
    }

    // Something else took one of the names. No name is removed: whatever is
    // not the expected entry belongs to somebody else, and the expected one
    // keeps every name it has.
    SafeMoveResult result;
    result.error = ESTALE;
    result.changed = true;
    const QString from = quoted(pathOf(oldName));
    const QString to = quoted(pathOf(newName));
    if (newHolds) {
        result.message = QStringLiteral("%1 was linked as %2, but %1 then held %3, not the entry "
                                        "that was checked; that entry is left under %2, and %1 "
                                        "is left as it is")
                             .arg(from, to, EntryIdentity::foundInstead(expected, atOld));
    } else if (oldHolds) {
        result.message = QStringLiteral("%1 was linked as %2, but %2 then held %3, not the entry "
                                        "that was checked; %1 still holds that entry and was not "
                                        "removed, and the second name it was given is no longer "
                                        "%2")
                             .arg(from, to, EntryIdentity::foundInstead(expected, atNew));
    } else if (atNew.isKnown() && atNew == atOld) {
        result.message = QStringLiteral("%1 held %2, not the entry that was checked, when it was "
                                        "linked as %3; both names are left to it")
                             .arg(from, EntryIdentity::foundInstead(expected, atOld), to);
    } else {
        result.message = QStringLiteral("%1 was linked as %2, but then neither name held the "
                                        "entry that was checked (%1 held %3, %2 held %4); neither "
                                        "name was removed")
                             .arg(from, to, EntryIdentity::foundInstead(expected, atOld),
                                 EntryIdentity::foundInstead(expected, atNew));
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

    return linkIdentified(oldName, newName, EntryIdentity::of(st));
}

void SafeMove::setCallsForTesting(RenameCall rename, UnlinkCall unlink)
{
    renameCall.store(rename);
    unlinkCall.store(unlink);
}

void SafeMove::setAfterMoveForTesting(AfterMoveCall call)
{
    afterMoveCall.store(call);
}

SafeMoveResult SafeMove::move(const QString &folder, const QString &oldName, const QString &newName)
{
    return SafeMove(folder).move(oldName, newName);
}
