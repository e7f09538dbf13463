/*
 * Implements the shared helpers. Language choice reduces the locale to a two-letter code, with no
 * language counting as English. The file questions read metadata without following the final
 * symbolic link. Date parsing goes through dateFormatFor, which keeps one ICU formatter per thread
 * and rebuilds it only when the pattern or the system zone changes. Dropped data is read at once
 * into a future that is already finished.
 */
#include "rules/sharedhelpers.h"

#include "rules/jqitemprovidererror.h"
#include "rules/text.h"

#include <QFile>
#include <QLocale>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPromise>
#include <QTimeZone>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace {

// Any Chinese locale, whatever its script or territory, gives "zh".
QString languageCode(const QLocale &locale)
{
    const QLocale::Language language = locale.language();
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return QStringLiteral("en");
    return QLocale::languageToCode(language);
}

} // namespace

QString localizedText(
    const QLocale &locale, const QString &ja, const QString &en, const std::optional<QString> &zh)
{
    const QString code = languageCode(locale);
    if (code == u"ja")
        return ja;
    // A Chinese user with no Chinese text gets the English one.
    if (code == u"zh" && zh)
        return *zh;
    return en;
}

QString localizedText(const QString &ja, const QString &en, const std::optional<QString> &zh)
{
    return localizedText(QLocale(), ja, en, zh);
}

bool isJapaneseLanguage(const QLocale &locale)
{
    return languageCode(locale) == u"ja";
}

bool isJapaneseLanguage()
{
    return isJapaneseLanguage(QLocale());
}

QStringList matchedStrings(const QString &input, const icu::RegexPattern &pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString subject = text::toIcu(input);
    // The matcher is owned by the caller, hence the unique_ptr.
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(subject, status));
    if (U_FAILURE(status) || !matcher)
        return {};
    matcher->setTimeLimit(1000, status); // steps of the engine's ticks; stops runaway patterns
    // A time-out is reported through status, so it also gives the empty list.
    if (!matcher->find(status) || U_FAILURE(status))
        return {};
    QStringList out;
    // Always three entries; a pattern with fewer than two groups makes group() fail, and the whole
    // answer is then empty.
    for (int32_t group = 0; group <= 2; ++group) {
        const icu::UnicodeString part = matcher->group(group, status);
        if (U_FAILURE(status))
            return {};
        out.append(text::fromIcu(part));
    }
    return out;
}

bool isFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    struct stat st;
    // lstat reports a link to a directory as a link, so it is no folder.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode);
}

bool isVolume(const QByteArray &nativePath, const struct statx &read)
{
    // Nothing lies above the root of this process's tree, mounted or not.
    if (!nativePath.isEmpty() && nativePath.count('/') == nativePath.size())
        return true;
    // The mount-root bit is trusted only when the kernel says it filled it in.
    if (read.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        return (read.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    // Older kernels: a folder on another device than its parent.
    if (!(read.stx_mask & STATX_TYPE) || !S_ISDIR(read.stx_mode))
        return false;
    struct stat parent;
    // A parent that cannot be read means no volume.
    if (::stat(QByteArray(nativePath + "/..").constData(), &parent) != 0)
        return false;
    // statx splits the device into major and minor, so it is rejoined to compare with st_dev;
    // /mnt/usb on another device than /mnt counts as a volume.
    return makedev(read.stx_dev_major, read.stx_dev_minor) != parent.st_dev;
}

bool isVolume(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(path);
    struct statx read;
    // STATX_TYPE is asked for because the fallback in the other overload checks the entry is a
    // directory.
    if (::statx(AT_FDCWD, native.constData(), AT_SYMLINK_NOFOLLOW, STATX_TYPE, &read) != 0)
        return false;
    return isVolume(native, read);
}

std::optional<QStringList> filenameExtensions(const QString &mimeTypeName)
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeTypeName);
    if (!type.isValid())
        return std::nullopt;
    const QStringList suffixes = type.suffixes();
    if (suffixes.isEmpty())
        return std::nullopt;
    return suffixes;
}

namespace {

// Making a formatter costs far more than parsing with it, and the EXIF reader
// parses one date per file: each thread keeps the last one it made, for the
// same pattern and zone. Threads share nothing.
struct CachedDateFormat {
    QString pattern;
    QByteArray zoneId;
    std::unique_ptr<icu::SimpleDateFormat> format;
};

icu::SimpleDateFormat *dateFormatFor(const QString &pattern)
{
    thread_local CachedDateFormat cache;
    const QByteArray zoneId = QTimeZone::systemTimeZoneId();
    if (cache.format && cache.pattern == pattern && cache.zoneId == zoneId)
        return cache.format.get();

    // Dropped before rebuilding, so a failed build leaves the cache empty and the next call tries
    // again.
    cache.format.reset();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale posix("en_US_POSIX");
    auto format = std::make_unique<icu::SimpleDateFormat>(text::toIcu(pattern), posix, status);
    if (U_FAILURE(status))
        return nullptr;

    // Follow Qt's idea of the local zone, so the parsed instant agrees with
    // QDateTime's local time.
    std::unique_ptr<icu::TimeZone> zone(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId.constData())));
    icu::UnicodeString resolvedId;
    // ICU answers an unknown identifier with its "Etc/Unknown" zone, not null, so both cases fall
    // back to ICU's default zone.
    if (!zone || zone->getID(resolvedId) == icu::UnicodeString(u"Etc/Unknown"))
        zone.reset(icu::TimeZone::createDefault());
    // The calendar adopts the zone, hence release().
    auto *calendar = new icu::GregorianCalendar(zone.release(), posix, status);
    if (U_FAILURE(status)) {
        delete calendar;
        return nullptr;
    }
    format->adoptCalendar(calendar);
    format->setLenient(false);

    cache.pattern = pattern;
    cache.zoneId = zoneId;
    cache.format = std::move(format);
    return cache.format.get();
}

} // namespace

std::optional<QDateTime> dateFromString(const QString &input, const QString &pattern)
{
    icu::SimpleDateFormat *format = dateFormatFor(pattern);
    if (!format)
        return std::nullopt;
    const icu::UnicodeString subject = text::toIcu(input);
    icu::ParsePosition position(0);
    const UDate date = format->parse(subject, position);
    // The whole text must match: "2024:01:31 10:00:00 x" stops before " x" and gives no value.
    if (position.getErrorIndex() >= 0 || position.getIndex() != subject.length())
        return std::nullopt;
    // ICU answers milliseconds since the epoch, an absolute instant, shown here in local time.
    return QDateTime::fromMSecsSinceEpoch(qint64(date), Qt::UTC).toLocalTime();
}

QDateTime distantPast()
{
    return QDateTime::fromSecsSinceEpoch(kDistantPastSecs, Qt::UTC);
}

QFuture<QByteArray> loadDataRepresentation(const QMimeData *mimeData, const QString &format)
{
    QPromise<QByteArray> promise;
    QFuture<QByteArray> future = promise.future();
    // Started and finished before returning, so the caller gets a finished future; the bytes are
    // copied now, while the drop data still exists.
    promise.start();
    if (mimeData && mimeData->hasFormat(format))
        promise.addResult(mimeData->data(format));
    else
        promise.setException(JQItemProviderError::dataNotAvailable());
    promise.finish();
    return future;
}
