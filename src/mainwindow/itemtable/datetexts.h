#pragma once
// The three forms of a date cell, widest first, in the user's locale, from
// formatters made once (ICU) and reused for every cell. GUI thread only.

#include <QDateTime>
#include <QString>

#include <array>

namespace DateTexts {

// Long date with short time; numeric date with short time; numeric date.
std::array<QString, 3> dateForms(const QDateTime &date);

// A shooting date: long date with time to the second followed by "." and
// the milliseconds; numeric date with time to the minute, "." and the
// milliseconds; numeric date alone.
std::array<QString, 3> shootingForms(const QDateTime &date);

// Forgets the formatters (after a change of locale or time zone).
void reset();

} // namespace DateTexts
