#pragma once
// The editors of a fromData rule. The compact one (flow cards) lets the user
// choose the kind of data and shows the matching data editor; the sectioned
// one (the built-in presets) shows the data editor its template names: 12
// the text, 30 the CSV table, any other template nothing. The extension
// options belong to the text kind alone.

#include "editors/ruleeditview.h"

class BRZForm;
class BRZSectionKeepExtension;
class FromDataCsvTable;
class FromDataTextEditor;
class QComboBox;
class QVariantAnimation;
class SettingsStore;

class FromDataRuleEditView : public RuleEditView {
    Q_OBJECT

public:
    // `store` holds the editors' shared view settings (standard when null).
    explicit FromDataRuleEditView(
        RuleBindingPtr binding, QWidget *parent = nullptr, SettingsStore *store = nullptr);
    void refresh(const RuleConfig &rule) override;

    QComboBox *kindPicker() const { return m_kind; }
    FromDataTextEditor *textEditor() const { return m_text; }
    FromDataCsvTable *csvTable() const { return m_csv; }
    BRZSectionKeepExtension *keepExtension() const { return m_keepExtension; }

private:
    QComboBox *m_kind;
    FromDataTextEditor *m_text;
    FromDataCsvTable *m_csv;
    QWidget *m_textPage;
    BRZSectionKeepExtension *m_keepExtension;
};

class FromDataRuleLegacyEditView : public RuleEditView {
    Q_OBJECT

public:
    explicit FromDataRuleLegacyEditView(
        RuleBindingPtr binding, QWidget *parent = nullptr, SettingsStore *store = nullptr);
    void refresh(const RuleConfig &rule) override;

    // Null where the template shows no such editor.
    FromDataTextEditor *textEditor() const { return m_text; }
    FromDataCsvTable *csvTable() const { return m_csv; }
    BRZSectionKeepExtension *keepExtension() const { return m_keepExtension; }
    BRZForm *extensionForm() const { return m_form; }

    // The height of the extension form while keep is on or off.
    static int extensionFormHeight(bool isKeepOrgExt) { return isKeepOrgExt ? 80 : 180; }

private:
    void resizeExtensionForm(bool isKeepOrgExt);

    FromDataTextEditor *m_text = nullptr;
    FromDataCsvTable *m_csv = nullptr;
    BRZSectionKeepExtension *m_keepExtension = nullptr;
    BRZForm *m_form = nullptr;
    QVariantAnimation *m_animation = nullptr;
    std::optional<bool> m_shownKeep;
};
