#pragma once
// Runs an action the first time a widget is shown, and never again for the
// life of that widget (hiding and showing it again does nothing).
//
//     onFirstAppeared(sheet, [this] { startLoading(); });

#include <QWidget>

#include <functional>

void onFirstAppeared(QWidget *widget, std::function<void()> action);
