/*
 * Builds the fileExtension editors around one FileExtensionControls object, which owns the
 * direction radios, the new-extension field, the add-original-extension check box and the three
 * mode sections. Each control sends its edit through the update callback as a change applied to a
 * RuleConfig. refresh writes a rule's values back into the controls with their signals blocked, so
 * that showing a value sends no edit back. The compact view adds a mode combo box and a divider
 * above the sections; the legacy view puts the same sections into a BRZForm. Both views call
 * refreshFromBinding last, once every control exists and is connected.
 */
#include "editors/kinds/fileextensionruleeditview.h"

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

using Kind = RuleConfig::FileExtensionRenameKind;

// The order of the combo box entries. Each entry stores its Kind as int item data, so refresh and
// the activated handler find entries by value, not by row.
constexpr Kind modes[] = { Kind::convertCase, Kind::addAndChange, Kind::removeExtension };
// The height of a direction entry on one line; a long one wraps onto more.
constexpr int directionEntryHeight = 20;

// Symbols that stand inside a title, by the character that shows them in text.
QString symbolCharacter(const QString &symbolName)
{
    // Only this one symbol name maps to a character. Any other name gives an empty string, so the
    // title then joins its text parts with nothing between them.
    if (symbolName == QStringLiteral("arrow.left.arrow.right"))
        return QStringLiteral("\u21C4");
    return QString();
}

} // namespace

// Joins the translated text before the symbol, the symbol's character and the translated text
// after it. A title with no symbol and no after-text is just the translated before-text.
// UiText::tr takes a UTF-8 C string, hence the conversion.
QString fileExtensionModeTitle(Kind kind)
{
    const RuleConfig::ImageTitle title = RuleConfig::title(kind);
    QString text = UiText::tr(title.before.toUtf8().constData());
    if (!title.systemImage.isEmpty())
        text += symbolCharacter(title.systemImage);
    if (!title.after.isEmpty())
        text += UiText::tr(title.after.toUtf8().constData());
    return text;
}

FileExtensionControls::FileExtensionControls(
    RuleEditView *editor, const std::function<void(const RuleBinding::Change &)> &update)
    : QObject(editor)
    , convertCaseSection(new BRZFormSection(editor))
    , direction(new QButtonGroup(this))
    , addAndChangeSection(new BRZFormSection(editor))
    , newExt(new BRZNewExtensionTextField(
          UiText::tr("新しい拡張子"), UiText::tr("ここに拡張子を入力"), addAndChangeSection))
    , addOrgExt(new OptionCheckBox(UiText::tr("元の拡張子を付加"), addAndChangeSection))
    , removeSection(new BRZSectionNoOptions(editor))
{
    convertCaseSection->setObjectName(QStringLiteral("convertCaseSection"));
    addAndChangeSection->setObjectName(QStringLiteral("addAndChangeSection"));
    newExt->setObjectName(QStringLiteral("fileExtensionNewExt"));
    addOrgExt->setObjectName(QStringLiteral("fileExtensionIsAddOrgExt"));

    const QString directionTitle = UiText::tr("変換方向");
    auto *radios = new QWidget(convertCaseSection);
    radios->setObjectName(QStringLiteral("fileExtensionDirection"));
    radios->setAccessibleName(directionTitle);
    auto *radioColumn = new QVBoxLayout(radios);
    radioColumn->setContentsMargins(0, 0, 0, 0);
    auto *toLower
        = new OptionRadioButton(UiText::tr("大文字 → 小文字（ABCＡＢＣ → abcａｂｃ）"), radios);
    toLower->setObjectName(QStringLiteral("directionToLower"));
    auto *toUpper
        = new OptionRadioButton(UiText::tr("小文字 → 大文字（abcａｂｃ → ABCＡＢＣ）"), radios);
    toUpper->setObjectName(QStringLiteral("directionToUpper"));
    // Ids 0 and 1 stand for fileExtensionIsReverse false and true. directionButton and the
    // idClicked handler both rely on this mapping.
    direction->addButton(toLower, 0);
    direction->addButton(toUpper, 1);
    for (OptionRadioButton *button : { toLower, toUpper }) {
        button->setSingleLineHeight(directionEntryHeight);
        radioColumn->addWidget(button);
    }
    convertCaseSection->addRow(directionTitle, radios);
    addAndChangeSection->addRow(UiText::tr("新しい拡張子"), newExt);
    addAndChangeSection->addRow(addOrgExt);

    // idClicked comes from a button's clicked signal, which setChecked does not emit. A direction
    // shown by refresh therefore writes nothing back.
    connect(direction, &QButtonGroup::idClicked, this, [update](int id) {
        const bool reverse = id == 1;
        update([reverse](RuleConfig &r) { r.fileExtensionIsReverse = reverse; });
    });
    connect(newExt, &BRZStringTextField::textEditedCorrected, this,
        [update](const QString &t) { update([t](RuleConfig &r) { r.fileExtensionNewExt = t; }); });
    // clicked fires only when the box is clicked, not when its state is set, so only user clicks
    // reach the rule.
    connect(addOrgExt, &QCheckBox::clicked, this,
        [update](bool on) { update([on](RuleConfig &r) { r.fileExtensionIsAddOrgExt = on; }); });
}

QRadioButton *FileExtensionControls::directionButton(bool isReverse) const
{
    // Maps true to id 1 and false to id 0, the ids the buttons were added under.
    return qobject_cast<QRadioButton *>(direction->button(isReverse ? 1 : 0));
}

void FileExtensionControls::refresh(const RuleConfig &rule)
{
    {
        QRadioButton *button = directionButton(rule.fileExtensionIsReverse);
        // The button's signals are blocked while it is checked. In the exclusive group, checking
        // one button unchecks the other.
        const QSignalBlocker blocker(button);
        button->setChecked(true);
    }
    {
        const QSignalBlocker blocker(newExt);
        newExt->setText(rule.fileExtensionNewExt);
    }
    showChecked(addOrgExt, rule.fileExtensionIsAddOrgExt);
    // The mode alone decides, never the template the rule came from.
    convertCaseSection->setVisible(rule.fileExtensionRenameKind == Kind::convertCase);
    addAndChangeSection->setVisible(rule.fileExtensionRenameKind == Kind::addAndChange);
    removeSection->setVisible(rule.fileExtensionRenameKind == Kind::removeExtension);
}

FileExtensionRuleEditView::FileExtensionRuleEditView(RuleBindingPtr binding, QWidget *parent)
    : RuleEditView(std::move(binding), parent)
{
    setObjectName(QStringLiteral("fileExtensionRuleEditView"));
    m_controls = new FileExtensionControls(
        this, [this](const RuleBinding::Change &change) { update(change); });

    const QString modeTitle = UiText::tr("処理の種類");
    auto *modeSection = new BRZFormSection(this);
    modeSection->setObjectName(QStringLiteral("modeSection"));
    modeSection->setGrouped(false);
    m_mode = new QComboBox(modeSection);
    m_mode->setObjectName(QStringLiteral("modePicker"));
    m_mode->setAccessibleName(modeTitle);
    for (const Kind kind : modes) {
        m_mode->addItem(fileExtensionModeTitle(kind), int(kind));
        // The symbol name is stored under symbolNameRole beside the display text, which already
        // holds the symbol as a character. Titles without a symbol store an empty name.
        m_mode->setItemData(
            m_mode->count() - 1, RuleConfig::title(kind).systemImage, symbolNameRole);
    }
    modeSection->addRow(modeTitle, m_mode);

    m_controls->convertCaseSection->setGrouped(false);
    m_controls->addAndChangeSection->setGrouped(false);
    m_controls->removeSection->setGrouped(false);
    m_controls->removeSection->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(modeSection);
    column->addWidget(makeDivider(this));
    column->addWidget(m_controls->convertCaseSection);
    column->addWidget(m_controls->addAndChangeSection);
    column->addWidget(m_controls->removeSection);

    // activated fires only on a user choice, not on setCurrentIndex in refresh. The Kind is read
    // back from the chosen row's item data.
    connect(m_mode, &QComboBox::activated, this, [this](int row) {
        const auto kind = Kind(m_mode->itemData(row).toInt());
        update([kind](RuleConfig &r) { r.fileExtensionRenameKind = kind; });
    });
    // Fills every control from the bound rule now that all of them are built and connected.
    refreshFromBinding();
}

void FileExtensionRuleEditView::refresh(const RuleConfig &rule)
{
    {
        const QSignalBlocker blocker(m_mode);
        // findData returns -1 for a Kind that is not in the list, and index -1 leaves the combo
        // box with no selection.
        m_mode->setCurrentIndex(m_mode->findData(int(rule.fileExtensionRenameKind)));
    }
    m_controls->refresh(rule);
}

FileExtensionRuleLegacyEditView::FileExtensionRuleLegacyEditView(
    RuleBindingPtr binding, QWidget *parent)
    : RuleEditView(std::move(binding), parent)
{
    setObjectName(QStringLiteral("fileExtensionRuleLegacyEditView"));
    // This view has no mode picker. FileExtensionControls::refresh alone decides which section
    // shows, by the mode stored in the rule.
    m_controls = new FileExtensionControls(
        this, [this](const RuleBinding::Change &change) { update(change); });
    auto *form = new BRZForm(this);
    form->addSection(m_controls->convertCaseSection);
    form->addSection(m_controls->addAndChangeSection);
    form->addSection(m_controls->removeSection);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(form);
    refreshFromBinding();
}

void FileExtensionRuleLegacyEditView::refresh(const RuleConfig &rule)
{
    m_controls->refresh(rule);
}
