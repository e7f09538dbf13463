/*
 * Builds the export settings sheet and drives an export through the manager and two presented
 * flags on the global data model. The save button calls generate(). When its future gives true,
 * isPresentedExportCsv is set, and that change opens the save dialog. The save dialog writes the
 * cached bytes, clears them and resets the flag. A successful write shows a completion alert that
 * closes the sheet through isPresentedExportCsvSettings. Generation failures arrive as the
 * manager's alert texts; each is shown in a message box that clears its text when it closes. While
 * the manager is busy, the inputs are disabled, a centred overlay shows, and done() refuses to
 * close the sheet.
 */
#include "export/exportcsvsheet.h"

#include "engine/globaldatamodel.h"
#include "export/csvdocument.h"
#include "export/exportcolumnlist.h"
#include "export/exportcsvmanager.h"
#include "kit/busyspinner.h"
#include "kit/divider.h"
#include "kit/fontroles.h"
#include "kit/sheet.h"
#include "kit/textencodingpicker.h"
#include "platform/consoleline.h"
#include "platform/mainqueue.h"
#include "rules/listmove.h"
#include "rules/settings/userdefaults.h"
#include "rules/sharedhelpers.h"
#include "rules/uitext.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

using ColumnType = ColumnSetting::ColumnType;

QString ExportCSVSheet::defaultFileName()
{
    // This is only the base name; openSaveDialog appends the CSV suffix.
    return UiText::tr("名称未設定リネーム結果");
}

ExportCSVSheet *ExportCSVSheet::present(const AppServices &services, QWidget *parent)
{
    auto *sheet = new ExportCSVSheet(services, parent);
    // The sheet deletes itself once closed, so the returned pointer must not be kept past that.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    Sheet::open(sheet);
    return sheet;
}

ExportCSVSheet::ExportCSVSheet(const AppServices &services, QWidget *parent)
    : QDialog(parent)
    , m_services(services)
{
    // Every method below dereferences both services without checking them.
    Q_ASSERT(services.exportCsv && services.globalData);
    setObjectName(QStringLiteral("exportCsvSheet"));
    Sheet::keepAbove(this);
    Sheet::setTitle(this, UiText::tr("リネーム結果を書き出す"));
    ExportCSVManager *manager = services.exportCsv;

    auto *layout = new QVBoxLayout(this);

    auto *title = new QLabel(UiText::tr("リネーム結果を書き出す"), this);
    title->setObjectName(QStringLiteral("exportCsvTitle"));
    QFont titleFont = roleFont(FontRole::Title2);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    // Everything the user sets; disabled while a generation runs.
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("exportCsvContent"));
    auto *content = new QVBoxLayout(m_content);

    auto *columnsTitle = new QLabel(UiText::tr("列の設定"), m_content);
    columnsTitle->setFont(roleFont(FontRole::Headline));
    content->addWidget(columnsTitle);

    m_columns = new ExportColumnListModel(manager, this);
    m_columnList = new ExportColumnListView(m_content);
    m_columnList->setObjectName(QStringLiteral("exportColumnList"));
    m_columnList->setAccessibleName(UiText::tr("列の設定"));
    m_columnList->setModel(m_columns);
    m_columnList->setItemDelegate(new ExportColumnDelegate(m_columnList));
    m_columnList->setAlternatingRowColors(true);
    m_columnList->setFixedHeight(330);
    content->addWidget(m_columnList);
    // A tick goes through setColumnExported, which rewrites the whole list through the manager.
    connect(
        m_columns, &ExportColumnListModel::columnToggled, this, &ExportCSVSheet::setColumnExported);
    connect(m_columnList, &ExportColumnListView::moveRequested, this,
        &ExportCSVSheet::moveTargetColumns);

    auto *options = new QGroupBox(UiText::tr("オプション設定"), m_content);
    options->setObjectName(QStringLiteral("exportCsvOptions"));
    auto *optionsLayout = new QVBoxLayout(options);
    optionsLayout->setContentsMargins(20, 12, 20, 4);
    m_includeHeader = new QCheckBox(UiText::tr("各列名を1行目に含める"), options);
    m_includeHeader->setObjectName(QStringLiteral("includeHeaderToggle"));
    m_includeHeader->setChecked(manager->isExportCsvIncludeHeader());
    // The box writes straight to the manager, which stores the flag in the settings.
    connect(m_includeHeader, &QCheckBox::toggled, manager,
        &ExportCSVManager::setIsExportCsvIncludeHeader);
    connect(manager, &ExportCSVManager::isExportCsvIncludeHeaderChanged, m_includeHeader,
        [this](bool on) {
            // Without the blocker, setChecked would emit toggled, and the manager would store the
            // same value again.
            const QSignalBlocker block(m_includeHeader);
            m_includeHeader->setChecked(on);
        });
    optionsLayout->addWidget(m_includeHeader);
    m_encodingPicker = new TextEncodingPicker(TextEncodingPicker::TextEncodingPurpose::exporting,
        localizedText(
            QStringLiteral("テキストエンコーディング:"), QStringLiteral("Text Encoding:")),
        localizedText(QStringLiteral("自動判定"), QStringLiteral("Automatic")), options);
    m_encodingPicker->setObjectName(QStringLiteral("exportEncodingPicker"));
    // This uses the same key and the same Shift_JIS fallback as storedTextEncoding, so the picker
    // and the manager agree when nothing is stored.
    m_encodingPicker->bindToSetting(UserDefaults::standard(),
        QString::fromLatin1(ExportCSVManager::kTextEncodingKey),
        TextEncodingPreference::specific(StringEncoding::shiftJIS));
    optionsLayout->addSpacing(8);
    optionsLayout->addWidget(m_encodingPicker, 0, Qt::AlignLeft);
    optionsLayout->addSpacing(8);
    content->addWidget(options);
    layout->addWidget(m_content);

    layout->addWidget(makeDivider(this));

    auto *buttons = new QHBoxLayout;
    m_cancel = new QPushButton(UiText::tr("キャンセル"), this);
    m_cancel->setObjectName(QStringLiteral("exportCancelButton"));
    // With auto-default off, Return goes to the save button, which is the default.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_save = new QPushButton(UiText::tr("保存先を選択…"), this);
    m_save->setObjectName(QStringLiteral("exportSaveButton"));
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, &ExportCSVSheet::chooseDestination);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);

    // The busy overlay, laid centred over the content.
    m_overlay = new QFrame(this);
    m_overlay->setObjectName(QStringLiteral("generatingOverlay"));
    m_overlay->setAutoFillBackground(true);
    static_cast<QFrame *>(m_overlay)->setFrameShape(QFrame::StyledPanel);
    auto *overlayLayout = new QHBoxLayout(m_overlay);
    overlayLayout->setContentsMargins(10, 10, 10, 10);
    overlayLayout->setSpacing(8);
    overlayLayout->addWidget(makeBusySpinner(m_overlay));
    auto *busyText = new QLabel(UiText::tr("CSVを生成中…"), m_overlay);
    QPalette busyPalette = busyText->palette();
    QColor busyColor = busyPalette.color(QPalette::WindowText);
    // An alpha of 0.7 dims the busy text against the overlay.
    busyColor.setAlphaF(0.7);
    busyPalette.setColor(QPalette::WindowText, busyColor);
    busyText->setPalette(busyPalette);
    overlayLayout->addWidget(busyText);
    m_overlay->hide();

    connect(
        manager, &ExportCSVManager::isGeneratingCSVChanged, this, &ExportCSVSheet::updateBusyState);
    // A change to the column list also reruns updateBusyState, because the save button needs at
    // least one column.
    connect(manager, &ExportCSVManager::exportCsvTargetColumnsChanged, this,
        &ExportCSVSheet::updateBusyState);
    connect(manager, &ExportCSVManager::csvGenerationErrorMessageChanged, this,
        &ExportCSVSheet::showGenerationErrorIfAny);
    connect(manager, &ExportCSVManager::csvEncodingIssueAlertMessageChanged, this,
        &ExportCSVSheet::showEncodingIssueIfAny);

    GlobalDataModel *global = services.globalData;
    // The save dialog opens on the flag's change, not directly from generate.
    connect(global, &GlobalDataModel::isPresentedExportCsvChanged, this, [this](bool presented) {
        if (presented)
            openSaveDialog();
    });
    connect(global, &GlobalDataModel::isPresentedExportCsvSettingsChanged, this,
        [this](bool presented) {
            // This runs only while the sheet is shown, and done may still refuse to close while a
            // generation runs.
            if (!presented && isVisible())
                done(QDialog::Accepted);
        });
    // The flag is cleared on every close, whatever the result, so the next presentation is a real
    // change.
    connect(this, &QDialog::finished, global,
        [global] { global->setIsPresentedExportCsvSettings(false); });

    // Sets the enabled states and the save button for the list the sheet starts with.
    updateBusyState();
}

TextEncodingPreference ExportCSVSheet::textEncoding() const
{
    return m_encodingPicker->selection();
}

void ExportCSVSheet::setTextEncoding(TextEncodingPreference encoding)
{
    m_encodingPicker->setSelection(encoding);
    // The setting is written directly as well, so storedTextEncoding sees UTF-8 at once.
    ExportCSVManager::storeTextEncoding(encoding);
}

void ExportCSVSheet::setColumnExported(ColumnType type, bool on)
{
    QList<ColumnType> columns = m_services.exportCsv->exportCsvTargetColumns();
    // A ticked column goes to the end: [previousName, newName] plus X becomes [previousName,
    // newName, X]. Unticking removes every occurrence.
    if (on)
        columns.append(type);
    else
        columns.removeAll(type);
    m_services.exportCsv->setExportCsvTargetColumns(columns);
}

void ExportCSVSheet::moveTargetColumns(int from, int toOffset)
{
    QList<ColumnType> columns = m_services.exportCsv->exportCsvTargetColumns();
    listmove::moveElement(columns, from, toOffset);
    // The manager stores the moved list and drops any thumbnail entry.
    m_services.exportCsv->setExportCsvTargetColumns(columns);
}

void ExportCSVSheet::chooseDestination()
{
    // The picker's current selection is used, including its automatic choice.
    generate(textEncoding());
}

void ExportCSVSheet::exportWithUTF8()
{
    const auto utf8 = TextEncodingPreference::specific(StringEncoding::utf8);
    // UTF-8 is selected and stored, so later exports start from it. The alert text is cleared
    // before the new generation, which clears it again.
    setTextEncoding(utf8);
    m_services.exportCsv->clearCsvEncodingIssueAlertMessage();
    generate(utf8);
}

void ExportCSVSheet::generate(TextEncodingPreference encoding)
{
    ExportCSVManager *manager = m_services.exportCsv;
    manager->setExportCsvMode(ExportCSVManager::ExportCSVMode::custom);
    GlobalDataModel *global = m_services.globalData;
    // A refused request and a failure both end here with false; a failure
    // shows through the model's alert texts.
    whenFinished(manager->generateCSVData(encoding), this, [global](const QFuture<bool> &done) {
        // isCanceled is checked first because a cancelled future holds no result to read.
        if (!done.isCanceled() && done.result())
            global->setIsPresentedExportCsv(true);
    });
}

void ExportCSVSheet::updateBusyState()
{
    const bool busy = m_services.exportCsv->isGeneratingCSV();
    m_content->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
    // Saving needs both an idle manager and at least one chosen column.
    m_save->setEnabled(!busy && !m_services.exportCsv->exportCsvTargetColumns().isEmpty());
    m_overlay->setVisible(busy);
    if (busy) {
        // The overlay is placed before it is raised, so it is centred on the sheet's current size
        // and stacked above the content.
        placeOverlay();
        m_overlay->raise();
    }
}

void ExportCSVSheet::placeOverlay()
{
    m_overlay->adjustSize();
    const QSize size = m_overlay->sizeHint();
    // For example, a 500×600 sheet and a 200×50 overlay give a top-left corner of (150, 275).
    m_overlay->setGeometry(
        QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

void ExportCSVSheet::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The overlay is recentred even while hidden, so it is in place whenever it next shows.
    placeOverlay();
}

void ExportCSVSheet::done(int result)
{
    // Nothing closes the sheet while its bytes are being made.
    if (m_services.exportCsv->isGeneratingCSV())
        return;
    QDialog::done(result);
}

namespace {

// The widest an alert's message stands before it wraps.
constexpr int kAlertMessageWidth = 420;

// A message box is only as wide as its title or the message's longest word,
// and Japanese may break between almost any two characters: a short message
// broke inside a word ("書き出|し"). The message gets the width of its
// longest line, up to kAlertMessageWidth, so a short message stands on one
// line and a longer one wraps between words (for Japanese, where its line
// breaking allows). Its text is shown as written, never as markup.
void fitMessage(QMessageBox *alert)
{
    const QString text = alert->informativeText();
    // The label holding the informative text is found by matching its text.
    for (QLabel *label : alert->findChildren<QLabel *>()) {
        if (label->text() != text)
            continue;
        label->setTextFormat(Qt::PlainText);
        const QFontMetrics metrics(label->font());
        int widest = 0;
        for (const QString &line : text.split(u'\n'))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        // A word wider than that (a long path) keeps the box's own rule: as
        // wide as the word, up to the box's limit.
        const int width = std::min(widest + 2 * label->margin() + 1, kAlertMessageWidth);
        // The width is only ever raised, never narrowed below what the label already needs.
        if (width > label->minimumSizeHint().width())
            label->setMinimumWidth(width);
        return;
    }
}

} // namespace

QMessageBox *ExportCSVSheet::makeAlert(
    const QString &objectName, const QString &title, const QString &text)
{
    auto *alert = new QMessageBox(this);
    alert->setObjectName(objectName);
    // Every alert frees itself on close.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setIcon(QMessageBox::Warning);
    Sheet::setTitle(alert, title);
    // The title is used both as the window title and as the box's main text.
    alert->setText(title);
    alert->setInformativeText(text);
    fitMessage(alert);
    m_alert = alert;
    return alert;
}

void ExportCSVSheet::showGenerationErrorIfAny()
{
    ExportCSVManager *manager = m_services.exportCsv;
    if (!manager->csvGenerationErrorMessage())
        return;
    QMessageBox *alert = makeAlert(QStringLiteral("generationFailedAlert"),
        UiText::tr("CSVデータの生成に失敗しました"), *manager->csvGenerationErrorMessage());
    alert->addButton(UiText::tr("OK"), QMessageBox::RejectRole);
    // The text is cleared on close, so the same message set again later is a change and shows
    // again.
    connect(alert, &QDialog::finished, manager,
        [manager] { manager->clearCsvGenerationErrorMessage(); });
    Sheet::open(alert);
}

void ExportCSVSheet::showEncodingIssueIfAny()
{
    ExportCSVManager *manager = m_services.exportCsv;
    if (!manager->csvEncodingIssueAlertMessage())
        return;
    QMessageBox *alert = makeAlert(QStringLiteral("encodingIssueAlert"),
        UiText::tr("CSVを書き出すにはテキストエンコーディングを変更する必要があります。"),
        *manager->csvEncodingIssueAlertMessage());
    QPushButton *utf8 = alert->addButton(UiText::tr("UTF-8で書き出す…"), QMessageBox::AcceptRole);
    utf8->setObjectName(QStringLiteral("exportWithUtf8Button"));
    QPushButton *close = alert->addButton(UiText::tr("閉じる"), QMessageBox::RejectRole);
    close->setObjectName(QStringLiteral("closeAlertButton"));
    // Close is the default, so Return does not switch the encoding.
    alert->setDefaultButton(close);
    connect(alert, &QDialog::finished, this, [this, alert, utf8, manager] {
        // The clicked button is read first; the text is then cleared, and only afterwards does a
        // new generation start.
        const bool toUtf8 = alert->clickedButton() == utf8;
        manager->clearCsvEncodingIssueAlertMessage();
        if (toUtf8)
            exportWithUTF8();
    });
    Sheet::open(alert);
}

void ExportCSVSheet::openSaveDialog()
{
    // While m_saveDialog is set, another raise of the flag opens no second dialog.
    if (m_saveDialog)
        return;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when Documents is unknown or missing.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    auto *dialog = new QFileDialog(this);
    dialog->setObjectName(QStringLiteral("exportSaveDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own dialog: the same on every desktop, and opened without blocking.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setMimeTypeFilters({ QString::fromLatin1(CSVDocument::kMimeType) });
    dialog->setDefaultSuffix(QString::fromLatin1(CSVDocument::kSuffix));
    dialog->setDirectory(folder);
    dialog->selectFile(defaultFileName() + u'.' + QString::fromLatin1(CSVDocument::kSuffix));
    m_saveDialog = dialog;
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        ExportCSVManager *manager = m_services.exportCsv;
        // Cancelling, or accepting with no file selected, writes nothing but still runs the
        // cleanup below.
        if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
            const QString path = dialog->selectedFiles().constFirst();
            // write takes the cached optional bytes; a returned text means the write failed.
            handleExportCompletion(path, CSVDocument::write(path, manager->exportedCSVDataCache()));
        }
        // Whatever happened, these bytes are done with; the next save makes new ones.
        manager->clearExportedCSVDataCache();
        // Resetting the flag makes the next successful generation a change again, which opens the
        // dialog anew.
        m_services.globalData->setIsPresentedExportCsv(false);
    });
    Sheet::open(dialog);
}

void ExportCSVSheet::handleExportCompletion(
    const QString &path, const std::optional<QString> &failure)
{
    if (failure) {
        // The failure goes to the console and to an alert; the sheet stays open for another try.
        printConsoleLine(*failure);
        QMessageBox *alert = makeAlert(QStringLiteral("writeFailedAlert"),
            UiText::tr("CSVファイルを書き出せませんでした"), *failure);
        alert->setIcon(QMessageBox::Critical);
        alert->addButton(UiText::tr("OK"), QMessageBox::AcceptRole);
        Sheet::open(alert);
        return;
    }
    // The path is logged as a file URL.
    printConsoleLine(QStringLiteral("CSV Exported: ") + QUrl::fromLocalFile(path).toString());
    QMessageBox *alert = makeAlert(QStringLiteral("exportCompletedAlert"),
        UiText::tr("CSVを書き出しました"), UiText::tr("CSVファイルの書き出しが完了しました。"));
    alert->setIcon(QMessageBox::Information);
    alert->addButton(UiText::tr("OK"), QMessageBox::AcceptRole);
    // The sheet closes only after the completion alert is dismissed.
    connect(alert, &QDialog::finished, this, &ExportCSVSheet::closeAfterCompletion);
    Sheet::open(alert);
}

void ExportCSVSheet::closeAfterCompletion()
{
    // Clearing the flag closes the sheet through its own handler when it is shown.
    m_services.globalData->setIsPresentedExportCsvSettings(false);
    // Opened without the flag (as a test or a caller may), the sheet still closes.
    if (isVisible())
        done(QDialog::Accepted);
}
