#pragma once
// Where secondary windows and sheets appear. A secondary window (Settings,
// About, the column chooser, the toolbar customisation) opens centred over
// the main window, or where the user last put it during this session; a sheet
// stays centred over its window when its size changes.
//
//     if (!WindowPlacement::restorePlace(settings, "settings"))
//         WindowPlacement::centreOver(settings, mainWindow);
//     WindowPlacement::rememberPlace(settings, "settings");
//     settings->show();
//
//     WindowPlacement::keepCentredOverParent(runSheet); // in its constructor

#include <QString>

class QWidget;

namespace WindowPlacement {

// Moves the top-level `window` so that its centre is the centre of `over`'s
// frame (of the screen when `over` is null), kept inside that screen's
// available area. A window that was never resized gets its preferred size
// first, so this may be called before it is shown.
void centreOver(QWidget *window, const QWidget *over);

// Saves `window`'s place under `key` whenever it moves or hides.
void rememberPlace(QWidget *window, const QString &key);
// Moves `window` to the place saved under `key`, when there is one on a
// screen that still exists. True when it did.
bool restorePlace(QWidget *window, const QString &key);
// Forgets every saved place (for tests).
void forgetPlaces();

// Keeps the window `sheet` centred over its parent's window: when it is
// shown, and whenever its size changes while it is shown.
void keepCentredOverParent(QWidget *sheet);

} // namespace WindowPlacement
