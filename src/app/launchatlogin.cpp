/*
 * Manages an XDG autostart desktop entry for the application, along with a checkbox that mirrors
 * it. LaunchAtLogin builds paths under the config home and reads the status from the entry file,
 * falling back to the legacy file name. It writes the entry through QSaveFile and removes both
 * possible files when unregistering. ToggleLaunchAtLogin reads the status when built or reloaded,
 * and it registers or unregisters only on the user's clicks, printing any error text.
 */
#include "app/launchatlogin.h"

#include "app/bundleinfo.h"
#include "platform/appidentity.h"
#include "platform/consoleline.h"
#include "rules/sharedhelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

LaunchAtLogin::LaunchAtLogin(QString executable, QString configHome)
    : m_executable(std::move(executable))
    , m_configHome(std::move(configHome))
{
}

QString LaunchAtLogin::appId()
{
    // The name of our desktop entry, so the autostart entry is the same program's.
    return QString::fromLatin1(appidentity::desktopEntryId);
}

static QString autostartPath(const QString &configHome, const QString &name)
{
    // An empty configHome uses the standard config folder, giving for example
    // ~/.config/autostart/<id>.desktop; a configHome of "/tmp/x" gives
    // /tmp/x/autostart/<id>.desktop.
    const QString home = configHome.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        : configHome;
    return home + QStringLiteral("/autostart/") + name + QStringLiteral(".desktop");
}

QString LaunchAtLogin::entryPath() const
{
    return autostartPath(m_configHome, appId());
}

QString LaunchAtLogin::legacyEntryPath() const
{
    return autostartPath(m_configHome, QString::fromLatin1(appidentity::application));
}

// The status one entry file gives.
static LaunchAtLogin::Status entryStatus(const QString &path)
{
    using Status = LaunchAtLogin::Status;
    QFile file(path);
    // A missing or unreadable file counts as notRegistered.
    if (!file.open(QIODevice::ReadOnly))
        return Status::notRegistered;
    // Only the main group counts; the desktop reads the same two keys there.
    bool inMainGroup = false;
    while (!file.atEnd()) {
        // Lines are trimmed first, so indented group headers and keys still match.
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup || line.startsWith('#'))
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq).trimmed();
        const QByteArray value = line.mid(eq + 1).trimmed();
        // The first of these keys found ends the scan as disabled; other values of these keys, or
        // a file with no main group, leave the entry enabled.
        if ((key == "Hidden" && value == "true")
            || (key == "X-GNOME-Autostart-enabled" && value == "false"))
            return Status::disabled;
    }
    return Status::enabled;
}

LaunchAtLogin::Status LaunchAtLogin::status() const
{
    const Status ours = entryStatus(entryPath());
    // Our own file decides whenever it exists, even when it is disabled; the legacy file counts
    // only when ours is absent.
    return ours != Status::notRegistered ? ours : entryStatus(legacyEntryPath());
}

QString LaunchAtLogin::quotedExecArgument(const QString &argument)
{
    // For example, the argument /opt/my app/a$b becomes "/opt/my app/a\$b", and escapedStringValue
    // then writes it to the file as "/opt/my app/a\\$b".
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            out += u'\\';
        // For example, 100% becomes 100%%, so it is not taken for a field code such as %f.
        if (c == u'%')
            out += u'%'; // a literal percent sign is written twice
        out += c;
    }
    out += u'"';
    return out;
}

// The escapes every string value of a desktop entry takes, applied after the
// Exec quoting (so one backslash of a path ends up as four).
static QString escapedStringValue(const QString &value)
{
    QString out;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QByteArray LaunchAtLogin::entryContents(const QString &executable)
{
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=") + BundleInfo::displayName() + u'\n';
    // The Exec quoting must come first, because the string escaping then doubles the backslashes
    // that the quoting added.
    text += QStringLiteral("Exec=") + escapedStringValue(quotedExecArgument(executable)) + u'\n';
    // The icon name is the same app id, which is also the entry's file name.
    text += QStringLiteral("Icon=") + appId() + u'\n';
    text += QStringLiteral("Terminal=false\n");
    // The GNOME key is written as true, so status() reads the new entry as enabled.
    text += QStringLiteral("X-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

std::optional<QString> LaunchAtLogin::registerItem() const
{
    // An empty executable given to the constructor means the running binary's own path.
    const QString executable
        = m_executable.isEmpty() ? QCoreApplication::applicationFilePath() : m_executable;
    if (executable.isEmpty())
        return QStringLiteral("The application's executable file is not known.");
    const QString path = entryPath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("Cannot create the folder %1.").arg(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves any previous entry in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.write(entryContents(executable));
    // An error during write also makes commit fail, so it is reported here.
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<QString> LaunchAtLogin::unregisterItem() const
{
    bool found = false;
    // Both files are removed so that a legacy entry cannot keep starting the application; the
    // first removal that fails returns at once, and a later file may remain.
    for (const QString &path : { entryPath(), legacyEntryPath() }) {
        QFile file(path);
        if (!file.exists())
            continue;
        found = true;
        if (!file.remove())
            return file.errorString();
    }
    // When neither file exists, the caller gets an error text instead of success.
    if (!found)
        return QStringLiteral("The application is not registered to launch at login.");
    return std::nullopt;
}

ToggleLaunchAtLogin::ToggleLaunchAtLogin(QWidget *parent)
    : ToggleLaunchAtLogin(LaunchAtLogin(), parent)
{
}

ToggleLaunchAtLogin::ToggleLaunchAtLogin(const LaunchAtLogin &service, QWidget *parent)
    : QCheckBox(parent)
    , m_service(service)
{
    setObjectName(QStringLiteral("launchAtLoginToggle"));
    setText(localizedText(QStringLiteral("ログイン時に起動"), QStringLiteral("Launch at login"),
        QStringLiteral("登入時啟動")));
    // setChecked does not emit clicked, so building the box never writes or removes a file.
    reloadStatus();
    // Only the user's own clicks change the entry; reloading never does.
    connect(this, &QCheckBox::clicked, this, &ToggleLaunchAtLogin::syncLoginItem);
}

void ToggleLaunchAtLogin::reloadStatus()
{
    setChecked(m_service.isEnabled());
}

void ToggleLaunchAtLogin::syncLoginItem(bool on)
{
    std::optional<QString> error;
    if (on) {
        // An already-enabled entry is removed first, so a legacy file goes away and the new entry
        // carries the current executable; this removal's error is dropped, and only registering
        // reports one.
        if (m_service.isEnabled())
            (void)m_service.unregisterItem();
        error = m_service.registerItem();
    } else {
        error = m_service.unregisterItem();
    }
    // A failure only prints; the switch keeps the position the user gave it.
    if (error)
        printConsoleLine(*error);
}
