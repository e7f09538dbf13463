/*
 * Builds the metaData editors around MetaDataControls, which owns the insertion-position picker,
 * the date format field, the text sections before and after the date and the extension section. It
 * maps each of these to the metaData fields of RuleConfig. Edits go out through the update
 * callback as changes to a RuleConfig, and refresh writes a rule back into the controls. The
 * compact view adds a check box for renaming and a date-type combo box, and it hides the position
 * while the whole name is replaced. The legacy view picks the date type with radio buttons, adds a
 * format reference button and shows the position only for template 20.
 */
#include "editors/kinds/metadataruleeditview.h"

#include "editors/forms/brzformsection.h"
#include "editors/forms/brzpickerposition.h"
#include "editors/forms/brzsections.h"
#include "editors/forms/brzstringtextfield.h"
#include "editors/forms/opendateformatreferencebutton.h"
#include "editors/forms/piecetextsections.h"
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

using DateType = RuleConfig::MetaDataDateType;

// Member pointers through which the shared PieceTextSections reads and writes the metaData fields:
// the flag, prefix and suffix of the added text, then the flag, prefix and suffix of the
// separator.
constexpr PieceTextFields pieceFields {
    &RuleConfig::metaDataIsUseAddText,
    &RuleConfig::metaDataPrefixTextOfDateString,
    &RuleConfig::metaDataSuffixTextOfDateString,
    &RuleConfig::metaDataIsUseSeparatorText,
    &RuleConfig::metaDataPrefixSeparatorTextOfDateString,
    &RuleConfig::metaDataSuffixSeparatorTextOfDateString,
};

// The three extension fields that bindKeepExtension and showKeepExtension work on.
constexpr KeepExtensionFields extensionFields {
    &RuleConfig::metaDataIsKeepOrgExt,
    &RuleConfig::metaDataIsAddOrgExt,
    &RuleConfig::metaDataNewExt,
};

// The order of the compact combo box entries and of the legacy radio buttons. Both store each type
// as its int value, so lookups go by value.
constexpr DateType dateTypes[] = { DateType::creation, DateType::modified, DateType::shooting };

QString dateTypeTitle()
{
    return UiText::tr("日時の種類");
}

QString dateTypeLabel(DateType type)
{
    // A value outside the three cases falls through to an empty label.
    switch (type) {
    case DateType::creation:
        return UiText::tr("作成日");
    case DateType::modified:
        return UiText::tr("変更日");
    case DateType::shooting:
        return UiText::tr("撮影日");
    }
    return QString();
}

QString formatTitle()
{
    return UiText::tr("日時フォーマット");
}

// "日時の前" / "日時の後", the word translated on its own.
QString dateBefore()
{
    // %@ is replaced by the separately translated word, so the pattern and the word are looked up
    // on their own.
    return UiText::format(UiText::tr("%@の前"), UiText::tr("日時"));
}
QString dateAfter()
{
    return UiText::format(UiText::tr("%@の後"), UiText::tr("日時"));
}

} // namespace

MetaDataControls::MetaDataControls(RuleEditView *editor, EditorLayout layout,
    const std::function<void(const RuleBinding::Change &)> &update)
    : QObject(editor)
    , position(new BRZPickerPosition(UiText::tr("挿入する場所"), layout, editor))
    , format(new BRZStringTextField(formatTitle(), std::nullopt, true, editor))
    , pieceTexts(new PieceTextSections(editor, pieceFields, dateBefore(), dateAfter(), update))
    , keepExtension(new BRZSectionKeepExtension(editor))
{
    format->setObjectName(QStringLiteral("itemNameFormat"));
    // Edge and index are edited through separate signals, so changing one leaves the other stored
    // value as it is.
    connect(position, &BRZPickerPosition::positionEdited, this, [update](HorizontalEdge edge) {
        update([edge](RuleConfig &r) { r.metaDataInsertPosition = edge; });
    });
    connect(position, &BRZPickerPosition::insertIndexEdited, this, [update](qint64 index) {
        update([index](RuleConfig &r) { r.metaDataInsertIndex = index; });
    });
    // The format is stored as typed: a pattern the formatter cannot read is
    // the user's to fix, and colons inside quotes are literal text.
    connect(format, &BRZStringTextField::textEditedCorrected, this, [update](const QString &t) {
        update([t](RuleConfig &r) { r.metaDataItemNameFormat = t; });
    });
    // Connects the extension section's edits to the three fields in extensionFields.
    bindKeepExtension(keepExtension, extensionFields, update);
}

void MetaDataControls::refresh(const RuleConfig &rule)
{
    position->setPosition(rule.metaDataInsertPosition);
    position->setInsertIndex(rule.metaDataInsertIndex);
    {
        const QSignalBlocker blocker(format);
        format->setText(rule.metaDataItemNameFormat);
    }
    // The piece sections read their six fields through pieceFields.
    pieceTexts->refresh(rule);
    showKeepExtension(keepExtension, extensionFields, rule);
}

MetaDataRuleEditView::MetaDataRuleEditView(RuleBindingPtr binding, QWidget *parent)
    : RuleEditView(std::move(binding), parent)
    , m_renew(new OptionCheckBox(UiText::tr("メタデータを含むアイテム名を新たに付与"), this))
    , m_dateType(new QComboBox(this))
{
    setObjectName(QStringLiteral("metaDataRuleEditView"));
    m_renew->setObjectName(QStringLiteral("isIncludesReNewNaming"));
    m_dateType->setObjectName(QStringLiteral("dateType"));
    m_dateType->setAccessibleName(dateTypeTitle());
    for (DateType type : dateTypes)
        m_dateType->addItem(dateTypeLabel(type), int(type));
    // Built after the check box and combo box, because the form rows below take
    // m_controls->format.
    m_controls = new MetaDataControls(
        this, EditorLayout::compact, [this](const RuleBinding::Change &change) { update(change); });

    auto *form = new BRZFormSection(this);
    form->setObjectName(QStringLiteral("dateForm"));
    form->setGrouped(false);
    form->addRow(dateTypeTitle(), m_dateType);
    // The shared format field becomes a row of this view's own form, placed under the date type.
    form->addRow(formatTitle(), m_controls->format);
    m_controls->pieceTexts->setGrouped(false);
    m_controls->keepExtension->setGrouped(false);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_renew);
    column->addWidget(m_controls->position);
    column->addWidget(makeDivider(this));
    column->addWidget(form);
    column->addWidget(m_controls->pieceTexts->addTextSection);
    column->addWidget(m_controls->pieceTexts->separatorSection);
    column->addWidget(m_controls->keepExtension);

    connect(m_renew, &QCheckBox::clicked, this,
        [this](bool on) { update([on](RuleConfig &r) { r.metaDataIsIncludesReNewNaming = on; }); });
    connect(m_dateType, &QComboBox::activated, this, [this](int row) {
        const auto type = DateType(m_dateType->itemData(row).toInt());
        update([type](RuleConfig &r) { r.metaDataDateType = type; });
    });
    refreshFromBinding();
}

void MetaDataRuleEditView::refresh(const RuleConfig &rule)
{
    showChecked(m_renew, rule.metaDataIsIncludesReNewNaming);
    // A piece that replaces the whole name has no place to be inserted at.
    m_controls->position->setVisible(!rule.metaDataIsIncludesReNewNaming);
    {
        const QSignalBlocker blocker(m_dateType);
        // A type missing from the list gives index -1 and clears the selection.
        m_dateType->setCurrentIndex(m_dateType->findData(int(rule.metaDataDateType)));
    }
    m_controls->refresh(rule);
}

MetaDataRuleLegacyEditView::MetaDataRuleLegacyEditView(RuleBindingPtr binding, QWidget *parent)
    : RuleEditView(std::move(binding), parent)
    , m_dateType(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("metaDataRuleLegacyEditView"));
    m_controls = new MetaDataControls(
        this, EditorLayout::sectioned, [this](const RuleBinding::Change &change) { update(change); });

    auto *dateTypeSection = new BRZFormSection(this);
    dateTypeSection->setObjectName(QStringLiteral("dateTypeSection"));
    auto *radios = new QWidget(dateTypeSection);
    radios->setObjectName(QStringLiteral("dateType"));
    radios->setAccessibleName(dateTypeTitle());
    auto *radioColumn = new QVBoxLayout(radios);
    radioColumn->setContentsMargins(0, 0, 0, 0);
    for (DateType type : dateTypes) {
        auto *button = new OptionRadioButton(dateTypeLabel(type), radios);
        // Each radio's object name is dateType_ followed by the raw value of its type.
        button->setObjectName(QStringLiteral("dateType_") + enumtext::rawValue(type));
        // Button ids are the int values of the types, so idClicked turns an id back into a type
        // with DateType(id), and dateTypeButton finds a button by its type.
        m_dateType->addButton(button, int(type));
        radioColumn->addWidget(button);
    }
    dateTypeSection->addRow(dateTypeTitle(), radios);

    // The field is untitled inside a section of that title; the reference
    // button stands below the box as the section's footer.
    auto *formatSection = new BRZFormSection(this);
    formatSection->setObjectName(QStringLiteral("formatSection"));
    formatSection->setHeader(formatTitle());
    formatSection->addRow(m_controls->format);
    m_reference = new OpenDateFormatReferenceButton(formatSection);
    // Added to the section's layout directly rather than as a form row, so it stands below the
    // field with no label.
    formatSection->layout()->addWidget(m_reference);

    auto *form = new BRZForm(this);
    form->addSection(m_controls->position);
    form->addSection(dateTypeSection);
    form->addSection(formatSection);
    form->addSection(m_controls->pieceTexts->addTextSection);
    form->addSection(m_controls->pieceTexts->separatorSection);
    form->addSection(m_controls->keepExtension);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(form);

    connect(m_dateType, &QButtonGroup::idClicked, this, [this](int id) {
        const auto type = DateType(id);
        update([type](RuleConfig &r) { r.metaDataDateType = type; });
    });
    refreshFromBinding();
}

QRadioButton *MetaDataRuleLegacyEditView::dateTypeButton(RuleConfig::MetaDataDateType type) const
{
    // Returns null if no button was added under that type's id.
    return qobject_cast<QRadioButton *>(m_dateType->button(int(type)));
}

void MetaDataRuleLegacyEditView::refresh(const RuleConfig &rule)
{
    // A type without a button leaves the radios unchanged. The group's signals are blocked while
    // the button is checked.
    if (QRadioButton *button = dateTypeButton(rule.metaDataDateType)) {
        const QSignalBlocker blocker(m_dateType);
        button->setChecked(true);
    }
    m_controls->refresh(rule);
    // Only the template "at a place" lets the user choose the place.
    m_controls->position->setVisible(rule.templateNumber() == 20);
}
