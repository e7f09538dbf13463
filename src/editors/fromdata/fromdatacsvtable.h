#pragma once
// The table of a from-data rule of kind csv: rows pairing an item's whole
// current name with its whole new name. It is filled by loading one CSV file
// (dropped on the table or chosen in the open panel) while it is empty, and
// cleared as a whole; a cell can be corrected by editing it. Files are read
// on a worker thread; the result is stored only when the read succeeded and
// the table is still empty.

#include "editors/fromdata/fromdataloading.h"
#include "editors/rulebinding.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QFutureWatcher>
#include <QWidget>

#include <functional>

class BottomControlBar;
class QAbstractButton;
class ButtonFileImporter;
class FontSizeButton;
class FromDataDropFrame;
class FromDataViewSettings;
class MonospaceButton;
class QCheckBox;
class QLabel;
class QTableView;
class QToolButton;
class SettingsStore;
class TextEncodingPicker;

// The rows of the table as a model: two text columns, rows in stored order.
class FromDataCsvRowsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        // bool: the row repeats the search name of an earlier row.
        IsDuplicatedRole = Qt::UserRole + 1,
    };

    using CellEdited = std::function<void(int row, int column, const QString &text)>;

    explicit FromDataCsvRowsModel(QObject *parent = nullptr);

    // Shows `rows`; the same list (shared storage) changes nothing.
    void setRows(const QList<CSVRow> &rows);
    const QList<CSVRow> &rows() const { return m_rows; }
    void setCellFont(const QFont &font);
    void setCellEdited(CellEdited edited) { m_edited = std::move(edited); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    QList<CSVRow> m_rows;
    QFont m_font;
    CellEdited m_edited;
};

class FromDataCsvTable : public QWidget {
    Q_OBJECT

public:
    FromDataCsvTable(RuleBindingPtr binding, bool inFlowRow, SettingsStore *store = nullptr,
        QWidget *parent = nullptr);

    void refresh(const RuleConfig &rule);

    // Loads a CSV file into the rule's table (on a worker thread;
    // loadFinished tells the outcome). Does nothing while a load is under way.
    void loadCsvFile(const QString &path);
    bool isLoading() const { return m_loading; }

    bool inFlowRow() const { return m_inFlowRow; }
    FromDataViewSettings *settings() const { return m_settings; }
    FromDataCsvRowsModel *model() const { return m_model; }
    QTableView *tableView() const { return m_table; }
    QWidget *dropTarget() const;
    FromDataDropFrame *dropFrame() const { return m_dropFrame; }
    QCheckBox *skipFirstRowToggle() const { return m_skip; }
    QCheckBox *fitHeightToggle() const { return m_fitToggle; }
    QAbstractButton *loadButton() const;
    QToolButton *clearButton() const { return m_clear; }
    TextEncodingPicker *encodingPicker() const { return m_picker; }
    QWidget *hint() const { return m_hint; }
    QLabel *messageLabel() const { return m_message; }

    // The least height of the table: 120, or while fitting in a flow card
    // enough for every row (24 a row plus 44).
    static int minimumTableHeight(bool fit, qsizetype rowCount);

signals:
    void loadFinished(bool stored);

private:
    void onLoaded();
    void editCell(int row, int column, const QString &text);
    void updateStates();
    void applyFont();
    void updateHeight();
    void showMessage(const QString &message);

    RuleBindingPtr m_binding;
    bool m_inFlowRow;
    FromDataViewSettings *m_settings;
    FromDataCsvRowsModel *m_model;
    QTableView *m_table;
    QWidget *m_hint;
    FromDataDropFrame *m_dropFrame;
    QCheckBox *m_skip;
    QCheckBox *m_fitToggle = nullptr;
    BottomControlBar *m_bar;
    ButtonFileImporter *m_load;
    QToolButton *m_clear;
    MonospaceButton *m_monospace;
    FontSizeButton *m_fontSize;
    TextEncodingPicker *m_picker;
    QLabel *m_message;
    bool m_isEmpty = true;
    bool m_loading = false;
    QFutureWatcher<fromdata::CsvLoad> m_watcher;
};
