/*
 * Implements the three bindings. Each get() looks the rule up afresh in its owner. Each update()
 * applies the change to a copy, compares the copy with the current rule, and writes back only a
 * real change, so an edit that changes nothing never reaches the owner.
 */
#include "editors/rulebinding.h"

#include "engine/sidebarmanager.h"

#include <utility>

PresetRuleBinding::PresetRuleBinding(SidebarManager *store, const QUuid &presetId)
    : m_store(store)
    , m_presetId(presetId)
{
}

std::optional<RuleConfig> PresetRuleBinding::get() const
{
    // The first preset with a matching id decides. If that preset has no rules, the result is
    // nothing, even when a later preset has the same id.
    for (const SidebarSection &section : m_store->sidebarSection()) {
        for (const FlowPreset &preset : section.presets) {
            if (preset.id == m_presetId)
                return preset.ruleConfigs.isEmpty() ? std::nullopt
                                                    : std::optional(preset.ruleConfigs.first());
        }
    }
    return std::nullopt;
}

void PresetRuleBinding::update(const Change &change)
{
    QList<SidebarSection> sections = m_store->sidebarSection();
    for (SidebarSection &section : sections) {
        for (FlowPreset &preset : section.presets) {
            if (preset.id != m_presetId)
                continue;
            if (preset.ruleConfigs.isEmpty())
                return;
            RuleConfig rule = preset.ruleConfigs.first();
            change(rule);
            // An unchanged rule stops here, so the store's sections are not reassigned and the
            // save and name generation that assignment starts do not run.
            if (rule == preset.ruleConfigs.first())
                return;
            preset.ruleConfigs.first() = std::move(rule);
            // The whole section list is assigned back, with only this preset's first rule
            // replaced.
            m_store->setSidebarSection(sections);
            return;
        }
    }
}

RuleListBinding::RuleListBinding(const QUuid &ruleId, Read read, Write write)
    : m_ruleId(ruleId)
    , m_read(std::move(read))
    , m_write(std::move(write))
{
}

std::optional<RuleConfig> RuleListBinding::get() const
{
    for (const RuleConfig &rule : m_read()) {
        if (rule.id == m_ruleId)
            return rule;
    }
    return std::nullopt;
}

void RuleListBinding::update(const Change &change)
{
    // The list is read once. The first rule with the id is changed, and the full list, including
    // every untouched rule, goes to m_write.
    QList<RuleConfig> rules = m_read();
    for (RuleConfig &rule : rules) {
        if (rule.id != m_ruleId)
            continue;
        RuleConfig changed = rule;
        change(changed);
        if (changed == rule)
            return;
        rule = std::move(changed);
        m_write(rules);
        return;
    }
}

ValueRuleBinding::ValueRuleBinding(RuleConfig rule, std::function<void(const RuleConfig &)> written)
    : m_rule(std::move(rule))
    , m_written(std::move(written))
{
}

void ValueRuleBinding::update(const Change &change)
{
    RuleConfig changed = m_rule;
    change(changed);
    if (changed == m_rule)
        return;
    m_rule = std::move(changed);
    if (m_written)
        m_written(m_rule);
}
