/*
 * Builds the two deleteString rule editors. The compact view lets the user pick a start edge and
 * index, choose between deleting a count of characters or everything after the start, set the
 * count and include the extension. Each control sets one RuleConfig field through update, and
 * refresh copies the fields back and hides the count when everything after the start is deleted.
 * The legacy view holds the same fields in BRZForm sections and uses the rule's template number to
 * choose which show: position and range for template 23, and an edge-count stepper titled from the
 * delete position for templates 21 and 22.
 */
#include "editors/kinds/deletestringruleeditview.h"

#include "editors/forms/brzformsection.h"
#include "editors/forms/brzpickerposition.h"
#include "editors/forms/brzsections.h"
#include "editors/forms/brzstepper.h"
#include "editors/forms/brzsteppertextfield.h"
#include "kit/divider.h"
#include "kit/optionbuttons.h"
#include "rules/uitext.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Bounds shared by every count control: 1 to 999 characters.
constexpr qint64 lowestCount = 1;
constexpr qint64 highestCount = 999;

QString rangeTitle()
{
    return UiText::tr("削除する範囲");
}
QString byCountText()
{
    return UiText::tr("文字数を指定");
}
QString allAfterText()
{
    return UiText::tr("指定位置以降のすべて");
}

} // namespace

// Stacks the position picker, a divider, the range form and the extension section with zero
// margins; grouping is turned off for the form and the extension section.
DeleteStringRuleEditView::DeleteStringRuleEditView(RuleBindingPtr binding, QWidget *parent)
    : RuleEditView(std::move(binding), parent)
    , m_position(new BRZPickerPosition(UiText::tr("起点と位置"), EditorLayout::compact, this))
    , m_form(new BRZFormSection(this))
    , m_range(new QComboBox(m_form))
    , m_count(new BRZStepperTextField(
          UiText::tr("削除する文字数"), 1, lowestCount, highestCount, m_form))
    , m_includesExt(new BRZSectionIncludesExtension(this))
{
    setObjectName(QStringLiteral("deleteStringRuleEditView"));
    m_form->setObjectName(QStringLiteral("deleteForm"));
    m_form->setGrouped(false);
    m_includesExt->setGrouped(false);
    m_range->setObjectName(QStringLiteral("deleteRange"));
    m_range->setAccessibleName(rangeTitle());
    // Data false means delete by count and true means delete everything after the start index.
    // Refresh selects the item by this data, so it does not depend on item order.
    m_range->addItem(byCountText(), false);
    m_range->addItem(allAfterText(), true);
    m_count->setObjectName(QStringLiteral("deleteCount"));
    m_form->addRow(rangeTitle(), m_range);
    m_form->addRow(UiText::tr("削除する文字数"), m_count);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_position);
    column->addWidget(makeDivider(this));
    column->addWidget(m_form);
    column->addWidget(m_includesExt);

    connect(m_position, &BRZPickerPosition::positionEdited, this, [this](HorizontalEdge edge) {
        update([edge](RuleConfig &r) { r.deleteStringDeletePosition = edge; });
    });
    connect(m_position, &BRZPickerPosition::insertIndexEdited, this, [this](qint64 index) {
        update([index](RuleConfig &r) { r.deleteStringStartIndex = index; });
    });
    // activated is emitted only on user choice, so the index that refresh sets does not come back
    // here.
    connect(m_range, &QComboBox::activated, this, [this](int row) {
        const bool all = m_range->itemData(row).toBool();
        update([all](RuleConfig &r) { r.deleteStringIsRemoveAllAfterStartIndex = all; });
    });
    connect(m_count, &BRZStepperTextField::valueEdited, this,
        [this](qint64 n) { update([n](RuleConfig &r) { r.deleteStringCharacterNumber = n; }); });
    connect(m_includesExt, &BRZSectionIncludesExtension::isIncludesExtEdited, this,
        [this](bool on) { update([on](RuleConfig &r) { r.deleteStringIsIncludesExt = on; }); });
    refreshFromBinding();
}

void DeleteStringRuleEditView::refresh(const RuleConfig &rule)
{
    m_position->setPosition(rule.deleteStringDeletePosition);
    m_position->setInsertIndex(rule.deleteStringStartIndex);
    {
        const QSignalBlocker blocker(m_range);
        // findData finds the item whose data equals the stored bool, and the blocker keeps this
        // change silent.
        m_range->setCurrentIndex(m_range->findData(rule.deleteStringIsRemoveAllAfterStartIndex));
    }
    m_count->setValue(rule.deleteStringCharacterNumber);
    // The count row hides when everything after the start is deleted; its value stays in the rule.
    m_form->setRowVisible(m_count, !rule.deleteStringIsRemoveAllAfterStartIndex);
    m_includesExt->setValue(rule.deleteStringIsIncludesExt);
}

// Both steppers edit deleteStringCharacterNumber. m_count serves the range section of template 23
// and m_edgeCount the edge section of templates 21 and 22, and refresh shows only the one that
// matches.
DeleteStringRuleLegacyEditView::DeleteStringRuleLegacyEditView(
    RuleBindingPtr binding, QWidget *parent)
    : RuleEditView(std::move(binding), parent)
    , m_position(new BRZPickerPosition(UiText::tr("削除の場所"), EditorLayout::sectioned, this))
    , m_rangeSection(new BRZFormSection(this))
    , m_rangeRadios(new QWidget(m_rangeSection))
    , m_range(new QButtonGroup(this))
    , m_countSection(new BRZFormSection(this))
    , m_edgeCount(new BRZStepper(
          UiText::tr("先頭から"), lowestCount, highestCount, UiText::tr("文字を削除"), true))
    , m_count(new BRZStepper(
          UiText::tr("削除する文字数"), lowestCount, highestCount, UiText::tr("文字"), true))
    , m_includesExt(new BRZSectionIncludesExtension(this))
{
    setObjectName(QStringLiteral("deleteStringRuleLegacyEditView"));
    m_rangeSection->setObjectName(QStringLiteral("rangeSection"));
    m_countSection->setObjectName(QStringLiteral("countSection"));
    m_rangeRadios->setObjectName(QStringLiteral("deleteRange"));
    m_rangeRadios->setAccessibleName(rangeTitle());
    m_edgeCount->setObjectName(QStringLiteral("edgeCount"));
    m_count->setObjectName(QStringLiteral("deleteCount"));

    auto *radios = new QVBoxLayout(m_rangeRadios);
    radios->setContentsMargins(0, 0, 0, 0);
    auto *byCount = new OptionRadioButton(byCountText(), m_rangeRadios);
    byCount->setObjectName(QStringLiteral("rangeByCount"));
    auto *allAfter = new OptionRadioButton(allAfterText(), m_rangeRadios);
    allAfter->setObjectName(QStringLiteral("rangeAllAfter"));
    // Button ids 0 and 1 match the false and true values of
    // deleteStringIsRemoveAllAfterStartIndex, which rangeButton and the idClicked handler both
    // rely on.
    m_range->addButton(byCount, 0);
    m_range->addButton(allAfter, 1);
    radios->addWidget(byCount);
    radios->addWidget(allAfter);
    m_rangeSection->addRow(rangeTitle(), m_rangeRadios);
    m_rangeSection->addRow(UiText::tr("削除する文字数"), m_count);
    // The count row of templates 21 and 22 reads as one phrase: "from the
    // start, n, characters deleted".
    m_countSection->addRow(UiText::tr("先頭から"), m_edgeCount);

    auto *form = new BRZForm(this);
    form->addSection(m_position);
    form->addSection(m_rangeSection);
    form->addSection(m_countSection);
    form->addSection(m_includesExt);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(form);

    connect(m_position, &BRZPickerPosition::positionEdited, this, [this](HorizontalEdge edge) {
        update([edge](RuleConfig &r) { r.deleteStringDeletePosition = edge; });
    });
    connect(m_position, &BRZPickerPosition::insertIndexEdited, this, [this](qint64 index) {
        update([index](RuleConfig &r) { r.deleteStringStartIndex = index; });
    });
    connect(m_range, &QButtonGroup::idClicked, this, [this](int id) {
        const bool all = id == 1;
        update([all](RuleConfig &r) { r.deleteStringIsRemoveAllAfterStartIndex = all; });
    });
    // Both steppers send the same field, so whichever one is visible sets the count.
    for (BRZStepper *stepper : { m_edgeCount, m_count }) {
        connect(stepper, &BRZStepper::valueEdited, this, [this](qint64 n) {
            update([n](RuleConfig &r) { r.deleteStringCharacterNumber = n; });
        });
    }
    connect(m_includesExt, &BRZSectionIncludesExtension::isIncludesExtEdited, this,
        [this](bool on) { update([on](RuleConfig &r) { r.deleteStringIsIncludesExt = on; }); });
    refreshFromBinding();
}

QRadioButton *DeleteStringRuleLegacyEditView::rangeButton(bool removeAll) const
{
    return qobject_cast<QRadioButton *>(m_range->button(removeAll ? 1 : 0));
}

void DeleteStringRuleLegacyEditView::refresh(const RuleConfig &rule)
{
    const std::optional<qint64> number = rule.templateNumber();
    // atPlace and fromEdge cannot both hold. A rule with any other template number, or none, shows
    // only the extension section.
    const bool atPlace = number == 23;
    const bool fromEdge = number == 21 || number == 22;
    const bool removeAll = rule.deleteStringIsRemoveAllAfterStartIndex;

    m_position->setPosition(rule.deleteStringDeletePosition);
    m_position->setInsertIndex(rule.deleteStringStartIndex);
    m_position->setVisible(atPlace);
    // The group is exclusive, so checking one button unchecks the other, and setChecked does not
    // emit idClicked.
    rangeButton(removeAll)->setChecked(true);
    m_rangeSection->setVisible(atPlace);
    m_count->setValue(rule.deleteStringCharacterNumber);
    // The count row shows only for template 23 when deleting by count; for example, template 23
    // with removeAll true hides it.
    m_rangeSection->setRowVisible(m_count, atPlace && !removeAll);

    // A trailing position titles the stepper from the end and any other edge from the start. The
    // title goes both to the stepper and to its row label, so the phrase reads right for either
    // edge.
    const QString edgeTitle = rule.deleteStringDeletePosition == HorizontalEdge::trailing
        ? UiText::tr("末尾から")
        : UiText::tr("先頭から");
    m_edgeCount->setTitle(edgeTitle);
    if (auto *label
        = qobject_cast<QLabel *>(m_countSection->formLayout()->labelForField(m_edgeCount)))
        label->setText(edgeTitle);
    // Both steppers show the same stored count.
    m_edgeCount->setValue(rule.deleteStringCharacterNumber);
    m_countSection->setVisible(fromEdge);

    m_includesExt->setValue(rule.deleteStringIsIncludesExt);
}
