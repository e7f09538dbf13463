#pragma once
// Texts written in Markdown (bold runs, links) shown in labels. Qt takes a
// label's accessible name from its text as written, so a screen reader would
// read the asterisks and the link targets; these give it the words instead.
//
//     setMarkdownText(label, UiText::tr("... **(Needed the first time only)**"));

#include <QString>

class QLabel;

// The words of `markdown` as a reader sees them: no emphasis marks, a link
// as its text, paragraphs on lines of their own.
QString plainTextFromMarkdown(const QString &markdown);

// Shows `markdown` in `label` and names the label with its plain text.
void setMarkdownText(QLabel *label, const QString &markdown);
