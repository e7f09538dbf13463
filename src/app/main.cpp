#include "app/brisaloapp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BrisaloApp::prepareApplication();
    BrisaloApp brisalo;
    brisalo.launch();
    return app.exec();
}
