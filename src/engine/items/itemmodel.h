#pragma once
// One file or folder of the item list: where it lies, the names derived from
// its on-disk name, its dates, the new name the selected preset gives it and
// the marks the problem checks leave on it. A plain value record; copies are
// independent and may cross threads.
//
// Locations are cleaned absolute paths (QDir::cleanPath, no trailing "/"),
// never QUrl. Names are in display form: a ":" on disk is shown as "/".

#include "engine/items/itemstatus.h"

#include <QByteArray>
#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

struct ItemModel {
    enum class ItemType { file, folder };

    // Fields in declaration order; equality and hashing follow this order.
    QUuid id;
    QString url; // the item on disk (absolute path)
    QString parentUrl; // the containing folder (absolute path)
    QString path; // the same text as url
    QString extNoDot;
    QString extWithDot;
    ItemType itemType = ItemType::file;
    QString utType; // MIME type name ("inode/directory" for folders)
    QString previousName;
    QString previousNameWithoutExt;
    QString newName;
    QString preTempUrl; // the first-pass temporary location (on-disk name)
    QDateTime creationDate;
    QDateTime modifiedDate;
    std::optional<QDateTime> shootingDate;
    bool isDuplicateAfterChange = false;
    QList<ItemModel> includedItems;
    qint64 addedNum = 0;
    bool isExists = false;
    // Whether the item is the root of a mounted file system, read with its
    // other facts whenever it is built, so that showing its status never
    // reads the disk. (The final check before a run asks the disk again.)
    bool isVolumeRoot = false;
    // What kind of entry the item was when it was built (the S_IFMT bits of
    // its mode, a link not followed; 0 when it could not be read). The check
    // before a run compares it with the disk: a file that became a folder
    // or a link is not what the user listed.
    quint32 entryType = 0;

    // Why an item could not be built.
    enum class BuildError {
        // The on-disk name is not valid UTF-8: it cannot be shown or renamed
        // without corrupting it, so the item is refused.
        invalidName,
    };

    // Builds an item from a path (made absolute and cleaned) and an order
    // number. Reads the file system and never fails: unreadable facts take
    // their fallbacks. Safe on any thread.
    static ItemModel make(const QString &path, qint64 addedNum);

    // The item of a file that a rename moved from `previous`'s place to
    // `path`, with `previous`'s id and order number. The disk is read again
    // (one statx); while it shows the same entry (kind, dates, folder,
    // extension and type) the record is kept and only what the move changed
    // is rewritten: the location, the names, the temporary name, and the
    // check marks, which start cleared. Otherwise it is built afresh like
    // make, and a photo's EXIF date is still taken over when the file is the
    // same regular file of the same type with the same dates (a move changes
    // none of them; an edit of its contents changes the modification date).
    static ItemModel moved(const ItemModel &previous, const QString &path);

    // Builds an item from the on-disk bytes of a path (as readdir gives
    // them). Refuses a path whose last component is not valid UTF-8.
    static std::optional<ItemModel> fromNativePath(
        const QByteArray &nativePath, qint64 addedNum, BuildError *error = nullptr);

    // Whether on-disk name bytes decode as strict UTF-8 (no NUL).
    static bool isValidNativeName(const QByteArray &name);

    // The ordered validity test; reads the file system once (volume root).
    ItemStatus status() const;
    // The same with the volume-root fact read when the item was built: memory only.
    ItemStatus knownStatus() const { return status(isVolumeRoot); }
    // The status with a known volume-root answer (no file-system read).
    ItemStatus status(bool isVolumeRoot) const;

    // The icon shown for the row: the icon of the content type of the new
    // extension when it changes, else the file's own icon. GUI thread only.
    QIcon icon() const;

    // The shooting date, or the distant past when there is none.
    QDateTime shootingDateForSorting() const;

    bool isFolder() const { return itemType == ItemType::folder; }

    friend bool operator==(const ItemModel &a, const ItemModel &b);
    friend bool operator!=(const ItemModel &a, const ItemModel &b) { return !(a == b); }
};

size_t qHash(const ItemModel &item, size_t seed = 0);

QString itemTypeToString(ItemModel::ItemType type);
std::optional<ItemModel::ItemType> itemTypeFromString(const QString &text);
