#include "rules/transformschartype.h"

#include "rules/chartables.h"
#include "rules/namesplit.h"
#include "rules/text.h"

#include <QLocale>

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>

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

// Title casing as text::titleCase does it (ICU's word boundaries for the
// locale), with the word iterator made once per call instead of once per name.
class TitleCaser
{
public:
    explicit TitleCaser(const QLocale &locale)
        : m_locale(locale.name().toLatin1().constData())
    {
        UErrorCode status = U_ZERO_ERROR;
        m_words.reset(icu::BreakIterator::createWordInstance(m_locale, status));
        if (U_FAILURE(status))
            m_words.reset();
    }

    QString operator()(const QString &s) const
    {
        if (!m_words)
            return text::titleCase(s, QLocale(QString::fromLatin1(m_locale.getName())));
        icu::UnicodeString us = text::toIcu(s);
        us.toTitle(m_words.get(), m_locale);
        return text::fromIcu(us);
    }

private:
    icu::Locale m_locale;
    std::unique_ptr<icu::BreakIterator> m_words;
};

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
        const TitleCaser titleCaser{QLocale()};
        return convertEach(names, false, [&](const QString &s) { return titleCaser(s); });
    }
    case Kind::hiraganaToKatakana: {
        const CharacterMap &map = kanaMap(rule.convertCharTypeIsIncludesHalfKatakana, reverse);
        return convertEach(names, includesExt, [&](const QString &s) { return map.apply(s); });
    }
    }
    return names;
}

} // namespace transforms
