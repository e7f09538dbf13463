#pragma once
// Starting the application at login, through an XDG autostart entry
// (~/.config/autostart/<app id>.desktop). The entry is the only record: there
// is no setting of our own, so a change made in the desktop's own settings
// shows the next time the status is read.

#include <QCheckBox>
#include <QString>

#include <optional>

class LaunchAtLogin {
public:
    enum class Status {
        enabled, // our entry is there and active
        disabled, // the entry is there but switched off (Hidden=true or GNOME's key)
        notRegistered, // no entry
    };

    // Entries for `executable` under `configHome`/autostart (the standard
    // folders when empty).
    explicit LaunchAtLogin(QString executable = {}, QString configHome = {});

    // The application id in reverse-DNS form, the entry's file name.
    static QString appId();
    QString entryPath() const;
    // Where builds before the reverse-DNS id put the entry. An entry found
    // there still starts the application, so it counts for the status and
    // is removed with ours.
    QString legacyEntryPath() const;
    Status status() const;
    bool isEnabled() const { return status() == Status::enabled; }

    // The error text on failure, no value on success.
    std::optional<QString> registerItem() const;
    std::optional<QString> unregisterItem() const;

    // The whole entry file for `executable`.
    static QByteArray entryContents(const QString &executable);
    // `argument` as one Exec argument: quoted by the Desktop Entry rules
    // (before the file's own string escaping).
    static QString quotedExecArgument(const QString &argument);

private:
    QString m_executable;
    QString m_configHome;
};

// The switch of the Settings window's general tab.
class ToggleLaunchAtLogin : public QCheckBox {
    Q_OBJECT
public:
    explicit ToggleLaunchAtLogin(QWidget *parent = nullptr);
    ToggleLaunchAtLogin(const LaunchAtLogin &service, QWidget *parent = nullptr);

    // Shows the entry's current status without touching it.
    void reloadStatus();

private:
    void syncLoginItem(bool on);

    LaunchAtLogin m_service;
};
