#include "platform/entryidentity.h"

#include "platform/filesystems.h"

#include "rules/uitext.h"

#include <QFile>

#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// The kind of an entry, alone and as "another" one, in the user's language.
struct Key {
    const char *source;
    const char *comment;
};
struct TypeWords {
    quint32 type;
    Key alone;
    Key another;
};
constexpr TypeWords typeWords[] = {
    { S_IFREG, QT_TRANSLATE_NOOP3("UiText", "ファイル", "entry kind"),
        QT_TRANSLATE_NOOP3("UiText", "別のファイル", "entry kind") },
    { S_IFDIR, QT_TRANSLATE_NOOP3("UiText", "フォルダ", "entry kind"),
        QT_TRANSLATE_NOOP3("UiText", "別のフォルダ", "entry kind") },
    { S_IFLNK, QT_TRANSLATE_NOOP3("UiText", "シンボリックリンク", "entry kind"),
        QT_TRANSLATE_NOOP3("UiText", "別のシンボリックリンク", "entry kind") },
    { S_IFIFO, QT_TRANSLATE_NOOP3("UiText", "パイプ", "entry kind"),
        QT_TRANSLATE_NOOP3("UiText", "別のパイプ", "entry kind") },
    { S_IFSOCK, QT_TRANSLATE_NOOP3("UiText", "ソケット", "entry kind"),
        QT_TRANSLATE_NOOP3("UiText", "別のソケット", "entry kind") },
    { S_IFCHR, QT_TRANSLATE_NOOP3("UiText", "デバイス", "entry kind"),
        QT_TRANSLATE_NOOP3("UiText", "別のデバイス", "entry kind") },
    { S_IFBLK, QT_TRANSLATE_NOOP3("UiText", "デバイス", "entry kind"),
        QT_TRANSLATE_NOOP3("UiText", "別のデバイス", "entry kind") },
    { 0, QT_TRANSLATE_NOOP3("UiText", "種類不明の項目", "entry kind"),
        QT_TRANSLATE_NOOP3("UiText", "種類不明の別の項目", "entry kind") },
};

const TypeWords &wordsFor(quint32 type)
{
    for (const TypeWords &words : typeWords) {
        if (words.type == type)
            return words;
    }
    return typeWords[std::size(typeWords) - 1];
}

QString kindText(const Key &key)
{
    return UiText::tr(key.source, key.comment);
}

} // namespace

bool EntryIdentity::operator==(const EntryIdentity &other) const
{
    if (mount != other.mount || device != other.device || inode != other.inode || type != other.type
        || hasBirthTime != other.hasBirthTime)
        return false;
    return !hasBirthTime
        || (birthSeconds == other.birthSeconds && birthNanoseconds == other.birthNanoseconds);
}

EntryIdentity EntryIdentity::of(const struct stat &st)
{
    EntryIdentity id;
    id.device = quint64(st.st_dev);
    id.inode = quint64(st.st_ino);
    id.type = quint32(st.st_mode & S_IFMT);
    return id;
}

int EntryIdentity::look(int dirfd, const char *name, int flags, EntryIdentity *out)
{
    // Type, inode, mount and birth time in one call (the device and the
    // marks come with every answer); a file system that keeps no birth time
    // leaves it out, and one that may change it (overlay) has it left out
    // here.
    struct statx sx;
    constexpr unsigned int wanted = STATX_TYPE | STATX_INO;
    constexpr unsigned int asked = wanted | STATX_BTIME | FileSystems::mountIdMask;
    // Local file systems answer as always; a FUSE or network one is asked
    // afresh. A FUSE inode whose name now holds an entry of another type
    // answers EIO once and is dropped by the kernel: the second look finds
    // the name's entry anew.
    const int synced = (flags & AT_STATX_SYNC_TYPE) ? flags : flags | AT_STATX_FORCE_SYNC;
    if (::statx(dirfd, name, synced, asked, &sx) != 0
        && (errno != EIO || ::statx(dirfd, name, synced, asked, &sx) != 0))
        return errno;
    if ((sx.stx_mask & wanted) != wanted) {
        struct stat st;
        const int statFlags = flags & (AT_SYMLINK_NOFOLLOW | AT_EMPTY_PATH);
        if (::fstatat(dirfd, name, &st, statFlags) != 0)
            return errno;
        *out = of(st);
        return 0;
    }
    EntryIdentity id;
    id.device = quint64(makedev(sx.stx_dev_major, sx.stx_dev_minor));
    id.inode = quint64(sx.stx_ino);
    id.type = quint32(sx.stx_mode & S_IFMT);
    const FileSystems::MountId mount = FileSystems::mountIdOf(sx);
    id.mount = mount.id;
    constexpr quint64 markBits = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
    id.marksShown = (sx.stx_attributes_mask & markBits) == markBits;
    const quint64 shown = sx.stx_attributes & sx.stx_attributes_mask;
    id.marks = (shown & STATX_ATTR_IMMUTABLE ? quint32(immutable) : 0U)
        | (shown & STATX_ATTR_APPEND ? quint32(appendOnly) : 0U);
    if ((sx.stx_mask & STATX_BTIME) && FileSystems::keepsBirthTime(mount, dirfd, name, flags)) {
        id.hasBirthTime = true;
        id.birthSeconds = qint64(sx.stx_btime.tv_sec);
        id.birthNanoseconds = quint32(sx.stx_btime.tv_nsec);
    }
    *out = id;
    return 0;
}

int EntryIdentity::lookAt(const QString &path, bool followLinks, EntryIdentity *out)
{
    return look(
        AT_FDCWD, QFile::encodeName(path).constData(), followLinks ? 0 : AT_SYMLINK_NOFOLLOW, out);
}

QString EntryIdentity::typeName(quint32 type)
{
    return kindText(wordsFor(type).alone);
}

QString EntryIdentity::foundInstead(const EntryIdentity &expected, const EntryIdentity &found)
{
    if (!found.isKnown())
        return UiText::tr("項目なし");
    if (found.type != expected.type)
        return typeName(found.type);
    return kindText(wordsFor(found.type).another);
}

QString EntryIdentity::change(const EntryIdentity &before, const EntryIdentity &now)
{
    if (!now.isKnown())
        return UiText::tr("なくなっています");
    if (before.type != now.type)
        return UiText::format(
            UiText::tr("%@でしたが、現在は%@です"), typeName(before.type), typeName(now.type));
    // The same numbers on another mount: a disk mounted again, or another
    // file system mounted in its place.
    if (before.mount != now.mount && before.device == now.device && before.inode == now.inode)
        return UiText::tr("同じ場所に別のマウントがあります（ディスクのマウントし直しなど）");
    return UiText::format(
        UiText::tr("代わりに%@が置かれています"), kindText(wordsFor(now.type).another));
}

QString EntryIdentity::markText(quint32 marks)
{
    if (marks & immutable)
        return UiText::tr("変更不可（immutable）に設定されています");
    if (marks & appendOnly)
        return UiText::tr("追記のみ（append-only）に設定されています");
    return QString();
}
