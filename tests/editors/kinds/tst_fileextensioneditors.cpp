/*
 * Tests the two file-extension rule editors against a bound rule: a compact editor with a mode
 * picker and a sectioned editor without one. Each test wraps a RuleConfig in a Bound fixture and
 * builds an editor on its binding. It then drives the widgets and reads back both bound.rule() and
 * the write counter bound.writes. makeEditor and controlsOf let the data-driven tests run the same
 * steps on either layout, because both views expose a FileExtensionControls. The helpers
 * chooseMode and shownModeSections apply only to the compact view, which is the one with a picker.
 */
#include "../editfixture.h"
#include "../narrowpane.h"
#include "editors/forms/brzsections.h"
#include "editors/forms/brzstringtextfield.h"
#include "editors/kinds/fileextensionruleeditview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

using namespace editfixture;

namespace {

using Kind = RuleConfig::FileExtensionRenameKind;

std::unique_ptr<RuleEditView> makeEditor(bool sectioned, Bound &bound)
{
    std::unique_ptr<RuleEditView> editor;
    if (sectioned)
        editor = std::make_unique<FileExtensionRuleLegacyEditView>(bound.binding);
    else
        editor = std::make_unique<FileExtensionRuleEditView>(bound.binding);
    bound.editor = editor.get();
    editor->show();
    return editor;
}

// The editor must be one of the two file-extension views. Anything that is not the compact view is
// cast to the legacy view and used without a check.
FileExtensionControls *controlsOf(RuleEditView *editor)
{
    if (auto *compact = qobject_cast<FileExtensionRuleEditView *>(editor))
        return compact->controls();
    return qobject_cast<FileExtensionRuleLegacyEditView *>(editor)->controls();
}

// Finds the row whose item data is the kind's integer value; a kind missing from the picker gives
// row -1. setCurrentIndex never emits activated, which is the signal Qt sends for user choices, so
// activated is emitted by hand to act like a user pick.
void chooseMode(FileExtensionRuleEditView &editor, Kind kind)
{
    QComboBox *picker = editor.modePicker();
    const int row = picker->findData(int(kind));
    picker->setCurrentIndex(row);
    emit picker->activated(row);
}

// The mode sections of the compact editor that are shown, by objectName.
QStringList shownModeSections(FileExtensionControls *c)
{
    QStringList names;
    for (QWidget *section :
        QList<QWidget *> { c->convertCaseSection, c->addAndChangeSection, c->removeSection }) {
        // Uses isHidden rather than isVisible, so the result depends only on each section's own
        // hide flag and not on whether the editor window is on screen.
        if (!section->isHidden())
            names << section->objectName();
    }
    return names;
}

} // namespace

class TestFileExtensionEditors : public QObject {
    Q_OBJECT
private slots:
    // A default file-extension rule opens in the first of three modes. Only the case section
    // shows, the false direction button is checked, and showing the editor writes nothing.
    void freshCompactRule()
    {
        Bound bound(RuleConfig(RuleKind::fileExtension));
        FileExtensionRuleEditView editor(bound.binding);
        editor.show();
        QComboBox *picker = editor.modePicker();
        QCOMPARE(picker->count(), 3);
        QCOMPARE(picker->currentIndex(), 0);
        QCOMPARE(picker->itemText(0), QStringLiteral("大文字 \u21C4 小文字"));
        QCOMPARE(picker->itemData(0, FileExtensionRuleEditView::symbolNameRole).toString(),
            QStringLiteral("arrow.left.arrow.right"));
        QCOMPARE(picker->itemText(1), QStringLiteral("拡張子の変更と追加"));
        QCOMPARE(picker->itemText(2), QStringLiteral("拡張子を削除"));
        FileExtensionControls *c = editor.controls();
        QCOMPARE(shownModeSections(c), QStringList { "convertCaseSection" });
        QVERIFY(c->directionButton(false)->isChecked());
        QCOMPARE(c->directionButton(false)->text(),
            QStringLiteral("大文字 → 小文字（ABCＡＢＣ → abcａｂｃ）"));
        QCOMPARE(bound.writes, 0);
    }

    // Each mode keeps its own fields in the rule, so values set in one mode survive a trip through
    // the others. The reverse direction, the new extension and the add-original flag are still in
    // the rule and on screen after switching away and back.
    void switchingModesKeepsValues()
    {
        Bound bound(RuleConfig(RuleKind::fileExtension));
        FileExtensionRuleEditView editor(bound.binding);
        bound.editor = &editor;
        editor.show();
        FileExtensionControls *c = editor.controls();
        c->directionButton(true)->click();
        QVERIFY(bound.rule().fileExtensionIsReverse);

        chooseMode(editor, Kind::addAndChange);
        QCOMPARE(bound.rule().fileExtensionRenameKind, Kind::addAndChange);
        QCOMPARE(shownModeSections(c), QStringList { "addAndChangeSection" });
        QVERIFY(c->newExt->text().isEmpty());
        QCOMPARE(c->newExt->placeholderText(), QStringLiteral("ここに拡張子を入力"));
        QVERIFY(!c->addOrgExt->isChecked());
        // Typing "png" without a dot stores ".png", because the field adds the leading dot on
        // write.
        enter(c->newExt, QStringLiteral("png"), false);
        QCOMPARE(bound.rule().fileExtensionNewExt, QStringLiteral(".png"));
        c->addOrgExt->click();
        QVERIFY(bound.rule().fileExtensionIsAddOrgExt);

        chooseMode(editor, Kind::removeExtension);
        // The remove mode's section reports its objectName as sectionNoOptions, not removeSection.
        // It expands horizontally to hold its single note.
        QCOMPARE(shownModeSections(c), QStringList { "sectionNoOptions" });
        QCOMPARE(c->removeSection->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(c->removeSection->findChild<QLabel *>(QStringLiteral("noOptionsNote"))->text(),
            QStringLiteral("設定できる項目はありません"));

        chooseMode(editor, Kind::convertCase);
        QVERIFY(c->directionButton(true)->isChecked());
        chooseMode(editor, Kind::addAndChange);
        // The field now shows the stored ".png", not the "png" that was typed.
        QCOMPARE(c->newExt->text(), QStringLiteral(".png"));
        QVERIFY(c->addOrgExt->isChecked());
        const RuleConfig rule = bound.rule();
        QVERIFY(rule.fileExtensionIsReverse);
        QCOMPARE(rule.fileExtensionNewExt, QStringLiteral(".png"));
        QVERIFY(rule.fileExtensionIsAddOrgExt);
    }

    // Rows cover both layouts: a typed entry without a dot, a typed entry with a dot, and a paste.
    // Each row expects exactly one leading dot in the stored value, so ".tar" is not doubled.
    void newExtensionField_data()
    {
        QTest::addColumn<bool>("sectioned");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        for (const bool sectioned : { false, true }) {
            const char *layout = sectioned ? "sectioned" : "compact";
            QTest::addRow("%s/typed without dot", layout) << sectioned << false << "jpg"
                                                          << ".jpg";
            QTest::addRow("%s/typed with dot", layout) << sectioned << false << ".tar"
                                                       << ".tar";
            QTest::addRow("%s/pasted", layout) << sectioned << true << "md"
                                               << ".md";
        }
    }
    void newExtensionField()
    {
        QFETCH(bool, sectioned);
        QFETCH(bool, pasted);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // Template 15 opens on the add-and-change section (see sectionedByTemplate), so the
        // new-extension field is shown in either layout.
        const RuleConfig original = *RuleConfig::builtInTemplate(15);
        Bound bound(original);
        auto editor = makeEditor(sectioned, bound);
        FileExtensionControls *c = controlsOf(editor.get());
        enter(c->newExt, input, pasted);
        RuleConfig wanted = original;
        wanted.fileExtensionNewExt = expected;
        // Comparing the whole JSON proves that the entry changed fileExtensionNewExt and nothing
        // else.
        QCOMPARE(bound.rule().toJson(), wanted.toJson());
        // Emptied, the field stores the empty text.
        c->newExt->selectAll();
        QTest::keyClick(c->newExt, Qt::Key_Backspace);
        // Clearing the field stores an empty string, with no dot added to it.
        QCOMPARE(bound.rule().fileExtensionNewExt, QString());
    }

    void sectionedByTemplate_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QStringList>("sections");
        QTest::newRow("13") << qint64(13) << QStringList { "convertCaseSection" };
        QTest::newRow("14") << qint64(14) << QStringList { "sectionNoOptions" };
        QTest::newRow("15") << qint64(15) << QStringList { "addAndChangeSection" };
    }
    // The sectioned editor has no combo box. It shows one section chosen by the rule, and only the
    // template-13 row clicks a button, so only that row expects one write.
    void sectionedByTemplate()
    {
        QFETCH(qint64, number);
        QFETCH(QStringList, sections);
        Bound bound(*RuleConfig::builtInTemplate(number));
        FileExtensionRuleLegacyEditView editor(bound.binding);
        bound.editor = &editor;
        editor.show();
        QCOMPARE(shownSections(&editor), sections);
        QVERIFY(!editor.findChild<QComboBox *>());
        if (number == 13) {
            QVERIFY(editor.controls()->directionButton(false)->isChecked());
            editor.controls()->directionButton(true)->click();
            QVERIFY(bound.rule().fileExtensionIsReverse);
            QCOMPARE(bound.rule().fileExtensionRenameKind, Kind::convertCase);
        }
        QCOMPARE(bound.writes, number == 13 ? 1 : 0);
    }

    // The rule starts from template 14 but its kind is changed to addAndChange. The section shown
    // follows the kind, not the template number.
    void sectionedFollowsTheModeNotTheTemplate()
    {
        RuleConfig rule = *RuleConfig::builtInTemplate(14);
        rule.fileExtensionRenameKind = Kind::addAndChange;
        Bound bound(rule);
        FileExtensionRuleLegacyEditView editor(bound.binding);
        editor.show();
        QCOMPARE(shownSections(&editor), QStringList { "addAndChangeSection" });
    }

    void storedExtensionShowsUnchanged()
    {
        // A stored extension without its dot shows as stored and is not
        // rewritten until the user edits it.
        RuleConfig rule = *RuleConfig::builtInTemplate(15);
        rule.fileExtensionNewExt = QStringLiteral("txt");
        Bound bound(rule);
        FileExtensionRuleEditView editor(bound.binding);
        bound.editor = &editor;
        editor.show();
        // The picker opens on the rule's stored mode.
        QCOMPARE(editor.modePicker()->currentData().toInt(), int(Kind::addAndChange));
        QCOMPARE(editor.controls()->newExt->text(), QStringLiteral("txt"));
        QCOMPARE(bound.writes, 0);
    }
    // In English at the rule pane's least width the direction entries wrap
    // inside the pane instead of making it scroll sideways.
    void fitsTheNarrowestPaneInEnglish_data()
    {
        QTest::addColumn<bool>("sectioned");
        QTest::addColumn<int>("mode");
        for (const bool sectioned : { true, false }) {
            const QString layout
                = sectioned ? QStringLiteral("sectioned") : QStringLiteral("compact");
            QTest::newRow(qPrintable(layout + QStringLiteral("/case")))
                << sectioned << int(Kind::convertCase);
            QTest::newRow(qPrintable(layout + QStringLiteral("/add and change")))
                << sectioned << int(Kind::addAndChange);
            QTest::newRow(qPrintable(layout + QStringLiteral("/remove")))
                << sectioned << int(Kind::removeExtension);
        }
    }
    // With an English translation loaded, every visible non-window child must end at or left of
    // narrowpane::paneWidth in editor coordinates. The direction label must drop its full-width
    // bracketed example.
    void fitsTheNarrowestPaneInEnglish()
    {
        QFETCH(bool, sectioned);
        QFETCH(int, mode);
        const narrowpane::English english;
        QVERIFY(english.isLoaded());
        RuleConfig rule(RuleKind::fileExtension);
        rule.fileExtensionRenameKind = Kind(mode);
        Bound bound(rule);
        const std::unique_ptr<RuleEditView> editor = makeEditor(sectioned, bound);
        QVERIFY(narrowpane::fitsThePane(editor.get()));
        // Nothing inside reaches past the pane's right edge.
        for (QWidget *w : editor->findChildren<QWidget *>()) {
            // Top-level windows such as popups are skipped, because their geometry does not lie
            // inside the editor.
            if (w->isVisible() && !w->isWindow())
                QVERIFY2(w->mapTo(editor.get(), QPoint(w->width(), 0)).x() <= narrowpane::paneWidth,
                    qPrintable(w->objectName()));
        }
        FileExtensionControls *c = controlsOf(editor.get());
        // The full-width bracket opens the example in the Japanese label. Its absence shows that
        // the English text is the one in use.
        QVERIFY(!c->directionButton(false)->text().contains(u'（'));
        if (Kind(mode) == Kind::convertCase) {
            QRadioButton *toUpper = c->directionButton(true);
            // The wrapped radio button must be at least as tall as its text needs. A click two
            // pixels in from its bottom-right corner must still toggle the direction.
            QVERIFY(toUpper->height() >= toUpper->heightForWidth(toUpper->width()));
            QTest::mouseClick(
                toUpper, Qt::LeftButton, {}, QPoint(toUpper->width() - 2, toUpper->height() - 2));
            QVERIFY(bound.rule().fileExtensionIsReverse);
        }
        // Only the case-mode click writes, so the other modes expect zero writes.
        QCOMPARE(bound.writes, Kind(mode) == Kind::convertCase ? 1 : 0);
    }
};

QTEST_MAIN(TestFileExtensionEditors)
#include "tst_fileextensioneditors.moc"
