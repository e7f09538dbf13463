#pragma once
// The editors of a replaceString rule: the compact one of a flow card, which
// chooses between plain replacement and the repair of garbled circled
// numbers, and the sectioned one of the built-in presets (templates 6 and
// 16), which shows the mode its rule holds. The controls of the mode not
// shown keep their values.

#include "editors/editorlayout.h"
#include "editors/ruleeditview.h"

class BRZFormSection;
class BRZItemNameTextField;
class BRZSectionIgnoresCase;
class BRZSectionIncludesExtension;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QRadioButton;

// The controls of both modes, shared by both layouts and wired to one binding.
class ReplaceStringControls : public QObject {
    Q_OBJECT

public:
    ReplaceStringControls(RuleEditView *editor, EditorLayout layout,
        const std::function<void(const RuleBinding::Change &)> &update);
    void refresh(const RuleConfig &rule);
    QRadioButton *convertTypeButton(RuleConfig::FixedGarbledConvertType type) const;
    // The sections of the normal mode, in order.
    QList<QWidget *> normalSections() const;

    BRZFormSection *textSection;
    BRZItemNameTextField *searchText;
    BRZItemNameTextField *convertText;
    BRZFormSection *widthSection;
    QCheckBox *ignoresWidth;
    BRZSectionIgnoresCase *ignoresCase;
    BRZSectionIncludesExtension *includesExt;
    BRZFormSection *fixedGarbledSection;
    QButtonGroup *convertType;
};

class ReplaceStringRuleEditView : public RuleEditView {
    Q_OBJECT

public:
    explicit ReplaceStringRuleEditView(RuleBindingPtr binding, QWidget *parent = nullptr);
    void refresh(const RuleConfig &rule) override;
    ReplaceStringControls *controls() const { return m_controls; }
    QComboBox *modePicker() const { return m_mode; }

private:
    ReplaceStringControls *m_controls;
    QComboBox *m_mode;
};

class ReplaceStringRuleLegacyEditView : public RuleEditView {
    Q_OBJECT

public:
    explicit ReplaceStringRuleLegacyEditView(RuleBindingPtr binding, QWidget *parent = nullptr);
    void refresh(const RuleConfig &rule) override;
    ReplaceStringControls *controls() const { return m_controls; }

private:
    ReplaceStringControls *m_controls;
};
