/*
 * Keeps the CSV export's column list and header flag in step with the stored settings, and runs
 * each generation as a chain. collectInputs copies what a worker needs on the GUI thread, a worker
 * builds the bytes, and on failure a second worker scan chooses which alert text to set.
 * generateCSVData clears the cache, both messages and the issue list before it starts, and drops
 * the busy flag only when the chain ends; that flag is what refuses overlapping requests. Every
 * setter compares before emitting, so observers hear of real changes only. The shared cancel flag
 * reaches scans only and is raised when the manager is destroyed.
 */
#include "export/exportcsvmanager.h"

#include "engine/itemlistmanager.h"
#include "platform/mainqueue.h"
#include "rules/settings/settingvalue.h"
#include "rules/uitext.h"

#include <QCoreApplication>
#include <QPromise>
#include <QThread>
#include <QtConcurrent>

namespace {

using ColumnType = ColumnSetting::ColumnType;

// The thumbnail has no export column; a stored list may still name it
// (written by another version or by hand). It is dropped on reading so that
// the list the sheet shows and reorders is the list itself.
QList<ColumnType> withoutThumbnail(QList<ColumnType> columns)
{
    // removeAll drops every occurrence, so a list that names the thumbnail twice loses both.
    columns.removeAll(ColumnType::thumbnail);
    return columns;
}

// Used when nothing is stored: the previous name, then the new name.
const SettingValue<QList<ColumnType>> targetColumnsSetting { ExportCSVManager::kTargetColumnsKey,
    ExportCSVManager::defaultTargetColumns() };
const SettingValue<bool> includeHeaderSetting { ExportCSVManager::kIncludeHeaderKey, true };
// A preference's raw number; nothing stored means Shift_JIS.
const SettingValue<qint64> textEncodingSetting { ExportCSVManager::kTextEncodingKey,
    TextEncodingPreference::specific(StringEncoding::shiftJIS).rawValue() };

} // namespace

ExportCSVManager::ExportCSVManager(ItemListManager *itemList, QObject *parent)
    : QObject(parent)
    , m_itemList(itemList)
    , m_cancelled(std::make_shared<std::atomic_bool>(false))
{
    // Nothing is written back here, so a stored thumbnail entry stays in the settings until the
    // next setExportCsvTargetColumns call.
    m_exportCsvTargetColumns = withoutThumbnail(targetColumnsSetting.value());
    m_isExportCsvIncludeHeader = includeHeaderSetting.value();
}

ExportCSVManager::~ExportCSVManager()
{
    // Each scan holds its own copy of the shared pointer, so the flag outlives this object and a
    // scan still running can read it afterwards.
    m_cancelled->store(true);
}

QList<ColumnSetting::ColumnType> ExportCSVManager::defaultTargetColumns()
{
    return { ColumnType::previousName, ColumnType::newName };
}

TextEncodingPreference ExportCSVManager::storedTextEncoding()
{
    const std::optional<qint64> raw = textEncodingSetting.stored();
    // With nothing stored, Shift_JIS is returned directly; any stored number goes to fromRawValue,
    // whatever it holds.
    if (!raw)
        return TextEncodingPreference::specific(StringEncoding::shiftJIS);
    return TextEncodingPreference::fromRawValue(*raw);
}

void ExportCSVManager::storeTextEncoding(TextEncodingPreference preference)
{
    textEncodingSetting.setValue(preference.rawValue());
}

void ExportCSVManager::setExportCsvMode(ExportCSVMode mode)
{
    // Equal values return early; with a single enum value, the mode changes at most never after
    // construction.
    if (m_exportCsvMode == mode)
        return;
    m_exportCsvMode = mode;
    emit exportCsvModeChanged();
}

void ExportCSVManager::setIsGeneratingCSV(bool value)
{
    if (m_isGeneratingCSV == value)
        return;
    m_isGeneratingCSV = value;
    emit isGeneratingCSVChanged(value);
}

void ExportCSVManager::setExportedCSVDataCache(const std::optional<QByteArray> &bytes)
{
    // The comparison is between optionals, so an empty QByteArray after nullopt still counts as a
    // change and emits.
    if (m_exportedCSVDataCache == bytes)
        return;
    m_exportedCSVDataCache = bytes;
    emit exportedCSVDataCacheChanged();
}

void ExportCSVManager::setCsvGenerationErrorMessage(const std::optional<QString> &text)
{
    if (m_csvGenerationErrorMessage == text)
        return;
    m_csvGenerationErrorMessage = text;
    emit csvGenerationErrorMessageChanged();
}

void ExportCSVManager::setCsvEncodingIssues(const QList<CSVEncodingIssue> &issues)
{
    if (m_csvEncodingIssues == issues)
        return;
    m_csvEncodingIssues = issues;
    emit csvEncodingIssuesChanged();
}

void ExportCSVManager::setCsvEncodingIssueAlertMessage(const std::optional<QString> &text)
{
    if (m_csvEncodingIssueAlertMessage == text)
        return;
    m_csvEncodingIssueAlertMessage = text;
    emit csvEncodingIssueAlertMessageChanged();
}

void ExportCSVManager::setExportCsvTargetColumns(const QList<ColumnSetting::ColumnType> &columns)
{
    const QList<ColumnType> kept = withoutThumbnail(columns);
    // The value is stored before the equality check. Stored [thumbnail, newName] with [newName] in
    // memory: setting [newName] rewrites the store as [newName] and emits nothing.
    targetColumnsSetting.setValue(kept);
    if (m_exportCsvTargetColumns == kept)
        return;
    m_exportCsvTargetColumns = kept;
    emit exportCsvTargetColumnsChanged();
}

void ExportCSVManager::setIsExportCsvIncludeHeader(bool on)
{
    includeHeaderSetting.setValue(on);
    if (m_isExportCsvIncludeHeader == on)
        return;
    m_isExportCsvIncludeHeader = on;
    emit isExportCsvIncludeHeaderChanged(on);
}

QList<CSVExportColumn> ExportCSVManager::resolvedExportColumns() const
{
    QList<CSVExportColumn> out;
    for (ColumnType type : m_exportCsvTargetColumns) {
        // Types that exportColumn gives nothing for are skipped, so the result can be shorter than
        // the chosen list.
        if (const auto column = csvexport::exportColumn(type))
            out.append(*column);
    }
    return out;
}

ExportCSVManager::Inputs ExportCSVManager::collectInputs(TextEncodingPreference encoding) const
{
    Inputs in;
    // The preference is turned into one concrete encoding here, on the GUI thread, before any
    // worker starts.
    in.encoding = csvexport::resolvedEncoding(encoding);
    in.columns = resolvedExportColumns();
    in.includeHeader = m_isExportCsvIncludeHeader;
    // With no list manager, items stays empty and the worker builds from no rows.
    if (m_itemList)
        in.items = m_itemList->items();
    return in;
}

QList<CSVExportRowSnapshot> ExportCSVManager::Inputs::rows() const
{
    QList<CSVExportRowSnapshot> out;
    out.reserve(items.size());
    for (const ItemModel &item : items)
        out.append(CSVExportRowSnapshot::fromItem(item));
    return out;
}

QFuture<bool> ExportCSVManager::generateCSVData(TextEncodingPreference encoding)
{
    // A request made while busy gets an already finished future holding false and changes no
    // state.
    if (m_isGeneratingCSV)
        return QtFuture::makeReadyFuture(false);
    // The old bytes and alerts are cleared as soon as a request is accepted, so nothing from the
    // last run shows while this one runs.
    setIsGeneratingCSV(true);
    setExportedCSVDataCache(std::nullopt);
    setCsvGenerationErrorMessage(std::nullopt);
    setCsvEncodingIssueAlertMessage(std::nullopt);
    setCsvEncodingIssues({});

    // The promise is shared because finish is copied into both nested handlers, and whichever
    // branch ends the chain must deliver the one result.
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> result = promise->future();
    const auto finish = [promise](bool ok) {
        promise->addResult(ok);
        promise->finish();
    };

    // The manager may go before its workers end.
    const QFuture<std::optional<QByteArray>> built
        = QtConcurrent::run([in = collectInputs(encoding)] {
              // collectInputs runs on the calling thread when this lambda is made; only rows() and
              // buildCSVData run on the worker.
              return csvexport::buildCSVData(in.columns, in.includeHeader, in.rows(), in.encoding);
          });
    whenFinished(
        built, this, [this, encoding, finish](const QFuture<std::optional<QByteArray>> &done) {
            const std::optional<QByteArray> bytes = done.result();
            if (bytes) {
                // The bytes are cached before the busy flag drops, so a listener on
                // isGeneratingCSVChanged(false) already finds them.
                setExportedCSVDataCache(*bytes);
                setIsGeneratingCSV(false);
                finish(true);
                return;
            }
            // A failed build gives no reason. A second pass with the same encoding tells whether
            // unencodable characters caused it; it collects its inputs again, from the items as
            // they are now.
            whenFinished(findEncodingIssues(encoding), this,
                [this, encoding, finish](const QFuture<QList<CSVEncodingIssue>> &found) {
                    const QList<CSVEncodingIssue> issues = found.result();
                    // The issues are stored first because makeEncodingIssueAlertMessage reads
                    // m_csvEncodingIssues.
                    setCsvEncodingIssues(issues);
                    setExportedCSVDataCache(std::nullopt);
                    if (!issues.isEmpty()) {
                        setCsvEncodingIssueAlertMessage(makeEncodingIssueAlertMessage(encoding));
                    } else {
                        setCsvGenerationErrorMessage(UiText::tr("CSVデータの生成に失敗しました。")
                            + u'\n' + csvexport::inapplicableEncodingDescription());
                    }
                    // The busy flag drops only after the alert texts are set, so the sheet's
                    // controls come back with the alert already raised.
                    setIsGeneratingCSV(false);
                    finish(false);
                });
        });
    return result;
}

QFuture<QList<CSVEncodingIssue>> ExportCSVManager::findEncodingIssues(
    TextEncodingPreference encoding)
{
    // The cancel flag is copied into the lambda so it stays alive for the whole scan.
    return QtConcurrent::run([in = collectInputs(encoding), cancelled = m_cancelled] {
        return csvexport::scanEncodingIssues(
            in.columns, in.includeHeader, in.rows(), in.encoding, cancelled.get());
    });
}

QString ExportCSVManager::makeEncodingIssueAlertMessage(TextEncodingPreference encoding) const
{
    // This reads the issues already stored and does not scan again, so it is correct only after
    // setCsvEncodingIssues.
    return csvexport::encodingIssueAlertMessage(encoding, m_csvEncodingIssues);
}
