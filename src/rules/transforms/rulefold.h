#pragma once
// The fold of a preset's rules over the item names: each rule, in order,
// replaces the working list with the output of its kind's transform.

#include "rules/ruleconfig.h"
#include "rules/transforms/transformitemfacts.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

namespace rulefold {

// The transform of the rule's kind over the names (items in the same order,
// read by sequences, metaData and parentFolderName). A renameFlow rule
// empties the list. A deleteString rule with a negative start index or count
// changes nothing: emptying the list would leave names of an earlier preset
// in the items.
QStringList applyRule(
    const RuleConfig &rule, const QStringList &names, const QList<TransformItemFacts> &items);

// Every rule in order, isEnabled notwithstanding. `isCancelled` is asked
// before each rule and after the last; a cancelled fold gives nothing.
std::optional<QStringList> foldRules(const QList<RuleConfig> &rules,
    const QStringList &previousNames, const QList<TransformItemFacts> &items,
    const std::function<bool()> &isCancelled = {});

} // namespace rulefold
