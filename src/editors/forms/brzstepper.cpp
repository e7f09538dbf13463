/*
 * Lays out a title label (outside forms only), a BRZIntegerField and an optional unit label in one
 * margin-less row; the field steps by 1, groups digits and stores typed values unclamped, so only
 * the arrows keep to the range. setTitle updates the label when there is one and always the
 * field's accessible title; value calls pass straight to the field.
 */
#include "editors/forms/brzstepper.h"

#include "editors/forms/brzintegerfield.h"

#include <QHBoxLayout>
#include <QLabel>

BRZStepper::BRZStepper(const QString &title, qint64 lower, qint64 upper,
    const std::optional<QString> &unit, bool isInForm, QWidget *parent)
    : QWidget(parent)
    , m_field(new BRZIntegerField(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // In a form m_titleLabel stays null, which setTitle checks before using it.
    if (!isInForm) {
        m_titleLabel = new QLabel(this);
        m_titleLabel->setObjectName(QStringLiteral("stepperTitle"));
        row->addWidget(m_titleLabel);
    }
    m_field->setRange(lower, upper);
    m_field->setStep(1);
    m_field->setGrouped(true);
    m_field->setClampsTypedValue(false);
    m_field->setMinimumWidth(64);
    row->addWidget(m_field, 1);
    if (unit) {
        auto *unitLabel = new QLabel(*unit, this);
        unitLabel->setObjectName(QStringLiteral("stepperUnit"));
        row->addWidget(unitLabel);
    }
    setTitle(title);
    setFocusProxy(m_field);
    connect(m_field, &BRZIntegerField::valueEdited, this, &BRZStepper::valueEdited);
}

void BRZStepper::setTitle(const QString &title)
{
    m_title = title;
    if (m_titleLabel)
        m_titleLabel->setText(title);
    m_field->setAccessibleTitle(title);
}

void BRZStepper::setValue(qint64 value)
{
    m_field->setValue(value);
}

qint64 BRZStepper::value() const
{
    return m_field->value();
}
