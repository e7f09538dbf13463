#pragma once
// Integer input with stepper arrows for a value whose range only the arrows
// keep to: a typed number is stored as typed (positions are clamped where
// they are used). The number shows with the locale's digit grouping.
// Row: [title, unless in a form] [field with arrows] [unit].

#include <QWidget>

#include <optional>

class BRZIntegerField;
class QLabel;

class BRZStepper : public QWidget {
    Q_OBJECT

public:
    // Texts are given translated. In a form (isInForm) the title is left out
    // of the row: the form's row label carries it.
    BRZStepper(const QString &title, qint64 lower, qint64 upper, const std::optional<QString> &unit,
        bool isInForm, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    void setValue(qint64 value);
    qint64 value() const;
    BRZIntegerField *field() const { return m_field; }

signals:
    void valueEdited(qint64 value);

private:
    QString m_title;
    QLabel *m_titleLabel = nullptr;
    BRZIntegerField *m_field;
};
