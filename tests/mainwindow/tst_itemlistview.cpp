// The list pane and the window around the table: hints, counts, the
// debounced search and its focus request, the folder-access panel, the open
// panel, the sheets tied to their flags and the enable rule during a run.

#include "editors/rulesettingview.h"
#include "engine/itemlistmanager.h"
#include "enginesettle.h"
#include "export/exportcsvsheet.h"
#include "kit/appearance.h"
#include "kit/fontroles.h"
#include "kit/splitview.h"
#include "kit/themecolors.h"
#include "mainwindow/contentview.h"
#include "mainwindow/detailview.h"
#include "mainwindow/headerview.h"
#include "mainwindow/itemtable/itemtableview.h"
#include "mainwindow/listview/itemlistview.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/openpanel/openpanel.h"
#include "mainwindow/permission/permissioncaution.h"
#include "mainwindow/runsheet/nowrenamingview.h"
#include "sidebar/rulesview.h"
#include "testsupport.h"
#include "windowfixture.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <memory>

namespace {

// Adds the paths and waits for the list to finish. It returns false if adding has not finished
// within 30 s, and true only when the list has also stopped adding after the models settle.
bool addAndSettle(testsupport::WindowModels &models, const QStringList &paths)
{
    ItemListManager *list = &models.engine.list;
    // The spy is made before addItems so that a finish signal sent during the call itself is still
    // counted.
    QSignalSpy finished(list, &ItemListManager::addingFinished);
    list->addItems(paths);
    // A timeout makes the caller's QVERIFY fail instead of hanging. Settling is skipped in that
    // case.
    if (!finished.wait(30000))
        return false;
    // Settling lets filtering and validation that were queued by the add finish before the views
    // are checked.
    models.settle();
    return !list->isAdding();
}

} // namespace

// Each slot runs against fresh models made in init and dropped in cleanup, so no items, filters or
// flags carry over from one test to the next.
class TestItemListView : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hintsAndStatusFollowTheList();
    void searchFiltersOnceAfterThePause();
    void searchFocusRequestIsAnsweredAndLowered();
    void permissionPanelFollowsTheFolders();
    void permissionRowPaths_data();
    void permissionRowPaths();
    void grantingAFolderRevalidates();
    void openPanelAddsTypedFilesAndFoldersInOneCall();
    void openPanelKeepsWrongPathsAndCancels();
    void openPanelTakesTheSelection();
    void sheetsFollowTheirFlags();
    void panesAndTheirWidths();
    void runDisablesTheContentNotTheWindow();
    void searchFieldLeavesWindowKeysToTheWindow_data();
    void searchFieldLeavesWindowKeysToTheWindow();
    void hintsAreReadableInLightAndDark();
    void hintFitsTheRowsArea_data();
    void hintFitsTheRowsArea();

private:
    // Reads through the services copied in init, so it is valid only between init and cleanup.
    ItemListManager *list() const { return m_services.itemList; }
    std::unique_ptr<MainWindow> makeWindow();

    // The models of the running test, made fresh for each.
    std::unique_ptr<testsupport::WindowModels> m_models;
    // Filled from m_models in init. It is cleared in cleanup before m_models is reset, so it never
    // outlives the objects it refers to.
    AppServices m_services;
    std::unique_ptr<testsupport::TempDir> m_dir;
};

// Puts every setting a test may change back to a known start: an empty keyword, all kinds, depth
// -1, sorting by added order forward, no folders needing permission and the confirm phase.
void TestItemListView::init()
{
    m_models = std::make_unique<testsupport::WindowModels>();
    m_services = m_models->services();
    m_dir = std::make_unique<testsupport::TempDir>();
    list()->setKeywordFilterText(QString());
    list()->setTargetKind(ItemListManager::TargetKind::all);
    list()->setDepthOfFolder(-1);
    list()->setSortDescriptors(
        { { ItemListManager::SortKey::addedNum, ItemListManager::SortOrder::forward } });
    RenameManagerTestAccess::setNeedPermissionUrls(*m_services.rename, {});
    RenameManagerTestAccess::setRenamePhase(
        *m_services.rename, RenameManager::RenamePhase::confirm);
    // Settles so that work queued by the resets above is done before the test body runs.
    testsupport::settleEngine(*m_services.rename);
}

void TestItemListView::cleanup()
{
    // Empties the list and settles before the services and models go away, so no queued engine
    // work runs against destroyed objects.
    list()->removeAllItems();
    testsupport::settleEngine(*m_services.rename);
    m_services = {};
    m_models.reset();
}

// The window is shown and activated. Tests that need keyboard focus still wait for it to become
// active.
std::unique_ptr<MainWindow> TestItemListView::makeWindow()
{
    auto window = std::make_unique<MainWindow>(m_services);
    window->show();
    window->activateWindow();
    return window;
}

void TestItemListView::hintsAndStatusFollowTheList()
{
    // A bare view with no window around it, sized so that the hints and the status label have
    // room.
    ItemListView view(list(), m_services.rename, m_services.globalData, m_services.sandbox);
    view.resize(800, 500);
    view.show();
    auto *dropHint = view.findChild<QLabel *>(QStringLiteral("dropHint"));
    auto *noTargets = view.findChild<QLabel *>(QStringLiteral("noTargetsHint"));
    QVERIFY(dropHint->isVisible());
    QVERIFY(!noTargets->isVisible());
    // An empty list shows the drop hint and the plain count, with no selection part.
    QCOMPARE(view.summaryText(), QStringLiteral("0項目"));
    // The hints lie over the table, centred, without taking its place.
    QVERIFY(view.table()->geometry().contains(dropHint->geometry().center()));

    QStringList paths;
    for (const char *name : { "a.txt", "b.txt", "c.txt", "d.txt", "e.txt" })
        paths.append(m_dir->makeFile(QString::fromLatin1(name)));
    // Five files make the list non-empty, so the drop hint goes away and the count reads five.
    QVERIFY(addAndSettle(*m_models, paths));
    QVERIFY(!dropHint->isVisible());
    QCOMPARE(view.summaryText(), QStringLiteral("5項目"));
    // Selecting two of the five items (the first and the fourth) switches the summary to its
    // longer selected-of-total form.
    list()->setSelection({ list()->items().at(0).id, list()->items().at(3).id });
    QCOMPARE(view.summaryText(), QStringLiteral("5項目中の2項目を選択"));
    // The longer text is shown whole, not cut to the width of the shorter one.
    auto *summary = view.findChild<QLabel *>(QStringLiteral("statusSummary"));
    // QTRY is used because the label widens only after the layout has run again for the new text.
    QTRY_VERIFY(summary->width() >= summary->fontMetrics().horizontalAdvance(summary->text()));
    list()->setSelection({});
    QCOMPARE(view.summaryText(), QStringLiteral("5項目"));

    // Everything filtered out: the other hint.
    list()->setTargetKind(ItemListManager::TargetKind::folder);
    list()->applyFilters();
    testsupport::settleEngine(*m_services.rename);
    QVERIFY(!dropHint->isVisible());
    QVERIFY(noTargets->isVisible());
    QCOMPARE(view.summaryText(), QStringLiteral("0項目"));
    // Puts the kind back and settles, so the engine is idle with all items when cleanup runs.
    list()->setTargetKind(ItemListManager::TargetKind::all);
    list()->applyFilters();
    testsupport::settleEngine(*m_services.rename);
}

void TestItemListView::searchFiltersOnceAfterThePause()
{
    ItemListView view(list(), m_services.rename, m_services.globalData, m_services.sandbox);
    QStringList paths;
    for (const char *name : { "apple.txt", "apricot.txt", "banana.txt" })
        paths.append(m_dir->makeFile(QString::fromLatin1(name)));
    QVERIFY(addAndSettle(*m_models, paths));
    // Each pass of filtering asks for validation, so this spy counts how often the list was
    // filtered.
    QSignalSpy requests(list(), &ItemListManager::validationRequested);

    QLineEdit *field = view.searchField();
    field->show();
    // Three letters typed at once: the model's text follows each keystroke,
    // the list is filtered once, after the pause.
    QTest::keyClicks(field, QStringLiteral("apr"));
    // The model's keyword follows the field at once, while the filtering itself waits for the
    // debounce.
    QCOMPARE(list()->keywordFilterText(), QStringLiteral("apr"));
    QVERIFY(view.isSearchPending());
    // Still three items: the timer has not fired yet.
    QCOMPARE(list()->items().size(), 3);
    // After the pause only "apricot.txt" contains "apr"; "apple" has "app" and "banana" has
    // neither.
    QTRY_COMPARE(list()->items().size(), 1);
    QVERIFY(!view.isSearchPending());
    // One request for three keystrokes shows that the keystrokes were coalesced into a single
    // filter pass.
    QCOMPARE(requests.count(), 1);
    QCOMPARE(list()->items().first().previousName, QStringLiteral("apricot.txt"));

    // Clearing the field filters again after the pause.
    field->clear();
    // Clearing goes through the same debounce, so the full list comes back only after the pause.
    QVERIFY(view.isSearchPending());
    QTRY_COMPARE(list()->items().size(), 3);
    testsupport::settleEngine(*m_services.rename);
}

void TestItemListView::searchFocusRequestIsAnsweredAndLowered()
{
    auto window = makeWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QLineEdit *field = window->findChild<QLineEdit *>(QStringLiteral("searchField"));
    QVERIFY(field);
    // The field lives in the detail toolbar, not inside the list view.
    QCOMPARE(field->parentWidget(), window->detailToolbar());
    // Focus is moved away first, so the field's focus can only come from the request.
    window->itemListView()->table()->setFocus();
    m_services.globalData->setRequestsSearchFieldFocus(true);
    QTRY_VERIFY(field->hasFocus());
    // The request flag is lowered once the field has taken focus.
    QVERIFY(!m_services.globalData->requestsSearchFieldFocus());
    // Asked again while it already has focus: still answered and lowered.
    m_services.globalData->setRequestsSearchFieldFocus(true);
    // No QTRY here: when the field already has focus, the flag is lowered at once.
    QVERIFY(!m_services.globalData->requestsSearchFieldFocus());
}

void TestItemListView::permissionPanelFollowsTheFolders()
{
    ItemListView view(list(), m_services.rename, m_services.globalData, m_services.sandbox);
    view.resize(900, 600);
    view.show();
    QWidget *group = view.findChild<QWidget *>(QStringLiteral("permissionGroup"));
    QVERIFY(!group->isVisible());

    const QUrl first = QUrl::fromLocalFile(m_dir->makeDir(QStringLiteral("one")));
    // "/Users" is not created. It is one of the restricted folders listed in the
    // permissionRowPaths data, so its row should offer no grant button.
    const QUrl users = QUrl::fromLocalFile(QStringLiteral("/Users"));
    const QUrl second = QUrl::fromLocalFile(m_dir->makeDir(QStringLiteral("two")));
    // The rows follow the order of the URLs.
    RenameManagerTestAccess::setNeedPermissionUrls(*m_services.rename, { first, users, second });
    QVERIFY(group->isVisible());
    // The panel's height is capped so that the table keeps room below it.
    QVERIFY(view.permissionPanel()->maximumHeight() <= 280);
    QList<PermissionRow *> rows = view.permissionPanel()->rows();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0)->url(), first);
    QCOMPARE(rows.at(1)->url(), users);
    QVERIFY(rows.at(0)->findChild<QPushButton *>(QStringLiteral("permissionGrant")));
    // A restricted folder offers no grant, only its note.
    QVERIFY(!rows.at(1)->findChild<QPushButton *>(QStringLiteral("permissionGrant")));
    QVERIFY(rows.at(1)->findChild<QLabel *>(QStringLiteral("permissionRestricted")));

    // A folder that stays keeps its row.
    PermissionRow *kept = rows.at(2);
    // The pointer comparison shows that the row for a folder that stays is reused, not built
    // again.
    RenameManagerTestAccess::setNeedPermissionUrls(*m_services.rename, { second });
    rows = view.permissionPanel()->rows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first(), kept);

    RenameManagerTestAccess::setNeedPermissionUrls(*m_services.rename, {});
    // The group hides again when no folder needs permission.
    QVERIFY(!group->isVisible());
}

void TestItemListView::permissionRowPaths_data()
{
    // Each row gives the path shown for a URL and whether that folder counts as restricted.
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("restricted");
    // Trailing slashes are dropped except on the root, "." and ".." are resolved, and non-ASCII
    // names are shown as typed. Only the listed top-level folders are restricted, not folders
    // below them such as "/Users/me".
    QTest::newRow("plain") << QUrl::fromLocalFile("/home/me/Photos") << "/home/me/Photos" << false;
    QTest::newRow("trailing slash dropped")
        << QUrl::fromLocalFile("/home/me/Photos/") << "/home/me/Photos" << false;
    QTest::newRow("root stays root") << QUrl::fromLocalFile("/") << "/" << true;
    QTest::newRow("users") << QUrl::fromLocalFile("/Users") << "/Users" << true;
    QTest::newRow("volumes with slash") << QUrl::fromLocalFile("/Volumes/") << "/Volumes" << true;
    QTest::newRow("standardized") << QUrl::fromLocalFile("/home/me/../me/./Docs") << "/home/me/Docs"
                                  << false;
    QTest::newRow("not percent-encoded")
        << QUrl::fromLocalFile("/home/me/写真 2024") << "/home/me/写真 2024" << false;
    QTest::newRow("below a restricted folder")
        << QUrl::fromLocalFile("/Users/me") << "/Users/me" << false;
}

void TestItemListView::permissionRowPaths()
{
    QFETCH(QUrl, url);
    QFETCH(QString, shown);
    QFETCH(bool, restricted);
    QCOMPARE(PermissionRow::displayPath(url), shown);
    QCOMPARE(PermissionRow::isRestrictedFolder(url), restricted);
}

void TestItemListView::grantingAFolderRevalidates()
{
    const QString folder = m_dir->makeDir(QStringLiteral("granted"));
    QWidget host;
    // The row is parented to a shown host so that its dialog has a window to open over.
    PermissionRow row(QUrl::fromLocalFile(folder), m_services.rename, m_services.sandbox, &host);
    host.show();
    QSignalSpy validated(m_services.rename, &RenameManager::needPermissionUrlsChanged);
    // presentImporter returns the dialog it opened and marks the row as presented.
    QFileDialog *dialog = row.presentImporter();
    QVERIFY(dialog);
    QVERIFY(row.isPresented());
    // The panel is opened on the row's folder; a second press opens nothing more.
    QCOMPARE(QDir(dialog->directory()).absolutePath(), QDir(folder).absolutePath());
    // While the row is presented, a second call returns null instead of opening a second dialog.
    QVERIFY(!row.presentImporter());
    dialog->selectFile(folder);
    // Accepting with the folder selected records it in the sandbox's accessed URLs under its
    // cleaned path, and the row is no longer presented.
    static_cast<QDialog *>(dialog)->accept();
    QVERIFY(!row.isPresented());
    QVERIFY(m_services.sandbox->accessedUrls().contains(QDir::cleanPath(folder)));

    // A cancelled panel stores nothing.
    const QString other = m_dir->makeDir(QStringLiteral("other"));
    PermissionRow otherRow(
        QUrl::fromLocalFile(other), m_services.rename, m_services.sandbox, &host);
    QFileDialog *second = otherRow.presentImporter();
    // A rejected dialog ends the presented state but adds nothing to the sandbox.
    second->reject();
    QVERIFY(!otherRow.isPresented());
    QVERIFY(!m_services.sandbox->accessedUrls().contains(QDir::cleanPath(other)));
}

void TestItemListView::openPanelAddsTypedFilesAndFoldersInOneCall()
{
    const QString a = m_dir->makeFile(QStringLiteral("a.txt"));
    const QString b = m_dir->makeFile(QStringLiteral("sub/b.txt"));
    const QString folder = m_dir->makeDir(QStringLiteral("folder"));
    auto window = makeWindow();
    QSignalSpy finished(list(), &ItemListManager::addingFinished);
    // Raising the importer flag is what opens the panel. The window creates it as a window-modal
    // sheet.
    m_services.globalData->setIsPresentedFileImporter(true);
    OpenPanel *panel = window->openPanel();
    QVERIFY(panel);
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->windowModality(), Qt::WindowModal);

    // A folder typed with its slash is browsed into; relative names follow it.
    panel->setCurrentFolder(m_dir->path());
    auto *field = panel->findChild<QLineEdit *>(QStringLiteral("openPanelPath"));
    // "sub/" ends in a slash, so Return browses into that folder instead of adding it, and the
    // panel stays open.
    QTest::keyClicks(field, QStringLiteral("sub/"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(panel->currentFolder(), QDir::cleanPath(m_dir->filePath(QStringLiteral("sub"))));
    QVERIFY(panel->isVisible());

    // Quoted names may mix absolute and relative paths. "b.txt" is resolved against the current
    // folder, which is now "sub".
    field->setText(QStringLiteral("\"%1\" \"b.txt\" \"%2\"").arg(folder, a));
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(finished.wait(30000));
    // A single addingFinished shows that all three paths went to the list in one addItems call.
    QCOMPARE(finished.count(), 1);
    // A successful add closes the panel and lowers its flag.
    QVERIFY(!m_services.globalData->isPresentedFileImporter());
    testsupport::settleEngine(*m_services.rename);
    QStringList listed;
    for (const ItemModel &item : list()->items())
        listed.append(item.path);
    // The list sorts by added order, so the items keep the typed order: the folder (cleaned), then
    // b, then a.
    QCOMPARE(listed, QStringList({ QDir::cleanPath(folder), b, a }));
}

void TestItemListView::openPanelKeepsWrongPathsAndCancels()
{
    auto window = makeWindow();
    m_services.globalData->setIsPresentedFileImporter(true);
    OpenPanel *panel = window->openPanel();
    panel->setCurrentFolder(m_dir->path());
    auto *field = panel->findChild<QLineEdit *>(QStringLiteral("openPanelPath"));
    // Resolved against the temporary folder, where no such file exists.
    field->setText(QStringLiteral("missing.txt"));
    QTest::keyClick(field, Qt::Key_Return);
    // Nothing is added; the panel stays with a message.
    QVERIFY(panel->isVisible());
    QVERIFY(panel->findChild<QLabel *>(QStringLiteral("openPanelMessage"))->isVisible());
    // A failed entry keeps the panel open and its flag raised.
    QVERIFY(m_services.globalData->isPresentedFileImporter());
    // Cancel lowers the flag and adds nothing, and no add is left running.
    panel->findChild<QPushButton *>(QStringLiteral("openPanelCancel"))->click();
    QVERIFY(!m_services.globalData->isPresentedFileImporter());
    QVERIFY(list()->itemsMaster().isEmpty());
    QVERIFY(!list()->isAdding());
}

void TestItemListView::openPanelTakesTheSelection()
{
    m_dir->makeFile(QStringLiteral("x.txt"));
    m_dir->makeDir(QStringLiteral("y"));
    // A parentless panel is used so that the selection path can be tested without a main window.
    OpenPanel panel(nullptr, m_dir->path());
    panel.show();
    auto *view = panel.findChild<QAbstractItemView *>(QStringLiteral("openPanelView"));
    // The file system model lists the folder asynchronously, so the test waits for both entries to
    // appear.
    QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 2);
    view->selectAll();
    // Accepting with the view's selection and an empty path field returns the selected paths.
    panel.accept();
    QCOMPARE(panel.result(), int(QDialog::Accepted));
    QStringList chosen = panel.selectedPaths();
    // Sorted because the selection order is not fixed.
    chosen.sort();
    QCOMPARE(chosen, QStringList({ m_dir->filePath("x.txt"), m_dir->filePath("y") }));
    // A leading "~" expands to the home folder, and the base folder is then not used.
    QCOMPARE(OpenPanel::parseTypedPaths(QStringLiteral("~/a"), QStringLiteral("/tmp")),
        QStringList({ QDir::homePath() + QStringLiteral("/a") }));
}

void TestItemListView::sheetsFollowTheirFlags()
{
    auto window = makeWindow();
    // Raising the export flag creates the sheet as a window-modal dialog.
    m_services.globalData->setIsPresentedExportCsvSettings(true);
    auto *made = qobject_cast<ExportCSVSheet *>(window->exportSheet());
    QVERIFY(made);
    QVERIFY(made->isVisible());
    QCOMPARE(made->windowModality(), Qt::WindowModal);
    // Rejecting the sheet lowers the flag that opened it.
    made->reject();
    QVERIFY(!m_services.globalData->isPresentedExportCsvSettings());

    // Closing the run sheet lowers its flag too.
    m_services.globalData->setIsPresentedConfirmRunRename(true);
    QDialog *run = window->runSheet();
    QVERIFY(qobject_cast<NowRenamingView *>(run));
    QCOMPARE(run->windowModality(), Qt::WindowModal);
    run->reject();
    QVERIFY(!m_services.globalData->isPresentedConfirmRunRename());
    // With both flags down, no sheet counts as presented.
    QVERIFY(!m_services.globalData->isAnySheetPresented());
}

void TestItemListView::panesAndTheirWidths()
{
    auto window = makeWindow();
    ContentView *content = window->contentView();
    QVERIFY(content->sidebarColumn()->findChild<RulesView *>());
    QVERIFY(content->detailColumn()->ruleEditorPane()->findChild<RuleSettingView *>());
    // The sidebar is kept between 202 and 240 pixels, the rule editor between 380 and 600, and the
    // list has a minimum of 400. The split's widths are saved under the autosave key.
    QCOMPARE(content->sidebarColumn()->minimumWidth(), 202);
    QCOMPARE(content->sidebarColumn()->maximumWidth(), 240);
    DetailView *detail = content->detailColumn();
    QCOMPARE(detail->ruleEditorPane()->minimumWidth(), 380);
    QCOMPARE(detail->ruleEditorPane()->maximumWidth(), 600);
    QCOMPARE(detail->itemListView()->minimumWidth(), 400);
    QCOMPARE(detail->split()->autosaveKey(), QStringLiteral("detailSplitWidth"));
    QVERIFY(content->sidebarColumn()->width() <= 240);
    QVERIFY(detail->ruleEditorPane()->width() >= 380 && detail->ruleEditorPane()->width() <= 600);

    // The middle picker's slot widens while folders are walked.
    HeaderView *header = detail->headerView();
    // Depth -1 keeps the folder-behaviour slot at 380. A walked depth such as 2 widens it to 560,
    // while the other two slots keep fixed caps.
    list()->setDepthOfFolder(-1);
    QCOMPARE(header->slotWidget(HeaderView::Slot::addedFolderBehavior)->maximumWidth(), 380);
    list()->setDepthOfFolder(2);
    QCOMPARE(header->slotWidget(HeaderView::Slot::addedFolderBehavior)->maximumWidth(), 560);
    QCOMPARE(header->slotWidget(HeaderView::Slot::targetKind)->maximumWidth(), 300);
    QCOMPARE(header->slotWidget(HeaderView::Slot::typeFilter)->maximumWidth(), 400);
    // Puts the depth back so that the header is in its narrow state again.
    list()->setDepthOfFolder(-1);
}

void TestItemListView::runDisablesTheContentNotTheWindow()
{
    auto window = makeWindow();
    // Every phase other than confirm counts as a run.
    for (auto phase : { RenameManager::RenamePhase::preRename,
             RenameManager::RenamePhase::mainRename, RenameManager::RenamePhase::finalizing,
             RenameManager::RenamePhase::finished, RenameManager::RenamePhase::errored }) {
        RenameManagerTestAccess::setRenamePhase(*m_services.rename, phase);
        // During a run the content and the toolbar are disabled while the window itself stays
        // enabled, so sheets over it can still be used.
        QVERIFY(!window->centralWidget()->isEnabled());
        QVERIFY(!window->detailToolbar()->isEnabled());
        QVERIFY(window->isEnabled());
        // A sheet opened meanwhile keeps its own state.
        m_services.globalData->setIsPresentedConfirmRunRename(true);
        // The sheet is a separate dialog, so the disabled content does not disable it.
        QVERIFY(window->runSheet()->isEnabled());
        // The run sheet cannot be dismissed during a run, only in confirm.
        RenameManagerTestAccess::setRenamePhase(
            *m_services.rename, RenameManager::RenamePhase::confirm);
        // The phase is set back to confirm first, because only then can the sheet be dismissed.
        // Dismissing it lowers the flag, so each pass starts with the sheet closed.
        window->runSheet()->reject();
        QVERIFY(!m_services.globalData->isPresentedConfirmRunRename());
    }
    RenameManagerTestAccess::setRenamePhase(
        *m_services.rename, RenameManager::RenamePhase::confirm);
    QVERIFY(window->centralWidget()->isEnabled());
    QVERIFY(window->detailToolbar()->isEnabled());
    // Back in confirm, the content and toolbar are enabled again and the table accepts drops.
    QVERIFY(window->itemListView()->table()->isDropEnabled());
}

void TestItemListView::searchFieldLeavesWindowKeysToTheWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("window");
    // Ctrl with E, R, 0 or comma belongs to the window. Editing keys and plain typing stay with
    // the field.
    QTest::newRow("Ctrl+E export") << int(Qt::Key_E) << int(Qt::ControlModifier) << true;
    QTest::newRow("Ctrl+R run") << int(Qt::Key_R) << int(Qt::ControlModifier) << true;
    QTest::newRow("Ctrl+0 new window") << int(Qt::Key_0) << int(Qt::ControlModifier) << true;
    QTest::newRow("Ctrl+, settings") << int(Qt::Key_Comma) << int(Qt::ControlModifier) << true;
    QTest::newRow("Ctrl+C copy") << int(Qt::Key_C) << int(Qt::ControlModifier) << false;
    QTest::newRow("Ctrl+V paste") << int(Qt::Key_V) << int(Qt::ControlModifier) << false;
    QTest::newRow("Ctrl+Z undo") << int(Qt::Key_Z) << int(Qt::ControlModifier) << false;
    QTest::newRow("Ctrl+A select all") << int(Qt::Key_A) << int(Qt::ControlModifier) << false;
    QTest::newRow("plain E") << int(Qt::Key_E) << 0 << false;
    QTest::newRow("Space") << int(Qt::Key_Space) << 0 << false;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << false;
    QTest::newRow("Ctrl+Left word") << int(Qt::Key_Left) << int(Qt::ControlModifier) << false;
}

void TestItemListView::searchFieldLeavesWindowKeysToTheWindow()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, window);
    const auto mods = Qt::KeyboardModifiers(modifiers);
    // First the static check alone, with no widget involved.
    QKeyEvent probe(QEvent::KeyPress, key, mods);
    QCOMPARE(ItemListView::isWindowCommandKey(&probe), window);
    // The field answers the shortcut check: a window key is not taken, so
    // the window's shortcut fires.
    ItemListView view(list(), m_services.rename, m_services.globalData, m_services.sandbox);
    QLineEdit *field = view.searchField();
    field->show();
    field->setText(QStringLiteral("abc"));
    // Only plain E carries text, so that it reads as typing.
    QKeyEvent override(QEvent::ShortcutOverride, key, mods,
        key == Qt::Key_E && !mods ? QStringLiteral("e") : QString());
    // The event starts ignored, so that any acceptance comes from the field itself.
    override.ignore();
    QApplication::sendEvent(field, &override);
    // Window keys must stay ignored for the shortcut to fire. Of the field's keys, only E and
    // Backspace are checked for acceptance; the other rows are checked by the static check alone.
    if (window)
        QVERIFY(!override.isAccepted());
    else if (key == Qt::Key_E || key == Qt::Key_Backspace)
        QVERIFY(override.isAccepted()); // typing stays with the field
}

void TestItemListView::hintsAreReadableInLightAndDark()
{
    // The palette is saved so that it can be restored for the tests that follow.
    const QPalette saved = QApplication::palette();
    // Inside a window, as in the program.
    QWidget window;
    // Made with new and owned by its parent window, which deletes it at the end of the scope.
    auto &view = *new ItemListView(
        list(), m_services.rename, m_services.globalData, m_services.sandbox, &window);
    for (const ColorScheme scheme : { ColorScheme::light, ColorScheme::dark }) {
        // Switched while the view is up: the hints follow.
        QApplication::setPalette(AppearanceModeEnabler::palette(scheme));
        const QColor base = QApplication::palette().color(QPalette::Base);
        for (QLabel *hint : { view.dropHint(), view.noTargetsHint() }) {
            // Grabbing makes the label paint, so its palette reflects the new scheme before it is
            // read.
            hint->grab(); // painted in the new scheme
            const QColor text = hint->palette().color(QPalette::WindowText);
            // The faded hint text must still reach the minimum contrast against the base colour.
            QVERIFY2(ThemeColors::contrastRatio(text, base) >= ThemeColors::kMinimumTextContrast,
                qPrintable(hint->objectName()));
            // Still faded: not the full text colour.
            QVERIFY(text != QApplication::palette().color(QPalette::Text));
        }
    }
    // Restores the saved palette so the dark scheme does not leak into later tests.
    QApplication::setPalette(saved);
}

// The hint over the empty list stands whole in the rows' area: in the large
// title where that is roomy, in a smaller size where the area is low, and
// not at all where even the body size would not fit.
void TestItemListView::hintFitsTheRowsArea_data()
{
    // The rows' height is the hint's body-size height plus room. A negative room makes the area
    // shorter than even the body size.
    QTest::addColumn<int>("room"); // the rows' height, from the hint's height in body size
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("large");
    // 400 leaves space for the large title, 4 fits only a smaller size, and -4 fits nothing, so
    // the hint hides.
    QTest::newRow("roomy") << 400 << true << true;
    QTest::newRow("low") << 4 << true << false;
    QTest::newRow("too low") << -4 << false << false;
}

void TestItemListView::hintFitsTheRowsArea()
{
    QFETCH(int, room);
    QFETCH(bool, shown);
    QFETCH(bool, large);
    ItemListView view(list(), m_services.rename, m_services.globalData, m_services.sandbox);
    view.resize(800, 500);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QLabel *hint = view.dropHint();
    QWidget *rows = view.table()->viewport();
    // How tall the hint is in the body size at the rows' width.
    QLabel probe(hint->text());
    probe.setWordWrap(true);
    probe.setMargin(hint->margin());
    probe.setFont(roleFont(FontRole::Body));
    // The width is the smaller of the natural width and the rows' width. For example, a natural
    // 300 with rows 780 wide measures at 300.
    const int bodyHeight = probe.heightForWidth(std::min(probe.sizeHint().width(), rows->width()));
    const int rowsHeight = bodyHeight + room;
    // Changes the view by the difference between the rows' heights. For example, a 500-high view
    // with 450-high rows and a target of 120 becomes 170 high.
    view.resize(800, view.height() - rows->height() + rowsHeight);
    // Waits until the layout gives the viewport exactly the target height.
    QVERIFY(QTest::qWaitFor([&] { return rows->height() == rowsHeight; }));
    // Lets the hint react to the new size before it is checked.
    QApplication::processEvents();

    QCOMPARE(hint->isVisible(), shown);
    if (!shown)
        return;
    // Exactly the large title in roomy cases. In a low area the font must be some smaller size.
    QCOMPARE(hint->font() == roleFont(FontRole::LargeTitle), large);
    if (!large)
        QVERIFY(hint->font().pointSizeF() < roleFont(FontRole::LargeTitle).pointSizeF());
    // Whole, and inside the rows' area.
    QVERIFY(hint->height() >= hint->heightForWidth(hint->width()));
    QVERIFY(hint->width() >= hint->minimumSizeHint().width());
    // The viewport's rectangle is mapped into view coordinates, so that it compares with the
    // hint's geometry in the same frame.
    const QRect area(rows->mapTo(&view, QPoint()), rows->size());
    QVERIFY2(area.contains(hint->geometry()),
        qPrintable(QStringLiteral("hint %1,%2 %3x%4 outside the rows")
                       .arg(hint->x())
                       .arg(hint->y())
                       .arg(hint->width())
                       .arg(hint->height())));
}

BRISALO_WIDGET_TEST_MAIN(TestItemListView)
#include "tst_itemlistview.moc"
