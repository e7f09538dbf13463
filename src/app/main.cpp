#include "app/appservices.h"
#include "engine/globaldatamodel.h"
#include "engine/itemlistmanager.h"
#include "engine/jqsandboxmanager.h"
#include "engine/renamemanager.h"
#include "engine/sidebarmanager.h"
#include "mainwindow/mainwindow.h"
#include "platform/appidentity.h"
#include "platform/settingsstore.h"

#include <QApplication>

#include "buildinfo.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QString::fromLatin1(appidentity::organization));
    QApplication::setApplicationName(QString::fromLatin1(appidentity::application));
    QApplication::setApplicationDisplayName(QString::fromLatin1(appidentity::displayName));
    QApplication::setApplicationVersion(QStringLiteral(BRISALO_VERSION));
    QApplication::setQuitOnLastWindowClosed(true);
    // Our typed settings format must be in place before any settings file is opened.
    SettingsStore::format();

    AppServices services;
    services.globalData = GlobalDataModel::shared();
    services.sidebar = SidebarManager::shared();
    services.itemList = ItemListManager::shared();
    services.rename = RenameManager::shared();
    services.sandbox = JQSandBoxManager::shared();
    MainWindow window(services);
    window.show();
    return app.exec();
}
