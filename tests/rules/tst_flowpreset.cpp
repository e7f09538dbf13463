/*
 * Checks how FlowPreset reads and writes JSON, compares presets, wraps a single RuleConfig and
 * splits its title around a "<->" separator. The rows expect fromJson to return nothing for
 * non-objects, fall back to defaults for missing or wrong-typed fields, and keep the raw input
 * aside when a rule cannot be decoded. Round trips go through QJsonDocument compact text.
 */
#include "rules/flowpreset.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Malformed text gives a null document, whose object() is empty.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

class TestFlowPreset : public QObject {
    Q_OBJECT
private slots:
    void emptyObject()
    {
        const auto a = FlowPreset::fromJson(QJsonObject());
        const auto b = FlowPreset::fromJson(QJsonObject());
        QVERIFY(a && b);
        // Each decoded preset without an "id" gets a fresh one.
        QVERIFY(a->id != b->id);
        QCOMPARE(a->schemaVersion, 2);
        QCOMPARE(a->title, QStringLiteral("名称未設定リネームフロー"));
        QCOMPARE(a->description, QString());
        QCOMPARE(a->systemImageName, QStringLiteral("flowchart"));
        QVERIFY(!a->isFavorite);
        QVERIFY(!a->isFlow);
        QVERIFY(a->ruleConfigs.isEmpty());
        // An empty rule list on its own does not mark the preset incomplete.
        QVERIFY(!a->isIncomplete());
    }

    void notAnObject()
    {
        QVERIFY(!FlowPreset::fromJson(QJsonArray()));
        QVERIFY(!FlowPreset::fromJson(QJsonValue("x")));
    }

    void lenientFields()
    {
        const auto p = FlowPreset::fromJson(
            parse(R"({"schemaVersion":7,"isFavorite":"yes","title":null,"description":"",
                      "systemImageName":3,"isFlow":true,"extra":[1]})"));
        QVERIFY(p);
        // An unknown schema version is read as 2 and written back as 2.
        QCOMPARE(p->schemaVersion, 2);
        // A string where a bool is expected falls back to false, and null or numeric strings fall
        // back to their defaults.
        QVERIFY(!p->isFavorite);
        QCOMPARE(p->title, FlowPreset::defaultTitle());
        QCOMPARE(p->description, QString());
        QCOMPARE(p->systemImageName, QStringLiteral("flowchart"));
        QVERIFY(p->isFlow);
        QCOMPARE(p->toJson().value("schemaVersion"), QJsonValue(2));

        const auto empty = FlowPreset::fromJson(parse(R"({"title":""})"));
        // An explicit empty title is kept, unlike a null title which takes the default.
        QCOMPARE(empty->title, QString());
    }

    void oneBadRuleDropsTheListButKeepsTheSource()
    {
        const QJsonObject stored {
            { "id", "8C1B2E4A-1111-4222-8333-944455556666" },
            { "title", "flow" },
            { "isFlow", true },
            { "ruleConfigs",
                QJsonArray { QJsonObject { { "kind", "addString" } },
                    QJsonObject { { "usersTitle", "no kind" } },
                    QJsonObject { { "kind", "sequences" } } } },
        };
        const auto p = FlowPreset::fromJson(stored);
        QVERIFY(p);
        // The rule without a "kind" makes the whole list empty, even though the other two rules
        // are readable.
        QVERIFY(p->ruleConfigs.isEmpty());
        QCOMPARE(p->title, QStringLiteral("flow"));
        QVERIFY(p->isFlow);
        QCOMPARE(p->id, QUuid("8C1B2E4A-1111-4222-8333-944455556666"));
        QVERIFY(p->isIncomplete());
        // The stored object is kept exactly as given.
        QCOMPARE(*p->rawJsonIfIncomplete, stored);
        // What is written is the decoded preset; the source stays aside.
        QVERIFY(!p->toJson().contains("rawJsonIfIncomplete"));

        // Lenient values inside a readable rule are not a loss.
        const auto fine = FlowPreset::fromJson(
            parse(R"({"ruleConfigs":[{"kind":"addString","sequencesPaddingNumber":"x"}]})"));
        // A wrong-typed field inside a rule with a known kind keeps the rule and does not mark the
        // preset incomplete.
        QCOMPARE(fine->ruleConfigs.size(), 1);
        QVERIFY(!fine->isIncomplete());
    }

    void roundTrip()
    {
        FlowPreset preset;
        preset.title = QStringLiteral("連番と置換");
        preset.description = QStringLiteral("説明");
        preset.isFavorite = true;
        preset.isFlow = true;
        preset.ruleConfigs = { RuleConfig(RuleKind::sequences), RuleConfig::builtInCaseSize() };
        const QByteArray bytes = QJsonDocument(preset.toJson()).toJson(QJsonDocument::Compact);
        const auto back = FlowPreset::fromJson(QJsonDocument::fromJson(bytes).object());
        QVERIFY(back);
        QVERIFY(*back == preset);
        // QJsonObject keys come back sorted, so this is the full set of written keys in order.
        QCOMPARE(preset.toJson().keys(),
            (QStringList { "description", "id", "isFavorite", "isFlow", "ruleConfigs",
                "schemaVersion", "systemImageName", "title" }));
        // The id is written without braces and in uppercase.
        QCOMPARE(preset.toJson().value("id").toString(),
            preset.id.toString(QUuid::WithoutBraces).toUpper());
    }

    void equality()
    {
        FlowPreset a;
        a.title = QStringLiteral("caf\u00E9");
        a.ruleConfigs = { RuleConfig(RuleKind::addString) };
        a.ruleConfigs[0].addStringAddingText = QStringLiteral("\u00E9");
        FlowPreset b = a;
        b.title = QStringLiteral("cafe\u0301");
        b.ruleConfigs[0].addStringAddingText = QStringLiteral("e\u0301");
        // Titles and rule texts that differ only in precomposed versus decomposed form compare
        // equal.
        QVERIFY(a == b);
        b.ruleConfigs[0].isEnabled = false;
        // A changed rule flag or an extra rule makes the presets differ.
        QVERIFY(a != b);
        b = a;
        b.ruleConfigs.append(RuleConfig(RuleKind::addString));
        QVERIFY(a != b);
    }

    void wrapping()
    {
        RuleConfig rule = RuleConfig::builtInSequencesLeading();
        rule.usersDecription = QStringLiteral("not copied");
        FlowPreset p(rule);
        // The wrapper takes the rule's id and title but not its description.
        QCOMPARE(p.id, rule.id);
        QCOMPARE(p.title, rule.usersTitle);
        QCOMPARE(p.description, QString());
        QCOMPARE(p.systemImageName, QStringLiteral("123.rectangle"));
        QVERIFY(!p.isFlow);
        QCOMPARE(p.ruleConfigs.size(), 1);
        QVERIFY(p.ruleConfigs.first() == rule);
        // The icon is chosen from the wrapped rule.
        QCOMPARE(FlowPreset(RuleConfig::builtInFixGarbled()).systemImageName,
            QStringLiteral("wand.and.stars"));
    }

    void titleKey_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("split");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("blanks-kept") << "大文字 <-> 小文字" << true << "大文字 "
                                     << " 小文字";
        QTest::newRow("plain") << "連番" << false << ""
                               << "";
        QTest::newRow("nothing-before") << "<->B" << false << ""
                                        << "";
        QTest::newRow("nothing-after") << "A<->" << false << ""
                                       << "";
        // The split happens at the last separator, so earlier ones stay in "before".
        QTest::newRow("twice") << "A<->B<->C" << true << "A<->B"
                               << "C";
        // The last separator has nothing after it, so the split falls back to the earlier one.
        QTest::newRow("twice-last-empty") << "A<->B<->" << true << "A"
                                          << "B<->";
    }
    void titleKey()
    {
        QFETCH(QString, title);
        QFETCH(bool, split);
        QFETCH(QString, before);
        QFETCH(QString, after);
        FlowPreset p;
        p.title = title;
        const FlowPreset::TitleKey key = p.titleKey();
        QCOMPARE(key.isSplit, split);
        // The key is always the full title, split or not.
        QCOMPARE(key.key, title);
        if (split) {
            QCOMPARE(key.before, before);
            QCOMPARE(key.after, after);
            QCOMPARE(key.systemImage, QStringLiteral("arrow.left.arrow.right"));
        }
    }
};

BRISALO_TEST_MAIN(TestFlowPreset)
#include "tst_flowpreset.moc"
