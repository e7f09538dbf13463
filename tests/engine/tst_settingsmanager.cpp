/*
 * Checks that SettingsManager reads the toolbar settings from a SettingsStore, falls back to
 * defaults when a key is absent or unreadable, maps stored style numbers to ToolbarLabelStyle
 * values and back, and emits change signals only when a value differs. Each test builds its own
 * store through freshStore, so no case sees another's keys. Some cases seed the store before
 * constructing the manager, either with UserDefaults::save or with raw file contents, and then
 * build a second manager on the same store to check what was written. Reading is checked not to
 * write: absent keys stay absent, and unreadable lines survive a later write of another key.
 */
#include "engine/settingsmanager.h"
#include "platform/settingsstore.h"
#include "rules/settings/userdefaults.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <QStandardPaths>

class TestSettingsManager : public QObject {
    Q_OBJECT

    int m_serial = 0;
    // A fresh settings file per test, optionally starting with `contents`.
    std::unique_ptr<SettingsStore> freshStore(const QByteArray &contents = QByteArray())
    {
        // The serial makes the name unique within one run; for example, the third call yields
        // settingsmanager-3.
        const QString app = QStringLiteral("settingsmanager-%1").arg(++m_serial);
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/hollisworks");
        QDir().mkpath(dir);
        // Empty `contents` writes no file at all, so the store starts with no keys. Given contents
        // are written where the store for this organization and application name is expected to
        // find its file.
        if (!contents.isEmpty()) {
            QFile f(dir + u'/' + app + QStringLiteral(".conf"));
            f.open(QIODevice::WriteOnly);
            f.write(contents);
        }
        return std::make_unique<SettingsStore>(QStringLiteral("hollisworks"), app);
    }

private slots:
    void defaultsWithNothingStored()
    {
        auto store = freshStore();
        SettingsManager m(*store);
        // With nothing stored, the manager reports off, titleAndIcon and text under icon. The two
        // keys checked below stay absent, so reading does not write the defaults back.
        QCOMPARE(m.useLabeledButtonInToolbar(), false);
        QCOMPARE(m.toolbarLabelStyle(), ToolbarLabelStyle::titleAndIcon);
        QCOMPARE(m.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QVERIFY(!store->contains("useLabeledButtonInToolbar"));
        QVERIFY(!store->contains("mainWindowToolbarLabelStyle"));
    }

    void storedStyleNumbers_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<ToolbarLabelStyle>("style");
        // Only 0, 1 and 2 name a style; any other number, for example 5 or -1, reads as
        // titleAndIcon.
        QTest::newRow("0") << qint64(0) << ToolbarLabelStyle::titleAndIcon;
        QTest::newRow("1") << qint64(1) << ToolbarLabelStyle::iconOnly;
        QTest::newRow("2") << qint64(2) << ToolbarLabelStyle::titleOnly;
        QTest::newRow("5") << qint64(5) << ToolbarLabelStyle::titleAndIcon;
        QTest::newRow("-1") << qint64(-1) << ToolbarLabelStyle::titleAndIcon;
    }
    void storedStyleNumbers()
    {
        QFETCH(qint64, raw);
        QFETCH(ToolbarLabelStyle, style);
        auto store = freshStore();
        // The raw number is stored before the manager exists, so it is what the manager loads.
        UserDefaults::save(*store, "mainWindowToolbarLabelStyle", raw);
        SettingsManager m(*store);
        QCOMPARE(m.toolbarLabelStyle(), style);
        // Reading keeps the stored number as it was.
        QCOMPARE(m.toolbarLabelStyleRawValue(), raw);
        QCOMPARE(UserDefaults::load<qint64>(*store, "mainWindowToolbarLabelStyle"), raw);
    }

    void styleWritesItsNumber_data()
    {
        QTest::addColumn<ToolbarLabelStyle>("style");
        QTest::addColumn<qint64>("raw");
        QTest::newRow("iconOnly") << ToolbarLabelStyle::iconOnly << qint64(1);
        QTest::newRow("titleOnly") << ToolbarLabelStyle::titleOnly << qint64(2);
        QTest::newRow("titleAndIcon") << ToolbarLabelStyle::titleAndIcon << qint64(0);
    }
    void styleWritesItsNumber()
    {
        QFETCH(ToolbarLabelStyle, style);
        QFETCH(qint64, raw);
        auto store = freshStore();
        // 7 already reads as titleAndIcon. The titleAndIcon row therefore checks that setting the
        // style writes 0 even when the style seen does not change.
        UserDefaults::save(*store, "mainWindowToolbarLabelStyle", qint64(7));
        SettingsManager m(*store);
        m.setToolbarLabelStyle(style);
        QCOMPARE(UserDefaults::load<qint64>(*store, "mainWindowToolbarLabelStyle"), raw);
        // A second manager on the same store shows that the number written maps back to the same
        // style.
        QCOMPARE(SettingsManager(*store).toolbarLabelStyle(), style);
    }

    void sameValueWritesButDoesNotNotify()
    {
        auto store = freshStore();
        SettingsManager m(*store);
        QSignalSpy labeled(&m, &SettingsManager::useLabeledButtonInToolbarChanged);
        QSignalSpy raw(&m, &SettingsManager::toolbarLabelStyleRawValueChanged);
        // false and 0 equal what the manager already holds, so neither setter emits. The loads
        // below still expect those values under both keys.
        m.setUseLabeledButtonInToolbar(false);
        m.setToolbarLabelStyleRawValue(0);
        QCOMPARE(labeled.count(), 0);
        QCOMPARE(raw.count(), 0);
        QCOMPARE(UserDefaults::load<bool>(*store, "useLabeledButtonInToolbar"), false);
        QCOMPARE(UserDefaults::load<qint64>(*store, "mainWindowToolbarLabelStyle"), qint64(0));
        m.setUseLabeledButtonInToolbar(true);
        QCOMPARE(labeled.count(), 1);
        // A fresh manager reads true, so the change reached the store.
        QCOMPARE(SettingsManager(*store).useLabeledButtonInToolbar(), true);
    }

    void unreadableValuesGiveDefaultsAndAreKept()
    {
        // The quoted string cannot be read as a bool, and the letters cannot be read as an int, so
        // both keys fall back to their defaults.
        auto store = freshStore("[General]\n"
                                "useLabeledButtonInToolbar=\"yes\"\n"
                                "mainWindowToolbarLabelStyle=@Int(abc)\n");
        {
            // Scoped so the first manager is gone before the second one is made; both read the
            // same file.
            SettingsManager m(*store);
            QCOMPARE(m.useLabeledButtonInToolbar(), false);
            QCOMPARE(m.toolbarLabelStyle(), ToolbarLabelStyle::titleAndIcon);
        }
        // Nothing was written by reading; a later write of one key keeps the other's line.
        SettingsManager m(*store);
        m.setUseLabeledButtonInToolbar(true);
        const QByteArray file = testsupport::TempDir::readAll(store->fileName());
        // The file text is passed as the failure message, so a mismatch shows what was actually
        // written.
        QVERIFY2(file.contains("mainWindowToolbarLabelStyle=@Int(abc)"), file.constData());
    }
};

BRISALO_TEST_MAIN(TestSettingsManager)
#include "tst_settingsmanager.moc"
