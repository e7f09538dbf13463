#pragma once
// The item table's column rules: titles, width limits for dragging, the
// completion of a stored column list and the reading of stored widths.

#include "engine/items/columnsetting.h"

#include <QList>
#include <QString>

namespace ItemColumns {

using ColumnType = ColumnSetting::ColumnType;

// Shown verbatim: model values, never looked up.
QString title(ColumnType type);

// A divider drag keeps a column within these; loading does not.
double minimumWidth(ColumnType type);
double maximumWidth(ColumnType type);
double clampedWidth(ColumnType type, double width);

// The previous and new name columns cannot be hidden.
bool isAlwaysVisible(ColumnType type);

// One column per type in case order, only the two name columns visible.
QList<ColumnSetting> defaultColumns();

// The first-appearance repair: an empty list becomes the defaults; a list
// missing types gets them appended (hidden unless a name column) with their
// default widths; hidden name columns are shown again. A type listed twice
// (hand-edited settings) keeps its first entry: one column, one header section.
QList<ColumnSetting> repaired(const QList<ColumnSetting> &columns);

// The width a column is laid out with: a stored width that is not finite,
// not positive or absurdly large (hand-edited settings) falls back to the
// type's default; anything else, even outside the drag limits, is used as
// stored.
double displayWidth(const ColumnSetting &column);
constexpr double kAbsurdWidth = 100000;

// The width of the problem-mark column, which is not one of the stored columns.
constexpr int kMarkColumnWidth = 24;

} // namespace ItemColumns
