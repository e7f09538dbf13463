#include "platform/safemove.h"

#include "platform/filesystems.h"

#include "rules/uitext.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

std::atomic<SafeMove::RenameCall> renameCall { nullptr };
std::atomic<SafeMove::UnlinkCall> unlinkCall { nullptr };
std::atomic<SafeMove::AfterMoveCall> afterMoveCall { nullptr };
std::atomic<SafeMove::BeforeTakeAwayCall> beforeTakeAwayCall { nullptr };
std::atomic<SafeMove::LinkCall> linkCall { nullptr };
std::atomic<SafeMove::NameCall> nameCall { nullptr };

void afterMove(int dirfd, const QByteArray &oldName, const QByteArray &newName)
{
    if (const SafeMove::AfterMoveCall call = afterMoveCall.load())
        call(dirfd, oldName.constData(), newName.constData());
}

void beforeTakeAway(int dirfd, const QByteArray &name)
{
    if (const SafeMove::BeforeTakeAwayCall call = beforeTakeAwayCall.load())
        call(dirfd, name.constData());
}

int renameNoReplace(int dirfd, const char *oldName, const char *newName)
{
    if (const SafeMove::RenameCall call = renameCall.load())
        return call(dirfd, oldName, dirfd, newName, RENAME_NOREPLACE);
    return ::renameat2(dirfd, oldName, dirfd, newName, RENAME_NOREPLACE);
}

// A plain rename, used only to move a name into the move's own folder under
// a fresh name, where nothing can be replaced.
int renameAside(int olddirfd, const char *oldName, int newdirfd, const char *newName)
{
    if (const SafeMove::RenameCall call = renameCall.load())
        return call(olddirfd, oldName, newdirfd, newName, 0);
    return ::renameat(olddirfd, oldName, newdirfd, newName);
}

int removeName(int dirfd, const char *name)
{
    if (const SafeMove::UnlinkCall call = unlinkCall.load())
        return call(dirfd, name, 0);
    return ::unlinkat(dirfd, name, 0);
}

// link() refuses an existing name: it never replaces.
int makeLink(int olddirfd, const char *oldName, int newdirfd, const char *newName)
{
    if (const SafeMove::LinkCall call = linkCall.load())
        return call(olddirfd, oldName, newdirfd, newName, 0);
    return ::linkat(olddirfd, oldName, newdirfd, newName, 0);
}

// How a file system says it gives no file a second name.
bool refusesLinks(int error)
{
    return error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

// Whether this user may give the entry `name` of the open folder `dirfd` a
// second name, as far as the kernel's own rules go: where it protects links
// (fs.protected_hardlinks), only to a file of one's own, to a plain file one
// can read and write, or with the right to act as any owner. A link refused
// as not permitted where these allow it was refused by the file system.
bool mayLinkHere(int dirfd, const QByteArray &name)
{
    QFile setting(QStringLiteral("/proc/sys/fs/protected_hardlinks"));
    if (setting.open(QIODevice::ReadOnly) && setting.readAll().trimmed() == "0")
        return true;
    if (::geteuid() == 0)
        return true;
    struct stat st;
    if (::fstatat(dirfd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (st.st_uid == ::geteuid())
        return true;
    const bool plain = S_ISREG(st.st_mode) && !(st.st_mode & S_ISUID)
        && (st.st_mode & (S_ISGID | S_IXGRP)) != (S_ISGID | S_IXGRP);
    return plain
        && ::faccessat(dirfd, name.constData(), R_OK | W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
}

// Where the open folder `fd`, which is `identity`, is now: its path, with a
// descriptor of the folder that holds it and its name there; empty where
// that cannot be told. The kernel's answer is checked: that path must lead
// to this folder.
QString checkedPlace(int fd, const EntryIdentity &identity, UniqueFd *parent, QByteArray *name)
{
    const QByteArray place = FileSystems::placeOf(fd);
    const qsizetype slash = place.lastIndexOf('/');
    if (place.isEmpty() || slash < 0 || slash + 1 >= place.size())
        return QString();
    const QByteArray folder = slash == 0 ? QByteArray("/") : place.left(slash);
    UniqueFd holder(::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    EntryIdentity there;
    const QByteArray base = place.mid(slash + 1);
    if (!holder.isValid()
        || EntryIdentity::look(holder.get(), base.constData(), AT_SYMLINK_NOFOLLOW, &there) != 0
        || there != identity)
        return QString();
    *parent = std::move(holder);
    *name = base;
    return QFile::decodeName(place);
}

// The path of the entry `name` of `folder`.
QString joined(const QString &folder, const QByteArray &name)
{
    return (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'))
        + QFile::decodeName(name);
}

// 128 random bits in hexadecimal: a name nobody can guess.
QByteArray randomName()
{
    if (const SafeMove::NameCall call = nameCall.load())
        return call();
    quint64 bits[2];
    QRandomGenerator::system()->fillRange(bits);
    return QByteArray::number(bits[0], 16).rightJustified(16, '0')
        + QByteArray::number(bits[1], 16).rightJustified(16, '0');
}

} // namespace

QString SafeMove::reasonText(int error)
{
    switch (error) {
    case EPERM:
        return UiText::tr("この操作は許可されていません");
    case EACCES:
        return UiText::tr("アクセス権がありません");
    case ENOTSUP:
        return UiText::tr("このファイルシステムはこの操作に対応していません");
    case EXDEV:
        return UiText::tr("このファイルシステムでは、この名前の変更ができません");
    case EROFS:
        return UiText::tr("読み出し専用のファイルシステムです");
    case ENOSPC:
    case EDQUOT:
        return UiText::tr("ディスクの空き容量が足りません");
    case EEXIST:
        return UiText::tr("同じ名前の項目がすでにあります");
    case ENOTEMPTY:
        return UiText::tr("フォルダが空ではありません");
    case ENOENT:
        return UiText::tr("項目が見つかりません");
    case EBUSY:
        return UiText::tr("項目が使用中です");
    case ENAMETOOLONG:
        return UiText::tr("名前が長すぎます");
    case EMLINK:
        return UiText::tr("リンクの数が上限に達しています");
    case EIO:
        return UiText::tr("入出力エラーが発生しました");
    default:
        break;
    }
    return UiText::format(UiText::tr("%@（エラー番号 %@）"),
        QString::fromLocal8Bit(std::strerror(error)), QString::number(error));
}

QString SafeMove::reasonFor(int error, const QByteArray &name) const
{
    if (error == EPERM && m_fd.isValid()) {
        // The entry itself, or the folder, may be marked so.
        EntryIdentity entry;
        if (identityOf(name, &entry) == 0 && entry.marks)
            return UiText::format(
                UiText::tr("“%@”は%@"), pathOf(name), EntryIdentity::markText(entry.marks));
        EntryIdentity folder;
        if (folderIdentity(&folder) == 0 && folder.marks)
            return UiText::format(
                UiText::tr("フォルダ“%@”は%@"), m_folder, EntryIdentity::markText(folder.marks));
    }
    return reasonText(error);
}

// The folder a move by link sets names aside in: made beside the entries
// (the only place sure to be on their file system) when first needed, with
// a name nobody else uses and no access for others, and removed once empty.
struct SafeMove::Aside {
    QByteArray name;
    UniqueFd fd;
    EntryIdentity identity;
};

// What retire() did with a name.
struct SafeMove::Retired {
    enum class Outcome { takenAway, failed, other };
    Outcome outcome = Outcome::failed;
    // failed: the errno value, and the name is as it was; taken away: why
    // the expected entry's name in the move's own folder stayed (leftover)
    int error = 0;
    EntryIdentity found; // other: what the name held
    // other: where that entry is now, when it got its own name back; empty
    // while it stays in the move's own folder (told when that is closed)
    QString where;
    QString leftover; // a name of the expected entry that could not be removed
};

SafeMove::SafeMove(const QString &folder)
    : m_folder(folder)
    , m_fd(::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC))
{
    if (!m_fd.isValid())
        m_openError = errno;
}

SafeMove::~SafeMove()
{
    removeAside();
}

SafeMove::SafeMove(SafeMove &&other) noexcept = default;

SafeMove &SafeMove::operator=(SafeMove &&other) noexcept
{
    if (this != &other) {
        removeAside();
        m_folder = std::move(other.m_folder);
        m_fd = std::move(other.m_fd);
        m_openError = other.m_openError;
        m_lastMethod = other.m_lastMethod;
        m_refusesNoReplace = other.m_refusesNoReplace;
        m_gaveSecondName = other.m_gaveSecondName;
        m_aside = std::move(other.m_aside);
    }
    return *this;
}

bool SafeMove::isSingleName(const QByteArray &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/')
        && !name.contains('\0');
}

QString SafeMove::pathOf(const QByteArray &name) const
{
    return joined(m_folder, name);
}

int SafeMove::identityOf(const QByteArray &name, EntryIdentity *out) const
{
    if (!m_fd.isValid())
        return m_openError ? m_openError : EBADF;
    return EntryIdentity::look(m_fd.get(), name.constData(), AT_SYMLINK_NOFOLLOW, out);
}

int SafeMove::folderIdentity(EntryIdentity *out) const
{
    if (!m_fd.isValid())
        return m_openError ? m_openError : EBADF;
    return EntryIdentity::look(m_fd.get(), "", AT_EMPTY_PATH, out);
}

SafeMoveResult SafeMove::moveIdentified(const QString &oldName, const QString &newName,
    const EntryIdentity &expected, bool checkAfter) const
{
    if (!oldName.isValidUtf16() || !newName.isValidUtf16())
        return failure(EINVAL, QFile::encodeName(oldName), QFile::encodeName(newName));
    return moveIdentifiedBytes(
        QFile::encodeName(oldName), QFile::encodeName(newName), expected, checkAfter);
}

SafeMoveResult SafeMove::moveIdentifiedBytes(const QByteArray &oldName, const QByteArray &newName,
    const EntryIdentity &expected, bool checkAfter) const
{
    if (!m_fd.isValid())
        return failure(m_openError ? m_openError : EBADF, oldName, newName);
    if (!isSingleName(oldName) || !isSingleName(newName))
        return failure(EINVAL, oldName, newName);
    // Whatever holds the name now is not what was checked: nothing says
    // what that was.
    if (!expected.isKnown()) {
        SafeMoveResult result = failure(EINVAL, oldName, newName);
        result.message = UiText::format(
            UiText::tr("“%@”は移動前に確認されていないため、移動しませんでした"), pathOf(oldName));
        return result;
    }

    EntryIdentity before;
    if (const int error = identityOf(oldName, &before)) {
        // Nothing there to move: what was expected changed.
        SafeMoveResult result = failure(error, oldName, newName);
        result.changed = true;
        result.message
            = UiText::format(UiText::tr("“%@”は移動しませんでした：なくなっています（%@）"),
                pathOf(oldName), reasonText(error));
        return result;
    }
    if (before != expected) {
        SafeMoveResult result;
        result.error = ESTALE;
        result.changed = true;
        result.message = UiText::format(UiText::tr("“%@”は移動しませんでした：%@"), pathOf(oldName),
            EntryIdentity::change(expected, before));
        return result;
    }

    if (m_refusesNoReplace
        || renameNoReplace(m_fd.get(), oldName.constData(), newName.constData()) != 0) {
        const int error = m_refusesNoReplace ? EINVAL : errno;
        if (error != EINVAL && error != ENOSYS) {
            SafeMoveResult result = failure(error, oldName, newName);
            // (An overlay that renames no such entry here.)
            result.refused = error == EXDEV;
            return result;
        }
        m_refusesNoReplace = true;
        // A folder cannot be linked (see moveByLink).
        if (expected.type == S_IFDIR) {
            SafeMoveResult result = failure(ENOTSUP, oldName, newName, folderRefusalText());
            result.refused = true;
            return result;
        }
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
    result.message = UiText::format(
        UiText::tr("“%@”を“%@”に移動しましたが、“%@”にあるのは%@で、“%@”で確認した項目では"
                   "ありません。そのまま残しています"),
        pathOf(oldName), pathOf(newName), pathOf(newName),
        EntryIdentity::foundInstead(expected, after), pathOf(oldName));
    return result;
}

SafeMoveResult SafeMove::linkIdentified(
    const QByteArray &oldName, const QByteArray &newName, const EntryIdentity &expected) const
{
    // link() refuses an existing name: that is the atomic "no replace".
    if (makeLink(m_fd.get(), oldName.constData(), m_fd.get(), newName.constData()) != 0) {
        const int error = errno;
        if (!m_refusesNoReplace)
            return failure(error, oldName, newName);
        // Without the flag and without a second name, no way is left that
        // never replaces: the message names that cause. A link refused as
        // not permitted where a mark is seen is said of that mark.
        EntryIdentity entry;
        EntryIdentity folder;
        const bool entrySeen = identityOf(oldName, &entry) == 0;
        const bool folderSeen = folderIdentity(&folder) == 0;
        if (!refusesLinks(error)
            && (error != EPERM || (entrySeen && entry.marks) || (folderSeen && folder.marks)))
            return failure(error, oldName, newName);
        // A link not permitted is said of the whole file system only where
        // nothing else explains it: no file here was given a second name
        // yet, the file system shows marks and neither the file nor the
        // folder has one, and the kernel's own rules let this user link the
        // file (not another user's where it protects those). Beneath a FUSE
        // or network mount a mark is not seen: it is said of this file.
        const bool fileSystemWide = refusesLinks(error)
            || (!m_gaveSecondName && entrySeen && entry.marksShown && folderSeen
                && folder.marksShown && mayLinkHere(m_fd.get(), oldName));
        SafeMoveResult result = failure(
            error, oldName, newName, fileSystemWide ? noSafeMoveText() : secondNameRefusedText());
        result.refused = true;
        result.noSecondNames = fileSystemWide;
        return result;
    }
    m_gaveSecondName = true;
    afterMove(m_fd.get(), oldName, newName);

    // Both names must be the entry before either is taken away, so taking
    // one never takes a file's last name; and taking it away never removes
    // what another program put under it since (retire()).
    EntryIdentity atNew;
    EntryIdentity atOld;
    const bool newHolds = identityOf(newName, &atNew) == 0 && atNew == expected;
    const bool oldHolds = identityOf(oldName, &atOld) == 0 && atOld == expected;
    const QString from = pathOf(oldName);
    const QString to = pathOf(newName);
    if (newHolds && oldHolds) {
        const Retired old = retire(oldName, expected);
        SafeMoveResult result;
        if (!old.leftover.isEmpty()) {
            result.leftover = old.leftover;
            result.leftoverAside = true;
            result.notes.append(UiText::format(
                UiText::tr("“%@”には“%@”という名前も残っており、削除できませんでした"), to,
                old.leftover));
        }
        if (old.outcome == Retired::Outcome::takenAway) {
            // A second name left behind is no finished move: the run stops
            // and its report gives that name.
            if (!old.leftover.isEmpty()) {
                const QStringList notes = result.notes;
                result = failure(old.error, oldName, newName);
                result.leftover = old.leftover;
                result.leftoverAside = true;
                result.notes = notes;
                result.moved = true;
                return result;
            }
            m_lastMethod = Method::linkThenUnlink;
            return result;
        }
        if (old.outcome == Retired::Outcome::other) {
            // (Where the checked entry is once the run is over, the run
            // says: its undo may move it again.)
            result.error = ESTALE;
            result.changed = true;
            result.moved = true;
            result.message = UiText::format(
                UiText::tr("“%@”を“%@”としてリンクしましたが、“%@”の名前を外したとき、そこにあった"
                           "のは%@で、確認した項目ではありませんでした。%@"),
                from, to, from, EntryIdentity::foundInstead(expected, old.found),
                otherPlaceText(old.where));
            return result;
        }

        // The old name stays: the new link is taken back the same way, and
        // where that fails too, the file keeps both names and the caller
        // must be able to say so.
        SafeMoveResult failed = failure(old.error, oldName, newName);
        const Retired back = retire(newName, expected);
        if (back.outcome == Retired::Outcome::failed) {
            failed.leftover = to;
            failed.message = UiText::format(
                UiText::tr("“%@”を“%@”に移動できませんでした（フォルダ“%@”）：%@。このファイルには"
                           "“%@”という名前も残っており、削除できませんでした：%@"),
                QFile::decodeName(oldName), QFile::decodeName(newName), m_folder,
                reasonFor(old.error, oldName), to, reasonFor(back.error, newName));
            failed.notes.append(UiText::format(
                UiText::tr("“%@”には“%@”という名前も残っており、削除できませんでした"), from, to));
        } else if (back.outcome == Retired::Outcome::other) {
            failed.notes.append(UiText::format(
                UiText::tr(
                    "“%@”の名前を外したとき、そこにあったのは%@で、確認した項目ではありません"
                    "でした。%@"),
                to, EntryIdentity::foundInstead(expected, back.found), otherPlaceText(back.where)));
        } else if (!back.leftover.isEmpty()) {
            failed.leftover = back.leftover;
            failed.leftoverAside = true;
            failed.notes.append(UiText::format(
                UiText::tr("“%@”には“%@”という名前も残っており、削除できませんでした"), from,
                back.leftover));
        }
        return failed;
    }

    // Something else took one of the names. No name is taken away: whatever
    // is not the expected entry belongs to somebody else, and the expected
    // one keeps every name it has. The new name stays, whatever it holds:
    // the message gives it.
    SafeMoveResult result;
    result.error = ESTALE;
    result.changed = true;
    result.madeName = true;
    result.moved = newHolds;
    if (newHolds) {
        result.message = UiText::format(
            UiText::tr(
                "“%@”を“%@”としてリンクしましたが、その後“%@”にあったのは%@で、確認した"
                "項目ではありませんでした。その項目は“%@”に残し、“%@”はそのままにしています"),
            from, to, from, EntryIdentity::foundInstead(expected, atOld), to, from);
    } else if (oldHolds) {
        result.message = UiText::format(
            UiText::tr(
                "“%@”を“%@”としてリンクしましたが、その後“%@”にあったのは%@で、確認した"
                "項目ではありませんでした。“%@”はその項目のまま削除しておらず、“%@”も削除して"
                "いません"),
            from, to, to, EntryIdentity::foundInstead(expected, atNew), from, to);
    } else if (atNew.isKnown() && atNew == atOld) {
        result.message = UiText::format(
            UiText::tr(
                "“%@”にあったのは%@で、確認した項目ではありませんでした（“%@”としてリンクした"
                "時点）。両方の名前をその項目に残しています"),
            from, EntryIdentity::foundInstead(expected, atOld), to);
    } else {
        result.message = UiText::format(
            UiText::tr("“%@”を“%@”としてリンクしましたが、その後どちらの名前も確認した項目では"
                       "ありませんでした（“%@”：%@、“%@”：%@）。どちらの名前も削除していません"),
            from, to, from, EntryIdentity::foundInstead(expected, atOld), to,
            EntryIdentity::foundInstead(expected, atNew));
    }
    return result;
}

int SafeMove::openAside() const
{
    if (m_aside)
        return 0;
    // A name of our own that no listed entry or new name is likely to have;
    // mkdir never takes an existing one.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray name = QByteArrayLiteral(".brisalo-") + randomName();
        if (::mkdirat(m_fd.get(), name.constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        auto aside = std::make_unique<Aside>();
        aside->name = name;
        aside->fd = UniqueFd(
            ::openat(m_fd.get(), name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!aside->fd.isValid()) {
            const int error = errno;
            ::unlinkat(m_fd.get(), name.constData(), AT_REMOVEDIR);
            return error;
        }
        if (const int error
            = EntryIdentity::look(aside->fd.get(), "", AT_EMPTY_PATH, &aside->identity)) {
            return error;
        }
        m_aside = std::move(aside);
        return 0;
    }
    return EEXIST;
}

void SafeMove::removeAside()
{
    // (What it cannot remove stays, and the run's report gives it.)
    closeAside();
    m_aside.reset();
}

SafeMove::Retired SafeMove::retire(const QByteArray &name, const EntryIdentity &expected) const
{
    Retired out;
    if (const int error = openAside()) {
        out.error = error;
        return out;
    }
    const int aside = m_aside->fd.get();
    // A fresh name of 128 random bits, free when looked at: the plain rename
    // below would replace whatever had it, and nobody can know the name
    // before the rename makes it.
    QByteArray slot;
    for (int attempt = 0;; ++attempt) {
        if (attempt == 16) {
            out.error = EEXIST;
            return out;
        }
        slot = randomName();
        struct stat st;
        if (::fstatat(aside, slot.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            continue; // taken
        if (errno == ENOENT)
            break;
        // The folder cannot be looked into (another program changed its
        // mode, say): nothing is moved there.
        out.error = errno;
        return out;
    }
    const QString slotPath = pathOf(m_aside->name) + QLatin1Char('/') + QFile::decodeName(slot);
    beforeTakeAway(m_fd.get(), name);
    // A plain rename into our own folder under a fresh name: nothing is
    // there to replace, and whatever the name holds keeps a name.
    if (renameAside(m_fd.get(), name.constData(), aside, slot.constData()) != 0) {
        out.error = errno;
        return out;
    }
    EntryIdentity found;
    const int lookError = EntryIdentity::look(aside, slot.constData(), AT_SYMLINK_NOFOLLOW, &found);
    // Gone already: another program removed the name first, whatever it
    // held (the expected entry keeps the other name that was checked).
    if (lookError == ENOENT) {
        out.outcome = Retired::Outcome::takenAway;
        return out;
    }
    if (lookError == 0 && found == expected) {
        out.outcome = Retired::Outcome::takenAway;
        // A name another program removed first is gone all the same.
        if (removeName(aside, slot.constData()) != 0 && errno != ENOENT) {
            out.error = errno;
            out.leftover = slotPath;
        }
        return out;
    }
    // Another program's entry: it gets its own name back where that is free
    // (link never replaces; a folder cannot be linked and stays aside, where
    // the report gives it once the run is over and that place is sure).
    out.outcome = Retired::Outcome::other;
    out.found = found;
    if (makeLink(aside, slot.constData(), m_fd.get(), name.constData()) == 0) {
        // Should our name of it stay too, the report gives that one with
        // the folder.
        removeName(aside, slot.constData());
        out.where = pathOf(name);
    }
    return out;
}

QString SafeMove::asidePlace(UniqueFd *parent, QByteArray *name) const
{
    return checkedPlace(m_aside->fd.get(), m_aside->identity, parent, name);
}

SafeMove::AsideState SafeMove::closeAside()
{
    AsideState state;
    if (!m_aside || !m_fd.isValid())
        return state;
    state.madeAt = pathOf(m_aside->name);
    // Where the folder is: under its name, or where another program moved
    // it (whatever has its name now is not ours).
    UniqueFd movedParent;
    int parent = m_fd.get();
    QByteArray name = m_aside->name;
    EntryIdentity now;
    if (EntryIdentity::look(parent, name.constData(), AT_SYMLINK_NOFOLLOW, &now) == 0
        && now == m_aside->identity) {
        state.folder = state.madeAt;
    } else {
        state.moved = true;
        state.folder = asidePlace(&movedParent, &name);
        parent = movedParent.get();
    }
    if (!state.folder.isEmpty() && ::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0) {
        m_aside.reset();
        return {};
    }
    state.left = true;
    state.error = state.folder.isEmpty() ? 0 : errno;
    // What it holds, each with what it is, read through the folder itself.
    const int listing = ::openat(m_aside->fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return state;
    DIR *dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return state;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray entryName(entry->d_name);
        if (entryName == "." || entryName == "..")
            continue;
        AsideEntry item;
        item.name = QFile::decodeName(entryName);
        if (!state.folder.isEmpty())
            item.path = state.folder + QLatin1Char('/') + item.name;
        EntryIdentity::look(
            m_aside->fd.get(), entryName.constData(), AT_SYMLINK_NOFOLLOW, &item.identity);
        state.entries.append(item);
    }
    ::closedir(dir);
    // Emptied meanwhile: removed after all.
    if (state.entries.isEmpty() && state.error == ENOTEMPTY
        && ::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0) {
        m_aside.reset();
        return {};
    }
    // A moved folder that holds nothing is no concern of the user's.
    if (state.entries.isEmpty() && state.moved && state.error == 0) {
        m_aside.reset();
        return {};
    }
    std::sort(state.entries.begin(), state.entries.end(),
        [](const AsideEntry &a, const AsideEntry &b) { return a.name < b.name; });
    return state;
}

SafeMoveResult SafeMove::failure(
    int error, const QByteArray &oldName, const QByteArray &newName, const QString &reason) const
{
    SafeMoveResult result;
    result.error = error;
    result.message
        = UiText::format(UiText::tr("“%@”を“%@”に移動できませんでした（フォルダ“%@”）：%@"),
            QFile::decodeName(oldName), QFile::decodeName(newName), m_folder,
            reason.isEmpty() ? reasonFor(error, oldName) : reason);
    return result;
}

QString SafeMove::otherPlaceText(const QString &where)
{
    if (where.isEmpty())
        return UiText::tr("その項目はリネーム用のフォルダに残しています（場所は最後に示します）");
    return UiText::format(UiText::tr("その項目は現在“%@”にあります"), where);
}

QString SafeMove::folderRefusalText()
{
    return UiText::tr(
        "このファイルシステムでは、フォルダの名前を既存の項目を置き換えずに変更することが"
        "できません");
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

    if (!m_refusesNoReplace) {
        if (renameNoReplace(m_fd.get(), oldName.constData(), newName.constData()) == 0) {
            m_lastMethod = Method::noReplaceRename;
            return {};
        }
        const int error = errno;
        if (error != EINVAL && error != ENOSYS)
            return failure(error, oldName, newName);
        m_refusesNoReplace = true;
    }
    return moveByLink(oldName, newName);
}

SafeMoveResult SafeMove::moveByLink(const QByteArray &oldName, const QByteArray &newName) const
{
    if (!m_fd.isValid())
        return failure(m_openError ? m_openError : EBADF, oldName, newName);
    if (!isSingleName(oldName) || !isSingleName(newName))
        return failure(EINVAL, oldName, newName);

    // A folder cannot be hard linked, and the only other way (test, then
    // rename) could replace an entry that appears in between. A symbolic
    // link is linked itself, not what it points to.
    EntryIdentity entry;
    if (const int error = identityOf(oldName, &entry))
        return failure(error, oldName, newName);
    if (entry.type == S_IFDIR)
        return failure(ENOTSUP, oldName, newName, folderRefusalText());

    return linkIdentified(oldName, newName, entry);
}

QString SafeMove::noSafeMoveText()
{
    return UiText::tr("このファイルシステムでは、既存の項目を置き換えずに名前を変更することも、"
                      "ファイルに2つ目の名前を付けることもできません");
}

QString SafeMove::secondNameRefusedText()
{
    return UiText::tr(
        "このファイルシステムでは、既存の項目を置き換えずに名前を変更することができず、"
        "このファイルに2つ目の名前を付けることも許可されませんでした");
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

void SafeMove::setBeforeTakeAwayForTesting(BeforeTakeAwayCall call)
{
    beforeTakeAwayCall.store(call);
}

void SafeMove::setLinkForTesting(LinkCall link)
{
    linkCall.store(link);
}

void SafeMove::setNamesForTesting(NameCall names)
{
    nameCall.store(names);
}

SafeMoveResult SafeMove::move(const QString &folder, const QString &oldName, const QString &newName)
{
    return SafeMove(folder).move(oldName, newName);
}
