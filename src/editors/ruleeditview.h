#pragma once
// Base of every rule editor, compact (flow cards) and sectioned (built-in
// presets). An editor holds nothing but its binding: controls report the
// user's changes through update(), and whoever owns the rule calls
// refresh(rule) after every change of it, which sets the controls (under
// signal blockers) and never writes back. So an editor stays in place while
// the user types: focus, cursor and the text's undo steps survive.

#include "editors/rulebinding.h"

#include <QWidget>

class RuleEditView : public QWidget {
    Q_OBJECT

public:
    explicit RuleEditView(RuleBindingPtr binding, QWidget *parent = nullptr);

    const RuleBindingPtr &binding() const { return m_binding; }
    // Shows `rule`; writes nothing.
    virtual void refresh(const RuleConfig &rule) = 0;
    // Shows the bound rule as it is now (when there is one).
    void refreshFromBinding();

protected:
    // Writes one change of the rule through the binding.
    void update(const RuleBinding::Change &change);

private:
    RuleBindingPtr m_binding;
};
