/*
 * Builds both editors of a sequences rule around one SequencesControls. The controls create the
 * position picker, three number steppers, the per-folder checkbox, the piece-text sections and the
 * keep-extension section, and route every user edit through `update` as a lambda that sets one
 * RuleConfig field. The two field tables point the shared piece-text and extension helpers at the
 * sequences members of RuleConfig. The compact view adds a checkbox whose state hides the position
 * picker. The legacy view stacks the sections in a BRZForm and shows the picker only when the
 * rule's template number is 5.
 */
#include "editors/kinds/sequencesruleeditview.h"

#include "editors/forms/brzformsection.h"
#include "editors/forms/brzpickerposition.h"
#include "editors/forms/brzsections.h"
#include "editors/forms/brzsteppertextfield.h"
#include "editors/forms/piecetextsections.h"
#include "kit/divider.h"
#include "kit/optionbuttons.h"
#include "rules/uitext.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

// Member pointers, in the member order of PieceTextFields, that tell PieceTextSections which
// RuleConfig fields to read in refresh and to write through `update`.
constexpr PieceTextFields pieceFields {
    &RuleConfig::sequencesIsUseAddText,
    &RuleConfig::sequencesPrefixTextOfSequenceNumber,
    &RuleConfig::sequencesSuffixTextOfSequenceNumber,
    &RuleConfig::sequencesIsUseSeparatorText,
    &RuleConfig::sequencesPrefixSeparatorTextOfSequenceNumber,
    &RuleConfig::sequencesSuffixSeparatorTextOfSequenceNumber,
};

// Used by both bindKeepExtension and showKeepExtension, so reading and writing always use the same
// three fields.
constexpr KeepExtensionFields extensionFields {
    &RuleConfig::sequencesIsKeepOrgExt,
    &RuleConfig::sequencesIsAddOrgExt,
    &RuleConfig::sequencesNewExt,
};

} // namespace

// The position picker receives the layout because it is placed differently in the two editors.
// pieceTexts receives `update` directly and writes its own fields.
SequencesControls::SequencesControls(RuleEditView *editor, EditorLayout layout,
    const std::function<void(const RuleBinding::Change &)> &update)
    : QObject(editor)
    , position(new BRZPickerPosition(UiText::tr("挿入する場所"), layout, editor))
    , numbersSection(new BRZFormSection(editor))
    , startNumber(new BRZStepperTextField(UiText::tr("開始番号"), 1, 0, 999999999, numbersSection))
    , increment(new BRZStepperTextField(UiText::tr("増分"), 1, 1, 999, numbersSection))
    , padding(new BRZStepperTextField(UiText::tr("桁揃え"), 1, 1, 999, numbersSection))
    , perFolderSection(new BRZFormSection(editor))
    , startedPerFolder(new OptionCheckBox(UiText::tr("各フォルダで連番を開始"), perFolderSection))
    , pieceTexts(new PieceTextSections(
          editor, pieceFields, UiText::tr("連番の前"), UiText::tr("連番の後"), update))
    , keepExtension(new BRZSectionKeepExtension(editor))
{
    numbersSection->setObjectName(QStringLiteral("numbersSection"));
    startNumber->setObjectName(QStringLiteral("startSequenceNumber"));
    increment->setObjectName(QStringLiteral("incrementalNumber"));
    padding->setObjectName(QStringLiteral("paddingNumber"));
    perFolderSection->setObjectName(QStringLiteral("perFolderSection"));
    startedPerFolder->setObjectName(QStringLiteral("isStartedPerFolder"));
    // Each row is labelled with its stepper's own title, so the label and the stepper's title
    // always match.
    numbersSection->addRow(startNumber->title(), startNumber);
    numbersSection->addRow(increment->title(), increment);
    numbersSection->addRow(padding->title(), padding);
    perFolderSection->addRow(startedPerFolder);

    connect(position, &BRZPickerPosition::positionEdited, this, [update](HorizontalEdge edge) {
        update([edge](RuleConfig &r) { r.sequencesInsertPosition = edge; });
    });
    connect(position, &BRZPickerPosition::insertIndexEdited, this, [update](qint64 index) {
        update([index](RuleConfig &r) { r.sequencesInsertIndex = index; });
    });
    connect(startNumber, &BRZStepperTextField::valueEdited, this,
        [update](qint64 n) { update([n](RuleConfig &r) { r.sequencesStartSequenceNumber = n; }); });
    connect(increment, &BRZStepperTextField::valueEdited, this,
        [update](qint64 n) { update([n](RuleConfig &r) { r.sequencesIncrementalNumber = n; }); });
    connect(padding, &BRZStepperTextField::valueEdited, this,
        [update](qint64 n) { update([n](RuleConfig &r) { r.sequencesPaddingNumber = n; }); });
    connect(startedPerFolder, &QCheckBox::clicked, this,
        [update](bool on) { update([on](RuleConfig &r) { r.sequencesIsStartedPerFolder = on; }); });
    // Connects the extension section's edits to the three fields in extensionFields through
    // `update`.
    bindKeepExtension(keepExtension, extensionFields, update);
}

void SequencesControls::refresh(const RuleConfig &rule)
{
    // The position and the insert index are refreshed even while the picker is hidden, so they
    // keep the rule's values.
    position->setPosition(rule.sequencesInsertPosition);
    position->setInsertIndex(rule.sequencesInsertIndex);
    startNumber->setValue(rule.sequencesStartSequenceNumber);
    increment->setValue(rule.sequencesIncrementalNumber);
    padding->setValue(rule.sequencesPaddingNumber);
    showChecked(startedPerFolder, rule.sequencesIsStartedPerFolder);
    pieceTexts->refresh(rule);
    showKeepExtension(keepExtension, extensionFields, rule);
}

// m_renew is built in the initializer list before m_controls, which matches the declaration order
// of the members.
SequencesRuleEditView::SequencesRuleEditView(RuleBindingPtr binding, QWidget *parent)
    : RuleEditView(std::move(binding), parent)
    , m_renew(new OptionCheckBox(UiText::tr("連番を含むアイテム名を新たに付与"), this))
{
    setObjectName(QStringLiteral("sequencesRuleEditView"));
    m_renew->setObjectName(QStringLiteral("isIncludesReNewNaming"));
    m_controls = new SequencesControls(
        this, EditorLayout::compact, [this](const RuleBinding::Change &change) { update(change); });
    // The compact card shows every section ungrouped, one below another, under the renew checkbox
    // and the position picker.
    m_controls->numbersSection->setGrouped(false);
    m_controls->perFolderSection->setGrouped(false);
    m_controls->pieceTexts->setGrouped(false);
    m_controls->keepExtension->setGrouped(false);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_renew);
    column->addWidget(m_controls->position);
    column->addWidget(makeDivider(this));
    column->addWidget(m_controls->numbersSection);
    column->addWidget(m_controls->perFolderSection);
    column->addWidget(m_controls->pieceTexts->addTextSection);
    column->addWidget(m_controls->pieceTexts->separatorSection);
    column->addWidget(m_controls->keepExtension);

    // This handler only writes the field. Hiding or showing the position happens in refresh.
    connect(m_renew, &QCheckBox::clicked, this, [this](bool on) {
        update([on](RuleConfig &r) { r.sequencesIsIncludesReNewNaming = on; });
    });
    refreshFromBinding();
}

void SequencesRuleEditView::refresh(const RuleConfig &rule)
{
    showChecked(m_renew, rule.sequencesIsIncludesReNewNaming);
    // A piece that replaces the whole name has no place to be inserted at.
    m_controls->position->setVisible(!rule.sequencesIsIncludesReNewNaming);
    m_controls->refresh(rule);
}

SequencesRuleLegacyEditView::SequencesRuleLegacyEditView(RuleBindingPtr binding, QWidget *parent)
    : RuleEditView(std::move(binding), parent)
{
    setObjectName(QStringLiteral("sequencesRuleLegacyEditView"));
    m_controls = new SequencesControls(
        this, EditorLayout::sectioned, [this](const RuleBinding::Change &change) { update(change); });
    // Only this layout gives the numbers section a header.
    m_controls->numbersSection->setHeader(UiText::tr("連番"));
    auto *form = new BRZForm(this);
    form->addSection(m_controls->position);
    form->addSection(m_controls->numbersSection);
    form->addSection(m_controls->perFolderSection);
    form->addSection(m_controls->pieceTexts->addTextSection);
    form->addSection(m_controls->pieceTexts->separatorSection);
    form->addSection(m_controls->keepExtension);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(form);
    refreshFromBinding();
}

void SequencesRuleLegacyEditView::refresh(const RuleConfig &rule)
{
    // Visibility is set after the controls are refreshed. Example: a rule whose templateNumber()
    // is 3 hides the picker, and its stored position stays as set.
    m_controls->refresh(rule);
    // Only the template "at a place" lets the user choose the place; the
    // others keep the one their template set.
    m_controls->position->setVisible(rule.templateNumber() == 5);
}
