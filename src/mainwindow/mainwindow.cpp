#include "mainwindow/mainwindow.h"

#include <QGuiApplication>
#include <QScreen>

MainWindow::MainWindow(const AppServices &services, QWidget *parent)
    : QMainWindow(parent)
{
    Q_UNUSED(services);
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QGuiApplication::applicationDisplayName());
    resize(1200, 800);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}
