/*
 * Tests the rule drag payload, where a rule config becomes JSON, is scrambled into padless text of
 * letters, digits, '+' and '/', and travels in mime data under contentType(). Data rows pin the
 * scrambled text for short byte strings and check that unscramble inverts it. The failure rows pin
 * which error domain and code fromTransferData reports. Bad text is reported in the decode domain
 * and well-formed text that is not a usable rule in the json domain.
 */
#include "rules/ruledragpayload.h"
#include "testsupport.h"

#include <QCoreApplication>

class TestRuleDragPayload : public QObject {
    Q_OBJECT
private slots:
    void textSteps_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("abc") << QByteArray("abc") << QByteArray("Jjwy");
        QTest::newRow("plus-and-slash") << QByteArray("?>~") << QByteArray("/5Zp");
        // Two bytes give three characters with no '=' fill, just as three bytes give four.
        QTest::newRow("padding") << QByteArray("ab") << QByteArray("iwy");
        // Empty input scrambles to empty text and unscrambles back to empty, not to a failure.
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void textSteps()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, payload);
        QCOMPARE(RuleDragPayload::scramble(bytes), payload);
        const auto back = RuleDragPayload::unscramble(payload);
        QVERIFY(back);
        QCOMPARE(*back, bytes);
    }

    void roundTrip()
    {
        RuleConfig rule = RuleConfig::builtInFixGarbled();
        rule.usersTitle = QStringLiteral("題名 é 👍🏽");
        rule.fromDataCsvDataContents = { CSVRow { QUuid::createUuid(), { "a", "b" }, false } };
        const QByteArray payload = RuleDragPayload::transferData(rule);
        // The payload must pass as plain text, so it may hold no padding and nothing outside the
        // alphabet.
        QVERIFY(!payload.contains('='));
        for (char c : payload)
            QVERIFY(QChar::fromLatin1(c).isLetterOrNumber() || c == '+' || c == '/');
        const auto back = RuleDragPayload::fromTransferData(payload);
        QVERIFY(back);
        QCOMPARE(back->id, rule.id);
        // The whole config must compare equal, so the CSV row and the title's kanji, accent, emoji
        // and skin-tone modifier must all survive the JSON and scramble steps.
        QVERIFY(*back == rule);

        const auto mime = RuleDragPayload::mimeData(rule);
        QVERIFY(mime->hasFormat(QStringLiteral("com.hollisworks.brisalo.rule.config")));
        QCOMPARE(mime->data(RuleDragPayload::contentType()), payload);
        const auto dropped = RuleDragPayload::fromMimeData(mime.get());
        QVERIFY(dropped && *dropped == rule);
    }

    void kindOnly()
    {
        // An object holding only a kind still decodes, and fields it lacks take that kind's
        // defaults, as the name format check below shows.
        const QByteArray payload = RuleDragPayload::scramble(R"({"kind":"metaData"})");
        const auto rule = RuleDragPayload::fromTransferData(payload);
        QVERIFY(rule);
        QCOMPARE(rule->kind, RuleKind::metaData);
        QCOMPARE(rule->metaDataItemNameFormat, QStringLiteral("yyyy-MM-dd HH_mm_ss"));
    }

    void failures_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<int>("code");
        // Bytes that are not valid UTF-8 fail first, with code -1. Every other text fault,
        // including valid non-ASCII UTF-8, gives -2.
        QTest::newRow("not-utf8") << QByteArray("Jj\xffwy") << "decode" << -1;
        // Five characters leave a remainder of one when divided by four, and that length is
        // rejected.
        QTest::newRow("remainder-1") << QByteArray("Jjwya") << "decode" << -2;
        QTest::newRow("outside-alphabet") << QByteArray("Jj*y") << "decode" << -2;
        QTest::newRow("non-ascii") << QByteArray("Jjw\xc3\xa9") << "decode" << -2;
        QTest::newRow("inner-padding") << QByteArray("J=wy") << "decode" << -2;
        // Text that unscrambles but is not a JSON object, lacks a kind, or spells the kind in
        // another letter case fails in the json domain with code 0.
        QTest::newRow("not-json") << RuleDragPayload::scramble("abc") << "json" << 0;
        QTest::newRow("json-array")
            << RuleDragPayload::scramble(R"([{"kind":"metaData"}])") << "json" << 0;
        QTest::newRow("no-kind") << RuleDragPayload::scramble(R"({"usersTitle":"x"})") << "json"
                                 << 0;
        QTest::newRow("kind-other-case")
            << RuleDragPayload::scramble(R"({"kind":"MetaData"})") << "json" << 0;
    }
    void failures()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QString, domain);
        QFETCH(int, code);
        RuleDragPayload::Error error;
        // The error is reported only through the optional pointer, and the returned value is empty
        // on every failure row.
        QVERIFY(!RuleDragPayload::fromTransferData(payload, &error));
        QCOMPARE(error.domain, domain);
        QCOMPARE(error.code, code);
    }

    void missingFormat()
    {
        QMimeData other;
        other.setText("x");
        QVERIFY(!RuleDragPayload::fromMimeData(&other));
        // A null source yields no rule rather than failing the test.
        QVERIFY(!RuleDragPayload::fromMimeData(nullptr));
    }
};

BRISALO_TEST_MAIN(TestRuleDragPayload)
#include "tst_ruledragpayload.moc"
