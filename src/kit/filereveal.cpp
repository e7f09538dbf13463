/*
 * Asks the file manager on the session bus to show the given URLs. When there is no bus connection
 * or the call returns an error, it opens a fallback folder through QDesktopServices instead.
 */
#include "kit/filereveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>

namespace FileReveal {

QUrl fallbackFolder(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls) {
        if (url.isLocalFile() && QFileInfo::exists(url.toLocalFile()))
            return QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).absolutePath());
    }
    // When no listed file exists, the first URL's folder is still used if it is a local file;
    // otherwise no folder is returned.
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return {};
    return QUrl::fromLocalFile(QFileInfo(urls.first().toLocalFile()).absolutePath());
}

void reveal(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return;
    QStringList uris;
    for (const QUrl &url : urls)
        uris << QString::fromUtf8(url.toEncoded());

    // The list is captured by value because the lambda may run after reveal has returned.
    auto openFolder = [urls] {
        const QUrl folder = fallbackFolder(urls);
        if (folder.isValid())
            QDesktopServices::openUrl(folder);
    };

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService),
        QString::fromLatin1(kPath), QString::fromLatin1(kInterface), QStringLiteral("ShowItems"));
    // The second argument is the startup id, left empty.
    call << uris << QString();
    // A missing service is an error reply; the bus may also start one on demand.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), nullptr);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
        [openFolder](QDBusPendingCallWatcher *w) {
            if (w->isError())
                openFolder();
            w->deleteLater();
        });
}

} // namespace FileReveal
