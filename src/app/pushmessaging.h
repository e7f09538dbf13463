#pragma once
// The cloud push-messaging and app-analytics clients. No such service is
// reachable from a Linux desktop build, so this layer keeps the interface the
// application talks to (configure, a delegate slot, a device-token slot) and
// sends nothing anywhere.

#include <QByteArray>
#include <QObject>

// The delegate of the messaging client; it handles nothing.
class FBMessagingManager : public QObject {
    Q_OBJECT
public:
    static FBMessagingManager *shared();

private:
    using QObject::QObject;
};

class PushMessagingClient {
public:
    static PushMessagingClient &shared();

    // Reads no configuration and starts nothing (the analytics client that
    // the same call would start on other systems included).
    void configure();
    bool isConfigured() const { return m_configured; }

    // Would ask the system for a device token; there is none to ask.
    void registerForRemoteNotifications();

    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QObject *delegate() const { return m_delegate; }

    // Each token replaces the one held before.
    void setDeviceToken(const QByteArray &token) { m_deviceToken = token; }
    QByteArray deviceToken() const { return m_deviceToken; }

private:
    bool m_configured = false;
    QObject *m_delegate = nullptr;
    QByteArray m_deviceToken;
};
