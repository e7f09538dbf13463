// Labels that show Markdown give screen readers the words, not the marks.

#include "kit/markdowntext.h"
#include "testsupport.h"

#include <QAccessible>
#include <QLabel>

class TestMarkdownText : public QObject {
    Q_OBJECT

private slots:
    void plainText_data()
    {
        // Each row pairs Markdown with the plain words a screen reader should get.
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("plain");
        QTest::newRow("plain/unchanged") << "Rename items"
                                         << "Rename items";
        QTest::newRow("bold/latin") << "Allow access. **(Needed the first time only)**"
                                    << "Allow access. (Needed the first time only)";
        QTest::newRow("bold/between punctuation")
            << "アクセスを許可してください。**（初回のみ必要）**"
            << "アクセスを許可してください。（初回のみ必要）";
        QTest::newRow("bold/inside a sentence") << "前には**常に検査**を「入」にして"
                                                << "前には常に検査を「入」にして";
        // A link keeps its text, and its target is dropped.
        QTest::newRow("link/its text") << "When a [capture](https://example.org/re#capture) runs"
                                       << "When a capture runs";
        QTest::newRow("link/japanese") << "正規表現の検索で[キャプチャ](https://example.org/)が"
                                       << "正規表現の検索でキャプチャが";
        // Backticks are removed and the code between them is kept.
        QTest::newRow("code") << "( .txt `/` .csv )"
                              << "( .txt / .csv )";
        // A blank line between paragraphs becomes one line break.
        QTest::newRow("paragraphs") << "one\n\ntwo"
                                    << "one\ntwo";
        // Empty input gives empty output.
        QTest::newRow("empty") << ""
                               << "";
    }
    void plainText()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, plain);
        QCOMPARE(plainTextFromMarkdown(markdown), plain);
    }

    // What an assistive technology reads: the label's accessible name.
    void labelNamedWithItsWords()
    {
        QLabel label;
        setMarkdownText(&label, QStringLiteral("See **the [guide](https://example.org/g)** now"));
        // The label renders Markdown, and its text stays the raw source, marks included.
        QCOMPARE(label.textFormat(), Qt::MarkdownText);
        QCOMPARE(label.text(), QStringLiteral("See **the [guide](https://example.org/g)** now"));
        // Accessibility is queried once, and the same interface is read again after the text
        // changes.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&label);
        QVERIFY(accessible);
        // The name has the bold marks and the link target removed, keeping the spaces between
        // words.
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("See the guide now"));

        // A new text renames it.
        setMarkdownText(&label, QStringLiteral("**Done**"));
        // The name follows the current text, not the text it had when first queried.
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Done"));
    }
};

BRISALO_WIDGET_TEST_MAIN(TestMarkdownText)
#include "tst_markdowntext.moc"
