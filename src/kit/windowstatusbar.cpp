/*
 * Builds the bottom bar of a window. A vertical layout stacks a divider over a row that holds the
 * base view. The overlay view sits in a separate box outside any layout and is positioned by hand:
 * placeOverlay recomputes that box's geometry from the bar's rect and the overlay alignment
 * whenever the bar resizes, or the overlay shows, hides or asks for a new layout. A
 * DraggableWindow helper made last handles window dragging.
 */
#include "kit/windowstatusbar.h"

#include "kit/divider.h"
#include "kit/draggablewindow.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

WindowStatusBar::WindowStatusBar(Qt::Alignment baseAlignment, Qt::Alignment overlayAlignment,
    bool isWindowDraggable, QWidget *baseView, QWidget *overlayView, QWidget *parent)
    : QWidget(parent)
    , m_base(baseView)
    , m_overlay(overlayView)
    , m_overlayAlignment(overlayAlignment)
{
    setObjectName(QStringLiteral("windowStatusBar"));
    setFixedHeight(Height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QFrame *divider = makeDivider(this);
    divider->setObjectName(QStringLiteral("windowStatusBarDivider"));
    column->addWidget(divider);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    column->addLayout(row, 1);
    if (m_base) {
        row->addWidget(m_base, 1, baseAlignment);
        // Never let tall content stretch the bar.
        m_base->setMaximumHeight(Height - 1);
    }

    if (m_overlay) {
        // The overlay sits above the drag area and takes its presses, so a
        // label in it does not start a window move.
        m_overlayBox = new QWidget(this);
        m_overlayBox->setObjectName(QStringLiteral("windowStatusBarOverlay"));
        m_overlayBox->setAttribute(Qt::WA_NoMousePropagation);
        auto *box = new QHBoxLayout(m_overlayBox);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(m_overlay);
        m_overlay->installEventFilter(this);
        // Raised so that it stacks above the divider and the base view, which share the bar as
        // parent.
        m_overlayBox->raise();
    }

    // isWindowDraggable reports this helper's enabled state rather than a flag stored in the bar.
    m_drag = new DraggableWindow(this, isWindowDraggable);
}

bool WindowStatusBar::isWindowDraggable() const
{
    return m_drag->isEnabled();
}

void WindowStatusBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeOverlay();
}

bool WindowStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    // The overlay itself is watched, not its box. A LayoutRequest means its size hint may have
    // changed, and Show or Hide change the box's hint, so the box is placed again each time.
    if (watched == m_overlay
        && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show
            || event->type() == QEvent::Hide))
        placeOverlay();
    return QWidget::eventFilter(watched, event);
}

void WindowStatusBar::placeOverlay()
{
    if (!m_overlayBox)
        return;
    // The box is never larger than the bar. alignedRect then positions that size inside the bar
    // and mirrors left and right in right-to-left layouts. Example: bar 400 by 28, hint 120 by 20,
    // AlignRight|AlignVCenter gives x 280, y 4.
    const QSize hint = m_overlayBox->sizeHint().boundedTo(size());
    const QRect area = rect();
    const QRect placed = QStyle::alignedRect(layoutDirection(), m_overlayAlignment, hint, area);
    m_overlayBox->setGeometry(placed);
    // Raised again on each placement, so it stays above siblings created after the constructor.
    m_overlayBox->raise();
}
