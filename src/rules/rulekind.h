#pragma once
// The kind of a rename rule. Ten kinds change names; renameFlow marks a flow
// of several rules. Stored by case name (case-sensitive).

#include "rules/enumtext.h"

#include <QColor>
#include <QString>

enum class RuleKind {
    sequences,
    convertCharType,
    regexExpressions,
    replaceString,
    addString,
    deleteString,
    fileExtension,
    fromData,
    metaData,
    parentFolderName,
    renameFlow,
};

template <> struct EnumTextTable<RuleKind> {
    static constexpr std::array<const char16_t *, 11> names {
        u"sequences",
        u"convertCharType",
        u"regexExpressions",
        u"replaceString",
        u"addString",
        u"deleteString",
        u"fileExtension",
        u"fromData",
        u"metaData",
        u"parentFolderName",
        u"renameFlow",
    };
};

namespace rulekind {

inline QList<RuleKind> allCases()
{
    return enumtext::allCases<RuleKind>();
}
inline QString rawValue(RuleKind kind)
{
    return enumtext::rawValue(kind);
}
inline std::optional<RuleKind> fromRawValue(QStringView text)
{
    return enumtext::fromRawValue<RuleKind>(text);
}

// The Japanese literals are the localization keys; title() and
// descriptionText() give their translation for the running language.
QString titleKey(RuleKind kind);
QString descriptionKey(RuleKind kind);
QString title(RuleKind kind);
QString descriptionText(RuleKind kind);
QString systemImageName(RuleKind kind);
QColor color(RuleKind kind);

} // namespace rulekind

// Hashing feeds the case name, so a hash does not depend on case order.
inline size_t qHash(RuleKind kind, size_t seed = 0)
{
    return qHash(rulekind::rawValue(kind), seed);
}
