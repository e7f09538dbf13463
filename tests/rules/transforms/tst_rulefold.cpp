/*
 * Tests rulefold, which applies a list of rules in order, each one to the names the previous rule
 * produced, with one TransformItemFacts per name. foldRules returns an optional list that is empty
 * when the cancel callback says stop. applyRule applies a single rule. items builds facts for
 * given folders, and addText builds an add-string rule used as a marker around the rule under
 * test.
 */
#include "rules/transforms/rulefold.h"
#include "testsupport.h"

#include <QCoreApplication>

namespace {

// Both dates are the Unix epoch in UTC and there is no shooting date; only the folder varies.
QList<TransformItemFacts> items(const QStringList &folders)
{
    QList<TransformItemFacts> out;
    for (const QString &f : folders)
        out.append(TransformItemFacts { f, QDateTime::fromSecsSinceEpoch(0, Qt::UTC),
            QDateTime::fromSecsSinceEpoch(0, Qt::UTC), std::nullopt });
    return out;
}

// Places the text at the trailing edge of the base name, before the extension, as "01a_x.txt"
// shows.
RuleConfig addText(const QString &text)
{
    RuleConfig rule(RuleKind::addString);
    rule.addStringAddingText = text;
    rule.addStringInsertPosition = HorizontalEdge::trailing;
    return rule;
}

} // namespace

class TestRuleFold : public QObject {
    Q_OBJECT
private slots:
    void rulesApplyInOrder()
    {
        // A padding of 2 gives two-digit numbers put before the base, and the second rule then
        // appends to the already numbered names.
        RuleConfig sequence(RuleKind::sequences);
        sequence.sequencesPaddingNumber = 2;
        RuleConfig disabled = addText("_x");
        disabled.isEnabled = false; // applied all the same
        const auto names = rulefold::foldRules(
            { sequence, disabled }, { "a.txt", "b.txt" }, items({ "/f", "/f" }));
        // The optional holds a list whenever the fold was not cancelled.
        QVERIFY(names);
        QCOMPARE(*names, (QStringList { "01a_x.txt", "02b_x.txt" }));
    }

    void noRulesGiveThePreviousNames()
    {
        // An empty rule list returns the input names unchanged.
        QCOMPARE(*rulefold::foldRules({}, { "a", "b" }, items({ "/", "/" })),
            (QStringList { "a", "b" }));
    }

    void flowRuleEmptiesTheList()
    {
        // A renameFlow rule anywhere in the list makes the fold return an empty list, whatever the
        // other rules do.
        const auto names
            = rulefold::foldRules({ addText("1"), RuleConfig(RuleKind::renameFlow), addText("2") },
                { "a", "b" }, items({ "/", "/" }));
        QCOMPARE(*names, QStringList {});
    }

    void negativeDeletionChangesNothing_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("count");
        // A negative start, or a negative count, makes the deletion leave the name untouched while
        // the rules around it still apply.
        QTest::newRow("start") << qint64(-1) << qint64(1);
        QTest::newRow("count") << qint64(1) << qint64(-3);
    }
    void negativeDeletionChangesNothing()
    {
        QFETCH(qint64, start);
        QFETCH(qint64, count);
        RuleConfig del(RuleKind::deleteString);
        del.deleteStringStartIndex = start;
        del.deleteStringCharacterNumber = count;
        const auto names = rulefold::foldRules(
            { addText("1"), del, addText("2") }, { "a", "b" }, items({ "/", "/" }));
        QCOMPARE(*names, (QStringList { "a12", "b12" }));
    }

    void everyKindKeepsOneNamePerName()
    {
        const QStringList names { "a.txt", "写真.jpg", ".bashrc" };
        // renameFlow is skipped because it empties the list; each other kind, in its default
        // configuration, must return exactly one name per input.
        for (RuleKind kind : rulekind::allCases()) {
            if (kind == RuleKind::renameFlow)
                continue;
            const QStringList out
                = rulefold::applyRule(RuleConfig(kind), names, items({ "/a", "/b", "/c" }));
            QCOMPARE(out.size(), names.size());
        }
    }

    void fromDataIsFolded()
    {
        RuleConfig data(RuleKind::fromData);
        // The rename kind is left at its default, and the text lines still replace the bases, with
        // "!" then appended before the extension.
        data.fromDataTextDataContents = QStringLiteral("x\ny");
        const auto names = rulefold::foldRules(
            { data, addText("!") }, { "a.txt", "b.txt" }, items({ "/", "/" }));
        QCOMPARE(*names, (QStringList { "x!.txt", "y!.txt" }));
    }

    void cancellation()
    {
        int asked = 0;
        const auto cancelled = rulefold::foldRules(
            { addText("1"), addText("2") }, { "a" }, items({ "/" }), [&] { return ++asked > 1; });
        QVERIFY(!cancelled);
        QCOMPARE(asked, 2);
        QVERIFY(
            rulefold::foldRules({ addText("1") }, { "a" }, items({ "/" }), [] { return false; }));
    }
};

BRISALO_TEST_MAIN(TestRuleFold)
#include "tst_rulefold.moc"
