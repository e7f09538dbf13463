#pragma once
// The steps the transforms share: the extension part that ends a new name,
// and the insertion of a piece at a clamped 1-based position counted in
// user-perceived characters from either edge. The name split itself is
// splitName() (namesplit.h).

#include "rules/horizontaledge.h"
#include "rules/namesplit.h"

#include <QString>

namespace nameparts {

// keep: the dotted extension; else add: the dotted extension then newExt;
// else newExt alone. newExt is appended exactly as stored (no dot added).
QString extensionPart(const NameSplit &split, bool keep, bool add, const QString &newExt);

// The piece after the first index-1 characters (leading) or before the last
// index-1 characters (trailing), the count clamped to 0 and to the length.
QString insertAt(const QString &base, const QString &piece, qint64 index, HorizontalEdge edge);

// The UTF-16 offset after the first n clusters, or before the last n clusters;
// clamped to the text. Walks only as far as needed.
qsizetype offsetAfterClusters(const QString &s, qint64 n);
qsizetype offsetBeforeLastClusters(const QString &s, qint64 n);

// Whether every UTF-16 unit of s is a cluster of its own (ASCII without CR).
bool isSimpleAscii(const QString &s);

} // namespace nameparts
