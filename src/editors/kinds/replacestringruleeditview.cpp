/*
 * Builds both editors of a replaceString rule around one ReplaceStringControls. The controls
 * create the normal-mode sections (search and replace text, the width checkbox, the case and
 * extension sections) and the fixed-garbled section, whose radio buttons come from
 * convertTypeEntries. Each user edit calls `update` with a lambda that writes one RuleConfig
 * field. `refresh` copies the rule back into the widgets and shows either the normal sections or
 * the fixed-garbled section, according to replaceStringRenameKind. The compact view adds a mode
 * combo box above ungrouped sections, the legacy view puts the same sections in a BRZForm, and
 * both call refreshFromBinding only after every widget is built and connected.
 */
#include "editors/kinds/replacestringruleeditview.h"

#include "editors/forms/brzformsection.h"
#include "editors/forms/brzsections.h"
#include "editors/forms/brzstringtextfield.h"
#include "kit/divider.h"
#include "kit/optionbuttons.h"
#include "rules/uitext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

using Kind = RuleConfig::ReplaceStringRenameKind;
using ConvertType = RuleConfig::FixedGarbledConvertType;

// One radio button of the fixed-garbled section: the enum value doubles as the button's id in the
// QButtonGroup, the label is only marked for translation here and translated through UiText::tr
// when the button is made, and objectName names the button.
struct ConvertTypeEntry {
    ConvertType type;
    const char *label;
    const char *objectName;
};

// The order of these entries is the top-to-bottom order of the radio buttons.
constexpr ConvertTypeEntry convertTypeEntries[] = {
    { ConvertType::normal, QT_TRANSLATE_NOOP("UiText", "通常（㈰、㈪、㈫… → ①、②、③…）"),
        "convertTypeNormal" },
    { ConvertType::numDigit_1, QT_TRANSLATE_NOOP("UiText", "数字1桁（㈰、㈪、㈫… → 1、2、3…）"),
        "convertTypeNumDigit1" },
    { ConvertType::numDigit_2, QT_TRANSLATE_NOOP("UiText", "数字2桁（㈰、㈪、㈫… → 01、02、03…）"),
        "convertTypeNumDigit2" },
};

// Blocks every signal of the field while the text is set, so that showing a rule's value cannot
// reach the update handlers connected in the constructor and be written back as an edit.
void showText(BRZStringTextField *field, const QString &text)
{
    const QSignalBlocker blocker(field);
    field->setText(text);
}

} // namespace

// The controls are parented to the editor, so they live as long as it does. `update` is copied
// into each connection's lambda, so the reference passed in need not outlive this call.
ReplaceStringControls::ReplaceStringControls(RuleEditView *editor, EditorLayout layout,
    const std::function<void(const RuleBinding::Change &)> &update)
    : QObject(editor)
    , textSection(new BRZFormSection(editor))
    , searchText(new BRZItemNameTextField(
          UiText::tr("検索"), UiText::tr("ここに文字列を入力"), textSection))
    , convertText(new BRZItemNameTextField(
          UiText::tr("置換"), UiText::tr("ここに文字列を入力"), textSection))
    , widthSection(new BRZFormSection(editor))
    , ignoresWidth(new OptionCheckBox(UiText::tr("全角と半角を無視"), widthSection))
    , ignoresCase(new BRZSectionIgnoresCase(editor))
    , includesExt(new BRZSectionIncludesExtension(editor))
    , fixedGarbledSection(new BRZFormSection(editor))
    , convertType(new QButtonGroup(this))
{
    textSection->setObjectName(QStringLiteral("replaceTextSection"));
    searchText->setObjectName(QStringLiteral("searchText"));
    convertText->setObjectName(QStringLiteral("convertText"));
    widthSection->setObjectName(QStringLiteral("ignoresWidthSection"));
    ignoresWidth->setObjectName(QStringLiteral("ignoresWidth"));
    fixedGarbledSection->setObjectName(QStringLiteral("fixedGarbledSection"));
    // Only the sectioned layout gets a header. The compact layout shows the text fields under the
    // mode picker without one.
    if (layout == EditorLayout::sectioned)
        textSection->setHeader(UiText::tr("置換の内容"));
    textSection->addRow(UiText::tr("検索"), searchText);
    textSection->addRow(UiText::tr("置換"), convertText);
    widthSection->addRow(ignoresWidth);

    const QString convertTypeTitle = UiText::tr("修正方法");
    auto *radios = new QWidget(fixedGarbledSection);
    radios->setObjectName(QStringLiteral("fixedGarbledConvertType"));
    radios->setAccessibleName(convertTypeTitle);
    auto *radioColumn = new QVBoxLayout(radios);
    radioColumn->setContentsMargins(0, 0, 0, 0);
    // Each button's id is int(entry.type), so idClicked hands back a value that casts straight to
    // ConvertType, and convertTypeButton finds a button by the same id.
    for (const ConvertTypeEntry &entry : convertTypeEntries) {
        auto *button = new OptionRadioButton(UiText::tr(entry.label), radios);
        button->setObjectName(QString::fromLatin1(entry.objectName));
        convertType->addButton(button, int(entry.type));
        radioColumn->addWidget(button);
    }
    fixedGarbledSection->addRow(convertTypeTitle, radios);

    // Each connection turns one user edit into a single-field change, so an edit never touches the
    // fields of the other mode.
    connect(searchText, &BRZStringTextField::textEditedCorrected, this, [update](const QString &t) {
        update([t](RuleConfig &r) { r.replaceStringSearchText = t; });
    });
    connect(
        convertText, &BRZStringTextField::textEditedCorrected, this, [update](const QString &t) {
            update([t](RuleConfig &r) { r.replaceStringConvertText = t; });
        });
    connect(ignoresWidth, &QCheckBox::clicked, this,
        [update](bool on) { update([on](RuleConfig &r) { r.replaceStringIgnoresWidth = on; }); });
    connect(ignoresCase, &BRZSectionIgnoresCase::ignoresCaseEdited, this,
        [update](bool on) { update([on](RuleConfig &r) { r.replaceStringIgnoresCase = on; }); });
    connect(includesExt, &BRZSectionIncludesExtension::isIncludesExtEdited, this,
        [update](bool on) { update([on](RuleConfig &r) { r.replaceStringIsIncludesExt = on; }); });
    // The cast holds for every id this group can emit, because the only ids are the ones assigned
    // from convertTypeEntries above.
    connect(convertType, &QButtonGroup::idClicked, this, [update](int id) {
        const auto type = ConvertType(id);
        update([type](RuleConfig &r) { r.replaceStringFixedGarbledConvertType = type; });
    });
}

// Returns null when no button carries that id, for instance for a convert type missing from
// convertTypeEntries; refresh checks for this before checking a button.
QRadioButton *ReplaceStringControls::convertTypeButton(ConvertType type) const
{
    return qobject_cast<QRadioButton *>(convertType->button(int(type)));
}

// Both views lay these sections out in this order, and refresh hides or shows exactly these four
// together.
QList<QWidget *> ReplaceStringControls::normalSections() const
{
    return { textSection, widthSection, ignoresCase, includesExt };
}

void ReplaceStringControls::refresh(const RuleConfig &rule)
{
    showText(searchText, rule.replaceStringSearchText);
    showText(convertText, rule.replaceStringConvertText);
    showChecked(ignoresWidth, rule.replaceStringIgnoresWidth);
    ignoresCase->setValue(rule.replaceStringIgnoresCase);
    includesExt->setValue(rule.replaceStringIsIncludesExt);
    // The QButtonGroup is exclusive by default, so checking the rule's button unchecks whichever
    // one was checked before.
    if (QRadioButton *button = convertTypeButton(rule.replaceStringFixedGarbledConvertType)) {
        const QSignalBlocker blocker(button);
        button->setChecked(true);
    }
    // The mode alone decides, never the template the rule came from.
    const bool fixedGarbled = rule.replaceStringRenameKind == Kind::fixedGarbled;
    // Example: with replaceStringRenameKind set to fixedGarbled, all four normal sections are
    // hidden and only the radio buttons show. Any other kind reverses this. Hidden widgets are
    // still refreshed, so their values stay current.
    for (QWidget *section : normalSections())
        section->setVisible(!fixedGarbled);
    fixedGarbledSection->setVisible(fixedGarbled);
}

ReplaceStringRuleEditView::ReplaceStringRuleEditView(RuleBindingPtr binding, QWidget *parent)
    : RuleEditView(std::move(binding), parent)
{
    setObjectName(QStringLiteral("replaceStringRuleEditView"));
    m_controls = new ReplaceStringControls(
        this, EditorLayout::compact, [this](const RuleBinding::Change &change) { update(change); });

    const QString modeTitle = UiText::tr("処理の種類");
    auto *modeSection = new BRZFormSection(this);
    modeSection->setObjectName(QStringLiteral("modeSection"));
    modeSection->setGrouped(false);
    m_mode = new QComboBox(modeSection);
    m_mode->setObjectName(QStringLiteral("modePicker"));
    m_mode->setAccessibleName(modeTitle);
    // Each row's data is int(Kind), so both the activated handler and findData in refresh map
    // between rows and kinds without depending on row order.
    m_mode->addItem(UiText::tr("通常"), int(Kind::normal));
    m_mode->addItem(UiText::tr("文字化けを修正"), int(Kind::fixedGarbled));
    modeSection->addRow(modeTitle, m_mode);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(modeSection);
    column->addWidget(makeDivider(this));
    for (QWidget *section : m_controls->normalSections()) {
        if (auto *formSection = qobject_cast<BRZFormSection *>(section))
            formSection->setGrouped(false);
        column->addWidget(section);
    }
    m_controls->fixedGarbledSection->setGrouped(false);
    column->addWidget(m_controls->fixedGarbledSection);

    // activated fires only when the user picks a row, not when refresh sets the index.
    connect(m_mode, &QComboBox::activated, this, [this](int row) {
        const auto kind = Kind(m_mode->itemData(row).toInt());
        update([kind](RuleConfig &r) { r.replaceStringRenameKind = kind; });
    });
    refreshFromBinding();
}

void ReplaceStringRuleEditView::refresh(const RuleConfig &rule)
{
    {
        const QSignalBlocker blocker(m_mode);
        // findData returns -1 for a kind with no row, and index -1 leaves the combo box with no
        // selection.
        m_mode->setCurrentIndex(m_mode->findData(int(rule.replaceStringRenameKind)));
    }
    m_controls->refresh(rule);
}

// This view has no mode picker, so it can only show the mode that the rule already holds.
ReplaceStringRuleLegacyEditView::ReplaceStringRuleLegacyEditView(
    RuleBindingPtr binding, QWidget *parent)
    : RuleEditView(std::move(binding), parent)
{
    setObjectName(QStringLiteral("replaceStringRuleLegacyEditView"));
    m_controls = new ReplaceStringControls(
        this, EditorLayout::sectioned, [this](const RuleBinding::Change &change) { update(change); });
    auto *form = new BRZForm(this);
    for (QWidget *section : m_controls->normalSections())
        form->addSection(section);
    form->addSection(m_controls->fixedGarbledSection);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(form);
    refreshFromBinding();
}

void ReplaceStringRuleLegacyEditView::refresh(const RuleConfig &rule)
{
    m_controls->refresh(rule);
}
