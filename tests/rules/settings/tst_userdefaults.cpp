/*
 * Tests UserDefaults' typed load and save on SettingsStore files under XDG_CONFIG_HOME, along with
 * the textcoding helpers. Bools, integers, doubles and blob lists are expected as typed entries
 * such as @Int(...) in the file, while records, optionals and UUIDs are stored as JSON bytes. Any
 * stored value of the wrong type, range or shape must load as nullopt instead of being converted.
 * Several tests write damaged files by hand and then read the raw file back, to check that a save
 * keeps lines it cannot parse. Most slots share the standard store, and
 * appGroupFallsBackToStandard must run last because it leaves the shared group file unopenable for
 * the rest of the process.
 */
#include "platform/settingsstore.h"
#include "rules/settings/textcodings.h"
#include "rules/settings/userdefaults.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>
#include <limits>

#include <unistd.h>

namespace {

// A record stored as JSON, the way the owners' types plug in.
struct Column {
    QString name;
    double width = 0;
    bool operator==(const Column &) const = default;

    QJsonValue toJson() const { return QJsonObject { { "name", name }, { "width", width } }; }
    // Returns nullopt unless the value is an object with a string "name" and a numeric "width";
    // extra keys are ignored. A record like {"name":2} fails here, and recordsAsJson expects that
    // one bad record to make the whole list unreadable.
    static std::optional<Column> fromJson(const QJsonValue &json)
    {
        const QJsonObject o = json.toObject();
        // toObject() on a non-object gives an empty object, so the isObject() test is what turns
        // arrays and scalars away.
        if (!json.isObject() || !o.value("name").isString() || !o.value("width").isDouble())
            return std::nullopt;
        return Column { o.value("name").toString(), o.value("width").toDouble() };
    }
};

// Runs `f` with the standard output sent to a file; returns what was printed.
template <typename F> QByteArray captureStdout(F f)
{
    QTemporaryFile file;
    // Without a temporary file, f is not run and the marker text is returned, so any comparison
    // with the expected output fails.
    if (!file.open())
        return "<no capture>";
    // Flushing first keeps output buffered before f from landing in the capture file.
    std::fflush(stdout);
    // The original descriptor is kept so standard output can be put back after f.
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(file.handle(), STDOUT_FILENO);
    f();
    // A second flush pushes f's buffered output into the file before descriptor 1 is restored.
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    // Writes through descriptor 1 share the file's offset, so the read must start again from the
    // beginning.
    file.seek(0);
    return file.readAll();
}

// Empty when the variable is unset. Every expected path below is built from it, so storeLocations
// checks it first.
QString configHome()
{
    return QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
}

// Gives the raw bytes on disk, so tests can check the textual form an entry is written in.
QByteArray fileText(const SettingsStore &store)
{
    return testsupport::TempDir::readAll(store.fileName());
}

} // namespace

class TestUserDefaults : public QObject {
    Q_OBJECT
private slots:
    void storeLocations()
    {
        QVERIFY(!configHome().isEmpty());
        // A store's file is <config>/<organization>/<application>.conf, as both this case and the
        // group store below show.
        QCOMPARE(UserDefaults::standard().fileName(), configHome() + "/hollisworks/brisalo.conf");
        QCOMPARE(SettingsStore("hollisworks", "group.com.hollisworks.shared").fileName(),
            configHome() + "/hollisworks/group.com.hollisworks.shared.conf");
        QVERIFY(UserDefaults::standard().isUsable());
    }

    void nativeValuesRoundTrip()
    {
        SettingsStore &store = UserDefaults::standard();
        UserDefaults::save(store, "isAlwaysCheckProblem", true);
        UserDefaults::save(store, "depthOfFolder", qint64(-7));
        UserDefaults::save(store, "thumnbnailHeight", 64.25);
        // The largest qint64 and 0.1 must come back exactly, so neither integers nor doubles lose
        // precision on the way to the file.
        UserDefaults::save(store, "big", std::numeric_limits<qint64>::max());
        UserDefaults::save(store, "tiny", 0.1);

        QCOMPARE(
            UserDefaults::load<bool>(store, "isAlwaysCheckProblem"), std::optional<bool>(true));
        QCOMPARE(UserDefaults::load<qint64>(store, "depthOfFolder"), std::optional<qint64>(-7));
        QCOMPARE(
            UserDefaults::load<double>(store, "thumnbnailHeight"), std::optional<double>(64.25));
        QCOMPARE(UserDefaults::load<qint64>(store, "big"),
            std::optional<qint64>(std::numeric_limits<qint64>::max()));
        QCOMPARE(UserDefaults::load<double>(store, "tiny"), std::optional<double>(0.1));

        // Stored as themselves, in the real file.
        const QByteArray file = fileText(store);
        // QVERIFY2 prints the whole file on failure, which shows the form that was actually
        // written.
        QVERIFY2(file.contains("isAlwaysCheckProblem=@Bool(true)\n"), file.constData());
        QVERIFY(file.contains("depthOfFolder=@Int(-7)\n"));
        QVERIFY(file.contains("thumnbnailHeight=@Double(64.25)\n"));
    }

    void typesDoNotCoerce_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("asBool");
        QTest::addColumn<bool>("asInt");
        QTest::addColumn<bool>("asDouble");
        QTest::addColumn<bool>("asList");
        // Each row says which typed loads should succeed. Text never reads as a bool or number, an
        // integer also reads as a double, and a whole double such as 3.0 reads as an integer while
        // 1.5 does not.
        QTest::newRow("text-true") << QVariant(QString("true")) << false << false << false << false;
        QTest::newRow("text-number") << QVariant(QString("12")) << false << false << false << false;
        QTest::newRow("bool") << QVariant(true) << true << false << false << false;
        QTest::newRow("integer") << QVariant(qlonglong(12)) << false << true << true << false;
        QTest::newRow("fraction") << QVariant(1.5) << false << false << true << false;
        QTest::newRow("whole-double") << QVariant(3.0) << false << true << true << false;
        // A native blob list is not JSON bytes, so it cannot load as a list of records.
        QTest::newRow("blobs") << QVariant::fromValue(QByteArrayList { "a" }) << false << false
                               << false << false;
        QTest::newRow("bad-json-bytes")
            << QVariant(QByteArray("{not json")) << false << false << false << false;
    }
    void typesDoNotCoerce()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, asBool);
        QFETCH(bool, asInt);
        QFETCH(bool, asDouble);
        QFETCH(bool, asList);
        SettingsStore &store = UserDefaults::standard();
        // Writes the QVariant directly rather than through save, so each row controls the exact
        // stored type.
        QVERIFY(store.setValue("mixed", stored));
        QCOMPARE(UserDefaults::load<bool>(store, "mixed").has_value(), asBool);
        QCOMPARE(UserDefaults::load<qint64>(store, "mixed").has_value(), asInt);
        QCOMPARE(UserDefaults::load<double>(store, "mixed").has_value(), asDouble);
        QCOMPARE(UserDefaults::load<QList<Column>>(store, "mixed").has_value(), asList);
        // No row holds a quoted UUID string, so a UUID load fails for all of them.
        QVERIFY(!UserDefaults::load<QUuid>(store, "mixed").has_value());
        QVERIFY(!UserDefaults::load<bool>(store, "no-such-key").has_value());
    }

    void narrowIntegersAreRangeChecked()
    {
        SettingsStore &store = UserDefaults::standard();
        // 2^40 does not fit in an int, so the narrow load gives nullopt while the 64-bit load of
        // the same entry works.
        UserDefaults::save(store, "wide", qint64(1) << 40);
        QVERIFY(!UserDefaults::load<int>(store, "wide").has_value());
        QCOMPARE(UserDefaults::load<qint64>(store, "wide"), std::optional<qint64>(qint64(1) << 40));
        // -1 is rejected for the unsigned 32-bit type but accepted for int.
        UserDefaults::save(store, "negative", -1);
        QVERIFY(!UserDefaults::load<quint32>(store, "negative").has_value());
        QCOMPARE(UserDefaults::load<int>(store, "negative"), std::optional<int>(-1));
    }

    void recordsAsJson()
    {
        SettingsStore &store = UserDefaults::standard();
        const QList<Column> columns { { "previousName", 200 }, { "newName", 180.5 } };
        UserDefaults::save(store, "listColumns", columns);
        // Records are stored as compact JSON in a byte array, not as a native list.
        QCOMPARE(store.value("listColumns").metaType().id(), int(QMetaType::QByteArray));
        QCOMPARE(store.value("listColumns").toByteArray(),
            QByteArray(
                R"([{"name":"previousName","width":200},{"name":"newName","width":180.5}])"));
        QCOMPARE(UserDefaults::load<QList<Column>>(store, "listColumns"), std::optional(columns));

        // Bytes that are not JSON, or JSON of another shape, read as nothing.
        store.setValue("listColumns", QByteArray("[{\"name\":"));
        // Truncated JSON reads as nothing rather than as a partial list.
        QVERIFY(!UserDefaults::load<QList<Column>>(store, "listColumns").has_value());
        store.setValue("listColumns", QByteArray(R"([{"name":"a","width":1},{"name":2}])"));
        QVERIFY(!UserDefaults::load<QList<Column>>(store, "listColumns").has_value());
        // Two JSON documents in a row are rejected; the whole byte array must be exactly one
        // array.
        store.setValue("listColumns", QByteArray(R"([] [])"));
        QVERIFY(!UserDefaults::load<QList<Column>>(store, "listColumns").has_value());
    }

    void optionalUuid()
    {
        SettingsStore &store = UserDefaults::standard();
        // An empty optional is written as the JSON text null, and loading it as QUuid gives
        // nullopt.
        UserDefaults::save(store, "selectedSideMenuUUID", std::optional<QUuid>());
        QCOMPARE(store.value("selectedSideMenuUUID").toByteArray(), QByteArray("null"));
        QVERIFY(!UserDefaults::load<QUuid>(store, "selectedSideMenuUUID").has_value());

        const QUuid id = QUuid::createUuid();
        UserDefaults::save(store, "selectedSideMenuUUID", std::optional<QUuid>(id));
        // A UUID is saved as upper-case JSON text without braces, the same form uuidToText gives.
        QCOMPARE(store.value("selectedSideMenuUUID").toByteArray(),
            "\"" + id.toString(QUuid::WithoutBraces).toUpper().toLatin1() + "\"");
        QCOMPARE(
            UserDefaults::load<QUuid>(store, "selectedSideMenuUUID"), std::optional<QUuid>(id));

        // Lower case is read; braces are not.
        store.setValue(
            "selectedSideMenuUUID", "\"" + id.toString(QUuid::WithoutBraces).toLatin1() + "\"");
        // Lower-case hex parses to the same id.
        QCOMPARE(
            UserDefaults::load<QUuid>(store, "selectedSideMenuUUID"), std::optional<QUuid>(id));
        // The braced form is refused even though it names the same id.
        store.setValue("selectedSideMenuUUID", "\"" + id.toString().toLatin1() + "\"");
        QVERIFY(!UserDefaults::load<QUuid>(store, "selectedSideMenuUUID").has_value());
    }

    void optionalTextAndEnumsAsJsonFragments()
    {
        SettingsStore &store = UserDefaults::standard();
        // Optional text is written as a JSON string, quotes included.
        UserDefaults::save(store, "typeFilterUTType", std::optional<QString>("image/jpeg"));
        QCOMPARE(store.value("typeFilterUTType").toByteArray(), QByteArray("\"image/jpeg\""));
        using MaybeText = std::optional<std::optional<QString>>;
        // The outer optional says whether the entry could be read and the inner one holds the
        // stored null, so a saved empty optional reads as an engaged outer value.
        QCOMPARE(UserDefaults::load<std::optional<QString>>(store, "typeFilterUTType"),
            MaybeText(std::in_place, "image/jpeg"));
        UserDefaults::save(store, "typeFilterUTType", std::optional<QString>());
        QCOMPARE(UserDefaults::load<std::optional<QString>>(store, "typeFilterUTType"),
            MaybeText(std::in_place, std::nullopt));
        // The JSON number 5 is neither a string nor null, so the outer optional is empty.
        store.setValue("typeFilterUTType", QByteArray("5"));
        QCOMPARE(
            UserDefaults::load<std::optional<QString>>(store, "typeFilterUTType"), MaybeText());
        // A plain QString load does not parse JSON text, so the quoted form is refused.
        QVERIFY(!UserDefaults::load<QString>(store, "typeFilterUTType").has_value());
    }

    void bookmarksStayNative()
    {
        SettingsStore &store = UserDefaults::standard();
        // Blobs with a zero byte, a 0xff byte and zero length test that the native list keeps raw
        // bytes.
        const QByteArrayList blobs { QByteArray("\x00\x01\xff", 3), QByteArray(), "plain" };
        UserDefaults::save(store, "writableBookmarks", blobs);
        QCOMPARE(
            store.value("writableBookmarks").metaType(), QMetaType::fromType<QByteArrayList>());
        QCOMPARE(
            UserDefaults::load<QByteArrayList>(store, "writableBookmarks"), std::optional(blobs));
        // The file shows the native @DataList form, not JSON.
        QVERIFY(fileText(store).contains("writableBookmarks=@DataList("));

        // The empty list and a one-element list each read back as written instead of collapsing to
        // nothing.
        UserDefaults::save(store, "writableBookmarks", QByteArrayList {});
        QCOMPARE(UserDefaults::load<QByteArrayList>(store, "writableBookmarks"),
            std::optional(QByteArrayList {}));
        UserDefaults::save(store, "writableBookmarks", QByteArrayList { "one" });
        QCOMPARE(UserDefaults::load<QByteArrayList>(store, "writableBookmarks"),
            std::optional(QByteArrayList { "one" }));
    }

    // Every list of blobs reads back as written, empty blobs included, also
    // from a fresh store that reads the file anew.
    void blobListsRoundTrip_data()
    {
        QTest::addColumn<QByteArrayList>("blobs");
        QTest::newRow("empty-list") << QByteArrayList {};
        QTest::newRow("one-empty-blob") << QByteArrayList { QByteArray() };
        QTest::newRow("two-empty-blobs") << QByteArrayList { QByteArray(), QByteArray() };
        QTest::newRow("empty-then-data") << QByteArrayList { QByteArray(), "a" };
        QTest::newRow("data-then-empty") << QByteArrayList { "a", QByteArray() };
        QTest::newRow("one-blob") << QByteArrayList { "=" };
    }
    void blobListsRoundTrip()
    {
        QFETCH(QByteArrayList, blobs);
        // A separate store keeps these rows out of the standard file.
        SettingsStore store("hollisworks", "blobs");
        UserDefaults::save(store, "writableBookmarks", blobs);
        QCOMPARE(
            UserDefaults::load<QByteArrayList>(store, "writableBookmarks"), std::optional(blobs));
        // A copy of the file, so the reader cannot share the writer's cache;
        // one per row, as a file of the same size written within the same
        // millisecond (tmpfs) reads as unchanged to the settings' own cache.
        const QString copyName = QStringLiteral("blobs-copy-") + QTest::currentDataTag();
        // The copy sits next to the original, so a store opened with copyName as its application
        // name finds it.
        const QString copy = QFileInfo(store.fileName()).dir().filePath(copyName + ".conf");
        QVERIFY(QFile::copy(store.fileName(), copy));
        SettingsStore reread("hollisworks", copyName);
        QCOMPARE(
            UserDefaults::load<QByteArrayList>(reread, "writableBookmarks"), std::optional(blobs));
    }

    void encodingFailureKeepsTheOldValue()
    {
        SettingsStore &store = UserDefaults::standard();
        const QList<Column> good { { "a", 1 } };
        UserDefaults::save(store, "cols", good);
        // Saving a NaN width makes JSON encoding fail, and save prints to stdout instead of
        // writing.
        const QByteArray printed = captureStdout([&] {
            UserDefaults::save(store, "cols", QList<Column> { { "b", qQNaN() } });
        });
        // The printed line ends with the key in quotes, so the failing key can be found in the
        // output.
        QCOMPARE(printed, QByteArray("UserDefaults.save でエンコードに失敗。key: \"cols\"\n"));
        // After the failed save, the earlier good value is still stored.
        QCOMPARE(UserDefaults::load<QList<Column>>(store, "cols"), std::optional(good));
    }

    void damagedFileLosesNothing()
    {
        // A file written by other hands: junk lines, a value in a form we do
        // not read, invalid UTF-8, a repeated key.
        const QString app = "damaged";
        // Built the same way as a store's file name, so SettingsStore(organization, app) opens
        // this file.
        const QString path = configHome() + "/hollisworks/" + app + ".conf";
        QDir().mkpath(QFileInfo(path).absolutePath());
        const QByteArray junk1 = "this line has no equals sign";
        const QByteArray junk2 = "flag=true";
        const QByteArray junk3 = "count=@Int(12x)";
        const QByteArray junk4 = "bytes=\xff\xfe\x80 broken";
        const QByteArray junk5 = "[General]";
        const QByteArray junk6 = "\xc3\x28=@Bool(true)";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // junk2 ends in \r\n, so the later check expects its \r to be kept.
            f.write(junk1 + "\n" + junk2 + "\r\n" + junk3 + "\n" + junk4 + "\n" + junk5 + "\n"
                + junk6 + "\nkept=@Int(5)\nrepeat=@Int(1)\nrepeat=junk\n\n");
        }
        SettingsStore store("hollisworks", app);
        QVERIFY(store.isUsable());
        // Each unreadable form, including text for a bool, a bad integer, bad UTF-8 and a key
        // given twice, loads as nothing while the valid "kept" line still reads.
        QVERIFY(!UserDefaults::load<bool>(store, "flag").has_value());
        QVERIFY(!UserDefaults::load<qint64>(store, "count").has_value());
        QVERIFY(!UserDefaults::load<QByteArrayList>(store, "bytes").has_value());
        QVERIFY(!UserDefaults::load<qint64>(store, "repeat").has_value());
        QCOMPARE(UserDefaults::load<qint64>(store, "kept"), std::optional<qint64>(5));

        // The save rewrites the file; the checks after it confirm every foreign line survives byte
        // for byte.
        UserDefaults::save(store, "added", true);
        const QByteArray after = testsupport::TempDir::readAll(path);
        for (const QByteArray &line : { junk1, junk2 + "\r", junk3, junk4, junk5, junk6 })
            QVERIFY2(after.contains(line + "\n"), line.constData());
        QVERIFY(after.contains("kept=@Int(5)\n"));
        QVERIFY(after.contains("repeat=@Int(1)\n"));
        QVERIFY(after.contains("repeat=junk\n"));
        QVERIFY(after.contains("added=@Bool(true)\n"));

        // Overwriting an unreadable value replaces it.
        UserDefaults::save(store, "flag", false);
        // The replaced entry now reads as the new value, and the old text line is gone.
        QCOMPARE(UserDefaults::load<bool>(store, "flag"), std::optional<bool>(false));
        QVERIFY(!testsupport::TempDir::readAll(path).contains("flag=true"));
    }

    void binaryGarbageFile()
    {
        const QString app = "garbage";
        const QString path = configHome() + "/hollisworks/" + app + ".conf";
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QByteArray noise;
        // 4096 bytes of a fixed pattern stand in for a file that is not text at all.
        for (int i = 0; i < 4096; ++i)
            noise.append(char((i * 7919) % 256));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(noise);
        }
        SettingsStore store("hollisworks", app);
        // Loading from the garbage file gives nullopt rather than failing the store.
        QVERIFY(!UserDefaults::load<QList<Column>>(store, "listColumns").has_value());
        UserDefaults::save(store, "depthOfFolder", qint64(2));
        QCOMPARE(UserDefaults::load<qint64>(store, "depthOfFolder"), std::optional<qint64>(2));
        // Every byte of the old content survives, line by line.
        const QByteArray after = testsupport::TempDir::readAll(path);
        // The noise is split on newlines, and every non-blank piece must still appear in the
        // rewritten file.
        for (const QByteArray &line : noise.split('\n')) {
            if (!line.trimmed().isEmpty())
                QVERIFY(after.contains(line));
        }
    }

    void externalChangesAreSeen()
    {
        SettingsStore store("hollisworks", "external");
        UserDefaults::save(store, "a", qint64(1));
        {
            QFile f(store.fileName());
            // Appending straight to the file changes it outside any SettingsStore.
            QVERIFY(f.open(QIODevice::Append));
            f.write("b=@Bool(false)\n");
        }
        // A second store on the same file must see both a and b, so saving c merges with what is
        // on disk rather than replacing it.
        SettingsStore second("hollisworks", "external");
        UserDefaults::save(second, "c", 2.5);
        QCOMPARE(UserDefaults::load<bool>(second, "b"), std::optional<bool>(false));
        QCOMPARE(UserDefaults::load<qint64>(second, "a"), std::optional<qint64>(1));
    }

    void plainQSettingsShareTheFiles()
    {
        // The default QSettings constructor takes the typed format.
        SettingsStore::format();
        // format() is called just before, with its result unused, so that it runs before any
        // QSettings below is built. These names point the default QSettings at the same file as
        // the "plain" store.
        QCoreApplication::setOrganizationName("hollisworks");
        QCoreApplication::setApplicationName("plain");
        {
            QSettings plain;
            // A plain QSettings reports SettingsStore's format, so both read and write the same
            // typed entries.
            QCOMPARE(plain.format(), SettingsStore::format());
            plain.setValue("geometry", QByteArray("\x01\x02", 2));
            plain.setValue("recent", QStringList { "a", "b,c" });
            plain.setValue("size", QSize(3, 4));
            plain.setValue("count", 7);
            plain.setValue("flag", true);
            // sync writes the file before SettingsStore opens it.
            plain.sync();
        }
        SettingsStore store("hollisworks", "plain");
        QCOMPARE(UserDefaults::load<qint64>(store, "count"), std::optional<qint64>(7));
        QCOMPARE(UserDefaults::load<bool>(store, "flag"), std::optional<bool>(true));
        UserDefaults::save(store, "depthOfFolder", qint64(4));

        // A second plain QSettings checks that the store's rewrite kept a comma-holding list, a
        // QSize and raw bytes it has no typed load for.
        QSettings again;
        QCOMPARE(again.value("recent").toStringList(), (QStringList { "a", "b,c" }));
        QCOMPARE(again.value("size").toSize(), QSize(3, 4));
        QCOMPARE(again.value("geometry").toByteArray(), QByteArray("\x01\x02", 2));
        // A value saved through UserDefaults reads back in plain QSettings as a 64-bit integer.
        QCOMPARE(again.value("depthOfFolder").metaType().id(), int(QMetaType::LongLong));
        QVERIFY(fileText(store).contains("count=@Int(7)\n"));
        // The application name is cleared so later default QSettings do not open this file.
        QCoreApplication::setApplicationName(QString());
    }

    void textCodings()
    {
        using namespace textcoding;
        QCOMPARE(listToText(QList<qint64> { 1, 2 }), QStringLiteral("[1,2]"));
        // A non-finite double cannot be written as JSON; a list holding only infinity encodes as
        // "[]".
        QCOMPARE(listToText(QList<double> { qInf() }), QStringLiteral("[]"));
        QCOMPARE(listFromText<qint64>("[1,2]"), std::optional(QList<qint64> { 1, 2 }));
        // One element of the wrong type rejects the whole list.
        QVERIFY(!listFromText<qint64>("[1,\"x\"]").has_value());
        QVERIFY(!listFromText<qint64>("nope").has_value());

        const QMap<QString, qint64> dict { { "a", 1 }, { "b", 2 } };
        QCOMPARE(dictionaryToText(dict), QStringLiteral("{\"a\":1,\"b\":2}"));
        QCOMPARE((dictionaryFromText<QString, qint64>("{\"a\":1,\"b\":2}")), std::optional(dict));
        // Likewise, a map whose only value is NaN encodes as "{}".
        QCOMPARE(
            dictionaryToText(QMap<QString, double> { { "x", qQNaN() } }), QStringLiteral("{}"));
        QVERIFY(!(dictionaryFromText<QString, qint64>("[1]").has_value()));
        const QMap<qint64, QString> byNumber { { 3, "c" } };
        // Non-text keys become JSON strings, so 3 is written as "3" and parsed back to a number.
        QCOMPARE(dictionaryToText(byNumber), QStringLiteral("{\"3\":\"c\"}"));
        QCOMPARE((dictionaryFromText<qint64, QString>("{\"3\":\"c\"}")), std::optional(byNumber));
        // UUID keys round-trip through the same text form uuidToText uses.
        const QMap<QUuid, bool> byId { { QUuid("{00000000-0000-0000-0000-000000000001}"), true } };
        QCOMPARE((dictionaryFromText<QUuid, bool>(dictionaryToText(byId))), std::optional(byId));

        // Sort order is stored as the words "forward" and "reverse", not as Qt's numbers.
        QCOMPARE(sortOrderToText(Qt::AscendingOrder), QStringLiteral("forward"));
        QCOMPARE(sortOrderToText(Qt::DescendingOrder), QStringLiteral("reverse"));
        QCOMPARE(sortOrderFromText("reverse"), std::optional(Qt::DescendingOrder));
        QCOMPARE(sortOrderFromText("forward"), std::optional(Qt::AscendingOrder));
        // Matching is case-sensitive, so "Reverse" is refused.
        QVERIFY(!sortOrderFromText("Reverse").has_value());

        const QUuid id = QUuid::createUuid();
        // A UUID is written upper case without braces. The braced form, other text and the empty
        // string are all refused.
        QCOMPARE(uuidToText(id), id.toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(uuidFromText(uuidToText(id)), std::optional(id));
        QVERIFY(!uuidFromText(id.toString()).has_value());
        QVERIFY(!uuidFromText("not-a-uuid").has_value());
        QVERIFY(!uuidFromText("").has_value());
    }

    void colorCoding()
    {
        using namespace textcoding;
        // Colours with an alpha channel and ones built from HSV must come back equal and encode to
        // a single line.
        for (const QColor &c :
            { QColor(255, 59, 48), QColor(0, 0, 0, 128), QColor::fromHsvF(0.3f, 0.2f, 0.1f) }) {
            const QString text = colorToText(c);
            QVERIFY(!text.isEmpty());
            QVERIFY(!text.contains('\n'));
            QCOMPARE(colorFromText(text), c);
        }
        // An invalid colour encodes as empty text.
        QCOMPARE(colorToText(QColor()), QString());
        QCOMPARE(colorFromText(""), systemGray());
        QCOMPARE(colorFromText("***"), systemGray());
        QCOMPARE(colorFromText("aGVsbG8="), systemGray()); // Base64, but no colour
        // Valid Base64 that is not a colour, or a real colour with extra bytes after it, decodes
        // to systemGray rather than failing.
        QCOMPARE(colorFromText(colorToText(Qt::red) + "AAAA"), systemGray());
        QCOMPARE(systemGray().name(), QStringLiteral("#8e8e93"));
    }

    void dateCoding()
    {
        using namespace textcoding;
        const QDateTime moment = QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59, 750), Qt::UTC);
        // Milliseconds are dropped and the text is always UTC with a Z suffix.
        QCOMPARE(dateToText(moment), QStringLiteral("2024-01-31T23:59:59Z"));
        // The same moment held with a nine-hour offset prints the same UTC text.
        QCOMPARE(
            dateToText(moment.toOffsetFromUtc(9 * 3600)), QStringLiteral("2024-01-31T23:59:59Z"));
        QCOMPARE(dateFromText("2024-01-31T23:59:59Z"),
            QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59), Qt::UTC));
        // An input with an offset is read as the same instant as its UTC equivalent.
        QCOMPARE(dateFromText("2024-02-01T08:59:59+09:00").toMSecsSinceEpoch(),
            QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59), Qt::UTC).toMSecsSinceEpoch());
        // Years below 1000 are padded to four digits.
        QCOMPARE(dateToText(QDateTime::fromSecsSinceEpoch(-62135769600, Qt::UTC)),
            QStringLiteral("0001-01-01T00:00:00Z"));

        // A missing time, trailing text or an out-of-range month all fail to parse.
        for (const QString &bad : { QString(), QString("yesterday"), QString("2024-01-31"),
                 QString("2024-01-31T23:59:59Zjunk"), QString("2024-13-01T00:00:00Z") }) {
            const QDateTime before = QDateTime::currentDateTimeUtc();
            const QDateTime parsed = dateFromText(bad);
            // A failed parse gives the current time, so the check allows one second either side of
            // the call.
            QVERIFY2(parsed >= before.addSecs(-1)
                    && parsed <= QDateTime::currentDateTimeUtc().addSecs(1),
                qPrintable(bad));
        }
    }

    // Last: once the suite's file fails to open, the process keeps using the
    // standard store.
    void appGroupFallsBackToStandard()
    {
        const QString path = configHome() + "/hollisworks/group.com.hollisworks.shared.conf";
        QVERIFY(QDir().mkpath(path)); // a folder where the file should be: unreadable
        // Once the group file cannot open, appGroup returns the standard store object itself.
        QCOMPARE(&UserDefaults::appGroup(), &UserDefaults::standard());
        // A save made through the group is then visible from the standard store.
        UserDefaults::save(UserDefaults::appGroup(), "sidebarProbe", true);
        QCOMPARE(UserDefaults::load<bool>(UserDefaults::standard(), "sidebarProbe"),
            std::optional(true));
    }
};

BRISALO_TEST_MAIN(TestUserDefaults)
#include "tst_userdefaults.moc"
