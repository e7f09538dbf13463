#pragma once
// The transforms that put a piece into every name: a running number, a fixed
// text, the parent folder's name and a formatted date. Each takes a rule and
// the current names (and, where it needs them, the facts of the items in the
// same order) and gives one new name per name. Pure; they never fail.

#include "rules/ruleconfig.h"
#include "rules/transforms/transformitemfacts.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

#include <unicode/timezone.h>

namespace transforms {

// Walks names and items together and stops at the end of the shorter list.
QStringList applySequences(
    const RuleConfig &rule, const QStringList &names, const QList<TransformItemFacts> &items);
QStringList applyAddString(const RuleConfig &rule, const QStringList &names);
// Names without an item are dropped, as for sequences.
QStringList applyParentFolderName(
    const RuleConfig &rule, const QStringList &names, const QList<TransformItemFacts> &items);
QStringList applyMetaData(
    const RuleConfig &rule, const QStringList &names, const QList<TransformItemFacts> &items);

// The number text of a sequence: printf "%0<padding>lld" (so a negative
// padding left-aligns). Padding from stored data is clamped to ±255.
QString sequenceNumberText(qint64 number, qint64 padding);

// A date format cut at every double quote: even parts are Unicode date
// patterns formatted on their own in the current locale and time zone, odd
// parts literal text. Built once, used for many dates.
class DateTextFormat {
public:
    explicit DateTextFormat(const QString &format);
    ~DateTextFormat();
    DateTextFormat(const DateTextFormat &) = delete;
    DateTextFormat &operator=(const DateTextFormat &) = delete;

    // The empty text for an absent date.
    QString text(const std::optional<QDateTime> &date) const;

private:
    struct Part;
    std::vector<std::unique_ptr<Part>> m_parts;
    std::unique_ptr<icu::TimeZone> m_zone;
};

QString dateText(const std::optional<QDateTime> &date, const QString &format);

} // namespace transforms
