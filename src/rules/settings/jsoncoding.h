#pragma once
// JSON coding of values, for settings stored as JSON bytes and for the text
// codings of collections.
//
// Contract for a type T that is stored as JSON:
//   - either give T two members
//         QJsonValue toJson() const;
//         static std::optional<T> fromJson(const QJsonValue &json);
//   - or specialise JsonCoding<T> with
//         static QJsonValue toJson(const T &value);
//         static std::optional<T> fromJson(const QJsonValue &json);
// toJson returns QJsonValue::Undefined when the value cannot be encoded (a
// double that is not finite anywhere in the tree also fails the encoding; a
// toJson that builds objects or arrays must pass an Undefined member up itself,
// since QJsonObject and QJsonArray cannot hold one);
// fromJson returns no value for anything it cannot read (never throws, never
// coerces: a number is not a text, a text is not a boolean).
//
// Provided here: bool, integer types (exact integers only, range-checked),
// double, QString, QByteArray (Base64 text), QUuid (36-character upper-case
// text; either case is read, braces are not), std::optional<U> (JSON null for
// none), QList<U> (a list is read whole or not at all), QMap<K, V> (an object
// for text and integer keys, else an array of alternating keys and values),
// QJsonValue, QJsonObject and QJsonArray.
//
// Top-level values need not be objects or arrays: encode()/decode() accept any
// JSON value ("true", "null", "\"thumbnail\"").

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <type_traits>

template <typename T> struct JsonCoding {
    static QJsonValue toJson(const T &value) requires requires(const T &v)
    {
        {
            v.toJson()
            } -> std::convertible_to<QJsonValue>;
    }
    {
        return value.toJson();
    }
    static std::optional<T> fromJson(const QJsonValue &json) requires requires(const QJsonValue &j)
    {
        {
            T::fromJson(j)
            } -> std::same_as<std::optional<T>>;
    }
    {
        return T::fromJson(json);
    }
};

template <typename T>
concept JsonCodable = requires(const T &value, const QJsonValue &json)
{
    {
        JsonCoding<T>::toJson(value)
        } -> std::convertible_to<QJsonValue>;
    {
        JsonCoding<T>::fromJson(json)
        } -> std::same_as<std::optional<T>>;
};

namespace jsoncoding {

// The 36-character UUID text, upper case.
QString uuidText(const QUuid &uuid);
// A UUID from exactly the 36-character form, either case, no braces.
std::optional<QUuid> uuidFromText(const QString &text);

// True when `json` holds nothing that JSON cannot express (an undefined value
// or a number that is not finite).
bool isEncodable(const QJsonValue &json);

// The compact UTF-8 JSON text of a value; no value when it cannot be encoded.
std::optional<QByteArray> serialize(const QJsonValue &json);
// Any single JSON value from its text; no value on a syntax error.
std::optional<QJsonValue> parse(const QByteArray &bytes);

template <JsonCodable T> std::optional<QByteArray> encode(const T &value)
{
    return serialize(JsonCoding<T>::toJson(value));
}

template <JsonCodable T> std::optional<T> decode(const QByteArray &bytes)
{
    const std::optional<QJsonValue> json = parse(bytes);
    if (!json)
        return std::nullopt;
    return JsonCoding<T>::fromJson(*json);
}

} // namespace jsoncoding

template <> struct JsonCoding<bool> {
    static QJsonValue toJson(bool value) { return value; }
    static std::optional<bool> fromJson(const QJsonValue &json)
    {
        return json.isBool() ? std::optional<bool>(json.toBool()) : std::nullopt;
    }
};

template <typename T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct JsonCoding<T> {
    static QJsonValue toJson(T value)
    {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(qint64)) {
            if (value > T(std::numeric_limits<qint64>::max()))
                return QJsonValue(QJsonValue::Undefined);
        }
        return QJsonValue(qint64(value));
    }
    static std::optional<T> fromJson(const QJsonValue &json)
    {
        if (!json.isDouble())
            return std::nullopt;
        // toInteger answers its default for a non-integer: two defaults tell.
        const qint64 a = json.toInteger(0);
        const qint64 b = json.toInteger(1);
        if (a != b)
            return std::nullopt;
        if constexpr (std::is_signed_v<T>) {
            if (a < qint64(std::numeric_limits<T>::min())
                || a > qint64(std::numeric_limits<T>::max()))
                return std::nullopt;
        } else {
            if (a < 0 || quint64(a) > quint64(std::numeric_limits<T>::max()))
                return std::nullopt;
        }
        return T(a);
    }
};

template <> struct JsonCoding<double> {
    // A value that is not finite stays in the tree; serialize() refuses it.
    static QJsonValue toJson(double value) { return QJsonValue(value); }
    static std::optional<double> fromJson(const QJsonValue &json)
    {
        return json.isDouble() ? std::optional<double>(json.toDouble()) : std::nullopt;
    }
};

template <> struct JsonCoding<QString> {
    static QJsonValue toJson(const QString &value) { return value; }
    static std::optional<QString> fromJson(const QJsonValue &json)
    {
        return json.isString() ? std::optional<QString>(json.toString()) : std::nullopt;
    }
};

template <> struct JsonCoding<QByteArray> {
    static QJsonValue toJson(const QByteArray &value)
    {
        return QString::fromLatin1(value.toBase64());
    }
    static std::optional<QByteArray> fromJson(const QJsonValue &json)
    {
        if (!json.isString())
            return std::nullopt;
        auto decoded = QByteArray::fromBase64Encoding(
            json.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        return *decoded;
    }
};

template <> struct JsonCoding<QUuid> {
    static QJsonValue toJson(const QUuid &value) { return jsoncoding::uuidText(value); }
    static std::optional<QUuid> fromJson(const QJsonValue &json)
    {
        return json.isString() ? jsoncoding::uuidFromText(json.toString()) : std::nullopt;
    }
};

template <JsonCodable U> struct JsonCoding<std::optional<U>> {
    static QJsonValue toJson(const std::optional<U> &value)
    {
        return value ? JsonCoding<U>::toJson(*value) : QJsonValue(QJsonValue::Null);
    }
    static std::optional<std::optional<U>> fromJson(const QJsonValue &json)
    {
        if (json.isNull())
            return std::optional<std::optional<U>>(std::in_place, std::nullopt);
        std::optional<U> value = JsonCoding<U>::fromJson(json);
        if (!value)
            return std::nullopt;
        return std::optional<std::optional<U>>(std::in_place, std::move(value));
    }
};

template <JsonCodable U> struct JsonCoding<QList<U>> {
    static QJsonValue toJson(const QList<U> &list)
    {
        QJsonArray array;
        for (const U &element : list) {
            const QJsonValue json = JsonCoding<U>::toJson(element);
            if (json.isUndefined()) // an array would turn it into null
                return QJsonValue(QJsonValue::Undefined);
            array.append(json);
        }
        return array;
    }
    static std::optional<QList<U>> fromJson(const QJsonValue &json)
    {
        if (!json.isArray())
            return std::nullopt;
        const QJsonArray array = json.toArray();
        QList<U> out;
        out.reserve(array.size());
        for (const QJsonValue &element : array) {
            std::optional<U> value = JsonCoding<U>::fromJson(element);
            if (!value)
                return std::nullopt;
            out.append(std::move(*value));
        }
        return out;
    }
};

template <JsonCodable K, JsonCodable V> struct JsonCoding<QMap<K, V>> {
    static constexpr bool kKeyed
        = std::is_same_v<K, QString> || (std::is_integral_v<K> && !std::is_same_v<K, bool>);

    static QJsonValue toJson(const QMap<K, V> &map)
    {
        if constexpr (kKeyed) {
            QJsonObject object;
            for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
                const QJsonValue value = JsonCoding<V>::toJson(it.value());
                if (value.isUndefined())
                    return QJsonValue(QJsonValue::Undefined);
                if constexpr (std::is_same_v<K, QString>)
                    object.insert(it.key(), value);
                else
                    object.insert(QString::number(it.key()), value);
            }
            return object;
        } else {
            QJsonArray array;
            for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
                const QJsonValue key = JsonCoding<K>::toJson(it.key());
                const QJsonValue value = JsonCoding<V>::toJson(it.value());
                if (key.isUndefined() || value.isUndefined())
                    return QJsonValue(QJsonValue::Undefined);
                array.append(key);
                array.append(value);
            }
            return array;
        }
    }
    static std::optional<QMap<K, V>> fromJson(const QJsonValue &json)
    {
        QMap<K, V> out;
        if constexpr (kKeyed) {
            if (!json.isObject())
                return std::nullopt;
            const QJsonObject object = json.toObject();
            for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
                std::optional<V> value = JsonCoding<V>::fromJson(it.value());
                if (!value)
                    return std::nullopt;
                if constexpr (std::is_same_v<K, QString>) {
                    out.insert(it.key(), std::move(*value));
                } else {
                    bool ok = false;
                    const qlonglong n = it.key().toLongLong(&ok);
                    if (!ok || n < qlonglong(std::numeric_limits<K>::min())
                        || (n > 0 && qulonglong(n) > qulonglong(std::numeric_limits<K>::max())))
                        return std::nullopt;
                    out.insert(K(n), std::move(*value));
                }
            }
        } else {
            if (!json.isArray() || json.toArray().size() % 2 != 0)
                return std::nullopt;
            const QJsonArray array = json.toArray();
            for (qsizetype i = 0; i < array.size(); i += 2) {
                std::optional<K> key = JsonCoding<K>::fromJson(array.at(i));
                std::optional<V> value = JsonCoding<V>::fromJson(array.at(i + 1));
                if (!key || !value)
                    return std::nullopt;
                out.insert(std::move(*key), std::move(*value));
            }
        }
        return out;
    }
};

template <> struct JsonCoding<QJsonValue> {
    static QJsonValue toJson(const QJsonValue &value) { return value; }
    static std::optional<QJsonValue> fromJson(const QJsonValue &json) { return json; }
};

template <> struct JsonCoding<QJsonObject> {
    static QJsonValue toJson(const QJsonObject &value) { return value; }
    static std::optional<QJsonObject> fromJson(const QJsonValue &json)
    {
        return json.isObject() ? std::optional<QJsonObject>(json.toObject()) : std::nullopt;
    }
};

template <> struct JsonCoding<QJsonArray> {
    static QJsonValue toJson(const QJsonArray &value) { return value; }
    static std::optional<QJsonArray> fromJson(const QJsonValue &json)
    {
        return json.isArray() ? std::optional<QJsonArray>(json.toArray()) : std::nullopt;
    }
};
