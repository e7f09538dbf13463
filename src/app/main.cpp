#include "app/brisaloapp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The web view shares its GL context; this must be set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    BrisaloApp::prepareApplication();
    BrisaloApp brisalo;
    brisalo.launch();
    return app.exec();
}
