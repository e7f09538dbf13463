#pragma once
// A text shown as a bulleted or numbered list: each line of the text (split
// at line feeds, trimmed) is one row of a marker and the line, wrapping
// beside the marker. Empty lines keep their row and their number. The row
// spacing follows the font role of the text.
//
//     auto *steps = new ListText(UiText::tr("..."), ListText::Kind::Number, FontRole::Callout);

#include "kit/fontroles.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class ListText : public QWidget {
    Q_OBJECT

public:
    enum class Kind { Bullet, Number };

    ListText(const QString &text, Kind kind, std::optional<FontRole> font = std::nullopt,
        QWidget *parent = nullptr);

    QString text() const { return m_text; }
    Kind kind() const { return m_kind; }
    // The marker and line text of each row, in order.
    QStringList markers() const;
    QStringList lines() const { return trimmedLines(m_text); }

    // Every line-feed-separated piece, trimmed; empty pieces kept.
    static QStringList trimmedLines(const QString &text);
    // Spacing between rows for a font role (3 when none is set).
    static int listLineSpacing(std::optional<FontRole> font);
    // "・" for a Japanese user, "- " for everybody else.
    static QString bulletMarker();

private:
    QString m_text;
    Kind m_kind;
    QStringList m_markers;
};
