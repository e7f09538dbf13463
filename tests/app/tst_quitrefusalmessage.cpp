#include "app/quitrefusalmessage.h"
#include "kit/sheet.h"
#include "testsupport.h"

#include <QDialog>
#include <QLabel>
#include <QMargins>
#include <QPointer>
#include <QResizeEvent>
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

// The sizes the window system reported for a window.
class SizesSeen : public QObject {
public:
    QList<QSize> sizes;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && event->spontaneous())
            sizes.append(static_cast<QResizeEvent *>(event)->size());
        return QObject::eventFilter(watched, event);
    }
};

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
        // Where it asked to be, as a place of its own (not one the window
        // system may pick), and at its own size.
        if (!message->testAttribute(Qt::WA_Moved) || !message->windowHandle()
            || message->windowHandle()->geometry() != message->geometry()
            || message->size() != message->minimumSize()
            || message->size() != message->maximumSize())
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

    // The message's size and place hold against what the window system
    // reports: a late report of a size the message has left behind (the
    // first size a dialog's window is made with, 100 by 30) or of another
    // size takes it back to its own size and place, whether its text is
    // narrower than the run sheet (as in Chinese: the message keeps its own
    // width) or wider (wrapped to the sheet's width), and whether the report
    // comes as it comes up or once it stands.
    void ownSizeAndPlaceAgainstLateReports_data()
    {
        QTest::addColumn<bool>("textNarrower");
        QTest::addColumn<QSize>("reportedSize");
        QTest::addColumn<bool>("onceItStands");
        for (const bool narrower : { true, false }) {
            const char *text = narrower ? "narrower text" : "wider text";
            QTest::addRow("%s, the first size, once it stands", text)
                << narrower << QSize(100, 30) << true;
            QTest::addRow("%s, the first size, as it comes up", text)
                << narrower << QSize(100, 30) << false;
            QTest::addRow("%s, larger, once it stands", text)
                << narrower << QSize(-213, -56) << true;
        }
    }
    void ownSizeAndPlaceAgainstLateReports()
    {
        QFETCH(bool, textNarrower);
        QFETCH(QSize, reportedSize);
        QFETCH(bool, onceItStands);

        QWidget main;
        main.setGeometry(area().adjusted(40, 40, -40, -40));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        // The message's own width, with no sheet to keep clear of.
        int ownWidth = 0;
        {
            QuitRefusalMessage probe(&main);
            Sheet::open(&probe);
            QVERIFY(QTest::qWaitForWindowExposed(&probe));
            QVERIFY(QTest::qWaitFor([&] { return probe.size() == probe.minimumSize(); }));
            ownWidth = probe.width();
        }

        // The run sheet, wider or narrower than the message's text.
        QDialog sheet(&main);
        auto *content = new QLabel(QStringLiteral("progress"));
        auto *layout = new QVBoxLayout(&sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        content->setFixedSize(textNarrower ? ownWidth + 120 : ownWidth - 120, 120);
        sheet.setWindowModality(Qt::WindowModal);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));

        QPointer<QuitRefusalMessage> message = new QuitRefusalMessage(&sheet);
        message->keepClearOf(&sheet);
        Sheet::open(message);
        if (reportedSize.width() < 0)
            reportedSize = message->size().grownBy(
                QMargins(0, 0, -reportedSize.width(), -reportedSize.height()));
        QString why;
        if (onceItStands) {
            QVERIFY2(QTest::qWaitFor(
                         [&] { return standsAt(Place::below, message, &sheet, &main, &why); }),
                qPrintable(why));
        }
        const QSize own = message->minimumSize();
        QCOMPARE(own.width() < sheet.width(), textNarrower);
        QCOMPARE(own.width() == sheet.width(), !textNarrower);

        // The window system does not hold a late report to the size limits
        // the message gave its window.
        QWindow *window = message->windowHandle();
        window->setMinimumSize(QSize(1, 1));
        window->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        SizesSeen seen;
        window->installEventFilter(&seen);
        window->resize(reportedSize);
        QVERIFY(QTest::qWaitFor([&] { return seen.sizes.contains(reportedSize); }));
        QVERIFY2(QTest::qWaitFor([&] {
            return message->size() == own
                && standsAt(Place::below, message, &sheet, &main, &why);
        }),
            qPrintable(why));
        delete message;
    }

    // The window manager's decoration is read from a frame measured around
    // the window's own size only: a report of an older size (the message
    // 313 by 86, reported at 100 by 30 as the frame around 313 by 86 was
    // read) would take the difference for decoration, 213 wide and 56 tall.
    void decorationFromItsFrame_data()
    {
        QTest::addColumn<QRect>("outer");
        QTest::addColumn<QRect>("inner");
        QTest::addColumn<QSize>("reported");
        QTest::addColumn<QMargins>("decoration");
        const QRect inner(644, 636, 313, 86);
        QTest::newRow("framed around its size")
            << QRect(643, 614, 315, 109) << inner << inner.size() << QMargins(1, 22, 1, 1);
        QTest::newRow("not framed yet") << inner << inner << inner.size() << QMargins();
        QTest::newRow("frame not holding it yet")
            << QRect(0, 0, 315, 109) << inner << inner.size() << QMargins();
        QTest::newRow("reported at the first size, not framed")
            << QRect(644, 636, 313 + 213, 86 + 56) << inner << QSize(100, 30) << QMargins();
        QTest::newRow("reported at the first size, framed")
            << QRect(643, 614, 313 + 214 + 1, 86 + 57 + 22) << inner << QSize(100, 30)
            << QMargins();
        QTest::newRow("never reported") << QRect(643, 614, 315, 109) << inner << QSize()
                                        << QMargins();
    }
    void decorationFromItsFrame()
    {
        QFETCH(QRect, outer);
        QFETCH(QRect, inner);
        QFETCH(QSize, reported);
        QFETCH(QMargins, decoration);
        QCOMPARE(frameDecoration(outer, inner, reported), decoration);
    }
};

BRISALO_WIDGET_TEST_MAIN(TestQuitRefusalMessage)

#include "tst_quitrefusalmessage.moc"
