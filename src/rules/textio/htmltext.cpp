/*
 * Converts an HTML string to the text a reader would see, in one forward pass by
 * HtmlText::convert. convert sends each character on: "<" to tag, "&" to reference, white space to
 * whitespace, anything else to text. Spaces and block breaks are not written when met; they are
 * kept as pending flags that text and hardBreak resolve when the next character or line break
 * comes, so leading, trailing and repeated white space collapses. Per-document state (the <pre>
 * depth, the cell count of the current row and the cached end-tag searches of hidden elements)
 * lives in the one HtmlText object, which refers to the input string and so must not outlive it.
 */
#include "rules/textio/htmltext.h"

#include <QHash>
#include <QStringView>

#include <map>

#include <array>

namespace {

// The named character references of HTML 4, which cover what documents
// write by name; everything else arrives as characters or numbers.
const QHash<QString, char32_t> &namedReferences()
{
    // Built once, on the first call; a function-local static is initialised thread-safely, and
    // afterwards the table is only read. Lookups are case-sensitive, so "Eacute" and "eacute" are
    // separate entries.
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> t;
        static constexpr std::array<const char *, 96> latin1 {
            "nbsp",
            "iexcl",
            "cent",
            "pound",
            "curren",
            "yen",
            "brvbar",
            "sect",
            "uml",
            "copy",
            "ordf",
            "laquo",
            "not",
            "shy",
            "reg",
            "macr",
            "deg",
            "plusmn",
            "sup2",
            "sup3",
            "acute",
            "micro",
            "para",
            "middot",
            "cedil",
            "sup1",
            "ordm",
            "raquo",
            "frac14",
            "frac12",
            "frac34",
            "iquest",
            "Agrave",
            "Aacute",
            "Acirc",
            "Atilde",
            "Auml",
            "Aring",
            "AElig",
            "Ccedil",
            "Egrave",
            "Eacute",
            "Ecirc",
            "Euml",
            "Igrave",
            "Iacute",
            "Icirc",
            "Iuml",
            "ETH",
            "Ntilde",
            "Ograve",
            "Oacute",
            "Ocirc",
            "Otilde",
            "Ouml",
            "times",
            "Oslash",
            "Ugrave",
            "Uacute",
            "Ucirc",
            "Uuml",
            "Yacute",
            "THORN",
            "szlig",
            "agrave",
            "aacute",
            "acirc",
            "atilde",
            "auml",
            "aring",
            "aelig",
            "ccedil",
            "egrave",
            "eacute",
            "ecirc",
            "euml",
            "igrave",
            "iacute",
            "icirc",
            "iuml",
            "eth",
            "ntilde",
            "ograve",
            "oacute",
            "ocirc",
            "otilde",
            "ouml",
            "divide",
            "oslash",
            "ugrave",
            "uacute",
            "ucirc",
            "uuml",
            "yacute",
            "thorn",
            "yuml",
        };
        // The names are listed in code point order from 160 on, so the index gives the character:
        // "nbsp" at index 0 maps to 160 and "yuml" at index 95 to 255.
        for (size_t i = 0; i < latin1.size(); ++i)
            t.insert(QString::fromLatin1(latin1[i]), char32_t(160 + i));

        // Greek capitals and small letters run in code point order.
        static constexpr std::array<const char *, 25> greekCapitals {
            "Alpha",
            "Beta",
            "Gamma",
            "Delta",
            "Epsilon",
            "Zeta",
            "Eta",
            "Theta",
            "Iota",
            "Kappa",
            "Lambda",
            "Mu",
            "Nu",
            "Xi",
            "Omicron",
            "Pi",
            "Rho",
            nullptr,
            "Sigma",
            "Tau",
            "Upsilon",
            "Phi",
            "Chi",
            "Psi",
            "Omega",
        };
        // The null entry holds the place of a code point that gets no name, so the names after it
        // stay aligned: "Sigma" at index 18 maps to 913 + 18 = 931.
        for (size_t i = 0; i < greekCapitals.size(); ++i) {
            if (greekCapitals[i])
                t.insert(QString::fromLatin1(greekCapitals[i]), char32_t(913 + i));
        }
        static constexpr std::array<const char *, 25> greekSmall {
            "alpha",
            "beta",
            "gamma",
            "delta",
            "epsilon",
            "zeta",
            "eta",
            "theta",
            "iota",
            "kappa",
            "lambda",
            "mu",
            "nu",
            "xi",
            "omicron",
            "pi",
            "rho",
            "sigmaf",
            "sigma",
            "tau",
            "upsilon",
            "phi",
            "chi",
            "psi",
            "omega",
        };
        // Unlike the capitals, every small letter has a name, the final sigma included: "sigmaf"
        // at index 17 maps to 945 + 17 = 962.
        for (size_t i = 0; i < greekSmall.size(); ++i)
            t.insert(QString::fromLatin1(greekSmall[i]), char32_t(945 + i));

        struct Named {
            const char *name;
            char32_t code;
        };
        // Characters outside the runs above, each given its own code point.
        static constexpr Named others[] = {
            { "quot", 34 },
            { "amp", 38 },
            { "apos", 39 },
            { "lt", 60 },
            { "gt", 62 },
            { "OElig", 338 },
            { "oelig", 339 },
            { "Scaron", 352 },
            { "scaron", 353 },
            { "Yuml", 376 },
            { "fnof", 402 },
            { "circ", 710 },
            { "tilde", 732 },
            { "thetasym", 977 },
            { "upsih", 978 },
            { "piv", 982 },
            { "ensp", 8194 },
            { "emsp", 8195 },
            { "thinsp", 8201 },
            { "zwnj", 8204 },
            { "zwj", 8205 },
            { "lrm", 8206 },
            { "rlm", 8207 },
            { "ndash", 8211 },
            { "mdash", 8212 },
            { "lsquo", 8216 },
            { "rsquo", 8217 },
            { "sbquo", 8218 },
            { "ldquo", 8220 },
            { "rdquo", 8221 },
            { "bdquo", 8222 },
            { "dagger", 8224 },
            { "Dagger", 8225 },
            { "bull", 8226 },
            { "hellip", 8230 },
            { "permil", 8240 },
            { "prime", 8242 },
            { "Prime", 8243 },
            { "lsaquo", 8249 },
            { "rsaquo", 8250 },
            { "oline", 8254 },
            { "frasl", 8260 },
            { "euro", 8364 },
            { "image", 8465 },
            { "weierp", 8472 },
            { "real", 8476 },
            { "trade", 8482 },
            { "alefsym", 8501 },
            { "larr", 8592 },
            { "uarr", 8593 },
            { "rarr", 8594 },
            { "darr", 8595 },
            { "harr", 8596 },
            { "crarr", 8629 },
            { "lArr", 8656 },
            { "uArr", 8657 },
            { "rArr", 8658 },
            { "dArr", 8659 },
            { "hArr", 8660 },
            { "forall", 8704 },
            { "part", 8706 },
            { "exist", 8707 },
            { "empty", 8709 },
            { "nabla", 8711 },
            { "isin", 8712 },
            { "notin", 8713 },
            { "ni", 8715 },
            { "prod", 8719 },
            { "sum", 8721 },
            { "minus", 8722 },
            { "lowast", 8727 },
            { "radic", 8730 },
            { "prop", 8733 },
            { "infin", 8734 },
            { "ang", 8736 },
            { "and", 8743 },
            { "or", 8744 },
            { "cap", 8745 },
            { "cup", 8746 },
            { "int", 8747 },
            { "there4", 8756 },
            { "sim", 8764 },
            { "cong", 8773 },
            { "asymp", 8776 },
            { "ne", 8800 },
            { "equiv", 8801 },
            { "le", 8804 },
            { "ge", 8805 },
            { "sub", 8834 },
            { "sup", 8835 },
            { "nsub", 8836 },
            { "sube", 8838 },
            { "supe", 8839 },
            { "oplus", 8853 },
            { "otimes", 8855 },
            { "perp", 8869 },
            { "sdot", 8901 },
            { "lceil", 8968 },
            { "rceil", 8969 },
            { "lfloor", 8970 },
            { "rfloor", 8971 },
            { "lang", 9001 },
            { "rang", 9002 },
            { "loz", 9674 },
            { "spades", 9824 },
            { "clubs", 9827 },
            { "hearts", 9829 },
            { "diams", 9830 },
        };
        for (const Named &n : others)
            t.insert(QString::fromLatin1(n.name), n.code);
        return t;
    }();
    return table;
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiAlnum(QChar c)
{
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9');
}

// U+00A0 is not in this set, so a literal no-break space, like a decoded &nbsp;, is kept as a
// character and never collapsed.
bool isHtmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// tag passes names lower-cased, so the exact comparison still matches "<DIV>"; a start or an end
// tag of any of these owes a line break.
bool isBlockElement(QStringView name)
{
    static constexpr std::array<std::u16string_view, 37> blocks {
        u"p",
        u"div",
        u"h1",
        u"h2",
        u"h3",
        u"h4",
        u"h5",
        u"h6",
        u"li",
        u"ul",
        u"ol",
        u"dl",
        u"dt",
        u"dd",
        u"tr",
        u"table",
        u"blockquote",
        u"pre",
        u"section",
        u"article",
        u"header",
        u"footer",
        u"nav",
        u"aside",
        u"address",
        u"hr",
        u"form",
        u"fieldset",
        u"figure",
        u"figcaption",
        u"main",
        u"details",
        u"summary",
        u"caption",
        u"body",
        u"html",
        u"center",
    };
    for (std::u16string_view b : blocks) {
        if (name == QStringView(b.data(), qsizetype(b.size())))
            return true;
    }
    return false;
}

// Elements whose content is never shown as text.
bool isHiddenContentElement(QStringView name)
{
    // Also given lower-cased names; for these tag skips everything from the start tag to the
    // matching end tag.
    return name == u"script" || name == u"style" || name == u"title" || name == u"template"
        || name == u"head";
}

class HtmlText {
public:
    // Keeps a reference to `html`, not a copy: the string must stay alive until convert returns.
    explicit HtmlText(const QString &html)
        : m_in(html)
    {
    }
    QString convert();

private:
    void text(char32_t c);
    void whitespace(QChar c);
    void blockBreak() { m_pendingBreak = true; }
    void hardBreak();
    qsizetype tag(qsizetype lt);
    qsizetype reference(qsizetype amp);
    qsizetype endTag(const QString &name, qsizetype from);

    // The end tag of a hidden element found last, per element name.
    struct EndTagSearch {
        qsizetype from = -1; // where the search started
        qsizetype at = -1; // what it found, -1 for none
    };

    const QString &m_in;
    QString m_out;
    // One cached end-tag search per hidden element name; see endTag.
    std::map<QString, EndTagSearch> m_endTags;
    // A space is owed before the next character; it is dropped if a line break, a tab or the start
    // of the output comes first.
    bool m_pendingSpace = false;
    // A block boundary is owed; it becomes one newline before the next character, however many
    // blocks open or close in between.
    bool m_pendingBreak = false;
    // Number of open <pre> elements; while it is above zero, white space is copied instead of
    // collapsed.
    int m_preDepth = 0;
    // Start tags of cells seen in the current row; each cell after the first is preceded by a tab.
    int m_cellInRow = 0;
};

// Resolves the pending flags before writing `c`: a pending break becomes one newline unless the
// output already ends with one; otherwise a pending space becomes a blank unless the output ends
// with a newline or a tab. With nothing written yet both are dropped, so the text never starts
// with white space. Code points above U+FFFF are written as a surrogate pair.
void HtmlText::text(char32_t c)
{
    if (!m_out.isEmpty()) {
        if (m_pendingBreak && !m_out.endsWith(u'\n'))
            m_out.append(u'\n');
        else if (m_pendingSpace && !m_pendingBreak && !m_out.endsWith(u'\n')
            && !m_out.endsWith(u'\t'))
            m_out.append(u' ');
    }
    m_pendingBreak = false;
    m_pendingSpace = false;
    if (QChar::requiresSurrogates(c)) {
        m_out.append(QChar(QChar::highSurrogate(c)));
        m_out.append(QChar(QChar::lowSurrogate(c)));
    } else {
        m_out.append(QChar(char16_t(c)));
    }
}

void HtmlText::whitespace(QChar c)
{
    // Inside <pre> each white space character goes through text, with CR written as LF, so owed
    // breaks and spaces before it are still resolved first.
    if (m_preDepth > 0) {
        text(c == u'\r' ? u'\n' : c.unicode());
        return;
    }
    m_pendingSpace = true;
}

// Unlike a block break, <br> always writes its newline, so "a<br><br>b" gives "a\n\nb"; an owed
// block break is written first unless the output already ends a line.
void HtmlText::hardBreak()
{
    if (m_pendingBreak && !m_out.isEmpty() && !m_out.endsWith(u'\n'))
        m_out.append(u'\n');
    m_pendingBreak = false;
    m_pendingSpace = false;
    m_out.append(u'\n');
}

// Reads the tag that starts at `lt` ("<"); returns where reading goes on.
qsizetype HtmlText::tag(qsizetype lt)
{
    const qsizetype n = m_in.size();
    qsizetype p = lt + 1;
    // The search for "-->" starts after "<!--", so "<!-->" does not end itself; an unclosed
    // comment swallows the rest of the input. sliced(p) is in range because p is at most n.
    if (QStringView(m_in).sliced(p).startsWith(u"!--")) {
        const qsizetype end = m_in.indexOf(QStringLiteral("-->"), p + 3);
        return end < 0 ? n : end + 3;
    }
    // Doctypes and processing instructions end at the first ">", with no quote handling.
    if (p < n && (m_in.at(p) == u'!' || m_in.at(p) == u'?')) {
        const qsizetype end = m_in.indexOf(u'>', p);
        return end < 0 ? n : end + 1;
    }
    const bool closing = p < n && m_in.at(p) == u'/';
    if (closing)
        ++p;
    // A "<" not followed by a letter (after an optional "/") is text: "a < b" keeps its "<", and
    // reading resumes right after it.
    if (p >= n || !isAsciiLetter(m_in.at(p))) {
        text(u'<'); // not a tag: a plain "<"
        return lt + 1;
    }
    const qsizetype nameStart = p;
    while (p < n && isAsciiAlnum(m_in.at(p)))
        ++p;
    // Lower-cased so "<BR>" and "<br>" are one element; the name ends at the first character that
    // is not an ASCII letter or digit.
    const QString name = m_in.sliced(nameStart, p - nameStart).toLower();

    // Skip the attributes; a ">" inside a quoted value does not end the tag.
    QChar quote;
    bool selfClosing = false;
    // If no ">" follows, p reaches n and the tag runs to the end of the input.
    for (; p < n; ++p) {
        const QChar c = m_in.at(p);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            selfClosing = p > 0 && m_in.at(p - 1) == u'/';
            break;
        }
    }
    const qsizetype after = p < n ? p + 1 : n;

    // A self-closing form such as "<script/>" hides nothing. With no end tag found, an unclosed
    // <head> hides only its own start tag, so the body after it still shows, while any other
    // hidden element hides the rest of the input.
    if (!closing && !selfClosing && isHiddenContentElement(name)) {
        // Everything up to the matching end tag is no text.
        const qsizetype end = endTag(name, after);
        if (end < 0)
            return name == u"head" ? after : n;
        // The end tag's own attributes and ">" are skipped too; with no ">" the rest of the input
        // goes.
        const qsizetype close = m_in.indexOf(u'>', end);
        return close < 0 ? n : close + 1;
    }
    if (name == u"br") {
        hardBreak();
    } else if (name == u"td" || name == u"th") {
        // Only start tags count, and the count rises after the test, so the first cell of a row
        // gets no tab: "<tr><td>a<td>b" gives "a\tb".
        if (!closing && m_cellInRow++ > 0) {
            text(u'\t');
        }
    } else if (isBlockElement(name)) {
        // Start and end tags of blocks both owe a break; since it is only owed, "</p><p>" still
        // gives a single newline.
        blockBreak();
        if (name == u"tr")
            m_cellInRow = 0;
        if (name == u"pre") {
            // An end tag without a matching start leaves the depth at zero instead of going
            // negative.
            m_preDepth = closing ? std::max(0, m_preDepth - 1) : m_preDepth + 1;
            // A line break right after <pre> is not content.
            if (!closing && after < n && m_in.at(after) == u'\n')
                return after + 1;
        }
    }
    return after;
}

// Where the end tag of `name` next starts at or after `from`, or -1. The
// answer is kept: an unclosed element repeated all over a document would
// otherwise search the rest of it again at every start tag. Reading only
// moves forwards, so a kept answer at or after `from` still holds, and so
// does "none" from an earlier start.
qsizetype HtmlText::endTag(const QString &name, qsizetype from)
{
    // A new entry has from = -1, which fails the test below and forces a search.
    EndTagSearch &last = m_endTags[name];
    // For example, a search from 100 that found 500 answers any later start from 100 to 500; a
    // start of 600 searches again; a "none" found from 100 answers every later start.
    if (last.from >= 0 && last.from <= from && (last.at < 0 || last.at >= from))
        return last.at;
    const QString opening = QStringLiteral("</") + name;
    // Case-insensitive, so "</SCRIPT>" ends a "script" element.
    qsizetype at = m_in.indexOf(opening, from, Qt::CaseInsensitive);
    // "</header" does not end "head": the name must end where the tag's does.
    while (
        at >= 0 && at + opening.size() < m_in.size() && isAsciiAlnum(m_in.at(at + opening.size())))
        at = m_in.indexOf(opening, at + opening.size(), Qt::CaseInsensitive);
    last = EndTagSearch { from, at };
    return at;
}

// Decodes the character reference at `amp` ("&"); returns where reading
// goes on. Anything that is no reference stays as the text it is.
qsizetype HtmlText::reference(qsizetype amp)
{
    const qsizetype n = m_in.size();
    qsizetype p = amp + 1;
    // Numeric references: "&#65;" and "&#x41;" both give "A"; the closing ";" is optional.
    if (p < n && m_in.at(p) == u'#') {
        ++p;
        const bool hex = p < n && (m_in.at(p) == u'x' || m_in.at(p) == u'X');
        if (hex)
            ++p;
        const qsizetype digitsStart = p;
        char32_t value = 0;
        bool tooLarge = false;
        while (p < n) {
            const char16_t c = m_in.at(p).unicode();
            int digit;
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (hex && c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else if (hex && c >= u'A' && c <= u'F')
                digit = c - u'A' + 10;
            else
                break;
            // Once the value passes 0x10FFFF no more digits are added, and before each step it is
            // at most 0x10FFFF, so value * 16 + 15 stays well inside char32_t; the remaining
            // digits are still read.
            if (!tooLarge)
                value = value * (hex ? 16 : 10) + char32_t(digit);
            if (value > 0x10FFFF)
                tooLarge = true;
            ++p;
        }
        // "&#" or "&#x" with no digit writes only "&", and the "#" and what follows are read again
        // as text.
        if (p == digitsStart) {
            text(u'&');
            return amp + 1;
        }
        if (p < n && m_in.at(p) == u';')
            ++p;
        // "&#0;", "&#xD800;" and "&#1114112;" all give U+FFFD.
        if (tooLarge || value == 0 || (value >= 0xD800 && value <= 0xDFFF))
            value = 0xFFFD;
        text(value);
        return p;
    }
    const qsizetype nameStart = p;
    // A name of at most 32 ASCII letters or digits is looked up only if ";" ends it; "&amp"
    // without ";" or an unknown "&foo;" stays literal, with reading resumed after the "&".
    while (p < n && p - nameStart < 32 && isAsciiAlnum(m_in.at(p)))
        ++p;
    if (p < n && m_in.at(p) == u';') {
        const auto it = namedReferences().constFind(m_in.sliced(nameStart, p - nameStart));
        if (it != namedReferences().constEnd()) {
            text(*it);
            return p + 1;
        }
    }
    text(u'&');
    return amp + 1;
}

QString HtmlText::convert()
{
    const qsizetype n = m_in.size();
    m_out.reserve(n);
    qsizetype i = 0;
    while (i < n) {
        const QChar c = m_in.at(i);
        if (c == u'<') {
            i = tag(i);
        } else if (c == u'&') {
            i = reference(i);
        } else if (isHtmlSpace(c)) {
            // CR LF counts as one white space character, so inside <pre> it gives one newline, not
            // two.
            if (c == u'\r' && i + 1 < n && m_in.at(i + 1) == u'\n')
                ++i;
            whitespace(c);
            ++i;
        } else {
            text(c.unicode());
            ++i;
        }
    }
    // A space or break still owed at the end is never written, so the text has no trailing white
    // space from them.
    return m_out;
}

} // namespace

QString plainTextFromHTML(const QString &html)
{
    // The check comes before any parsing, so such input comes back with its markup as given.
    if (!QStringView(html).isValidUtf16())
        return html;
    return HtmlText(html).convert();
}
