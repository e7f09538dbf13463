#pragma once
// The CSV export's model: which columns go into the file and in which order,
// whether a header line comes first, and the state of the current export
// (busy, the bytes waiting to be saved, the texts of the two failure alerts,
// the characters the last scan found). The sheet shows and edits it and
// starts every generation; nothing regenerates by itself.
//
// The columns and the header flag are stored in the standard settings; the
// export's text encoding is the sheet's own setting (see
// storedTextEncoding()). Generation and the encoding scan run on worker
// threads over copies of the items; every field is read and written on the
// GUI thread.

#include "engine/items/columnsetting.h"
#include "engine/items/itemmodel.h"
#include "export/csvexport.h"
#include "rules/textio/textencoding.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

class ItemListManager;

class ExportCSVManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isGeneratingCSV READ isGeneratingCSV NOTIFY isGeneratingCSVChanged)
    Q_PROPERTY(bool isExportCsvIncludeHeader READ isExportCsvIncludeHeader WRITE
            setIsExportCsvIncludeHeader NOTIFY isExportCsvIncludeHeaderChanged)

public:
    // Where the exported columns come from. There is one source: the chosen list.
    enum class ExportCSVMode { custom };

    static constexpr const char *kTargetColumnsKey = "exportCsvTargetColumns";
    static constexpr const char *kIncludeHeaderKey = "isExportCsvIncludeHeader";
    static constexpr const char *kTextEncodingKey = "exportCsvTextEncoding";


    // Reads the stored columns and header flag; writes nothing. `itemList`
    // is the list whose shown items are exported.
    explicit ExportCSVManager(ItemListManager *itemList, QObject *parent = nullptr);
    ~ExportCSVManager() override;

    static QList<ColumnSetting::ColumnType> defaultTargetColumns();

    // The export's text encoding, stored by the sheet: Shift JIS when nothing
    // (or nothing readable) is stored.
    static TextEncodingPreference storedTextEncoding();
    static void storeTextEncoding(TextEncodingPreference preference);

    ExportCSVMode exportCsvMode() const { return m_exportCsvMode; }
    void setExportCsvMode(ExportCSVMode mode);

    bool isGeneratingCSV() const { return m_isGeneratingCSV; }
    const std::optional<QByteArray> &exportedCSVDataCache() const { return m_exportedCSVDataCache; }
    // Drops the bytes (after the save panel closed, whatever it did).
    void clearExportedCSVDataCache() { setExportedCSVDataCache(std::nullopt); }
    const std::optional<QString> &csvGenerationErrorMessage() const
    {
        return m_csvGenerationErrorMessage;
    }
    void clearCsvGenerationErrorMessage() { setCsvGenerationErrorMessage(std::nullopt); }
    const QList<CSVEncodingIssue> &csvEncodingIssues() const { return m_csvEncodingIssues; }
    const std::optional<QString> &csvEncodingIssueAlertMessage() const
    {
        return m_csvEncodingIssueAlertMessage;
    }
    void clearCsvEncodingIssueAlertMessage() { setCsvEncodingIssueAlertMessage(std::nullopt); }

    // The chosen columns in output order. A thumbnail entry is never kept.
    // Every assignment is stored; observers hear of real changes only.
    const QList<ColumnSetting::ColumnType> &exportCsvTargetColumns() const
    {
        return m_exportCsvTargetColumns;
    }
    void setExportCsvTargetColumns(const QList<ColumnSetting::ColumnType> &columns);

    bool isExportCsvIncludeHeader() const { return m_isExportCsvIncludeHeader; }
    void setIsExportCsvIncludeHeader(bool on);

    // The columns a generation writes.
    QList<CSVExportColumn> resolvedExportColumns() const;

    // Builds the file's bytes for the shown items. The future gives true when
    // new bytes are stored, false when the request was refused (a generation
    // runs) or failed (the alert texts then say why). GUI thread only.
    QFuture<bool> generateCSVData(TextEncodingPreference encoding);

    // The characters the encoding cannot hold, over the shown items now.
    QFuture<QList<CSVEncodingIssue>> findEncodingIssues(TextEncodingPreference encoding);

    // The encoding alert's text for the stored issues.
    QString makeEncodingIssueAlertMessage(TextEncodingPreference encoding) const;

signals:
    void exportCsvModeChanged();
    void isGeneratingCSVChanged(bool value);
    void exportedCSVDataCacheChanged();
    void csvGenerationErrorMessageChanged();
    void csvEncodingIssuesChanged();
    void csvEncodingIssueAlertMessageChanged();
    void exportCsvTargetColumnsChanged();
    void isExportCsvIncludeHeaderChanged(bool value);

private:
    // What a generation or scan reads, taken on the GUI thread. The shown
    // items are taken as a shared copy of the list (no work per item here);
    // the worker turns them into row copies.
    struct Inputs {
        QList<CSVExportColumn> columns;
        bool includeHeader = true;
        QList<ItemModel> items;
        StringEncoding encoding = StringEncoding::utf8;
        QList<CSVExportRowSnapshot> rows() const;
    };
    Inputs collectInputs(TextEncodingPreference encoding) const;

    void setIsGeneratingCSV(bool value);
    void setExportedCSVDataCache(const std::optional<QByteArray> &bytes);
    void setCsvGenerationErrorMessage(const std::optional<QString> &text);
    void setCsvEncodingIssues(const QList<CSVEncodingIssue> &issues);
    void setCsvEncodingIssueAlertMessage(const std::optional<QString> &text);

    ItemListManager *m_itemList;
    // Set when this object goes away, so a scan still running stops early.
    std::shared_ptr<std::atomic_bool> m_cancelled;

    ExportCSVMode m_exportCsvMode = ExportCSVMode::custom;
    bool m_isGeneratingCSV = false;
    std::optional<QByteArray> m_exportedCSVDataCache;
    std::optional<QString> m_csvGenerationErrorMessage;
    QList<CSVEncodingIssue> m_csvEncodingIssues;
    std::optional<QString> m_csvEncodingIssueAlertMessage;
    QList<ColumnSetting::ColumnType> m_exportCsvTargetColumns;
    bool m_isExportCsvIncludeHeader = true;
};
