#pragma once
// One place for the stored texts of the rule enumerations. Each enumeration
// whose cases are numbered 0..N-1 in declaration order specialises
// EnumTextTable with its raw texts in that order; the functions below give
// the raw text, the case of a raw text (exact, case-sensitive), the case list
// and the case identifier (the hash of the raw text).

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

template <typename E>
struct EnumTextTable; // specialise: static constexpr std::array<const char16_t *, N> names

namespace enumtext {

template <typename E> constexpr std::size_t caseCount()
{
    return EnumTextTable<E>::names.size();
}

template <typename E> QString rawValue(E value)
{
    const auto index = static_cast<std::size_t>(value);
    return index < caseCount<E>() ? QString::fromUtf16(EnumTextTable<E>::names[index]) : QString();
}

template <typename E> std::optional<E> fromRawValue(QStringView text)
{
    for (std::size_t i = 0; i < caseCount<E>(); ++i) {
        if (text == QStringView(EnumTextTable<E>::names[i]))
            return static_cast<E>(i);
    }
    return std::nullopt;
}

template <typename E> QList<E> allCases()
{
    QList<E> cases;
    cases.reserve(qsizetype(caseCount<E>()));
    for (std::size_t i = 0; i < caseCount<E>(); ++i)
        cases.append(static_cast<E>(i));
    return cases;
}

// Stable within one run only, like the hash it is made from.
template <typename E> size_t identifier(E value)
{
    return qHash(rawValue(value));
}

} // namespace enumtext
