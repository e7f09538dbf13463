/*
 * Reads text and CSV files for the from-data editors and turns CSV tables into rule rows. Both
 * loaders refuse files over kMaxLoadBytes before reading, pass on the reader's error message, and
 * reject content holding NUL characters as binary. loadTextFile accepts only text-like MIME types
 * and flattens a CSV into lines, retrying with encoding detection when the chosen encoding fails.
 * loadCsvFile keeps the first two fields of each row and marks rows whose search name, keyed
 * through text::nfc, repeats an earlier one.
 */
#include "editors/fromdata/fromdataloading.h"

#include "rules/sharedhelpers.h"
#include "rules/text.h"
#include "rules/textio/textfilereader.h"

#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QMimeType>

#include <cstdio>

namespace fromdata {

namespace {

QMimeType typeOf(const QString &path)
{
    // Built once and shared; the lookup uses the file extension only, so file contents are not
    // inspected.
    static const QMimeDatabase database;
    return database.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
}

bool conforms(const QMimeType &type, const QString &name)
{
    // Subtypes match too: a type that inherits text/plain passes the text/plain check.
    return type.isValid() && (type.name() == name || type.inherits(name));
}

QString tooLargeMessage()
{
    // Integer division gives the limit in whole megabytes.
    const QString limit = QString::number(kMaxLoadBytes / (1024 * 1024));
    return localizedText(
        QStringLiteral("ファイルが大きすぎるため読み込めません（上限 %1 MB）。").arg(limit),
        QStringLiteral("The file is too large to load (the limit is %1 MB).").arg(limit));
}

QString binaryMessage()
{
    return localizedText(QStringLiteral("テキストではないデータを含むため読み込めません。"),
        QStringLiteral("The file holds data that is not text and cannot be loaded."));
}

// Refuses, before reading, a file too large for an editor.
std::optional<QString> sizeProblem(const QString &path)
{
    const QFileInfo info(path);
    // Only regular files are measured; a path that is not a regular file passes this check.
    if (info.isFile() && info.size() > kMaxLoadBytes)
        return tooLargeMessage();
    return std::nullopt;
}

bool holdsNul(const QString &text)
{
    return text.contains(QChar(u'\0'));
}

} // namespace

bool isTextType(const QString &path)
{
    const QMimeType type = typeOf(path);
    return conforms(type, QStringLiteral("text/plain"))
        || conforms(type, QStringLiteral("application/rtf"));
}

bool isCsvType(const QString &path)
{
    return conforms(typeOf(path), QStringLiteral("text/csv"));
}

void reportLoadFailure(const QString &message)
{
    std::fputs(message.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

TextLoad loadTextFile(const QString &path, TextEncodingPreference encoding)
{
    TextLoad load;
    // A file that is not a text type gives an empty load, with neither text nor error.
    if (!isTextType(path))
        return load;
    if (std::optional<QString> problem = sizeProblem(path)) {
        load.error = problem;
        return load;
    }
    // The fields of each row are joined with no separator and the rows with newlines: rows [a, b]
    // and [c] give "ab\nc".
    if (isCsvType(path)) {
        const FileReadResult<std::optional<CSVTable>> read = readCSVFile(path, encoding.encoding());
        if (!read.ok()) {
            load.error = read.error->message();
            return load;
        }
        // A read that succeeded without a table gives an empty load.
        if (!read.value)
            return load;
        QStringList lines;
        lines.reserve(read.value->size());
        for (const QStringList &fields : *read.value)
            lines.append(fields.join(QString()));
        QString text = lines.join(u'\n');
        if (holdsNul(text)) {
            load.error = binaryMessage();
            return load;
        }
        load.text = std::move(text);
        return load;
    }

    FileReadResult<QString> read = readTextFile(path, encoding.encoding());
    const bool usable = read.ok() && !holdsNul(read.value);
    // The retry happens only when a specific encoding was chosen, not when detection was already
    // used.
    if (!usable && !encoding.isAutomatic()) {
        // The chosen encoding does not fit this file (a UTF-16 file read as a
        // single-byte encoding gives NULs): let detection try.
        FileReadResult<QString> detected = readTextFile(path, std::nullopt);
        if (detected.ok() && !holdsNul(detected.value)) {
            load.fellBackToAutomatic = true;
            read = std::move(detected);
        } else if (!detected.ok()) {
            read = std::move(detected);
        }
    }
    if (!read.ok()) {
        load.error = read.error->message();
        return load;
    }
    if (holdsNul(read.value)) {
        load.error = binaryMessage();
        return load;
    }
    load.text = std::move(read.value);
    return load;
}

QList<CSVRow> csvRowsFromTable(const CSVTable &table, bool skipFirstRow, qsizetype *shortRows)
{
    QList<CSVRow> rows;
    rows.reserve(table.size());
    qsizetype dropped = 0;
    // Skipping starts at index 1; on an empty table the loop never runs.
    for (qsizetype i = skipFirstRow ? 1 : 0; i < table.size(); ++i) {
        const QStringList &fields = table.at(i);
        // Rows with fewer than two fields are counted rather than stored, and fields past the
        // second are dropped.
        if (fields.size() < 2) {
            ++dropped;
            continue;
        }
        CSVRow row;
        row.columns = QStringList { fields.at(0), fields.at(1) };
        rows.append(std::move(row));
    }
    // Marking runs after filtering, so only kept rows count as duplicates.
    markDuplicatedFirstColumns(rows);
    if (shortRows)
        *shortRows = dropped;
    return rows;
}

bool markDuplicatedFirstColumns(QList<CSVRow> &rows)
{
    // Counts each key; the first occurrence reaches 1 and stays unmarked. Example: search names A,
    // B, A mark only the third row.
    QHash<QString, qsizetype> seen;
    seen.reserve(rows.size());
    bool changed = false;
    for (CSVRow &row : rows) {
        bool duplicated = false;
        // Rows with fewer than two columns are never marked and add nothing to the counts.
        if (row.columns.size() >= 2)
            duplicated = ++seen[text::nfc(row.columns.at(0))] > 1;
        if (row.isDuplicatedFirstColumn != duplicated) {
            row.isDuplicatedFirstColumn = duplicated;
            changed = true;
        }
    }
    // True when any row's flag changed.
    return changed;
}

CsvLoad loadCsvFile(const QString &path, TextEncodingPreference encoding, bool skipFirstRow)
{
    CsvLoad load;
    if (std::optional<QString> problem = sizeProblem(path)) {
        load.error = problem;
        return load;
    }
    const FileReadResult<std::optional<CSVTable>> read = readCSVFile(path, encoding.encoding());
    if (!read.ok()) {
        load.error = read.error->message();
        return load;
    }
    if (!read.value)
        return load;
    // Only the first two fields, the ones kept, are checked for NULs; a NUL further right does not
    // fail the load.
    for (const QStringList &fields : *read.value) {
        for (qsizetype i = 0; i < fields.size() && i < 2; ++i) {
            if (holdsNul(fields.at(i))) {
                load.error = binaryMessage();
                return load;
            }
        }
    }
    // shortRowCount receives the number of rows dropped for having fewer than two fields.
    load.rows = csvRowsFromTable(*read.value, skipFirstRow, &load.shortRowCount);
    return load;
}

} // namespace fromdata
