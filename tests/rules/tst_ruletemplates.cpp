/*
 * Tests how template rules are identified. ruletemplates packs a short text of at most 16 UTF-8
 * bytes into a QUuid, fixedString reads it back, and templateNumber parses it as a signed integer
 * when it is one. RuleConfig::builtInTemplate builds rules with those ids, so each template's id,
 * number and JSON id text are checked against one another. Further tests rebuild every template,
 * round-trip it through JSON text, compare hashes, and pin the table's size along with fields that
 * set named templates apart.
 */
#include "rules/ruleconfig.h"
#include "rules/ruletemplates.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSet>

class TestRuleTemplates : public QObject {
    Q_OBJECT
private slots:
    void identities_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("uuid");
        // Only the leading bytes carry the number's text, one byte per digit, and the rest of the
        // id stays zero.
        QTest::newRow("1") << "1"
                           << "31000000-0000-0000-0000-000000000000";
        QTest::newRow("16") << "16"
                            << "31360000-0000-0000-0000-000000000000";
        QTest::newRow("200") << "200"
                             << "32303000-0000-0000-0000-000000000000";
        QTest::newRow("3") << "3"
                           << "33000000-0000-0000-0000-000000000000";
    }
    void identities()
    {
        QFETCH(QString, number);
        QFETCH(QString, uuid);
        const auto id = ruletemplates::uuidFromFixedString(number);
        QVERIFY(id);
        // The helper upper-cases the hex because the expected strings are written that way, and
        // the JSON id below must match them too.
        QCOMPARE(lenientjson_text(*id), uuid);
        QCOMPARE(ruletemplates::fixedString(*id), number);
        QCOMPARE(ruletemplates::templateNumber(*id), number.toLongLong());
        const auto rule = RuleConfig::builtInTemplate(number.toLongLong());
        QVERIFY(rule);
        QCOMPARE(rule->id, *id);
        QCOMPARE(rule->templateNumber(), number.toLongLong());
        QCOMPARE(rule->toJson().value("id").toString(), uuid);
    }

    void fixedStrings()
    {
        const QString sixteen = QStringLiteral("0123456789abcdef");
        const auto full = ruletemplates::uuidFromFixedString(sixteen);
        QVERIFY(full);
        QCOMPARE(ruletemplates::fixedString(*full), sixteen);
        // Sixteen bytes fill the whole id, which is the limit. A text that is not a number gives
        // no template number.
        QVERIFY(!ruletemplates::templateNumber(*full));
        // One byte over the limit yields no id at all.
        QVERIFY(!ruletemplates::uuidFromFixedString(sixteen + "0"));
        // Bytes, not characters, count against the limit: 6 kana are 18 bytes.
        QVERIFY(ruletemplates::uuidFromFixedString(QStringLiteral("かなかなか")));
        QVERIFY(!ruletemplates::uuidFromFixedString(QStringLiteral("かなかなかな")));
        // Multi-byte text reads back whole.
        QCOMPARE(ruletemplates::fixedString(*ruletemplates::uuidFromFixedString("かな")),
            QStringLiteral("かな"));

        // With a zero first byte, fixedString still returns a value, but it is empty, and no
        // number follows from it.
        const QUuid zeroFirst = QUuid::fromRfc4122(QByteArray("\0abc", 4) + QByteArray(12, 'x'));
        QCOMPARE(ruletemplates::fixedString(zeroFirst), QString());
        QVERIFY(!ruletemplates::templateNumber(zeroFirst));
        // Bytes that are not valid UTF-8 give no string at all, so there is no number either.
        const QUuid notUtf8 = QUuid::fromRfc4122(QByteArray("\xff\xfe", 2) + QByteArray(14, '\0'));
        QVERIFY(!ruletemplates::fixedString(notUtf8));
        QVERIFY(!ruletemplates::templateNumber(notUtf8));
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("number");
        // The rows pin the number syntax: an optional sign, then ASCII digits only, with no
        // blanks, trailing letters or fullwidth digits.
        QTest::newRow("plus") << "+7" << true << qint64(7);
        QTest::newRow("minus") << "-12" << true << qint64(-12);
        QTest::newRow("sign-only") << "-" << false << qint64(0);
        QTest::newRow("blank") << " 7" << false << qint64(0);
        QTest::newRow("letter") << "7a" << false << qint64(0);
        // A sign and fifteen digits use all sixteen bytes and still parse.
        QTest::newRow("sixteen-digits") << "-999999999999999" << true << qint64(-999999999999999LL);
        QTest::newRow("fullwidth-digit") << "１" << false << qint64(0);
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, number);
        const auto id = ruletemplates::uuidFromFixedString(text);
        // Every row fits in sixteen bytes, so the id always exists and only the number may be
        // missing.
        QVERIFY(id);
        const auto n = ruletemplates::templateNumber(*id);
        QCOMPARE(n.has_value(), valid);
        if (valid)
            QCOMPARE(*n, number);
    }

    void randomIdsHaveNoNumber()
    {
        // A version-4 id's third group starts with 4; a template id has zero bits there.
        const RuleConfig rule(RuleKind::sequences);
        QVERIFY(rule.id != *ruletemplates::uuidFromFixedString("1"));
        QVERIFY(ruletemplates::uuidFromFixedString("1")->version() != QUuid::Random);
    }

    void everyTemplate_data()
    {
        QTest::addColumn<qint64>("number");
        // Each table entry gets one row named by its number, so a failure names the template.
        for (qint64 n : RuleConfig::builtInTemplateNumbers())
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void everyTemplate()
    {
        QFETCH(qint64, number);
        const RuleConfig rule = *RuleConfig::builtInTemplate(number);
        QCOMPARE(rule.templateNumber(), number);
        // Every template is built at schema version 2, enabled and with a title.
        QCOMPARE(rule.schemaVersion, 2);
        QVERIFY(rule.isEnabled);
        QVERIFY(!rule.usersTitle.isEmpty());
        // Round trip, through the text form.
        const QByteArray bytes = QJsonDocument(rule.toJson()).toJson();
        // Reading back from the serialized text, not just the object, checks that nothing is lost
        // on the way. Equal rules must also hash equal.
        const auto back = RuleConfig::fromJson(QJsonDocument::fromJson(bytes).object());
        QVERIFY(back);
        QVERIFY(*back == rule);
        QCOMPARE(qHash(*back), qHash(rule));
        // A second build has the same identity but fresh switch ids.
        const RuleConfig again = *RuleConfig::builtInTemplate(number);
        QCOMPARE(again.id, rule.id);
        // Equality takes switch ids into account, so two builds of one template are unequal.
        QVERIFY(again != rule);
        QVERIFY(again.convertCharTypeSymbolsOtherIsOns.first().id
            != rule.convertCharTypeSymbolsOtherIsOns.first().id);
    }

    void table()
    {
        const QList<qint64> numbers = RuleConfig::builtInTemplateNumbers();
        // The table holds 1 through 30 and 200, each exactly once, and 31 is not a template.
        QCOMPARE(numbers.size(), 31);
        QCOMPARE(QSet<qint64>(numbers.begin(), numbers.end()).size(), 31);
        for (qint64 n = 1; n <= 30; ++n)
            QVERIFY(numbers.contains(n));
        QVERIFY(numbers.contains(200));
        QVERIFY(!RuleConfig::builtInTemplate(31));

        // The named builders pin the fields that set each of these templates apart.
        const RuleConfig garbled = RuleConfig::builtInFixGarbled();
        QCOMPARE(garbled.kind, RuleKind::replaceString);
        QCOMPARE(
            garbled.replaceStringRenameKind, RuleConfig::ReplaceStringRenameKind::fixedGarbled);
        QCOMPARE(garbled.usersImageName, QStringLiteral("wand.and.stars"));
        QCOMPARE(garbled.usersDecription,
            QStringLiteral("Windows から受け取ったアイテム名の文字化けを修正します"));

        const RuleConfig flow = RuleConfig::builtInRenameFlow();
        QCOMPARE(flow.kind, RuleKind::renameFlow);
        QCOMPARE(flow.usersTitle, QStringLiteral("リネームフロー"));
        QVERIFY(flow.usersDecription.isEmpty());

        QCOMPARE(RuleConfig::builtInParentFolderTrailing().parentFolderNameInsertPosition,
            HorizontalEdge::trailing);
        QCOMPARE(RuleConfig::builtInDeleteTrailing().deleteStringDeletePosition,
            HorizontalEdge::trailing);
        QCOMPARE(
            RuleConfig::builtInFromCsv().fromDataRenameKind, RuleConfig::FromDataRenameKind::csv);
        QCOMPARE(RuleConfig::builtInAddAtIndex().usersImageName,
            QStringLiteral("custom:custom.arrow.right.and.line.vertical.and.arrow.left"));
        QCOMPARE(RuleConfig::builtInWidthOfKatakana().convertCharTypeConvertKind,
            RuleConfig::CharConvertKind::widthOfKatakana);
        QVERIFY(RuleConfig::builtInMetaDataNewName().metaDataIsIncludesReNewNaming);

        // "At index" templates hold the settings of the "leading" ones.
        QJsonObject leading = RuleConfig::builtInSequencesLeading().toJson();
        QJsonObject atIndex = RuleConfig::builtInSequencesAtIndex().toJson();
        // Ids and texts are removed along with the three symbol switch lists, since ids and switch
        // ids are fresh per build. Whatever remains must match key for key.
        for (const char *key :
            { "id", "usersTitle", "usersDecription", "convertCharTypeSymbolsOtherIsOns",
                "convertCharTypeSymbolsMathIsOns", "convertCharTypeSymbolsBracketIsOns" }) {
            leading.remove(QLatin1String(key));
            atIndex.remove(QLatin1String(key));
        }
        QCOMPARE(leading, atIndex);
    }

private:
    // Formats an id the way the expected strings and the JSON id are written, without braces and
    // in upper-case hex.
    static QString lenientjson_text(const QUuid &id)
    {
        return id.toString(QUuid::WithoutBraces).toUpper();
    }
};

BRISALO_TEST_MAIN(TestRuleTemplates)
#include "tst_ruletemplates.moc"
