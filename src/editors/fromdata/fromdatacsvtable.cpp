#include "editors/fromdata/fromdatacsvtable.h"

#include "editors/forms/brzstringtextfield.h"
#include "editors/fromdata/fromdatabottombar.h"
#include "editors/fromdata/fromdataviewsettings.h"
#include "kit/buttonfileimporter.h"
#include "kit/fontroles.h"
#include "kit/symbols.h"
#include "kit/textencodingpicker.h"
#include "kit/themecolors.h"
#include "platform/settingsstore.h"
#include "rules/sharedhelpers.h"
#include "rules/uitext.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

constexpr int kRowHeight = 24;

QColor tertiaryText()
{
    QColor c = QApplication::palette().color(QPalette::WindowText);
    c.setAlphaF(0.3f);
    return c;
}

} // namespace

FromDataCsvRowsModel::FromDataCsvRowsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void FromDataCsvRowsModel::setRows(const QList<CSVRow> &rows)
{
    if (rows.constData() == m_rows.constData() && rows.size() == m_rows.size())
        return;
    if (rows.size() == m_rows.size()) {
        m_rows = rows;
        if (!m_rows.isEmpty())
            emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, 1));
        return;
    }
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void FromDataCsvRowsModel::setCellFont(const QFont &font)
{
    if (m_font == font)
        return;
    m_font = font;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, 1), { Qt::FontRole });
}

int FromDataCsvRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FromDataCsvRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant FromDataCsvRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const CSVRow &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        // A stored row may lack the column: the cell is empty.
        return index.column() < row.columns.size() ? row.columns.at(index.column()) : QString();
    case Qt::ForegroundRole:
        return row.isDuplicatedFirstColumn ? tertiaryText() : ThemeColors::secondaryText();
    case Qt::FontRole:
        return m_font;
    case IsDuplicatedRole:
        return row.isDuplicatedFirstColumn;
    default:
        return {};
    }
}

QVariant FromDataCsvRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? UiText::tr("検索アイテム名（完全一致）") : UiText::tr("置換アイテム名");
}

Qt::ItemFlags FromDataCsvRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

bool FromDataCsvRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !m_edited)
        return false;
    m_edited(index.row(), index.column(), value.toString());
    return true;
}

FromDataCsvTable::FromDataCsvTable(
    RuleBindingPtr binding, bool inFlowRow, SettingsStore *store, QWidget *parent)
    : QWidget(parent)
    , m_binding(std::move(binding))
    , m_inFlowRow(inFlowRow)
    , m_settings(new FromDataViewSettings(
          FromDataViewSettings::Kind::csvTable, store ? *store : SettingsStore::standard(), this))
    , m_model(new FromDataCsvRowsModel(this))
{
    setObjectName(QStringLiteral("fromDataCsvTable"));
    auto *column = new QVBoxLayout(this);
    const int padding = inFlowRow ? 0 : 24;
    column->setContentsMargins(padding, padding, padding, padding);
    column->addLayout(makeDataHeader(UiText::tr("CSVデータ"),
        UiText::tr("テーブルの高さをCSVデータに合わせる"), inFlowRow, this, &m_fitToggle));
    if (m_fitToggle)
        connect(m_fitToggle, &QCheckBox::toggled, this, [this] { updateHeight(); });

    m_skip = new QCheckBox(UiText::tr("読み込み時に1行目をスキップ"), this);
    m_skip->setObjectName(QStringLiteral("skipFirstRowToggle"));
    m_skip->setToolTip(UiText::tr("例えば1行目がヘッダー行の場合に「入」にしておくことで、ヘッダー"
                                  "行が読み込まれなくなります"));
    connect(m_skip, &QCheckBox::clicked, this, [this](bool on) {
        m_binding->update([on](RuleConfig &r) { r.fromDataCsvDataIsSkipHeaderRow = on; });
    });
    column->addWidget(m_skip);

    auto *area = new QWidget(this);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableView(area);
    m_table->setObjectName(QStringLiteral("csvTableView"));
    m_table->setAccessibleName(UiText::tr("CSVデータ"));
    m_table->setModel(m_model);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setSortingEnabled(false);
    m_table->setWordWrap(false);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView *columns = m_table->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setMinimumSectionSize(80);
    columns->resizeSection(0, 130);
    columns->resizeSection(1, 80);
    columns->setStretchLastSection(true);
    columns->setSectionsClickable(false);
    grid->addWidget(m_table, 0, 0);
    m_hint = makeHintLabel(
        UiText::tr("ここに CSV をドロップ\n（.csv）"), roleFont(FontRole::Title3), area);
    m_hint->setObjectName(QStringLiteral("csvHint"));
    {
        QPalette p = m_hint->palette();
        QColor c = ThemeColors::secondaryText();
        c.setAlphaF(c.alphaF() * 0.8f);
        p.setColor(QPalette::WindowText, c);
        m_hint->setPalette(p);
    }
    grid->addWidget(m_hint, 0, 0, Qt::AlignCenter);
    m_dropFrame = new FromDataDropFrame(m_table->viewport(), area);
    m_dropFrame->setAcceptsDrops([this] { return m_isEmpty && !m_loading; });
    grid->addWidget(m_dropFrame, 0, 0);
    m_dropFrame->raise();
    connect(m_dropFrame, &FromDataDropFrame::dropped, this, [this](const QList<QUrl> &urls) {
        loadFirstURL(urls, [this](const QString &path) { loadCsvFile(path); });
    });
    m_model->setCellEdited(
        [this](int row, int col, const QString &text) { editCell(row, col, text); });

    DataBarSetup setup;
    setup.mimeTypes = { QStringLiteral("text/csv") };
    setup.loadToolTip = UiText::tr("CSVファイルを選択して読み込み");
    setup.clearTitle = UiText::tr("CSVデータを消去");
    setup.loadFile = [this](const QString &path) { loadCsvFile(path); };
    setup.clear = [this] {
        m_message->hide();
        m_binding->update([](RuleConfig &r) { r.fromDataCsvDataContents.clear(); });
    };
    const DataBar bar = makeDataBar(m_settings, setup, this);
    m_bar = bar.bar;
    m_load = bar.load;
    m_clear = bar.clear;
    m_monospace = bar.monospace;
    m_fontSize = bar.fontSize;
    m_picker = bar.picker;

    auto *box = new QVBoxLayout;
    box->setSpacing(0);
    box->addWidget(area, 1);
    box->addWidget(m_bar);
    column->addLayout(box, 1);

    auto *note = new QLabel(
        UiText::tr(
            "同一の検索アイテム名が複数ある場合は、最初の検索アイテム名のみ有効となります。"),
        this);
    makeFootnote(note, QStringLiteral("duplicateNote"), ThemeColors::secondaryText());
    note->setWordWrap(true);
    column->addWidget(note);

    m_message = new QLabel(this);
    makeFootnote(m_message, QStringLiteral("loadMessage"), ThemeColors::statusError().darker(160));
    m_message->setWordWrap(true);
    m_message->hide();
    column->addWidget(m_message);

    connect(&m_watcher, &QFutureWatcher<fromdata::CsvLoad>::finished, this,
        &FromDataCsvTable::onLoaded);
    connect(m_settings, &FromDataViewSettings::useMonospaceChanged, this, [this] { applyFont(); });
    connect(m_settings, &FromDataViewSettings::fontSizeChanged, this, [this] { applyFont(); });
    applyFont();

    if (const std::optional<RuleConfig> rule = m_binding->get())
        refresh(*rule);
    else
        updateStates();
}

QWidget *FromDataCsvTable::dropTarget() const
{
    return m_table->viewport();
}

QAbstractButton *FromDataCsvTable::loadButton() const
{
    return m_load->button();
}

int FromDataCsvTable::minimumTableHeight(bool fit, qsizetype rowCount)
{
    if (!fit)
        return 120;
    const qint64 wanted = qint64(kRowHeight) * rowCount + 44;
    return int(qBound<qint64>(120, wanted, qint64(QWIDGETSIZE_MAX)));
}

void FromDataCsvTable::refresh(const RuleConfig &rule)
{
    m_model->setRows(rule.fromDataCsvDataContents);
    {
        const QSignalBlocker blocker(m_skip);
        m_skip->setChecked(rule.fromDataCsvDataIsSkipHeaderRow);
    }
    m_isEmpty = rule.fromDataCsvDataContents.isEmpty();
    updateStates();
    updateHeight();
}

void FromDataCsvTable::editCell(int row, int column, const QString &typed)
{
    const QString text = BRZItemNameTextField::dropForbiddenCharacters(typed);
    m_binding->update([row, column, text](RuleConfig &r) {
        QList<CSVRow> &rows = r.fromDataCsvDataContents;
        if (row < 0 || row >= rows.size())
            return;
        QStringList &columns = rows[row].columns;
        while (columns.size() <= column)
            columns.append(QString());
        if (columns.at(column) == text)
            return;
        columns[column] = text;
        fromdata::markDuplicatedFirstColumns(rows);
    });
}

void FromDataCsvTable::updateStates()
{
    m_hint->setVisible(m_isEmpty);
    m_load->button()->setEnabled(m_isEmpty && !m_loading);
    m_clear->setEnabled(!m_isEmpty);
    m_dropFrame->update();
}

void FromDataCsvTable::applyFont()
{
    const QFont font = fromDataFont(m_settings->fontSize(), m_settings->useMonospace());
    m_model->setCellFont(font);
    // Rows stay 24 high unless the text needs more.
    m_table->verticalHeader()->setDefaultSectionSize(
        qMax(kRowHeight, QFontMetrics(font).height() + 6));
}

void FromDataCsvTable::updateHeight()
{
    const bool fit = m_inFlowRow && m_fitToggle && m_fitToggle->isChecked();
    m_table->setMinimumHeight(minimumTableHeight(fit, m_model->rowCount()));
}

void FromDataCsvTable::loadCsvFile(const QString &path)
{
    if (m_loading)
        return;
    m_loading = true;
    m_message->hide();
    updateStates();
    const TextEncodingPreference encoding = m_settings->encoding();
    const bool skip = m_binding->get().value_or(RuleConfig()).fromDataCsvDataIsSkipHeaderRow;
    m_watcher.setFuture(QtConcurrent::run(
        [path, encoding, skip] { return fromdata::loadCsvFile(path, encoding, skip); }));
}

void FromDataCsvTable::onLoaded()
{
    m_loading = false;
    fromdata::CsvLoad load = m_watcher.result();
    bool stored = false;
    if (load.error) {
        fromdata::reportLoadFailure(*load.error);
        showMessage(*load.error);
    } else if (load.rows) {
        const std::optional<RuleConfig> rule = m_binding->get();
        if (rule && rule->fromDataCsvDataContents.isEmpty()) {
            QList<CSVRow> rows = std::move(*load.rows);
            m_binding->update([rows](RuleConfig &r) { r.fromDataCsvDataContents = rows; });
            stored = true;
            if (rows.isEmpty()) {
                showMessage(localizedText(
                    QStringLiteral("2 列以上の行がないため、読み込める行がありませんでした。"),
                    QStringLiteral("No row with two or more columns was found.")));
            }
        }
    }
    updateStates();
    emit loadFinished(stored);
}

void FromDataCsvTable::showMessage(const QString &message)
{
    m_message->setText(message);
    m_message->show();
}
