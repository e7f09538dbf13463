#pragma once
// The Unicode rules every part of the system shares. Positions, counts and
// reversals count user-perceived characters (extended grapheme clusters);
// texts compare by canonical equivalence; case mapping is the full,
// locale-independent default mapping. Everything here is thread-safe.

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <unicode/unistr.h>

namespace text {

// Conversions between Qt's and ICU's UTF-16 strings (no copy of semantics,
// only of storage).
icu::UnicodeString toIcu(const QString &s);
QString fromIcu(const icu::UnicodeString &s);

bool isAscii(const QString &s);

// Offsets of the grapheme cluster boundaries of `s`, always starting with 0
// and ending with s.size() (so an empty text gives {0}).
QList<qsizetype> graphemeBoundaries(const QString &s);
// The clusters themselves, in order.
QStringList graphemes(const QString &s);
qsizetype graphemeCount(const QString &s);
// The first `n` clusters, the last `n` clusters, the clusters in reverse order.
QString leftGraphemes(const QString &s, qsizetype n);
QString rightGraphemes(const QString &s, qsizetype n);
QString reversedGraphemes(const QString &s);

// Canonical equivalence: equal NFC forms, with a hash that agrees with it.
QString nfc(const QString &s);
QString nfd(const QString &s);
bool canonicalEquals(const QString &a, const QString &b);
size_t canonicalHash(const QString &s, size_t seed = 0);

// Full default case mapping with the root locale (ß → SS, final sigma).
QString lowerFull(const QString &s);
QString upperFull(const QString &s);
// Full case folding, for case-insensitive matching.
QString foldCase(const QString &s);
// Title casing by words, with the given locale's rules.
QString titleCase(const QString &s, const QLocale &locale = QLocale());

// The key under which a single cluster is looked up in a character table.
inline QString nfcKey(const QString &cluster)
{
    return nfc(cluster);
}

} // namespace text
