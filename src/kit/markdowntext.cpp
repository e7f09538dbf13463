/*
 * Renders Markdown through a throwaway QTextDocument to get its plain words, and shows Markdown in
 * a label named with those words.
 */
#include "kit/markdowntext.h"

#include <QLabel>
#include <QTextDocument>

QString plainTextFromMarkdown(const QString &markdown)
{
    QTextDocument document;
    document.setMarkdown(markdown);
    // Trimming drops leading and trailing line breaks.
    return document.toPlainText().trimmed();
}

void setMarkdownText(QLabel *label, const QString &markdown)
{
    label->setTextFormat(Qt::MarkdownText);
    label->setText(markdown);
    label->setAccessibleName(plainTextFromMarkdown(markdown));
}
