#include "engine/items/itemmodel.h"

#include "engine/items/filefacts.h"
#include "engine/items/jqimageexifinfo.h"
#include "rules/namesplit.h"
#include "rules/pathtext.h"
#include "rules/sharedhelpers.h"
#include "rules/text.h"

#include <QDir>
#include <QFile>
#include <QHashFunctions>
#include <QStringDecoder>

namespace {

// `previous`: the item this path was moved from, whose facts may be kept.
ItemModel build(const QString &path, const QByteArray &nativePath, qint64 addedNum,
    const ItemModel *previous = nullptr)
{
    ItemModel item;
    item.id = QUuid::createUuid();
    item.url = path;
    item.path = path;

    const QString name = pathtext::lastComponent(path);
    item.parentUrl = pathtext::parent(path);

    const NameSplit split = splitName(name);
    item.extNoDot = split.extNoDot;
    item.extWithDot = split.dottedExt();

    // One no-follow read gives type, existence and dates: a link to a folder
    // is not a folder, and a dangling link still exists as an entry.
    const FileFacts::Stat facts = FileFacts::stat(nativePath);
    item.itemType = facts.isDirectory ? ItemModel::ItemType::folder : ItemModel::ItemType::file;
    const QMimeType type = FileFacts::contentTypeForName(name, facts.isDirectory);
    item.utType = type.isValid() ? type.name() : QStringLiteral("application/octet-stream");

    item.previousName = pathtext::toDisplayName(name);
    item.previousNameWithoutExt = pathtext::toDisplayName(split.base);
    item.newName = item.previousName;

    // The temporary name keeps the on-disk form: "a:b.txt" becomes "a:b~.txt".
    QString tempName;
    tempName.reserve(split.base.size() + 1 + item.extWithDot.size());
    tempName.append(split.base).append(u'~').append(item.extWithDot);
    item.preTempUrl = pathtext::joined(item.parentUrl, tempName);

    item.creationDate = facts.creationDate;
    item.modifiedDate = facts.modifiedDate;

    // Only images are opened for their EXIF date, and only regular files:
    // a pipe named like a photo would block the reader.
    if (FileFacts::conformsToImage(type)
        && (facts.isRegular || (facts.isSymlink && FileFacts::isRegularFile(path)))) {
        // Reading EXIF data costs far more than the rest of the item; a
        // moved file keeps the date read before when nothing says its
        // contents changed (a link's target could change unseen).
        const bool unchanged = previous && facts.isRegular && previous->isExists
            && previous->itemType == item.itemType && previous->utType == item.utType
            && previous->creationDate == item.creationDate
            && previous->modifiedDate == item.modifiedDate;
        if (unchanged)
            item.shootingDate = previous->shootingDate;
        else if (const std::optional<JQImageExifInfo> exif = JQImageExifInfo::read(path, false))
            item.shootingDate = exif->dateTimeOriginal;
    }

    item.addedNum = addedNum;
    item.isExists = facts.exists;
    item.isVolumeRoot = facts.isMountRoot;
    item.entryType = facts.type;
    return item;
}

bool textEquals(const QString &a, const QString &b)
{
    return text::canonicalEquals(a, b);
}

} // namespace

ItemModel ItemModel::make(const QString &path, qint64 addedNum)
{
    const QString clean = pathtext::cleanAbsolute(path);
    return build(clean, QFile::encodeName(clean), addedNum);
}

ItemModel ItemModel::moved(const ItemModel &previous, const QString &path)
{
    const QString clean = pathtext::cleanAbsolute(path);
    const QByteArray native = QFile::encodeName(clean);
    const QString parentUrl = pathtext::parent(clean);
    const QString name = pathtext::lastComponent(clean);
    const NameSplit split = splitName(name);
    const FileFacts::Stat facts = FileFacts::stat(native);
    const bool isDirectory = facts.isDirectory;
    // A rename changes where the item is and its names, not what the file
    // is: while the disk shows the same kind of entry with the same dates
    // and the extension is unchanged, the record is kept and only what the
    // move changed is written (no new type lookup, no new texts beyond the
    // names). Anything else is built afresh.
    // (A link is built afresh: what it points at may have changed unseen.)
    bool sameEntry = facts.exists && !facts.isSymlink && previous.isExists
        && isDirectory == (previous.itemType == ItemType::folder)
        && split.extNoDot == previous.extNoDot && parentUrl == previous.parentUrl
        && facts.creationDate == previous.creationDate
        && facts.modifiedDate == previous.modifiedDate;
    if (sameEntry && !isDirectory) {
        // Some types go by the whole name (README*, Makefile), not only by
        // the extension.
        const QMimeType type = FileFacts::contentTypeForName(name, false);
        const QString typeName
            = type.isValid() ? type.name() : QStringLiteral("application/octet-stream");
        sameEntry = typeName == previous.utType;
    }
    if (!sameEntry) {
        ItemModel item = build(clean, native, previous.addedNum, &previous);
        item.id = previous.id;
        return item;
    }
    ItemModel item = previous;
    item.url = clean;
    item.path = clean;
    item.previousName = pathtext::toDisplayName(name);
    // The name it was given is the name it shows: one text for both.
    if (item.previousName == previous.newName)
        item.previousName = previous.newName;
    // (The type's name, the folder and the extension are the previous ones.)
    item.previousNameWithoutExt = pathtext::toDisplayName(split.base);
    item.newName = item.previousName;
    QString tempName;
    tempName.reserve(split.base.size() + 1 + item.extWithDot.size());
    tempName.append(split.base).append(u'~').append(item.extWithDot);
    item.preTempUrl = pathtext::joined(item.parentUrl, tempName);
    item.isDuplicateAfterChange = false;
    item.includedItems.clear();
    item.isExists = true;
    item.isVolumeRoot = facts.isMountRoot;
    item.entryType = facts.type;
    // (Type, dates and shooting date stand: the same file, the same extension.)
    return item;
}

bool ItemModel::isValidNativeName(const QByteArray &name)
{
    if (name.contains('\0'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(name);
    return !decoder.hasError();
}

std::optional<ItemModel> ItemModel::fromNativePath(
    const QByteArray &nativePath, qint64 addedNum, BuildError *error)
{
    // The whole path must decode, or the item could not be found again.
    if (!isValidNativeName(nativePath) || nativePath.isEmpty()) {
        if (error)
            *error = BuildError::invalidName;
        return std::nullopt;
    }
    const QString clean = pathtext::cleanAbsolute(QString::fromUtf8(nativePath));
    return build(clean, QFile::encodeName(clean), addedNum);
}

ItemStatus ItemModel::status() const
{
    return status(isVolume(url));
}

ItemStatus ItemModel::status(bool isVolumeRoot) const
{
    if (isVolumeRoot)
        return ItemStatus::volumeRoot;
    if (!isExists)
        return ItemStatus::notExists;
    // An unchanged item reports no naming problem, duplicate or included items.
    if (text::canonicalEquals(newName, previousName))
        return ItemStatus::noChange;
    if (newName.startsWith(u'.'))
        return ItemStatus::startsWithDot;
    if (newName.contains(u':'))
        return ItemStatus::containsColon;
    if (newName.contains(u'\t'))
        return ItemStatus::containsTab;
    if (newName.isEmpty())
        return ItemStatus::emptyName;
    if (isDuplicateAfterChange)
        return ItemStatus::duplicateAfterChange;
    if (!includedItems.isEmpty())
        return ItemStatus::hasIncludedItems;
    return ItemStatus::ok;
}

QIcon ItemModel::icon() const
{
    if (itemType == ItemType::file) {
        // Show what the item will look like once its extension changes.
        const QString newExt = pathExtension(newName);
        if (newExt != extNoDot) {
            const QMimeType type = FileFacts::contentTypeForExtension(newExt);
            return type.isValid() ? FileFacts::cachedIconForType(type.name()) : QIcon();
        }
    }
    return FileFacts::cachedIcon(url, isFolder());
}

QDateTime ItemModel::shootingDateForSorting() const
{
    return shootingDate.value_or(distantPast());
}

bool operator==(const ItemModel &a, const ItemModel &b)
{
    return a.id == b.id && textEquals(a.url, b.url) && textEquals(a.parentUrl, b.parentUrl)
        && textEquals(a.path, b.path) && textEquals(a.extNoDot, b.extNoDot)
        && textEquals(a.extWithDot, b.extWithDot) && a.itemType == b.itemType
        && textEquals(a.utType, b.utType) && textEquals(a.previousName, b.previousName)
        && textEquals(a.previousNameWithoutExt, b.previousNameWithoutExt)
        && textEquals(a.newName, b.newName) && textEquals(a.preTempUrl, b.preTempUrl)
        && a.creationDate == b.creationDate && a.modifiedDate == b.modifiedDate
        && a.shootingDate == b.shootingDate && a.isDuplicateAfterChange == b.isDuplicateAfterChange
        && a.includedItems == b.includedItems && a.addedNum == b.addedNum
        && a.isExists == b.isExists && a.isVolumeRoot == b.isVolumeRoot
        && a.entryType == b.entryType;
}

size_t qHash(const ItemModel &item, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, item.id);
    for (const QString *t :
        { &item.url, &item.parentUrl, &item.path, &item.extNoDot, &item.extWithDot })
        seed = text::canonicalHash(*t, seed);
    seed = combine(seed, int(item.itemType));
    for (const QString *t : { &item.utType, &item.previousName, &item.previousNameWithoutExt,
             &item.newName, &item.preTempUrl })
        seed = text::canonicalHash(*t, seed);
    seed = combine(seed, item.creationDate);
    seed = combine(seed, item.modifiedDate);
    seed = combine(seed, item.shootingDate.has_value() ? 1 : 0);
    if (item.shootingDate)
        seed = combine(seed, *item.shootingDate);
    seed = combine(seed, item.isDuplicateAfterChange);
    seed = combine(seed, item.includedItems.size());
    for (const ItemModel &included : item.includedItems)
        seed = qHash(included, seed);
    seed = combine(seed, item.addedNum);
    seed = combine(seed, item.isExists);
    seed = combine(seed, item.isVolumeRoot);
    seed = combine(seed, item.entryType);
    return seed;
}

QString itemTypeToString(ItemModel::ItemType type)
{
    return type == ItemModel::ItemType::folder ? QStringLiteral("folder") : QStringLiteral("file");
}

std::optional<ItemModel::ItemType> itemTypeFromString(const QString &text)
{
    if (text == QLatin1String("file"))
        return ItemModel::ItemType::file;
    if (text == QLatin1String("folder"))
        return ItemModel::ItemType::folder;
    return std::nullopt;
}
