/*
 * Tests the regular-expression rule editors. Coverage includes the sectioned view's static capture
 * helpers and its live preview of captures for the first listed item. It also covers the reference
 * links, how typed text reaches the rule, and whether the editor factories and the rule pane build
 * the right view for each template. Preview tests fill a real engine list from temporary files and
 * settle the rename engine around list changes. They use QTRY checks because the preview catches
 * up with the list through later events. OpenedUrls installs itself as the http and https handler
 * for its lifetime, so link clicks are only recorded.
 */
#include "../editfixture.h"
#include "editors/kinds/addstringruleeditview.h"
#include "editors/forms/brzsections.h"
#include "editors/forms/brzstringtextfield.h"
#include "editors/kinds/fileextensionruleeditview.h"
#include "editors/forms/openregexreferencebutton.h"
#include "editors/kinds/regexexpressionsruleeditview.h"
#include "editors/kinds/replacestringruleeditview.h"
#include "editors/ruleeditors.h"
#include "editors/rulesettingview.h"
#include "engine/sidebarmanager.h"
#include "enginesettle.h"
#include "servicesfixture.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLayout>
#include <QTreeWidget>

using namespace editfixture;

namespace {

// Fills only the two name fields that the preview helpers are tested with.
ItemModel namedItem(const QString &name, const QString &base)
{
    ItemModel item;
    item.previousName = name;
    item.previousNameWithoutExt = base;
    return item;
}

// The preview's rows as "$n=text".
QStringList shownRows(RegexExpressionsRuleLegacyEditView &editor)
{
    QStringList rows;
    QTreeWidget *tree = editor.captureRows();
    // Returns an empty list while the capture tree is hidden, so a hidden tree and an empty one
    // compare alike.
    if (tree->isHidden())
        return rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        rows << tree->topLevelItem(i)->text(0) + u'=' + tree->topLevelItem(i)->text(1);
    return rows;
}

QString targetLine(const QString &name)
{
    // Builds the expected target-label text around a name, matching the editor's wording.
    return QStringLiteral("対象: 「") + name + QStringLiteral("」（リスト先頭のアイテム名）");
}

} // namespace

// Catches the addresses the editor asks the desktop to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // Installs itself for both schemes on construction and removes both on destruction, so a stack
    // instance catches every link opened within its scope.
    OpenedUrls()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    }
    ~OpenedUrls() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

class TestRegexExpressionsEditors : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the pattern, the case and extension flags, the first item's full and base
    // names, and the expected list. The list holds the whole match first, then each group in
    // order. Only the first match counts: "\\d" on "a1b2" gives just "1".
    void captureList_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("ignoresCase");
        QTest::addColumn<bool>("includesExt");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QStringList>("captures");
        QTest::newRow("two groups") << "(\\d+)-(\\d+)" << true << false << "IMG-12-34.jpg"
                                    << "IMG-12-34" << QStringList { "12-34", "12", "34" };
        QTest::newRow("extension left out") << "\\.(\\w+)$" << true << false << "IMG-12-34.jpg"
                                            << "IMG-12-34" << QStringList {};
        // With the extension included, the full name "IMG-12-34.jpg" is searched, so ".jpg" and
        // "jpg" are found. The base name in the previous row has no dot to match.
        QTest::newRow("extension included") << "\\.(\\w+)$" << true << true << "IMG-12-34.jpg"
                                            << "IMG-12-34" << QStringList { ".jpg", "jpg" };
        QTest::newRow("first match only") << "\\d" << true << false << "a1b2"
                                          << "a1b2" << QStringList { "1" };
        // In "(a)|(b)" on "b", group 1 takes no part and is listed as empty text between the whole
        // match and group 2.
        QTest::newRow("group not taking part") << "(a)|(b)" << true << false << "b"
                                               << "b" << QStringList { "b", "", "b" };
        QTest::newRow("ignoring case") << "img" << true << false << "IMG_1.png"
                                       << "IMG_1" << QStringList { "IMG" };
        QTest::newRow("minding case") << "img" << false << false << "IMG_1.png"
                                      << "IMG_1" << QStringList {};
        // A pattern that fails to compile gives an empty list, not an error.
        QTest::newRow("does not compile") << "(" << true << false << "IMG-12-34.jpg"
                                          << "IMG-12-34" << QStringList {};
        QTest::newRow("empty pattern") << "" << true << false << "IMG.jpg"
                                       << "IMG" << QStringList {};
        QTest::newRow("no match") << "x" << true << false << "abc"
                                  << "abc" << QStringList {};
        // "z*" matches empty text at the start, giving one empty entry, which differs from the
        // empty list that no match gives.
        QTest::newRow("empty match") << "z*" << true << false << "abc"
                                     << "abc" << QStringList { "" };
        // "." takes the whole surrogate pair, so the emoji counts as one character.
        QTest::newRow("surrogate pairs") << "(.)$" << true << false << "a😀"
                                         << "a😀" << QStringList { "😀", "😀" };
        // A pattern that would backtrack for ages gives nothing instead of
        // holding the window.
        QTest::newRow("runaway") << "(a+)+$" << true << false << QString(40, u'a') + u'!'
                                 << QString(40, u'a') + u'!' << QStringList {};
    }
    // Only the first item is searched; "other.txt" never affects the result. The target is the
    // full name when the extension is included, otherwise the base name. With no items, both
    // helpers give empty results: no captures and no target.
    void captureList()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, ignoresCase);
        QFETCH(bool, includesExt);
        QFETCH(QString, name);
        QFETCH(QString, base);
        QFETCH(QStringList, captures);
        RuleConfig rule = *RuleConfig::builtInTemplate(1);
        rule.regexSearchText = pattern;
        rule.regexIgnoresCase = ignoresCase;
        rule.regexIsIncludesExt = includesExt;
        const QList<ItemModel> items { namedItem(name, base), namedItem("other.txt", "other") };
        QCOMPARE(RegexExpressionsRuleLegacyEditView::captureList(rule, items), captures);
        QCOMPARE(RegexExpressionsRuleLegacyEditView::previewTargetName(items, includesExt),
            std::optional<QString>(includesExt ? name : base));
        QCOMPARE(RegexExpressionsRuleLegacyEditView::captureList(rule, {}), QStringList {});
        QCOMPARE(RegexExpressionsRuleLegacyEditView::previewTargetName({}, includesExt),
            std::optional<QString>());
    }

    // With a pattern set but no items listed, the target line and the capture rows are hidden and
    // only the help shows. The block's height is capped at 100 or at its layout's height for its
    // width, whichever is larger.
    void emptyListShowsTheHelpOnly()
    {
        testsupport::Engine engine;
        RuleConfig rule = *RuleConfig::builtInTemplate(1);
        rule.regexSearchText = QStringLiteral("(a)");
        Bound bound(rule);
        RegexExpressionsRuleLegacyEditView editor(bound.binding, &engine.list);
        bound.editor = &editor;
        editor.show();
        QVERIFY(editor.targetLabel()->isHidden());
        QCOMPARE(shownRows(editor), QStringList {});
        QVERIFY(!editor.helpLabel()->isHidden());
        QCOMPARE(editor.captureBlock()->maximumHeight(),
            qMax(100, editor.captureBlock()->layout()->totalHeightForWidth(
                          editor.captureBlock()->width())));
        QCOMPARE(bound.writes, 0);

        // The help's link opens the capture section of the reference page.
        OpenedUrls opened;
        // Emits linkActivated as a click on the label's link would, passing the capture-section
        // URL.
        emit editor.helpLabel()->linkActivated(
            OpenRegexReferenceButton::captureSectionURL().toString());
        QCOMPARE(opened.urls, QList<QUrl> { OpenRegexReferenceButton::captureSectionURL() });
        QVERIFY(editor.helpLabel()->text().contains(
            OpenRegexReferenceButton::captureSectionURL().toString()));
    }

    // With an item listed and nothing captured, the block holds its title,
    // the target line and the whole wrapped help, even where that needs
    // more than 100: the help's last line is never under the options.
    void helpShowsWholeAboveTheOptions_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 300;
        QTest::newRow("wide") << 700;
    }
    // qWaitFor retries until layout has settled. The help must be at least its height-for-width
    // and end inside the capture block, and the block must end above optionsForm.
    void helpShowsWholeAboveTheOptions()
    {
        QFETCH(int, width);
        testsupport::TempDir dir;
        testsupport::Engine engine;
        engine.list.addItems({ dir.makeFile(QStringLiteral("IMG-12-34.jpg")) });
        QTRY_COMPARE(engine.list.items().size(), 1);
        testsupport::settleEngine(engine.rename);

        Bound bound(*RuleConfig::builtInTemplate(1));
        RegexExpressionsRuleLegacyEditView editor(bound.binding, &engine.list);
        bound.editor = &editor;
        editor.resize(width, 700);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QLabel *help = editor.helpLabel();
        QVERIFY(!editor.targetLabel()->isHidden());
        QVERIFY(!help->isHidden());
        auto *options = editor.findChild<QWidget *>(QStringLiteral("optionsForm"));
        QVERIFY(options);
        // The y of a widget's bottom edge in editor coordinates.
        const auto bottomOf = [&editor](QWidget *w) {
            return w->mapTo(&editor, QPoint(0, w->height())).y();
        };
        QVERIFY(QTest::qWaitFor([&] {
            return help->height() >= help->heightForWidth(help->width())
                && bottomOf(help) <= bottomOf(editor.captureBlock())
                && bottomOf(editor.captureBlock()) <= options->mapTo(&editor, QPoint()).y();
        }));
        QVERIFY(editor.captureBlock()->maximumHeight() >= 100);
    }

    void previewFollowsTheRuleAndTheList()
    {
        testsupport::TempDir dir;
        testsupport::Engine engine;
        engine.list.addItems({ dir.makeFile(QStringLiteral("IMG-12-34.jpg")) });
        QTRY_COMPARE(engine.list.items().size(), 1);
        testsupport::settleEngine(engine.rename);
        engine.list.addItems({ dir.makeFile(QStringLiteral("b-5.png")) });
        QTRY_COMPARE(engine.list.items().size(), 2);
        testsupport::settleEngine(engine.rename);
        // Items are added in two steps with settling in between, and the first item is confirmed
        // before the preview is checked against it.
        QCOMPARE(engine.list.items().first().previousName, QStringLiteral("IMG-12-34.jpg"));

        Bound bound(*RuleConfig::builtInTemplate(1));
        RegexExpressionsRuleLegacyEditView editor(bound.binding, &engine.list);
        bound.editor = &editor;
        editor.show();
        // Template 1 starts with the extension left out, so the target is the base name.
        QCOMPARE(editor.targetLabel()->text(), targetLine(QStringLiteral("IMG-12-34")));
        QVERIFY(!editor.targetLabel()->isHidden());
        QCOMPARE(shownRows(editor), QStringList {});
        QVERIFY(!editor.helpLabel()->isHidden());

        RegexExpressionsControls *c = editor.controls();
        enter(c->searchText, QStringLiteral("(\\d+)-(\\d+)"), false);
        QCOMPARE(bound.rule().regexSearchText, QStringLiteral("(\\d+)-(\\d+)"));
        // Once there is a match, the rows show $0 and both groups, the help hides, and the height
        // cap is lifted.
        QCOMPARE(shownRows(editor), (QStringList { "$0=12-34", "$1=12", "$2=34" }));
        QVERIFY(editor.helpLabel()->isHidden());
        QCOMPARE(editor.captureBlock()->maximumHeight(), QWIDGETSIZE_MAX);

        // Including the extension moves the target to the whole name.
        c->includesExt->toggle()->click();
        QVERIFY(bound.rule().regexIsIncludesExt);
        QCOMPARE(editor.targetLabel()->text(), targetLine(QStringLiteral("IMG-12-34.jpg")));
        retype(c->searchText, QStringLiteral("\\.(\\w+)$"));
        QCOMPARE(shownRows(editor), (QStringList { "$0=.jpg", "$1=jpg" }));
        c->includesExt->toggle()->click();
        QCOMPARE(shownRows(editor), QStringList {});

        // Another first item: re-sorted, then filtered.
        retype(c->searchText, QStringLiteral("(\\d+)"));
        QCOMPARE(shownRows(editor), (QStringList { "$0=12", "$1=12" }));
        // Sorting by added order in reverse puts b-5.png first. QTRY waits for the target and the
        // rows to follow.
        engine.list.setSortDescriptors(
            { { ItemListManager::SortKey::addedNum, ItemListManager::SortOrder::reverse } });
        engine.list.sortItems();
        QTRY_COMPARE(editor.targetLabel()->text(), targetLine(QStringLiteral("b-5")));
        QCOMPARE(shownRows(editor), (QStringList { "$0=5", "$1=5" }));
        testsupport::settleEngine(engine.rename);
        // The keyword filter leaves only IMG-12-34.jpg, so it becomes the first item again.
        engine.list.setKeywordFilterText(QStringLiteral("IMG"));
        engine.list.applyFilters();
        QTRY_COMPARE(editor.targetLabel()->text(), targetLine(QStringLiteral("IMG-12-34")));
        QCOMPARE(shownRows(editor), (QStringList { "$0=12", "$1=12" }));
        testsupport::settleEngine(engine.rename);

        // A pattern that does not compile: the target stays, the help shows.
        retype(c->searchText, QStringLiteral("("));
        QCOMPARE(bound.rule().regexSearchText, QStringLiteral("("));
        QVERIFY(!editor.targetLabel()->isHidden());
        QCOMPARE(shownRows(editor), QStringList {});
        QVERIFY(!editor.helpLabel()->isHidden());

        engine.list.removeAllItems();
        // Emptying the list hides the target line.
        QTRY_VERIFY(editor.targetLabel()->isHidden());
        testsupport::settleEngine(engine.rename);
    }

    void ignoreCaseStartsOnAndFollows()
    {
        testsupport::TempDir dir;
        testsupport::Engine engine;
        engine.list.addItems({ dir.makeFile(QStringLiteral("IMG_1.png")) });
        QTRY_COMPARE(engine.list.items().size(), 1);
        testsupport::settleEngine(engine.rename);
        // Both template 1 and a default regex rule start with ignore-case on. Turning it off stops
        // "img" from matching "IMG_1".
        for (const RuleConfig &fresh :
            { *RuleConfig::builtInTemplate(1), RuleConfig(RuleKind::regexExpressions) }) {
            Bound bound(fresh);
            RegexExpressionsRuleLegacyEditView editor(bound.binding, &engine.list);
            bound.editor = &editor;
            editor.show();
            RegexExpressionsControls *c = editor.controls();
            QVERIFY(c->ignoresCase->toggle()->isChecked());
            enter(c->searchText, QStringLiteral("img"), false);
            QCOMPARE(shownRows(editor), QStringList { "$0=IMG" });
            c->ignoresCase->toggle()->click();
            QVERIFY(!bound.rule().regexIgnoresCase);
            QCOMPARE(shownRows(editor), QStringList {});
        }
    }

    void referenceButtonOpensItsPage()
    {
        Bound bound(*RuleConfig::builtInTemplate(1));
        // No item list is passed; the reference button works without one.
        RegexExpressionsRuleLegacyEditView editor(bound.binding, nullptr);
        editor.show();
        OpenedUrls opened;
        QCOMPARE(editor.referenceButton()->text(),
            QStringLiteral("正規表現のクイックリファレンスを表示"));
        editor.referenceButton()->click();
        QCOMPARE(opened.urls.size(), 1);
        const QUrl url = opened.urls.first();
        QCOMPARE(url, OpenRegexReferenceButton::referenceURL());
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QVERIFY(url.host().endsWith(QStringLiteral(".example")));
        QCOMPARE(url.path(), QStringLiteral("/brisalo/regular-expressions-quick-reference/"));
        // The capture-section URL is the reference URL plus a fragment.
        QCOMPARE(OpenRegexReferenceButton::captureSectionURL().adjusted(QUrl::RemoveFragment), url);
        QCOMPARE(bound.writes, 0);
    }

    // Rows check that the search and replacement fields keep a colon, a pasted tab and
    // $-references exactly as entered, in both layouts.
    void fieldsStoreAsTyped_data()
    {
        QTest::addColumn<bool>("sectioned");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("key");
        for (const bool sectioned : { false, true }) {
            const char *layout = sectioned ? "sectioned" : "compact";
            QTest::addRow("%s/search with colon", layout)
                << sectioned << "regexSearchText" << false << "(?:a|b)"
                << "regexSearchText";
            QTest::addRow("%s/search pasted tab", layout)
                << sectioned << "regexSearchText" << true << "a\tb"
                << "regexSearchText";
            QTest::addRow("%s/replacement", layout)
                << sectioned << "regexConvertText" << false << "$2-$1"
                << "regexConvertText";
        }
    }
    void fieldsStoreAsTyped()
    {
        QFETCH(bool, sectioned);
        QFETCH(QString, field);
        QFETCH(bool, pasted);
        QFETCH(QString, input);
        QFETCH(QString, key);
        const RuleConfig original = *RuleConfig::builtInTemplate(1);
        Bound bound(original);
        std::unique_ptr<RuleEditView> editor;
        if (sectioned)
            editor = std::make_unique<RegexExpressionsRuleLegacyEditView>(bound.binding, nullptr);
        else
            editor = std::make_unique<RegexExpressionsRuleEditView>(bound.binding);
        bound.editor = editor.get();
        editor->show();
        // The field is found by objectName, which is the same string as its rule key.
        auto *edit = editor->findChild<BRZStringTextField *>(field);
        QVERIFY(edit);
        QCOMPARE(edit->placeholderText(), QStringLiteral("ここに正規表現を入力"));
        // The system's fixed font, whatever fonts the machine has (the font
        // database's pitch flag differs from one font package to another).
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        QCOMPARE(edit->font().family(), fixed.family());
        QCOMPARE(edit->font().styleHint(), fixed.styleHint());
        QVERIFY(edit->font().family() != QApplication::font().family());
        enter(edit, input, pasted);
        QCOMPARE(bound.stored(key).toString(), input);
        // Nothing else moved.
        RuleConfig expected = original;
        (key == QStringLiteral("regexSearchText") ? expected.regexSearchText
                                                  : expected.regexConvertText)
            = input;
        QCOMPARE(bound.rule().toJson(), expected.toJson());
    }

    // The rule pane and the flow cards find these editors.
    void factoriesMakeTheEditors_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("legacy");
        QTest::addColumn<QString>("compact");
        QTest::newRow("1") << qint64(1) << "regexExpressionsRuleLegacyEditView"
                           << "regexExpressionsRuleEditView";
        // Templates 6 and 16 share the replace-string editors, 13 to 15 share the file-extension
        // editors, and 24 to 26 share the add-string editors.
        for (const qint64 n : { 6, 16 })
            QTest::addRow("%lld", n) << n << "replaceStringRuleLegacyEditView"
                                     << "replaceStringRuleEditView";
        for (const qint64 n : { 13, 14, 15 })
            QTest::addRow("%lld", n) << n << "fileExtensionRuleLegacyEditView"
                                     << "fileExtensionRuleEditView";
        for (const qint64 n : { 24, 25, 26 })
            QTest::addRow("%lld", n) << n << "addStringRuleLegacyEditView"
                                     << "addStringRuleEditView";
    }
    void factoriesMakeTheEditors()
    {
        QFETCH(qint64, number);
        QFETCH(QString, legacy);
        QFETCH(QString, compact);
        const RuleConfig rule = *RuleConfig::builtInTemplate(number);
        testsupport::Services models;
        const AppServices services = models.services();
        // The legacy factory dereferences legacyEditorKind(number) without a check, so every row's
        // template must map to a kind. The compact factory takes rule.kind instead.
        std::unique_ptr<RuleEditView> sectioned(createLegacyEditView(*legacyEditorKind(number),
            std::make_shared<ValueRuleBinding>(rule), services, nullptr));
        QVERIFY(sectioned);
        QCOMPARE(sectioned->objectName(), legacy);
        std::unique_ptr<RuleEditView> card(createCompactEditView(
            rule.kind, std::make_shared<ValueRuleBinding>(rule), services, nullptr));
        QVERIFY(card);
        QCOMPARE(card->objectName(), compact);

        // The rule pane shows it for the built-in preset of that template.
        SidebarManager *store = services.sidebar;
        QUuid presetId;
        // Finds a single-rule (non-flow) preset whose first rule comes from this template. If
        // several match, the last one found is kept.
        for (const SidebarSection &section : store->sidebarSection()) {
            for (const FlowPreset &preset : section.presets) {
                if (!preset.isFlow && !preset.ruleConfigs.isEmpty()
                    && preset.ruleConfigs.first().templateNumber() == number)
                    presetId = preset.id;
            }
        }
        QVERIFY(!presetId.isNull());
        RuleSettingView pane(services, {});
        pane.show();
        // Selecting the preset in the sidebar store must make the pane build the legacy editor.
        store->setSelectedSideMenuUUID(presetId);
        QVERIFY(pane.editor());
        QCOMPARE(pane.editor()->objectName(), legacy);
    }

    // Even with an item listed, the compact editor has no reference button and no capture preview,
    // and its expression section has no header.
    void compactEditorHasNoPreview()
    {
        testsupport::TempDir dir;
        testsupport::Engine engine;
        engine.list.addItems({ dir.makeFile(QStringLiteral("IMG-12-34.jpg")) });
        QTRY_COMPARE(engine.list.items().size(), 1);
        testsupport::settleEngine(engine.rename);
        RuleConfig rule(RuleKind::regexExpressions);
        rule.regexSearchText = QStringLiteral("(\\d+)");
        rule.regexIgnoresCase = false;
        rule.regexIsIncludesExt = true;
        Bound bound(rule);
        RegexExpressionsRuleEditView editor(bound.binding);
        bound.editor = &editor;
        editor.show();
        QVERIFY(!editor.findChild<OpenRegexReferenceButton *>());
        QVERIFY(!editor.findChild<QTreeWidget *>());
        RegexExpressionsControls *c = editor.controls();
        QVERIFY(c->expressionSection->header().isEmpty());
        // Stored values show as stored, with no write.
        QCOMPARE(c->searchText->text(), QStringLiteral("(\\d+)"));
        QVERIFY(!c->ignoresCase->toggle()->isChecked());
        QVERIFY(c->includesExt->toggle()->isChecked());
        QCOMPARE(bound.writes, 0);
        // Each toggle click flips its stored flag from the value loaded above.
        c->ignoresCase->toggle()->click();
        c->includesExt->toggle()->click();
        QVERIFY(bound.rule().regexIgnoresCase);
        QVERIFY(!bound.rule().regexIsIncludesExt);
    }
};

QTEST_MAIN(TestRegexExpressionsEditors)
#include "tst_regexexpressionseditors.moc"
