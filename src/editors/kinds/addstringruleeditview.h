#pragma once
// The editors of an addString rule: the compact one of a flow card and the
// sectioned one of the built-in presets (templates 24, 25, 26: only 26
// offers the position and calls the text "inserted", 24 keeps the extension
// without showing its section). The text fields store what is typed, tabs
// and colons included: the name check reports those before a run.

#include "editors/editorlayout.h"
#include "editors/ruleeditview.h"

class BRZFormSection;
class BRZPickerPosition;
class BRZSectionKeepExtension;
class BRZStringTextField;
class QCheckBox;

// The controls both layouts share, wired to one binding.
class AddStringControls : public QObject {
    Q_OBJECT

public:
    AddStringControls(RuleEditView *editor, EditorLayout layout,
        const std::function<void(const RuleBinding::Change &)> &update);
    void refresh(const RuleConfig &rule);

    BRZPickerPosition *position;
    BRZFormSection *textSection;
    BRZStringTextField *addingText;
    BRZFormSection *separatorSection;
    QCheckBox *useSeparator;
    BRZStringTextField *prefix;
    BRZStringTextField *suffix;
    BRZSectionKeepExtension *keepExtension;
};

class AddStringRuleEditView : public RuleEditView {
    Q_OBJECT

public:
    explicit AddStringRuleEditView(RuleBindingPtr binding, QWidget *parent = nullptr);
    void refresh(const RuleConfig &rule) override;
    AddStringControls *controls() const { return m_controls; }

private:
    AddStringControls *m_controls;
};

class AddStringRuleLegacyEditView : public RuleEditView {
    Q_OBJECT

public:
    explicit AddStringRuleLegacyEditView(RuleBindingPtr binding, QWidget *parent = nullptr);
    void refresh(const RuleConfig &rule) override;
    AddStringControls *controls() const { return m_controls; }
    // The row title of the text field, as shown.
    QString addingTextTitle() const;

private:
    AddStringControls *m_controls;
};
