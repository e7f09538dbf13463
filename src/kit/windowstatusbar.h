#pragma once
// The bar along the bottom edge of a window: exactly 28 high whatever it
// holds, a divider line on top, a base content stretched over the full width,
// an overlay content laid over the bar, the window background behind it.
// Dragging the bar moves the window (when window dragging is on); the overlay
// content is never a drag handle, and controls inside keep their clicks.
//
//     auto *bar = new WindowStatusBar(Qt::AlignCenter, Qt::AlignRight | Qt::AlignVCenter, true,
//         countLabel, sliderBox, this);

#include <QPointer>
#include <QWidget>

class DraggableWindow;

class WindowStatusBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int Height = 28;

    WindowStatusBar(Qt::Alignment baseAlignment, Qt::Alignment overlayAlignment,
        bool isWindowDraggable, QWidget *baseView, QWidget *overlayView, QWidget *parent = nullptr);

    QWidget *baseView() const { return m_base; }
    QWidget *overlayView() const { return m_overlay; }
    bool isWindowDraggable() const;
    DraggableWindow *dragger() const { return m_drag; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeOverlay();

    QPointer<QWidget> m_base;
    QPointer<QWidget> m_overlay;
    QWidget *m_overlayBox = nullptr;
    Qt::Alignment m_overlayAlignment;
    DraggableWindow *m_drag;
};
