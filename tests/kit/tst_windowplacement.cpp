/*
 * Tests the WindowPlacement helpers that position a top-level widget. They centre one window over
 * another, pull a window inside the primary screen's available area, size an unsized window from
 * its layout before centring it, save and restore a window's place under a string key, and keep a
 * dialog centred over its parent while it resizes. Each test first shows a frameless main window
 * and then compares frame-geometry centres. cleanup forgets every stored place after each test, so
 * a key remembered in one test cannot reach the next.
 */
#include "kit/windowplacement.h"
#include "testsupport.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

// The offscreen platform gives framed windows a border that is only known
// once they are shown; the arithmetic here is checked without one.
constexpr Qt::WindowFlags kFrameless = Qt::Window | Qt::FramelessWindowHint;

class TestWindowPlacement : public QObject {
    Q_OBJECT
private:
    // Uses frame geometry so the comparison covers the whole window. Without a frame, this is the
    // same as the widget's own geometry.
    static QPoint centreOf(const QWidget *w) { return w->frameGeometry().center(); }

private slots:
    void cleanup() { WindowPlacement::forgetPlaces(); }

    void centredOverAnotherWindow_data()
    {
        QTest::addColumn<QRect>("over");
        QTest::addColumn<QSize>("size");
        QTest::newRow("middle") << QRect(100, 50, 500, 400) << QSize(200, 100);
        QTest::newRow("top-left-corner") << QRect(0, 0, 300, 200) << QSize(120, 80);
        // Odd and even sizes test rounding: QRect::center halves left plus right with integer
        // truncation, so exact centres are not always possible.
        QTest::newRow("odd-sizes") << QRect(37, 41, 301, 203) << QSize(99, 51);
    }
    void centredOverAnotherWindow()
    {
        QFETCH(QRect, over);
        QFETCH(QSize, size);
        QWidget main(nullptr, kFrameless);
        main.setGeometry(over);
        main.show();
        QWidget window(nullptr, kFrameless);
        window.resize(size);
        WindowPlacement::centreOver(&window, &main);
        window.show();
        // manhattanLength adds the absolute x and y differences, so at most one pixel of error is
        // allowed, in one axis only.
        QVERIFY((centreOf(&window) - centreOf(&main)).manhattanLength() <= 1);
    }

    void keptOnTheScreen()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget main(nullptr, kFrameless);
        // The main window's top-left sits 100 pixels inside the screen's bottom-right corner. A
        // 300×300 window centred on it would run about 150 pixels past the right and bottom edges,
        // so centreOver has to pull it back inside.
        main.setGeometry(area.right() - 100, area.bottom() - 100, 200, 200);
        main.show();
        QWidget window(nullptr, kFrameless);
        window.resize(300, 300);
        WindowPlacement::centreOver(&window, &main);
        window.show();
        QVERIFY(area.contains(window.frameGeometry()));
    }

    void unsizedWindowTakesItsPreferredSizeFirst()
    {
        QWidget main(nullptr, kFrameless);
        main.setGeometry(100, 100, 600, 500);
        main.show();
        QWidget window(nullptr, kFrameless);
        auto *content = new QWidget(&window);
        // The window itself is never resized. Only its layout gives it a size, so centreOver has
        // to apply the size hint before it centres.
        content->setFixedSize(240, 160);
        (new QVBoxLayout(&window))->addWidget(content);
        WindowPlacement::centreOver(&window, &main);
        window.show();
        QCOMPARE(window.size(), window.sizeHint());
        QVERIFY((centreOf(&window) - centreOf(&main)).manhattanLength() <= 1);
    }

    void lastPlaceComesBack()
    {
        QWidget main(nullptr, kFrameless);
        main.setGeometry(100, 100, 600, 500);
        main.show();
        const QString key = QStringLiteral("settings");
        // A null widget is refused with false, and so is a key that has nothing stored yet.
        QVERIFY(!WindowPlacement::restorePlace(nullptr, key));
        {
            QWidget window(nullptr, kFrameless);
            window.resize(200, 100);
            QVERIFY(!WindowPlacement::restorePlace(&window, key));
            // This call comes before the show and the move, yet the restored place is (20,30).
            // What gets stored is therefore the window's later place, not its place at this call.
            WindowPlacement::rememberPlace(&window, key);
            window.show();
            window.move(20, 30);
            window.hide();
        }
        // The first window has been destroyed at the end of the block before this second window,
        // using the same key, asks for the stored place.
        QWidget again(nullptr, kFrameless);
        again.resize(200, 100);
        QVERIFY(WindowPlacement::restorePlace(&again, key));
        again.show();
        QCOMPARE(again.frameGeometry().topLeft(), QPoint(20, 30));
    }

    // A sheet that grows or shrinks with its phase stays centred over its window.
    void sheetStaysCentredWhenItsSizeChanges_data()
    {
        QTest::addColumn<QSize>("first");
        QTest::addColumn<QSize>("second");
        QTest::newRow("grows") << QSize(200, 100) << QSize(360, 180);
        QTest::newRow("shrinks") << QSize(360, 180) << QSize(160, 90);
    }
    void sheetStaysCentredWhenItsSizeChanges()
    {
        QFETCH(QSize, first);
        QFETCH(QSize, second);
        QWidget main(nullptr, kFrameless);
        main.setGeometry(100, 80, 600, 500);
        main.show();
        QDialog sheet(&main, Qt::Dialog | Qt::FramelessWindowHint);
        // Set up before the first resize and open, so it has to follow every later size change,
        // not only the first show.
        WindowPlacement::keepCentredOverParent(&sheet);
        sheet.resize(first);
        sheet.open();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QVERIFY((centreOf(&sheet) - centreOf(&main)).manhattanLength() <= 1);
        sheet.resize(second);
        // Waits until the new size has taken effect before it checks the centre again.
        QVERIFY(QTest::qWaitFor([&] { return sheet.size() == second; }));
        // On failure, the message reports the sheet's actual centre.
        QVERIFY2((centreOf(&sheet) - centreOf(&main)).manhattanLength() <= 1,
            qPrintable(
                QStringLiteral("sheet %1,%2").arg(centreOf(&sheet).x()).arg(centreOf(&sheet).y())));
    }
};

BRISALO_WIDGET_TEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
