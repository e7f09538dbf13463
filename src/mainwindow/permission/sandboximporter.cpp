/*
 * Opens a folder-only chooser as a sheet that deletes itself on close. When the chooser is
 * accepted, the first chosen folder is stored through JQSandBoxManager::saveBookmark, and the
 * caller's callback learns whether that worked.
 */
#include "mainwindow/permission/sandboximporter.h"

#include "engine/jqsandboxmanager.h"
#include "kit/sheet.h"
#include "platform/consoleline.h"
#include "rules/uitext.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace SandBoxImporter {

// Only the first chosen path is used, after QDir::cleanPath. Several cases return false: no
// manager, an empty choice, a path that is not an existing directory, or a saveBookmark call that
// returns an error.
bool grantChosen(JQSandBoxManager *sandbox, const QStringList &chosen)
{
    if (chosen.isEmpty() || !sandbox)
        return false;
    const QString folder = QDir::cleanPath(chosen.first());
    // Access can be started on a folder that exists; anything else is refused.
    if (!QFileInfo(folder).isDir())
        return false;
    if (const auto error = sandbox->saveBookmark(folder)) {
        printConsoleLine(JQSandBoxManager::description(*error));
        return false;
    }
    return true;
}

QFileDialog *open(QWidget *parent, JQSandBoxManager *sandbox, const QString &defaultDirectory,
    std::function<void(bool)> onDismiss)
{
    auto *dialog = new QFileDialog(parent);
    dialog->setObjectName(QStringLiteral("sandboxImporter"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setDirectory(defaultDirectory);
    Sheet::setTitle(dialog,
        UiText::tr("「開く」ボタンを選択することで、このフォルダと内包しているフ"
                   "ォルダ階層へのアクセス許可が適用できます。"));
    // The lambda's context is the dialog, so the connection ends with it. A rejected chooser
    // reports false without calling grantChosen.
    QObject::connect(dialog, &QFileDialog::finished, dialog,
        [dialog, sandbox, onDismiss = std::move(onDismiss)](int result) {
            const bool granted
                = result == QDialog::Accepted && grantChosen(sandbox, dialog->selectedFiles());
            if (onDismiss)
                onDismiss(granted);
        });
    Sheet::open(dialog);
    return dialog;
}

} // namespace SandBoxImporter
