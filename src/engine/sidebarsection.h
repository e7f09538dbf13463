#pragma once
// One section of the sidebar: the presets of one rule kind, in display order.
// A plain value record, stored as keyed JSON inside the sidebar list.

#include "rules/flowpreset.h"
#include "rules/rulekind.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <optional>

struct SidebarSection {
    RuleKind kind = RuleKind::sequences;
    QList<FlowPreset> presets;

    // Writes "kind" (its case name) and "presets"; Undefined when a preset
    // cannot be encoded.
    QJsonValue toJson() const;

    // Fails only when the value is not an object or "kind" does not name a
    // kind. Presets that cannot be read as a list give an empty list;
    // `complete` (when given) is set to false whenever something stored was
    // not taken over in full, so the caller can keep the original bytes.
    static std::optional<SidebarSection> fromJson(
        const QJsonValue &value, bool *complete = nullptr);

    friend bool operator==(const SidebarSection &a, const SidebarSection &b)
    {
        return a.kind == b.kind && a.presets == b.presets;
    }
    friend bool operator!=(const SidebarSection &a, const SidebarSection &b) { return !(a == b); }
};
