/*
 * Tests the metadata rule editors in both layouts through the MetaDataEditor fixture. The fixture
 * builds either the sectioned legacy view or the compact view on one BoundEditor and exposes the
 * controls the two views share. Tests drive the date type, format, piece texts, extension and
 * position controls, then compare the bound rule with an expected one and check the write count.
 * OpenedUrls is installed as the desktop URL handler while the reference button is clicked, so the
 * click is recorded instead of opening a browser.
 */
#include "../boundeditor.h"
#include "editors/forms/brzpickerposition.h"
#include "editors/forms/brzsections.h"
#include "editors/forms/brzstepper.h"
#include "editors/forms/brzstringtextfield.h"
#include "editors/kinds/metadataruleeditview.h"
#include "editors/forms/opendateformatreferencebutton.h"
#include "editors/forms/piecetextsections.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QRadioButton>

namespace {

using DateType = RuleConfig::MetaDataDateType;

// bound is declared before view, so it is built before the editor reads bound.binding and is
// destroyed after the editor. Only the pointer matching the chosen layout, compact or legacy, is
// set; the other stays null.
struct MetaDataEditor {
    MetaDataEditor(const RuleConfig &rule, bool sectioned)
        : bound(rule)
    {
        if (sectioned) {
            legacy = new MetaDataRuleLegacyEditView(bound.binding);
            controls = legacy->controls();
            view.reset(legacy);
        } else {
            compact = new MetaDataRuleEditView(bound.binding);
            controls = compact->controls();
            view.reset(compact);
        }
        // The fixture keeps a raw pointer to the editor, which view owns.
        bound.editor = view.get();
        view->show();
    }
    BoundEditor bound;
    std::unique_ptr<RuleEditView> view;
    // Non-owning typed pointers into view, for calls that only one layout offers.
    MetaDataRuleEditView *compact = nullptr;
    MetaDataRuleLegacyEditView *legacy = nullptr;
    // Owned by whichever view was built; valid as long as view lives.
    MetaDataControls *controls = nullptr;
};

} // namespace

// Catches the addresses the editors open; nothing is launched.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // The slot name matches the method string given to setUrlHandler; it only records the URL.
    void open(const QUrl &url) { urls << url; }
};

class TestMetaDataEditors : public QObject {
    Q_OBJECT
private slots:
    // A default rule starts on the creation date, shown as radio buttons when sectioned and as a
    // three-item combo box when compact. The default format is real text rather than a
    // placeholder, and loading writes nothing.
    void freshRuleInBothLayouts()
    {
        for (bool sectioned : { false, true }) {
            MetaDataEditor e(RuleConfig(RuleKind::metaData), sectioned);
            if (sectioned) {
                QVERIFY(e.legacy->dateTypeButton(DateType::creation)->isChecked());
                QCOMPARE(
                    e.legacy->dateTypeButton(DateType::modified)->text(), QStringLiteral("変更日"));
                QCOMPARE(
                    e.legacy->dateTypeButton(DateType::shooting)->text(), QStringLiteral("撮影日"));
            } else {
                QCOMPARE(e.compact->dateTypePicker()->currentText(), QStringLiteral("作成日"));
                QCOMPARE(e.compact->dateTypePicker()->count(), 3);
                QCOMPARE(e.compact->dateTypePicker()->itemText(2), QStringLiteral("撮影日"));
            }
            QCOMPARE(e.controls->format->text(), QStringLiteral("yyyy-MM-dd HH_mm_ss"));
            QCOMPARE(e.controls->format->accessibleName(), QStringLiteral("日時フォーマット"));
            QVERIFY(e.controls->format->placeholderText().isEmpty());
            QCOMPARE(e.bound.writes, 0);
        }
    }

    // Templates 17 to 19, and a rule made from no template, show the same five sections. Only
    // template 20 puts the position picker in front of them.
    void sectionedSectionsByTemplate_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QStringList>("sections");
        const QStringList common { "dateTypeSection", "formatSection", "addTextSection",
            "separatorSection", "sectionKeepExtension" };
        QTest::newRow("17 new name") << qint64(17) << common;
        QTest::newRow("18 leading") << qint64(18) << common;
        QTest::newRow("19 trailing") << qint64(19) << common;
        QTest::newRow("20 at a place") << qint64(20) << QStringList { "pickerPosition" } + common;
        QTest::newRow("no template") << qint64(-1) << common;
    }
    void sectionedSectionsByTemplate()
    {
        QFETCH(qint64, number);
        QFETCH(QStringList, sections);
        // A positive number picks that template; the -1 row falls back to a plain metadata rule.
        const RuleConfig rule
            = number > 0 ? *RuleConfig::builtInTemplate(number) : RuleConfig(RuleKind::metaData);
        MetaDataEditor e(rule, true);
        QCOMPARE(shownFormSections(e.view.get()), sections);
        QCOMPARE(e.controls->position->editorLayout(), EditorLayout::sectioned);
        QCOMPARE(e.controls->position->section()->header(), QStringLiteral("挿入する場所"));
        // The sectioned layout has no renew checkbox; the test looks it up by objectName.
        QVERIFY(!e.view->findChild<QCheckBox *>(QStringLiteral("isIncludesReNewNaming")));
        QVERIFY(!e.legacy->referenceButton()->isHidden());
        QCOMPARE(e.bound.writes, 0);
    }

    void compactTopControls()
    {
        // The compact editor never reads the id: template 20 in a card has
        // the toggle and shows the position while it is off.
        MetaDataEditor e(*RuleConfig::builtInTemplate(20), false);
        QVERIFY(!e.view->findChild<OpenDateFormatReferenceButton *>());
        QVERIFY(!e.controls->position->isHidden());
        QCOMPARE(e.controls->position->editorLayout(), EditorLayout::compact);
        QCOMPARE(e.compact->renewToggle()->text(),
            QStringLiteral("メタデータを含むアイテム名を新たに付与"));
        // Turning the toggle on hides the position picker but leaves the date, format, added-text
        // and extension controls shown.
        e.compact->renewToggle()->click();
        QVERIFY(e.bound.rule().metaDataIsIncludesReNewNaming);
        QVERIFY(e.controls->position->isHidden());
        QVERIFY(!e.compact->dateTypePicker()->isHidden());
        QVERIFY(!e.controls->format->isHidden());
        QVERIFY(!e.controls->pieceTexts->useAddText->isHidden());
        QVERIFY(!e.controls->keepExtension->isHidden());

        MetaDataEditor renewing(*RuleConfig::builtInTemplate(17), false);
        // Built from template 17, the position starts hidden.
        QVERIFY(renewing.controls->position->isHidden());
    }

    // In the compact case, row 2 is chosen and activated is emitted by hand, because
    // setCurrentIndex alone does not emit it. The result is read straight from binding->get(). In
    // the sectioned case, one click must change only metaDataDateType and make exactly one write.
    void dateTypeWritesItsField()
    {
        MetaDataEditor compact(RuleConfig(RuleKind::metaData), false);
        QComboBox *picker = compact.compact->dateTypePicker();
        picker->setCurrentIndex(2);
        emit picker->activated(2);
        RuleConfig expected = compact.bound.binding->get().value();
        QCOMPARE(expected.metaDataDateType, DateType::shooting);

        MetaDataEditor sectioned(RuleConfig(RuleKind::metaData), true);
        const RuleConfig before = sectioned.bound.rule();
        sectioned.legacy->dateTypeButton(DateType::modified)->click();
        RuleConfig changed = before;
        changed.metaDataDateType = DateType::modified;
        QCOMPARE(sectioned.bound.rule(), changed);
        QCOMPARE(sectioned.bound.writes, 1);
    }

    // Quotes, colons and spaces reach metaDataItemNameFormat unchanged in both layouts. This
    // differs from the piece-text fields, which drop colons (see pieceTextsAndTheirTitles).
    void formatIsStoredAsTyped()
    {
        for (bool sectioned : { false, true }) {
            MetaDataEditor e(RuleConfig(RuleKind::metaData), sectioned);
            BRZStringTextField *format = e.controls->format;
            format->setFocus();
            format->selectAll();
            QTest::keyClicks(format, QStringLiteral("HH:mm 'at' \"x:y\""));
            QCOMPARE(e.bound.rule().metaDataItemNameFormat, QStringLiteral("HH:mm 'at' \"x:y\""));
            // An empty format is a format too.
            format->selectAll();
            QTest::keyClick(format, Qt::Key_Backspace);
            QCOMPARE(e.bound.rule().metaDataItemNameFormat, QString());
        }
    }

    // Values a user could not type, such as a negative index and tabs in the format and separator,
    // still show exactly as stored. Loading them makes no write in either layout.
    void storedValuesShowUnchanged()
    {
        RuleConfig rule = *RuleConfig::builtInTemplate(20);
        rule.metaDataInsertIndex = -7;
        rule.metaDataItemNameFormat = QStringLiteral("\"bad:\tformat");
        rule.metaDataDateType = DateType::shooting;
        rule.metaDataIsUseSeparatorText = true;
        rule.metaDataPrefixSeparatorTextOfDateString = QStringLiteral("a\tb");
        for (bool sectioned : { false, true }) {
            MetaDataEditor e(rule, sectioned);
            QCOMPARE(e.controls->position->indexStepper()->field()->lineEdit()->text(),
                QStringLiteral("-7"));
            QCOMPARE(e.controls->format->text(), rule.metaDataItemNameFormat);
            QCOMPARE(e.controls->pieceTexts->prefixSeparator->text(), QStringLiteral("a\tb"));
            if (sectioned)
                QVERIFY(e.legacy->dateTypeButton(DateType::shooting)->isChecked());
            else
                QCOMPARE(e.compact->dateTypePicker()->currentText(), QStringLiteral("撮影日"));
            QCOMPARE(e.bound.writes, 0);
        }
    }

    // Row titles depend on whether the separator is on. With the separator on, the added texts sit
    // around the separator and the separator rows take the date-relative titles. Typed and pasted
    // colons and tabs are dropped: "IMG:" becomes "IMG", "x\t:y" becomes "xy", and "_:" becomes
    // "_".
    void pieceTextsAndTheirTitles()
    {
        for (bool sectioned : { false, true }) {
            MetaDataEditor e(RuleConfig(RuleKind::metaData), sectioned);
            PieceTextSections *p = e.controls->pieceTexts;
            p->useAddText->click();
            QCOMPARE(p->rowTitle(p->prefixText), QStringLiteral("日時の前"));
            QCOMPARE(p->rowTitle(p->suffixText), QStringLiteral("日時の後"));
            p->prefixText->setFocus();
            QTest::keyClicks(p->prefixText, QStringLiteral("IMG:"));
            pasteText(p->suffixText, QStringLiteral("x\t:y"));
            QCOMPARE(e.bound.rule().metaDataPrefixTextOfDateString, QStringLiteral("IMG"));
            QCOMPARE(e.bound.rule().metaDataSuffixTextOfDateString, QStringLiteral("xy"));

            p->useSeparator->click();
            QCOMPARE(p->rowTitle(p->prefixText), QStringLiteral("区切り文字の前"));
            QCOMPARE(p->rowTitle(p->suffixText), QStringLiteral("区切り文字の後"));
            QCOMPARE(p->rowTitle(p->prefixSeparator), QStringLiteral("日時の前"));
            QCOMPARE(p->rowTitle(p->suffixSeparator), QStringLiteral("日時の後"));
            QCOMPARE(p->prefixText->text(), QStringLiteral("IMG"));
            QTest::keyClicks(p->prefixSeparator, QStringLiteral("_:"));
            QCOMPARE(e.bound.rule().metaDataPrefixSeparatorTextOfDateString, QStringLiteral("_"));

            e.controls->keepExtension->keepToggle()->click();
            QVERIFY(!e.bound.rule().metaDataIsKeepOrgExt);
            // Typing "jpg" in the new-extension field stores ".jpg", the same dot rule as the
            // file-extension editor.
            QTest::keyClicks(e.controls->keepExtension->newExtField(), QStringLiteral("jpg"));
            QCOMPARE(e.bound.rule().metaDataNewExt, QStringLiteral(".jpg"));

            // Every field of the rule that changed is one of these.
            RuleConfig expected(RuleKind::metaData);
            // These fields are copied from the live rule, so the comparison covers only the fields
            // the test edited.
            expected.id = e.bound.rule().id;
            expected.convertCharTypeSymbolsOtherIsOns
                = e.bound.rule().convertCharTypeSymbolsOtherIsOns;
            expected.convertCharTypeSymbolsMathIsOns
                = e.bound.rule().convertCharTypeSymbolsMathIsOns;
            expected.convertCharTypeSymbolsBracketIsOns
                = e.bound.rule().convertCharTypeSymbolsBracketIsOns;
            expected.metaDataIsUseAddText = true;
            expected.metaDataPrefixTextOfDateString = QStringLiteral("IMG");
            expected.metaDataSuffixTextOfDateString = QStringLiteral("xy");
            expected.metaDataIsUseSeparatorText = true;
            expected.metaDataPrefixSeparatorTextOfDateString = QStringLiteral("_");
            expected.metaDataIsKeepOrgExt = false;
            expected.metaDataNewExt = QStringLiteral(".jpg");
            QCOMPARE(e.bound.rule(), expected);
        }
    }

    void positionWritesItsTwoFields()
    {
        MetaDataEditor e(*RuleConfig::builtInTemplate(20), true);
        // Choosing the trailing edge and committing a typed 1200 each set their own field: the
        // position and the index.
        e.controls->position->radioButton(HorizontalEdge::trailing)->click();
        commitTypedNumber(e.controls->position->indexStepper()->field(), QStringLiteral("1200"));
        QCOMPARE(e.bound.rule().metaDataInsertPosition, HorizontalEdge::trailing);
        QCOMPARE(e.bound.rule().metaDataInsertIndex, 1200);
    }

    void referenceButtonOpensTheConfiguredPage()
    {
        OpenedUrls opened;
        // Handlers for both schemes catch the click, and both are removed before the URL checks
        // run.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &opened, "open");
        MetaDataEditor e(*RuleConfig::builtInTemplate(18), true);
        OpenDateFormatReferenceButton *button = e.legacy->referenceButton();
        QCOMPARE(button->text(), QStringLiteral("日時フォーマットのクイックリファレンスを表示"));
        button->click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QCOMPARE(opened.urls.size(), 1);
        const QUrl url = opened.urls.first();
        // The URL must be the button's own referenceURL, sent once, and must be a valid https page
        // with the date-format path.
        QCOMPARE(url, OpenDateFormatReferenceButton::referenceURL());
        QVERIFY(url.isValid());
        QVERIFY2(url.host().endsWith(QLatin1String(".example")), qPrintable(url.toString()));
        // A secure page of the support site, beside the regular-expression reference.
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QVERIFY2(url.host().startsWith(QLatin1String("support.")), qPrintable(url.toString()));
        QCOMPARE(url.path(), QStringLiteral("/brisalo/date-and-time-format-quick-reference/"));
        QCOMPARE(e.bound.writes, 0);
    }
};

BRISALO_WIDGET_TEST_MAIN(TestMetaDataEditors)
#include "tst_metadataeditors.moc"
