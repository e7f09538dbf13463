#pragma once
// A stored setting declared once: which store, its key, its type and its
// default. Reading and writing go through the declaration, so the key and the
// stored form are spelt in one place.
//
//     const SettingValue<bool> isAlwaysCheckProblem { "isAlwaysCheckProblem", true };
//     bool on = isAlwaysCheckProblem.value();
//     isAlwaysCheckProblem.setValue(false);
//
// Values are stored as UserDefaults stores them; an enumeration with a text
// table is stored as its raw text, and a stored text that names no case reads
// as nothing stored.

#include "rules/enumtext.h"
#include "rules/settings/userdefaults.h"

#include <QString>

#include <optional>
#include <type_traits>

enum class SettingsSuite {
    standard, // the application's own settings
    appGroup, // the suite shared with the maker's other applications
};

namespace settingvalue_detail {

template <typename T>
concept TextEnum = std::is_enum_v<T> && requires
{
    EnumTextTable<T>::names;
};

} // namespace settingvalue_detail

template <typename T> class SettingValue {
public:
    SettingValue(const char *key, T defaultValue, SettingsSuite suite = SettingsSuite::standard)
        : m_key(QString::fromUtf8(key))
        , m_default(std::move(defaultValue))
        , m_suite(suite)
    {
    }

    const QString &key() const { return m_key; }
    const T &defaultValue() const { return m_default; }

    SettingsStore &store() const
    {
        return m_suite == SettingsSuite::appGroup ? UserDefaults::appGroup()
                                                  : UserDefaults::standard();
    }

    // What is stored, when it reads as a T.
    std::optional<T> stored() const { return stored(store()); }
    // What is stored, or the default.
    T value() const { return value(store()); }
    void setValue(const T &value) const { setValue(store(), value); }

    // The same against another store (an owner handed its store, a test's).
    std::optional<T> stored(SettingsStore &in) const
    {
        if constexpr (settingvalue_detail::TextEnum<T>) {
            const std::optional<QString> raw = UserDefaults::load<QString>(in, m_key);
            return raw ? enumtext::fromRawValue<T>(*raw) : std::nullopt;
        } else {
            return UserDefaults::load<T>(in, m_key);
        }
    }
    T value(SettingsStore &in) const { return stored(in).value_or(m_default); }
    void setValue(SettingsStore &in, const T &value) const
    {
        if constexpr (settingvalue_detail::TextEnum<T>)
            UserDefaults::save(in, m_key, enumtext::rawValue(value));
        else
            UserDefaults::save(in, m_key, value);
    }

private:
    QString m_key;
    T m_default;
    SettingsSuite m_suite;
};
