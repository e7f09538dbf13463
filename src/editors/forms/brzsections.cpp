/*
 * Builds the option sections shared by several rule kinds: each constructor creates its controls,
 * names them, adds them as rows of the BRZFormSection base and forwards each control's user-change
 * signal to the section's own signal. The setters push stored values into the controls with
 * signals blocked, so showing a value is never reported back as an edit. In the extension section
 * the keep flag also decides which rows are visible.
 */
#include "editors/forms/brzsections.h"

#include "editors/forms/brzstringtextfield.h"
#include "kit/optionbuttons.h"
#include "rules/uitext.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>

// The early return skips a toggle already in that state; the blocker silences toggled and
// stateChanged for every listener while the state is set.
void showChecked(QCheckBox *toggle, bool on)
{
    if (toggle->isChecked() == on)
        return;
    const QSignalBlocker blocker(toggle);
    toggle->setChecked(on);
}

BRZSectionKeepExtension::BRZSectionKeepExtension(QWidget *parent)
    : BRZFormSection(parent)
    , m_keep(new OptionCheckBox(UiText::tr("拡張子を保持"), this))
    , m_newExt(new BRZNewExtensionTextField(
          UiText::tr("新しい拡張子"), UiText::tr("ここに拡張子を入力"), this))
    , m_add(new OptionCheckBox(UiText::tr("元の拡張子を付加"), this))
{
    setObjectName(QStringLiteral("sectionKeepExtension"));
    m_keep->setObjectName(QStringLiteral("isKeepOrgExt"));
    m_newExt->setObjectName(QStringLiteral("newExt"));
    m_add->setObjectName(QStringLiteral("isAddOrgExt"));
    addRow(m_keep);
    addRow(UiText::tr("新しい拡張子"), m_newExt);
    addRow(m_add);
    // clicked rather than toggled: it fires for user clicks but not for setChecked, so setValues
    // never echoes into isKeepOrgExtEdited or isAddOrgExtEdited.
    connect(m_keep, &QCheckBox::clicked, this, &BRZSectionKeepExtension::isKeepOrgExtEdited);
    connect(m_add, &QCheckBox::clicked, this, &BRZSectionKeepExtension::isAddOrgExtEdited);
    // The field reports its text after correction, so newExtEdited carries it with a leading dot:
    // "txt" typed arrives as ".txt".
    connect(m_newExt, &BRZStringTextField::textEditedCorrected, this,
        &BRZSectionKeepExtension::newExtEdited);
    // Starts with the extension kept, which hides the other two rows until a rule's values are
    // shown.
    setValues(true, false, QString());
}

void BRZSectionKeepExtension::setValues(bool isKeepOrgExt, bool isAddOrgExt, const QString &newExt)
{
    showChecked(m_keep, isKeepOrgExt);
    showChecked(m_add, isAddOrgExt);
    {
        const QSignalBlocker blocker(m_newExt);
        m_newExt->setText(newExt);
    }
    // Both rows follow only the keep flag: setValues(false, true, ".txt") shows both with the add
    // toggle checked, while setValues(true, …) hides them and leaves their values in place.
    setRowVisible(m_newExt, !isKeepOrgExt);
    setRowVisible(m_add, !isKeepOrgExt);
}

BRZSectionIncludesExtension::BRZSectionIncludesExtension(QWidget *parent)
    : BRZFormSection(parent)
    , m_toggle(new OptionCheckBox(UiText::tr("拡張子を対象に含める"), this))
{
    setObjectName(QStringLiteral("sectionIncludesExtension"));
    m_toggle->setObjectName(QStringLiteral("isIncludesExt"));
    addRow(m_toggle);
    connect(m_toggle, &QCheckBox::clicked, this, &BRZSectionIncludesExtension::isIncludesExtEdited);
}

void BRZSectionIncludesExtension::setValue(bool isIncludesExt)
{
    showChecked(m_toggle, isIncludesExt);
}

BRZSectionIgnoresCase::BRZSectionIgnoresCase(QWidget *parent)
    : BRZFormSection(parent)
    , m_toggle(new OptionCheckBox(UiText::tr("アルファベットの大文字と小文字を無視"), this))
{
    setObjectName(QStringLiteral("sectionIgnoresCase"));
    m_toggle->setObjectName(QStringLiteral("ignoresCase"));
    addRow(m_toggle);
    connect(m_toggle, &QCheckBox::clicked, this, &BRZSectionIgnoresCase::ignoresCaseEdited);
}

void BRZSectionIgnoresCase::setValue(bool ignoresCase)
{
    showChecked(m_toggle, ignoresCase);
}

BRZSectionNoOptions::BRZSectionNoOptions(QWidget *parent)
    : BRZFormSection(parent)
{
    setObjectName(QStringLiteral("sectionNoOptions"));
    auto *note = new QLabel(UiText::tr("設定できる項目はありません"), this);
    note->setObjectName(QStringLiteral("noOptionsNote"));
    // The placeholder-text colour role is what dims the note.
    note->setForegroundRole(QPalette::PlaceholderText);
    addRow(note);
}
