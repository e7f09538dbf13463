#pragma once
// The editors of a sequences rule: the compact one of a flow card and the
// sectioned one of the built-in presets (templates 2 to 5; only 5 offers the
// position, the others keep the place their template set).

#include "editors/editorlayout.h"
#include "editors/ruleeditview.h"

class BRZFormSection;
class BRZPickerPosition;
class BRZSectionKeepExtension;
class BRZStepperTextField;
class PieceTextSections;
class QCheckBox;

// The controls both layouts share, wired to one binding.
class SequencesControls : public QObject {
    Q_OBJECT

public:
    SequencesControls(RuleEditView *editor, EditorLayout layout,
        const std::function<void(const RuleBinding::Change &)> &update);
    void refresh(const RuleConfig &rule);

    BRZPickerPosition *position;
    BRZFormSection *numbersSection;
    BRZStepperTextField *startNumber;
    BRZStepperTextField *increment;
    BRZStepperTextField *padding;
    BRZFormSection *perFolderSection;
    QCheckBox *startedPerFolder;
    PieceTextSections *pieceTexts;
    BRZSectionKeepExtension *keepExtension;
};

class SequencesRuleEditView : public RuleEditView {
    Q_OBJECT

public:
    explicit SequencesRuleEditView(RuleBindingPtr binding, QWidget *parent = nullptr);
    void refresh(const RuleConfig &rule) override;

    QCheckBox *renewToggle() const { return m_renew; }
    SequencesControls *controls() const { return m_controls; }

private:
    QCheckBox *m_renew;
    SequencesControls *m_controls;
};

class SequencesRuleLegacyEditView : public RuleEditView {
    Q_OBJECT

public:
    explicit SequencesRuleLegacyEditView(RuleBindingPtr binding, QWidget *parent = nullptr);
    void refresh(const RuleConfig &rule) override;

    SequencesControls *controls() const { return m_controls; }

private:
    SequencesControls *m_controls;
};
