#pragma once
// What the rule pane shows for the selected preset, decided apart from any
// widget: the pane replaces its content only when this outcome changes and
// otherwise refreshes what it shows in place.

#include "rules/flowpreset.h"

#include <QUuid>

#include <optional>

// The sectioned editor a template number selects.
enum class LegacyEditorKind {
    regexExpressions,
    sequences,
    replaceString,
    convertCharType,
    fromData,
    fileExtension,
    metaData,
    deleteString,
    addString,
    parentFolderName,
};

// The editor of a built-in template number; nothing for any other number.
std::optional<LegacyEditorKind> legacyEditorKind(qint64 templateNumber);

struct RuleSettingOutcome {
    enum class Kind {
        noSelection, // nothing selected, or the selected id matches no preset
        flowEditor, // a flow preset: the flow builder on its rules
        nothing, // a single-rule preset without rules: an empty pane
        notImplemented, // "未実装" alone
        editor, // rule header and the sectioned editor
        notImplementedUnderHeader, // rule header and "未実装"
    };

    Kind kind = Kind::noSelection;
    // The preset shown (every kind but noSelection): an editor belongs to the
    // preset it was made for.
    QUuid presetId;
    // The first rule's template number (editor, notImplementedUnderHeader).
    std::optional<qint64> templateNumber;
    std::optional<LegacyEditorKind> editor;

    bool hasHeader() const
    {
        return kind == Kind::editor || kind == Kind::notImplementedUnderHeader;
    }

    friend bool operator==(const RuleSettingOutcome &, const RuleSettingOutcome &) = default;
};

RuleSettingOutcome ruleSettingOutcome(const std::optional<FlowPreset> &selected);
