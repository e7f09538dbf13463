/*
 * Holds the conversion tables as literal strings, split into grapheme clusters on first use, and
 * builds CharacterMap lookups from pairs of them. CharacterMap keys each entry by its NFC form and
 * replaces a text cluster by cluster. widthMap, kanaMap and garbledToCircledMap assemble maps from
 * the table accessors; mapCharacters, convertingWidth and convertingKana apply them. Position k of
 * one table pairs with position k of its partner, so the order of characters in each literal
 * matters. percentEncodedForQuery does not use the tables; it escapes a text for a URL query by
 * ICU general category.
 */
#include "rules/transforms/chartables.h"

#include "rules/text.h"

#include <QSet>

#include <array>

#include <unicode/uchar.h>

namespace chartables {

namespace {

// Copied verbatim; each text is split into clusters once, at first use.
constexpr const char16_t *kKatakanaFull
    = u"アイウエオカキクケコガギグゲゴサシスセソザジズゼゾタチツテトダヂヅデドナニヌネノハヒフヘホ"
      u"バビブベボパピプペポマミムメモヤユヨラリルレロワヲンァィゥェォャュョッヴ";
// The voiced and semi-voiced forms are written as a base letter followed by a separate sound mark.
// Splitting by clusters rather than code units keeps this table aligned with the full-width one.
constexpr const char16_t *kKatakanaHalf = u"ｱｲｳｴｵｶｷｸｹｺｶﾞｷﾞｸﾞｹﾞｺﾞｻｼｽｾｿｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾁﾂﾃﾄﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾅﾆﾇﾈﾉ"
                                          u"ﾊﾋﾌﾍﾎﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝｧｨｩｪｫｬｭｮｯｳﾞ";
constexpr const char16_t *kDigitFull = u"０１２３４５６７８９";
constexpr const char16_t *kDigitHalf = u"0123456789";
constexpr const char16_t *kLetterFull = u"ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚＡＢ"
                                        u"ＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ";
constexpr const char16_t *kLetterHalf = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr const char16_t *kHiragana
    = u"あいうえおかきくけこがぎぐげごさしすせそざじずぜぞたちつてとだぢづでどなにぬねのはひふへほ"
      u"ばびぶべぼぱぴぷぺぽまみむめもやゆよらりるれろわをんぁぃぅぇぉゃゅょっゔー";
// This is the katakana width table with a trailing long-vowel mark, giving the 82 entries needed
// to pair with kHiragana.
constexpr const char16_t *kKanaKatakana
    = u"アイウエオカキクケコガギグゲゴサシスセソザジズゼゾタチツテトダヂヅデドナニヌネノハヒフヘホ"
      u"バビブベボパピプペポマミムメモヤユヨラリルレロワヲンァィゥェォャュョッヴー";
// This is the half-width katakana table with its own trailing long-vowel mark, so it pairs entry
// for entry with kHiragana as well.
constexpr const char16_t *kKanaHalfWidth
    = u"ｱｲｳｴｵｶｷｸｹｺｶﾞｷﾞｸﾞｹﾞｺﾞｻｼｽｾｿｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾁﾂﾃﾄﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙ"
      u"ﾚﾛﾜｦﾝｧｨｩｪｫｬｭｮｯｳﾞｰ";
constexpr const char16_t *kGarbled = u"㈰㈪㈫㈬㈭㈮㈯㉀㈷㉂㉃㈹㈺㈱㈾㈴㈲㈻㈶㈳";
constexpr const char16_t *kCircled = u"①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭⑮⑯⑰⑱⑲⑳";

// The symbol width pairs: the convertible symbols in id order, without the
// apostrophe pair (id 32), which has no width partner here.
struct SymbolPair {
    char32_t full;
    char32_t half;
};
// Each entry pairs a full-width code point with its half-width partner. symbolColumn takes one
// side, so both symbol tables keep this array's order and length.
constexpr std::array<SymbolPair, 32> kSymbols { {
    { 0xFF01, 0x0021 },
    { 0xFF1F, 0x003F },
    { 0xFF20, 0x0040 },
    { 0xFFE5, 0x00A5 },
    { 0xFF04, 0x0024 },
    { 0xFF03, 0x0023 },
    { 0xFF05, 0x0025 },
    { 0xFF06, 0x0026 },
    { 0x301C, 0x007E },
    { 0xFF3C, 0x005C },
    { 0xFF5C, 0x007C },
    { 0xFF1B, 0x003B },
    { 0xFF3F, 0x005F },
    { 0xFF0C, 0x002C },
    { 0xFF0E, 0x002E },
    { 0xFF1D, 0x003D },
    { 0xFF0B, 0x002B },
    { 0x2212, 0x002D },
    { 0xFF0A, 0x002A },
    { 0xFF0F, 0x002F },
    { 0xFF1C, 0x003C },
    { 0xFF1E, 0x003E },
    { 0xFF1A, 0x003A },
    { 0xFF3E, 0x005E },
    { 0xFF08, 0x0028 },
    { 0xFF09, 0x0029 },
    { 0xFF3B, 0x005B },
    { 0xFF3D, 0x005D },
    { 0xFF5B, 0x007B },
    { 0xFF5D, 0x007D },
    { 0xFF40, 0x0060 },
    { 0x201D, 0x0022 },
} };

QStringList clusters(const char16_t *s)
{
    // graphemes splits the text into user-perceived characters, so one entry may hold more than
    // one UTF-16 unit.
    return text::graphemes(QString::fromUtf16(s));
}

QStringList symbolColumn(bool full)
{
    QStringList out;
    for (const SymbolPair &p : kSymbols) {
        const char32_t c = full ? p.full : p.half;
        // fromUcs4 with a length of 1 makes the single code point, one or two UTF-16 units, into
        // one entry.
        out.append(QString::fromUcs4(&c, 1));
    }
    return out;
}

} // namespace

const QStringList &katakanaFullWidth()
{
    // Each accessor's function-local static is initialized on the first call, and later calls
    // return the same list.
    static const QStringList t = clusters(kKatakanaFull);
    return t;
}
const QStringList &katakanaHalfWidth()
{
    static const QStringList t = clusters(kKatakanaHalf);
    return t;
}
const QStringList &digitFullWidth()
{
    static const QStringList t = clusters(kDigitFull);
    return t;
}
const QStringList &digitHalfWidth()
{
    static const QStringList t = clusters(kDigitHalf);
    return t;
}
const QStringList &letterFullWidth()
{
    static const QStringList t = clusters(kLetterFull);
    return t;
}
const QStringList &letterHalfWidth()
{
    static const QStringList t = clusters(kLetterHalf);
    return t;
}
const QStringList &symbolFullWidth()
{
    static const QStringList t = symbolColumn(true);
    return t;
}
const QStringList &symbolHalfWidth()
{
    static const QStringList t = symbolColumn(false);
    return t;
}
const QStringList &hiragana()
{
    static const QStringList t = clusters(kHiragana);
    return t;
}
const QStringList &kanaKatakana()
{
    static const QStringList t = clusters(kKanaKatakana);
    return t;
}
const QStringList &kanaHalfWidthKatakana()
{
    static const QStringList t = clusters(kKanaHalfWidth);
    return t;
}
const QStringList &garbledNumbers()
{
    static const QStringList t = clusters(kGarbled);
    return t;
}
const QStringList &circledNumbers()
{
    static const QStringList t = clusters(kCircled);
    return t;
}

} // namespace chartables

CharacterMap::CharacterMap(const QStringList &from, const QStringList &to, bool reverse)
{
    const QStringList &keys = reverse ? to : from;
    const QStringList &values = reverse ? from : to;
    // Pairs past the shorter list are dropped: a 3-entry key list with a 2-entry value list gives
    // a map of at most 2 keys.
    const qsizetype n = qMin(keys.size(), values.size());
    m_map.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const QString key = text::nfcKey(keys.at(i));
        if (m_map.contains(key))
            continue; // the first pair of a repeated key wins
        m_map.insert(key, values.at(i));
        // The flag is set only by a key that is one ASCII code unit; apply relies on it to return
        // all-ASCII texts untouched when no key could match them.
        if (key.size() == 1 && key.at(0).unicode() < 0x80)
            m_hasAsciiKeys = true;
    }
}

QString CharacterMap::apply(const QString &input) const
{
    if (m_map.isEmpty() || input.isEmpty())
        return input;
    if (!m_hasAsciiKeys && text::isAscii(input))
        return input;

    // The boundaries run from 0 to the text's length, so n clusters give n + 1 entries, and the
    // loop pairs each entry with the next.
    const QList<qsizetype> bounds = text::graphemeBoundaries(input);
    QString out;
    out.reserve(input.size());
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
        const QStringView cluster = QStringView(input).mid(bounds[i], bounds[i + 1] - bounds[i]);
        // A single ASCII unit is its own NFC form, so normalisation is skipped for it; any other
        // cluster is normalised to match the NFC keys.
        const QString key = (cluster.size() == 1 && cluster.at(0).unicode() < 0x80)
            ? cluster.toString()
            : text::nfcKey(cluster.toString());
        const auto it = m_map.constFind(key);
        if (it != m_map.constEnd())
            out += it.value();
        else
            out += cluster; // unmapped: exactly as it was, never normalised
    }
    return out;
}

const QString *CharacterMap::find(QStringView cluster) const
{
    // This uses the same key rule as apply, so find and apply agree on what matches.
    const QString key = (cluster.size() == 1 && cluster.at(0).unicode() < 0x80)
        ? cluster.toString()
        : text::nfcKey(cluster.toString());
    const auto it = m_map.constFind(key);
    return it != m_map.constEnd() ? &it.value() : nullptr;
}

StringTransformKind StringTransformKind::symbols(
    std::optional<QStringList> fullWidth, std::optional<QStringList> halfWidth)
{
    return { Kind::symbols, std::move(fullWidth), std::move(halfWidth) };
}

QString mapCharacters(
    const QString &text, const QStringList &from, const QStringList &to, bool reverse)
{
    return CharacterMap(from, to, reverse).apply(text);
}

CharacterMap widthMap(const QList<StringTransformKind> &kinds, bool reverse)
{
    QStringList full;
    QStringList half;
    for (const StringTransformKind &kind : kinds) {
        switch (kind.kind) {
        case StringTransformKind::Kind::symbols: {
            const QStringList &tableFull = chartables::symbolFullWidth();
            const QStringList &tableHalf = chartables::symbolHalfWidth();
            // When either list is missing, or the two lists differ in length, the whole symbol
            // table is used.
            if (!kind.symbolFullWidth || !kind.symbolHalfWidth
                || kind.symbolFullWidth->size() != kind.symbolHalfWidth->size()) {
                full += tableFull;
                half += tableHalf;
                break;
            }
            // Keep a pair only when both of its characters are enabled, so the
            // two lists stay parallel whatever the caller passes.
            QSet<QString> enabledFull;
            QSet<QString> enabledHalf;
            for (const QString &c : *kind.symbolFullWidth)
                enabledFull.insert(text::nfcKey(c));
            for (const QString &c : *kind.symbolHalfWidth)
                enabledHalf.insert(text::nfcKey(c));
            // Walking the table rather than the caller's lists keeps the table's order. For
            // example, enabling only a pair's full-width character drops that pair.
            for (qsizetype i = 0; i < tableFull.size(); ++i) {
                if (enabledFull.contains(tableFull.at(i))
                    && enabledHalf.contains(tableHalf.at(i))) {
                    full.append(tableFull.at(i));
                    half.append(tableHalf.at(i));
                }
            }
            break;
        }
        case StringTransformKind::Kind::alphabets:
            full += chartables::letterFullWidth();
            half += chartables::letterHalfWidth();
            break;
        case StringTransformKind::Kind::digits:
            full += chartables::digitFullWidth();
            half += chartables::digitHalfWidth();
            break;
        case StringTransformKind::Kind::katakana:
            full += chartables::katakanaFullWidth();
            half += chartables::katakanaHalfWidth();
            break;
        }
    }
    // Several kinds are concatenated in the order given; a key repeated across kinds keeps its
    // first pairing. With reverse, the half-width side becomes the keys.
    return CharacterMap(full, half, reverse);
}

QString convertingWidth(const QString &text, const QList<StringTransformKind> &kinds, bool reverse)
{
    if (kinds.isEmpty())
        return text;
    return widthMap(kinds, reverse).apply(text);
}

const CharacterMap &kanaMap(bool includesHalfWidth, bool reverse)
{
    using namespace chartables;
    // Indexed [includesHalfWidth][reverse]; all four maps are built together on the first call. In
    // the half-width maps the hiragana list appears twice. Forward, the first copy wins, so
    // hiragana maps to full-width katakana only. In reverse, both katakana forms become keys that
    // map to hiragana.
    static const CharacterMap maps[2][2] = {
        { CharacterMap(hiragana(), kanaKatakana(), false),
            CharacterMap(hiragana(), kanaKatakana(), true) },
        { CharacterMap(hiragana() + hiragana(), kanaKatakana() + kanaHalfWidthKatakana(), false),
            CharacterMap(hiragana() + hiragana(), kanaKatakana() + kanaHalfWidthKatakana(), true) },
    };
    return maps[includesHalfWidth ? 1 : 0][reverse ? 1 : 0];
}

QString convertingKana(const QString &text, bool includesHalfWidth, bool reverse)
{
    return kanaMap(includesHalfWidth, reverse).apply(text);
}

const CharacterMap &garbledToCircledMap()
{
    // This map is forward only; circled numbers are never turned back.
    static const CharacterMap map(chartables::garbledNumbers(), chartables::circledNumbers());
    return map;
}

QString percentEncodedForQuery(const QString &input)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(input.size() * 3);
    for (qsizetype i = 0; i < input.size();) {
        char32_t cp = input.at(i).unicode();
        qsizetype len = 1;
        // A high surrogate must be followed by a low one to form a code point. Otherwise, as with
        // a lone low surrogate, the whole input is returned unchanged.
        if (QChar::isHighSurrogate(cp)) {
            if (i + 1 >= input.size() || !input.at(i + 1).isLowSurrogate())
                return input; // no UTF-8 form
            cp = QChar::surrogateToUcs4(input.at(i), input.at(i + 1));
            len = 2;
        } else if (QChar::isLowSurrogate(cp)) {
            return input;
        }
        const int8_t category = u_charType(UChar32(cp));
        const int32_t mask = U_MASK(category);
        // Letters, marks and numbers of any script stay literal, as do the four unreserved marks.
        // Everything else is escaped byte by byte from its UTF-8 form: a space (0x20) becomes %20
        // and a slash becomes %2F.
        const bool keep = (mask & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0 || cp == U'-'
            || cp == U'.' || cp == U'_' || cp == U'~';
        if (keep) {
            out += QStringView(input).mid(i, len);
        } else {
            const QByteArray bytes = QStringView(input).mid(i, len).toUtf8();
            for (const char b : bytes) {
                const auto u = static_cast<unsigned char>(b);
                out += QLatin1Char('%');
                // Each byte is written as its upper four bits, then its lower four bits, in
                // uppercase hex.
                out += QLatin1Char(hex[u >> 4]);
                out += QLatin1Char(hex[u & 0xF]);
            }
        }
        i += len;
    }
    return out;
}
