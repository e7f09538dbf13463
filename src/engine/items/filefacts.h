#pragma once
// Small file-system facts the item record and the item table use: one statx
// read per path (type, existence, dates), content types by name,
// and the icons of files and content types. Reading facts never fails
// towards the caller: an unreadable date is the distant past.

#include <QByteArray>
#include <QDateTime>
#include <QIcon>
#include <QMimeType>
#include <QString>

#include <utility>

namespace FileFacts {

// What one lstat-like read (no symlink following) tells about a path.
struct Stat {
    bool exists = false; // something (a symlink too) is at the path
    bool isDirectory = false; // a real directory, not a link to one
    bool isSymlink = false;
    bool isRegular = false; // a regular file, not a link, pipe or device
    quint32 type = 0; // the S_IFMT bits of its mode; 0 when unknown
    bool isMountRoot = false; // a volume's root, as isVolume answers (for a clean path)
    QDateTime creationDate; // distant past when the file system keeps none
    QDateTime modifiedDate; // distant past when unreadable
};

// One statx call; thread-safe. (The folder and volume tests are isFolder and
// isVolume of rules/sharedhelpers.h.)
Stat stat(const QByteArray &nativePath);
Stat stat(const QString &path);

// Whether the path leads (through links) to a regular file: only those are
// opened for their contents, so a pipe or device named like an image never
// blocks or drains anything.
bool isRegularFile(const QString &path);

// The (creation, modification) dates of a path; distant past when unreadable.
std::pair<QDateTime, QDateTime> fileDates(const QString &path);

// The content type of an item by its name only (no sniffing): the MIME type
// of a folder is "inode/directory"; an unknown name gives
// "application/octet-stream". Thread-safe.
QMimeType contentTypeForName(const QString &fileName, bool isFolder);
// The content type of a bare extension, constrained to data types (not
// folders or other inode types); invalid when there is none.
QMimeType contentTypeForExtension(const QString &extNoDot);
// Whether a MIME type is an image type or inherits one.
bool conformsToImage(const QMimeType &type);

// The icon of the file at a path (folder, file type), cached; GUI thread.
// Reads the file system for a path not seen before (whether it is a folder).
QIcon cachedIcon(const QString &path);
// The same for a path whose kind is known, from memory only: painting uses
// this, so a slow or hung mount never holds the window. Shares the cache.
QIcon cachedIcon(const QString &path, bool isFolder);
// The icon of a content type (by MIME name), cached; GUI thread.
QIcon cachedIconForType(const QString &mimeName);
// The same without the cache, for callers that keep their own (any thread).
// Every icon comes from the desktop's icon theme by the type's icon name,
// then its generic icon name, and without a theme from our bundled generic
// file or folder icon, so a file never goes without one.
QIcon iconForContentType(const QString &mimeName);
QIcon genericFileIcon();
QIcon genericFolderIcon();

} // namespace FileFacts
