/*
 * Implements the typed file format registered with QSettings. readStore splits the file into lines
 * and turns each into a typed QVariant through parseValue; writeStore turns the map back into
 * lines through formatValue. A line that cannot be read travels through the map as an
 * UnreadableLine value, so it is written back unchanged. normalized() folds integer and float
 * types into the stored ones and is shared by formatValue, value() and setValue(). SettingsStore
 * wraps one QSettings per file behind a mutex and syncs after every write.
 */
#include "platform/settingsstore.h"

#include "platform/appidentity.h"

#include <QDataStream>
#include <QHash>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QStringDecoder>
#include <QUrl>

#include <cmath>
#include <limits>

namespace {

// A line of the file that could not be read, kept to be written back as is.
struct UnreadableLine {
    // The bytes exactly as split from the file, with any trailing "\r" kept, so the line goes back
    // byte for byte.
    QByteArray raw;
};

} // namespace

// Needed so UnreadableLine can be carried inside a QVariant in the SettingsMap and recognised
// again by its meta type.
Q_DECLARE_METATYPE(UnreadableLine)

namespace {

// Lines without a readable key are kept under keys no setting can have.
const QString kUnreadablePrefix = QStringLiteral("\u0001unreadable-line-");

// Fails on any invalid UTF-8 sequence instead of substituting replacement characters, so a key
// with damaged bytes makes its line unreadable.
std::optional<QString> strictUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString out = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return out;
}

// Fails on any character outside the base64 alphabet instead of skipping it.
std::optional<QByteArray> strictBase64(QByteArrayView text)
{
    auto result = QByteArray::fromBase64Encoding(
        text.toByteArray(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return *result;
}

// The text between "@Tag(" and the final ")", when `token` has that form.
std::optional<QByteArray> tagged(const QByteArray &token, const char *tag)
{
    const QByteArray open = QByteArray("@") + tag + "(";
    if (!token.startsWith(open) || !token.endsWith(')'))
        return std::nullopt;
    // For "@Int(3)" with tag "Int": open is "@Int(" (size 5) and the token has size 7, so mid(5,
    // 1) gives "3".
    return token.mid(open.size(), token.size() - open.size() - 1);
}

// An invalid result means the token cannot be read, and readStore keeps that line raw. The tags
// are tried first; anything else must be exactly one JSON string literal.
QVariant parseValue(const QByteArray &token)
{
    if (auto inner = tagged(token, "Bool")) {
        if (*inner == "true")
            return true;
        if (*inner == "false")
            return false;
        // Only the exact words count: "True" or "1" reads as unreadable.
        return {};
    }
    if (auto inner = tagged(token, "Int")) {
        bool ok = false;
        const qlonglong n = inner->toLongLong(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    if (auto inner = tagged(token, "Double")) {
        bool ok = false;
        const double d = inner->toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    if (auto inner = tagged(token, "Data")) {
        const auto bytes = strictBase64(*inner);
        return bytes ? QVariant(*bytes) : QVariant();
    }
    // An empty inner text is the empty list. Each comma-separated part is "=" for an empty blob or
    // else strict base64, and one bad part makes the whole value unreadable.
    if (auto inner = tagged(token, "DataList")) {
        QByteArrayList list;
        if (!inner->isEmpty()) {
            for (const QByteArray &part : inner->split(',')) {
                const auto bytes = part == "=" ? std::optional(QByteArray()) : strictBase64(part);
                if (!bytes)
                    return {};
                list.append(*bytes);
            }
        }
        return QVariant::fromValue(list);
    }
    if (auto inner = tagged(token, "Variant")) {
        // Values of other types, written by plain QSettings users of the file.
        const auto bytes = strictBase64(*inner);
        if (!bytes)
            return {};
        QDataStream in(*bytes);
        // Pinned to the same version formatValue writes with, so bytes from either side decode the
        // same way.
        in.setVersion(QDataStream::Qt_6_0);
        QVariant value;
        in >> value;
        // Bytes left over after the variant also count as damage.
        if (in.status() != QDataStream::Ok || !in.atEnd())
            return {};
        return value;
    }
    if (token.startsWith('"')) {
        QJsonParseError error;
        // Wrapped in brackets, the token parses as an array. Requiring exactly one string element
        // rejects tokens such as "a","b" or a string followed by other text.
        const QJsonDocument doc = QJsonDocument::fromJson("[" + token + "]", &error);
        if (error.error == QJsonParseError::NoError && doc.isArray() && doc.array().size() == 1
            && doc.array().at(0).isString())
            return doc.array().at(0).toString();
    }
    return {};
}

QByteArray encodeKey(const QString &key)
{
    // Letters, digits and "/_.-~@" stay as they are, and everything else is percent-encoded. So
    // "=", a newline or a control character in a key cannot break the line: "a b=c" becomes
    // "a%20b%3Dc".
    return QUrl::toPercentEncoding(key, "/_.-~@");
}

// Always returns true, so the file's content never makes QSettings report a format error.
// Unreadable lines go under the prefix plus a six-digit counter, such as "...-000001", which keeps
// them in file order in the sorted map.
bool readStore(QIODevice &device, QSettings::SettingsMap &map)
{
    const QByteArray all = device.readAll();
    int unreadable = 0;
    QHash<QString, QByteArray> rawLines;
    const auto keepRaw = [&](const QByteArray &line) {
        map.insert(kUnreadablePrefix + QString::number(++unreadable).rightJustified(6, u'0'),
            QVariant::fromValue(UnreadableLine { line }));
    };
    for (const QByteArray &rawLine : all.split('\n')) {
        QByteArray line = rawLine;
        if (line.endsWith('\r'))
            line.chop(1);
        // Blank lines are dropped and are not written back.
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype eq = line.indexOf('=');
        // eq > 0 requires a key part before the "=". A line starting with "=" or without any "="
        // is kept raw, as is a key that decodes to empty or that starts with the reserved prefix;
        // the last rule stops any file line from taking a kept line's slot.
        const auto key = eq > 0
            ? strictUtf8(QByteArray::fromPercentEncoding(line.left(eq).trimmed()))
            : std::nullopt;
        if (!key || key->isEmpty() || key->startsWith(kUnreadablePrefix)) {
            keepRaw(rawLine);
            continue;
        }
        // A repeated key: the last line wins, the earlier one is kept aside.
        if (const auto earlier = rawLines.constFind(*key); earlier != rawLines.constEnd())
            keepRaw(earlier.value());
        rawLines.insert(*key, rawLine);
        const QVariant value = parseValue(line.mid(eq + 1).trimmed());
        if (value.isValid())
            map.insert(*key, value);
        else
            map.insert(*key, QVariant::fromValue(UnreadableLine { rawLine }));
    }
    return true;
}

// Returns one of the stored types, or invalid. Signed integers widen to qlonglong. Unsigned ones
// do too, unless they exceed the qlonglong maximum (for example 2^63 gives invalid). Float becomes
// double. Every other type, QByteArrayList aside, gives invalid.
QVariant normalized(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return value;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
        return QVariant(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong n = value.toULongLong();
        if (n > qulonglong(std::numeric_limits<qlonglong>::max()))
            return {};
        return QVariant(qlonglong(n));
    }
    case QMetaType::Float:
        return QVariant(double(value.toFloat()));
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<QByteArrayList>())
        return value;
    return {};
}

QByteArray formatValue(const QVariant &given)
{
    const QVariant native = normalized(given);
    // Falling back to the given value lets types from plain QSettings users reach the @Variant
    // branch.
    const QVariant &value = native.isValid() ? native : given;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? "@Bool(true)" : "@Bool(false)";
    case QMetaType::LongLong:
        return "@Int(" + QByteArray::number(value.toLongLong()) + ")";
    case QMetaType::Double:
        // Seventeen significant digits round-trip any finite double exactly.
        return "@Double(" + QByteArray::number(value.toDouble(), 'g', 17) + ")";
    case QMetaType::QByteArray:
        return "@Data(" + value.toByteArray().toBase64() + ")";
    case QMetaType::QString: {
        const QByteArray json
            = QJsonDocument(QJsonArray { value.toString() }).toJson(QJsonDocument::Compact);
        // Strips the brackets of the one-element array, leaving the string literal with its JSON
        // escapes.
        return json.mid(1, json.size() - 2);
    }
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<QByteArrayList>()) {
        QByteArrayList parts;
        // An empty blob is written "=" (never the base64 of any bytes), so a
        // list of one empty blob is not read back as an empty list.
        for (const QByteArray &blob : value.value<QByteArrayList>())
            parts.append(blob.isEmpty() ? QByteArray("=") : blob.toBase64());
        return "@DataList(" + parts.join(',') + ")";
    }
    // A null result makes writeStore skip the key, so it drops out of the file.
    if (!value.isValid())
        return QByteArray();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << value;
    if (out.status() != QDataStream::Ok)
        return QByteArray();
    return "@Variant(" + bytes.toBase64() + ")";
}

bool writeStore(QIODevice &device, const QSettings::SettingsMap &map)
{
    QByteArray out;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it.value().metaType() == QMetaType::fromType<UnreadableLine>()) {
            out += it.value().value<UnreadableLine>().raw;
            out += '\n';
            continue;
        }
        const QByteArray value = formatValue(it.value());
        if (value.isNull())
            continue;
        out += encodeKey(it.key()) + '=' + value + '\n';
    }
    return device.write(out) == out.size();
}

} // namespace

SettingsStore::SettingsStore(const QString &organization, const QString &application)
    : m_settings(
        std::make_unique<QSettings>(format(), QSettings::UserScope, organization, application))
{
    // Without fallbacks, a key missing here is not looked up in the organisation-wide or system
    // files.
    m_settings->setFallbacksEnabled(false);
    // Every write syncs at once under our lock; without a thread of its own the
    // QSettings object never re-syncs later from the GUI thread's event loop.
    m_settings->moveToThread(nullptr);
}

SettingsStore::~SettingsStore() = default;

QSettings::Format SettingsStore::format()
{
    // The static initialiser registers the format once per process, even with concurrent first
    // calls, under the file extension "conf".
    static const QSettings::Format format = [] {
        const QSettings::Format f
            = QSettings::registerFormat(QStringLiteral("conf"), readStore, writeStore);
        // A default-constructed QSettings elsewhere in the process then reads
        // and writes the same files the same way, instead of rewriting typed
        // values as INI text.
        QSettings::setDefaultFormat(f);
        return f;
    }();
    return format;
}

SettingsStore &SettingsStore::standard()
{
    // A function-local static, created on first call and kept until exit.
    static SettingsStore store(QString::fromLatin1(appidentity::organization),
        QString::fromLatin1(appidentity::application));
    return store;
}

SettingsStore &SettingsStore::appGroup()
{
    static SettingsStore store(QString::fromLatin1(appidentity::organization),
        QString::fromLatin1(appidentity::appGroupSuite));
    // Usability is checked again on every call, so callers may get the suite store on one call and
    // the standard store on the next.
    return store.isUsable() ? store : standard();
}

QVariant SettingsStore::value(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    const QVariant v = m_settings->value(key);
    // A kept raw line reads as no value.
    if (v.metaType() == QMetaType::fromType<UnreadableLine>())
        return {};
    // Values a plain QSettings put in the shared cache keep their own integer
    // types until the file is read again.
    const QVariant native = normalized(v);
    return native.isValid() ? native : v;
}

bool SettingsStore::contains(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->contains(key);
}

bool SettingsStore::setValue(const QString &key, const QVariant &value)
{
    // Normalising happens before the lock. An unsupported type or an empty key returns false and
    // writes nothing.
    const QVariant stored = normalized(value);
    if (!stored.isValid() || key.isEmpty())
        return false;
    QMutexLocker lock(&m_mutex);
    m_settings->setValue(key, stored);
    m_settings->sync();
    return true;
}

void SettingsStore::remove(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    m_settings->remove(key);
    m_settings->sync();
}

bool SettingsStore::isUsable() const
{
    QMutexLocker lock(&m_mutex);
    m_settings->sync(); // picks up a file that became unreadable since
    // readStore never fails, so a bad status here comes from access to the file rather than from
    // its content.
    return m_settings->status() == QSettings::NoError && m_settings->isWritable();
}

QString SettingsStore::fileName() const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->fileName();
}
