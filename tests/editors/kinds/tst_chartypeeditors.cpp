/*
 * Tests the character-type conversion editors. The compact ConvertCharTypeRuleEditView picks the
 * kind and the direction from combo boxes. The sectioned ConvertCharTypeRuleLegacyEditView shows
 * form sections and direction radio buttons chosen by the rule's kind. CompactEditor and
 * SectionedEditor each pair a BoundEditor fixture holding the rule with a view built on its
 * binding, so a test can drive controls and then read back the stored rule and the write count.
 * Most tests cover the EachSymbolSelector: three symbol groups with tri-state group checkboxes,
 * per-symbol rows with badges that follow the direction, and disclosure arrows whose expansion is
 * stored in the rule and exposed to accessibility.
 */
#include "../boundeditor.h"
#include "../narrowpane.h"
#include "editors/forms/brzsections.h"
#include "editors/forms/eachsymbolselector.h"
#include "editors/kinds/convertchartyperuleeditview.h"
#include "testsupport.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonObject>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace {

using Kind = RuleConfig::CharConvertKind;
using Category = RuleConfig::SymbolCategory;

// Returns a fresh convertCharType rule with only its conversion kind replaced, so each data row
// starts from the same defaults.
RuleConfig ruleOfKind(Kind kind)
{
    RuleConfig rule(RuleKind::convertCharType);
    rule.convertCharTypeConvertKind = kind;
    return rule;
}

// bound is declared before view, so it is constructed first and its binding exists when the view
// is built. Members are destroyed in reverse order, so the view goes before the fixture it points
// into.
struct CompactEditor {
    explicit CompactEditor(const RuleConfig &rule)
        : bound(rule)
        , view(new ConvertCharTypeRuleEditView(bound.binding))
    {
        bound.editor = view.get();
        view->show();
    }
    // Looks up the row whose item data equals int(kind) and emits activated by hand, because
    // setCurrentIndex alone does not emit that signal.
    void pickKind(Kind kind)
    {
        const int row = view->kindPicker()->findData(int(kind));
        view->kindPicker()->setCurrentIndex(row);
        emit view->kindPicker()->activated(row);
    }
    // Index 0 is the forward direction and index 1 the reverse one; activated is emitted for the
    // same reason as in pickKind.
    void pickDirection(bool reverse)
    {
        view->directionPicker()->setCurrentIndex(reverse ? 1 : 0);
        emit view->directionPicker()->activated(reverse ? 1 : 0);
    }
    BoundEditor bound;
    std::unique_ptr<ConvertCharTypeRuleEditView> view;
    ConvertCharTypeControls *c() const { return view->controls(); }
    EachSymbolSelector *selector() const { return view->controls()->selector; }
};

// Built in the same order and for the same reason as CompactEditor, but with the sectioned view.
// This view has no kind or direction pickers; the kind comes from the rule itself.
struct SectionedEditor {
    explicit SectionedEditor(const RuleConfig &rule)
        : bound(rule)
        , view(new ConvertCharTypeRuleLegacyEditView(bound.binding))
    {
        bound.editor = view.get();
        view->show();
    }
    BoundEditor bound;
    std::unique_ptr<ConvertCharTypeRuleLegacyEditView> view;
    EachSymbolSelector *selector() const { return view->controls()->selector; }
};

// Flattens the isOn flags in stored order, so a whole group can be compared with a QList<bool>
// such as QList<bool>(9, true).
QList<bool> switches(const QList<RuleConfig::IsOnModel> &entries)
{
    QList<bool> out;
    for (const RuleConfig::IsOnModel &e : entries)
        out << e.isOn;
    return out;
}

// Collects the symbol IDs of a group's rows in display order, which lets tests check that rows
// follow the stored entry order.
QList<qint64> rowSymbols(EachSymbolSelector *selector, Category category)
{
    QList<qint64> ids;
    for (EachSymbolSubToggle *row : selector->rows(category))
        ids << row->symbolID();
    return ids;
}

} // namespace

class TestCharTypeEditors : public QObject {
    Q_OBJECT
private slots:
    // A fresh rule selects the first of five kinds, and the fourth entry is title case. The
    // direction defaults to its first entry, and only alphabets are checked. The selector stays
    // hidden because the symbols flag is off, while the extension toggle is shown but off.
    void freshRuleInAFlowCard()
    {
        CompactEditor e(RuleConfig(RuleKind::convertCharType));
        QCOMPARE(
            e.view->kindPicker()->currentText(), QStringLiteral("全角英数記号 ⇄ 半角英数記号"));
        QCOMPARE(e.view->kindPicker()->count(), 5);
        QCOMPARE(e.view->kindPicker()->itemText(3), QStringLiteral("タイトルケース"));
        QCOMPARE(e.view->directionPicker()->currentText(),
            QStringLiteral("全角 → 半角（ＡＢ１２！？＊ → AB12!?*）"));
        QVERIFY(e.c()->alphabets->isChecked());
        QVERIFY(!e.c()->digits->isChecked());
        QVERIFY(!e.c()->symbols->isChecked());
        QVERIFY(e.selector()->isHidden());
        QVERIFY(!e.c()->includesExtension->isHidden());
        QVERIFY(!e.c()->includesExtension->toggle()->isChecked());
        QCOMPARE(e.bound.writes, 0);
    }

    void compactContentByKind_data()
    {
        QTest::addColumn<int>("kind");
        // direction, three targets, half katakana, include extension, note
        QTest::addColumn<QList<bool>>("shown");
        // For example, the eisu kind shows the direction picker, the target toggles and the
        // extension toggle, while title case shows only the note.
        QTest::newRow("eisu") << int(Kind::widthOfEisu)
                              << QList<bool> { true, true, false, true, false };
        QTest::newRow("katakana") << int(Kind::widthOfKatakana)
                                  << QList<bool> { true, false, false, false, false };
        QTest::newRow("case") << int(Kind::caseSize)
                              << QList<bool> { true, false, false, true, false };
        QTest::newRow("title") << int(Kind::titleCase)
                               << QList<bool> { false, false, false, false, true };
        QTest::newRow("hiragana") << int(Kind::hiraganaToKatakana)
                                  << QList<bool> { true, false, true, false, false };
    }
    void compactContentByKind()
    {
        QFETCH(int, kind);
        QFETCH(QList<bool>, shown);
        RuleConfig rule = ruleOfKind(Kind(kind));
        // Stored flags of hidden controls make no difference.
        rule.convertCharTypeIsIncludesExt = true;
        rule.convertCharTypeIsIncludesSymbols = true;
        CompactEditor e(rule);
        // isVisibleTo measures visibility relative to the view, so the result depends only on the
        // view's own layout for the kind and not on the top-level window.
        const auto visible = [&](QWidget *w) { return w->isVisibleTo(e.view.get()); };
        const QList<bool> actual { visible(e.view->directionPicker()), visible(e.c()->alphabets),
            visible(e.c()->halfKatakana), visible(e.c()->includesExtension),
            visible(e.c()->noOptions) };
        QCOMPARE(actual, shown);
        // Digits and symbols must share the alphabets column. The selector also follows it here
        // only because the rule above switched symbols on; otherwise it would stay hidden even
        // when the targets are shown.
        QCOMPARE(visible(e.c()->digits), shown.at(1));
        QCOMPARE(visible(e.c()->symbols), shown.at(1));
        QCOMPARE(visible(e.selector()), shown.at(1));
        QCOMPARE(e.bound.writes, 0);
    }

    void sectionedContentByTemplate_data()
    {
        // Each row gives a template number, the object names of the form sections to be shown, and
        // the two direction texts, forward then reverse. Title case has no direction texts.
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QStringList>("directions");
        QTest::newRow("7 eisu") << qint64(
            7) << QStringList { "directionSection", "charKindsSection", "sectionIncludesExtension" }
                                << QStringList { "全角 → 半角（ＡＢ１２！？＊ → AB12!?*）",
                                       "半角 → 全角（AB12!?* → ＡＢ１２！？＊）" };
        QTest::newRow("8 case") << qint64(8)
                                << QStringList { "directionSection", "sectionIncludesExtension" }
                                << QStringList { "大文字 → 小文字（ABCＡＢＣ → abcａｂｃ）",
                                       "小文字 → 大文字（abcａｂｃ → ABCＡＢＣ）" };
        QTest::newRow("9 title") << qint64(9) << QStringList { "sectionNoOptions" }
                                 << QStringList {};
        QTest::newRow("10 katakana")
            << qint64(10) << QStringList { "directionSection" }
            << QStringList { "全角 → 半角（カタカナ → ｶﾀｶﾅ）", "半角 → 全角（ｶﾀｶﾅ → カタカナ）" };
        QTest::newRow("11 hiragana")
            << qint64(11) << QStringList { "directionSection", "halfKatakanaSection" }
            << QStringList { "ひらがな → カタカナ（ひらがな → ヒラガナ）",
                   "カタカナ → ひらがな（カタカナｶﾀｶﾅ → かたかなｶﾀｶﾅ）" };
    }
    void sectionedContentByTemplate()
    {
        QFETCH(qint64, number);
        QFETCH(QStringList, sections);
        QFETCH(QStringList, directions);
        // Both stored directions are tried, so each template is checked with either radio button
        // starting checked.
        for (bool reverse : { false, true }) {
            RuleConfig rule = *RuleConfig::builtInTemplate(number);
            rule.convertCharTypeIsReverse = reverse;
            SectionedEditor e(rule);
            QCOMPARE(shownFormSections(e.view.get()), sections);
            // The sectioned view must have no kind picker; the kind is fixed by the rule.
            QVERIFY(!e.view->findChild<QComboBox *>(QStringLiteral("convertKind")));
            if (!directions.isEmpty()) {
                QCOMPARE(e.view->directionButton(false)->text(), directions.at(0));
                QCOMPARE(e.view->directionButton(true)->text(), directions.at(1));
                // Each direction button is expected to be 20 pixels high in this default layout.
                QCOMPARE(e.view->directionButton(false)->height(), 20);
                QVERIFY(e.view->directionButton(reverse)->isChecked());
            }
            QCOMPARE(e.bound.writes, 0);
        }
    }

    // Template 7 with its kind changed to title case must lay out like title case, not like the
    // template's usual sections.
    void sectionedFollowsTheKindNotTheTemplate()
    {
        RuleConfig rule = *RuleConfig::builtInTemplate(7);
        rule.convertCharTypeConvertKind = Kind::titleCase;
        SectionedEditor e(rule);
        QCOMPARE(shownFormSections(e.view.get()), QStringList { "sectionNoOptions" });
    }

    // The direction, digits and extension settings are set first, so that switching the kind can
    // be shown to change nothing but the kind in the stored rule.
    void switchingTheKindWritesOnlyTheKind()
    {
        CompactEditor e(RuleConfig(RuleKind::convertCharType));
        e.pickDirection(true);
        e.c()->digits->click();
        e.c()->includesExtension->toggle()->click();
        const RuleConfig before = e.bound.rule();
        QVERIFY(before.convertCharTypeIsReverse);

        e.pickKind(Kind::titleCase);
        RuleConfig expected = before;
        expected.convertCharTypeConvertKind = Kind::titleCase;
        QCOMPARE(e.bound.rule(), expected);
        QVERIFY(e.c()->noOptions->isVisibleTo(e.view.get()));
        QCOMPARE(e.c()->noOptions->findChild<QLabel *>(QStringLiteral("noOptionsNote"))->text(),
            QStringLiteral("設定できる項目はありません"));

        // Back again: the earlier settings show unchanged.
        e.pickKind(Kind::widthOfEisu);
        QCOMPARE(e.bound.rule(), before);
        QCOMPARE(e.view->directionPicker()->currentText(),
            QStringLiteral("半角 → 全角（AB12!?* → ＡＢ１２！？＊）"));
        QVERIFY(e.c()->digits->isChecked());
        QVERIFY(e.c()->includesExtension->toggle()->isChecked());

        // Half → full width becomes lower → upper case.
        e.pickKind(Kind::caseSize);
        QCOMPARE(e.view->directionPicker()->currentText(),
            QStringLiteral("小文字 → 大文字（abcａｂｃ → ABCＡＢＣ）"));
        QCOMPARE(e.view->directionPicker()->currentIndex(), 1);
    }

    // Each toggle writes only its own field; the comparison with the fresh rule plus three changes
    // proves it.
    void togglesWriteTheirFields()
    {
        CompactEditor e(RuleConfig(RuleKind::convertCharType));
        const RuleConfig fresh = e.bound.rule();
        e.c()->alphabets->click();
        e.c()->symbols->click();
        e.pickDirection(true);
        RuleConfig expected = fresh;
        expected.convertCharTypeIsIncludesAlphabets = false;
        expected.convertCharTypeIsIncludesSymbols = true;
        expected.convertCharTypeIsReverse = true;
        QCOMPARE(e.bound.rule(), expected);

        // Template 11 is one that shows halfKatakanaSection, as the section data above lists.
        SectionedEditor s(*RuleConfig::builtInTemplate(11));
        s.view->controls()->halfKatakana->click();
        s.view->directionButton(true)->click();
        QVERIFY(s.bound.rule().convertCharTypeIsIncludesHalfKatakana);
        QVERIFY(s.bound.rule().convertCharTypeIsReverse);
        // The toggle stays for either direction.
        QVERIFY(s.view->controls()->halfKatakana->isVisibleTo(s.view.get()));
    }

    // The selector appears only while symbols is checked. Switching symbols off must keep the
    // per-symbol switches and the collapsed groups, and write only the symbols flag.
    void symbolsToggleShowsTheSelectorAndKeepsItsSwitches()
    {
        SectionedEditor e(*RuleConfig::builtInTemplate(7));
        ConvertCharTypeControls *c = e.view->controls();
        QVERIFY(!e.selector()->isVisibleTo(e.view.get()));
        c->symbols->click();
        QVERIFY(e.selector()->isVisibleTo(e.view.get()));
        // Below the three toggles in the section "文字種".
        QCOMPARE(e.view->charKindsSection()->header(), QStringLiteral("文字種"));
        QVERIFY(e.view->charKindsSection()->isAncestorOf(e.selector()));

        // Turns off the third maths symbol and collapses the brakets group, so there is state to
        // see survive the symbols toggle.
        e.selector()->rows(Category::maths).at(2)->toggle()->click();
        e.selector()->disclosure(Category::brakets)->click();
        const RuleConfig withSwitches = e.bound.rule();
        c->symbols->click();
        QVERIFY(!e.selector()->isVisibleTo(e.view.get()));
        RuleConfig expected = withSwitches;
        expected.convertCharTypeIsIncludesSymbols = false;
        QCOMPARE(e.bound.rule(), expected);
        c->symbols->click();
        // Checked after symbols is switched back on: the third row is still off and the group is
        // still collapsed.
        QVERIFY(!e.selector()->rows(Category::maths).at(2)->toggle()->isChecked());
        QVERIFY(e.selector()->groupContent(Category::brakets)->isHidden());
    }

    void selectorFreshRule()
    {
        RuleConfig rule(RuleKind::convertCharType);
        rule.convertCharTypeIsIncludesSymbols = true;
        CompactEditor e(rule);
        // The expected row count of each group in display order: 15, 9 and 9.
        const QList<std::pair<Category, int>> groups { { Category::others, 15 },
            { Category::maths, 9 }, { Category::brakets, 9 } };
        const QStringList titles { "マークや一般記号", "計算関連で使われる記号",
            "対で使われる記号" };
        for (qsizetype g = 0; g < groups.size(); ++g) {
            const auto [category, count] = groups.at(g);
            QCOMPARE(e.selector()->groupToggle(category)->text(), titles.at(g));
            QCOMPARE(e.selector()->groupToggle(category)->checkState(), Qt::Checked);
            QVERIFY(e.selector()->groupContent(category)->isVisibleTo(e.view.get()));
            QCOMPARE(e.selector()->rows(category).size(), count);
            for (EachSymbolSubToggle *row : e.selector()->rows(category)) {
                QVERIFY(row->toggle()->isChecked());
                // Checked rows draw their label at full opacity; unchecked rows use 0.4, as the
                // next test shows.
                QCOMPARE(row->labelOpacity(), 1.0);
            }
        }
        // The seventh row of the others group in the default order carries symbol ID 7 and the
        // name and badge checked below.
        EachSymbolSubToggle *percent = e.selector()->rows(Category::others).at(6);
        QCOMPARE(percent->symbolID(), 7);
        QCOMPARE(percent->nameLabel()->text(), QStringLiteral("パーセント"));
        QCOMPARE(percent->badge()->text(), QStringLiteral("％"));
        QCOMPARE(e.bound.writes, 0);
    }

    // Unchecking one row dims its label, makes its group checkbox partially checked and changes
    // exactly one stored entry in exactly one write.
    void uncheckingOneSymbol()
    {
        RuleConfig rule(RuleKind::convertCharType);
        rule.convertCharTypeIsIncludesSymbols = true;
        CompactEditor e(rule);
        const RuleConfig before = e.bound.rule();
        EachSymbolSubToggle *percent = e.selector()->rows(Category::others).at(6);
        percent->toggle()->click();
        QCOMPARE(percent->labelOpacity(), 0.4);
        QCOMPARE(e.selector()->groupToggle(Category::others)->checkState(), Qt::PartiallyChecked);
        RuleConfig expected = before;
        expected.convertCharTypeSymbolsOtherIsOns[6].isOn = false;
        QCOMPARE(e.bound.rule(), expected);
        QCOMPARE(e.bound.writes, 1);

        // A click on the label switches it back, as a checkbox's text does.
        QTest::mouseClick(percent->nameLabel(), Qt::LeftButton);
        // The label click restores the rule fully, so the rule again compares equal to the one
        // before the first click.
        QCOMPARE(e.bound.rule(), before);
        QCOMPARE(percent->labelOpacity(), 1.0);
    }

    void groupClickNeverLeavesItMixed_data()
    {
        // offAt lists the maths entries stored off, and shownState is the group checkbox's state
        // for them. written is the value that every maths entry gets on the first group click:
        // all-on turns all off, while mixed and all-off turn all on.
        QTest::addColumn<QList<int>>("offAt");
        QTest::addColumn<int>("shownState");
        QTest::addColumn<bool>("written");
        QTest::newRow("all on") << QList<int> {} << int(Qt::Checked) << false;
        QTest::newRow("mixed") << QList<int> { 0, 4 } << int(Qt::PartiallyChecked) << true;
        QTest::newRow("all off") << QList<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8 } << int(Qt::Unchecked)
                                 << true;
    }
    void groupClickNeverLeavesItMixed()
    {
        QFETCH(QList<int>, offAt);
        QFETCH(int, shownState);
        QFETCH(bool, written);
        RuleConfig rule = ruleOfKind(Kind::widthOfEisu);
        rule.convertCharTypeIsIncludesSymbols = true;
        for (int i : offAt)
            rule.convertCharTypeSymbolsMathIsOns[i].isOn = false;
        rule.convertCharTypeSymbolsOtherIsOns[3].isOn = false; // another group, mixed
        SectionedEditor e(rule);
        QCheckBox *group = e.selector()->groupToggle(Category::maths);
        // Both the initial state and the written value depend on the stored entries. With offAt
        // {0, 4}, the group starts partially checked and the first click writes all nine entries
        // on.
        QCOMPARE(int(group->checkState()), shownState);

        group->click();
        RuleConfig expected = rule;
        for (RuleConfig::IsOnModel &entry : expected.convertCharTypeSymbolsMathIsOns)
            entry.isOn = written;
        QCOMPARE(e.bound.rule(), expected);
        QCOMPARE(group->checkState(), written ? Qt::Checked : Qt::Unchecked);
        for (EachSymbolSubToggle *row : e.selector()->rows(Category::maths))
            QCOMPARE(row->toggle()->isChecked(), written);

        // The next click turns the other way, never into mixed.
        group->click();
        QCOMPARE(
            switches(e.bound.rule().convertCharTypeSymbolsMathIsOns), QList<bool>(9, !written));
        QCOMPARE(group->checkState(), !written ? Qt::Checked : Qt::Unchecked);
        // Group clicks must leave the others and brakets groups as stored, including the others
        // group that was mixed on purpose.
        QCOMPARE(
            e.bound.rule().convertCharTypeSymbolsOtherIsOns, rule.convertCharTypeSymbolsOtherIsOns);
        QCOMPARE(e.bound.rule().convertCharTypeSymbolsBracketIsOns,
            rule.convertCharTypeSymbolsBracketIsOns);
    }

    // The others row at index 2 shows a full-width badge 19 pixels square in the forward
    // direction. Reversing switches it to a half-width badge 13 pixels wide, and the last brakets
    // badge changes glyph the same way.
    void badgesFollowTheDirection()
    {
        RuleConfig rule(RuleKind::convertCharType);
        rule.convertCharTypeIsIncludesSymbols = true;
        CompactEditor e(rule);
        EachSymbolSubToggle *at = e.selector()->rows(Category::others).at(2);
        QCOMPARE(at->badge()->text(), QStringLiteral("＠"));
        QCOMPARE(at->badge()->width(), 19);
        QCOMPARE(at->badge()->height(), 19);
        e.pickDirection(true);
        QCOMPARE(at->badge()->text(), QStringLiteral("@"));
        QCOMPARE(at->badge()->width(), 13);
        const QList<EachSymbolSubToggle *> brackets = e.selector()->rows(Category::brakets);
        QCOMPARE(brackets.last()->badge()->text(), QStringLiteral("\""));
        e.pickDirection(false);
        QCOMPARE(brackets.last()->badge()->text(), QStringLiteral("”"));
        QCOMPARE(brackets.last()->badge()->width(), 19);
    }

    // Collapsing a group is a rule write, not just view state, so it survives saving and
    // reloading, even in the other layout.
    void expansionIsStoredInTheRule()
    {
        RuleConfig rule(RuleKind::convertCharType);
        rule.convertCharTypeIsIncludesSymbols = true;
        CompactEditor e(rule);
        // Groups start expanded in a fresh rule, so this single click collapses maths and stores
        // false.
        e.selector()->disclosure(Category::maths)->click();
        RuleConfig expected = rule;
        expected.convertCharTypeIsExpandedSymbolsMath = false;
        QCOMPARE(e.bound.rule(), expected);
        QVERIFY(e.selector()->groupContent(Category::maths)->isHidden());
        QVERIFY(!e.selector()->groupContent(Category::others)->isHidden());

        // Saved and read back, the group stays collapsed.
        const std::optional<RuleConfig> reread = RuleConfig::fromJson(e.bound.rule().toJson());
        QVERIFY(reread);
        SectionedEditor again(*reread);
        QVERIFY(again.selector()->groupContent(Category::maths)->isHidden());
        QVERIFY(!again.selector()->groupContent(Category::brakets)->isHidden());
        again.selector()->disclosure(Category::maths)->click();
        QVERIFY(again.bound.rule().convertCharTypeIsExpandedSymbolsMath);
        QVERIFY(!again.selector()->groupContent(Category::maths)->isHidden());
    }

    // A screen reader finds each arrow under a name of its own (not its
    // group checkbox's title) and hears whether the group is open; pressing
    // it through the accessibility interface opens and closes the group.
    void disclosuresTellTheirState()
    {
        // Maths is stored collapsed so that the arrows report both states: maths collapsed and the
        // other two expanded.
        RuleConfig rule(RuleKind::convertCharType);
        rule.convertCharTypeIsIncludesSymbols = true;
        rule.convertCharTypeIsExpandedSymbolsMath = false;
        CompactEditor e(rule);
        QStringList names;
        for (Category category : { Category::others, Category::maths, Category::brakets }) {
            QAccessibleInterface *arrow
                = QAccessible::queryAccessibleInterface(e.selector()->disclosure(category));
            QAccessibleInterface *box
                = QAccessible::queryAccessibleInterface(e.selector()->groupToggle(category));
            QVERIFY(arrow && box);
            QCOMPARE(arrow->role(), QAccessible::Button);
            const QString name = arrow->text(QAccessible::Name);
            QVERIFY(!name.isEmpty());
            // The arrow's name must differ from the group checkbox's name yet contain it, so each
            // arrow is tied to its group without repeating it.
            QVERIFY(name != box->text(QAccessible::Name));
            QVERIFY(name.contains(box->text(QAccessible::Name)));
            names << name;
            const bool expanded = category != Category::maths;
            QVERIFY(arrow->state().expandable);
            QCOMPARE(bool(arrow->state().expanded), expanded);
            QCOMPARE(bool(arrow->state().collapsed), !expanded);
            // Only the arrow carries the expandable state; the group checkbox must not.
            QVERIFY(!box->state().expandable);
        }
        // The three arrow names must all differ from one another.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 3);

        QAccessibleInterface *maths
            = QAccessible::queryAccessibleInterface(e.selector()->disclosure(Category::maths));
        QVERIFY(maths->actionInterface());
        QVERIFY(maths->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        // Pressing through the accessibility action must write the expansion just as a mouse click
        // does.
        maths->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(e.bound.rule().convertCharTypeIsExpandedSymbolsMath);
        QVERIFY(maths->state().expanded);
        QVERIFY(!maths->state().collapsed);
        QVERIFY(!e.selector()->groupContent(Category::maths)->isHidden());
        // A mouse click collapses the group again, and the same accessibility interface reflects
        // it at once.
        e.selector()->disclosure(Category::maths)->click();
        QVERIFY(!e.bound.rule().convertCharTypeIsExpandedSymbolsMath);
        QVERIFY(maths->state().collapsed);
    }

    void rowsFollowTheStoredOrder()
    {
        RuleConfig rule(RuleKind::convertCharType);
        rule.convertCharTypeIsIncludesSymbols = true;
        // Reversing the stored brakets entries should reverse the rows, which the display order 33
        // down to 25 confirms.
        std::reverse(rule.convertCharTypeSymbolsBracketIsOns.begin(),
            rule.convertCharTypeSymbolsBracketIsOns.end());
        CompactEditor e(rule);
        QCOMPARE(rowSymbols(e.selector(), Category::brakets),
            (QList<qint64> { 33, 32, 31, 30, 29, 28, 27, 26, 25 }));
        // A click writes the entry it shows, wherever it stands.
        e.selector()->rows(Category::brakets).first()->toggle()->click();
        QVERIFY(!e.bound.rule().convertCharTypeSymbolsBracketIsOns.first().isOn);
        QCOMPARE(e.bound.rule().convertCharTypeSymbolsBracketIsOns.first().symbolID, 33);

        // A rule with other entries gets rows of its own.
        RuleConfig other = rule;
        other.convertCharTypeSymbolsBracketIsOns
            = RuleConfig::defaultSymbolIsOns(Category::brakets);
        // refresh with a rule whose entries differ rebuilds the rows in the default order, from 25
        // up to 33.
        e.view->refresh(other);
        QCOMPARE(rowSymbols(e.selector(), Category::brakets),
            (QList<qint64> { 25, 26, 27, 28, 29, 30, 31, 32, 33 }));
    }
    // In English at the rule pane's least width the option texts wrap
    // inside the pane: nothing makes it scroll sideways, and every option
    // is as tall as its lines.
    void sectionedFitsTheNarrowestPaneInEnglish_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::newRow("7 width") << qint64(7);
        QTest::newRow("8 case") << qint64(8);
        QTest::newRow("9 title") << qint64(9);
        QTest::newRow("10 katakana") << qint64(10);
        QTest::newRow("11 hiragana") << qint64(11);
    }
    // The English translation is loaded for this test, and its success is checked first so that a
    // missing translation is not mistaken for a fitting layout. Symbols are switched on so that
    // the selector's rows are measured too.
    void sectionedFitsTheNarrowestPaneInEnglish()
    {
        QFETCH(qint64, number);
        const narrowpane::English english;
        QVERIFY(english.isLoaded());
        RuleConfig rule = *RuleConfig::builtInTemplate(number);
        rule.convertCharTypeIsIncludesSymbols = true;
        SectionedEditor e(rule);
        QVERIFY(narrowpane::fitsThePane(e.view.get()));
        // Hidden options and options without text are skipped; each remaining option must be at
        // least as tall as its wrapped text needs at its width.
        for (QAbstractButton *option : e.view->findChildren<QAbstractButton *>()) {
            if (!option->isVisible() || option->text().isEmpty())
                continue;
            QVERIFY2(option->height() >= option->heightForWidth(option->width()),
                qPrintable(option->text()));
        }
        // Title case has no direction buttons. For the others, the English forward text must not
        // contain the full-width parenthesis seen in the Japanese texts.
        if (number != 9) {
            QVERIFY(!e.view->directionButton(false)->text().contains(u'（'));
            // The whole option, its wrapped text too, takes the click.
            QRadioButton *reverse = e.view->directionButton(true);
            // Clicking 2 pixels inside the bottom-right corner lands on the wrapped part of the
            // reverse option, which must still select it.
            QTest::mouseClick(
                reverse, Qt::LeftButton, {}, QPoint(reverse->width() - 2, reverse->height() - 2));
            QVERIFY(e.bound.rule().convertCharTypeIsReverse);
        }
    }
};

BRISALO_WIDGET_TEST_MAIN(TestCharTypeEditors)
#include "tst_chartypeeditors.moc"
