#pragma once
// What the first match of a regular expression catches in one text: the
// whole match and each capture group, for the capture preview of the rule
// editor. The same engine and syntax as the replacement transform (ICU).

#include <QStringList>

#include <optional>

namespace transforms {

// The texts of the first match of `pattern` in `target`: entry 0 the whole
// match, entry n capture group n (empty when the group took no part).
// Nothing when the pattern is empty or does not compile, when nothing
// matches, or when the match runs into the engine's time limit.
std::optional<QStringList> regexCaptureGroups(
    const QString &pattern, bool caseInsensitive, const QString &target);

} // namespace transforms
