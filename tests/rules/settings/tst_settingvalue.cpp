/*
 * Tests SettingValue, a key with a default that reads and writes through UserDefaults. The tests
 * check that a missing value or one stored with the wrong type reads as the default, and that
 * setValue writes an entry that UserDefaults::load can read back. They also check that an
 * enumeration is stored as its name from EnumTextTable, and that passing a store sends both the
 * read and the write to it. init clears the shared keys before every test, so each test starts
 * with nothing stored.
 */
#include "rules/settings/settingvalue.h"
#include "testsupport.h"

namespace {
enum class Shade { light, dark };
} // namespace

template <> struct EnumTextTable<Shade> {
    // Names are listed in enumerator order, so Shade::dark is stored as the text "dark", which is
    // what enumerationIsStoredAsItsRawText reads back.
    static constexpr std::array<const char16_t *, 2> names { u"light", u"dark" };
};

class TestSettingValue : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Qt runs init before each slot. Only "shade" and "count" are cleared here, so the test
        // that uses "flag" removes that key itself, before and after.
        for (const char *key : { "shade", "count" })
            UserDefaults::standard().remove(QString::fromLatin1(key));
    }

    void missingAndUnreadableReadAsDefault()
    {
        const SettingValue<qint64> count { "count", 7 };
        QCOMPARE(count.stored(), std::nullopt);
        QCOMPARE(count.value(), qint64(7));
        // A text where a number is wanted is no value.
        UserDefaults::save(UserDefaults::standard(), count.key(), QStringLiteral("12"));
        // The stored entry is text, so value() still falls back to 7 until setValue writes a real
        // integer.
        QCOMPARE(count.value(), qint64(7));
        count.setValue(12);
        QCOMPARE(count.stored(), qint64(12));
        QCOMPARE(UserDefaults::load<qint64>(UserDefaults::standard(), QStringLiteral("count")),
            qint64(12));
    }

    void enumerationIsStoredAsItsRawText()
    {
        const SettingValue<Shade> shade { "shade", Shade::light };
        shade.setValue(Shade::dark);
        QCOMPARE(UserDefaults::load<QString>(UserDefaults::standard(), QStringLiteral("shade")),
            QStringLiteral("dark"));
        QCOMPARE(shade.value(), Shade::dark);
        // Case-sensitive: a text that names no case reads as the default.
        UserDefaults::save(UserDefaults::standard(), shade.key(), QStringLiteral("Dark"));
        // An unmatched name makes stored() empty rather than throwing or picking a nearby case.
        QCOMPARE(shade.stored(), std::nullopt);
        QCOMPARE(shade.value(), Shade::light);
    }

    void anotherStoreIsUsedWhenGiven()
    {
        const SettingValue<bool> flag { "flag", true };
        SettingsStore &group = UserDefaults::appGroup();
        // Clearing first makes the test independent of what an earlier run left in the group
        // store.
        group.remove(flag.key());
        flag.setValue(group, false);
        QCOMPARE(flag.value(group), false);
        QCOMPARE(UserDefaults::load<bool>(group, QStringLiteral("flag")), false);
        group.remove(flag.key());
    }
};

BRISALO_TEST_MAIN(TestSettingValue)
#include "tst_settingvalue.moc"
