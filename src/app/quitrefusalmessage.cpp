#include "app/quitrefusalmessage.h"

#include "app/standardtexts.h"
#include "kit/sheet.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QScreen>

#include <algorithm>

QuitRefusalMessage::QuitRefusalMessage(QWidget *parent)
    : QMessageBox(parent)
{
    setObjectName(QStringLiteral("quitRefusedMessage"));
    setAttribute(Qt::WA_DeleteOnClose);
    setIcon(QMessageBox::Information);
    // Named by its title; the message is what a screen reader reads next.
    Sheet::setTitle(this, StandardTexts::quitRefusedTitle());
    setText(StandardTexts::quitRefusedDuringRun());
    setAccessibleDescription(text());
    setStandardButtons(QMessageBox::Ok);
}

void QuitRefusalMessage::keepClearOf(QWidget *sheet)
{
    if (m_sheet == sheet)
        return;
    if (m_sheet)
        m_sheet->removeEventFilter(this);
    m_sheet = sheet;
    if (m_sheet)
        m_sheet->installEventFilter(this);
    fit();
}

void QuitRefusalMessage::showEvent(QShowEvent *event)
{
    // The box takes its own size here; the sheet may then narrow it.
    QMessageBox::showEvent(event);
    fit();
}

bool QuitRefusalMessage::event(QEvent *event)
{
    // The box lays itself out afresh at its own width on a layout request.
    const bool done = QMessageBox::event(event);
    if (event->type() == QEvent::LayoutRequest)
        fit();
    return done;
}

void QuitRefusalMessage::changeEvent(QEvent *event)
{
    QMessageBox::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LanguageChange:
        fit();
        break;
    default:
        break;
    }
}

bool QuitRefusalMessage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sheet) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            fit();
            break;
        default:
            break;
        }
    }
    return QMessageBox::eventFilter(watched, event);
}

void QuitRefusalMessage::fit()
{
    if (m_fitting || !isVisible() || !m_sheet || !m_sheet->isVisible())
        return;
    m_fitting = true;
    // Laid out afresh at the width the box picks for itself (setting the
    // text does that: it fixes the box's size), then wrapped to the sheet's
    // width when wider. The size is read from those limits: the window's
    // own geometry may still be catching up with the window system's.
    setText(text());
    QSize own = minimumSize();
    const int limit = m_sheet->width();
    if (own.width() > limit) {
        for (QLabel *label : findChildren<QLabel *>()) {
            if (label->text() == text())
                label->setWordWrap(true);
        }
        layout()->activate();
        own = QSize(limit,
            layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(limit)
                                          : layout()->totalMinimumSize().height());
        setFixedSize(own);
    }

    // Below the sheet, or above it, centred on it, inside the screen.
    const QRect sheet = m_sheet->frameGeometry();
    const QRect area = m_sheet->screen()->availableGeometry();
    const QSize outer = own + (frameGeometry().size() - size()).expandedTo(QSize(0, 0));
    int y = sheet.bottom() + 1 + gap;
    if (y + outer.height() > area.bottom() + 1) {
        const int above = sheet.top() - gap - outer.height();
        y = above >= area.top() ? above : std::max(area.top(), area.bottom() + 1 - outer.height());
    }
    const int x = std::clamp(sheet.center().x() - outer.width() / 2, area.left(),
        std::max(area.left(), area.right() + 1 - outer.width()));
    move(x, y);
    // The wrapping asked for a new layout, which would undo the fitting.
    QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    m_fitting = false;
}
