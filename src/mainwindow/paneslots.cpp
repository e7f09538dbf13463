/*
 * Holds one process-wide registry of optional factories and hooks, filled by the free setter
 * functions and read by the PaneSlots functions when a window builds its panes and sheets. Each
 * make function uses its factory when one is set and returns non-null; otherwise it builds a
 * fallback widget or a dialog that only closes, both marked with a "placeholder" property. Setters
 * replace any earlier value, and reset empties everything.
 */
#include "mainwindow/paneslots.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMainWindow>

namespace {

struct Registry {
    PaneFactory sidebar;
    PaneFactory ruleEditor;
    SheetFactory exportSheet;
    SheetFactory runSheet;
    WindowPresenterHook presenters;
    std::function<void()> columnChooser;
};

Registry &registry()
{
    // Created on first call, so a setter running during start-up always finds it constructed.
    static Registry s;
    return s;
}

QWidget *placeholder(const QString &name, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    // A dynamic property that tells the fallback apart from a real pane.
    w->setProperty("placeholder", true);
    return w;
}

// A sheet whose content is not built: a dialog that can only be closed, so
// the flag that raised it comes down again.
QDialog *placeholderSheet(const QString &name, QWidget *parent)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(name);
    dialog->setProperty("placeholder", true);
    auto *layout = new QVBoxLayout(dialog);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // The Close button maps to rejected, so reject() ends the dialog and emits finished(), which
    // lowers whatever flag raised the sheet.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return dialog;
}

} // namespace

void setSidebarFactory(PaneFactory factory)
{
    registry().sidebar = std::move(factory);
}

void setRuleEditorFactory(PaneFactory factory)
{
    registry().ruleEditor = std::move(factory);
}

void setExportSheetFactory(SheetFactory factory)
{
    registry().exportSheet = std::move(factory);
}

void setRunSheetFactory(SheetFactory factory)
{
    registry().runSheet = std::move(factory);
}

void setWindowPresenterHook(WindowPresenterHook hook)
{
    registry().presenters = std::move(hook);
}

void setColumnChooserOpener(std::function<void()> opener)
{
    registry().columnChooser = std::move(opener);
}

namespace PaneSlots {

QWidget *makeSidebar(const AppServices &services, QWidget *parent)
{
    // A factory that returns null also leads to the placeholder.
    if (registry().sidebar)
        if (QWidget *w = registry().sidebar(services, parent))
            return w;
    return placeholder(QStringLiteral("sidebarPlaceholder"), parent);
}

QWidget *makeRuleEditor(const AppServices &services, QWidget *parent)
{
    if (registry().ruleEditor)
        if (QWidget *w = registry().ruleEditor(services, parent))
            return w;
    return placeholder(QStringLiteral("ruleEditorPlaceholder"), parent);
}

QDialog *makeExportSheet(const AppServices &services, QWidget *parent)
{
    if (registry().exportSheet)
        if (QDialog *d = registry().exportSheet(services, parent))
            return d;
    return placeholderSheet(QStringLiteral("exportSheetPlaceholder"), parent);
}

QDialog *makeRunSheet(const AppServices &services, QWidget *parent)
{
    if (registry().runSheet)
        if (QDialog *d = registry().runSheet(services, parent))
            return d;
    return placeholderSheet(QStringLiteral("runSheetPlaceholder"), parent);
}

void runWindowPresenters(QMainWindow *window, const AppServices &services)
{
    // With no hook set, no presenters run for the window.
    if (registry().presenters)
        registry().presenters(window, services);
}

void openColumnChooser()
{
    // Without an opener this does nothing; hasColumnChooser reports that case.
    if (registry().columnChooser)
        registry().columnChooser();
}

bool hasColumnChooser()
{
    return bool(registry().columnChooser);
}

void reset()
{
    // Assigning a fresh Registry clears every factory and hook at once.
    registry() = Registry();
}

} // namespace PaneSlots
