/*
 * Gives each column type of the item table its defaults from one table, and reads and writes a
 * column as a JSON object. row() finds a type's entry in kColumnTypes, and defaultIsVisible,
 * defaultWidth, defaultSetting and sortKeyNumber all read through it. fromJson starts from
 * defaultSetting, so a field that is missing or has the wrong kind keeps the type's default. The
 * stored column list is read and written through one SettingValue under the list-columns key.
 */
#include "engine/items/columnsetting.h"

#include "rules/settings/settingvalue.h"

#include <QJsonObject>

#include <array>

namespace {

// visible and width are a column type's defaults; sortKey is the number sortKeyNumber returns,
// kSortKeyNone for a column whose header does not sort.
struct ColumnTypeRow {
    ColumnSetting::ColumnType type;
    bool visible;
    double width;
    int sortKey;
};

// One row per column type, in case order (the raw texts are the
// enumeration's text table).
constexpr std::array<ColumnTypeRow, 8> kColumnTypes { {
    { ColumnSetting::ColumnType::thumbnail, false, 96, ColumnSetting::kSortKeyNone },
    { ColumnSetting::ColumnType::previousName, true, 200, 1 },
    { ColumnSetting::ColumnType::newName, true, 200, ColumnSetting::kSortKeyNone },
    { ColumnSetting::ColumnType::createdAt, false, 160, 2 },
    { ColumnSetting::ColumnType::modifiedAt, false, 160, 3 },
    { ColumnSetting::ColumnType::addedAt, false, 60, 0 },
    { ColumnSetting::ColumnType::shootingAt, false, 160, 4 },
    { ColumnSetting::ColumnType::itemPath, false, 200, 5 },
} };

// A linear search over the eight rows. A type that has no row falls back to the previousName row,
// so a default is always found. Example: row(addedAt) gives the sixth row, with width 60 and sort
// key 0.
const ColumnTypeRow &row(ColumnSetting::ColumnType type)
{
    for (const ColumnTypeRow &r : kColumnTypes) {
        if (r.type == type)
            return r;
    }
    return kColumnTypes[1];
}

} // namespace

const QList<ColumnSetting::ColumnType> &ColumnSetting::allColumnTypes()
{
    // Built once, on the first call. The returned reference stays valid for the rest of the
    // program.
    static const QList<ColumnType> all = enumtext::allCases<ColumnType>();
    return all;
}

QString ColumnSetting::rawValue(ColumnType type)
{
    return enumtext::rawValue(type);
}

std::optional<ColumnSetting::ColumnType> ColumnSetting::columnTypeFromRawValue(const QString &raw)
{
    return enumtext::fromRawValue<ColumnType>(raw);
}

bool ColumnSetting::defaultIsVisible(ColumnType type)
{
    return row(type).visible;
}

double ColumnSetting::defaultWidth(ColumnType type)
{
    return row(type).width;
}

ColumnSetting ColumnSetting::defaultSetting(ColumnType type)
{
    return ColumnSetting { type, defaultIsVisible(type), defaultWidth(type) };
}

int ColumnSetting::sortKeyNumber(ColumnType type)
{
    return row(type).sortKey;
}

QJsonValue ColumnSetting::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("columnType"), rawValue(columnType));
    object.insert(QStringLiteral("isVisible"), isVisible);
    object.insert(QStringLiteral("width"), width);
    return object;
}

std::optional<ColumnSetting> ColumnSetting::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const QJsonValue typeValue = object.value(QStringLiteral("columnType"));
    // Without a string columnType the whole object is rejected; no type is guessed.
    if (!typeValue.isString())
        return std::nullopt;
    const std::optional<ColumnType> type = columnTypeFromRawValue(typeValue.toString());
    if (!type)
        return std::nullopt;

    // Example: {"columnType":"createdAt","width":"wide"} gives visible false and width 160,
    // because the string width fails isDouble.
    ColumnSetting setting = defaultSetting(*type);
    const QJsonValue visible = object.value(QStringLiteral("isVisible"));
    if (visible.isBool())
        setting.isVisible = visible.toBool();
    const QJsonValue width = object.value(QStringLiteral("width"));
    if (width.isDouble())
        setting.width = width.toDouble();
    return setting;
}

namespace columnsettings {

namespace {
// Read as a whole or not at all; the list's owner supplies the default.
const SettingValue<QList<ColumnSetting>> listColumnsSetting { kListColumnsKey, {} };
} // namespace

std::optional<QList<ColumnSetting>> loadListColumns()
{
    return listColumnsSetting.stored();
}

void saveListColumns(const QList<ColumnSetting> &columns)
{
    listColumnsSetting.setValue(columns);
}

} // namespace columnsettings
