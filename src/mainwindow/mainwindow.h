#pragma once
// The main window: the rules sidebar, the rule editor and the item list, with
// every sheet of the window tied to its flag in GlobalDataModel. It owns no
// list, rule or rename state; the models come in through AppServices. It
// builds its panes and sheets itself; what only the application can do
// (other windows, help) it asks for through its commands' signals.

#include "engine/appservices.h"
#include "mainwindow/commands/detailtoolbar.h"

#include <QMainWindow>
#include <QPointer>

class ContentView;
class ItemListView;
class MainWindowCommands;
class OpenPanel;
class QDialog;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(const AppServices &services, QWidget *parent = nullptr);
    ~MainWindow() override;

    ContentView *contentView() const { return m_content; }
    ItemListView *itemListView() const;
    // The window's toolbar ("detail-toolbar"); the search field sits at its end.
    DetailToolbar *detailToolbar() const { return m_toolbar; }
    // The window's command set, shared by the toolbar and the menus.
    MainWindowCommands *commands() const;

    // The sheets while they are up (null otherwise).
    OpenPanel *openPanel() const;
    QDialog *runSheet() const;
    QDialog *exportSheet() const;

private:
    void applyEnableRule();
    void presentOpenPanel(bool presented);
    void presentRunSheet(bool presented);
    void presentExportSheet(bool presented);

    AppServices m_services;
    ContentView *m_content;
    DetailToolbar *m_toolbar;
    QPointer<OpenPanel> m_openPanel;
    QPointer<QDialog> m_runSheet;
    QPointer<QDialog> m_exportSheet;
};
