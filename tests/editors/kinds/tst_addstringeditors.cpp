/*
 * Tests the two add-string rule editors: the compact AddStringRuleEditView and the sectioned
 * AddStringRuleLegacyEditView. Each test builds a rule, either a fresh addString rule or a
 * built-in template, and puts it in a Bound fixture. It hands the fixture's binding to an editor,
 * shows the editor and drives its controls through the shared AddStringControls. It then checks
 * the rule the fixture stores and its write count. Data-driven tests run the same checks under
 * both layouts through makeEditor and controlsOf, so both layouts must expose equivalent controls.
 */
#include "../editfixture.h"
#include "editors/kinds/addstringruleeditview.h"
#include "editors/forms/brzpickerposition.h"
#include "editors/forms/brzsections.h"
#include "editors/forms/brzstepper.h"
#include "editors/forms/brzstringtextfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

using namespace editfixture;

namespace {

// Builds the sectioned view when sectioned is true and the compact view otherwise, both on the
// fixture's binding. bound.editor gets a raw pointer into the returned unique_ptr, so the caller
// must keep that pointer alive for as long as the fixture is used.
std::unique_ptr<RuleEditView> makeEditor(bool sectioned, Bound &bound)
{
    std::unique_ptr<RuleEditView> editor;
    if (sectioned)
        editor = std::make_unique<AddStringRuleLegacyEditView>(bound.binding);
    else
        editor = std::make_unique<AddStringRuleEditView>(bound.binding);
    bound.editor = editor.get();
    editor->show();
    return editor;
}

// Tries the compact class first and falls back to the sectioned one. The argument must therefore
// be one of the two classes makeEditor creates, because the second cast is dereferenced unchecked.
AddStringControls *controlsOf(RuleEditView *editor)
{
    if (auto *compact = qobject_cast<AddStringRuleEditView *>(editor))
        return compact->controls();
    return qobject_cast<AddStringRuleLegacyEditView *>(editor)->controls();
}

} // namespace

class TestAddStringEditors : public QObject {
    Q_OBJECT
private slots:
    // A fresh addString rule in the compact layout shows these defaults: the first position entry,
    // index 1, and empty text with its placeholder. The separator is off, so prefix and suffix are
    // hidden, while keep-extension is shown and switched on.
    void freshCompactRule()
    {
        Bound bound(RuleConfig(RuleKind::addString));
        AddStringRuleEditView editor(bound.binding);
        editor.show();
        AddStringControls *c = editor.controls();
        QCOMPARE(c->position->positionPopUp()->currentText(), QStringLiteral("先頭から"));
        QCOMPARE(c->position->indexStepper()->field()->lineEdit()->text(), QStringLiteral("1"));
        QVERIFY(c->addingText->text().isEmpty());
        QCOMPARE(c->addingText->placeholderText(), QStringLiteral("ここに文字列を入力"));
        QVERIFY(!c->useSeparator->isChecked());
        // Prefix and suffix follow the unchecked separator box, so both start hidden.
        QVERIFY(c->prefix->isHidden() && c->suffix->isHidden());
        QVERIFY(!c->keepExtension->isHidden());
        QVERIFY(c->keepExtension->keepToggle()->isChecked());
        // Merely showing the editor must leave the stored rule untouched.
        QCOMPARE(bound.writes, 0);
    }

    // Every text field stores what reaches it, tabs and colons included.
    void textFieldsStoreAsTyped_data()
    {
        // Each row names a BRZStringTextField by object name, whether the input is pasted or
        // typed, the text to enter and the rule key it must land under. The four rows repeat for
        // both layouts, giving eight cases such as "sectioned/prefix pasted tab".
        QTest::addColumn<bool>("sectioned");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("key");
        for (const bool sectioned : { false, true }) {
            const char *layout = sectioned ? "sectioned" : "compact";
            QTest::addRow("%s/text typed colon", layout)
                << sectioned << "addingText" << false << "a:b"
                << "addStringAddingText";
            QTest::addRow("%s/text pasted tab", layout)
                << sectioned << "addingText" << true << "x\ty:z"
                << "addStringAddingText";
            QTest::addRow("%s/prefix pasted tab", layout)
                << sectioned << "prefixSeparator" << true << "\t["
                << "addStringPrefixSeparatorTextOfAddString";
            QTest::addRow("%s/suffix typed colon", layout)
                << sectioned << "suffixSeparator" << false << "]:"
                << "addStringSuffixSeparatorTextOfAddString";
        }
    }
    void textFieldsStoreAsTyped()
    {
        QFETCH(bool, sectioned);
        QFETCH(QString, field);
        QFETCH(bool, pasted);
        QFETCH(QString, input);
        QFETCH(QString, key);
        // The separator flag is switched on so that the prefix and suffix fields are shown; the
        // check after findChild requires the field to be visible.
        RuleConfig rule = *RuleConfig::builtInTemplate(26);
        rule.addStringIsUseSeparatorText = true;
        Bound bound(rule);
        auto editor = makeEditor(sectioned, bound);
        auto *edit = editor->findChild<BRZStringTextField *>(field);
        QVERIFY(edit && !edit->isHidden());
        enter(edit, input, pasted);
        // Both the stored value and the field's text must equal the raw input, so "x\ty:z" keeps
        // its tab and its colon.
        QCOMPARE(bound.stored(key).toString(), input);
        QCOMPARE(edit->text(), input);
    }

    void positionAndExtensionWrites_data()
    {
        QTest::addColumn<bool>("sectioned");
        QTest::newRow("compact") << false;
        QTest::newRow("sectioned") << true;
    }
    void positionAndExtensionWrites()
    {
        QFETCH(bool, sectioned);
        // Kept const so the whole-rule comparison at the end can derive the expected rule from it.
        const RuleConfig original = *RuleConfig::builtInTemplate(26);
        Bound bound(original);
        auto editor = makeEditor(sectioned, bound);
        AddStringControls *c = controlsOf(editor.get());

        // Positions outside the stepper's range are stored as typed.
        commitTyped(c->position->indexStepper()->field(), QStringLiteral("0"));
        QCOMPARE(bound.rule().addStringInsertIndex, 0);
        // 5000 is stored unchanged as well, just as 0 was.
        commitTyped(c->position->indexStepper()->field(), QStringLiteral("5000"));
        QCOMPARE(bound.rule().addStringInsertIndex, 5000);
        // The sectioned layout picks the edge with radio buttons and the compact one with a popup.
        // QComboBox::setCurrentIndex does not emit activated, so the test emits it to stand in for
        // a user's choice.
        if (sectioned) {
            c->position->radioButton(HorizontalEdge::trailing)->click();
        } else {
            c->position->positionPopUp()->setCurrentIndex(1);
            emit c->position->positionPopUp()->activated(1);
        }
        QCOMPARE(bound.rule().addStringInsertPosition, HorizontalEdge::trailing);
        // Changing the edge must not reset the index that was stored before.
        QCOMPARE(bound.rule().addStringInsertIndex, 5000);

        // Keep-extension starts on in this template, so one click stores false.
        c->keepExtension->keepToggle()->click();
        QVERIFY(!bound.rule().addStringIsKeepOrgExt);
        enter(c->keepExtension->newExtField(), QStringLiteral("txt"), false);
        // The typed "txt" is stored with a leading dot as ".txt".
        QCOMPARE(bound.rule().addStringNewExt, QStringLiteral(".txt"));
        c->keepExtension->addToggle()->click();
        QVERIFY(bound.rule().addStringIsAddOrgExt);
        // Only the add-string fields moved.
        RuleConfig expected = original;
        expected.addStringInsertIndex = 5000;
        expected.addStringInsertPosition = HorizontalEdge::trailing;
        expected.addStringIsKeepOrgExt = false;
        expected.addStringNewExt = QStringLiteral(".txt");
        expected.addStringIsAddOrgExt = true;
        // Comparing the JSON of the whole rule proves that no field outside the five set above was
        // written.
        QCOMPARE(bound.rule().toJson(), expected.toJson());
    }

    // Hiding the prefix and suffix fields by switching the separator off must keep their stored
    // texts, and switching it on again must show them as before.
    void separatorToggleHidesAndKeeps()
    {
        Bound bound(RuleConfig(RuleKind::addString));
        AddStringRuleEditView editor(bound.binding);
        // makeEditor is not used here, so the fixture's editor pointer is set by hand.
        bound.editor = &editor;
        editor.show();
        AddStringControls *c = editor.controls();
        c->useSeparator->click();
        QVERIFY(bound.rule().addStringIsUseSeparatorText);
        QVERIFY(!c->prefix->isHidden() && !c->suffix->isHidden());
        enter(c->prefix, QStringLiteral("("), false);
        enter(c->suffix, QStringLiteral(")"), false);
        c->useSeparator->click();
        QVERIFY(c->prefix->isHidden() && c->suffix->isHidden());
        QCOMPARE(bound.rule().addStringPrefixSeparatorTextOfAddString, QStringLiteral("("));
        QCOMPARE(bound.rule().addStringSuffixSeparatorTextOfAddString, QStringLiteral(")"));
        c->useSeparator->click();
        QCOMPARE(c->prefix->text(), QStringLiteral("("));
        QCOMPARE(c->suffix->text(), QStringLiteral(")"));
    }

    void storedValuesShowUnchanged_data()
    {
        QTest::addColumn<bool>("sectioned");
        QTest::newRow("compact") << false;
        QTest::newRow("sectioned") << true;
    }
    // Stored values must reach the controls without being clamped or normalised. The index -3
    // shows as "-3" and the tab and colon text shows verbatim. Zero writes and an unchanged JSON
    // prove that loading these values wrote nothing back.
    void storedValuesShowUnchanged()
    {
        QFETCH(bool, sectioned);
        RuleConfig rule = *RuleConfig::builtInTemplate(26);
        rule.addStringInsertIndex = -3;
        rule.addStringAddingText = QStringLiteral("a\t:b");
        rule.addStringIsUseSeparatorText = true;
        rule.addStringPrefixSeparatorTextOfAddString = QStringLiteral(":");
        Bound bound(rule);
        auto editor = makeEditor(sectioned, bound);
        AddStringControls *c = controlsOf(editor.get());
        QCOMPARE(c->position->indexStepper()->field()->lineEdit()->text(), QStringLiteral("-3"));
        QCOMPARE(c->addingText->text(), QStringLiteral("a\t:b"));
        QCOMPARE(c->prefix->text(), QStringLiteral(":"));
        QCOMPARE(bound.writes, 0);
        QCOMPARE(bound.rule().toJson(), rule.toJson());
    }

    void sectionsByTemplate_data()
    {
        // Each row gives a template number, the object names of the sections expected to be shown
        // in order, and the title of the adding-text section.
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QString>("title");
        QTest::newRow("24") << qint64(24) << QStringList { "addingTextSection", "separatorSection" }
                            << "追加する文字列";
        QTest::newRow("25") << qint64(
            25) << QStringList { "addingTextSection", "separatorSection", "sectionKeepExtension" }
                            << "追加する文字列";
        QTest::newRow("26") << qint64(26)
                            << QStringList { "pickerPosition", "addingTextSection",
                                   "separatorSection", "sectionKeepExtension" }
                            << "挿入する文字列";
    }
    // Only the sectioned view is checked here. The adding-text title must also be the field's
    // accessible name, and only template 26 has a position section whose header is checked.
    void sectionsByTemplate()
    {
        QFETCH(qint64, number);
        QFETCH(QStringList, sections);
        QFETCH(QString, title);
        Bound bound(*RuleConfig::builtInTemplate(number));
        AddStringRuleLegacyEditView editor(bound.binding);
        bound.editor = &editor;
        editor.show();
        QCOMPARE(shownSections(&editor), sections);
        QCOMPARE(editor.addingTextTitle(), title);
        QCOMPARE(editor.controls()->addingText->accessibleName(), title);
        if (number == 26)
            QCOMPARE(
                editor.controls()->position->section()->header(), QStringLiteral("挿入する場所"));
        QCOMPARE(bound.writes, 0);
    }

    // Template 24 shows no sectionKeepExtension, as the data above requires.
    void templateTwentyFourKeepsItsExtensionFields()
    {
        // The hidden section's values stay as the template set them, even
        // while the other controls write.
        const RuleConfig original = *RuleConfig::builtInTemplate(24);
        Bound bound(original);
        AddStringRuleLegacyEditView editor(bound.binding);
        bound.editor = &editor;
        editor.show();
        enter(editor.controls()->addingText, QStringLiteral("new_"), false);
        QCOMPARE(bound.rule().addStringAddingText, QStringLiteral("new_"));
        QCOMPARE(bound.rule().addStringIsKeepOrgExt, original.addStringIsKeepOrgExt);
        QCOMPARE(bound.rule().addStringNewExt, original.addStringNewExt);
        QCOMPARE(bound.rule().addStringIsAddOrgExt, original.addStringIsAddOrgExt);
    }
};

// The moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TestAddStringEditors)
#include "tst_addstringeditors.moc"
