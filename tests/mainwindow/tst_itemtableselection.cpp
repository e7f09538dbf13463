// The item table's selected rows as they are painted: one selection colour
// from the mark to the pane's edge, and every text and mark on it readable,
// with the focus in the table, in a text field beside it, or in another
// window, in the light and the dark appearance; and the part of a row right
// of the last column repainted together with the row's cells whenever the
// row's selection changes.

#include "engine/itemlistmanager.h"
#include "enginesettle.h"
#include "kit/appearance.h"
#include "mainwindow/itemtable/itemtablemodel.h"
#include "mainwindow/itemtable/itemtableview.h"
#include "rules/settings/userdefaults.h"
#include "selectionprobe.h"
#include "testsupport.h"
#include "windowfixture.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScreen>
#include <QTest>

#include <memory>

using ColumnType = ColumnSetting::ColumnType;
using testsupport::FocusStates;

class TestItemTableSelection : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_models = std::make_unique<testsupport::WindowModels>();
        m_dir = std::make_unique<testsupport::TempDir>();
        ItemListManager *list = &m_models->engine.list;
        list->setKeywordFilterText(QString());
        list->setTargetKind(ItemListManager::TargetKind::all);
        list->setTypeFilterUTType(QString());
        list->setSortDescriptors(
            { { ItemListManager::SortKey::addedNum, ItemListManager::SortOrder::forward } });
        // Names, the order added and the path: every kind of text a row has
        // apart from the dates.
        list->setColumns(
            { { ColumnType::previousName, true, 200 }, { ColumnType::newName, true, 200 },
                { ColumnType::addedAt, true, 60 }, { ColumnType::itemPath, true, 200 } });
        // Unchecked: an ok item shows a mark too.
        m_models->engine.rename.setIsAlwaysCheckProblem(false);
    }
    void cleanup()
    {
        m_models->engine.list.removeAllItems();
        testsupport::settleEngine(m_models->engine.rename);
        m_models->engine.rename.setIsAlwaysCheckProblem(true);
        m_models.reset();
        m_dir.reset();
    }

    void selectedRowsAreOneReadableColour_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("state");
        for (const bool dark : { false, true }) {
            for (const FocusStates::State state : { FocusStates::viewFocused,
                     FocusStates::fieldFocused, FocusStates::windowInactive })
                QTest::addRow("%s/%s", dark ? "dark" : "light", testsupport::stateName(state))
                    << dark << int(state);
        }
    }
    void selectedRowsAreOneReadableColour()
    {
        QFETCH(bool, dark);
        QFETCH(int, state);
        AppearanceMode mode(UserDefaults::standard(), nullptr);
        mode.setAppearanceMode(dark ? AppearanceKind::dark : AppearanceKind::light);
        AppearanceModeEnabler enabler(&mode);

        auto *table = new ItemTableView(
            &m_models->engine.list, &m_models->engine.rename, &m_models->global);
        auto *recorder = new testsupport::OptionRecorder(table->itemDelegate(), table);
        table->setItemDelegate(recorder);
        FocusStates states(table, table);

        // A name with a problem, an unchanged one and an ok one (unchecked).
        for (const char *name : { "a.txt", "b.txt", "c.txt" })
            m_dir->makeFile(QString::fromLatin1(name), QByteArray(name));
        QVERIFY(m_models->list(*m_dir, { "a.txt", "b.txt", "c.txt" }));
        QVERIFY(m_models->rename({ "a.txt=>a:b.txt", "c.txt=>d.txt" }));
        m_models->selectAll();
        const int name = ItemTableModel::columnOf(ColumnType::previousName);
        // The cell a click would have made the current one.
        table->selectionModel()->setCurrentIndex(
            table->model()->index(0, name), QItemSelectionModel::NoUpdate);
        QVERIFY(states.enter(FocusStates::State(state)));

        recorder->clear();
        const QImage shot = table->viewport()->grab().toImage();
        const int stripX = table->viewport()->width() - 10;
        QVERIFY(table->horizontalHeader()->length() < stripX);
        const QList<int> columns { ItemTableModel::kMarkColumn, name,
            ItemTableModel::columnOf(ColumnType::newName),
            ItemTableModel::columnOf(ColumnType::addedAt),
            ItemTableModel::columnOf(ColumnType::itemPath) };
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            const int y = table->visualRect(table->model()->index(row, name)).center().y();
            const QColor strip = shot.pixelColor(stripX, y);
            for (const int column : columns) {
                const QModelIndex index = table->model()->index(row, column);
                QVERIFY(recorder->has(index));
                const QRect cell = table->visualRect(index);
                const QColor background = shot.pixelColor(cell.left() + 2, y);
                // One selection colour from the mark to the pane's edge.
                QVERIFY2(background == strip,
                    qPrintable(QStringLiteral("row %1 column %2: %3 beside %4")
                                   .arg(row)
                                   .arg(column)
                                   .arg(background.name(), strip.name())));
                const testsupport::Ink ink = recorder->inkOf(index);
                QList<QColor> colours = ink.texts;
                // File icons are pictures; the marks are one-colour symbols.
                if (column == ItemTableModel::kMarkColumn) {
                    QVERIFY2(!ink.marks.isEmpty(), qPrintable(QString::number(row)));
                    colours += ink.marks;
                } else {
                    QVERIFY(!ink.texts.isEmpty());
                }
                for (const QColor &colour : colours) {
                    const double ratio = testsupport::contrast(colour, background);
                    QVERIFY2(ratio >= 4.5,
                        qPrintable(QStringLiteral("row %1 column %2: %3 on %4 is %5:1")
                                       .arg(row)
                                       .arg(column)
                                       .arg(colour.name(), background.name())
                                       .arg(ratio, 0, 'f', 2)));
                }
            }
        }
    }

    // What the window really shows (its backing store, as a screen grab
    // reads it), not a fresh rendering of the view: a part of the row left
    // out of a repaint keeps its old colour there.
    void rowEndFollowsEverySelectionChange_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("throughTheList");
        for (const bool dark : { false, true }) {
            QTest::addRow("%s/view", dark ? "dark" : "light") << dark << false;
            QTest::addRow("%s/list", dark ? "dark" : "light") << dark << true;
        }
    }
    void rowEndFollowsEverySelectionChange()
    {
        QFETCH(bool, dark);
        QFETCH(bool, throughTheList);
        AppearanceMode mode(UserDefaults::standard(), nullptr);
        mode.setAppearanceMode(dark ? AppearanceKind::dark : AppearanceKind::light);
        AppearanceModeEnabler enabler(&mode);

        auto *table = new ItemTableView(
            &m_models->engine.list, &m_models->engine.rename, &m_models->global);
        FocusStates states(table, table);
        for (const char *name : { "a.txt", "b.txt", "c.txt" })
            m_dir->makeFile(QString::fromLatin1(name), QByteArray(name));
        QVERIFY(m_models->list(*m_dir, { "a.txt", "b.txt", "c.txt" }));
        QVERIFY(states.enter(FocusStates::viewFocused));
        ItemListManager *list = &m_models->engine.list;
        const QList<ItemModel> items = list->items();
        QCOMPARE(items.size(), 3);

        QWidget *window = states.host();
        QWidget *port = table->viewport();
        const int name = ItemTableModel::columnOf(ColumnType::previousName);
        const int stripX = port->width() - 10;
        QVERIFY(table->horizontalHeader()->length() < stripX);
        // The colours of a row's name cell and of its end, on screen.
        const auto onScreen = [&](int row) {
            const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
            const QRect cell = table->visualRect(table->model()->index(row, name));
            const QPoint inCell = port->mapTo(window, QPoint(cell.left() + 2, cell.center().y()));
            const QPoint atEnd = port->mapTo(window, QPoint(stripX, cell.center().y()));
            return std::pair(shot.pixelColor(inCell), shot.pixelColor(atEnd));
        };
        const auto select = [&](const QSet<QUuid> &ids) {
            if (throughTheList) {
                list->setSelection(ids);
                return;
            }
            // What a click with or without Ctrl does to the view's selection.
            QItemSelection selection;
            for (int row = 0; row < items.size(); ++row) {
                if (ids.contains(items.at(row).id))
                    selection.select(table->model()->index(row, 0),
                        table->model()->index(row, table->model()->columnCount() - 1));
            }
            table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        };

        // The rows as the first paint left them, none selected.
        const QList<QColor> plain { onScreen(0).first, onScreen(1).first };
        select({ items.at(0).id });
        QTRY_VERIFY(onScreen(0).first != plain.at(0));
        const QColor selected = onScreen(0).first;

        // Row 1 added (a Ctrl+click), then row 0 taken away (a click on row
        // 1): each row's end changes in the same repaint as its cells.
        const QList<QSet<QUuid>> steps { { items.at(0).id, items.at(1).id }, { items.at(1).id } };
        for (const QSet<QUuid> &ids : steps) {
            select(ids);
            const auto expected = [&](int row) {
                return ids.contains(items.at(row).id) ? selected : plain.at(row);
            };
            QTRY_VERIFY(onScreen(0).first == expected(0) && onScreen(1).first == expected(1));
            for (int row : { 0, 1 }) {
                const auto [cell, end] = onScreen(row);
                QVERIFY2(cell == end,
                    qPrintable(QStringLiteral("row %1: %2 beside %3 past the columns")
                                   .arg(row)
                                   .arg(cell.name(), end.name())));
            }
        }
    }

private:
    std::unique_ptr<testsupport::WindowModels> m_models;
    std::unique_ptr<testsupport::TempDir> m_dir;
};

BRISALO_WIDGET_TEST_MAIN(TestItemTableSelection)
#include "tst_itemtableselection.moc"
