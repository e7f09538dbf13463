#pragma once
// Dates as the user reads them: the current locale's language, digits and
// names, the current time zone, and always the Gregorian calendar, so a user
// whose locale prefers another calendar (Buddhist, Hijri, Persian) sees the
// same years as everybody else. Every date text the system makes goes
// through here.

#include <QDateTime>
#include <QString>

#include <memory>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

namespace gregorian {

// The current default QLocale as an ICU locale with the Gregorian calendar.
icu::Locale userLocale();

// A formatter for a Unicode date pattern (UTS #35) in the user's locale and
// the current default time zone; null when ICU refuses the pattern.
std::unique_ptr<icu::SimpleDateFormat> patternFormatter(const QString &pattern);
// A formatter of the locale's own date and time styles (kNone leaves that
// half out); null when ICU has none.
std::unique_ptr<icu::DateFormat> styleFormatter(
    icu::DateFormat::EStyle dateStyle, icu::DateFormat::EStyle timeStyle);

// One-off texts; an invalid date gives the empty text. For many dates, keep
// a formatter from above.
QString formatDate(const QDateTime &date, const QString &pattern);
QString formatDate(
    const QDateTime &date, icu::DateFormat::EStyle dateStyle, icu::DateFormat::EStyle timeStyle);
// The text of one date with a formatter made above.
QString formatDate(const QDateTime &date, const icu::DateFormat &formatter);

} // namespace gregorian
