/*
 * Builds one card of the flow: a header with the rule's number, icon, title and delete button, a
 * divider, and the rule's compact editor below. The card keeps only the rule's id and kind. Its
 * move, delete and drag actions look the rule up in the model by id when they run, so they act on
 * its current settings. The editor reads and writes the whole list through a binding to the model.
 * refresh, which the builder calls after every change, updates the number, padding, move actions
 * and editor, and paintEvent draws the balloon outline inside the card's padding.
 */
#include "sidebar/flowrow.h"

#include "editors/forms/brzfillstrokeshape.h"
#include "editors/forms/brzformsection.h"
#include "editors/rulebinding.h"
#include "editors/ruleeditors.h"
#include "editors/ruleeditview.h"
#include "kit/divider.h"
#include "kit/elidingpicker.h"
#include "kit/fontroles.h"
#include "kit/shadows.h"
#include "kit/symbols.h"
#include "kit/themecolors.h"
#include "rules/ruledragpayload.h"
#include "rules/uitext.h"
#include "sidebar/accessibleactions.h"
#include "sidebar/balloonshape.h"
#include "sidebar/flowbuilderviewmodel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// This is the bottom room below a card that is not last, where its balloon tail is drawn. It
// matches BalloonShape's default bubbleHeight.
constexpr int tailRoom = 12;
// The least width of a pop-up inside a card: a long choice (in English) is
// shortened with "…" rather than widen every card past the pane, which
// would cut off the cards' right edge.
constexpr int popUpMinimumWidth = 72;

void letPopUpsShrink(QWidget *editor)
{
    // Only pop-ups whose natural width exceeds the least width are capped; narrower ones keep
    // their own.
    for (QComboBox *popUp : editor->findChildren<QComboBox *>()) {
        ElidingPicker::install(popUp);
        if (popUp->minimumSizeHint().width() > popUpMinimumWidth)
            popUp->setMinimumWidth(popUpMinimumWidth);
    }
}
} // namespace

FlowRow::FlowRow(FlowBuilderViewModel *model, const AppServices &services, const RuleConfig &rule,
    QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_ruleId(rule.id)
    , m_kind(rule.kind)
    , m_header(new QWidget(this))
    , m_number(new QLabel(m_header))
    , m_title(new FlowRowTitle(m_header))
    , m_delete(new QToolButton(m_header))
    , m_moveUp(new QAction(UiText::tr("上へ移動"), this))
    , m_moveDown(new QAction(UiText::tr("下へ移動"), this))
{
    setObjectName(QStringLiteral("flowRow"));
    setAttribute(Qt::WA_Hover);

    m_header->setObjectName(QStringLiteral("flowRowHeader"));
    m_header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Right-clicking the header shows its QActions, the same move actions the title offers to
    // assistive technologies.
    m_header->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The card watches its header's mouse events to start a drag from it.
    m_header->installEventFilter(this);
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(16, 10, 16, 10);
    headerRow->setSpacing(4);

    m_number->setObjectName(QStringLiteral("flowRowNumber"));
    // Fixed-pitch bold digits at body size keep the number's width steady as it changes.
    QFont numberFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    numberFont.setPointSizeF(roleFont(FontRole::Body).pointSizeF());
    numberFont.setBold(true);
    m_number->setFont(numberFont);
    m_number->setMinimumWidth(20);
    QPalette secondary = m_number->palette();
    secondary.setColor(QPalette::WindowText, ThemeColors::secondaryText());
    m_number->setPalette(secondary);
    headerRow->addWidget(m_number);

    headerRow->addSpacing(8);
    headerRow->addWidget(makeDivider(m_header, Qt::Vertical));
    headerRow->addSpacing(8);

    auto *icon = new QLabel(m_header);
    icon->setObjectName(QStringLiteral("flowRowIcon"));
    icon->setProperty("symbolName", rulekind::systemImageName(rule.kind));
    icon->setPixmap(Symbols::pixmap(
        rulekind::systemImageName(rule.kind), QSize(18, 18), rulekind::color(rule.kind)));
    icon->setFixedSize(18, 18);
    headerRow->addWidget(icon);

    // The title is marked before its accessible name is first set in refresh below.
    enableAccessibleActions(m_title, QAccessible::StaticText);
    m_title->setObjectName(QStringLiteral("flowRowTitle"));
    m_title->setText(rulekind::title(rule.kind));
    m_title->setFont(roleFont(FontRole::Headline));
    // The title carries the move actions for assistive technologies, and the header carries the
    // same ones for its context menu.
    m_title->addAction(m_moveUp);
    m_title->addAction(m_moveDown);
    headerRow->addWidget(m_title);
    headerRow->addStretch(1);

    m_delete->setObjectName(QStringLiteral("flowRowDelete"));
    m_delete->setIcon(Symbols::icon(QStringLiteral("xmark"), ThemeColors::secondaryText()));
    m_delete->setAutoRaise(true);
    // NoFocus keeps the button out of the tab order, and clicking it leaves focus where it was.
    m_delete->setFocusPolicy(Qt::NoFocus);
    m_delete->setAccessibleName(UiText::tr("削除"));
    m_delete->setToolTip(UiText::tr("削除"));
    headerRow->addWidget(m_delete);

    m_moveUp->setObjectName(QStringLiteral("flowRowMoveUp"));
    m_moveDown->setObjectName(QStringLiteral("flowRowMoveDown"));
    m_header->addAction(m_moveUp);
    m_header->addAction(m_moveDown);
    connect(m_moveUp, &QAction::triggered, this, &FlowRow::moveUp);
    connect(m_moveDown, &QAction::triggered, this, &FlowRow::moveDown);
    connect(m_delete, &QToolButton::clicked, this, &FlowRow::deleteSelf);

    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("flowRowBody"));
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(12, 12, 12, 12);
    // A nested flow shows only a placeholder and gets no editor.
    if (rule.kind == RuleKind::renameFlow) {
        auto *text = new QLabel(UiText::tr("リネームフロー 編集用ビュー"), body);
        text->setObjectName(QStringLiteral("flowRowPlaceholder"));
        bodyColumn->addWidget(text);
    } else {
        // The QPointer lets the binding outlive the model: it then reads an empty list and drops
        // writes.
        QPointer<FlowBuilderViewModel> owner = model;
        // The binding gets this rule's id and reads and writes the whole list through the model.
        // Its writes use setFlowRuleConfigsForEdit, so setting edits make no undo step.
        auto binding = std::make_shared<RuleListBinding>(
            rule.id,
            [owner] { return owner ? owner->flowRuleConfigsForEdit() : QList<RuleConfig>(); },
            [owner](const QList<RuleConfig> &rules) {
                if (owner)
                    owner->setFlowRuleConfigsForEdit(rules);
            });
        m_editor = createCompactEditView(rule.kind, binding, services, body);
        // When no editor is made, the body stays empty.
        if (m_editor) {
            letPopUpsShrink(m_editor);
            bodyColumn->addWidget(m_editor);
        }
    }

    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(makeDivider(this));
    column->addWidget(body);

    // Index -1 with count 0 means no number, no move actions and tail room below, until the
    // builder's refresh gives the real place.
    refresh(rule, -1, 0);
}

QString FlowRow::positionDescription(RuleKind kind, std::optional<qsizetype> index, qsizetype count)
{
    QString text = rulekind::title(kind);
    // Example: index 2 of count 5 appends the 1-based position 3 and the total 5 to the title.
    if (index)
        text += QStringLiteral("、%1番目、全%2個中").arg(*index + 1).arg(count);
    return text;
}

void FlowRow::refresh(const RuleConfig &rule, qsizetype index, qsizetype count)
{
    m_index = index >= 0 ? std::optional(index) : std::nullopt;
    m_count = count;
    // Example: with count 3, index 2 is last. With count 0, no card is last.
    const bool last = count > 0 && index == count - 1;
    // Margins are reset only when the last-card state flips, or on the first call while nothing
    // has been shown yet.
    if (last != m_isLast || !m_shown) {
        m_isLast = last;
        layout()->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding,
            verticalPadding + (m_isLast ? lastBottomPadding : tailRoom));
        update();
    }
    m_number->setVisible(m_index.has_value());
    m_number->setText(positionText());
    m_title->setAccessibleName(positionDescription());
    // A hidden action leaves both the header's context menu and the title's accessible action
    // list.
    m_moveUp->setVisible(m_index && *m_index >= 1);
    m_moveDown->setVisible(m_index && *m_index < count - 1);
    // The editor is refreshed only when the rule differs from the one last shown. A rebuild after
    // one card's edit therefore leaves the other editors alone.
    if (m_editor && m_shown != rule)
        m_editor->refresh(rule);
    m_shown = rule;
}

QString FlowRow::positionText() const
{
    return m_index ? QString::number(*m_index + 1) : QString();
}

QString FlowRow::positionDescription() const
{
    return positionDescription(m_kind, m_index, m_count);
}

QList<QAction *> FlowRow::moveActions() const
{
    QList<QAction *> offered;
    for (QAction *action : { m_moveUp, m_moveDown }) {
        if (action->isVisible())
            offered << action;
    }
    return offered;
}

QRectF FlowRow::cardRect() const
{
    // The last card's drawn area also leaves out lastBottomPadding. Other cards keep the tail's
    // room inside it, where the shape draws the tail.
    return QRectF(rect()).adjusted(horizontalPadding, verticalPadding, -horizontalPadding,
        -(verticalPadding + (m_isLast ? lastBottomPadding : 0)));
}

void FlowRow::moveUp()
{
    if (!m_model)
        return;
    // The rule is looked up by id, so the model's equality search gets its current value, setting
    // edits included.
    if (const auto rule = m_model->ruleWithId(m_ruleId))
        m_model->moveRuleUp(*rule);
}

void FlowRow::moveDown()
{
    if (!m_model)
        return;
    if (const auto rule = m_model->ruleWithId(m_ruleId))
        m_model->moveRuleDown(*rule);
}

void FlowRow::deleteSelf()
{
    if (!m_model)
        return;
    if (const auto rule = m_model->ruleWithId(m_ruleId))
        m_model->deleteRule(*rule);
}

void FlowRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const BalloonShape shape { hasBubble() };
    const QRectF card = cardRect();
    const QPainterPath outline = shape.path(card);

    const MyShadow::Spec shadow = MyShadow::spec(ShadowKind::Small);
    // The shadow is the outline shifted down by the spec's offset and filled first. The card's own
    // fill then covers all of it but that offset.
    painter.fillPath(outline.translated(0, shadow.yOffset), shadow.color);
    painter.fillPath(outline, palette().color(QPalette::Base));

    // The header's band, cut to the card's rounded top.
    painter.save();
    painter.setClipPath(outline);
    QColor band = palette().color(QPalette::WindowText);
    band.setAlphaF(0.1);
    // The band runs from the card's top down to the header's last pixel row. geometry().bottom()
    // is inclusive, hence the +1.
    painter.fillRect(QRectF(card.left(), card.top(), card.width(),
                         m_header->geometry().bottom() + 1 - card.top()),
        band);
    painter.restore();

    QColor stroke = palette().color(QPalette::WindowText);
    stroke.setAlphaF(0.3);
    const BRZFillStrokeShape frame { outline, QBrush(Qt::transparent), QBrush(stroke), 0.75,
        false };
    frame.paint(&painter, isLightPalette(palette()));
}

bool FlowRow::eventFilter(QObject *watched, QEvent *event)
{
    // The header is the card's handle for dragging it to another place.
    if (watched == m_header) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Only a left press arms a drag, and the press position is kept in header coordinates,
            // like the moves that follow.
            if (mouse->button() == Qt::LeftButton) {
                m_pressed = true;
                m_pressPos = mouse->position().toPoint();
            }
            break;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Example: with a start distance of 10, a move 6 right and 5 down gives a Manhattan
            // length of 11 and starts the drag.
            if (m_pressed && (mouse->buttons() & Qt::LeftButton)
                && (mouse->position().toPoint() - m_pressPos).manhattanLength()
                    >= QApplication::startDragDistance()) {
                m_pressed = false;
                startDrag();
                // m_pressed is cleared first so the same press cannot start a second drag, and
                // returning true swallows the move that started it.
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            m_pressed = false;
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FlowRow::startDrag()
{
    if (!m_model)
        return;
    const auto rule = m_model->ruleWithId(m_ruleId);
    if (!rule)
        return;
    auto *drag = new QDrag(this);
    // The payload carries the rule's current value, id included, so a drop on this flow's column
    // moves the card rather than adding a copy.
    drag->setMimeData(RuleDragPayload::mimeData(*rule).release());
    // The drag image is the card's picture scaled to half its width, at least 1 pixel.
    drag->setPixmap(grab().scaledToWidth(qMax(1, width() / 2), Qt::SmoothTransformation));
    // Move is the default action; copy is also allowed.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}
