/*
 * Picks the transform for each rule by its kind and folds a list of rules over the names, so each
 * rule's output becomes the next rule's input. The items go to every rule unchanged, so they must
 * stay in the same order as the names.
 */
#include "rules/transforms/rulefold.h"

#include "rules/transforms/fromdatatransform.h"
#include "rules/transforms/transformschartype.h"
#include "rules/transforms/transformsinsertion.h"
#include "rules/transforms/transformspattern.h"

namespace rulefold {

QStringList applyRule(
    const RuleConfig &rule, const QStringList &names, const QList<TransformItemFacts> &items)
{
    switch (rule.kind) {
    case RuleKind::sequences:
        return transforms::applySequences(rule, names, items);
    case RuleKind::convertCharType:
        return transforms::applyConvertCharType(rule, names);
    case RuleKind::regexExpressions:
        return transforms::applyRegexExpressions(rule, names);
    case RuleKind::replaceString:
        return transforms::applyReplaceString(rule, names);
    case RuleKind::addString:
        return transforms::applyAddString(rule, names);
    case RuleKind::deleteString: {
        if (rule.deleteStringStartIndex < 0 || rule.deleteStringCharacterNumber < 0)
            return names;
        // Unlike the other kinds, deleteString is applied here one name at a time, so the output
        // has exactly one entry per input name.
        QStringList out;
        out.reserve(names.size());
        for (const QString &name : names)
            out.append(transforms::applyDeleteString(rule, name));
        return out;
    }
    case RuleKind::fileExtension:
        return transforms::applyFileExtension(rule, names);
    case RuleKind::fromData:
        return applyFromData(rule, names);
    case RuleKind::metaData:
        return transforms::applyMetaData(rule, names, items);
    case RuleKind::parentFolderName:
        return transforms::applyParentFolderName(rule, names, items);
    case RuleKind::renameFlow:
        return {};
    }
    // Reached only for a kind value outside the listed cases, such as one cast from a stray
    // integer; the names then pass through unchanged.
    return names;
}

std::optional<QStringList> foldRules(const QList<RuleConfig> &rules,
    const QStringList &previousNames, const QList<TransformItemFacts> &items,
    const std::function<bool()> &isCancelled)
{
    // The working list starts as the previous names, and each rule replaces it as a whole.
    QStringList names = previousNames;
    for (const RuleConfig &rule : rules) {
        if (isCancelled && isCancelled())
            return std::nullopt;
        names = applyRule(rule, names, items);
    }
    // Because of this check, a cancel that arrives during the last transform still discards that
    // transform's result.
    if (isCancelled && isCancelled())
        return std::nullopt;
    return names;
}

} // namespace rulefold
