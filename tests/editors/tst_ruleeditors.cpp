/*
 * Exercises the compact and sectioned editors for the parent-folder-name and delete-string rules.
 * Each test puts a rule in a Bound, builds an editor on its binding, drives the widgets with QTest
 * clicks, keys and emitted signals, and reads the rule back from the binding. Tests that set
 * Bound::editor get the write-then-refresh round trip that a real owner gives; the others see only
 * the writes. The checks cover which sections a template number shows, how typed numbers are
 * clamped or kept, that hidden fields keep their values, and that merely showing an editor writes
 * nothing.
 */
#include "editors/forms/brzformsection.h"
#include "editors/forms/brzintegerfield.h"
#include "editors/forms/brzpickerposition.h"
#include "editors/forms/brzsections.h"
#include "editors/forms/brzstepper.h"
#include "editors/forms/brzsteppertextfield.h"
#include "editors/forms/brzstringtextfield.h"
#include "editors/kinds/deletestringruleeditview.h"
#include "editors/kinds/parentfoldernameruleeditview.h"
#include "editors/rulebinding.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// A rule held in a value; every write refreshes the editor, as the rule's
// owner does.
struct Bound {
    // The callback captures this, so a Bound must stay where it was built; here it is only ever a
    // local. Each write bumps writes and, once editor is set, pushes the written rule back into
    // that editor.
    explicit Bound(const RuleConfig &rule)
        : binding(std::make_shared<ValueRuleBinding>(rule, [this](const RuleConfig &r) {
            ++writes;
            if (editor)
                editor->refresh(r);
        }))
    {
    }
    // Returns a copy of the binding's value at call time, so each check reads the rule as it
    // stands after the preceding edit.
    RuleConfig rule() const { return *binding->get(); }
    std::shared_ptr<ValueRuleBinding> binding;
    // Not owned. Each test declares its editor after its Bound, so the editor is destroyed first
    // and no write reaches a dead pointer.
    RuleEditView *editor = nullptr;
    // Stays 0 when only constructing and showing happen, which is how the tests prove that
    // displaying a rule never writes it back.
    int writes = 0;
};

// Gives the field's line edit focus and selects all its text, so the typed text replaces the
// current value instead of being inserted into it.
void commitTyped(BRZIntegerField *field, const QString &text)
{
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), text);
    // Return is what commits the typed text; the tests read the rule straight after this call.
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
}

// The top-level sections of a sectioned editor that are shown, by objectName.
QStringList shownSections(QWidget *editor)
{
    // Precondition: the editor must contain a BRZForm, because the pointer found below is used
    // without a check.
    QStringList names;
    const BRZForm *form = editor->findChild<BRZForm *>();
    for (QWidget *section : form->sections()) {
        // isHidden reads the section's own hidden flag regardless of its ancestors, so the list
        // reflects what the editor chose to hide.
        if (!section->isHidden())
            names << section->objectName();
    }
    return names;
}

} // namespace

class TestRuleEditors : public QObject {
    Q_OBJECT
private slots:
    void parentFolderSectionsByTemplate_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QStringList>("sections");
        // Template 27 shows only the separator section, 28 adds the extension section, and 29 also
        // puts the position picker first; the order of the list is checked too.
        QTest::newRow("27") << qint64(27) << QStringList { "separatorSection" };
        QTest::newRow("28") << qint64(28)
                            << QStringList { "separatorSection", "sectionKeepExtension" };
        QTest::newRow("29") << qint64(
            29) << QStringList { "pickerPosition", "separatorSection", "sectionKeepExtension" };
    }
    void parentFolderSectionsByTemplate()
    {
        QFETCH(qint64, number);
        QFETCH(QStringList, sections);
        Bound bound(*RuleConfig::builtInTemplate(number));
        ParentFolderNameRuleLegacyEditView editor(bound.binding);
        bound.editor = &editor;
        editor.show();
        QCOMPARE(shownSections(&editor), sections);
        // Constructing and showing the legacy editor must not write the template back.
        QCOMPARE(bound.writes, 0);
    }

    void parentFolderWithoutTemplateNumber()
    {
        // A random id: no position section, the extension section shown.
        Bound bound(RuleConfig(RuleKind::parentFolderName));
        // bound.editor is left unset, since this test only looks at the sections.
        ParentFolderNameRuleLegacyEditView editor(bound.binding);
        editor.show();
        QCOMPARE(
            shownSections(&editor), (QStringList { "separatorSection", "sectionKeepExtension" }));
    }

    void parentFolderCompactEditsItsFields()
    {
        Bound bound(*RuleConfig::builtInTemplate(27));
        ParentFolderNameRuleEditView editor(bound.binding);
        bound.editor = &editor;
        editor.show();
        // The compact editor exposes its widgets through controls(), which the checks below drive
        // directly.
        ParentFolderNameControls *c = editor.controls();
        // Position row, toggle and extension section, whatever the template.
        QVERIFY(!c->position->isHidden());
        QVERIFY(!c->keepExtension->isHidden());
        // The prefix and suffix fields stay hidden until useSeparator is turned on.
        QVERIFY(c->prefix->isHidden() && c->suffix->isHidden());

        c->useSeparator->click();
        QVERIFY(bound.rule().parentFolderNameIsUseSeparatorText);
        QVERIFY(!c->prefix->isHidden() && !c->suffix->isHidden());
        c->prefix->setFocus();
        // Typing "[:" keeps only "[", in the stored rule and in the field alike, because the colon
        // is dropped.
        QTest::keyClicks(c->prefix, QStringLiteral("[:"));
        QCOMPARE(bound.rule().parentFolderNamePrefixSeparatorTextOfParentFolderName,
            QStringLiteral("["));
        QCOMPARE(c->prefix->text(), QStringLiteral("["));
        // QTest::keyClicks sends its events straight to the suffix field, so no focus change is
        // needed first.
        QTest::keyClicks(c->suffix, QStringLiteral("]"));
        // Turning the toggle off hides the fields and keeps their texts.
        c->useSeparator->click();
        QVERIFY(c->prefix->isHidden());
        QCOMPARE(bound.rule().parentFolderNamePrefixSeparatorTextOfParentFolderName,
            QStringLiteral("["));
        c->useSeparator->click();
        // After switching the toggle back on, both fields show the texts they held before it was
        // switched off.
        QCOMPARE(c->prefix->text(), QStringLiteral("["));
        QCOMPARE(c->suffix->text(), QStringLiteral("]"));

        // Position 0 is stored as typed; the edge alone changes the edge.
        commitTyped(c->position->indexStepper()->field(), QStringLiteral("0"));
        QCOMPARE(bound.rule().parentFolderNameStringIndex, 0);
        // QComboBox::setCurrentIndex does not emit activated, which is the user signal the editor
        // answers, so the test emits it by hand.
        c->position->positionPopUp()->setCurrentIndex(1);
        emit c->position->positionPopUp()->activated(1);
        QCOMPARE(bound.rule().parentFolderNameInsertPosition, HorizontalEdge::trailing);
        // Changing the edge to trailing leaves the typed index of 0 as it was.
        QCOMPARE(bound.rule().parentFolderNameStringIndex, 0);

        // Extension: a typed bak is stored as .bak; keeping hides it and keeps it.
        c->keepExtension->keepToggle()->click();
        // A single click turns keeping the original extension off, which brings the new-extension
        // field into view.
        QVERIFY(!bound.rule().parentFolderNameIsKeepOrgExt);
        QTest::keyClicks(c->keepExtension->newExtField(), QStringLiteral("bak"));
        QCOMPARE(bound.rule().parentFolderNameNewExt, QStringLiteral(".bak"));
        // Adding is switched and keep is switched back on, and the hidden field must still hold
        // ".bak" in the stored rule.
        c->keepExtension->addToggle()->click();
        c->keepExtension->keepToggle()->click();
        QVERIFY(c->keepExtension->newExtField()->isHidden());
        const RuleConfig kept = bound.rule();
        QCOMPARE(kept.parentFolderNameNewExt, QStringLiteral(".bak"));
        QVERIFY(kept.parentFolderNameIsAddOrgExt);
        QVERIFY(kept.parentFolderNameIsKeepOrgExt);
    }

    void deleteCompactFreshRule()
    {
        Bound bound(RuleConfig(RuleKind::deleteString));
        DeleteStringRuleEditView editor(bound.binding);
        bound.editor = &editor;
        editor.show();
        // The defaults of a new delete-string rule are the first edge, index 1, the first range
        // choice, a count of 1 and the extension left out.
        QCOMPARE(editor.position()->positionPopUp()->currentText(), QStringLiteral("先頭から"));
        QCOMPARE(
            editor.position()->indexStepper()->field()->lineEdit()->text(), QStringLiteral("1"));
        QCOMPARE(editor.rangePicker()->currentText(), QStringLiteral("文字数を指定"));
        QCOMPARE(editor.count()->field()->lineEdit()->text(), QStringLiteral("1"));
        QVERIFY(!editor.includesExtension()->toggle()->isChecked());

        // Typing 0 or 1500 into the count stores 1 or 999.
        commitTyped(editor.count()->field(), QStringLiteral("0"));
        QCOMPARE(bound.rule().deleteStringCharacterNumber, 1);
        commitTyped(editor.count()->field(), QStringLiteral("1500"));
        QCOMPARE(bound.rule().deleteStringCharacterNumber, 999);
        // 5 is left in the count so that, after the range switch, the field can be shown to have
        // kept it.
        commitTyped(editor.count()->field(), QStringLiteral("5"));

        // "All after" hides the count and keeps it.
        editor.rangePicker()->setCurrentIndex(1);
        emit editor.rangePicker()->activated(1);
        QVERIFY(bound.rule().deleteStringIsRemoveAllAfterStartIndex);
        QVERIFY(editor.count()->isHidden());
        editor.rangePicker()->setCurrentIndex(0);
        emit editor.rangePicker()->activated(0);
        QVERIFY(!editor.count()->isHidden());
        QCOMPARE(editor.count()->field()->lineEdit()->text(), QStringLiteral("5"));

        // Unlike the count, whose least stored value is 1, the start position accepts 0 and stores
        // it as typed.
        commitTyped(editor.position()->indexStepper()->field(), QStringLiteral("0"));
        QCOMPARE(bound.rule().deleteStringStartIndex, 0);
        editor.includesExtension()->toggle()->click();
        QVERIFY(bound.rule().deleteStringIsIncludesExt);
    }

    void deleteCompactShowsStoredOutOfRangeCount()
    {
        RuleConfig rule(RuleKind::deleteString);
        rule.deleteStringCharacterNumber = 0;
        Bound bound(rule);
        DeleteStringRuleEditView editor(bound.binding);
        editor.show();
        // A stored count of 0 lies outside the 1 to 999 range but is shown as is; clamping happens
        // only when a value is committed, and writes staying 0 proves that showing did not correct
        // it.
        QCOMPARE(editor.count()->field()->lineEdit()->text(), QStringLiteral("0"));
        QCOMPARE(bound.writes, 0);
    }

    void deleteSectionedByTemplate_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<bool>("removeAll");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QString>("edgeTitle");
        QTest::newRow("21") << qint64(21) << false
                            << QStringList { "countSection", "sectionIncludesExtension" }
                            << "先頭から";
        QTest::newRow("22") << qint64(22) << false
                            << QStringList { "countSection", "sectionIncludesExtension" }
                            << "末尾から";
        // For template 22, turning on remove-all-after leaves the count section shown, since this
        // template's layout ignores that flag.
        QTest::newRow("22 all after still counts")
            << qint64(22) << true << QStringList { "countSection", "sectionIncludesExtension" }
            << "末尾から";
        // Template 23 swaps the count section for the position picker and the range section and
        // has no edge title, hence the empty string.
        QTest::newRow("23") << qint64(23) << false
                            << QStringList { "pickerPosition", "rangeSection",
                                   "sectionIncludesExtension" }
                            << "";
        QTest::newRow("23 all after")
            << qint64(23) << true
            << QStringList { "pickerPosition", "rangeSection", "sectionIncludesExtension" } << "";
    }
    void deleteSectionedByTemplate()
    {
        QFETCH(qint64, number);
        QFETCH(bool, removeAll);
        QFETCH(QStringList, sections);
        QFETCH(QString, edgeTitle);
        RuleConfig rule = *RuleConfig::builtInTemplate(number);
        rule.deleteStringIsRemoveAllAfterStartIndex = removeAll;
        Bound bound(rule);
        DeleteStringRuleLegacyEditView editor(bound.binding);
        bound.editor = &editor;
        editor.show();
        QCOMPARE(shownSections(&editor), sections);
        // Template 23 is checked through its range radio buttons and position header, while 21 and
        // 22 are checked through the label next to the count.
        if (number == 23) {
            QCOMPARE(editor.count()->isHidden(), removeAll);
            QVERIFY(editor.rangeButton(removeAll)->isChecked());
            QCOMPARE(editor.position()->section()->header(), QStringLiteral("削除の場所"));
        } else {
            auto *label = qobject_cast<QLabel *>(
                editor.countSection()->formLayout()->labelForField(editor.edgeCount()));
            QCOMPARE(label->text(), edgeTitle);
            QCOMPARE(editor.edgeCount()->title(), edgeTitle);
            // The sectioned count keeps a typed value as typed.
            commitTyped(editor.edgeCount()->field(), QStringLiteral("1500"));
            // Where the compact editor clamps 1500 to 999, the sectioned count stores 1500 as
            // typed.
            QCOMPARE(bound.rule().deleteStringCharacterNumber, 1500);
        }
    }

    void deleteSectionedAtPlaceEdits()
    {
        Bound bound(*RuleConfig::builtInTemplate(23));
        DeleteStringRuleLegacyEditView editor(bound.binding);
        bound.editor = &editor;
        editor.show();
        editor.rangeButton(true)->click();
        QVERIFY(bound.rule().deleteStringIsRemoveAllAfterStartIndex);
        QVERIFY(editor.count()->isHidden());
        // Going back to a counted range brings the count field into view again.
        editor.rangeButton(false)->click();
        QVERIFY(!editor.count()->isHidden());
        // In the sectioned editor the edge is picked with radio buttons instead of the compact
        // pop-up.
        editor.position()->radioButton(HorizontalEdge::trailing)->click();
        QCOMPARE(bound.rule().deleteStringDeletePosition, HorizontalEdge::trailing);
        commitTyped(editor.position()->indexStepper()->field(), QStringLiteral("0"));
        QCOMPARE(bound.rule().deleteStringStartIndex, 0);
    }
};

// Because the Q_OBJECT class is declared in this .cpp file, the moc output included on the next
// line is needed.
BRISALO_WIDGET_TEST_MAIN(TestRuleEditors)
#include "tst_ruleeditors.moc"
