#pragma once
// Moving a window by dragging one of its views. A left-button press on the
// target widget (or on a child that lets the press through, such as a label)
// hands the drag to the window manager through QWindow::startSystemMove();
// controls that take the press themselves (buttons, fields) keep working.
//
//     new DraggableWindow(headerStrip);            // owned by the strip
//     new DraggableWindow(headerStrip, false);     // adds nothing
//
// A disabled modifier leaves every event of the target untouched.

#include <QObject>
#include <QPointer>

class QWidget;

class DraggableWindow : public QObject {
    Q_OBJECT

public:
    explicit DraggableWindow(QWidget *target, bool isEnabled = true);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Starts a system move of `widget`'s window; false when the platform
    // cannot (the offscreen platform, for one).
    static bool startWindowMove(QWidget *widget);

signals:
    // A press on the target asked for a window move.
    void moveRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_target;
    bool m_enabled;
};
