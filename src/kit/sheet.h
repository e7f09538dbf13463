#pragma once
// Sheets: window-modal dialogs over a window, opened with open() and kept in
// front of that window for as long as they are up, under any window manager
// or none.
//
//     auto *sheet = new ExportCSVSheet(services, mainWindow);
//     Sheet::open(sheet);
//
//     Sheet::keepAbove(this); // in a sheet's constructor, when others open it
//
// A window manager takes a dialog for a transient of its window only when
// that window is already managed (mapped) as the dialog maps; a dialog mapped
// earlier is an ordinary window to it, which a click on the window it blocks
// raises above it. So a sheet opens only once its window is on screen, and a
// click or key on a window that a sheet blocks (which Qt drops) brings that
// sheet, and any sheet up over it, to the front and activates it.

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace Sheet {

// Names the sheet: its window title and the name a screen reader announces.
void setTitle(QDialog *sheet, const QString &title);

// Makes `sheet` window-modal and keeps it in front of its parent's window
// whenever it is up. Once per sheet, before it is first shown; calling it
// again does nothing.
void keepAbove(QDialog *sheet);

// keepAbove(), then open(): at once when the sheet's window is shown (or the
// sheet has none), otherwise once that window has been shown, mapped and
// activated.
void open(QDialog *sheet);

// keepAbove(), then open() once the sheet's window is on screen: mapped
// (exposed) and active; at once when it already is. For the sheets that greet
// the user as the window first appears.
void openOnScreen(QDialog *sheet);

// Whether `window` is shown, mapped (exposed) and the active window.
bool isOnScreen(const QWidget *window);

// Runs `action` once `window` is on screen (at once when it already is),
// unless `window` is destroyed first.
void whenOnScreen(QWidget *window, std::function<void()> action);

} // namespace Sheet
