#pragma once
// The CSV file of the item list: its columns, the copy of each item the
// background work reads, the file layout with its strict conversion, and the
// search for characters the chosen encoding cannot hold. Everything here is a
// pure function of its inputs and safe on any thread.
//
// The file: every cell between double quotes (inner quotes doubled), cells
// joined by ",", every line ended by one LF, no byte order mark added by us.
// The text is converted in one strict pass; a character the encoding lacks
// fails the whole file, nothing is ever substituted.

#include "engine/items/columnsetting.h"
#include "rules/textio/stringencoding.h"
#include "rules/textio/textencoding.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <atomic>
#include <memory>
#include <optional>

struct ItemModel;

// The exportable columns, in their fixed order.
enum class CSVExportColumn {
    previousName,
    newName,
    createdAt,
    modifiedAt,
    addedAt,
    shootingAt,
    itemPath,
};

// What one item contributes to the file, copied on the GUI thread.
struct CSVExportRowSnapshot {
    QString previousName;
    QString newName;
    QDateTime creationDate;
    QDateTime modifiedDate;
    qint64 addedNum = 0;
    std::optional<QDateTime> shootingDate;
    QString path;

    static CSVExportRowSnapshot fromItem(const ItemModel &item);
    friend bool operator==(const CSVExportRowSnapshot &, const CSVExportRowSnapshot &) = default;
};

// One character the chosen encoding cannot hold, and where it stands.
struct CSVEncodingIssue {
    QUuid id;
    QString character; // one user-perceived character
    QString rowDescription; // "ヘッダー行" or "<n>行目"
    QString columnTitle;
    QString valuePreview; // the cell, cut to 30 characters and "…"

    friend bool operator==(const CSVEncodingIssue &, const CSVEncodingIssue &) = default;
};

size_t qHash(const CSVEncodingIssue &issue, size_t seed = 0);

namespace csvexport {

// Cells of the issue list show at most this many characters, and a scan
// stops after this many issues.
inline constexpr qsizetype kPreviewLength = 30;
inline constexpr qsizetype kIssueLimit = 50;

// The export column of a column type; none for the thumbnail.
std::optional<CSVExportColumn> exportColumn(ColumnSetting::ColumnType type);
// The header title of a column (also the title the sheet shows for it).
QString headerTitle(CSVExportColumn column);
QString columnTypeTitle(ColumnSetting::ColumnType type);

// The date texts of the cells: the user's locale and time zone, always the
// Gregorian calendar. One formatter per thread of work; not shared.
class CellDateFormats {
public:
    CellDateFormats();
    ~CellDateFormats();
    CellDateFormats(const CellDateFormats &) = delete;
    CellDateFormats &operator=(const CellDateFormats &) = delete;

    // The numeric date, then hours and minutes (the locale's short forms).
    QString dateTime(const QDateTime &date) const;
    // "yyyy/MM/dd HH:mm:ss.SSS".
    QString shootingDate(const QDateTime &date) const;

private:
    struct Formats;
    std::unique_ptr<Formats> m_formats;
};

// The text of one cell, before quoting.
QString cellText(
    const CSVExportRowSnapshot &row, CSVExportColumn column, const CellDateFormats &dates);

// The file's bytes, or no value when some character cannot be written in
// `encoding` (or we have no converter for it).
std::optional<QByteArray> buildCSVData(const QList<CSVExportColumn> &columns, bool includeHeader,
    const QList<CSVExportRowSnapshot> &rows, StringEncoding encoding);

// The description of that failure, for the user.
QString inapplicableEncodingDescription();

// The characters of the cells that `encoding` cannot hold, in file order: once
// per cell in which each stands, at most kIssueLimit of them. Stops early,
// with what it found, once `cancelled` is set. An encoding we have no
// converter for reports nothing (the caller shows the plain failure instead
// of listing every character).
QList<CSVEncodingIssue> scanEncodingIssues(const QList<CSVExportColumn> &columns,
    bool includeHeader, const QList<CSVExportRowSnapshot> &rows, StringEncoding encoding,
    const std::atomic_bool *cancelled = nullptr);

// The encoding a preference exports in: automatic is UTF-8.
StringEncoding resolvedEncoding(TextEncodingPreference preference);

// The encoding alert's text: what cannot be saved, the first ten issues, and
// how many more there are.
QString encodingIssueAlertMessage(
    TextEncodingPreference preference, const QList<CSVEncodingIssue> &issues);

} // namespace csvexport
