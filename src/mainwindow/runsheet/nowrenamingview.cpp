/*
 * A dialog sheet that takes a rename through its phases. It asks for confirmation, shows a
 * three-stage progress bar while the rename manager runs, and then reports success or the error.
 * Every manager signal leads to refresh, which rebuilds the header look, texts, visible blocks,
 * buttons and widths from the manager's phase and the local starting flag. Progress signals only
 * redraw the progress row. The primary button starts the run through checkAndRunRename or closes
 * the sheet. Closing returns the manager to confirm and lowers the global presented flag. Reveal
 * URLs for the renamed items are built on a worker thread each time the targeted items change.
 */
#include "mainwindow/runsheet/nowrenamingview.h"

#include "engine/globaldatamodel.h"
#include "engine/itemlistmanager.h"
#include "engine/renamemanager.h"
#include "kit/fontroles.h"
#include "kit/kitbuttons.h"
#include "kit/sheet.h"
#include "kit/windowplacement.h"
#include "mainwindow/runsheet/quicklinearprogress.h"
#include "mainwindow/runsheet/runsheetparts.h"
#include "platform/mainqueue.h"
#include "rules/uitext.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using Phase = RenameManager::RenamePhase;

namespace {

// The three phases in which the manager is renaming. Every other phase counts as not running.
bool isRunningPhase(Phase phase)
{
    return phase == Phase::preRename || phase == Phase::mainRename || phase == Phase::finalizing;
}

QLabel *makeLabel(QWidget *parent, const char *name, FontRole role)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(roleFont(role));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

NowRenamingView::NowRenamingView(const AppServices &services, QWidget *parent)
    : QDialog(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("runSheet"));
    Sheet::keepAbove(this);
    // The sheet changes size with its phase; it stays centred over the window.
    WindowPlacement::keepCentredOverParent(this);

    auto *root = new QVBoxLayout(this);
    root->setSpacing(16);
    root->setContentsMargins(20, 20, 20, 20);
    // With a fixed size constraint the dialog takes its layout's size hint, so changing the widths
    // of the blocks resizes the sheet.
    root->setSizeConstraint(QLayout::SetFixedSize);

    m_header = new RunSheetHeader(this);
    root->addWidget(m_header);

    m_textBlock = new QWidget(this);
    m_textBlock->setObjectName(QStringLiteral("runSheetText"));
    auto *text = new QVBoxLayout(m_textBlock);
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(10);
    m_title = makeLabel(m_textBlock, "runSheetTitle", FontRole::Headline);
    m_title->setAlignment(Qt::AlignCenter);
    m_message = makeLabel(m_textBlock, "runSheetMessage", FontRole::Footnote);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_details = new RunDetailsBox(m_textBlock);
    m_details->setObjectName(QStringLiteral("runSheetDetails"));
    m_details->setAccessibleName(UiText::tr("詳細"));
    m_details->setFont(roleFont(FontRole::Footnote));
    m_details->hide();
    text->addWidget(m_title);
    text->addWidget(m_message);
    text->addWidget(m_details);
    root->addWidget(m_textBlock);

    m_progressBlock = new QWidget(this);
    m_progressBlock->setObjectName(QStringLiteral("runProgress"));
    auto *progress = new QVBoxLayout(m_progressBlock);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(4);
    auto *labels = new QHBoxLayout;
    m_stageLabel = makeLabel(m_progressBlock, "runStageLabel", FontRole::Caption);
    m_countLabel = makeLabel(m_progressBlock, "runCountLabel", FontRole::Caption);
    QFont digits = m_countLabel->font();
    // Monospaced digits keep the count label's width steady while the numbers change.
    digits.setStyleHint(QFont::Monospace);
    digits.setFamilies({ QStringLiteral("monospace") });
    m_countLabel->setFont(digits);
    for (QLabel *label : { m_stageLabel, m_countLabel }) {
        QPalette p = label->palette();
        // Both progress labels are drawn in the palette's placeholder colour.
        p.setColor(QPalette::WindowText, p.color(QPalette::PlaceholderText));
        label->setPalette(p);
    }
    labels->addWidget(m_stageLabel);
    labels->addStretch();
    labels->addWidget(m_countLabel);
    progress->addLayout(labels);
    m_bar = new QuickLinearProgressBar(m_progressBlock);
    progress->addWidget(m_bar);
    root->addWidget(m_progressBlock);

    m_buttonRow = new QWidget(this);
    m_buttonRow->setObjectName(QStringLiteral("runSheetButtons"));
    auto *buttons = new QHBoxLayout(m_buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(16);
    buttons->addStretch();
    m_cancel = new QPushButton(UiText::tr("キャンセル"), m_buttonRow);
    m_cancel->setObjectName(QStringLiteral("runSheetCancel"));
    m_cancel->setAutoDefault(false);
    m_cancel->setMinimumWidth(96);
    m_reveal = new ShowInFinderButton({}, UiText::tr("Finderで表示"), m_buttonRow);
    m_reveal->setObjectName(QStringLiteral("runSheetReveal"));
    m_reveal->setMinimumWidth(96);
    m_primary = new QPushButton(m_buttonRow);
    m_primary->setObjectName(QStringLiteral("runSheetPrimary"));
    m_primary->setDefault(true);
    m_primary->setMinimumWidth(96);
    // The spinner is a child of the primary button and is drawn over it, taking the place of the
    // button's text while the text is empty.
    m_spinner = new RunSheetSpinner(m_primary);
    // Centred over the button's title whatever the button's size.
    auto *overlay = new QHBoxLayout(m_primary);
    overlay->setContentsMargins(0, 0, 0, 0);
    overlay->addWidget(m_spinner, 0, Qt::AlignCenter);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_reveal);
    buttons->addWidget(m_primary);
    buttons->addStretch();
    root->addWidget(m_buttonRow);

    connect(m_primary, &QPushButton::clicked, this, &NowRenamingView::primaryAction);
    connect(m_cancel, &QPushButton::clicked, this, &NowRenamingView::secondaryAction);

    RenameManager *rename = m_services.rename;
    connect(rename, &RenameManager::renamePhaseChanged, this, &NowRenamingView::refresh);
    connect(rename, &RenameManager::latestErrorChanged, this, &NowRenamingView::refresh);
    connect(rename, &RenameManager::latestErrorDetailsChanged, this, &NowRenamingView::refresh);
    // New targets need new reveal URLs before the refresh shows them.
    connect(rename, &RenameManager::targetedItemsChanged, this, [this] {
        prepareRevealUrls();
        refresh();
    });
    connect(
        rename, &RenameManager::maximumRenameCountChanged, this, &NowRenamingView::refreshProgress);
    connect(
        rename, &RenameManager::currentRenameCountChanged, this, &NowRenamingView::refreshProgress);
    // Builds the initial reveal URLs and shows the manager's current state.
    prepareRevealUrls();
    refresh();
}

QString NowRenamingView::primaryButtonTitle() const
{
    const Phase phase = m_services.rename->renamePhase();
    // Checked in order: running first, then starting, then any phase other than confirm. Starting
    // during confirm gives the final-check wording.
    if (isRunningPhase(phase))
        return QStringLiteral("リネーム処理中");
    if (m_isStarting)
        return QStringLiteral("実行前の最終検査中");
    if (phase != Phase::confirm)
        return QStringLiteral("OK");
    return QStringLiteral("今すぐ実行");
}

int NowRenamingView::phaseWidth() const
{
    const Phase phase = m_services.rename->renamePhase();
    // Widths are 400 while running, 340 for errors and 280 otherwise. The blocks get 40 less
    // because the root margins take 20 on each side.
    if (isRunningPhase(phase))
        return 400;
    return phase == Phase::errored ? 340 : 280;
}

NowRenamingView::Progress NowRenamingView::combinedProgress() const
{
    const RenameManager *rename = m_services.rename;
    // Doubles keep the combined value and total in one type for the bar.
    const double m = rename->maximumRenameCount();
    const double c = rename->currentRenameCount();
    Progress progress;
    double base = 0;
    switch (rename->renamePhase()) {
    case Phase::preRename:
        progress.stage = QStringLiteral("事前処理");
        break;
    case Phase::mainRename:
        progress.stage = QStringLiteral("本処理");
        // Each running phase covers one span of m on a bar from 0 to 3m. With m 10 and c 4 during
        // mainRename, the bar shows 14 of 30.
        base = m;
        break;
    case Phase::finalizing:
        progress.stage = QStringLiteral("終了処理");
        base = 2 * m;
        break;
    default:
        break;
    }
    progress.value = base + c;
    // At least 1, so a run with no items does not give the bar a total of zero.
    progress.total = std::max(1.0, 3 * m);
    // The count text shows the current phase's own count, not the combined value.
    progress.countText = UiText::format(
        UiText::tr("%lld/%lld"), static_cast<qlonglong>(c), static_cast<qlonglong>(m));
    return progress;
}

void NowRenamingView::refresh()
{
    const RenameManager *rename = m_services.rename;
    const Phase phase = rename->renamePhase();
    const bool running = isRunningPhase(phase);

    // Running phases share one look; every phase other than finished or errored looks like
    // confirm.
    m_header->setLook(running          ? RunSheetHeader::Look::running
            : phase == Phase::finished ? RunSheetHeader::Look::finished
            : phase == Phase::errored  ? RunSheetHeader::Look::errored
                                       : RunSheetHeader::Look::confirm);

    // The sheet is named by its title; during a run, which has none, by what
    // the primary button says then.
    switch (phase) {
    case Phase::confirm:
        m_title->setText(QStringLiteral("すべてのリネームを実行しますか？"));
        m_message->setText(QStringLiteral("この操作は取り消せません"));
        break;
    case Phase::finished: {
        m_title->setText(QStringLiteral("リネームが完了しました"));
        // What the run could not clean up after itself (rare: another
        // program reached into the run's own folder) comes with the count.
        m_message->setText(QString::number(rename->targetedItems().size())
            + QStringLiteral("個の項目を処理しました"));
        break;
    }
    case Phase::errored: {
        m_title->setText(QStringLiteral("処理が完了できませんでした"));
        const std::optional<BRZError> error = rename->latestError();
        // Without a recorded error the message says the details are unknown.
        m_message->setText(
            error ? brzErrorMessage(*error) : QStringLiteral("エラーの詳細は不明です"));
        break;
    }
    default:
        break;
    }
    Sheet::setTitle(this, running ? primaryButtonTitle() : m_title->text());
    m_textBlock->setVisible(!running);
    m_progressBlock->setVisible(running);

    m_cancel->setVisible(phase == Phase::confirm);
    m_reveal->setVisible(phase == Phase::finished);
    // Reveal URLs are set here only if the worker has finished. Otherwise the continuation in
    // prepareRevealUrls sets them when it ends.
    if (phase == Phase::finished && m_revealUrls.isFinished())
        m_reveal->setUrls(m_revealUrls.result());
    // The primary button has no text while running, so only the spinner shows on it.
    m_primary->setText(running        ? QString()
            : phase == Phase::confirm ? UiText::tr("今すぐ実行")
                                      : UiText::tr("OK"));
    m_primary->setAccessibleName(primaryButtonTitle());
    // The whole button row is disabled while running or starting, so no button can act twice.
    m_buttonRow->setEnabled(!running && !m_isStarting);
    m_spinner->setSpinning(running || m_isStarting);

    const int width = phaseWidth();
    m_textBlock->setFixedWidth(width - 40);
    // Details appear when the run finished, or when it errored and an error was recorded.
    const bool ended = phase == Phase::finished
        || (phase == Phase::errored && rename->latestError().has_value());
    showDetails(ended ? rename->latestErrorDetails() : QStringList(), width - 40);
    m_progressBlock->setFixedWidth(width - 40);
    m_buttonRow->setFixedWidth(width - 40);
    refreshProgress();
}

void NowRenamingView::showDetails(const QStringList &lines, int width)
{
    // With no lines the details box is hidden and not refitted.
    m_details->setVisible(!lines.isEmpty());
    m_details->setLines(lines);
    if (lines.isEmpty())
        return;
    // As tall as its entries, up to eight lines; more scroll.
    m_details->fitTo(width, 8);
}

void NowRenamingView::refreshProgress()
{
    const Progress progress = combinedProgress();
    m_stageLabel->setText(progress.stage);
    m_countLabel->setText(progress.countText);
    m_bar->setProgress(progress.value, progress.total);
}

void NowRenamingView::prepareRevealUrls()
{
    // Each targeted item under its new name in its folder, a "/" written as
    // ":".
    m_revealUrls = QtConcurrent::run([items = m_services.rename->targetedItems()] {
        QList<QUrl> urls;
        urls.reserve(items.size());
        for (const ItemModel &item : items) {
            QString name = item.newName;
            name.replace(QLatin1Char('/'), QLatin1Char(':'));
            urls.append(QUrl::fromLocalFile(QDir(item.parentUrl).filePath(name)));
        }
        return urls;
    });
    // Each call raises the generation, so continuations of older workers see a mismatch and do
    // nothing.
    const quint64 generation = ++m_revealGeneration;
    // The sheet may close before the worker ends.
    whenFinished(m_revealUrls, this, [this, generation](const QFuture<QList<QUrl>> &urls) {
        // Only the newest targets count, and only once the run is finished.
        if (generation == m_revealGeneration && m_services.rename->renamePhase() == Phase::finished)
            m_reveal->setUrls(urls.result());
    });
}

void NowRenamingView::primaryAction()
{
    RenameManager *rename = m_services.rename;
    // The primary action depends on the phase. In running phases it does nothing, and the disabled
    // row blocks it anyway.
    if (rename->renamePhase() == Phase::confirm) {
        startRename();
        return;
    }
    if (rename->renamePhase() == Phase::errored) {
        closeSheet();
        return;
    }
    if (rename->renamePhase() == Phase::finished) {
        // The list is cleared only after a finished run, and only when the manager's
        // clear-after-rename option is set.
        if (rename->isClearListAfterRenamed())
            m_services.itemList->removeAllItems();
        closeSheet();
    }
}

void NowRenamingView::secondaryAction()
{
    const Phase phase = m_services.rename->renamePhase();
    if (phase == Phase::confirm) {
        // Cancel lowers the presented flag, which dismisses the sheet. It is ignored while the run
        // is starting.
        if (!m_isStarting)
            m_services.globalData->setIsPresentedConfirmRunRename(false);
        return;
    }
    // In the finished phase the secondary action reveals the renamed items.
    if (phase == Phase::finished)
        m_reveal->click();
}

void NowRenamingView::closeSheet()
{
    // The manager goes back to confirm before the presented flag is lowered.
    m_services.rename->returnToConfirm();
    m_services.globalData->setIsPresentedConfirmRunRename(false);
}

bool NowRenamingView::finalCheck() const
{
    // Passes on the manager's own readiness check.
    return m_services.rename->isReadyToRun();
}

void NowRenamingView::setStarting(bool starting)
{
    // Repeating the current value does nothing, so there is no extra refresh and no extra signal.
    if (m_isStarting == starting)
        return;
    m_isStarting = starting;
    refresh();
    emit isStartingChanged(starting);
}

void NowRenamingView::startRename()
{
    // A second start while one is pending is ignored, for example Enter pressed twice before the
    // row is disabled.
    if (m_isStarting)
        return;
    // Raising the flag first disables the buttons and starts the spinner before the manager's
    // check begins.
    setStarting(true);
    // The existence refresh, the checks with fresh listings, the final check
    // and the run are the manager's, which refuses quitting from here on.
    // The continuation dies with the sheet.
    whenFinished(m_services.rename->checkAndRunRename(), this,
        [this](const QFuture<bool> &) { setStarting(false); });
}

void NowRenamingView::reject()
{
    // Esc and the close box dismiss the sheet only before anything started;
    // its presenter lowers the flag when it ends.
    if (m_services.rename->renamePhase() != Phase::confirm || m_isStarting)
        return;
    // Only in confirm, before starting, does the default reject run and close the dialog.
    QDialog::reject();
}
