#pragma once
// The places in the main window whose content other parts of the program
// build: the sidebar column, the rule-editor pane and the sheets. The
// application sets the factories at start-up, before the first window; a
// slot without a factory shows a plain placeholder, so the window works on
// its own (tests, partial builds).

#include "engine/appservices.h"

#include <functional>

class QDialog;
class QMainWindow;
class QWidget;

using PaneFactory = std::function<QWidget *(const AppServices &, QWidget *parent)>;
// A sheet: a dialog made for the window (its parent), which the window opens
// with open() while its flag is up and whose finished() lowers the flag.
using SheetFactory = std::function<QDialog *(const AppServices &, QWidget *parent)>;
// Presenters that decide by themselves when to show (the what's-new and the
// notification sheets): called once when a main window has been built.
using WindowPresenterHook = std::function<void(QMainWindow *window, const AppServices &)>;

void setSidebarFactory(PaneFactory factory);
void setRuleEditorFactory(PaneFactory factory);
void setExportSheetFactory(SheetFactory factory);
void setRunSheetFactory(SheetFactory factory);
void setWindowPresenterHook(WindowPresenterHook hook);
// Opens the column chooser window (the header menu's last entry).
void setColumnChooserOpener(std::function<void()> opener);

namespace PaneSlots {

// The content of a slot: the factory's widget, or a placeholder with the
// given object name.
QWidget *makeSidebar(const AppServices &services, QWidget *parent);
QWidget *makeRuleEditor(const AppServices &services, QWidget *parent);
QDialog *makeExportSheet(const AppServices &services, QWidget *parent);
QDialog *makeRunSheet(const AppServices &services, QWidget *parent);
void runWindowPresenters(QMainWindow *window, const AppServices &services);
void openColumnChooser();
bool hasColumnChooser();

// Forgets every factory (tests).
void reset();

} // namespace PaneSlots
