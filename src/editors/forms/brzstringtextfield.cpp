/*
 * Implements the text fields: every user edit (QLineEdit::textEdited) goes through the virtual
 * corrected() hook, is written back when the correction changed it and is reported through
 * textEditedCorrected. The subclasses only override corrected() with their static helpers, which
 * also work without a widget. Drops carrying URLs but no text are refused.
 */
#include "editors/forms/brzstringtextfield.h"

#include "rules/text.h"

#include <QDropEvent>
#include <QFontDatabase>
#include <QMimeData>

#include <algorithm>

BRZStringTextField::BRZStringTextField(
    const QString &title, const std::optional<QString> &prompt, bool isMonospaced, QWidget *parent)
    : QLineEdit(parent)
    , m_title(title)
{
    setAccessibleName(title);
    if (prompt)
        setPlaceholderText(*prompt);
    if (isMonospaced)
        setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    connect(this, &QLineEdit::textEdited, this, &BRZStringTextField::onTextEdited);
}

void BRZStringTextField::setText(const QString &text)
{
    // QLineEdit::setText would reset the undo history and move the cursor, so an unchanged text is
    // left alone.
    if (text == QLineEdit::text())
        return;
    const int cursor = cursorPosition();
    QLineEdit::setText(text);
    // A cursor past the new end is pulled back: at 8 with a 5-character text it lands at 5.
    setCursorPosition(std::min<int>(cursor, int(text.size())));
}

void BRZStringTextField::dropEvent(QDropEvent *event)
{
    // A dropped file would put its path into a name: take plain text only.
    if (event->mimeData()->hasUrls() && !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    // URLs and text together: the drop is replayed with a copy holding only the text, and its
    // acceptance is copied back to the real event.
    if (event->mimeData()->hasUrls()) {
        QMimeData text;
        text.setText(event->mimeData()->text());
        QDropEvent plain(event->position(), event->possibleActions(), &text, event->buttons(),
            event->modifiers(), event->type());
        QLineEdit::dropEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QLineEdit::dropEvent(event);
}

void BRZStringTextField::onTextEdited(const QString &text)
{
    const QString fixed = corrected(text);
    if (fixed != text) {
        // Keep the cursor after the same characters it followed: count what
        // the correction kept of the text before it.
        const int cursor = cursorPosition();
        // For "ab<tab>c" with the cursor after the tab (3), the prefix corrects to "ab", so the
        // cursor lands at 2, just before "c".
        const QString before = corrected(text.left(cursor));
        QLineEdit::setText(fixed);
        setCursorPosition(std::clamp<int>(int(before.size()), 0, int(fixed.size())));
    }
    // Emitted for every user edit, whether the correction changed the text or not.
    emit textEditedCorrected(fixed);
}

BRZItemNameTextField::BRZItemNameTextField(
    const QString &title, const std::optional<QString> &prompt, QWidget *parent)
    : BRZStringTextField(title, prompt, false, parent)
{
}

QString BRZItemNameTextField::dropForbiddenCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Whole grapheme clusters are compared, so only a lone tab or a lone colon is dropped.
    for (const QString &cluster : text::graphemes(text)) {
        if (cluster == QStringLiteral("\t") || cluster == QStringLiteral(":"))
            continue;
        out += cluster;
    }
    return out;
}

BRZNewExtensionTextField::BRZNewExtensionTextField(
    const QString &title, const std::optional<QString> &prompt, QWidget *parent)
    : BRZStringTextField(title, prompt, false, parent)
{
}

QString BRZNewExtensionTextField::ensureLeadingDot(const QString &text)
{
    if (text.isEmpty() || text.startsWith(u'.'))
        return text;
    return u'.' + text;
}
