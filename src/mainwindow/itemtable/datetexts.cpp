/*
 * Turns dates into the texts of date cells with ICU formatters kept in one static set, built for
 * the current locale and system time zone. Each public call goes through formatters(), which
 * rebuilds the set and empties both caches when the locale name or zone id has changed, or when
 * reset() has cleared the first formatter. The texts then come from format() and are kept per
 * instant by cached(). The formatters and caches are shared without any guard, so calls must stay
 * on one thread.
 */
#include "mainwindow/itemtable/datetexts.h"

#include "rules/uitext.h"

#include <QHash>
#include <QLocale>
#include <QTimeZone>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace DateTexts {

namespace {

// Indexes into Formatters::formats; formCount is the array's size, not a form.
enum Form { longShort, numericShort, numericOnly, longMedium, millis, formCount };

struct Formatters {
    QByteArray localeName;
    QByteArray zoneId;
    std::array<std::unique_ptr<icu::DateFormat>, formCount> formats;
    // Finished texts by instant and form: a table repaints the same dates.
    QHash<qint64, std::array<QString, 3>> dateCache;
    QHash<qint64, std::array<QString, 3>> shootingCache;
};

Formatters &formatters()
{
    static Formatters f;
    const QByteArray locale = QLocale().name().toLatin1();
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    // formats[0] doubles as the built flag: reset() clears only it, which forces the rebuild below
    // on the next call.
    if (f.formats[0] && f.localeName == locale && f.zoneId == zone)
        return f;
    f.localeName = locale;
    f.zoneId = zone;
    f.dateCache.clear();
    f.shootingCache.clear();
    const icu::Locale icuLocale(QLocale().bcp47Name().toLatin1().constData());
    std::unique_ptr<icu::TimeZone> tz(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.constData())));
    auto make = [&](icu::DateFormat *format) {
        std::unique_ptr<icu::DateFormat> out(format);
        // Without a zone object, a format keeps ICU's default zone.
        if (out && tz)
            out->setTimeZone(*tz);
        return out;
    };
    f.formats[longShort] = make(icu::DateFormat::createDateTimeInstance(
        icu::DateFormat::kLong, icu::DateFormat::kShort, icuLocale));
    f.formats[numericShort] = make(icu::DateFormat::createDateTimeInstance(
        icu::DateFormat::kShort, icu::DateFormat::kShort, icuLocale));
    f.formats[numericOnly]
        = make(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, icuLocale));
    f.formats[longMedium] = make(icu::DateFormat::createDateTimeInstance(
        icu::DateFormat::kLong, icu::DateFormat::kMedium, icuLocale));
    UErrorCode status = U_ZERO_ERROR;
    // The pattern SSS gives the milliseconds as three digits, e.g. 789 for 12:34:56.789. If ICU
    // reports a failure the form stays empty, and format() then gives an empty text for it.
    f.formats[millis] = make(new icu::SimpleDateFormat(u"SSS", icuLocale, status));
    if (U_FAILURE(status))
        f.formats[millis].reset();
    return f;
}

QString format(Formatters &f, Form form, const QDateTime &date)
{
    icu::DateFormat *fmt = f.formats[form].get();
    if (!fmt || !date.isValid())
        return QString();
    icu::UnicodeString out;
    fmt->format(UDate(date.toMSecsSinceEpoch()), out);
    // ICU holds UTF-16 code units, the same units QChar holds, so the buffer is copied without
    // conversion.
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

template <typename Make>
const std::array<QString, 3> &cached(
    QHash<qint64, std::array<QString, 3>> &cache, const QDateTime &date, Make make)
{
    // Every invalid date shares one key, the lowest qint64, so it is formatted once.
    const qint64 key
        = date.isValid() ? date.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    auto it = cache.find(key);
    if (it == cache.end()) {
        // Bounded: a long list of distinct dates must not grow this forever.
        if (cache.size() > 20000)
            cache.clear();
        it = cache.insert(key, make());
    }
    return *it;
}

} // namespace

std::array<QString, 3> dateForms(const QDateTime &date)
{
    Formatters &f = formatters();
    return cached(f.dateCache, date, [&] {
        return std::array<QString, 3> { format(f, longShort, date), format(f, numericShort, date),
            format(f, numericOnly, date) };
    });
}

std::array<QString, 3> shootingForms(const QDateTime &date)
{
    Formatters &f = formatters();
    return cached(f.shootingCache, date, [&] {
        const QString ms = format(f, millis, date);
        // The pattern, looked up as a UI text, joins each date text and the milliseconds with a
        // dot; the numeric-only form carries no time and so no milliseconds.
        const QString pattern = UiText::tr("%@.%@");
        return std::array<QString, 3> { UiText::format(pattern, format(f, longMedium, date), ms),
            UiText::format(pattern, format(f, numericShort, date), ms),
            format(f, numericOnly, date) };
    });
}

void reset()
{
    formatters().formats[0].reset();
}

} // namespace DateTexts
