/*
 * Builds the pieces that the insertion rules add to each name (a sequence number, a fixed text,
 * the parent folder's name or a formatted date) and puts each into the base name or in place of
 * it, with the extension from nameparts::extensionPart. Each piece is made by framed() from
 * optional prefix and suffix texts and separators around a core text. The rules that need item
 * facts pair names and items by index and stop at the shorter list. Date texts go through
 * DateTextFormat, which parses its format once so applyMetaData can reuse it for every item.
 */
#include "rules/transformsinsertion.h"

#include "rules/nameparts.h"
#include "rules/text.h"

#include <QHash>
#include <QLocale>

#include <cstdio>

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

namespace transforms {

namespace {

// Sequence counters stop at the qint64 limits instead of wrapping: adding 1 to the maximum gives
// the maximum again, and a negative step past the minimum gives the minimum.
qint64 addSaturating(qint64 a, qint64 b)
{
    qint64 r;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return r;
}

// Joins the five texts in order into one allocation; any of them may be empty, so an unused prefix
// or separator adds nothing.
QString framed(const QString &prefix, const QString &prefixSeparator, const QString &core,
               const QString &suffixSeparator, const QString &suffix)
{
    QString piece;
    piece.reserve(prefix.size() + prefixSeparator.size() + core.size() + suffixSeparator.size()
                  + suffix.size());
    piece.append(prefix).append(prefixSeparator).append(core).append(suffixSeparator).append(suffix);
    return piece;
}

// The last component of a folder path, in the names' display form (a ":" on
// disk is shown as "/").
QString folderName(const QString &parentPath)
{
    QString path = parentPath;
    // Trailing slashes are dropped so "/a/b/" gives "b", but a path made only of slashes stays "/"
    // and is returned as the root's name.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (path == u"/")
        return path;
    // With no slash left, lastIndexOf gives -1 and the whole path is the name; an empty path gives
    // an empty name.
    QString name = path.mid(path.lastIndexOf(u'/') + 1);
    name.replace(u':', u'/');
    return name;
}

} // namespace

QString sequenceNumberText(qint64 number, qint64 padding)
{
    // The width is clamped so the padded text always fits the 300-byte buffer. Padding 3 turns 7
    // into "007"; a negative padding puts a "-" flag in the format, which left-aligns the number
    // and pads it with trailing spaces instead.
    const int width = int(qBound(qint64(-255), padding, qint64(255)));
    char format[16];
    std::snprintf(format, sizeof format, "%%0%dlld", width);
    char buffer[300];
    std::snprintf(buffer, sizeof buffer, format, static_cast<long long>(number));
    return QString::fromLatin1(buffer);
}

QStringList applySequences(const RuleConfig &rule, const QStringList &names,
                           const QList<TransformItemFacts> &items)
{
    // Names beyond the number of items, or items beyond the names, get no output at all.
    const qsizetype count = qMin(names.size(), items.size());
    QStringList out;
    out.reserve(count);
    // The added texts and the separators are switched on separately, so each pair is either the
    // configured texts or empty.
    const QString prefix = rule.sequencesIsUseAddText ? rule.sequencesPrefixTextOfSequenceNumber
                                                      : QString();
    const QString suffix = rule.sequencesIsUseAddText ? rule.sequencesSuffixTextOfSequenceNumber
                                                      : QString();
    const QString prefixSeparator = rule.sequencesIsUseSeparatorText
        ? rule.sequencesPrefixSeparatorTextOfSequenceNumber
        : QString();
    const QString suffixSeparator = rule.sequencesIsUseSeparatorText
        ? rule.sequencesSuffixSeparatorTextOfSequenceNumber
        : QString();
    qint64 counter = rule.sequencesStartSequenceNumber;
    QHash<QString, qint64> perFolder;
    for (qsizetype i = 0; i < count; ++i) {
        qint64 number;
        // Per folder, each parent path keeps its own counter that starts at the start number: with
        // start 1 and step 1, items in folders A, B, A get 1, 1, 2. Otherwise one counter runs
        // over the whole list in order.
        if (rule.sequencesIsStartedPerFolder) {
            auto it = perFolder.find(items.at(i).parentPath);
            number = it == perFolder.end() ? rule.sequencesStartSequenceNumber : *it;
            perFolder.insert(items.at(i).parentPath,
                             addSaturating(number, rule.sequencesIncrementalNumber));
        } else {
            number = counter;
            counter = addSaturating(counter, rule.sequencesIncrementalNumber);
        }
        const QString piece
            = framed(prefix, prefixSeparator,
                     sequenceNumberText(number, rule.sequencesPaddingNumber), suffixSeparator,
                     suffix);
        const NameSplit split = splitName(names.at(i));
        // When the rule renames entirely, the piece replaces the old base and the insert index and
        // position are ignored; the extension is still chosen the same way.
        const QString base = rule.sequencesIsIncludesReNewNaming
            ? piece
            : nameparts::insertAt(split.base, piece, rule.sequencesInsertIndex,
                                  rule.sequencesInsertPosition);
        out.append(base
                   + nameparts::extensionPart(split, rule.sequencesIsKeepOrgExt,
                                              rule.sequencesIsAddOrgExt, rule.sequencesNewExt));
    }
    return out;
}

QStringList applyAddString(const RuleConfig &rule, const QStringList &names)
{
    // The piece is the same for every name, so it is built once before the loop; with separators
    // it is surrounded by them and has no prefix or suffix text.
    const QString piece = rule.addStringIsUseSeparatorText
        ? framed(QString(), rule.addStringPrefixSeparatorTextOfAddString, rule.addStringAddingText,
                 rule.addStringSuffixSeparatorTextOfAddString, QString())
        : rule.addStringAddingText;
    QStringList out;
    out.reserve(names.size());
    for (const QString &name : names) {
        const NameSplit split = splitName(name);
        out.append(nameparts::insertAt(split.base, piece, rule.addStringInsertIndex,
                                       rule.addStringInsertPosition)
                   + nameparts::extensionPart(split, rule.addStringIsKeepOrgExt,
                                              rule.addStringIsAddOrgExt, rule.addStringNewExt));
    }
    return out;
}

QStringList applyParentFolderName(const RuleConfig &rule, const QStringList &names,
                                  const QList<TransformItemFacts> &items)
{
    const qsizetype count = qMin(names.size(), items.size());
    const bool separators = rule.parentFolderNameIsUseSeparatorText;
    QStringList out;
    out.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        // The folder name comes from each item's own parent path, so names in different folders
        // get different pieces.
        const QString piece = separators
            ? framed(QString(), rule.parentFolderNamePrefixSeparatorTextOfParentFolderName,
                     folderName(items.at(i).parentPath),
                     rule.parentFolderNameSuffixSeparatorTextOfParentFolderName, QString())
            : folderName(items.at(i).parentPath);
        const NameSplit split = splitName(names.at(i));
        out.append(nameparts::insertAt(split.base, piece, rule.parentFolderNameStringIndex,
                                       rule.parentFolderNameInsertPosition)
                   + nameparts::extensionPart(split, rule.parentFolderNameIsKeepOrgExt,
                                              rule.parentFolderNameIsAddOrgExt,
                                              rule.parentFolderNameNewExt));
    }
    return out;
}

QStringList applyMetaData(const RuleConfig &rule, const QStringList &names,
                          const QList<TransformItemFacts> &items)
{
    const qsizetype count = qMin(names.size(), items.size());
    // The format is parsed, and its ICU formatters are built, once for the whole list.
    const DateTextFormat format(rule.metaDataItemNameFormat);
    const QString prefix = rule.metaDataIsUseAddText ? rule.metaDataPrefixTextOfDateString
                                                     : QString();
    const QString suffix = rule.metaDataIsUseAddText ? rule.metaDataSuffixTextOfDateString
                                                     : QString();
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
        // The switch has no default, so a date type outside the three cases leaves the date empty,
        // as does an item without that date.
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
        // A missing or invalid date formats to an empty text, so the piece is then only the
        // prefix, separators and suffix.
        const QString piece
            = framed(prefix, prefixSeparator, format.text(date), suffixSeparator, suffix);
        const NameSplit split = splitName(names.at(i));
        const QString base = rule.metaDataIsIncludesReNewNaming
            ? piece
            : nameparts::insertAt(split.base, piece, rule.metaDataInsertIndex,
                                  rule.metaDataInsertPosition);
        out.append(base
                   + nameparts::extensionPart(split, rule.metaDataIsKeepOrgExt,
                                              rule.metaDataIsAddOrgExt, rule.metaDataNewExt));
    }
    return out;
}

// A part either holds a formatter or none; a part without one contributes its literal, which is
// empty for an empty pattern part or a pattern ICU rejected.
struct DateTextFormat::Part
{
    QString literal;
    std::unique_ptr<icu::SimpleDateFormat> formatter; // for a non-empty pattern part
};

DateTextFormat::DateTextFormat(const QString &format)
{
    // The locale is taken from the default QLocale when the format is built, not when a date is
    // formatted.
    const icu::Locale locale(QLocale().name().toLatin1().constData());
    // Empty parts are kept: they keep the even/odd numbering of the parts.
    const QStringList parts = format.split(u'"', Qt::KeepEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        auto part = std::make_unique<Part>();
        if (i % 2 == 1 || parts.at(i).isEmpty()) {
            part->literal = i % 2 == 1 ? parts.at(i) : QString();
        } else {
            UErrorCode status = U_ZERO_ERROR;
            part->formatter
                = std::make_unique<icu::SimpleDateFormat>(text::toIcu(parts.at(i)), locale, status);
            if (U_FAILURE(status))
                part->formatter.reset();
        }
        m_parts.push_back(std::move(part));
    }
}

DateTextFormat::~DateTextFormat() = default;

QString DateTextFormat::text(const std::optional<QDateTime> &date) const
{
    if (!date || !date->isValid())
        return QString();
    // ICU's UDate counts milliseconds since the epoch as a double, so the Qt value converts
    // directly.
    const UDate when = static_cast<UDate>(date->toMSecsSinceEpoch());
    QString out;
    for (const auto &part : m_parts) {
        if (!part->formatter) {
            out.append(part->literal);
            continue;
        }
        icu::UnicodeString formatted;
        part->formatter->format(when, formatted);
        out.append(text::fromIcu(formatted));
    }
    return out;
}

QString dateText(const std::optional<QDateTime> &date, const QString &format)
{
    // Parses the format again on every call; for many dates, building one DateTextFormat and
    // calling text() on it, as applyMetaData does, avoids that.
    return DateTextFormat(format).text(date);
}

} // namespace transforms
