/*
 * Builds the CSV bytes of the item list and finds the characters a chosen encoding cannot hold.
 * Column types map to export columns with fixed header titles, and cellText turns a row snapshot
 * into one cell's text, with dates formatted by a CellDateFormats object. buildCSVData and
 * scanEncodingIssues both split the rows with rowChunks, run the chunks through
 * parallel::mappedIndices, and join the results in row order. The bytes keep the encoder's
 * preamble only once, and the issues are capped at kIssueLimit. The scan gives each chunk its own
 * strict ICU converter and walks a cell grapheme by grapheme only when the whole cell fails.
 */
#include "export/csvexport.h"

#include "engine/items/itemmodel.h"
#include "rules/gregoriandates.h"
#include "rules/parallelwork.h"
#include "rules/text.h"
#include "rules/uitext.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <QThread>

#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/ucnv.h>

// Every field goes into the hash, the id among them, so it agrees with the defaulted operator==,
// which compares all fields.
size_t qHash(const CSVEncodingIssue &issue, size_t seed)
{
    return qHashMulti(seed, issue.id, issue.character, issue.rowDescription, issue.columnTitle,
        issue.valuePreview);
}

// Aggregate initialisation: the values follow the snapshot's field order, so a field reordered
// there must be reordered here too.
CSVExportRowSnapshot CSVExportRowSnapshot::fromItem(const ItemModel &item)
{
    return CSVExportRowSnapshot { item.previousName, item.newName, item.creationDate,
        item.modifiedDate, item.addedNum, item.shootingDate, item.path };
}

namespace csvexport {

std::optional<CSVExportColumn> exportColumn(ColumnSetting::ColumnType type)
{
    using Type = ColumnSetting::ColumnType;
    // The thumbnail is the only column type with no export column; columnTypeTitle relies on that
    // to give it a title of its own.
    switch (type) {
    case Type::thumbnail:
        return std::nullopt;
    case Type::previousName:
        return CSVExportColumn::previousName;
    case Type::newName:
        return CSVExportColumn::newName;
    case Type::createdAt:
        return CSVExportColumn::createdAt;
    case Type::modifiedAt:
        return CSVExportColumn::modifiedAt;
    case Type::addedAt:
        return CSVExportColumn::addedAt;
    case Type::shootingAt:
        return CSVExportColumn::shootingAt;
    case Type::itemPath:
        return CSVExportColumn::itemPath;
    }
    // Reached only for a value outside the enumerators, which then maps to no column.
    return std::nullopt;
}

// The header titles are names of the columns, written and shown as they
// stand in every language, as the item table's header shows them: a file
// reads alike whoever exported it.
QString headerTitle(CSVExportColumn column)
{
    switch (column) {
    case CSVExportColumn::previousName:
        return QStringLiteral("変更前");
    case CSVExportColumn::newName:
        return QStringLiteral("変更後");
    case CSVExportColumn::createdAt:
        return QStringLiteral("作成日");
    case CSVExportColumn::modifiedAt:
        return QStringLiteral("変更日");
    case CSVExportColumn::addedAt:
        return QStringLiteral("追加順");
    case CSVExportColumn::shootingAt:
        return QStringLiteral("撮影日（読み込める場合）");
    case CSVExportColumn::itemPath:
        return QStringLiteral("パス");
    }
    // Reached only for a value outside the enumerators.
    return QString();
}

QString columnTypeTitle(ColumnSetting::ColumnType type)
{
    // Every type but the thumbnail takes its header title; the thumbnail has no export column and
    // falls through to its own title.
    if (const auto column = exportColumn(type))
        return headerTitle(*column);
    return QStringLiteral("サムネイル");
}

// ---- dates

// Dates in the user's locale and time zone, always Gregorian, so files read
// alike everywhere.
struct CellDateFormats::Formats {
    // Either formatter may be null; the formatting methods then give an empty string instead of
    // dereferencing it.
    std::unique_ptr<icu::DateFormat> dateTime;
    std::unique_ptr<icu::SimpleDateFormat> shooting;
};

// The formatters sit behind a pointer so the header needs no ICU types. They are built once here,
// so one object should serve many cells: recordLines and each scan chunk make one per chunk.
CellDateFormats::CellDateFormats()
    : m_formats(std::make_unique<Formats>())
{
    m_formats->dateTime
        = gregorian::styleFormatter(icu::DateFormat::kShort, icu::DateFormat::kShort);
    m_formats->shooting = gregorian::patternFormatter(QStringLiteral("yyyy/MM/dd HH:mm:ss.SSS"));
}

// Defaulted here, where Formats is complete, because unique_ptr's deleter needs the full type.
CellDateFormats::~CellDateFormats() = default;

QString CellDateFormats::dateTime(const QDateTime &date) const
{
    return m_formats->dateTime ? gregorian::formatDate(date, *m_formats->dateTime) : QString();
}

QString CellDateFormats::shootingDate(const QDateTime &date) const
{
    return m_formats->shooting ? gregorian::formatDate(date, *m_formats->shooting) : QString();
}

// A missing shooting date gives an empty cell. The added number is plain decimal with no locale
// grouping, e.g. 12345 gives "12345".
QString cellText(
    const CSVExportRowSnapshot &row, CSVExportColumn column, const CellDateFormats &dates)
{
    switch (column) {
    case CSVExportColumn::previousName:
        return row.previousName;
    case CSVExportColumn::newName:
        return row.newName;
    case CSVExportColumn::createdAt:
        return dates.dateTime(row.creationDate);
    case CSVExportColumn::modifiedAt:
        return dates.dateTime(row.modifiedDate);
    case CSVExportColumn::addedAt:
        return QString::number(row.addedNum);
    case CSVExportColumn::shootingAt:
        return row.shootingDate ? dates.shootingDate(*row.shootingDate) : QString();
    case CSVExportColumn::itemPath:
        return row.path;
    }
    return QString();
}

// ---- the file

namespace {

// Example: a"b becomes "a""b". The copy and replace happen only when a quote is present, so most
// cells are appended as they are.
void appendQuoted(QString &out, const QString &cell)
{
    out += u'"';
    if (cell.contains(u'"')) {
        QString doubled = cell;
        doubled.replace(u'"', QStringLiteral("\"\""));
        out += doubled;
    } else {
        out += cell;
    }
    out += u'"';
}

} // namespace

namespace {

// Rows are worked on in chunks spread over the thread pool; each chunk has
// its own date formatters. Every line ends with a line feed, so a chunk ends
// in the encodings' initial state (ISO-2022-JP back in ASCII) and the chunks'
// bytes joined are the bytes of the whole text.
struct RowRange {
    qsizetype begin = 0;
    qsizetype end = 0;
};

QList<RowRange> rowChunks(qsizetype rowCount)
{
    // Kept at least 1 so the divisor below is never zero.
    const qsizetype threads = std::max(1, QThread::idealThreadCount());
    // Aims at four chunks per thread, rounded up, but never below 2048 rows. With 8 threads,
    // 100000 rows give a size of 3125 and 32 chunks, while 5000 rows give a size of 2048 and the
    // chunks [0,2048), [2048,4096) and [4096,5000).
    const qsizetype size = std::max<qsizetype>(2048, (rowCount + threads * 4 - 1) / (threads * 4));
    QList<RowRange> out;
    // No rows give no chunks, so the mapped work has nothing to run.
    for (qsizetype b = 0; b < rowCount; b += size)
        out.append(RowRange { b, std::min(rowCount, b + size) });
    return out;
}

QString headerLine(const QList<CSVExportColumn> &columns)
{
    // Titles are ours and hold no quote; they go in as they are.
    QString text;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        if (c > 0)
            text += u',';
        text += u'"' + headerTitle(columns.at(c)) + u'"';
    }
    text += u'\n';
    return text;
}

QString recordLines(
    const QList<CSVExportColumn> &columns, const QList<CSVExportRowSnapshot> &rows, RowRange range)
{
    // One formatter set per call, so chunks running on different threads never share one.
    const CellDateFormats dates;
    QString text;
    for (qsizetype i = range.begin; i < range.end; ++i) {
        for (qsizetype c = 0; c < columns.size(); ++c) {
            if (c > 0)
                text += u',';
            // Every data cell is quoted, empty and numeric ones too, so an empty cell is written
            // as two quote marks. A line break inside a cell stays between its quotes.
            appendQuoted(text, cellText(rows.at(i), columns.at(c), dates));
        }
        text += u'\n';
    }
    return text;
}

} // namespace

std::optional<QByteArray> buildCSVData(const QList<CSVExportColumn> &columns, bool includeHeader,
    const QList<CSVExportRowSnapshot> &rows, StringEncoding encoding)
{
    // headerLine always adds at least a line feed, so the header is empty only when it is not
    // wanted.
    const QString header = includeHeader ? headerLine(columns) : QString();
    // With nothing to write, empty bytes come back at once, without a preamble and before the
    // encoding is consulted.
    if (header.isEmpty() && rows.isEmpty())
        return QByteArray();
    if (!textencoding::isSupported(encoding))
        return std::nullopt;
    // What the encoder puts before any text (UTF-16's byte order mark): it
    // belongs once at the start of the file, not before every chunk.
    const QByteArray preamble
        = textencoding::encode(QStringView(), encoding).value_or(QByteArray());

    const QList<RowRange> chunks = rowChunks(rows.size());
    // (The export runs in a pool task: the loop never waits for work that
    // has not started.)
    const QList<std::optional<QByteArray>> parts
        = parallel::mappedIndices<std::optional<QByteArray>>(chunks.size(), [&](qsizetype c) {
              // Each chunk is encoded on its own, so each part starts with the preamble; the join
              // removes it. A character the encoding lacks makes that part no value.
              return textencoding::encode(recordLines(columns, rows, chunks.at(c)), encoding);
          });

    std::optional<QByteArray> out;
    if (!header.isEmpty()) {
        // The header's encoding starts with the preamble itself, which so stays at the file's
        // start; with no header, the preamble alone opens the output.
        out = textencoding::encode(header, encoding);
        if (!out)
            return std::nullopt;
    } else {
        out = preamble;
    }
    qsizetype total = out->size();
    // Every part is checked before anything is appended, so one failed chunk fails the file and
    // the second loop may dereference each part. The sizes are summed for a single reserve: with a
    // 2-byte preamble, a 40-byte header and parts of 1000 and 500 bytes, the total is 40 + 998 +
    // 498 = 1536.
    for (const std::optional<QByteArray> &part : parts) {
        if (!part)
            return std::nullopt;
        total += part->size() - preamble.size();
    }
    out->reserve(total);
    for (const std::optional<QByteArray> &part : parts)
        out->append(QByteArrayView(*part).sliced(preamble.size()));
    return out;
}

QString inapplicableEncodingDescription()
{
    return UiText::tr("選択したテキストエンコーディングでは書き込めない文字が含まれているため、"
                      "ファイルを作成できませんでした。");
}

// ---- the scan

namespace {

// One strict converter, reused for every cell of a scan (opening one per
// character would dominate a long list).
class StrictEncoder {
public:
    // With no ICU name, or when opening the converter or setting its callback fails, the converter
    // stays null and isValid reports false.
    explicit StrictEncoder(StringEncoding encoding)
    {
        const char *name = textencoding::icuName(encoding);
        if (!name)
            return;
        UErrorCode status = U_ZERO_ERROR;
        m_converter = ucnv_open(name, &status);
        if (U_FAILURE(status)) {
            close();
            return;
        }
        // The stop callback ends a conversion with an error status at an unmappable character
        // instead of writing a substitute, which is what canEncode tests.
        ucnv_setFromUCallBack(
            m_converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        if (U_FAILURE(status))
            close();
    }
    ~StrictEncoder() { close(); }
    StrictEncoder(const StrictEncoder &) = delete;
    StrictEncoder &operator=(const StrictEncoder &) = delete;

    bool isValid() const { return m_converter != nullptr; }

    // Converts into a scratch buffer whose bytes are thrown away; only the final status decides.
    bool canEncode(QStringView text)
    {
        // Resetting clears any shift state left by the previous text, so each text is judged from
        // the converter's initial state.
        ucnv_resetFromUnicode(m_converter);
        const auto *source = reinterpret_cast<const UChar *>(text.utf16());
        const UChar *sourceEnd = source + text.size();
        char buffer[1024];
        UErrorCode status = U_ZERO_ERROR;
        for (;;) {
            char *target = buffer;
            // flush true finishes the text, closing sequences included, within this call. An
            // overflow only means the buffer filled: source has advanced, so the loop writes over
            // the buffer again until the text ends or a character fails.
            ucnv_fromUnicode(m_converter, &target, buffer + sizeof buffer, &source, sourceEnd,
                nullptr, true, &status);
            if (status == U_BUFFER_OVERFLOW_ERROR) {
                status = U_ZERO_ERROR;
                continue;
            }
            return U_SUCCESS(status);
        }
    }

private:
    // Setting the pointer to null lets the destructor run after a failed constructor without
    // closing twice.
    void close()
    {
        if (m_converter)
            ucnv_close(m_converter);
        m_converter = nullptr;
    }
    UConverter *m_converter = nullptr;
};

// Collects the issues of one thread of work. It has its own converter, reads the shared cancel
// flag relaxed, and reports full at kIssueLimit.
class Scan {
public:
    Scan(StringEncoding encoding, const std::atomic_bool *cancelled)
        : m_encoder(encoding)
        , m_cancelled(cancelled)
    {
    }

    bool isValid() const { return m_encoder.isValid(); }
    bool isFull() const { return m_issues.size() >= kIssueLimit; }
    bool isCancelled() const { return m_cancelled && m_cancelled->load(std::memory_order_relaxed); }
    QList<CSVEncodingIssue> take() { return std::move(m_issues); }

    // `rowDescription` is made only when the cell has an issue.
    template <typename RowDescription>
    void scanCell(
        const QString &cell, const RowDescription &rowDescription, const QString &columnTitle)
    {
        // Most cells convert whole; only a failing one is walked character by
        // character.
        if (cell.isEmpty() || m_encoder.canEncode(cell))
            return;
        // Within one cell, a grapheme is tested and reported once, however often it appears; the
        // same grapheme in another cell is reported again.
        QSet<QString> seen;
        QString preview;
        QString row;
        const QStringList characters = text::graphemes(cell);
        for (const QString &character : characters) {
            // Cancellation and the limit are checked per grapheme, so a long failing cell can stop
            // midway.
            if (isCancelled() || isFull())
                return;
            if (seen.contains(character))
                continue;
            seen.insert(character);
            // The whole cell failed, but only graphemes that also fail on their own become issues.
            if (m_encoder.canEncode(character))
                continue;
            // The row text and preview are built at the first failing grapheme and reused for the
            // rest of this cell.
            if (row.isEmpty()) {
                row = rowDescription();
                // Counted in graphemes, so a combined character counts once. A cell of 31
                // graphemes shows its first 30 and an ellipsis (U+2026); 30 or fewer are shown
                // whole.
                preview = characters.size() <= kPreviewLength
                    ? cell
                    : characters.mid(0, kPreviewLength).join(QString()) + QChar(0x2026);
            }
            // Each issue gets a fresh UUID, so issues that are otherwise equal stay distinct.
            m_issues.append(
                CSVEncodingIssue { QUuid::createUuid(), character, row, columnTitle, preview });
        }
    }

private:
    StrictEncoder m_encoder;
    const std::atomic_bool *m_cancelled;
    QList<CSVEncodingIssue> m_issues;
};

} // namespace

QList<CSVEncodingIssue> scanEncodingIssues(const QList<CSVExportColumn> &columns,
    bool includeHeader, const QList<CSVExportRowSnapshot> &rows, StringEncoding encoding,
    const std::atomic_bool *cancelled)
{
    if (!textencoding::isSupported(encoding))
        return {};
    // The titles are computed once and serve both as the header cells to scan and as the column
    // name in every issue.
    QStringList titles;
    for (CSVExportColumn column : columns)
        titles.append(headerTitle(column));

    QList<CSVEncodingIssue> issues;
    if (includeHeader) {
        // The header gets its own scan, run before the rows; if it reaches the limit, the row
        // chunks never start.
        Scan scan(encoding, cancelled);
        if (!scan.isValid())
            return {};
        const auto headerRow = [] { return UiText::tr("ヘッダー行"); };
        for (const QString &title : std::as_const(titles)) {
            scan.scanCell(title, headerRow, title);
            if (scan.isFull())
                return scan.take();
        }
        issues = scan.take();
    }

    // Cells are scanned alone, so chunks of rows can be scanned side by side;
    // each stops at the limit, and their findings are taken in row order up
    // to the limit, as one pass from the top would have found them.
    const QList<RowRange> chunks = rowChunks(rows.size());
    const QList<QList<CSVEncodingIssue>> found
        = parallel::mappedIndices<QList<CSVEncodingIssue>>(chunks.size(), [&](qsizetype chunk) {
            const RowRange &range = chunks.at(chunk);
            Scan scan(encoding, cancelled);
            // A chunk whose converter cannot be opened contributes nothing.
            if (!scan.isValid())
                return QList<CSVEncodingIssue>();
            const CellDateFormats dates;
            for (qsizetype i = range.begin; i < range.end; ++i) {
                // On cancellation the chunk stops between rows and keeps what it found.
                if (scan.isCancelled())
                    break;
                const qint64 line = i + (includeHeader ? 2 : 1);
                // Captures only the line number; the text is formatted only when scanCell meets an
                // issue in this row.
                const auto lineRow
                    = [line] { return UiText::format(UiText::tr("%lld行目"), line); };
                for (qsizetype c = 0; c < columns.size(); ++c) {
                    scan.scanCell(
                        cellText(rows.at(i), columns.at(c), dates), lineRow, titles.at(c));
                    if (scan.isFull())
                        return scan.take();
                }
            }
            return scan.take();
        });
    // The chunks come back in chunk order, so appending them keeps file order. Example: the header
    // found 5, chunk 0 found 50, so 45 are taken from chunk 0 and none from later chunks.
    for (const QList<CSVEncodingIssue> &part : found) {
        for (const CSVEncodingIssue &issue : part) {
            if (issues.size() >= kIssueLimit)
                return issues;
            issues.append(issue);
        }
    }
    return issues;
}

StringEncoding resolvedEncoding(TextEncodingPreference preference)
{
    return preference.encoding().value_or(StringEncoding::utf8);
}

QString encodingIssueAlertMessage(
    TextEncodingPreference preference, const QList<CSVEncodingIssue> &issues)
{
    constexpr qsizetype kShownIssues = 10;
    const QString name = stringencoding::displayName(resolvedEncoding(preference));
    QStringList lines;
    // At most ten lines; each shows the character, the row, the column and the preview.
    for (qsizetype i = 0; i < std::min(kShownIssues, issues.size()); ++i) {
        const CSVEncodingIssue &issue = issues.at(i);
        lines.append(QStringLiteral("「") + issue.character + QStringLiteral("」: ")
            + issue.rowDescription + QStringLiteral(" / ") + issue.columnTitle
            + QStringLiteral("（") + issue.valuePreview + QStringLiteral("）"));
    }
    QString tail;
    // Example: 50 issues give ten lines and a tail counting the other 40; with ten or fewer issues
    // there is no tail.
    if (issues.size() > kShownIssues)
        tail = u'\n'
            + UiText::format(UiText::tr("ほか %lld 件"), qint64(issues.size() - kShownIssues));
    // The encoding's display name fills the placeholder; the issue lines follow after a blank
    // line.
    return UiText::format(UiText::tr("%@で保存できない文字があります。\n"
                                     "UTF-8など別のテキストエンコーディングを選択してください。"),
               name)
        + QStringLiteral("\n\n") + lines.join(u'\n') + tail;
}

} // namespace csvexport
