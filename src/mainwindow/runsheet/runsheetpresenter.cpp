/*
 * Opens the run sheet over the window when the global confirm flag rises and closes it when the
 * flag falls. The sheet finishing in any way lowers the flag. If the flag is already up when the
 * presenter is made, the sheet opens at once.
 */
#include "mainwindow/runsheet/runsheetpresenter.h"

#include "engine/globaldatamodel.h"
#include "mainwindow/runsheet/nowrenamingview.h"

#include <QWidget>

RunSheetPresenter::RunSheetPresenter(const AppServices &services, QWidget *window)
    : QObject(window)
    , m_services(services)
    , m_window(window)
{
    setObjectName(QStringLiteral("runSheetPresenter"));
    connect(services.globalData, &GlobalDataModel::isPresentedConfirmRunRenameChanged, this,
        &RunSheetPresenter::flagChanged);
    if (services.globalData->isPresentedConfirmRunRename())
        flagChanged(true);
}

void RunSheetPresenter::flagChanged(bool presented)
{
    if (presented) {
        // A second rise while the sheet is up is ignored, so there is never more than one sheet.
        if (m_sheet)
            return;
        m_sheet = new NowRenamingView(m_services, m_window);
        GlobalDataModel *global = m_services.globalData;
        connect(m_sheet, &QDialog::finished, global,
            [global] { global->setIsPresentedConfirmRunRename(false); });
        m_sheet->open();
        return;
    }
    if (NowRenamingView *sheet = m_sheet) {
        // m_sheet is cleared before done: the finished handler lowers the flag, which calls back
        // here with false, and that nested call then finds no sheet and returns.
        m_sheet = nullptr;
        sheet->done(QDialog::Accepted);
        sheet->deleteLater();
    }
}
