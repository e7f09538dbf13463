/*
 * Measures and paints check boxes and radio buttons whose text wraps. metricsOf reads the
 * indicator size and label spacing from the style for the kind, and textLeft places the text after
 * them. minimumHint lets the width shrink to the widest unbreakable piece; heightFor returns the
 * one-line height while the text fits and otherwise the wrapped height plus the style's padding.
 * paintButton uses the same fit test, so what it draws matches what was measured, and
 * allowWrapping turns on height-for-width so layouts ask for it.
 */
#include "kit/optionbuttons.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTextLayout>
#include <QtMath>

namespace {

// Left, top and word wrap, as the wrapped text is painted.
constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;

// The measures of one kind of button in its style.
struct Metrics {
    int indicatorWidth;
    int indicatorHeight;
    int spacing;
};

Metrics metricsOf(const QAbstractButton *button, bool radio)
{
    const QStyle *style = button->style();
    if (radio) {
        return { style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button),
            style->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, button),
            style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button) };
    }
    return { style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button),
        style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, button),
        style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button) };
}

int textLeft(const QAbstractButton *button, bool radio)
{
    const Metrics m = metricsOf(button, radio);
    // Without text no spacing is added, so the text area starts right after the indicator.
    return button->text().isEmpty() ? m.indicatorWidth : m.indicatorWidth + m.spacing;
}

// The widest piece of the text that cannot be broken (a word, or a single
// character where the script breaks between characters).
int widestUnbreakable(const QString &text, const QFont &font)
{
    // Ampersands are stripped before measuring.
    QTextLayout layout(QString(text).remove(QLatin1Char('&')), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A zero line width breaks at every opportunity, so each line holds one unbreakable piece;
        // the widest of them, rounded up, is the result.
        line.setLineWidth(0);
        widest = qMax(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return qCeil(widest);
}

bool fitsOneLine(const QAbstractButton *button, int room)
{
    // TextShowMnemonic measures the text with its mnemonic marks handled as painting handles them.
    return button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() <= room;
}

int textHeight(const QAbstractButton *button, int width)
{
    if (button->text().isEmpty())
        return 0;
    // The 1 << 20 pixel height leaves the wrap unbounded; the width is at least 1.
    return button->fontMetrics()
        .boundingRect(QRect(0, 0, qMax(1, width), 1 << 20), textFlags, button->text())
        .height();
}

// What the one-line button of Qt would add around its text and indicator.
int padding(const QAbstractButton *button, int oneLineHeight, bool radio)
{
    const Metrics m = metricsOf(button, radio);
    // Natural one-line height less the taller of indicator and font line; 22 with a 16-pixel
    // indicator and a 17-pixel line gives 5, clamped at 0.
    return qMax(0, oneLineHeight - qMax(m.indicatorHeight, button->fontMetrics().height()));
}

} // namespace

namespace optionbuttons {

QSize minimumHint(const QAbstractButton *button, QSize oneLine, bool radio)
{
    // The minimum never exceeds the one-line width; indicator 16 plus spacing 6 plus a widest word
    // of 40 gives 62, against a one-line width of 150.
    const int least = textLeft(button, radio) + widestUnbreakable(button->text(), button->font());
    return { qMin(oneLine.width(), least), oneLine.height() };
}

int heightFor(
    const QAbstractButton *button, int width, int naturalHeight, int singleLineHeight, bool radio)
{
    const Metrics m = metricsOf(button, radio);
    const int room = width - textLeft(button, radio);
    // A positive single-line height overrides the style's.
    const int oneLine = singleLineHeight > 0 ? singleLineHeight : naturalHeight;
    if (fitsOneLine(button, room))
        return oneLine;
    const int content = qMax(m.indicatorHeight, textHeight(button, room));
    // Wrapped: the taller of indicator and text, plus padding, never below one line; three
    // 17-pixel lines, a 16-pixel indicator and padding 5 give 56.
    return qMax(oneLine, content + padding(button, naturalHeight, radio));
}

void paintButton(QAbstractButton *button, const QStyleOptionButton &option, bool radio)
{
    QStylePainter painter(button);
    const Metrics m = metricsOf(button, radio);
    const QRect area = button->rect();
    const int left = textLeft(button, radio);
    const QRect textArea(left, 0, qMax(0, area.width() - left), area.height());
    const int lineHeight = button->fontMetrics().height();
    // The same fit test as heightFor.
    const bool oneLine = fitsOneLine(button, textArea.width());
    const int height
        = qMax(m.indicatorHeight, oneLine ? lineHeight : textHeight(button, textArea.width()));
    // Wrapped, the block of indicator and lines stands in the middle of the
    // button, the indicator beside the first line.
    const int top = qMax(0, (area.height() - height) / 2);
    // The first row is as tall as the taller of indicator and text line; each is centred inside
    // it.
    const int firstLine = qMax(m.indicatorHeight, lineHeight);
    // On one line both are centred in the button, as Qt's own buttons do.
    const QRect indicator(0,
        oneLine ? (area.height() - m.indicatorHeight) / 2
                : top + (firstLine - m.indicatorHeight) / 2,
        m.indicatorWidth, m.indicatorHeight);
    const QRect text = oneLine
        ? textArea
        : textArea.adjusted(0, top + qMax(0, (firstLine - lineHeight) / 2), 0, 0);

    QStyleOptionButton mark = option;
    // visualRect mirrors the rectangle for right-to-left layouts.
    mark.rect = QStyle::visualRect(option.direction, area, indicator);
    painter.drawPrimitive(
        radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, mark);
    if (button->text().isEmpty())
        return;
    const QRect shownText = QStyle::visualRect(option.direction, area, text);
    const int flags = int(QStyle::visualAlignment(option.direction, Qt::AlignLeft))
        | (oneLine ? int(Qt::AlignVCenter) : int(Qt::AlignTop | Qt::TextWordWrap))
        | Qt::TextShowMnemonic;
    painter.drawItemText(shownText, flags, option.palette, button->isEnabled(), button->text(),
        QPalette::WindowText);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // The base QStyleOption part (state, palette, direction) is copied into the focus option.
        focus.QStyleOption::operator=(option);
        // The focus frame hugs the drawn text, 2 pixels wider and 1 taller on each side, clipped
        // to the button.
        focus.rect = button->fontMetrics()
                         .boundingRect(shownText, flags, button->text())
                         .adjusted(-2, -1, 2, 1)
                         .intersected(area);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void allowWrapping(QAbstractButton *button)
{
    // The height-for-width flag makes layouts call heightForWidth.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    button->setSizePolicy(policy);
}

} // namespace optionbuttons
