/*
 * Widget tests for the kit controls: range clamping against a model, list text, delayed
 * visibility, setting icons, shadows, the theme gradient, first-appearance hooks, cursors, the
 * help popover, dismiss buttons and the file importer. NoisyValue stands in for a model that emits
 * changed on every write and counts its writes, so the clamping tests can tell a single write-back
 * from a loop. Most tests build a real window, show it and wait on the event loop, so that timers,
 * show events and dialogs run as they would in the application.
 */
#include "kit/buttonfileimporter.h"
#include "kit/cursorarea.h"
#include "kit/delayvisibility.h"
#include "kit/kitbuttons.h"
#include "kit/listtext.h"
#include "kit/onfirstappeared.h"
#include "kit/popover.h"
#include "kit/rangelimit.h"
#include "kit/settingicon.h"
#include "kit/shadows.h"
#include "kit/themecolors.h"
#include "kit/themegradient.h"

#include "testsupport.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

// A model value that reports every assignment, as a careless model would.
class NoisyValue : public QObject {
    Q_OBJECT

public:
    // The stored number, read by the getter handed to RangeLimit.
    qint64 value = 0;
    // Counts every call to set, including writes of a value that is already stored.
    int writes = 0;
    // Counts the write and stores the value before emitting, so a slot reacting to changed reads
    // the new value; changed is emitted even when nothing changed.
    void set(qint64 v)
    {
        ++writes;
        value = v;
        emit changed();
    }

signals:
    void changed();
};

class TestKitControls : public QObject {
    Q_OBJECT

private slots:
    void rangeLimitClamps_data()
    {
        QTest::addColumn<qint64>("lower");
        QTest::addColumn<qint64>("upper");
        QTest::addColumn<qint64>("set");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<int>("writes");
        // The writes column is 2 when the value must be clamped (the test's own write plus one
        // write-back) and 1 when it is already in range.
        QTest::newRow("above") << qint64(1) << qint64(10) << qint64(15) << qint64(10) << 2;
        QTest::newRow("below") << qint64(1) << qint64(10) << qint64(-3) << qint64(1) << 2;
        QTest::newRow("inside") << qint64(1) << qint64(10) << qint64(5) << qint64(5) << 1;
        QTest::newRow("on bound") << qint64(1) << qint64(10) << qint64(10) << qint64(10) << 1;
        // When lower equals upper, every value ends at that single point, from above and from
        // below.
        QTest::newRow("single point") << qint64(4) << qint64(4) << qint64(9) << qint64(4) << 2;
        QTest::newRow("single point below")
            << qint64(4) << qint64(4) << qint64(-9) << qint64(4) << 2;
        // With the bounds given in reverse, 0 is expected to end at 1, the smaller of the two
        // numbers.
        QTest::newRow("reversed range") << qint64(10) << qint64(1) << qint64(0) << qint64(1) << 2;
        // The extremes of qint64 must clamp to the bounds, 1000 and 0, without wrapping.
        QTest::newRow("64-bit extreme")
            << qint64(0) << qint64(1000) << std::numeric_limits<qint64>::max() << qint64(1000) << 2;
        QTest::newRow("64-bit minimum")
            << qint64(0) << qint64(1000) << std::numeric_limits<qint64>::min() << qint64(0) << 2;
    }

    void rangeLimitClamps()
    {
        QFETCH(qint64, lower);
        QFETCH(qint64, upper);
        QFETCH(qint64, set);
        QFETCH(qint64, expected);
        QFETCH(int, writes);
        // The owner ties the watch's lifetime to this scope; the model lives beside it.
        QObject owner;
        NoisyValue model;
        RangeLimit::watch(
            &owner, &model, &NoisyValue::changed, [&] { return model.value; },
            [&](qint64 v) { model.set(v); }, lower, upper);
        // The single user write; any clamping happens as a reaction to its changed signal.
        model.set(set);
        QCOMPARE(model.value, expected);
        // One write by the user, at most one write-back, no further rounds.
        QCOMPARE(model.writes, writes);
    }

    void rangeLimitLeavesFirstValueAndDiesWithOwner()
    {
        NoisyValue model;
        // Set directly, without set(), so nothing is emitted and the write count stays 0.
        model.value = 99;
        auto *owner = new QObject;
        RangeLimit::watch(
            owner, &model, &NoisyValue::changed, [&] { return model.value; },
            [&](qint64 v) { model.set(v); }, 1, 10);
        // Watching does not check the value already stored: 99 lies outside 1..10 and stays.
        QCOMPARE(model.value, 99); // shown as stored, not rewritten
        QCOMPARE(model.writes, 0);
        delete owner;
        // With the owner deleted the watch is gone, so 50 is not clamped to 10 and only this write
        // is counted.
        model.set(50);
        QCOMPARE(model.value, 50);
        QCOMPARE(model.writes, 1);
    }

    void listText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("markers");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("numbered with empty line")
            << "a\n\n  b" << int(ListText::Kind::Number) << QStringList { "1. ", "2. ", "3. " }
            << QStringList { "a", "", "b" };
        QTest::newRow("empty text")
            << "" << int(ListText::Kind::Number) << QStringList { "1. " } << QStringList { "" };
        // Bullets use "- "; blanks, tabs and the "\r" of a "\r\n" break are trimmed.
        QTest::newRow("bullets trim") << " x \r\ny\t" << int(ListText::Kind::Bullet)
                                      << QStringList { "- ", "- " } << QStringList { "x", "y" };
    }

    void listText()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QStringList, markers);
        QFETCH(QStringList, lines);
        ListText list(text, ListText::Kind(kind));
        QCOMPARE(list.markers(), markers);
        QCOMPARE(list.lines(), lines);
        const QList<QLabel *> labels = list.findChildren<QLabel *>();
        // Two QLabel children are expected per line.
        QCOMPARE(labels.size(), 2 * lines.size());
    }

    void listTextSpacingAndJapaneseBullet()
    {
        // Without a font role the spacing is 3; larger roles space lines more, e.g. 8 for
        // LargeTitle and 2 for Caption2.
        QCOMPARE(ListText::listLineSpacing(std::nullopt), 3);
        QCOMPARE(ListText::listLineSpacing(FontRole::LargeTitle), 8);
        QCOMPARE(ListText::listLineSpacing(FontRole::Title2), 5);
        QCOMPARE(ListText::listLineSpacing(FontRole::Caption2), 2);
        // A default-constructed QLocale copies the current default locale, so it can be restored
        // for later tests.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        // The Japanese marker has no trailing space, unlike the "- " used for Chinese.
        QCOMPARE(ListText::bulletMarker(), QStringLiteral("・"));
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        QCOMPARE(ListText::bulletMarker(), QStringLiteral("- "));
        QLocale::setDefault(saved);
    }

    void delayVisibility_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("show") << int(DelayVisibilityModifier::Mode::Show);
        QTest::newRow("hide") << int(DelayVisibilityModifier::Mode::Hide);
    }

    void delayVisibility()
    {
        QFETCH(int, mode);
        const auto m = DelayVisibilityModifier::Mode(mode);
        // In Hide mode the content is shown at once and hidden after the 50 ms delay; in Show mode
        // it starts hidden and appears later.
        const bool startsVisible = m == DelayVisibilityModifier::Mode::Hide;
        QWidget window;
        auto *content = new QLabel(QStringLiteral("busy"));
        auto *box = new DelayVisibilityModifier(m, 50, content, &window);
        (new QVBoxLayout(&window))->addWidget(box);
        QSignalSpy changes(box, &DelayVisibilityModifier::contentVisibilityChanged);
        window.show();
        QCOMPARE(content->isVisible(), startsVisible);
        // qWaitFor runs the event loop until the delay has passed or the wait times out.
        QVERIFY(QTest::qWaitFor([&] { return content->isVisible() != startsVisible; }));
        // A new appearance starts a new delay.
        window.hide();
        window.show();
        QCOMPARE(content->isVisible(), startsVisible);
        QVERIFY(QTest::qWaitFor([&] { return content->isVisible() != startsVisible; }));
    }

    void delayVisibilityTimerDiesWithWidget()
    {
        // The window is on the heap so it can be deleted while the 30 ms delay is still pending.
        auto *window = new QWidget;
        QPointer<QLabel> content = new QLabel;
        auto *box
            = new DelayVisibilityModifier(DelayVisibilityModifier::Mode::Show, 30, content, window);
        (new QVBoxLayout(window))->addWidget(box);
        window->show();
        delete window;
        // Deleting the window also deleted the content, so the box must own it.
        QVERIFY(content.isNull());
        // Had the timer outlived the widget, it would fire before this one.
        QTimer later;
        later.setSingleShot(true);
        QSignalSpy fired(&later, &QTimer::timeout);
        // 60 ms is twice the 30 ms delay, so a timer that outlived the widget would have fired
        // during this wait.
        later.start(60);
        QVERIFY(fired.wait());
    }

    void settingIcon()
    {
        SettingIcon withSymbol(QStringLiteral("追加"), Qt::red, QStringLiteral("plus"), 1, -1);
        QCOMPARE(withSymbol.property("symbolName").toString(), QStringLiteral("plus"));
        // The title is kept as given, here non-Latin text.
        QCOMPARE(withSymbol.titleLabel()->text(), QStringLiteral("追加"));
        QCOMPARE(withSymbol.tileLabel()->size(), QSize(14, 15));

        // No symbol and no icon: the coloured tile alone.
        const QImage tile = SettingIcon::tilePixmap(Qt::red, QString()).toImage();
        const QImage withPlus = SettingIcon::tilePixmap(Qt::red, QStringLiteral("plus")).toImage();
        QVERIFY(tile != withPlus);
        // Counts fully opaque pixels with lightness above 200; the red tile alone yields none.
        auto whitish = [](const QImage &image) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += QColor(image.pixel(x, y)).lightness() > 200
                        && qAlpha(image.pixel(x, y)) == 255;
            return n;
        };
        QCOMPARE(whitish(tile), 0);
        QVERIFY(whitish(withPlus) > 0); // the symbol is drawn in white
        // The tile hangs half a point low: the first row is half covered.
        QVERIFY(qAlpha(tile.pixel(7, 0)) < 255);
    }

    void shadowsInactiveDrawNothing_data()
    {
        QTest::addColumn<int>("kind");
        // One row for each integer from Mini through ForMapControls, inclusive.
        for (int k = int(ShadowKind::Mini); k <= int(ShadowKind::ForMapControls); ++k)
            QTest::addRow("kind %d", k) << k;
    }

    void shadowsInactiveDrawNothing()
    {
        QFETCH(int, kind);
        const auto k = ShadowKind(kind);
        QCOMPARE(MyShadow::color(k, false).alpha(), 0);
        QVERIFY(MyShadow::color(k, true).alpha() > 0);
        QWidget w;
        // Applied inactive, the effect exists but with a fully transparent colour, at the y offset
        // from the kind's spec.
        QGraphicsDropShadowEffect *effect = MyShadow::apply(&w, k, false);
        QCOMPARE(effect->color().alpha(), 0);
        QCOMPARE(effect->offset(), QPointF(0, MyShadow::spec(k).yOffset));
        // setActive is given only the widget, and the effect applied earlier must take the spec
        // colour.
        MyShadow::setActive(&w, true);
        QCOMPARE(effect->color(), MyShadow::spec(k).color);

        QPixmap square(10, 10);
        square.fill(Qt::white);
        QImage canvas(30, 30, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        {
            QPainter p(&canvas);
            MyShadow::paint(&p, QPointF(10, 10), square, k, false);
        }
        // The square covers 10..19 in both directions, so row 21 lies just below it; inactive,
        // nothing may be drawn there.
        QCOMPARE(qAlpha(canvas.pixel(15, 21)), 0); // just under the square
        canvas.fill(Qt::transparent);
        {
            QPainter p(&canvas);
            MyShadow::paint(&p, QPointF(10, 10), square, k, true);
        }
        // Active, the shadow reaches at least row 20, the first row below the square.
        QVERIFY(qAlpha(canvas.pixel(15, 20)) > 0);
    }

    void themeGradientRunsBottomLeftToTopRight()
    {
        const QRectF r(0, 0, 40, 20);
        const QLinearGradient g = themeGradient(r);
        // The gradient starts at the bottom-left corner (0, 20) and ends at the top-right corner
        // (40, 0).
        QCOMPARE(g.start(), r.bottomLeft());
        QCOMPARE(g.finalStop(), r.topRight());
        QCOMPARE(g.stops().first().second, ThemeColors::theme1());
        QCOMPARE(g.stops().last().second, ThemeColors::theme2());
        QCOMPARE(
            themeGradientSymbol(QStringLiteral("bolt.shield"), { 40, 40 }).size(), QSize(40, 40));
    }

    void onFirstAppearedRunsOnce()
    {
        QWidget w;
        int runs = 0;
        onFirstAppeared(&w, [&] { ++runs; });
        // Registering does not run the callback; the first show does.
        QCOMPARE(runs, 0);
        w.show();
        w.hide();
        w.show();
        // A second show after hiding does not run it again.
        QCOMPARE(runs, 1);
    }

    void cursorArea()
    {
        QWidget row;
        QVERIFY(CursorModifier::apply(&row, Qt::OpenHandCursor));
        QCOMPARE(row.cursor().shape(), Qt::OpenHandCursor);
        // apply reports whether the cursor changed: setting the shape already in place returns
        // false.
        QVERIFY(!CursorModifier::apply(&row, Qt::OpenHandCursor));
        QVERIFY(CursorModifier::apply(&row, Qt::ClosedHandCursor));
        QCOMPARE(row.cursor().shape(), Qt::ClosedHandCursor);

        CursorArea grip(Qt::SplitHCursor, &row);
        QCOMPARE(grip.areaCursor().shape(), Qt::SplitHCursor);
        // The same rule holds for the area cursor.
        QVERIFY(!grip.setAreaCursor(Qt::SplitHCursor));
        QVERIFY(grip.setAreaCursor(Qt::SizeHorCursor));
    }

    void popoverHelpButton()
    {
        QWidget window;
        window.resize(300, 200);
        int made = 0;
        // The factory counts its calls, showing that content is built afresh on each presentation.
        auto *help = new PopoverHelpButton([&] {
            ++made;
            auto *big = new QLabel(QStringLiteral("long explanation"));
            big->setMinimumSize(200, 120);
            return big;
        });
        help->setParent(&window);
        help->move(20, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The button keeps its 20 by 20 size whatever the size of the content.
        QCOMPARE(help->size(), QSize(20, 20));
        QCOMPARE(help->focusPolicy(), Qt::NoFocus);
        // The button takes no focus, so its accessible name is what assistive tools can report for
        // it.
        QVERIFY(!help->accessibleName().isEmpty());

        QTest::mouseClick(help, Qt::LeftButton);
        QVERIFY(help->isPresented());
        QCOMPARE(made, 1);
        QCOMPARE(help->size(), QSize(20, 20));
        // A click on the button while open closes the popover without reopening it.
        JQPopover *popover = help->popover();
        // The click goes to the popover widget at the point over the button's centre, (10, 10) in
        // button coordinates, mapped through global coordinates.
        QTest::mouseClick(
            popover, Qt::LeftButton, {}, popover->mapFromGlobal(help->mapToGlobal(QPoint(10, 10))));
        QVERIFY(QTest::qWaitFor([&] { return !help->isPresented(); }));
        // Closing did not build new content, so the factory still has one call.
        QCOMPARE(made, 1);
        QTest::mouseClick(help, Qt::LeftButton);
        QVERIFY(help->isPresented());
        // Opening again calls the factory again.
        QCOMPARE(made, 2);
        QTest::keyClick(help->popover(), Qt::Key_Escape);
        // Escape closes the popover at once, without waiting on the event loop.
        QVERIFY(!help->isPresented());
    }

    void buttonDismissOrder()
    {
        QWidget parent;
        auto *dialog = new QDialog(&parent);
        QStringList order;
        auto *button = new ButtonDismiss(
            QStringLiteral("Close"), ButtonDismiss::Role::Cancel,
            [&] { order << "will" << (dialog->isVisible() ? "open" : "closed"); },
            [&] { order << "did" << (dialog->isVisible() ? "open" : "closed"); }, dialog);
        QSignalSpy finished(dialog, &QDialog::finished);
        dialog->open();
        button->click();
        // The first callback runs while the dialog is still open, the second after it has closed.
        QCOMPARE(order, (QStringList { "will", "open", "did", "closed" }));
        QCOMPARE(finished.count(), 1);
        // A Cancel role finishes the dialog exactly once, with the Rejected code.
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    }

    void fileImporterWithoutTitleOrLabelShowsNothing()
    {
        QWidget window;
        auto *importer = new ButtonFileImporter(std::nullopt, nullptr, {}, false,
            [](const QList<QUrl> &) { QFAIL("no panel may open"); });
        (new QVBoxLayout(&window))->addWidget(importer);
        window.show();
        QVERIFY(!importer->isVisible());
        QVERIFY(!importer->button());
        // Without a title or label nothing is shown, there is no button, and present() refuses.
        QVERIFY(!importer->present());
    }

    void fileImporterHandsOverChosenFiles()
    {
        testsupport::TempDir dir;
        // A real file in a temporary directory, so the dialog can select an existing file.
        const QString a = dir.makeFile(QStringLiteral("a.txt"), "a");
        QWidget window;
        QList<QList<QUrl>> completions;
        int cancellations = 0;
        auto *importer = new ButtonFileImporter(
            QStringLiteral("読み込み"), nullptr, {}, false,
            [&](const QList<QUrl> &urls) { completions << urls; }, [&] { ++cancellations; });
        (new QVBoxLayout(&window))->addWidget(importer);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(importer->button()->text(), QStringLiteral("読み込み"));

        importer->button()->click();
        QVERIFY(importer->isPresented());
        QFileDialog *dialog = importer->dialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        // While a dialog is open, present() returns false and opens no second one.
        QVERIFY(!importer->present()); // one panel at a time
        dialog->setDirectory(dir.path());
        dialog->selectFile(a);
        // QFileDialog declares accept() protected, so it is called through QDialog, where it is
        // public.
        static_cast<QDialog *>(dialog)->accept();
        QVERIFY(!importer->isPresented());
        QCOMPARE(completions.size(), 1);
        // The handler gets the chosen file as a list with one local-file URL.
        QCOMPARE(completions.first(), QList<QUrl> { QUrl::fromLocalFile(a) });

        importer->button()->click();
        importer->dialog()->reject();
        QCOMPARE(cancellations, 1);
        // Rejecting calls only the cancellation handler; no completion is added.
        QCOMPARE(completions.size(), 1);
    }
};

BRISALO_WIDGET_TEST_MAIN(TestKitControls)
#include "tst_kitcontrols.moc"
