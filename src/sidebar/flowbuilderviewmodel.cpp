/*
 * Keeps the flow's working rule list and makes each structural edit an undo step by pushing a
 * snapshot of the list before changing it. FlowSnapshotCommand holds the list from the other side
 * of its edit and swaps it with the model's list on each undo and on each later redo. The swap
 * goes through setFlowRuleConfigsForEdit, so the change signal fires. The edits themselves change
 * m_rules directly and emit the signal afterwards.
 */
#include "sidebar/flowbuilderviewmodel.h"

#include "rules/listmove.h"
#include "rules/uitext.h"

#include <QUndoCommand>

#include <algorithm>
#include <utility>

namespace {

// Swaps the model's list with the one it holds, on undo and on redo alike.
// The first redo() is QUndoStack::push's own call, made before the edit the
// step belongs to: it changes nothing.
class FlowSnapshotCommand : public QUndoCommand {
public:
    FlowSnapshotCommand(FlowBuilderViewModel *model, QList<RuleConfig> other, const QString &text)
        : QUndoCommand(text)
        , m_model(model)
        , m_other(std::move(other))
    {
    }

    void undo() override { swap(); }
    void redo() override
    {
        if (m_pushed)
            swap();
        m_pushed = true;
    }

private:
    void swap()
    {
        // Once the model is gone, the step does nothing.
        if (!m_model)
            return;
        QList<RuleConfig> current = m_model->flowRuleConfigsForEdit();
        m_model->setFlowRuleConfigsForEdit(m_other);
        m_other = std::move(current);
    }

    QPointer<FlowBuilderViewModel> m_model;
    QList<RuleConfig> m_other;
    bool m_pushed = false;
};

} // namespace

FlowBuilderViewModel::FlowBuilderViewModel(QList<RuleConfig> rules, QObject *parent)
    : QObject(parent)
    , m_rules(std::move(rules))
{
}

void FlowBuilderViewModel::setUndoManager(QUndoStack *stack)
{
    if (m_undoManager == stack)
        return;
    m_undoManager = stack;
    emit undoManagerChanged();
}

void FlowBuilderViewModel::setFlowRuleConfigsForEdit(const QList<RuleConfig> &rules)
{
    // Equal lists neither assign nor signal, so a write or swap that changes nothing causes no
    // card rebuild.
    if (m_rules == rules)
        return;
    m_rules = rules;
    emit flowRuleConfigsForEditChanged();
}

std::optional<RuleConfig> FlowBuilderViewModel::ruleWithId(const QUuid &id) const
{
    const qsizetype i = indexOfId(id);
    return i < 0 ? std::nullopt : std::optional(m_rules.at(i));
}

qsizetype FlowBuilderViewModel::indexOfId(const QUuid &id) const
{
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        if (m_rules.at(i).id == id)
            return i;
    }
    return -1;
}

qsizetype FlowBuilderViewModel::indexOf(const RuleConfig &rule) const
{
    // Equality is over all fields, so a rule whose settings changed after the caller read it is
    // not found.
    return m_rules.indexOf(rule);
}

void FlowBuilderViewModel::moveRuleUp(const RuleConfig &rule)
{
    const qsizetype i = indexOf(rule);
    // i is -1 when the rule is missing and 0 for the first rule; neither can move up.
    if (i <= 0)
        return;
    registerUndo(m_rules, moveActionName());
    m_rules.swapItemsAt(i, i - 1);
    emit flowRuleConfigsForEditChanged();
}

void FlowBuilderViewModel::moveRuleDown(const RuleConfig &rule)
{
    const qsizetype i = indexOf(rule);
    // Example: with three rules, i of 2 gives 3, which is not below the size, so the last rule
    // stays.
    if (i < 0 || i + 1 >= m_rules.size())
        return;
    registerUndo(m_rules, moveActionName());
    m_rules.swapItemsAt(i, i + 1);
    emit flowRuleConfigsForEditChanged();
}

void FlowBuilderViewModel::deleteRule(const RuleConfig &rule)
{
    // A rule that is not there leaves no step: an Undo that changes nothing
    // would only puzzle.
    if (indexOf(rule) < 0)
        return;
    registerUndo(m_rules, deleteActionName());
    // removeAll drops every entry equal to rule.
    m_rules.removeAll(rule);
    emit flowRuleConfigsForEditChanged();
}

RuleConfig FlowBuilderViewModel::addRule(RuleKind kind, qsizetype index)
{
    RuleConfig fresh(kind);
    registerUndo(m_rules, addActionName());
    // Example: with 3 rules, index 3 inserts at the end, and index 4 or -1 appends, so both land
    // in the same place.
    if (index < 0 || index > m_rules.size())
        m_rules.append(fresh);
    else
        m_rules.insert(index, fresh);
    emit flowRuleConfigsForEditChanged();
    return fresh;
}

void FlowBuilderViewModel::dropRule(const RuleConfig &dropped, qsizetype insertionIndex)
{
    const qsizetype from = indexOfId(dropped.id);
    if (from < 0) {
        // A rule from elsewhere is added at the clamped index. Only its kind is used.
        addRule(dropped.kind, std::clamp<qsizetype>(insertionIndex, 0, m_rules.size()));
        return;
    }
    const qsizetype target = std::clamp<qsizetype>(insertionIndex, 0, m_rules.size());
    // Example: with the rule at 2, a target of 2 or 3 is the gap on either side of it, so nothing
    // happens. A target of 0 moves it to the front.
    if (target == from || target == from + 1)
        return;
    registerUndo(m_rules, moveActionName());
    listmove::moveElement(m_rules, from, target);
    emit flowRuleConfigsForEditChanged();
}

void FlowBuilderViewModel::registerUndo(
    const QList<RuleConfig> &previous, const QString &actionName)
{
    // Without a stack the edit still happens but cannot be undone.
    if (!m_undoManager)
        return;
    m_undoManager->push(new FlowSnapshotCommand(this, previous, actionName));
}

QString FlowBuilderViewModel::addActionName()
{
    return UiText::tr("リネームルールの追加");
}

QString FlowBuilderViewModel::deleteActionName()
{
    return UiText::tr("リネームルールの削除");
}

QString FlowBuilderViewModel::moveActionName()
{
    return UiText::tr("リネームルールの並べ替え");
}
