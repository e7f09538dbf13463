#pragma once
// Ties the run sheet to its flag: the flag going up opens the sheet over the
// main window (window-modal), the flag going down closes it, and the sheet
// ending by any other way lowers the flag.

#include "app/appservices.h"

#include <QObject>
#include <QPointer>

#include "mainwindow/runsheet/nowrenamingview.h"
class QWidget;

class RunSheetPresenter : public QObject {
    Q_OBJECT

public:
    RunSheetPresenter(const AppServices &services, QWidget *window);

    // The sheet while it is up.
    NowRenamingView *sheet() const { return m_sheet; }

private:
    void flagChanged(bool presented);

    AppServices m_services;
    QWidget *m_window;
    QPointer<NowRenamingView> m_sheet;
};
