/*
 * Lays a text out as a two-column grid: column 0 holds one marker label per row, column 1 the
 * word-wrapped line, and column 1 takes all extra width. Rows come from trimmedLines, spacing from
 * listLineSpacing, and the markers used are stored so markers() returns them.
 */
#include "kit/listtext.h"

#include "rules/sharedhelpers.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>

ListText::ListText(const QString &text, Kind kind, std::optional<FontRole> font, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_kind(kind)
{
    setObjectName(QStringLiteral("listText"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(listLineSpacing(font));
    grid->setColumnStretch(1, 1);
    // Without a role the widget's current font is used.
    const QFont textFont = font ? roleFont(*font) : QWidget::font();

    // Splitting an empty text still yields one empty piece, so it shows one row with a marker.
    const QStringList rows = trimmedLines(text);
    for (int i = 0; i < rows.size(); ++i) {
        // Numbers count every row, empty ones included: "a\n\nb" gives "1. ", "2. " and "3. ".
        const QString marker
            = kind == Kind::Number ? QString::number(i + 1) + QStringLiteral(". ") : bulletMarker();
        m_markers << marker;
        auto *markerLabel = new QLabel(marker, this);
        markerLabel->setFont(textFont);
        markerLabel->setTextFormat(Qt::PlainText);
        // Markers keep their width while the line labels expand and wrap.
        markerLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        markerLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto *lineLabel = new QLabel(rows[i], this);
        lineLabel->setFont(textFont);
        lineLabel->setTextFormat(Qt::PlainText);
        lineLabel->setWordWrap(true);
        lineLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        lineLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
        grid->addWidget(markerLabel, i, 0, Qt::AlignTop);
        grid->addWidget(lineLabel, i, 1, Qt::AlignTop);
    }
    // Markers of one width keep the line texts aligned (numbers 9 and 10).
    if (kind == Kind::Number && !rows.isEmpty()) {
        const QFontMetrics metrics(textFont);
        int widest = 0;
        for (const QString &marker : std::as_const(m_markers))
            widest = qMax(widest, metrics.horizontalAdvance(marker));
        // Bullets skip this, since every bullet row uses the same marker.
        grid->setColumnMinimumWidth(0, widest);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

QStringList ListText::markers() const
{
    return m_markers;
}

// Only line feeds split; trimming also removes the carriage return of a CRLF ending, so "a\r\nb"
// gives "a" and "b".
QStringList ListText::trimmedLines(const QString &text)
{
    QStringList result;
    for (const QString &piece : text.split(QLatin1Char('\n')))
        result << piece.trimmed();
    return result;
}

// Larger roles get wider row gaps, from 8 for LargeTitle down to 2 for Footnote and the captions.
int ListText::listLineSpacing(std::optional<FontRole> font)
{
    if (!font)
        return 3;
    switch (*font) {
    case FontRole::LargeTitle:
        return 8;
    case FontRole::Title:
        return 6;
    case FontRole::Title2:
        return 5;
    case FontRole::Title3:
        return 4;
    case FontRole::Headline:
    case FontRole::Body:
    case FontRole::Subheadline:
    case FontRole::Callout:
        return 3;
    case FontRole::Footnote:
    case FontRole::Caption:
    case FontRole::Caption2:
        return 2;
    }
    // Reached only by a value outside the listed roles.
    return 3;
}

QString ListText::bulletMarker()
{
    return localizedText(QStringLiteral("・"), QStringLiteral("- "));
}
