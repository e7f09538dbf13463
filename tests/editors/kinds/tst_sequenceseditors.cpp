/*
 * Tests the sequences rule's compact and sectioned editors. SequencesEditor builds either view
 * over a BoundEditor, owns it through a unique_ptr and exposes the shared SequencesControls. This
 * lets each test drive numbers, position, added texts, separators, the per-folder switch and the
 * extension controls the same way in both layouts. Checks cover which sections each built-in
 * template shows, how typed numbers are pulled into range, that out-of-range stored values show
 * unchanged without writes, and which rule field each control writes.
 */
#include "../boundeditor.h"
#include "editors/forms/brzpickerposition.h"
#include "editors/forms/brzsections.h"
#include "editors/forms/brzstepper.h"
#include "editors/forms/brzsteppertextfield.h"
#include "editors/forms/brzstringtextfield.h"
#include "editors/forms/piecetextsections.h"
#include "editors/kinds/sequencesruleeditview.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {

// Either layout of one rule, with its shared controls.
struct SequencesEditor {
    // Reads controls from the concrete type before reset, because view holds only the RuleEditView
    // base and has no controls(). bound.editor is then set to the same pointer, without owning it.
    SequencesEditor(const RuleConfig &rule, bool sectioned)
        : bound(rule)
    {
        if (sectioned) {
            auto *legacy = new SequencesRuleLegacyEditView(bound.binding);
            controls = legacy->controls();
            view.reset(legacy);
        } else {
            auto *compact = new SequencesRuleEditView(bound.binding);
            controls = compact->controls();
            view.reset(compact);
        }
        bound.editor = view.get();
        view->show();
    }
    // Declared before view, so bound is constructed first and destroyed after view; the view never
    // outlives the binding it was built over.
    BoundEditor bound;
    std::unique_ptr<RuleEditView> view;
    // Non-owning pointer into the view's controls; it is valid only while view lives.
    SequencesControls *controls = nullptr;
};

} // namespace

class TestSequencesEditors : public QObject {
    Q_OBJECT
private slots:
    void sectionedSectionsByTemplate_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QStringList>("sections");
        const QStringList common { "numbersSection", "perFolderSection", "addTextSection",
            "separatorSection", "sectionKeepExtension" };
        QTest::newRow("2 new name") << qint64(2) << common;
        QTest::newRow("3 leading") << qint64(3) << common;
        QTest::newRow("4 trailing") << qint64(4) << common;
        QTest::newRow("5 at a place") << qint64(5) << QStringList { "pickerPosition" } + common;
        QTest::newRow("no template") << qint64(-1) << common;
    }
    // A number of -1 means a fresh sequences rule instead of a template. Only template 5 adds the
    // position picker ahead of the common sections. The sectioned view has no renew checkbox, and
    // opening any of these rules writes nothing.
    void sectionedSectionsByTemplate()
    {
        QFETCH(qint64, number);
        QFETCH(QStringList, sections);
        const RuleConfig rule
            = number > 0 ? *RuleConfig::builtInTemplate(number) : RuleConfig(RuleKind::sequences);
        SequencesEditor e(rule, true);
        QCOMPARE(shownFormSections(e.view.get()), sections);
        QCOMPARE(e.controls->numbersSection->header(), QStringLiteral("連番"));
        QCOMPARE(e.controls->position->editorLayout(), EditorLayout::sectioned);
        QCOMPARE(e.controls->position->section()->header(), QStringLiteral("挿入する場所"));
        // The renaming mode of the template has no control here and stays.
        QVERIFY(!e.view->findChild<QCheckBox *>(QStringLiteral("isIncludesReNewNaming")));
        QCOMPARE(e.bound.writes, 0);
    }

    void compactPositionFollowsTheToggleAlone_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<bool>("positionShown");
        // The compact editor never reads the id.
        QTest::newRow("2 renews") << qint64(2) << false;
        QTest::newRow("3") << qint64(3) << true;
        QTest::newRow("5") << qint64(5) << true;
        QTest::newRow("fresh") << qint64(-1) << true;
    }
    // Each row builds the compact view and checks that the position control's visibility matches
    // positionShown. One click on the renew toggle must invert the stored flag and flip the
    // position's visibility, while the sections below stay shown. That click is the only write.
    void compactPositionFollowsTheToggleAlone()
    {
        QFETCH(qint64, number);
        QFETCH(bool, positionShown);
        const RuleConfig rule
            = number > 0 ? *RuleConfig::builtInTemplate(number) : RuleConfig(RuleKind::sequences);
        SequencesEditor e(rule, false);
        auto *compact = static_cast<SequencesRuleEditView *>(e.view.get());
        QCOMPARE(
            compact->renewToggle()->text(), QStringLiteral("連番を含むアイテム名を新たに付与"));
        QCOMPARE(!e.controls->position->isHidden(), positionShown);
        QCOMPARE(e.controls->position->editorLayout(), EditorLayout::compact);

        compact->renewToggle()->click();
        QCOMPARE(
            e.bound.rule().sequencesIsIncludesReNewNaming, !rule.sequencesIsIncludesReNewNaming);
        // After the click the visibility is the opposite of before: hidden where it was shown, and
        // shown for the renewing template 2.
        QCOMPARE(e.controls->position->isHidden(), positionShown);
        // Everything below the divider stays.
        for (QWidget *w : { static_cast<QWidget *>(e.controls->numbersSection),
                 static_cast<QWidget *>(e.controls->perFolderSection),
                 static_cast<QWidget *>(e.controls->keepExtension) })
            QVERIFY(!w->isHidden());
        QCOMPARE(e.bound.writes, 1);
    }

    void numberFieldsPullTypedValuesIntoRange_data()
    {
        QTest::addColumn<bool>("sectioned");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("stored");
        for (bool sectioned : { false, true }) {
            const char *layout = sectioned ? "sectioned" : "compact";
            // Captures layout and sectioned by reference, so each call adds a row named like
            // "compact start 0" for the current layout.
            const auto row
                = [&](const char *name, const char *field, const char *typed, qint64 stored) {
                      QTest::addRow("%s %s", layout, name) << sectioned << field << typed << stored;
                  };
            // The expected values imply that start is pulled into 0..999999999 and that increment
            // and padding are pulled into 1..999. For example, typed "-4" stores 0, and an
            // increment of "1000" stores 999.
            row("start 0", "startSequenceNumber", "0", 0);
            row("start negative", "startSequenceNumber", "-4", 0);
            row("start top", "startSequenceNumber", "999999999", 999999999);
            row("start above", "startSequenceNumber", "1000000000", 999999999);
            row("increment 0", "incrementalNumber", "0", 1);
            row("increment 1000", "incrementalNumber", "1000", 999);
            row("increment 25", "incrementalNumber", "25", 25);
            row("padding 0", "paddingNumber", "0", 1);
            row("padding 1000", "paddingNumber", "1000", 999);
        }
    }
    // Commits the typed text, then compares the whole rule with its earlier state with only the
    // matching field replaced. The field must also show the stored number; for example,
    // "1000000000" typed into start shows "999999999".
    void numberFieldsPullTypedValuesIntoRange()
    {
        QFETCH(bool, sectioned);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(qint64, stored);
        SequencesEditor e(*RuleConfig::builtInTemplate(5), sectioned);
        auto *numberField = e.view->findChild<BRZStepperTextField *>(field);
        QVERIFY(numberField);
        const RuleConfig before = e.bound.rule();
        commitTypedNumber(numberField->field(), typed);
        RuleConfig expected = before;
        // Any field name other than the first two falls to padding; the rows use only these three
        // names.
        if (field == QLatin1String("startSequenceNumber"))
            expected.sequencesStartSequenceNumber = stored;
        else if (field == QLatin1String("incrementalNumber"))
            expected.sequencesIncrementalNumber = stored;
        else
            expected.sequencesPaddingNumber = stored;
        // Exactly the one field changes.
        QCOMPARE(e.bound.rule(), expected);
        QCOMPARE(numberField->field()->lineEdit()->text(), QString::number(stored));
    }

    // An increment of 5000, a padding of 0, a start of -3, an index of 0 and a prefix holding a
    // colon all appear verbatim in both layouts. The rule compares equal, with no writes, so range
    // pulling and character dropping happen only when the user enters a value.
    void storedValuesOutsideTheRangesShowUnchanged()
    {
        RuleConfig rule = *RuleConfig::builtInTemplate(5);
        rule.sequencesIncrementalNumber = 5000;
        rule.sequencesPaddingNumber = 0;
        rule.sequencesStartSequenceNumber = -3;
        rule.sequencesInsertIndex = 0;
        rule.sequencesPrefixTextOfSequenceNumber = QStringLiteral("a:b");
        rule.sequencesIsUseAddText = true;
        for (bool sectioned : { false, true }) {
            SequencesEditor e(rule, sectioned);
            QCOMPARE(e.controls->increment->field()->lineEdit()->text(), QStringLiteral("5000"));
            QCOMPARE(e.controls->padding->field()->lineEdit()->text(), QStringLiteral("0"));
            QCOMPARE(e.controls->startNumber->field()->lineEdit()->text(), QStringLiteral("-3"));
            QCOMPARE(e.controls->position->indexStepper()->field()->lineEdit()->text(),
                QStringLiteral("0"));
            QCOMPARE(e.controls->pieceTexts->prefixText->text(), QStringLiteral("a:b"));
            QCOMPARE(e.bound.writes, 0);
            QCOMPARE(e.bound.rule(), rule);
        }
    }

    // Runs each layout over a fresh rule, where the added texts and separators start hidden.
    void textFieldsAndTheirTitles()
    {
        for (bool sectioned : { false, true }) {
            SequencesEditor e(RuleConfig(RuleKind::sequences), sectioned);
            PieceTextSections *p = e.controls->pieceTexts;
            QVERIFY(p->prefixText->isHidden() && p->suffixText->isHidden());
            QVERIFY(p->prefixSeparator->isHidden() && p->suffixSeparator->isHidden());

            // Turning added text on stores the flag and shows both texts. A typed colon is
            // dropped, and so are a pasted tab and colon: "No:" stores "No", and "\tend:" stores
            // "end".
            p->useAddText->click();
            QVERIFY(e.bound.rule().sequencesIsUseAddText);
            QVERIFY(!p->prefixText->isHidden() && !p->suffixText->isHidden());
            QCOMPARE(p->rowTitle(p->prefixText), QStringLiteral("連番の前"));
            QCOMPARE(p->rowTitle(p->suffixText), QStringLiteral("連番の後"));
            QCOMPARE(p->prefixText->placeholderText(), QStringLiteral("ここに文字列を入力"));
            p->prefixText->setFocus();
            QTest::keyClicks(p->prefixText, QStringLiteral("No:"));
            pasteText(p->suffixText, QStringLiteral("\tend:"));
            QCOMPARE(e.bound.rule().sequencesPrefixTextOfSequenceNumber, QStringLiteral("No"));
            QCOMPARE(e.bound.rule().sequencesSuffixTextOfSequenceNumber, QStringLiteral("end"));
            QCOMPARE(p->suffixText->text(), QStringLiteral("end"));

            // Separators on: the added-text titles name the separators, texts stay.
            p->useSeparator->click();
            QVERIFY(e.bound.rule().sequencesIsUseSeparatorText);
            QCOMPARE(p->rowTitle(p->prefixText), QStringLiteral("区切り文字の前"));
            QCOMPARE(p->rowTitle(p->suffixText), QStringLiteral("区切り文字の後"));
            QCOMPARE(p->rowTitle(p->prefixSeparator), QStringLiteral("連番の前"));
            QCOMPARE(p->rowTitle(p->suffixSeparator), QStringLiteral("連番の後"));
            QCOMPARE(
                p->prefixSeparator->placeholderText(), QStringLiteral("ここに区切り文字を入力"));
            QCOMPARE(p->prefixText->text(), QStringLiteral("No"));
            // The same dropping applies to the separators: pasted "_\t" stores "_", and typed ":-"
            // stores "-".
            pasteText(p->prefixSeparator, QStringLiteral("_\t"));
            QTest::keyClicks(p->suffixSeparator, QStringLiteral(":-"));
            QCOMPARE(
                e.bound.rule().sequencesPrefixSeparatorTextOfSequenceNumber, QStringLiteral("_"));
            QCOMPARE(
                e.bound.rule().sequencesSuffixSeparatorTextOfSequenceNumber, QStringLiteral("-"));

            // Turning the texts off hides them and keeps them for later.
            p->useAddText->click();
            QVERIFY(p->prefixText->isHidden() && p->suffixText->isHidden());
            QCOMPARE(e.bound.rule().sequencesPrefixTextOfSequenceNumber, QStringLiteral("No"));
            // Turning added text back on shows the earlier "No" again without retyping.
            p->useAddText->click();
            QCOMPARE(p->prefixText->text(), QStringLiteral("No"));

            e.controls->startedPerFolder->click();
            QVERIFY(e.bound.rule().sequencesIsStartedPerFolder);

            // With the original extension no longer kept, "txt" is typed as the new extension and
            // the add toggle is turned on. The store ends with keep off, add on and the new
            // extension saved with a leading dot as ".txt".
            e.controls->keepExtension->keepToggle()->click();
            QTest::keyClicks(e.controls->keepExtension->newExtField(), QStringLiteral("txt"));
            e.controls->keepExtension->addToggle()->click();
            const RuleConfig r = e.bound.rule();
            QVERIFY(!r.sequencesIsKeepOrgExt);
            QVERIFY(r.sequencesIsAddOrgExt);
            QCOMPARE(r.sequencesNewExt, QStringLiteral(".txt"));
        }
    }

    void positionWritesItsTwoFields()
    {
        SequencesEditor sectioned(*RuleConfig::builtInTemplate(5), true);
        // In the sectioned view the position is set by a radio button for the edge and by the
        // stepper for the index.
        sectioned.controls->position->radioButton(HorizontalEdge::trailing)->click();
        commitTypedNumber(
            sectioned.controls->position->indexStepper()->field(), QStringLiteral("0"));
        QCOMPARE(sectioned.bound.rule().sequencesInsertPosition, HorizontalEdge::trailing);
        // A typed position is stored as typed.
        QCOMPARE(sectioned.bound.rule().sequencesInsertIndex, 0);

        // In the compact view the edge comes from a pop-up whose row 1 stores trailing. activated
        // is emitted by hand because setCurrentIndex does not emit it.
        SequencesEditor compact(RuleConfig(RuleKind::sequences), false);
        QComboBox *edge = compact.controls->position->positionPopUp();
        edge->setCurrentIndex(1);
        emit edge->activated(1);
        commitTypedNumber(
            compact.controls->position->indexStepper()->field(), QStringLiteral("1500"));
        QCOMPARE(compact.bound.rule().sequencesInsertPosition, HorizontalEdge::trailing);
        // 1500 is kept as typed, so the insert index is not pulled into a range like the three
        // number fields.
        QCOMPARE(compact.bound.rule().sequencesInsertIndex, 1500);
    }
};

BRISALO_WIDGET_TEST_MAIN(TestSequencesEditors)
#include "tst_sequenceseditors.moc"
