#pragma once
// Persistent grants to folders. This platform has no sandbox: a "bookmark" is
// small versioned bytes naming a folder by path and by identity (device and
// inode). It resolves while the path is an existing folder, and is stale when
// the folder there is no longer the one that was granted. Starting access
// succeeds for any folder that resolves; whether a folder can be written is
// a question for access(2), not for grants.

#include <QByteArray>
#include <QString>

#include <optional>

class BookmarkBackend {
public:
    struct Resolved {
        QString path;
        bool isStale = false;
    };

    virtual ~BookmarkBackend() = default;

    // Bookmark data for an existing folder; no value when none can be made.
    virtual std::optional<QByteArray> makeBookmark(const QString &path) = 0;
    // The folder a bookmark names, and whether the bookmark is stale; no value
    // when the data is not a bookmark or its folder is gone.
    virtual std::optional<Resolved> resolve(const QByteArray &bookmark) = 0;
    virtual bool startAccess(const QString &path) = 0;
    virtual void stopAccess(const QString &path) = 0;
};

class LinuxBookmarkBackend final : public BookmarkBackend {
public:
    std::optional<QByteArray> makeBookmark(const QString &path) override;
    std::optional<Resolved> resolve(const QByteArray &bookmark) override;
    bool startAccess(const QString &path) override;
    void stopAccess(const QString &path) override;
};
