#pragma once
// The forms of the rule editors. A BRZFormSection is one group of rows
// (labels leading, controls trailing) with an optional header; grouped
// sections are drawn as a rounded box (the sectioned editors), plain ones
// as bare rows (the compact editors in flow cards). BRZForm stacks sections
// in a scrollable column.
//
// Rows can be hidden; a hidden row keeps its control and the value shown.

#include <QFrame>
#include <QScrollArea>

class QFormLayout;
class QLabel;
class QVBoxLayout;

class BRZFormSection : public QFrame {
    Q_OBJECT

public:
    explicit BRZFormSection(QWidget *parent = nullptr);

    // Texts are given translated. An empty header shows none.
    void setHeader(const QString &header);
    QString header() const;
    void setGrouped(bool grouped);
    bool isGrouped() const { return m_grouped; }

    void addRow(const QString &label, QWidget *field);
    void addRow(QWidget *field);
    void setRowVisible(QWidget *field, bool visible);
    bool isRowVisible(QWidget *field) const;
    QFormLayout *formLayout() const { return m_rows; }

private:
    QLabel *m_header;
    QFrame *m_box;
    QFormLayout *m_rows;
    bool m_grouped = true;
};

class BRZForm : public QScrollArea {
    Q_OBJECT

public:
    explicit BRZForm(QWidget *parent = nullptr);
    void addSection(QWidget *section);
    // The sections in order (shown or not).
    QList<QWidget *> sections() const { return m_sections; }

private:
    QVBoxLayout *m_column;
    QList<QWidget *> m_sections;
};
