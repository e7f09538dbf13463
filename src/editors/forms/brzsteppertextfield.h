#pragma once
// Integer input whose value is kept inside its range: every change, typed or
// stepped, is pulled into it. A value already outside the range when shown
// stays as it is until it next changes. Digits are never grouped; the
// stepper beside the field takes no keyboard focus. Texts are given
// translated.

#include <QWidget>

class BRZIntegerField;

class BRZStepperTextField : public QWidget {
    Q_OBJECT

public:
    BRZStepperTextField(
        const QString &title, qint64 step, qint64 lower, qint64 upper, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setValue(qint64 value);
    qint64 value() const;
    BRZIntegerField *field() const { return m_field; }

signals:
    void valueEdited(qint64 value);

private:
    QString m_title;
    BRZIntegerField *m_field;
};
