/*
 * Tests the rule palette RuleListView: how many columns a width gives, one card per rule kind in
 * kind order, the grid re-flowing on resize, long titles shortened with the full title moved to
 * the tooltip, the accessibility actions that show a card's description or hand its kind to the
 * constructor's callback, and the pressed state with its hand cursors. Each test builds its own
 * palette. Hover is simulated by sending enter and leave events straight to a card rather than by
 * moving a real pointer, so the card's hover state changes without the mouse.
 */
#include "kit/popover.h"
#include "kit/settingicon.h"
#include "sidebar/rulelistview.h"
#include "testsupport.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QToolButton>

#include <cmath>

namespace {

// Sends a synthetic enter or leave event straight to the widget, so its hover state changes
// without a real pointer; the enter event's local point (5,5) is mapped to global coordinates for
// its third argument.
void hover(QWidget *widget, bool on)
{
    if (on) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(widget, &leave);
    }
}

// Keeps the actions' order, so a whole action list can be checked against its expected labels in
// one QCOMPARE.
QStringList actionTexts(const QList<QAction *> &actions)
{
    QStringList texts;
    for (const QAction *action : actions)
        texts << action->text();
    return texts;
}

} // namespace

class TestRuleListView : public QObject {
    Q_OBJECT
private slots:
    // The rows fit one column per full 140 of width with a minimum of one: 419.99 / 140 ≈ 2.99
    // gives 2, 420 gives exactly 3, 1400 gives 10, and 0, negative widths and NaN all give 1.
    void columnsByWidth_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("0") << 0.0 << 1;
        QTest::newRow("negative") << -50.0 << 1;
        QTest::newRow("not a number") << qreal(std::nan("")) << 1;
        QTest::newRow("139.99") << 139.99 << 1;
        QTest::newRow("279.99") << 279.99 << 1;
        QTest::newRow("280") << 280.0 << 2;
        QTest::newRow("419.99") << 419.99 << 2;
        QTest::newRow("420") << 420.0 << 3;
        QTest::newRow("700") << 700.0 << 5;
        QTest::newRow("1400") << 1400.0 << 10;
    }

    void columnsByWidth()
    {
        QFETCH(qreal, width);
        QFETCH(int, columns);
        QCOMPARE(RuleListView::columnCount(width), columns);
    }

    // The palette gets an empty callback. It must hold ten cards, one per kind in
    // rulekind::allCases() order, each with no user title or description and with its kind's title
    // as its accessible name.
    void tenCardsInKindOrder()
    {
        RuleListView palette({});
        QCOMPARE(palette.cards().size(), 10);
        QCOMPARE(palette.ruleConfigs().size(), 10);
        const QList<RuleKind> kinds = rulekind::allCases();
        for (int i = 0; i < 10; ++i) {
            const RuleConfig &rule = palette.cards().at(i)->ruleConfig();
            QCOMPARE(rule.kind, kinds.at(i));
            QVERIFY(rule.usersTitle.isEmpty() && rule.usersDecription.isEmpty());
            QCOMPARE(palette.cards().at(i)->accessibleName(), rulekind::title(rule.kind));
        }
        QCOMPARE(palette.cards().first()->ruleConfig().kind, RuleKind::sequences);
        QCOMPARE(palette.cards().last()->ruleConfig().kind, RuleKind::parentFolderName);
        // A new palette makes new rules.
        RuleListView other({});
        QVERIFY(other.ruleConfigs().first().id != palette.ruleConfigs().first().id);
    }

    // At 700 wide there are five columns, so the sixth card wraps to a second row under the first.
    // The later resizes test the 420 boundary between two and three columns, then a width far
    // below one column.
    void gridFollowsTheWidth()
    {
        RuleListView palette({});
        palette.resize(700, 260);
        palette.show();
        QCOMPARE(palette.columns(), 5);
        QWidget *first = palette.cards().at(0);
        QWidget *sixth = palette.cards().at(5);
        // QTRY_VERIFY retries while events are processed, because the cards may not be placed yet
        // right after show().
        QTRY_VERIFY(sixth->geometry().top() > first->geometry().bottom());
        QCOMPARE(sixth->geometry().left(), first->geometry().left());
        palette.resize(419, 260);
        QCOMPARE(palette.columns(), 2);
        palette.resize(420, 260);
        QCOMPARE(palette.columns(), 3);
        palette.resize(100, 260);
        QCOMPARE(palette.columns(), 1);
    }

    // A card's title that is wider than its column ends in "…" (the whole
    // title is the card's tooltip); one that fits is shown whole, without a
    // tooltip. Either way it ends inside the card.
    void titlesShortenToTheirColumn_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("someShortened");
        QTest::newRow("narrow column") << 110 << true;
        QTest::newRow("roomy column") << 279 << false;
    }
    // Both widths stay under 280, so there is one column in each case, and only the card width
    // changes. The narrow column must shorten at least one title and the roomy one none.
    void titlesShortenToTheirColumn()
    {
        QFETCH(int, width);
        QFETCH(bool, someShortened);
        RuleListView palette({});
        palette.resize(width, 600);
        palette.show();
        QVERIFY(QTest::qWaitForWindowExposed(&palette));
        QCOMPARE(palette.columns(), 1);
        int shortened = 0;
        for (RuleRow *card : palette.cards()) {
            // The label is found by its object name; if "ruleRowLabel" changes, findChild returns
            // null and the test crashes here.
            QLabel *title
                = card->findChild<SettingIcon *>(QStringLiteral("ruleRowLabel"))->titleLabel();
            const QString full = rulekind::title(card->ruleConfig().kind);
            const QString shown = title->text();
            const QFontMetrics metrics(title->font());
            // Drawn whole inside its label, and the label inside the card.
            QVERIFY2(metrics.horizontalAdvance(shown) <= title->width(), qPrintable(shown));
            QVERIFY(title->mapTo(card, QPoint(title->width(), 0)).x() <= card->width());
            if (shown == full) {
                QVERIFY(card->toolTip().isEmpty());
                continue;
            }
            ++shortened;
            QVERIFY2(shown.endsWith(u'…'), qPrintable(shown));
            // chopped(1) drops the trailing ellipsis, so what is shown must be a prefix of the
            // full title.
            QVERIFY(full.startsWith(shown.chopped(1)));
            QCOMPARE(card->toolTip(), full);
            QCOMPARE(card->accessibleName(), full);
        }
        QCOMPARE(shortened > 0, someShortened);
    }

    // The callback records each kind it is handed. The second card is expected to be
    // convertCharType, which rests on the kind order checked above.
    void accessibilityActions()
    {
        QList<RuleKind> added;
        RuleListView palette([&](RuleKind kind) { added << kind; });
        palette.resize(600, 260);
        palette.show();
        RuleRow *card = palette.cards().at(1);
        QCOMPARE(actionTexts(card->accessibilityActions()),
            (QStringList {
                QStringLiteral("リネームルールの説明を表示"), QStringLiteral("フローに追加") }));
        QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(card);
        QVERIFY(a11y && a11y->actionInterface());
        QCOMPARE(a11y->text(QAccessible::Name), rulekind::title(RuleKind::convertCharType));

        // A click adds nothing; the action appends the card's kind.
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 10));
        QVERIFY(added.isEmpty());
        // doAction is given the action's text, which must match the label listed above exactly.
        a11y->actionInterface()->doAction(QStringLiteral("フローに追加"));
        QCOMPARE(added, QList<RuleKind> { RuleKind::convertCharType });

        // The description opens without the pointer over the card; the info
        // button itself shows nothing then.
        QVERIFY(!card->isHover());
        // Without hover the info button carries no icon, yet the accessibility action still opens
        // the popover with the description label.
        QVERIFY(card->infoButton()->icon().isNull());
        a11y->actionInterface()->doAction(QStringLiteral("リネームルールの説明を表示"));
        QVERIFY(card->isInformationPresented());
        QVERIFY(card->popover() && card->popover()->isVisible());
        QVERIFY(card->popover()->findChild<QLabel *>(QStringLiteral("ruleDescriptionText")));
        card->popover()->close();
        // Closing the popover clears the presented state only once events run, hence the retry.
        QTRY_VERIFY(!card->isInformationPresented());

        hover(card, true);
        QVERIFY(!card->infoButton()->icon().isNull());
        card->infoButton()->click();
        QVERIFY(card->isInformationPresented());
        hover(card, false);
        QVERIFY(card->infoButton()->icon().isNull());
        // Clears the presented state that the info button click set, before the palette is
        // destroyed.
        card->setInformationPresented(false);
    }

    // A card only counts as pressing after a left press on the card itself; the header serves as
    // the target for presses and releases outside every card.
    void pressTracking()
    {
        RuleListView palette({});
        palette.resize(600, 260);
        palette.show();
        QVERIFY(QTest::qWaitForWindowExposed(&palette));
        RuleRow *a = palette.cards().at(0);
        RuleRow *b = palette.cards().at(1);
        QWidget *elsewhere = palette.header();

        // A press outside, then the pointer onto the card: not pressing.
        QTest::mousePress(elsewhere, Qt::LeftButton, {}, QPoint(5, 5));
        hover(a, true);
        QVERIFY(!a->isPressing());
        QCOMPARE(a->cursor().shape(), Qt::OpenHandCursor);
        // Finishes the outside press so it can't affect the next step.
        QTest::mouseRelease(elsewhere, Qt::LeftButton, {}, QPoint(5, 5));

        // A press while hovered presses that card only; a release anywhere
        // clears it.
        QTest::mousePress(a, Qt::LeftButton, {}, QPoint(20, 10));
        QVERIFY(a->isPressing());
        QVERIFY(!b->isPressing());
        QCOMPARE(a->cursor().shape(), Qt::ClosedHandCursor);
        hover(a, false);
        QTest::mouseRelease(elsewhere, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!a->isPressing());
        QCOMPARE(a->cursor().shape(), Qt::OpenHandCursor);

        // The right button changes nothing.
        hover(b, true);
        QTest::mousePress(b, Qt::RightButton, {}, QPoint(20, 10));
        QVERIFY(!b->isPressing());
        QTest::mouseRelease(b, Qt::RightButton, {}, QPoint(20, 10));
    }
};

BRISALO_WIDGET_TEST_MAIN(TestRuleListView)
#include "tst_rulelistview.moc"
