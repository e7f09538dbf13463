/*
 * Builds the two editors of a fromData rule out of the text editor, the CSV table and the
 * extension section, and keeps them in step with the binding. Every edit leaves as a change that
 * sets one rule field and goes through RuleEditView::update. refresh() brings each child back in
 * line with the rule. The compact view builds both pages and shows the one that matches the rule's
 * kind. The legacy view builds, once in its constructor, only the editor its template number
 * names, and animates the extension form's height when keep is switched.
 */
#include "editors/fromdata/fromdataruleeditview.h"

#include "editors/forms/brzformsection.h"
#include "editors/forms/brzsections.h"
#include "editors/fromdata/fromdatacsvtable.h"
#include "editors/fromdata/fromdatatexteditor.h"
#include "kit/divider.h"
#include "rules/uitext.h"

#include <QComboBox>
#include <QEasingCurve>
#include <QFormLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// The extension section writes the three extension fields.
void wireKeepExtension(BRZSectionKeepExtension *section, RuleEditView *editor,
    const std::function<void(const RuleBinding::Change &)> &update)
{
    // Each signal becomes a change of one field; `update` is copied into every lambda, so the
    // caller's function object need not outlive the connections, which end with `editor`.
    QObject::connect(section, &BRZSectionKeepExtension::isKeepOrgExtEdited, editor,
        [update](bool on) { update([on](RuleConfig &r) { r.fromDataIsKeepOrgExt = on; }); });
    QObject::connect(section, &BRZSectionKeepExtension::isAddOrgExtEdited, editor,
        [update](bool on) { update([on](RuleConfig &r) { r.fromDataIsAddOrgExt = on; }); });
    QObject::connect(section, &BRZSectionKeepExtension::newExtEdited, editor,
        [update](const QString &t) { update([t](RuleConfig &r) { r.fromDataNewExt = t; }); });
}

} // namespace

FromDataRuleEditView::FromDataRuleEditView(
    RuleBindingPtr binding, QWidget *parent, SettingsStore *store)
    : RuleEditView(std::move(binding), parent)
{
    setObjectName(QStringLiteral("fromDataRuleEditView"));
    // The kind picker and the extension section both write through this one function.
    const auto write = [this](const RuleBinding::Change &change) { update(change); };

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *pickerRow = new QFormLayout;
    pickerRow->setContentsMargins(0, 0, 0, 0);
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("fromDataRenameKindPicker"));
    // Each item carries the kind's integer value, so refresh() finds it with findData and the
    // activated handler turns it back into the kind.
    m_kind->addItem(UiText::tr("テキスト"), int(RuleConfig::FromDataRenameKind::text));
    m_kind->addItem(UiText::tr("CSV"), int(RuleConfig::FromDataRenameKind::csv));
    m_kind->setAccessibleName(UiText::tr("データの種類"));
    pickerRow->addRow(UiText::tr("データの種類"), m_kind);
    column->addLayout(pickerRow);
    column->addWidget(makeDivider(this));

    m_textPage = new QWidget(this);
    auto *textColumn = new QVBoxLayout(m_textPage);
    textColumn->setContentsMargins(0, 0, 0, 0);
    // The text editor and the extension section share one page, so one setVisible call shows or
    // hides both; the CSV table sits beside that page in the same column.
    m_text = new FromDataTextEditor(this->binding(), true, store, m_textPage);
    m_keepExtension = new BRZSectionKeepExtension(m_textPage);
    m_keepExtension->setGrouped(false);
    textColumn->addWidget(m_text);
    textColumn->addWidget(m_keepExtension);
    m_csv = new FromDataCsvTable(this->binding(), true, store, this);
    column->addWidget(m_textPage);
    column->addWidget(m_csv);

    // activated is emitted only on a user's choice, not on setCurrentIndex, so refresh() moving
    // the picker never writes the kind back.
    connect(m_kind, &QComboBox::activated, this, [this, write](int index) {
        const auto kind = RuleConfig::FromDataRenameKind(m_kind->itemData(index).toInt());
        write([kind](RuleConfig &r) { r.fromDataRenameKind = kind; });
    });
    wireKeepExtension(m_keepExtension, this, write);
    // Runs only after every member exists, because refresh() uses all of them without a null
    // check.
    refreshFromBinding();
}

void FromDataRuleEditView::refresh(const RuleConfig &rule)
{
    const bool csv = rule.fromDataRenameKind == RuleConfig::FromDataRenameKind::csv;
    {
        // Blocks currentIndexChanged while the picker follows the rule.
        const QSignalBlocker blocker(m_kind);
        m_kind->setCurrentIndex(m_kind->findData(int(rule.fromDataRenameKind)));
    }
    m_text->refresh(rule);
    m_csv->refresh(rule);
    m_keepExtension->setValues(
        rule.fromDataIsKeepOrgExt, rule.fromDataIsAddOrgExt, rule.fromDataNewExt);
    // Only one page shows: kind csv shows the table, and any other kind shows the text page with
    // its extension options.
    m_textPage->setVisible(!csv);
    m_csv->setVisible(csv);
}

FromDataRuleLegacyEditView::FromDataRuleLegacyEditView(
    RuleBindingPtr binding, QWidget *parent, SettingsStore *store)
    : RuleEditView(std::move(binding), parent)
{
    setObjectName(QStringLiteral("fromDataRuleLegacyEditView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The template is read only here, so the editors built now stay for the view's life; a missing
    // rule gives no number and so falls to the empty column.
    const std::optional<RuleConfig> rule = this->binding()->get();
    const std::optional<qint64> number = rule ? rule->templateNumber() : std::nullopt;
    if (number == 12) {
        m_text = new FromDataTextEditor(this->binding(), false, store, this);
        m_text->setLeastHeight(400);
        m_keepExtension = new BRZSectionKeepExtension(this);
        m_form = new BRZForm(this);
        m_form->setObjectName(QStringLiteral("extensionForm"));
        m_form->addSection(m_keepExtension);
        // Starts at the height for the current keep setting without animating; m_shownKeep is
        // still empty, so the first resizeExtensionForm call also sets the height directly.
        m_form->setFixedHeight(extensionFormHeight(rule->fromDataIsKeepOrgExt));
        m_animation = new QVariantAnimation(this);
        // Half a second, easing out to the new height without passing it.
        m_animation->setDuration(500);
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        // Each animation step becomes the form's fixed height, so the layout around it follows the
        // animation.
        connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_form->setFixedHeight(value.toInt()); });
        column->addWidget(m_text, 1);
        column->addWidget(m_form);
        wireKeepExtension(
            m_keepExtension, this, [this](const RuleBinding::Change &change) { update(change); });
    } else if (number == 30) {
        m_csv = new FromDataCsvTable(this->binding(), false, store, this);
        column->addWidget(m_csv);
    } else {
        column->addStretch(1);
    }
    refreshFromBinding();
}

void FromDataRuleLegacyEditView::refresh(const RuleConfig &rule)
{
    // m_text exists only for template 12, and then so do m_keepExtension and the form; template 30
    // has only m_csv; any other template has neither, and refresh does nothing.
    if (m_text) {
        m_text->refresh(rule);
        m_keepExtension->setValues(
            rule.fromDataIsKeepOrgExt, rule.fromDataIsAddOrgExt, rule.fromDataNewExt);
        resizeExtensionForm(rule.fromDataIsKeepOrgExt);
    }
    if (m_csv)
        m_csv->refresh(rule);
}

void FromDataRuleLegacyEditView::resizeExtensionForm(bool isKeepOrgExt)
{
    // A refresh that brings the same keep value leaves a running animation alone.
    if (m_shownKeep == isKeepOrgExt)
        return;
    const bool first = !m_shownKeep.has_value();
    m_shownKeep = isKeepOrgExt;
    const int target = extensionFormHeight(isKeepOrgExt);
    m_animation->stop();
    // The first call and a hidden view jump to the target height without animating.
    if (first || !isVisible()) {
        m_form->setFixedHeight(target);
        return;
    }
    // Starting from the form's present height rather than the old target lets a toggle in
    // mid-animation turn back from where the form is; for example, keep switched on from rest goes
    // from 180 down to 80 over 500 ms.
    m_animation->setStartValue(m_form->height());
    m_animation->setEndValue(target);
    m_animation->start();
}
