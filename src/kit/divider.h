#pragma once
// The thin line between two parts of a window: one point wide, drawn in the
// window's text colour at a low opacity so it shows on light and dark
// backgrounds alike and follows a change of appearance. Callers that need
// another name, colour or a shorter line set them on the line it gives.

#include <QColor>
#include <QFrame>
#include <optional>

class Divider : public QFrame {
    Q_OBJECT

public:
    explicit Divider(Qt::Orientation orientation, QWidget *parent = nullptr);

    // A colour of its own instead of the faint text colour.
    void setColor(const QColor &color);
    QColor color() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
    std::optional<QColor> m_color;
};

Divider *makeDivider(QWidget *parent, Qt::Orientation orientation = Qt::Horizontal);
