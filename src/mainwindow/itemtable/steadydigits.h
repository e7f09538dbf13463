#pragma once
// Texts whose digits all take one width, so that dates, numbers, names and
// paths line up from row to row whatever font draws them. Many fonts (the CJK
// ones among them) give "1" less room than "0"; Qt has no call for the font's
// tabular figures, so each digit is placed in a slot as wide as the widest
// digit of its set and centred in it, and the text between digits is drawn as
// it comes. When the ten digits of a font are already of one width the text is
// measured and drawn whole, and so is a text that holds right-to-left
// characters or direction marks (drawn piece by piece, its pieces would come
// out in the wrong order).
//
//     const SteadyDigits digits(painter->font());
//     if (digits.width(text) <= cell.width())
//         digits.draw(painter, cell, Qt::AlignRight, text);
//
// The digit widths are measured once per font. With digits of one width a
// text costs what drawing it plainly costs; with slots, one draw per run of
// other characters (each run measured once) and one draw of a prepared glyph
// per digit; the last text laid out is kept, so measuring a text and then
// drawing it lays it out once. Keep an instance while the font stays (it
// holds the prepared digits and the measured runs). GUI thread only.

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QStaticText>
#include <QString>

#include <functional>

class QPainter;
class QRectF;

class SteadyDigits {
public:
    // Slots when the font's digits differ in width, or always (the result
    // is the same with a font whose digits are of one width already).
    enum class Slots { whenNeeded, always };
    explicit SteadyDigits(const QFont &font, Slots mode = Slots::whenNeeded);

    const QFont &font() const { return m_font; }
    // Whether this font's digits differ in width (the slots are used).
    bool usesSlots() const { return m_slots; }
    // Whether `text` is laid out in slots; else it is measured and drawn whole.
    bool usesSlots(QStringView text) const;
    // The width `text` takes as drawn by draw().
    qreal width(const QString &text) const;
    // Draws `text` on one line, vertically centred in `rect`, at its left or
    // right edge (`alignment`), with the painter's pen and this font.
    void draw(
        QPainter *painter, const QRectF &rect, Qt::Alignment alignment, const QString &text) const;
    // `text` cut with "…" (at its end, start or middle, by `mode`) so that
    // it fits `width`; unchanged when it fits already. Never cuts inside a
    // character (a surrogate pair, a letter with its marks).
    QString elided(const QString &text, qreal width, Qt::TextElideMode mode = Qt::ElideRight) const;

    // One piece of a laid-out text: `length` characters from `start`, drawn
    // from `x`.
    struct Piece {
        qsizetype start = 0;
        qsizetype length = 0;
        qreal x = 0;
    };
    struct Layout {
        QList<Piece> pieces;
        qreal width = 0;
    };
    // Lays `text` out with every decimal digit alone in a slot of
    // `slot(digit)` and centred in it, and every run of other characters
    // measured whole; `advance` gives the width of a piece as the font
    // draws it. A digit that carries marks (a keycap) stays with them in
    // its run.
    static Layout layout(QStringView text, const std::function<qreal(QChar)> &slot,
        const std::function<qreal(QStringView)> &advance);
    // `text` cut as elided() cuts it, with the widths of layout().
    static QString elide(const QString &text, qreal width, Qt::TextElideMode mode,
        const std::function<qreal(QChar)> &slot, const std::function<qreal(QStringView)> &advance);

private:
    // The widest of the ten digits of the set `digit` belongs to.
    qreal slotOf(QChar digit) const;
    qreal advanceOf(QStringView piece) const;
    const Layout &layoutOf(const QString &text) const;

    QFont m_font;
    QFontMetricsF m_metrics;
    bool m_slots = false;
    qreal m_slot = 0; // of "0" to "9"
    qreal m_digitAdvances[10] = {};
    mutable QHash<char16_t, QStaticText> m_digits;
    // The widths of the runs between digits met so far ("年", "/", ":",
    // ".txt", "IMG_" and the like come back on every row; the cache is
    // bounded for the many that do not).
    mutable QHash<QString, qreal> m_runs;
    mutable QString m_laidText;
    mutable Layout m_laid;
};
