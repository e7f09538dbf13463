/*
 * Builds the same margin-less row as BRZStepper but with only the field: a caller-given step, no
 * digit grouping and clamping of typed values, with the title used solely as the field's
 * accessible title. Values pass straight to and from the field.
 */
#include "editors/forms/brzsteppertextfield.h"

#include "editors/forms/brzintegerfield.h"

#include <QHBoxLayout>
#include <QLineEdit>

BRZStepperTextField::BRZStepperTextField(
    const QString &title, qint64 step, qint64 lower, qint64 upper, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_field(new BRZIntegerField(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_field->setRange(lower, upper);
    m_field->setStep(step);
    m_field->setGrouped(false);
    m_field->setClampsTypedValue(true);
    m_field->setAccessibleTitle(title);
    m_field->setMinimumWidth(64);
    row->addWidget(m_field, 1);
    setFocusProxy(m_field);
    connect(m_field, &BRZIntegerField::valueEdited, this, &BRZStepperTextField::valueEdited);
}

void BRZStepperTextField::setValue(qint64 value)
{
    m_field->setValue(value);
}

qint64 BRZStepperTextField::value() const
{
    return m_field->value();
}
