#include "rules/textio/folderlisting.h"

#include "rules/parallelwork.h"
#include "rules/pathtext.h"
#include "rules/sharedhelpers.h"
#include "rules/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <unicode/coll.h>
#include <unicode/locid.h>

namespace {

// Collators are not thread-safe and costly to make: one per thread, made
// again when the application's locale changed.
icu::Collator *fileNameCollator()
{
    thread_local std::unique_ptr<icu::Collator> collator;
    thread_local QString localeName;
    const QString current = QLocale().name();
    if (collator && current == localeName)
        return collator.get();
    localeName = current;
    UErrorCode status = U_ZERO_ERROR;
    collator.reset(
        icu::Collator::createInstance(icu::Locale(current.toLatin1().constData()), status));
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (U_FAILURE(status) || !collator) {
        collator.reset();
        return nullptr;
    }
    // Case and width are tertiary differences, accents secondary.
    collator->setStrength(icu::Collator::SECONDARY);
    collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    return collator.get();
}

QByteArray sortKey(icu::Collator *collator, const QString &name)
{
    // ASCII lowers without the round trip through ICU's strings, with the
    // same result; the key is made from the text in place and kept at its
    // own length (a large folder holds many keys at once).
    const QString lowered = text::isAscii(name) ? name.toLower() : text::lowerFull(name);
    const UChar *units = reinterpret_cast<const UChar *>(lowered.constData());
    const int32_t size = int32_t(lowered.size());
    uint8_t buffer[128];
    int32_t length = collator->getSortKey(units, size, buffer, int32_t(sizeof buffer));
    if (length <= int32_t(sizeof buffer))
        return QByteArray(reinterpret_cast<const char *>(buffer), length);
    QByteArray key(length, Qt::Uninitialized);
    length = collator->getSortKey(units, size, reinterpret_cast<uint8_t *>(key.data()), length);
    key.truncate(length);
    return key;
}

struct Entry {
    QString name;
    bool isDirectory = false;
};

struct DirCloser {
    void operator()(DIR *d) const { closedir(d); }
};

struct Listing {
    std::vector<Entry> entries;
    dev_t device = 0;
    ino_t inode = 0;
    int error = 0;
    qsizetype undecodable = 0;
};

// The visible entries of one folder, with whether each is a real folder
// (not a link to one). d_type answers without a query on most file systems.
Listing listFolder(const QString &path)
{
    Listing out;
    const QByteArray native = QFile::encodeName(path);
    std::unique_ptr<DIR, DirCloser> dir(::opendir(native.constData()));
    if (!dir) {
        out.error = errno;
        return out;
    }
    const int fd = ::dirfd(dir.get());
    struct stat self;
    if (::fstat(fd, &self) == 0) {
        out.device = self.st_dev;
        out.inode = self.st_ino;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    for (;;) {
        errno = 0;
        const dirent *e = ::readdir(dir.get());
        if (!e) {
            if (errno != 0) {
                out.error = errno;
                out.entries.clear();
            }
            break;
        }
        const char *name = e->d_name;
        if (name[0] == '.')
            continue; // hidden, and "." and ".."
        const qsizetype length = qsizetype(std::strlen(name));
        bool ascii = true;
        for (qsizetype i = 0; i < length && ascii; ++i)
            ascii = static_cast<unsigned char>(name[i]) < 0x80;
        Entry entry;
        if (ascii) {
            entry.name = QString::fromLatin1(name, length);
        } else {
            entry.name = utf8.decode(QByteArrayView(name, length));
            if (utf8.hasError()) {
                utf8.resetState();
                ++out.undecodable;
                continue;
            }
        }
        if (e->d_type == DT_DIR) {
            entry.isDirectory = true;
        } else if (e->d_type == DT_UNKNOWN) {
            struct stat st;
            // When the entry cannot be examined it is listed but not entered.
            entry.isDirectory
                = ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        out.entries.push_back(std::move(entry));
    }
    return out;
}

// The sort keys of a folder's entries. Making them is most of a sort's
// cost, so a large folder's are made on several threads, each with its own
// copy of the collator (a collator is not thread-safe).
std::vector<QByteArray> sortKeys(icu::Collator *collator, const std::vector<Entry> &entries)
{
    constexpr size_t chunk = 4096;
    std::vector<QByteArray> keys(entries.size());
    if (entries.size() < 2 * chunk) {
        for (size_t i = 0; i < entries.size(); ++i)
            keys[i] = sortKey(collator, entries[i].name);
        return keys;
    }
    struct Piece {
        size_t from;
        size_t to;
        std::shared_ptr<icu::Collator> collator;
    };
    QList<Piece> pieces;
    for (size_t from = 0; from < entries.size(); from += chunk) {
        pieces.append({ from, std::min(from + chunk, entries.size()),
            std::shared_ptr<icu::Collator>(collator->clone()) });
    }
    parallel::forEachIndex(pieces.size(), [&](qsizetype p) {
        const Piece &piece = pieces.at(p);
        if (!piece.collator)
            return;
        for (size_t i = piece.from; i < piece.to; ++i)
            keys[i] = sortKey(piece.collator.get(), entries[i].name);
    });
    // A collator that could not be copied: its piece is made here.
    for (const Piece &piece : std::as_const(pieces)) {
        if (piece.collator)
            continue;
        for (size_t i = piece.from; i < piece.to; ++i)
            keys[i] = sortKey(collator, entries[i].name);
    }
    return keys;
}

void sortEntries(std::vector<Entry> &entries)
{
    icu::Collator *collator = fileNameCollator();
    if (!collator || entries.size() < 2)
        return;
    const std::vector<QByteArray> keys = sortKeys(collator, entries);
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(
        order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (size_t i : order)
        sorted.push_back(std::move(entries[i]));
    entries = std::move(sorted);
}

QString childPath(const QString &folder, const QString &name)
{
    // One allocation per path: a large folder joins many.
    QString path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    if (!folder.endsWith(u'/'))
        path.append(u'/');
    path.append(name);
    return path;
}

struct Frame {
    QString path;
    std::vector<Entry> entries;
    size_t next = 0;
    int depth = 1; // the level of this folder's entries
    dev_t device = 0;
    ino_t inode = 0;
    bool namesArePaths = false; // see joinLargeFolder
};

// A large folder's paths are joined on several threads at once, in place of
// its entries' names (which nothing needs after the sort): one allocation
// per entry is most of what listing such a folder costs.
void joinLargeFolder(Frame &frame)
{
    constexpr size_t chunk = 4096;
    if (frame.entries.size() < 2 * chunk)
        return;
    parallel::forEachChunk(
        qsizetype(frame.entries.size()), chunk, [&frame](qsizetype from, qsizetype to) {
            for (qsizetype i = from; i < to; ++i)
                frame.entries[size_t(i)].name
                    = childPath(frame.path, frame.entries[size_t(i)].name);
        });
    frame.namesArePaths = true;
}

} // namespace

QString FolderListingError::message() const
{
    const QString reason = QString::fromLocal8Bit(std::strerror(systemError));
    return localizedText(
        QStringLiteral("フォルダの内容を読み込めませんでした: %1（%2）").arg(path, reason),
        QStringLiteral("The contents of the folder %1 could not be read (%2).").arg(path, reason));
}

FolderListingOutcome collectFolderContents(
    const QString &folder, int depth, bool isSorted, QStringList &into, int maxDepth)
{
    FolderListingOutcome outcome;
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());

    Listing first = listFolder(root);
    if (first.error != 0) {
        outcome.error = FolderListingError { root, first.error };
        return outcome;
    }
    outcome.skippedUndecodableNames += first.undecodable;
    if (isSorted)
        sortEntries(first.entries);

    // An explicit stack: a deep tree cannot exhaust the call stack.
    std::vector<Frame> stack;
    stack.push_back(Frame { root, std::move(first.entries), 0, depth, first.device, first.inode });
    joinLargeFolder(stack.back());
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.next >= top.entries.size()) {
            stack.pop_back();
            continue;
        }
        const Entry &entry = top.entries[top.next++];
        const QString path = top.namesArePaths ? entry.name : childPath(top.path, entry.name);
        into.append(path);
        const int level = top.depth;
        if (!entry.isDirectory || !(level < maxDepth || maxDepth == 0))
            continue;

        Listing inner = listFolder(path);
        if (inner.error != 0) {
            outcome.skippedFolders.append(FolderListingError { path, inner.error });
            continue;
        }
        outcome.skippedUndecodableNames += inner.undecodable;
        // A folder mounted inside itself would be walked for ever.
        const bool isAncestor = std::any_of(stack.begin(), stack.end(), [&inner](const Frame &f) {
            return f.device == inner.device && f.inode == inner.inode;
        });
        if (isAncestor)
            continue;
        if (isSorted)
            sortEntries(inner.entries);
        stack.push_back(
            Frame { path, std::move(inner.entries), 0, level + 1, inner.device, inner.inode });
        joinLargeFolder(stack.back());
    }
    return outcome;
}

bool compareByFileName(const QString &a, const QString &b, std::weak_ordering order)
{
    // The sort keys the listing sorts by, held side by side: the collator's
    // pairwise comparison disagrees with them, and is no ordering at all,
    // for some names in some locales (under ja_JP, names that mix ASCII and
    // Arabic-Indic digits). Without a collator the listing keeps the file
    // system's order, as if every two names were the same.
    std::weak_ordering result = std::weak_ordering::equivalent;
    if (icu::Collator *collator = fileNameCollator()) {
        const QByteArray left = sortKey(collator, pathtext::lastComponent(a));
        const QByteArray right = sortKey(collator, pathtext::lastComponent(b));
        result = left < right ? std::weak_ordering::less
            : right < left    ? std::weak_ordering::greater
                              : std::weak_ordering::equivalent;
    }
    return result == order;
}
