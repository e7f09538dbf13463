#include "rules/textio/rtfreader.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <unicode/ucnv.h>

namespace {

constexpr int kMaxDepth = 1024; // deeper groups share the state of the deepest
// A longer run of letters is still consumed as one word, but only its first 32 letters are
// compared, so it matches none of the known words, all of them shorter.
constexpr int kMaxWordLength = 32;
// Parameters are clamped to this as their digits are read, so v * 10 + 9 never overflows qint64.
constexpr qint64 kParameterLimit = 1'000'000'000;
constexpr int kMaxFallbackSkip = 64;
// Past this many font-table entries new fonts get no code page and use the document's; fonts
// already stored can still be changed.
constexpr int kMaxFonts = 4096;

bool isLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// skip discards everything, nested groups included, since each group copies its parent's state;
// fontTable only reads font numbers and code pages.
enum class Destination { text, skip, fontTable };

// Copied whole into each new group and dropped when it closes, so a change made inside a group
// ends with it.
struct GroupState {
    Destination destination = Destination::text;
    int fallbackSkip = 1; // \ucN
    int font = -1; // -1: the document's default font
};

// Destinations whose content is no part of the document's text.
constexpr std::array<std::string_view, 52> kSkippedDestinations {
    "colortbl",
    "stylesheet",
    "info",
    "pict",
    "object",
    "header",
    "headerl",
    "headerr",
    "headerf",
    "footer",
    "footerl",
    "footerr",
    "footerf",
    "footnote",
    "fldinst",
    "xe",
    "tc",
    "txe",
    "rxe",
    "listtable",
    "listoverridetable",
    "revtbl",
    "rsidtbl",
    "generator",
    "themedata",
    "colorschememapping",
    "latentstyles",
    "datastore",
    "xmlnstbl",
    "filetbl",
    "pgdsctbl",
    "listtext",
    "pntext",
    "pntxta",
    "pntxtb",
    "annotation",
    "atnid",
    "atnauthor",
    "bkmkstart",
    "bkmkend",
    "comment",
    "private",
    "nonshppict",
    "shpinst",
    "sp",
    "expandedcolortbl",
    "mmathPr",
    "fchars",
    "lchars",
    "template",
    "userprops",
    "docvar",
};

struct Special {
    std::string_view word;
    char16_t character;
};

constexpr std::array<Special, 19> kSpecialCharacters { {
    { "par", u'\n' },
    { "line", u'\n' },
    { "sect", u'\n' },
    { "page", u'\n' },
    { "row", u'\n' },
    { "cell", u'\t' },
    { "tab", u'\t' },
    { "emdash", 0x2014 },
    { "endash", 0x2013 },
    { "bullet", 0x2022 },
    { "lquote", 0x2018 },
    { "rquote", 0x2019 },
    { "ldblquote", 0x201C },
    { "rdblquote", 0x201D },
    { "emspace", 0x2003 },
    { "enspace", 0x2002 },
    { "qmspace", 0x2005 },
    { "zwj", 0x200D },
    { "zwnj", 0x200C },
} };

// The code page of a font's \fcharset.
int codePageOfCharset(qint64 charset)
{
    // Charsets not listed give 0, for which controlWord stores no entry, so the font uses the
    // document's code page.
    switch (charset) {
    case 77:
        return 10000;
    case 78:
        return 932; // Mac Japanese: the same repertoire
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
    case 255:
        return 437;
    default:
        return 0; // ANSI, default, symbol: the document's code page
    }
}

// Builds the ICU converter name: 1251 becomes "windows-1251" and 850 "ibm-850"; a name ICU does
// not know makes converter cache a null.
QByteArray converterNameOfCodePage(int codePage)
{
    switch (codePage) {
    case 65001:
        return "UTF-8";
    case 932:
        return "windows-31j";
    case 10000:
        return "macintosh";
    case 437:
    case 850:
        return "ibm-" + QByteArray::number(codePage);
    default:
        return "windows-" + QByteArray::number(codePage);
    }
}

struct ConverterCloser {
    void operator()(UConverter *c) const { ucnv_close(c); }
};

class RtfReader {
public:
    explicit RtfReader(QByteArrayView rtf)
        : m_in(rtf)
    {
    }

    std::optional<QString> read(RtfReadFailure *failure);

private:
    // Unsigned, so comparisons with 0x80 and with letters hold whatever the signedness of char.
    unsigned char at(qsizetype i) const { return static_cast<unsigned char>(m_in[i]); }
    // read pushes the root group before any handler runs and closeGroup never pops it, so back()
    // always has an element.
    GroupState &state() { return m_stack.back(); }
    bool inText() const { return m_stack.back().destination == Destination::text; }

    void openGroup();
    bool closeGroup(); // false when the document's own group closed
    void controlWord(std::string_view word, std::optional<qint64> parameter);
    void controlSymbol(unsigned char symbol);
    void hexByte(unsigned char byte, qsizetype offset);
    void plainByte(unsigned char byte);
    void appendCharacter(char16_t c);
    bool consumeFallback();
    bool flushBytes();
    UConverter *converter(int codePage);
    int currentCodePage() const;

    QByteArrayView m_in;
    // Read position; controlWord moves it on for \bin.
    qsizetype m_pos = 0;
    std::vector<GroupState> m_stack;
    // Groups opened past kMaxDepth, which neither push nor pop state.
    int m_overflowDepth = 0;
    int m_pendingFallback = 0;
    // Code page for bytes whose font has none; \mac, \pc, \pca and \ansicpg change it.
    int m_ansiCodePage = 1252;
    int m_defaultFont = 0;
    // Font number of the font-table entry being read.
    int m_fontTableFont = -1;
    QHash<int, int> m_fontCodePages;
    // Converters by code page; a null entry records a failed open.
    std::unordered_map<int, std::unique_ptr<UConverter, ConverterCloser>> m_converters;
    QByteArray m_pendingBytes;
    // Code page and input offset of the first pending byte, used for the failure report.
    int m_pendingCodePage = 0;
    qsizetype m_pendingOffset = -1;
    QString m_out;
    // The first failure; once set, the read loop stops.
    std::optional<RtfReadFailure> m_failure;
};

void RtfReader::openGroup()
{
    // Pending bytes are decoded before the state changes, so a font switch in the new group cannot
    // change the code page of bytes read before it.
    flushBytes();
    m_pendingFallback = 0;
    if (m_stack.size() >= size_t(kMaxDepth))
        ++m_overflowDepth;
    else
        m_stack.push_back(m_stack.back());
}

bool RtfReader::closeGroup()
{
    flushBytes();
    m_pendingFallback = 0;
    // Overflow groups are closed first, the reverse of the order they opened in.
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return true;
    }
    // The root group's "}" ends the document; it is not popped, so state() stays valid.
    if (m_stack.size() <= 1)
        return false;
    m_stack.pop_back();
    return true;
}

int RtfReader::currentCodePage() const
{
    // For example, font -1 with \deff0 and font 0 mapped to 1251 gives 1251; a font missing from
    // the table gives the document's code page.
    const int font = m_stack.back().font >= 0 ? m_stack.back().font : m_defaultFont;
    const int fromFont = m_fontCodePages.value(font, 0);
    return fromFont != 0 ? fromFont : m_ansiCodePage;
}

UConverter *RtfReader::converter(int codePage)
{
    auto it = m_converters.find(codePage);
    if (it != m_converters.end())
        return it->second.get();
    UErrorCode status = U_ZERO_ERROR;
    UConverter *c = ucnv_open(converterNameOfCodePage(codePage).constData(), &status);
    if (U_SUCCESS(status)) {
        // The stop callback makes an unmapped or malformed byte sequence a conversion error
        // instead of a substitution character, which flushBytes reports as undecodable text.
        ucnv_setToUCallBack(c, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    }
    if (U_FAILURE(status)) {
        if (c)
            ucnv_close(c);
        c = nullptr;
    }
    // Failed opens are cached too, so they are not retried and every later run in that code page
    // fails.
    m_converters.emplace(codePage, c);
    return c;
}

// Code-page bytes are gathered until something else comes, so that the two
// bytes of a double-byte character decode together.
bool RtfReader::flushBytes()
{
    if (m_pendingBytes.isEmpty())
        return true;
    const QByteArray bytes = std::exchange(m_pendingBytes, QByteArray());
    UConverter *c = converter(m_pendingCodePage);
    if (c) {
        // Converters are shared between runs, so state left by the previous run is cleared.
        ucnv_reset(c);
        QString decoded(bytes.size() + 1, Qt::Uninitialized);
        auto *target = reinterpret_cast<UChar *>(decoded.data());
        auto *const targetStart = target;
        const char *source = bytes.constData();
        UErrorCode status = U_ZERO_ERROR;
        // With flush set, a run ending inside a double-byte character is an error instead of
        // waiting for more bytes.
        ucnv_toUnicode(c, &target, targetStart + decoded.size(), &source,
            bytes.constData() + bytes.size(), nullptr, true, &status);
        if (U_SUCCESS(status)) {
            decoded.truncate(target - targetStart);
            m_out += decoded;
            return true;
        }
    }
    // Only the first failure is kept, with the offset of the first byte of its run.
    if (!m_failure)
        m_failure = RtfReadFailure { RtfReadFailure::Reason::undecodableText, m_pendingOffset };
    return false;
}

void RtfReader::appendCharacter(char16_t c)
{
    // Pending bytes are decoded first, keeping decoded bytes and direct characters in input order.
    flushBytes();
    m_out.append(QChar(c));
}

// After \uN the next \ucN characters are the fallback for readers without
// Unicode; a code-page escape, a plain character or a control word each
// count as one.
bool RtfReader::consumeFallback()
{
    if (m_pendingFallback <= 0)
        return false;
    --m_pendingFallback;
    return true;
}

void RtfReader::hexByte(unsigned char byte, qsizetype offset)
{
    if (consumeFallback() || !inText())
        return;
    const int codePage = currentCodePage();
    // A byte in a different code page from the run closes the run first, so each run decodes
    // through one converter.
    if (!m_pendingBytes.isEmpty() && codePage != m_pendingCodePage)
        flushBytes();
    // The offset is taken only from a run's first byte.
    if (m_pendingBytes.isEmpty()) {
        m_pendingCodePage = codePage;
        m_pendingOffset = offset;
    }
    m_pendingBytes.append(char(byte));
}

void RtfReader::plainByte(unsigned char byte)
{
    // These bytes do not count as fallback characters either.
    if (byte == '\r' || byte == '\n' || byte == 0)
        return; // line breaks of the file are not text
    if (consumeFallback() || !inText())
        return;
    // Raw high bytes are decoded like \'hh escapes, at their own position; the fallback was
    // already checked here, so hexByte's check finds none left and the byte counts once.
    if (byte >= 0x80) {
        hexByte(byte, m_pos);
        return;
    }
    appendCharacter(byte);
}

void RtfReader::controlSymbol(unsigned char symbol)
{
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        if (!consumeFallback() && inText())
            appendCharacter(symbol);
        return;
    case '~':
        if (!consumeFallback() && inText())
            appendCharacter(0x00A0);
        return;
    case '_':
        if (!consumeFallback() && inText())
            appendCharacter(0x2011);
        return;
    case '*':
        // An optional destination: none of them holds document text.
        state().destination = Destination::skip;
        return;
    case '\r':
    case '\n':
        // A backslash before a line break of the file is a paragraph break.
        controlWord("par", std::nullopt);
        return;
    default:
        consumeFallback(); // \- and the other symbols leave no character
        return;
    }
}

void RtfReader::controlWord(std::string_view word, std::optional<qint64> parameter)
{
    const qint64 value = parameter.value_or(0);

    // Handled before the skip test, so binary data is jumped over inside skipped groups too and
    // its bytes are never read as braces or backslashes. A negative length skips nothing; an
    // overlong one stops at the end of input.
    if (word == "bin") {
        // Raw binary data of the given length follows; it is never text.
        const qint64 length = std::clamp<qint64>(value, 0, m_in.size() - m_pos);
        m_pos += length;
        consumeFallback();
        return;
    }
    // In a skipped group every other word is ignored, \fonttbl and destination words included.
    if (state().destination == Destination::skip)
        return;

    if (word == "fonttbl") {
        state().destination = Destination::fontTable;
        return;
    }
    if (std::find(kSkippedDestinations.begin(), kSkippedDestinations.end(), word)
        != kSkippedDestinations.end()) {
        state().destination = Destination::skip;
        return;
    }

    if (state().destination == Destination::fontTable) {
        if (word == "f") {
            m_fontTableFont = int(value);
        } else if ((word == "fcharset" || word == "cpg") && m_fontTableFont >= 0
            && (m_fontCodePages.size() < kMaxFonts || m_fontCodePages.contains(m_fontTableFont))) {
            // \cpg gives the code page itself, \fcharset a charset to map; 0 stores nothing.
            const int codePage = word == "cpg" ? int(value) : codePageOfCharset(value);
            if (codePage != 0)
                m_fontCodePages.insert(m_fontTableFont, codePage);
        }
        return;
    }

    // Document settings.
    if (word == "ansi") {
        m_ansiCodePage = 1252;
        return;
    }
    if (word == "mac") {
        m_ansiCodePage = 10000;
        return;
    }
    if (word == "pc") {
        m_ansiCodePage = 437;
        return;
    }
    if (word == "pca") {
        m_ansiCodePage = 850;
        return;
    }
    if (word == "ansicpg") {
        // \ansicpg0 or a negative value leaves the code page as it was.
        if (value > 0)
            m_ansiCodePage = int(value);
        return;
    }
    if (word == "deff") {
        m_defaultFont = int(value);
        return;
    }
    // Outside the font table \f selects the font of the current group.
    if (word == "f") {
        state().font = int(value);
        return;
    }
    if (word == "plain") {
        state().font = -1;
        return;
    }
    if (word == "uc") {
        state().fallbackSkip = int(std::clamp<qint64>(value, 0, kMaxFallbackSkip));
        return;
    }

    // Words from here on each count as one fallback character; the settings above do not.
    if (consumeFallback())
        return;

    if (word == "u") {
        // A signed 16-bit value: negative numbers stand for units above 0x7FFF.
        if (parameter && value >= -32768 && value <= 65535)
            appendCharacter(char16_t(value < 0 ? value + 65536 : value));
        m_pendingFallback = state().fallbackSkip;
        return;
    }
    // Unknown control words leave nothing.
    for (const Special &s : kSpecialCharacters) {
        if (s.word == word) {
            appendCharacter(s.character);
            return;
        }
    }
}

std::optional<QString> RtfReader::read(RtfReadFailure *failure)
{
    // Stores the failure when asked for and gives the empty result that read returns.
    const auto fail = [failure](RtfReadFailure f) {
        if (failure)
            *failure = f;
        return std::nullopt;
    };

    // Leading blanks are tolerated; then the document's group must open.
    while (m_pos < m_in.size()
        && (at(m_pos) == ' ' || at(m_pos) == '\t' || at(m_pos) == '\r' || at(m_pos) == '\n'))
        ++m_pos;
    // Reported with the offset of the first byte that is not blank.
    if (!QByteArrayView(m_in).sliced(m_pos).startsWith("{\\rtf"))
        return fail(RtfReadFailure { RtfReadFailure::Reason::notRtf, m_pos });
    // Only "{" is consumed, so "\rtf1" is then read as an ordinary control word, which leaves
    // nothing.
    ++m_pos;
    m_stack.reserve(64);
    m_stack.push_back(GroupState {});

    const qsizetype n = m_in.size();
    bool documentClosed = false;
    // Ends at the close of the root group, at the end of input or at the first failure; bytes
    // after the root group are never read.
    while (m_pos < n && !documentClosed && !m_failure) {
        const unsigned char c = at(m_pos);
        if (c == '{') {
            ++m_pos;
            openGroup();
        } else if (c == '}') {
            ++m_pos;
            documentClosed = !closeGroup();
        } else if (c != '\\') {
            plainByte(c);
            ++m_pos;
        } else if (m_pos + 1 >= n) {
            ++m_pos; // a lone backslash at the very end
        } else if (const unsigned char d = at(m_pos + 1); isLetter(d)) {
            qsizetype p = m_pos + 1;
            const qsizetype wordStart = p;
            while (p < n && isLetter(at(p)))
                ++p;
            const std::string_view word(m_in.data() + wordStart,
                size_t(std::min<qsizetype>(p - wordStart, kMaxWordLength)));
            std::optional<qint64> parameter;
            bool negative = false;
            if (p + 1 < n && at(p) == '-' && isDigit(at(p + 1))) {
                negative = true;
                ++p;
            }
            if (p < n && isDigit(at(p))) {
                qint64 v = 0;
                while (p < n && isDigit(at(p))) {
                    v = std::min(v * 10 + (at(p) - '0'), kParameterLimit);
                    ++p;
                }
                parameter = negative ? -v : v;
            }
            if (p < n && at(p) == ' ')
                ++p; // the delimiting blank belongs to the control word
            m_pos = p;
            controlWord(word, parameter);
        } else if (d == '\'') {
            m_pos += 2;
            const auto hex = [](unsigned char h) -> int {
                if (h >= '0' && h <= '9')
                    return h - '0';
                if (h >= 'a' && h <= 'f')
                    return h - 'a' + 10;
                return h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
            };
            // If either digit is not hex the escape is dropped, and reading resumes after "\'"
            // with the following bytes read as plain bytes.
            const int hi = m_pos < n ? hex(at(m_pos)) : -1;
            const int lo = m_pos + 1 < n ? hex(at(m_pos + 1)) : -1;
            if (hi >= 0 && lo >= 0) {
                hexByte(static_cast<unsigned char>(hi * 16 + lo), m_pos - 2);
                m_pos += 2;
            }
        } else {
            m_pos += 2;
            controlSymbol(d);
        }
    }
    // Bytes still gathered are decoded, so a document whose root group never closes keeps its
    // text.
    flushBytes();
    if (m_failure)
        return fail(*m_failure);
    if (!QStringView(m_out).isValidUtf16())
        return fail(RtfReadFailure { RtfReadFailure::Reason::undecodableText, -1 });
    return m_out;
}

} // namespace

std::optional<QString> rtfPlainText(QByteArrayView rtf, RtfReadFailure *failure)
{
    return RtfReader(rtf).read(failure);
}
