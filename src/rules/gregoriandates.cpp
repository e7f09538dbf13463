/*
 * Builds ICU date formatters that use the current QLocale, the default time zone and the Gregorian
 * calendar, and formats QDateTime values with them. Both factories take their locale from
 * userLocale and then adopt a Gregorian calendar through makeGregorian, giving null if either ICU
 * step fails. The one-off formatDate overloads build a formatter on each call and return empty
 * text when none could be made.
 */
#include "rules/gregoriandates.h"

#include "rules/text.h"

#include <QLocale>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

namespace gregorian {

namespace {

// The locale's keyword picks the Gregorian names and eras; the adopted
// calendar makes sure of the arithmetic even where a keyword is ignored.
bool makeGregorian(icu::DateFormat &format, const icu::Locale &locale)
{
    // On failure the unique_ptr still owns the calendar and deletes it; on success adoptCalendar
    // takes ownership, hence release().
    UErrorCode status = U_ZERO_ERROR;
    auto calendar
        = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createDefault(), locale, status);
    if (U_FAILURE(status))
        return false;
    format.adoptCalendar(calendar.release());
    return true;
}

} // namespace

icu::Locale userLocale()
{
    // The QLocale name (language and region joined by "_") serves as the ICU locale id.
    icu::Locale locale(QLocale().name().toLatin1().constData());
    UErrorCode status = U_ZERO_ERROR;
    // The status of setting the keyword is not checked; the locale is returned as it stands.
    locale.setKeywordValue("calendar", "gregorian", status);
    return locale;
}

std::unique_ptr<icu::SimpleDateFormat> patternFormatter(const QString &pattern)
{
    const icu::Locale locale = userLocale();
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(text::toIcu(pattern), locale, status);
    if (U_FAILURE(status) || !makeGregorian(*format, locale))
        return nullptr;
    return format;
}

std::unique_ptr<icu::DateFormat> styleFormatter(
    icu::DateFormat::EStyle dateStyle, icu::DateFormat::EStyle timeStyle)
{
    const icu::Locale locale = userLocale();
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle, locale));
    if (!format || !makeGregorian(*format, locale))
        return nullptr;
    return format;
}

QString formatDate(const QDateTime &date, const icu::DateFormat &formatter)
{
    // An invalid QDateTime is turned away before ICU sees it.
    if (!date.isValid())
        return QString();
    icu::UnicodeString out;
    // UDate counts milliseconds since the epoch, so the value passes over unchanged; the
    // formatter's time zone, not the QDateTime's, decides the shown time.
    formatter.format(static_cast<UDate>(date.toMSecsSinceEpoch()), out);
    return text::fromIcu(out);
}

QString formatDate(const QDateTime &date, const QString &pattern)
{
    const std::unique_ptr<icu::SimpleDateFormat> format = patternFormatter(pattern);
    return format ? formatDate(date, *format) : QString();
}

QString formatDate(
    const QDateTime &date, icu::DateFormat::EStyle dateStyle, icu::DateFormat::EStyle timeStyle)
{
    const std::unique_ptr<icu::DateFormat> format = styleFormatter(dateStyle, timeStyle);
    return format ? formatDate(date, *format) : QString();
}

} // namespace gregorian
