/*
 * Compiles the pattern with ICU, runs one bounded search over the target and copies out the text
 * of the whole match and of each capture group. Any failure on the way gives nothing rather than a
 * partial list: an empty pattern, a compile error, a failed matcher set-up, no match, or a search
 * stopped by a limit.
 */
#include "rules/transforms/regexcapture.h"

#include "rules/text.h"

#include <memory>

#include <unicode/regex.h>

namespace transforms {

namespace {

// The same bounds as the replacement: the preview is matched on the GUI
// thread while the user types, and a runaway pattern must not hang it.
constexpr int32_t kTimeLimit = 100;
// The cap on the matcher's backtracking stack, in bytes (8 MiB).
constexpr int32_t kStackLimit = 8 * 1024 * 1024;

} // namespace

std::optional<QStringList> regexCaptureGroups(
    const QString &pattern, bool caseInsensitive, const QString &target)
{
    if (pattern.isEmpty())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    const std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
        text::toIcu(pattern), caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0, parseError, status));
    if (U_FAILURE(status) || !compiled)
        return std::nullopt;
    const icu::UnicodeString subject = text::toIcu(target);
    const std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(subject, status));
    if (U_FAILURE(status) || !matcher)
        return std::nullopt;
    matcher->setTimeLimit(kTimeLimit, status);
    matcher->setStackLimit(kStackLimit, status);
    if (U_FAILURE(status))
        return std::nullopt;
    // A search that runs past the time or stack limit fails through status, so status is checked
    // as well as the found flag.
    if (!matcher->find(status) || U_FAILURE(status))
        return std::nullopt;

    QStringList groups;
    const int32_t count = matcher->groupCount();
    groups.reserve(count + 1);
    for (int32_t g = 0; g <= count; ++g) {
        const int32_t start = matcher->start(g, status);
        const int32_t end = matcher->end(g, status);
        if (U_FAILURE(status))
            return std::nullopt;
        // A start of -1 marks a group that took no part in the match, and it becomes a null
        // string.
        groups.append(start < 0 ? QString() : target.mid(start, end - start));
    }
    return groups;
}

} // namespace transforms
