#pragma once
// The editors of a parentFolderName rule: the compact one of a flow card and
// the sectioned one of the built-in presets (templates 27, 28, 29: only 29
// offers the position, 27 has no extension section).

#include "editors/editorlayout.h"
#include "editors/ruleeditview.h"

class BRZFormSection;
class BRZItemNameTextField;
class BRZPickerPosition;
class BRZSectionKeepExtension;
class QCheckBox;

// The controls both layouts share, wired to one binding.
class ParentFolderNameControls : public QObject {
    Q_OBJECT

public:
    ParentFolderNameControls(RuleEditView *editor, EditorLayout layout,
        const std::function<void(const RuleBinding::Change &)> &update);
    void refresh(const RuleConfig &rule);

    BRZPickerPosition *position;
    BRZFormSection *separatorSection;
    QCheckBox *useSeparator;
    BRZItemNameTextField *prefix;
    BRZItemNameTextField *suffix;
    BRZSectionKeepExtension *keepExtension;
};

class ParentFolderNameRuleEditView : public RuleEditView {
    Q_OBJECT

public:
    explicit ParentFolderNameRuleEditView(RuleBindingPtr binding, QWidget *parent = nullptr);
    void refresh(const RuleConfig &rule) override;
    ParentFolderNameControls *controls() const { return m_controls; }

private:
    ParentFolderNameControls *m_controls;
};

class ParentFolderNameRuleLegacyEditView : public RuleEditView {
    Q_OBJECT

public:
    explicit ParentFolderNameRuleLegacyEditView(RuleBindingPtr binding, QWidget *parent = nullptr);
    void refresh(const RuleConfig &rule) override;
    ParentFolderNameControls *controls() const { return m_controls; }

private:
    ParentFolderNameControls *m_controls;
};
