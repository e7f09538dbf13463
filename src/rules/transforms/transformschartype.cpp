#include "rules/transforms/transformschartype.h"

#include "rules/namesplit.h"
#include "rules/text.h"
#include "rules/transforms/chartables.h"
#include "rules/transforms/nameparts.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <memory>
#include <vector>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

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
// locale), with the word iterator made once per call instead of once per name,
// runs of kana and kanji left out and printable ASCII pieces cased here.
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

    // The name with its first `length` units title-cased and the rest copied.
    QString operator()(const QString &name, qsizetype length) const
    {
        const QStringView s = QStringView(name).left(length);
        QString out;
        out.reserve(name.size());
        if (!m_words) {
            out = text::titleCase(s.toString(), QLocale(QString::fromLatin1(m_locale.getName())));
        } else {
            titleCaseInto(s, out);
        }
        out.append(QStringView(name).mid(length));
        return out;
    }

private:
    void titleCaseInto(QStringView s, QString &out) const
    {
        // Runs of kana and kanji are split into words by a dictionary, which
        // is slow, yet title casing never changes them. Where such a run
        // meets a character that no word rule joins to it, ICU always breaks,
        // and no case context (final sigma, the dotted i) reaches across it.
        // So the text is cut there: the runs are copied as they are and only
        // the pieces between them are title-cased, each on its own.
        const qsizetype n = s.size();
        std::vector<quint8> &roles = m_roles;
        roles.assign(size_t(n), none);
        bool katakanaRun = false; // the current run's last base is katakana-like
        bool inRun = false;
        bool anyRun = false;
        for (qsizetype i = 0; i < n; ++i) {
            quint8 c = classOf(s.at(i).unicode());
            if (c == runMark) {
                if (inRun)
                    c = katakanaRun ? runMarkKatakana : runMark;
                else
                    c = none;
            }
            inRun = c == runBase || c == runBaseKatakana || c == runMark || c == runMarkKatakana;
            if (c == runBase || c == runBaseKatakana)
                katakanaRun = c == runBaseKatakana;
            anyRun = anyRun || inRun;
            roles[size_t(i)] = c;
        }
        if (!anyRun) {
            appendTitleCased(s, out);
            return;
        }
        auto isRun = [&](qsizetype i) {
            const quint8 r = roles[size_t(i)];
            return r == runBase || r == runBaseKatakana || r == runMark || r == runMarkKatakana;
        };
        auto isKatakana = [&](qsizetype i) {
            const quint8 r = roles[size_t(i)];
            return r == runBaseKatakana || r == runMarkKatakana;
        };
        // Whether the word rules never join the run character at r with the
        // neighbour at k.
        auto cuts = [&](qsizetype r, qsizetype k) {
            const quint8 c = roles[size_t(k)];
            return c == cutNeighbour || (c == cutUnlessKatakana && !isKatakana(r));
        };
        qsizetype start = 0;
        bool pieceIsRun = true;
        for (qsizetype p = 1; p <= n; ++p) {
            pieceIsRun = pieceIsRun && isRun(p - 1);
            const bool cut = p == n || (isRun(p - 1) && cuts(p - 1, p))
                || ((roles[size_t(p)] == runBase || roles[size_t(p)] == runBaseKatakana)
                    && cuts(p, p - 1));
            if (!cut)
                continue;
            const QStringView piece = QStringView(s).mid(start, p - start);
            if (pieceIsRun)
                out.append(piece);
            else
                appendTitleCased(piece, out);
            start = p;
            pieceIsRun = true;
        }
    }

    // Title casing of printable ASCII with the Unicode word boundary rules
    // (UAX #29) written out for that range; the same result as ICU's, without
    // its per-call set-up. Languages with special title casing (Dutch "IJ",
    // the Turkic dotted i) always go to ICU.
    static void titleCaseAscii(QStringView s, char16_t *out)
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
        bool titled = false; // the current word's first letter, number or symbol was seen
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0 && breakBefore(i))
                titled = false;
            const char16_t c = s.at(i).unicode();
            out[i] = c;
            if (!titled) {
                if (isLetterNumberOrSymbol(c)) {
                    titled = true;
                    if (c >= u'a' && c <= u'z')
                        out[i] = c - 0x20;
                }
            } else if (c >= u'A' && c <= u'Z') {
                out[i] = c + 0x20;
            }
        }
    }

    enum : quint8 {
        unknown,
        none,
        runBase,
        runBaseKatakana,
        runMark,
        runMarkKatakana,
        cutNeighbour,
        cutUnlessKatakana
    };

    void appendTitleCased(QStringView s, QString &out) const
    {
        if (m_asciiFastPath && isPrintableAscii(s)) {
            const qsizetype at = out.size();
            out.resize(at + s.size());
            titleCaseAscii(s, reinterpret_cast<char16_t *>(out.data()) + at);
            return;
        }
        icu::UnicodeString us(reinterpret_cast<const char16_t *>(s.utf16()), int32_t(s.size()));
        us.toTitle(m_words.get(), m_locale);
        out.append(QStringView(us.getBuffer(), us.length()));
    }

    // runBase: a kanji or hiragana that no case mapping changes, neither
    // cased nor case-ignorable (so it ends every case context);
    // runBaseKatakana: the same for katakana. runMark: a mark that joins such
    // a character without any case meaning (it takes the run's kind).
    // cutNeighbour: a character the word rules never join to kana or kanji
    // (not a mark, format character, joiner or katakana-like sign);
    // cutUnlessKatakana: a connector such as "_".
    quint8 classOf(char16_t u) const
    {
        quint8 &known = m_classes[u];
        if (known == unknown)
            known = classify(u);
        return known;
    }

    static quint8 classify(char16_t u)
    {
        if (QChar::isSurrogate(u))
            return none;
        const UChar32 c = u;
        const bool caseMeaning = u_hasBinaryProperty(c, UCHAR_CASED)
            || u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_LOWERCASED)
            || u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_TITLECASED)
            || u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_UPPERCASED);
        const int gcb = u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
        const int wb = u_getIntPropertyValue(c, UCHAR_WORD_BREAK);
        const int ccc = u_getCombiningClass(c);
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(c, &status);
        const bool japanese
            = script == USCRIPT_HAN || script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA;
        if (japanese && !caseMeaning && gcb == U_GCB_OTHER && ccc == 0
            && (wb == U_WB_OTHER || wb == U_WB_KATAKANA)
            && !u_hasBinaryProperty(c, UCHAR_CASE_IGNORABLE))
            return wb == U_WB_KATAKANA ? runBaseKatakana : runBase;
        if (!caseMeaning && gcb == U_GCB_EXTEND && ccc == 0)
            return runMark;
        const bool joinsJapanese = japanese || uscript_hasScript(c, USCRIPT_HAN)
            || uscript_hasScript(c, USCRIPT_HIRAGANA) || uscript_hasScript(c, USCRIPT_KATAKANA)
            || u_hasBinaryProperty(c, UCHAR_IDEOGRAPHIC);
        if (joinsJapanese || gcb == U_GCB_EXTEND || gcb == U_GCB_ZWJ || gcb == U_GCB_SPACING_MARK
            || gcb == U_GCB_PREPEND || wb == U_WB_EXTEND || wb == U_WB_FORMAT || wb == U_WB_ZWJ
            || wb == U_WB_KATAKANA)
            return none;
        // Connectors such as "_" join katakana to letters and digits, but
        // not kanji or hiragana.
        return wb == U_WB_EXTENDNUMLET ? cutUnlessKatakana : cutNeighbour;
    }

    static bool isPrintableAscii(QStringView s)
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
    mutable std::vector<quint8> m_classes = std::vector<quint8>(0x10000, unknown);
    mutable std::vector<quint8> m_roles; // per unit of the text being cased
};

// A character map asked once per distinct character. A cluster maps the same
// wherever it stands, so the answers for single units and for pairs of units
// are kept and reused. Texts made only of simple clusters (a unit of grapheme
// break property Other followed by marks of property Extend that are not
// viramas, or a lone control character other than CR) are cut into clusters
// here; ICU's character break iterator does it for any other text.
class UnitShortcut {
public:
    explicit UnitShortcut(const CharacterMap &map)
        : m_map(map)
    {
        for (char16_t c = 0; c < 128; ++c) {
            if (unitReplacement(c))
                m_mapsAscii = true;
        }
    }

    // The name with its first `length` units converted and the rest copied as
    // it is; the name itself (shared, no copy) when nothing changes.
    QString apply(const QString &name, qsizetype length) const
    {
        const char16_t *src = reinterpret_cast<const char16_t *>(name.constData());
        bool simple = true;
        bool ascii = true;
        quint8 previous = control; // what may carry a mark: base or mark
        for (qsizetype i = 0; i < length; ++i) {
            const char16_t u = src[i];
            if (u >= 128)
                ascii = false;
            const quint8 c = unitClass(u);
            if (c == complex || (c == mark && previous == control)) {
                simple = false;
                break;
            }
            previous = c;
        }
        if (simple && ascii && !m_mapsAscii)
            return name;
        if (simple)
            return applyToSimpleClusters(name, length);

        QString out;
        bool changed = false;
        const QStringView s = QStringView(name).left(length);
        // Clusters of the converted part alone: a mark at its start does not
        // join what comes before, nor its end what follows.
        const QList<qsizetype> bounds = text::graphemeBoundaries(s.toString());
        for (qsizetype k = 0; k + 1 < bounds.size(); ++k) {
            const qsizetype from = bounds.at(k);
            const qsizetype to = bounds.at(k + 1);
            const QString *r = clusterReplacement(s.mid(from, to - from));
            if (!r) {
                if (changed)
                    out.append(s.mid(from, to - from));
                continue;
            }
            if (!changed) {
                changed = true;
                out.reserve(name.size() + r->size());
                out.append(s.left(from));
            }
            out.append(*r);
        }
        if (!changed)
            return name;
        out.append(QStringView(name).mid(length));
        return out;
    }

private:
    enum : quint8 { unknownClass, base, mark, control, complex };

    // apply() for a part made of simple clusters: the new length first, then
    // one allocation written in place.
    QString applyToSimpleClusters(const QString &name, qsizetype length) const
    {
        const char16_t *src = reinterpret_cast<const char16_t *>(name.constData());
        auto clusterEnd = [&](qsizetype i) {
            qsizetype j = i + 1;
            while (j < length && unitClass(src[j]) == mark)
                ++j;
            return j;
        };
        qsizetype first = -1;
        qsizetype outLength = name.size();
        for (qsizetype i = 0; i < length;) {
            const qsizetype j = clusterEnd(i);
            if (const QString *r = clusterReplacement(QStringView(src + i, j - i))) {
                if (first < 0)
                    first = i;
                outLength += r->size() - (j - i);
            }
            i = j;
        }
        if (first < 0)
            return name;
        QString out(outLength, Qt::Uninitialized);
        char16_t *d = reinterpret_cast<char16_t *>(out.data());
        d = std::copy(src, src + first, d);
        for (qsizetype i = first; i < length;) {
            const qsizetype j = clusterEnd(i);
            if (const QString *r = clusterReplacement(QStringView(src + i, j - i))) {
                const char16_t *rs = reinterpret_cast<const char16_t *>(r->constData());
                d = std::copy(rs, rs + r->size(), d);
            } else {
                d = std::copy(src + i, src + j, d);
            }
            i = j;
        }
        std::copy(src + length, src + name.size(), d);
        return out;
    }

    // What the map makes of a cluster; nullptr when it stays as it is.
    const QString *clusterReplacement(QStringView cluster) const
    {
        if (cluster.size() == 1)
            return unitReplacement(cluster.at(0).unicode());
        if (cluster.size() == 2) {
            const quint32 key = quint32(cluster.at(0).unicode()) << 16 | cluster.at(1).unicode();
            auto it = m_pairs.constFind(key);
            if (it == m_pairs.constEnd())
                it = m_pairs.insert(key, slotFor(cluster));
            return replacementIn(*it);
        }
        const QString *r = m_map.find(cluster);
        return r && *r != cluster ? r : nullptr;
    }

    const QString *unitReplacement(char16_t u) const
    {
        quint16 &slot = m_slots[u];
        if (slot == unknown)
            slot = slotFor(QStringView(&u, 1));
        return replacementIn(slot);
    }

    enum : quint16 { unknown = 0, unchanged = 1, firstReplacement = 2 };

    quint16 slotFor(QStringView cluster) const
    {
        const QString *r = m_map.find(cluster);
        if (!r || *r == cluster)
            return unchanged;
        m_replacements.append(*r);
        return quint16(firstReplacement + m_replacements.size() - 1);
    }

    const QString *replacementIn(quint16 slot) const
    {
        return slot == unchanged ? nullptr : &m_replacements.at(slot - firstReplacement);
    }

    quint8 unitClass(char16_t u) const
    {
        quint8 &known = m_classes[u];
        if (known == unknownClass) {
            const int gcb = QChar::isSurrogate(u)
                ? U_GCB_OTHER
                : u_getIntPropertyValue(UChar32(u), UCHAR_GRAPHEME_CLUSTER_BREAK);
            if (QChar::isSurrogate(u) || u == u'\r')
                known = complex;
            else if (gcb == U_GCB_OTHER)
                known = base;
            else if (gcb == U_GCB_CONTROL || gcb == U_GCB_LF)
                known = control;
            else if (gcb == U_GCB_EXTEND && u_getCombiningClass(UChar32(u)) != 9)
                known = mark; // a virama may join consonants into one cluster
            else
                known = complex;
        }
        return known;
    }

    const CharacterMap &m_map;
    bool m_mapsAscii = false;
    // Per unit: unknown, unchanged, or firstReplacement + index into m_replacements.
    mutable std::vector<quint16> m_slots = std::vector<quint16>(0x10000, unknown);
    mutable QHash<quint32, quint16> m_pairs; // the same for clusters of two units
    mutable QList<QString> m_replacements;
    mutable std::vector<quint8> m_classes = std::vector<quint8>(0x10000, unknownClass);
};

QStringList convertEachByUnits(const QStringList &names, bool includesExt, const CharacterMap &map)
{
    const UnitShortcut fast(map);
    QStringList out;
    out.reserve(names.size());
    for (const QString &name : names)
        out.append(fast.apply(name, includesExt ? name.size() : nameparts::baseLength(name)));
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
        return convertEachByUnits(names, includesExt, map);
    }
    case Kind::widthOfKatakana: {
        const CharacterMap map = widthMap({ StringTransformKind::katakana() }, reverse);
        return convertEachByUnits(names, includesExt, map);
    }
    case Kind::caseSize:
        return convertEach(
            names, includesExt, [&](const QString &s) { return caseMapped(s, reverse); });
    case Kind::titleCase: {
        const TitleCaser titleCaser { QLocale() };
        QStringList out;
        out.reserve(names.size());
        for (const QString &name : names)
            out.append(titleCaser(name, nameparts::baseLength(name)));
        return out;
    }
    case Kind::hiraganaToKatakana: {
        return convertEachByUnits(
            names, includesExt, kanaMap(rule.convertCharTypeIsIncludesHalfKatakana, reverse));
    }
    }
    return names;
}

} // namespace transforms
