#pragma once
// Keeps the mouse wheel for scrolling inside a scrolling pane. A pop-up,
// spin box or slider in the pane takes the wheel only while it has the
// keyboard focus; without it the wheel scrolls the pane, as it would over
// any other part of it. A control turned by a wheel that only passed over
// it would change a setting the user never meant to touch. A clicked
// control has the focus and so turns with the wheel. Number fields of our
// own that step with the wheel keep the same rule by themselves: without
// the focus they leave the wheel to the pane.
//
// Installed once on a pane, the guard covers every control inside it,
// including those added later.

#include <QObject>

class QAbstractScrollArea;
class QWidget;

class WheelGuard : public QObject {
    Q_OBJECT

public:
    // Guards `pane`; the guard lives as long as the pane. Installing twice
    // keeps one guard.
    static WheelGuard *install(QAbstractScrollArea *pane);

    // Whether `widget` is a control the wheel would turn (a pop-up, a spin
    // box or a slider; scroll bars scroll and are left alone).
    static bool isWheelControl(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WheelGuard(QAbstractScrollArea *pane);
    void watch(QWidget *widget);
    bool forward(QWidget *control, QEvent *event);
};
