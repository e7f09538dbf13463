// The colours of a selected row: an unemphasised selection (its list without
// the focus, its window behind another, its list disabled under a run's
// sheet) is fainter than the emphasised one but never lost among the rows,
// and its text stays readable, in our palettes and in a foreign one made
// readable.

#include "kit/appearance.h"
#include "kit/selectioncolors.h"
#include "selectionprobe.h"
#include "testsupport.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

namespace {

QPalette paletteNamed(const QString &name)
{
    if (name == u"light")
        return AppearanceModeEnabler::lightPalette();
    if (name == u"dark")
        return AppearanceModeEnabler::darkPalette();
    // A foreign palette whose unemphasised selection is a light grey on white
    // and whose disabled one is a shade of the window.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p = fusion->standardPalette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xF7, 0xF7, 0xF7));
    p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xE4, 0xE4, 0xE4));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0xD0, 0xD0, 0xD0));
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, QColor(0xA0, 0xA0, 0xA0));
    return SelectionColors::readablePalette(p);
}

} // namespace

class TestSelectionColors : public QObject {
    Q_OBJECT

private slots:
    void unemphasisedSelectionStaysVisible_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<int>("group");
        for (const char *palette : { "light", "dark", "foreign" }) {
            QTest::addRow("%s/inactive", palette) << palette << int(QPalette::Inactive);
            QTest::addRow("%s/disabled", palette) << palette << int(QPalette::Disabled);
        }
    }
    // 3:1 from the rows around it, 4.5:1 for its text.
    void unemphasisedSelectionStaysVisible()
    {
        QFETCH(QString, palette);
        QFETCH(int, group);
        const QPalette p = paletteNamed(palette);
        const auto g = QPalette::ColorGroup(group);
        const QColor highlight = p.color(g, QPalette::Highlight);
        for (QPalette::ColorRole row : { QPalette::Base, QPalette::AlternateBase }) {
            const double ratio = testsupport::contrast(highlight, p.color(g, row));
            QVERIFY2(ratio >= 3.0,
                qPrintable(QStringLiteral("%1 on %2 is %3:1")
                               .arg(highlight.name(), p.color(g, row).name())
                               .arg(ratio, 0, 'f', 2)));
        }
        const double text = testsupport::contrast(p.color(g, QPalette::HighlightedText), highlight);
        QVERIFY2(text >= 4.5, qPrintable(QString::number(text, 'f', 2)));
        // Still the fainter of the two: it does not pass for the active one.
        QVERIFY(highlight != p.color(QPalette::Active, QPalette::Highlight));
    }

    // A palette that already shows its selection well is left as it is.
    void readablePaletteKeepsOurs_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }
    void readablePaletteKeepsOurs()
    {
        QFETCH(QString, palette);
        const QPalette ours = paletteNamed(palette);
        const QPalette readable = SelectionColors::readablePalette(ours);
        for (QPalette::ColorGroup g :
            { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
            for (QPalette::ColorRole role : { QPalette::Highlight, QPalette::HighlightedText })
                QCOMPARE(readable.color(g, role), ours.color(g, role));
        }
    }
};

BRISALO_WIDGET_TEST_MAIN(TestSelectionColors)
#include "tst_selectioncolors.moc"
