#pragma once
// Text forms of six value types, for settings kept as a single text. Neither
// direction fails: encoding falls back to "[]", "{}" or the empty text,
// decoding to no value, system gray or the current moment as each says.

#include "rules/settings/jsoncoding.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <optional>

namespace textcoding {

// Lists: JSON text; "[]" when the list cannot be encoded.
template <JsonCodable T> QString listToText(const QList<T> &list)
{
    const std::optional<QByteArray> json = jsoncoding::encode(list);
    return json ? QString::fromUtf8(*json) : QStringLiteral("[]");
}
template <JsonCodable T> std::optional<QList<T>> listFromText(const QString &text)
{
    return jsoncoding::decode<QList<T>>(text.toUtf8());
}

// Dictionaries: JSON text; "{}" when the dictionary cannot be encoded.
template <JsonCodable K, JsonCodable V> QString dictionaryToText(const QMap<K, V> &map)
{
    const std::optional<QByteArray> json = jsoncoding::encode(map);
    return json ? QString::fromUtf8(*json) : QStringLiteral("{}");
}
template <JsonCodable K, JsonCodable V>
std::optional<QMap<K, V>> dictionaryFromText(const QString &text)
{
    return jsoncoding::decode<QMap<K, V>>(text.toUtf8());
}

// Colours: a self-contained Base64 archive of the colour; the empty text for
// an invalid colour. Reading anything else gives system gray (#8E8E93).
QString colorToText(const QColor &color);
QColor colorFromText(const QString &text);
QColor systemGray();

// Dates: ISO 8601 in UTC ("2024-01-31T23:59:59Z", whole seconds). Reading
// accepts "Z" or a numeric offset; any other text gives the current moment.
QString dateToText(const QDateTime &date);
QDateTime dateFromText(const QString &text);

// Sort order: "forward" for ascending, "reverse" for descending, exactly.
QString sortOrderToText(Qt::SortOrder order);
std::optional<Qt::SortOrder> sortOrderFromText(const QString &text);

// UUIDs: the 36-character upper-case text; no value for anything else.
QString uuidToText(const QUuid &uuid);
std::optional<QUuid> uuidFromText(const QString &text);

} // namespace textcoding
