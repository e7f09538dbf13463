/*
 * Checks RuleConfig, a rule record turned to and from JSON, together with its kinds, nested
 * enumerations, colour palette, symbol switch lists and CSV rows. Most slots build a default rule
 * for a kind, serialise it with toJson and read it back with fromJson, comparing JSON objects
 * after stripping the random ids each new rule gets. Reading is lenient field by field: a bad
 * value falls back to that field's default. fromJson fails only on a missing or unrecognised kind
 * or a value that is not an object. Equality and hashing compare text after Unicode normalisation,
 * which several slots check.
 */
#include "rules/ruleconfig.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {

// Gives an empty object when the text is not a JSON object.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// A rule's JSON without the values that are random in every new rule (its id
// and the ids of its symbol switches).
QJsonObject withoutRandomIds(QJsonObject json)
{
    // Each of the three symbol lists holds objects with their own random id, so those ids are
    // removed entry by entry and all other fields stay for comparison.
    json.remove(QStringLiteral("id"));
    for (const char *key : { "convertCharTypeSymbolsOtherIsOns", "convertCharTypeSymbolsMathIsOns",
             "convertCharTypeSymbolsBracketIsOns" }) {
        // A missing key reads as an empty array and is then inserted, so both sides of a
        // comparison gain the same empty list.
        QJsonArray list = json.value(QLatin1String(key)).toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            QJsonObject s = list.at(i).toObject();
            s.remove(QStringLiteral("id"));
            list.replace(i, s);
        }
        json.insert(QLatin1String(key), list);
    }
    return json;
}

// Keeps only symbolID in list order, so tests can compare the order and content of a switch list
// without its ids or states.
QList<qint64> symbolIds(const QList<RuleConfig::IsOnModel> &list)
{
    QList<qint64> ids;
    for (const auto &s : list)
        ids.append(s.symbolID);
    return ids;
}

} // namespace

class TestRuleConfig : public QObject {
    Q_OBJECT
private slots:
    void defaultRule()
    {
        const RuleConfig rule(RuleKind::addString);
        QCOMPARE(rule.kind, RuleKind::addString);
        QCOMPARE(rule.schemaVersion, 2);
        QVERIFY(rule.isEnabled);
        QCOMPARE(rule.usersColor, MainColor::black);
        QCOMPARE(rule.sequencesPaddingNumber, 3);
        QCOMPARE(rule.metaDataItemNameFormat, QStringLiteral("yyyy-MM-dd HH_mm_ss"));
        QVERIFY(rule.regexIgnoresCase);
        QVERIFY(!rule.replaceStringIgnoresCase);
        QVERIFY(!rule.convertCharTypeIsIncludesDigits);
        QVERIFY(rule.convertCharTypeIsIncludesAlphabets);
        // Together the three lists hold 33 symbols: ids 1 to 15 in the others list, 16 to 24 in
        // maths and 25 to 33 in brackets.
        QCOMPARE(rule.convertCharTypeSymbolsOtherIsOns.size(), 15);
        QCOMPARE(rule.convertCharTypeSymbolsMathIsOns.size(), 9);
        QCOMPARE(rule.convertCharTypeSymbolsBracketIsOns.size(), 9);
        QCOMPARE(symbolIds(rule.convertCharTypeSymbolsMathIsOns),
            (QList<qint64> { 16, 17, 18, 19, 20, 21, 22, 23, 24 }));
        // A new rule gets a random, version 4 id, so two fresh rules never share one.
        QCOMPARE(rule.id.version(), QUuid::Random);
    }

    void defaultRulesDifferOnlyInIdentity()
    {
        const RuleConfig a(RuleKind::sequences);
        const RuleConfig b(RuleKind::sequences);
        // Equality includes the id, so two fresh rules of the same kind are unequal; only after
        // ids are stripped do their JSON forms match.
        QVERIFY(a != b);
        QVERIFY(a.id != b.id);
        QVERIFY(a.convertCharTypeSymbolsOtherIsOns.first().id
            != b.convertCharTypeSymbolsOtherIsOns.first().id);
        QCOMPARE(withoutRandomIds(a.toJson()), withoutRandomIds(b.toJson()));

        QJsonObject c = withoutRandomIds(RuleConfig(RuleKind::metaData).toJson());
        QCOMPARE(c.value("kind").toString(), QStringLiteral("metaData"));
        // Changing only the kind makes the JSON match, so no default field value depends on the
        // kind.
        c.insert("kind", "sequences");
        QCOMPARE(c, withoutRandomIds(a.toJson()));
    }

    void jsonHoldsExactlyTheFieldNames()
    {
        const QStringList names = RuleConfig::fieldNames();
        QCOMPARE(names.size(), RuleConfig::fieldCount);
        // fieldCount, the list length and the 96 distinct names all agree, so no name appears
        // twice.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 96);
        QVERIFY(names.contains("usersDecription"));
        QVERIFY(names.contains("parentFolderNameStringIndex"));
        QCOMPARE(names.first(), QStringLiteral("id"));
        QCOMPARE(names.last(), QStringLiteral("parentFolderNameNewExt"));

        const QJsonObject json = RuleConfig(RuleKind::fromData).toJson();
        QStringList keys = json.keys();
        QStringList sorted = names;
        keys.sort();
        sorted.sort();
        // toJson writes every listed field and no other, whatever the kind; sorting both lists
        // removes differences in key order.
        QCOMPARE(keys, sorted);
        QCOMPARE(json.value("schemaVersion"), QJsonValue(2));
        // Colours are written as palette hex codes and edges as integers, 0 for the default edge.
        QCOMPARE(json.value("usersColor"), QJsonValue("000000"));
        QCOMPARE(json.value("sequencesInsertPosition"), QJsonValue(0));
        QCOMPARE(json.value("fromDataCsvDataContents"), QJsonValue(QJsonArray()));
        QCOMPARE(json.value("metaDataRenameKind"), QJsonValue("dates"));
        const QString id = json.value("id").toString();
        QCOMPARE(id.size(), 36);
        // 36 characters is the hyphenated UUID form without braces, and it is written in upper
        // case.
        QCOMPARE(id, id.toUpper());
    }

    void roundTripOfEveryKind_data()
    {
        QTest::addColumn<int>("kind");
        // One row per kind, named by its raw value.
        for (RuleKind kind : rulekind::allCases())
            QTest::newRow(qPrintable(rulekind::rawValue(kind))) << int(kind);
    }
    void roundTripOfEveryKind()
    {
        QFETCH(int, kind);
        RuleConfig rule { RuleKind(kind) };
        const auto back = RuleConfig::fromJson(rule.toJson());
        QVERIFY(back);
        QCOMPARE(back->id, rule.id);
        // Reading back keeps the id and gives an equal rule with an equal hash.
        QVERIFY(*back == rule);
        QCOMPARE(qHash(*back), qHash(rule));

        // A changed rule survives too, through the text form.
        rule.usersTitle = QStringLiteral("タイトル");
        rule.usersColor = MainColor::forestGreen;
        rule.deleteStringDeletePosition = HorizontalEdge::trailing;
        // The smallest qint64 must come back exactly through compact text, so 64-bit integers keep
        // full precision on the way.
        rule.sequencesStartSequenceNumber = -9223372036854775807LL - 1;
        // Switches off the third maths entry, id 18 in the default order of 16 to 24.
        rule.convertCharTypeSymbolsMathIsOns[2].isOn = false;
        rule.fromDataCsvDataContents = { CSVRow { QUuid::createUuid(), { "a", "b" }, false },
            CSVRow { QUuid::createUuid(), { "a", "c" }, true } };
        rule.replaceStringFixedGarbledConvertType = RuleConfig::FixedGarbledConvertType::numDigit_2;
        const QByteArray bytes = QJsonDocument(rule.toJson()).toJson(QJsonDocument::Compact);
        const auto again = RuleConfig::fromJson(QJsonDocument::fromJson(bytes).object());
        QVERIFY(again);
        QVERIFY(*again == rule);
    }

    // Each bad value gives that field's own default and leaves the others.
    void lenientReading_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QJsonValue>("expected");
        const QJsonValue null(QJsonValue::Null);
        // Integer fields accept only JSON numbers with whole values: a string of digits or 5.5
        // gives the default 3, while 5.0 is read as 5 and -4 is kept.
        QTest::newRow("int/string-of-digits")
            << "sequencesPaddingNumber" << QJsonValue("5") << QJsonValue(3);
        QTest::newRow("int/fraction")
            << "sequencesPaddingNumber" << QJsonValue(5.5) << QJsonValue(3);
        QTest::newRow("int/whole-double")
            << "sequencesPaddingNumber" << QJsonValue(5.0) << QJsonValue(5);
        QTest::newRow("int/negative")
            << "sequencesPaddingNumber" << QJsonValue(-4) << QJsonValue(-4);
        // 1e30 and 2^63 lie outside qint64 and give the start number's default 1, while the
        // maximum itself is kept.
        QTest::newRow("int/too-large")
            << "sequencesStartSequenceNumber" << QJsonValue(1e30) << QJsonValue(1);
        QTest::newRow("int/2^63") << "sequencesStartSequenceNumber"
                                  << QJsonValue(9223372036854775808.0) << QJsonValue(1);
        QTest::newRow("int/max") << "sequencesStartSequenceNumber"
                                 << QJsonValue(qint64(9223372036854775807LL))
                                 << QJsonValue(qint64(9223372036854775807LL));
        // Null and true are not numbers, so the field keeps its default 1.
        QTest::newRow("int/null") << "deleteStringCharacterNumber" << null << QJsonValue(1);
        QTest::newRow("int/bool") << "deleteStringCharacterNumber" << QJsonValue(true)
                                  << QJsonValue(1);
        // Insert positions accept only 0 and 1; 2, -1, text and true all give 0.
        QTest::newRow("edge/1") << "sequencesInsertPosition" << QJsonValue(1) << QJsonValue(1);
        QTest::newRow("edge/2") << "sequencesInsertPosition" << QJsonValue(2) << QJsonValue(0);
        QTest::newRow("edge/-1") << "addStringInsertPosition" << QJsonValue(-1) << QJsonValue(0);
        QTest::newRow("edge/text")
            << "metaDataInsertPosition" << QJsonValue("trailing") << QJsonValue(0);
        QTest::newRow("edge/true")
            << "parentFolderNameInsertPosition" << QJsonValue(true) << QJsonValue(0);
        // Booleans accept only JSON true or false; 0 and the string "false" give the default true.
        QTest::newRow("bool/number") << "regexIgnoresCase" << QJsonValue(0) << QJsonValue(true);
        QTest::newRow("bool/string")
            << "sequencesIsKeepOrgExt" << QJsonValue("false") << QJsonValue(true);
        QTest::newRow("bool/false")
            << "sequencesIsKeepOrgExt" << QJsonValue(false) << QJsonValue(false);
        // Text fields accept only strings, and an empty string is kept instead of being replaced
        // by the default.
        QTest::newRow("text/number")
            << "metaDataItemNameFormat" << QJsonValue(12) << QJsonValue("yyyy-MM-dd HH_mm_ss");
        QTest::newRow("text/null")
            << "metaDataItemNameFormat" << null << QJsonValue("yyyy-MM-dd HH_mm_ss");
        QTest::newRow("text/empty") << "metaDataItemNameFormat" << QJsonValue("") << QJsonValue("");
        QTest::newRow("text/array")
            << "usersTitle" << QJsonValue(QJsonArray { "a" }) << QJsonValue("");
        // A colour is kept only when it equals a palette code exactly, upper case; lower case, an
        // unknown code or a name gives black, 000000.
        QTest::newRow("colour/palette")
            << "usersColor" << QJsonValue("228B22") << QJsonValue("228B22");
        QTest::newRow("colour/not-in-palette")
            << "usersColor" << QJsonValue("123456") << QJsonValue("000000");
        QTest::newRow("colour/lower-case")
            << "usersColor" << QJsonValue("ff3b30") << QJsonValue("000000");
        QTest::newRow("colour/name") << "usersColor" << QJsonValue("red") << QJsonValue("000000");
        // Enum raw values are matched with case, so "Shooting" gives "creation" while "shooting"
        // is kept.
        QTest::newRow("enum/other-case")
            << "metaDataDateType" << QJsonValue("Shooting") << QJsonValue("creation");
        QTest::newRow("enum/valid")
            << "metaDataDateType" << QJsonValue("shooting") << QJsonValue("shooting");
        QTest::newRow("enum/number")
            << "convertCharTypeConvertKind" << QJsonValue(2) << QJsonValue("widthOfEisu");
        QTest::newRow("enum/unknown")
            << "fileExtensionRenameKind" << QJsonValue("remove") << QJsonValue("convertCase");
        QTest::newRow("enum/metadata-kind")
            << "metaDataRenameKind" << QJsonValue("other") << QJsonValue("dates");
        // One row without columns fails the whole list, which falls back to empty even though the
        // first row was valid.
        QTest::newRow("csv/row-without-columns")
            << "fromDataCsvDataContents"
            << QJsonValue(
                   QJsonArray { QJsonObject { { "id", "8C1B2E4A-1111-4222-8333-944455556666" },
                                    { "columns", QJsonArray { "a", "b" } },
                                    { "isDuplicatedFirstColumn", false } },
                       QJsonObject { { "isDuplicatedFirstColumn", true } } })
            << QJsonValue(QJsonArray());
        // A string is not split into columns; anything but an array gives the empty list.
        QTest::newRow("csv/not-a-list")
            << "fromDataCsvDataContents" << QJsonValue("a,b") << QJsonValue(QJsonArray());
        // Inside a row a lower-case id is accepted and written back in upper case, and a
        // non-boolean flag gives false.
        QTest::newRow("csv/lenient-row")
            << "fromDataCsvDataContents"
            << QJsonValue(
                   QJsonArray { QJsonObject { { "id", "8c1b2e4a-1111-4222-8333-944455556666" },
                       { "columns", QJsonArray { "x" } }, { "isDuplicatedFirstColumn", "yes" } } })
            << QJsonValue(
                   QJsonArray { QJsonObject { { "id", "8C1B2E4A-1111-4222-8333-944455556666" },
                       { "columns", QJsonArray { "x" } }, { "isDuplicatedFirstColumn", false } } });
        // schemaVersion is never read, so any stored value, number or text, is written back as 2.
        QTest::newRow("schemaVersion/never-read")
            << "schemaVersion" << QJsonValue(7) << QJsonValue(2);
        QTest::newRow("schemaVersion/text") << "schemaVersion" << QJsonValue("x") << QJsonValue(2);
    }
    void lenientReading()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, stored);
        QFETCH(QJsonValue, expected);
        // Only the kind and the field under test are stored, so every other field must come from
        // defaults.
        QJsonObject json { { "kind", "addString" }, { key, stored } };
        const auto rule = RuleConfig::fromJson(json);
        QVERIFY(rule);
        QJsonObject written = rule->toJson();
        // The stored value is judged by what toJson writes back, which covers reading and writing
        // in one check.
        QCOMPARE(written.value(key), expected);
        // Every other field holds the default of the kind.
        QJsonObject reference = withoutRandomIds(RuleConfig(RuleKind::addString).toJson());
        reference.insert(key, expected);
        // Random ids are stripped because fromJson makes new ones for the rule and the symbol
        // entries it was not given.
        QCOMPARE(withoutRandomIds(written), reference);
    }

    void onlyKindIsRequired()
    {
        // Unknown keys such as "extra" and "42" are ignored instead of failing the read.
        const auto rule = RuleConfig::fromJson(parse(R"({"kind":"addString","extra":1,"42":[]})"));
        QVERIFY(rule);
        QCOMPARE(rule->kind, RuleKind::addString);
        // All 96 fields are written even though only the kind was read.
        QCOMPARE(rule->toJson().size(), 96);
        QCOMPARE(withoutRandomIds(rule->toJson()),
            withoutRandomIds(RuleConfig(RuleKind::addString).toJson()));
    }

    void failures_data()
    {
        QTest::addColumn<QJsonValue>("value");
        // fromJson fails when the kind is missing, null, a number or not an exact raw value, and
        // when the value is not an object; each failure must also fill the error text.
        QTest::newRow("no-kind") << QJsonValue(parse(R"({"usersTitle":"a"})"));
        QTest::newRow("null-kind") << QJsonValue(parse(R"({"kind":null})"));
        QTest::newRow("kind-other-case") << QJsonValue(parse(R"({"kind":"AddString"})"));
        QTest::newRow("kind-with-blank") << QJsonValue(parse(R"({"kind":"addString "})"));
        QTest::newRow("kind-number") << QJsonValue(parse(R"({"kind":4})"));
        QTest::newRow("array") << QJsonValue(
            QJsonArray { QJsonObject { { "kind", "addString" } } });
        QTest::newRow("string") << QJsonValue("addString");
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
    }
    void failures()
    {
        QFETCH(QJsonValue, value);
        QString error;
        QVERIFY(!RuleConfig::fromJson(value, &error));
        QVERIFY(!error.isEmpty());
    }

    void ids_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<bool>("kept");
        // Hyphenated ids are read in either case; braces, a missing hyphen layout, junk text,
        // numbers and null are rejected.
        QTest::newRow("upper") << QJsonValue("8C1B2E4A-1111-4222-8333-944455556666") << true;
        QTest::newRow("lower") << QJsonValue("8c1b2e4a-1111-4222-8333-944455556666") << true;
        QTest::newRow("braces") << QJsonValue("{8C1B2E4A-1111-4222-8333-944455556666}") << false;
        QTest::newRow("no-hyphens") << QJsonValue("8C1B2E4A111142228333944455556666") << false;
        QTest::newRow("junk") << QJsonValue("not a uuid at all, not a uuid at al") << false;
        QTest::newRow("number") << QJsonValue(1) << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
    }
    void ids()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(bool, kept);
        const auto rule
            = RuleConfig::fromJson(QJsonObject { { "kind", "sequences" }, { "id", stored } });
        QVERIFY(rule);
        // A rejected id is replaced by a new random one and never left null.
        QVERIFY(!rule->id.isNull());
        const QUuid expected("8C1B2E4A-1111-4222-8333-944455556666");
        QCOMPARE(rule->id == expected, kept);
        if (!kept)
            QCOMPARE(rule->id.version(), QUuid::Random);
    }

    void symbolListsRepaired()
    {
        // A foreign symbol (maths id 16 in the others list), an unknown id and
        // a duplicate: the foreign and unknown are dropped, the duplicate kept,
        // and the missing symbols appended switched on.
        QJsonArray others {
            QJsonObject { { "id", "8C1B2E4A-1111-4222-8333-944455556661" }, { "symbolID", 3 },
                { "isOn", false } },
            QJsonObject { { "id", "8C1B2E4A-1111-4222-8333-944455556662" }, { "symbolID", 16 },
                { "isOn", false } },
            QJsonObject { { "id", "8C1B2E4A-1111-4222-8333-944455556663" }, { "symbolID", 99 },
                { "isOn", false } },
            QJsonObject { { "id", "8C1B2E4A-1111-4222-8333-944455556664" }, { "symbolID", 3 } },
        };
        // Each list is repaired on its own: entries foreign to its category or unknown are
        // dropped, duplicates stay, missing symbols are appended switched on in ascending id
        // order, and an empty maths list gets all nine.
        const auto rule = RuleConfig::fromJson(QJsonObject {
            { "kind", "convertCharType" },
            { "convertCharTypeSymbolsOtherIsOns", others },
            { "convertCharTypeSymbolsMathIsOns", QJsonArray() },
            { "convertCharTypeSymbolsBracketIsOns",
                QJsonArray { QJsonObject { { "symbolID", "25" } } } },
        });
        QVERIFY(rule);
        const auto &o = rule->convertCharTypeSymbolsOtherIsOns;
        // The two 3 entries stay first as stored, then the missing 1, 2 and 4 to 15 follow, 16
        // entries in all because the duplicate counts.
        QCOMPARE(
            symbolIds(o), (QList<qint64> { 3, 3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }));
        // A kept entry keeps its stored id and its stored state.
        QCOMPARE(o[0].id, QUuid("8C1B2E4A-1111-4222-8333-944455556661"));
        QVERIFY(!o[0].isOn);
        QVERIFY(o[1].isOn); // "isOn" missing
        // Appended entries are switched on.
        QVERIFY(o[2].isOn);
        QCOMPARE(symbolIds(rule->convertCharTypeSymbolsMathIsOns),
            (QList<qint64> { 16, 17, 18, 19, 20, 21, 22, 23, 24 }));
        // A symbolID that is not an integer fails the list, which defaults.
        QCOMPARE(symbolIds(rule->convertCharTypeSymbolsBracketIsOns),
            (QList<qint64> { 25, 26, 27, 28, 29, 30, 31, 32, 33 }));

        // A list that already matches comes out unchanged, ids included.
        const RuleConfig fresh(RuleKind::convertCharType);
        // reconcileSymbolIsOns can also be called directly with a list and the category it belongs
        // to.
        QCOMPARE(RuleConfig::reconcileSymbolIsOns(
                     fresh.convertCharTypeSymbolsOtherIsOns, RuleConfig::SymbolCategory::others),
            fresh.convertCharTypeSymbolsOtherIsOns);
    }

    void enabledSymbolCharacters()
    {
        RuleConfig rule(RuleKind::convertCharType);
        // With symbols not included, no characters are enabled even though every default switch is
        // on.
        QVERIFY(rule.enabledSymbolCharacters().fullWidth.isEmpty());
        rule.convertCharTypeIsIncludesSymbols = true;
        auto chars = rule.enabledSymbolCharacters();
        // 33 is the total of the three default lists, each symbol giving a full-width and a
        // half-width form at the same index.
        QCOMPARE(chars.fullWidth.size(), 33);
        QCOMPARE(chars.halfWidth.size(), 33);
        QCOMPARE(chars.fullWidth.at(8), QStringLiteral("\u301C"));
        QCOMPARE(chars.halfWidth.at(3), QStringLiteral("\u00A5"));
        QCOMPARE(chars.fullWidth.at(17), QStringLiteral("\u2212"));
        QCOMPARE(chars.halfWidth.at(32), QStringLiteral("\""));

        // Everything outside maths is switched off, and the maths list is replaced by three
        // entries that are not repaired.
        for (auto *list :
            { &rule.convertCharTypeSymbolsOtherIsOns, &rule.convertCharTypeSymbolsBracketIsOns })
            for (auto &s : *list)
                s.isOn = false;
        rule.convertCharTypeSymbolsMathIsOns = {
            RuleConfig::IsOnModel { QUuid::createUuid(), 20, true },
            RuleConfig::IsOnModel { QUuid::createUuid(), 16, true },
            RuleConfig::IsOnModel { QUuid::createUuid(), 17, false },
        };
        // Only 20 and 16 are on, so two pairs come back; the short list is used as set, with no
        // missing symbols added as switched on.
        chars = rule.enabledSymbolCharacters();
        QCOMPARE(chars.fullWidth, (QStringList { "／", "＝" }));
        QCOMPARE(chars.halfWidth, (QStringList { "/", "=" }));
    }

    void equality()
    {
        const RuleConfig a(RuleKind::replaceString);
        RuleConfig b = a;
        // == sees every field: the enabled flag, the colour, the maths expansion flag and a single
        // symbol switch each make the copies differ.
        QVERIFY(a == b);
        b.isEnabled = false;
        QVERIFY(a != b);
        b = a;
        b.usersColor = MainColor::white;
        QVERIFY(a != b);
        b = a;
        b.convertCharTypeIsExpandedSymbolsMath = false;
        QVERIFY(a != b);
        b = a;
        b.convertCharTypeSymbolsOtherIsOns.last().isOn = false;
        QVERIFY(a != b);
    }

    void canonicalEquivalence()
    {
        RuleConfig a(RuleKind::replaceString);
        RuleConfig b = a;
        // The precomposed and decomposed spellings of the same accented text compare equal and
        // hash alike, with and without a seed.
        a.replaceStringSearchText = QStringLiteral("caf\u00E9");
        b.replaceStringSearchText = QStringLiteral("cafe\u0301");
        // CSV columns are normalised the same way, and rows with null ids on both sides still
        // compare equal.
        a.fromDataCsvDataContents = { CSVRow { QUuid(), { QStringLiteral("\u00E9") }, false } };
        b.fromDataCsvDataContents = { CSVRow { QUuid(), { QStringLiteral("e\u0301") }, false } };
        QVERIFY(a == b);
        QCOMPARE(qHash(a), qHash(b));
        QCOMPARE(qHash(a, 7), qHash(b, 7));
        // Dropping the accent is a real change, so the rules differ.
        b.replaceStringSearchText = QStringLiteral("cafe");
        QVERIFY(a != b);
    }

    void kinds()
    {
        const auto all = rulekind::allCases();
        // Eleven kinds, with sequences first and renameFlow last in allCases order.
        QCOMPARE(all.size(), 11);
        QCOMPARE(all.first(), RuleKind::sequences);
        QCOMPARE(all.last(), RuleKind::renameFlow);
        QCOMPARE(rulekind::fromRawValue(u"parentFolderName"), RuleKind::parentFolderName);
        // Raw values must match exactly; a different case or a trailing blank gives no kind.
        QVERIFY(!rulekind::fromRawValue(u"ParentFolderName"));
        QVERIFY(!rulekind::fromRawValue(u"sequences "));
        // These two kinds share a colour, so eleven kinds give ten distinct colours.
        QCOMPARE(rulekind::color(RuleKind::addString), rulekind::color(RuleKind::parentFolderName));
        QSet<QRgb> colours;
        for (RuleKind k : all)
            colours.insert(rulekind::color(k).rgba());
        QCOMPARE(colours.size(), 10);
        QCOMPARE(rulekind::titleKey(RuleKind::sequences), QStringLiteral("連番"));
        QCOMPARE(rulekind::systemImageName(RuleKind::metaData),
            QStringLiteral("text.page.badge.magnifyingglass"));
    }

    void nestedEnumerations()
    {
        using K = RuleConfig::CharConvertKind;
        // enumtext gives the same case-sensitive raw-value lookup for the enumerations nested in
        // RuleConfig.
        QCOMPARE(enumtext::allCases<K>().size(), 5);
        QCOMPARE(enumtext::rawValue(K::hiraganaToKatakana), QStringLiteral("hiraganaToKatakana"));
        QVERIFY(!enumtext::fromRawValue<K>(u"TitleCase"));
        QCOMPARE(enumtext::fromRawValue<RuleConfig::FixedGarbledConvertType>(u"numDigit_1"),
            RuleConfig::FixedGarbledConvertType::numDigit_1);
        QVERIFY(!enumtext::fromRawValue<RuleConfig::SymbolCategory>(u"brackets"));
        // An identifier is the qHash of the case's raw value.
        QCOMPARE(enumtext::identifier(K::caseSize), qHash(QStringLiteral("caseSize")));
        QCOMPARE(RuleConfig::title(K::widthOfEisu).before, QStringLiteral("全角英数記号 "));
        QVERIFY(RuleConfig::title(RuleConfig::FileExtensionRenameKind::removeExtension)
                    .systemImage.isEmpty());
    }

    void mainColors()
    {
        // 45 palette colours, and the loop below shows each has its own code.
        QCOMPARE(maincolor::allCases().size(), 45);
        // Codes are six upper-case hex digits without '#'; fromRawValue accepts only that exact
        // form.
        QCOMPARE(maincolor::rawValue(MainColor::red), QStringLiteral("FF3B30"));
        QCOMPARE(maincolor::rawValue(MainColor::white), QStringLiteral("FFFFFF"));
        QCOMPARE(maincolor::fromRawValue("000000"), MainColor::black);
        QCOMPARE(maincolor::fromRawValue("228B22"), MainColor::forestGreen);
        QVERIFY(!maincolor::fromRawValue("228b22"));
        QVERIFY(!maincolor::fromRawValue("#228B22"));
        QVERIFY(!maincolor::fromRawValue("forestGreen"));
        QCOMPARE(maincolor::name(MainColor::ashGray), QStringLiteral("ashGray"));
        QSet<QString> codes;
        for (MainColor c : maincolor::allCases())
            codes.insert(maincolor::rawValue(c));
        QCOMPARE(codes.size(), 45);
    }

    void image_data()
    {
        QTest::addColumn<QString>("usersImageName");
        QTest::addColumn<bool>("bundle");
        QTest::addColumn<QString>("name");
        // An empty name gives the system symbol "rays"; a name starting with "custom:" in exactly
        // that case gives a bundle image named by the rest, which may be empty; anything else is a
        // system symbol name as written.
        QTest::newRow("empty") << "" << false << "rays";
        QTest::newRow("symbol") << "wand.and.stars" << false << "wand.and.stars";
        QTest::newRow("custom") << "custom:custom.textformat" << true << "custom.textformat";
        QTest::newRow("custom-alone") << "custom:" << true << "";
        QTest::newRow("other-case") << "Custom:x" << false << "Custom:x";
    }
    void image()
    {
        QFETCH(QString, usersImageName);
        QFETCH(bool, bundle);
        QFETCH(QString, name);
        RuleConfig rule(RuleKind::deleteString);
        rule.usersImageName = usersImageName;
        QCOMPARE(rule.image(), (RuleConfig::Image { bundle, name }));
    }

    void csvRows()
    {
        // A row needs a columns array of strings only; an id alone, or a number among the columns,
        // fails.
        QVERIFY(!CSVRow::fromJson(parse(R"({"id":"8C1B2E4A-1111-4222-8333-944455556666"})")));
        QVERIFY(!CSVRow::fromJson(parse(R"({"columns":["a",1]})")));
        const auto row = CSVRow::fromJson(parse(R"({"columns":["a","b"]})"));
        QVERIFY(row);
        // A missing id is replaced by a new one, and the flag defaults to false.
        QVERIFY(!row->id.isNull());
        QVERIFY(!row->isDuplicatedFirstColumn);
        const CSVRow a { QUuid::createUuid(), { QStringLiteral("\u00E9"), "x" }, true };
        CSVRow b = a;
        b.columns[0] = QStringLiteral("e\u0301");
        // Columns are compared after normalisation, as rule text is.
        QVERIFY(a == b);
        QCOMPARE(qHash(a), qHash(b));
        QCOMPARE(CSVRow::fromJson(a.toJson()), a);
        // QJsonObject keys come sorted, so this checks that exactly these three keys are written.
        QCOMPARE(a.toJson().keys(), (QStringList { "columns", "id", "isDuplicatedFirstColumn" }));
    }
};

BRISALO_TEST_MAIN(TestRuleConfig)
#include "tst_ruleconfig.moc"
