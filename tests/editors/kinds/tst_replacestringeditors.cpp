/*
 * Tests the replace-string rule's two editor layouts: the compact view, which has a mode picker,
 * and the sectioned legacy view, which has none. Each test builds a Bound from a RuleConfig and
 * creates an editor over its binding. It then drives the shared ReplaceStringControls by clicks,
 * typed or pasted text and mode choices, and checks both the widgets and what the bound store
 * holds, including how many writes happened. Tests taking a sectioned flag run once per layout, so
 * the same expectations are held for both views.
 */
#include "../editfixture.h"
#include "editors/forms/brzsections.h"
#include "editors/forms/brzstringtextfield.h"
#include "editors/kinds/replacestringruleeditview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

using namespace editfixture;

namespace {

using Kind = RuleConfig::ReplaceStringRenameKind;
using ConvertType = RuleConfig::FixedGarbledConvertType;

// Builds the legacy view when sectioned is true and the compact one otherwise, both over the same
// binding. The returned unique_ptr keeps ownership; bound.editor is only a non-owning copy and is
// valid while that pointer lives.
std::unique_ptr<RuleEditView> makeEditor(bool sectioned, Bound &bound)
{
    std::unique_ptr<RuleEditView> editor;
    if (sectioned)
        editor = std::make_unique<ReplaceStringRuleLegacyEditView>(bound.binding);
    else
        editor = std::make_unique<ReplaceStringRuleEditView>(bound.binding);
    bound.editor = editor.get();
    editor->show();
    return editor;
}

// Returns the shared controls whatever the layout is. It tries the compact cast first and then the
// legacy cast, so callers pass only editors made by makeEditor.
ReplaceStringControls *controlsOf(RuleEditView *editor)
{
    if (auto *compact = qobject_cast<ReplaceStringRuleEditView *>(editor))
        return compact->controls();
    return qobject_cast<ReplaceStringRuleLegacyEditView *>(editor)->controls();
}

// Mimics a user picking a mode: it finds the row whose item data equals the kind's integer value
// and selects it. It then raises activated by hand, because setCurrentIndex alone does not emit
// activated, which Qt reserves for user choices.
void chooseMode(ReplaceStringRuleEditView &editor, Kind kind)
{
    QComboBox *picker = editor.modePicker();
    const int row = picker->findData(int(kind));
    picker->setCurrentIndex(row);
    emit picker->activated(row);
}

} // namespace

class TestReplaceStringEditors : public QObject {
    Q_OBJECT
private slots:
    // A blank rule opens in the first of the picker's two modes with empty fields and every switch
    // off. Only the headerless text section is visible, and building the view stores nothing back,
    // so writes stays 0.
    void freshCompactRule()
    {
        Bound bound(RuleConfig(RuleKind::replaceString));
        ReplaceStringRuleEditView editor(bound.binding);
        editor.show();
        ReplaceStringControls *c = editor.controls();
        QCOMPARE(editor.modePicker()->currentText(), QStringLiteral("通常"));
        QCOMPARE(editor.modePicker()->count(), 2);
        QCOMPARE(editor.modePicker()->itemText(1), QStringLiteral("文字化けを修正"));
        QVERIFY(c->searchText->text().isEmpty() && c->convertText->text().isEmpty());
        QCOMPARE(c->searchText->placeholderText(), QStringLiteral("ここに文字列を入力"));
        QVERIFY(!c->ignoresWidth->isChecked());
        QVERIFY(!c->ignoresCase->toggle()->isChecked());
        QVERIFY(!c->includesExt->toggle()->isChecked());
        QVERIFY(c->textSection->header().isEmpty());
        QVERIFY(!c->textSection->isHidden());
        QVERIFY(c->fixedGarbledSection->isHidden());
        QCOMPARE(bound.writes, 0);
    }

    // The two fields drop tabs and colons, typed or pasted.
    void textFieldsDropForbidden_data()
    {
        QTest::addColumn<bool>("sectioned");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        for (const bool sectioned : { false, true }) {
            const char *layout = sectioned ? "sectioned" : "compact";
            QTest::addRow("%s/search typed colon", layout)
                << sectioned << "searchText" << false << "a:b"
                << "replaceStringSearchText"
                << "ab";
            QTest::addRow("%s/search pasted tab", layout)
                << sectioned << "searchText" << true << "x\ty"
                << "replaceStringSearchText"
                << "xy";
            QTest::addRow("%s/replacement pasted both", layout)
                << sectioned << "convertText" << true << "\t1:2"
                << "replaceStringConvertText"
                << "12";
            QTest::addRow("%s/replacement plain", layout)
                << sectioned << "convertText" << false << "new-1"
                << "replaceStringConvertText"
                << "new-1";
        }
    }
    // Each row enters input into the named field of one layout over template 6, typed or pasted.
    // Both the stored value under key and the field's own text must be the input without tabs and
    // colons; for example, "\t1:2" pasted becomes "12".
    void textFieldsDropForbidden()
    {
        QFETCH(bool, sectioned);
        QFETCH(QString, field);
        QFETCH(bool, pasted);
        QFETCH(QString, input);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        Bound bound(*RuleConfig::builtInTemplate(6));
        auto editor = makeEditor(sectioned, bound);
        auto *edit = editor->findChild<BRZStringTextField *>(field);
        QVERIFY(edit && !edit->isHidden());
        enter(edit, input, pasted);
        QCOMPARE(bound.stored(key).toString(), expected);
        QCOMPARE(edit->text(), expected);
    }

    void switchesWriteTheirFields_data()
    {
        QTest::addColumn<bool>("sectioned");
        QTest::newRow("compact") << false;
        QTest::newRow("sectioned") << true;
    }
    // Clicks each of the three switches once, then compares the whole rule as JSON with the
    // template plus exactly those three flags set, so no other field may change. A second click on
    // the case switch must clear its flag, which shows the switch writes in both directions.
    void switchesWriteTheirFields()
    {
        QFETCH(bool, sectioned);
        const RuleConfig original = *RuleConfig::builtInTemplate(6);
        Bound bound(original);
        auto editor = makeEditor(sectioned, bound);
        ReplaceStringControls *c = controlsOf(editor.get());
        c->ignoresWidth->click();
        c->ignoresCase->toggle()->click();
        c->includesExt->toggle()->click();
        RuleConfig expected = original;
        expected.replaceStringIgnoresWidth = true;
        expected.replaceStringIgnoresCase = true;
        expected.replaceStringIsIncludesExt = true;
        QCOMPARE(bound.rule().toJson(), expected.toJson());
        c->ignoresCase->toggle()->click();
        QVERIFY(!bound.rule().replaceStringIgnoresCase);
    }

    // Fills the normal-mode controls, switches to fixed-garbled mode and picks a convert type,
    // then switches back and forth. Neither mode may clear the other's values, either in the
    // widgets or in the store.
    void switchingModesKeepsValues()
    {
        Bound bound(RuleConfig(RuleKind::replaceString));
        ReplaceStringRuleEditView editor(bound.binding);
        bound.editor = &editor;
        editor.show();
        ReplaceStringControls *c = editor.controls();
        enter(c->searchText, QStringLiteral("old"), false);
        enter(c->convertText, QStringLiteral("new"), false);
        c->ignoresWidth->click();
        c->ignoresCase->toggle()->click();
        c->includesExt->toggle()->click();

        // In fixed-garbled mode every normal section is hidden and only the garbled section shows.
        // A fresh rule starts on the normal convert type.
        chooseMode(editor, Kind::fixedGarbled);
        QCOMPARE(bound.rule().replaceStringRenameKind, Kind::fixedGarbled);
        for (QWidget *section : c->normalSections())
            QVERIFY(section->isHidden());
        QVERIFY(!c->fixedGarbledSection->isHidden());
        QVERIFY(c->convertTypeButton(ConvertType::normal)->isChecked());
        c->convertTypeButton(ConvertType::numDigit_2)->click();
        QCOMPARE(bound.rule().replaceStringFixedGarbledConvertType, ConvertType::numDigit_2);

        chooseMode(editor, Kind::normal);
        QVERIFY(c->fixedGarbledSection->isHidden());
        QCOMPARE(c->searchText->text(), QStringLiteral("old"));
        QCOMPARE(c->convertText->text(), QStringLiteral("new"));
        QVERIFY(c->ignoresWidth->isChecked());
        QVERIFY(c->ignoresCase->toggle()->isChecked());
        QVERIFY(c->includesExt->toggle()->isChecked());
        // The store keeps both the search text typed in normal mode and the convert type picked in
        // garbled mode.
        const RuleConfig rule = bound.rule();
        QCOMPARE(rule.replaceStringSearchText, QStringLiteral("old"));
        QCOMPARE(rule.replaceStringFixedGarbledConvertType, ConvertType::numDigit_2);

        // Returning to garbled mode restores the radio chosen earlier, not the default.
        chooseMode(editor, Kind::fixedGarbled);
        QVERIFY(c->convertTypeButton(ConvertType::numDigit_2)->isChecked());
    }

    void sectionedByTemplate_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QStringList>("sections");
        QTest::newRow("6") << qint64(6)
                           << QStringList { "replaceTextSection", "ignoresWidthSection",
                                  "sectionIgnoresCase", "sectionIncludesExtension" };
        QTest::newRow("16") << qint64(16) << QStringList { "fixedGarbledSection" };
    }
    // The legacy view has no combo box, so the rule's contents decide the sections; templates 6
    // and 16 show disjoint sets. Building the view writes nothing, so the single numDigit_1 click
    // on template 16 gives writes of 1, and 0 for template 6. That click leaves the kind at
    // fixedGarbled.
    void sectionedByTemplate()
    {
        QFETCH(qint64, number);
        QFETCH(QStringList, sections);
        Bound bound(*RuleConfig::builtInTemplate(number));
        ReplaceStringRuleLegacyEditView editor(bound.binding);
        bound.editor = &editor;
        editor.show();
        QCOMPARE(shownSections(&editor), sections);
        QVERIFY(!editor.findChild<QComboBox *>());
        ReplaceStringControls *c = editor.controls();
        QCOMPARE(c->textSection->header(), QStringLiteral("置換の内容"));
        if (number == 16) {
            QCOMPARE(c->convertTypeButton(ConvertType::normal)->text(),
                QStringLiteral("通常（㈰、㈪、㈫… → ①、②、③…）"));
            QVERIFY(c->convertTypeButton(ConvertType::normal)->isChecked());
            c->convertTypeButton(ConvertType::numDigit_1)->click();
            QCOMPARE(bound.rule().replaceStringFixedGarbledConvertType, ConvertType::numDigit_1);
            QCOMPARE(bound.rule().replaceStringRenameKind, Kind::fixedGarbled);
        }
        QCOMPARE(bound.writes, number == 16 ? 1 : 0);
    }

    // Template 6 with its kind changed to fixedGarbled shows only the garbled section, so the
    // sections follow replaceStringRenameKind and not the template number.
    void sectionedFollowsTheModeNotTheTemplate()
    {
        RuleConfig rule = *RuleConfig::builtInTemplate(6);
        rule.replaceStringRenameKind = Kind::fixedGarbled;
        Bound bound(rule);
        ReplaceStringRuleLegacyEditView editor(bound.binding);
        editor.show();
        QCOMPARE(shownSections(&editor), QStringList { "fixedGarbledSection" });
    }

    void storedValuesShowUnchanged_data()
    {
        QTest::addColumn<bool>("sectioned");
        QTest::newRow("compact") << false;
        QTest::newRow("sectioned") << true;
    }
    void storedValuesShowUnchanged()
    {
        // A hand-edited store may hold what the fields would drop: shown as
        // stored, and not rewritten until the user edits the field.
        QFETCH(bool, sectioned);
        RuleConfig rule = *RuleConfig::builtInTemplate(6);
        rule.replaceStringSearchText = QStringLiteral("a:b");
        rule.replaceStringConvertText = QStringLiteral("\t");
        Bound bound(rule);
        auto editor = makeEditor(sectioned, bound);
        ReplaceStringControls *c = controlsOf(editor.get());
        // Both fields show the stored tab and colon, even though typing or pasting them would drop
        // them.
        QCOMPARE(c->searchText->text(), QStringLiteral("a:b"));
        QCOMPARE(c->convertText->text(), QStringLiteral("\t"));
        QCOMPARE(bound.writes, 0);
    }
};

// QTEST_MAIN creates the application object and runs each private slot; each _data slot supplies
// the rows for the slot of the same name.
QTEST_MAIN(TestReplaceStringEditors)
#include "tst_replacestringeditors.moc"
