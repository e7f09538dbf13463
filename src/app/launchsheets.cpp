#include "app/launchsheets.h"

#include "app/jqnotificationutility.h"
#include "app/notificationrequestsheet.h"
#include "kit/sheet.h"
#include "kit/whatsnew.h"

#include <QDialog>
#include <QWidget>

QList<LaunchSheets::Step> LaunchSheets::standardSteps()
{
    return {
        // The what's-new presenter opens its sheet as the window first comes
        // on screen.
        [](QWidget *window) -> QDialog * {
            const auto *presenter = window->findChild<NewFunctionsSheetPresenter *>();
            return presenter ? presenter->sheet() : nullptr;
        },
        [](QWidget *window) -> QDialog * {
            return NotificationRequestPreviewSheet::present(
                window, JQNotificationUtility::shared());
        },
    };
}

LaunchSheets *LaunchSheets::start(QWidget *window, QList<Step> steps)
{
    auto *sheets = new LaunchSheets(window, std::move(steps));
    QPointer<LaunchSheets> pending(sheets);
    Sheet::whenOnScreen(window, [pending] {
        if (pending)
            pending->runNext();
    });
    return sheets;
}

LaunchSheets::LaunchSheets(QWidget *window, QList<Step> steps)
    : QObject(window)
    , m_window(window)
    , m_steps(std::move(steps))
{
}

void LaunchSheets::runNext()
{
    while (m_window && !m_steps.isEmpty()) {
        const Step step = m_steps.takeFirst();
        if (QDialog *sheet = step(m_window)) {
            m_current = sheet;
            // Queued, so the finished sheet has left the screen before the next opens.
            connect(sheet, &QDialog::finished, this, &LaunchSheets::runNext, Qt::QueuedConnection);
            return;
        }
    }
    m_current = nullptr;
    emit finished();
    deleteLater();
}

void LaunchSheets::withdraw()
{
    m_steps.clear();
    // Hidden too when it has not come up yet, so it never does.
    if (m_current)
        m_current->done(QDialog::Rejected);
}
