#pragma once
// The desktop's light or dark preference, read from the freedesktop settings
// portal (org.freedesktop.appearance / color-scheme) and followed through its
// SettingChanged signal. Without a portal the desktop counts as light; a
// portal that appears later is read then.

#include <QDBusConnection>
#include <QObject>

#include <QDBusMessage>

enum class ColorScheme { light, dark };

class DesktopColorScheme : public QObject {
    Q_OBJECT

public:
    static constexpr const char *portalService = "org.freedesktop.portal.Desktop";
    static constexpr const char *portalPath = "/org/freedesktop/portal/desktop";
    static constexpr const char *settingsInterface = "org.freedesktop.portal.Settings";

    explicit DesktopColorScheme(
        const QDBusConnection &bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    ColorScheme colorScheme() const { return m_scheme; }

    // The portal's value: 1 prefers dark; 0 (no preference), 2 (prefers
    // light) and anything else are light.
    static ColorScheme schemeFromPortalValue(const QVariant &value);

signals:
    void colorSchemeChanged(ColorScheme scheme);

public slots:
    // The portal's SettingChanged(namespace, key, value). Taken as the whole
    // message: QtDBus does not deliver this signal to a slot with a variant
    // parameter.
    void onSettingChanged(const QDBusMessage &message);

private:
    void read(bool legacyMethod = false);
    void setScheme(ColorScheme scheme);

    QDBusConnection m_bus;
    ColorScheme m_scheme = ColorScheme::light;
    // Replies older than the latest request are ignored.
    quint64 m_request = 0;
};
