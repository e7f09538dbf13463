/*
 * Answers the item table's per-type column questions from one constant table, and mends stored
 * column lists and widths before they are laid out. Every lookup goes through rowOf(), which
 * indexes that table by the enum value.
 */
#include "mainwindow/itemtable/itemcolumns.h"

#include <algorithm>
#include <cmath>

namespace ItemColumns {

namespace {

struct Row {
    ColumnType type;
    const char *title;
    double minimum;
    double maximum;
};

// rowOf() indexes by ColumnType's value, so each entry must sit at its type's position; minimum
// and maximum are the drag limits.
constexpr Row rows[] = {
    { ColumnType::thumbnail, "サムネイル", 80, 128 },
    { ColumnType::previousName, "変更前", 200, 1000 },
    { ColumnType::newName, "変更後", 200, 1000 },
    { ColumnType::createdAt, "作成日", 90, 160 },
    { ColumnType::modifiedAt, "変更日", 90, 160 },
    { ColumnType::addedAt, "追加順", 40, 120 },
    { ColumnType::shootingAt, "撮影日（読み込める場合）", 90, 200 },
    { ColumnType::itemPath, "パス", 100, 1600 },
};

const Row &rowOf(ColumnType type)
{
    return rows[int(type)];
}

} // namespace

QString title(ColumnType type)
{
    return QString::fromUtf8(rowOf(type).title);
}

double minimumWidth(ColumnType type)
{
    return rowOf(type).minimum;
}

double maximumWidth(ColumnType type)
{
    return rowOf(type).maximum;
}

double clampedWidth(ColumnType type, double width)
{
    // A NaN or infinite width falls back to the default; anything else is pinned to the limits,
    // e.g. a previous-name width of 50 becomes 200 and 1500 becomes 1000.
    if (!std::isfinite(width))
        return ColumnSetting::defaultWidth(type);
    return std::min(maximumWidth(type), std::max(minimumWidth(type), width));
}

bool isAlwaysVisible(ColumnType type)
{
    return type == ColumnType::previousName || type == ColumnType::newName;
}

QList<ColumnSetting> defaultColumns()
{
    QList<ColumnSetting> out;
    for (ColumnType type : ColumnSetting::allColumnTypes())
        out.append(ColumnSetting::defaultSetting(type));
    return out;
}

QList<ColumnSetting> repaired(const QList<ColumnSetting> &columns)
{
    if (columns.isEmpty())
        return defaultColumns();
    QList<ColumnSetting> out;
    // The first pass drops later duplicates: [newName, previousName, newName] keeps the first two.
    for (const ColumnSetting &column : columns) {
        const bool seen = std::any_of(out.cbegin(), out.cend(),
            [&column](const ColumnSetting &c) { return c.columnType == column.columnType; });
        if (!seen)
            out.append(column);
    }
    // The second pass appends each missing type, in allColumnTypes() order, with its default
    // setting.
    for (ColumnType type : ColumnSetting::allColumnTypes()) {
        const bool present = std::any_of(out.cbegin(), out.cend(),
            [type](const ColumnSetting &c) { return c.columnType == type; });
        if (!present)
            out.append(ColumnSetting::defaultSetting(type));
    }
    // Runs last, so the name columns are shown whether they were stored hidden or just appended.
    for (ColumnSetting &column : out) {
        if (isAlwaysVisible(column.columnType))
            column.isVisible = true;
    }
    return out;
}

double displayWidth(const ColumnSetting &column)
{
    const double w = column.width;
    // E.g. 0, NaN or 200000 give the default, while 1500 for a name column stays 1500 although a
    // drag stops at 1000.
    if (!std::isfinite(w) || w <= 0 || w > kAbsurdWidth)
        return ColumnSetting::defaultWidth(column.columnType);
    return w;
}

} // namespace ItemColumns
