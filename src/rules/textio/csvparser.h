#pragma once
// Line splitting and the CSV parser of the from-data rule.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Parsed CSV: rows of field texts; a row may have any number of fields.
using CSVTable = QList<QStringList>;

// CR LF, then every remaining CR, become LF.
QString normalizeLineBreaks(const QString &text);

// The lines of a text after normalizeLineBreaks, cut at every LF. Empty lines
// stay in place, and a trailing line break gives a final empty line (so the
// empty text is one empty line).
QStringList splitLines(const QString &text);

// Parses CSV text: fields separated by commas, rows by line breaks (CR LF and
// CR count as LF, inside quoted fields too). A field that starts with a double
// quote is quoted: commas and line breaks inside it belong to it, and a
// doubled quote stands for one quote; a quote inside an unquoted field is a
// character of it. Fields keep their spaces. A line that is one empty field
// (a blank line) gives no row. The text is walked by user-perceived
// characters, so a comma or quote that carries a combining mark is text.
// nullopt when the text holds no row.
std::optional<CSVTable> parseCSV(const QString &text);
