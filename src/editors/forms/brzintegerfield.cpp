/*
 * Implements the integer field: a right-aligned line edit with two stepper buttons. The value
 * changes through setValue() from outside, or through commit() and stepBy() from the user; both
 * user paths compute it with the static rules, store it, reformat the text with showValue() and
 * emit valueEdited() only when it differs. showValue() also refreshes which arrows are enabled.
 * Arithmetic saturates at the qint64 limits, so stepping near them cannot wrap around.
 */
#include "editors/forms/brzintegerfield.h"

#include "editors/forms/integertext.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

namespace {

qint64 saturatedAdd(qint64 a, qint64 b)
{
    qint64 out = 0;
    // A sum overflows only when both operands share a sign, so b's sign tells which limit was
    // passed.
    if (__builtin_add_overflow(a, b, &out))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return out;
}

qint64 saturatedMul(qint64 a, qint64 b)
{
    qint64 out = 0;
    // The true product is negative exactly when the signs differ, which picks the limit.
    if (__builtin_mul_overflow(a, b, &out))
        return (a < 0) != (b < 0) ? std::numeric_limits<qint64>::min()
                                  : std::numeric_limits<qint64>::max();
    return out;
}

QToolButton *arrowButton(Qt::ArrowType type, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(type);
    // Auto-repeat keeps stepping while a button is held; with no focus the buttons leave the caret
    // and typed text in the edit.
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(16, 11);
    button->setAutoRaise(true);
    return button;
}

} // namespace

BRZIntegerField::BRZIntegerField(QWidget *parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_up(arrowButton(Qt::UpArrow, this))
    , m_down(arrowButton(Qt::DownArrow, this))
{
    m_edit->setObjectName(QStringLiteral("integerEdit"));
    m_up->setObjectName(QStringLiteral("stepUp"));
    m_down->setObjectName(QStringLiteral("stepDown"));
    m_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);

    auto *arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_edit, 1);
    row->addLayout(arrows);

    connect(m_edit, &QLineEdit::editingFinished, this, &BRZIntegerField::commit);
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
    // Shows the initial 0; with the range 0..0 both arrows start disabled.
    showValue();
}

void BRZIntegerField::setRange(qint64 lower, qint64 upper)
{
    m_lower = lower;
    // An upper bound below the lower is raised to it, keeping std::clamp's precondition; the
    // current value is not pulled in.
    m_upper = std::max(lower, upper);
    updateArrows();
}

void BRZIntegerField::setGrouped(bool grouped)
{
    m_grouped = grouped;
    showValue();
}

void BRZIntegerField::setAccessibleTitle(const QString &title)
{
    m_edit->setAccessibleName(title);
    m_up->setAccessibleName(title);
    m_down->setAccessibleName(title);
}

void BRZIntegerField::setPlaceholderText(const QString &text)
{
    m_edit->setPlaceholderText(text);
}

void BRZIntegerField::setValue(qint64 value)
{
    // While the user is in the field, a repeat of the same value leaves the text being typed
    // alone.
    if (value == m_value && m_edit->hasFocus())
        return;
    m_value = value;
    showValue();
}

std::optional<qint64> BRZIntegerField::committedValue(
    const QString &typed, bool clamps, qint64 lower, qint64 upper)
{
    const std::optional<qint64> parsed = integertext::parse(typed);
    if (!parsed)
        return std::nullopt;
    // Typing 1500 in 1..999 stores 999 when clamping and 1500 otherwise.
    return clamps ? std::clamp(*parsed, lower, std::max(lower, upper)) : *parsed;
}

qint64 BRZIntegerField::steppedValue(
    qint64 value, int steps, qint64 step, qint64 lower, qint64 upper)
{
    // From 998, three steps of 1 in 1..999 give 1001, clamped to 999; a stored value outside the
    // range is pulled into it by the first step.
    return std::clamp(
        saturatedAdd(value, saturatedMul(steps, step)), lower, std::max(lower, upper));
}

bool BRZIntegerField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BRZIntegerField::wheelEvent(QWheelEvent *event)
{
    if (!m_edit->hasFocus()) {
        m_wheelRemainder = 0;
        // Ignored so the event goes on to the parent, letting the pane scroll past an unfocused
        // field.
        event->ignore();
        return;
    }
    // One notch (120 eighths of a degree) is one step, up for a turn away
    // from the user, as in the toolkit's own spin boxes.
    m_wheelRemainder += event->angleDelta().y();
    // Division truncates toward zero: touchpad deltas 40, 40 and 50 make 130, one step, with 10
    // kept for the next event.
    const int steps = m_wheelRemainder / QWheelEvent::DefaultDeltasPerStep;
    m_wheelRemainder -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0)
        stepBy(steps);
    event->accept();
}

void BRZIntegerField::commit()
{
    const std::optional<qint64> value
        = committedValue(m_edit->text(), m_clampsTyped, m_lower, m_upper);
    if (!value) {
        showValue();
        return;
    }
    const bool changed = *value != m_value;
    m_value = *value;
    showValue();
    if (changed)
        emit valueEdited(m_value);
}

void BRZIntegerField::stepBy(int steps)
{
    // A number typed but not yet committed is where the arrows start from.
    const qint64 from = integertext::parse(m_edit->text()).value_or(m_value);
    // Compared with m_value, not with the typed start: with 5 stored and 7 typed, Up stores and
    // reports 8.
    const qint64 next = steppedValue(from, steps, m_step, m_lower, m_upper);
    const bool changed = next != m_value;
    m_value = next;
    showValue();
    if (changed)
        emit valueEdited(m_value);
}

void BRZIntegerField::showValue()
{
    const QString text = integertext::format(m_value, m_grouped);
    // Skipping an identical setText keeps the caret where the user left it.
    if (m_edit->text() != text)
        m_edit->setText(text);
    updateArrows();
}

void BRZIntegerField::updateArrows()
{
    // Strict comparisons: at a bound its arrow is off, and a value stored above the upper bound
    // leaves only Down enabled.
    m_up->setEnabled(m_value < m_upper);
    m_down->setEnabled(m_value > m_lower);
}
