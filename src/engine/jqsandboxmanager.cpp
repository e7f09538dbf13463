/*
 * Stores folder grants as bookmark data in a settings store and holds access to folders through
 * those grants. saveBookmark and saveBookmarks ask the backend for data, append it unless
 * byte-equal data is already stored, write the list back, then start access. startAccess resolves
 * the stored grants in order and opens the first one whose folder covers the path, rewriting a
 * stale grant in place. Folders that are opened are appended to m_accessedUrls, and heldCovers
 * checks that list before any store read or backend call.
 */
#include "engine/jqsandboxmanager.h"

#include "rules/settings/userdefaults.h"
#include "rules/text.h"
#include "rules/uitext.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <QStringTokenizer>

#include <vector>

namespace {

// Cleans the path, then splits it on slashes and drops empty pieces, so "/a//b/" gives ["a", "b"]
// and "/" gives an empty list, which is a prefix of every path.
QStringList pathComponents(const QString &path)
{
    return QDir::cleanPath(path).split(u'/', Qt::SkipEmptyParts);
}

} // namespace

QString JQSandBoxManager::description(WritableBookmarksError error)
{
    switch (error) {
    case WritableBookmarksError::cantMakeBookmarkData:
        return UiText::tr("指定されたオプションとリソース値で作成された URL "
                          "のブックマークデータを作成できませんでした");
    case WritableBookmarksError::unableToAccess:
        return UiText::tr("セキュリティスコープが取得できませんでした");
    case WritableBookmarksError::unknownError:
        return UiText::tr("不明なエラーが発生しました。");
    }
    return QString();
}

JQSandBoxManager *JQSandBoxManager::shared()
{
    // The lambda runs once, on the first call; if that call comes from another thread, the manager
    // is moved to the application's thread.
    static JQSandBoxManager *instance = [] {
        auto *manager = new JQSandBoxManager(std::make_unique<LinuxBookmarkBackend>());
        if (QCoreApplication *app = QCoreApplication::instance();
            app && manager->thread() != app->thread())
            manager->moveToThread(app->thread());
        return manager;
    }();
    return instance;
}

JQSandBoxManager::JQSandBoxManager(std::unique_ptr<BookmarkBackend> backend,
    std::function<SettingsStore &()> store, QObject *parent)
    : QObject(parent)
    , m_backend(std::move(backend))
    , m_store(std::move(store))
{
    // An empty function falls back to the app-group store, which is then looked up again on every
    // read and write.
    if (!m_store)
        m_store = []() -> SettingsStore & { return UserDefaults::appGroup(); };
}

JQSandBoxManager::~JQSandBoxManager() = default;

bool JQSandBoxManager::covers(const QString &folder, const QString &path)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    // Both paths are plain only when they are ASCII and no component starts with a dot, so there
    // is no "." or ".." to resolve and equality already means canonical equivalence.
    const auto plain = [](const QString &p) {
        return text::isAscii(p) && !p.startsWith(u'.') && !p.contains(u"/.");
    };
    if (plain(folder) && plain(path)) {
        // Nothing to clean but repeated slashes, and canonical equivalence is
        // plain equality: the components are compared in place (a list over
        // many folders asks this for every pair).
        QStringTokenizer outer(folder, u'/', Qt::SkipEmptyParts);
        QStringTokenizer inner(path, u'/', Qt::SkipEmptyParts);
        auto in = inner.begin();
        // Each folder component must match the next path component; "/a/b" against "/a" runs out
        // of path at "b" and fails, while extra path components are fine, so "/a" covers "/a/b/c".
        for (const QStringView part : outer) {
            if (in == inner.end() || *in != part)
                return false;
            ++in;
        }
        return true;
    }
    const QStringList outer = pathComponents(folder);
    const QStringList inner = pathComponents(path);
    if (outer.size() > inner.size())
        return false;
    for (qsizetype i = 0; i < outer.size(); ++i) {
        if (!text::canonicalEquals(outer.at(i), inner.at(i)))
            return false;
    }
    return true;
}

QByteArrayList JQSandBoxManager::readBookmarks() const
{
    return UserDefaults::load<QByteArrayList>(m_store(), QString::fromLatin1(kBookmarksKey))
        .value_or(QByteArrayList());
}

void JQSandBoxManager::writeBookmarks(const QByteArrayList &bookmarks) const
{
    UserDefaults::save(m_store(), QString::fromLatin1(kBookmarksKey), bookmarks);
}

std::optional<JQSandBoxManager::WritableBookmarksError> JQSandBoxManager::saveBookmark(
    const QString &folder)
{
    // Cleaning first makes "/a/b/" and "/a/b" the same request to the backend.
    const std::optional<QByteArray> data = m_backend->makeBookmark(QDir::cleanPath(folder));
    if (!data)
        return WritableBookmarksError::cantMakeBookmarkData;
    QByteArrayList bookmarks = readBookmarks();
    // The list is written even when nothing was appended, and access may then start through an
    // older stored grant that already covers the folder.
    if (!bookmarks.contains(*data))
        bookmarks.append(*data);
    writeBookmarks(bookmarks);
    startAccess(folder);
    return std::nullopt;
}

void JQSandBoxManager::saveBookmarks(const QStringList &folders)
{
    QByteArrayList bookmarks = readBookmarks();
    // The set mirrors the list, so each duplicate test is a hash lookup rather than a scan of a
    // list that grows with every folder.
    QSet<QByteArray> stored(bookmarks.cbegin(), bookmarks.cend());
    QStringList granted;
    for (const QString &folder : folders) {
        const std::optional<QByteArray> data = m_backend->makeBookmark(QDir::cleanPath(folder));
        if (!data)
            continue;
        if (!stored.contains(*data)) {
            stored.insert(*data);
            bookmarks.append(*data);
        }
        granted.append(folder);
    }
    if (granted.isEmpty())
        return;
    writeBookmarks(bookmarks);
    // Access is started as one folder at a time would start it, with every
    // stored grant resolved once rather than once per folder.
    std::vector<std::optional<BookmarkBackend::Resolved>> resolved;
    resolved.reserve(size_t(bookmarks.size()));
    // Each stored grant is resolved once and the result reused for every granted folder; calling
    // startAccess per folder would resolve the whole list each time.
    for (const QByteArray &bookmark : std::as_const(bookmarks))
        resolved.push_back(m_backend->resolve(bookmark));
    bool changed = false;
    for (const QString &folder : std::as_const(granted)) {
        const QString path = QDir::cleanPath(folder);
        if (heldCovers(path))
            continue;
        for (const auto &grant : resolved) {
            if (!grant)
                continue;
            const QString grantFolder = QDir::cleanPath(grant->path);
            if (!covers(grantFolder, path))
                continue;
            // Refreshing a stale grant is left to startAccess, which resolves again and rewrites
            // the stored data; it signals by itself.
            if (grant->isStale) {
                startAccess(path); // refreshes the stored grant
                break;
            }
            if (m_accessedUrls.contains(grantFolder))
                break;
            if (!m_backend->startAccess(grantFolder))
                continue;
            m_accessedUrls.append(grantFolder);
            changed = true;
            break;
        }
    }
    // One signal covers every folder this batch opened.
    if (changed)
        emit accessedUrlsChanged(m_accessedUrls);
}

bool JQSandBoxManager::heldCovers(const QString &path) const
{
    // A folder held as it is needs no walk through every held folder (a list
    // over many folders asks for each of them after every change).
    if (m_accessedUrls.contains(path))
        return true;
    for (const QString &held : std::as_const(m_accessedUrls)) {
        if (covers(held, path))
            return true;
    }
    return false;
}

bool JQSandBoxManager::startAccess(const QString &rawPath)
{
    const QString path = QDir::cleanPath(rawPath);
    if (heldCovers(path))
        return true;

    const QByteArrayList bookmarks = readBookmarks();
    // Grants are tried in stored order; a grant that does not resolve, or that the backend cannot
    // open, is skipped in favour of the next covering one.
    for (const QByteArray &bookmark : bookmarks) {
        const std::optional<BookmarkBackend::Resolved> resolved = m_backend->resolve(bookmark);
        if (!resolved)
            continue;
        const QString folder = QDir::cleanPath(resolved->path);
        if (!covers(folder, path))
            continue;
        if (m_accessedUrls.contains(folder))
            return true;
        if (!m_backend->startAccess(folder))
            continue;
        // The list is read again and the stale data found by value, so the fresh data takes its
        // index and the order is kept; if the stale data is gone or no fresh data could be made,
        // nothing is written.
        if (resolved->isStale) {
            if (const std::optional<QByteArray> fresh = m_backend->makeBookmark(folder)) {
                QByteArrayList current = readBookmarks();
                const qsizetype index = current.indexOf(bookmark);
                if (index >= 0) {
                    current[index] = *fresh;
                    writeBookmarks(current);
                }
            }
        }
        // The grant's folder is held, not the asked path, so later paths under it are answered by
        // heldCovers.
        m_accessedUrls.append(folder);
        emit accessedUrlsChanged(m_accessedUrls);
        return true;
    }
    return false;
}
