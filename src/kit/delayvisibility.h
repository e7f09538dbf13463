#pragma once
// Content that appears, or disappears, a while after it is shown. The
// container holds one content widget: in Show mode the content stays hidden
// for the delay and then comes in; in Hide mode it is shown at once and taken
// away after the delay. Every appearance of the container starts a new
// delay; earlier ones are not cancelled. The timers belong to the container,
// so none fires after it is gone. A fade duration above 0 animates the change.
//
//     auto *spinner = new DelayVisibilityModifier(DelayVisibilityModifier::Mode::Show, 500,
//         new BusyIndicator, this);

#include <QPointer>
#include <QWidget>

class DelayVisibilityModifier : public QWidget {
    Q_OBJECT

public:
    enum class Mode { Show, Hide };

    DelayVisibilityModifier(
        Mode mode, int delayMs, QWidget *content, QWidget *parent = nullptr, int fadeMs = 0);

    Mode mode() const { return m_mode; }
    QWidget *content() const { return m_content; }
    // Whether the content is currently held (shown) by the container.
    bool isContentVisible() const { return m_visible; }

signals:
    void contentVisibilityChanged(bool visible);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setContentVisible(bool visible, bool animated);

    Mode m_mode;
    int m_delayMs;
    int m_fadeMs;
    QPointer<QWidget> m_content;
    bool m_visible = false;
};
