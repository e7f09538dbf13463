/*
 * Declares the two deleteString editor widgets. Both derive from RuleEditView and override refresh
 * to show a RuleConfig. Each exposes its child controls through const accessors that return the
 * stored pointers. The compact view takes the range from a combo box and the count from a stepper
 * text field. The legacy view gives range and count their own form sections, chooses the range
 * with radio buttons, and holds two steppers, one for the edge count and one for the count.
 */
#pragma once
// The editors of a deleteString rule: the compact one of a flow card and the
// sectioned one of the built-in presets (templates 21 and 22: one count row;
// template 23: position, range and count).

#include "editors/ruleeditview.h"

class BRZFormSection;
class BRZPickerPosition;
class BRZSectionIncludesExtension;
class BRZStepper;
class BRZStepperTextField;
class QButtonGroup;
class QComboBox;
class QRadioButton;

class DeleteStringRuleEditView : public RuleEditView {
    Q_OBJECT

public:
    // Takes ownership of the binding that refresh reads from and that edits are written back to.
    explicit DeleteStringRuleEditView(RuleBindingPtr binding, QWidget *parent = nullptr);
    void refresh(const RuleConfig &rule) override;

    BRZPickerPosition *position() const { return m_position; }
    QComboBox *rangePicker() const { return m_range; }
    BRZStepperTextField *count() const { return m_count; }
    BRZSectionIncludesExtension *includesExtension() const { return m_includesExt; }

private:
    BRZPickerPosition *m_position;
    BRZFormSection *m_form;
    QComboBox *m_range;
    BRZStepperTextField *m_count;
    BRZSectionIncludesExtension *m_includesExt;
};

class DeleteStringRuleLegacyEditView : public RuleEditView {
    Q_OBJECT

public:
    explicit DeleteStringRuleLegacyEditView(RuleBindingPtr binding, QWidget *parent = nullptr);
    void refresh(const RuleConfig &rule) override;

    BRZPickerPosition *position() const { return m_position; }
    BRZFormSection *rangeSection() const { return m_rangeSection; }
    // Returns one of the radio buttons of m_range, chosen by the removeAll flag.
    QRadioButton *rangeButton(bool removeAll) const;
    BRZFormSection *countSection() const { return m_countSection; }
    BRZStepper *edgeCount() const { return m_edgeCount; }
    BRZStepper *count() const { return m_count; }
    BRZSectionIncludesExtension *includesExtension() const { return m_includesExt; }

private:
    BRZPickerPosition *m_position;
    BRZFormSection *m_rangeSection;
    // The widget that holds the range radios in its layout, kept apart from the button group in
    // m_range.
    QWidget *m_rangeRadios;
    QButtonGroup *m_range;
    BRZFormSection *m_countSection;
    BRZStepper *m_edgeCount;
    BRZStepper *m_count;
    BRZSectionIncludesExtension *m_includesExt;
};
