/*
 * Tests RulesView, the sidebar list that shows the stored sections as header rows, each with its
 * presets as child rows, through its SidebarListModel and QTreeView. init() creates fresh services
 * for each test, and the tests read and change presets and the selected id through that
 * SidebarManager. cleanup() puts back the sections saved in initTestCase, clears the selected id
 * and then drops the services, so one test's changes don't reach the next. The tests cover the
 * model's shape under QAbstractItemModelTester, icon and split-title roles, selection kept in step
 * with the store and its stored key, edits updating rows in place, moves limited to one section,
 * accessibility geometry while scrolled, and the selected row's contrast in light and dark.
 */
#include "engine/itemlistmanager.h"
#include "engine/renamemanager.h"
#include "engine/sidebarmanager.h"
#include "enginesettle.h"
#include "kit/appearance.h"
#include "platform/settingsstore.h"
#include "rules/settings/userdefaults.h"
#include "selectionprobe.h"
#include "servicesfixture.h"
#include "sidebar/rulesview.h"
#include "sidebar/sidebarlistmodel.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

namespace {

// The models of the running test, made in init() and dropped in cleanup().
std::unique_ptr<testsupport::Services> s_models;

// Only usable between init() and cleanup(), since s_models is null outside them.
AppServices services()
{
    return s_models->services();
}

SidebarManager *sidebar()
{
    return &s_models->sidebar();
}

// The ids in their stored order, so orders before and after a move can be compared directly.
QList<QUuid> idsOf(const SidebarSection &section)
{
    QList<QUuid> ids;
    for (const FlowPreset &preset : section.presets)
        ids << preset.id;
    return ids;
}

// The preset ids of one section as stored under "sidebarSections".
QList<QUuid> storedIds(qsizetype section)
{
    // Waits on the store's save before reading, so the settings value reflects the latest change.
    // The value is parsed as a JSON array of sections, each with a "presets" array of objects that
    // carry an "id". A section index past the end yields an empty list.
    sidebar()->waitForSaved();
    const QByteArray bytes = SettingsStore::appGroup()
                                 .value(QString::fromUtf8(SidebarManager::sectionsKey))
                                 .toByteArray();
    QList<QUuid> ids;
    const QJsonArray presets = QJsonDocument::fromJson(bytes)
                                   .array()
                                   .at(section)
                                   .toObject()
                                   .value(QStringLiteral("presets"))
                                   .toArray();
    for (const QJsonValue &preset : presets)
        ids << QUuid::fromString(preset.toObject().value(QStringLiteral("id")).toString());
    return ids;
}

// Section headers are top-level rows and presets are their children in column 0; for example
// presetRow(model, 1, 2) is the third preset of the second section.
QModelIndex presetRow(SidebarListModel *model, int section, int row)
{
    return model->index(row, 0, model->index(section, 0));
}

} // namespace

class TestRulesView : public QObject {
    Q_OBJECT

    QList<SidebarSection> m_saved;

private slots:
    // The presets as stored before the first test, put back after each.
    void initTestCase() { m_saved = SidebarManager().sidebarSection(); }
    void init() { s_models = std::make_unique<testsupport::Services>(); }
    // Restoring and clearing must happen before s_models.reset(), since sidebar() dereferences it.
    void cleanup()
    {
        sidebar()->setSidebarSection(m_saved);
        sidebar()->setSelectedSideMenuUUID(std::nullopt);
        s_models.reset();
    }

    // Each header shows its kind's title and tint and can't be selected, and its child rows carry
    // the preset ids in stored order.
    void sectionsAndRowsInStoredOrder()
    {
        SidebarManager *store = sidebar();
        RulesView view(services());
        SidebarListModel *model = view.model();
        QAbstractItemModelTester tester(
            model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QList<SidebarSection> &sections = store->sidebarSection();
        QCOMPARE(model->rowCount(), sections.size());
        for (int s = 0; s < sections.size(); ++s) {
            const QModelIndex header = model->index(s, 0);
            QCOMPARE(header.data().toString(), rulekind::title(sections[s].kind));
            QCOMPARE(header.data(SidebarListModel::TintRole).value<QColor>(),
                rulekind::color(sections[s].kind));
            QVERIFY(!(model->flags(header) & Qt::ItemIsSelectable));
            QCOMPARE(model->rowCount(header), sections[s].presets.size());
            for (int p = 0; p < sections[s].presets.size(); ++p)
                QCOMPARE(presetRow(model, s, p).data(SidebarListModel::PresetIdRole).toUuid(),
                    sections[s].presets[p].id);
        }
        // Rests on the stored presets beginning with the sequences section.
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("連番"));
    }

    // Appends two sections: one whose presets have a "custom:" image name and a split title, and
    // one with no presets. s is the index of the first of the two.
    void rowIconsAndSplitTitles()
    {
        SidebarManager *store = sidebar();
        QList<SidebarSection> sections = store->sidebarSection();
        SidebarSection extra;
        extra.kind = RuleKind::addString;
        FlowPreset custom;
        custom.title = QStringLiteral("大文字 <-> 小文字");
        custom.systemImageName = QStringLiteral("custom:custom.textformat");
        FlowPreset symbol;
        symbol.title = QStringLiteral("文字列を置換");
        symbol.systemImageName = QStringLiteral("arrow.triangle.2.circlepath");
        extra.presets = { custom, symbol };
        SidebarSection empty;
        empty.kind = RuleKind::metaData;
        sections << extra << empty;
        store->setSidebarSection(sections);

        RulesView view(services());
        SidebarListModel *model = view.model();
        const int s = int(sections.size()) - 2;
        // The "custom:" prefix marks a bundle image and is stripped from SymbolNameRole. The title
        // splits at "<->", and the spaces on either side stay with each part.
        const QModelIndex split = presetRow(model, s, 0);
        QCOMPARE(split.data(SidebarListModel::SymbolNameRole).toString(),
            QStringLiteral("custom.textformat"));
        QVERIFY(split.data(SidebarListModel::IsBundleImageRole).toBool());
        QVERIFY(split.data(SidebarListModel::IsSplitTitleRole).toBool());
        QCOMPARE(
            split.data(SidebarListModel::TitleBeforeRole).toString(), QStringLiteral("大文字 "));
        QCOMPARE(
            split.data(SidebarListModel::TitleAfterRole).toString(), QStringLiteral(" 小文字"));
        const QModelIndex plain = presetRow(model, s, 1);
        QCOMPARE(plain.data(SidebarListModel::SymbolNameRole).toString(),
            QStringLiteral("arrow.triangle.2.circlepath"));
        QVERIFY(!plain.data(SidebarListModel::IsBundleImageRole).toBool());
        QCOMPARE(plain.data().toString(), QStringLiteral("文字列を置換"));
        // An empty section shows its header and no rows.
        QCOMPARE(model->rowCount(model->index(s + 1, 0)), 0);
        QCOMPARE(model->index(s + 1, 0).data().toString(), QStringLiteral("メタデータ"));
        // Rows paint without trouble.
        view.resize(240, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // grab() paints every visible row, including the split title and the empty section.
        view.grab();
    }

    // Selecting the third preset of the second section must write its id to the store with exactly
    // one change signal, and also to settings under selectedKey. The stored text is upper-cased
    // and searched for the braceless id, so its case and surrounding characters don't matter.
    void selectingWritesTheStore()
    {
        SidebarManager *store = sidebar();
        RulesView view(services());
        view.show();
        const QModelIndex row = presetRow(view.model(), 1, 2);
        const QUuid id = row.data(SidebarListModel::PresetIdRole).toUuid();
        QSignalSpy changed(store, &SidebarManager::selectedSideMenuUUIDChanged);
        view.list()->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect);
        QCOMPARE(store->selectedSideMenuUUID(), std::optional(id));
        QCOMPARE(changed.count(), 1);
        store->waitForSaved();
        QVERIFY(SettingsStore::appGroup()
                    .value(QString::fromUtf8(SidebarManager::selectedKey))
                    .toString()
                    .toUpper()
                    .contains(id.toString(QUuid::WithoutBraces).toUpper()));

        // Clicking the selected row again changes nothing.
        const QRect rect = view.list()->visualRect(row);
        // Clicks the middle of the selected row; the signal count must stay at one.
        QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(store->selectedSideMenuUUID(), std::optional(id));

        // A selection made elsewhere shows in the list.
        const QUuid other = store->sidebarSection().first().presets.first().id;
        // Setting the store's selection from outside must move the view's selection to the first
        // preset of the first section.
        store->setSelectedSideMenuUUID(other);
        QCOMPARE(view.list()->selectionModel()->selectedIndexes().first(),
            presetRow(view.model(), 0, 0));

        // Clearing the selection clears the stored id.
        view.list()->selectionModel()->clearSelection();
        QCOMPARE(store->selectedSideMenuUUID(), std::nullopt);
    }

    // An id that matches no preset selects nothing. The store must keep that id through a rebuild
    // of the sections, until the user selects a row.
    void storedIdThatMatchesNothing()
    {
        SidebarManager *store = sidebar();
        const QUuid unknown = QUuid::createUuid();
        store->setSelectedSideMenuUUID(unknown);
        RulesView view(services());
        view.show();
        QVERIFY(view.list()->selectionModel()->selectedIndexes().isEmpty());
        // Following the store (a reset, an edit elsewhere) writes nothing back.
        QList<SidebarSection> sections = store->sidebarSection();
        // Swaps the first two presets of the first section, so the model follows a change made
        // outside the view.
        std::swap(sections[0].presets[0], sections[0].presets[1]);
        store->setSidebarSection(sections);
        QCOMPARE(store->selectedSideMenuUUID(), std::optional(unknown));
        // Selecting a row replaces it.
        const QModelIndex row = presetRow(view.model(), 2, 0);
        view.list()->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect);
        QCOMPARE(store->selectedSideMenuUUID(),
            std::optional(row.data(SidebarListModel::PresetIdRole).toUuid()));
    }

    // Two edits to the second preset of the sixth section, one to a rule setting and one to the
    // title, must cause no reset and one dataChanged in all. The row shows the new title, and the
    // selection and the stored id stay where they were.
    void editsUpdateRowsInPlace()
    {
        SidebarManager *store = sidebar();
        RulesView view(services());
        QAbstractItemModelTester tester(
            view.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QUuid id = store->sidebarSection()[5].presets[1].id;
        store->setSelectedSideMenuUUID(id);
        QSignalSpy resets(view.model(), &QAbstractItemModel::modelReset);
        QSignalSpy changedRows(view.model(), &QAbstractItemModel::dataChanged);

        QList<SidebarSection> sections = store->sidebarSection();
        sections[5].presets[1].ruleConfigs.first().deleteStringCharacterNumber = 4;
        store->setSidebarSection(sections);
        sections[5].presets[1].title = QStringLiteral("新しい名前");
        store->setSidebarSection(sections);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(changedRows.count(), 1);
        QCOMPARE(presetRow(view.model(), 5, 1).data().toString(), QStringLiteral("新しい名前"));
        QCOMPARE(view.list()->selectionModel()->selectedIndexes().first(),
            presetRow(view.model(), 5, 1));
        QCOMPARE(store->selectedSideMenuUUID(), std::optional(id));
    }

    // The first section must hold four presets. Dropping its row 0 at row 2 gives [1, 0, 2, 3]:
    // the dragged row is taken out and put back before what was row 2, which is now index 1. The
    // selection follows it to row 1.
    void movesWithinASection()
    {
        SidebarManager *store = sidebar();
        RulesView view(services());
        SidebarListModel *model = view.model();
        QAbstractItemModelTester tester(
            model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QList<QUuid> before = idsOf(store->sidebarSection()[0]);
        QCOMPARE(before.size(), 4);
        // The selected preset stays selected through the move.
        store->setSelectedSideMenuUUID(before[0]);
        testsupport::settleEngine(*services().rename);
        // The engine is settled before the spy starts, so pending work isn't counted; the move
        // itself must start no new preview.
        QSignalSpy generations(services().rename, &RenameManager::previewTaskChanged);

        std::unique_ptr<QMimeData> data(model->mimeData({ presetRow(model, 0, 0) }));
        QVERIFY(model->canDropMimeData(data.get(), Qt::MoveAction, 2, 0, model->index(0, 0)));
        model->dropMimeData(data.get(), Qt::MoveAction, 2, 0, model->index(0, 0));
        const QList<QUuid> expected { before[1], before[0], before[2], before[3] };
        QCOMPARE(idsOf(store->sidebarSection()[0]), expected);
        QCOMPARE(storedIds(0), expected);
        QCOMPARE(store->selectedSideMenuUUID(), std::optional(before[0]));
        QCOMPARE(view.list()->selectionModel()->selectedIndexes().first(), presetRow(model, 0, 1));
        testsupport::settleEngine(*services().rename);
        QCOMPARE(generations.count(), 0);

        // Several rows to the end keep their order.
        data.reset(model->mimeData({ presetRow(model, 0, 2), presetRow(model, 0, 0) }));
        model->dropMimeData(data.get(), Qt::MoveAction, -1, 0, model->index(0, 0));
        QCOMPARE(idsOf(store->sidebarSection()[0]),
            (QList<QUuid> { before[0], before[3], before[1], before[2] }));
    }

    // Drops are refused when the parent is another section's header, a preset row or the root, and
    // the stored sections stay the same.
    void noMoveAcrossSections()
    {
        SidebarManager *store = sidebar();
        RulesView view(services());
        SidebarListModel *model = view.model();
        const QList<SidebarSection> before = store->sidebarSection();
        std::unique_ptr<QMimeData> data(model->mimeData({ presetRow(model, 0, 0) }));
        // Into another section, onto a row, among the section headers.
        QVERIFY(!model->canDropMimeData(data.get(), Qt::MoveAction, 0, 0, model->index(1, 0)));
        QVERIFY(!model->canDropMimeData(data.get(), Qt::MoveAction, -1, 0, presetRow(model, 0, 1)));
        QVERIFY(!model->canDropMimeData(data.get(), Qt::MoveAction, 1, 0, QModelIndex()));
        QVERIFY(!model->dropMimeData(data.get(), Qt::MoveAction, 0, 0, model->index(1, 0)));
        QVERIFY(!model->dropMimeData(data.get(), Qt::MoveAction, 1, 0, QModelIndex()));
        QCOMPARE(store->sidebarSection(), before);
    }

    // What a screen reader or magnifier is told of the rows: each row's
    // extents are where the row is on screen, however far the list is
    // scrolled, for the row under a point and for the selected row.
    void rowExtentsFollowTheScroll_data()
    {
        QTest::addColumn<double>("scrolled"); // part of the way down
        QTest::newRow("top") << 0.0;
        QTest::newRow("halfway") << 0.5;
        QTest::newRow("bottom") << 1.0;
    }
    // The layout margins set the view apart from the window's corner, so a mistake mixing local
    // and global coordinates would show. bar->maximum() > 0 needs the list to be taller than its
    // viewport.
    void rowExtentsFollowTheScroll()
    {
        QFETCH(double, scrolled);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(30, 50, 30, 30);
        auto *view = new RulesView(services(), &window);
        column->addWidget(view);
        window.resize(300, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *list = view->findChild<QTreeView *>(QStringLiteral("rulesList"));
        QScrollBar *bar = list->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(qRound(bar->maximum() * scrolled));

        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(list);
        QVERIFY(iface);
        QWidget *viewport = list->viewport();
        const auto onScreen = [&](const QModelIndex &index) {
            const QRect r = list->visualRect(index);
            return QRect(viewport->mapToGlobal(r.topLeft()), r.size());
        };
        int checked = 0;
        QModelIndex selectable;
        // Walks the rows from the top of the viewport and stops at the first one not wholly
        // visible; each row found at a row's centre must have its text and on-screen rectangle.
        for (QModelIndex index = list->indexAt(QPoint(1, 1)); index.isValid();
             index = list->indexBelow(index)) {
            const QRect expected = onScreen(index);
            if (!viewport->rect().contains(list->visualRect(index)))
                break;
            QAccessibleInterface *row
                = iface->childAt(expected.center().x(), expected.center().y());
            QVERIFY2(row, qPrintable(index.data().toString()));
            QCOMPARE(row->text(QAccessible::Name), index.data().toString());
            QCOMPARE(row->rect(), expected);
            if (index.flags() & Qt::ItemIsSelectable)
                selectable = index;
            ++checked;
        }
        // At least six visible rows must have been checked, so the loop can't pass by checking
        // almost none.
        QVERIFY(checked > 5);
        // A screen reader walking the rows by number is told the same.
        QAccessibleTableInterface *table = iface->tableInterface();
        QVERIFY(table);
        // Cells whose centre is outside the viewport are skipped, since indexAt can't find them.
        for (int r = 0; r < table->rowCount(); ++r) {
            QAccessibleInterface *cell = table->cellAt(r, 0);
            QVERIFY(cell);
            const QPoint centre = viewport->mapFromGlobal(cell->rect().center());
            if (!viewport->rect().contains(centre))
                continue;
            const QModelIndex index = list->indexAt(centre);
            QVERIFY(index.isValid());
            QCOMPARE(cell->text(QAccessible::Name), index.data().toString());
            QCOMPARE(cell->rect(), onScreen(index));
        }

        // The selected row, as the focus follows it.
        QVERIFY(selectable.isValid());
        // The list needs focus for focusChild() to report the current row.
        list->setFocus();
        list->selectionModel()->setCurrentIndex(selectable, QItemSelectionModel::ClearAndSelect);
        QAccessibleInterface *focused = iface->focusChild();
        QVERIFY(focused);
        QCOMPARE(focused->text(QAccessible::Name), selectable.data().toString());
        QCOMPARE(focused->rect(), onScreen(selectable));
    }

    // The selected row as it is painted: its title, icon and arrow readable on
    // the selection with the focus in the list, in a text field beside it or
    // in another window, light and dark; the row one colour from edge to edge
    // and standing out from the rows around it. A list disabled behind a
    // sheet (a run's) still shows which row is selected.
    void selectedRowIsReadable_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("disabled");
        using testsupport::FocusStates;
        for (const bool dark : { false, true }) {
            for (const FocusStates::State state : { FocusStates::viewFocused,
                     FocusStates::fieldFocused, FocusStates::windowInactive })
                QTest::addRow("%s/%s", dark ? "dark" : "light", testsupport::stateName(state))
                    << dark << int(state) << false;
            QTest::addRow("%s/disabled under a sheet", dark ? "dark" : "light")
                << dark << int(FocusStates::windowInactive) << true;
        }
    }
    // The appearance mode is set light or dark before the view exists. A section with one
    // split-title preset is put first and selected, so it is row (0, 0).
    void selectedRowIsReadable()
    {
        QFETCH(bool, dark);
        QFETCH(int, state);
        QFETCH(bool, disabled);
        AppearanceMode mode(UserDefaults::standard(), nullptr);
        mode.setAppearanceMode(dark ? AppearanceKind::dark : AppearanceKind::light);
        AppearanceModeEnabler enabler(&mode);

        // A split title: its arrow is a symbol drawn beside the texts.
        SidebarManager *store = sidebar();
        QList<SidebarSection> sections = store->sidebarSection();
        SidebarSection extra;
        extra.kind = RuleKind::convertCharType;
        FlowPreset split;
        split.title = QStringLiteral("大文字 <-> 小文字");
        split.systemImageName = QStringLiteral("custom:custom.textformat");
        extra.presets = { split };
        sections.prepend(extra);
        store->setSidebarSection(sections);
        store->setSelectedSideMenuUUID(split.id);

        auto *view = new RulesView(services());
        auto *list = view->findChild<QTreeView *>(QStringLiteral("rulesList"));
        QVERIFY(list);
        // The recorder wraps the list's own delegate, so the colours each row is painted with can
        // be read back afterwards.
        auto *recorder = new testsupport::OptionRecorder(list->itemDelegate(), list);
        list->setItemDelegate(recorder);
        testsupport::FocusStates states(view, list, QSize(300, 500));
        const QModelIndex row = presetRow(view->model(), 0, 0);
        QVERIFY(list->selectionModel()->isSelected(row));
        // The state travels through the test data as an int and is turned back into a
        // FocusStates::State here.
        QVERIFY(states.enter(testsupport::FocusStates::State(state)));
        if (disabled)
            view->setEnabled(false);

        // Clears earlier records, so only the paint made by this grab counts.
        recorder->clear();
        const QImage shot = list->viewport()->grab().toImage();
        QVERIFY(recorder->has(row));
        const QRect cell = list->visualRect(row);
        const int y = cell.center().y();
        // The selection's colour is taken two pixels inside the cell's left edge on its centre
        // line, and must be the same near the cell's right edge and at the viewport's right edge.
        const QColor background = shot.pixelColor(cell.left() + 2, y);
        QCOMPARE(shot.pixelColor(cell.right() - 2, y).name(), background.name());
        QCOMPARE(shot.pixelColor(list->viewport()->width() - 2, y).name(), background.name());
        // The next preset's row, not selected: what the selection stands out from.
        const QRect next = list->visualRect(presetRow(view->model(), 1, 0));
        QVERIFY(shot.rect().contains(next.topLeft()));
        const QColor rows = shot.pixelColor(next.left() + 2, next.top() + 2);
        const double apart = testsupport::contrast(background, rows);
        // The selection must stand at least 3:1 against the unselected row.
        QVERIFY2(apart >= 3.0,
            qPrintable(QStringLiteral("%1 on %2 is %3:1")
                           .arg(background.name(), rows.name())
                           .arg(apart, 0, 'f', 2)));
        const testsupport::Ink ink = recorder->inkOf(row);
        QCOMPARE(ink.marks.size(), 2); // the preset's icon and the arrow
        QVERIFY(ink.texts.size() >= 2);
        // Each text and mark colour must stand at least 4.5:1 against the selection's colour.
        for (const QColor &colour : ink.texts + ink.marks) {
            const double ratio = testsupport::contrast(colour, background);
            QVERIFY2(ratio >= 4.5,
                qPrintable(QStringLiteral("%1 on %2 is %3:1")
                               .arg(colour.name(), background.name())
                               .arg(ratio, 0, 'f', 2)));
        }
    }
};

BRISALO_WIDGET_TEST_MAIN(TestRulesView)
#include "tst_rulesview.moc"
