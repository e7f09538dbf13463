/*
 * Implements the match-and-edit transforms. Regex replacement runs through ICU with per-name time
 * and stack limits and an overall time budget. Plain replacement compares text after optional
 * width folding, case folding and composition, and cuts only at grapheme boundaries. Further
 * transforms turn garbled characters into numbers, delete a run of characters counted from either
 * end, and change the case of, replace or remove the extension. RegexReplacer and TextReplacer are
 * built once per rule and then applied to each name, mostly through nameparts::editName, so the
 * rule's includes-extension flag decides whether the extension is edited.
 */
#include "rules/transforms/transformspattern.h"

#include "platform/consoleline.h"
#include "rules/namesplit.h"
#include "rules/text.h"
#include "rules/transforms/chartables.h"
#include "rules/transforms/nameparts.h"

#include <QElapsedTimer>

#include <algorithm>
#include <limits>
#include <tuple>

#include <unicode/normalizer2.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>

namespace transforms {

namespace {

// Steps of the match engine per name (on the order of milliseconds each): a
// runaway pattern leaves the name unchanged instead of hanging the preview.
constexpr int32_t kRegexTimeLimit = 100;

// Gives one output per name in the same order; editName decides from includesExt which part of the
// name the edit sees.
template <typename Edit> QStringList editEach(const QStringList &names, bool includesExt, Edit edit)
{
    QStringList out;
    out.reserve(names.size());
    for (const QString &name : names)
        out.append(nameparts::editName(name, includesExt, edit));
    return out;
}

} // namespace

// ---- regular expressions -------------------------------------------------

struct RegexReplacer::Private {
    struct Token {
        QString literal;
        int group = -1; // -1: literal
    };

    std::unique_ptr<icu::RegexPattern> pattern;
    std::unique_ptr<icu::RegexMatcher> matcher;
    std::vector<Token> tokens;

    // Splits the replacement template into literal runs and $n group references: a backslash makes
    // the next character literal, and a "$" not followed by a digit stays literal.
    void parseTemplate(const QString &t, int groupCount)
    {
        // maxDigits is the digit count of groupCount. With 12 groups "$123" means group 12 then
        // "3"; with 3 groups "$12" means group 1 then "2".
        int maxDigits = 1;
        for (int n = groupCount; n >= 10; n /= 10)
            ++maxDigits;
        QString literal;
        // Pending literal text is pushed before each group token so the tokens keep template
        // order.
        auto flush = [&] {
            if (!literal.isEmpty())
                tokens.push_back({ literal, -1 });
            literal.clear();
        };
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QChar c = t.at(i);
            if (c == u'\\') {
                // A backslash at the very end has nothing to take: dropped.
                if (i + 1 < t.size())
                    literal.append(t.at(++i));
                continue;
            }
            const auto isDigit = [](QChar d) { return d >= u'0' && d <= u'9'; };
            if (c == u'$' && i + 1 < t.size() && isDigit(t.at(i + 1))) {
                // As many digits as it takes to write the group count; further
                // digits are literal text.
                int group = 0;
                for (int read = 0; read < maxDigits && i + 1 < t.size() && isDigit(t.at(i + 1));
                     ++read)
                    group = group * 10 + (t.at(++i).unicode() - u'0');
                flush();
                tokens.push_back({ QString(), group });
                continue;
            }
            literal.append(c);
        }
        flush();
    }
};

RegexReplacer::RegexReplacer(
    const QString &pattern, const QString &replacementTemplate, bool ignoresCase)
    : d(std::make_unique<Private>())
{
    if (pattern.isEmpty())
        return; // ICU would match everywhere; an empty pattern means "no change"
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    d->pattern.reset(icu::RegexPattern::compile(
        text::toIcu(pattern), ignoresCase ? UREGEX_CASE_INSENSITIVE : 0, parseError, status));
    // On a compile failure no matcher is made, so isValid() is false and replace() returns every
    // input unchanged.
    if (U_FAILURE(status)) {
        d->pattern.reset();
        return;
    }
    d->matcher.reset(d->pattern->matcher(status));
    if (U_FAILURE(status)) {
        d->pattern.reset();
        d->matcher.reset();
        return;
    }
    d->matcher->setTimeLimit(kRegexTimeLimit, status);
    d->matcher->setStackLimit(8 * 1024 * 1024, status);
    // The template is parsed against the compiled pattern's real group count, which sets how many
    // digits a reference may take.
    d->parseTemplate(replacementTemplate, d->matcher->groupCount());
}

RegexReplacer::~RegexReplacer() = default;

bool RegexReplacer::isValid() const
{
    return d->matcher != nullptr;
}

QString RegexReplacer::replace(const QString &input, bool *timedOut) const
{
    if (timedOut)
        *timedOut = false;
    if (!d->matcher)
        return input;
    // The matcher keeps a reference to the subject; it lives to the end here.
    const icu::UnicodeString subject(
        false, reinterpret_cast<const char16_t *>(input.utf16()), int32_t(input.size()));
    icu::RegexMatcher &m = *d->matcher;
    m.reset(subject);
    UErrorCode status = U_ZERO_ERROR;
    QString out;
    int32_t last = 0;
    bool matched = false;
    // Each match copies the untouched text since the previous match, then expands the tokens; a
    // find that fails with an error ends the loop with status set.
    while (m.find(status) && U_SUCCESS(status)) {
        matched = true;
        const int32_t start = m.start(status);
        const int32_t end = m.end(status);
        out.append(QStringView(input).mid(last, start - last));
        for (const Private::Token &token : d->tokens) {
            if (token.group < 0) {
                out.append(token.literal);
            } else if (token.group <= m.groupCount()) {
                const int32_t gs = m.start(token.group, status);
                const int32_t ge = m.end(token.group, status);
                // A group that did not take part in the match has start -1 and adds nothing.
                if (U_SUCCESS(status) && gs >= 0)
                    out.append(QStringView(input).mid(gs, ge - gs));
                // The status is cleared so a failed group lookup cannot stop the match loop or
                // void the whole result.
                status = U_ZERO_ERROR;
            }
        }
        last = end;
    }
    // Pointing the matcher at an empty string drops its reference to input's buffer before the
    // function returns.
    m.reset(icu::UnicodeString());
    // Any error leaves the name unchanged; only a timeout or stack overflow is reported through
    // timedOut.
    if (U_FAILURE(status)) {
        if (timedOut && (status == U_REGEX_TIME_OUT || status == U_REGEX_STACK_OVERFLOW))
            *timedOut = true;
        return input; // no change
    }
    if (!matched)
        return input;
    out.append(QStringView(input).mid(last));
    return out;
}

QStringList applyRegexExpressions(
    const RuleConfig &rule, const QStringList &names, RegexRunReport *report, qint64 budgetMs)
{
    const RegexReplacer replacer(
        rule.regexSearchText, rule.regexConvertText, rule.regexIgnoresCase);
    if (!replacer.isValid())
        return names;
    RegexRunReport counts;
    QElapsedTimer clock;
    clock.start();
    const QStringList out = editEach(names, rule.regexIsIncludesExt, [&](const QString &s) {
        // Once the budget is spent, this name and every later name are counted as not tried and
        // keep their text, even if the clock check would pass again.
        if (counts.notTried > 0 || clock.elapsed() > budgetMs) {
            ++counts.notTried;
            return s;
        }
        bool timedOut = false;
        QString replaced = replacer.replace(s, &timedOut);
        if (timedOut)
            ++counts.timedOut;
        return replaced;
    });
    if (counts.notTried > 0)
        printConsoleLine(QStringLiteral("Regex rule: time budget spent; %1 of %2 names were not "
                                        "tried and keep their names")
                             .arg(counts.notTried)
                             .arg(names.size()));
    if (report)
        *report = counts;
    return out;
}

// ---- plain replacement ---------------------------------------------------

TextReplacer::TextReplacer(
    const QString &search, const QString &replacement, bool ignoresCase, bool ignoresWidth)
    : m_replacement(replacement)
    , m_ignoresCase(ignoresCase)
    , m_ignoresWidth(ignoresWidth)
{
    // The search key is computed once; replace() compares it against keys of the input built by
    // the same key().
    m_searchKey = key(search);
}

// The comparison form: width-folded, case-folded, composed.
QString TextReplacer::key(const QString &s) const
{
    QString k = s;
    // Width folding runs only on non-ASCII text and replaces only code points whose decomposition
    // type is wide or narrow. For example, fullwidth "Ａ" becomes "A" and halfwidth katakana become
    // full-width; other compatibility mappings are kept.
    if (m_ignoresWidth && !text::isAscii(k)) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2 *nfkd = icu::Normalizer2::getNFKDInstance(status);
        QString folded;
        folded.reserve(k.size());
        for (qsizetype i = 0; i < k.size();) {
            // A surrogate pair is read as one code point; a lone high surrogate at the end is
            // taken as a single unit.
            const char32_t cp = k.at(i).isHighSurrogate() && i + 1 < k.size()
                ? QChar::surrogateToUcs4(k.at(i), k.at(i + 1))
                : k.at(i).unicode();
            const qsizetype width = cp > 0xFFFF ? 2 : 1;
            const int type = u_getIntPropertyValue(UChar32(cp), UCHAR_DECOMPOSITION_TYPE);
            icu::UnicodeString decomposition;
            if (U_SUCCESS(status) && (type == U_DT_WIDE || type == U_DT_NARROW)
                && nfkd->getDecomposition(UChar32(cp), decomposition))
                folded.append(text::fromIcu(decomposition));
            else
                folded.append(QStringView(k).mid(i, width));
            i += width;
        }
        k = folded;
    }
    if (m_ignoresCase)
        k = text::isAscii(k) ? k.toLower() : text::foldCase(k);
    // Composing to NFC makes precomposed and decomposed spellings produce the same key.
    return text::isAscii(k) ? k : text::nfc(k);
}

QString TextReplacer::replace(const QString &input) const
{
    if (m_searchKey.isEmpty() || input.isEmpty())
        return input;
    // Whole-text prefilter: the keys of the characters, joined, are the key of
    // the text, so no match there means no match at all.
    if (!key(input).contains(m_searchKey))
        return input;

    // Grapheme cluster offsets including 0 and the end, so there is one more bound than clusters.
    const QList<qsizetype> bounds = text::graphemeBoundaries(input);
    const qsizetype clusters = bounds.size() - 1;
    QString joined;
    QList<qsizetype> keyStart; // key offset of each cluster, plus the end
    keyStart.reserve(bounds.size());
    // Each cluster is keyed on its own; keyStart records where its key begins in joined, which
    // maps key offsets back to input offsets.
    for (qsizetype i = 0; i < clusters; ++i) {
        keyStart.append(joined.size());
        joined.append(key(input.mid(bounds[i], bounds[i + 1] - bounds[i])));
    }
    keyStart.append(joined.size());

    // Matches must start and end on character boundaries; non-overlapping,
    // from the start.
    QString out;
    qsizetype copiedCluster = 0;
    qsizetype from = 0;
    while (from <= joined.size()) {
        const qsizetype at = joined.indexOf(m_searchKey, from);
        if (at < 0)
            break;
        // A hit counts only if it starts and ends exactly on cluster key boundaries; otherwise the
        // search resumes one unit later. Example with case ignored: "ßa" keys to "ss" + "a" with
        // keyStart [0, 2, 3]; searching "sa" hits at 1, which is inside "ß", so it is skipped.
        const auto first = std::lower_bound(keyStart.cbegin(), keyStart.cend(), at);
        const auto last
            = std::lower_bound(keyStart.cbegin(), keyStart.cend(), at + m_searchKey.size());
        if (first == keyStart.cend() || *first != at || last == keyStart.cend()
            || *last != at + m_searchKey.size()) {
            from = at + 1;
            continue;
        }
        const qsizetype firstCluster = first - keyStart.cbegin();
        const qsizetype endCluster = last - keyStart.cbegin();
        // The original text from the end of the last match to the match start is copied unchanged,
        // not its folded key.
        out.append(QStringView(input).mid(
            bounds[copiedCluster], bounds[firstCluster] - bounds[copiedCluster]));
        out.append(m_replacement);
        copiedCluster = endCluster;
        // Searching resumes after the whole match, so matches never overlap.
        from = at + m_searchKey.size();
    }
    // No accepted match leaves the input as it was.
    if (copiedCluster == 0 && out.isEmpty())
        return input;
    out.append(QStringView(input).mid(bounds[copiedCluster]));
    return out;
}

QStringList applyReplaceString(const RuleConfig &rule, const QStringList &names)
{
    // The garbled-number repair ignores the search and replacement texts and always leaves the
    // extension untouched.
    if (rule.replaceStringRenameKind == RuleConfig::ReplaceStringRenameKind::fixedGarbled) {
        QStringList out;
        out.reserve(names.size());
        for (const QString &name : names)
            out.append(fixGarbledToCircledNumbers(rule, name));
        return out;
    }
    const TextReplacer replacer(rule.replaceStringSearchText, rule.replaceStringConvertText,
        rule.replaceStringIgnoresCase, rule.replaceStringIgnoresWidth);
    return editEach(names, rule.replaceStringIsIncludesExt,
        [&](const QString &s) { return replacer.replace(s); });
}

QString fixGarbledToCircledNumbers(const RuleConfig &rule, const QString &name)
{
    using T = RuleConfig::FixedGarbledConvertType;
    // Built once on first use; the same garbled table is paired with "1" to "20" here and with
    // "01" to "20" below.
    static const CharacterMap oneDigit = [] {
        QStringList numbers;
        for (int i = 1; i <= 20; ++i)
            numbers.append(QString::number(i));
        return CharacterMap(chartables::garbledNumbers(), numbers);
    }();
    static const CharacterMap twoDigits = [] {
        QStringList numbers;
        for (int i = 1; i <= 20; ++i)
            numbers.append(QString::asprintf("%02d", i));
        return CharacterMap(chartables::garbledNumbers(), numbers);
    }();
    // numDigit_1 and numDigit_2 pick the plain number maps; any other setting maps to circled
    // numbers.
    const CharacterMap &map = rule.replaceStringFixedGarbledConvertType == T::numDigit_1 ? oneDigit
        : rule.replaceStringFixedGarbledConvertType == T::numDigit_2                     ? twoDigits
                                                                     : garbledToCircledMap();
    // The garbled characters have no canonical decomposition, so a name
    // without one of their code units holds none of them.
    const auto garbled = [](const QString &text) {
        return std::any_of(text.cbegin(), text.cend(),
            [](QChar c) { return c.unicode() >= 0x322A && c.unicode() <= 0x3243; });
    };
    // Names with no code unit in the checked range skip the map entirely.
    return nameparts::editName(
        name, false, [&](const QString &base) { return garbled(base) ? map.apply(base) : base; });
}

// ---- deletion ------------------------------------------------------------

QString applyDeleteString(const RuleConfig &rule, const QString &name)
{
    // Negative numbers only come from stored data: such a rule changes nothing.
    if (rule.deleteStringStartIndex < 0 || rule.deleteStringCharacterNumber < 0)
        return name;
    // The cut applies to target, the base or the whole name; dottedExt is appended back unchanged.
    const bool includesExt = rule.deleteStringIsIncludesExt;
    const qsizetype baseLen = includesExt ? name.size() : nameparts::baseLength(name);
    const QStringView target = QStringView(name).left(baseLen);
    const QStringView dottedExt = QStringView(name).mid(baseLen);
    // The start index counts characters from 1; s is the number of clusters kept before the cut.
    const qint64 s = rule.deleteStringStartIndex - 1;
    // Remove-all stands for a count of 9999 clusters.
    const qint64 n
        = rule.deleteStringIsRemoveAllAfterStartIndex ? 9999 : rule.deleteStringCharacterNumber;
    // A start index of 0 deletes all of target: "photo.jpg" with the extension excluded becomes
    // ".jpg".
    if (s < 0)
        return dottedExt.toString();

    // Only as many characters as the edit reaches are walked; the units from
    // `from` to `to` go.
    const qint64 rest = n >= std::numeric_limits<qint64>::max() - s ? n : s + n;
    qsizetype from = 0;
    qsizetype to = 0;
    if (rule.deleteStringDeletePosition == HorizontalEdge::leading) {
        // Example: leading, start 2, count 3 on "abcdef" gives s 1 and rest 4, so units 1 to 4 go
        // and the result is "aef".
        from = nameparts::offsetAfterClusters(target, s);
        if (from >= target.size())
            return name;
        to = nameparts::offsetAfterClusters(target, rest);
    } else {
        // Counted back from the end; the first result is the end of the cut and the second its
        // start, and a non-positive end means nothing is reached.
        std::tie(to, from) = nameparts::offsetsBeforeLastClusters(target, s, rest);
        if (to <= 0)
            return name;
    }
    if (to <= from)
        return name;
    QString out;
    // The result size is known exactly: the name minus the removed units.
    out.reserve(name.size() - (to - from));
    out.append(target.left(from)).append(target.mid(to)).append(dottedExt);
    return out;
}

// ---- extension -----------------------------------------------------------

QStringList applyFileExtension(const RuleConfig &rule, const QStringList &names)
{
    using K = RuleConfig::FileExtensionRenameKind;
    QStringList out;
    out.reserve(names.size());
    for (const QString &name : names) {
        const NameSplit split = splitName(name);
        switch (rule.fileExtensionRenameKind) {
        case K::convertCase:
            // Only the dotted extension changes case: lower by default, upper when reversed, with
            // full case mapping. The base is left as it is.
            out.append(split.base
                + (rule.fileExtensionIsReverse ? text::upperFull(split.dottedExt())
                                               : text::lowerFull(split.dottedExt())));
            break;
        case K::addAndChange:
            // The new extension is appended after the base, or after the original dotted extension
            // when that is kept.
            out.append(split.base + (rule.fileExtensionIsAddOrgExt ? split.dottedExt() : QString())
                + rule.fileExtensionNewExt);
            break;
        case K::removeExtension:
            out.append(split.base);
            break;
        }
    }
    return out;
}

} // namespace transforms
