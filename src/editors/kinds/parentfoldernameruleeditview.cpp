/*
 * Builds the parentFolderName editors from ParentFolderNameControls: an insertion-position picker,
 * a separator section and an extension section. The separator section has an on/off box and the
 * texts before and after the folder name. Each edit is sent through update as a change to one
 * parentFolderName field of a RuleConfig, and refresh writes a rule back into the controls with
 * the text fields' signals blocked. The compact view stacks the sections ungrouped under a
 * divider. The legacy view puts them into a BRZForm and shows the position and extension sections
 * according to the rule's template number.
 */
#include "editors/kinds/parentfoldernameruleeditview.h"

#include "editors/forms/brzformsection.h"
#include "editors/forms/brzpickerposition.h"
#include "editors/forms/brzsections.h"
#include "editors/forms/brzstringtextfield.h"
#include "kit/divider.h"
#include "kit/optionbuttons.h"
#include "rules/uitext.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

ParentFolderNameControls::ParentFolderNameControls(RuleEditView *editor, EditorLayout layout,
    const std::function<void(const RuleBinding::Change &)> &update)
    : QObject(editor)
    , position(new BRZPickerPosition(UiText::tr("挿入する場所"), layout, editor))
    , separatorSection(new BRZFormSection(editor))
    , useSeparator(new OptionCheckBox(UiText::tr("区切り文字を追加"), separatorSection))
    , prefix(new BRZItemNameTextField(
          UiText::tr("親フォルダ名の前"), UiText::tr("ここに区切り文字を入力"), separatorSection))
    , suffix(new BRZItemNameTextField(
          UiText::tr("親フォルダ名の後"), UiText::tr("ここに区切り文字を入力"), separatorSection))
    , keepExtension(new BRZSectionKeepExtension(editor))
{
    separatorSection->setObjectName(QStringLiteral("separatorSection"));
    useSeparator->setObjectName(QStringLiteral("isUseSeparatorText"));
    prefix->setObjectName(QStringLiteral("prefixSeparator"));
    suffix->setObjectName(QStringLiteral("suffixSeparator"));
    // The check box row has no title; the two text rows repeat the titles given to their fields.
    separatorSection->addRow(useSeparator);
    separatorSection->addRow(UiText::tr("親フォルダ名の前"), prefix);
    separatorSection->addRow(UiText::tr("親フォルダ名の後"), suffix);

    connect(position, &BRZPickerPosition::positionEdited, this, [update](HorizontalEdge edge) {
        update([edge](RuleConfig &r) { r.parentFolderNameInsertPosition = edge; });
    });
    connect(position, &BRZPickerPosition::insertIndexEdited, this, [update](qint64 index) {
        update([index](RuleConfig &r) { r.parentFolderNameStringIndex = index; });
    });
    // clicked fires only on user action, so showChecked in refresh does not write the flag back.
    connect(useSeparator, &QCheckBox::clicked, this, [update](bool on) {
        update([on](RuleConfig &r) { r.parentFolderNameIsUseSeparatorText = on; });
    });
    connect(prefix, &BRZStringTextField::textEditedCorrected, this, [update](const QString &t) {
        update([t](RuleConfig &r) { r.parentFolderNamePrefixSeparatorTextOfParentFolderName = t; });
    });
    connect(suffix, &BRZStringTextField::textEditedCorrected, this, [update](const QString &t) {
        update([t](RuleConfig &r) { r.parentFolderNameSuffixSeparatorTextOfParentFolderName = t; });
    });
    // The extension section is wired signal by signal to the three parentFolderName extension
    // fields, one connection each.
    connect(keepExtension, &BRZSectionKeepExtension::isKeepOrgExtEdited, this, [update](bool on) {
        update([on](RuleConfig &r) { r.parentFolderNameIsKeepOrgExt = on; });
    });
    connect(keepExtension, &BRZSectionKeepExtension::isAddOrgExtEdited, this,
        [update](bool on) { update([on](RuleConfig &r) { r.parentFolderNameIsAddOrgExt = on; }); });
    connect(
        keepExtension, &BRZSectionKeepExtension::newExtEdited, this, [update](const QString &t) {
            update([t](RuleConfig &r) { r.parentFolderNameNewExt = t; });
        });
}

void ParentFolderNameControls::refresh(const RuleConfig &rule)
{
    position->setPosition(rule.parentFolderNameInsertPosition);
    position->setInsertIndex(rule.parentFolderNameStringIndex);
    showChecked(useSeparator, rule.parentFolderNameIsUseSeparatorText);
    {
        // Both fields are blocked while their texts are set, so showing the stored separators
        // sends no edit back.
        const QSignalBlocker a(prefix);
        const QSignalBlocker b(suffix);
        prefix->setText(rule.parentFolderNamePrefixSeparatorTextOfParentFolderName);
        suffix->setText(rule.parentFolderNameSuffixSeparatorTextOfParentFolderName);
    }
    // The text rows hide while separators are off. Their texts stay in the rule and show again
    // once the box is checked.
    separatorSection->setRowVisible(prefix, rule.parentFolderNameIsUseSeparatorText);
    separatorSection->setRowVisible(suffix, rule.parentFolderNameIsUseSeparatorText);
    // All three extension values are handed over in one call.
    keepExtension->setValues(rule.parentFolderNameIsKeepOrgExt, rule.parentFolderNameIsAddOrgExt,
        rule.parentFolderNameNewExt);
}

ParentFolderNameRuleEditView::ParentFolderNameRuleEditView(RuleBindingPtr binding, QWidget *parent)
    : RuleEditView(std::move(binding), parent)
{
    setObjectName(QStringLiteral("parentFolderNameRuleEditView"));
    m_controls = new ParentFolderNameControls(
        this, EditorLayout::compact, [this](const RuleBinding::Change &change) { update(change); });
    // The compact layout shows these sections ungrouped, stacked in a plain column.
    m_controls->separatorSection->setGrouped(false);
    m_controls->keepExtension->setGrouped(false);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_controls->position);
    column->addWidget(makeDivider(this));
    column->addWidget(m_controls->separatorSection);
    column->addWidget(m_controls->keepExtension);
    refreshFromBinding();
}

void ParentFolderNameRuleEditView::refresh(const RuleConfig &rule)
{
    m_controls->refresh(rule);
}

ParentFolderNameRuleLegacyEditView::ParentFolderNameRuleLegacyEditView(
    RuleBindingPtr binding, QWidget *parent)
    : RuleEditView(std::move(binding), parent)
{
    setObjectName(QStringLiteral("parentFolderNameRuleLegacyEditView"));
    m_controls = new ParentFolderNameControls(
        this, EditorLayout::sectioned, [this](const RuleBinding::Change &change) { update(change); });
    auto *form = new BRZForm(this);
    form->addSection(m_controls->position);
    form->addSection(m_controls->separatorSection);
    form->addSection(m_controls->keepExtension);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(form);
    refreshFromBinding();
}

void ParentFolderNameRuleLegacyEditView::refresh(const RuleConfig &rule)
{
    m_controls->refresh(rule);
    // Which sections show depends on the template the rule came from.
    const std::optional<qint64> number = rule.templateNumber();
    // For a rule from no template the number is empty, and empty compares unequal to both 29 and
    // 27. Such a rule has the position hidden and the extension section shown.
    m_controls->position->setVisible(number == 29);
    m_controls->keepExtension->setVisible(number != 27);
}
