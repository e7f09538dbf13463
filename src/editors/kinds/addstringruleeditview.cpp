/*
 * Builds the two addString rule editors around one shared set of controls. AddStringControls
 * creates the position picker, the text and separator sections and the extension section. It turns
 * each user edit into a Change that sets one RuleConfig field through the update callback it
 * receives, and its refresh copies the rule back into the widgets. The compact view stacks those
 * widgets in a plain column. The legacy view places them as BRZForm sections and, on each refresh,
 * also sets visibility and the text title from the rule's template number.
 */
#include "editors/kinds/addstringruleeditview.h"

#include "editors/forms/brzformsection.h"
#include "editors/forms/brzpickerposition.h"
#include "editors/forms/brzsections.h"
#include "editors/forms/brzstringtextfield.h"
#include "kit/divider.h"
#include "kit/optionbuttons.h"
#include "rules/uitext.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Title used when the controls are built; the legacy view later rewrites the row label according
// to the template.
QString addingTextTitle()
{
    return UiText::tr("追加する文字列");
}

// The sectioned editor names the text after what its template does: the
// word itself is no key of its own.
QString addingTextTitle(std::optional<qint64> templateNumber)
{
    // Template 26 gets the insert word. Any other number, or no number at all, gets the add word,
    // because an empty optional compares unequal to 26. The word fills the %@ placeholder through
    // UiText::format.
    const QString word = templateNumber == 26 ? QStringLiteral("挿入") : QStringLiteral("追加");
    return UiText::format(UiText::tr("%@する文字列"), word);
}

// Sets the field's text with its signals blocked, so whatever the field emits while its text is
// set by code does not reach the handlers connected to update.
void showText(BRZStringTextField *field, const QString &text)
{
    const QSignalBlocker blocker(field);
    field->setText(text);
}

} // namespace

// Every widget is parented to the editor or to one of the editor's sections, and the QObject
// itself is a child of the editor, so Qt deletes them all with the editor. The layout argument is
// used only by the position picker.
AddStringControls::AddStringControls(RuleEditView *editor, EditorLayout layout,
    const std::function<void(const RuleBinding::Change &)> &update)
    : QObject(editor)
    , position(new BRZPickerPosition(UiText::tr("挿入する場所"), layout, editor))
    , textSection(new BRZFormSection(editor))
    , addingText(new BRZStringTextField(
          addingTextTitle(), UiText::tr("ここに文字列を入力"), false, textSection))
    , separatorSection(new BRZFormSection(editor))
    , useSeparator(new OptionCheckBox(UiText::tr("区切り文字を追加"), separatorSection))
    , prefix(new BRZStringTextField(UiText::tr("追加文字列の前"),
          UiText::tr("ここに区切り文字を入力"), false, separatorSection))
    , suffix(new BRZStringTextField(UiText::tr("追加文字列の後"),
          UiText::tr("ここに区切り文字を入力"), false, separatorSection))
    , keepExtension(new BRZSectionKeepExtension(editor))
{
    textSection->setObjectName(QStringLiteral("addingTextSection"));
    addingText->setObjectName(QStringLiteral("addingText"));
    separatorSection->setObjectName(QStringLiteral("separatorSection"));
    useSeparator->setObjectName(QStringLiteral("isUseSeparatorText"));
    prefix->setObjectName(QStringLiteral("prefixSeparator"));
    suffix->setObjectName(QStringLiteral("suffixSeparator"));
    // The same title goes to the field and to the row label; the legacy refresh later rewrites
    // only the row's QLabel and the field's accessible name.
    textSection->addRow(addingTextTitle(), addingText);
    // The checkbox takes a whole row without a label; refresh shows or hides the two separator
    // rows below it from the stored flag.
    separatorSection->addRow(useSeparator);
    separatorSection->addRow(UiText::tr("追加文字列の前"), prefix);
    separatorSection->addRow(UiText::tr("追加文字列の後"), suffix);

    // Each connection captures update by value and sends a change that sets exactly one field, so
    // an edit in one control leaves every other field as the binding holds it. The picker reports
    // edge and index as separate edits.
    connect(position, &BRZPickerPosition::positionEdited, this, [update](HorizontalEdge edge) {
        update([edge](RuleConfig &r) { r.addStringInsertPosition = edge; });
    });
    connect(position, &BRZPickerPosition::insertIndexEdited, this, [update](qint64 index) {
        update([index](RuleConfig &r) { r.addStringInsertIndex = index; });
    });
    connect(addingText, &BRZStringTextField::textEditedCorrected, this,
        [update](const QString &t) { update([t](RuleConfig &r) { r.addStringAddingText = t; }); });
    // clicked is emitted only on user interaction, not on setChecked, so refreshing the checkbox
    // sends no change.
    connect(useSeparator, &QCheckBox::clicked, this,
        [update](bool on) { update([on](RuleConfig &r) { r.addStringIsUseSeparatorText = on; }); });
    connect(prefix, &BRZStringTextField::textEditedCorrected, this, [update](const QString &t) {
        update([t](RuleConfig &r) { r.addStringPrefixSeparatorTextOfAddString = t; });
    });
    connect(suffix, &BRZStringTextField::textEditedCorrected, this, [update](const QString &t) {
        update([t](RuleConfig &r) { r.addStringSuffixSeparatorTextOfAddString = t; });
    });
    connect(keepExtension, &BRZSectionKeepExtension::isKeepOrgExtEdited, this,
        [update](bool on) { update([on](RuleConfig &r) { r.addStringIsKeepOrgExt = on; }); });
    connect(keepExtension, &BRZSectionKeepExtension::isAddOrgExtEdited, this,
        [update](bool on) { update([on](RuleConfig &r) { r.addStringIsAddOrgExt = on; }); });
    connect(keepExtension, &BRZSectionKeepExtension::newExtEdited, this,
        [update](const QString &t) { update([t](RuleConfig &r) { r.addStringNewExt = t; }); });
}

// Pushes every addString field into the controls. The prefix and suffix rows follow
// addStringIsUseSeparatorText, so unchecking the box hides them without clearing their stored
// text.
void AddStringControls::refresh(const RuleConfig &rule)
{
    position->setPosition(rule.addStringInsertPosition);
    position->setInsertIndex(rule.addStringInsertIndex);
    showText(addingText, rule.addStringAddingText);
    showChecked(useSeparator, rule.addStringIsUseSeparatorText);
    showText(prefix, rule.addStringPrefixSeparatorTextOfAddString);
    showText(suffix, rule.addStringSuffixSeparatorTextOfAddString);
    separatorSection->setRowVisible(prefix, rule.addStringIsUseSeparatorText);
    separatorSection->setRowVisible(suffix, rule.addStringIsUseSeparatorText);
    keepExtension->setValues(
        rule.addStringIsKeepOrgExt, rule.addStringIsAddOrgExt, rule.addStringNewExt);
}

// Turns off section grouping and stacks the position, a divider, text, separator and extension
// widgets with zero margins; the update lambda forwards each change to this view's update.
AddStringRuleEditView::AddStringRuleEditView(RuleBindingPtr binding, QWidget *parent)
    : RuleEditView(std::move(binding), parent)
{
    setObjectName(QStringLiteral("addStringRuleEditView"));
    m_controls = new AddStringControls(
        this, EditorLayout::compact, [this](const RuleBinding::Change &change) { update(change); });
    m_controls->textSection->setGrouped(false);
    m_controls->separatorSection->setGrouped(false);
    m_controls->keepExtension->setGrouped(false);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_controls->position);
    column->addWidget(makeDivider(this));
    column->addWidget(m_controls->textSection);
    column->addWidget(m_controls->separatorSection);
    column->addWidget(m_controls->keepExtension);
    refreshFromBinding();
}

void AddStringRuleEditView::refresh(const RuleConfig &rule)
{
    m_controls->refresh(rule);
}

AddStringRuleLegacyEditView::AddStringRuleLegacyEditView(RuleBindingPtr binding, QWidget *parent)
    : RuleEditView(std::move(binding), parent)
{
    setObjectName(QStringLiteral("addStringRuleLegacyEditView"));
    m_controls = new AddStringControls(
        this, EditorLayout::sectioned, [this](const RuleBinding::Change &change) { update(change); });
    auto *form = new BRZForm(this);
    form->addSection(m_controls->position);
    form->addSection(m_controls->textSection);
    form->addSection(m_controls->separatorSection);
    form->addSection(m_controls->keepExtension);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(form);
    refreshFromBinding();
}

// Reads back the label the form layout shows for the text field, so it reflects what refresh last
// wrote; returns an empty string when no QLabel is found.
QString AddStringRuleLegacyEditView::addingTextTitle() const
{
    auto *label = qobject_cast<QLabel *>(
        m_controls->textSection->formLayout()->labelForField(m_controls->addingText));
    return label ? label->text() : QString();
}

void AddStringRuleLegacyEditView::refresh(const RuleConfig &rule)
{
    m_controls->refresh(rule);
    // The template the rule came from decides three things: whether the
    // position can be chosen, the text's title and whether the extension
    // section shows (template 24 keeps every extension).
    const std::optional<qint64> number = rule.templateNumber();
    // The picker shows only for template 26; for any other number, or none, it is hidden while its
    // stored values stay.
    m_controls->position->setVisible(number == 26);
    // The :: prefix is needed because inside this member an unqualified name would find the member
    // addingTextTitle() and never reach the namespace overload that takes a number.
    const QString title = ::addingTextTitle(number);
    if (auto *label = qobject_cast<QLabel *>(
            m_controls->textSection->formLayout()->labelForField(m_controls->addingText)))
        label->setText(title);
    // The accessible name is set even when no label is found, so assistive tools still get the
    // template's title.
    m_controls->addingText->setAccessibleName(title);
    // Hidden only for template 24; a rule without a template number compares unequal to 24 and
    // shows the section.
    m_controls->keepExtension->setVisible(number != 24);
}
