#pragma once

#include "app/appservices.h"

#include <QMainWindow>

// The main window: the rules sidebar, the rule editor and the item table.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const AppServices &services, QWidget *parent = nullptr);
};
