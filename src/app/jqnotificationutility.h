#pragma once
// Desktop notifications through org.freedesktop.Notifications. Linux asks no
// permission of its own, so the user's answer to our question is kept in the
// standard settings under "notificationAuthorizationStatus"; nothing is shown
// unless the answer was "allow".

#include "rules/enumtext.h"

#include <QObject>
#include <QString>

class JQNotificationUtility : public QObject {
    Q_OBJECT
public:
    enum class AuthorizationStatus { notDetermined, authorized, denied };
    Q_ENUM(AuthorizationStatus)

    // How a notification that arrives while the application is in front is
    // shown: banner, list and sound; never the badge.
    enum PresentationOption { badge = 1 << 0, sound = 1 << 1, list = 1 << 3, banner = 1 << 4 };
    static constexpr int foregroundPresentationOptions = banner | list | sound;

    static constexpr const char *authorizationKey = "notificationAuthorizationStatus";

    static JQNotificationUtility *shared();
    explicit JQNotificationUtility(QObject *parent = nullptr);

    // The stored answer; anything unreadable counts as never answered.
    AuthorizationStatus authorizationStatus() const;
    void setAuthorizationStatus(AuthorizationStatus status);

    // Hands a notification to the desktop's notification service when the
    // user allowed them (false, and nothing sent, otherwise). The call does not
    // wait: `delivered` or `deliveryFailed` follows.
    bool notify(const QString &title, const QString &body);

signals:
    void authorizationStatusChanged();
    // The service's id of a shown notification.
    void delivered(uint id);
    void deliveryFailed(const QString &message);
};

template <> struct EnumTextTable<JQNotificationUtility::AuthorizationStatus> {
    static constexpr std::array<const char16_t *, 3> names {
        u"notDetermined",
        u"authorized",
        u"denied",
    };
};
