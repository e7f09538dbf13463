/*
 * Tests for the colour coding helpers: hex text to QColor, a keyed JSON form with red, green and
 * blue only, and the text form of ControlSize. The hex rows compare rgba(), so opacity counts, and
 * every unreadable text is expected to give opaque black.
 */
#include "kit/colorcoding.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>

class TestColorCoding : public QObject {
    Q_OBJECT
private slots:
    void hexText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");
        // Six hex digits are read as red, green and blue in that order, with full opacity.
        QTest::newRow("six/plain") << "FF3B30" << QColor(0xFF, 0x3B, 0x30);
        QTest::newRow("six/hash-and-blanks") << "  #34c759\n" << QColor(0x34, 0xC7, 0x59);
        // With both hashes gone, "007AFF" remains: six digits.
        QTest::newRow("six/hashes-anywhere") << "#00#7AFF" << QColor(0x00, 0x7A, 0xFF);
        // Here "0x" counts toward the six characters, and the expected colour equals reading
        // 007AFF, so red is zero.
        QTest::newRow("six/0x-prefix-counts-as-characters") << "0x7AFF" << QColor(0x00, 0x7A, 0xFF);
        // With eight digits, opacity comes last: 80 is 128 of 255.
        QTest::newRow("eight/opacity-last") << "FF000080" << QColor(0xFF, 0x00, 0x00, 0x80);
        // Only the leading "12" is read, giving the number 0x000012, which lands wholly in blue.
        QTest::newRow("six/partly-hex-reads-leading-digits")
            << "12zzzz" << QColor(0x00, 0x00, 0x12);
        // Three, zero and seven characters all give black, as does text with no hex digit at all.
        QTest::newRow("black/three-digits") << "FFF" << QColor(0, 0, 0);
        QTest::newRow("black/empty") << "" << QColor(0, 0, 0);
        QTest::newRow("black/no-digits") << "zzzzzz" << QColor(0, 0, 0);
        QTest::newRow("black/seven") << "FFFFFFF" << QColor(0, 0, 0);
    }
    void hexText()
    {
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        const QColor c = colorcoding::colorFromHex(text);
        // rgba() packs all four channels into one value, so a difference in opacity fails the row
        // too.
        QCOMPARE(c.rgba(), expected.rgba());
    }

    void keyedCodingRoundTripDropsOpacity()
    {
        const QColor translucent = QColor::fromRgbF(0.25f, 0.5f, 1.0f, 0.3f);
        const QJsonObject json = colorcoding::colorToJson(translucent);
        // QJsonObject lists its keys sorted, and no opacity key is written.
        QCOMPARE(json.keys(), (QStringList { "blue", "green", "red" }));
        QVERIFY(qAbs(json.value("green").toDouble() - 0.5) < 1e-3);
        const std::optional<QColor> back = colorcoding::colorFromJson(json);
        QVERIFY(back);
        // Opacity 0.3 is lost on the way and the decoded colour is opaque; rgb() ignores alpha, so
        // the colour channels still match.
        QCOMPARE(back->alphaF(), 1.0f);
        QCOMPARE(back->rgb(), translucent.rgb());
    }

    void keyedDecodingFailsOnMissingOrTextComponent_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("missing-blue") << QByteArray(R"({"red":1,"green":0})");
        // A component given as text is a failure, not the number 1.
        QTest::newRow("text-component") << QByteArray(R"({"red":"1","green":0,"blue":0})");
        QTest::newRow("not-an-object") << QByteArray(R"([1,0,0])");
    }
    void keyedDecodingFailsOnMissingOrTextComponent()
    {
        QFETCH(QByteArray, json);
        const QJsonDocument doc = QJsonDocument::fromJson(json);
        // An array document is wrapped as an array value, so the decoder is handed a non-object.
        const QJsonValue value
            = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
        QVERIFY(!colorcoding::colorFromJson(value));
    }

    void controlSizeText()
    {
        for (ControlSize s : { ControlSize::mini, ControlSize::small, ControlSize::regular,
                 ControlSize::large, ControlSize::extraLarge })
            QCOMPARE(controlsize::fromText(controlsize::toText(s)), s);
        QCOMPARE(controlsize::toText(ControlSize::extraLarge), QStringLiteral("extraLarge"));
        // Matching is exact: "Large" with a capital letter does not name large and falls back to
        // regular, as empty text does.
        QCOMPARE(controlsize::fromText("Large"), ControlSize::regular);
        QCOMPARE(controlsize::fromText(""), ControlSize::regular);
        // A value outside the enumeration is written as "regular".
        QCOMPARE(controlsize::toText(ControlSize(42)), QStringLiteral("regular"));
    }
};

BRISALO_WIDGET_TEST_MAIN(TestColorCoding)
#include "tst_colorcoding.moc"
