#pragma once
// The named colours of the interface that the platform does not provide: the
// two theme colours of the gradient, the accent, secondary text, and the row
// tints of the item statuses. Each has a light and a dark value; the dark one
// is used while the application palette's window colour is dark, so a colour
// asked for at paint time follows an appearance switch.
//
//     painter.fillRect(r, ThemeColors::statusError());

#include <QColor>

namespace ThemeColors {

QColor theme1();
QColor theme2();
QColor accent();
QColor secondaryText();
QColor statusError(); // rows that cannot be renamed
QColor statusWarning(); // rows that need attention
QColor statusOk();
QColor unchanged(); // rows whose name stays as it is

// True while the application palette is a dark one.
bool isDark();

} // namespace ThemeColors
