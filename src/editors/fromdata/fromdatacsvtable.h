#pragma once
// The table of a from-data rule of kind csv: rows pairing an item's whole
// current name with its whole new name. It is filled by loading one CSV file
// (dropped on the table or chosen in the open panel) while it is empty, and
// cleared as a whole; its cells are shown read-only, so a row always holds
// the texts the file gave. Files are read on a worker thread; the result is
// stored only when the read succeeded and the table is still empty.

#include "editors/fromdata/fromdataframe.h"
#include "editors/fromdata/fromdataloading.h"
#include "editors/rulebinding.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QFutureWatcher>


class QCheckBox;
class QTableView;
class SettingsStore;

// The rows of the table as a read-only model: two text columns, rows in
// stored order.
class FromDataCsvRowsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        // bool: the row repeats the search name of an earlier row.
        IsDuplicatedRole = Qt::UserRole + 1,
    };

    explicit FromDataCsvRowsModel(QObject *parent = nullptr);

    // Shows `rows`; the same list (shared storage) changes nothing.
    void setRows(const QList<CSVRow> &rows);
    const QList<CSVRow> &rows() const { return m_rows; }
    void setCellFont(const QFont &font);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<CSVRow> m_rows;
    QFont m_font;
};

class FromDataCsvTable : public FromDataFrame {
    Q_OBJECT

public:
    FromDataCsvTable(RuleBindingPtr binding, bool inFlowRow, SettingsStore *store = nullptr,
        QWidget *parent = nullptr);

    void refresh(const RuleConfig &rule) override;

    // Loads a CSV file into the rule's table (on a worker thread;
    // loadFinished tells the outcome). Does nothing while a load is under way.
    void loadCsvFile(const QString &path);

    FromDataCsvRowsModel *model() const { return m_model; }
    QTableView *tableView() const { return m_table; }
    QCheckBox *skipFirstRowToggle() const { return m_skip; }

    // The least height of the table: 120, or while fitting in a flow card
    // enough for every row (24 a row plus 44).
    static int minimumTableHeight(bool fit, qsizetype rowCount);

private:
    void onLoaded();
    void applyFont() override;
    void updateHeight();

    FromDataCsvRowsModel *m_model;
    QTableView *m_table;
    QCheckBox *m_skip;
    QFutureWatcher<fromdata::CsvLoad> m_watcher;
};
