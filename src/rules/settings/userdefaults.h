#pragma once
// The generic settings loader and saver.
//
//     UserDefaults::save(UserDefaults::standard(), "depthOfFolder", qint64(3));
//     std::optional<qint64> depth =
//         UserDefaults::load<qint64>(UserDefaults::standard(), "depthOfFolder");
//
// A value the store keeps natively is stored as itself: bool, integer types,
// double and QByteArrayList (lists of byte blobs, e.g. bookmarks). Every other
// type is stored as the bytes of its compact JSON text and needs a JSON coding
// (see jsoncoding.h for the contract: members toJson()/fromJson() or a
// JsonCoding<T> specialisation). std::optional<T> of a JSON type stores JSON
// null for none.
//
// load<T> never fails: a missing key, a value of another type (a text where a
// boolean is asked for, a number where a list is asked for) and undecodable
// JSON all give no value, and the caller uses its default. Integers read back
// only when the stored number is an exact integer in the type's range;
// doubles also read stored integers.
//
// save never fails towards the caller. When a value cannot be encoded as JSON
// (say, a double that is not finite inside a record) it prints one line to the
// standard output and leaves whatever was stored under the key. Each save is
// written to disk at once. Registered defaults are never written.

#include "platform/settingsstore.h"
#include "rules/settings/jsoncoding.h"

#include <QByteArrayList>
#include <QString>
#include <QVariant>

#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

namespace UserDefaults {

// The application's settings, and the suite shared with the maker's other
// applications (the standard store when the suite cannot be opened).
inline SettingsStore &standard()
{
    return SettingsStore::standard();
}
inline SettingsStore &appGroup()
{
    return SettingsStore::appGroup();
}

template <typename T>
inline constexpr bool kIsNative
    = std::is_same_v<T,
          bool> || std::is_integral_v<T> || std::is_same_v<T, double> || std::is_same_v<T, QByteArrayList>;

namespace detail {

// The line printed when a value cannot be encoded.
void reportEncodingFailure(const QString &key);
void storeJson(SettingsStore &store, const QString &key, const std::optional<QByteArray> &json);

template <typename T> std::optional<T> readNative(const QVariant &stored)
{
    const int type = stored.metaType().id();
    if constexpr (std::is_same_v<T, bool>) {
        if (type == QMetaType::Bool)
            return stored.toBool();
    } else if constexpr (std::is_integral_v<T>) {
        qlonglong n = 0;
        if (type == QMetaType::LongLong) {
            n = stored.toLongLong();
        } else if (type == QMetaType::Double) {
            const double d = stored.toDouble();
            if (!std::isfinite(d) || std::trunc(d) != d || d < -9.2233720368547758e18
                || d >= 9.2233720368547758e18)
                return std::nullopt;
            n = qlonglong(d);
        } else {
            return std::nullopt;
        }
        if constexpr (std::is_signed_v<T>) {
            if (n < qlonglong(std::numeric_limits<T>::min())
                || n > qlonglong(std::numeric_limits<T>::max()))
                return std::nullopt;
        } else {
            if (n < 0 || qulonglong(n) > qulonglong(std::numeric_limits<T>::max()))
                return std::nullopt;
        }
        return T(n);
    } else if constexpr (std::is_same_v<T, double>) {
        if (type == QMetaType::Double || type == QMetaType::LongLong)
            return stored.toDouble();
    } else if constexpr (std::is_same_v<T, QByteArrayList>) {
        if (stored.metaType() == QMetaType::fromType<QByteArrayList>())
            return stored.value<QByteArrayList>();
    }
    return std::nullopt;
}

} // namespace detail

template <typename T>
requires(kIsNative<T> || JsonCodable<T>) std::optional<T> load(
    SettingsStore &store, const QString &key)
{
    const QVariant stored = store.value(key);
    if (!stored.isValid())
        return std::nullopt;
    if constexpr (kIsNative<T>) {
        if (std::optional<T> value = detail::readNative<T>(stored))
            return value;
    }
    if constexpr (JsonCodable<T>) {
        if (stored.metaType().id() == QMetaType::QByteArray)
            return jsoncoding::decode<T>(stored.toByteArray());
    }
    return std::nullopt;
}

template <typename T>
requires(kIsNative<T> || JsonCodable<T>) void save(
    SettingsStore &store, const QString &key, const T &value)
{
    if constexpr (std::is_same_v<T, bool>) {
        store.setValue(key, QVariant(value));
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(qint64)) {
            if (value > T(std::numeric_limits<qint64>::max())) {
                detail::reportEncodingFailure(key);
                return;
            }
        }
        store.setValue(key, QVariant(qlonglong(value)));
    } else if constexpr (std::is_same_v<T, double>) {
        store.setValue(key, QVariant(value));
    } else if constexpr (std::is_same_v<T, QByteArrayList>) {
        store.setValue(key, QVariant::fromValue(value));
    } else {
        detail::storeJson(store, key, jsoncoding::encode<T>(value));
    }
}

// An optional native value is stored as itself when present, as JSON null
// when absent.
template <typename T>
requires(kIsNative<T> &&JsonCodable<std::optional<T>>) void save(
    SettingsStore &store, const QString &key, const std::optional<T> &value)
{
    if (value)
        save<T>(store, key, *value);
    else
        detail::storeJson(store, key, jsoncoding::encode<std::optional<T>>(value));
}

} // namespace UserDefaults
