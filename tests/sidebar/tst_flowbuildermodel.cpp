/*
 * Tests FlowBuilderViewModel's list edits and its undo steps. A small script (Script) drives adds,
 * moves, deletes, settings edits, undo and redo on a model wired to a QUndoStack. Each data row
 * then compares the resulting order, the counts of undoable and redoable steps, and the top undo
 * text. Other tests check several more behaviours: an added rule is a fresh default of its kind, a
 * drop either moves a rule or adds one, nothing registers before an undo manager is set, signals
 * fire only on real changes, and steps survive their model. withoutIds lets two rules' JSON be
 * compared apart from their identifiers.
 */
#include "rules/ruleconfig.h"
#include "sidebar/flowbuilderviewmodel.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUndoStack>

namespace {

// Maps a script letter to a rule kind; every letter other than s, d and p, including 'a', gives
// addString.
RuleKind kindOf(QChar c)
{
    switch (c.unicode()) {
    case 's':
        return RuleKind::sequences;
    case 'd':
        return RuleKind::deleteString;
    case 'p':
        return RuleKind::parentFolderName;
    default:
        return RuleKind::addString;
    }
}

// Runs a script of edits on a model and describes the outcome. Rules are
// named A, B, C, ... in the order they are added; an edit of a rule's
// settings (as a card makes it, no undo step) numbers its title.
//   +k@i  add a rule of kind k (s, d, p, a) at index i
//   ^X vX move X up / down; -X delete X; -? delete a rule not in the list
//   ~X    edit X's settings; u undo; r redo
// The list is described as "A,B2,C": a letter per rule, followed by the
// number of its latest edit when it carries one.
struct Script {
    // Declared before the model, so it is built first and destroyed after the model that is given
    // its address.
    QUndoStack stack;
    FlowBuilderViewModel model;
    // Ids in the order the script added them; the rule at index i has the letter 'A' + i. An id
    // missing here has index -1, and describe would show it as '@'.
    QList<QUuid> names;
    // Counts settings edits across the whole script, so the first ~ sets a title of "1", the
    // second "2", and so on.
    int edits = 0;

    // From here on, every step the model makes is pushed onto this stack.
    Script() { model.setUndoManager(&stack); }

    RuleConfig current(QChar name) const
    {
        // Letter to id: 'C' is names[2]. Returns a copy of the rule as the model holds it now,
        // settings included.
        return *model.ruleWithId(names.at(name.unicode() - 'A'));
    }

    void run(const QString &script)
    {
        // Steps are separated by spaces, with empty parts skipped; an unknown operator matches no
        // branch and is ignored.
        for (const QString &step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QChar op = step.at(0);
            if (op == QLatin1Char('+')) {
                const RuleConfig added
                    = model.addRule(kindOf(step.at(1)), step.mid(3).toLongLong());
                // The letter is fixed when the rule is added, so a redo that brings back the same
                // id keeps the same letter.
                names << added.id;
            } else if (op == QLatin1Char('^')) {
                model.moveRuleUp(current(step.at(1)));
            } else if (op == QLatin1Char('v')) {
                model.moveRuleDown(current(step.at(1)));
            } else if (op == QLatin1Char('-')) {
                // "-?" passes a freshly made rule whose new id is not in the list, so the model
                // has nothing to remove.
                model.deleteRule(step.at(1) == QLatin1Char('?') ? RuleConfig(RuleKind::sequences)
                                                                : current(step.at(1)));
            } else if (op == QLatin1Char('~')) {
                // An edit replaces the whole list through the setter, as a card does, rather than
                // through add, move or delete.
                QList<RuleConfig> rules = model.flowRuleConfigsForEdit();
                for (RuleConfig &rule : rules) {
                    if (rule.id == names.at(step.at(1).unicode() - 'A'))
                        rule.usersTitle = QString::number(++edits);
                }
                model.setFlowRuleConfigsForEdit(rules);
            } else if (op == QLatin1Char('u')) {
                stack.undo();
            } else if (op == QLatin1Char('r')) {
                stack.redo();
            }
        }
    }

    QString describe() const
    {
        QStringList parts;
        for (const RuleConfig &rule : model.flowRuleConfigsForEdit())
            parts << QChar(char16_t(u'A' + names.indexOf(rule.id))) + rule.usersTitle;
        return parts.join(QLatin1Char(','));
    }
};

// Recursive: arrays are rebuilt element by element, objects lose their "id" key at every depth,
// and any other value is returned as is.
QJsonValue withoutIds(const QJsonValue &value)
{
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &element : value.toArray())
            out.append(withoutIds(element));
        return out;
    }
    if (!value.isObject())
        return value;
    QJsonObject out;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() != QStringLiteral("id"))
            out.insert(it.key(), withoutIds(it.value()));
    }
    return out;
}

} // namespace

class TestFlowBuilderModel : public QObject {
    Q_OBJECT
private slots:
    void operationsAndUndo_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("undoSteps"); // steps that Undo can take back
        QTest::addColumn<int>("redoSteps");
        QTest::addColumn<QString>("undoText");

        // The expected undo texts come from the model itself, so the rows hold no literal action
        // names.
        const QString add = FlowBuilderViewModel::addActionName();
        const QString del = FlowBuilderViewModel::deleteActionName();
        const QString move = FlowBuilderViewModel::moveActionName();
        auto row = [](const char *name, const char *script, const char *list, int undo, int redo,
                       const QString &text) {
            QTest::newRow(name) << QString::fromUtf8(script) << QString::fromUtf8(list) << undo
                                << redo << text;
        };
        row("add/empty at 0", "+s@0", "A", 1, 0, add);
        // Any negative index appends, even into an empty list.
        row("add/empty at -1", "+s@-1", "A", 1, 0, add);
        row("add/at 0 goes first", "+s@0 +d@0", "B,A", 2, 0, add);
        row("add/at the length appends", "+s@0 +d@1", "A,B", 2, 0, add);
        row("add/negative appends", "+s@0 +d@0 +p@-1", "B,A,C", 3, 0, add);
        row("add/beyond the length appends", "+s@0 +d@7", "A,B", 2, 0, add);
        row("add/in the middle", "+s@-1 +d@-1 +p@1", "A,C,B", 3, 0, add);
        row("add/undo empties", "+s@0 u", "", 0, 1, QString());
        row("add/redo brings the same rule", "+s@0 u r", "A", 1, 0, add);

        row("move/down the first", "+s@-1 +d@-1 +p@-1 vA", "B,A,C", 4, 0, move);
        // With the move undone, the topmost remaining step is the third add, so Undo offers the
        // add's text.
        row("move/undo", "+s@-1 +d@-1 +p@-1 vA u", "A,B,C", 3, 1, add);
        row("move/up the middle", "+s@-1 +d@-1 +p@-1 ^B", "B,A,C", 4, 0, move);
        // A move that would not change the order pushes nothing: the stack still holds only the
        // two adds.
        row("move/up the first: no step", "+s@-1 +d@-1 ^A", "A,B", 2, 0, add);
        row("move/down the last: no step", "+s@-1 +d@-1 vB", "A,B", 2, 0, add);
        row("move/down the only rule: no step", "+s@-1 vA", "A", 1, 0, add);
        // A,B,C becomes A,C,B and then C,A,B; undo returns to A,C,B, leaving four steps to undo
        // and one to redo.
        row("move/last to first and back", "+s@-1 +d@-1 +p@-1 ^C ^C u", "A,C,B", 4, 1, move);

        row("delete/one of two", "+s@-1 +d@-1 -A", "B", 3, 0, del);
        row("delete/undo", "+s@-1 +d@-1 -A u", "A,B", 2, 1, add);
        // Deleting the only rule is still a step, so two steps remain undoable: the add and the
        // delete.
        row("delete/the last remaining", "+s@-1 -A", "", 2, 0, del);
        row("delete/not in the list: no step", "+s@-1 -?", "A", 1, 0, add);

        // A step restores the whole list it was made with, settings included.
        row("snapshot/later edit lost on undo", "+s@-1 +d@-1 ~A u", "A", 1, 1, add);
        // After the undo, ~A gives A1; the redo restores the list B's add produced, so the edit is
        // lost and the result is "A,B".
        row("snapshot/edit after undo, then redo", "+s@-1 +d@-1 u ~A r", "A,B", 2, 0, add);
        // Undoing again gives A1, the list as it stood just before the redo, edit included.
        row("snapshot/edit after undo, redo, undo", "+s@-1 +d@-1 u ~A r u", "A1", 1, 1, add);
        row("snapshot/undo redo alternate", "+s@-1 +d@-1 vA u r u r u", "A,B", 2, 1, add);
        // The new add discards B's redo step; it still gets letter C, because names keeps B's id.
        row("snapshot/a new step drops the redo", "+s@-1 +d@-1 u +p@-1", "A,C", 2, 0, add);
        // Two edits leave A titled "2" and add nothing beyond the single add step.
        row("snapshot/edits are no steps", "+s@-1 ~A ~A", "A2", 1, 0, add);
    }

    void operationsAndUndo()
    {
        QFETCH(QString, script);
        QFETCH(QString, list);
        QFETCH(int, undoSteps);
        QFETCH(int, redoSteps);
        QFETCH(QString, undoText);

        Script s;
        s.run(script);
        QCOMPARE(s.describe(), list);
        // index() counts the steps Undo can take back; count() minus index() counts those Redo can
        // replay.
        QCOMPARE(s.stack.index(), undoSteps);
        QCOMPARE(s.stack.count() - s.stack.index(), redoSteps);
        QCOMPARE(s.stack.undoText(), undoText);
    }

    void addedRuleIsFreshDefault_data()
    {
        QTest::addColumn<RuleKind>("kind");
        // One row per kind, named after its raw value.
        for (RuleKind kind : rulekind::allCases())
            QTest::newRow(qPrintable(rulekind::rawValue(kind))) << kind;
    }

    void addedRuleIsFreshDefault()
    {
        QFETCH(RuleKind, kind);
        FlowBuilderViewModel model;
        const RuleConfig added = model.addRule(kind, 0);
        const RuleConfig expected(kind);
        // The added rule has a new id of its own rather than that of a separately made default.
        QVERIFY(expected.id != added.id);
        // Equal but for the identifiers (the rule's and its switches').
        QCOMPARE(withoutIds(added.toJson()), withoutIds(expected.toJson()));
        QCOMPARE(added.schemaVersion, 2);
        QVERIFY(added.isEnabled);
        QVERIFY(added.usersTitle.isEmpty());
    }

    void dropsMoveOrAdd_data()
    {
        QTest::addColumn<int>("dragged"); // index in [A, B, C]; -1 a rule from elsewhere
        QTest::addColumn<int>("insertion");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("step");

        // Insertion indices count the gaps in the list before the move. Dropping index 0 at 0 or 1
        // leaves A where it is, so no step is pushed.
        QTest::newRow("first after the second") << 0 << 2 << "B,A,C" << true;
        QTest::newRow("first to its own place") << 0 << 0 << "A,B,C" << false;
        QTest::newRow("first just below itself") << 0 << 1 << "A,B,C" << false;
        QTest::newRow("last to the top") << 2 << 0 << "C,A,B" << true;
        QTest::newRow("last to the end") << 2 << 3 << "A,B,C" << false;
        QTest::newRow("first to the end") << 0 << 3 << "B,C,A" << true;
        // Out-of-range insertions are clamped: -4 acts as the top and 9 as the end.
        QTest::newRow("below zero is the top") << 2 << -4 << "C,A,B" << true;
        QTest::newRow("beyond the end is the end") << 0 << 9 << "B,C,A" << true;
        QTest::newRow("other rule between second and third") << -1 << 2 << "A,B,D,C" << true;
        QTest::newRow("other rule beyond the end") << -1 << 9 << "A,B,C,D" << true;
    }

    void dropsMoveOrAdd()
    {
        QFETCH(int, dragged);
        QFETCH(int, insertion);
        QFETCH(QString, list);
        QFETCH(bool, step);

        Script s;
        // The three adds leave the stack at index 3, so a drop that is a step brings it to 4.
        s.run(QStringLiteral("+s@-1 +d@-1 +p@-1"));
        const QList<RuleConfig> before = s.model.flowRuleConfigsForEdit();
        RuleConfig dropped;
        if (dragged >= 0) {
            dropped = before.at(dragged);
        } else {
            // A palette rule that carries settings of its own: only its kind counts.
            dropped = RuleConfig(RuleKind::addString);
            // Settings carried by a dropped palette rule must not reach the flow.
            dropped.addStringAddingText = QStringLiteral("carried");
            dropped.usersTitle = QStringLiteral("carried");
        }
        s.model.dropRule(dropped, insertion);
        if (dragged < 0) {
            for (const RuleConfig &rule : s.model.flowRuleConfigsForEdit()) {
                // The added rule is the one id the script does not know; appending it to names
                // makes describe show it as D.
                if (!s.names.contains(rule.id)) {
                    QCOMPARE(rule.kind, RuleKind::addString);
                    QVERIFY(rule.id != dropped.id);
                    QVERIFY(rule.addStringAddingText.isEmpty());
                    s.names << rule.id;
                }
            }
        }
        QCOMPARE(s.describe(), list);
        QCOMPARE(s.stack.index(), step ? 4 : 3);
        if (step) {
            QCOMPARE(s.stack.undoText(),
                dragged >= 0 ? FlowBuilderViewModel::moveActionName()
                             : FlowBuilderViewModel::addActionName());
            s.stack.undo();
            // Undoing the drop restores exactly the list from before it, ids and settings
            // included.
            QCOMPARE(s.model.flowRuleConfigsForEdit(), before);
        }
    }

    // Before an undo manager is set, the add and move still change the list but register nothing.
    // The delete made after setUndoManager is the stack's only step.
    void withoutUndoManagerNothingIsRegistered()
    {
        FlowBuilderViewModel model;
        QUndoStack stack;
        model.addRule(RuleKind::sequences, -1);
        model.addRule(RuleKind::addString, -1);
        model.moveRuleDown(model.flowRuleConfigsForEdit().first());
        QCOMPARE(model.flowRuleConfigsForEdit().first().kind, RuleKind::addString);
        model.setUndoManager(&stack);
        model.deleteRule(model.flowRuleConfigsForEdit().first());
        QCOMPARE(stack.count(), 1);
    }

    void notifiesOnRealChangesOnly()
    {
        FlowBuilderViewModel model;
        QSignalSpy changed(&model, &FlowBuilderViewModel::flowRuleConfigsForEditChanged);
        model.addRule(RuleKind::sequences, 0);
        QCOMPARE(changed.size(), 1);
        // Setting an equal list and moving the first rule up change nothing, so neither emits the
        // signal.
        model.setFlowRuleConfigsForEdit(model.flowRuleConfigsForEdit());
        model.moveRuleUp(model.flowRuleConfigsForEdit().first());
        QCOMPARE(changed.size(), 1);

        QSignalSpy managerChanged(&model, &FlowBuilderViewModel::undoManagerChanged);
        QUndoStack stack;
        model.setUndoManager(&stack);
        // Setting the same stack a second time emits nothing more.
        model.setUndoManager(&stack);
        QCOMPARE(managerChanged.size(), 1);
    }

    void stepsOutliveNoModel()
    {
        // A step whose model is gone does nothing (the builder and its stack
        // are normally deleted together).
        QUndoStack stack;
        {
            FlowBuilderViewModel model;
            model.setUndoManager(&stack);
            model.addRule(RuleKind::sequences, 0);
        }
        // The model is gone by now, yet undo and redo still move the stack's index: from 1 to 0,
        // then back to 1.
        stack.undo();
        stack.redo();
        QCOMPARE(stack.index(), 1);
    }
};

BRISALO_WIDGET_TEST_MAIN(TestFlowBuilderModel)
#include "tst_flowbuildermodel.moc"
