#pragma once
// The plain text of an HTML text, as a browser would show it with its
// formatting dropped: tags removed, character references decoded, runs of
// white space collapsed (kept inside <pre>), a line break between blocks and
// at <br>, a tab between table cells; scripts, styles, the title and comments
// leave nothing. One pass, no recursion, safe on any input; thread-safe.

#include <QString>

// A text that is not valid UTF-16 (a lone surrogate) comes back unchanged.
QString plainTextFromHTML(const QString &html);
