#pragma once
// A 64-bit integer field with stepper arrows, the common body of BRZStepper
// and BRZStepperTextField. It shows what it is given with setValue() and
// reports the user's changes with valueEdited(); it never writes a value on
// its own, so a stored value outside the range is shown as stored until the
// user changes it. Typed text is committed when editing ends (Return or
// focus leaving the field); text that is no number brings back the shown
// value.

#include <QWidget>

#include <optional>

class QLineEdit;
class QToolButton;

class BRZIntegerField : public QWidget {
    Q_OBJECT

public:
    explicit BRZIntegerField(QWidget *parent = nullptr);

    void setRange(qint64 lower, qint64 upper);
    qint64 lower() const { return m_lower; }
    qint64 upper() const { return m_upper; }
    void setStep(qint64 step) { m_step = step; }
    // Digit grouping of the locale (where it groups) or never.
    void setGrouped(bool grouped);
    // Whether a typed value is pulled into the range (it always is by the arrows).
    void setClampsTypedValue(bool clamps) { m_clampsTyped = clamps; }
    void setAccessibleTitle(const QString &title);
    void setPlaceholderText(const QString &text);

    qint64 value() const { return m_value; }
    // Shows `value`; emits nothing. Text being typed is replaced only when
    // the value differs from the one shown before.
    void setValue(qint64 value);

    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

    // The value rules, apart from the widget.
    // What committing `typed` stores, or nothing when it is no number.
    static std::optional<qint64> committedValue(
        const QString &typed, bool clamps, qint64 lower, qint64 upper);
    // One arrow click from `value` (steps > 0 up), kept inside the range.
    static qint64 steppedValue(qint64 value, int steps, qint64 step, qint64 lower, qint64 upper);

signals:
    void valueEdited(qint64 value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // While the user works in the field, the wheel steps it as the arrows
    // do; otherwise it is left to the pane around the field.
    void wheelEvent(QWheelEvent *event) override;

private:
    void commit();
    void stepBy(int steps);
    void showValue();
    void updateArrows();

    QLineEdit *m_edit;
    QToolButton *m_up;
    QToolButton *m_down;
    qint64 m_value = 0;
    qint64 m_lower = 0;
    qint64 m_upper = 0;
    qint64 m_step = 1;
    bool m_grouped = false;
    bool m_clampsTyped = false;
    // Wheel turns short of a whole notch (fine-grained wheels, touchpads).
    int m_wheelRemainder = 0;
};
