#include "engine/run/renamepreflight.h"

#include "engine/run/firstmoves.h"
#include "platform/filesystems.h"
#include "platform/safemove.h"
#include "platform/uniquefd.h"
#include "rules/parallelwork.h"
#include "rules/text.h"
#include "rules/uitext.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype kMaxNameBytes = 255;
constexpr qsizetype kExistingEntry = -1;
constexpr qsizetype kNotAsked = -2;

// File systems whose names compare ignoring case everywhere.
constexpr std::array<unsigned long, 8> kCaseInsensitiveTypes {
    0x4d44UL, // vfat, msdos
    0x2011BAB0UL, // exfat
    0x5346544eUL, // ntfs3
    0x7366746eUL, // ntfs (read-only driver)
    0xFF534D42UL, // cifs
    0xFE534D42UL, // smb2
    0x482bUL, // hfsplus
    0x4244UL, // hfs
};

struct EntryId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const EntryId &) const = default;
};

size_t qHash(const EntryId &id, size_t seed = 0)
{
    return qHashMulti(seed, quint64(id.dev), quint64(id.ino));
}

struct TargetState {
    bool namesValid = true;
    bool sourceExists = false;
    bool isFolder = false;
    bool isLink = false;
    bool firstMove = false; // made before every other move of the run
    int group = -1;
    QByteArray oldBytes, tempBytes, newBytes;
    QByteArray sourceKey, tempKey; // keys of the simulation
};

// One folder as the file system sees it (targets reaching it by different
// paths share it).
struct FolderGroup {
    QString path;
    UniqueFd handle;
    bool caseInsensitive = false;
    bool listed = false;
    int writable = -1; // not asked yet
    // Its file system is one known to rename without replacing (asked once).
    int renamesWithoutReplacing = -1;
    // FS_APPEND_FL or FS_IMMUTABLE_FL: no name in it can be removed or
    // renamed, so a run could neither move nor clean up after itself there.
    int sealedFlag = 0;
    QHash<QByteArray, unsigned char> names; // the listing: exact bytes → d_type
    QHash<QByteArray, int> foldedNames; // case-insensitive folders: key → entries
    QHash<EntryId, QByteArray> byId; // built on demand; empty value = ambiguous
    bool byIdBuilt = false;
    QList<qsizetype> targets; // in target order
};

QString quoted(const QString &s)
{
    return QStringLiteral("“%1”").arg(s);
}

void printLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// FS_IMMUTABLE_FL or FS_APPEND_FL when the folder has either (immutable
// first), 0 otherwise. The flags need a descriptor opened for reading;
// without one, statx tells them where the file system reports them.
int sealedFlagOf(int handle, int reading)
{
    int flags = 0;
    if (reading < 0 || ::ioctl(reading, FS_IOC_GETFLAGS, &flags) != 0) {
        flags = 0;
        struct statx sx;
        if (::statx(handle, "", AT_EMPTY_PATH, STATX_TYPE, &sx) == 0) {
            const quint64 known = sx.stx_attributes_mask & sx.stx_attributes;
            if (known & STATX_ATTR_IMMUTABLE)
                flags |= FS_IMMUTABLE_FL;
            if (known & STATX_ATTR_APPEND)
                flags |= FS_APPEND_FL;
        }
    }
    if (flags & FS_IMMUTABLE_FL)
        return FS_IMMUTABLE_FL;
    return flags & FS_APPEND_FL ? FS_APPEND_FL : 0;
}

// Whether `name` can stand on disk as one entry name; gives its bytes, and
// where it cannot, why (for the standard output, and for the user).
bool checkName(const QString &name, QByteArray *bytes, QString *why, QString *userWhy = nullptr)
{
    auto refuse = [why, userWhy](const QString &reason, const QString &userReason) {
        if (why)
            *why = reason;
        if (userWhy)
            *userWhy = userReason;
        return false;
    };
    if (name.isEmpty())
        return refuse(QStringLiteral("it is empty"), UiText::tr("空です"));
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return refuse(QStringLiteral("“.” and “..” name the folders themselves"),
            UiText::tr("「.」と「..」はフォルダ自身を指します"));
    if (name.contains(QChar(u'\0')))
        return refuse(
            QStringLiteral("it holds a NUL character"), UiText::tr("NUL文字を含んでいます"));
    if (name.contains(QLatin1Char('/')))
        return refuse(QStringLiteral("it holds “/”"), UiText::tr("「/」を含んでいます"));
    if (!name.isValidUtf16())
        return refuse(QStringLiteral("it holds an unpaired surrogate"),
            UiText::tr("対になっていないサロゲートを含んでいます"));
    *bytes = QFile::encodeName(name);
    if (bytes->size() > kMaxNameBytes)
        return refuse(QStringLiteral("it is %1 bytes long, more than %2")
                          .arg(bytes->size())
                          .arg(kMaxNameBytes),
            UiText::format(UiText::tr("%@バイトあり、%@バイトを超えています"),
                QString::number(bytes->size()), QString::number(kMaxNameBytes)));
    return true;
}

class Checker {
public:
    Checker(const QList<MoveTarget> &targets, const RenamePreflight::Options &options)
        : m_targets(targets)
        , m_options(options)
        , m_states(targets.size())
    {
    }

    RenamePreflight::Result run()
    {
        checkNames();
        openFolders();
        checkNesting();
        markFirstMoves();
        for (FolderGroup &group : m_groups)
            simulate(group);
        std::stable_sort(m_result.findings.begin(), m_result.findings.end(),
            [](const auto &a, const auto &b) { return a.target < b.target; });
        return m_result;
    }

private:
    void add(qsizetype t, RenamePreflight::Problem problem, const QString &message,
        const QString &reason)
    {
        m_result.findings.append({ t, m_targets[t].index, problem, message, reason });
    }

    // Every target's three names, each target on its own: a long list is
    // shared out among the cores, its findings kept in target order.
    void checkNames()
    {
        constexpr qsizetype chunk = 4096;
        const qsizetype count = m_targets.size();
        if (count < 2 * chunk) {
            checkNames(0, count, m_result.findings);
            return;
        }
        struct Piece {
            qsizetype from;
            qsizetype to;
            QList<RenamePreflight::Finding> findings;
        };
        QList<Piece> pieces;
        for (qsizetype from = 0; from < count; from += chunk)
            pieces.append({ from, std::min(from + chunk, count), {} });
        Piece *cells = pieces.data(); // each piece writes only its own findings
        parallel::forEachIndex(pieces.size(), [this, cells](qsizetype p) {
            checkNames(cells[p].from, cells[p].to, cells[p].findings);
        });
        for (const Piece &piece : std::as_const(pieces))
            m_result.findings.append(piece.findings);
    }

    // Writes only the states of targets [from, to).
    void checkNames(qsizetype from, qsizetype to, QList<RenamePreflight::Finding> &findings)
    {
        using P = RenamePreflight::Problem;
        auto add = [this, &findings](
                       qsizetype t, P problem, const QString &message, const QString &reason) {
            findings.append({ t, m_targets[t].index, problem, message, reason });
        };
        for (qsizetype t = from; t < to; ++t) {
            const MoveTarget &target = m_targets[t];
            TargetState &state = m_states[t];
            QString why;
            QString userWhy;
            if (!checkName(target.oldName, &state.oldBytes, &why, &userWhy)) {
                add(t, P::invalidName,
                    QStringLiteral("the current name is not usable: %1").arg(why),
                    UiText::format(
                        UiText::tr("“%@”の現在の名前は使えません：%@"), target.oldPath(), userWhy));
                state.namesValid = false;
            }
            if (!checkName(target.tempName, &state.tempBytes, &why, &userWhy)) {
                add(t, P::invalidName,
                    QStringLiteral("the temporary name %1 is not usable: %2")
                        .arg(quoted(target.tempName), why),
                    UiText::format(UiText::tr("“%@”の一時的な名前“%@”は使えません：%@"),
                        target.oldPath(), target.tempName, userWhy));
                state.namesValid = false;
            }
            if (!checkName(target.newName, &state.newBytes, &why, &userWhy)) {
                add(t, P::invalidName,
                    QStringLiteral("the new name %1 is not usable: %2")
                        .arg(quoted(target.newName), why),
                    UiText::format(UiText::tr("“%@”の新しい名前“%@”は使えません：%@"),
                        target.oldPath(), target.newName, userWhy));
                state.namesValid = false;
            }
        }
    }

    void openFolders()
    {
        using P = RenamePreflight::Problem;
        QHash<EntryId, int> byId;
        // Targets of one folder mostly come together: the folder of the
        // previous target answers without cleaning the path again.
        QString previousFolder;
        int previousGroup = -1;
        for (qsizetype t = 0; t < m_targets.size(); ++t) {
            int group = -1;
            if (t > 0 && m_targets[t].folder == previousFolder) {
                group = previousGroup;
            } else {
                const QString path = QDir::cleanPath(m_targets[t].folder);
                auto known = m_groupOfPath.constFind(path);
                if (known != m_groupOfPath.constEnd()) {
                    group = *known;
                } else {
                    group = openGroup(path, byId);
                    m_groupOfPath.insert(path, group);
                }
                previousFolder = m_targets[t].folder;
                previousGroup = group;
            }
            if (group < 0) {
                add(t, P::folderUnavailable,
                    QStringLiteral("its folder %1 cannot be opened: %2")
                        .arg(quoted(m_targets[t].folder),
                            QString::fromLocal8Bit(std::strerror(-group))),
                    UiText::format(UiText::tr("フォルダ“%@”を開けません：%@"),
                        QDir::cleanPath(m_targets[t].folder), SafeMove::reasonText(-group)));
                continue;
            }
            FolderGroup &g = m_groups[size_t(group)];
            if (!g.listed) {
                add(t, P::folderUnavailable,
                    QStringLiteral("its folder %1 cannot be listed").arg(quoted(g.path)),
                    UiText::format(UiText::tr("フォルダ“%@”の中身を読み取れません"), g.path));
                continue;
            }
            if (g.writable < 0)
                // The opened folder itself, not whatever its path leads to now.
                g.writable = ::faccessat(g.handle.get(), ".", W_OK | X_OK, 0) == 0;
            // A folder marked so takes new names but gives none up: the run
            // could neither move its entries nor clean up after itself.
            if (g.sealedFlag) {
                const bool appendOnly = g.sealedFlag == FS_APPEND_FL;
                add(t, P::folderNotWritable,
                    QStringLiteral("its folder %1 is marked %2")
                        .arg(quoted(g.path),
                            appendOnly ? QStringLiteral("append-only")
                                       : QStringLiteral("immutable")),
                    UiText::format(appendOnly
                            ? UiText::tr(
                                "フォルダ“%@”は追記のみ（append-only）に設定されているため、"
                                "中の項目の名前を変更できません。何も移動していません")
                            : UiText::tr("フォルダ“%@”は変更不可（immutable）に設定されているため、"
                                         "中の項目の名前を変更できません。何も移動していません"),
                        g.path));
            } else if (!g.writable) {
                add(t, P::folderNotWritable,
                    QStringLiteral("its folder %1 is not writable").arg(quoted(g.path)),
                    UiText::format(UiText::tr("フォルダ“%@”に書き込む権限がありません"), g.path));
            }
            TargetState &state = m_states[t];
            state.group = group;
            if (!state.namesValid)
                continue;
            // The listing answers for almost every source; only a name it
            // lacks (a case variant, or an entry made since) or a type it
            // does not tell needs the disk.
            const auto listed = g.names.constFind(state.oldBytes);
            const unsigned char type
                = listed == g.names.constEnd() ? (unsigned char)DT_UNKNOWN : *listed;
            if (type == DT_UNKNOWN) {
                struct stat st;
                if (::fstatat(g.handle.get(), state.oldBytes.constData(), &st, AT_SYMLINK_NOFOLLOW)
                    != 0) {
                    add(t, P::sourceMissing, QStringLiteral("it no longer exists"),
                        UiText::format(UiText::tr("“%@”が見つかりません"), m_targets[t].oldPath()));
                    continue;
                }
                state.isFolder = S_ISDIR(st.st_mode);
                state.isLink = S_ISLNK(st.st_mode);
            } else {
                state.isFolder = type == DT_DIR;
                state.isLink = type == DT_LNK;
            }
            state.sourceExists = true;
            g.targets.append(t);
            if (state.isFolder)
                checkFolderMovable(t, g);
        }
    }

    // The run's first move in each folder whose file system is not known to
    // rename without replacing comes before every other move (see
    // firstmoves.h): the first pass is played in that order.
    void markFirstMoves()
    {
        const QList<qsizetype> first = firstmoves::of(m_targets, [this](const QString &folder) {
            const int group = m_groupOfPath.value(folder, -1);
            if (group < 0)
                return true; // refused already: no move is made
            FolderGroup &g = m_groups[size_t(group)];
            if (g.renamesWithoutReplacing < 0)
                g.renamesWithoutReplacing
                    = FileSystems::renamesWithoutReplacing(g.handle.get()) ? 1 : 0;
            return g.renamesWithoutReplacing == 1;
        });
        for (const qsizetype t : first)
            m_states[t].firstMove = true;
    }

    // A folder its file system would refuse to rename halfway through the
    // run is refused now, before anything moves.
    void checkFolderMovable(qsizetype t, FolderGroup &g)
    {
        using P = RenamePreflight::Problem;
        const QString path = m_targets[t].oldPath();
        switch (FileSystems::folderRename(g.handle.get(), m_states[t].oldBytes)) {
        case FileSystems::FolderRename::renames:
            break;
        case FileSystems::FolderRename::lowerLayer:
            add(t, P::folderNotMovable,
                QStringLiteral("it is a folder of an overlay's lower layer, on a mount without "
                               "redirect_dir"),
                UiText::format(
                    UiText::tr("“%@”はオーバーレイ（overlay）上のフォルダで、このマウントでは下の"
                               "レイヤーにあるフォルダの名前を変更できないため（redirect_dirが"
                               "無効）、何も移動していません"),
                    path));
            return;
        case FileSystems::FolderRename::cannotTell:
            add(t, P::folderNotMovable,
                QStringLiteral("it is a folder on an overlay mount without redirect_dir, and "
                               "which layer holds it cannot be told"),
                UiText::format(
                    UiText::tr("“%@”はオーバーレイ（overlay）上のフォルダで、このマウントでは下の"
                               "レイヤーにあるフォルダの名前を変更できず（redirect_dirが無効）、"
                               "このフォルダがどちらのレイヤーにあるかを確かめられないため、"
                               "何も移動していません"),
                    path));
            return;
        }
    }

    // Returns the group's position, or minus the errno value.
    int openGroup(const QString &path, QHash<EntryId, int> &byId)
    {
        if (!QDir::isAbsolutePath(path))
            return -ENOENT;
        UniqueFd handle;
        if (m_options.openFolder) {
            const int fd = m_options.openFolder(path);
            if (fd < 0)
                return fd;
            handle.reset(fd);
        } else {
            handle.reset(
                ::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!handle.isValid())
                return -errno;
        }
        struct stat st;
        if (::fstat(handle.get(), &st) != 0)
            return -errno;
        const EntryId id { st.st_dev, st.st_ino };
        if (auto it = byId.constFind(id); it != byId.constEnd())
            return *it;

        FolderGroup group;
        group.path = path;
        group.handle = std::move(handle);
        UniqueFd reading(::openat(group.handle.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        group.sealedFlag = sealedFlagOf(group.handle.get(), reading.get());
        if (reading.isValid()) {
            group.caseInsensitive = m_options.assumeCaseInsensitive
                || RenamePreflight::isCaseInsensitiveFolder(reading.get());
            if (DIR *dir = ::fdopendir(reading.get())) {
                reading.release(); // the stream owns it now
                bool failed = false;
                while (true) {
                    errno = 0;
                    const dirent *entry = ::readdir(dir);
                    if (!entry) {
                        failed = errno != 0;
                        break;
                    }
                    const char *name = entry->d_name;
                    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                        continue;
                    group.names.insert(QByteArray(name), entry->d_type);
                }
                ::closedir(dir);
                group.listed = !failed;
                if (group.caseInsensitive) {
                    for (auto it = group.names.constBegin(); it != group.names.constEnd(); ++it)
                        ++group.foldedNames[keyOf(group, it.key())];
                }
            }
        }
        m_groups.push_back(std::move(group));
        const int position = int(m_groups.size() - 1);
        byId.insert(id, position);
        return position;
    }

    // A target that is a folder holding another target would change the
    // other's folder under it. Held is what lies below the folder on disk,
    // however its path reads (a link to the folder, a linked parent), and
    // what lies below its path text (a renamed link moves the paths below it).
    void checkNesting()
    {
        using P = RenamePreflight::Problem;
        // Only a folder, or a link through which paths reach one, can hold
        // anything.
        QHash<QString, qsizetype> sources;
        QHash<EntryId, qsizetype> folderIds;
        for (qsizetype t = 0; t < m_targets.size(); ++t) {
            const TargetState &state = m_states[t];
            if (!state.sourceExists || !(state.isFolder || state.isLink))
                continue;
            sources.insert(QDir::cleanPath(m_targets[t].oldPath()), t);
            struct stat st;
            if (state.isFolder
                && ::fstatat(m_groups[size_t(state.group)].handle.get(), state.oldBytes.constData(),
                       &st, AT_SYMLINK_NOFOLLOW)
                    == 0
                && S_ISDIR(st.st_mode))
                folderIds.insert(EntryId { st.st_dev, st.st_ino }, t);
        }
        if (sources.isEmpty())
            return;
        QHash<QString, qsizetype> outerOfFolder; // folder path → holding target, or -1
        std::vector<qsizetype> outerOfGroup(m_groups.size(), kNotAsked);
        QSet<qsizetype> reported;
        for (qsizetype t = 0; t < m_targets.size(); ++t) {
            if (!m_states[t].sourceExists)
                continue;
            const QString &folder = m_targets[t].folder;
            auto cached = outerOfFolder.constFind(folder);
            qsizetype outer = -1;
            if (cached != outerOfFolder.constEnd()) {
                outer = *cached;
            } else {
                QString path = QDir::cleanPath(folder);
                while (true) {
                    if (auto it = sources.constFind(path); it != sources.constEnd()) {
                        outer = *it;
                        break;
                    }
                    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
                    if (slash <= 0)
                        break;
                    path.truncate(slash);
                }
                outerOfFolder.insert(folder, outer);
            }
            if (outer < 0 && !folderIds.isEmpty()) {
                qsizetype &real = outerOfGroup[size_t(m_states[t].group)];
                if (real == kNotAsked)
                    real = realOuter(m_groups[size_t(m_states[t].group)], folderIds);
                outer = real;
            }
            if (outer < 0 || outer == t)
                continue;
            add(t, P::nestedTarget,
                QStringLiteral("it lies inside %1, which is renamed too")
                    .arg(quoted(m_targets[outer].oldPath())),
                UiText::format(UiText::tr("“%@”は、同じくリネームする“%@”の中にあります"),
                    m_targets[t].oldPath(), m_targets[outer].oldPath()));
            // One finding for the folder, however much of it is listed.
            if (!reported.contains(outer)) {
                reported.insert(outer);
                add(outer, P::nestedTarget,
                    QStringLiteral("it holds %1, which is renamed too")
                        .arg(quoted(m_targets[t].oldPath())),
                    UiText::format(UiText::tr("“%@”は、同じくリネームする“%@”を含んでいます"),
                        m_targets[outer].oldPath(), m_targets[t].oldPath()));
            }
        }
    }

    // The target whose folder is this folder or one of its real ancestors,
    // walking ".." as the kernel resolves it; -1 when there is none.
    static qsizetype realOuter(const FolderGroup &group, const QHash<EntryId, qsizetype> &folders)
    {
        struct stat st;
        if (::fstat(group.handle.get(), &st) != 0)
            return -1;
        EntryId id { st.st_dev, st.st_ino };
        UniqueFd current;
        int fd = group.handle.get();
        // Deeper than any path the kernel resolves; a guard, not a limit.
        for (int depth = 0; depth < 4096; ++depth) {
            if (auto it = folders.constFind(id); it != folders.constEnd())
                return *it;
            UniqueFd parent(::openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!parent.isValid() || ::fstat(parent.get(), &st) != 0)
                return -1;
            const EntryId parentId { st.st_dev, st.st_ino };
            if (parentId == id)
                return -1; // the root
            id = parentId;
            current = std::move(parent);
            fd = current.get();
        }
        return -1;
    }

    QByteArray keyOf(const FolderGroup &group, const QByteArray &name) const
    {
        if (!group.caseInsensitive)
            return name;
        return text::foldCase(text::nfc(QFile::decodeName(name))).toUtf8();
    }

    void buildIds(FolderGroup &group)
    {
        group.byIdBuilt = true;
        for (auto entry = group.names.constBegin(); entry != group.names.constEnd(); ++entry) {
            const QByteArray &name = entry.key();
            struct stat st;
            if (::fstatat(group.handle.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            const EntryId id { st.st_dev, st.st_ino };
            auto it = group.byId.find(id);
            if (it == group.byId.end())
                group.byId.insert(id, name);
            else
                it->clear(); // hard links: the file system's answer names no single entry
        }
    }

    // The key under which the file system holds `name` now: the exact name
    // when the listing has it or nothing answers to it, else the listed entry
    // the file system resolves it to (a case variant on a case-insensitive
    // folder). None when the entry it resolves to cannot be told. Where names
    // compare byte for byte the listing is the whole answer: an entry made
    // after it can only make a move fail, and the run undoes its moves then.
    std::optional<QByteArray> resolvedKey(FolderGroup &group, const QByteArray &name)
    {
        if (!group.caseInsensitive || group.names.contains(name))
            return keyOf(group, name);
        struct stat st;
        if (::fstatat(group.handle.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return keyOf(group, name);
        if (!group.byIdBuilt)
            buildIds(group);
        const QByteArray listed = group.byId.value(EntryId { st.st_dev, st.st_ino });
        if (listed.isEmpty())
            return std::nullopt;
        return keyOf(group, listed);
    }

    // Plays the first pass, then the second, over the folder's names. The
    // listing stays as read; the moves are kept as changes against it.
    void simulate(FolderGroup &group)
    {
        using P = RenamePreflight::Problem;
        struct Change {
            int delta = 0;
            qsizetype holder = kExistingEntry; // the target that put the name last
            bool temporary = false;
        };
        QHash<QByteArray, Change> changes;
        changes.reserve(group.targets.size() * 3);

        auto countOf = [&](const QByteArray &key, const Change **change) {
            const int base = group.caseInsensitive ? group.foldedNames.value(key)
                                                   : int(group.names.contains(key));
            auto it = changes.constFind(key);
            *change = it == changes.constEnd() ? nullptr : &*it;
            return base + (*change ? (*change)->delta : 0);
        };
        auto take = [&](const QByteArray &key, qsizetype t) {
            Change &c = changes[key];
            --c.delta;
            if (c.holder == t)
                c.holder = kExistingEntry;
        };
        auto put = [&](const QByteArray &key, qsizetype t, bool temporary) {
            Change &c = changes[key];
            ++c.delta;
            c.holder = t;
            c.temporary = temporary;
        };
        // Moves target t from key `from` to key `dest`, after reporting `dest`
        // as taken when something holds it. With distinct keys the count,
        // the report and the put share one lookup (nothing is read between
        // them that the take would change).
        auto move = [&](const QByteArray &from, const QByteArray &dest, qsizetype t, bool temporary,
                        bool destKnown, const auto &report) {
            if (from == dest) {
                const Change *change = nullptr;
                if (countOf(dest, &change) > 0 || !destKnown)
                    report(destKnown ? change : nullptr);
                take(from, t);
                put(dest, t, temporary);
                return;
            }
            Change &c = changes[dest];
            const int base = group.caseInsensitive ? group.foldedNames.value(dest)
                                                   : int(group.names.contains(dest));
            if (base + c.delta > 0 || !destKnown)
                report(destKnown ? &c : nullptr);
            ++c.delta;
            c.holder = t;
            c.temporary = temporary;
            take(from, t); // may move `c`: not used after
        };
        auto holderOf = [&](const Change *c, qsizetype t) {
            if (!c || c->holder == kExistingEntry)
                return QStringLiteral("an existing entry");
            if (c->holder == t)
                return QStringLiteral("its own temporary name");
            return (c->temporary ? QStringLiteral("the temporary name of %1")
                                 : QStringLiteral("the new name of %1"))
                .arg(quoted(m_targets[c->holder].oldPath()));
        };
        // The same in the user's language.
        auto userHolderOf = [&](const Change *c, qsizetype t) {
            if (!c || c->holder == kExistingEntry)
                return UiText::tr("既存の項目");
            if (c->holder == t)
                return UiText::tr("自身の一時的な名前");
            return UiText::format(
                c->temporary ? UiText::tr("“%@”の一時的な名前") : UiText::tr("“%@”の新しい名前"),
                m_targets[c->holder].oldPath());
        };

        // Sources first: two targets standing for one entry.
        QHash<QByteArray, qsizetype> sources;
        sources.reserve(group.targets.size());
        QList<qsizetype> movable;
        movable.reserve(group.targets.size());
        for (qsizetype t : std::as_const(group.targets)) {
            TargetState &state = m_states[t];
            const std::optional<QByteArray> key = resolvedKey(group, state.oldBytes);
            if (!key) {
                add(t, P::sourceMissing,
                    QStringLiteral("its entry cannot be told apart from another name of it"),
                    UiText::format(UiText::tr("“%@”は、同じ項目の別の名前と区別できません"),
                        m_targets[t].oldPath()));
                continue;
            }
            // One lookup: the slot holds the target that claimed the entry
            // plus one, 0 while none has.
            qsizetype &claimed = sources[*key];
            if (claimed != 0) {
                add(t, P::sourceListedTwice,
                    QStringLiteral("it is listed twice (also as item %1)")
                        .arg(m_targets[claimed - 1].index),
                    UiText::format(UiText::tr("“%@”は“%@”と同じ項目で、2回登録されています"),
                        m_targets[t].oldPath(), m_targets[claimed - 1].oldPath()));
                continue;
            }
            claimed = t + 1;
            state.sourceKey = *key;
            movable.append(t);
        }

        // The first pass: the run's first moves in the folder, then the rest
        // in target order.
        QList<qsizetype> firstPass = movable;
        std::stable_partition(firstPass.begin(), firstPass.end(),
            [this](qsizetype t) { return m_states[t].firstMove; });
        for (qsizetype t : std::as_const(firstPass)) {
            TargetState &state = m_states[t];
            const std::optional<QByteArray> key = resolvedKey(group, state.tempBytes);
            const QByteArray dest = key.value_or(keyOf(group, state.tempBytes));
            move(state.sourceKey, dest, t, true, key.has_value(), [&](const Change *holder) {
                add(t, P::temporaryNameTaken,
                    QStringLiteral("its temporary name %1 is already taken by %2")
                        .arg(quoted(m_targets[t].tempName), holderOf(holder, t)),
                    UiText::format(UiText::tr("“%@”の一時的な名前“%@”は、%@がすでに使っています"),
                        m_targets[t].oldPath(), m_targets[t].tempName, userHolderOf(holder, t)));
            });
            state.tempKey = dest;
        }

        for (qsizetype t : std::as_const(movable)) {
            const TargetState &state = m_states[t];
            // Already there after the first pass: the second pass leaves it.
            if (state.newBytes == state.tempBytes)
                continue;
            const std::optional<QByteArray> key = resolvedKey(group, state.newBytes);
            const QByteArray dest = key.value_or(keyOf(group, state.newBytes));
            move(state.tempKey, dest, t, false, key.has_value(), [&](const Change *holder) {
                add(t, P::destinationTaken,
                    QStringLiteral("its new name %1 is already taken by %2")
                        .arg(quoted(m_targets[t].newName), holderOf(holder, t)),
                    UiText::format(UiText::tr("“%@”の新しい名前“%@”は、%@がすでに使っています"),
                        m_targets[t].oldPath(), m_targets[t].newName, userHolderOf(holder, t)));
            });
        }
    }

    const QList<MoveTarget> &m_targets;
    RenamePreflight::Options m_options;
    QList<TargetState> m_states;
    std::vector<FolderGroup> m_groups;
    QHash<QString, int> m_groupOfPath; // cleaned folder path → group, or minus the errno value
    RenamePreflight::Result m_result;
};

} // namespace

std::optional<BRZError> RenamePreflight::Result::error() const
{
    if (findings.isEmpty())
        return std::nullopt;
    for (const Finding &f : findings) {
        if (f.problem == Problem::temporaryNameTaken)
            return BRZError::runRename1;
    }
    return BRZError::notReadyToRename;
}

QStringList RenamePreflight::Result::userLines() const
{
    QStringList out;
    QSet<QString> told;
    for (const Finding &f : findings) {
        if (!f.reason.isEmpty() && !told.contains(f.reason)) {
            told.insert(f.reason);
            out.append(f.reason);
        }
    }
    return out;
}

bool RenamePreflight::Result::hasProblem(qsizetype target, Problem problem) const
{
    for (const Finding &f : findings) {
        if (f.target == target && f.problem == problem)
            return true;
    }
    return false;
}

QStringList RenamePreflight::Result::lines(const QList<MoveTarget> &targets) const
{
    QStringList out;
    qsizetype current = -1;
    QStringList parts;
    auto flush = [&] {
        if (current < 0)
            return;
        const QString path = current < targets.size() ? targets[current].oldPath() : QString();
        out.append(QStringLiteral("Cannot rename %1: %2")
                       .arg(quoted(path), parts.join(QStringLiteral("; "))));
        parts.clear();
    };
    for (const Finding &f : findings) {
        if (f.target != current) {
            flush();
            current = f.target;
        }
        parts.append(f.message);
    }
    flush();
    return out;
}

RenamePreflight::Result RenamePreflight::check(
    const QList<MoveTarget> &targets, const Options &options)
{
    Result result = Checker(targets, options).run();
    if (options.print) {
        for (const QString &line : result.lines(targets))
            printLine(line);
    }
    return result;
}

bool RenamePreflight::isValidName(const QString &name, QString *why)
{
    QByteArray bytes;
    return checkName(name, &bytes, why);
}

bool RenamePreflight::isCaseInsensitiveFolder(int fd)
{
    const unsigned long type = FileSystems::typeOf(fd);
    if (type != 0
        && std::find(kCaseInsensitiveTypes.begin(), kCaseInsensitiveTypes.end(), type)
            != kCaseInsensitiveTypes.end())
        return true;
    // ext4 and f2fs mark single folders; the flag needs a descriptor opened
    // for reading.
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_CASEFOLD_FL))
        return true;
    return false;
}

QString RenamePreflight::problemName(Problem problem)
{
    return enumtext::rawValue(problem);
}

std::optional<RenamePreflight::Problem> RenamePreflight::problemFromName(const QString &name)
{
    return enumtext::fromRawValue<Problem>(name);
}
