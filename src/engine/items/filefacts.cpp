#include "engine/items/filefacts.h"

#include "rules/pathtext.h"
#include "rules/sharedhelpers.h"

#include <QCache>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QStandardPaths>

#include <string>

#include <fcntl.h>
#include <sys/stat.h>

namespace FileFacts {

namespace {

QDateTime fromTimestamp(const struct statx_timestamp &ts)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000, Qt::UTC);
}

} // namespace

Stat stat(const QByteArray &nativePath)
{
    Stat result;
    result.creationDate = distantPast();
    result.modifiedDate = distantPast();
    if (nativePath.isEmpty())
        return result;
    struct statx sx;
    if (::statx(AT_FDCWD, nativePath.constData(), AT_SYMLINK_NOFOLLOW,
            STATX_TYPE | STATX_MODE | STATX_MTIME | STATX_BTIME, &sx)
        != 0)
        return result;
    result.exists = true;
    if (sx.stx_mask & STATX_TYPE) {
        result.isDirectory = S_ISDIR(sx.stx_mode);
        result.isSymlink = S_ISLNK(sx.stx_mode);
        result.isRegular = S_ISREG(sx.stx_mode);
        result.type = sx.stx_mode & S_IFMT;
    }
    if (sx.stx_mask & STATX_BTIME)
        result.creationDate = fromTimestamp(sx.stx_btime);
    if (sx.stx_mask & STATX_MTIME)
        result.modifiedDate = fromTimestamp(sx.stx_mtime);
    // The same read tells whether it is a volume's root; only a folder on a
    // kernel that does not say costs another look.
    result.isMountRoot = isVolume(nativePath, sx);
    return result;
}

Stat stat(const QString &path)
{
    return stat(QFile::encodeName(path));
}

bool isRegularFile(const QString &path)
{
    struct statx sx;
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_TYPE, &sx) != 0)
        return false;
    return (sx.stx_mask & STATX_TYPE) && S_ISREG(sx.stx_mode);
}

std::pair<QDateTime, QDateTime> fileDates(const QString &path)
{
    const Stat s = stat(path);
    return { s.creationDate, s.modifiedDate };
}

namespace {

// The glob patterns of the shared MIME database that are not a plain
// "*.suffix": literal names (makefile, readme*), and patterns with wildcards
// inside (*.[1-9], *~). Empty with `usable` false when the database's glob
// lists cannot be read, and then no name is answered from the cache.
struct NonSuffixGlobs {
    bool usable = false;
    QList<std::u32string> patterns; // lower-cased, matched case-insensitively
};

// Whether the bracket class starting at p[i] == '[' holds c; `next` is set
// past the class. A '[' without a closing ']' is a plain character.
bool matchClass(const std::u32string &p, size_t i, char32_t c, size_t *next)
{
    size_t j = i + 1;
    const bool negated = j < p.size() && (p[j] == U'!' || p[j] == U'^');
    if (negated)
        ++j;
    bool found = false;
    bool first = true;
    for (; j < p.size() && (first || p[j] != U']'); ++j, first = false) {
        if (j + 2 < p.size() && p[j + 1] == U'-' && p[j + 2] != U']') {
            found = found || (c >= p[j] && c <= p[j + 2]);
            j += 2;
        } else {
            found = found || c == p[j];
        }
    }
    if (j >= p.size()) {
        *next = i + 1;
        return c == U'[';
    }
    *next = j + 1;
    return found != negated;
}

// Shell-style matching of a whole name: "*", "?" and bracket classes, by
// code point (fnmatch converts every non-ASCII name to wide text first,
// which costs more than the lookup it saves).
bool globMatch(const std::u32string &p, const std::u32string &s)
{
    size_t pi = 0;
    size_t si = 0;
    size_t starP = std::u32string::npos;
    size_t starS = 0;
    while (si < s.size()) {
        if (pi < p.size() && p[pi] == U'*') {
            starP = pi++;
            starS = si;
            continue;
        }
        if (pi < p.size()) {
            size_t next = pi + 1;
            bool one = false;
            if (p[pi] == U'?')
                one = true;
            else if (p[pi] == U'[')
                one = matchClass(p, pi, s[si], &next);
            else
                one = p[pi] == s[si];
            if (one) {
                pi = next;
                ++si;
                continue;
            }
        }
        if (starP == std::u32string::npos)
            return false;
        pi = starP + 1;
        si = ++starS;
    }
    while (pi < p.size() && p[pi] == U'*')
        ++pi;
    return pi == p.size();
}

std::u32string toU32(const QString &text)
{
    std::u32string out;
    out.reserve(size_t(text.size()));
    for (const char32_t c : text.toUcs4())
        out.push_back(c);
    return out;
}

const NonSuffixGlobs &nonSuffixGlobs()
{
    static const NonSuffixGlobs globs = [] {
        NonSuffixGlobs result;
        const QStringList files = QStandardPaths::locateAll(
            QStandardPaths::GenericDataLocation, QStringLiteral("mime/globs2"));
        for (const QString &path : files) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return NonSuffixGlobs();
            result.usable = true;
            while (!file.atEnd()) {
                const QByteArray line = file.readLine().trimmed();
                if (line.isEmpty() || line.startsWith('#'))
                    continue;
                // weight:type:pattern[:flags]
                const QList<QByteArray> fields = line.split(':');
                if (fields.size() < 3)
                    return NonSuffixGlobs();
                const QByteArray pattern = fields.at(2);
                const QByteArray tail = pattern.mid(2);
                const bool plainSuffix = pattern.startsWith("*.") && !tail.contains('*')
                    && !tail.contains('?') && !tail.contains('[');
                if (!plainSuffix)
                    result.patterns.append(toU32(QString::fromUtf8(pattern).toLower()));
            }
        }
        return result;
    }();
    return globs;
}

} // namespace

QMimeType contentTypeForName(const QString &fileName, bool isFolder)
{
    thread_local QMimeDatabase db;
    if (isFolder)
        return db.mimeTypeForName(QStringLiteral("inode/directory"));

    // The database's answer costs a lock and a run of pattern matches, far
    // more than the rest of building an item. A name that no literal or
    // wildcard pattern matches is typed by plain "*.suffix" patterns alone,
    // which only see text from its first dot on; names sharing that text
    // share the answer.
    const NonSuffixGlobs &globs = nonSuffixGlobs();
    if (!globs.usable)
        return db.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    const std::u32string lowered = toU32(fileName.toLower());
    for (const std::u32string &pattern : globs.patterns) {
        if (globMatch(pattern, lowered))
            return db.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    }
    const qsizetype firstDot = fileName.indexOf(u'.');
    const QString key = firstDot < 0 ? QString() : fileName.mid(firstDot);
    thread_local QHash<QString, QMimeType> bySuffix;
    const auto hit = bySuffix.constFind(key);
    if (hit != bySuffix.cend())
        return *hit;
    const QMimeType type = db.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (bySuffix.size() >= 4096)
        bySuffix.clear();
    bySuffix.insert(key, type);
    return type;
}

QMimeType contentTypeForExtension(const QString &extNoDot)
{
    thread_local QMimeDatabase db;
    if (extNoDot.isEmpty())
        return QMimeType();
    const QList<QMimeType> types = db.mimeTypesForFileName(QStringLiteral("x.") + extNoDot);
    for (const QMimeType &type : types) {
        if (!type.name().startsWith(QLatin1String("inode/")))
            return type;
    }
    return QMimeType();
}

bool conformsToImage(const QMimeType &type)
{
    if (!type.isValid())
        return false;
    const QString name = type.name();
    if (name.startsWith(QLatin1String("image/")))
        return true;
    // Walking the type hierarchy takes the database's lock; the answer per
    // type never changes, so each thread keeps it.
    thread_local QHash<QString, bool> known;
    const auto hit = known.constFind(name);
    if (hit != known.cend())
        return *hit;
    bool image = false;
    const QStringList ancestors = type.allAncestors();
    for (const QString &ancestor : ancestors)
        image = image || ancestor.startsWith(QLatin1String("image/"));
    known.insert(name, image);
    return image;
}

namespace {

// Icons are GUI objects: these caches are used on the GUI thread only.
QCache<QString, QIcon> &pathCache()
{
    static QCache<QString, QIcon> cache(5000);
    return cache;
}

QCache<QString, QIcon> &typeCache()
{
    static QCache<QString, QIcon> cache(1000);
    return cache;
}

// Without a desktop session no icon theme is set and every theme lookup
// comes back empty; then fall back on a common installed theme so files
// still show their type.
void ensureIconTheme()
{
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    if (!QIcon::themeName().isEmpty())
        return;
    const QStringList candidates
        = { QStringLiteral("Adwaita"), QStringLiteral("breeze"), QStringLiteral("hicolor") };
    // Without a platform theme Qt searches only its resources.
    QStringList searchPaths = QIcon::themeSearchPaths();
    const QStringList dataIcons = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
        QStringLiteral("icons"), QStandardPaths::LocateDirectory);
    bool added = false;
    for (const QString &dir : dataIcons) {
        if (!searchPaths.contains(dir)) {
            searchPaths << dir;
            added = true;
        }
    }
    if (added)
        QIcon::setThemeSearchPaths(searchPaths);
    for (const QString &theme : candidates) {
        for (const QString &root : searchPaths) {
            if (QFileInfo::exists(root + u'/' + theme + QStringLiteral("/index.theme"))) {
                QIcon::setThemeName(theme);
                return;
            }
        }
    }
}

// A theme icon, or a null icon when the theme has none of that name.
QIcon themeIcon(const QString &name)
{
    const QIcon icon = QIcon::fromTheme(name);
    return icon.isNull() ? QIcon() : icon;
}

QIcon iconForType(const QMimeType &type)
{
    if (type.isValid()) {
        if (type.name() == QLatin1String("inode/directory")) {
            QIcon folder = themeIcon(QStringLiteral("folder"));
            return folder.isNull() ? genericFolderIcon() : folder;
        }
        for (const QString &name : { type.iconName(), type.genericIconName() }) {
            QIcon icon = themeIcon(name);
            if (!icon.isNull())
                return icon;
        }
    }
    for (const QString &name :
        { QStringLiteral("application-octet-stream"), QStringLiteral("text-x-generic") }) {
        QIcon icon = themeIcon(name);
        if (!icon.isNull())
            return icon;
    }
    // No desktop icon theme (minimal installs, CI): our own generic icon.
    return genericFileIcon();
}

} // namespace

QIcon genericFileIcon()
{
    return QIcon(QStringLiteral(":/fileicons/generic-file.svg"));
}

QIcon genericFolderIcon()
{
    return QIcon(QStringLiteral(":/fileicons/generic-folder.svg"));
}

QIcon iconForContentType(const QString &mimeName)
{
    ensureIconTheme();
    thread_local QMimeDatabase db;
    return iconForType(db.mimeTypeForName(mimeName));
}

QIcon cachedIcon(const QString &path)
{
    if (QIcon *hit = pathCache().object(path))
        return *hit;
    return cachedIcon(path, stat(path).isDirectory);
}

QIcon cachedIcon(const QString &path, bool isFolder)
{
    ensureIconTheme();
    if (QIcon *hit = pathCache().object(path))
        return *hit;
    QIcon icon;
    if (isFolder) {
        icon = iconForType(QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")));
    } else {
        const QString name = pathtext::lastComponent(path);
        icon = iconForType(contentTypeForName(name, false));
    }
    pathCache().insert(path, new QIcon(icon));
    return icon;
}

QIcon cachedIconForType(const QString &mimeName)
{
    ensureIconTheme();
    if (QIcon *hit = typeCache().object(mimeName))
        return *hit;
    thread_local QMimeDatabase db;
    QIcon icon;
    icon = iconForType(db.mimeTypeForName(mimeName));
    typeCache().insert(mimeName, new QIcon(icon));
    return icon;
}

} // namespace FileFacts
