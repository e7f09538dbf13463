#pragma once
// The character-type transform: width of alphanumerics and symbols, width of
// katakana, letter case, title case, hiragana against katakana. A thin layer
// over the conversions of chartables.h, choosing the target (whole name or
// base) and the tables from the rule.

#include "rules/ruleconfig.h"

#include <QStringList>

namespace transforms {

QStringList applyConvertCharType(const RuleConfig &rule, const QStringList &names);
// One name for caseSize with the extension excluded.
QString convertCaseSize(const RuleConfig &rule, const QString &name);
// One name for titleCase: always the base only, in the current locale.
QString convertTitleCase(const QString &name);

} // namespace transforms
