#pragma once
// The main window: the rules sidebar, the rule editor and the item list, with
// every sheet of the window tied to its flag in GlobalDataModel. It owns no
// list, rule or rename state; the models come in through AppServices.

#include "engine/appservices.h"

#include <QMainWindow>
#include <QPointer>

class ContentView;
class ItemListView;
class OpenPanel;
class QDialog;
class QToolBar;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(const AppServices &services, QWidget *parent = nullptr);
    ~MainWindow() override;

    ContentView *contentView() const { return m_content; }
    ItemListView *itemListView() const;
    // The window's toolbar ("detail-toolbar"); the search field sits at its end.
    QToolBar *detailToolbar() const { return m_toolbar; }

    // The sheets while they are up (null otherwise).
    OpenPanel *openPanel() const;
    QDialog *runSheet() const;
    QDialog *exportSheet() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyEnableRule();
    void presentOpenPanel(bool presented);
    void presentRunSheet(bool presented);
    void presentExportSheet(bool presented);

    AppServices m_services;
    ContentView *m_content;
    QToolBar *m_toolbar;
    QPointer<OpenPanel> m_openPanel;
    QPointer<QDialog> m_runSheet;
    QPointer<QDialog> m_exportSheet;
    bool m_presentersRun = false;
};
