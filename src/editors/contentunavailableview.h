#pragma once
// A pane's placeholder when there is nothing to show: a large dimmed
// symbol, a title and an optional description, centred.

#include <QWidget>

class QLabel;

class ContentUnavailableView : public QWidget {
    Q_OBJECT

public:
    // Texts are given translated; an empty description shows none.
    ContentUnavailableView(const QString &title, const QString &symbolName,
        const QString &description = QString(), QWidget *parent = nullptr);

    QString title() const;
    QString description() const;
    QString symbolName() const { return m_symbolName; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void paintSymbol();

    QString m_symbolName;
    QLabel *m_symbol;
    QLabel *m_title;
    QLabel *m_description;
};
