#pragma once
// The folder grants and the folders whose access is held. Grants are stored as
// bookmark data under "writableBookmarks" in the app-group settings, in the
// order they were given; an element is never removed, and a stale one is
// refreshed in place. Access, once started on a folder, is held for the rest
// of the process and covers everything below that folder.
//
// Main thread only.

#include "platform/bookmarkbackend.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class SettingsStore;

class JQSandBoxManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList accessedUrls READ accessedUrls NOTIFY accessedUrlsChanged)

public:
    enum class WritableBookmarksError { cantMakeBookmarkData, unableToAccess, unknownError };
    static QString description(WritableBookmarksError error);

    static constexpr const char *kBookmarksKey = "writableBookmarks";

    static JQSandBoxManager *shared();

    // `store` is asked for the settings store on every read and write (the
    // app-group store by default).
    explicit JQSandBoxManager(std::unique_ptr<BookmarkBackend> backend,
        std::function<SettingsStore &()> store = {}, QObject *parent = nullptr);
    ~JQSandBoxManager() override;

    // The folders held, as cleaned absolute paths, in the order access began.
    QStringList accessedUrls() const { return m_accessedUrls; }

    // Stores a grant for `folder` (appended unless byte-equal data is already
    // stored), then starts access through the stored grants. No value on
    // success.
    std::optional<WritableBookmarksError> saveBookmark(const QString &folder);
    // The same for many folders, with the stored list read and written once
    // (a drop of a thousand folders would otherwise rewrite it a thousand
    // times). Folders whose grant cannot be made are left out.
    void saveBookmarks(const QStringList &folders);

    // True when access to `path` is held through a stored grant, starting it
    // on the first stored grant whose folder covers `path` when needed.
    bool startAccess(const QString &path);

    // A folder covers a path when its path components are a prefix of the
    // path's (components compare by canonical equivalence; no case folding,
    // no link resolution). The root covers everything.
    static bool covers(const QString &folder, const QString &path);

signals:
    void accessedUrlsChanged(const QStringList &accessedUrls);

private:
    QByteArrayList readBookmarks() const;
    // True when a held folder covers `path` (cleaned).
    bool heldCovers(const QString &path) const;
    void writeBookmarks(const QByteArrayList &bookmarks) const;

    std::unique_ptr<BookmarkBackend> m_backend;
    std::function<SettingsStore &()> m_store;
    QStringList m_accessedUrls;
};
