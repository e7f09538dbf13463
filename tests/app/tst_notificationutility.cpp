#include "app/jqnotificationutility.h"
#include "platform/settingsstore.h"
#include "testsupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSignalSpy>

// Stands in for the desktop's notification daemon on the test's private
// session bus; it keeps every call it receives.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // One record per Notify received, keeping only the arguments the tests check.
    struct Call {
        QString appName;
        QString summary;
        QString body;
        QVariantMap hints;
    };
    // Never cleared by the fake itself; sendsOnlyWhenAllowed clears it so its count covers only
    // its own sends.
    QList<Call> calls;

public slots:
    // Takes the Notify arguments of the freedesktop notification interface; the replaced id, icon,
    // actions and timeout are accepted but not kept.
    uint Notify(const QString &appName, uint, const QString &, const QString &summary,
        const QString &body, const QStringList &, const QVariantMap &hints, int)
    {
        calls.append({ appName, summary, body, hints });
        // The returned id is the call count plus 41, so the first call after a clear answers 1 +
        // 41 = 42, the id sendsOnlyWhenAllowed expects in `delivered`.
        return uint(calls.size()) + 41;
    }
};

class TestNotificationUtility : public QObject {
    Q_OBJECT
private:
    using Status = JQNotificationUtility::AuthorizationStatus;
    // Built with an empty name and so not connected until initTestCase replaces it; if
    // initTestCase skips first, cleanupTestCase's isConnected check sees this connection and does
    // not unregister.
    QDBusConnection m_daemonBus { QString() };
    FakeNotifications m_daemon;

private slots:
    void initTestCase()
    {
        // Set before any send: sendsOnlyWhenAllowed expects this display name as the app name at
        // the daemon.
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Brisalo"));
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus: run under dbus-run-session (package dbus-daemon), as "
                  "scripts/test.sh does");
        // The daemon on a connection of its own, as a separate process would be.
        m_daemonBus
            = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("daemon"));
        // Fails when another owner already holds the name; skipping then keeps the tests from
        // reaching a real daemon.
        if (!m_daemonBus.registerService(QStringLiteral("org.freedesktop.Notifications")))
            QSKIP("the notification service name is taken on this bus");
        QVERIFY(m_daemonBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"),
            &m_daemon, QDBusConnection::ExportAllSlots));
    }

    void cleanupTestCase()
    {
        if (m_daemonBus.isConnected())
            m_daemonBus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        QDBusConnection::disconnectFromBus(QStringLiteral("daemon"));
    }

    void storedAnswer_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<Status>("status");
        // Only the exact lowercase texts map to a status; a different case or a non-string value
        // falls back to notDetermined.
        QTest::newRow("nothing") << QVariant() << Status::notDetermined;
        QTest::newRow("authorized") << QVariant(QStringLiteral("authorized")) << Status::authorized;
        QTest::newRow("denied") << QVariant(QStringLiteral("denied")) << Status::denied;
        QTest::newRow("unknown-text")
            << QVariant(QStringLiteral("Authorized")) << Status::notDetermined;
        QTest::newRow("other-type") << QVariant(true) << Status::notDetermined;
    }
    void storedAnswer()
    {
        QFETCH(QVariant, stored);
        QFETCH(Status, status);
        const QString key = QString::fromLatin1(JQNotificationUtility::authorizationKey);
        // An invalid variant removes the key, so the "nothing" row finds no stored value rather
        // than an empty one.
        if (stored.isValid())
            SettingsStore::standard().setValue(key, stored);
        else
            SettingsStore::standard().remove(key);
        JQNotificationUtility utility;
        QCOMPARE(utility.authorizationStatus(), status);
    }

    void answerIsKept()
    {
        JQNotificationUtility utility;
        // Resets the status before the spy so the first `denied` is a real change whatever an
        // earlier test stored; the repeated `denied` must not emit, giving a count of 1.
        utility.setAuthorizationStatus(Status::notDetermined);
        QSignalSpy changed(&utility, &JQNotificationUtility::authorizationStatusChanged);
        utility.setAuthorizationStatus(Status::denied);
        utility.setAuthorizationStatus(Status::denied);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(SettingsStore::standard().value(QStringLiteral("notificationAuthorizationStatus")),
            QVariant(QStringLiteral("denied")));
    }

    void sendsOnlyWhenAllowed()
    {
        JQNotificationUtility utility;
        QSignalSpy delivered(&utility, &JQNotificationUtility::delivered);
        m_daemon.calls.clear();

        // Neither refusing status may send: both notify calls return false, and the single call
        // counted later proves neither reached the daemon.
        for (const Status status : { Status::notDetermined, Status::denied }) {
            utility.setAuthorizationStatus(status);
            QVERIFY(!utility.notify(QStringLiteral("t"), QStringLiteral("b")));
        }
        utility.setAuthorizationStatus(Status::authorized);
        QVERIFY(utility.notify(QStringLiteral("新機能"), QStringLiteral("リネームが完了しました")));
        // Delivery is reported only once the daemon's reply comes back, so the test waits for the
        // signal.
        QVERIFY(delivered.wait());
        QCOMPARE(delivered.first().first().toUInt(), 42u);
        QCOMPARE(m_daemon.calls.size(), 1);
        const FakeNotifications::Call call = m_daemon.calls.first();
        QCOMPARE(call.appName, QStringLiteral("Brisalo"));
        QCOMPARE(call.summary, QStringLiteral("新機能"));
        QCOMPARE(call.body, QStringLiteral("リネームが完了しました"));
        // Shown in front with its sound; the badge is not touched.
        QVERIFY(call.hints.contains(QStringLiteral("sound-name")));
        QCOMPARE(JQNotificationUtility::foregroundPresentationOptions, 26);
    }

    void serviceGone()
    {
        // With the name gone, notify still returns true; the failure arrives later through
        // deliveryFailed.
        m_daemonBus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        JQNotificationUtility utility;
        utility.setAuthorizationStatus(Status::authorized);
        QSignalSpy failed(&utility, &JQNotificationUtility::deliveryFailed);
        QVERIFY(utility.notify(QStringLiteral("t"), QStringLiteral("b")));
        QVERIFY(failed.wait());
        // Takes the name back so cleanupTestCase and any later send find the daemon registered.
        QVERIFY(m_daemonBus.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }
};

BRISALO_WIDGET_TEST_MAIN(TestNotificationUtility)
#include "tst_notificationutility.moc"
