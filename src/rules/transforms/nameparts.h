#pragma once
// The steps the transforms share: the extension part that ends a new name,
// and the insertion of a piece at a clamped 1-based position counted in
// user-perceived characters from either edge. The name split itself is
// splitName() (namesplit.h).

#include "rules/horizontaledge.h"
#include "rules/namesplit.h"

#include <QString>

#include <utility>

namespace nameparts {

// keep: the dotted extension; else add: the dotted extension then newExt;
// else newExt alone. newExt is appended exactly as stored (no dot added).
QString extensionPart(const NameSplit &split, bool keep, bool add, const QString &newExt);

// The piece after the first index-1 characters (leading) or before the last
// index-1 characters (trailing), the count clamped to 0 and to the length.
QString insertAt(const QString &base, const QString &piece, qint64 index, HorizontalEdge edge);

// The length of the base of a name (splitName(name).base.size()).
qsizetype baseLength(const QString &name);

// The name with its base edited (the whole name with includesExt), the
// dotted extension put back unchanged. A name the edit leaves as it was comes
// back as the same shared string, so unchanged names cost no copy.
template <typename Edit> QString editName(const QString &name, bool includesExt, Edit &&edit)
{
    if (includesExt)
        return edit(name);
    const qsizetype len = baseLength(name);
    if (len == name.size())
        return edit(name);
    const QString base = name.left(len);
    QString edited = edit(base);
    if (edited.isSharedWith(base) || edited == base)
        return name;
    edited.append(QStringView(name).mid(len));
    return edited;
}

// The whole new name of an insertion transform in one string: the base with
// the piece inserted (or the piece alone with replaceBase), then the
// extension part.
QString buildName(const QString &name, const QString &piece, qint64 index, HorizontalEdge edge,
    bool replaceBase, bool keep, bool add, const QString &newExt);

// The UTF-16 offset after the first n clusters, or before the last n clusters;
// clamped to the text. Walks only as far as needed.
qsizetype offsetAfterClusters(QStringView s, qint64 n);
qsizetype offsetBeforeLastClusters(QStringView s, qint64 n);
// Both offsetBeforeLastClusters(s, n) and (s, m) from one walk.
std::pair<qsizetype, qsizetype> offsetsBeforeLastClusters(QStringView s, qint64 n, qint64 m);

// Whether every UTF-16 unit of s is a cluster of its own: ASCII without CR,
// and a few common ranges (kana, ideographs, fullwidth and half-width forms)
// of characters that never join a neighbour.
bool isOneUnitPerCluster(QStringView s);

// Whether every UTF-16 unit of s is a cluster of its own (ASCII without CR).
bool isSimpleAscii(QStringView s);

} // namespace nameparts
