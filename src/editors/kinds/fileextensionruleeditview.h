#pragma once
// The editors of a fileExtension rule: the compact one of a flow card, which
// chooses between case conversion, adding or changing and removing the
// extension, and the sectioned one of the built-in presets (templates 13,
// 14, 15), which shows the mode its rule holds. The controls of the modes
// not shown keep their values.

#include "editors/ruleeditview.h"

class BRZFormSection;
class BRZNewExtensionTextField;
class BRZSectionNoOptions;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QRadioButton;

// The controls of the three modes, shared by both layouts and wired to one
// binding.
class FileExtensionControls : public QObject {
    Q_OBJECT

public:
    FileExtensionControls(
        RuleEditView *editor, const std::function<void(const RuleBinding::Change &)> &update);
    void refresh(const RuleConfig &rule);
    QRadioButton *directionButton(bool isReverse) const;

    BRZFormSection *convertCaseSection;
    QButtonGroup *direction;
    BRZFormSection *addAndChangeSection;
    BRZNewExtensionTextField *newExt;
    QCheckBox *addOrgExt;
    BRZSectionNoOptions *removeSection;
};

// The text of a mode's title: the symbol between the two keys stands as a
// character of its own in the text.
QString fileExtensionModeTitle(RuleConfig::FileExtensionRenameKind kind);

class FileExtensionRuleEditView : public RuleEditView {
    Q_OBJECT

public:
    // The mode entries carry the symbol name of their title under this role.
    static constexpr int symbolNameRole = Qt::UserRole + 1;

    explicit FileExtensionRuleEditView(RuleBindingPtr binding, QWidget *parent = nullptr);
    void refresh(const RuleConfig &rule) override;
    FileExtensionControls *controls() const { return m_controls; }
    QComboBox *modePicker() const { return m_mode; }

private:
    FileExtensionControls *m_controls;
    QComboBox *m_mode;
};

class FileExtensionRuleLegacyEditView : public RuleEditView {
    Q_OBJECT

public:
    explicit FileExtensionRuleLegacyEditView(RuleBindingPtr binding, QWidget *parent = nullptr);
    void refresh(const RuleConfig &rule) override;
    FileExtensionControls *controls() const { return m_controls; }

private:
    FileExtensionControls *m_controls;
};
