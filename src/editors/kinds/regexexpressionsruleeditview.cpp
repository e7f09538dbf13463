/*
 * Builds the regexExpressions editors from RegexExpressionsControls: the search and replace fields
 * plus the case and extension option sections. Each edit is sent through update as a change to a
 * RuleConfig. The compact view just stacks these controls. The legacy view adds a reference button
 * and a capture block, which previews the capture groups of the search expression on the first
 * item of the ItemListManager list. The preview is redrawn on each rule refresh and on list
 * changes that can touch the first item. It is cached in m_target and m_captures so that an
 * unchanged result is not redrawn. limitCaptureBlock caps the block's height whenever its captures
 * or its width change.
 */
#include "editors/kinds/regexexpressionsruleeditview.h"

#include "editors/forms/brzformsection.h"
#include "editors/forms/brzsections.h"
#include "editors/forms/brzstringtextfield.h"
#include "editors/forms/openregexreferencebutton.h"
#include "engine/itemlistmanager.h"
#include "kit/fontroles.h"
#include "kit/markdowntext.h"
#include "kit/themecolors.h"
#include "rules/transforms/regexcapture.h"
#include "rules/uitext.h"

#include <QDesktopServices>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Heights in pixels: the caps of the expression block, the empty capture block and the options
// block, then the minimum height of one capture row.
constexpr int expressionBlockMaxHeight = 180;
constexpr int emptyCaptureBlockMaxHeight = 100;
constexpr int optionsBlockMaxHeight = 200;
constexpr int captureRowMinHeight = 18;

// Sets the text with the field's signals blocked, so the shown value is not sent back as an edit.
void showText(BRZStringTextField *field, const QString &text)
{
    const QSignalBlocker blocker(field);
    field->setText(text);
}

// A label in the subheadline font whose text takes the theme's secondary color through the
// WindowText palette role.
QLabel *secondaryLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFont(roleFont(FontRole::Subheadline));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ThemeColors::secondaryText());
    label->setPalette(palette);
    return label;
}

} // namespace

RegexExpressionsControls::RegexExpressionsControls(
    RuleEditView *editor, const std::function<void(const RuleBinding::Change &)> &update)
    : QObject(editor)
    , expressionSection(new BRZFormSection(editor))
    , searchText(new BRZStringTextField(
          UiText::tr("検索"), UiText::tr("ここに正規表現を入力"), true, expressionSection))
    , convertText(new BRZStringTextField(
          UiText::tr("置換"), UiText::tr("ここに正規表現を入力"), true, expressionSection))
    , ignoresCase(new BRZSectionIgnoresCase(editor))
    , includesExt(new BRZSectionIncludesExtension(editor))
{
    expressionSection->setObjectName(QStringLiteral("expressionSection"));
    searchText->setObjectName(QStringLiteral("regexSearchText"));
    convertText->setObjectName(QStringLiteral("regexConvertText"));
    // The search and replace rows carry the same titles as their fields.
    expressionSection->addRow(UiText::tr("検索"), searchText);
    expressionSection->addRow(UiText::tr("置換"), convertText);

    connect(searchText, &BRZStringTextField::textEditedCorrected, this,
        [update](const QString &t) { update([t](RuleConfig &r) { r.regexSearchText = t; }); });
    connect(convertText, &BRZStringTextField::textEditedCorrected, this,
        [update](const QString &t) { update([t](RuleConfig &r) { r.regexConvertText = t; }); });
    connect(ignoresCase, &BRZSectionIgnoresCase::ignoresCaseEdited, this,
        [update](bool on) { update([on](RuleConfig &r) { r.regexIgnoresCase = on; }); });
    connect(includesExt, &BRZSectionIncludesExtension::isIncludesExtEdited, this,
        [update](bool on) { update([on](RuleConfig &r) { r.regexIsIncludesExt = on; }); });
}

void RegexExpressionsControls::refresh(const RuleConfig &rule)
{
    showText(searchText, rule.regexSearchText);
    showText(convertText, rule.regexConvertText);
    // The option sections take their values through setValue.
    ignoresCase->setValue(rule.regexIgnoresCase);
    includesExt->setValue(rule.regexIsIncludesExt);
}

RegexExpressionsRuleEditView::RegexExpressionsRuleEditView(RuleBindingPtr binding, QWidget *parent)
    : RuleEditView(std::move(binding), parent)
{
    setObjectName(QStringLiteral("regexExpressionsRuleEditView"));
    m_controls = new RegexExpressionsControls(
        this, [this](const RuleBinding::Change &change) { update(change); });
    m_controls->expressionSection->setGrouped(false);
    m_controls->ignoresCase->setGrouped(false);
    m_controls->includesExt->setGrouped(false);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_controls->expressionSection);
    column->addWidget(m_controls->ignoresCase);
    column->addWidget(m_controls->includesExt);
    refreshFromBinding();
}

void RegexExpressionsRuleEditView::refresh(const RuleConfig &rule)
{
    m_controls->refresh(rule);
}

// items may be null; the preview then always shows the empty state.
RegexExpressionsRuleLegacyEditView::RegexExpressionsRuleLegacyEditView(
    RuleBindingPtr binding, ItemListManager *items, QWidget *parent)
    : RuleEditView(std::move(binding), parent)
    , m_items(items)
{
    setObjectName(QStringLiteral("regexExpressionsRuleLegacyEditView"));
    m_controls = new RegexExpressionsControls(
        this, [this](const RuleBinding::Change &change) { update(change); });
    m_controls->expressionSection->setHeader(UiText::tr("置換の内容"));

    // Expression block: the fields, with the reference button as the
    // section's footer.
    auto *expressionForm = new BRZForm(this);
    expressionForm->setObjectName(QStringLiteral("expressionForm"));
    // Caps the block at expressionBlockMaxHeight, so the capture block below keeps its place.
    expressionForm->setMaximumHeight(expressionBlockMaxHeight);
    auto *expression = new QWidget(expressionForm);
    auto *expressionColumn = new QVBoxLayout(expression);
    expressionColumn->setContentsMargins(0, 0, 0, 0);
    m_referenceButton = new OpenRegexReferenceButton(expression);
    expressionColumn->addWidget(m_controls->expressionSection);
    expressionColumn->addWidget(m_referenceButton, 0, Qt::AlignLeading);
    expressionForm->addSection(expression);

    // Capture block.
    m_captureBlock = new QWidget(this);
    m_captureBlock->setObjectName(QStringLiteral("captureBlock"));
    // The view watches the block's resize events so limitCaptureBlock can recompute the
    // empty-block height at each new width.
    m_captureBlock->installEventFilter(this);
    auto *captureColumn = new QVBoxLayout(m_captureBlock);
    auto *title = new QLabel(UiText::tr("キャプチャグループ"), m_captureBlock);
    title->setObjectName(QStringLiteral("captureTitle"));
    title->setFont(roleFont(FontRole::Headline));
    m_targetLabel = secondaryLabel(m_captureBlock);
    m_targetLabel->setObjectName(QStringLiteral("captureTarget"));
    // Plain text, so an item name that contains markup characters is shown as it is.
    m_targetLabel->setTextFormat(Qt::PlainText);
    m_captureRows = new QTreeWidget(m_captureBlock);
    m_captureRows->setObjectName(QStringLiteral("captureRows"));
    m_captureRows->setAccessibleName(UiText::tr("キャプチャグループ"));
    // Column 0 holds the $n label and column 1 the captured text.
    m_captureRows->setColumnCount(2);
    m_captureRows->setHeaderHidden(true);
    m_captureRows->setRootIsDecorated(false);
    m_captureRows->setSelectionMode(QAbstractItemView::NoSelection);
    m_captureRows->setFocusPolicy(Qt::NoFocus);
    // As high as its rows, so the options stay close below.
    m_captureRows->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_captureRows->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    // The label column fits its text and the text column takes the rest of the width.
    m_captureRows->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_captureRows->header()->setStretchLastSection(true);
    m_captureRows->setStyleSheet(
        QStringLiteral("QTreeWidget#captureRows { border: 1px solid palette(mid);"
                       " border-radius: 6px; background: palette(alternate-base); }"));
    m_help = secondaryLabel(m_captureBlock);
    m_help->setObjectName(QStringLiteral("captureHelp"));
    m_help->setWordWrap(true);
    m_help->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The label does not open links itself; the linkActivated handler below opens them with
    // QDesktopServices.
    m_help->setOpenExternalLinks(false);
    // %@ is replaced by the address of the capture section of the reference, which becomes the
    // target of the markdown link.
    setMarkdownText(m_help,
        UiText::format(
            UiText::tr(
                "正規表現の検索で[キャプチャ](%@)がおこなわれると、その内容がここに表示されます。"
                "（表示する内容はリストの先頭のアイテム名を対象としています。"
                "「拡張子を含める」の設定に連動します）"),
            OpenRegexReferenceButton::captureSectionURL().toString()));
    connect(m_help, &QLabel::linkActivated, this,
        [](const QString &link) { QDesktopServices::openUrl(QUrl(link)); });
    captureColumn->addWidget(title);
    captureColumn->addWidget(m_targetLabel);
    captureColumn->addWidget(m_captureRows);
    captureColumn->addWidget(m_help);

    auto *optionsForm = new BRZForm(this);
    optionsForm->setObjectName(QStringLiteral("optionsForm"));
    optionsForm->setMaximumHeight(optionsBlockMaxHeight);
    optionsForm->addSection(m_controls->ignoresCase);
    optionsForm->addSection(m_controls->includesExt);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(expressionForm);
    column->addWidget(m_captureBlock);
    column->addWidget(optionsForm);
    // The stretch keeps the three blocks packed at the top when the view is taller than they need.
    column->addStretch(1);

    if (m_items) {
        // The preview follows every change of the shown list: added, removed,
        // filtered, re-sorted, and the first item replaced after a run.
        connect(m_items, &ItemListManager::itemsChanged, this,
            &RegexExpressionsRuleLegacyEditView::updatePreviewFromBinding);
        // Only a change range that starts at row 0 triggers a redraw; the end of the range is
        // ignored.
        connect(m_items, &ItemListManager::itemsDataChanged, this, [this](int first, int) {
            if (first == 0)
                updatePreviewFromBinding();
        });
    }
    // The first refresh also draws the first preview, whether or not a list is present.
    refreshFromBinding();
}

std::optional<QString> RegexExpressionsRuleLegacyEditView::previewTargetName(
    const QList<ItemModel> &items, bool includesExt)
{
    // An empty list gives no target. This hides the target line and leads to an empty capture
    // list.
    if (items.isEmpty())
        return std::nullopt;
    const ItemModel &first = items.first();
    // The extension setting picks between the item's full previous name and its previous name
    // without extension.
    return includesExt ? first.previousName : first.previousNameWithoutExt;
}

QStringList RegexExpressionsRuleLegacyEditView::captureList(
    const RuleConfig &rule, const QList<ItemModel> &items)
{
    const std::optional<QString> target = previewTargetName(items, rule.regexIsIncludesExt);
    if (!target)
        return {};
    // A nullopt result from regexCaptureGroups is shown the same way as no captures.
    return transforms::regexCaptureGroups(rule.regexSearchText, rule.regexIgnoresCase, *target)
        .value_or(QStringList());
}

void RegexExpressionsRuleLegacyEditView::refresh(const RuleConfig &rule)
{
    m_controls->refresh(rule);
    // The preview uses the rule just shown, so it follows every edit of the expression or the
    // options.
    updatePreview(rule);
}

void RegexExpressionsRuleLegacyEditView::updatePreviewFromBinding()
{
    // When the binding holds no rule, the preview is left as it is.
    if (const std::optional<RuleConfig> rule = binding()->get())
        updatePreview(*rule);
}

void RegexExpressionsRuleLegacyEditView::updatePreview(const RuleConfig &rule)
{
    // Without a list manager, items binds to this static empty list, and the preview then shows
    // the empty state.
    static const QList<ItemModel> noItems;
    const QList<ItemModel> &items = m_items ? m_items->items() : noItems;
    const std::optional<QString> target = previewTargetName(items, rule.regexIsIncludesExt);
    // captureList works out the target again from the same items and flag, so it matches target.
    const QStringList captures = captureList(rule, items);
    // Most list changes (new names) leave the first name alone: nothing to redraw.
    if (m_previewShown && target == m_target && captures == m_captures)
        return;
    showPreview(target, captures);
}

void RegexExpressionsRuleLegacyEditView::showPreview(
    const std::optional<QString> &target, const QStringList &captures)
{
    m_previewShown = true;
    m_target = target;
    m_captures = captures;

    // With no target the label keeps its old text but is hidden on the next line.
    if (target)
        m_targetLabel->setText(
            UiText::format(UiText::tr("対象: 「%@」（リスト先頭のアイテム名）"), *target));
    m_targetLabel->setVisible(target.has_value());

    // clear deletes the previous rows before the new ones are built.
    m_captureRows->clear();
    QFont labelFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    labelFont.setBold(true);
    QList<QTreeWidgetItem *> rows;
    rows.reserve(captures.size());
    for (qsizetype i = 0; i < captures.size(); ++i) {
        auto *row = new QTreeWidgetItem;
        // Rows are numbered from 0. For example, three captures are labelled $0, $1 and $2.
        row->setText(0, UiText::format(UiText::tr("$%lld"), qint64(i)));
        row->setFont(0, labelFont);
        row->setForeground(0, ThemeColors::accent());
        // The captured text is shown as it is, never looked up.
        row->setText(1, captures.at(i));
        row->setForeground(1, ThemeColors::secondaryText());
        // Width 0 leaves the column width to the header's resize modes; only the height is set.
        row->setSizeHint(0, QSize(0, captureRowMinHeight));
        rows.append(row);
    }
    m_captureRows->addTopLevelItems(rows);

    // With no captures the tree hides and the help text shows in its place.
    const bool empty = captures.isEmpty();
    m_captureRows->setVisible(!empty);
    m_help->setVisible(empty);
    // Called after the visibility change, so the height is measured with the new content shown.
    limitCaptureBlock();
}

void RegexExpressionsRuleLegacyEditView::limitCaptureBlock()
{
    // With captures the block is uncapped, and the tree sets its own height from its rows.
    if (!m_captures.isEmpty()) {
        m_captureBlock->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    // Without rows the block takes no more than 100, but never less than its
    // title, target line and wrapped help need at its width: a cut help text
    // would lose its last lines under the options below.
    QLayout *column = m_captureBlock->layout();
    if (!column)
        return;
    // Uses the layout's height for the block's current width when the layout supports
    // height-for-width, otherwise its size hint. For example, if the text needs 130 at the current
    // width the cap becomes 130; if it needs 80 the cap stays 100.
    const int needed = column->hasHeightForWidth()
        ? column->totalHeightForWidth(m_captureBlock->width())
        : column->totalSizeHint().height();
    m_captureBlock->setMaximumHeight(qMax(emptyCaptureBlockMaxHeight, needed));
}

bool RegexExpressionsRuleLegacyEditView::eventFilter(QObject *watched, QEvent *event)
{
    // A resize changes how the help text wraps, and so the height the empty block needs.
    if (watched == m_captureBlock && event->type() == QEvent::Resize)
        limitCaptureBlock();
    // The filter never consumes the event; it always passes it on to the base class.
    return RuleEditView::eventFilter(watched, event);
}
