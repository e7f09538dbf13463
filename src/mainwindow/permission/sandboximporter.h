#pragma once
// The folder panel that grants access to a folder: a folder-only chooser
// opened on a given folder; choosing a folder stores its grant and reports
// whether that worked.

#include <QString>
#include <QStringList>

#include <functional>

class JQSandBoxManager;
class QFileDialog;
class QWidget;

namespace SandBoxImporter {

// What the panel does with its answer: nothing chosen or a grant that fails
// gives false; a stored grant true. Failures print their description as one
// line on the standard output.
bool grantChosen(JQSandBoxManager *sandbox, const QStringList &chosen);

// Opens the panel window-modally on `defaultDirectory`; `onDismiss` gets the
// result when it closes. The dialog deletes itself when done.
QFileDialog *open(QWidget *parent, JQSandBoxManager *sandbox, const QString &defaultDirectory,
    std::function<void(bool)> onDismiss);

} // namespace SandBoxImporter
