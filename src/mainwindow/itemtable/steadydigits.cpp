#include "mainwindow/itemtable/steadydigits.h"

#include <QHash>
#include <QPainter>
#include <QRectF>
#include <QTextBoundaryFinder>
#include <QTransform>

#include <algorithm>

namespace {

// The first digit ("0") of the set `digit` belongs to.
char16_t zeroOf(QChar digit)
{
    return char16_t(digit.unicode() - digit.digitValue());
}

struct DigitWidths {
    qreal widest = 0;
    bool equal = true;
    qreal each[10] = {};
};

// The digit widths of a font's set of digits, measured once.
DigitWidths digitWidths(const QFont &font, const QFontMetricsF &metrics, char16_t zero)
{
    static QHash<QString, DigitWidths> cache;
    const QString key = font.key() + QLatin1Char('/') + QString::number(zero);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    DigitWidths widths;
    qreal first = -1;
    for (char16_t d = 0; d < 10; ++d) {
        const qreal w = metrics.horizontalAdvance(QChar(char16_t(zero + d)));
        widths.each[d] = w;
        if (first < 0)
            first = w;
        else if (qAbs(w - first) > 0.01)
            widths.equal = false;
        widths.widest = std::max(widths.widest, w);
    }
    cache.insert(key, widths);
    return widths;
}

// A digit drawn alone in its slot; one that carries marks or a joiner (a
// keycap, say) stays with them.
bool isSlotted(QStringView text, qsizetype i)
{
    if (!text.at(i).isDigit())
        return false;
    if (i + 1 == text.size())
        return true;
    const QChar next = text.at(i + 1);
    return !next.isMark() && next.unicode() != 0x200D;
}

// Whether `text` holds a right-to-left character or a direction mark, whose
// order only a layout of the whole text gets right.
bool needsBidi(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Hebrew is the first right-to-left block; the marks lie above it.
        if (c.unicode() < 0x0590)
            continue;
        char32_t ucs4 = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ucs4 = QChar::surrogateToUcs4(c, text.at(++i));
        switch (QChar::direction(ucs4)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirLRI:
        case QChar::DirFSI:
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace

SteadyDigits::SteadyDigits(const QFont &font, Slots mode)
    : m_font(font)
    , m_metrics(font)
{
    const DigitWidths ascii = digitWidths(font, m_metrics, u'0');
    m_slots = mode == Slots::always || !ascii.equal;
    m_slot = ascii.widest;
    std::copy(std::begin(ascii.each), std::end(ascii.each), std::begin(m_digitAdvances));
}

qreal SteadyDigits::slotOf(QChar digit) const
{
    if (digit.unicode() >= u'0' && digit.unicode() <= u'9')
        return m_slot;
    return digitWidths(m_font, m_metrics, zeroOf(digit)).widest;
}

qreal SteadyDigits::advanceOf(QStringView piece) const
{
    if (piece.size() == 1 && piece.at(0).unicode() >= u'0' && piece.at(0).unicode() <= u'9')
        return m_digitAdvances[piece.at(0).unicode() - u'0'];
    const QString run = piece.toString();
    auto known = m_runs.constFind(run);
    if (known != m_runs.constEnd())
        return *known;
    // Bounded: a long list of odd texts cannot make it grow for ever.
    if (m_runs.size() >= 512)
        m_runs.clear();
    return *m_runs.insert(run, m_metrics.horizontalAdvance(run));
}

SteadyDigits::Layout SteadyDigits::layout(QStringView text, const std::function<qreal(QChar)> &slot,
    const std::function<qreal(QStringView)> &advance)
{
    Layout out;
    qreal x = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (isSlotted(text, i)) {
            const qreal room = slot(text.at(i));
            const qreal own = advance(text.mid(i, 1));
            out.pieces.append({ i, 1, x + (room - own) / 2 });
            x += room;
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        while (j < text.size() && !isSlotted(text, j))
            ++j;
        out.pieces.append({ i, j - i, x });
        x += advance(text.mid(i, j - i));
        i = j;
    }
    out.width = x;
    return out;
}

QString SteadyDigits::elide(const QString &text, qreal width, Qt::TextElideMode mode,
    const std::function<qreal(QChar)> &slot, const std::function<qreal(QStringView)> &advance)
{
    if (mode == Qt::ElideNone || layout(text, slot, advance).width <= width)
        return text;
    QList<qsizetype> bounds { 0 };
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        bounds.append(at);
    const qsizetype characters = bounds.size() - 1;
    const QString ellipsis(QChar(0x2026));
    // `kept` whole characters of the text with "…" in place of the others.
    const auto shortened = [&](qsizetype kept) {
        switch (mode) {
        case Qt::ElideLeft:
            return ellipsis + text.mid(bounds.at(characters - kept));
        case Qt::ElideMiddle:
            return text.left(bounds.at((kept + 1) / 2)) + ellipsis
                + text.mid(bounds.at(characters - kept / 2));
        default:
            return text.left(bounds.at(kept)) + ellipsis;
        }
    };
    // The most characters that fit with the ellipsis; none when even the
    // ellipsis alone does not.
    qsizetype low = 0;
    qsizetype high = characters - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (layout(shortened(middle), slot, advance).width <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return shortened(std::max<qsizetype>(low, 0));
}

const SteadyDigits::Layout &SteadyDigits::layoutOf(const QString &text) const
{
    if (text != m_laidText) {
        m_laid = layout(
            text, [this](QChar digit) { return slotOf(digit); },
            [this](QStringView piece) { return advanceOf(piece); });
        m_laidText = text;
    }
    return m_laid;
}

bool SteadyDigits::usesSlots(QStringView text) const
{
    return m_slots && !needsBidi(text);
}

qreal SteadyDigits::width(const QString &text) const
{
    if (!usesSlots(text))
        return m_metrics.horizontalAdvance(text);
    return layoutOf(text).width;
}

void SteadyDigits::draw(
    QPainter *painter, const QRectF &rect, Qt::Alignment alignment, const QString &text) const
{
    if (text.isEmpty())
        return;
    painter->setFont(m_font);
    // One baseline for every piece, from this font alone: a piece drawn by
    // a fallback font (a CJK character) stays on the line of the digits.
    const qreal baseline
        = rect.top() + (rect.height() - m_metrics.height()) / 2 + m_metrics.ascent();
    const bool right = alignment & Qt::AlignRight;
    if (!usesSlots(text)) {
        const qreal left = right ? rect.right() - m_metrics.horizontalAdvance(text) : rect.left();
        painter->drawText(QPointF(left, baseline), text);
        return;
    }
    const Layout &laid = layoutOf(text);
    const qreal left = right ? rect.right() - laid.width : rect.left();
    for (const Piece &piece : laid.pieces) {
        const QChar first = text.at(piece.start);
        if (piece.length == 1 && isSlotted(text, piece.start)) {
            // Digits are few and come back on every row: prepared once.
            auto glyph = m_digits.find(first.unicode());
            if (glyph == m_digits.end()) {
                glyph = m_digits.insert(first.unicode(), QStaticText(QString(first)));
                glyph->setTextFormat(Qt::PlainText);
                glyph->prepare(QTransform(), m_font);
            }
            painter->drawStaticText(QPointF(left + piece.x, baseline - m_metrics.ascent()), *glyph);
            continue;
        }
        painter->drawText(QPointF(left + piece.x, baseline), text.mid(piece.start, piece.length));
    }
}

QString SteadyDigits::elided(const QString &text, qreal width, Qt::TextElideMode mode) const
{
    if (this->width(text) <= width)
        return text;
    if (!usesSlots(text))
        return m_metrics.elidedText(text, mode, width);
    return elide(
        text, width, mode, [this](QChar digit) { return slotOf(digit); },
        [this](QStringView piece) { return advanceOf(piece); });
}
