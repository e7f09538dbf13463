#include "rules/transformschartype.h"

#include "rules/chartables.h"
#include "rules/nameparts.h"
#include "rules/namesplit.h"
#include "rules/text.h"

#include <QHash>
#include <QLocale>

#include <array>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>

namespace transforms {

namespace {

template <typename Convert>
QStringList convertEach(const QStringList &names, bool includesExt, Convert convert)
{
    QStringList out;
    out.reserve(names.size());
    for (const QString &name : names)
        out.append(nameparts::editName(name, includesExt, convert));
    return out;
}

// Title casing as text::titleCase does it (ICU's word boundaries for the
// locale), with the word iterator made once per call instead of once per name.
class TitleCaser {
public:
    explicit TitleCaser(const QLocale &locale)
        : m_locale(locale.name().toLatin1().constData())
        , m_asciiFastPath(locale.language() != QLocale::Dutch
              && locale.language() != QLocale::Turkish && locale.language() != QLocale::Azerbaijani
              && locale.language() != QLocale::Lithuanian)
    {
        UErrorCode status = U_ZERO_ERROR;
        m_words.reset(icu::BreakIterator::createWordInstance(m_locale, status));
        if (U_FAILURE(status))
            m_words.reset();
    }

    QString operator()(const QString &s) const
    {
        if (m_asciiFastPath && isPrintableAscii(s))
            return titleCasedAscii(s);
        if (!m_words)
            return text::titleCase(s, QLocale(QString::fromLatin1(m_locale.getName())));
        icu::UnicodeString us = text::toIcu(s);
        us.toTitle(m_words.get(), m_locale);
        return text::fromIcu(us);
    }

    // Title casing of printable ASCII with the Unicode word boundary rules
    // (UAX #29) written out for that range; the same result as ICU's, without
    // its per-call set-up. Languages with special title casing (Dutch "IJ",
    // the Turkic dotted i) always go to ICU.
    static QString titleCasedAscii(const QString &s)
    {
        enum Class { other, letter, numeric, midLetter, midNum, extendNumLet, space };
        auto classOf = [](char16_t c) {
            // ICU's word rules count "@" among the letters.
            if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'@')
                return letter;
            if (c >= u'0' && c <= u'9')
                return numeric;
            if (c == u'.' || c == u'\'')
                return midLetter; // MidNumLet and Single_Quote: between letters and between digits
            if (c == u',' || c == u';')
                return midNum;
            if (c == u'_')
                return extendNumLet;
            if (c == u' ')
                return space;
            return other;
        };
        const qsizetype n = s.size();
        auto cls
            = [&](qsizetype i) { return i >= 0 && i < n ? classOf(s.at(i).unicode()) : other; };
        // Whether there is a word boundary before position i (0 < i < n).
        auto breakBefore = [&](qsizetype i) {
            const Class a = cls(i - 1);
            const Class b = cls(i);
            if (a == space && b == space)
                return false;
            if ((a == letter || a == numeric) && (b == letter || b == numeric))
                return false;
            if (a == letter && b == midLetter && cls(i + 1) == letter)
                return false;
            if (a == midLetter && b == letter && cls(i - 2) == letter)
                return false;
            if (a == numeric && (b == midNum || b == midLetter) && cls(i + 1) == numeric)
                return false;
            if ((a == midNum || a == midLetter) && b == numeric && cls(i - 2) == numeric)
                return false;
            if ((a == letter || a == numeric || a == extendNumLet) && b == extendNumLet)
                return false;
            if (a == extendNumLet && (b == letter || b == numeric))
                return false;
            return true;
        };
        auto isLetterNumberOrSymbol = [](char16_t c) {
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
                || QStringView(u"$+<=>^`|~").contains(QChar(c));
        };
        QString out = s;
        bool titled = false; // the current word's first letter, number or symbol was seen
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0 && breakBefore(i))
                titled = false;
            const char16_t c = s.at(i).unicode();
            if (!titled) {
                if (isLetterNumberOrSymbol(c)) {
                    titled = true;
                    if (c >= u'a' && c <= u'z')
                        out[i] = QChar(c - 0x20);
                }
            } else if (c >= u'A' && c <= u'Z') {
                out[i] = QChar(c + 0x20);
            }
        }
        return out;
    }

private:
    static bool isPrintableAscii(const QString &s)
    {
        for (const QChar c : s) {
            if (c.unicode() < 0x20 || c.unicode() > 0x7E)
                return false;
        }
        return true;
    }

    icu::Locale m_locale;
    bool m_asciiFastPath;
    std::unique_ptr<icu::BreakIterator> m_words;
};

// A character map asked once per distinct character. In a text where every
// UTF-16 unit is a character of its own (ASCII without CR, and any text whose
// units all have the grapheme break property Other: no marks, joiners,
// surrogates, Hangul jamo or control characters), mapping unit by unit gives
// what the map gives for the whole text, so the answer for each unit can be
// kept and reused. Other texts go to the map itself.
class UnitShortcut {
public:
    explicit UnitShortcut(const CharacterMap &map)
        : m_map(map)
    {
        for (char16_t c = 0; c < 128; ++c) {
            m_ascii[c] = map.apply(QString(QChar(c)));
            if (m_ascii[c] != QString(QChar(c)))
                m_mapsAscii = true;
        }
    }

    QString apply(const QString &s) const
    {
        if (nameparts::isSimpleAscii(s)) {
            if (!m_mapsAscii)
                return s;
            QString out;
            out.reserve(s.size() * 2);
            for (const QChar c : s)
                out.append(m_ascii[c.unicode()]);
            return out;
        }
        for (const QChar c : s) {
            if (c.unicode() >= 128 && !isOwnCharacter(c.unicode()))
                return m_map.apply(s);
        }
        QString out;
        out.reserve(s.size() * 2);
        bool changed = false;
        for (const QChar c : s) {
            const char16_t u = c.unicode();
            if (u < 128) {
                out.append(m_ascii[u]);
                changed = changed || m_mapsAscii;
                continue;
            }
            auto it = m_other.constFind(u);
            if (it == m_other.constEnd())
                it = m_other.insert(u, m_map.apply(QString(c)));
            out.append(*it);
            changed = changed || it->size() != 1 || it->at(0) != c;
        }
        return changed ? out : s;
    }

private:
    static bool isOwnCharacter(char16_t u)
    {
        return !QChar::isSurrogate(u)
            && u_getIntPropertyValue(UChar32(u), UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_OTHER;
    }

    const CharacterMap &m_map;
    std::array<QString, 128> m_ascii;
    bool m_mapsAscii = false;
    mutable QHash<char16_t, QString> m_other;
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
        const UnitShortcut fast(map);
        return convertEach(names, includesExt, [&](const QString &s) { return fast.apply(s); });
    }
    case Kind::widthOfKatakana: {
        const CharacterMap map = widthMap({ StringTransformKind::katakana() }, reverse);
        const UnitShortcut fast(map);
        return convertEach(names, includesExt, [&](const QString &s) { return fast.apply(s); });
    }
    case Kind::caseSize:
        return convertEach(
            names, includesExt, [&](const QString &s) { return caseMapped(s, reverse); });
    case Kind::titleCase: {
        const TitleCaser titleCaser { QLocale() };
        return convertEach(names, false, [&](const QString &s) { return titleCaser(s); });
    }
    case Kind::hiraganaToKatakana: {
        const UnitShortcut fast(kanaMap(rule.convertCharTypeIsIncludesHalfKatakana, reverse));
        return convertEach(names, includesExt, [&](const QString &s) { return fast.apply(s); });
    }
    }
    return names;
}

} // namespace transforms
