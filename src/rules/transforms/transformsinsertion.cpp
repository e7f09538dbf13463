/*
 * Builds the pieces that are put into names (running numbers, fixed text, parent folder names and
 * formatted dates) and hands each to nameparts::buildName with the rule's insert position and
 * extension options. The pieces are wrapped by framed in optional prefix, suffix and separator
 * text. The sequence, folder and date transforms walk names and items in step and stop at the
 * shorter list. DateTextFormat splits its format on double quotes once. For each pattern part it
 * keeps an ICU formatter and, where the locale writes Latin digits and the pattern has only
 * numeric fields, a parsed fast form. text() converts a date to local civil time once and uses the
 * fast form when the year is 1600 to 9999, and ICU otherwise.
 */
#include "rules/transforms/transformsinsertion.h"

#include "rules/gregoriandates.h"

#include "rules/pathtext.h"
#include "rules/text.h"
#include "rules/transforms/nameparts.h"

#include <QHash>
#include <QLocale>

#include <cstdio>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/numsys.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace transforms {

namespace {

// On overflow the sum is pinned at the limit in the direction of b, so a huge start plus increment
// stays at qint64 max (or min) rather than wrapping to the opposite sign. For example, max - 1
// plus 5 gives max.
qint64 addSaturating(qint64 a, qint64 b)
{
    qint64 r;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return r;
}

// Joins prefix, prefix separator, core, suffix separator and suffix in that order; a disabled
// decoration arrives as an empty string and adds nothing.
QString framed(const QString &prefix, const QString &prefixSeparator, const QString &core,
    const QString &suffixSeparator, const QString &suffix)
{
    if (prefix.isEmpty() && prefixSeparator.isEmpty() && suffixSeparator.isEmpty()
        && suffix.isEmpty())
        return core; // shared, no copy
    QString piece;
    // Reserving the summed length lets the five appends run without reallocating.
    piece.reserve(prefix.size() + prefixSeparator.size() + core.size() + suffixSeparator.size()
        + suffix.size());
    piece.append(prefix)
        .append(prefixSeparator)
        .append(core)
        .append(suffixSeparator)
        .append(suffix);
    return piece;
}

// The last component of a folder path, in the names' display form (a ":" on
// disk is shown as "/").
QString folderName(const QString &parentPath)
{
    QString path = parentPath;
    // Strips trailing slashes but keeps at least one character, so "a/b//" becomes "a/b" while "/"
    // stays.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    // The root has no last component and is inserted as "/" itself.
    if (path == u"/")
        return path;
    return pathtext::toDisplayName(pathtext::lastComponent(path));
}

} // namespace

QString sequenceNumberText(qint64 number, qint64 padding)
{
    // Clamping keeps the built format within 16 bytes ("%0-255lld" is 9 characters plus NUL), and
    // the widest result (255 padding plus sign and 19 digits) within 300. Example: padding 3 and
    // number 7 give "%03lld" and "007"; padding -3 gives "%0-3lld", where "-" overrides "0", so "7
    // ".
    const int width = int(qBound(qint64(-255), padding, qint64(255)));
    char format[16];
    std::snprintf(format, sizeof format, "%%0%dlld", width);
    char buffer[300];
    std::snprintf(buffer, sizeof buffer, format, static_cast<long long>(number));
    return QString::fromLatin1(buffer);
}

QStringList applySequences(
    const RuleConfig &rule, const QStringList &names, const QList<TransformItemFacts> &items)
{
    const qsizetype count = qMin(names.size(), items.size());
    QStringList out;
    out.reserve(count);
    // Add-text and separator text are switched on separately; a switched-off pair is empty here,
    // so framed can return the bare number.
    const QString prefix
        = rule.sequencesIsUseAddText ? rule.sequencesPrefixTextOfSequenceNumber : QString();
    const QString suffix
        = rule.sequencesIsUseAddText ? rule.sequencesSuffixTextOfSequenceNumber : QString();
    const QString prefixSeparator = rule.sequencesIsUseSeparatorText
        ? rule.sequencesPrefixSeparatorTextOfSequenceNumber
        : QString();
    const QString suffixSeparator = rule.sequencesIsUseSeparatorText
        ? rule.sequencesSuffixSeparatorTextOfSequenceNumber
        : QString();
    qint64 counter = rule.sequencesStartSequenceNumber;
    // Maps each parent path to the next number due in that folder; it is used only when numbering
    // restarts per folder.
    QHash<QString, qint64> perFolder;
    for (qsizetype i = 0; i < count; ++i) {
        qint64 number;
        if (rule.sequencesIsStartedPerFolder) {
            auto it = perFolder.find(items.at(i).parentPath);
            // The first item seen in a folder gets the start number, and the stored value is that
            // number plus the increment. Example: start 1, increment 2, items in folders A, B, A
            // give 1, 1, 3.
            number = it == perFolder.end() ? rule.sequencesStartSequenceNumber : *it;
            perFolder.insert(
                items.at(i).parentPath, addSaturating(number, rule.sequencesIncrementalNumber));
        } else {
            // Global numbering over the same items gives 1, 3, 5.
            number = counter;
            counter = addSaturating(counter, rule.sequencesIncrementalNumber);
        }
        const QString piece = framed(prefix, prefixSeparator,
            sequenceNumberText(number, rule.sequencesPaddingNumber), suffixSeparator, suffix);
        out.append(nameparts::buildName(names.at(i), piece, rule.sequencesInsertIndex,
            rule.sequencesInsertPosition, rule.sequencesIsIncludesReNewNaming,
            rule.sequencesIsKeepOrgExt, rule.sequencesIsAddOrgExt, rule.sequencesNewExt));
    }
    return out;
}

QStringList applyAddString(const RuleConfig &rule, const QStringList &names)
{
    // The piece is the same for every name, so it is built once outside the loop; this transform
    // has separator text but no prefix or suffix text.
    const QString piece = rule.addStringIsUseSeparatorText
        ? framed(QString(), rule.addStringPrefixSeparatorTextOfAddString, rule.addStringAddingText,
            rule.addStringSuffixSeparatorTextOfAddString, QString())
        : rule.addStringAddingText;
    QStringList out;
    out.reserve(names.size());
    for (const QString &name : names) {
        out.append(nameparts::buildName(name, piece, rule.addStringInsertIndex,
            rule.addStringInsertPosition, false, rule.addStringIsKeepOrgExt,
            rule.addStringIsAddOrgExt, rule.addStringNewExt));
    }
    return out;
}

QStringList applyParentFolderName(
    const RuleConfig &rule, const QStringList &names, const QList<TransformItemFacts> &items)
{
    const qsizetype count = qMin(names.size(), items.size());
    const bool separators = rule.parentFolderNameIsUseSeparatorText;
    QStringList out;
    out.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        // The folder name is derived per item, because items may come from different folders.
        const QString piece = separators
            ? framed(QString(), rule.parentFolderNamePrefixSeparatorTextOfParentFolderName,
                folderName(items.at(i).parentPath),
                rule.parentFolderNameSuffixSeparatorTextOfParentFolderName, QString())
            : folderName(items.at(i).parentPath);
        out.append(nameparts::buildName(names.at(i), piece, rule.parentFolderNameStringIndex,
            rule.parentFolderNameInsertPosition, false, rule.parentFolderNameIsKeepOrgExt,
            rule.parentFolderNameIsAddOrgExt, rule.parentFolderNameNewExt));
    }
    return out;
}

QStringList applyMetaData(
    const RuleConfig &rule, const QStringList &names, const QList<TransformItemFacts> &items)
{
    const qsizetype count = qMin(names.size(), items.size());
    // Built once per rule so patterns are parsed and ICU formatters created once, not per name.
    const DateTextFormat format(rule.metaDataItemNameFormat);
    const QString prefix
        = rule.metaDataIsUseAddText ? rule.metaDataPrefixTextOfDateString : QString();
    const QString suffix
        = rule.metaDataIsUseAddText ? rule.metaDataSuffixTextOfDateString : QString();
    const QString prefixSeparator = rule.metaDataIsUseSeparatorText
        ? rule.metaDataPrefixSeparatorTextOfDateString
        : QString();
    const QString suffixSeparator = rule.metaDataIsUseSeparatorText
        ? rule.metaDataSuffixSeparatorTextOfDateString
        : QString();
    QStringList out;
    out.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const TransformItemFacts &item = items.at(i);
        std::optional<QDateTime> date;
        // Picks one of the item's three optional dates; an absent or invalid date makes
        // format.text empty, so the piece is just the decorations.
        switch (rule.metaDataDateType) {
        case RuleConfig::MetaDataDateType::creation:
            date = item.creationDate;
            break;
        case RuleConfig::MetaDataDateType::modified:
            date = item.modifiedDate;
            break;
        case RuleConfig::MetaDataDateType::shooting:
            date = item.shootingDate;
            break;
        }
        const QString piece
            = framed(prefix, prefixSeparator, format.text(date), suffixSeparator, suffix);
        out.append(nameparts::buildName(names.at(i), piece, rule.metaDataInsertIndex,
            rule.metaDataInsertPosition, rule.metaDataIsIncludesReNewNaming,
            rule.metaDataIsKeepOrgExt, rule.metaDataIsAddOrgExt, rule.metaDataNewExt));
    }
    return out;
}

namespace {

// A pattern made only of numeric year, month, day, hour, minute and second
// fields and literal text is formatted here without ICU's per-call calendar
// and number formatting, which cost several microseconds per name. The
// result is the same as ICU's for Gregorian dates in years 1600 to 9999 in a
// locale with the Gregorian calendar and Latin digits; anything else goes to
// ICU.
struct FastField {
    // Zero marks a literal; otherwise it is the pattern letter, and count is how many times it
    // repeats.
    char16_t letter = 0; // 0: literal text
    int count = 0;
    QString literal;
};

// Returns the pattern as fields and merged literals. It returns nullopt for an unterminated quote,
// for any letter other than y, M, d, H, m or s, and for three or more of M, d, H, m or s (such
// runs ask ICU for text forms). Example: "yyyy-MM-dd 'at' HH" gives y×4, "-", M×2, "-", d×2, " at
// ", H×2.
std::optional<std::vector<FastField>> parseFastPattern(const QString &pattern)
{
    std::vector<FastField> fields;
    // Adjacent literal pieces merge into one field, so the output loop does fewer appends.
    auto appendLiteral = [&fields](const QString &text) {
        if (!fields.empty() && fields.back().letter == 0)
            fields.back().literal += text;
        else
            fields.push_back(FastField { 0, 0, text });
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const char16_t c = pattern.at(i).unicode();
        if (c == u'\'') {
            if (i + 1 < pattern.size() && pattern.at(i + 1) == u'\'') {
                appendLiteral(QStringLiteral("'"));
                i += 2;
                continue;
            }
            QString quoted;
            qsizetype j = i + 1;
            for (;; ++j) {
                if (j >= pattern.size())
                    return std::nullopt; // unterminated: ICU decides
                if (pattern.at(j) == u'\'') {
                    if (j + 1 < pattern.size() && pattern.at(j + 1) == u'\'') {
                        quoted += u'\'';
                        ++j;
                        continue;
                    }
                    break;
                }
                quoted += pattern.at(j);
            }
            appendLiteral(quoted);
            i = j + 1;
            continue;
        }
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            qsizetype j = i;
            while (j < pattern.size() && pattern.at(j) == c)
                ++j;
            const int count = int(j - i);
            // The year accepts any count, because its length sets the zero padding.
            const bool supported = c == u'y'
                || ((c == u'M' || c == u'd' || c == u'H' || c == u'm' || c == u's') && count <= 2);
            if (!supported)
                return std::nullopt;
            fields.push_back(FastField { c, count, QString() });
            i = j;
            continue;
        }
        appendLiteral(QString(QChar(c)));
        ++i;
    }
    return fields;
}

void appendPadded(QString &out, qint64 value, int width)
{
    if (value < 0) {
        const QString digits = QString::number(value);
        for (qsizetype i = digits.size(); i < width; ++i)
            out += u'0';
        out += digits;
        return;
    }
    // Digits written backwards into a buffer: no string per field.
    char16_t digits[20];
    // Twenty slots hold every digit of any quint64; digits fill from the end. Example: value 42
    // and width 4 give "0042".
    int n = 0;
    quint64 v = quint64(value);
    do {
        digits[19 - n++] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v != 0);
    for (int i = n; i < width; ++i)
        out += u'0';
    out.append(QStringView(digits + 20 - n, n));
}

struct CivilTime {
    qint64 year;
    int month, day, hour, minute, second;
};

// Proleptic Gregorian calendar from a count of local milliseconds.
CivilTime civilTime(qint64 localMs)
{
    // C++ division truncates toward zero, so a negative ms gives a negative remainder; the fix-up
    // floors it. Example: -1 ms gives day -1 at 86399999 ms, that is 1969-12-31 23:59:59.
    const qint64 msPerDay = 86400000;
    qint64 days = localMs / msPerDay;
    qint64 msOfDay = localMs % msPerDay;
    if (msOfDay < 0) {
        msOfDay += msPerDay;
        --days;
    }
    // Days to civil date (H. Hinnant's algorithm).
    const qint64 z = days + 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February (mp 10 and 11) belong to the next civil year.
    const qint64 year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return CivilTime { year, month, day, int(msOfDay / 3600000), int(msOfDay / 60000 % 60),
        int(msOfDay / 1000 % 60) };
}

} // namespace

struct DateTextFormat::Part {
    QString literal;
    // Null for literal parts, for empty pattern parts and for a pattern whose formatter could not
    // be made; text() then appends the literal, which is empty for these.
    std::unique_ptr<icu::SimpleDateFormat> formatter; // for a non-empty pattern part
    std::optional<std::vector<FastField>> fast;
};

DateTextFormat::DateTextFormat(const QString &format)
{
    const icu::Locale locale = gregorian::userLocale();
    m_zone.reset(icu::TimeZone::createDefault());
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::NumberingSystem> numbers(
        icu::NumberingSystem::createInstance(locale, status));
    // The fast path writes ASCII digits, so it is allowed only when the locale's numbering system
    // is "latn" and the zone exists.
    const bool fastAllowed
        = U_SUCCESS(status) && m_zone && numbers && qstrcmp(numbers->getName(), "latn") == 0;

    // Empty parts are kept: they keep the even/odd numbering of the parts.
    const QStringList parts = format.split(u'"', Qt::KeepEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        auto part = std::make_unique<Part>();
        if (i % 2 == 1 || parts.at(i).isEmpty()) {
            part->literal = i % 2 == 1 ? parts.at(i) : QString();
        } else {
            part->formatter = gregorian::patternFormatter(parts.at(i));
            if (part->formatter && fastAllowed)
                part->fast = parseFastPattern(parts.at(i));
        }
        m_parts.push_back(std::move(part));
    }
}

DateTextFormat::~DateTextFormat() = default;

QString DateTextFormat::text(const std::optional<QDateTime> &date) const
{
    if (!date || !date->isValid())
        return QString();
    const qint64 ms = date->toMSecsSinceEpoch();
    const UDate when = static_cast<UDate>(ms);
    std::optional<CivilTime> civil;
    if (m_zone) {
        int32_t raw = 0;
        int32_t dst = 0;
        UErrorCode status = U_ZERO_ERROR;
        // With local false, `when` is read as UTC, and raw plus DST offset in ms shifts it to the
        // local wall time used by the fast path.
        m_zone->getOffset(when, false, raw, dst, status);
        if (U_SUCCESS(status)) {
            const CivilTime t = civilTime(ms + raw + dst);
            // Outside 1600 to 9999, civil stays empty and every pattern part goes to ICU.
            if (t.year >= 1600 && t.year <= 9999)
                civil = t;
        }
    }
    QString out;
    out.reserve(32);
    for (const auto &part : m_parts) {
        if (!part->formatter) {
            out.append(part->literal);
            continue;
        }
        if (civil && part->fast) {
            for (const FastField &f : *part->fast) {
                switch (f.letter) {
                case 0:
                    out += f.literal;
                    break;
                case u'y':
                    // "yy" gives the last two digits (2024 gives "24"); any other count zero-pads
                    // the whole year, so "y" gives "2024" and "yyyyy" gives "02024".
                    if (f.count == 2)
                        appendPadded(out, civil->year % 100, 2);
                    else
                        appendPadded(out, civil->year, f.count);
                    break;
                case u'M':
                    appendPadded(out, civil->month, f.count);
                    break;
                case u'd':
                    appendPadded(out, civil->day, f.count);
                    break;
                case u'H':
                    appendPadded(out, civil->hour, f.count);
                    break;
                case u'm':
                    appendPadded(out, civil->minute, f.count);
                    break;
                case u's':
                    appendPadded(out, civil->second, f.count);
                    break;
                }
            }
            continue;
        }
        icu::UnicodeString formatted;
        part->formatter->format(when, formatted);
        // ICU formats the same instant with the formatter's own calendar, zone and digits.
        out.append(text::fromIcu(formatted));
    }
    return out;
}

QString dateText(const std::optional<QDateTime> &date, const QString &format)
{
    // Builds a fresh DateTextFormat per call; for many dates, one DateTextFormat reused is
    // cheaper.
    return DateTextFormat(format).text(date);
}

} // namespace transforms
