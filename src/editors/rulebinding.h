#pragma once
// The reference an editor holds to the one rule it edits. The editor owns no
// rule: it reads the current rule with get() and changes it with update(),
// which writes straight into the rule's owner (the selected preset in the
// sidebar store, or a flow's rule list). The owner's change signal then
// reaches the editor as refresh(rule) (see RuleEditView), which sets the
// controls and never writes back.
//
// Bindings are found by identity (a preset id, a rule id), not by position,
// so a binding made before a reorder still reaches its rule afterwards; when
// the rule is gone, get() gives nothing and update() does nothing.

#include "rules/ruleconfig.h"

#include <QList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class SidebarManager;

class RuleBinding {
public:
    using Change = std::function<void(RuleConfig &)>;

    virtual ~RuleBinding() = default;
    // The rule as its owner holds it now.
    virtual std::optional<RuleConfig> get() const = 0;
    // Applies `change` to the current rule and writes the result to the owner
    // (nothing is written when the rule is gone or nothing changed).
    virtual void update(const Change &change) = 0;
};

using RuleBindingPtr = std::shared_ptr<RuleBinding>;

// The first rule of a preset of the sidebar store (a built-in single-rule
// preset), found by the preset's id. Every write is one assignment of the
// store's sections, which saves them and restarts name generation.
class PresetRuleBinding final : public RuleBinding {
public:
    PresetRuleBinding(SidebarManager *store, const QUuid &presetId);
    std::optional<RuleConfig> get() const override;
    void update(const Change &change) override;

    QUuid presetId() const { return m_presetId; }

private:
    SidebarManager *m_store;
    QUuid m_presetId;
};

// A rule inside a list of rules that someone else owns (a flow being built),
// found by the rule's id. `read` gives the current list; `write` takes the
// whole changed list.
class RuleListBinding final : public RuleBinding {
public:
    using Read = std::function<QList<RuleConfig>()>;
    using Write = std::function<void(const QList<RuleConfig> &)>;

    RuleListBinding(const QUuid &ruleId, Read read, Write write);
    std::optional<RuleConfig> get() const override;
    void update(const Change &change) override;

    QUuid ruleId() const { return m_ruleId; }

private:
    QUuid m_ruleId;
    Read m_read;
    Write m_write;
};

// A rule held in a plain value, for an editor shown on its own (tests, a
// preview). `written` is called after each change.
class ValueRuleBinding final : public RuleBinding {
public:
    explicit ValueRuleBinding(
        RuleConfig rule, std::function<void(const RuleConfig &)> written = {});
    std::optional<RuleConfig> get() const override { return m_rule; }
    void update(const Change &change) override;

private:
    RuleConfig m_rule;
    std::function<void(const RuleConfig &)> m_written;
};
