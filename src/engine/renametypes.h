#pragma once
// The states and triggers of renaming, apart from the manager that holds
// them, so the list and the windows can name them without pulling in the
// whole rename machinery.

#include "rules/enumtext.h"

#include <QObject>

#include <array>

namespace RenameTypes {
Q_NAMESPACE

// Raw values are stored and compared; keep them.
enum class RenamePhase {
    confirm = 1,
    preRename = 2,
    mainRename = 3,
    finished = 4,
    errored = 5,
    finalizing = 6,
};
Q_ENUM_NS(RenamePhase)

// The raw value is the progress text shown over the list, used verbatim.
enum class ReadyPhase {
    generatingNewNames,
    checkingDuplicateAfterChanges,
    checkingIncludedItems,
    none,
};
Q_ENUM_NS(ReadyPhase)

// Why the checks are brought up to date.
enum class ValidationTrigger {
    itemsChanged,
    rulesChanged,
    appBecameActive,
    renameCompleted,
};
Q_ENUM_NS(ValidationTrigger)

} // namespace RenameTypes

template <> struct EnumTextTable<RenameTypes::ReadyPhase> {
    static constexpr std::array<const char16_t *, 4> names {
        u"リネーム後の名前を準備中…",
        u"リネーム後のアイテムの重複を確認中…",
        u"リネーム対象に内包されているアイテムを確認中…",
        u"",
    };
};
