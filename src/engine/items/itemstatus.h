#pragma once
// The result of an item's validity test: the problem mark of its row and
// whether it blocks a run. Computed on demand, never stored.

#include "rules/enumtext.h"

#include <QString>

#include <array>
#include <optional>

// Declared in this order; the test order is in ItemModel::status.
enum class ItemStatus {
    volumeRoot,
    notExists,
    duplicateAfterChange,
    hasIncludedItems,
    noChange,
    startsWithDot,
    containsColon,
    containsTab,
    emptyName,
    ok,
};

inline constexpr std::array<ItemStatus, 10> allItemStatuses = {
    ItemStatus::volumeRoot,
    ItemStatus::notExists,
    ItemStatus::duplicateAfterChange,
    ItemStatus::hasIncludedItems,
    ItemStatus::noChange,
    ItemStatus::startsWithDot,
    ItemStatus::containsColon,
    ItemStatus::containsTab,
    ItemStatus::emptyName,
    ItemStatus::ok,
};

template <> struct EnumTextTable<ItemStatus> {
    static constexpr std::array<const char16_t *, 10> names {
        u"volumeRoot",
        u"notExists",
        u"duplicateAfterChange",
        u"hasIncludedItems",
        u"noChange",
        u"startsWithDot",
        u"containsColon",
        u"containsTab",
        u"emptyName",
        u"ok",
    };
};

QString itemStatusToString(ItemStatus status);
std::optional<ItemStatus> itemStatusFromString(const QString &text);

// The symbol name of the status icon (empty for ok); the kit's symbol table
// maps it to a theme icon.
QString itemStatusIcon(ItemStatus status);
// The message shown for the status (empty for ok), translated.
QString itemStatusMessage(ItemStatus status);
