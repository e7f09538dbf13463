#include "mainwindow/runsheet/runsheetparts.h"

#include "kit/shadows.h"
#include "kit/symbols.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QTimer>

RunSheetHeader::RunSheetHeader(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("runSheetHeader"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(64);
}

void RunSheetHeader::setLook(Look look)
{
    if (m_look == look)
        return;
    m_look = look;
    setFixedHeight(look == Look::running ? 40 : 64);
    update();
}

QString RunSheetHeader::statusSymbol() const
{
    return m_look == Look::errored ? QStringLiteral("exclamationmark.triangle.fill")
                                   : QStringLiteral("checkmark.circle.fill");
}

QSize RunSheetHeader::sizeHint() const
{
    return { 64, m_look == Look::running ? 40 : 64 };
}

void RunSheetHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPoint centre = rect().center();
    if (isStatusVisible()) {
        const QColor tint = m_look == Look::finished ? QColor(52, 199, 89) : QColor(255, 204, 0);
        const int side = std::min(64, height());
        const QPixmap symbol = Symbols::pixmap(statusSymbol(), QSize(side, side), tint);
        painter.drawPixmap(centre.x() - side / 2, centre.y() - side / 2, symbol);
    }
    const int iconSide = m_look == Look::confirm ? 64 : m_look == Look::running ? 40 : 36;
    QPoint iconCentre = centre;
    if (isStatusVisible())
        iconCentre += QPoint(22, 18);
    const QIcon appIcon = QApplication::windowIcon();
    const QPixmap icon = appIcon.isNull() ? Symbols::pixmap(QStringLiteral("doc"),
                             QSize(iconSide, iconSide), palette().text().color())
                                          : appIcon.pixmap(iconSide, iconSide);
    MyShadow::paint(&painter,
        QPointF(iconCentre.x() - iconSide / 2.0, iconCentre.y() - iconSide / 2.0), icon,
        ShadowKind::Small, true);
}

RunSheetSpinner::RunSheetSpinner(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("runSheetSpinner"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(16, 16);
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 30) % 360;
        update();
    });
    hide();
}

void RunSheetSpinner::setSpinning(bool on)
{
    if (m_spinning == on)
        return;
    m_spinning = on;
    setVisible(on);
    if (on)
        m_timer->start();
    else
        m_timer->stop();
}

void RunSheetSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(m_angle);
    const QColor base = palette().color(QPalette::ButtonText);
    for (int i = 0; i < 12; ++i) {
        QColor c = base;
        c.setAlphaF(0.15 + 0.85 * (i / 11.0));
        painter.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -4), QPointF(0, -7));
        painter.rotate(30);
    }
}
