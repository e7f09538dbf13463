/*
 * Builds the body of the popover shown for a row's mark: a 32-point symbol tinted for the item's
 * status (or for "unchecked"), a bold headline, then either the unchecked explanation or the full
 * path, with a reveal button beside it. LineLimitedLabel lays its text out in its own
 * QTextDocument at the label's width. When the text needs more than its allowed lines, it cuts the
 * text and appends an ellipsis. It caches that layout per width in m_shown and uses it for
 * painting, height-for-width and the tooltip. A font change clears the cache. MarkPopoverContent
 * forwards the button's click as revealRequested and hands its focus to that button.
 */
#include "mainwindow/itemtable/markpopover.h"

#include "engine/items/itemmodel.h"
#include "kit/fontroles.h"
#include "kit/kitbuttons.h"
#include "kit/markdowntext.h"
#include "kit/symbols.h"
#include "kit/themecolors.h"
#include "mainwindow/itemtable/itemtabledelegate.h"
#include "mainwindow/itemtable/itemtablemodel.h"
#include "rules/sharedhelpers.h"
#include "rules/uitext.h"

#include <QAbstractTextDocumentLayout>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// The widest a wrapped text of the popover is laid out: the popover stays
// within 600 points with the symbol, the margins and the button beside it.
constexpr int kTextWidth = 420;
// The path and the explanation wrap to at most this many lines.
constexpr int kMaximumLines = 3;
// The single character put where an elided text is cut.
const QChar kEllipsis(0x2026);

// Adds up the laid-out lines of every block, and a block without a layout counts as none; two
// paragraphs wrapping to 2 and 1 lines give 3.
int lineCount(const QTextDocument &document)
{
    // The document lays itself out on demand: its size asks for all of it.
    document.size();
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines += block.layout() ? block.layout()->lineCount() : 0;
    return lines;
}

// The document position where line `index` (from 0) ends, or -1.
int endOfLine(const QTextDocument &document, int index)
{
    document.size();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const int lines = layout ? layout->lineCount() : 0;
        if (index < lines) {
            const QTextLine line = layout->lineAt(index);
            return block.position() + line.textStart() + line.textLength();
        }
        index -= lines;
    }
    // `index` lies past the last line.
    return -1;
}

// A label of the popover's texts: plain text (names and paths are never
// markup), wrapped, as wide as its text up to the text width, so that it
// neither squeezes into a narrow column nor runs past the popover.
QLabel *wrappedLabel(const QString &text, const QFont &font, const QString &name)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setWordWrap(true);
    // The text's one-line width plus two is the minimum, capped at kTextWidth: a 150-wide message
    // gets 152, a 700-wide one gets 420 and wraps.
    const int advance = QFontMetrics(font).horizontalAdvance(text) + 2;
    label->setMinimumWidth(qMin(advance, kTextWidth));
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return label;
}

} // namespace

// maximumLines is held to at least 1, so shownAt's `m_maximumLines - 1` line index is never
// negative.
LineLimitedLabel::LineLimitedLabel(const QString &text, Qt::TextFormat format, int maximumLines,
    int preferredWidth, QWidget *parent)
    : QLabel(parent)
    , m_maximumLines(std::max(1, maximumLines))
    , m_preferredWidth(preferredWidth)
{
    setTextFormat(format);
    setText(text);
    setWordWrap(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Height-for-width lets layouts ask heightForWidth, which measures the elided layout at the
    // offered width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The accessible name keeps the whole text, not the elided one; updateToolTip shows it when
    // the label is cut.
    setAccessibleName(
        format == Qt::MarkdownText ? plainTextFromMarkdown(text) : text.trimmed());
}

std::unique_ptr<QTextDocument> LineLimitedLabel::makeDocument(int width) const
{
    // A fresh document with the label's font and no margin, so its size is the text's own; the
    // width is held to at least 1.
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(font());
    document->setDocumentMargin(0);
    QTextOption option;
    // Paths have few spaces: they break anywhere rather than run over.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    if (textFormat() == Qt::MarkdownText)
        document->setMarkdown(text());
    else
        document->setPlainText(text());
    document->setTextWidth(std::max(1, width));
    return document;
}

const LineLimitedLabel::Shown &LineLimitedLabel::shownAt(int width) const
{
    // Reuses the cached layout only for the same width; changeEvent empties the cache on a font
    // change.
    if (m_shown.width == width && m_shown.document)
        return m_shown;
    std::unique_ptr<QTextDocument> document = makeDocument(width);
    bool elided = false;
    if (lineCount(*document) > m_maximumLines) {
        elided = true;
        // Keep what fits on the allowed lines, then take characters off the
        // end until the ellipsis fits on the last of them too.
        int cut = endOfLine(*document, m_maximumLines - 1);
        // Positions in this plain text match the document positions the cursor uses below.
        const QString plain = document->toPlainText();
        // Trailing spaces are dropped so the ellipsis follows the last visible character.
        while (cut > 0 && plain.at(cut - 1).isSpace())
            --cut;
        for (; cut >= 0; --cut) {
            std::unique_ptr<QTextDocument> candidate = makeDocument(width);
            QTextCursor cursor(candidate.get());
            cursor.setPosition(cut);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            cursor.insertText(QString(kEllipsis));
            // At cut 0 the candidate is taken anyway, leaving only the ellipsis.
            if (lineCount(*candidate) <= m_maximumLines || cut == 0) {
                document = std::move(candidate);
                break;
            }
            // A surrogate pair goes as a whole.
            if (cut >= 2 && plain.at(cut - 1).isLowSurrogate())
                --cut;
        }
    }
    // Stored in the mutable cache so painting, height and tooltip at this width share one layout.
    m_shown.width = width;
    m_shown.document = std::shared_ptr<QTextDocument>(document.release());
    m_shown.elided = elided;
    return m_shown;
}

bool LineLimitedLabel::isElided() const
{
    return shownAt(width()).elided;
}

QString LineLimitedLabel::shownText() const
{
    return shownAt(width()).document->toPlainText();
}

int LineLimitedLabel::shownLines() const
{
    return lineCount(*shownAt(width()).document);
}

int LineLimitedLabel::heightForWidth(int width) const
{
    // Rounded up so a fractional text height does not clip the last line under the paint clip.
    return int(std::ceil(shownAt(width).document->size().height()));
}

QSize LineLimitedLabel::sizeHint() const
{
    // As wide as the text on one line, up to the preferred width.
    std::unique_ptr<QTextDocument> document = makeDocument(QWIDGETSIZE_MAX / 2);
    const int ideal = int(std::ceil(document->idealWidth())) + 2;
    const int width = std::min(ideal, m_preferredWidth);
    return { width, heightForWidth(width) };
}

QSize LineLimitedLabel::minimumSizeHint() const
{
    // The label asks for its full hint, so a layout cannot squeeze it narrower and make it elide
    // more.
    return sizeHint();
}

void LineLimitedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Shown &shown = shownAt(width());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // Document text is drawn in the label's foreground-role colour, so a role or palette set on
    // the label carries over.
    context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
    // A document taller than the label is not drawn outside it.
    painter.setClipRect(rect());
    shown.document->documentLayout()->draw(&painter, context);
}

void LineLimitedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // A new width can change the elision, so the tooltip is recomputed.
    updateToolTip();
}

void LineLimitedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The cached layout used the old font, so it is dropped and the size hints are asked for
        // again.
        m_shown = {};
        updateGeometry();
        updateToolTip();
    }
}

void LineLimitedLabel::updateToolTip()
{
    setToolTip(isElided() ? accessibleName() : QString());
}

MarkPopoverContent::MarkPopoverContent(
    const ItemModel &item, ItemStatus status, bool unchecked, QWidget *parent)
    : QWidget(parent)
    , m_symbolName(unchecked ? ItemTableModel::uncheckedSymbol() : itemStatusIcon(status))
{
    setObjectName(QStringLiteral("markPopoverContent"));
    setMaximumWidth(600);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const QColor tint = unchecked ? ItemTableDelegate::uncheckedColor(palette())
                                  : ItemTableDelegate::statusColor(status, palette());
    auto *icon = new QLabel;
    icon->setObjectName(QStringLiteral("markSymbol"));
    icon->setFixedSize(32, 32);
    // With no symbol name the icon stays blank but keeps its 32×32 space.
    if (!m_symbolName.isEmpty())
        icon->setPixmap(Symbols::pixmap(m_symbolName, QSize(32, 32), tint));
    row->addWidget(icon, 0, Qt::AlignVCenter);

    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    row->addLayout(column, 1);

    QFont bold = font();
    bold.setBold(true);
    const QString message = unchecked
        ? UiText::tr("このアイテムのリネームに関わる潜在的な問題は検査されていません")
        : itemStatusMessage(status);
    auto *headline = wrappedLabel(message, bold, QStringLiteral("markMessage"));
    column->addWidget(headline);

    auto *detail = new QHBoxLayout;
    column->addLayout(detail);
    auto *reveal = new QPushButton(Symbols::icon(QStringLiteral("arrow.forward.circle.fill")),
        localizedText(QStringLiteral("Finderで表示"), QStringLiteral("Show in Finder")));
    reveal->setObjectName(QStringLiteral("showInFinder"));
    reveal->setToolTip(
        localizedText(QStringLiteral("Finderで表示"), QStringLiteral("Show in Finder")));
    reveal->setFlat(true);
    reveal->setIconSize(QSize(14, 14));
    reveal->setFont(roleFont(FontRole::Subheadline));
    // Reachable from the keyboard and so by a screen reader.
    reveal->setFocusPolicy(Qt::TabFocus);
    connect(reveal, &QPushButton::clicked, this, &MarkPopoverContent::revealRequested);
    // Nothing to show once the file is gone.
    reveal->setEnabled(ShowInFinderButton::anyExists({ QUrl::fromLocalFile(item.path) }));
    QString spoken = message;
    if (unchecked) {
        const QString explanation
            = UiText::tr("潜在的な問題を検査しないままリネームを実行すると、リネーム処理が"
                         "中断される可能性があります。"
                         "検査には時間がかかりますが、ネームを実行する前には**"
                         "潜在的な問題を常に検査**を「入」にして、"
                         "問題を解消することをおすすめします。");
        // The explanation is Markdown, so its bold part is rendered, and it is cut to three lines
        // at most.
        auto *text = new LineLimitedLabel(explanation, Qt::MarkdownText, kMaximumLines, kTextWidth);
        text->setObjectName(QStringLiteral("markExplanation"));
        text->setFont(roleFont(FontRole::Callout));
        detail->addWidget(text, 1, Qt::AlignBottom);
        // The spoken text takes the whole explanation from the accessible name, never the elided
        // text.
        spoken += u'\n' + text->accessibleName();
    } else {
        auto *label = new QLabel(UiText::tr("フルパス"));
        label->setTextFormat(Qt::PlainText);
        detail->addWidget(label, 0, Qt::AlignTop);
        // Paths wrap anywhere in makeDocument, so a long path fills three lines before it is cut.
        auto *path = new LineLimitedLabel(item.path, Qt::PlainText, kMaximumLines, kTextWidth);
        path->setObjectName(QStringLiteral("markPath"));
        path->setFont(roleFont(FontRole::Callout));
        path->setAccessibleDescription(UiText::tr("フルパス"));
        detail->addWidget(path, 1, Qt::AlignTop);
        // The spoken text carries the full path even when the shown one ends in an ellipsis.
        spoken += u'\n' + UiText::tr("フルパス") + u' ' + item.path;
    }
    // Added last, so the button sits to the right of the explanation or path, at its bottom.
    detail->addWidget(reveal, 0, Qt::AlignBottom);
    // A screen reader announces the whole explanation with the popover.
    setAccessibleName(message);
    setAccessibleDescription(spoken);
    // Focus given to the content lands on the reveal button.
    setFocusProxy(reveal);
}
