#pragma once
// One column of the item table: which column, whether it is shown, how wide.
// The item list keeps its columns as an ordered list, stored as JSON under
// "listColumns" in the standard settings.

#include "rules/enumtext.h"
#include "rules/settings/jsoncoding.h"

#include <QHashFunctions>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

struct ColumnSetting {
    // Declaration order is the order of all cases. Stored by raw value (the
    // case name).
    enum class ColumnType {
        thumbnail,
        previousName,
        newName,
        createdAt,
        modifiedAt,
        addedAt,
        shootingAt,
        itemPath
    };

    ColumnType columnType = ColumnType::previousName;
    bool isVisible = true;
    double width = 200;

    friend bool operator==(const ColumnSetting &, const ColumnSetting &) = default;

    static const QList<ColumnType> &allColumnTypes();
    static QString rawValue(ColumnType type);
    // Exactly one of the eight raw values, else no type.
    static std::optional<ColumnType> columnTypeFromRawValue(const QString &raw);

    // What a column gets when nothing else is known: only the two name
    // columns are visible.
    static bool defaultIsVisible(ColumnType type);
    static double defaultWidth(ColumnType type);
    static ColumnSetting defaultSetting(ColumnType type);

    // The item list's sort key a click on the column's header sorts by, as
    // its number (addedNum 0, previousName 1, creationDate 2, modifiedDate 3,
    // shootingDate 4, path 5, none 6). thumbnail and newName do not sort.
    static int sortKeyNumber(ColumnType type);
    static constexpr int kSortKeyNone = 6;

    // {"columnType": raw, "isVisible": bool, "width": number}. Reading needs a
    // valid "columnType"; a missing or unreadable "isVisible" or "width" takes
    // the column type's default.
    QJsonValue toJson() const;
    static std::optional<ColumnSetting> fromJson(const QJsonValue &json);
};

template <> struct EnumTextTable<ColumnSetting::ColumnType> {
    static constexpr std::array<const char16_t *, 8> names {
        u"thumbnail",
        u"previousName",
        u"newName",
        u"createdAt",
        u"modifiedAt",
        u"addedAt",
        u"shootingAt",
        u"itemPath",
    };
};

inline size_t qHash(ColumnSetting::ColumnType type, size_t seed = 0)
{
    return ::qHash(ColumnSetting::rawValue(type), seed);
}

// A column type alone (the CSV export's list of columns) is its raw value.
template <> struct JsonCoding<ColumnSetting::ColumnType> {
    static QJsonValue toJson(ColumnSetting::ColumnType type)
    {
        return ColumnSetting::rawValue(type);
    }
    static std::optional<ColumnSetting::ColumnType> fromJson(const QJsonValue &json)
    {
        return json.isString() ? ColumnSetting::columnTypeFromRawValue(json.toString())
                               : std::nullopt;
    }
};

// The stored column list of the item table.
namespace columnsettings {
inline constexpr const char *kListColumnsKey = "listColumns";
// No value when nothing is stored or the stored list cannot be read as a whole.
std::optional<QList<ColumnSetting>> loadListColumns();
void saveListColumns(const QList<ColumnSetting> &columns);
} // namespace columnsettings
