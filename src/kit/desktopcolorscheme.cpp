/*
 * Tracks the desktop's colour scheme through the settings portal over D-Bus. The constructor
 * subscribes to SettingChanged from any sender, watches the portal's name come and go, and issues
 * a first read. Every read, change signal and portal loss bumps m_request, and a reply counts only
 * if its number is still the latest, so a stale reply never overwrites a newer value. Nothing is
 * set up when the bus is not connected, and the scheme then stays light.
 */
#include "kit/desktopcolorscheme.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {

const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// The portal's older Read method wraps the value in one more variant.
QVariant unwrapped(QVariant value)
{
    // At most four layers are peeled, so a value nested deeper stays wrapped and reads as light.
    for (int depth = 0; depth < 4 && value.canConvert<QDBusVariant>()
         && value.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth)
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

DesktopColorScheme::DesktopColorScheme(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    const QString service = QString::fromLatin1(portalService);
    // Any sender on the portal's path: the signal comes from the connection
    // that owns the portal's name, which may change while we run.
    m_bus.connect(QString(), QString::fromLatin1(portalPath),
        QString::fromLatin1(settingsInterface), QStringLiteral("SettingChanged"), this,
        SLOT(onSettingChanged(QDBusMessage)));
    auto *watcher = new QDBusServiceWatcher(service, m_bus,
        QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
        this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { read(); });
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        // Losing the portal outdates any read under way, so its late reply cannot bring back an
        // old value.
        ++m_request;
        setScheme(ColorScheme::light);
    });
    read();
}

ColorScheme DesktopColorScheme::schemeFromPortalValue(const QVariant &value)
{
    const QVariant plain = unwrapped(value);
    bool ok = false;
    const uint number = plain.toUInt(&ok);
    // Anything that does not convert to the unsigned number 1 reads as light, including a failed
    // conversion.
    return ok && number == 1 ? ColorScheme::dark : ColorScheme::light;
}

void DesktopColorScheme::read(bool legacyMethod)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(portalService),
        QString::fromLatin1(portalPath), QString::fromLatin1(settingsInterface),
        legacyMethod ? QStringLiteral("Read") : QStringLiteral("ReadOne"));
    call << appearanceNamespace << colorSchemeKey;
    // The number is taken before the call, so the reply can tell whether a newer read or change
    // has happened since.
    const quint64 request = ++m_request;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, request, legacyMethod](QDBusPendingCallWatcher *w) {
            // Deleted later rather than at once because the watcher is still emitting finished.
            w->deleteLater();
            if (request != m_request)
                return;
            const QDBusMessage reply = w->reply();
            // A reply with no arguments falls through to light rather than to the legacy retry,
            // since it carries no error name.
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                setScheme(schemeFromPortalValue(reply.arguments().constFirst()));
                return;
            }
            // Portals before version 2 only have Read.
            if (!legacyMethod
                && reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
                // The retry takes a new request number, so it supersedes this one.
                read(true);
                return;
            }
            setScheme(ColorScheme::light);
        });
}

void DesktopColorScheme::onSettingChanged(const QDBusMessage &message)
{
    const QList<QVariant> args = message.arguments();
    // Signals for other namespaces or keys arrive on the same interface and are ignored here.
    if (args.size() < 3 || args.at(0).toString() != appearanceNamespace
        || args.at(1).toString() != colorSchemeKey)
        return;
    // A change outdates any read still under way.
    ++m_request;
    setScheme(schemeFromPortalValue(args.at(2)));
}

void DesktopColorScheme::setScheme(ColorScheme scheme)
{
    if (scheme == m_scheme)
        return;
    m_scheme = scheme;
    emit colorSchemeChanged(scheme);
}
