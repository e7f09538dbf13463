/*
 * Holds one centred content widget. On each non-spontaneous show of the container, it puts the
 * content in its starting state at once, then after the delay in its final state, with an optional
 * fade. setContentVisible keeps m_visible as the wanted state and emits the signal only when that
 * state changes.
 */
#include "kit/delayvisibility.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

DelayVisibilityModifier::DelayVisibilityModifier(
    Mode mode, int delayMs, QWidget *content, QWidget *parent, int fadeMs)
    : QWidget(parent)
    , m_mode(mode)
    , m_delayMs(qMax(0, delayMs))
    , m_fadeMs(qMax(0, fadeMs))
    , m_content(content)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content) {
        layout->addWidget(content, 0, Qt::AlignCenter);
        content->setVisible(false);
    }
}

void DelayVisibilityModifier::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows, such as a window being restored, come from the system and start no new
    // delay.
    if (event->spontaneous())
        return;
    // Show mode starts hidden and Hide mode starts shown, both without a fade.
    setContentVisible(m_mode == Mode::Hide, false);
    // `this` as the context: the timer dies with the container.
    QTimer::singleShot(m_delayMs, this, [this] { setContentVisible(m_mode == Mode::Show, true); });
}

void DelayVisibilityModifier::setContentVisible(bool visible, bool animated)
{
    if (!m_content)
        return;
    const bool changed = visible != m_visible;
    m_visible = visible;
    if (animated && m_fadeMs > 0 && changed) {
        // A new effect replaces any earlier one on the content; setGraphicsEffect deletes the old
        // effect, and with it any animation parented to it.
        auto *effect = new QGraphicsOpacityEffect(m_content);
        m_content->setGraphicsEffect(effect);
        auto *fade = new QPropertyAnimation(effect, "opacity", effect);
        fade->setDuration(m_fadeMs);
        fade->setStartValue(visible ? 0.0 : 1.0);
        fade->setEndValue(visible ? 1.0 : 0.0);
        if (visible) {
            m_content->setVisible(true);
            connect(fade, &QPropertyAnimation::finished, m_content,
                [content = m_content] { content->setGraphicsEffect(nullptr); });
        } else {
            // Checking m_visible when the fade ends lets a later request to show win: if the
            // content is wanted visible again by then, it is not hidden.
            connect(fade, &QPropertyAnimation::finished, m_content, [this, content = m_content] {
                if (!m_visible)
                    content->setVisible(false);
                content->setGraphicsEffect(nullptr);
            });
        }
        fade->start();
    } else {
        m_content->setVisible(visible);
    }
    if (changed)
        emit contentVisibilityChanged(visible);
}
