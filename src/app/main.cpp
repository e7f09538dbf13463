#include "app/appwiring.h"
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
    MainWindow window(createAppServices());
    window.show();
    return app.exec();
}
