/*
 * Draws the run sheet's progress as a rounded track with an accent fill whose width follows an
 * eased slide toward the completed fraction. setProgress stores the raw value and total, then
 * either sets the drawn fraction straight away while the bar is hidden or animates from the
 * fraction now drawn to the new one. Each animation frame stores m_shown and asks for a repaint,
 * and paintEvent reads only m_shown.
 */
#include "mainwindow/runsheet/quicklinearprogress.h"

#include "kit/themecolors.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

QuickLinearProgressBar::QuickLinearProgressBar(QWidget *parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("runProgressBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_animation->setDuration(200);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_shown = v.toDouble();
        update();
    });
}

double QuickLinearProgressBar::fractionCompleted() const
{
    // A comparison with NaN is false, so a zero, negative or NaN total all give 0; the ratio is
    // clamped, so value 3 of total 2 gives 1 and value -1 gives 0.
    if (!(m_total > 0))
        return 0;
    return std::clamp(m_value / m_total, 0.0, 1.0);
}

void QuickLinearProgressBar::setProgress(double value, double total)
{
    // Repeating the same pair returns here, so a slide already running is not restarted.
    if (value == m_value && total == m_total)
        return;
    m_value = value;
    m_total = total;
    // m_shown holds the fraction the stopped slide had reached, so the next slide starts from
    // there rather than jumping back.
    m_animation->stop();
    // A hidden bar shows no frames, so it takes the new fraction at once and does not slide in
    // when it appears.
    if (!isVisible()) {
        m_shown = fractionCompleted();
        return;
    }
    m_animation->setStartValue(m_shown);
    m_animation->setEndValue(fractionCompleted());
    m_animation->start();
}

QSize QuickLinearProgressBar::sizeHint() const
{
    return { 100, barHeight };
}

QSize QuickLinearProgressBar::minimumSizeHint() const
{
    return { 10, barHeight };
}

void QuickLinearProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The track is centred vertically: in an 11-pixel-high widget its top is at 3.
    const QRectF track(0, (height() - barHeight) / 2.0, width(), barHeight);
    const qreal radius = barHeight / 2.0;
    QColor trackColor = palette().color(QPalette::WindowText);
    trackColor.setAlphaF(0.1);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, radius, radius);
    // The fill is the track width times the drawn fraction, e.g. 200 px at 0.25 gives 50 px; at 0
    // nothing is drawn over the track.
    const qreal filled = track.width() * std::clamp(m_shown, 0.0, 1.0);
    if (filled > 0) {
        painter.setBrush(ThemeColors::accent());
        painter.drawRoundedRect(QRectF(track.topLeft(), QSizeF(filled, barHeight)), radius, radius);
    }
}
