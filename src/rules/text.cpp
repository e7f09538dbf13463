/*
 * Wraps ICU for the system's Unicode rules. It converts between Qt and ICU strings and finds
 * grapheme cluster boundaries, and the left, right, count, split and reverse helpers are all
 * derived from those boundaries. It also handles NFC and NFD normalisation and full case mapping.
 * ASCII input takes shortcuts that skip ICU, because ASCII needs no normalisation and splits per
 * unit. The only shared state is a per-thread character break iterator, which is detached from
 * each text after use.
 */
#include "rules/text.h"

#include <QHash>

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>

namespace text {

// Copies the UTF-16 units into ICU's own storage.
icu::UnicodeString toIcu(const QString &s)
{
    return icu::UnicodeString(
        reinterpret_cast<const char16_t *>(s.utf16()), static_cast<int32_t>(s.size()));
}

QString fromIcu(const icu::UnicodeString &s)
{
    return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
}

bool isAscii(const QString &s)
{
    return QtPrivate::isAscii(QStringView(s));
}

namespace {

// Character break iterators are costly to make and not thread-safe: one per
// thread, reused.
icu::BreakIterator *characterIterator()
{
    // Initialised once per thread. If creation fails, the pointer stays null for that thread and
    // is not retried, so callers fall back to one cluster per unit.
    thread_local std::unique_ptr<icu::BreakIterator> iter = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            it.reset();
        return it;
    }();
    return iter.get();
}

const icu::Normalizer2 *nfcNormalizer()
{
    UErrorCode status = U_ZERO_ERROR;
    // Returns ICU's shared instance, which is owned by ICU and must not be deleted.
    const icu::Normalizer2 *n = icu::Normalizer2::getNFCInstance(status);
    return U_SUCCESS(status) ? n : nullptr;
}

const icu::Normalizer2 *nfdNormalizer()
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *n = icu::Normalizer2::getNFDInstance(status);
    return U_SUCCESS(status) ? n : nullptr;
}

} // namespace

QList<qsizetype> graphemeBoundaries(const QString &s)
{
    QList<qsizetype> out;
    // A text of n units has at most n + 1 boundaries.
    out.reserve(s.size() + 1);
    out.append(0);
    if (s.isEmpty())
        return out;

    // Example: "a\r\nb" gives {0, 1, 3, 4}, because the CR is skipped when an LF follows it.
    if (isAscii(s)) {
        // Every ASCII unit is a cluster of its own, except CR LF.
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (s.at(i) == u'\r' && i + 1 < s.size() && s.at(i + 1) == u'\n')
                continue;
            out.append(i + 1);
        }
        return out;
    }

    icu::BreakIterator *it = characterIterator();
    if (!it) {
        // Without an iterator, every UTF-16 unit counts as a cluster, and this splits surrogate
        // pairs.
        for (qsizetype i = 1; i <= s.size(); ++i)
            out.append(i);
        return out;
    }
    // The iterator keeps a pointer into the text; `us` aliases s's buffer.
    const icu::UnicodeString us(
        false, reinterpret_cast<const char16_t *>(s.utf16()), static_cast<int32_t>(s.size()));
    it->setText(us);
    for (int32_t p = it->next(); p != icu::BreakIterator::DONE; p = it->next())
        out.append(p);
    // Detaches the iterator from `us` before `us` and `s` go out of scope, so the next call on
    // this thread never sees a dangling pointer.
    it->setText(icu::UnicodeString());
    return out;
}

QStringList graphemes(const QString &s)
{
    const QList<qsizetype> b = graphemeBoundaries(s);
    QStringList out;
    out.reserve(b.size() - 1);
    for (qsizetype i = 0; i + 1 < b.size(); ++i)
        out.append(s.mid(b[i], b[i + 1] - b[i]));
    return out;
}

qsizetype graphemeCount(const QString &s)
{
    return graphemeBoundaries(s).size() - 1;
}

QString leftGraphemes(const QString &s, qsizetype n)
{
    if (n <= 0)
        return QString();
    const QList<qsizetype> b = graphemeBoundaries(s);
    if (n >= b.size() - 1)
        return s;
    return s.left(b[n]);
}

QString rightGraphemes(const QString &s, qsizetype n)
{
    if (n <= 0)
        return QString();
    const QList<qsizetype> b = graphemeBoundaries(s);
    const qsizetype count = b.size() - 1;
    if (n >= count)
        return s;
    // Same example with n = 1: b[2 - 1] = 2, so the result is "x".
    return s.mid(b[count - n]);
}

QString reversedGraphemes(const QString &s)
{
    const QList<qsizetype> b = graphemeBoundaries(s);
    QString out;
    out.reserve(s.size());
    for (qsizetype i = b.size() - 1; i > 0; --i)
        out.append(QStringView(s).mid(b[i - 1], b[i] - b[i - 1]));
    return out;
}

QString nfc(const QString &s)
{
    if (isAscii(s))
        return s;
    const icu::Normalizer2 *n = nfcNormalizer();
    if (!n)
        return s;
    UErrorCode status = U_ZERO_ERROR;
    // A read-only alias: most names are already NFC and need no copy.
    const icu::UnicodeString src(
        false, reinterpret_cast<const char16_t *>(s.utf16()), static_cast<int32_t>(s.size()));
    // If the quick check itself fails, the status is reset and a full normalisation is tried
    // instead.
    if (n->isNormalized(src, status) && U_SUCCESS(status))
        return s;
    status = U_ZERO_ERROR;
    const icu::UnicodeString out = n->normalize(src, status);
    return U_SUCCESS(status) ? fromIcu(out) : s;
}

QString nfd(const QString &s)
{
    if (isAscii(s))
        return s;
    const icu::Normalizer2 *n = nfdNormalizer();
    if (!n)
        return s;
    UErrorCode status = U_ZERO_ERROR;
    // No quick check here; the input is always copied and normalised.
    const icu::UnicodeString out = n->normalize(toIcu(s), status);
    return U_SUCCESS(status) ? fromIcu(out) : s;
}

bool canonicalEquals(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    // Only the empty text normalises to the empty text.
    if (a.isEmpty() || b.isEmpty())
        return false;
    // ASCII text is already NFC, so two different ASCII texts are never canonically equal.
    if (isAscii(a) && isAscii(b))
        return false;
    return nfc(a) == nfc(b);
}

// Hashing the NFC form gives canonically equal texts the same hash, matching canonicalEquals.
size_t canonicalHash(const QString &s, size_t seed)
{
    return qHash(nfc(s), seed);
}

QString lowerFull(const QString &s)
{
    icu::UnicodeString us = toIcu(s);
    us.toLower(icu::Locale::getRoot());
    return fromIcu(us);
}

QString upperFull(const QString &s)
{
    icu::UnicodeString us = toIcu(s);
    us.toUpper(icu::Locale::getRoot());
    return fromIcu(us);
}

QString foldCase(const QString &s)
{
    icu::UnicodeString us = toIcu(s);
    us.foldCase();
    return fromIcu(us);
}

QString titleCase(const QString &s, const QLocale &locale)
{
    icu::UnicodeString us = toIcu(s);
    // A name such as "ja_JP" from QLocale is passed as the ICU locale id. With a null break
    // iterator, ICU uses its word break rules for that locale.
    const icu::Locale loc(locale.name().toLatin1().constData());
    us.toTitle(nullptr, loc);
    return fromIcu(us);
}

} // namespace text
