#pragma once
// One entry of the sidebar: a named, ordered list of rules. A single-rule
// preset wraps one rule; a flow (isFlow) is assembled in the flow builder.
//
// Reading is lenient and fails only for a value that is not an object. One
// unreadable rule makes the whole rule list unreadable, and the preset then
// has no rules. So that the store can keep what it could not read, such a
// preset carries its stored object in rawJsonIfIncomplete (set only then, see
// isIncomplete()); the store backs that up before it writes over the stored
// sidebar. The member takes no part in equality or in the written JSON.

#include "rules/ruleconfig.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

struct FlowPreset {
    QUuid id = QUuid::createUuid();
    qint64 schemaVersion = 2;
    QString title = defaultTitle();
    QString description;
    QString systemImageName = QStringLiteral("flowchart");
    bool isFavorite = false;
    bool isFlow = false;
    QList<RuleConfig> ruleConfigs;

    // The stored object, when a present value of a key could not be read
    // (above all a rule list with a rule that failed). Empty otherwise.
    std::optional<QJsonObject> rawJsonIfIncomplete;
    bool isIncomplete() const { return rawJsonIfIncomplete.has_value(); }

    // Stored as written; the sidebar shows it translated.
    static QString defaultTitle()
    {
        return QString::fromUtf8(QT_TRANSLATE_NOOP("UiText", "名称未設定リネームフロー"));
    }

    FlowPreset() = default;
    // Wraps one rule: its id, its user title, its image or the kind's symbol.
    explicit FlowPreset(const RuleConfig &rule);

    QJsonObject toJson() const;
    static std::optional<FlowPreset> fromJson(const QJsonValue &value, QString *error = nullptr);

    // The display form of the title. The title is a localization key: a
    // built-in one shows its translation, any other one as written. A shown
    // text "A<->B" (A and B not empty, the split at the last "<->" that has
    // text after it) is split into A, the arrows symbol, B, the two parts
    // taken as they are; any other title is shown as its translated key. The
    // split is made after translating, so the parts of a built-in title
    // ("大文字 <-> 小文字") speak the user's language too.
    struct TitleKey {
        QString key; // the whole title, when not split
        bool isSplit = false;
        QString before; // verbatim
        QString systemImage; // "arrow.left.arrow.right" when split
        QString after; // verbatim
    };
    TitleKey titleKey() const;

    // Fields in order; texts by canonical equivalence; rules by rule equality.
    friend bool operator==(const FlowPreset &a, const FlowPreset &b);
    friend bool operator!=(const FlowPreset &a, const FlowPreset &b) { return !(a == b); }
};
