// Texts written in Markdown reach screen readers as words: in every
// language, no accessible name or description of the views that show such
// texts holds emphasis marks or a link's address. Every sheet is announced by
// its title.

#include "app/bundleinfo.h"
#include "app/jqnotificationutility.h"
#include "app/notificationrequestsheet.h"
#include "app/translations.h"
#include "editors/kinds/regexexpressionsruleeditview.h"
#include "editors/rulebinding.h"
#include "engine/items/itemmodel.h"
#include "export/exportcsvsheet.h"
#include "kit/whatsnew.h"
#include "mainwindow/itemtable/markpopover.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/openpanel/openpanel.h"
#include "mainwindow/permission/permissioncaution.h"
#include "mainwindow/permission/sandboximporter.h"
#include "mainwindow/runsheet/nowrenamingview.h"
#include "rules/ruleconfig.h"
#include "servicesfixture.h"
#include "testsupport.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>

#include <memory>

namespace {

// Every accessible name and description under `root` that still reads as
// Markdown.
QStringList markdownLeft(QWidget *root)
{
    // The root is added because findChildren returns only descendants, and the root's own name
    // must be checked too.
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    QStringList found;
    for (QWidget *widget : std::as_const(widgets)) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        // Widgets with no accessible interface are not read by a screen reader, so they are
        // skipped.
        if (!accessible)
            continue;
        for (const QAccessible::Text role : { QAccessible::Name, QAccessible::Description }) {
            const QString text = accessible->text(role);
            if (text.contains(QStringLiteral("**")) || text.contains(QStringLiteral("](")))
                found.append(widget->objectName() + QStringLiteral(": ") + text);
        }
    }
    return found;
}

} // namespace

class TestAccessibleNames : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase()
    {
        // Runs once after the last test and puts Japanese back after the rows have switched
        // languages.
        Translations::install(*QCoreApplication::instance(), { QStringLiteral("ja") });
    }

    void noMarkdownRead_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("view");
        // 3 languages × 3 views gives 9 rows, named view first, such as "permission/zh_CN", while
        // the columns hold language first.
        for (const char *language : { "ja", "en", "zh_CN" }) {
            for (const char *view : { "permission", "unchecked mark", "capture help" })
                QTest::addRow("%s/%s", view, language) << language << view;
        }
    }
    void noMarkdownRead()
    {
        QFETCH(QString, language);
        QFETCH(QString, view);
        // Installed before the widget is built, so texts set in its constructor come out in this
        // row's language.
        Translations::install(*QCoreApplication::instance(), { language });
        testsupport::Services services;
        std::unique_ptr<QWidget> widget;
        if (view == u"permission") {
            widget = std::make_unique<PermissionCaution>(
                &services.engine.rename, JQSandBoxManager::shared());
        } else if (view == u"unchecked mark") {
            ItemModel item;
            item.previousName = QStringLiteral("a.txt");
            item.path = QStringLiteral("/tmp/a.txt");
            widget = std::make_unique<MarkPopoverContent>(item, ItemStatus::noChange, true);
        } else {
            RuleConfig rule = *RuleConfig::builtInTemplate(1);
            widget = std::make_unique<RegexExpressionsRuleLegacyEditView>(
                std::make_shared<ValueRuleBinding>(rule), &services.engine.list);
        }
        widget->show();
        const QStringList left = markdownLeft(widget.get());
        // On failure each offending widget is listed on its own line.
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u'\n')));
    }

    void sheetsAreNamedByTheirTitles_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("sheet");
        // 2 languages × 12 sheets gives 24 rows.
        for (const char *language : { "ja", "en" }) {
            for (const char *sheet :
                { "what's new", "notification", "notification question", "run/confirm",
                    "run/running", "run/finished", "run/errored", "open panel", "permission panel",
                    "toolbar customisation", "export", "export encoding alert" })
                QTest::addRow("%s/%s", sheet, language) << language << sheet;
        }
    }
    // The name a screen reader announces is the sheet's visible title, or its
    // window title where it shows none.
    void sheetsAreNamedByTheirTitles()
    {
        QFETCH(QString, language);
        QFETCH(QString, sheet);
        Translations::install(*QCoreApplication::instance(), { language });
        testsupport::WindowModels models;
        testsupport::TempDir dir;
        MainWindow window(models.services());
        window.show();
        QDialog *dialog = nullptr;
        QString title;
        // Reads the visible title label of whichever dialog is current, so it must be called only
        // after dialog is assigned.
        const auto titleOf = [&](const char *label) {
            return dialog->findChild<QLabel *>(QString::fromLatin1(label))->text();
        };
        using Phase = RenameManager::RenamePhase;
        if (sheet == u"what's new") {
            dialog = new NewFunctionSheetView({}, QStringLiteral("Brisalo"), &window);
            title = titleOf("newFunctionsTitle");
        } else if (sheet == u"notification") {
            dialog = new NotificationRequestPreviewSheetView(
                QStringLiteral("Brisalo"), QString(), &window);
            title = titleOf("notificationTitle");
        } else if (sheet == u"notification question") {
            // This dialog comes from requestAuthorization, so its expected title is built from
            // titleText and the app name rather than read from a label.
            dialog = NotificationRequestPreviewSheet::requestAuthorization(
                &window, JQNotificationUtility::shared());
            title = NotificationRequestPreviewSheetView::titleText(BundleInfo::appName());
        } else if (sheet.startsWith(u"run/")) {
            // Each run row maps to a phase. Any run row other than the first three becomes
            // errored.
            const Phase phase = sheet == u"run/confirm" ? Phase::confirm
                : sheet == u"run/running"               ? Phase::mainRename
                : sheet == u"run/finished"              ? Phase::finished
                                                        : Phase::errored;
            // The phase is set before NowRenamingView is built, so the view starts in it.
            RenameManagerTestAccess::setRenamePhase(models.engine.rename, phase);
            dialog = new NowRenamingView(models.services(), &window);
            // In mainRename no runSheetTitle label is read. The expected name is this fixed text
            // for both languages.
            title = phase == Phase::mainRename ? QStringLiteral("リネーム処理中")
                                               : titleOf("runSheetTitle");
        } else if (sheet == u"open panel") {
            // The open and permission panels have no visible title, so their window title is what
            // is expected.
            dialog = new OpenPanel(&window, dir.path());
            title = dialog->windowTitle();
        } else if (sheet == u"permission panel") {
            dialog = SandBoxImporter::open(&window, JQSandBoxManager::shared(), dir.path(), {});
            title = dialog->windowTitle();
        } else if (sheet == u"toolbar customisation") {
            // The palette builds its dialog inside the window, where findChild finds it by
            // objectName.
            window.detailToolbar()->runCustomizationPalette();
            dialog = window.findChild<QDialog *>(QStringLiteral("toolbarCustomization"));
            title = DetailToolbar::customizeTitle();
        } else {
            // A name the default Shift JIS cannot hold brings the encoding alert.
            dir.makeFile(QStringLiteral("😀.txt"));
            QVERIFY(models.list(dir, { QStringLiteral("😀.txt") }));
            auto *exportSheet = ExportCSVSheet::present(models.services(), &window);
            dialog = exportSheet;
            title = titleOf("exportCsvTitle");
            // The encoding alert comes after a destination is chosen and may appear later, so the
            // test waits up to 10 s for currentAlert. The alert's message text serves as its
            // title.
            if (sheet == u"export encoding alert") {
                exportSheet->chooseDestination();
                QVERIFY(QTest::qWaitFor([&] { return exportSheet->currentAlert(); }, 10000));
                dialog = exportSheet->currentAlert();
                title = static_cast<QMessageBox *>(dialog)->text();
            }
        }
        QVERIFY(dialog);
        // Some sheets are already shown when made. open() is called only for those that are not.
        if (!dialog->isVisible())
            dialog->open();
        // An empty title would make the three comparisons below pass trivially.
        QVERIFY(!title.isEmpty());
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(dialog);
        QVERIFY(accessible);
        // The accessible name, the widget's accessibleName and its window title must all equal the
        // shown title.
        QCOMPARE(accessible->text(QAccessible::Name), title);
        QCOMPARE(dialog->accessibleName(), title);
        QCOMPARE(dialog->windowTitle(), title);
        dialog->hide();
    }
};

BRISALO_WIDGET_TEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
