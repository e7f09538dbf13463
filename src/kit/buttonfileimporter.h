#pragma once
// A button that opens a file-open panel and hands over the chosen files.
// It shows a translated title, else a given label widget, else nothing at
// all (and then no panel can be opened). The panel is a window-modal
// QFileDialog (opened with open()); while it is up the button does not open a
// second one. Chosen files reach onCompletion; a panel that ends without a
// usable file (none chosen, or a chosen file that vanished) gives an empty
// list; a cancelled panel runs onCancellation when there is one. A panel
// opens in the folder of the last file chosen, else in the home folder.
//
//     auto *load = new ButtonFileImporter(QStringLiteral("読み込み"), nullptr,
//         { QStringLiteral("text/plain") }, false,
//         [this](const QList<QUrl> &urls) { loadFirstURL(urls); });

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
#include <QFileDialog>

class ButtonFileImporter : public QWidget {
    Q_OBJECT

public:
    // `allowedMimeTypes` are MIME type names (empty: any file). `label` is
    // used only without a title; the importer takes ownership of it.
    ButtonFileImporter(const std::optional<QString> &titleKey, QWidget *label,
        const QStringList &allowedMimeTypes, bool allowsMultipleSelection,
        std::function<void(const QList<QUrl> &)> onCompletion,
        std::function<void()> onCancellation = {}, QWidget *parent = nullptr);

    QAbstractButton *button() const { return m_button; }
    bool isPresented() const { return !m_dialog.isNull(); }
    QFileDialog *dialog() const;

    // Opens the panel (as a click does); false when there is no button or a
    // panel is already up.
    bool present();

    // The folder the next panel opens in.
    static QString startFolder();

signals:
    void presentedChanged(bool presented);

private:
    void finish(int result);

    QAbstractButton *m_button = nullptr;
    QStringList m_mimeTypes;
    bool m_multiple;
    std::function<void(const QList<QUrl> &)> m_onCompletion;
    std::function<void()> m_onCancellation;
    QPointer<QFileDialog> m_dialog;
};
