/*
 * Draws and drives the run sheet's smaller widgets. The header's height, status symbol and icon
 * size follow its Look, and it repaints only when the Look changes. The spinner turns twelve
 * fading spokes on a timer that runs only while it is shown. The details box lays out each line as
 * a paragraph with a hanging indent and sizes itself from its formatted document, so fitTo
 * measures whatever setLines last produced and belongs after it.
 */
#include "mainwindow/runsheet/runsheetparts.h"

#include "kit/shadows.h"
#include "kit/symbols.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <cmath>
#include <memory>

RunSheetHeader::RunSheetHeader(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("runSheetHeader"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Matches the confirm Look that m_look starts in; setLook changes it from here on.
    setFixedHeight(64);
}

void RunSheetHeader::setLook(Look look)
{
    if (m_look == look)
        return;
    m_look = look;
    // Only running is 40 px high; confirm, finished and errored are all 64, as sizeHint also
    // reports.
    setFixedHeight(look == Look::running ? 40 : 64);
    update();
}

QString RunSheetHeader::statusSymbol() const
{
    // Confirm and running also answer the checkmark, but isStatusVisible keeps it from being drawn
    // in those Looks.
    return m_look == Look::errored ? QStringLiteral("exclamationmark.triangle.fill")
                                   : QStringLiteral("checkmark.circle.fill");
}

QSize RunSheetHeader::sizeHint() const
{
    return { 64, m_look == Look::running ? 40 : 64 };
}

void RunSheetHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPoint centre = rect().center();
    if (isStatusVisible()) {
        // Only finished and errored reach here: finished is tinted green, errored yellow.
        const QColor tint = m_look == Look::finished ? QColor(52, 199, 89) : QColor(255, 204, 0);
        // The symbol is capped by the header's height, 64 px in every Look that draws it.
        const int side = std::min(64, height());
        const QPixmap symbol = Symbols::pixmap(statusSymbol(), QSize(side, side), tint);
        painter.drawPixmap(centre.x() - side / 2, centre.y() - side / 2, symbol);
    }
    // Confirm draws the icon at 64 px, running at 40, finished and errored at 36.
    const int iconSide = m_look == Look::confirm ? 64 : m_look == Look::running ? 40 : 36;
    QPoint iconCentre = centre;
    // With a status symbol shown, the icon moves 22 px right and 18 px down from the centre, so it
    // sits on the symbol's lower right as a badge.
    if (isStatusVisible())
        iconCentre += QPoint(22, 18);
    const QIcon appIcon = QApplication::windowIcon();
    // Without a window icon the doc symbol is drawn instead, in the text colour.
    const QPixmap icon = appIcon.isNull() ? Symbols::pixmap(QStringLiteral("doc"),
                             QSize(iconSide, iconSide), palette().text().color())
                                          : appIcon.pixmap(iconSide, iconSide);
    // The icon is positioned by its top-left corner, worked out so it is centred on iconCentre.
    MyShadow::paint(&painter,
        QPointF(iconCentre.x() - iconSide / 2.0, iconCentre.y() - iconSide / 2.0), icon,
        ShadowKind::Small, true);
}

RunSheetSpinner::RunSheetSpinner(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("runSheetSpinner"));
    // Clicks pass through to the button beneath the spinner.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(16, 16);
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // 30-degree steps every 80 ms make a full turn in 12 ticks, 960 ms.
        m_angle = (m_angle + 30) % 360;
        update();
    });
    // Starts hidden to agree with m_spinning being false.
    hide();
}

void RunSheetSpinner::setSpinning(bool on)
{
    if (m_spinning == on)
        return;
    m_spinning = on;
    // Visibility and the timer change together, so a hidden spinner never ticks.
    setVisible(on);
    if (on)
        m_timer->start();
    else
        m_timer->stop();
}

void RunSheetSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(m_angle);
    const QColor base = palette().color(QPalette::ButtonText);
    // Twelve spokes 30 degrees apart run from radius 4 to 7; alpha rises from 0.15 on spoke 0 to
    // 1.0 on spoke 11, so turning the whole wheel by m_angle moves the bright end round.
    for (int i = 0; i < 12; ++i) {
        QColor c = base;
        c.setAlphaF(0.15 + 0.85 * (i / 11.0));
        painter.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -4), QPointF(0, -7));
        painter.rotate(30);
    }
}

RunDetailsBox::RunDetailsBox(QWidget *parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    // Tab leaves the box for the next widget instead of being taken as text input, keeping the
    // sheet's tab order.
    setTabChangesFocus(true);
    // Paths break anywhere rather than run past the edge.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Lines wrap anywhere, so nothing runs wider than the box and a horizontal bar would never be
    // needed.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void RunDetailsBox::setLines(const QStringList &lines)
{
    const QString text = lines.join(QLatin1Char('\n'));
    // Identical lines return early, which keeps the caret and the scroll position where the user
    // left them.
    if (toPlainText() == text)
        return;
    setPlainText(text);
    // One entry, one paragraph: its wrapped lines hang under its first, and
    // half a line lies between entries.
    const qreal line = QFontMetricsF(font()).lineSpacing();
    QTextBlockFormat entry;
    // With a line spacing of 17, the left margin is 17 and the indent -17, so an entry's first
    // line starts at 0 and its wrapped lines at 17; the gap below it is round(8.5) = 9.
    entry.setLeftMargin(std::round(line));
    entry.setTextIndent(-std::round(line));
    entry.setBottomMargin(std::round(line / 2));
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(entry);
    // The last entry needs no gap under it.
    QTextCursor last(document()->lastBlock());
    QTextBlockFormat end;
    end.setBottomMargin(0);
    last.mergeBlockFormat(end);
}

// Sets the width first, then picks the height and whether the vertical bar shows.
void RunDetailsBox::fitTo(int width, int mostLines)
{
    setFixedWidth(width);
    // A copy of the box's own document, laid out at the width it has
    // without a scroll bar, tells.
    const int frame = 2 * frameWidth();
    const std::unique_ptr<QTextDocument> measure(document()->clone());
    // Both frame edges come off, leaving the width the text has when no scroll bar takes part of
    // it.
    measure->setTextWidth(width - frame);
    // The cap is mostLines lines plus the top and bottom document margins: 5 lines of 17 with a
    // margin of 4 give 93.
    const qreal most
        = QFontMetricsF(font()).lineSpacing() * mostLines + 2 * measure->documentMargin();
    const qreal height = measure->size().height();
    // The bar appears only when the text is taller than the cap; the box's height is the smaller
    // of the two, rounded up, plus the frame.
    setVerticalScrollBarPolicy(height > most ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setFixedHeight(int(std::ceil(std::min(height, most))) + frame);
}

void RunDetailsBox::keyPressEvent(QKeyEvent *event)
{
    // Home and End, with or without Ctrl, go to the first and the last entry
    // and show the box's very top or bottom: the lines are a list, not a
    // line to edit. Shift selects on the way, as it does elsewhere.
    const Qt::KeyboardModifiers mods
        = event->modifiers() & ~(Qt::KeypadModifier | Qt::ControlModifier);
    if ((event->key() == Qt::Key_Home || event->key() == Qt::Key_End)
        && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
        const bool end = event->key() == Qt::Key_End;
        moveCursor(end ? QTextCursor::End : QTextCursor::Start,
            mods == Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        showEdgeAtCursor();
        event->accept();
        return;
    }
    // Other keys get QTextEdit's handling, and an arrow onto the first or last line then also
    // reveals the margin beyond it.
    QTextEdit::keyPressEvent(event);
    showEdgeAtCursor();
}

void RunDetailsBox::showEdgeAtCursor()
{
    // On the first or the last line the caret alone would leave the text's
    // margin above or below out of sight.
    const QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const QTextLayout *layout = block.layout();
    // A block not yet laid out has no lines to place the caret on.
    if (!layout || layout->lineCount() == 0)
        return;
    // The caret's line index within its own paragraph, as opposed to the whole document.
    const int line = layout->lineForTextPosition(cursor.positionInBlock()).lineNumber();
    QScrollBar *bar = verticalScrollBar();
    if (block == document()->firstBlock() && line == 0)
        bar->setValue(bar->minimum());
    else if (block == document()->lastBlock() && line == layout->lineCount() - 1)
        bar->setValue(bar->maximum());
}
