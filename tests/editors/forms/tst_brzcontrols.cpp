/*
 * Tests the form controls of the rule editors in four groups: integer formatting and parsing, the
 * pure clamping and stepping rules, the widgets driven by simulated typing, pasting, clicks and
 * wheel turns, and the paint rules of the fill-and-stroke shape. init sets a US English default
 * locale and cleanup restores C, so digit grouping in a widget depends only on what the test sets.
 * The widget tests read the results from the text shown and from QSignalSpy recordings of the edit
 * signals, never from internal state.
 */
#include "editors/forms/brzfillstrokeshape.h"
#include "editors/forms/brzformsection.h"
#include "editors/forms/brzintegerfield.h"
#include "editors/forms/brzpickerposition.h"
#include "editors/forms/brzsections.h"
#include "editors/forms/brzstepper.h"
#include "editors/forms/brzsteppertextfield.h"
#include "editors/forms/brzstringtextfield.h"
#include "editors/forms/integertext.h"
#include "testsupport.h"
#include "wheelevents.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QWheelEvent>

#include <limits>

// std::optional<qint64> is used as a QTest data column, which requires it to be a declared
// metatype.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// Types `text` into the field and ends editing with Return.
void commitTyped(BRZIntegerField *field, const QString &text)
{
    // The field gets the focus and its text is selected, so the typed text replaces the old text,
    // and Return commits it as a user would.
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), text);
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
}

void paste(QLineEdit *field, const QString &text)
{
    // The field goes through the clipboard and the standard Paste shortcut, so the field's own
    // paste handling, including any filtering, runs instead of setText.
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(field, QKeySequence::Paste);
}

// Shows the form taller than its window, so that it scrolls, as the
// active window.
bool showScrolling(BRZForm &form)
{
    // A 1500-pixel section inside a 300-pixel-high form gives the scroll bar a range. The form
    // becomes the active window so focus and wheel events reach it. Callers must check the
    // returned result.
    auto *tall = new QWidget;
    tall->setMinimumHeight(1500);
    form.addSection(tall);
    form.resize(380, 300);
    form.show();
    QApplication::setActiveWindow(&form);
    return QTest::qWaitForWindowActive(&form);
}

} // namespace

class TestBRZControls : public QObject {
    Q_OBJECT
private slots:
    // With US English as the default, widgets group thousands with commas, for example 1500 shows
    // as "1,500".
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void integerText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("grouped");
        QTest::addColumn<QString>("plain");
        QTest::newRow("en/thousands") << "en_US" << qint64(1500) << "1,500"
                                      << "1500";
        QTest::newRow("de/thousands") << "de_DE" << qint64(1500) << "1.500"
                                      << "1500";
        QTest::newRow("C/no grouping") << "C" << qint64(1500) << "1500"
                                       << "1500";
        QTest::newRow("en/negative") << "en_US" << qint64(-3) << "-3"
                                     << "-3";
        QTest::newRow("en/small") << "en_US" << qint64(999) << "999"
                                  << "999";
        QTest::newRow("en/largest")
            << "en_US" << std::numeric_limits<qint64>::max() << "9,223,372,036,854,775,807"
            << "9223372036854775807";
    }
    void integerText()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, value);
        QFETCH(QString, grouped);
        QFETCH(QString, plain);
        const QLocale l(locale);
        // The second argument chooses grouping.
        QCOMPARE(integertext::format(value, true, l), grouped);
        QCOMPARE(integertext::format(value, false, l), plain);
        // What is shown reads back as the same number.
        QCOMPARE(integertext::parse(grouped, l), std::optional<qint64>(value));
        QCOMPARE(integertext::parse(plain, l), std::optional<qint64>(value));
    }

    void integerParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::newRow("digits") << "42" << std::optional<qint64>(42);
        // Spaces around the digits are accepted. Anything else that is not a whole integer gives
        // no value, and one past the qint64 maximum gives no value instead of wrapping.
        QTest::newRow("spaces around") << "  42 " << std::optional<qint64>(42);
        QTest::newRow("negative") << "-7" << std::optional<qint64>(-7);
        QTest::newRow("zero") << "0" << std::optional<qint64>(0);
        QTest::newRow("letters") << "abc" << std::optional<qint64>();
        QTest::newRow("digits then letter") << "12a" << std::optional<qint64>();
        QTest::newRow("fraction") << "1.5" << std::optional<qint64>();
        QTest::newRow("empty") << "" << std::optional<qint64>();
        QTest::newRow("overflow") << "9223372036854775808" << std::optional<qint64>();
    }
    void integerParse()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, expected);
        QCOMPARE(
            integertext::parse(text, QLocale(QLocale::English, QLocale::UnitedStates)), expected);
    }

    void committedValues_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("clamps");
        QTest::addColumn<std::optional<qint64>>("expected");
        // Range 1 to 10 throughout.
        QTest::newRow("clamped/zero") << "0" << true << std::optional<qint64>(1);
        QTest::newRow("clamped/negative") << "-4" << true << std::optional<qint64>(1);
        QTest::newRow("clamped/above") << "25" << true << std::optional<qint64>(10);
        QTest::newRow("clamped/inside") << "7" << true << std::optional<qint64>(7);
        QTest::newRow("clamped/letters") << "abc" << true << std::optional<qint64>();
        QTest::newRow("as typed/zero") << "0" << false << std::optional<qint64>(0);
        QTest::newRow("as typed/above") << "1,500" << false << std::optional<qint64>(1500);
        QTest::newRow("as typed/letters") << "x" << false << std::optional<qint64>();
    }
    void committedValues()
    {
        QFETCH(QString, typed);
        QFETCH(bool, clamps);
        QFETCH(std::optional<qint64>, expected);
        QCOMPARE(BRZIntegerField::committedValue(typed, clamps, 1, 10), expected);
    }

    void steppedValues_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<int>("steps");
        QTest::addColumn<qint64>("step");
        QTest::addColumn<qint64>("expected");
        // Range 1 to 999 throughout.
        QTest::newRow("up") << qint64(5) << 1 << qint64(1) << qint64(6);
        QTest::newRow("down") << qint64(5) << -1 << qint64(1) << qint64(4);
        QTest::newRow("top stays") << qint64(999) << 1 << qint64(1) << qint64(999);
        QTest::newRow("bottom stays") << qint64(1) << -1 << qint64(1) << qint64(1);
        QTest::newRow("big step stops at top") << qint64(995) << 1 << qint64(10) << qint64(999);
        QTest::newRow("typed above comes down") << qint64(1500) << -1 << qint64(1) << qint64(999);
        QTest::newRow("typed zero goes up") << qint64(0) << 1 << qint64(1) << qint64(1);
        QTest::newRow("no overflow")
            << std::numeric_limits<qint64>::max() << 1 << qint64(1) << qint64(999);
    }
    void steppedValues()
    {
        QFETCH(qint64, value);
        QFETCH(int, steps);
        QFETCH(qint64, step);
        QFETCH(qint64, expected);
        QCOMPARE(BRZIntegerField::steppedValue(value, steps, step, 1, 999), expected);
    }

    void stepperTextFieldPullsEveryChangeIntoRange()
    {
        // Step 1, range 1 to 10. This control clamps every committed value into the range.
        BRZStepperTextField control(QStringLiteral("削除する文字数"), 1, 1, 10);
        control.show();
        QSignalSpy edited(&control, &BRZStepperTextField::valueEdited);
        BRZIntegerField *field = control.field();

        // A stored value outside the range is shown as stored.
        control.setValue(0);
        QCOMPARE(field->lineEdit()->text(), QStringLiteral("0"));
        QCOMPARE(edited.count(), 0);

        // The typed 25 is clamped, reported once as 10, and the text is rewritten to 10.
        commitTyped(field, QStringLiteral("25"));
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.last().at(0).toLongLong(), 10);
        QCOMPARE(field->lineEdit()->text(), QStringLiteral("10"));

        // Unparsable text reports nothing, and the field shows the last value again.
        commitTyped(field, QStringLiteral("abc"));
        QCOMPARE(edited.count(), 1);
        QCOMPARE(field->lineEdit()->text(), QStringLiteral("10"));

        // At the top of the range the up arrow is disabled, while down still steps to 9.
        QVERIFY(!field->upButton()->isEnabled());
        QTest::mouseClick(field->downButton(), Qt::LeftButton);
        QCOMPARE(edited.last().at(0).toLongLong(), 9);

        // Digits are never grouped here.
        BRZStepperTextField wide(QStringLiteral("n"), 1, 1, 100000);
        wide.setValue(1000);
        QCOMPARE(wide.field()->lineEdit()->text(), QStringLiteral("1000"));
        // The stepper does not take focus; its name is the field's title.
        QCOMPARE(wide.field()->upButton()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(wide.field()->upButton()->accessibleName(), QStringLiteral("n"));
    }

    void stepperStoresTypedValuesAndGroups()
    {
        // Range 1 to 999 with a unit label. With the last argument true, no title label is built
        // into the row.
        BRZStepper control(QStringLiteral("位置"), 1, 999, QStringLiteral("文字目"), true);
        control.show();
        QSignalSpy edited(&control, &BRZStepper::valueEdited);
        commitTyped(control.field(), QStringLiteral("1500"));
        // Unlike the stepper text field, this control stores a typed value outside the range and
        // shows it grouped under the US English locale set in init.
        QCOMPARE(edited.last().at(0).toLongLong(), 1500);
        QCOMPARE(control.field()->lineEdit()->text(), QStringLiteral("1,500"));
        commitTyped(control.field(), QStringLiteral("0"));
        QCOMPARE(edited.last().at(0).toLongLong(), 0);
        // The arrows keep to the range.
        control.setValue(999);
        QVERIFY(!control.field()->upButton()->isEnabled());
        control.setValue(1);
        // The arrows stay in range: up from 1 reports 2.
        QTest::mouseClick(control.field()->upButton(), Qt::LeftButton);
        QCOMPARE(edited.last().at(0).toLongLong(), 2);
        // In a form the title is the row label, not part of the row.
        QVERIFY(!control.findChild<QLabel *>(QStringLiteral("stepperTitle")));
        QCOMPARE(control.findChild<QLabel *>(QStringLiteral("stepperUnit"))->text(),
            QStringLiteral("文字目"));
        BRZStepper titled(QStringLiteral("先頭から"), 1, 999, std::nullopt, false);
        QCOMPARE(titled.findChild<QLabel *>(QStringLiteral("stepperTitle"))->text(),
            QStringLiteral("先頭から"));
        QVERIFY(!titled.findChild<QLabel *>(QStringLiteral("stepperUnit")));
    }

    void refreshKeepsTextBeingTyped()
    {
        BRZStepper control(QStringLiteral("位置"), 1, 999, std::nullopt, true);
        control.show();
        control.setValue(5);
        control.field()->lineEdit()->setFocus();
        // Focus arrives through the window system, so the test waits for it before typing.
        QVERIFY(QTest::qWaitFor([&] { return control.field()->lineEdit()->hasFocus(); }));
        control.field()->lineEdit()->selectAll();
        // The typed "12" is not committed yet.
        QTest::keyClicks(control.field()->lineEdit(), QStringLiteral("12"));
        // Another control's change refreshes this one with the same stored value.
        control.setValue(5);
        QCOMPARE(control.field()->lineEdit()->text(), QStringLiteral("12"));
        // A different stored value is shown.
        control.setValue(7);
        QCOMPARE(control.field()->lineEdit()->text(), QStringLiteral("7"));
    }

    void itemNameFilter_data()
    {
        // Tab and the ASCII colon are removed and everything else stays. A colon followed by a
        // combining mark is a different character and is kept, and the emoji with its skin tone
        // survives while the colon after it is removed.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("colon and tab") << "a:b\tc"
                                       << "abc";
        QTest::newRow("only colons") << ":::"
                                     << "";
        QTest::newRow("full-width colon stays") << QStringLiteral("a：b") << QStringLiteral("a：b");
        QTest::newRow("colon with a combining mark is another character")
            << QStringLiteral(":\u0301") << QStringLiteral(":\u0301");
        QTest::newRow("spaces stay") << "  x  "
                                     << "  x  ";
        QTest::newRow("emoji stays") << QStringLiteral("👍🏽:") << QStringLiteral("👍🏽");
    }
    void itemNameFilter()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(BRZItemNameTextField::dropForbiddenCharacters(text), expected);
    }

    void leadingDot_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // A dot is added unless the text already starts with an ASCII dot. Empty text stays empty,
        // and a full-width stop does not count as a dot, so it gets one in front.
        QTest::newRow("plain") << "txt"
                               << ".txt";
        QTest::newRow("dotted") << ".txt"
                                << ".txt";
        QTest::newRow("two dots") << "..txt"
                                  << "..txt";
        QTest::newRow("lone dot") << "."
                                  << ".";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("full-width stop") << QStringLiteral("．txt") << QStringLiteral(".．txt");
    }
    void leadingDot()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(BRZNewExtensionTextField::ensureLeadingDot(text), expected);
    }

    void itemNameFieldCorrectsTypingAndPasting()
    {
        BRZItemNameTextField field(QStringLiteral("親フォルダ名の前"));
        field.show();
        field.setFocus();
        QSignalSpy edited(&field, &BRZStringTextField::textEditedCorrected);
        QTest::keyClicks(&field, QStringLiteral("ab"));
        QTest::keyClick(&field, Qt::Key_Left);
        // The colon typed between a and b is dropped, and the cursor stays after a, at position 1.
        QTest::keyClicks(&field, QStringLiteral(":"));
        QCOMPARE(field.text(), QStringLiteral("ab"));
        QCOMPARE(field.cursorPosition(), 1);
        paste(&field, QStringLiteral("x:y\tz"));
        // The pasted "x:y\tz" loses the colon and the tab, "xyz" goes in at position 1, and the
        // cursor ends at 1 + 3 = 4.
        QCOMPARE(field.text(), QStringLiteral("axyzb"));
        QCOMPARE(field.cursorPosition(), 4);
        QCOMPARE(edited.last().at(0).toString(), QStringLiteral("axyzb"));
        // No reported edit ever carries a colon, not even for a moment.
        for (const QList<QVariant> &args : edited)
            QVERIFY(!args.at(0).toString().contains(u':'));
    }

    void extensionFieldKeepsItsLeadingDot()
    {
        BRZNewExtensionTextField field(QStringLiteral("新しい拡張子"));
        field.show();
        field.setFocus();
        QSignalSpy edited(&field, &BRZStringTextField::textEditedCorrected);
        QTest::keyClicks(&field, QStringLiteral("bak"));
        // A dot is put in front of the first character typed, and the cursor ends after "bak", at
        // position 4.
        QCOMPARE(field.text(), QStringLiteral(".bak"));
        QCOMPARE(edited.last().at(0).toString(), QStringLiteral(".bak"));
        QCOMPARE(field.cursorPosition(), 4);
        // Deleting the dot brings it back; clearing the field leaves it empty.
        field.setCursorPosition(1);
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(field.text(), QStringLiteral(".bak"));
        field.selectAll();
        QTest::keyClick(&field, Qt::Key_Delete);
        QCOMPARE(field.text(), QString());
        QCOMPARE(edited.last().at(0).toString(), QString());
    }

    void showingTheStoredTextKeepsCursorAndReportsNothing()
    {
        BRZStringTextField field(QStringLiteral("t"));
        QSignalSpy edited(&field, &BRZStringTextField::textEditedCorrected);
        // Setting the text the field already has keeps the cursor where it was and reports no
        // edit.
        field.setText(QStringLiteral("abcdef"));
        field.setCursorPosition(2);
        field.setText(QStringLiteral("abcdef"));
        QCOMPARE(field.cursorPosition(), 2);
        QCOMPARE(edited.count(), 0);
    }

    void keepExtensionSectionHidesButKeeps()
    {
        BRZSectionKeepExtension section;
        section.show();
        auto visibleRows = [&] {
            QList<QWidget *> rows;
            for (QWidget *w : { static_cast<QWidget *>(section.keepToggle()),
                     static_cast<QWidget *>(section.newExtField()),
                     static_cast<QWidget *>(section.addToggle()) }) {
                if (!w->isHidden())
                    rows << w;
            }
            return rows;
        };
        // The first value is "keep the original extension". While it is set, only its toggle is
        // shown. Clearing it shows the new-extension field and the add toggle, whose check state
        // comes from the second value.
        section.setValues(true, true, QStringLiteral(".bak"));
        QCOMPARE(visibleRows(), QList<QWidget *> { section.keepToggle() });
        section.setValues(false, true, QStringLiteral(".bak"));
        QCOMPARE(visibleRows(),
            (QList<QWidget *> {
                section.keepToggle(), section.newExtField(), section.addToggle() }));
        // Rows in the order toggle, field, toggle.
        QFormLayout *form = section.formLayout();
        int r0 = -1, r1 = -1, r2 = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(section.keepToggle(), &r0, &role);
        form->getWidgetPosition(section.newExtField(), &r1, &role);
        form->getWidgetPosition(section.addToggle(), &r2, &role);
        QVERIFY(r0 < r1 && r1 < r2);
        QCOMPARE(section.newExtField()->text(), QStringLiteral(".bak"));
        QVERIFY(section.addToggle()->isChecked());

        QSignalSpy keep(&section, &BRZSectionKeepExtension::isKeepOrgExtEdited);
        QSignalSpy ext(&section, &BRZSectionKeepExtension::newExtEdited);
        // The keep toggle was clear, so one click reports true once.
        section.keepToggle()->click();
        QCOMPARE(keep.count(), 1);
        QCOMPARE(keep.last().at(0).toBool(), true);
        section.newExtField()->setFocus();
        section.newExtField()->selectAll();
        // The typed "txt" is reported with its leading dot added.
        QTest::keyClicks(section.newExtField(), QStringLiteral("txt"));
        QCOMPARE(ext.last().at(0).toString(), QStringLiteral(".txt"));
    }

    void positionPickerWritesEachValueAlone()
    {
        // The sectioned layout offers radio buttons under a section header, and the compact one
        // offers a pop-up with two entries. Either way, choosing trailing reports only the edge,
        // and committing an index reports only the index.
        for (const EditorLayout layout : { EditorLayout::compact, EditorLayout::sectioned }) {
            BRZPickerPosition picker(QStringLiteral("挿入する場所"), layout);
            QCOMPARE(picker.editorLayout(), layout);
            const bool sectioned = layout == EditorLayout::sectioned;
            picker.show();
            picker.setPosition(HorizontalEdge::leading);
            picker.setInsertIndex(3);
            QSignalSpy edges(&picker, &BRZPickerPosition::positionEdited);
            QSignalSpy indexes(&picker, &BRZPickerPosition::insertIndexEdited);
            if (sectioned) {
                QCOMPARE(picker.section()->header(), QStringLiteral("挿入する場所"));
                picker.radioButton(HorizontalEdge::trailing)->click();
            } else {
                QComboBox *popUp = picker.positionPopUp();
                QCOMPARE(popUp->itemText(0), QStringLiteral("先頭から"));
                QCOMPARE(popUp->itemText(1), QStringLiteral("末尾から"));
                popUp->setCurrentIndex(1);
                // setCurrentIndex does not emit activated, which the picker listens to, so the
                // test emits the user's signal itself.
                emit popUp->activated(1);
            }
            QCOMPARE(edges.count(), 1);
            QCOMPARE(edges.last().at(0).value<HorizontalEdge>(), HorizontalEdge::trailing);
            QCOMPARE(indexes.count(), 0);
            commitTyped(picker.indexStepper()->field(), QStringLiteral("0"));
            // The index stepper stores 0 as typed, even though it lies below its range.
            QCOMPARE(indexes.last().at(0).toLongLong(), 0);
            QCOMPARE(edges.count(), 1);
        }
    }

    void fillStrokeRules()
    {
        // A width of 1 stays 1 in one mode and doubles to 2 in the other. The opacity drops to 0.6
        // only when both flags are true. The brightening is 0 or 0.5.
        QCOMPARE(BRZFillStrokeShape::outlineWidth(1, true), 1.0);
        QCOMPARE(BRZFillStrokeShape::outlineWidth(1, false), 2.0);
        QCOMPARE(BRZFillStrokeShape::outlineOpacity(true, true), 0.6);
        QCOMPARE(BRZFillStrokeShape::outlineOpacity(true, false), 1.0);
        QCOMPARE(BRZFillStrokeShape::outlineOpacity(false, true), 1.0);
        QCOMPARE(BRZFillStrokeShape::outlineOpacity(false, false), 1.0);
        QCOMPARE(BRZFillStrokeShape::outlineBrightening(true), 0.0);
        QCOMPARE(BRZFillStrokeShape::outlineBrightening(false), 0.5);
        const QColor red(200, 0, 0, 128);
        // brightened() moves a color toward white by the given fraction and keeps its alpha: 0
        // leaves red unchanged, 1 gives white, and black at 0.5 gives roughly 50% grey.
        QCOMPARE(BRZFillStrokeShape::brightened(red, 0), red);
        QCOMPARE(BRZFillStrokeShape::brightened(red, 1).rgb(), QColor(Qt::white).rgb());
        const QColor half = BRZFillStrokeShape::brightened(QColor(Qt::black), 0.5);
        QVERIFY(qAbs(half.redF() - 0.5) < 0.01 && qAbs(half.blueF() - 0.5) < 0.01);
        QCOMPARE(BRZFillStrokeShape::brightened(red, 0.5).alpha(), 128);
    }

    void fillStrokePaintsOutlineOverFill()
    {
        // A square outline of width 2 (dark) in black brightened to grey over a
        // white fill: the edge is grey, the middle white.
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        BRZFillStrokeShape shape;
        shape.shape.addRect(QRectF(10, 10, 20, 20));
        shape.fillStyle = QBrush(Qt::white);
        shape.strokeContent = QBrush(Qt::black);
        shape.strokeWidth = 1;
        {
            QPainter painter(&image);
            // With false, the width 1 is drawn as 2 and black is brightened by 0.5 to roughly mid
            // grey. The pixel on the edge is therefore checked against the range 100 to 160, while
            // the middle keeps the white fill.
            shape.paint(&painter, false);
        }
        QCOMPARE(image.pixelColor(20, 20), QColor(Qt::white));
        const QColor edge = image.pixelColor(10, 20);
        QVERIFY2(edge.red() > 100 && edge.red() < 160, qPrintable(edge.name()));
    }
    // The wheel over a control of a sectioned editor scrolls the form,
    // also for controls added after the form was made, unless the user has
    // put the focus on the control; then the control takes it.
    void wheelScrollsTheForm_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::newRow("control without focus") << false;
        QTest::newRow("control with focus") << true;
    }
    void wheelScrollsTheForm()
    {
        QFETCH(bool, focused);
        BRZForm form;
        auto *section = new BRZFormSection;
        auto *popUp = new QComboBox;
        popUp->addItems({ QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三") });
        auto *field = new QLineEdit;
        section->addRow(QStringLiteral("名前"), field);
        section->addRow(QStringLiteral("種類"), popUp);
        form.addSection(section);
        QVERIFY(showScrolling(form));
        // The pop-up does not take focus from the wheel, so turning the wheel over it cannot steal
        // the focus.
        QVERIFY((popUp->focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus);
        QScrollBar *bar = form.verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QWidget *focus = focused ? static_cast<QWidget *>(popUp) : field;
        focus->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return focus->hasFocus(); }));
        QSignalSpy activated(popUp, &QComboBox::activated);
        const QPointF at = QRectF(popUp->rect()).center();
        // An angle delta of -120 is one notch downward.
        QWheelEvent wheel(at, popUp->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(popUp, &wheel);
        QCOMPARE(popUp->currentIndex(), focused ? 1 : 0);
        QCOMPARE(activated.size(), focused ? 1 : 0);
        // Without focus, the wheel leaves the pop-up at its first entry, emits nothing and scrolls
        // the form. With focus, it selects the next entry, emits activated once and leaves the
        // form where it is.
        QCOMPARE(bar->value() > 0, !focused);
    }

    // A number field of a sectioned editor: the wheel scrolls the form until
    // the user clicks into the field; from then on the wheel steps the value
    // (by the field's step, inside its range) and the form stays.
    void clickedNumberFieldTakesTheWheel()
    {
        BRZForm form;
        auto *section = new BRZFormSection;
        // Step 5, range 0 to 100, starting at 50.
        auto *number = new BRZStepperTextField(QStringLiteral("開始番号"), 5, 0, 100);
        number->setValue(50);
        auto *elsewhere = new QLineEdit;
        section->addRow(QStringLiteral("名前"), elsewhere);
        section->addRow(QStringLiteral("開始番号"), number);
        form.addSection(section);
        QVERIFY(showScrolling(form));
        QScrollBar *bar = form.verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QSignalSpy edited(number, &BRZStepperTextField::valueEdited);
        QLineEdit *edit = number->field()->lineEdit();
        elsewhere->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return elsewhere->hasFocus(); }));

        testsupport::turnWheelOver(edit);
        QCOMPARE(number->value(), 50);
        QVERIFY(bar->value() > 0);
        // Before any click, the wheel scrolled the form and left the value alone. The scroll bar
        // is reset to 0, so any later scrolling shows.
        bar->setValue(0);

        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
        QVERIFY(QTest::qWaitFor([&] { return edit->hasFocus(); }));
        testsupport::turnWheelOver(edit);
        // After the click, one default turn lowers the value by the step, from 50 to 45. Two turns
        // the other way raise it to 55, which makes three reported edits in all.
        QCOMPARE(number->value(), 45);
        testsupport::turnWheelOver(edit, true);
        testsupport::turnWheelOver(edit, true);
        QCOMPARE(number->value(), 55);
        QCOMPARE(edited.count(), 3);
        QCOMPARE(edit->text(), QStringLiteral("55"));
        QCOMPARE(bar->value(), 0);

        // At the end of its range the field keeps the wheel; the form stays.
        number->setValue(100);
        testsupport::turnWheelOver(edit, true);
        // At the top of its range the field still takes the turn without changing the value, and
        // the form does not scroll.
        QCOMPARE(number->value(), 100);
        QCOMPARE(bar->value(), 0);
    }
};

BRISALO_WIDGET_TEST_MAIN(TestBRZControls)
#include "tst_brzcontrols.moc"
