#pragma once
// Small stateless helpers many parts of the system share: choosing a text by
// the user's language, a two-group pattern search, questions about files and
// content types, strict date parsing and the loading of dropped data.

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <unicode/regex.h>

class QLocale;
class QMimeData;
struct statx;

// The Japanese text for a Japanese user, the Chinese one (when given) for a
// Chinese user, the English one for everybody else. The language is that of
// the current default QLocale; the C locale and a locale without a language
// count as English.
QString localizedText(
    const QString &ja, const QString &en, const std::optional<QString> &zh = std::nullopt);
QString localizedText(const QLocale &locale, const QString &ja, const QString &en,
    const std::optional<QString> &zh = std::nullopt);
bool isJapaneseLanguage();
bool isJapaneseLanguage(const QLocale &locale);

// The first match of a pattern with two capture groups: the whole match, group
// 1 and group 2 (a group that took no part gives the empty text); the empty
// list when nothing matches or the engine fails. Thread-safe.
QStringList matchedStrings(const QString &text, const icu::RegexPattern &pattern);

// A real folder: a directory, not followed through a symbolic link. There are
// no packages on this platform, so every directory counts.
bool isFolder(const QString &path);
// The root of a volume: "/" always, whether or not it is a mount of its own
// (in a chroot or a build root it is not, yet nothing lies above it), else
// the root of a mounted file system (the entry itself, not its link target).
// The program's one answer: the item facts and the mount table (MountPoints)
// give what this gives.
bool isVolume(const QString &path);
// The same answer from a statx read of the path, not following its last link
// and asked for STATX_TYPE, that the caller has made. Reads the disk again
// only where the kernel does not report mount roots (a folder's parent).
bool isVolume(const QByteArray &nativePath, const struct statx &read);

// The file-name extensions (without dots) of a content type given by its MIME
// type name; no list for an unknown type or one without extensions.
std::optional<QStringList> filenameExtensions(const QString &mimeTypeName);

// The members of `ordered` that also occur in `reference`, in `ordered`'s order,
// duplicates kept. Membership is by `key(value)` (identity by default; pass
// text::nfc for characters, which compare by canonical equivalence).
template <typename T, typename KeyFn = std::identity>
QList<T> intersectionKeepingOrder(
    const QList<T> &reference, const QList<T> &ordered, KeyFn key = {})
{
    using Key = std::decay_t<std::invoke_result_t<KeyFn, const T &>>;
    QSet<Key> members;
    members.reserve(reference.size());
    for (const T &value : reference)
        members.insert(std::invoke(key, value));
    QList<T> out;
    for (const T &value : ordered) {
        if (members.contains(std::invoke(key, value)))
            out.append(value);
    }
    return out;
}

// Parses `text` with a Unicode date pattern (UTS #35), strictly: the whole text
// must match. Read in the current time zone, with the Gregorian calendar and
// locale-neutral names, so a user of another calendar reads the same years.
std::optional<QDateTime> dateFromString(const QString &text, const QString &pattern);

// The earliest date the system knows: 0001-01-01T00:00:00Z of the Julian
// calendar. Unreadable file dates take it; it sorts before every real date.
QDateTime distantPast();
inline constexpr qint64 kDistantPastSecs = -62135769600;

// Loads the data of `format` from dropped data. QMimeData of a drop lives only
// while the drop is handled, so the data is read during this call and handed
// back through the future: the bytes, or a JQItemProviderError
// (dataNotAvailable) when the format is missing or `mimeData` is null.
QFuture<QByteArray> loadDataRepresentation(const QMimeData *mimeData, const QString &format);
