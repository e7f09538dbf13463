/*
 * Checks LaunchAtLogin, which writes, reads and removes an XDG autostart desktop entry under a
 * given config home, and the ToggleLaunchAtLogin switch built on it. entryContents produces the
 * entry text and must quote the executable path for the Exec key. status reads only the Desktop
 * Entry group to tell enabled, disabled and not registered apart. Each test uses its own TempDir
 * as the home, so files from one test do not reach the next. The switch tests check that the
 * switch follows clicks, keeps its position when a change fails, and rereads the files on
 * reloadStatus.
 */
#include "app/launchatlogin.h"
#include "testsupport.h"

#include <QLocale>

using Status = LaunchAtLogin::Status;

// The entry's name is the application id in reverse-DNS form; earlier builds
// wrote it under the plain name.
static const QString kEntry = QStringLiteral("autostart/com.hollisworks.brisalo.desktop");
// An entry under the plain name still counts as registered and is removed when the switch is
// turned off.
static const QString kLegacyEntry = QStringLiteral("autostart/brisalo.desktop");
// Lets Status travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(LaunchAtLogin::Status)

class TestLaunchAtLogin : public QObject {
    Q_OBJECT
private slots:
    void execQuoting_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("execLine");
        QTest::newRow("plain") << "/usr/bin/brisalo"
                               << "Exec=\"/usr/bin/brisalo\"";
        QTest::newRow("space") << "/opt/my apps/brisalo"
                               << "Exec=\"/opt/my apps/brisalo\"";
        // A quote is backslash-escaped for the Exec quoting, then that backslash is doubled as a
        // string value, leaving two backslashes before the quote in the file; dollar and backtick
        // get the same treatment.
        QTest::newRow("double-quote") << "/opt/a\"b/brisalo"
                                      << "Exec=\"/opt/a\\\\\"b/brisalo\"";
        QTest::newRow("dollar-backtick") << "/opt/$x`y`/b"
                                         << "Exec=\"/opt/\\\\$x\\\\`y\\\\`/b\"";
        // One backslash of the path: escaped for the quoting, then both
        // escaped again as a string value.
        QTest::newRow("backslash") << "/opt/a\\b"
                                   << "Exec=\"/opt/a\\\\\\\\b\"";
        // A percent sign is doubled, since a single one would start an Exec field code.
        QTest::newRow("percent") << "/opt/100%/brisalo"
                                 << "Exec=\"/opt/100%%/brisalo\"";
        // A newline is written as the two characters backslash and n, keeping the entry on one
        // line.
        QTest::newRow("newline") << "/opt/a\nb"
                                 << "Exec=\"/opt/a\\nb\"";
        QTest::newRow("japanese") << "/home/ユーザー/brisalo"
                                  << "Exec=\"/home/ユーザー/brisalo\"";
    }
    void execQuoting()
    {
        QFETCH(QString, path);
        QFETCH(QString, execLine);
        // entryContents returns UTF-8 bytes; splitting on newlines lets each key line be matched
        // whole.
        const QStringList lines
            = QString::fromUtf8(LaunchAtLogin::entryContents(path)).split(u'\n');
        QCOMPARE(lines.value(0), QStringLiteral("[Desktop Entry]"));
        QVERIFY(lines.contains(QStringLiteral("Type=Application")));
        QVERIFY(lines.contains(QStringLiteral("X-GNOME-Autostart-enabled=true")));
        // Exactly one Exec line must exist, so a raw newline in the path that split the line would
        // fail here.
        const QStringList exec = lines.filter(QRegularExpression(QStringLiteral("^Exec=")));
        QCOMPARE(exec, QStringList { execLine });
    }

    void status_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<Status>("expected");
        QTest::newRow("ours") << LaunchAtLogin::entryContents(QStringLiteral("/usr/bin/brisalo"))
                              << Status::enabled;
        // Hidden=true or X-GNOME-Autostart-enabled=false turns the entry off, and spaces around
        // "=" are allowed. Keys under another group or behind # are ignored.
        QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nExec=brisalo\nHidden=true\n")
                                << Status::disabled;
        QTest::newRow("hidden-false")
            << QByteArray("[Desktop Entry]\nExec=brisalo\nHidden=false\n") << Status::enabled;
        QTest::newRow("gnome-off")
            << QByteArray("[Desktop Entry]\nExec=brisalo\nX-GNOME-Autostart-enabled=false\n")
            << Status::disabled;
        QTest::newRow("spaces-around")
            << QByteArray("[Desktop Entry]\nHidden = true\n") << Status::disabled;
        QTest::newRow("other-group")
            << QByteArray("[Desktop Entry]\nExec=b\n[Desktop Action x]\nHidden=true\n")
            << Status::enabled;
        QTest::newRow("comment") << QByteArray("[Desktop Entry]\n#Hidden=true\n")
                                 << Status::enabled;
    }
    void status()
    {
        QFETCH(QByteArray, contents);
        QFETCH(Status, expected);
        testsupport::TempDir home;
        const LaunchAtLogin service(QStringLiteral("/usr/bin/brisalo"), home.path());
        // Before the file exists the status is notRegistered, whatever the row.
        QCOMPARE(service.status(), Status::notRegistered);
        home.makeFile(kEntry, contents);
        QCOMPARE(service.status(), expected);
    }

    void registerAndUnregister()
    {
        testsupport::TempDir home;
        const LaunchAtLogin service(QStringLiteral("/opt/my apps/brisalo"), home.path());
        QCOMPARE(service.entryPath(), home.filePath(kEntry));
        QVERIFY(service.unregisterItem().has_value()); // nothing to remove
        // registerItem and unregisterItem return std::nullopt on success; a value means the call
        // failed.
        QCOMPARE(service.registerItem(), std::nullopt);
        QVERIFY(service.isEnabled());
        QCOMPARE(testsupport::TempDir::readAll(service.entryPath()),
            LaunchAtLogin::entryContents(QStringLiteral("/opt/my apps/brisalo")));
        // Registering over a switched-off entry turns it on again.
        home.makeFile(kEntry, "[Desktop Entry]\nHidden=true\n");
        QCOMPARE(service.registerItem(), std::nullopt);
        QVERIFY(service.isEnabled());
        QCOMPARE(service.unregisterItem(), std::nullopt);
        QCOMPARE(service.status(), Status::notRegistered);
        // Unregistering removes only the file; the autostart folder stays behind, empty.
        QVERIFY(QDir(home.filePath(QStringLiteral("autostart"))).isEmpty());
    }

    // An entry left under the old name still starts the application: the
    // switch shows it, and switching off removes it with ours.
    void legacyEntry_data()
    {
        QTest::addColumn<bool>("withOurs");
        QTest::newRow("legacy-only") << false;
        QTest::newRow("legacy-and-ours") << true;
    }
    void legacyEntry()
    {
        QFETCH(bool, withOurs);
        testsupport::TempDir home;
        const LaunchAtLogin service(QStringLiteral("/usr/bin/brisalo"), home.path());
        QCOMPARE(service.legacyEntryPath(), home.filePath(kLegacyEntry));
        // The legacy entry names a different path but still makes the switch show on.
        home.makeFile(kLegacyEntry, LaunchAtLogin::entryContents(QStringLiteral("/old/brisalo")));
        if (withOurs)
            QCOMPARE(service.registerItem(), std::nullopt);
        // The switch reads the status when it is constructed.
        ToggleLaunchAtLogin toggle(service);
        QVERIFY(toggle.isChecked());
        toggle.click();
        QVERIFY(!toggle.isChecked());
        // One click off removes both files, whether or not the new one existed.
        QVERIFY(!QFile::exists(home.filePath(kLegacyEntry)));
        QVERIFY(!QFile::exists(home.filePath(kEntry)));
        QCOMPARE(service.status(), Status::notRegistered);

        // Switched on again: only the new name is written.
        home.makeFile(kLegacyEntry, LaunchAtLogin::entryContents(QStringLiteral("/old/brisalo")));
        // reloadStatus picks up the recreated legacy entry. The switch is then put off so that the
        // next click turns it on.
        toggle.reloadStatus();
        toggle.setChecked(false);
        toggle.click();
        // Switching on writes the new name and leaves no legacy file.
        QVERIFY(QFile::exists(home.filePath(kEntry)));
        QVERIFY(!QFile::exists(home.filePath(kLegacyEntry)));
    }

    void entryNamesTheApplicationAndItsIcon()
    {
        const QStringList lines
            = QString::fromUtf8(LaunchAtLogin::entryContents(QStringLiteral("/usr/bin/brisalo")))
                  .split(u'\n');
        QVERIFY(lines.contains(QStringLiteral("Icon=com.hollisworks.brisalo")));
        QCOMPARE(LaunchAtLogin::appId(), QStringLiteral("com.hollisworks.brisalo"));
        // The desktop entry and icon the application ships carry the same name.
        const QString shipped = QFINDTESTDATA("../../resources/com.hollisworks.brisalo.desktop");
        QVERIFY(!shipped.isEmpty());
        QVERIFY(testsupport::TempDir::readAll(shipped).split('\n').contains(
            "Icon=com.hollisworks.brisalo"));
        QVERIFY(QFile::exists(QStringLiteral(":/icons/com.hollisworks.brisalo.svg")));
    }

    void toggle()
    {
        testsupport::TempDir home;
        const LaunchAtLogin service(QStringLiteral("/usr/bin/brisalo"), home.path());
        ToggleLaunchAtLogin toggle(service);
        QVERIFY(!toggle.isChecked());
        toggle.click();
        QVERIFY(toggle.isChecked());
        QVERIFY(service.isEnabled());
        // Switching on again while registered writes the entry anew.
        QFile::remove(service.entryPath());
        // The entry is replaced by one for another path while the switch still shows on.
        home.makeFile(kEntry, LaunchAtLogin::entryContents(QStringLiteral("/old/path")));
        toggle.setChecked(false);
        toggle.click();
        // Switching on rewrites the entry with this service's path, even though an entry was
        // already there.
        QCOMPARE(testsupport::TempDir::readAll(service.entryPath()),
            LaunchAtLogin::entryContents(QStringLiteral("/usr/bin/brisalo")));
        toggle.click();
        QVERIFY(!toggle.isChecked());
        QCOMPARE(service.status(), Status::notRegistered);

        // Turned off in the desktop's own settings: seen when the status is read again.
        home.makeFile(kEntry, "[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n");
        // Forced on, so that only reloadStatus can bring the switch back to off.
        toggle.setChecked(true);
        toggle.reloadStatus();
        QVERIFY(!toggle.isChecked());
    }

    void failedChangeKeepsTheSwitch()
    {
        testsupport::TempDir home;
        // A plain file where the autostart folder should be makes writing the entry fail.
        home.makeFile(QStringLiteral("autostart"), "not a folder");
        const LaunchAtLogin service(QStringLiteral("/usr/bin/brisalo"), home.path());
        ToggleLaunchAtLogin toggle(service);
        toggle.click();
        QVERIFY(toggle.isChecked()); // the user's position stays
        QCOMPARE(service.status(), Status::notRegistered);
        toggle.click(); // nothing to remove: printed, and the switch stays off
        QVERIFY(!toggle.isChecked());
        // Neither click changed the blocking file.
        QCOMPARE(testsupport::TempDir::readAll(home.filePath(QStringLiteral("autostart"))),
            QByteArray("not a folder"));
    }

    void labelByLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("label");
        QTest::newRow("ja") << "ja_JP"
                            << "ログイン時に起動";
        QTest::newRow("en") << "en_US"
                            << "Launch at login";
        // Chinese gets its own label here, unlike the help menu, which falls back to English for
        // Chinese.
        QTest::newRow("zh") << "zh_CN"
                            << "登入時啟動";
        QTest::newRow("fr") << "fr_FR"
                            << "Launch at login";
    }
    void labelByLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, label);
        QLocale::setDefault(QLocale(locale));
        testsupport::TempDir home;
        ToggleLaunchAtLogin toggle(LaunchAtLogin(QStringLiteral("/x"), home.path()));
        QCOMPARE(toggle.text(), label);
        // Reset by hand, since this class has no cleanup slot.
        QLocale::setDefault(QLocale::c());
    }
};

BRISALO_WIDGET_TEST_MAIN(TestLaunchAtLogin)
#include "tst_launchatlogin.moc"
