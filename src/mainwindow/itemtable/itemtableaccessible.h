#pragma once
// What a screen reader sees of the item table: the table as Qt presents it
// (rows, cells, headers, selection), plus one action of its own,
// "選択項目をクイックルック", which previews the selected items.
//
//     ItemTableAccessible::install();   // once; every ItemTableView gets it

#include <QString>

class ItemTableAccessible {
public:
    static void install();
    // The name of the table's action.
    static QString quickLookActionName();
};
