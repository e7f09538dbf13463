/*
 * Keeps the binding and delegates to it. refreshFromBinding leaves the controls untouched when the
 * bound rule is gone.
 */
#include "editors/ruleeditview.h"

#include <utility>

RuleEditView::RuleEditView(RuleBindingPtr binding, QWidget *parent)
    : QWidget(parent)
    , m_binding(std::move(binding))
{
}

void RuleEditView::refreshFromBinding()
{
    if (const std::optional<RuleConfig> rule = m_binding->get())
        refresh(*rule);
}

void RuleEditView::update(const RuleBinding::Change &change)
{
    m_binding->update(change);
}
