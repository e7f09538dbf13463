/*
 * Shows a from-data rule's CSV rows in a read-only two-column table and loads new rows from a CSV
 * file. FromDataCsvRowsModel holds the rule's row list and gives each cell its text, tone and
 * font. FromDataCsvTable builds the header, skip toggle, table, hint, bottom bar and footnote on
 * the shared frame, then calls start(). Each refresh copies the bound rule's rows and skip flag
 * into the model and toggle, then sets the empty state and the table's least height. A load runs
 * fromdata::loadCsvFile on a worker thread, and onLoaded writes the rows through the binding only
 * while the rule still holds none.
 */
#include "editors/fromdata/fromdatacsvtable.h"

#include "editors/fromdata/fromdatabottombar.h"
#include "editors/fromdata/fromdataviewsettings.h"
#include "kit/fontroles.h"
#include "kit/optionbuttons.h"
#include "kit/textencodingpicker.h"
#include "kit/themecolors.h"
#include "rules/sharedhelpers.h"
#include "rules/uitext.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <cmath>

namespace {

// The default row height in pixels. minimumTableHeight counts each row at this height, and
// applyFont never sets rows lower than it.
constexpr int kRowHeight = 24;

// The WCAG relative luminance of an opaque colour.
qreal luminance(const QColor &color)
{
    // Converts an sRGB channel to linear light: values at or below 0.03928 scale linearly, and
    // brighter ones follow the 2.4 power curve.
    const auto channel = [](qreal c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF())
        + 0.0722 * channel(color.blueF());
}

// The lighter luminance always goes on top, so the ratio is at least 1; black on white gives (1 +
// 0.05) / (0 + 0.05) = 21.
qreal contrast(const QColor &a, const QColor &b)
{
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The faintest tone of the text, towards the table's background, that still
// reads at 4.5:1 on it: the rows the lookup ignores are fainter than the
// others but never unreadable, in light and dark appearance.
QColor tertiaryText()
{
    const QPalette palette = QApplication::palette();
    const QColor text = palette.color(QPalette::Text);
    const QColor base = palette.color(QPalette::Base);
    // Starts 70% of the way from text to base and steps back towards the text by 0.01, so the
    // first tone that passes is the faintest one that reaches 4.5:1. Example: for black text on a
    // white base, the tone at 0.7 is grey 0.7 with luminance about 0.45, giving 1.05 / 0.5 ≈ 2.1;
    // that fails, so the loop moves on towards black.
    for (qreal toBase = 0.7; toBase > 0; toBase -= 0.01) {
        const QColor tone = QColor::fromRgbF(
            float(text.redF() + (base.redF() - text.redF()) * toBase),
            float(text.greenF() + (base.greenF() - text.greenF()) * toBase),
            float(text.blueF() + (base.blueF() - text.blueF()) * toBase));
        if (contrast(tone, base) >= 4.5)
            return tone;
    }
    // Reached when no tested tone passes, as when text and base are too close; the plain text
    // colour is then used.
    return text;
}

} // namespace

FromDataCsvRowsModel::FromDataCsvRowsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void FromDataCsvRowsModel::setRows(const QList<CSVRow> &rows)
{
    // The same shared storage and size mean the same list, so nothing is signalled, as when a
    // refresh passes the rule's unchanged list.
    if (rows.constData() == m_rows.constData() && rows.size() == m_rows.size())
        return;
    // With the same count, the views keep their rows and scroll position and only repaint both
    // columns; the signal names no roles, so every role, the duplicate tone included, is fetched
    // again.
    if (rows.size() == m_rows.size()) {
        m_rows = rows;
        if (!m_rows.isEmpty())
            emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, 1));
        return;
    }
    // A different count needs a reset, since inserted and removed rows are not tracked one by one.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void FromDataCsvRowsModel::setCellFont(const QFont &font)
{
    // An equal font returns early; otherwise only the font role is signalled, so views measure the
    // text again without a reset.
    if (m_font == font)
        return;
    m_font = font;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, 1), { Qt::FontRole });
}

int FromDataCsvRowsModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FromDataCsvRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant FromDataCsvRowsModel::data(const QModelIndex &index, int role) const
{
    // Any index outside the stored rows, and any role not listed below, gives an empty variant.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const CSVRow &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // A stored row may lack the column: the cell is empty.
        return index.column() < row.columns.size() ? row.columns.at(index.column()) : QString();
    case Qt::ForegroundRole:
        // The faint tone is computed again on every call from the current application palette.
        return row.isDuplicatedFirstColumn ? tertiaryText() : ThemeColors::secondaryText();
    case Qt::FontRole:
        if (row.isDuplicatedFirstColumn) {
            // Set apart by slant as well, since the tone may differ little.
            QFont italic = m_font;
            italic.setItalic(true);
            return italic;
        }
        return m_font;
    case IsDuplicatedRole:
        return row.isDuplicatedFirstColumn;
    default:
        return {};
    }
}

QVariant FromDataCsvRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display titles are given; the table also hides its vertical header.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? UiText::tr("検索アイテム名（完全一致）") : UiText::tr("置換アイテム名");
}

Qt::ItemFlags FromDataCsvRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Cells are enabled but neither selectable nor editable, which matches the table's NoSelection
    // and NoEditTriggers.
    return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

FromDataCsvTable::FromDataCsvTable(
    RuleBindingPtr binding, bool inFlowRow, SettingsStore *store, QWidget *parent)
    : FromDataFrame(
        std::move(binding), inFlowRow, FromDataViewSettings::Kind::csvTable, store, parent)
    , m_model(new FromDataCsvRowsModel(this))
{
    setObjectName(QStringLiteral("fromDataCsvTable"));
    addHeader(UiText::tr("CSVデータ"), UiText::tr("テーブルの高さをCSVデータに合わせる"));
    // The toggle exists only inside a flow card, and switching it recomputes the least height.
    if (fitHeightToggle())
        connect(fitHeightToggle(), &QCheckBox::toggled, this, [this] { updateHeight(); });

    m_skip = new OptionCheckBox(UiText::tr("読み込み時に1行目をスキップ"), this);
    m_skip->setObjectName(QStringLiteral("skipFirstRowToggle"));
    m_skip->setToolTip(UiText::tr("例えば1行目がヘッダー行の場合に「入」にしておくことで、ヘッダー"
                                  "行が読み込まれなくなります"));
    // Connected to clicked, so only user clicks write the flag to the rule; refresh sets the check
    // state by code.
    connect(m_skip, &QCheckBox::clicked, this, [this](bool on) {
        this->binding()->update([on](RuleConfig &r) { r.fromDataCsvDataIsSkipHeaderRow = on; });
    });
    column()->addWidget(m_skip);

    m_table = new QTableView(dataArea());
    m_table->setObjectName(QStringLiteral("csvTableView"));
    m_table->setAccessibleName(UiText::tr("CSVデータ"));
    m_table->setModel(m_model);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setSortingEnabled(false);
    m_table->setWordWrap(false);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // Fixed row heights let minimumTableHeight work out the fitted height from the row count
    // alone.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView *columns = m_table->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setMinimumSectionSize(80);
    // Titles start at the leading edge, and a column is never narrower than
    // its title: "検索アイテム名（完全一致）" is wider than 130 in most fonts.
    columns->setDefaultAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // The first column gets at least 130 and the second at least 80; each is widened to its
    // header's size hint when the title needs more, and the last column then stretches to fill.
    columns->resizeSection(0, qMax(130, columns->sectionSizeHint(0)));
    columns->resizeSection(1, qMax(80, columns->sectionSizeHint(1)));
    columns->setStretchLastSection(true);
    columns->setSectionsClickable(false);
    QLabel *hint = makeHintLabel(
        UiText::tr("ここに CSV をドロップ\n（.csv）"), roleFont(FontRole::Title3), dataArea());
    hint->setObjectName(QStringLiteral("csvHint"));
    {
        // The hint is drawn in the secondary text colour at 80% of its alpha.
        QPalette p = hint->palette();
        QColor c = ThemeColors::secondaryText();
        c.setAlphaF(c.alphaF() * 0.8f);
        p.setColor(QPalette::WindowText, c);
        hint->setPalette(p);
    }

    DataBarSetup setup;
    setup.mimeTypes = { QStringLiteral("text/csv") };
    setup.loadToolTip = UiText::tr("CSVファイルを選択して読み込み");
    setup.clearTitle = UiText::tr("CSVデータを消去");
    // Drops and the open panel both go through loadCsvFile. Clear empties only the rule's rows,
    // and the frame's wrapper also hides any failure message.
    setup.loadFile = [this](const QString &path) { loadCsvFile(path); };
    setup.clear = [this] {
        this->binding()->update([](RuleConfig &r) { r.fromDataCsvDataContents.clear(); });
    };
    // The table's viewport takes the drops, and the frame lays the hint and the drop frame over
    // the table.
    addDataViews({ m_table }, hint, m_table->viewport(), setup);

    auto *note = new QLabel(
        UiText::tr(
            "同一の検索アイテム名が複数ある場合は、最初の検索アイテム名のみ有効となります。"),
        this);
    makeFootnote(note, QStringLiteral("duplicateNote"), ThemeColors::secondaryText());
    note->setWordWrap(true);
    column()->addWidget(note);
    addMessage();

    // A watcher's signals arrive on its own thread, so onLoaded may touch the binding and the
    // widgets.
    connect(&m_watcher, &QFutureWatcher<fromdata::CsvLoad>::finished, this,
        &FromDataCsvTable::onLoaded);
    // Must come last, because start calls applyFont and refresh, which use m_model, m_table and
    // m_skip set up above.
    start();
}

int FromDataCsvTable::minimumTableHeight(bool fit, qsizetype rowCount)
{
    // Example: 10 rows fit in 24 × 10 + 44 = 284, while 2 rows need 92, which is raised to 120.
    // qint64 keeps large counts from overflowing before the clamp to QWIDGETSIZE_MAX.
    if (!fit)
        return 120;
    const qint64 wanted = qint64(kRowHeight) * rowCount + 44;
    return int(qBound<qint64>(120, wanted, qint64(QWIDGETSIZE_MAX)));
}

void FromDataCsvTable::refresh(const RuleConfig &rule)
{
    m_model->setRows(rule.fromDataCsvDataContents);
    {
        // Signals are blocked while the stored flag is copied in, so the change does not look like
        // a user action.
        const QSignalBlocker blocker(m_skip);
        m_skip->setChecked(rule.fromDataCsvDataIsSkipHeaderRow);
    }
    // The empty state drives the hint, the load and clear buttons and whether drops are accepted,
    // through updateStates.
    setEmpty(rule.fromDataCsvDataContents.isEmpty());
    updateHeight();
}

void FromDataCsvTable::applyFont()
{
    // Runs at start and whenever the shared font size or the monospace setting changes.
    const QFont font = fromDataFont(settings()->fontSize(), settings()->useMonospace());
    m_model->setCellFont(font);
    // Rows stay 24 high unless the text needs more.
    m_table->verticalHeader()->setDefaultSectionSize(
        qMax(kRowHeight, QFontMetrics(font).height() + 6));
}

void FromDataCsvTable::updateHeight()
{
    // Fitting applies only inside a flow card with its toggle checked; otherwise the floor of 120
    // holds.
    const bool fit = inFlowRow() && fitHeightToggle() && fitHeightToggle()->isChecked();
    m_table->setMinimumHeight(minimumTableHeight(fit, m_model->rowCount()));
}

void FromDataCsvTable::loadCsvFile(const QString &path)
{
    // beginLoad refuses while a load runs; each load it starts is ended by endLoad in onLoaded.
    if (!beginLoad())
        return;
    // The encoding and the skip flag are read on the GUI thread and captured by value, so the
    // worker touches no widget or binding. Without a bound rule, the default config's skip flag is
    // used.
    const TextEncodingPreference encoding = settings()->encoding();
    const bool skip = binding()->get().value_or(RuleConfig()).fromDataCsvDataIsSkipHeaderRow;
    m_watcher.setFuture(QtConcurrent::run(
        [path, encoding, skip] { return fromdata::loadCsvFile(path, encoding, skip); }));
}

void FromDataCsvTable::onLoaded()
{
    fromdata::CsvLoad load = m_watcher.result();
    bool stored = false;
    // Three outcomes: an error is printed and shown, rows are stored, or a read that gave no table
    // ends quietly with stored false.
    if (load.error) {
        fromdata::reportLoadFailure(*load.error);
        showMessage(*load.error);
    } else if (load.rows) {
        const std::optional<RuleConfig> rule = binding()->get();
        // Stores the rows only when a rule exists and its table is still empty, so a load that
        // finishes after the data was filled another way does not overwrite it.
        if (rule && rule->fromDataCsvDataContents.isEmpty()) {
            QList<CSVRow> rows = std::move(*load.rows);
            binding()->update([rows](RuleConfig &r) { r.fromDataCsvDataContents = rows; });
            stored = true;
            // Example: a file whose lines each hold one field gives zero rows; the empty list is
            // still stored, and the message tells why nothing appears.
            if (rows.isEmpty()) {
                showMessage(localizedText(
                    QStringLiteral("2 列以上の行がないため、読み込める行がありませんでした。"),
                    QStringLiteral("No row with two or more columns was found.")));
            }
        }
    }
    // Reached on every outcome, so the loading flag is always cleared and loadFinished is emitted.
    endLoad(stored);
}
