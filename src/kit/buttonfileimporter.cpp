/*
 * A button that opens Qt's own open-file dialog as a sheet and hands the chosen local files to a
 * completion callback, or calls a cancellation callback when the dialog is dismissed. The button
 * shows either translated title text or a label widget supplied by the caller, and with neither
 * the whole widget hides itself. present() opens at most one dialog at a time, starting in the
 * folder of the last file picked by any importer in this run. finish() clears the dialog and
 * reports that through presentedChanged before any callback runs, then remembers the new folder.
 * The dialog's places pane is widened so its longest name fits.
 */
#include "kit/buttonfileimporter.h"

#include "kit/sheet.h"
#include "rules/uitext.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>

namespace {

// The folder of the last file chosen in any panel of this kind, while the
// program runs.
QString &lastFolder()
{
    static QString folder;
    return folder;
}

// The places pane of Qt's own dialog is made narrow; it gets the width of
// its longest name, so no place is cut off.
void fitPlacesPane(QFileDialog *dialog)
{
    auto *places = dialog->findChild<QListView *>(QStringLiteral("sidebar"));
    auto *split = dialog->findChild<QSplitter *>(QStringLiteral("splitter"));
    if (!places || !split || split->count() < 2)
        return;
    places->ensurePolished();
    // The widest place name, plus both frame edges, room for a scroll bar and 8 pixels of slack.
    const int wanted = places->sizeHintForColumn(0) + 2 * places->frameWidth()
        + places->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    const QList<int> sizes = split->sizes();
    int total = 0;
    for (int size : sizes)
        total += size;
    if (sizes.first() >= wanted)
        return;
    places->setMinimumWidth(wanted);
    // The second pane takes what is left of the total and never goes below zero; a total of 700
    // with 180 wanted gives 180 and 520.
    const int rest = qMax(total - wanted, 0);
    split->setSizes({ wanted, rest });
}

} // namespace

QString ButtonFileImporter::startFolder()
{
    const QString &last = lastFolder();
    // A remembered folder that no longer exists as a folder falls back to the home folder.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return QDir::homePath();
}

ButtonFileImporter::ButtonFileImporter(const std::optional<QString> &titleKey, QWidget *label,
    const QStringList &allowedMimeTypes, bool allowsMultipleSelection,
    std::function<void(const QList<QUrl> &)> onCompletion, std::function<void()> onCancellation,
    QWidget *parent)
    : QWidget(parent)
    , m_mimeTypes(allowedMimeTypes)
    , m_multiple(allowsMultipleSelection)
    , m_onCompletion(std::move(onCompletion))
    , m_onCancellation(std::move(onCancellation))
{
    setObjectName(QStringLiteral("buttonFileImporter"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (titleKey) {
        m_button = new QPushButton(UiText::tr(titleKey->toUtf8().constData()), this);
        // The translated title wins, so the label widget goes unused and is deleted here.
        delete label;
    } else if (label) {
        auto *button = new QPushButton(this);
        auto *inner = new QHBoxLayout(button);
        inner->setContentsMargins(6, 2, 6, 2);
        // Clicks pass through the label to the button underneath it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(label, 0, Qt::AlignCenter);
        // Keeps the button at least as large as the label with its margins, so the label always
        // fits inside.
        button->setMinimumSize(inner->sizeHint());
        m_button = button;
    }
    if (m_button) {
        m_button->setObjectName(QStringLiteral("buttonFileImporterButton"));
        layout->addWidget(m_button);
        connect(m_button, &QAbstractButton::clicked, this, [this] { present(); });
    } else {
        hide();
    }
}

QFileDialog *ButtonFileImporter::dialog() const
{
    return m_dialog;
}

bool ButtonFileImporter::present()
{
    // Returns false without opening anything when there is no button or a dialog is already
    // showing.
    if (!m_button || m_dialog)
        return false;
    auto *dialog = new QFileDialog(window());
    dialog->setObjectName(QStringLiteral("fileImporterDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(m_multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // Our own dialog everywhere, so it behaves the same on every desktop.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    if (!m_mimeTypes.isEmpty())
        dialog->setMimeTypeFilters(m_mimeTypes);
    // Where the user last picked a file, else home; never the program's
    // working folder.
    dialog->setDirectory(startFolder());
    fitPlacesPane(dialog);
    connect(dialog, &QDialog::finished, this, &ButtonFileImporter::finish);
    m_dialog = dialog;
    emit presentedChanged(true);
    Sheet::open(dialog);
    return true;
}

void ButtonFileImporter::finish(int result)
{
    QFileDialog *dialog = m_dialog;
    // Cleared before the callbacks run, so a callback may call present() again.
    m_dialog.clear();
    emit presentedChanged(false);
    if (result != QDialog::Accepted) {
        if (m_onCancellation)
            m_onCancellation();
        return;
    }
    // If the dialog has already been deleted, no files are handed over.
    QList<QUrl> urls = dialog ? dialog->selectedUrls() : QList<QUrl>();
    for (const QUrl &url : std::as_const(urls)) {
        // A single remote or vanished file discards the whole selection, never just part of it.
        if (!url.isLocalFile() || !QFileInfo::exists(url.toLocalFile())) {
            urls.clear(); // a failed panel hands over nothing
            break;
        }
    }
    // Only a pick that yields files moves the start folder, to the folder of the first file.
    if (!urls.isEmpty())
        lastFolder() = QFileInfo(urls.first().toLocalFile()).absolutePath();
    // After an accepted dialog the completion callback runs even when the list is empty.
    if (m_onCompletion)
        m_onCompletion(urls);
}
