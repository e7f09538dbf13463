#include "editors/ruleeditors.h"

#include "app/appservices.h"
#include "editors/convertchartyperuleeditview.h"
#include "editors/deletestringruleeditview.h"
#include "editors/fromdataruleeditview.h"
#include "editors/metadataruleeditview.h"
#include "editors/parentfoldernameruleeditview.h"
#include "editors/sequencesruleeditview.h"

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
    case LegacyEditorKind::fromData:
        return new FromDataRuleLegacyEditView(std::move(binding), parent);
    case LegacyEditorKind::regexExpressions:
    case LegacyEditorKind::replaceString:
    case LegacyEditorKind::fileExtension:
    case LegacyEditorKind::addString:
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
    case RuleKind::sequences:
        return new SequencesRuleEditView(std::move(binding), parent);
    case RuleKind::metaData:
        return new MetaDataRuleEditView(std::move(binding), parent);
    case RuleKind::convertCharType:
        return new ConvertCharTypeRuleEditView(std::move(binding), parent);
    case RuleKind::fromData:
        return new FromDataRuleEditView(std::move(binding), parent);
    case RuleKind::regexExpressions:
    case RuleKind::replaceString:
    case RuleKind::addString:
    case RuleKind::fileExtension:
    case RuleKind::renameFlow:
        break;
    }
    return nullptr;
}
