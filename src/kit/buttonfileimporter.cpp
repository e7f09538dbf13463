#include "kit/buttonfileimporter.h"

#include "rules/uitext.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>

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
        delete label;
    } else if (label) {
        auto *button = new QPushButton(this);
        auto *inner = new QHBoxLayout(button);
        inner->setContentsMargins(6, 2, 6, 2);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(label, 0, Qt::AlignCenter);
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
    if (!m_button || m_dialog)
        return false;
    auto *dialog = new QFileDialog(window());
    dialog->setObjectName(QStringLiteral("fileImporterDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(m_multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // Our own dialog everywhere, so it behaves the same on every desktop.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    if (!m_mimeTypes.isEmpty())
        dialog->setMimeTypeFilters(m_mimeTypes);
    connect(dialog, &QDialog::finished, this, &ButtonFileImporter::finish);
    m_dialog = dialog;
    emit presentedChanged(true);
    dialog->open();
    return true;
}

void ButtonFileImporter::finish(int result)
{
    QFileDialog *dialog = m_dialog;
    m_dialog.clear();
    emit presentedChanged(false);
    if (result != QDialog::Accepted) {
        if (m_onCancellation)
            m_onCancellation();
        return;
    }
    QList<QUrl> urls = dialog ? dialog->selectedUrls() : QList<QUrl>();
    for (const QUrl &url : std::as_const(urls)) {
        if (!url.isLocalFile() || !QFileInfo::exists(url.toLocalFile())) {
            urls.clear(); // a failed panel hands over nothing
            break;
        }
    }
    if (m_onCompletion)
        m_onCompletion(urls);
}
