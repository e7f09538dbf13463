#pragma once
// Reading the from-data rule's input files: text files in a chosen or
// detected encoding, RTF files as their plain text, CSV files as rows.
// Decoding is strict: a file that is not valid in its encoding is an error,
// never a text with replacement characters. Files are read whole, up to
// kMaxTextFileBytes. Thread-safe; the calls block on the file system.

#include "rules/textio/csvparser.h"
#include "rules/textio/stringencoding.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

// The largest file the readers load: the editors hold the whole text.
inline constexpr qint64 kMaxTextFileBytes = 64 * 1024 * 1024;

struct FileReadError {
    enum class Kind {
        unreadable, // missing, no permission, an I/O error (systemError holds errno)
        notRegularFile, // a folder, a device, a pipe
        tooLarge, // more than kMaxTextFileBytes
        undecodable, // bytes invalid in the encoding (byteOffset where known)
        unsupportedEncoding, // an encoding number without a converter
        notRtf, // an RTF file that is no RTF document
    };
    Kind kind = Kind::unreadable;
    QString path;
    int systemError = 0;
    std::optional<StringEncoding> encoding;
    qint64 byteOffset = -1;

    // A sentence for the user, in their language (Japanese or English).
    QString message() const;
};

template <typename T> struct FileReadResult {
    T value {};
    std::optional<FileReadError> error;
    // The encoding the text was read in (chosen or detected); none for RTF
    // and for files that were not read.
    std::optional<StringEncoding> encoding;

    bool ok() const { return !error.has_value(); }
};

// Decodes a file's bytes in `encoding`, or, without one, in the detected
// encoding (UTF-8 when detection cannot decide). `path` only names the
// source in an error.
FileReadResult<QString> decodeTextData(
    QByteArrayView bytes, std::optional<StringEncoding> encoding, const QString &path = QString());

// The text of a file, by its content type (from the file name's extension):
// an RTF file gives its plain text; a text file (HTML, CSV and source files
// included, as their raw text) is decoded as decodeTextData does; a file of
// any other type gives the empty text without being read. A file that does
// not exist is an error.
FileReadResult<QString> readTextFile(const QString &path, std::optional<StringEncoding> encoding);

// The rows of a CSV file read as text as decodeTextData does; the value is
// nullopt when the text holds no row.
FileReadResult<std::optional<CSVTable>> readCSVFile(
    const QString &path, std::optional<StringEncoding> encoding);
