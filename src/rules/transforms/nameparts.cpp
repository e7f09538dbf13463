#include "rules/transforms/nameparts.h"

#include "rules/text.h"

#include <QVarLengthArray>

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

namespace nameparts {

namespace {

// One character break iterator per thread: they are costly to make and not
// thread-safe.
icu::BreakIterator *breakIterator()
{
    thread_local std::unique_ptr<icu::BreakIterator> iter = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(it) : nullptr;
    }();
    return iter.get();
}

// Sets the iterator on s without copying; the text must outlive the use.
struct IteratorOnText {
    icu::BreakIterator *it = nullptr;
    UText ut = UTEXT_INITIALIZER;

    explicit IteratorOnText(QStringView s)
    {
        UErrorCode status = U_ZERO_ERROR;
        utext_openUChars(
            &ut, reinterpret_cast<const UChar *>(s.utf16()), int64_t(s.size()), &status);
        it = breakIterator();
        if (it && U_SUCCESS(status))
            it->setText(&ut, status);
        if (U_FAILURE(status))
            it = nullptr;
    }
    ~IteratorOnText() { utext_close(&ut); }
};

} // namespace

bool isSimpleAscii(QStringView s)
{
    for (const QChar c : s) {
        if (c.unicode() >= 0x80 || c == u'\r')
            return false;
    }
    return true;
}

bool isOneUnitPerCluster(QStringView s)
{
    // Characters that never join a neighbour into one cluster (the grapheme
    // break property Other, or Control without CR), as long as every unit of
    // the text is one of them: ASCII, kana, the common ideographs, fullwidth
    // forms and half-width katakana (without its voicing marks, which extend).
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            if (u == u'\r')
                return false;
            continue;
        }
        if ((u >= 0x3041 && u <= 0x3096) || (u >= 0x30A1 && u <= 0x30FA)
            || (u >= 0x30FC && u <= 0x30FE) || (u >= 0x4E00 && u <= 0x9FFF)
            || (u >= 0xFF01 && u <= 0xFF5E) || (u >= 0xFF61 && u <= 0xFF9D))
            continue;
        return false;
    }
    return true;
}

qsizetype offsetAfterClusters(QStringView s, qint64 n)
{
    if (n <= 0)
        return 0;
    if (n >= s.size())
        return s.size();
    if (isOneUnitPerCluster(s))
        return qsizetype(n);
    IteratorOnText walker(s);
    if (!walker.it)
        return qsizetype(n);
    int32_t p = walker.it->first();
    for (qint64 i = 0; i < n; ++i) {
        const int32_t next = walker.it->next();
        if (next == icu::BreakIterator::DONE)
            return s.size();
        p = next;
    }
    return p;
}

qsizetype offsetBeforeLastClusters(QStringView s, qint64 n)
{
    if (n <= 0)
        return s.size();
    if (n >= s.size())
        return 0;
    return offsetsBeforeLastClusters(s, n, n).first;
}

std::pair<qsizetype, qsizetype> offsetsBeforeLastClusters(QStringView s, qint64 n, qint64 m)
{
    const auto clampedUnits = [&s](qint64 k) {
        return k <= 0 ? s.size() : k >= s.size() ? 0 : s.size() - qsizetype(k);
    };
    if (isOneUnitPerCluster(s))
        return { clampedUnits(n), clampedUnits(m) };
    // A forward walk collects every boundary once (names are short, and the
    // iterator walks forward far faster than back).
    IteratorOnText walker(s);
    if (!walker.it)
        return { clampedUnits(n), clampedUnits(m) };
    QVarLengthArray<int32_t, 128> bounds;
    for (int32_t p = walker.it->first(); p != icu::BreakIterator::DONE; p = walker.it->next())
        bounds.append(p);
    // bounds holds 0 and s.size(); clusters = bounds.size() - 1.
    const qint64 clusters = bounds.size() - 1;
    const auto at = [&](qint64 k) -> qsizetype {
        if (k <= 0)
            return s.size();
        if (k >= clusters)
            return 0;
        return bounds[qsizetype(clusters - k)];
    };
    return { at(n), at(m) };
}

qsizetype baseLength(const QString &name)
{
    const qsizetype ext = pathExtension(name).size();
    return ext == 0 ? name.size() : name.size() - ext - 1;
}

QString buildName(const QString &name, const QString &piece, qint64 index, HorizontalEdge edge,
    bool replaceBase, bool keep, bool add, const QString &newExt)
{
    const qsizetype baseLen = baseLength(name);
    const QStringView base = QStringView(name).left(baseLen);
    const QStringView dottedExt = QStringView(name).mid(baseLen);
    QString out;
    out.reserve(name.size() + piece.size() + newExt.size());
    if (replaceBase) {
        out.append(piece);
    } else {
        const qint64 k = index <= 1 ? 0 : index - 1;
        const qsizetype at = edge == HorizontalEdge::leading ? offsetAfterClusters(base, k)
                                                             : offsetBeforeLastClusters(base, k);
        out.append(base.left(at)).append(piece).append(base.mid(at));
    }
    if (keep) {
        out.append(dottedExt);
    } else {
        if (add)
            out.append(dottedExt);
        out.append(newExt);
    }
    return out;
}

QString extensionPart(const NameSplit &split, bool keep, bool add, const QString &newExt)
{
    if (keep)
        return split.dottedExt();
    if (add)
        return split.dottedExt() + newExt;
    return newExt;
}

QString insertAt(const QString &base, const QString &piece, qint64 index, HorizontalEdge edge)
{
    // index 1 is the edge itself; subtracting cannot overflow below the clamp.
    const qint64 k = index <= 1 ? 0 : index - 1;
    const qsizetype at = edge == HorizontalEdge::leading ? offsetAfterClusters(base, k)
                                                         : offsetBeforeLastClusters(base, k);
    QString out;
    out.reserve(base.size() + piece.size());
    out.append(QStringView(base).left(at));
    out.append(piece);
    out.append(QStringView(base).mid(at));
    return out;
}

} // namespace nameparts
