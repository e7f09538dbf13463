#pragma once
// The editors of a convertCharType rule: the compact one of a flow card,
// where the kind of conversion is picked, and the sectioned one of the
// built-in presets (templates 7 to 11), whose kind is the preset's. What
// each shows follows the rule's kind; hidden controls keep their values,
// so a direction set for one kind reads as the matching direction of the
// next.

#include "editors/ruleeditview.h"

class BRZFormSection;
class BRZSectionIncludesExtension;
class BRZSectionNoOptions;
class EachSymbolSelector;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QRadioButton;

// The direction options of a kind (false, then true); none for title case.
QStringList convertDirectionLabels(RuleConfig::CharConvertKind kind);
// A kind's option label, its two texts around the arrows symbol.
QString convertKindLabel(RuleConfig::CharConvertKind kind);

// The controls both layouts share, wired to one binding.
class ConvertCharTypeControls : public QObject {
    Q_OBJECT

public:
    ConvertCharTypeControls(
        RuleEditView *editor, const std::function<void(const RuleBinding::Change &)> &update);
    void refresh(const RuleConfig &rule);

    QCheckBox *alphabets;
    QCheckBox *digits;
    QCheckBox *symbols;
    EachSymbolSelector *selector;
    QCheckBox *halfKatakana;
    BRZSectionIncludesExtension *includesExtension;
    BRZSectionNoOptions *noOptions;
};

class ConvertCharTypeRuleEditView : public RuleEditView {
    Q_OBJECT

public:
    explicit ConvertCharTypeRuleEditView(RuleBindingPtr binding, QWidget *parent = nullptr);
    void refresh(const RuleConfig &rule) override;

    QComboBox *kindPicker() const { return m_kind; }
    QComboBox *directionPicker() const { return m_direction; }
    BRZFormSection *form() const { return m_form; }
    ConvertCharTypeControls *controls() const { return m_controls; }

private:
    QComboBox *m_kind;
    BRZFormSection *m_form;
    QComboBox *m_direction;
    ConvertCharTypeControls *m_controls;
};

class ConvertCharTypeRuleLegacyEditView : public RuleEditView {
    Q_OBJECT

public:
    explicit ConvertCharTypeRuleLegacyEditView(RuleBindingPtr binding, QWidget *parent = nullptr);
    void refresh(const RuleConfig &rule) override;

    QRadioButton *directionButton(bool isReverse) const;
    BRZFormSection *charKindsSection() const { return m_charKinds; }
    ConvertCharTypeControls *controls() const { return m_controls; }

private:
    BRZFormSection *m_directionSection;
    QButtonGroup *m_direction;
    BRZFormSection *m_halfKatakanaSection;
    BRZFormSection *m_charKinds;
    ConvertCharTypeControls *m_controls;
};
