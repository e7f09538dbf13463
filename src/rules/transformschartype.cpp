#include "rules/transformschartype.h"

#include "rules/chartables.h"
#include "rules/namesplit.h"
#include "rules/text.h"

#include <QLocale>

namespace transforms {

namespace {

template <typename Convert>
QStringList convertEach(const QStringList &names, bool includesExt, Convert convert)
{
    QStringList out;
    out.reserve(names.size());
    for (const QString &name : names) {
        if (includesExt) {
            out.append(convert(name));
        } else {
            const NameSplit split = splitName(name);
            out.append(convert(split.base) + split.dottedExt());
        }
    }
    return out;
}

QString caseMapped(const QString &s, bool toUpper)
{
    return toUpper ? text::upperFull(s) : text::lowerFull(s);
}

} // namespace

QString convertCaseSize(const RuleConfig &rule, const QString &name)
{
    const NameSplit split = splitName(name);
    return caseMapped(split.base, rule.convertCharTypeIsReverse) + split.dottedExt();
}

QString convertTitleCase(const QString &name)
{
    const NameSplit split = splitName(name);
    return text::titleCase(split.base, QLocale()) + split.dottedExt();
}

QStringList applyConvertCharType(const RuleConfig &rule, const QStringList &names)
{
    using Kind = RuleConfig::CharConvertKind;
    const bool includesExt = rule.convertCharTypeIsIncludesExt;
    const bool reverse = rule.convertCharTypeIsReverse;
    switch (rule.convertCharTypeConvertKind) {
    case Kind::widthOfEisu: {
        QList<StringTransformKind> kinds;
        if (rule.convertCharTypeIsIncludesAlphabets)
            kinds.append(StringTransformKind::alphabets());
        if (rule.convertCharTypeIsIncludesDigits)
            kinds.append(StringTransformKind::digits());
        if (rule.convertCharTypeIsIncludesSymbols) {
            const auto chars = rule.enabledSymbolCharacters();
            kinds.append(StringTransformKind::symbols(chars.fullWidth, chars.halfWidth));
        }
        const CharacterMap map = widthMap(kinds, reverse);
        return convertEach(names, includesExt, [&](const QString &s) { return map.apply(s); });
    }
    case Kind::widthOfKatakana: {
        const CharacterMap map = widthMap({StringTransformKind::katakana()}, reverse);
        return convertEach(names, includesExt, [&](const QString &s) { return map.apply(s); });
    }
    case Kind::caseSize:
        return convertEach(names, includesExt,
                           [&](const QString &s) { return caseMapped(s, reverse); });
    case Kind::titleCase: {
        const QLocale locale;
        return convertEach(names, false,
                           [&](const QString &s) { return text::titleCase(s, locale); });
    }
    case Kind::hiraganaToKatakana: {
        const CharacterMap &map = kanaMap(rule.convertCharTypeIsIncludesHalfKatakana, reverse);
        return convertEach(names, includesExt, [&](const QString &s) { return map.apply(s); });
    }
    }
    return names;
}

} // namespace transforms
