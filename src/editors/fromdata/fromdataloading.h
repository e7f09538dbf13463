#pragma once
// Reading the files of the from-data editors, apart from any widget so that
// it can run on a worker thread: a text file (plain, RTF or CSV) for the text
// editor, a CSV file as table rows for the CSV table. Every function here is
// thread-safe and blocks on the file system.

#include "rules/csvrow.h"
#include "rules/textio/csvparser.h"
#include "rules/textio/textencoding.h"

#include <QList>
#include <QString>

#include <optional>

namespace fromdata {

// The largest file the editors load. The editors keep the whole text in the
// rule, which the preset store writes out after every change.
inline constexpr qint64 kMaxLoadBytes = 16 * 1024 * 1024;

// What a load gives: a value to store, nothing (the file is silently passed
// over, or holds nothing), or an error to report.
struct TextLoad {
    std::optional<QString> text; // the new text, when there is one
    std::optional<QString> error; // one line for the user and the log
    // The chosen encoding failed and detection read the file: the editor's
    // encoding setting becomes automatic.
    bool fellBackToAutomatic = false;
};

struct CsvLoad {
    std::optional<QList<CSVRow>> rows; // the new table, when there is one
    std::optional<QString> error;
    // Rows of the file passed over because they have fewer than two fields.
    qsizetype shortRowCount = 0;
};

// The text editor's load of one file. By the file's content type: a type
// that is no text is passed over; CSV gives each row's fields joined without
// separator, rows joined by line feeds (an error when the chosen encoding
// does not read it); any other text type is read in the chosen encoding, and
// when that fails once more with detection. A file that holds NUL characters
// is refused as binary.
TextLoad loadTextFile(const QString &path, TextEncodingPreference encoding);

// The CSV table's load of one file: the reader's rows, the first one dropped
// when `skipFirstRow`, rows of fewer than two fields dropped, longer rows cut
// to two, duplicates of an earlier first field flagged. A file without any
// row gives no rows (nothing to change).
CsvLoad loadCsvFile(const QString &path, TextEncodingPreference encoding, bool skipFirstRow);

// The table rows made from parsed CSV rows, as loadCsvFile makes them.
QList<CSVRow> csvRowsFromTable(const CSVTable &table, bool skipFirstRow, qsizetype *shortRows);

// Sets every row's duplicate flag: a row whose first column equals
// (canonically) the first column of an earlier row is flagged; rows of fewer
// than two columns are never flagged and do not count. True when a flag
// changed.
bool markDuplicatedFirstColumns(QList<CSVRow> &rows);

// Whether a file name's content type is text, CSV, RTF (by extension, as
// every content type here).
bool isTextType(const QString &path);
bool isCsvType(const QString &path);

// The line printed when a load fails.
void reportLoadFailure(const QString &message);

} // namespace fromdata
