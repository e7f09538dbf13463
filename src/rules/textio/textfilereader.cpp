/*
 * Loads the from-data rule's input files and turns them into text or CSV rows. readFileBytes is
 * the one path to the disk: it opens the file, checks that it is regular and within
 * kMaxTextFileBytes, then reads it whole. decodeTextData uses the given or detected encoding,
 * decodes strictly through textencoding, and turns a DecodeFailure into a FileReadError.
 * readTextFile routes by the MIME type guessed from the extension: RTF goes to rtfPlainText,
 * plain-text types go to decodeTextData, and anything else yields an empty text with no error.
 * readCSVFile decodes the bytes and hands the text to parseCSV.
 */
#include "rules/textio/textfilereader.h"

#include "platform/uniquefd.h"
#include "rules/sharedhelpers.h"
#include "rules/textio/rtfreader.h"
#include "rules/textio/textencoding.h"

#include <QFile>
#include <QMimeDatabase>
#include <QMimeType>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileReadError makeError(FileReadError::Kind kind, const QString &path, int systemError = 0)
{
    FileReadError e;
    e.kind = kind;
    e.path = path;
    e.systemError = systemError;
    return e;
}

// The whole file, refusing what is not a regular file before reading a byte
// (a pipe or a device would block or never end).
FileReadResult<QByteArray> readFileBytes(const QString &path)
{
    FileReadResult<QByteArray> result;
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK keeps open itself from waiting on a FIFO with no writer. The UniqueFd owns the
    // descriptor and closes it on every return below.
    const UniqueFd owned(::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    const int fd = owned.get();
    if (fd < 0) {
        result.error = makeError(FileReadError::Kind::unreadable, path, errno);
        return result;
    }
    struct stat st;
    // fstat runs on the open descriptor rather than the path, so the type and size checked are
    // those of the file actually read, even if the path changes meanwhile.
    if (::fstat(fd, &st) != 0) {
        result.error = makeError(FileReadError::Kind::unreadable, path, errno);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.error = makeError(FileReadError::Kind::notRegularFile, path);
        return result;
    }
    if (st.st_size > kMaxTextFileBytes) {
        result.error = makeError(FileReadError::Kind::tooLarge, path);
        return result;
    }

    QByteArray bytes;
    // One byte beyond the reported size lets the loop see end of file without a resize. A 10-byte
    // file fills 10 of 11 bytes, the next read returns 0, and the buffer is truncated to 10.
    bytes.resize(qsizetype(st.st_size) + 1);
    qsizetype filled = 0;
    for (;;) {
        // Doubling is capped at kMaxTextFileBytes + 1, so once a buffer of that size is full, the
        // size check here reports tooLarge instead of growing past the limit.
        if (filled == bytes.size()) {
            // The file grew while we read it.
            if (bytes.size() > kMaxTextFileBytes) {
                result.error = makeError(FileReadError::Kind::tooLarge, path);
                return result;
            }
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, kMaxTextFileBytes + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0) {
            // A read interrupted by a signal is retried; any other failure keeps errno for the
            // message.
            if (errno == EINTR)
                continue;
            result.error = makeError(FileReadError::Kind::unreadable, path, errno);
            return result;
        }
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    result.value = bytes;
    return result;
}

// The name shown in a message: the display name, the encoding's number when it has no display
// name, and the empty string when there is no encoding.
QString encodingName(const std::optional<StringEncoding> &encoding)
{
    if (!encoding)
        return QString();
    const QString name = stringencoding::displayName(*encoding);
    return name.isEmpty() ? QString::number(stringencoding::toNumber(*encoding)) : name;
}

// Some image formats are text underneath (SVG is XML, EPS and PostScript are
// programs), and the type database files them under plain text; they are
// images all the same, with no names in them.
bool isImageType(const QMimeType &type)
{
    const auto isImage = [](const QString &name) {
        return name.startsWith(QLatin1String("image/"))
            || name == QLatin1String("application/postscript");
    };
    if (isImage(type.name()))
        return true;
    const QStringList ancestors = type.allAncestors();
    // A type counts as an image when any of its ancestors does, so subtypes of an image type are
    // caught too.
    return std::any_of(ancestors.cbegin(), ancestors.cend(), isImage);
}

} // namespace

QString FileReadError::message() const
{
    switch (kind) {
    case Kind::unreadable: {
        // systemError holds the errno captured when the failing call returned.
        const QString reason = QString::fromLocal8Bit(std::strerror(systemError));
        return localizedText(QStringLiteral("ファイルを読み込めませんでした: %1").arg(reason),
            QStringLiteral("The file could not be read: %1").arg(reason));
    }
    case Kind::notRegularFile:
        return localizedText(QStringLiteral("通常のファイルではないため読み込めません。"),
            QStringLiteral("This is not a regular file and cannot be read."));
    case Kind::tooLarge: {
        // Whole megabytes by integer division: 64 for the limit of 64 × 1024 × 1024 bytes.
        const QString limit = QString::number(kMaxTextFileBytes / (1024 * 1024));
        return localizedText(QStringLiteral("ファイルが大きすぎます（上限 %1 MB）。").arg(limit),
            QStringLiteral("The file is too large (the limit is %1 MB).").arg(limit));
    }
    case Kind::undecodable: {
        const QString name = encodingName(encoding);
        // The offset is shown only when decoding reported one; -1 means unknown.
        if (byteOffset >= 0) {
            const QString at = QString::number(byteOffset);
            return localizedText(
                QStringLiteral("ファイルを %1 として読み込めませんでした（%2 バイト目）。")
                    .arg(name, at),
                QStringLiteral("The file could not be read as %1 (at byte %2).").arg(name, at));
        }
        return localizedText(QStringLiteral("ファイルを %1 として読み込めませんでした。").arg(name),
            QStringLiteral("The file could not be read as %1.").arg(name));
    }
    case Kind::unsupportedEncoding: {
        const QString name = encodingName(encoding);
        return localizedText(
            QStringLiteral("テキストエンコーディング %1 には対応していません。").arg(name),
            QStringLiteral("The text encoding %1 is not supported.").arg(name));
    }
    case Kind::notRtf:
        return localizedText(QStringLiteral("RTF 書類として読み込めませんでした。"),
            QStringLiteral("The file is not a readable RTF document."));
    }
    // Reached only for a kind value outside the enumeration.
    return QString();
}

FileReadResult<QString> decodeTextData(
    QByteArrayView bytes, std::optional<StringEncoding> encoding, const QString &path)
{
    FileReadResult<QString> result;
    // A given encoding is used as is and is not checked against detection. Without one, detect's
    // guess is used, or UTF-8 when detect returns nullopt.
    const StringEncoding used
        = encoding ? *encoding : textencoding::detect(bytes).value_or(StringEncoding::utf8);
    // The encoding is recorded before decoding, so a failed result still says which encoding was
    // tried.
    result.encoding = used;
    textencoding::DecodeFailure failure;
    if (std::optional<QString> text = textencoding::decode(bytes, used, &failure)) {
        result.value = std::move(*text);
        return result;
    }
    // Only a missing converter becomes unsupportedEncoding; invalid and truncated bytes both
    // become undecodable.
    FileReadError error
        = makeError(failure.reason == textencoding::DecodeFailure::Reason::unsupportedEncoding
                ? FileReadError::Kind::unsupportedEncoding
                : FileReadError::Kind::undecodable,
            path);
    error.encoding = used;
    error.byteOffset = failure.byteOffset;
    result.error = error;
    return result;
}

FileReadResult<QString> readTextFile(const QString &path, std::optional<StringEncoding> encoding)
{
    FileReadResult<QString> result;
    struct stat st;
    // stat runs first so that a missing file is an error even when its type would skip reading.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        result.error = makeError(FileReadError::Kind::unreadable, path, errno);
        return result;
    }

    const QMimeDatabase mimeDatabase;
    // Matching is by extension only, so no content is read here and a misnamed file is routed by
    // its name.
    const QMimeType type = mimeDatabase.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    const bool isRtf
        = type.name() == u"application/rtf" || type.inherits(QStringLiteral("application/rtf"));
    if (isRtf) {
        const FileReadResult<QByteArray> bytes = readFileBytes(path);
        if (!bytes.ok()) {
            result.error = bytes.error;
            return result;
        }
        RtfReadFailure failure;
        if (std::optional<QString> text = rtfPlainText(bytes.value, &failure)) {
            result.value = std::move(*text);
            return result;
        }
        // An RTF result carries no encoding. Any RTF failure other than notRtf is reported as
        // undecodable, with the reader's offset.
        FileReadError error = makeError(failure.reason == RtfReadFailure::Reason::notRtf
                ? FileReadError::Kind::notRtf
                : FileReadError::Kind::undecodable,
            path);
        error.byteOffset = failure.byteOffset;
        result.error = error;
        return result;
    }
    // Types that are not plain text or derived from it, and image types that derive from text,
    // return an empty value with no error and no encoding.
    if (isImageType(type) || !type.inherits(QStringLiteral("text/plain")))
        return result; // not a text: nothing to take names from

    const FileReadResult<QByteArray> bytes = readFileBytes(path);
    if (!bytes.ok()) {
        result.error = bytes.error;
        return result;
    }
    return decodeTextData(bytes.value, encoding, path);
}

FileReadResult<std::optional<CSVTable>> readCSVFile(
    const QString &path, std::optional<StringEncoding> encoding)
{
    FileReadResult<std::optional<CSVTable>> result;
    // There is no type check here: any regular file is read as CSV text.
    const FileReadResult<QByteArray> bytes = readFileBytes(path);
    if (!bytes.ok()) {
        result.error = bytes.error;
        return result;
    }
    const FileReadResult<QString> text = decodeTextData(bytes.value, encoding, path);
    // The encoding is copied before the error check, so a decoding failure still reports the
    // encoding tried.
    result.encoding = text.encoding;
    if (!text.ok()) {
        result.error = text.error;
        return result;
    }
    result.value = parseCSV(text.value);
    return result;
}
