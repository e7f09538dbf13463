/*
 * Tests the bundled symbol icons, the font roles and the theme colours against the running
 * application. Icons are checked by rendering them and counting fully opaque pixels with
 * opaquePixels, which can also report one such pixel's colour so that tint tests can compare it
 * with the colour asked for. Fallback rendering for unknown names is checked so that every lookup
 * still draws something. Tests that change the application palette put the saved palette back at
 * the end, because later tests read it.
 */
#include "kit/fontroles.h"
#include "kit/symbols.h"
#include "kit/themecolors.h"

#include "testsupport.h"

#include <QApplication>
#include <QDirIterator>
#include <QPalette>
#include <QSvgRenderer>

class TestSymbols : public QObject {
    Q_OBJECT

private:
    // Counts pixels whose alpha is exactly 255, which leaves out partly transparent edge pixels;
    // sample gets the last such pixel in row order and is left untouched when no pixel is fully
    // opaque.
    static int opaquePixels(const QImage &image, QRgb *sample = nullptr)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb px = image.pixel(x, y);
                if (qAlpha(px) == 255) {
                    ++n;
                    if (sample)
                        *sample = px;
                }
            }
        return n;
    }

private slots:
    void everyBundledIconIsValid()
    {
        // Walks the *.svg entries directly inside the :/symbols resource directory; QDirIterator
        // does not descend into subdirectories unless told to.
        QDirIterator it(QStringLiteral(":/symbols"), { QStringLiteral("*.svg") });
        int count = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            QSvgRenderer renderer(path);
            QVERIFY2(renderer.isValid(), qPrintable(path));
            // Every bundled file must declare a 24 by 24 default size.
            QCOMPARE(renderer.defaultSize(), QSize(24, 24));
            // completeBaseName removes only the last suffix, so "equal.circle.svg" gives the
            // lookup name "equal.circle".
            const QString name = QFileInfo(path).completeBaseName();
            QVERIFY(Symbols::contains(name));
            QVERIFY2(opaquePixels(Symbols::pixmap(name, { 24, 24 }, Qt::black).toImage()) > 0,
                qPrintable(name));
            ++count;
        }
        // The floor of 60 catches a build whose resource directory came out empty or partly
        // missing.
        QVERIFY(count >= 60);
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("known");
        // Dotted names are looked up as whole names; the unknown, empty and relative-path rows
        // must all fail contains.
        QTest::newRow("status/equal") << "equal.circle" << true;
        QTest::newRow("status/exclamation") << "exclamationmark.circle" << true;
        QTest::newRow("settings/gear") << "gearshape" << true;
        QTest::newRow("kind/folder") << "folder" << true;
        QTest::newRow("command/trash") << "trash" << true;
        QTest::newRow("finder/arrow") << "arrow.forward.circle.fill" << true;
        QTest::newRow("unknown") << "no.such.symbol" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("path escape") << "../symbols/folder" << false;
    }

    void lookup()
    {
        QFETCH(QString, name);
        QFETCH(bool, known);
        QCOMPARE(Symbols::contains(name), known);
        // Unknown names still draw (the fallback) and keep the asked name.
        const QIcon icon = Symbols::icon(name);
        QVERIFY(!icon.isNull());
        // Even for a fallback icon, name() returns the name that was asked for.
        QCOMPARE(icon.name(), name);
        QVERIFY(opaquePixels(icon.pixmap(QSize(24, 24)).toImage()) > 0);
    }

    void fallbackDiffersFromKnownIcons()
    {
        const QImage fallback
            = Symbols::pixmap(QStringLiteral("no.such"), { 24, 24 }, Qt::black).toImage();
        const QImage folder
            = Symbols::pixmap(QStringLiteral("folder"), { 24, 24 }, Qt::black).toImage();
        // The fallback must render differently from a real icon, so that a failed lookup can be
        // seen.
        QVERIFY(fallback != folder);
    }

    void tint()
    {
        QRgb sample = 0;
        const QImage red
            = Symbols::pixmap(QStringLiteral("play.fill"), { 32, 32 }, QColor(255, 0, 0)).toImage();
        // pixmap draws at exactly the requested size, and its opaque pixels carry exactly the
        // requested colour.
        QCOMPARE(red.size(), QSize(32, 32));
        QVERIFY(opaquePixels(red, &sample) > 0);
        QCOMPARE(QColor(sample), QColor(255, 0, 0));

        const QImage tinted
            = Symbols::icon(QStringLiteral("play.fill"), Qt::blue).pixmap(32, 32).toImage();
        QVERIFY(opaquePixels(tinted, &sample) > 0);
        QCOMPARE(QColor(sample), QColor(Qt::blue));
    }

    // An icon made without a colour takes the palette's WindowText when each pixmap is drawn, so
    // the same QIcon comes out green and then magenta as the palette changes.
    void iconFollowsPalette()
    {
        const QIcon icon = Symbols::icon(QStringLiteral("play.fill"));
        const QPalette saved = QApplication::palette();
        QPalette palette = saved;
        palette.setColor(QPalette::WindowText, QColor(0, 200, 0));
        QApplication::setPalette(palette);
        QRgb sample = 0;
        QVERIFY(opaquePixels(icon.pixmap(20, 20).toImage(), &sample) > 0);
        QCOMPARE(QColor(sample), QColor(0, 200, 0));
        palette.setColor(QPalette::WindowText, QColor(200, 0, 200));
        QApplication::setPalette(palette);
        QVERIFY(opaquePixels(icon.pixmap(20, 20).toImage(), &sample) > 0);
        QCOMPARE(QColor(sample), QColor(200, 0, 200));
        QApplication::setPalette(saved);
    }

    void fontRoles()
    {
        const QFont base = QApplication::font();
        QVERIFY(roleFont(FontRole::Headline).bold());
        QVERIFY(!roleFont(FontRole::Body).bold());
        // Body matches the application font's size and is not bold; the title roles must shrink
        // strictly from LargeTitle down to Title3 and stay above the base size, while Caption
        // falls below it.
        QCOMPARE(roleFont(FontRole::Body).pointSizeF(), base.pointSizeF());
        QVERIFY(
            roleFont(FontRole::LargeTitle).pointSizeF() > roleFont(FontRole::Title).pointSizeF());
        QVERIFY(roleFont(FontRole::Title).pointSizeF() > roleFont(FontRole::Title2).pointSizeF());
        QVERIFY(roleFont(FontRole::Title2).pointSizeF() > roleFont(FontRole::Title3).pointSizeF());
        QVERIFY(roleFont(FontRole::Title3).pointSizeF() > base.pointSizeF());
        QVERIFY(roleFont(FontRole::Caption).pointSizeF() < base.pointSizeF());
    }

    void contrastAndReadableColours()
    {
        // The contrast ratio of white on black rounds to 21, and any colour against itself gives
        // exactly 1.0.
        QCOMPARE(qRound(ThemeColors::contrastRatio(Qt::white, Qt::black)), 21);
        QCOMPARE(ThemeColors::contrastRatio(QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80)),
            1.0);
        // A pale grey on white is darkened just enough; a dark one is kept.
        const QColor pale(0xd0, 0xd0, 0xd0);
        const QColor readable = ThemeColors::readableOn(pale, Qt::white);
        QVERIFY(ThemeColors::contrastRatio(readable, Qt::white) >= 4.5);
        // The upper bound of 6.0 checks that the pale grey is darkened only as far as a ratio of
        // 4.5 needs, not all the way to black.
        QVERIFY(ThemeColors::contrastRatio(readable, Qt::white) < 6.0);
        // A colour that is already readable on the background comes back unchanged.
        QCOMPARE(ThemeColors::readableOn(QColor(0x20, 0x20, 0x20), Qt::white),
            QColor(0x20, 0x20, 0x20));
        // On a dark ground it is lightened.
        const QColor dim = ThemeColors::readableOn(QColor(0x40, 0x40, 0x40), QColor(0x1e, 0x1e, 0x20));
        QVERIFY(dim.lightness() > 0x40);
        QVERIFY(ThemeColors::contrastRatio(dim, QColor(0x1e, 0x1e, 0x20)) >= 4.5);
    }

    void themeColorsFollowPalette()
    {
        const QPalette saved = QApplication::palette();
        QPalette light = saved;
        light.setColor(QPalette::Window, Qt::white);
        QApplication::setPalette(light);
        const QColor lightError = ThemeColors::statusError();
        // isDark follows the palette's Window colour: white reads as light and (30, 30, 30) as
        // dark, and the error colour must differ between the two.
        QVERIFY(!ThemeColors::isDark());
        QPalette dark = saved;
        dark.setColor(QPalette::Window, QColor(30, 30, 30));
        QApplication::setPalette(dark);
        QVERIFY(ThemeColors::isDark());
        QVERIFY(ThemeColors::statusError() != lightError);
        QApplication::setPalette(saved);
    }
};

BRISALO_WIDGET_TEST_MAIN(TestSymbols)
#include "tst_symbols.moc"
