#include "mainwindow/itemtable/steadydigits.h"

#include <QHash>
#include <QPainter>
#include <QRectF>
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
        if (text.at(i).isDigit()) {
            const qreal room = slot(text.at(i));
            const qreal own = advance(text.mid(i, 1));
            out.pieces.append({ i, 1, x + (room - own) / 2 });
            x += room;
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        while (j < text.size() && !text.at(j).isDigit())
            ++j;
        out.pieces.append({ i, j - i, x });
        x += advance(text.mid(i, j - i));
        i = j;
    }
    out.width = x;
    return out;
}

SteadyDigits::Layout SteadyDigits::layoutOf(QStringView text) const
{
    return layout(
        text, [this](QChar digit) { return slotOf(digit); },
        [this](QStringView piece) { return advanceOf(piece); });
}

qreal SteadyDigits::width(const QString &text) const
{
    if (!m_slots)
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
    if (!m_slots) {
        const qreal left = right ? rect.right() - m_metrics.horizontalAdvance(text) : rect.left();
        painter->drawText(QPointF(left, baseline), text);
        return;
    }
    const Layout laid = layoutOf(text);
    const qreal left = right ? rect.right() - laid.width : rect.left();
    for (const Piece &piece : laid.pieces) {
        const QChar first = text.at(piece.start);
        if (piece.length == 1 && first.isDigit()) {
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

QString SteadyDigits::elided(const QString &text, qreal width) const
{
    if (this->width(text) <= width)
        return text;
    const QString ellipsis(QChar(0x2026));
    const qreal room = width - m_metrics.horizontalAdvance(ellipsis);
    // Rare (a column narrower than the shortest form): shortened a
    // character at a time.
    QString shorter = text;
    while (!shorter.isEmpty()) {
        shorter.chop(1);
        if (this->width(shorter) <= room)
            break;
    }
    return shorter + ellipsis;
}
