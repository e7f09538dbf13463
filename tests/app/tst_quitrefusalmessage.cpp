#include "app/quitrefusalmessage.h"
#include "kit/sheet.h"
#include "testsupport.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

namespace {

// Where the message is expected to stand.
enum class Place { below, above, centred, onScreen };

QString text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

Q_DECLARE_METATYPE(Place)

class TestQuitRefusalMessage : public QObject {
    Q_OBJECT
private:
    static QRect area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // Whether `message` stands where `place` says, by `sheet` or over `window`.
    static bool standsAt(Place place, const QWidget *message, const QWidget *sheet,
        const QWidget *window, QString *why)
    {
        const QRect frame = message->frameGeometry();
        *why = QStringLiteral("message %1 (inside %2), sheet %3, window %4, screen %5")
                   .arg(text(frame), text(message->geometry()), text(sheet->frameGeometry()),
                       text(window->frameGeometry()), text(area()));
        // Wholly on screen, with room for its title bar.
        if (!area().contains(frame) || message->geometry().top() <= frame.top())
            return false;
        const QRect beside = sheet->frameGeometry();
        // Centred on the sheet, unless that would take it off screen.
        const bool centredOnSheet = std::abs(frame.center().x() - beside.center().x()) <= 1
            || frame.left() == area().left() || frame.right() == area().right();
        switch (place) {
        case Place::below:
            return centredOnSheet && frame.top() > beside.bottom()
                && frame.top() <= beside.bottom() + 12;
        case Place::above:
            return centredOnSheet && frame.bottom() < beside.top()
                && frame.bottom() >= beside.top() - 12;
        case Place::centred:
            return (frame.center() - window->frameGeometry().center()).manhattanLength() <= 2;
        case Place::onScreen:
            return true;
        }
        return false;
    }

private slots:
    // The message stands by the run sheet, or, with no sheet in place to go
    // by, over the window it answers; always wholly on screen with its title
    // bar. The sheet is up over the main window as in a run unless the row
    // says otherwise; its place is given as its frame's distance from the
    // screen's edges (negative: from the bottom or right edge).
    void placedByTheSheetOrItsWindow_data()
    {
        QTest::addColumn<QString>("sheetState");
        QTest::addColumn<QPoint>("sheetAt");
        QTest::addColumn<int>("sheetHeight");
        QTest::addColumn<bool>("answersSheet");
        QTest::addColumn<Place>("place");
        QTest::addColumn<bool>("reportedAtCorner");
        QTest::newRow("below the sheet")
            << "shown" << QPoint(150, 60) << 150 << false << Place::below << false;
        QTest::newRow("below the sheet, answering it")
            << "shown" << QPoint(150, 60) << 150 << true << Place::below << false;
        QTest::newRow("sheet at the top edge")
            << "shown" << QPoint(150, 0) << 150 << false << Place::below << false;
        QTest::newRow("sheet at the bottom edge")
            << "shown" << QPoint(150, -1) << 150 << false << Place::above << false;
        QTest::newRow("sheet at the left edge")
            << "shown" << QPoint(0, 60) << 150 << false << Place::below << false;
        QTest::newRow("sheet past the right edge")
            << "shown" << QPoint(-40, 60) << 150 << false << Place::below << false;
        QTest::newRow("sheet as tall as the screen")
            << "shown" << QPoint(150, 0) << -1 << false << Place::onScreen << false;
        QTest::newRow("sheet hidden")
            << "hidden" << QPoint(150, 60) << 150 << false << Place::centred << false;
        QTest::newRow("sheet not laid out yet")
            << "not laid out" << QPoint(150, 60) << 150 << false << Place::centred << false;
        QTest::newRow("sheet not laid out yet, answering it")
            << "not laid out" << QPoint(150, 60) << 150 << true << Place::centred << false;
        // While the window manager frames a new window, the window system
        // reports it for a moment at the screen's corner, where the frame is
        // being made, and Qt takes it for there.
        QTest::newRow("reported at the corner as it comes up")
            << "shown" << QPoint(150, 60) << 150 << false << Place::below << true;
        QTest::newRow("sheet hidden, reported at the corner as it comes up")
            << "hidden" << QPoint(150, 60) << 150 << false << Place::centred << true;
    }
    void placedByTheSheetOrItsWindow()
    {
        QFETCH(bool, reportedAtCorner);
        QFETCH(QString, sheetState);
        QFETCH(QPoint, sheetAt);
        QFETCH(int, sheetHeight);
        QFETCH(bool, answersSheet);
        QFETCH(Place, place);

        QWidget main;
        main.setGeometry(area().adjusted(60, 60, -60, -60));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        // A sheet with a layout, as the run sheet; "not laid out" is shown
        // before its layout has given it its size.
        QDialog sheet(&main);
        auto *content = new QLabel(QStringLiteral("progress"));
        content->setFixedWidth(area().width() / 2);
        auto *layout = new QVBoxLayout(&sheet);
        layout->addWidget(content);
        const bool laidOut = sheetState != u"not laid out";
        layout->setEnabled(laidOut);
        sheet.setWindowModality(Qt::WindowModal);
        if (sheetState != u"hidden") {
            sheet.show();
            QVERIFY(QTest::qWaitForWindowExposed(&sheet));
            if (laidOut) {
                const QRect inner = sheet.geometry();
                const QRect framed = sheet.frameGeometry();
                const QMargins frame(inner.left() - framed.left(), inner.top() - framed.top(),
                    framed.right() - inner.right(), framed.bottom() - inner.bottom());
                const int height = sheetHeight > 0 ? sheetHeight
                                                   : area().height() - frame.top() - frame.bottom();
                QRect outer(QPoint(),
                    QSize(sheet.width() + frame.left() + frame.right(),
                        height + frame.top() + frame.bottom()));
                outer.moveLeft(sheetAt.x() >= 0 ? area().left() + sheetAt.x()
                                                : area().right() + 1 - outer.width() - sheetAt.x());
                outer.moveTop(sheetAt.y() >= 0
                        ? area().top() + sheetAt.y()
                        : area().bottom() + 2 - outer.height() + sheetAt.y());
                sheet.setGeometry(outer.marginsRemoved(frame));
                QVERIFY(QTest::qWaitFor([&] { return sheet.frameGeometry() == outer; }));
            } else {
                sheet.setGeometry(QRect(area().topLeft(), QSize(1, 1)));
            }
        }

        QPointer<QuitRefusalMessage> message
            = new QuitRefusalMessage(answersSheet ? static_cast<QWidget *>(&sheet) : &main);
        message->keepClearOf(&sheet);
        Sheet::open(message);
        if (reportedAtCorner)
            message->windowHandle()->setPosition(area().topLeft());
        QVERIFY(QTest::qWaitForWindowExposed(message));
        QString why;
        QVERIFY2(QTest::qWaitFor([&] { return standsAt(place, message, &sheet, &main, &why); }),
            qPrintable(why));

        // Once the sheet has its size, the message goes beside it.
        if (!laidOut) {
            layout->setEnabled(true);
            layout->activate();
            QVERIFY(QTest::qWaitFor(
                [&] { return standsAt(Place::below, message, &sheet, &main, &why); }));
        }
        delete message;
    }
};

BRISALO_WIDGET_TEST_MAIN(TestQuitRefusalMessage)

#include "tst_quitrefusalmessage.moc"
