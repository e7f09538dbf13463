/*
 * Two factories turn an editor kind and a binding into a new editor widget whose parent is
 * `parent`, so Qt's parent ownership deletes it. The binding is moved into the editor, which then
 * reads and writes its rule only through it. createLegacyEditView serves the sectioned editors
 * chosen by template number, and createCompactEditView serves the compact editors chosen by rule
 * kind. A kind that gets no editor here yields nullptr for the caller to handle.
 */
#include "editors/ruleeditors.h"

#include "engine/appservices.h"
#include "editors/kinds/addstringruleeditview.h"
#include "editors/kinds/convertchartyperuleeditview.h"
#include "editors/kinds/deletestringruleeditview.h"
#include "editors/kinds/fileextensionruleeditview.h"
#include "editors/fromdata/fromdataruleeditview.h"
#include "editors/kinds/metadataruleeditview.h"
#include "editors/kinds/parentfoldernameruleeditview.h"
#include "editors/kinds/regexexpressionsruleeditview.h"
#include "editors/kinds/replacestringruleeditview.h"
#include "editors/kinds/sequencesruleeditview.h"

// Every listed LegacyEditorKind has its own editor class, and each is built from the moved binding
// and the parent alone, except the regex one.
RuleEditView *createLegacyEditView(
    LegacyEditorKind kind, RuleBindingPtr binding, const AppServices &services, QWidget *parent)
{
    Q_UNUSED(services);
    switch (kind) {
    case LegacyEditorKind::deleteString:
        return new DeleteStringRuleLegacyEditView(std::move(binding), parent);
    case LegacyEditorKind::parentFolderName:
        return new ParentFolderNameRuleLegacyEditView(std::move(binding), parent);
    case LegacyEditorKind::sequences:
        return new SequencesRuleLegacyEditView(std::move(binding), parent);
    case LegacyEditorKind::metaData:
        return new MetaDataRuleLegacyEditView(std::move(binding), parent);
    case LegacyEditorKind::convertCharType:
        return new ConvertCharTypeRuleLegacyEditView(std::move(binding), parent);
    case LegacyEditorKind::addString:
        return new AddStringRuleLegacyEditView(std::move(binding), parent);
    case LegacyEditorKind::replaceString:
        return new ReplaceStringRuleLegacyEditView(std::move(binding), parent);
    case LegacyEditorKind::fileExtension:
        return new FileExtensionRuleLegacyEditView(std::move(binding), parent);
    // Only the regex editor takes something from `services`: the item list, besides the binding.
    case LegacyEditorKind::regexExpressions:
        return new RegexExpressionsRuleLegacyEditView(
            std::move(binding), services.itemList, parent);
    case LegacyEditorKind::fromData:
        return new FromDataRuleLegacyEditView(std::move(binding), parent);
        break;
    }
    // Reached only for a value outside the enum's listed cases.
    return nullptr;
}

// Same contract as createLegacyEditView, keyed by RuleKind: the caller gets a widget it can place,
// or nullptr.
RuleEditView *createCompactEditView(
    RuleKind kind, RuleBindingPtr binding, const AppServices &services, QWidget *parent)
{
    Q_UNUSED(services);
    switch (kind) {
    case RuleKind::deleteString:
        return new DeleteStringRuleEditView(std::move(binding), parent);
    case RuleKind::parentFolderName:
        return new ParentFolderNameRuleEditView(std::move(binding), parent);
    case RuleKind::sequences:
        return new SequencesRuleEditView(std::move(binding), parent);
    case RuleKind::metaData:
        return new MetaDataRuleEditView(std::move(binding), parent);
    case RuleKind::convertCharType:
        return new ConvertCharTypeRuleEditView(std::move(binding), parent);
    case RuleKind::addString:
        return new AddStringRuleEditView(std::move(binding), parent);
    case RuleKind::replaceString:
        return new ReplaceStringRuleEditView(std::move(binding), parent);
    case RuleKind::fileExtension:
        return new FileExtensionRuleEditView(std::move(binding), parent);
    case RuleKind::regexExpressions:
        return new RegexExpressionsRuleEditView(std::move(binding), parent);
    case RuleKind::fromData:
        return new FromDataRuleEditView(std::move(binding), parent);
    // renameFlow gets no compact editor here. It falls through to nullptr like an unknown kind.
    case RuleKind::renameFlow:
        break;
    }
    return nullptr;
}
