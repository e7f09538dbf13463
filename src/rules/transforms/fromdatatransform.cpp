/*
 * Applies the from-data rename rule to a list of names, either line by line from a text or by
 * lookup in a two-column table, and builds that table's rows from a parsed CSV. Each path returns
 * one entry per input name, in the input order.
 */
#include "rules/transforms/fromdatatransform.h"

#include "rules/namesplit.h"
#include "rules/text.h"
#include "rules/textio/csvparser.h"
#include "rules/transforms/nameparts.h"

#include <QHash>
#include <QSet>

namespace {

QStringList fromText(const RuleConfig &rule, const QStringList &names)
{
    const QStringList lines = splitLines(rule.fromDataTextDataContents);
    QStringList out;
    out.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        const NameSplit split = splitName(names.at(i));
        // The extension part comes from the rule's keep, add and new-extension settings. It is
        // appended whether or not a line replaces the base.
        const QString ext = nameparts::extensionPart(
            split, rule.fromDataIsKeepOrgExt, rule.fromDataIsAddOrgExt, rule.fromDataNewExt);
        // Line i renames name i. An empty or missing line keeps the name's base, so with 3 names
        // and 2 lines the third name keeps its base.
        const bool hasLine = i < lines.size() && !lines.at(i).isEmpty();
        out.append((hasLine ? lines.at(i) : split.base) + ext);
    }
    return out;
}

QStringList fromTable(const RuleConfig &rule, const QStringList &names)
{
    // The first usable row of every first column, keyed by its NFC form so
    // the lookup is canonical equivalence; a row list of thousands against
    // thousands of names stays linear.
    QHash<QString, QString> newNames;
    newNames.reserve(rule.fromDataCsvDataContents.size());
    for (const CSVRow &row : rule.fromDataCsvDataContents) {
        // Rows with fewer than two columns cannot give a new name and are skipped.
        if (row.columns.size() < 2)
            continue;
        const QString key = text::nfc(row.columns.at(0));
        if (!newNames.contains(key))
            newNames.insert(key, row.columns.at(1));
    }
    QStringList out;
    out.reserve(names.size());
    for (const QString &name : names) {
        const auto it = newNames.constFind(text::nfc(name));
        // An unmatched name is returned whole, extension included, and with its original,
        // unnormalised form.
        out.append(it != newNames.constEnd() ? *it : name);
    }
    return out;
}

} // namespace

QStringList applyFromData(const RuleConfig &rule, const QStringList &names)
{
    switch (rule.fromDataRenameKind) {
    case RuleConfig::FromDataRenameKind::text:
        return fromText(rule, names);
    case RuleConfig::FromDataRenameKind::csv:
        return fromTable(rule, names);
    }
    // Reached only for a kind value outside the enumeration, which leaves the names unchanged.
    return names;
}

QList<CSVRow> csvRowsFromTable(const CSVTable &table, bool skipHeaderRow)
{
    QList<CSVRow> out;
    QSet<QString> seen;
    // With skipHeaderRow, row 0 is skipped; an empty table gives no rows either way.
    for (qsizetype i = skipHeaderRow ? 1 : 0; i < table.size(); ++i) {
        const QStringList &fields = table.at(i);
        if (fields.size() < 2)
            continue;
        const QString key = text::nfc(fields.at(0));
        CSVRow row;
        row.columns = QStringList { fields.at(0), fields.at(1) };
        // The first row with a given NFC key is not marked. Each later row with the same key is
        // marked but still kept, and fromTable later uses only the first.
        row.isDuplicatedFirstColumn = seen.contains(key);
        seen.insert(key);
        out.append(row);
    }
    return out;
}
