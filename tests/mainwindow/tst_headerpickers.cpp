// The header's three pickers: the kind picker's counts and filtering, the
// folder-adding picker and its toggle, the content-type catalogue.

#include "engine/itemlistmanager.h"
#include "mainwindow/headerview.h"
#include "mainwindow/pickers/addedfolderbehaviorpicker.h"
#include "mainwindow/pickers/targetkindpicker.h"
#include "mainwindow/pickers/typefilterpicker.h"
#include "windowfixture.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QMimeDatabase>
#include <QSet>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <memory>

using TargetKind = ItemListManager::TargetKind;

class TestHeaderPickers : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void kindCountsAndFiltering_data();
    void kindCountsAndFiltering();
    void rechoosingTheKindDoesNothing();
    void countsFollowTheListWithoutRecounting();
    void depthPickerHidesToggleButKeepsIt();
    void depthChangeDoesNotRewalk();
    void catalogueHasSixtyChoicesUnderTwelveHeadings();
    void headingsCannotBeChosen();
    void typeFilterRunsThroughTheEngine();
    void headerWidthFollowsDepth();
    void pickersShowTheirWholeTitles();
    void identifierTypesMapToSharedMimeTypes();

private:
    ItemListManager *list() const { return m_services.itemList; }
    bool add(const QStringList &paths);
    // Activates the combo's entry at `index` as a click in its popup would.
    static void choose(QComboBox *combo, int index);

    // The models of the running test, made fresh for each.
    std::unique_ptr<testsupport::WindowModels> m_models;
    AppServices m_services;
    std::unique_ptr<testsupport::TempDir> m_dir;
};

bool TestHeaderPickers::add(const QStringList &paths)
{
    if (paths.isEmpty())
        return true;
    QSignalSpy finished(list(), &ItemListManager::addingFinished);
    list()->addItems(paths);
    if (!finished.wait(30000))
        return false;
    testsupport::settleEngine(*m_services.rename);
    return true;
}

void TestHeaderPickers::choose(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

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

void TestHeaderPickers::cleanup()
{
    list()->removeAllItems();
    testsupport::settleEngine(*m_services.rename);
    m_services = {};
    m_models.reset();
}

void TestHeaderPickers::kindCountsAndFiltering_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("folders");
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("files only") << 3 << 0;
    QTest::newRow("folders only") << 0 << 2;
    QTest::newRow("mixed") << 2 << 3;
}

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
    const auto textOf
        = [combo](TargetKind kind) { return combo->itemText(combo->findData(int(kind))); };
    const auto expected = [](const char *name, int count) {
        return QString::fromUtf8(name) + QStringLiteral("（%1項目）").arg(count);
    };
    QCOMPARE(textOf(TargetKind::all), expected("ファイルとフォルダ", files + folders));
    QCOMPARE(textOf(TargetKind::file), expected("ファイルのみ", files));
    QCOMPARE(textOf(TargetKind::folder), expected("フォルダのみ", folders));

    choose(combo, combo->findData(int(TargetKind::file)));
    QCOMPARE(list()->targetKind(), TargetKind::file);
    QCOMPARE(list()->items().size(), files);
    // The counts keep counting every listed item, whatever is shown.
    QCOMPARE(textOf(TargetKind::all), expected("ファイルとフォルダ", files + folders));
    QCOMPARE(textOf(TargetKind::folder), expected("フォルダのみ", folders));

    choose(combo, combo->findData(int(TargetKind::folder)));
    QCOMPARE(list()->items().size(), folders);
    choose(combo, combo->findData(int(TargetKind::all)));
    QCOMPARE(list()->items().size(), files + folders);
}

void TestHeaderPickers::rechoosingTheKindDoesNothing()
{
    QVERIFY(add({ m_dir->makeFile(QStringLiteral("a.txt"), "x") }));
    list()->setTargetKind(TargetKind::file);
    TargetKindPicker picker(list());
    QComboBox *combo = picker.comboBox();
    QCOMPARE(combo->currentData().toInt(), int(TargetKind::file));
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
    QCOMPARE(combo->itemText(4), QStringLiteral("第 3 階層までのアイテムを取得する"));
    QCOMPARE(combo->itemData(12).toInt(), 0);

    choose(combo, 0);
    QCOMPARE(list()->depthOfFolder(), -1);
    QVERIFY(toggle->isHidden());
    QVERIFY(list()->isAddAddingFolder());
    choose(combo, combo->findData(0));
    QCOMPARE(list()->depthOfFolder(), 0);
    QVERIFY(!toggle->isHidden());
    QVERIFY(toggle->isChecked());

    toggle->click();
    QVERIFY(!list()->isAddAddingFolder());
    list()->setIsAddAddingFolder(true);
    QVERIFY(toggle->isChecked());
}

void TestHeaderPickers::depthChangeDoesNotRewalk()
{
    m_dir->makeFile(QStringLiteral("top/inner/deep.txt"), "x");
    list()->setDepthOfFolder(1);
    QVERIFY(add({ m_dir->path() + QStringLiteral("/top") }));
    const qsizetype before = list()->itemsMaster().size();
    AddedFolderBehaviorPicker picker(list());
    QSignalSpy master(list(), &ItemListManager::itemsMasterChanged);
    choose(picker.comboBox(), picker.comboBox()->findData(0));
    QCOMPARE(list()->depthOfFolder(), 0);
    QCOMPARE(master.count(), 0);
    QCOMPARE(list()->itemsMaster().size(), before);
}

void TestHeaderPickers::catalogueHasSixtyChoicesUnderTwelveHeadings()
{
    const QList<TypeFilterPicker::TypeEntry> &catalog = TypeFilterPicker::typeCatalog();
    QCOMPARE(catalog.size(), 72);
    QSet<QString> headings;
    for (int i = 0; i < 12; ++i) {
        QVERIFY(catalog.at(i).isHeading());
        headings.insert(catalog.at(i).utType);
    }
    for (int i = 12; i < 72; ++i)
        QVERIFY2(headings.contains(catalog.at(i).parentType), qPrintable(catalog.at(i).utType));
    // Built once and shared.
    QCOMPARE(&TypeFilterPicker::typeCatalog(), &catalog);

    TypeFilterPicker picker(list());
    QComboBox *combo = picker.comboBox();
    int choosable = 0;
    int headingRows = 0;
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
    QCOMPARE(combo->itemText(1), QStringLiteral("image"));
    QCOMPARE(
        combo->itemData(2, TypeFilterPicker::TypeRole).toString(), QStringLiteral("image/jpeg"));
    QVERIFY(combo->itemText(2).contains(u".jpg"));
    QVERIFY(combo->itemText(2).endsWith(u'）'));
    QCOMPARE(
        TypeFilterPicker::extensionsText(QStringLiteral("com.apple.rtfd")), QStringLiteral("none"));
}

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
    combo->setCurrentIndex(secondHeading + 1);
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(combo->currentIndex(), secondHeading - 1);
}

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
        const int needed = combo->fontMetrics().horizontalAdvance(combo->currentText());
        QVERIFY2(combo->width() > needed,
            qPrintable(QStringLiteral("%1: %2 <= %3")
                           .arg(combo->currentText())
                           .arg(combo->width())
                           .arg(needed)));
    }
    // The longest depth title fits too, and every slot keeps its maximum.
    depth->comboBox()->setCurrentIndex(depth->comboBox()->count() - 1);
    QTRY_VERIFY(depth->comboBox()->width()
        > depth->comboBox()->fontMetrics().horizontalAdvance(depth->comboBox()->currentText()));
    for (HeaderView::Slot slot : { HeaderView::Slot::targetKind,
             HeaderView::Slot::addedFolderBehavior, HeaderView::Slot::typeFilter })
        QVERIFY(header.slotWidget(slot)->width() <= header.maximumWidth(slot));
}

void TestHeaderPickers::identifierTypesMapToSharedMimeTypes()
{
    // The choices known by an identifier take the shared MIME database's
    // name where the system has one (HEIC images and MPEG-2 video in every
    // database; property lists, Swift and assembly sources and USD in newer
    // ones), and then filter by its extensions.
    const QList<TypeFilterPicker::TypeEntry> &catalog = TypeFilterPicker::typeCatalog();
    QSet<QString> types;
    for (const TypeFilterPicker::TypeEntry &entry : catalog)
        types.insert(entry.utType);
    QVERIFY(types.contains(QStringLiteral("image/heic")));
    QVERIFY(types.contains(QStringLiteral("video/x-mpeg2")));
    QVERIFY(!types.contains(QStringLiteral("public.heic")));
    QVERIFY(TypeFilterPicker::extensionsText(QStringLiteral("image/heic")).contains(u".heic"));
    QVERIFY(TypeFilterPicker::extensionsText(QStringLiteral("video/x-mpeg2")).contains(u".mpg"));
    // Every choice named by MIME is one the system knows; the rest keep
    // their identifier and show "none".
    QStringList unmapped;
    for (int i = 12; i < catalog.size(); ++i) {
        const QString &type = catalog.at(i).utType;
        if (type.contains(u'/'))
            QVERIFY2(QMimeDatabase().mimeTypeForName(type).isValid(), qPrintable(type));
        else
            unmapped.append(type);
    }
    qInfo() << "choices without a shared MIME type here:" << unmapped;

    QVERIFY(add({ m_dir->makeFile(QStringLiteral("photo.heic"), "x"),
        m_dir->makeFile(QStringLiteral("photo.jpg"), "x") }));
    TypeFilterPicker picker(list());
    QComboBox *combo = picker.comboBox();
    choose(combo, combo->findData(QStringLiteral("image/heic"), TypeFilterPicker::TypeRole));
    QCOMPARE(list()->items().size(), 1);
    QCOMPARE(list()->items().first().previousName, QStringLiteral("photo.heic"));
    choose(combo, 0);
}

BRISALO_WIDGET_TEST_MAIN(TestHeaderPickers)
#include "tst_headerpickers.moc"
