#pragma once
// The working copy of a flow being built: its ordered rules and the four
// structural edits (add, move up, move down, delete), each of them one undo
// step. The builder copies every change of the list into the flow preset;
// the list is never read back from the preset.
//
// An undo step holds a whole list, not a difference: undoing puts back the
// list as it was when the step was made (later edits of a rule's settings
// included) and keeps the list it replaced for the redo, and the other way
// round, so Undo and Redo swap the two lists for as long as the step lives.
// Settings changed inside a card are written with setFlowRuleConfigsForEdit
// and are no steps of their own.

#include "rules/ruleconfig.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUndoStack>
#include <QUuid>

#include <optional>

class FlowBuilderViewModel : public QObject {
    Q_OBJECT

public:
    explicit FlowBuilderViewModel(QList<RuleConfig> rules = {}, QObject *parent = nullptr);

    // Where the steps go; none registers no step (the edits still apply).
    QUndoStack *undoManager() const { return m_undoManager; }
    void setUndoManager(QUndoStack *stack);

    const QList<RuleConfig> &flowRuleConfigsForEdit() const { return m_rules; }
    // Notifies only when the list differs.
    void setFlowRuleConfigsForEdit(const QList<RuleConfig> &rules);

    // The rule with `id` as the list holds it now.
    std::optional<RuleConfig> ruleWithId(const QUuid &id) const;
    qsizetype indexOfId(const QUuid &id) const;

    // The rule is found by equality over all its fields (its current value).
    // Nothing happens, and no step is made, when it is not in the list or
    // has no place to move to.
    void moveRuleUp(const RuleConfig &rule);
    void moveRuleDown(const RuleConfig &rule);
    void deleteRule(const RuleConfig &rule);
    // A fresh rule of `kind` (new id, default settings) at `index`; a
    // negative index or one past the end appends. Returns the new rule.
    RuleConfig addRule(RuleKind kind, qsizetype index);

    // A rule dropped on the card list at `insertionIndex` (0 before the
    // first card, the count after the last): a rule of this flow (same id)
    // moves there, counted before it is taken out, and a drop where it
    // already stands changes nothing; any other rule adds a fresh rule of
    // its kind, whatever settings it carried.
    void dropRule(const RuleConfig &dropped, qsizetype insertionIndex);

    // Makes one step that puts `previous` back; called before the change.
    void registerUndo(const QList<RuleConfig> &previous, const QString &actionName);

    static QString addActionName();
    static QString deleteActionName();
    static QString moveActionName();

signals:
    void flowRuleConfigsForEditChanged();
    void undoManagerChanged();

private:
    qsizetype indexOf(const RuleConfig &rule) const;

    QPointer<QUndoStack> m_undoManager;
    QList<RuleConfig> m_rules;
};
