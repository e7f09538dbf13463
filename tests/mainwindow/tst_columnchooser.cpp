// The column chooser window: its rows, the reset button's rule, and moves and
// visibility reaching the stored "listColumns" and the item table both ways.

#include "engine/itemlistmanager.h"
#include "mainwindow/columnchooser/columnlistmodel.h"
#include "mainwindow/columnchooser/columnreorderview.h"
#include "mainwindow/itemtable/itemcolumns.h"
#include "mainwindow/itemtable/itemtablemodel.h"
#include "mainwindow/itemtable/itemtableview.h"
#include "mainwindow/thumbnails/thumbnailheightcontrolbutton.h"
#include "selectionprobe.h"
#include "testsupport.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QHeaderView>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <memory>

using ColumnType = ColumnSetting::ColumnType;

namespace {

// Reduces settings to their types, so that orders can be compared while ignoring widths and
// visibility.
QList<ColumnType> typesOf(const QList<ColumnSetting> &columns)
{
    QList<ColumnType> out;
    for (const ColumnSetting &column : columns)
        out.append(column.columnType);
    return out;
}

// Walks the header in on-screen order and maps each visual position to its logical section. It
// skips hidden sections and sections that typeOf cannot map to a type, so the result is the
// left-to-right order a user sees.
QList<ColumnType> visualOrder(const QHeaderView *header)
{
    QList<ColumnType> out;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        if (const auto type = ItemTableModel::typeOf(logical))
            out.append(*type);
    }
    return out;
}

} // namespace

// Each test gets fresh models in init and starts from the default columns, so moves and visibility
// changes never carry over between tests.
class TestColumnChooser : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowsFollowTheListOrder();
    void resetIsEnabledExactlyWhenColumnsDiffer();
    void dragMovesTheColumnIntoTableAndStore();
    void resetRestoresDefaults();
    void tableChangesShowInTheChooser();
    void heightButtonShowsRoundedHeight_data();
    void heightButtonShowsRoundedHeight();
    void windowHasNoMinimiseControl();
    void titlesStartAtOneX();
    void clickInTheBoxTogglesTheColumn();
    void readsAsAWindowWithNamedControls();

private:
    ItemListManager *list() const { return m_services.itemList; }
    // Sets a column's visibility through the check-state role of the model row for that type.
    // rowOf finds the row where it is now, so the helper still works after a move.
    void setVisible(ColumnReorderView &view, ColumnType type, bool on);

    // The models of the running test, made fresh for each.
    std::unique_ptr<testsupport::WindowModels> m_models;
    // Filled from m_models in init. cleanup clears it first and only then frees the models it came
    // from.
    AppServices m_services;
};

void TestColumnChooser::init()
{
    m_models = std::make_unique<testsupport::WindowModels>();
    m_services = m_models->services();
    // Every test starts from the default columns, whatever an earlier test stored.
    list()->setColumns(ItemColumns::defaultColumns());
}

void TestColumnChooser::cleanup()
{
    m_services = {};
    m_models.reset();
}

void TestColumnChooser::setVisible(ColumnReorderView &view, ColumnType type, bool on)
{
    ColumnListModel *model = view.columnModel();
    QVERIFY(model->setData(
        model->index(model->rowOf(type)), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
}

void TestColumnChooser::rowsFollowTheListOrder()
{
    ColumnReorderView view(list());
    QCOMPARE(view.windowTitle(), QStringLiteral("列のカスタマイズ"));
    ColumnListModel *model = view.columnModel();
    // Eight rows, one per column type, in the same order as the item list's columns.
    QCOMPARE(model->rowCount(), 8);
    QStringList titles;
    for (int row = 0; row < model->rowCount(); ++row)
        titles.append(model->index(row).data().toString());
    QCOMPARE(titles,
        QStringList({ "サムネイル", "変更前", "変更後", "作成日", "変更日", "追加順",
            "撮影日（読み込める場合）", "パス" }));
    // The name columns have no checkbox; the others do.
    for (int row = 0; row < model->rowCount(); ++row) {
        // ColumnTypeRole gives each row's type as an int, which is cast back here.
        const auto type
            = ColumnType(model->index(row).data(ColumnListModel::ColumnTypeRole).toInt());
        const bool checkable = model->flags(model->index(row)) & Qt::ItemIsUserCheckable;
        // Only the always-visible columns lack a checkbox. A row without one returns no check
        // state at all, not an unchecked one.
        QCOMPARE(checkable, !ItemColumns::isAlwaysVisible(type));
        QCOMPARE(model->index(row).data(Qt::CheckStateRole).isValid(), checkable);
    }
    // Unchecking a name column is refused, and its column stays visible. The row number also
    // serves as the list index because rows follow the list order.
    QVERIFY(!model->setData(
        model->index(model->rowOf(ColumnType::newName)), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(list()->columns().at(model->rowOf(ColumnType::newName)).isVisible);
    // The thumbnail row carries the height button.
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // QTRY_VERIFY keeps polling, since the button need not be visible yet at the moment the window
    // is exposed.
    QTRY_VERIFY(view.heightButton()->isVisible());
    const QRect thumbnailRow
        = view.listView()->visualRect(model->index(model->rowOf(ColumnType::thumbnail)));
    const QWidget *viewport = view.listView()->viewport();
    // The button's centre, mapped from the view into viewport coordinates, must lie inside the
    // thumbnail row's rectangle.
    QVERIFY(
        thumbnailRow.contains(viewport->mapFrom(&view, view.heightButton()->geometry().center())));
}

void TestColumnChooser::resetIsEnabledExactlyWhenColumnsDiffer()
{
    ColumnReorderView view(list());
    // With the defaults just set in init, reset starts out disabled.
    QVERIFY(!view.resetButton()->isEnabled());
    setVisible(view, ColumnType::createdAt, true);
    QVERIFY(view.resetButton()->isEnabled());
    // Switching the column back off restores the defaults, so reset is disabled again. The rule
    // compares against the defaults, not against whether anything was ever changed.
    setVisible(view, ColumnType::createdAt, false);
    QVERIFY(!view.resetButton()->isEnabled());
    // A width change made elsewhere counts too.
    QList<ColumnSetting> columns = list()->columns();
    // A width change made directly on the list manager, not through the chooser, also enables
    // reset, and undoing it disables reset again.
    columns[1].width += 10;
    list()->setColumns(columns);
    QVERIFY(view.resetButton()->isEnabled());
    columns[1].width -= 10;
    list()->setColumns(columns);
    QVERIFY(!view.resetButton()->isEnabled());
    // Order alone.
    QVERIFY(view.columnModel()->moveColumns({ 2 }, 1));
    QVERIFY(view.resetButton()->isEnabled());
}

void TestColumnChooser::dragMovesTheColumnIntoTableAndStore()
{
    // The table works on the same item list, so a move made in the chooser has to reach its
    // header.
    ItemTableView table(m_services.itemList, m_services.rename, m_services.globalData);
    table.resize(900, 300);
    ColumnReorderView view(list());
    // The path column is made visible first so that it shows in the table's visible order checked
    // below.
    setVisible(view, ColumnType::itemPath, true);
    ColumnListModel *model = view.columnModel();
    const int pathRow = model->rowOf(ColumnType::itemPath);
    const int previousRow = model->rowOf(ColumnType::previousName);
    // Packs the path row as a drag payload. The drop target is the previous-name row, which is row
    // 1 in the defaults.
    std::unique_ptr<QMimeData> mime(model->mimeData({ model->index(pathRow) }));
    QVERIFY(model->canDropMimeData(mime.get(), Qt::MoveAction, previousRow, 0, QModelIndex()));
    // The drop moves the rows itself; the view removes nothing afterwards.
    QVERIFY(!model->dropMimeData(mime.get(), Qt::MoveAction, previousRow, 0, QModelIndex()));

    // Dropping at the previous-name row puts the path column just before it, and every column from
    // there on shifts down by one.
    const QList<ColumnType> expected = { ColumnType::thumbnail, ColumnType::itemPath,
        ColumnType::previousName, ColumnType::newName, ColumnType::createdAt,
        ColumnType::modifiedAt, ColumnType::addedAt, ColumnType::shootingAt };
    QCOMPARE(typesOf(list()->columns()), expected);
    QCOMPARE(model->index(1).data().toString(), QStringLiteral("パス"));
    // The new order is also read back from the stored listColumns setting, apart from the list
    // manager.
    const std::optional<QList<ColumnSetting>> stored = columnsettings::loadListColumns();
    QVERIFY(stored);
    QCOMPARE(typesOf(*stored), expected);
    // The table shows only path and the two name columns. The other types are hidden here or have
    // no table section.
    QCOMPARE(visualOrder(table.horizontalHeader()),
        QList<ColumnType>({ ColumnType::itemPath, ColumnType::previousName, ColumnType::newName }));

    // A drop below the last row puts the column at the end.
    mime.reset(model->mimeData({ model->index(0) }));
    // Row and column -1 with an invalid parent mean a drop below the last row. The return value is
    // not checked; the list itself is read instead.
    model->dropMimeData(mime.get(), Qt::MoveAction, -1, -1, QModelIndex());
    QCOMPARE(list()->columns().last().columnType, ColumnType::thumbnail);
}

void TestColumnChooser::resetRestoresDefaults()
{
    ColumnReorderView view(list());
    setVisible(view, ColumnType::modifiedAt, true);
    // Brings the last row to the top, so both visibility and order now differ from the defaults.
    view.columnModel()->moveColumns({ 7 }, 0);
    QVERIFY(view.resetButton()->isEnabled());
    // One click restores the list and the stored setting, puts the thumbnail row back first, and
    // disables reset again.
    view.resetButton()->click();
    QCOMPARE(list()->columns(), ItemColumns::defaultColumns());
    QCOMPARE(*columnsettings::loadListColumns(), ItemColumns::defaultColumns());
    QVERIFY(!view.resetButton()->isEnabled());
    QCOMPARE(view.columnModel()->index(0).data().toString(), QStringLiteral("サムネイル"));
}

void TestColumnChooser::tableChangesShowInTheChooser()
{
    ItemTableView table(m_services.itemList, m_services.rename, m_services.globalData);
    table.resize(900, 300);
    ColumnReorderView view(list());
    QHeaderView *header = table.horizontalHeader();
    // Hiding and moving in the table show in the rows.
    const QModelIndex created
        = view.columnModel()->index(view.columnModel()->rowOf(ColumnType::createdAt));
    QCOMPARE(created.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QList<ColumnSetting> columns = list()->columns();
    columns[view.columnModel()->rowOf(ColumnType::createdAt)].isVisible = true;
    // Visibility set directly on the list manager shows up as a ticked box in the chooser.
    list()->setColumns(columns);
    QCOMPARE(created.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    const int logical = ItemTableModel::columnOf(ColumnType::newName);
    // Moving the new-name section one visual place to the left puts it before previous-name, and
    // the chooser's rows follow that order.
    header->moveSection(header->visualIndex(logical), header->visualIndex(logical) - 1);
    QCOMPARE(view.columnModel()->rowOf(ColumnType::newName)
            < view.columnModel()->rowOf(ColumnType::previousName),
        true);
}

void TestColumnChooser::heightButtonShowsRoundedHeight_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 64.0 << QStringLiteral("サムネイルの高さ: 64px");
    QTest::newRow("half up") << 64.5 << QStringLiteral("サムネイルの高さ: 65px");
    QTest::newRow("below half") << 64.49 << QStringLiteral("サムネイルの高さ: 64px");
    // A NaN height gives the same text as a height of exactly 64. 64.5 rounds up to 65, while
    // 64.49 stays at 64.
    QTest::newRow("not a number") << qQNaN() << QStringLiteral("サムネイルの高さ: 64px");
}

void TestColumnChooser::heightButtonShowsRoundedHeight()
{
    QFETCH(double, height);
    QFETCH(QString, text);
    QCOMPARE(ThumbnailHeightControlButton::heightText(height), text);
}

void TestColumnChooser::windowHasNoMinimiseControl()
{
    ColumnReorderView view(list());
    const Qt::WindowFlags flags = view.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // CustomizeWindowHint is what makes Qt use only the listed title-bar buttons, here close
    // without minimise or maximise.
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
}

void TestColumnChooser::titlesStartAtOneX()
{
    // The two columns that cannot be hidden keep an empty box where the
    // others have their checkbox: every title starts at one x, after the box.
    QList<ColumnSetting> columns = ItemColumns::defaultColumns();
    std::swap(columns[0], columns[1]); // a name column first, as after a move
    list()->setColumns(columns);
    ColumnReorderView view(list());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QWidget *port = view.listView()->viewport();
    // The viewport paints into the recorder instead of the screen, and the recorder collects each
    // text piece and its x position in drawing order.
    testsupport::InkRecorder recorder(port->size());
    port->render(&recorder);
    ColumnListModel *model = view.columnModel();
    QCOMPARE(model->rowCount(), 8);
    const QRect first = view.listView()->visualRect(model->index(0));
    // Row after row, where each title's first piece starts (a title in two
    // scripts is drawn in pieces).
    const QList<testsupport::InkRecorder::Text> &pieces = recorder.inOrder();
    // at only moves forward through the pieces across all rows, so each title is looked for after
    // the previous row's pieces.
    qsizetype at = 0;
    QList<qreal> starts;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString title = model->index(row).data().toString();
        // Skips empty pieces and pieces that do not begin this title, such as anything drawn
        // before the title.
        while (at < pieces.size()
            && (pieces.at(at).words.isEmpty() || !title.startsWith(pieces.at(at).words)))
            ++at;
        QVERIFY2(at < pieces.size(), qPrintable(title));
        starts.append(pieces.at(at).x);
        QString drawn;
        // Joins consecutive pieces while each one continues the title, until the whole title is
        // rebuilt. A mismatch leaves drawn short, and the comparison below fails.
        while (at < pieces.size() && title.mid(drawn.size()).startsWith(pieces.at(at).words)
            && drawn.size() < title.size())
            drawn += pieces.at(at++).words;
        QCOMPARE(drawn, title);
    }
    for (int row = 0; row < model->rowCount(); ++row) {
        // Row 0 is a name column after the swap. Every start must match it within 0.01, so a name
        // column's empty box takes the same width as a checkbox.
        QVERIFY2(qAbs(starts.at(row) - starts.first()) < 0.01,
            qPrintable(QStringLiteral("%1 at %2, %3 at %4")
                           .arg(model->index(row).data().toString())
                           .arg(starts.at(row))
                           .arg(model->index(0).data().toString())
                           .arg(starts.first())));
    }
    // The shared start also lies at least 24 past the row's left edge, clear of the box.
    QVERIFY(starts.first() >= first.left() + 24);
}

void TestColumnChooser::clickInTheBoxTogglesTheColumn()
{
    ColumnReorderView view(list());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    ColumnListModel *model = view.columnModel();
    QWidget *port = view.listView()->viewport();
    const auto isVisible
        = [&](ColumnType type) { return list()->columns().at(model->rowOf(type)).isVisible; };
    const auto clickRow = [&](ColumnType type, int x) {
        const QRect row = view.listView()->visualRect(model->index(model->rowOf(type)));
        // Clicks at an x offset from the row's left edge, on the row's vertical middle.
        QTest::mouseClick(port, Qt::LeftButton, {}, QPoint(row.left() + x, row.center().y()));
    };
    // Anywhere in the 24-point box: on, then off.
    clickRow(ColumnType::createdAt, 14);
    QVERIFY(isVisible(ColumnType::createdAt));
    clickRow(ColumnType::createdAt, 6);
    QVERIFY(!isVisible(ColumnType::createdAt));
    // A click on the title selects the row and leaves the column as it is.
    clickRow(ColumnType::createdAt, 60);
    QVERIFY(!isVisible(ColumnType::createdAt));
    // The empty box of a name column does nothing.
    const QList<ColumnSetting> before = list()->columns();
    // A click in a name column's empty box leaves every setting unchanged, including widths and
    // order, not just visibility.
    clickRow(ColumnType::previousName, 14);
    QCOMPARE(list()->columns(), before);
}

// A screen reader reads the chooser as a window named by its title, and
// every control in it by a name: the checkbox rows, the list, the buttons, the
// thumbnail height button of the サムネイル row among them.
void TestColumnChooser::readsAsAWindowWithNamedControls()
{
    ColumnReorderView view(list());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(view.heightButton()->isVisible());

    // The view itself must map to an accessible interface with the Window role, named by its
    // title.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&view);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("列のカスタマイズ"));

    // Every node below the window, as a screen reader walks to it.
    QList<QAccessibleInterface *> nodes;
    QList<QAccessibleInterface *> pending { window };
    // Breadth-first walk, with pending used as a queue. Each child must name this node as its
    // parent and report its own index, so the tree is consistent in both directions.
    while (!pending.isEmpty()) {
        QAccessibleInterface *node = pending.takeFirst();
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            QVERIFY(child);
            QCOMPARE(child->parent(), node);
            QCOMPARE(node->indexOfChild(child), i);
            nodes.append(child);
            pending.append(child);
        }
    }
    // Only the header row's frame and its divider go unnamed.
    const QSet<QAccessible::Role> unnamed { QAccessible::Client, QAccessible::Border };
    QStringList nameless;
    for (QAccessibleInterface *node : std::as_const(nodes)) {
        // Each unnamed node is listed with its class name, or ? when no object backs it, and its
        // role number, so a failure shows which control lacks a name.
        if (!unnamed.contains(node->role()) && node->text(QAccessible::Name).isEmpty())
            nameless.append(
                QStringLiteral("%1 (role %2)")
                    .arg(QString::fromLatin1(
                        node->object() ? node->object()->metaObject()->className() : "?"))
                    .arg(int(node->role())));
    }
    QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(u',')));

    // The thumbnail height button is a button in the tree, with its name and
    // its press action.
    const auto button = std::find_if(nodes.cbegin(), nodes.cend(),
        [&](QAccessibleInterface *node) { return node->object() == view.heightButton(); });
    QVERIFY(button != nodes.cend());
    QCOMPARE((*button)->role(), QAccessible::Button);
    QCOMPARE((*button)->text(QAccessible::Name), QStringLiteral("サムネイルの高さを調整"));
    QVERIFY((*button)->actionInterface());
    QVERIFY((*button)->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));

    // Each column row is named by its title; a row with a checkbox is
    // checkable and says what its checkbox does.
    QStringList rows;
    for (QAccessibleInterface *node : std::as_const(nodes)) {
        if (node->role() != QAccessible::ListItem)
            continue;
        rows.append(node->text(QAccessible::Name));
        // A checkable row's description is its title followed by a fixed suffix. Rows without a
        // checkbox are only checked for their name.
        if (node->state().checkable)
            QCOMPARE(node->text(QAccessible::Description),
                node->text(QAccessible::Name) + QStringLiteral("列を表示"));
    }
    // The list items appear in tree order, and that order must match the chooser's rows.
    QCOMPARE(rows,
        QStringList({ "サムネイル", "変更前", "変更後", "作成日", "変更日", "追加順",
            "撮影日（読み込める場合）", "パス" }));
}

BRISALO_WIDGET_TEST_MAIN(TestColumnChooser)
#include "tst_columnchooser.moc"
