/*
 * Turns colours, dates, sort orders and UUIDs into single texts and back; lists and dictionaries
 * go through the JSON templates in the header. Colours travel as a Base64 QDataStream archive
 * pinned to one stream version. Dates go through one process-wide ICU formatter on a GMT Gregorian
 * calendar, guarded by its mutex, which both directions lock for the whole call. Each reader
 * checks its input strictly and falls back (gray, the current moment or no value) instead of
 * failing.
 */
#include "rules/settings/textcodings.h"

#include "rules/text.h"

#include <QDataStream>
#include <QIODevice>
#include <QMutex>
#include <QMutexLocker>

#include <memory>

#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace textcoding {

namespace {

// Writer and reader must use the same stream version, or colours saved under one Qt release could
// fail to read under another.
constexpr QDataStream::Version kColorStreamVersion = QDataStream::Qt_6_0;

// One ISO 8601 formatter for the process, made on first use; ICU formatters
// are not safe for concurrent use, hence the lock.
struct IsoFormatter {
    QMutex mutex;
    std::unique_ptr<icu::SimpleDateFormat> format;

    // On any ICU failure `format` stays null, and the date functions then give their fallbacks.
    IsoFormatter()
    {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale posix("en_US_POSIX");
        auto f = std::make_unique<icu::SimpleDateFormat>(
            icu::UnicodeString(u"yyyy-MM-dd'T'HH:mm:ssXXX"), posix, status);
        if (U_FAILURE(status))
            return;
        // The calendar takes ownership of its zone, and getGMT() hands out a shared zone, so a
        // clone is passed.
        auto *calendar
            = new icu::GregorianCalendar(icu::TimeZone::getGMT()->clone(), posix, status);
        if (U_FAILURE(status)) {
            delete calendar;
            return;
        }
        f->adoptCalendar(calendar);
        // Non-lenient parsing rejects out-of-range fields such as month 13 instead of rolling them
        // over.
        f->setLenient(false);
        format = std::move(f);
    }
};

IsoFormatter &isoFormatter()
{
    // A function-local static is built once, on first call, even when threads race.
    static IsoFormatter formatter;
    return formatter;
}

} // namespace

QColor systemGray()
{
    return QColor(0x8E, 0x8E, 0x93);
}

QString colorToText(const QColor &color)
{
    if (!color.isValid())
        return QString();
    // An invalid colour returned earlier as the empty text, which colorFromText reads as gray.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kColorStreamVersion);
    out << color;
    return QString::fromLatin1(bytes.toBase64());
}

QColor colorFromText(const QString &text)
{
    // Non-ASCII text can never be Base64, and toLatin1() would otherwise turn such characters into
    // other bytes.
    if (!text::isAscii(text))
        return systemGray();
    auto decoded
        = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return systemGray();
    QDataStream in(decoded.decoded);
    in.setVersion(kColorStreamVersion);
    QColor color;
    in >> color;
    // The archive must read cleanly, use every byte and give a valid colour; trailing bytes or a
    // truncated archive give gray.
    if (in.status() != QDataStream::Ok || !in.atEnd() || !color.isValid())
        return systemGray();
    return color;
}

QString dateToText(const QDateTime &date)
{
    IsoFormatter &iso = isoFormatter();
    QMutexLocker lock(&iso.mutex);
    if (!iso.format || !date.isValid())
        return QString();
    icu::UnicodeString out;
    const qint64 ms = date.toMSecsSinceEpoch();
    // Rounds down to whole seconds, also before 1970: -1500 ms gives -((1500 + 999) / 1000) = -2,
    // so -2000 ms; 1500 ms gives 1000 ms.
    const qint64 wholeSeconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    iso.format->format(UDate(wholeSeconds * 1000), out);
    return text::fromIcu(out);
}

QDateTime dateFromText(const QString &input)
{
    IsoFormatter &iso = isoFormatter();
    QMutexLocker lock(&iso.mutex);
    if (iso.format) {
        const icu::UnicodeString subject = text::toIcu(input);
        icu::ParsePosition position(0);
        const UDate date = iso.format->parse(subject, position);
        // The whole text must be consumed, so a valid date followed by extra characters still
        // falls back to now.
        if (position.getErrorIndex() < 0 && position.getIndex() == subject.length()
            && !input.isEmpty())
            return QDateTime::fromMSecsSinceEpoch(qint64(date), Qt::UTC);
    }
    return QDateTime::currentDateTimeUtc();
}

QString sortOrderToText(Qt::SortOrder order)
{
    return order == Qt::DescendingOrder ? QStringLiteral("reverse") : QStringLiteral("forward");
}

std::optional<Qt::SortOrder> sortOrderFromText(const QString &text)
{
    // Case-sensitive: "Forward" or "" give no value.
    if (text == u"forward")
        return Qt::AscendingOrder;
    if (text == u"reverse")
        return Qt::DescendingOrder;
    return std::nullopt;
}

QString uuidToText(const QUuid &uuid)
{
    return jsoncoding::uuidText(uuid);
}

std::optional<QUuid> uuidFromText(const QString &text)
{
    return jsoncoding::uuidFromText(text);
}

} // namespace textcoding
