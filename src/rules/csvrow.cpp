/*
 * Converts a CSV row to and from JSON and gives it equality and hashing. Columns compare with
 * text::canonicalEquals and hash with text::canonicalHash rather than by exact text, while the id
 * and the duplicate flag compare exactly.
 */
#include "rules/csvrow.h"

#include "rules/settings/lenientjson.h"
#include "rules/text.h"

#include <QJsonArray>

QJsonObject CSVRow::toJson() const
{
    return QJsonObject {
        { QStringLiteral("id"), lenientjson::uuidText(id) },
        { QStringLiteral("columns"), QJsonArray::fromStringList(columns) },
        { QStringLiteral("isDuplicatedFirstColumn"), isDuplicatedFirstColumn },
    };
}

// Requires an object whose "columns" is an array of strings only; any other element rejects the
// whole row. A missing or unreadable id leaves the default-constructed one, and a missing flag
// reads as false.
std::optional<CSVRow> CSVRow::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue columns = object.value(QStringLiteral("columns"));
    if (!columns.isArray())
        return std::nullopt;
    CSVRow row;
    for (const QJsonValue &column : columns.toArray()) {
        if (!column.isString())
            return std::nullopt;
        row.columns.append(column.toString());
    }
    if (const auto id = lenientjson::readUuid(object.value(QStringLiteral("id"))))
        row.id = *id;
    row.isDuplicatedFirstColumn
        = lenientjson::readBool(object.value(QStringLiteral("isDuplicatedFirstColumn")))
              .value_or(false);
    return row;
}

bool operator==(const CSVRow &a, const CSVRow &b)
{
    if (a.id != b.id || a.columns.size() != b.columns.size())
        return false;
    for (qsizetype i = 0; i < a.columns.size(); ++i) {
        if (!text::canonicalEquals(a.columns[i], b.columns[i]))
            return false;
    }
    return a.isDuplicatedFirstColumn == b.isDuplicatedFirstColumn;
}

size_t qHash(const CSVRow &row, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, row.id);
    // Mixing in the column count before the columns keeps rows with different column splits apart.
    seed = combine(seed, row.columns.size());
    for (const QString &column : row.columns)
        seed = text::canonicalHash(column, seed);
    return combine(seed, row.isDuplicatedFirstColumn);
}
