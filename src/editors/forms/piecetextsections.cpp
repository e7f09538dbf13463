/*
 * Builds the added-text and separator sections shared by editors and wires each control to a
 * RuleConfig field chosen through the member pointers in PieceTextFields, so one class serves
 * several kinds of rule. User edits leave only through the update callback as changes applied to a
 * rule. refresh pushes a rule back into the controls with signals blocked, retitles the added-text
 * rows and hides rows whose checkbox is off. The free functions do the same binding and showing
 * for a keep-extension section.
 */
#include "editors/forms/piecetextsections.h"

#include "editors/forms/brzformsection.h"
#include "editors/forms/brzsections.h"
#include "editors/forms/brzstringtextfield.h"
#include "kit/optionbuttons.h"
#include "rules/uitext.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// Blocking the field's signals while writing keeps a value shown from the rule from emitting
// anything that could flow back into update.
void showText(BRZItemNameTextField *field, const QString &text)
{
    const QSignalBlocker blocker(field);
    field->setText(text);
}

} // namespace

// The text fields are parented to their section and the sections to owner, as is this object, so
// Qt deletes them together.
PieceTextSections::PieceTextSections(QWidget *owner, const PieceTextFields &fields,
    const QString &pieceBefore, const QString &pieceAfter, EditorUpdate update)
    : QObject(owner)
    , addTextSection(new BRZFormSection(owner))
    , useAddText(new OptionCheckBox(UiText::tr("文字列を追加"), addTextSection))
    , prefixText(
          new BRZItemNameTextField(pieceBefore, UiText::tr("ここに文字列を入力"), addTextSection))
    , suffixText(
          new BRZItemNameTextField(pieceAfter, UiText::tr("ここに文字列を入力"), addTextSection))
    , separatorSection(new BRZFormSection(owner))
    , useSeparator(new OptionCheckBox(UiText::tr("区切り文字を追加"), separatorSection))
    , prefixSeparator(new BRZItemNameTextField(
          pieceBefore, UiText::tr("ここに区切り文字を入力"), separatorSection))
    , suffixSeparator(new BRZItemNameTextField(
          pieceAfter, UiText::tr("ここに区切り文字を入力"), separatorSection))
    , m_fields(fields)
    , m_pieceBefore(pieceBefore)
    , m_pieceAfter(pieceAfter)
{
    addTextSection->setObjectName(QStringLiteral("addTextSection"));
    useAddText->setObjectName(QStringLiteral("isUseAddText"));
    prefixText->setObjectName(QStringLiteral("prefixText"));
    suffixText->setObjectName(QStringLiteral("suffixText"));
    separatorSection->setObjectName(QStringLiteral("separatorSection"));
    useSeparator->setObjectName(QStringLiteral("isUseSeparatorText"));
    prefixSeparator->setObjectName(QStringLiteral("prefixSeparator"));
    suffixSeparator->setObjectName(QStringLiteral("suffixSeparator"));

    addTextSection->addRow(useAddText);
    addTextSection->addRow(pieceBefore, prefixText);
    addTextSection->addRow(pieceAfter, suffixText);
    separatorSection->addRow(useSeparator);
    separatorSection->addRow(pieceBefore, prefixSeparator);
    separatorSection->addRow(pieceAfter, suffixSeparator);

    // Binding to clicked rather than toggled means only user clicks produce a change; the
    // showChecked calls in refresh set the state without a click.
    const auto bindToggle = [this, update](QCheckBox *toggle, bool RuleConfig::*field) {
        connect(toggle, &QCheckBox::clicked, this,
            [update, field](bool on) { update([field, on](RuleConfig &r) { r.*field = on; }); });
    };
    const auto bindText = [this, update](BRZItemNameTextField *text, QString RuleConfig::*field) {
        connect(text, &BRZStringTextField::textEditedCorrected, this,
            [update, field](
                const QString &t) { update([field, t](RuleConfig &r) { r.*field = t; }); });
    };
    bindToggle(useAddText, fields.isUseAddText);
    bindText(prefixText, fields.prefixText);
    bindText(suffixText, fields.suffixText);
    bindToggle(useSeparator, fields.isUseSeparatorText);
    bindText(prefixSeparator, fields.prefixSeparator);
    bindText(suffixSeparator, fields.suffixSeparator);
}

void PieceTextSections::setGrouped(bool grouped)
{
    addTextSection->setGrouped(grouped);
    separatorSection->setGrouped(grouped);
}

void PieceTextSections::refresh(const RuleConfig &rule)
{
    const bool addText = rule.*m_fields.isUseAddText;
    const bool separators = rule.*m_fields.isUseSeparatorText;
    showChecked(useAddText, addText);
    showText(prefixText, rule.*m_fields.prefixText);
    showText(suffixText, rule.*m_fields.suffixText);
    showChecked(useSeparator, separators);
    showText(prefixSeparator, rule.*m_fields.prefixSeparator);
    showText(suffixSeparator, rule.*m_fields.suffixSeparator);

    // While separators are on, the added texts sit outside them, so these rows take the separator
    // titles; otherwise they get back the piece titles given at construction.
    setRowTitle(
        addTextSection, prefixText, separators ? UiText::tr("区切り文字の前") : m_pieceBefore);
    setRowTitle(
        addTextSection, suffixText, separators ? UiText::tr("区切り文字の後") : m_pieceAfter);

    // Hidden rows keep their text, so turning a checkbox back on shows the earlier values again.
    addTextSection->setRowVisible(prefixText, addText);
    addTextSection->setRowVisible(suffixText, addText);
    separatorSection->setRowVisible(prefixSeparator, separators);
    separatorSection->setRowVisible(suffixSeparator, separators);
}

// Looks up the label the form layout pairs with field in either section; a field of neither
// section, or one without a QLabel, gives an empty string.
QString PieceTextSections::rowTitle(QWidget *field) const
{
    for (BRZFormSection *section : { addTextSection, separatorSection }) {
        if (auto *label = qobject_cast<QLabel *>(section->formLayout()->labelForField(field)))
            return label->text();
    }
    return QString();
}

void PieceTextSections::setRowTitle(BRZFormSection *section, QWidget *field, const QString &title)
{
    if (auto *label = qobject_cast<QLabel *>(section->formLayout()->labelForField(field)))
        label->setText(title);
    // The accessible name follows the title even when no QLabel is found, so screen readers read
    // the current title.
    field->setAccessibleName(title);
}

// section is the context object, so the connections end with the section; each signal becomes a
// change writing the member pointer captured as f.
void bindKeepExtension(
    BRZSectionKeepExtension *section, const KeepExtensionFields &fields, const EditorUpdate &update)
{
    QObject::connect(section, &BRZSectionKeepExtension::isKeepOrgExtEdited, section,
        [update, f = fields.isKeepOrgExt](
            bool on) { update([f, on](RuleConfig &r) { r.*f = on; }); });
    QObject::connect(section, &BRZSectionKeepExtension::isAddOrgExtEdited, section,
        [update, f = fields.isAddOrgExt](
            bool on) { update([f, on](RuleConfig &r) { r.*f = on; }); });
    QObject::connect(section, &BRZSectionKeepExtension::newExtEdited, section,
        [update, f = fields.newExt](
            const QString &t) { update([f, t](RuleConfig &r) { r.*f = t; }); });
}

void showKeepExtension(
    BRZSectionKeepExtension *section, const KeepExtensionFields &fields, const RuleConfig &rule)
{
    section->setValues(rule.*fields.isKeepOrgExt, rule.*fields.isAddOrgExt, rule.*fields.newExt);
}
