/*
 * Builds the rule palette. RuleListView makes one RuleRow per kind except renameFlow and re-grids
 * them whenever a width change alters how many columns fit. A RuleRow paints a rounded card whose
 * shadow grows under the pointer, and elides its title to the room its layouts leave. It shows an
 * info icon only under the pointer and toggles a description popover from that button or from an
 * accessible action. A left press on the card becomes a QDrag carrying the rule's MIME data once
 * the pointer has moved the start-drag distance. While shown, each card filters application-wide
 * events to switch its cursor between open and closed hand.
 */
#include "sidebar/rulelistview.h"

#include "editors/forms/brzfillstrokeshape.h"
#include "kit/cursorarea.h"
#include "kit/fontroles.h"
#include "kit/popover.h"
#include "kit/settingicon.h"
#include "kit/shadows.h"
#include "kit/symbols.h"
#include "kit/themecolors.h"
#include "rules/ruledragpayload.h"
#include "rules/uitext.h"
#include "sidebar/accessibleactions.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Room around the card's outline for its shadow.
constexpr int shadowRoom = 3;
// Side of the square info button, which placeInfoButton puts against the right edge inside the
// shadow room.
constexpr int infoSize = 32;
// Right margin of the card's content, and also the edge fitTitle elides the title against.
constexpr int trailingPadding = 10;

// Builds fresh content for each popover: the kind's symbol, sized to the bold Title2 line height
// and tinted in the kind's colour, beside the title, then the word-wrapped description, at most
// 300 wide.
QWidget *descriptionContent(RuleKind kind)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("ruleDescription"));
    content->setMaximumWidth(300);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    QFont titleFont = roleFont(FontRole::Title2);
    titleFont.setBold(true);
    const int symbolSide = QFontMetrics(titleFont).height();
    auto *symbol = new QLabel(content);
    symbol->setPixmap(Symbols::pixmap(
        rulekind::systemImageName(kind), QSize(symbolSide, symbolSide), rulekind::color(kind)));
    auto *title = new QLabel(rulekind::title(kind), content);
    title->setFont(titleFont);
    row->addWidget(symbol);
    row->addWidget(title);
    row->addStretch(1);
    auto *description = new QLabel(rulekind::descriptionText(kind), content);
    description->setObjectName(QStringLiteral("ruleDescriptionText"));
    description->setWordWrap(true);
    column->addLayout(row);
    column->addWidget(description);
    return content;
}

// The palette's title over a gradient fading downwards.
class PaletteHeader : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Fills the gradient first, then lets QLabel draw its text over it. The painter is ended
    // before QLabel::paintEvent opens its own painter on the same widget.
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
        QColor gray(Qt::gray);
        gray.setAlphaF(0.1);
        gradient.setColorAt(0, gray);
        gradient.setColorAt(1, Qt::transparent);
        painter.fillRect(rect(), gradient);
        painter.end();
        QLabel::paintEvent(event);
    }
};

} // namespace

RuleRow::RuleRow(const RuleConfig &rule, AddRuleToFlow addRuleToFlow, QWidget *parent)
    : QWidget(parent)
    , m_rule(rule)
    , m_addRuleToFlow(std::move(addRuleToFlow))
    , m_info(new QToolButton(this))
{
    const RuleKind kind = rule.kind;
    // First: setting the name below already makes the accessible interface.
    enableAccessibleActions(this, QAccessible::ListItem);
    setObjectName(QStringLiteral("ruleRow_") + rulekind::rawValue(kind));
    setAccessibleName(rulekind::title(kind));
    CursorModifier::apply(this, Qt::OpenHandCursor);

    auto *label = new SettingIcon(rulekind::titleKey(kind), rulekind::color(kind),
        rulekind::systemImageName(kind), 0, 0, {}, this);
    label->setObjectName(QStringLiteral("ruleRowLabel"));
    // In a column narrower than the title the title ends in "…" (the whole
    // title stays the card's name and tooltip), so the card never runs past
    // its column into the next.
    m_title = label->titleLabel();
    // The untruncated title is kept so fitTitle can re-elide from it at any width.
    m_fullTitle = m_title->text();
    // A minimum width of 1 lets the layout shrink the label below its text's width.
    m_title->setMinimumWidth(1);
    // The room for the title is known only once the card's and the label's
    // layouts have placed it: it is fitted again whenever they move it.
    label->installEventFilter(this);
    m_title->installEventFilter(this);
    auto *row = new QHBoxLayout(this);
    // Every margin includes shadowRoom so the content fits inside the painted card, which is inset
    // by shadowRoom: left 13, top 9, right 13, bottom 10.
    row->setContentsMargins(
        10 + shadowRoom, 6 + shadowRoom, trailingPadding + shadowRoom, 7 + shadowRoom);
    row->addWidget(label);
    row->addStretch(1);

    const QString infoText = UiText::tr("リネームルールの説明を表示");
    m_info->setObjectName(QStringLiteral("ruleRowInfo"));
    m_info->setAutoRaise(true);
    m_info->setFixedSize(infoSize, infoSize);
    m_info->setAccessibleName(infoText);
    m_info->setToolTip(infoText);
    // NoFocus keeps the button out of the tab order; the describe action below offers the same
    // opening.
    m_info->setFocusPolicy(Qt::NoFocus);
    m_info->setProperty("symbolName", QStringLiteral("info.circle.fill"));
    // Shown only under the pointer; it stays clickable when invisible.
    m_info->setIcon(QIcon());
    // Each click toggles, so a second click closes an open popover.
    connect(m_info, &QToolButton::clicked, this,
        [this] { setInformationPresented(!m_isInformationPresented); });

    auto *describe = new QAction(infoText, this);
    describe->setObjectName(QStringLiteral("ruleRowDescribe"));
    // The accessible action only opens the popover and never closes it.
    connect(describe, &QAction::triggered, this, [this] { setInformationPresented(true); });
    auto *add = new QAction(UiText::tr("フローに追加"), this);
    add->setObjectName(QStringLiteral("ruleRowAddToFlow"));
    // The callback may be empty. In that case the action exists but adds nothing.
    connect(add, &QAction::triggered, this, [this] {
        if (m_addRuleToFlow)
            m_addRuleToFlow(m_rule.kind);
    });
    // The order of these two calls fixes the order accessibilityActions() returns.
    addAction(describe);
    addAction(add);
}

RuleRow::~RuleRow()
{
    // Removes the application filter if it is still installed, as when the card is destroyed while
    // shown.
    if (m_monitoring)
        qApp->removeEventFilter(this);
}

void RuleRow::setInformationPresented(bool presented)
{
    // Returns when the state is unchanged, so a repeated open never makes a second popover.
    if (presented == m_isInformationPresented)
        return;
    m_isInformationPresented = presented;
    if (presented) {
        // Each open builds a new popover that is deleted when closed. Its closed signal clears the
        // flag, so a popover dismissed any other way lets the next click open again.
        auto *popover = new JQPopover(this);
        popover->setObjectName(QStringLiteral("ruleDescriptionPopover"));
        popover->setAttribute(Qt::WA_DeleteOnClose);
        popover->setContent(descriptionContent(m_rule.kind));
        connect(popover, &JQPopover::closed, this, [this] { m_isInformationPresented = false; });
        m_popover = popover;
        popover->showAt(m_info, {}, Qt::RightEdge);
    } else if (m_popover) {
        m_popover->close();
    }
}

void RuleRow::setHover(bool hover)
{
    if (m_isHover == hover)
        return;
    m_isHover = hover;
    // update() repaints the card with the hover shadow and the brighter fill.
    m_info->setIcon(hover
            ? Symbols::icon(QStringLiteral("info.circle.fill"), ThemeColors::secondaryText())
            : QIcon());
    update();
}

void RuleRow::setPressing(bool pressing)
{
    if (m_isPressing == pressing)
        return;
    m_isPressing = pressing;
    CursorModifier::apply(this, pressing ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
}

void RuleRow::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHover(true);
}

void RuleRow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHover(false);
}

void RuleRow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The application filter is installed only while the card is shown. The flag keeps it from
    // being installed twice and tells the destructor whether to remove it.
    if (!m_monitoring) {
        qApp->installEventFilter(this);
        m_monitoring = true;
    }
}

void RuleRow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_monitoring) {
        qApp->removeEventFilter(this);
        m_monitoring = false;
    }
}

bool RuleRow::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_title || watched == m_title->parent())
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        fitTitle();
    // Since the filter sits on qApp, these events come from every object in the application. A
    // left press closes the hand only while the pointer is over this card, but a left release
    // anywhere opens it again.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (event->type() == QEvent::MouseButtonPress) {
                if (m_isHover)
                    setPressing(true);
            } else {
                setPressing(false);
            }
        }
    }
    // The base returns false, so the filter never swallows events meant for other widgets.
    return QWidget::eventFilter(watched, event);
}

void RuleRow::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms a drag. The press position later becomes the drag's hot spot.
    if (event->button() == Qt::LeftButton) {
        m_dragArmed = true;
        m_pressPos = event->position().toPoint();
    }
    QWidget::mousePressEvent(event);
}

void RuleRow::mouseMoveEvent(QMouseEvent *event)
{
    // The drag starts once the Manhattan distance from the press reaches the start distance. For
    // example, with a distance of 10, a press at (5,5) and the pointer at (12,8) gives 7+3, which
    // is still short.
    if (m_dragArmed && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_pressPos).manhattanLength()
            >= QApplication::startDragDistance()) {
        // The card is disarmed before exec, so moves after the drag cannot start another.
        m_dragArmed = false;
        startDrag();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void RuleRow::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragArmed = false;
    QWidget::mouseReleaseEvent(event);
}

void RuleRow::startDrag()
{
    auto *drag = new QDrag(this);
    // release() hands the MIME data to the QDrag, which then owns it.
    drag->setMimeData(RuleDragPayload::mimeData(m_rule).release());
    drag->setPixmap(grab());
    drag->setHotSpot(m_pressPos);
    // exec runs a nested event loop in which this card may be deleted, so the QPointer is checked
    // before the card is touched afterwards.
    QPointer<RuleRow> self(this);
    // Both copy and move are offered, with copy as the default.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    // The drag takes the button's release for itself.
    if (self)
        self->setPressing(false);
}

void RuleRow::placeInfoButton()
{
    // Right-aligned inside the shadow room and vertically centred. raise() keeps the button above
    // the label where the two overlap.
    m_info->move(width() - shadowRoom - infoSize, (height() - infoSize) / 2);
    m_info->raise();
}

void RuleRow::fitTitle()
{
    // Up to the card's trailing padding; the info button lies over the end,
    // as it lies over the card's content.
    const int room = width() - shadowRoom - trailingPadding - m_title->mapTo(this, QPoint()).x();
    // For a 200-wide card with the title at x 40, room is 200 - 3 - 10 - 40 = 147. A negative room
    // is clamped to 0.
    const QString shown
        = m_title->fontMetrics().elidedText(m_fullTitle, Qt::ElideRight, std::max(room, 0));
    // Setting the text only when it changes avoids a needless relayout, which could move the title
    // and re-enter fitTitle through the filter.
    if (m_title->text() != shown)
        m_title->setText(shown);
    // The tooltip appears only when the title is elided; an empty QString clears it.
    setToolTip(shown == m_fullTitle ? QString() : m_fullTitle);
}

void RuleRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Both depend on the width: the button hugs the right edge, and the title's room shrinks with
    // the card.
    placeInfoButton();
    fitTitle();
}

void RuleRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card is inset by shadowRoom on each side so the offset shadow stays inside the widget.
    const QRectF card = QRectF(rect()).adjusted(shadowRoom, shadowRoom, -shadowRoom, -shadowRoom);
    QPainterPath outline;
    outline.addRoundedRect(card, 5, 5);

    const MyShadow::Spec shadow
        = MyShadow::spec(m_isHover ? ShadowKind::Regular : ShadowKind::Mini);
    // The shadow is the same outline shifted down by the spec's offset. It is painted before the
    // card, so only its edge shows. Hover uses the larger Regular shadow.
    painter.fillPath(outline.translated(0, shadow.yOffset), shadow.color);

    QColor fill = palette().color(QPalette::Base);
    if (m_isHover) {
        // A slightly brighter card under the pointer.
        const int step = qRound(0.05 * 255);
        fill = QColor(std::min(255, fill.red() + step), std::min(255, fill.green() + step),
            std::min(255, fill.blue() + step), fill.alpha());
    }
    QColor stroke = palette().color(QPalette::WindowText);
    // Window text colour at a quarter opacity for the outline.
    stroke.setAlphaF(0.25);
    const BRZFillStrokeShape shape { outline, QBrush(fill), QBrush(stroke), 0.75, true };
    shape.paint(&painter, isLightPalette(palette()));
}

// ---------------------------------------------------------------------------

int RuleListView::columnCount(qreal width)
{
    // The negated comparison also catches NaN: any width below 140, or NaN, gives one column.
    if (!(width >= minColumnWidth))
        return 1;
    // Otherwise the count is whole columns: 300 gives 2, 420 gives 3. The cap of 1000 keeps a huge
    // width from overflowing int.
    return int(std::min<qreal>(std::floor(width / minColumnWidth), 1000));
}

RuleListView::RuleListView(AddRuleToFlow addRuleToFlow, QWidget *parent)
    : QWidget(parent)
    , m_header(new PaletteHeader(UiText::tr("リネーム ルール一覧"), this))
    , m_scroll(new QScrollArea(this))
    , m_grid(nullptr)
{
    setObjectName(QStringLiteral("ruleListView"));
    m_header->setObjectName(QStringLiteral("ruleListHeader"));
    m_header->setContentsMargins(6, 6, 6, 6);
    m_header->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    QPalette secondary = m_header->palette();
    secondary.setColor(QPalette::WindowText, ThemeColors::secondaryText());
    m_header->setPalette(secondary);

    // The grid widget lives in the scroll area. widgetResizable fits it to the viewport's width,
    // and it scrolls vertically behind a scroll bar that is always shown.
    auto *grid = new QWidget(m_scroll);
    grid->setObjectName(QStringLiteral("ruleListGrid"));
    m_grid = new QGridLayout(grid);
    m_grid->setContentsMargins(12, 12, 12, 12);
    m_scroll->setObjectName(QStringLiteral("ruleListScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setWidget(grid);

    // renameFlow gets no card. Each card copies its config into its own member.
    for (RuleKind kind : rulekind::allCases()) {
        if (kind == RuleKind::renameFlow)
            continue;
        m_ruleConfigs << RuleConfig(kind);
        m_cards << new RuleRow(m_ruleConfigs.last(), addRuleToFlow, grid);
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(m_scroll, 1);
    // The first layOut always runs, because m_columns starts at 0 and columnCount returns at least
    // one.
    layOut(columnCount(width()));
}

void RuleListView::layOut(int columns)
{
    // Returns when the count is unchanged, so resizes that keep the same column count redo
    // nothing.
    if (columns == m_columns)
        return;
    for (RuleRow *card : std::as_const(m_cards))
        m_grid->removeWidget(card);
    // Loops to the larger of the old and new counts so dropped columns lose their stretch. Going
    // from 3 to 2 columns, column 2 gets stretch 0.
    for (int c = 0; c < std::max(columns, m_columns); ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
    m_columns = columns;
    // Cards fill the rows left to right. With 10 cards in 3 columns, card 7 goes to row 2, column
    // 1.
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        m_grid->addWidget(m_cards.at(i), int(i / columns), int(i % columns));
    // Gives the row after the last card a stretch of 1. For 10 cards in 3 columns that is row 4,
    // the rounded-up quotient.
    m_grid->setRowStretch(int((m_cards.size() + columns - 1) / columns), 1);
}

void RuleListView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Runs on every resize; layOut's early return keeps this cheap when the column count is
    // unchanged.
    layOut(columnCount(width()));
}
