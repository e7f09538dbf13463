/*
 * Builds the main window around a ContentView and a command toolbar, and moves the list view's
 * search field to the toolbar's end behind an expanding spacer. It routes the item table's
 * requests to file reveal, the column chooser signal and the preview toggle. The content and
 * toolbar are enabled only while there is no rename manager or its phase is confirm. Three sheets
 * follow their GlobalDataModel flags: a raised flag builds the dialog once, a QPointer tracks it
 * until it deletes itself on close, and its finished() lowers the flag again.
 */
#include "mainwindow/mainwindow.h"

#include "engine/globaldatamodel.h"
#include "engine/itemlistmanager.h"
#include "engine/renamemanager.h"
#include "export/exportcsvsheet.h"
#include "kit/filereveal.h"
#include "kit/sheet.h"
#include "mainwindow/commands/commandplacement.h"
#include "mainwindow/commands/detailtoolbar.h"
#include "mainwindow/commands/mainwindowcommands.h"
#include "mainwindow/contentview.h"
#include "mainwindow/detailview.h"
#include "mainwindow/itemtable/itemtableview.h"
#include "mainwindow/listview/itemlistview.h"
#include "mainwindow/openpanel/openpanel.h"
#include "mainwindow/quicklook/jqquicklookmanager.h"
#include "mainwindow/runsheet/nowrenamingview.h"
#include "platform/consoleline.h"
#include "rules/uitext.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QToolBar>

MainWindow::MainWindow(const AppServices &services, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QGuiApplication::applicationDisplayName());
    resize(1200, 800);
    // Centres the 1200×800 frame on the screen's available area; on a 1920×1080 area at the origin
    // the centre is (960,540), so the top-left lands at (360,140). With no primary screen the
    // window keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    // Must exist before the search field is fetched below, because itemListView() goes through the
    // content view's detail column.
    m_content = new ContentView(services, this);
    setCentralWidget(m_content);

    // The commands (toolbar items, menus, shortcuts) and the preview window;
    // the toolbar's items stand in front of the search field.
    DetailToolbar *toolbar = CommandPlacement::install(this, services);
    m_toolbar = toolbar;
    auto *spacer = new QWidget(m_toolbar);
    spacer->setObjectName(QStringLiteral("toolbarSpacer"));
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addTrailingWidget(spacer);
    // The field is created by ItemListView and moves into the toolbar here, so it no longer sits
    // in the list pane.
    QLineEdit *search = itemListView()->searchField();
    search->setMinimumWidth(220);
    search->setMaximumWidth(320);
    // A widget that is hidden when it enters a toolbar stays hidden there.
    search->setVisible(true);
    toolbar->addTrailingWidget(search);
    addToolBar(Qt::TopToolBarArea, m_toolbar);

    ItemTableView *table = itemListView()->table();
    // Turns every local path into a file URL and hands them all to FileReveal in one call.
    connect(table, &ItemTableView::revealRequested, this, [](const QStringList &paths) {
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        FileReveal::reveal(urls);
    });
    // The header menu's last entry asks for the same window as the command.
    connect(table, &ItemTableView::columnChooserRequested, commands(),
        &MainWindowCommands::columnChooserRequested);
    // Without a preview manager the table's preview request goes nowhere.
    if (JQQuickLookManager *quickLook = services.quickLook)
        connect(table, &ItemTableView::quickLookSelectionRequested, quickLook,
            &JQQuickLookManager::togglePreview);

    if (RenameManager *rename = services.rename)
        connect(rename, &RenameManager::renamePhaseChanged, this, &MainWindow::applyEnableRule);
    // Runs once now so the starting state matches the current phase before any change signal
    // arrives.
    applyEnableRule();

    if (GlobalDataModel *global = services.globalData) {
        connect(global, &GlobalDataModel::isPresentedFileImporterChanged, this,
            &MainWindow::presentOpenPanel);
        connect(global, &GlobalDataModel::isPresentedConfirmRunRenameChanged, this,
            &MainWindow::presentRunSheet);
        connect(global, &GlobalDataModel::isPresentedExportCsvSettingsChanged, this,
            &MainWindow::presentExportSheet);
        // A flag already up when the window is built is presented at once.
        presentOpenPanel(global->isPresentedFileImporter());
        presentRunSheet(global->isPresentedConfirmRunRename());
        presentExportSheet(global->isPresentedExportCsvSettings());
    }
}

MainWindow::~MainWindow() = default;

MainWindowCommands *MainWindow::commands() const
{
    return m_toolbar->commands();
}

ItemListView *MainWindow::itemListView() const
{
    return m_content->detailColumn()->itemListView();
}

OpenPanel *MainWindow::openPanel() const
{
    return m_openPanel;
}

QDialog *MainWindow::runSheet() const
{
    return m_runSheet;
}

QDialog *MainWindow::exportSheet() const
{
    return m_exportSheet;
}

void MainWindow::applyEnableRule()
{
    // The window itself stays enabled: Qt passes a disabled state on to
    // child windows, which would disable the run sheet's own buttons.
    const bool enabled = !m_services.rename
        || m_services.rename->renamePhase() == RenameManager::RenamePhase::confirm;
    // Only these two are switched; with no rename manager both stay enabled for good, since
    // nothing re-runs this.
    m_content->setEnabled(enabled);
    m_toolbar->setEnabled(enabled);
}

void MainWindow::presentOpenPanel(bool presented)
{
    // A lowered flag does nothing here, so the model cannot close an open panel; a raised flag
    // while a panel is up keeps that panel.
    if (!presented || m_openPanel)
        return;
    m_openPanel = new OpenPanel(this);
    m_openPanel->setAttribute(Qt::WA_DeleteOnClose);
    OpenPanel *panel = m_openPanel;
    // The lambda captures the dialog that emits finished directly rather than reading the QPointer
    // member.
    connect(panel, &QDialog::finished, this, [this, panel](int result) {
        // The flag comes down whatever the result, accepted or cancelled.
        if (m_services.globalData)
            m_services.globalData->setIsPresentedFileImporter(false);
        // Everything chosen goes to the list in one call, in the panel's order.
        if (result == QDialog::Accepted && m_services.itemList)
            m_services.itemList->addItems(panel->selectedPaths());
    });
    Sheet::open(m_openPanel);
}

void MainWindow::presentRunSheet(bool presented)
{
    // Lowering the flag from the model closes a sheet that is up; WA_DeleteOnClose then deletes it
    // and the QPointer turns null.
    if (!presented) {
        if (m_runSheet)
            m_runSheet->close();
        return;
    }
    // A second raise while the sheet is up keeps the existing one.
    if (m_runSheet)
        return;
    m_runSheet = new NowRenamingView(m_services, this);
    m_runSheet->setAttribute(Qt::WA_DeleteOnClose);
    // Keeps the model flag in step with the sheet however it closes, whether by its own buttons or
    // by the flag.
    connect(m_runSheet, &QDialog::finished, this, [this] {
        if (m_services.globalData)
            m_services.globalData->setIsPresentedConfirmRunRename(false);
    });
    Sheet::open(m_runSheet);
}

void MainWindow::presentExportSheet(bool presented)
{
    if (!presented) {
        if (m_exportSheet)
            m_exportSheet->close();
        return;
    }
    if (m_exportSheet)
        return;
    // Same lifecycle as the run sheet, tied to the export flag instead.
    m_exportSheet = new ExportCSVSheet(m_services, this);
    m_exportSheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_exportSheet, &QDialog::finished, this, [this] {
        if (m_services.globalData)
            m_services.globalData->setIsPresentedExportCsvSettings(false);
    });
    Sheet::open(m_exportSheet);
}
