/*
 * Wheel and layout tests for pane controls: WheelGuard on a scroll area, ElidingPicker on a combo
 * box, and the option buttons that wrap their text. controlKind builds each control kind with a
 * reader that returns its value as a number, and Pane gives a scroll area much taller than its
 * window with a line edit that holds the focus. The wheel tests install the guard, put the focus
 * elsewhere, send one notch and compare the control's value and the scroll bar before and after,
 * then repeat with the control focused. The last two tests fix a 13 pixel font so that the widths
 * and line counts in their rows do not depend on the platform font.
 */
#include "kit/elidingpicker.h"
#include "kit/optionbuttons.h"
#include "kit/wheelguard.h"

#include "testsupport.h"
#include "wheelevents.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>
#include <memory>

namespace {

// A control of the kind under test, its value as a number.
struct ControlKind {
    // Builds one control of this kind inside the given parent.
    std::function<QWidget *(QWidget *parent)> make;
    // Reads the control's value as a double, so that an index, an integer and a real value can all
    // be compared the same way.
    std::function<double(QWidget *)> value;
};

// Any name not matched below, "slider" included, gets a horizontal slider.
ControlKind controlKind(const QString &name)
{
    if (name == QLatin1String("pop-up")) {
        return { [](QWidget *parent) {
                    auto *c = new QComboBox(parent);
                    c->addItems(
                        { QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three") });
                    return c;
                },
            [](QWidget *w) { return double(static_cast<QComboBox *>(w)->currentIndex()); } };
    }
    if (name == QLatin1String("editable pop-up")) {
        return { [](QWidget *parent) {
                    auto *c = new QComboBox(parent);
                    c->setEditable(true);
                    c->addItems({ QStringLiteral("one"), QStringLiteral("two") });
                    return c;
                },
            [](QWidget *w) { return double(static_cast<QComboBox *>(w)->currentIndex()); } };
    }
    if (name == QLatin1String("spin box")) {
        return { [](QWidget *parent) {
                    auto *s = new QSpinBox(parent);
                    s->setRange(0, 100);
                    // Starting at 50 of 0..100 leaves room to move either way, so one notch always
                    // changes the value.
                    s->setValue(50);
                    return s;
                },
            [](QWidget *w) { return double(static_cast<QSpinBox *>(w)->value()); } };
    }
    if (name == QLatin1String("number field")) {
        return { [](QWidget *parent) {
                    auto *s = new QDoubleSpinBox(parent);
                    s->setRange(0, 100);
                    s->setValue(50);
                    return s;
                },
            [](QWidget *w) { return static_cast<QDoubleSpinBox *>(w)->value(); } };
    }
    return { [](QWidget *parent) {
                auto *s = new QSlider(Qt::Horizontal, parent);
                s->setRange(0, 100);
                s->setValue(50);
                return s;
            },
        [](QWidget *w) { return double(static_cast<QSlider *>(w)->value()); } };
}

// A pane far taller than its window, with the control under test near the
// top and a field to hold the focus elsewhere.
struct Pane {
    QWidget window;
    // Fields are initialised in declaration order, so window exists before the scroll area is
    // parented to it and content exists before its layout and field.
    QScrollArea *scroll = new QScrollArea(&window);
    // Left without a parent here; setWidget in the constructor places it in the scroll area.
    QWidget *content = new QWidget;
    QVBoxLayout *column = new QVBoxLayout(content);
    QLineEdit *elsewhere = new QLineEdit(content);

    Pane()
    {
        scroll->setWidgetResizable(true);
        column->addWidget(elsewhere);
        auto *tall = new QWidget(content);
        // 2000 pixels in a 300 pixel window gives the vertical scroll bar a maximum above zero.
        tall->setMinimumHeight(2000);
        column->addWidget(tall);
        scroll->setWidget(content);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(scroll);
        window.resize(300, 300);
    }

    void showActive()
    {
        window.show();
        // The window must be active for setFocus to move the focus and for focus checks to hold.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};

// One notch of the wheel downwards over the middle of `target`.
bool turnWheel(QWidget *target)
{
    // One notch is an angle delta of 120, negative for downwards; the pixel delta is left empty.
    const QPointF at = QRectF(target->rect()).center();
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers at once, so the control's value and the scroll bar can be checked right
    // after.
    QCoreApplication::sendEvent(target, &wheel);
    // Reports whether the event ended accepted after delivery.
    return wheel.isAccepted();
}

QWidget *focusTarget(QWidget *control)
{
    // When the control forwards its focus to a proxy, the proxy is the one to focus so that
    // control->hasFocus() becomes true.
    return control->focusProxy() ? control->focusProxy() : control;
}

} // namespace

class TestPaneControls : public QObject {
    Q_OBJECT

private slots:
    void wheelScrollsThePaneUnlessTheControlHasFocus_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("addedLater");
        // Each kind gets two rows: built before the guard is installed, and added after it.
        for (const char *kind :
            { "pop-up", "editable pop-up", "spin box", "number field", "slider" }) {
            QTest::newRow(qPrintable(QStringLiteral("%1/built with the pane").arg(kind)))
                << QString::fromLatin1(kind) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1/added later").arg(kind)))
                << QString::fromLatin1(kind) << true;
        }
    }
    void wheelScrollsThePaneUnlessTheControlHasFocus()
    {
        QFETCH(QString, kind);
        QFETCH(bool, addedLater);
        const ControlKind make = controlKind(kind);
        Pane pane;
        QWidget *control = nullptr;
        if (!addedLater) {
            control = make.make(pane.content);
            pane.column->insertWidget(1, control);
        }
        // In the first case the control is already in place when the guard is installed.
        WheelGuard::install(pane.scroll);
        // Installing twice keeps one guard.
        WheelGuard::install(pane.scroll);
        QCOMPARE(pane.scroll->findChildren<WheelGuard *>().size(), 1);
        if (addedLater) {
            // Inside a box of its own, as an editor's controls are.
            auto *box = new QWidget;
            auto *boxColumn = new QVBoxLayout(box);
            control = make.make(box);
            boxColumn->addWidget(control);
            pane.column->insertWidget(1, box);
        }
        pane.showActive();
        QVERIFY(WheelGuard::isWheelControl(control));
        // A wheel passing over the control must not give it the focus.
        QVERIFY((control->focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus);
        QVERIFY(control->focusPolicy() & Qt::TabFocus);
        QVERIFY(control->focusPolicy() & Qt::ClickFocus);

        pane.elsewhere->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return pane.elsewhere->hasFocus(); }));
        QScrollBar *bar = pane.scroll->verticalScrollBar();
        // The pane must be able to scroll, and it starts at the top.
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
        const double before = make.value(control);

        QVERIFY(turnWheel(control));
        // Unfocused, the control's value stays, the pane scrolls instead and the focus does not
        // move.
        QCOMPARE(make.value(control), before);
        QVERIFY(bar->value() > 0);
        QVERIFY(pane.elsewhere->hasFocus());

        // Given the focus, the control takes the wheel and the pane stays.
        focusTarget(control)->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return control->hasFocus(); }));
        const int scrolled = bar->value();
        turnWheel(control);
        // Focused, the control's value moves and the scroll bar stays where it was.
        QVERIFY(make.value(control) != before);
        QCOMPARE(bar->value(), scrolled);
    }

    void clickedControlTakesTheWheel_data()
    {
        QTest::addColumn<QString>("kind");
        // Pop-ups have no row here; only these three kinds are clicked.
        for (const char *kind : { "spin box", "number field", "slider" })
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    // Clicked, a control has the focus and turns with the wheel from then
    // on; the pane stays where it is. Before the click the pane scrolls.
    void clickedControlTakesTheWheel()
    {
        QFETCH(QString, kind);
        const ControlKind make = controlKind(kind);
        Pane pane;
        QWidget *control = make.make(pane.content);
        pane.column->insertWidget(1, control);
        WheelGuard::install(pane.scroll);
        pane.showActive();
        pane.elsewhere->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return pane.elsewhere->hasFocus(); }));
        QScrollBar *bar = pane.scroll->verticalScrollBar();
        QCOMPARE(bar->value(), 0);

        const double before = make.value(control);
        testsupport::turnWheelOver(control);
        QCOMPARE(make.value(control), before);
        QVERIFY(bar->value() > 0);
        // Back to the top, so that 0 after the focused turn shows the pane did not move.
        bar->setValue(0);

        // The click lands in the centre of the control, which gives it the focus.
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
        QVERIFY(QTest::qWaitFor([&] { return control->hasFocus(); }));
        const double clicked = make.value(control);
        testsupport::turnWheelOver(control);
        QVERIFY(make.value(control) != clicked);
        QCOMPARE(bar->value(), 0);
    }

    // Scroll bars of a pane inside the pane keep their wheel; a pane that
    // cannot scroll further hands the wheel to the pane around it.
    void innerPanesScrollFirst()
    {
        Pane pane;
        // An inner scroll area is fixed at 120 pixels over 400 pixels of content, so it can
        // scroll, inside the outer pane.
        auto *inner = new QScrollArea(pane.content);
        auto *innerContent = new QWidget;
        auto *innerColumn = new QVBoxLayout(innerContent);
        auto *popUp = new QComboBox(innerContent);
        popUp->addItems({ QStringLiteral("one"), QStringLiteral("two") });
        innerColumn->addWidget(popUp);
        auto *innerTall = new QWidget(innerContent);
        innerTall->setMinimumHeight(400);
        innerColumn->addWidget(innerTall);
        inner->setWidgetResizable(true);
        inner->setWidget(innerContent);
        inner->setFixedHeight(120);
        pane.column->insertWidget(1, inner);
        WheelGuard::install(pane.scroll);
        pane.showActive();
        pane.elsewhere->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return pane.elsewhere->hasFocus(); }));
        // The inner scroll bar is not treated as a wheel control.
        QVERIFY(!WheelGuard::isWheelControl(inner->verticalScrollBar()));

        QScrollBar *innerBar = inner->verticalScrollBar();
        QScrollBar *outerBar = pane.scroll->verticalScrollBar();
        turnWheel(popUp);
        QCOMPARE(popUp->currentIndex(), 0);
        // The unfocused pop-up keeps its index; the inner pane scrolls and the outer one stays.
        QVERIFY(innerBar->value() > 0);
        QCOMPARE(outerBar->value(), 0);

        // At its bottom the inner pane cannot scroll further, so the next notch must move the
        // outer pane.
        innerBar->setValue(innerBar->maximum());
        turnWheel(popUp);
        QCOMPARE(popUp->currentIndex(), 0);
        QVERIFY(outerBar->value() > 0);
    }

    // A chosen text wider than its pop-up ends in "…" and shows whole in
    // the tooltip; one that fits is drawn whole, without that tooltip.
    void longChoicesEndInAnEllipsis_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("shortened");
        QTest::newRow("fits") << QStringLiteral("One") << 400 << false;
        QTest::newRow("too long") << QStringLiteral("From the Start of the Name") << 90 << true;
        QTest::newRow("too long, no spaces") << QString(40, u'W') << 120 << true;
        QTest::newRow("Japanese") << QStringLiteral("全角カタカナ ⇄ 半角カタカナを変換する") << 90
                                  << true;
    }
    void longChoicesEndInAnEllipsis()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(bool, shortened);
        QWidget window;
        auto *picker = new QComboBox(&window);
        // A fixed 13 pixel font makes the widths in the rows decide the outcome on every platform.
        QFont font = picker->font();
        font.setPixelSize(13);
        picker->setFont(font);
        picker->addItems({ QStringLiteral("x"), text });
        // An own tooltip, so the test can check it is only replaced while the text is cut.
        picker->setToolTip(QStringLiteral("own tip"));
        ElidingPicker::install(picker);
        // The minimum is cleared before the fixed width is set.
        picker->setMinimumWidth(0);
        picker->setFixedWidth(width);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(picker->toolTip(), QStringLiteral("own tip"));

        // The long text is the second item, so choosing index 1 shows it.
        picker->setCurrentIndex(1);
        const QString shown = ElidingPicker::shownText(picker);
        QCOMPARE(picker->currentText(), text);
        if (shortened) {
            QVERIFY2(shown.endsWith(u'…'), qPrintable(shown));
            // The shortened text is a start of the full text followed by the ellipsis, and is no
            // longer than the full text.
            QVERIFY(text.startsWith(shown.chopped(1)));
            QVERIFY(shown.size() < text.size() + 1);
            QCOMPARE(picker->toolTip(), text);
            // Wide enough again, the picker's own tooltip comes back.
            picker->setFixedWidth(picker->sizeHint().width() + 200);
            // Lets the resize be handled before the shown text and tooltip are checked.
            QApplication::processEvents();
            QCOMPARE(ElidingPicker::shownText(picker), text);
            QCOMPARE(picker->toolTip(), QStringLiteral("own tip"));
        } else {
            QCOMPARE(shown, text);
            QCOMPARE(picker->toolTip(), QStringLiteral("own tip"));
        }
        // Painting goes through the helper without harm.
        QVERIFY(!picker->grab().isNull());
    }

    // Option texts take more lines rather than more width, and the whole
    // button, text included, stays the click target.
    void optionTextsWrap_data()
    {
        QTest::addColumn<bool>("radio");
        QTest::addColumn<QString>("text");
        QTest::newRow("check box/English")
            << false
            << QStringLiteral("Include Half-width Katakana (ｶﾀｶﾅ → かたかな) in the change");
        QTest::newRow("radio button/English")
            << true << QStringLiteral("Half-width → Full-width (AB12!?* → ＡＢ１２！？＊)");
        QTest::newRow("radio button/Japanese")
            << true << QStringLiteral("カタカナ → ひらがな（カタカナｶﾀｶﾅ → かたかなｶﾀｶﾅ）");
        QTest::newRow("check box/Chinese")
            << false << QStringLiteral("包含半角片假名（ｶﾀｶﾅ → かたかな），并且转换为平假名");
    }
    void optionTextsWrap()
    {
        QFETCH(bool, radio);
        QFETCH(QString, text);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        // The radio case is cast to the common base so both branches have one type.
        QAbstractButton *button = radio
            ? static_cast<QAbstractButton *>(new OptionRadioButton(text))
            : new OptionCheckBox(text);
        QFont font = button->font();
        font.setPixelSize(13);
        button->setFont(font);
        column->addWidget(button);
        column->addStretch(1);
        QCOMPARE(button->text(), text);

        // The height of one line of text, and half the width that text needs on one line.
        const int oneLine = button->sizeHint().height();
        const int narrow = button->sizeHint().width() / 2;
        // The button may be made as narrow as half its preferred width.
        QVERIFY(button->minimumSizeHint().width() <= narrow);
        QVERIFY(button->hasHeightForWidth());
        // At half width the text takes more lines, so the height grows; at the full width it stays
        // one line.
        QVERIFY(button->heightForWidth(narrow) > oneLine);
        QCOMPARE(button->heightForWidth(button->sizeHint().width()), oneLine);

        window.resize(
            narrow + column->contentsMargins().left() + column->contentsMargins().right(), 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The layout may apply the new width only after the show, so the test waits for it.
        QVERIFY(QTest::qWaitFor([&] { return button->width() <= narrow; }));
        // The layout gives the button at least the height its text needs at that width.
        QVERIFY(button->height() >= button->heightForWidth(button->width()));

        // A click on the last line of the text toggles the button.
        QVERIFY(!button->isChecked());
        QTest::mouseClick(
            button, Qt::LeftButton, {}, QPoint(button->width() - 4, button->height() - 4));
        QVERIFY(button->isChecked());
    }
};

BRISALO_WIDGET_TEST_MAIN(TestPaneControls)
#include "tst_panecontrols.moc"
