/*
 * Maps template numbers to sectioned editors, and folds the selected preset into an outcome by
 * checking, in order, for no preset, a flow, no rules, and then the template number.
 */
#include "editors/rulesettingoutcome.h"

// Ranges are checked in turn. For example, 16 shares replaceString with 6, 30 shares fromData with
// 12, and 0, 31 or a negative number gives nothing.
std::optional<LegacyEditorKind> legacyEditorKind(qint64 n)
{
    using K = LegacyEditorKind;
    if (n == 1)
        return K::regexExpressions;
    if (n >= 2 && n <= 5)
        return K::sequences;
    if (n == 6 || n == 16)
        return K::replaceString;
    if (n >= 7 && n <= 11)
        return K::convertCharType;
    if (n == 12 || n == 30)
        return K::fromData;
    if (n >= 13 && n <= 15)
        return K::fileExtension;
    if (n >= 17 && n <= 20)
        return K::metaData;
    if (n >= 21 && n <= 23)
        return K::deleteString;
    if (n >= 24 && n <= 26)
        return K::addString;
    if (n >= 27 && n <= 29)
        return K::parentFolderName;
    return std::nullopt;
}

RuleSettingOutcome ruleSettingOutcome(const std::optional<FlowPreset> &selected)
{
    using Kind = RuleSettingOutcome::Kind;
    RuleSettingOutcome outcome;
    if (!selected)
        return outcome;
    outcome.presetId = selected->id;
    if (selected->isFlow) {
        outcome.kind = Kind::flowEditor;
        return outcome;
    }
    if (selected->ruleConfigs.isEmpty()) {
        outcome.kind = Kind::nothing;
        return outcome;
    }
    // The editor follows the template number alone, not the rule's kind.
    const std::optional<qint64> number = selected->ruleConfigs.first().templateNumber();
    // A missing number, or one of 200 or more, gets no header. A number below 200 with no editor,
    // such as 31, shows the header over the placeholder.
    if (!number || *number >= 200) {
        outcome.kind = Kind::notImplemented;
        return outcome;
    }
    outcome.templateNumber = number;
    outcome.editor = legacyEditorKind(*number);
    outcome.kind = outcome.editor ? Kind::editor : Kind::notImplementedUnderHeader;
    return outcome;
}
