#pragma once
// The names-from-data transform: new names from a text with one name per line
// (matched to the names by position) or from a two-column table that maps a
// current name to a new name. Pure; it never fails.

#include "rules/csvrow.h"
#include "rules/ruleconfig.h"
#include "rules/textio/csvparser.h"

#include <QStringList>

// One new name per name, in the same order.
// - text: line i (after CR LF and CR became LF) followed by the extension
//   part, or, when line i is missing or empty, the name's base followed by
//   the extension part. A line of blanks is used as it is.
// - csv: the second column of the first row (in stored order, rows with
//   fewer than two columns left out) whose first column equals the whole
//   name under canonical equivalence; no extension is added. A name without
//   a row stays as it is.
QStringList applyFromData(const RuleConfig &rule, const QStringList &names);

// The rows a loaded CSV table gives the rule: the first row dropped when
// `skipHeaderRow` is on; rows with fewer than two fields left out; each
// remaining row becomes a CSVRow of its first two fields with a new id,
// marked isDuplicatedFirstColumn when an earlier row has the same first field
// (canonical equivalence, as the transform looks names up).
QList<CSVRow> csvRowsFromTable(const CSVTable &table, bool skipHeaderRow);
