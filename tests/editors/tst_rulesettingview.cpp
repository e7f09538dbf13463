/*
 * Tests how the rule setting view turns the sidebar's selected preset into what it shows.
 * ruleSettingOutcome is checked as a pure function first: flow presets go to the flow editor,
 * while a single-rule preset's first rule id, read as a number, picks a legacy editor or one of
 * two not-implemented outcomes. Later tests build a RuleSettingView on the services in s_models,
 * select presets through the SidebarManager and check the header, the editor, the placeholder, the
 * contrast of field edges in both colour schemes and the flow-editor factory. The last test types
 * into an editor and follows the text to the saved settings JSON and to the new names of real
 * files. init and cleanup rebuild s_models around every test, so each one starts from fresh
 * stores.
 */
#include "editors/contentunavailableview.h"
#include "editors/forms/brzpickerposition.h"
#include "editors/forms/brzstringtextfield.h"
#include "editors/kinds/parentfoldernameruleeditview.h"
#include "editors/ruleeditview.h"
#include "editors/ruleheaderview.h"
#include "editors/rulesettingoutcome.h"
#include "editors/rulesettingview.h"
#include "engine/itemlistmanager.h"
#include "engine/renamemanager.h"
#include "engine/sidebarmanager.h"
#include "enginesettle.h"
#include "kit/appearance.h"
#include "kit/themecolors.h"
#include "platform/settingsstore.h"
#include "rules/ruletemplates.h"
#include "rules/settings/userdefaults.h"
#include "servicesfixture.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>

#include <memory>

// Both types go through QTest::addColumn and QFETCH, which require them to be registered
// metatypes.
Q_DECLARE_METATYPE(RuleSettingOutcome::Kind)
Q_DECLARE_METATYPE(std::optional<LegacyEditorKind>)

namespace {

using Kind = RuleSettingOutcome::Kind;

RuleConfig ruleWithIdText(const QString &text, RuleKind kind = RuleKind::sequences)
{
    RuleConfig rule(kind);
    // The id is derived from the fixed text, and the optional is dereferenced, so every text
    // passed in must produce an id.
    rule.id = *ruletemplates::uuidFromFixedString(text);
    return rule;
}

FlowPreset singleRule(const QList<RuleConfig> &rules)
{
    FlowPreset preset;
    // isFlow is false, so the outcome depends on the rule list alone, and only its first rule
    // counts.
    preset.isFlow = false;
    preset.ruleConfigs = rules;
    return preset;
}

// The models of the running test, made in init() and dropped in cleanup().
std::unique_ptr<testsupport::Services> s_models;

AppServices services()
{
    // Valid only between init and cleanup; before init, s_models is null.
    return s_models->services();
}

SidebarManager *sidebar()
{
    return &s_models->sidebar();
}

QList<FlowPreset> allPresets()
{
    QList<FlowPreset> presets;
    // Presets come in section order and in order within each section, which the later tests rely
    // on so the light and dark runs line up item by item.
    for (const SidebarSection &section : sidebar()->sidebarSection())
        presets += section.presets;
    return presets;
}

// The rules of one preset as stored under "sidebarSections".
QJsonObject storedFirstRule(const QUuid &presetId)
{
    // Waits for pending saves so the settings value read below includes the latest edits.
    sidebar()->waitForSaved();
    const QByteArray bytes = SettingsStore::appGroup()
                                 .value(QString::fromUtf8(SidebarManager::sectionsKey))
                                 .toByteArray();
    // The stored JSON writes ids without braces and in upper case, so the preset id is put in that
    // form before comparing.
    const QString id = presetId.toString(QUuid::WithoutBraces).toUpper();
    for (const QJsonValue &section : QJsonDocument::fromJson(bytes).array()) {
        for (const QJsonValue &preset :
            section.toObject().value(QStringLiteral("presets")).toArray()) {
            if (preset.toObject().value(QStringLiteral("id")).toString() == id)
                return preset.toObject()
                    .value(QStringLiteral("ruleConfigs"))
                    .toArray()
                    .first()
                    .toObject();
        }
    }
    // An empty object when no preset matches, so value() lookups on it return undefined and the
    // checks fail.
    return {};
}

} // namespace

class TestRuleSettingView : public QObject {
    Q_OBJECT
private slots:
    // Fresh services and sidebar for each test, so selections and sidebar edits never carry over
    // between tests.
    void init() { s_models = std::make_unique<testsupport::Services>(); }
    void cleanup() { s_models.reset(); }

    void outcomeOfPresetShapes_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<FlowPreset>("preset");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<std::optional<LegacyEditorKind>>("editor");
        // Every row with an outcome that is not editor expects no legacy editor kind.
        const std::optional<LegacyEditorKind> none;

        FlowPreset flow;
        flow.isFlow = true;
        QTest::newRow("nothing selected") << false << FlowPreset() << Kind::noSelection << none;
        QTest::newRow("flow without rules") << true << flow << Kind::flowEditor << none;
        flow.ruleConfigs = { ruleWithIdText(QStringLiteral("3")) };
        QTest::newRow("flow with a template rule") << true << flow << Kind::flowEditor << none;
        QTest::newRow("single rule, no rules") << true << singleRule({}) << Kind::nothing << none;

        auto byText = [&](const char *name, const QString &text, Kind kind,
                          std::optional<LegacyEditorKind> editor) {
            QTest::newRow(name) << true << singleRule({ ruleWithIdText(text) }) << kind << editor;
        };
        // Numeric ids below 200, negatives included, that name no editor give
        // notImplementedUnderHeader; 200 and above, non-numeric text and random ids give
        // notImplemented.
        byText("id 0", QStringLiteral("0"), Kind::notImplementedUnderHeader, none);
        byText("id -3", QStringLiteral("-3"), Kind::notImplementedUnderHeader, none);
        byText("id 31", QStringLiteral("31"), Kind::notImplementedUnderHeader, none);
        byText("id 199", QStringLiteral("199"), Kind::notImplementedUnderHeader, none);
        byText("id 200", QStringLiteral("200"), Kind::notImplemented, none);
        byText("id 201", QStringLiteral("201"), Kind::notImplemented, none);
        byText("id 16 digits", QStringLiteral("9999999999999999"), Kind::notImplemented, none);
        byText("id -16 digits", QStringLiteral("-999999999999999"), Kind::notImplementedUnderHeader,
            none);
        // "+5" and "05" read as 5, which picks the sequences editor; texts with spaces, letters, a
        // bare sign or a full-width digit do not read as numbers.
        byText("id +5", QStringLiteral("+5"), Kind::editor, LegacyEditorKind::sequences);
        byText("id 05", QStringLiteral("05"), Kind::editor, LegacyEditorKind::sequences);
        byText("digits then letter", QStringLiteral("12a"), Kind::notImplemented, none);
        byText("leading space", QStringLiteral(" 5"), Kind::notImplemented, none);
        byText("trailing space", QStringLiteral("5 "), Kind::notImplemented, none);
        byText("sign alone", QStringLiteral("-"), Kind::notImplemented, none);
        byText("full-width digit", QStringLiteral("５"), Kind::notImplemented, none);
        QTest::newRow("random id") << true << singleRule({ RuleConfig(RuleKind::addString) })
                                   << Kind::notImplemented << none;
        // The number decides, not the kind; only the first rule counts.
        QTest::newRow("template 2 of another kind")
            << true << singleRule({ ruleWithIdText(QStringLiteral("2"), RuleKind::deleteString) })
            << Kind::editor << std::optional(LegacyEditorKind::sequences);
        // The first rule's 21 picks the delete-string editor; the second rule's 1 is ignored.
        QTest::newRow("two rules") << true
                                   << singleRule({ ruleWithIdText(QStringLiteral("21")),
                                          ruleWithIdText(QStringLiteral("1")) })
                                   << Kind::editor << std::optional(LegacyEditorKind::deleteString);
    }
    void outcomeOfPresetShapes()
    {
        QFETCH(bool, selected);
        QFETCH(FlowPreset, preset);
        QFETCH(Kind, kind);
        QFETCH(std::optional<LegacyEditorKind>, editor);
        const RuleSettingOutcome outcome
            = ruleSettingOutcome(selected ? std::optional(preset) : std::nullopt);
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.editor, editor);
        // A null preset id is expected when nothing is selected, and the preset's own id
        // otherwise.
        QCOMPARE(outcome.presetId, selected ? preset.id : QUuid());
    }

    void templateNumbersChooseEditors()
    {
        using K = LegacyEditorKind;
        // Every number from 1 to 30 names an editor, some shared; for example 16 shares
        // replaceString with 6, and 30 shares fromData with 12.
        const QMap<qint64, K> expected { { 1, K::regexExpressions }, { 2, K::sequences },
            { 3, K::sequences }, { 4, K::sequences }, { 5, K::sequences }, { 6, K::replaceString },
            { 16, K::replaceString }, { 7, K::convertCharType }, { 8, K::convertCharType },
            { 9, K::convertCharType }, { 10, K::convertCharType }, { 11, K::convertCharType },
            { 12, K::fromData }, { 30, K::fromData }, { 13, K::fileExtension },
            { 14, K::fileExtension }, { 15, K::fileExtension }, { 17, K::metaData },
            { 18, K::metaData }, { 19, K::metaData }, { 20, K::metaData }, { 21, K::deleteString },
            { 22, K::deleteString }, { 23, K::deleteString }, { 24, K::addString },
            { 25, K::addString }, { 26, K::addString }, { 27, K::parentFolderName },
            { 28, K::parentFolderName }, { 29, K::parentFolderName } };
        // Scans from -2 to 209 so the edges around the 1 to 30 range are covered; every number
        // outside the map must give no editor, and its value is printed on failure.
        for (qint64 n = -2; n < 210; ++n) {
            const std::optional<K> got = legacyEditorKind(n);
            if (expected.contains(n))
                QCOMPARE(got, std::optional(expected.value(n)));
            else
                QVERIFY2(!got, qPrintable(QString::number(n)));
        }
    }

    void headerDescription()
    {
        // Template 1 carries no description: the kind's; template 3 its own.
        QCOMPARE(RuleHeaderView::descriptionFor(RuleConfig::builtInRegexExpressions()),
            QStringLiteral("正規表現を使ってリネームします"));
        QCOMPARE(RuleHeaderView::descriptionFor(RuleConfig::builtInSequencesLeading()),
            QStringLiteral("アイテム名の先頭に連番を追加します"));
    }

    void everyBuiltInPresetShowsItsContent()
    {
        SidebarManager *store = sidebar();
        RuleSettingView view(services(), {});
        view.show();
        for (const FlowPreset &preset : allPresets()) {
            // The view follows the selection with no wait, so its state is read right after each
            // change.
            store->setSelectedSideMenuUUID(preset.id);
            const QString name = preset.title;
            if (preset.isFlow) {
                QCOMPARE(view.outcome().kind, Kind::flowEditor);
                QCOMPARE(view.content()->objectName(), QStringLiteral("flowBuilder"));
                // A flow preset shows the widget named flowBuilder and no header.
                QVERIFY(!view.header());
                continue;
            }
            QVERIFY2(view.header(), qPrintable(name));
            QCOMPARE(view.header()->descriptionText(),
                RuleHeaderView::descriptionFor(preset.ruleConfigs.first()));
            // The header takes its description and image from the preset's first rule.
            QCOMPARE(view.header()->imageName(), preset.ruleConfigs.first().image().name);
            // Every built-in template has its editor.
            QVERIFY2(view.editor(), qPrintable(name));
            // A placeholder anywhere under the content would mean the editor was missing for that
            // template.
            QVERIFY(!view.content()->findChild<ContentUnavailableView *>());
        }
    }

    // In every built-in preset's editor, each field shows its edge against
    // what lies around it in the dark scheme at least as clearly as in the
    // light one (where Fusion's outline stands about 2:1 out).
    void fieldsShowTheirEdgeInTheDark()
    {
        // The palette is saved so it can be restored once both scheme runs are done.
        const QPalette saved = QApplication::palette();
        AppearanceMode appearance(UserDefaults::standard(), nullptr);
        AppearanceModeEnabler enabler(&appearance);
        SidebarManager *store = sidebar();
        // Each field of each editor, named, with its edge's contrast against
        // what is just left of it.
        const auto edgesIn = [&](ColorScheme scheme) {
            // Each scheme gets a fresh view built after its palette is set, so all of its widgets
            // are drawn with that palette.
            QApplication::setPalette(AppearanceModeEnabler::palette(scheme));
            QList<std::pair<QString, double>> edges;
            RuleSettingView view(services(), {});
            // Tall enough that the fields of the longest editor fit, since a point outside the
            // view is reported as a failure.
            view.resize(760, 2400);
            view.show();
            for (const FlowPreset &preset : allPresets()) {
                if (preset.isFlow)
                    continue;
                store->setSelectedSideMenuUUID(preset.id);
                // One screenshot of the whole view per preset, sampled below for each field.
                const QImage image = view.grab().toImage();
                for (QWidget *w : view.findChildren<QWidget *>()) {
                    const auto *line = qobject_cast<QLineEdit *>(w);
                    const auto *spin = qobject_cast<QAbstractSpinBox *>(w);
                    // Needed only for the text-edit case: QPlainTextEdit and QTextEdit both derive
                    // from QAbstractScrollArea, so box is non-null whenever textBox is true.
                    const auto *box = qobject_cast<QAbstractScrollArea *>(w);
                    const bool textBox
                        = qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w);
                    // Only visible fields that draw a frame are measured; frameless fields have no
                    // edge to compare.
                    if (!w->isVisible()
                        || !((line && line->hasFrame()) || (spin && spin->hasFrame())
                            || (textBox && box->frameShape() != QFrame::NoFrame)))
                        continue;
                    const QString name = preset.title + u' ' + w->objectName();
                    // The sample point is the field's left edge at mid height, in view
                    // coordinates.
                    const QPoint at = w->mapTo(&view, QPoint(0, w->height() / 2));
                    if (!view.rect().contains(at - QPoint(3, 0)))
                        return decltype(edges) { { name + QStringLiteral(" outside"), 0.0 } };
                    // Three pixels to the left is taken as the background just outside the field.
                    const QColor around = image.pixelColor(at - QPoint(3, 0));
                    // Starts at 1, the least contrast ratio, then keeps the better of the edge
                    // pixel and the one right of it, so a one-pixel shift in where the outline is
                    // drawn does not matter.
                    double edge = 1;
                    for (int dx = 0; dx <= 1; ++dx)
                        edge = std::max(edge,
                            ThemeColors::contrastRatio(
                                image.pixelColor(at + QPoint(dx, 0)), around));
                    edges.append({ name, edge });
                }
            }
            return edges;
        };
        const QList<std::pair<QString, double>> light = edgesIn(ColorScheme::light);
        const QList<std::pair<QString, double>> dark = edgesIn(ColorScheme::dark);
        QApplication::setPalette(saved);
        // More than 20 measured fields shows that the walk really reached the editors.
        QVERIFY(light.size() > 20);
        // Same count and same names in the same order, so each dark value is compared with its
        // light twin.
        QCOMPARE(dark.size(), light.size());
        for (qsizetype i = 0; i < light.size(); ++i) {
            QCOMPARE(dark.at(i).first, light.at(i).first);
            // Light must reach at least 1.5, and dark must be at least as high as light for the
            // same field.
            QVERIFY2(light.at(i).second >= 1.5 && dark.at(i).second >= light.at(i).second,
                qPrintable(QStringLiteral("%1: light %2, dark %3")
                               .arg(light.at(i).first)
                               .arg(light.at(i).second)
                               .arg(dark.at(i).second)));
        }
    }

    void noSelectionAndAnUnknownId()
    {
        SidebarManager *store = sidebar();
        // An id that matches no preset is selected before the view exists, so the view starts with
        // the placeholder.
        store->setSelectedSideMenuUUID(QUuid::createUuid());
        RuleSettingView view(services(), {});
        auto *placeholder = qobject_cast<ContentUnavailableView *>(view.content());
        QVERIFY(placeholder);
        QCOMPARE(placeholder->title(), QStringLiteral("リネームルール選択なし"));
        QCOMPARE(placeholder->description(),
            QStringLiteral("左のサイドバーからリネームの種類を選択してください。"));
        QCOMPARE(placeholder->symbolName(), QStringLiteral("questionmark.square.dashed"));
        // Clearing the selection afterwards gives noSelection.
        store->setSelectedSideMenuUUID(std::nullopt);
        QCOMPARE(view.outcome().kind, Kind::noSelection);
    }

    void flowEditorBelongsToItsPreset()
    {
        SidebarManager *store = sidebar();
        const QList<SidebarSection> saved = store->sidebarSection();
        QList<SidebarSection> sections = saved;
        FlowPreset second;
        second.isFlow = true;
        // A second flow preset is appended to the last section; the test expects the first preset
        // of that section to be a flow as well.
        sections.last().presets.append(second);
        store->setSidebarSection(sections);

        QList<QUuid> made;
        RuleSettingView view(
            services(), [&made](const AppServices &, const QUuid &id, QWidget *parent) {
                made.append(id);
                return new QWidget(parent);
            });
        store->setSelectedSideMenuUUID(sections.last().presets.first().id);
        store->setSelectedSideMenuUUID(second.id);
        // One call per selection, each with the selected preset's id, so the two flows do not
        // share one editor.
        QCOMPARE(made, (QList<QUuid> { sections.last().presets.first().id, second.id }));
        // Puts the sidebar back as it was before the test.
        store->setSidebarSection(saved);
    }

    void typingReachesTheStoreAndTheNames()
    {
        testsupport::TempDir dir;
        dir.makeFile(QStringLiteral("parent/a.txt"));
        dir.makeFile(QStringLiteral("parent/b.txt"));
        ItemListManager *items = services().itemList;
        items->addItems({ dir.filePath(QStringLiteral("parent/a.txt")),
            dir.filePath(QStringLiteral("parent/b.txt")) });
        QTRY_COMPARE(items->items().size(), 2);
        // Lets the rename engine finish its work on the added items before the rule is edited.
        testsupport::settleEngine(*services().rename);

        SidebarManager *store = sidebar();
        // The preset whose first rule is template 29; a null id if none, which then fails the
        // editor cast below.
        const QUuid presetId = [&] {
            for (const FlowPreset &p : allPresets()) {
                if (!p.ruleConfigs.isEmpty() && p.ruleConfigs.first().templateNumber() == 29)
                    return p.id;
            }
            return QUuid();
        }();
        store->setSelectedSideMenuUUID(presetId);

        RuleSettingView view(services(), {});
        view.resize(500, 700);
        view.show();
        // The window must be active so that focus and key events reach the field.
        QApplication::setActiveWindow(&view);
        QVERIFY(QTest::qWaitForWindowActive(&view));
        auto *editor = qobject_cast<ParentFolderNameRuleLegacyEditView *>(view.editor());
        QVERIFY(editor);
        ParentFolderNameControls *c = editor->controls();
        c->useSeparator->click();
        // Turning on the separator writes the rule, and the view must keep the same editor instead
        // of building a new one.
        QVERIFY(view.editor() == editor);

        c->prefix->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return c->prefix->hasFocus(); }));
        // The colon is dropped again, so "<:<" leaves "<<" with the cursor after both characters.
        QTest::keyClicks(c->prefix, QStringLiteral("<:<"));
        // Same editor, same field, focus and cursor where the typing left them.
        QVERIFY(view.editor() == editor);
        QCOMPARE(QApplication::focusWidget(), c->prefix);
        QCOMPARE(c->prefix->text(), QStringLiteral("<<"));
        QCOMPARE(c->prefix->cursorPosition(), 2);
        // The undo history survives the writes, which also shows the field was not rebuilt.
        QVERIFY(c->prefix->isUndoAvailable());
        QTest::keyClick(c->prefix, Qt::Key_Backspace);
        c->suffix->setFocus();
        QTest::keyClicks(c->suffix, QStringLiteral(">"));

        // The stored first rule carries the prefix left after the backspace, the suffix and the
        // toggle.
        const QJsonObject stored = storedFirstRule(presetId);
        QCOMPARE(
            stored.value(QStringLiteral("parentFolderNamePrefixSeparatorTextOfParentFolderName"))
                .toString(),
            QStringLiteral("<"));
        QCOMPARE(
            stored.value(QStringLiteral("parentFolderNameSuffixSeparatorTextOfParentFolderName"))
                .toString(),
            QStringLiteral(">"));
        QCOMPARE(stored.value(QStringLiteral("parentFolderNameIsUseSeparatorText")).toBool(), true);
        // Each file's parent folder name is wrapped in the prefix and suffix and placed at the
        // leading edge.
        QTRY_COMPARE(items->items().first().newName, QStringLiteral("<parent>a.txt"));
        QCOMPARE(items->items().last().newName, QStringLiteral("<parent>b.txt"));

        // The position is stored as typed; the other fields stay.
        c->position->radioButton(HorizontalEdge::trailing)->click();
        // At the trailing edge the folder name goes after the base name and before the extension.
        QTRY_COMPARE(items->items().first().newName, QStringLiteral("a<parent>.txt"));
        QVERIFY(view.editor() == editor);

        // Removing the items and letting the engine settle leaves it idle before cleanup drops the
        // services.
        items->removeAllItems();
        testsupport::settleEngine(*services().rename);
    }
};

// The moc output included on the next line is needed because this Q_OBJECT class is declared in a
// .cpp file.
BRISALO_WIDGET_TEST_MAIN(TestRuleSettingView)
#include "tst_rulesettingview.moc"
