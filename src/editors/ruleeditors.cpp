#include "editors/ruleeditors.h"

#include "app/appservices.h"
#include "editors/addstringruleeditview.h"
#include "editors/deletestringruleeditview.h"
#include "editors/fileextensionruleeditview.h"
#include "editors/parentfoldernameruleeditview.h"
#include "editors/regexexpressionsruleeditview.h"
#include "editors/replacestringruleeditview.h"

RuleEditView *createLegacyEditView(
    LegacyEditorKind kind, RuleBindingPtr binding, const AppServices &services, QWidget *parent)
{
    Q_UNUSED(services);
    switch (kind) {
    case LegacyEditorKind::deleteString:
        return new DeleteStringRuleLegacyEditView(std::move(binding), parent);
    case LegacyEditorKind::parentFolderName:
        return new ParentFolderNameRuleLegacyEditView(std::move(binding), parent);
    case LegacyEditorKind::addString:
        return new AddStringRuleLegacyEditView(std::move(binding), parent);
    case LegacyEditorKind::replaceString:
        return new ReplaceStringRuleLegacyEditView(std::move(binding), parent);
    case LegacyEditorKind::fileExtension:
        return new FileExtensionRuleLegacyEditView(std::move(binding), parent);
    case LegacyEditorKind::regexExpressions:
        return new RegexExpressionsRuleLegacyEditView(
            std::move(binding), services.itemList, parent);
    case LegacyEditorKind::sequences:
    case LegacyEditorKind::convertCharType:
    case LegacyEditorKind::fromData:
    case LegacyEditorKind::metaData:
        break;
    }
    return nullptr;
}

RuleEditView *createCompactEditView(
    RuleKind kind, RuleBindingPtr binding, const AppServices &services, QWidget *parent)
{
    Q_UNUSED(services);
    switch (kind) {
    case RuleKind::deleteString:
        return new DeleteStringRuleEditView(std::move(binding), parent);
    case RuleKind::parentFolderName:
        return new ParentFolderNameRuleEditView(std::move(binding), parent);
    case RuleKind::addString:
        return new AddStringRuleEditView(std::move(binding), parent);
    case RuleKind::replaceString:
        return new ReplaceStringRuleEditView(std::move(binding), parent);
    case RuleKind::fileExtension:
        return new FileExtensionRuleEditView(std::move(binding), parent);
    case RuleKind::regexExpressions:
        return new RegexExpressionsRuleEditView(std::move(binding), parent);
    case RuleKind::sequences:
    case RuleKind::convertCharType:
    case RuleKind::fromData:
    case RuleKind::metaData:
    case RuleKind::renameFlow:
        break;
    }
    return nullptr;
}
