#pragma once
// The transforms that edit the text of each name without the items: regular
// expression replacement, plain replacement (or the repair of garbled
// circled numbers), deletion of a run of characters and the extension
// changes. Pure; they never fail.

#include "rules/ruleconfig.h"

#include <QStringList>

#include <memory>

namespace transforms {

// What a regular-expression rule could not try: names on which the engine
// ran into its time limit, and names left untried once the rule's time
// budget was spent. Both keep their names.
struct RegexRunReport {
    qsizetype timedOut = 0;
    qsizetype notTried = 0;
};

// The time one regular-expression rule may take over the whole list, so a
// runaway pattern over a long list still ends in seconds.
inline constexpr qint64 kRegexRuleBudgetMs = 3000;

// An invalid or empty pattern leaves every name unchanged; so does a name on
// which the engine hits its time limit. Once the budget is spent, the
// remaining names stay unchanged and one console line says how many.
QStringList applyRegexExpressions(const RuleConfig &rule, const QStringList &names,
    RegexRunReport *report = nullptr, qint64 budgetMs = kRegexRuleBudgetMs);
QStringList applyReplaceString(const RuleConfig &rule, const QStringList &names);
// fixedGarbled on one name: the base repaired, the extension untouched.
QString fixGarbledToCircledNumbers(const RuleConfig &rule, const QString &name);
// One name. A negative start index or count changes nothing (the fold relies
// on it as well); a start index of 0 empties the target.
QString applyDeleteString(const RuleConfig &rule, const QString &name);
QStringList applyFileExtension(const RuleConfig &rule, const QStringList &names);

// Regular-expression replacement compiled once and applied to many texts.
// The template follows the platform's rules: "$" and digits name a capture
// group (as many digits as it takes to write the group count, further digits
// being literal; a group that does not exist or took no part gives nothing),
// "\" takes the next character literally (a lone one at the end is dropped),
// and any other "$" is literal.
class RegexReplacer {
public:
    RegexReplacer(const QString &pattern, const QString &replacementTemplate, bool ignoresCase);
    ~RegexReplacer();
    RegexReplacer(const RegexReplacer &) = delete;
    RegexReplacer &operator=(const RegexReplacer &) = delete;

    bool isValid() const;
    // The text unchanged when the pattern is not valid or the match fails;
    // `timedOut` tells whether it failed on the engine's time limit.
    QString replace(const QString &text, bool *timedOut = nullptr) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Plain search and replace by canonical equivalence, optionally ignoring case
// (full case folding) and width (the <wide> and <narrow> forms), on whole
// user-perceived characters.
class TextReplacer {
public:
    TextReplacer(
        const QString &search, const QString &replacement, bool ignoresCase, bool ignoresWidth);
    QString replace(const QString &text) const;

private:
    QString key(const QString &s) const;

    QString m_searchKey;
    QString m_replacement;
    bool m_ignoresCase;
    bool m_ignoresWidth;
};

} // namespace transforms
