#pragma once
// The editors of a metaData rule (a date of each item put into its name):
// the compact one of a flow card and the sectioned one of the built-in
// presets (templates 17 to 20; only 20 offers the position). The date
// format is stored as typed; the sectioned editor links to its reference.

#include "editors/editorlayout.h"
#include "editors/ruleeditview.h"

class BRZPickerPosition;
class BRZSectionKeepExtension;
class BRZStringTextField;
class OpenDateFormatReferenceButton;
class PieceTextSections;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QRadioButton;

// The controls both layouts share, wired to one binding.
class MetaDataControls : public QObject {
    Q_OBJECT

public:
    MetaDataControls(RuleEditView *editor, EditorLayout layout,
        const std::function<void(const RuleBinding::Change &)> &update);
    void refresh(const RuleConfig &rule);

    BRZPickerPosition *position;
    BRZStringTextField *format;
    PieceTextSections *pieceTexts;
    BRZSectionKeepExtension *keepExtension;
};

class MetaDataRuleEditView : public RuleEditView {
    Q_OBJECT

public:
    explicit MetaDataRuleEditView(RuleBindingPtr binding, QWidget *parent = nullptr);
    void refresh(const RuleConfig &rule) override;

    QCheckBox *renewToggle() const { return m_renew; }
    QComboBox *dateTypePicker() const { return m_dateType; }
    MetaDataControls *controls() const { return m_controls; }

private:
    QCheckBox *m_renew;
    QComboBox *m_dateType;
    MetaDataControls *m_controls;
};

class MetaDataRuleLegacyEditView : public RuleEditView {
    Q_OBJECT

public:
    explicit MetaDataRuleLegacyEditView(RuleBindingPtr binding, QWidget *parent = nullptr);
    void refresh(const RuleConfig &rule) override;

    QRadioButton *dateTypeButton(RuleConfig::MetaDataDateType type) const;
    OpenDateFormatReferenceButton *referenceButton() const { return m_reference; }
    MetaDataControls *controls() const { return m_controls; }

private:
    QButtonGroup *m_dateType;
    OpenDateFormatReferenceButton *m_reference;
    MetaDataControls *m_controls;
};
