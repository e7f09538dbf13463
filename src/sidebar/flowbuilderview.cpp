/*
 * Builds the flow editor for one preset and keeps its card column in step with the view model. The
 * model's change signal drives rulesChanged, which first writes the rule list into the sidebar
 * store and then rebuilds the cards by rule id, reusing each FlowRow whose id and kind still
 * match. Drops reach the model through NoFlowView while the flow is empty and through
 * FlowCardColumn otherwise. Both decode the payload with droppedRule and draw their own target
 * feedback. The undo stack is handed to the model at construction and joins the window's undo
 * group each time the builder is shown.
 */
#include "sidebar/flowbuilderview.h"

#include "engine/sidebarmanager.h"
#include "kit/fontroles.h"
#include "kit/themecolors.h"
#include "kit/wheelguard.h"
#include "platform/consoleline.h"
#include "rules/ruledragpayload.h"
#include "rules/uitext.h"
#include "sidebar/flowbuilderviewmodel.h"
#include "sidebar/flowrow.h"
#include "sidebar/rulelistview.h"
#include "sidebar/windowundogroup.h"

#include <QDragEnterEvent>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QUndoGroup>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

// Only the content type is checked here; whether the payload decodes is learnt at the drop.
bool carriesRule(const QMimeData *data)
{
    return data && data->hasFormat(RuleDragPayload::contentType());
}

// Sections and presets are searched in order and the first preset with the id wins; no match gives
// an empty flow.
QList<RuleConfig> presetRules(SidebarManager *store, const QUuid &presetId)
{
    for (const SidebarSection &section : store->sidebarSection()) {
        for (const FlowPreset &preset : section.presets) {
            if (preset.id == presetId)
                return preset.ruleConfigs;
        }
    }
    return {};
}

} // namespace

std::optional<RuleConfig> droppedRule(const QMimeData *data)
{
    RuleDragPayload::Error error;
    std::optional<RuleConfig> rule = RuleDragPayload::fromMimeData(data, &error);
    if (!rule) {
        // The message and domain fill %1 and %2, and the second arg call fills %3 with the error
        // code.
        printConsoleLine(QStringLiteral("Decoding Error: %1 (%2 %3)")
                             .arg(error.message, error.domain)
                             .arg(error.code));
    }
    return rule;
}

// ---------------------------------------------------------------------------

NoFlowView::NoFlowView(FlowBuilderViewModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_hint(new QLabel(
          UiText::tr(
              "リネームルールをドラッグアンドドロップして、リネームフローの作成を開始します。"),
          this))
{
    setObjectName(QStringLiteral("noFlowView"));
    setAcceptDrops(true);
    m_hint->setObjectName(QStringLiteral("noFlowHint"));
    m_hint->setFont(roleFont(FontRole::Callout));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    // Only the label's text colour is replaced; the rest of its palette stays as inherited.
    QPalette secondary = m_hint->palette();
    secondary.setColor(QPalette::WindowText, ThemeColors::secondaryText());
    m_hint->setPalette(secondary);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(m_hint);
}

void NoFlowView::setTarget(bool on)
{
    // Repaints only when the highlight state actually changes.
    if (m_isTarget == on)
        return;
    m_isTarget = on;
    update();
}

void NoFlowView::dragEnterEvent(QDragEnterEvent *event)
{
    // Not accepting refuses the drag, so this widget gets no drop for it.
    if (!carriesRule(event->mimeData()))
        return;
    event->acceptProposedAction();
    setTarget(true);
}

void NoFlowView::dragLeaveEvent(QDragLeaveEvent *)
{
    setTarget(false);
}

void NoFlowView::dropEvent(QDropEvent *event)
{
    // The highlight goes off before any early return, so a refused drop leaves no frame behind.
    setTarget(false);
    if (!carriesRule(event->mimeData()))
        return;
    // Taken as accepted even when the payload turns out unreadable.
    event->acceptProposedAction();
    const std::optional<RuleConfig> rule = droppedRule(event->mimeData());
    // Index 0 makes the rule the flow's first. Only the kind is passed, so the new rule gets a new
    // id and default settings, whatever the drag carried.
    if (rule && m_model)
        m_model->addRule(rule->kind, 0);
}

void NoFlowView::paintEvent(QPaintEvent *)
{
    // Outside a drag nothing is painted here; the hint label draws itself.
    if (!m_isTarget)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = ThemeColors::accent();
    fill.setAlphaF(0.1);
    const qreal lineWidth = 3;
    // Insetting by half the pen width keeps the 3-pixel border inside the widget. A pen centred on
    // the edge would lose half its width to clipping.
    const QRectF area
        = QRectF(rect()).adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);
    painter.fillRect(area, fill);
    painter.setPen(QPen(ThemeColors::accent(), lineWidth));
    painter.drawRect(area);
}

// ---------------------------------------------------------------------------

FlowCardColumn::FlowCardColumn(FlowBuilderViewModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_column(new QVBoxLayout(this))
    , m_indicator(new QFrame(this))
{
    setObjectName(QStringLiteral("flowCards"));
    setAcceptDrops(true);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The stretch stays the last item. Cards inserted at indexes before it sit at the top, and the
    // free space gathers below them.
    m_column->addStretch(1);
    m_indicator->setObjectName(QStringLiteral("flowDropIndicator"));
    // Auto-fill paints the frame's Window colour, set to the accent just below, so the frame shows
    // as a solid line.
    m_indicator->setAutoFillBackground(true);
    QPalette accent = m_indicator->palette();
    accent.setColor(QPalette::Window, ThemeColors::accent());
    m_indicator->setPalette(accent);
    m_indicator->hide();
}

QList<FlowRow *> FlowCardColumn::cards() const
{
    QList<FlowRow *> cards;
    // Walks the layout rather than the builder's id map, so the result follows screen order. The
    // stretch has no widget and is skipped.
    for (int i = 0; i < m_column->count(); ++i) {
        if (auto *card = qobject_cast<FlowRow *>(m_column->itemAt(i)->widget()))
            cards << card;
    }
    return cards;
}

qsizetype FlowCardColumn::insertionIndexAt(const QPoint &pos) const
{
    const QList<FlowRow *> list = cards();
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Example: cards centred at y 50 and 150. A pos.y of 120 gives 1, and a pos.y of 200 gives
        // 2, which appends.
        if (pos.y() < list.at(i)->geometry().center().y())
            return i;
    }
    return list.size();
}

void FlowCardColumn::showIndicator(qsizetype index)
{
    const QList<FlowRow *> list = cards();
    int y = 0;
    // With no cards the line sits at the top. Past the last card it sits near the drawn card's
    // lower edge, above the extra bottom padding the last card keeps.
    if (list.isEmpty())
        y = 0;
    else if (index < list.size())
        y = list.at(index)->geometry().top();
    else
        y = list.last()->geometry().bottom() - FlowRow::lastBottomPadding;
    const int thickness = 2;
    // The 2-pixel line is centred on y but clamped at 0, so it stays visible above the first card.
    // It spans the width between the cards' horizontal paddings.
    m_indicator->setGeometry(FlowRow::horizontalPadding, qMax(0, y - thickness / 2),
        width() - 2 * FlowRow::horizontalPadding, thickness);
    // The index is kept on the indicator as a dynamic property. The drop itself recomputes the
    // index from its own position.
    m_indicator->setProperty("insertionIndex", qlonglong(index));
    // The cards are siblings of the indicator, so raising it keeps the line drawn over them.
    m_indicator->raise();
    m_indicator->show();
}

void FlowCardColumn::dragEnterEvent(QDragEnterEvent *event)
{
    if (!carriesRule(event->mimeData()))
        return;
    event->acceptProposedAction();
    showIndicator(insertionIndexAt(event->position().toPoint()));
}

void FlowCardColumn::dragMoveEvent(QDragMoveEvent *event)
{
    // Ignoring the move refuses a drop at this position.
    if (!carriesRule(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    showIndicator(insertionIndexAt(event->position().toPoint()));
}

void FlowCardColumn::dragLeaveEvent(QDragLeaveEvent *)
{
    m_indicator->hide();
}

void FlowCardColumn::dropEvent(QDropEvent *event)
{
    // The indicator is hidden first, so it goes away even when the drop is refused.
    m_indicator->hide();
    if (!carriesRule(event->mimeData()))
        return;
    event->acceptProposedAction();
    // The model clamps this index and decides by the rule's id whether to move an existing card or
    // add a fresh rule.
    const qsizetype index = insertionIndexAt(event->position().toPoint());
    const std::optional<RuleConfig> rule = droppedRule(event->mimeData());
    if (rule && m_model)
        m_model->dropRule(*rule, index);
}

// ---------------------------------------------------------------------------

FlowBuilderView::FlowBuilderView(
    const AppServices &services, const QUuid &presetId, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_presetId(presetId)
    , m_model(new FlowBuilderViewModel(presetRules(services.sidebar, presetId), this))
    , m_undoStack(new QUndoStack(this))
    , m_split(new QSplitter(Qt::Vertical, this))
    , m_flowList(new QStackedWidget(m_split))
    , m_noFlow(new NoFlowView(m_model, m_flowList))
    , m_scroll(new QScrollArea(m_flowList))
    , m_cardColumn(new FlowCardColumn(m_model, m_scroll))
    , m_palette(new RuleListView([this](RuleKind kind) { addRuleToFlow(kind); }, m_split))
{
    setObjectName(QStringLiteral("flowBuilder"));
    m_undoStack->setObjectName(QStringLiteral("flowUndoStack"));
    // The model needs the stack before its first edit; without one its edits would leave no undo
    // steps.
    m_model->setUndoManager(m_undoStack);

    m_split->setObjectName(QStringLiteral("flowSplit"));
    // Neither pane can be collapsed to nothing by dragging the handle.
    m_split->setChildrenCollapsible(false);
    m_flowList->setObjectName(QStringLiteral("flowList"));
    m_scroll->setObjectName(QStringLiteral("flowCardScroll"));
    // With a resizable widget the card column follows the viewport's width.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Cards take the pane's width; only a card that cannot be that narrow
    // scrolls sideways rather than lose its right edge.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidget(m_cardColumn);
    // The wheel scrolls the cards; a card's pop-up turns only once focused.
    WheelGuard::install(m_scroll);
    // The hint and the card scroll area share the stacked widget; syncCards picks between them by
    // widget, not by index.
    m_flowList->addWidget(m_noFlow);
    m_flowList->addWidget(m_scroll);

    m_palette->setMinimumHeight(80);
    m_palette->setMaximumHeight(260);
    m_split->addWidget(m_flowList);
    m_split->addWidget(m_palette);
    // Extra height goes to the cards, while the palette keeps its size within its 80 to 260 range.
    m_split->setStretchFactor(0, 1);
    m_split->setStretchFactor(1, 0);
    // These are starting proportions; the splitter scales them to the height it actually has.
    m_split->setSizes({ 400, 160 });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_split);

    // Every change of the working list runs through rulesChanged, whether it comes from undo, a
    // drop, a card's buttons or a card's editor.
    connect(m_model, &FlowBuilderViewModel::flowRuleConfigsForEditChanged, this,
        &FlowBuilderView::rulesChanged);
    // Builds the first cards. m_hasCards is still false here, so none of them is scrolled to.
    syncCards();
}

void FlowBuilderView::addRuleToFlow(RuleKind kind)
{
    // A negative index appends the rule at the end of the flow.
    m_model->addRule(kind, -1);
}

void FlowBuilderView::rulesChanged()
{
    // The preset is updated before the cards are rebuilt.
    writeToPreset();
    syncCards();
}

void FlowBuilderView::writeToPreset()
{
    // Without a store the edits live only in the model.
    SidebarManager *store = m_services.sidebar;
    if (!store)
        return;
    // A copy of all sections is edited, then set back as a whole. It is set only when this
    // preset's rules differ, so an unchanged list or a missing preset causes no store write.
    QList<SidebarSection> sections = store->sidebarSection();
    for (SidebarSection &section : sections) {
        for (FlowPreset &preset : section.presets) {
            if (preset.id != m_presetId)
                continue;
            if (preset.ruleConfigs == m_model->flowRuleConfigsForEdit())
                return;
            preset.ruleConfigs = m_model->flowRuleConfigsForEdit();
            store->setSidebarSection(sections);
            return;
        }
    }
}

void FlowBuilderView::syncCards()
{
    // Cards are matched to rules by id. take removes each reused card from m_cards, so whatever is
    // left there after the loop belongs to rules that left the flow.
    const QList<RuleConfig> &rules = m_model->flowRuleConfigsForEdit();
    QHash<QUuid, FlowRow *> kept;
    QList<FlowRow *> order;
    order.reserve(rules.size());
    FlowRow *added = nullptr;
    for (const RuleConfig &rule : rules) {
        FlowRow *card = m_cards.take(rule.id);
        if (card && card->kind() != rule.kind) {
            // Same id, another kind: its editor no longer fits.
            m_cardColumn->column()->removeWidget(card);
            card->hide();
            card->deleteLater();
            card = nullptr;
        }
        if (!card) {
            card = new FlowRow(m_model, m_services, rule, m_cardColumn);
            // Only the last new card is remembered. When several arrive at once, the last one in
            // flow order is revealed.
            added = card;
        }
        kept.insert(rule.id, card);
        order << card;
    }
    // Gone from the flow. Deleted later: the delete button of one of them
    // may be what led here.
    for (FlowRow *card : std::as_const(m_cards)) {
        m_cardColumn->column()->removeWidget(card);
        card->hide();
        card->deleteLater();
    }
    m_cards = std::move(kept);

    QVBoxLayout *column = m_cardColumn->column();
    // The layout is rebuilt only when the screen order differs, as after a move. All cards are
    // then taken out and reinserted at 0 to n-1, ahead of the stretch.
    if (m_cardColumn->cards() != order) {
        for (FlowRow *card : order)
            column->removeWidget(card);
        for (qsizetype i = 0; i < order.size(); ++i)
            column->insertWidget(int(i), order.at(i));
    }
    for (qsizetype i = 0; i < order.size(); ++i) {
        // Each card gets its index and the count, which set its number, its last-card padding and
        // which move actions show.
        order.at(i)->refresh(rules.at(i), i, rules.size());
        order.at(i)->show();
    }
    // The static_cast gives both branches of the conditional one type.
    m_flowList->setCurrentWidget(rules.isEmpty() ? static_cast<QWidget *>(m_noFlow) : m_scroll);
    // A rule that arrives (dropped, added from the palette, brought back by
    // undo) may land below the visible cards: the pane shows it. The cards
    // made with the builder stay where the flow starts.
    if (added && m_hasCards)
        revealCard(added);
    m_hasCards = true;
}

void FlowBuilderView::revealCard(FlowRow *card)
{
    // A hidden pane has no geometry to scroll to.
    if (!m_scroll->isVisible())
        return;
    // Laid out now, not at the next turn of the event loop: the column takes
    // the height its cards ask for, so the card has its place when the pane
    // scrolls to it.
    m_cardColumn->column()->activate();
    QEvent fit(QEvent::LayoutRequest);
    // The LayoutRequest makes the scroll area update for the column's new height now, before the
    // scroll position is set.
    QCoreApplication::sendEvent(m_scroll, &fit);
    // A card taller than the pane shows from its top, where its number,
    // title and delete button are (the scroll area would centre it).
    const int top = card->mapTo(m_cardColumn, QPoint()).y();
    if (card->height() > m_scroll->viewport()->height())
        m_scroll->verticalScrollBar()->setValue(top);
    else
        m_scroll->ensureWidgetVisible(card, 0, 0);
}

void FlowBuilderView::joinWindowUndoGroup()
{
    // A builder that is not inside a window with an undo group keeps its stack on its own.
    QUndoGroup *group = windowUndoGroup(this);
    if (!group)
        return;
    // The stack is added once. Each later show only makes it active again, so the window's Undo
    // and Redo act on this builder.
    if (!group->stacks().contains(m_undoStack))
        group->addStack(m_undoStack);
    group->setActiveStack(m_undoStack);
}

void FlowBuilderView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    joinWindowUndoGroup();
}
