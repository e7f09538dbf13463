/*
 * Tests ColumnSetting: its fixed table of column types, raw names, default widths and visibility,
 * sort keys, JSON decoding and encoding, and the lists kept in UserDefaults. Decoding tests are
 * data-driven: reading_data lists JSON inputs with the expected outcome, and reading decodes each
 * one and compares. The last two tests write to UserDefaults::standard() and read the values back,
 * so they depend on that store's current contents.
 */
#include "engine/items/columnsetting.h"
#include "rules/settings/userdefaults.h"
#include "testsupport.h"

#include <QCoreApplication>

using Type = ColumnSetting::ColumnType;

class TestColumnSetting : public QObject {
    Q_OBJECT
private slots:
    void typeTable()
    {
        // The order of allColumnTypes() is fixed, and the lists below depend on it, so adding or
        // reordering a type changes every expectation here.
        const QList<Type> all = ColumnSetting::allColumnTypes();
        QCOMPARE(all.size(), 8);
        QStringList raws;
        QList<double> widths;
        QList<Type> visible;
        for (Type t : all) {
            raws << ColumnSetting::rawValue(t);
            widths << ColumnSetting::defaultWidth(t);
            if (ColumnSetting::defaultIsVisible(t))
                visible << t;
            // Each raw name must map back to its own type.
            QCOMPARE(ColumnSetting::columnTypeFromRawValue(ColumnSetting::rawValue(t)),
                std::optional(t));
        }
        QCOMPARE(raws,
            (QStringList { "thumbnail", "previousName", "newName", "createdAt", "modifiedAt",
                "addedAt", "shootingAt", "itemPath" }));
        QCOMPARE(widths, (QList<double> { 96, 200, 200, 160, 160, 60, 160, 200 }));
        // Only previousName and newName start visible; the other six types default to hidden.
        QCOMPARE(visible, (QList<Type> { Type::previousName, Type::newName }));
        // The raw-name lookup is case sensitive and rejects empty text, so "ItemPath" and "" give
        // no type.
        QVERIFY(!ColumnSetting::columnTypeFromRawValue("ItemPath").has_value());
        QVERIFY(!ColumnSetting::columnTypeFromRawValue("").has_value());
    }

    void sortKeys()
    {
        // The values are listed in allColumnTypes() order. thumbnail and newName share key 6, so a
        // sort by this key alone cannot tell them apart.
        const QList<int> expected { 6, 1, 6, 2, 3, 0, 4, 5 };
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(ColumnSetting::sortKeyNumber(ColumnSetting::allColumnTypes().at(i)),
                expected.at(i));
    }

    // Each row gives a JSON text, whether it should decode, and if so the expected type,
    // visibility and width. Unreadable rows fill the last three columns with unused zeros.
    void reading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<double>("width");
        QTest::newRow("only-type") << QByteArray(R"({"columnType":"createdAt"})") << true
                                   << int(Type::createdAt) << false << 160.0;
        // A wrong-typed field does not fail the decode; it takes the type's default. Here newName
        // gives visible true and width 200.
        QTest::newRow("texts-for-values")
            << QByteArray(R"({"columnType":"newName","isVisible":"no","width":"wide"})") << true
            << int(Type::newName) << true << 200.0;
        // Explicit nulls act like missing fields: addedAt falls back to hidden and width 60.
        QTest::newRow("nulls") << QByteArray(
            R"({"columnType":"addedAt","isVisible":null,"width":null})")
                               << true << int(Type::addedAt) << false << 60.0;
        // Extra keys such as "x" are ignored, and given values override the defaults.
        QTest::newRow("full") << QByteArray(
            R"({"columnType":"thumbnail","isVisible":true,"width":42.5,"x":1})")
                              << true << int(Type::thumbnail) << true << 42.5;
        // The type is the one required field. An unknown name, a non-text value, a missing key or
        // a non-object all fail the whole decode.
        QTest::newRow("unknown-type")
            << QByteArray(R"({"columnType":"size"})") << false << 0 << false << 0.0;
        QTest::newRow("type-not-text")
            << QByteArray(R"({"columnType":1})") << false << 0 << false << 0.0;
        QTest::newRow("no-type") << QByteArray(R"({"isVisible":true})") << false << 0 << false
                                 << 0.0;
        QTest::newRow("not-object") << QByteArray(R"("newName")") << false << 0 << false << 0.0;
    }
    void reading()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(int, type);
        QFETCH(bool, visible);
        QFETCH(double, width);
        const auto setting = jsoncoding::decode<ColumnSetting>(json);
        QCOMPARE(setting.has_value(), readable);
        if (setting)
            QCOMPARE(*setting, (ColumnSetting { Type(type), visible, width }));
    }

    void writing()
    {
        // Encoding writes all three fields in the order columnType, isVisible, width, with no
        // spacing.
        QCOMPARE(jsoncoding::encode(ColumnSetting { Type::shootingAt, true, 123.25 }),
            std::optional<QByteArray>(
                R"({"columnType":"shootingAt","isVisible":true,"width":123.25})"));
    }

    void oneBadElementSpoilsTheList()
    {
        // List decoding is all or nothing: one unknown type makes the whole list unreadable
        // instead of being skipped.
        const QByteArray json = R"([{"columnType":"newName"},{"columnType":"fileSize"}])";
        QVERIFY(!jsoncoding::decode<QList<ColumnSetting>>(json).has_value());
    }

    void storedListRoundTrip()
    {
        // The widths 321.5 and 0.1 check that fractional widths survive storage unchanged. The
        // visibility values differ from the defaults, so a fallback would show.
        const QList<ColumnSetting> columns { { Type::itemPath, true, 321.5 },
            { Type::thumbnail, false, 0.1 }, { Type::previousName, true, 200 } };
        columnsettings::saveListColumns(columns);
        // The list is stored as JSON bytes, not as a native list value.
        QCOMPARE(UserDefaults::standard().value("listColumns").metaType().id(),
            int(QMetaType::QByteArray));
        QCOMPARE(columnsettings::loadListColumns(), std::optional(columns));

        // A stored list with one bad element loads as nothing, not as the one good column.
        UserDefaults::standard().setValue(
            "listColumns", QByteArray(R"([{"columnType":"newName"},{"columnType":"size"}])"));
        QVERIFY(!columnsettings::loadListColumns().has_value());
    }

    void exportColumnTypes()
    {
        const QList<Type> types { Type::previousName, Type::newName, Type::itemPath };
        // A list of column types is stored as a JSON array of their raw names, and it loads back
        // in the same order.
        UserDefaults::save(UserDefaults::standard(), "exportCsvTargetColumns", types);
        QCOMPARE(UserDefaults::standard().value("exportCsvTargetColumns").toByteArray(),
            QByteArray(R"(["previousName","newName","itemPath"])"));
        QCOMPARE(
            UserDefaults::load<QList<Type>>(UserDefaults::standard(), "exportCsvTargetColumns"),
            std::optional(types));
    }
};

BRISALO_TEST_MAIN(TestColumnSetting)
#include "tst_columnsetting.moc"
