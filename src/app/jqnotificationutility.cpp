/*
 * Keeps the user's notification permission as a string in the standard settings, and sends desktop
 * notifications over the session D-Bus only while that permission is "authorized". shared() gives
 * one process-wide instance, owned by the application object. notify returns as soon as the call
 * is queued, and the outcome arrives later from the event loop as delivered or deliveryFailed.
 */
#include "app/jqnotificationutility.h"

#include "platform/consoleline.h"
#include "platform/settingsstore.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>

JQNotificationUtility *JQNotificationUtility::shared()
{
    // The instance is created on the first call and parented to the application object of that
    // moment, which deletes it.
    static JQNotificationUtility *instance
        = new JQNotificationUtility(QCoreApplication::instance());
    return instance;
}

JQNotificationUtility::JQNotificationUtility(QObject *parent)
    : QObject(parent)
{
}

JQNotificationUtility::AuthorizationStatus JQNotificationUtility::authorizationStatus() const
{
    const QVariant stored = SettingsStore::standard().value(QString::fromLatin1(authorizationKey));
    // A missing or non-string value counts as notDetermined, and so does a string that is none of
    // the three names.
    if (stored.metaType() != QMetaType::fromType<QString>())
        return AuthorizationStatus::notDetermined;
    return enumtext::fromRawValue<AuthorizationStatus>(stored.toString())
        .value_or(AuthorizationStatus::notDetermined);
}

void JQNotificationUtility::setAuthorizationStatus(AuthorizationStatus status)
{
    const AuthorizationStatus old = authorizationStatus();
    SettingsStore::standard().setValue(
        QString::fromLatin1(authorizationKey), enumtext::rawValue(status));
    // Rewriting the same answer still stores it but emits nothing.
    if (old != status)
        emit authorizationStatusChanged();
}

bool JQNotificationUtility::notify(const QString &title, const QString &body)
{
    if (authorizationStatus() != AuthorizationStatus::authorized)
        return false;
    QDBusMessage call
        = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap hints;
    // Urgency 1 is the Notifications spec's "normal" level.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(1)));
    if (foregroundPresentationOptions & sound)
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    // Notify takes these arguments in order: the app name, a replaces-id of 0 for a new
    // notification, no icon, the summary, the body, no actions, the hints, and an expiry of -1 for
    // the server's default.
    call << QGuiApplication::applicationDisplayName() << uint(0) << QString() << title << body
         << QStringList() << hints << int(-1);
    // Never wait on the desktop's service from the GUI thread.
    auto *watcher
        = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<uint> reply = *w;
        // The watcher is still emitting this signal, so it is deleted later instead of
        // immediately.
        w->deleteLater();
        if (reply.isError()) {
            printConsoleLine(reply.error().message());
            emit deliveryFailed(reply.error().message());
            return;
        }
        emit delivered(reply.value());
    });
    return true;
}
