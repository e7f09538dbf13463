// The header's three pickers: the kind picker's counts and filtering, the
// folder-adding picker and its toggle, the content-type catalogue.

#include "engine/itemlistmanager.h"
#include "engine/items/contenttypes.h"
#include "mainwindow/headerview.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/pickers/addedfolderbehaviorpicker.h"
#include "mainwindow/pickers/targetkindpicker.h"
#include "mainwindow/pickers/titlecombobox.h"
#include "mainwindow/pickers/typefilterpicker.h"
#include "testsupport.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QSet>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTranslator>

#include <memory>

using TargetKind = ItemListManager::TargetKind;

// Qt Test runs init before and cleanup after every test function and every data row, so each test
// gets new WindowModels, services copied from them and a new temporary directory. The add and
// choose helpers drive the engine and the pickers the way the window would.
class TestHeaderPickers : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each of its data rows. It builds the models, services and
    // directory that the tests use.
    void init();
    void cleanup();

    // Each _data function adds columns and named rows, and the test of the same name runs once per
    // row, reading its values with QFETCH.
    void kindCountsAndFiltering_data();
    void kindCountsAndFiltering();
    void rechoosingTheKindDoesNothing();
    void countsFollowTheListWithoutRecounting();
    void depthPickerHidesToggleButKeepsIt();
    void depthChangeDoesNotRewalk();
    void addingFolderToggleShowsInFull_data();
    void addingFolderToggleShowsInFull();
    void catalogueHasSixtyChoicesUnderTwelveHeadings();
    void headingsCannotBeChosen();
    void typeFilterRunsThroughTheEngine();
    void headerWidthFollowsDepth();
    void pickersShowTheirWholeTitles();
    void chosenTitlesReadableInTheDefaultWindow_data();
    void chosenTitlesReadableInTheDefaultWindow();
    void rowWrapsWhenThePickersDoNotFit();
    void shortenedTitleEndsInEllipsis_data();
    void shortenedTitleEndsInEllipsis();
    void identifierTypesTakeOnlyTypesOfTheirOwn();
    void typeRowsAreDistinct();
    void identifierChoicesFilterByExtension_data();
    void identifierChoicesFilterByExtension();

private:
    // Points into m_services, so it is valid only between init and cleanup.
    ItemListManager *list() const { return m_services.itemList; }
    // Returns false if the engine does not report the adding finished in time.
    bool add(const QStringList &paths);
    // Activates the combo's entry at `index` as a click in its popup would.
    static void choose(QComboBox *combo, int index);

    // The models of the running test, made fresh for each.
    std::unique_ptr<testsupport::WindowModels> m_models;
    // Copied from m_models in init. Cleanup empties it before the models are destroyed, so no
    // copied service outlives what it refers to.
    AppServices m_services;
    // Not reset in cleanup. The next init replaces it, which drops the previous directory.
    std::unique_ptr<testsupport::TempDir> m_dir;
};

// Hands the paths to the item list and blocks for up to 30 seconds until addingFinished arrives.
// It then settles the rename engine, so that items, counts and filters are up to date when a test
// reads them. An empty list returns true at once and never touches the engine.
bool TestHeaderPickers::add(const QStringList &paths)
{
    if (paths.isEmpty())
        return true;
    // The spy is created before addItems, so a signal emitted while addItems is still running is
    // counted as well.
    QSignalSpy finished(list(), &ItemListManager::addingFinished);
    list()->addItems(paths);
    if (!finished.wait(30000))
        return false;
    // Settling comes only after a successful wait. On timeout, the test fails without waiting any
    // further.
    testsupport::settleEngine(*m_services.rename);
    return true;
}

// setCurrentIndex alone does not emit activated, which is the signal a user's pick in the popup
// emits. Setting the index first means a handler of activated already sees the new current entry.
void TestHeaderPickers::choose(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Every filter setting the pickers read is set to a neutral value: no keyword, all kinds, all
// types, depth -1 and the adding-folder toggle off. The filters are then applied and the engine
// settled, so each test starts from the same shown list.
void TestHeaderPickers::init()
{
    m_models = std::make_unique<testsupport::WindowModels>();
    m_services = m_models->services();
    m_dir = std::make_unique<testsupport::TempDir>();
    list()->setKeywordFilterText(QString());
    list()->setTargetKind(TargetKind::all);
    list()->setTypeFilterUTType(QString());
    list()->setDepthOfFolder(-1);
    list()->setIsAddAddingFolder(false);
    list()->applyFilters();
    testsupport::settleEngine(*m_services.rename);
}

// Items are removed and the engine settled while the services still exist. Only then are the
// services cleared and the models destroyed, in that order.
void TestHeaderPickers::cleanup()
{
    list()->removeAllItems();
    testsupport::settleEngine(*m_services.rename);
    m_services = {};
    m_models.reset();
}

// The rows cover no items, one kind only and both kinds, so every count is checked at zero and at
// a non-zero value.
void TestHeaderPickers::kindCountsAndFiltering_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("folders");
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("files only") << 3 << 0;
    QTest::newRow("folders only") << 0 << 2;
    QTest::newRow("mixed") << 2 << 3;
}

// Makes files f0.txt, f1.txt… and folders d0, d1…, and adds them all. The test then checks that
// each kind entry's title is its name followed by the full-width bracketed item count. Choosing a
// kind must narrow items() but leave the counts alone.
void TestHeaderPickers::kindCountsAndFiltering()
{
    QFETCH(int, files);
    QFETCH(int, folders);
    QStringList paths;
    for (int i = 0; i < files; ++i)
        paths.append(m_dir->makeFile(QStringLiteral("f%1.txt").arg(i), "x"));
    for (int i = 0; i < folders; ++i)
        paths.append(m_dir->makeDir(QStringLiteral("d%1").arg(i)));
    QVERIFY(add(paths));

    TargetKindPicker picker(list());
    QComboBox *combo = picker.comboBox();
    // Entries are found by their data, the kind as an int, rather than by row, because the combo
    // also holds a separator row.
    const auto textOf
        = [combo](TargetKind kind) { return combo->itemText(combo->findData(int(kind))); };
    // For the "mixed" row (2 files, 3 folders), the all entry must read ファイルとフォルダ（5項目）.
    const auto expected = [](const char *name, int count) {
        return QString::fromUtf8(name) + QStringLiteral("（%1項目）").arg(count);
    };
    QCOMPARE(textOf(TargetKind::all), expected("ファイルとフォルダ", files + folders));
    QCOMPARE(textOf(TargetKind::file), expected("ファイルのみ", files));
    QCOMPARE(textOf(TargetKind::folder), expected("フォルダのみ", folders));

    // With only files shown, items() holds exactly the files. For "mixed" that is 2 of the 5
    // items.
    choose(combo, combo->findData(int(TargetKind::file)));
    QCOMPARE(list()->targetKind(), TargetKind::file);
    QCOMPARE(list()->items().size(), files);
    // The counts keep counting every listed item, whatever is shown.
    QCOMPARE(textOf(TargetKind::all), expected("ファイルとフォルダ", files + folders));
    QCOMPARE(textOf(TargetKind::folder), expected("フォルダのみ", folders));

    // Switching to folders and back to all shows that each choice refilters from the whole list,
    // not from what the last choice left.
    choose(combo, combo->findData(int(TargetKind::folder)));
    QCOMPARE(list()->items().size(), folders);
    choose(combo, combo->findData(int(TargetKind::all)));
    QCOMPARE(list()->items().size(), files + folders);
}

// The picker is built after the kind is stored as file, so it must start on that entry. Choosing
// the entry that is already current must emit no kind change, no new shown list and no validation
// request.
void TestHeaderPickers::rechoosingTheKindDoesNothing()
{
    QVERIFY(add({ m_dir->makeFile(QStringLiteral("a.txt"), "x") }));
    list()->setTargetKind(TargetKind::file);
    TargetKindPicker picker(list());
    QComboBox *combo = picker.comboBox();
    QCOMPARE(combo->currentData().toInt(), int(TargetKind::file));
    // The spies start only after the picker is built, so they count nothing but what the choose
    // calls cause.
    QSignalSpy kind(list(), &ItemListManager::targetKindChanged);
    QSignalSpy shown(list(), &ItemListManager::itemsChanged);
    QSignalSpy validation(list(), &ItemListManager::validationRequested);
    choose(combo, combo->currentIndex());
    QCOMPARE(kind.count(), 0);
    QCOMPARE(shown.count(), 0);
    QCOMPARE(validation.count(), 0);
    // The separator after the first entry is no choice either.
    choose(combo, 1);
    QCOMPARE(kind.count(), 0);
}

// The picker is built before any item is added and is never rebuilt. Its folder title must still
// show 1 after the add and 0 after removeAllItems, following the list's folder count.
void TestHeaderPickers::countsFollowTheListWithoutRecounting()
{
    TargetKindPicker picker(list());
    QComboBox *combo = picker.comboBox();
    QVERIFY(add(
        { m_dir->makeFile(QStringLiteral("a.txt"), "x"), m_dir->makeDir(QStringLiteral("d")) }));
    QCOMPARE(list()->fileItemCount(), 1);
    QCOMPARE(list()->folderItemCount(), 1);
    QVERIFY(combo->itemText(combo->findData(int(TargetKind::folder))).contains(u"1項目"));
    list()->removeAllItems();
    QCOMPARE(list()->folderItemCount(), 0);
    QVERIFY(combo->itemText(combo->findData(int(TargetKind::folder))).contains(u"0項目"));
}

// Depth 2 and the toggle on, both stored before the picker exists, must show up in the combo and
// the checkbox. Choosing -1 then hides the toggle without clearing the stored flag, and choosing 0
// shows it again, still checked.
void TestHeaderPickers::depthPickerHidesToggleButKeepsIt()
{
    list()->setDepthOfFolder(2);
    list()->setIsAddAddingFolder(true);
    AddedFolderBehaviorPicker picker(list());
    QComboBox *combo = picker.comboBox();
    QCheckBox *toggle = picker.addingFolderToggle();
    QCOMPARE(combo->currentData().toInt(), 2);
    QVERIFY(!toggle->isHidden());
    QVERIFY(toggle->isChecked());
    // -1, divider, 1…9, divider, 0.
    QCOMPARE(combo->count(), 13);
    QCOMPARE(combo->itemText(0), QStringLiteral("そのフォルダ内のアイテムを取得しない"));
    // Row 4 holds depth 3: row 0 is -1, row 1 a divider, and rows 2, 3 and 4 are depths 1, 2 and
    // 3.
    QCOMPARE(combo->itemText(4), QStringLiteral("第 3 階層までのアイテムを取得する"));
    // Row 11 is the second divider, so the last row, 12, holds 0.
    QCOMPARE(combo->itemData(12).toInt(), 0);

    choose(combo, 0);
    QCOMPARE(list()->depthOfFolder(), -1);
    QVERIFY(toggle->isHidden());
    QVERIFY(list()->isAddAddingFolder());
    choose(combo, combo->findData(0));
    QCOMPARE(list()->depthOfFolder(), 0);
    QVERIFY(!toggle->isHidden());
    QVERIFY(toggle->isChecked());

    // A click on the toggle writes through to the list. Setting the flag on the list then checks
    // the box again, so the binding works both ways.
    toggle->click();
    QVERIFY(!list()->isAddAddingFolder());
    list()->setIsAddAddingFolder(true);
    QVERIFY(toggle->isChecked());
}

// A file two levels down under top is added with depth 1, and then depth 0 is chosen. The stored
// depth changes, but itemsMasterChanged never fires and the master list keeps its size, so the
// items already added are left as they were.
void TestHeaderPickers::depthChangeDoesNotRewalk()
{
    m_dir->makeFile(QStringLiteral("top/inner/deep.txt"), "x");
    list()->setDepthOfFolder(1);
    QVERIFY(add({ m_dir->path() + QStringLiteral("/top") }));
    // Read after add has settled, so it holds everything the depth-1 add produced.
    const qsizetype before = list()->itemsMaster().size();
    AddedFolderBehaviorPicker picker(list());
    QSignalSpy master(list(), &ItemListManager::itemsMasterChanged);
    choose(picker.comboBox(), picker.comboBox()->findData(0));
    QCOMPARE(list()->depthOfFolder(), 0);
    QCOMPARE(master.count(), 0);
    QCOMPARE(list()->itemsMaster().size(), before);
}

// One row has the toggle visible from construction (depth 2). The other makes it visible through a
// choice, from -1 to 0.
void TestHeaderPickers::addingFolderToggleShowsInFull_data()
{
    QTest::addColumn<int>("storedDepth");
    QTest::addColumn<int>("chosenDepth");
    QTest::newRow("shown from the start") << 2 << 2;
    QTest::newRow("shown after a choice") << -1 << 0;
}

void TestHeaderPickers::addingFolderToggleShowsInFull()
{
    // A faded toggle would be grey text on grey: it ends fully opaque.
    QFETCH(int, storedDepth);
    QFETCH(int, chosenDepth);
    list()->setDepthOfFolder(storedDepth);
    AddedFolderBehaviorPicker picker(list());
    // Shown, so that any visibility effect on the toggle actually runs rather than staying
    // pending.
    picker.show();
    choose(picker.comboBox(), picker.comboBox()->findData(chosenDepth));
    QCheckBox *toggle = picker.addingFolderToggle();
    QVERIFY(!toggle->isHidden());
    // A toggle with no opacity effect passes as it is. If it has one, QTRY_COMPARE polls until the
    // opacity reaches 1.0 or the default timeout runs out.
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(toggle->graphicsEffect());
    if (effect)
        QTRY_COMPARE(effect->opacity(), 1.0);
}

// The catalogue holds 72 entries: 12 headings first, then 60 choices, each of whose parentType
// names one of the headings. In the combo, the 60 choices plus the all-types row at 0 are
// selectable, and the 12 heading rows are not, giving 73 rows in total.
void TestHeaderPickers::catalogueHasSixtyChoicesUnderTwelveHeadings()
{
    const QList<TypeFilterPicker::TypeEntry> &catalog = TypeFilterPicker::typeCatalog();
    QCOMPARE(catalog.size(), 72);
    QSet<QString> headings;
    for (int i = 0; i < 12; ++i) {
        QVERIFY(catalog.at(i).isHeading());
        headings.insert(catalog.at(i).utType);
    }
    // Starting at 12 relies on every heading coming before every choice in the catalogue.
    for (int i = 12; i < 72; ++i)
        QVERIFY2(headings.contains(catalog.at(i).parentType), qPrintable(catalog.at(i).utType));
    // Built once and shared.
    QCOMPARE(&TypeFilterPicker::typeCatalog(), &catalog);

    TypeFilterPicker picker(list());
    QComboBox *combo = picker.comboBox();
    int choosable = 0;
    int headingRows = 0;
    // Headings are told apart from choices only by the missing Qt::ItemIsSelectable flag on their
    // model item.
    for (int i = 0; i < combo->count(); ++i) {
        const QModelIndex index = combo->model()->index(i, 0);
        if (index.flags() & Qt::ItemIsSelectable)
            ++choosable;
        else
            ++headingRows;
    }
    QCOMPARE(choosable, 61);
    QCOMPARE(headingRows, 12);
    QCOMPARE(combo->itemText(0), QStringLiteral("すべてのドキュメント種類"));
    // Row 1 is the first heading, and row 2 its first choice, image/jpeg. That choice's title
    // lists .jpg and ends in a full-width closing bracket.
    QCOMPARE(combo->itemText(1), QStringLiteral("image"));
    QCOMPARE(
        combo->itemData(2, TypeFilterPicker::TypeRole).toString(), QStringLiteral("image/jpeg"));
    QVERIFY(combo->itemText(2).contains(u".jpg"));
    QVERIFY(combo->itemText(2).endsWith(u'）'));
    // An identifier entry still gets an extension text, ".rtfd", while a type with no extensions
    // gets "none".
    QCOMPARE(TypeFilterPicker::extensionsText(QStringLiteral("com.apple.rtfd")),
        QStringLiteral(".rtfd"));
    QCOMPARE(TypeFilterPicker::extensionsText(QStringLiteral("inode/directory")),
        QStringLiteral("none"));
}

// A click on heading row 1 must leave the stored type unchanged. Key presses must skip heading
// rows as well: Down from row 0 jumps over heading 1 to row 2, and Up returns to 0.
void TestHeaderPickers::headingsCannotBeChosen()
{
    TypeFilterPicker picker(list());
    QComboBox *combo = picker.comboBox();
    QSignalSpy changed(list(), &ItemListManager::typeFilterUTTypeChanged);
    // A click on a heading row in the popup.
    emit combo->activated(1);
    QCOMPARE(changed.count(), 0);
    // Keys step over the headings: down from "all" lands on the first choice.
    picker.show();
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), 2);
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(combo->currentIndex(), 0);
    // Moving up from the first image choice never stops on its heading.
    const int secondHeading = combo->findText(QStringLiteral("movie"));
    QVERIFY(secondHeading > 0);
    // Starts on the first choice under the movie heading. Up must skip the heading and land on the
    // last choice of the group above it, at secondHeading - 1.
    combo->setCurrentIndex(secondHeading + 1);
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(combo->currentIndex(), secondHeading - 1);
}

// Three files and one folder are added. image/jpeg matches both a.jpg and b.JPEG, so the
// extension's case does not matter and 2 items show.
void TestHeaderPickers::typeFilterRunsThroughTheEngine()
{
    QVERIFY(add({ m_dir->makeFile(QStringLiteral("a.jpg"), "x"),
        m_dir->makeFile(QStringLiteral("b.JPEG"), "x"),
        m_dir->makeFile(QStringLiteral("c.txt"), "x"), m_dir->makeDir(QStringLiteral("d")) }));
    TypeFilterPicker picker(list());
    QComboBox *combo = picker.comboBox();
    choose(combo, combo->findData(QStringLiteral("image/jpeg"), TypeFilterPicker::TypeRole));
    QCOMPARE(list()->typeFilterUTType(), QStringLiteral("image/jpeg"));
    QCOMPARE(list()->items().size(), 2);
    // A type no listed item has leaves the table empty.
    choose(combo, combo->findData(QStringLiteral("application/zip"), TypeFilterPicker::TypeRole));
    QCOMPARE(list()->items().size(), 0);
    // All types again shows every item of the chosen kind.
    list()->setTargetKind(TargetKind::file);
    list()->applyFilters();
    choose(combo, 0);
    QCOMPARE(list()->typeFilterUTType(), QString());
    QCOMPARE(list()->items().size(), 3);
    // Re-choosing does not refilter.
    QSignalSpy shown(list(), &ItemListManager::itemsChanged);
    choose(combo, 0);
    QCOMPARE(shown.count(), 0);
}

// The header's maximum width for the depth slot must grow when the depth moves from -1 to 3. The
// slot's widget must carry that same maximum, so the widget follows a depth change made on the
// list.
void TestHeaderPickers::headerWidthFollowsDepth()
{
    list()->setDepthOfFolder(-1);
    HeaderView header(list());
    const int narrow = header.maximumWidth(HeaderView::Slot::addedFolderBehavior);
    list()->setDepthOfFolder(3);
    QVERIFY(header.maximumWidth(HeaderView::Slot::addedFolderBehavior) > narrow);
    QCOMPARE(header.slotWidget(HeaderView::Slot::addedFolderBehavior)->maximumWidth(),
        header.maximumWidth(HeaderView::Slot::addedFolderBehavior));
}

// All three pickers are placed in one wide header. Each combo must be wider than its chosen title,
// and every slot must stay within the header's maximum for it.
void TestHeaderPickers::pickersShowTheirWholeTitles()
{
    list()->setDepthOfFolder(-1);
    HeaderView header(list());
    auto *kind = new TargetKindPicker(list());
    auto *depth = new AddedFolderBehaviorPicker(list());
    auto *type = new TypeFilterPicker(list());
    header.setPicker(HeaderView::Slot::targetKind, kind);
    header.setPicker(HeaderView::Slot::addedFolderBehavior, depth);
    header.setPicker(HeaderView::Slot::typeFilter, type);
    // Room for everything: each combo shows its whole chosen title.
    header.resize(1500, header.sizeHint().height());
    header.show();
    QVERIFY(QTest::qWaitForWindowExposed(&header));
    for (QComboBox *combo : { kind->comboBox(), depth->comboBox(), type->comboBox() }) {
        // This is the pixel advance of the title in the combo's own font. The combo must be
        // strictly wider, because its width also covers its frame and arrow.
        const int needed = combo->fontMetrics().horizontalAdvance(combo->currentText());
        QVERIFY2(combo->width() > needed,
            qPrintable(QStringLiteral("%1: %2 <= %3")
                           .arg(combo->currentText())
                           .arg(combo->width())
                           .arg(needed)));
    }
    // The longest depth title fits too, and every slot keeps its maximum.
    depth->comboBox()->setCurrentIndex(depth->comboBox()->count() - 1);
    // QTRY_VERIFY waits, because the relayout after the index change may not have happened yet.
    QTRY_VERIFY(depth->comboBox()->width()
        > depth->comboBox()->fontMetrics().horizontalAdvance(depth->comboBox()->currentText()));
    for (HeaderView::Slot slot : { HeaderView::Slot::targetKind,
             HeaderView::Slot::addedFolderBehavior, HeaderView::Slot::typeFilter })
        QVERIFY(header.slotWidget(slot)->width() <= header.maximumWidth(slot));
}

namespace {

// The header's combo boxes, in slot order.
QList<TitleComboBox *> headerCombos(const QWidget *header)
{
    QList<TitleComboBox *> combos;
    for (const char *name : { "targetKindPicker", "depthOfFolderPicker", "typeFilterPicker" }) {
        auto *combo = header->findChild<TitleComboBox *>(QString::fromLatin1(name));
        if (combo)
            combos.append(combo);
    }
    return combos;
}

// What of a header's texts does not show whole: a combo's chosen title that
// is neither whole within its width nor cut with "…" (with the whole title as
// tooltip), a label or toggle narrower than its text, a picker past the edge.
QStringList unreadableTexts(const QWidget *header)
{
    QStringList faults;
    for (const TitleComboBox *combo : headerCombos(header)) {
        const QString whole = combo->currentText();
        const QString shown = combo->shownText();
        const int needed = combo->fontMetrics().horizontalAdvance(shown);
        if (needed > combo->textWidth())
            faults.append(QStringLiteral("%1 wider (%2) than its room (%3)")
                              .arg(shown)
                              .arg(needed)
                              .arg(combo->textWidth()));
        if (shown != whole
            && (!shown.endsWith(QChar(0x2026)) || combo->toolTip() != whole
                || !whole.startsWith(shown.chopped(1))))
            faults.append(
                QStringLiteral("%1 cut as %2 (tooltip %3)").arg(whole, shown, combo->toolTip()));
    }
    // Labels are held to their minimum size hint, but toggles to their full size hint. A toggle
    // narrower than its preferred size counts as cut.
    for (const QLabel *label : header->findChildren<QLabel *>()) {
        if (label->isVisible() && label->width() < label->minimumSizeHint().width())
            faults.append(QStringLiteral("label %1 cut").arg(label->text()));
    }
    for (const QCheckBox *box : header->findChildren<QCheckBox *>()) {
        if (box->isVisible() && box->width() < box->sizeHint().width())
            faults.append(QStringLiteral("toggle %1 cut").arg(box->text()));
    }
    const QRect inside = header->contentsRect();
    // Only direct children are checked, and zero-width ones are skipped. Any part reaching past
    // the right or bottom of the contents rectangle is a fault.
    for (const QWidget *child : header->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && child->width() > 0
            && (child->geometry().right() > inside.right()
                || child->geometry().bottom() > inside.bottom()))
            faults.append(QStringLiteral("%1 past the edge").arg(child->objectName()));
    }
    return faults;
}

} // namespace

// Each language is paired with a depth and a kind, so titles from three translations and from both
// ends of the depth list are checked.
void TestHeaderPickers::chosenTitlesReadableInTheDefaultWindow_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("depth");
    QTest::addColumn<TargetKind>("kind");
    QTest::newRow("ja/level 3, files") << "ja" << 3 << TargetKind::file;
    QTest::newRow("ja/every level, all") << "ja" << 0 << TargetKind::all;
    QTest::newRow("en/level 3, files") << "en" << 3 << TargetKind::file;
    QTest::newRow("en/inside not added, all") << "en" << -1 << TargetKind::all;
    QTest::newRow("zh_CN/level 9, files") << "zh_CN" << 9 << TargetKind::file;
    QTest::newRow("zh_CN/every level, all") << "zh_CN" << 0 << TargetKind::all;
}

// Loads the translation for the row's language from resources, installs it, and makes that
// language the default locale. The scope guard undoes both even when a QVERIFY returns early.
void TestHeaderPickers::chosenTitlesReadableInTheDefaultWindow()
{
    QFETCH(QString, language);
    QFETCH(int, depth);
    QFETCH(TargetKind, kind);
    QTranslator table;
    QVERIFY(table.load(QStringLiteral(":/i18n/brisalo_") + language));
    QCoreApplication::installTranslator(&table);
    // A copy of the default locale before the change, for the guard to restore.
    const QLocale before;
    QLocale::setDefault(QLocale(language));
    const auto restore = qScopeGuard([&] {
        QCoreApplication::removeTranslator(&table);
        QLocale::setDefault(before);
    });

    // Twelve files, so the kind picker's title must show the count 12. The test checks this on the
    // first combo.
    QStringList names;
    for (int i = 0; i < 12; ++i)
        names.append(QStringLiteral("file%1.txt").arg(i));
    for (const QString &name : std::as_const(names))
        m_dir->makeFile(name, "x");
    QVERIFY(m_models->list(*m_dir, names));
    list()->setDepthOfFolder(depth);
    list()->setTargetKind(kind);

    // The window is built after the list holds its items and settings, and it must open at 1200 by
    // 800.
    MainWindow window(m_services);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), QSize(1200, 800));
    auto *header = window.findChild<HeaderView *>(QStringLiteral("headerView"));
    QVERIFY(header);
    QCOMPARE(headerCombos(header).size(), 3);
    QVERIFY(headerCombos(header).first()->currentText().contains(u"12"));
    // QTRY_COMPARE retries, because the header's layout can still change after the window is first
    // exposed.
    QTRY_COMPARE(unreadableTexts(header), QStringList());
    // At the default size every chosen title shows whole, none shortened.
    for (const TitleComboBox *combo : headerCombos(header))
        QCOMPARE(combo->shownText(), combo->currentText());
}

// At its preferred size the header lays the pickers on one line with nothing cut. Narrower than
// that, it must wrap onto more lines, still with nothing cut and no two pickers overlapping.
void TestHeaderPickers::rowWrapsWhenThePickersDoNotFit()
{
    list()->setDepthOfFolder(3);
    HeaderView header(list());
    header.setPicker(HeaderView::Slot::targetKind, new TargetKindPicker(list()));
    header.setPicker(HeaderView::Slot::addedFolderBehavior, new AddedFolderBehaviorPicker(list()));
    header.setPicker(HeaderView::Slot::typeFilter, new TypeFilterPicker(list()));
    const QSize oneLine = header.sizeHint();
    header.resize(oneLine);
    header.show();
    QVERIFY(QTest::qWaitForWindowExposed(&header));
    QCOMPARE(header.lineCount(), 1);
    QCOMPARE(unreadableTexts(&header), QStringList());

    // Narrower than the row but wider than each picker: more lines, nothing cut.
    int widest = 0;
    for (HeaderView::Slot slot : { HeaderView::Slot::targetKind,
             HeaderView::Slot::addedFolderBehavior, HeaderView::Slot::typeFilter })
        widest = std::max(widest, header.slotWidget(slot)->sizeHint().width());
    // 40 pixels more than the widest picker, so each picker can sit whole on a line of its own
    // while the row as a whole no longer fits.
    const int narrow = widest + 40;
    QVERIFY(narrow < oneLine.width());
    // heightForWidth must report the extra lines before the resize, so the header can be given
    // that height.
    QVERIFY(header.heightForWidth(narrow) > oneLine.height());
    header.resize(narrow, header.heightForWidth(narrow));
    QTRY_VERIFY(header.lineCount() > 1);
    QCOMPARE(unreadableTexts(&header), QStringList());
    // No two pickers overlap.
    const QRect a = header.slotWidget(HeaderView::Slot::targetKind)->geometry();
    const QRect b = header.slotWidget(HeaderView::Slot::addedFolderBehavior)->geometry();
    const QRect c = header.slotWidget(HeaderView::Slot::typeFilter)->geometry();
    QVERIFY(!a.intersects(b) && !b.intersects(c) && !a.intersects(c));
}

// Each row pairs a slot with the object name of the combo that its picker puts in the header.
void TestHeaderPickers::shortenedTitleEndsInEllipsis_data()
{
    QTest::addColumn<HeaderView::Slot>("slot");
    QTest::addColumn<QString>("combo");
    QTest::newRow("kind") << HeaderView::Slot::targetKind << "targetKindPicker";
    QTest::newRow("depth") << HeaderView::Slot::addedFolderBehavior << "depthOfFolderPicker";
    QTest::newRow("type") << HeaderView::Slot::typeFilter << "typeFilterPicker";
}

// Depth 3 and the application/javascript type are stored before the header is built, so the depth
// and type pickers start on a chosen, non-default entry. Only the row's picker is installed.
void TestHeaderPickers::shortenedTitleEndsInEllipsis()
{
    QFETCH(HeaderView::Slot, slot);
    QFETCH(QString, combo);
    list()->setDepthOfFolder(3);
    list()->setTypeFilterUTType(QStringLiteral("application/javascript"));
    HeaderView header(list());
    switch (slot) {
    case HeaderView::Slot::targetKind:
        header.setPicker(slot, new TargetKindPicker(list()));
        break;
    case HeaderView::Slot::addedFolderBehavior:
        header.setPicker(slot, new AddedFolderBehaviorPicker(list()));
        break;
    case HeaderView::Slot::typeFilter:
        header.setPicker(slot, new TypeFilterPicker(list()));
        break;
    }
    // Searched by the row's object name, so a picker that names its combo differently fails here.
    auto *box = header.findChild<TitleComboBox *>(combo);
    QVERIFY(box);
    // As narrow as the header goes: the title no longer fits whole.
    const int narrow = header.minimumSizeHint().width();
    QVERIFY(narrow < header.sizeHint().width());
    header.resize(narrow, header.heightForWidth(narrow));
    header.show();
    QVERIFY(QTest::qWaitForWindowExposed(&header));
    // Shortening may happen only after layout, so it is polled. The tooltip and the accessible
    // value must both keep the whole title.
    QTRY_VERIFY(box->shownText() != box->currentText());
    QCOMPARE(unreadableTexts(&header), QStringList());
    QVERIFY(box->shownText().endsWith(QChar(0x2026)));
    QCOMPARE(box->toolTip(), box->currentText());
    // A screen reader is given the whole title, and the picker's name.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Value), box->currentText());
    QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
    // Wide again: the whole title, and no tooltip repeating it.
    header.resize(1800, header.heightForWidth(1800));
    QTRY_COMPARE(box->shownText(), box->currentText());
    QCOMPARE(box->toolTip(), QString());
}

// Entries from 12 onward must be unique. Any entry naming a MIME type must be the name the
// database itself returns, and since mimeTypeForName resolves aliases to their main type, an alias
// here would fail.
void TestHeaderPickers::identifierTypesTakeOnlyTypesOfTheirOwn()
{
    // A choice known by an identifier takes a MIME name only where the
    // system's database has a type of its own for it: HEIC images and MPEG-2
    // video are aliases of HEIF and MPEG there, which made two rows alike.
    const QList<TypeFilterPicker::TypeEntry> &catalog = TypeFilterPicker::typeCatalog();
    const QMimeDatabase db;
    QSet<QString> types;
    for (int i = 12; i < catalog.size(); ++i) {
        const QString &type = catalog.at(i).utType;
        QVERIFY2(!types.contains(type), qPrintable(type));
        types.insert(type);
        if (type.contains(u'/'))
            QCOMPARE(db.mimeTypeForName(type).name(), type);
    }
    QCOMPARE(types.size(), 60);

    // With a .heic and a .jpg file listed, the heic choice must leave only the .heic file.
    QVERIFY(add({ m_dir->makeFile(QStringLiteral("photo.heic"), "x"),
        m_dir->makeFile(QStringLiteral("photo.jpg"), "x") }));
    TypeFilterPicker picker(list());
    QComboBox *combo = picker.comboBox();
    // resolvedType turns the identifier into the value stored on the row, so the row can be found
    // by TypeRole.
    choose(combo,
        combo->findData(
            contenttypes::resolvedType(QStringLiteral("public.heic")), TypeFilterPicker::TypeRole));
    QCOMPARE(list()->items().size(), 1);
    QCOMPARE(list()->items().first().previousName, QStringLiteral("photo.heic"));
    // Sets the filter back to all types before cleanup removes the items.
    choose(combo, 0);
}

// Skips row 0 and every heading row. The other 60 titles must all differ, and the hash keeps the
// first row of each title so a failure can name both rows.
void TestHeaderPickers::typeRowsAreDistinct()
{
    TypeFilterPicker picker(list());
    QComboBox *combo = picker.comboBox();
    QHash<QString, int> rowOfTitle;
    int choices = 0;
    for (int i = 1; i < combo->count(); ++i) {
        if (!(combo->model()->index(i, 0).flags() & Qt::ItemIsSelectable))
            continue;
        ++choices;
        const QString title = combo->itemText(i);
        QVERIFY2(!rowOfTitle.contains(title),
            qPrintable(QStringLiteral("rows %1 and %2: %3")
                           .arg(rowOfTitle.value(title))
                           .arg(i)
                           .arg(title)));
        rowOfTitle.insert(title, i);
    }
    QCOMPARE(choices, 60);
}

// Each row holds an identifier, a file name that must match it, and a file with a neighbouring
// extension that must not.
void TestHeaderPickers::identifierChoicesFilterByExtension_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("matching");
    QTest::addColumn<QString>("other");

    QTest::newRow("swift") << "public.swift-source"
                           << "App.swift"
                           << "main.c";
    QTest::newRow("assembly") << "public.assembly-source"
                              << "boot.s"
                              << "boot.c";
    QTest::newRow("property list") << "com.apple.property-list"
                                   << "Info.plist"
                                   << "Info.xml";
    QTest::newRow("apple archive") << "com.apple.archive"
                                   << "backup.aar"
                                   << "backup.zip";
    QTest::newRow("compiled applescript") << "com.apple.applescript.script"
                                          << "run.scpt"
                                          << "run.applescript";
    QTest::newRow("applescript text") << "com.apple.applescript.text"
                                      << "run.applescript"
                                      << "run.scpt";
    QTest::newRow("usd") << "public.usd"
                         << "scene.usda"
                         << "scene.usdz";
    QTest::newRow("usdz") << "com.pixar.universal-scene-description-mobile"
                          << "scene.usdz"
                          << "scene.usd";
    QTest::newRow("rtfd") << "com.apple.rtfd"
                          << "letter.rtfd"
                          << "letter.rtf";
    QTest::newRow("web archive") << "com.apple.webarchive"
                                 << "page.webarchive"
                                 << "page.html";
    QTest::newRow("protected audio") << "com.apple.protected-mpeg-4-audio"
                                     << "song.m4p"
                                     << "song.m4a";
    QTest::newRow("heic") << "public.heic"
                          << "photo.HEIC"
                          << "photo.heif";
    QTest::newRow("mpeg-2 video") << "public.mpeg-2-video"
                                  << "clip.m2v"
                                  << "clip.mpg";
}

// Both files are listed, and the identifier's row is found through resolvedType. Its title must
// start with typeName and list the extension, taken after the last dot and lowercased. For
// example, "photo.HEIC" gives ".heic". The title must show neither the identifier nor "none".
void TestHeaderPickers::identifierChoicesFilterByExtension()
{
    QFETCH(QString, identifier);
    QFETCH(QString, matching);
    QFETCH(QString, other);
    QVERIFY(add({ m_dir->makeFile(matching, "x"), m_dir->makeFile(other, "x") }));
    TypeFilterPicker picker(list());
    QComboBox *combo = picker.comboBox();
    const int row
        = combo->findData(contenttypes::resolvedType(identifier), TypeFilterPicker::TypeRole);
    // Row 0 is the all-types row and -1 means not found, so only a positive row is a real choice.
    QVERIFY(row > 0);
    // A readable title with the usual extension, not the identifier and "none".
    const QString title = combo->itemText(row);
    const QString extension = matching.section(u'.', -1).toLower();
    QVERIFY2(!title.contains(identifier), qPrintable(title));
    QVERIFY2(title.contains(u'.' + extension), qPrintable(title));
    QVERIFY2(!title.contains(QStringLiteral("none")), qPrintable(title));
    QVERIFY2(title.startsWith(TypeFilterPicker::typeName(identifier)), qPrintable(title));

    // Choosing the row must leave only the matching file shown.
    choose(combo, row);
    QCOMPARE(list()->items().size(), 1);
    QCOMPARE(list()->items().first().previousName, matching);
    // The stored choice is found again by the next picker.
    TypeFilterPicker again(list());
    QCOMPARE(again.comboBox()->currentIndex(), row);
}

// The macro supplies main for this test class. The moc include is needed because the Q_OBJECT
// class is declared in this source file.
BRISALO_WIDGET_TEST_MAIN(TestHeaderPickers)
#include "tst_headerpickers.moc"
