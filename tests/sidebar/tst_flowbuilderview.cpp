/*
 * Widget tests of FlowBuilderView, the pane that shows a flow preset's rules as cards beside a
 * rule palette. Each test gets fresh services from init(), with the store's flow preset emptied or
 * refilled by resetFlow. It drives a view through synthetic drag events, actions, accessibility
 * actions, the wheel, or the view model directly. It then checks the cards, the undo stack, the
 * preset in the sidebar store and the JSON saved under the sections key. Further tests cover the
 * balloon outline, card widths and scroll ranges, the window's undo group, and how pop-ups handle
 * the wheel.
 */
#include "editors/forms/brzstringtextfield.h"
#include "editors/kinds/parentfoldernameruleeditview.h"
#include "editors/rulesettingview.h"
#include "engine/itemlistmanager.h"
#include "engine/renamemanager.h"
#include "engine/sidebarmanager.h"
#include "enginesettle.h"
#include "kit/elidingpicker.h"
#include "kit/wheelguard.h"
#include "platform/settingsstore.h"
#include "rules/ruledragpayload.h"
#include "servicesfixture.h"
#include "sidebar/balloonshape.h"
#include "sidebar/flowbuilderview.h"
#include "sidebar/flowbuilderviewmodel.h"
#include "sidebar/flowrow.h"
#include "sidebar/rulelistview.h"
#include "sidebar/windowundogroup.h"
#include "testsupport.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTemporaryFile>
#include <QToolButton>
#include <QTranslator>
#include <QUndoGroup>
#include <QUndoStack>
#include <QWheelEvent>

#include <memory>
#include <unistd.h>

namespace {

// The models of the running test, made in init() and dropped in cleanup().
std::unique_ptr<testsupport::Services> s_models;

// Valid only between init() and cleanup(), since it dereferences s_models.
AppServices services()
{
    return s_models->services();
}

SidebarManager *sidebar()
{
    return &s_models->sidebar();
}

// The flow preset of the store, emptied (or given `rules`) for a test.
QUuid resetFlow(const QList<RuleConfig> &rules = {})
{
    // Replaces the rules of the first preset marked isFlow, in any section, writes all the
    // sections back, and returns that preset's id. If no preset is a flow, the result is a null
    // QUuid.
    SidebarManager *store = sidebar();
    QList<SidebarSection> sections = store->sidebarSection();
    for (SidebarSection &section : sections) {
        for (FlowPreset &preset : section.presets) {
            if (preset.isFlow) {
                preset.ruleConfigs = rules;
                store->setSidebarSection(sections);
                return preset.id;
            }
        }
    }
    return {};
}

// The rules the store holds in memory for a preset; an unknown id gives an empty list.
QList<RuleConfig> flowRules(const QUuid &presetId)
{
    for (const SidebarSection &section : sidebar()->sidebarSection()) {
        for (const FlowPreset &preset : section.presets) {
            if (preset.id == presetId)
                return preset.ruleConfigs;
        }
    }
    return {};
}

QList<QUuid> idsOf(const QList<RuleConfig> &rules)
{
    QList<QUuid> ids;
    for (const RuleConfig &rule : rules)
        ids << rule.id;
    return ids;
}

// The rules of a preset as stored under "sidebarSections".
QJsonArray storedRules(const QUuid &presetId)
{
    // Waits for any pending save, so the settings hold the latest state before they are read.
    sidebar()->waitForSaved();
    const QByteArray bytes = SettingsStore::appGroup()
                                 .value(QString::fromUtf8(SidebarManager::sectionsKey))
                                 .toByteArray();
    // Presets are matched by id as uppercase text without braces, the form this comparison expects
    // in the stored JSON.
    const QString id = presetId.toString(QUuid::WithoutBraces).toUpper();
    for (const QJsonValue &section : QJsonDocument::fromJson(bytes).array()) {
        for (const QJsonValue &preset :
            section.toObject().value(QStringLiteral("presets")).toArray()) {
            if (preset.toObject().value(QStringLiteral("id")).toString() == id)
                return preset.toObject().value(QStringLiteral("ruleConfigs")).toArray();
        }
    }
    return {};
}

QList<QUuid> storedIds(const QUuid &presetId)
{
    QList<QUuid> ids;
    for (const QJsonValue &rule : storedRules(presetId))
        ids << QUuid::fromString(rule.toObject().value(QStringLiteral("id")).toString());
    return ids;
}

QList<RuleKind> kindsOf(const QList<RuleConfig> &rules)
{
    QList<RuleKind> kinds;
    for (const RuleConfig &rule : rules)
        kinds << rule.kind;
    return kinds;
}

// Drags `data` over `target` to `pos` and drops it there.
void dropAt(QWidget *target, const QPoint &pos, QMimeData *data)
{
    // Enter, move and drop are sent in that order at the same point, each allowing both copy and
    // move, as a real drag would deliver them.
    QDragEnterEvent enter(
        pos, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(pos, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(pos, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// A point in the upper half of card `index` (so the insertion point is
// before it), or below the last card when index is the count.
QPoint pointBefore(FlowBuilderView &builder, qsizetype index)
{
    const QList<FlowRow *> cards = builder.cards();
    // Needs at least one card. A point 4 px below a card's top lies in its upper half, which gives
    // the insertion before it. For index equal to the count, the point is 2 px above the last
    // card's bottom, in its lower half, which gives the insertion after it.
    if (index < cards.size())
        return cards.at(index)->geometry().topLeft() + QPoint(40, 4);
    return cards.last()->geometry().bottomLeft() + QPoint(40, -2);
}

// What a test prints on the standard output while `fn` runs.
template <typename Fn> QByteArray capturedOutput(Fn fn)
{
    QTemporaryFile file;
    // If the temporary file cannot be opened, fn is not run and the result is empty.
    if (!file.open())
        return {};
    // Flushing before each switch of descriptor 1 makes text already buffered go to its own
    // destination. The saved copy then restores the real stdout.
    std::fflush(stdout);
    const int saved = ::dup(1);
    ::dup2(file.handle(), 1);
    fn();
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    file.seek(0);
    return file.readAll();
}

struct ShownBuilder {
    QUuid presetId;
    // Declared after presetId, so the id is set before the builder is constructed.
    FlowBuilderView builder;
    explicit ShownBuilder(const QUuid &id)
        : presetId(id)
        , builder(services(), id)
    {
        builder.resize(520, 1400);
        builder.show();
    }
    FlowBuilderViewModel *model() const { return builder.viewModel(); }
    QUndoStack *stack() const { return builder.undoStack(); }
    // Lays the cards out after a change.
    void settle()
    {
        QApplication::processEvents();
        // Forces the card column's layout to run now, so card geometry (used by pointBefore)
        // reflects the change.
        builder.cardColumn()->layout()->activate();
    }
};

// One notch of the wheel downwards over the middle of `target`.
void turnWheel(QWidget *target)
{
    const QPointF at = QRectF(target->rect()).center();
    // An angle delta of -120 on the y axis is one notch downwards; the pixel delta is empty.
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &wheel);
}

} // namespace

class TestFlowBuilderView : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Every test starts from new services and an empty flow preset.
        s_models = std::make_unique<testsupport::Services>();
        resetFlow();
    }
    // Releasing the services after each test keeps one test's store from reaching the next.
    void cleanup() { s_models.reset(); }

    void balloonOutline()
    {
        const BalloonShape shape;
        const QRectF frame(0, 0, 300, 100);
        // The body is 88 px of the 100 px frame; the remaining 12 px at the bottom hold the tail.
        QCOMPARE(shape.body(frame), QRectF(0, 0, 300, 88));
        const QPainterPath path = shape.path(frame);
        QCOMPARE(path.boundingRect(), frame);
        // Start on the bottom edge, right of the corner; then the tail.
        QCOMPARE(path.elementAt(0), QPainterPath::Element({ 10, 88, QPainterPath::MoveToElement }));
        // The tail's base runs from x 138 to 162, 24 px wide and centred on 150, with its tip at
        // (150, 100) on the frame's bottom edge. The straight bottom edge stops 10 px short of
        // each side, where the corners begin.
        QCOMPARE(QPointF(path.elementAt(1)), QPointF(138, 88));
        QCOMPARE(QPointF(path.elementAt(2)), QPointF(150, 100));
        QCOMPARE(QPointF(path.elementAt(3)), QPointF(162, 88));
        QCOMPARE(QPointF(path.elementAt(4)), QPointF(290, 88));
        // The tail narrows towards its tip; the corners are rounded.
        QVERIFY(path.contains(QPointF(150, 97)));
        QVERIFY(!path.contains(QPointF(140, 95)));
        QVERIFY(path.contains(QPointF(10, 10)));
        QVERIFY(!path.contains(QPointF(1.5, 1.5)));
        QVERIFY(!path.contains(QPointF(298.5, 86.5)));
        QVERIFY(path.contains(QPointF(5, 50)));

        // Built with false, the shape reaches the frame's full height, yet it has no tip narrowing
        // towards the centre at y 99.5.
        const BalloonShape plain { false };
        const QPainterPath last = plain.path(frame);
        QCOMPARE(last.boundingRect(), frame);
        QVERIFY(!last.contains(QPointF(150, 99.5)) || last.contains(QPointF(140, 99.5)));
        QVERIFY(last.contains(QPointF(140, 95)));
    }

    void cardsFollowMovesInPlace()
    {
        ShownBuilder s(resetFlow());
        FlowBuilderViewModel *model = s.model();
        model->addRule(RuleKind::sequences, -1);
        model->addRule(RuleKind::addString, -1);
        model->addRule(RuleKind::deleteString, -1);
        const QList<FlowRow *> before = s.builder.cards();
        QCOMPARE(before.size(), 3);

        // Checks each card's position: its id matches the model, its number is 1-based, and all
        // but the last card have a bubble. It has "上へ移動" unless it is first and "下へ移動" unless it
        // is last. Its title's accessible name is the kind's title followed by its position and
        // the total.
        auto check = [&](const QList<FlowRow *> &order) {
            QCOMPARE(s.builder.cards(), order);
            for (qsizetype i = 0; i < order.size(); ++i) {
                FlowRow *card = order.at(i);
                QCOMPARE(card->ruleId(), model->flowRuleConfigsForEdit().at(i).id);
                QCOMPARE(card->positionText(), QString::number(i + 1));
                QCOMPARE(card->hasBubble(), i + 1 < order.size());
                QStringList actions;
                for (QAction *action : card->moveActions())
                    actions << action->text();
                QStringList expected;
                if (i > 0)
                    expected << QStringLiteral("上へ移動");
                if (i + 1 < order.size())
                    expected << QStringLiteral("下へ移動");
                QCOMPARE(actions, expected);
                QCOMPARE(card->titleLabel()->accessibleName(),
                    rulekind::title(card->kind())
                        + QStringLiteral("、%1番目、全%2個中").arg(i + 1).arg(order.size()));
                // Assistive technologies get the same actions on the title.
                QAccessibleInterface *a11y
                    = QAccessible::queryAccessibleInterface(card->titleLabel());
                QVERIFY(a11y && a11y->actionInterface());
                for (const QString &name : expected)
                    QVERIFY(a11y->actionInterface()->actionNames().contains(name));
                QCOMPARE(a11y->text(QAccessible::Name), card->titleLabel()->accessibleName());
            }
        };
        check(before);
        // The last card's drawn rectangle ends above both the vertical padding and the extra
        // bottom padding of the last row.
        QCOMPARE(before.last()->cardRect().bottom(),
            before.last()->rect().bottom() + 1 - FlowRow::verticalPadding
                - FlowRow::lastBottomPadding);

        // Down from the header's menu: the cards are the same widgets, moved.
        before.first()->moveActions().last()->trigger();
        check({ before.at(1), before.at(0), before.at(2) });
        QCOMPARE(s.stack()->undoText(), FlowBuilderViewModel::moveActionName());

        // Up through the accessibility action of the last card.
        QAccessible::queryAccessibleInterface(before.at(2)->titleLabel())
            ->actionInterface()
            ->doAction(QStringLiteral("上へ移動"));
        check({ before.at(1), before.at(2), before.at(0) });

        // Two undos restore the original order with the same widget objects.
        s.stack()->undo();
        s.stack()->undo();
        check(before);

        // Delete through the card's button; the others stay in place.
        before.at(1)->deleteButton()->click();
        // Waits, because the card is not removed in the same call as the click.
        QTRY_COMPARE(s.builder.cards().size(), 2);
        check({ before.at(0), before.at(2) });
        QCOMPARE(s.stack()->undoText(), FlowBuilderViewModel::deleteActionName());
    }

    void oneRuleAndTheEmptyFlow()
    {
        ShownBuilder s(resetFlow());
        // The stacked widget shows the no-flow hint while the flow is empty and the card scroll
        // area otherwise.
        auto *list = s.builder.findChild<QStackedWidget *>(QStringLiteral("flowList"));
        QCOMPARE(list->currentWidget(), s.builder.noFlowView());

        // The first rule dropped on the hint: a fresh rule of its kind.
        RuleConfig carried(RuleKind::deleteString);
        // This setting differs from the kind's default; the checks below require the added rule to
        // have the default instead.
        carried.deleteStringCharacterNumber = 7;
        auto data = RuleDragPayload::mimeData(carried);
        dropAt(s.builder.noFlowView(), QPoint(20, 20), data.get());
        QCOMPARE(s.model()->flowRuleConfigsForEdit().size(), 1);
        const RuleConfig added = s.model()->flowRuleConfigsForEdit().first();
        QCOMPARE(added.kind, RuleKind::deleteString);
        QVERIFY(added.id != carried.id);
        QCOMPARE(added.deleteStringCharacterNumber,
            RuleConfig(RuleKind::deleteString).deleteStringCharacterNumber);
        QCOMPARE(list->currentWidget(), s.builder.cardScroll());
        // After the drop, the hint no longer shows itself as a drop target.
        QVERIFY(!s.builder.noFlowView()->isTarget());

        FlowRow *card = s.builder.cards().first();
        QCOMPARE(card->positionText(), QStringLiteral("1"));
        QVERIFY(!card->hasBubble());
        // A lone card has no bubble and no move actions, since it can move neither up nor down.
        QVERIFY(card->moveActions().isEmpty());

        card->deleteButton()->click();
        QCOMPARE(list->currentWidget(), s.builder.noFlowView());
        s.stack()->undo();
        QCOMPARE(list->currentWidget(), s.builder.cardScroll());
        // Undoing the delete brings back the identical rule, id included.
        QCOMPARE(s.model()->flowRuleConfigsForEdit(), QList<RuleConfig> { added });
    }

    void dropsByPosition_data()
    {
        QTest::addColumn<int>("dragged"); // card index; -1 a palette rule
        QTest::addColumn<int>("insertion");
        QTest::addColumn<QList<int>>("order"); // old indices; 3 for a new rule
        QTest::addColumn<bool>("step");

        // The drops mirror the model test's cases, but they go through real drag events at points
        // placed over the cards.
        QTest::newRow("first after the second") << 0 << 2 << QList<int> { 1, 0, 2 } << true;
        QTest::newRow("first onto itself") << 0 << 0 << QList<int> { 0, 1, 2 } << false;
        QTest::newRow("first just below itself") << 0 << 1 << QList<int> { 0, 1, 2 } << false;
        QTest::newRow("last to the top") << 2 << 0 << QList<int> { 2, 0, 1 } << true;
        QTest::newRow("middle to the end") << 1 << 3 << QList<int> { 0, 2, 1 } << true;
        QTest::newRow("palette between second and third")
            << -1 << 2 << QList<int> { 0, 1, 3, 2 } << true;
        QTest::newRow("palette at the end") << -1 << 3 << QList<int> { 0, 1, 2, 3 } << true;
    }

    void dropsByPosition()
    {
        QFETCH(int, dragged);
        QFETCH(int, insertion);
        QFETCH(QList<int>, order);
        QFETCH(bool, step);

        ShownBuilder s(resetFlow());
        s.model()->addRule(RuleKind::sequences, -1);
        s.model()->addRule(RuleKind::addString, -1);
        s.model()->addRule(RuleKind::parentFolderName, -1);
        s.settle();
        const QList<RuleConfig> before = s.model()->flowRuleConfigsForEdit();
        const int steps = s.stack()->index();

        RuleConfig payload;
        if (dragged >= 0) {
            payload = before.at(dragged);
        } else {
            // The palette's sixth card is taken, and given a setting the flow must not keep.
            payload = s.builder.rulePalette()->ruleConfigs().at(5); // deleteString
            payload.deleteStringCharacterNumber = 9;
        }
        auto data = RuleDragPayload::mimeData(payload);
        FlowCardColumn *column = s.builder.cardColumn();
        const QPoint pos = pointBefore(s.builder, insertion);
        // Confirms that the chosen point maps to the intended insertion index before dragging.
        QCOMPARE(column->insertionIndexAt(pos), qsizetype(insertion));

        // The line shows the insertion point while the rule hovers.
        QDragEnterEvent enter(pos, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        // An enter event alone shows the drop indicator at the hovered insertion point; dropAt
        // then sends its own enter, move and drop.
        QApplication::sendEvent(column, &enter);
        QVERIFY(enter.isAccepted());
        QVERIFY(column->dropIndicator()->isVisible());
        QCOMPARE(column->dropIndicator()->property("insertionIndex").toLongLong(), insertion);
        dropAt(column, pos, data.get());
        // The indicator is hidden again once the drop is done.
        QVERIFY(!column->dropIndicator()->isVisible());

        const QList<RuleConfig> after = s.model()->flowRuleConfigsForEdit();
        QCOMPARE(after.size(), order.size());
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (order.at(i) < 3) {
                // Rules that were already there compare whole, settings and id included; only the
                // new rule is checked field by field.
                QCOMPARE(after.at(i), before.at(order.at(i)));
            } else {
                QCOMPARE(after.at(i).kind, RuleKind::deleteString);
                QVERIFY(after.at(i).id != payload.id);
                QCOMPARE(after.at(i).deleteStringCharacterNumber,
                    RuleConfig(RuleKind::deleteString).deleteStringCharacterNumber);
            }
        }
        // Only drops that change the list push an undo step.
        QCOMPARE(s.stack()->index(), steps + (step ? 1 : 0));
        // The store's preset follows the model's new order.
        QCOMPARE(idsOf(flowRules(s.presetId)), idsOf(after));
    }

    // A rule added at the end of a flow longer than its pane (a palette card
    // dropped below the last card, or the palette's "フローに追加") comes
    // into view: the cards scroll to show the new one whole, or, when the
    // card is taller than the pane, from its top, where its number, title
    // and delete button are.
    void ruleAddedAtTheEndComesIntoView_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<RuleKind>("kind");
        QTest::addColumn<int>("paneHeight");
        QTest::addColumn<bool>("taller");
        QTest::newRow("palette card dropped below the last card")
            << true << RuleKind::deleteString << 420 << false;
        QTest::newRow("palette card's add action")
            << false << RuleKind::deleteString << 420 << false;
        QTest::newRow("card taller than the pane dropped")
            << true << RuleKind::fromData << 200 << true;
        QTest::newRow("card taller than the pane added")
            << false << RuleKind::fromData << 200 << true;
    }
    void ruleAddedAtTheEndComesIntoView()
    {
        QFETCH(bool, dropped);
        QFETCH(RuleKind, kind);
        QFETCH(int, paneHeight);
        QFETCH(bool, taller);
        QList<RuleConfig> rules;
        // Five rules ahead of the new one, enough that the list overflows the pane.
        for (RuleKind before : { RuleKind::sequences, RuleKind::addString, RuleKind::deleteString,
                 RuleKind::sequences, RuleKind::addString })
            rules << RuleConfig(before);
        FlowBuilderView builder(services(), resetFlow(rules));
        builder.resize(460, paneHeight + 200);
        builder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&builder));
        // The divider gives the card pane paneHeight pixels and the palette 160.
        builder.split()->setSizes({ paneHeight, 160 });
        QScrollArea *scroll = builder.cardScroll();
        QScrollBar *bar = scroll->verticalScrollBar();
        // Waits until the cards overflow, so that scrolling is possible at all.
        QVERIFY(QTest::qWaitFor([&] { return bar->maximum() > 0; }));
        // The user has scrolled to the end, where the last card is.
        bar->setValue(bar->maximum());
        QApplication::processEvents();
        FlowCardColumn *column = builder.cardColumn();
        const QPoint below = pointBefore(builder, rules.size());
        // The drop point below the last card must lie inside the visible viewport.
        QVERIFY(scroll->viewport()->rect().contains(column->mapTo(scroll->viewport(), below)));

        RuleListView *palette = builder.rulePalette();
        RuleRow *card = nullptr;
        // The loop does not stop at the first match, so the last palette card of the kind is used.
        for (RuleRow *row : palette->cards()) {
            if (row->ruleConfig().kind == kind)
                card = row;
        }
        QVERIFY(card);
        if (dropped) {
            auto data = RuleDragPayload::mimeData(card->ruleConfig());
            dropAt(column, below, data.get());
        } else {
            QAction *add = card->findChild<QAction *>(QStringLiteral("ruleRowAddToFlow"));
            QVERIFY(add);
            add->trigger();
        }
        const QList<RuleConfig> after = builder.viewModel()->flowRuleConfigsForEdit();
        QCOMPARE(after.size(), rules.size() + 1);
        QCOMPARE(after.last().kind, kind);
        FlowRow *added = builder.card(after.last().id);
        QVERIFY(added);
        // Once the cards are laid out (each as tall as it asks, the new one
        // below the others), it is in the pane.
        const QList<FlowRow *> cards = builder.cards();
        // Laid out means every card is at least as tall as its size hint, each one begins below
        // the previous, and the new card ends inside the column.
        const auto laidOut = [&] {
            for (qsizetype i = 0; i < cards.size(); ++i) {
                if (cards.at(i)->height() < cards.at(i)->sizeHint().height()
                    || (i > 0
                        && cards.at(i)->geometry().top() <= cards.at(i - 1)->geometry().bottom()))
                    return false;
            }
            return added->geometry().bottom() < column->height();
        };
        QVERIFY(QTest::qWaitFor(laidOut));
        // The fromData card in a 200 px pane is the only case taller than the viewport.
        QCOMPARE(added->height() > scroll->viewport()->height(), taller);
        const auto inView = [&](QWidget *w) {
            const QRect in(w->mapTo(scroll->viewport(), QPoint()), w->size());
            return w->isVisible() && scroll->viewport()->rect().contains(in);
        };
        if (!taller) {
            QVERIFY(QTest::qWaitFor([&] { return inView(added); }, 3000));
            return;
        }
        auto *header = added->findChild<QWidget *>(QStringLiteral("flowRowHeader"));
        QVERIFY(header);
        // For a tall card, only its top edge needs to be in the viewport, together with its whole
        // header.
        const auto topInView = [&] {
            const int top = added->mapTo(scroll->viewport(), QPoint()).y();
            return top >= 0 && top < scroll->viewport()->height() && inView(header);
        };
        QVERIFY(QTest::qWaitFor(topInView, 3000));
    }

    void unreadablePayloadAddsNothing()
    {
        ShownBuilder s(resetFlow());
        QMimeData garbage;
        // The right content type with bytes that do not decode as a rule.
        garbage.setData(RuleDragPayload::contentType(), QByteArray("%%% not a rule"));
        const QByteArray printed
            = capturedOutput([&] { dropAt(s.builder.noFlowView(), QPoint(10, 10), &garbage); });
        // The failure is printed on stdout; the flow gets no rule and the stack no step.
        QVERIFY(printed.startsWith("Decoding Error: "));
        QVERIFY(s.model()->flowRuleConfigsForEdit().isEmpty());
        QCOMPARE(s.stack()->count(), 0);

        s.model()->addRule(RuleKind::sequences, 0);
        s.settle();
        const QByteArray again = capturedOutput(
            [&] { dropAt(s.builder.cardColumn(), pointBefore(s.builder, 0), &garbage); });
        QVERIFY(again.startsWith("Decoding Error: "));
        QCOMPARE(s.model()->flowRuleConfigsForEdit().size(), 1);

        // Other data is not taken at all.
        QMimeData text;
        text.setText(QStringLiteral("hello"));
        // A plain-text drag is refused as soon as it enters.
        QDragEnterEvent enter(
            QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s.builder.cardColumn(), &enter);
        QVERIFY(!enter.isAccepted());
    }

    void everyStepIsStored()
    {
        ShownBuilder s(resetFlow());
        FlowBuilderViewModel *model = s.model();
        // After each change, the ids saved in settings must equal the model's ids, in the same
        // order.
        auto stored
            = [&] { QCOMPARE(storedIds(s.presetId), idsOf(model->flowRuleConfigsForEdit())); };
        model->addRule(RuleKind::sequences, -1);
        stored();
        // The fifth palette card's last accessibility action adds its rule to the flow, an
        // addString, as the next check shows.
        s.builder.rulePalette()->cards().at(4)->accessibilityActions().last()->trigger();
        QCOMPARE(kindsOf(model->flowRuleConfigsForEdit()),
            (QList<RuleKind> { RuleKind::sequences, RuleKind::addString }));
        stored();
        model->moveRuleDown(model->flowRuleConfigsForEdit().first());
        stored();
        model->deleteRule(model->flowRuleConfigsForEdit().first());
        stored();
        s.stack()->undo();
        stored();
        s.stack()->undo();
        stored();
        s.stack()->redo();
        stored();
        // Traced: S; S,A; A,S after the move; S after the delete; the two undos give A,S then S,A;
        // the redo gives A,S again, two rules.
        QCOMPARE(storedRules(s.presetId).size(), 2);
    }

    void builderReadsThePresetOnceAndWritesOnlyItsOwn()
    {
        const RuleConfig first(RuleKind::addString);
        const QUuid presetId = resetFlow({ first });
        FlowBuilderView builder(services(), presetId);
        QCOMPARE(builder.viewModel()->flowRuleConfigsForEdit(), QList<RuleConfig> { first });
        QCOMPARE(builder.cards().size(), 1);
        // A card may have no editor yet; if it has one, the editor is bound to the stored rule.
        QVERIFY(builder.cards().first()->editor() == nullptr
            || builder.cards().first()->editor()->binding()->get() == first);

        // A builder whose preset is gone writes nowhere.
        FlowBuilderView orphan(services(), QUuid::createUuid());
        const QList<SidebarSection> sections = sidebar()->sidebarSection();
        orphan.viewModel()->addRule(RuleKind::sequences, 0);
        QCOMPARE(sidebar()->sidebarSection(), sections);
    }

    void undoStackJoinsTheWindowGroup()
    {
        QWidget window;
        // The builder is a child of the window, and both resolve to the same undo group.
        auto *builder = new FlowBuilderView(services(), resetFlow(), &window);
        QUndoGroup *group = windowUndoGroup(&window);
        QVERIFY(group);
        QCOMPARE(windowUndoGroup(builder), group);
        window.show();
        // Once shown, the builder's stack becomes the group's active one, so the group's undo acts
        // on it.
        QCOMPARE(group->activeStack(), builder->undoStack());
        builder->viewModel()->addRule(RuleKind::sequences, -1);
        QVERIFY(group->canUndo());
        QCOMPARE(group->undoText(), FlowBuilderViewModel::addActionName());
        group->undo();
        QVERIFY(builder->viewModel()->flowRuleConfigsForEdit().isEmpty());
        // Deleting the builder takes its stack out of the group and leaves nothing to undo or
        // redo.
        delete builder;
        QVERIFY(group->stacks().isEmpty());
        QVERIFY(!group->canUndo() && !group->canRedo());
    }

    void ruleSettingViewShowsTheBuilder()
    {
        const QUuid presetId = resetFlow();
        sidebar()->setSelectedSideMenuUUID(presetId);
        // The pane builds its content through this factory, for the preset selected in the
        // sidebar.
        RuleSettingView pane(
            services(), [](const AppServices &s, const QUuid &id, QWidget *parent) {
                return new FlowBuilderView(s, id, parent);
            });
        auto *builder = qobject_cast<FlowBuilderView *>(pane.content());
        QVERIFY(builder);
        QCOMPARE(builder->presetId(), presetId);
        // The builder's own writes do not make the pane build another one.
        builder->viewModel()->addRule(RuleKind::sequences, -1);
        QCOMPARE(pane.content(), builder);
    }

    // Four cards, the last a width conversion with its symbol lists open,
    // are far taller than the pane: scrolled to the end, the list shows the
    // last card's bottom, whatever the pane's height (the divider moved).
    void scrollRangeFollowsTallCards_data()
    {
        QTest::addColumn<int>("paneHeight");
        QTest::newRow("short pane") << 420;
        QTest::newRow("divider moved down") << 760;
    }
    void scrollRangeFollowsTallCards()
    {
        QFETCH(int, paneHeight);
        RuleConfig convert(RuleKind::convertCharType);
        // Turning on symbols gives the conversion card its symbol lists, making it tall.
        convert.convertCharTypeIsIncludesSymbols = true;
        QList<RuleConfig> rules { RuleConfig(RuleKind::sequences), RuleConfig(RuleKind::addString),
            RuleConfig(RuleKind::deleteString), convert };
        FlowBuilderView builder(services(), resetFlow(rules));
        builder.resize(460, paneHeight + 200);
        builder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&builder));
        builder.split()->setSizes({ paneHeight, 160 });
        QList<FlowRow *> cards = builder.cards();
        QCOMPARE(cards.size(), 4);
        FlowRow *last = cards.last();
        auto *includesExt = last->findChild<QCheckBox *>(QStringLiteral("isIncludesExt"));
        auto *brackets = last->findChild<QWidget *>(QStringLiteral("groupContent_brakets"));
        QVERIFY(includesExt && brackets);
        QScrollArea *scroll = builder.cardScroll();

        // The y of a widget's bottom edge in viewport coordinates.
        const auto bottomIn = [scroll](QWidget *w) {
            return w->mapTo(scroll->viewport(), QPoint(0, w->height())).y();
        };
        const auto endShowsTheLastCard = [&] {
            QApplication::processEvents();
            // Scrolls to the maximum on every try, because the range may still grow while the
            // layout settles; the card itself may overrun by 1 px.
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            const int viewport = scroll->viewport()->height();
            return bottomIn(includesExt) <= viewport && bottomIn(brackets) <= viewport
                && bottomIn(last) <= viewport + 1 && includesExt->isVisible();
        };
        QVERIFY(QTest::qWaitFor(endShowsTheLastCard));
        // Every card is as tall as its content needs: nothing is cut off.
        for (FlowRow *card : std::as_const(cards))
            QVERIFY2(card->height() >= card->sizeHint().height(),
                qPrintable(
                    QStringLiteral("%1 < %2").arg(card->height()).arg(card->sizeHint().height())));
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);

        // Opening a collapsed group later grows the range with it.
        auto *others = last->findChild<QToolButton *>(QStringLiteral("disclosure_others"));
        QVERIFY(others);
        others->click();
        QVERIFY(QTest::qWaitFor(endShowsTheLastCard));
        others->click();
        QVERIFY(QTest::qWaitFor(endShowsTheLastCard));
    }

    // A card is as wide as the pane at its narrowest: long titles and
    // choices (in English, say) wrap or are cut short instead of widening
    // every card past the pane's right edge.
    void cardsFitTheNarrowestPane()
    {
        QList<RuleConfig> rules { RuleConfig(RuleKind::sequences), RuleConfig(RuleKind::addString),
            RuleConfig(RuleKind::deleteString), RuleConfig(RuleKind::convertCharType) };
        FlowBuilderView builder(services(), resetFlow(rules));
        // Among these four rules, three cards have a position title.
        const QList<QLabel *> titles
            = builder.cardColumn()->findChildren<QLabel *>(QStringLiteral("positionTitle"));
        QCOMPARE(titles.size(), 3);
        for (QLabel *title : titles)
            title->setText(QStringLiteral("Starting point and position of the change"));
        // Long choices in every pop-up of the cards.
        for (QComboBox *popUp : builder.cardColumn()->findChildren<QComboBox *>()) {
            for (int i = 0; i < popUp->count(); ++i)
                popUp->setItemText(i, QStringLiteral("A long choice ") + QString(24, u'W'));
        }
        builder.resize(380, 700);
        builder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&builder));
        QScrollArea *scroll = builder.cardScroll();
        QVERIFY(QTest::qWaitFor([&] {
            QApplication::processEvents();
            return builder.cardColumn()->width() <= scroll->viewport()->width();
        }));
        // Nothing may be scrolled sideways, and every card ends left of the viewport's right edge.
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        for (FlowRow *card : builder.cards())
            QVERIFY(card->geometry().right() < scroll->viewport()->width());
    }

    void cardEditRenamesWithoutAStep()
    {
        // Two files in a folder named "parent", so the parent-folder rule has a name to use.
        testsupport::TempDir dir;
        dir.makeFile(QStringLiteral("parent/a.txt"));
        dir.makeFile(QStringLiteral("parent/b.txt"));
        AppServices app = services();
        app.itemList->addItems({ dir.filePath(QStringLiteral("parent/a.txt")),
            dir.filePath(QStringLiteral("parent/b.txt")) });
        QTRY_COMPARE(app.itemList->items().size(), 2);
        // Lets the engine finish with the new items before the flow changes.
        testsupport::settleEngine(*app.rename);

        const QUuid presetId = resetFlow();
        sidebar()->setSelectedSideMenuUUID(presetId);
        FlowBuilderView builder(app, presetId);
        builder.resize(520, 1200);
        builder.show();
        QApplication::setActiveWindow(&builder);
        QVERIFY(QTest::qWaitForWindowActive(&builder));
        builder.viewModel()->addRule(RuleKind::sequences, -1);
        builder.viewModel()->addRule(RuleKind::parentFolderName, -1);
        FlowRow *card = builder.cards().last();
        auto *editor = qobject_cast<ParentFolderNameRuleEditView *>(card->editor());
        QVERIFY(editor);
        // The count after both adds; editing the card must not raise it.
        const int steps = builder.undoStack()->count();

        ParentFolderNameControls *c = editor->controls();
        // The separator is switched on before typing into the prefix field.
        c->useSeparator->click();
        c->prefix->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return c->prefix->hasFocus(); }));
        QTest::keyClicks(c->prefix, QStringLiteral("<<"));
        // The same card and editor, focus and cursor where the typing left them.
        QCOMPARE(builder.cards().last(), card);
        QCOMPARE(card->editor(), editor);
        QCOMPARE(QApplication::focusWidget(), c->prefix);
        // Two characters typed put the cursor at 2; the card was not rebuilt, so the field kept
        // focus and its own undo history.
        QCOMPARE(c->prefix->cursorPosition(), 2);
        QVERIFY(c->prefix->isUndoAvailable());
        QCOMPARE(builder.undoStack()->count(), steps);

        const RuleConfig edited = builder.viewModel()->flowRuleConfigsForEdit().last();
        QCOMPARE(
            edited.parentFolderNamePrefixSeparatorTextOfParentFolderName, QStringLiteral("<<"));
        // The edit reaches the store's preset and the saved JSON, not only the model.
        QCOMPARE(flowRules(presetId).last(), edited);
        QCOMPARE(storedRules(presetId)
                     .last()
                     .toObject()
                     .value(QStringLiteral("parentFolderNamePrefixSeparatorTextOfParentFolderName"))
                     .toString(),
            QStringLiteral("<<"));
        // The rename preview puts the typed prefix before the folder name "parent".
        QTRY_VERIFY(app.itemList->items().first().newName.startsWith(QStringLiteral("<<parent")));

        // Undoing the last add takes the card, and the edit, away.
        builder.undoStack()->undo();
        QCOMPARE(builder.cards().size(), 1);
        QCOMPARE(flowRules(presetId).size(), 1);

        // Removes the items and settles the engine so no work remains after the test.
        app.itemList->removeAllItems();
        testsupport::settleEngine(*app.rename);
    }
    // The wheel over a card's pop-up scrolls the flow and leaves the rule
    // (and the stored flow) alone, unless the user has put the focus on
    // the pop-up; a wheel never gives a card's control the focus.
    void wheelScrollsTheCardsUnlessAPopUpHasFocus_data()
    {
        // The kind is stored as an int and cast back to RuleKind in the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("popUp");
        QTest::newRow("conversion kind") << int(RuleKind::convertCharType) << "convertKind";
        QTest::newRow("conversion direction") << int(RuleKind::convertCharType) << "direction";
        QTest::newRow("extension mode") << int(RuleKind::fileExtension) << "modePicker";
        QTest::newRow("insert position") << int(RuleKind::addString) << "positionEdge";
        QTest::newRow("delete range") << int(RuleKind::deleteString) << "deleteRange";
    }
    void wheelScrollsTheCardsUnlessAPopUpHasFocus()
    {
        QFETCH(int, kind);
        QFETCH(QString, popUp);
        // The card under test comes first, followed by four more rules so the list can scroll.
        const QList<RuleConfig> rules { RuleConfig(RuleKind(kind)), RuleConfig(RuleKind::sequences),
            RuleConfig(RuleKind::metaData), RuleConfig(RuleKind::replaceString),
            RuleConfig(RuleKind::regexExpressions) };
        const QUuid presetId = resetFlow(rules);
        FlowBuilderView builder(services(), presetId);
        builder.resize(460, 520);
        builder.show();
        QApplication::setActiveWindow(&builder);
        QVERIFY(QTest::qWaitForWindowActive(&builder));
        QScrollArea *scroll = builder.cardScroll();
        QScrollBar *bar = scroll->verticalScrollBar();
        QVERIFY(QTest::qWaitFor([&] {
            QApplication::processEvents();
            return bar->maximum() > 0;
        }));
        bar->setValue(0);

        // No control that handles the wheel may take focus from a wheel event.
        for (QWidget *control : builder.cardColumn()->findChildren<QWidget *>()) {
            if (WheelGuard::isWheelControl(control))
                QVERIFY2((control->focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus,
                    qPrintable(control->objectName()));
        }
        auto *picker = builder.cards().first()->findChild<QComboBox *>(popUp);
        QVERIFY(picker);
        QVERIFY(picker->isVisible());
        const int chosen = picker->currentIndex();
        const QList<RuleConfig> stored = flowRules(presetId);
        const int steps = builder.undoStack()->count();

        // Unfocused, the wheel leaves the choice, the model and the store unchanged; it scrolls
        // the list and gives the pop-up no focus.
        turnWheel(picker);
        QCOMPARE(picker->currentIndex(), chosen);
        QCOMPARE(builder.viewModel()->flowRuleConfigsForEdit(), stored);
        QCOMPARE(flowRules(presetId), stored);
        QVERIFY(bar->value() > 0);
        QVERIFY(!picker->hasFocus());

        // Focused by the user, the pop-up takes the wheel: the choice moves
        // and is stored, and the list stays where it is.
        bar->setValue(0);
        // Focus given as by Tab; now the wheel changes the choice, which is stored. The list does
        // not scroll and no undo step is added.
        picker->setFocus(Qt::TabFocusReason);
        QVERIFY(QTest::qWaitFor([&] { return picker->hasFocus(); }));
        turnWheel(picker);
        QVERIFY(picker->currentIndex() != chosen);
        QCOMPARE(bar->value(), 0);
        QVERIFY(flowRules(presetId) != stored);
        QCOMPARE(builder.undoStack()->count(), steps);
    }

    // In English at the pane's least width, a card's pop-up whose choice
    // does not fit shows it shortened with "…" and whole in its tooltip;
    // one that fits shows it whole, without a tooltip.
    void cardPickersShortenWithAnEllipsis()
    {
        QTranslator english;
        // The English table is loaded from resources; the scope guard removes it when the test
        // ends, even when a check fails.
        QVERIFY(english.load(QStringLiteral(":/i18n/brisalo_en.qm")));
        QCoreApplication::installTranslator(&english);
        const auto removeTable
            = qScopeGuard([&english] { QCoreApplication::removeTranslator(&english); });
        const QList<RuleConfig> rules { RuleConfig(RuleKind::addString),
            RuleConfig(RuleKind::deleteString), RuleConfig(RuleKind::convertCharType),
            RuleConfig(RuleKind::fileExtension), RuleConfig(RuleKind::replaceString) };
        FlowBuilderView builder(services(), resetFlow(rules));
        // One choice longer than any card could show.
        auto *position
            = builder.cards().first()->findChild<QComboBox *>(QStringLiteral("positionEdge"));
        QVERIFY(position);
        // The current choice is lengthened so that at least one pop-up must be shortened.
        const QString longChoice
            = position->currentText() + QStringLiteral(" of every name in the list");
        position->setItemText(position->currentIndex(), longChoice);
        builder.resize(380, 700);
        builder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&builder));
        QScrollArea *scroll = builder.cardScroll();
        QVERIFY(QTest::qWaitFor([&] {
            QApplication::processEvents();
            return builder.cardColumn()->width() <= scroll->viewport()->width();
        }));
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);

        int shortened = 0;
        for (QComboBox *picker : builder.cardColumn()->findChildren<QComboBox *>()) {
            if (!picker->isVisible())
                continue;
            const QString full = picker->currentText();
            // The text the picker actually draws, compared below with its full current choice.
            const QString shown = ElidingPicker::shownText(picker);
            if (shown == full) {
                QVERIFY2(picker->toolTip().isEmpty(), qPrintable(full));
                continue;
            }
            ++shortened;
            QVERIFY2(shown.endsWith(u'…'), qPrintable(shown));
            // Without its trailing "…", the shortened text is a leading part of the full choice.
            QVERIFY2(full.startsWith(shown.chopped(1)), qPrintable(shown));
            QCOMPARE(picker->toolTip(), full);
            // Screen readers still get the whole choice as the pop-up's value.
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(picker);
            QVERIFY(accessible);
            QCOMPARE(accessible->text(QAccessible::Value), full);
        }
        // At least one pop-up is shortened, the lengthened position choice among them.
        QVERIFY(shortened >= 1);
        // The position pop-up shows the beginning of the long choice, cut where the ellipsis
        // starts.
        QCOMPARE(ElidingPicker::shownText(position).chopped(1),
            longChoice.left(ElidingPicker::shownText(position).size() - 1));
    }
};

BRISALO_WIDGET_TEST_MAIN(TestFlowBuilderView)
#include "tst_flowbuilderview.moc"
