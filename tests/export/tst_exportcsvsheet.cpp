// The export sheet driven as a user would: choosing and ordering columns,
// header and encoding; generating with the busy state; the three alerts; the
// save dialog writing a real file in a temporary folder, also into a place
// that cannot be written; and every way of closing lowering the sheet's flag.

#include "engine/globaldatamodel.h"
#include "engine/itemlistmanager.h"
#include "export/exportcolumnlist.h"
#include "export/exportcsvmanager.h"
#include "export/exportcsvsheet.h"
#include "kit/textencodingpicker.h"
#include "rules/settings/userdefaults.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

using ColumnType = ColumnSetting::ColumnType;
using RowKind = ExportColumnListModel::RowKind;

namespace {

// This is the same shared store the manager reads, and init clears it before each test.
SettingsStore &store()
{
    return UserDefaults::standard();
}

// The keys come from the manager's constants, so they match the entries the sheet's actions write
// through it.
const QString kColumnsKey = QString::fromLatin1(ExportCSVManager::kTargetColumnsKey);
const QString kHeaderKey = QString::fromLatin1(ExportCSVManager::kIncludeHeaderKey);
const QString kEncodingKey = QString::fromLatin1(ExportCSVManager::kTextEncodingKey);

// This helper sets no extension fields. Its new name adds "new " with a space, so exported rows
// read, for example, "new a.txt".
ItemModel makeItem(const QString &name, qint64 addedNum)
{
    ItemModel item;
    item.id = QUuid::createUuid();
    item.path = item.url = QStringLiteral("/listed/") + name;
    item.parentUrl = QStringLiteral("/listed");
    item.previousName = name;
    item.newName = QStringLiteral("new ") + name;
    item.creationDate = item.modifiedDate = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    item.addedNum = addedNum;
    item.isExists = true;
    return item;
}

// The models of one sheet, private to a test.
struct Fixture {
    // The list is built before the manager that reads it, and the window parents the sheet.
    // Members are destroyed in reverse order after the destructor body.
    ItemListManager list;
    GlobalDataModel global;
    // Made in the constructor body only after the items are appended, so the manager sees a filled
    // list from the start.
    std::unique_ptr<ExportCSVManager> manager;
    // Shown at 800 by 700, so the sheet opened on it has a visible parent window.
    QWidget window;
    // Null until open(). The window owns it as parent, and the destructor also deletes it.
    ExportCSVSheet *sheet = nullptr;

    // Uses one item, a.txt, by default. addedNum follows the order of the names, starting at 1.
    explicit Fixture(const QStringList &names = { QStringLiteral("a.txt") })
    {
        QList<ItemModel> items;
        for (const QString &name : names)
            items.append(makeItem(name, items.size() + 1));
        list.appendItems(items);
        manager = std::make_unique<ExportCSVManager>(&list);
        window.resize(800, 700);
        window.show();
    }
    ~Fixture()
    {
        // Deleting the sheet in the body runs before any member is destroyed, so it goes while the
        // manager, global model and list it points into still exist. A deleted QObject leaves its
        // parent's children, so the window does not delete it a second time.
        delete sheet;
        sheet = nullptr;
    }
    // Bundles plain pointers to the fixture's models; the fixture keeps ownership.
    AppServices services()
    {
        AppServices s;
        s.itemList = &list;
        s.globalData = &global;
        s.exportCsv = manager.get();
        return s;
    }
    ExportCSVSheet *open()
    {
        // The presented flag is raised before the sheet is built, as when the app presents it, and
        // the closing tests check that the sheet lowers it. open() is QDialog's window-modal show
        // and returns at once.
        global.setIsPresentedExportCsvSettings(true);
        sheet = new ExportCSVSheet(services(), &window);
        sheet->open();
        return sheet;
    }
    ExportColumnListModel *columns() const
    {
        // The list view is found by object name; qobject_cast gives null if its model is some
        // other type.
        return qobject_cast<ExportColumnListModel *>(
            sheet->findChild<QListView *>(QStringLiteral("exportColumnList"))->model());
    }
    // Flattens the model into one string per row: bracketed section titles, "+title" for a chosen
    // column and "-title" for an addable one. That way the whole layout is compared in one step.
    QStringList rows() const
    {
        QStringList out;
        ExportColumnListModel *model = columns();
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString text = model->index(r).data().toString();
            switch (model->rowKind(r)) {
            case RowKind::chosenHeader:
                out.append(QStringLiteral("[chosen]"));
                break;
            case RowKind::addableHeader:
                out.append(QStringLiteral("[addable]"));
                break;
            case RowKind::chosen:
                out.append(QStringLiteral("+") + text);
                break;
            case RowKind::addable:
                out.append(QStringLiteral("-") + text);
                break;
            }
        }
        return out;
    }
    // Looks the button up by object name; null when the sheet has no such button.
    QPushButton *button(const char *name) const
    {
        return sheet->findChild<QPushButton *>(QLatin1String(name));
    }
    QWidget *overlay() const
    {
        return sheet->findChild<QWidget *>(QStringLiteral("generatingOverlay"));
    }
    TextEncodingPicker *picker() const
    {
        return sheet->findChild<TextEncodingPicker *>(QStringLiteral("exportEncodingPicker"));
    }
};

QMessageBox *waitForAlert(ExportCSVSheet *sheet, const QString &name)
{
    // Matches on object name as well as visibility, since the three alerts share currentAlert and
    // their object names are what tell them apart.
    const auto shown = [&] {
        QMessageBox *alert = sheet->currentAlert();
        return alert && alert->objectName() == name && alert->isVisible();
    };
    // Waits up to ten seconds; null means the named alert never became visible.
    return QTest::qWaitFor(shown, 10000) ? sheet->currentAlert() : nullptr;
}

// Matches the visible text, which follows the installed translation; null when no button has it.
QAbstractButton *buttonWithText(QMessageBox *alert, const QString &text)
{
    for (QAbstractButton *b : alert->buttons()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

QFileDialog *waitForSaveDialog(ExportCSVSheet *sheet)
{
    (void)QTest::qWaitFor(
        [&] { return sheet->saveDialog() && sheet->saveDialog()->isVisible(); }, 10000);
    // The wait's outcome is discarded. The caller gets the sheet's current dialog pointer, which
    // is null if no dialog was made.
    return sheet->saveDialog();
}

// Chooses a destination and saves there, as the user does in the save
// dialog; false when the dialog never came up.
bool saveAs(ExportCSVSheet *sheet, const QString &path)
{
    // chooseDestination begins generation, and the save dialog opens after it succeeds, which is
    // why the dialog is awaited.
    sheet->chooseDestination();
    QFileDialog *dialog = waitForSaveDialog(sheet);
    if (!dialog)
        return false;
    dialog->selectFile(path);
    // accept is called through the meta-object by its slot name.
    QMetaObject::invokeMethod(dialog, "accept");
    return true;
}

} // namespace

class TestExportCsvSheet : public QObject {
    Q_OBJECT

private slots:
    // Clears the three keys before each function and data row, so stored choices do not carry
    // across tests.
    void init()
    {
        store().remove(kColumnsKey);
        store().remove(kHeaderKey);
        store().remove(kEncodingKey);
    }

    // The first row is the default layout with nothing stored (a null QByteArray). The chosen
    // title is present even when its section is empty, whereas the addable title disappears once
    // every column is chosen. Addable rows keep a fixed order, thumbnail appears in neither
    // section, and Save is disabled in the row with nothing chosen.
    void columnSections_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("saveEnabled");
        QTest::newRow("defaults") << QByteArray()
                                  << QStringList { "[chosen]", "+変更前", "+変更後", "[addable]",
                                         "-作成日", "-変更日", "-追加順",
                                         "-撮影日（読み込める場合）", "-パス" }
                                  << true;
        QTest::newRow("none chosen")
            << QByteArray("[]")
            << QStringList { "[chosen]", "[addable]", "-変更前", "-変更後", "-作成日", "-変更日",
                   "-追加順", "-撮影日（読み込める場合）", "-パス" }
            << false;
        QTest::newRow("all chosen, thumbnail dropped")
            << QByteArray(R"(["itemPath","thumbnail","shootingAt","addedAt","modifiedAt",)"
                          R"("createdAt","newName","previousName"])")
            << QStringList { "[chosen]", "+パス", "+撮影日（読み込める場合）", "+追加順", "+変更日",
                   "+作成日", "+変更後", "+変更前" }
            << true;
    }
    void columnSections()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QStringList, rows);
        QFETCH(bool, saveEnabled);
        // isNull tells "store nothing" apart from "[]", which is an empty but non-null array and
        // does get stored.
        if (!stored.isNull())
            store().setValue(kColumnsKey, stored);
        Fixture f;
        f.open();
        // The tester checks the model's consistency on every later change and fails the running
        // test through QtTest.
        QAbstractItemModelTester tester(
            f.columns(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(f.rows(), rows);
        QCOMPARE(f.button("exportSaveButton")->isEnabled(), saveEnabled);
        // Every column row says what its box does.
        QCOMPARE(f.columns()
                     ->index(1)
                     .data(Qt::AccessibleTextRole)
                     .toString()
                     .endsWith(QStringLiteral("列を書き出す")),
            f.columns()->rowKind(1) == RowKind::chosen);
    }

    // Every edit, whether a toggle or a drag, writes the chosen order to the store at once, as the
    // JSON comparison after each step shows.
    void togglingAndDraggingStoreAtOnce()
    {
        Fixture f;
        f.open();
        ExportColumnListModel *model = f.columns();
        QAbstractItemModelTester tester(
            model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        // Switching "パス" on appends it to the chosen list.
        const int pathRow = int(f.rows().indexOf(QStringLiteral("-パス")));
        // Checking an addable row moves it to the end of the chosen section. Its row is looked up
        // by label because section positions shift.
        QVERIFY(model->setData(model->index(pathRow), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(f.rows().mid(0, 4), (QStringList { "[chosen]", "+変更前", "+変更後", "+パス" }));
        QCOMPARE(store().value(kColumnsKey).toByteArray(),
            QByteArray(R"(["previousName","newName","itemPath"])"));

        // Switching "変更前" off returns it to the first place of the addable section.
        QVERIFY(model->setData(model->index(1), Qt::Unchecked, Qt::CheckStateRole));
        // Unchecking moves the column to the front of the addable section, not back to its earlier
        // slot there.
        QCOMPARE(f.rows(),
            (QStringList { "[chosen]", "+変更後", "+パス", "[addable]", "-変更前", "-作成日",
                "-変更日", "-追加順", "-撮影日（読み込める場合）" }));
        QCOMPARE(store().value(kColumnsKey).toByteArray(), QByteArray(R"(["newName","itemPath"])"));

        // Dragging the first chosen row below the second: the offset counts
        // the row before it is taken out.
        auto *view = f.sheet->findChild<ExportColumnListView *>(QStringLiteral("exportColumnList"));
        // The sheet is sized to its hint and the test waits until the list view is visible, so
        // visualRect returns real geometry for the drop points.
        f.sheet->resize(f.sheet->sizeHint());
        QVERIFY(QTest::qWaitFor([&] { return view->isVisible(); }));
        const QRect second = view->visualRect(model->index(2));
        QMimeData data;
        // The payload names the dragged column by its offset within the chosen section, here the
        // first one.
        data.setData(QString::fromLatin1(ExportColumnListModel::kMimeType), "0");
        // A point just above the bottom of row 2, the second chosen row, gives offset 2. Tracing
        // it: chosen is newName, itemPath, and moving offset 0 to before offset 2 ends with
        // itemPath, newName.
        const QPoint below(second.center().x(), second.bottom() - 1);
        QCOMPARE(view->dropOffsetAt(below), 2);
        // The view gets the same enter-then-drop sequence a real drag delivers, and each event
        // must come back accepted.
        QDragEnterEvent enter(below, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(below, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(f.rows().mid(0, 3), (QStringList { "[chosen]", "+パス", "+変更後" }));
        QCOMPARE(store().value(kColumnsKey).toByteArray(), QByteArray(R"(["itemPath","newName"])"));

        // A drop on the section title goes to the front; one on the addable part to the end.
        const QPoint onTitle = view->visualRect(model->index(0)).center();
        QCOMPARE(view->dropOffsetAt(onTitle), 0);
        QCOMPARE(view->dropOffsetAt(view->visualRect(model->index(5)).center()), 2);
        // moveTargetColumns takes the same offsets directly, so moving offset 1 to 0 puts newName
        // back in front.
        f.sheet->moveTargetColumns(1, 0);
        QCOMPARE(f.manager->exportCsvTargetColumns(),
            (QList<ColumnType> { ColumnType::newName, ColumnType::itemPath }));

        // The header toggle writes its setting.
        auto *header = f.sheet->findChild<QCheckBox *>(QStringLiteral("includeHeaderToggle"));
        // The toggle starts from the default header setting. One click writes false and updates
        // the manager.
        QVERIFY(header->isChecked());
        header->click();
        QCOMPARE(store().value(kHeaderKey), QVariant(false));
        QVERIFY(!f.manager->isExportCsvIncludeHeader());
    }

    // Rows give raw encoding values. Nothing stored shows 8, the Shift_JIS default, and stores
    // nothing. A stored 0 (automatic) is shown as 4, UTF-8, and written back as 4. A stored 3 is
    // shown and kept.
    void encodingPickerDefaults_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<qint64>("shown");
        QTest::addColumn<QVariant>("afterShow");
        QTest::newRow("nothing stored: shift jis") << QVariant() << qint64(8) << QVariant();
        QTest::newRow("automatic becomes utf8")
            << QVariant(qlonglong(0)) << qint64(4) << QVariant(qlonglong(4));
        QTest::newRow("euc-jp kept")
            << QVariant(qlonglong(3)) << qint64(3) << QVariant(qlonglong(3));
    }
    void encodingPickerDefaults()
    {
        QFETCH(QVariant, stored);
        QFETCH(qint64, shown);
        QFETCH(QVariant, afterShow);
        if (stored.isValid())
            store().setValue(kEncodingKey, stored);
        Fixture f;
        f.open();
        // Waits for the sheet to be exposed, so the comparison follows the sheet's showing rather
        // than only its construction.
        QVERIFY(QTest::qWaitForWindowExposed(f.sheet));
        QCOMPARE(f.sheet->textEncoding().rawValue(), shown);
        QCOMPARE(store().value(kEncodingKey), afterShow);
    }

    // UTF-8 is stored (raw 4), so the default Shift_JIS choice plays no part. The names hold a
    // quote and a comma to exercise quoting in the written file.
    void savesARealFile()
    {
        testsupport::TempDir dir;
        store().setValue(kEncodingKey, QVariant(qlonglong(4)));
        Fixture f({ QStringLiteral("a \"b\".txt"), QStringLiteral("c,d.txt") });
        f.open();
        QSignalSpy exporterFlag(&f.global, &GlobalDataModel::isPresentedExportCsvChanged);

        // The click starts generation at once, so the checks that follow run while it is still
        // busy.
        f.button("exportSaveButton")->click();
        // Busy: overlay up, controls off, and nothing closes the sheet.
        QVERIFY(f.manager->isGeneratingCSV());
        QVERIFY(f.overlay()->isVisible());
        QVERIFY(!f.sheet->findChild<QWidget *>(QStringLiteral("exportCsvContent"))->isEnabled());
        QVERIFY(!f.button("exportSaveButton")->isEnabled());
        QVERIFY(!f.button("exportCancelButton")->isEnabled());
        // reject is ignored while busy, so the sheet stays visible.
        f.sheet->reject();
        QVERIFY(f.sheet->isVisible());

        // The dialog appears once generation ends. By then the overlay is down, and the export
        // flag on the global model is up while the dialog is open.
        QFileDialog *dialog = waitForSaveDialog(f.sheet);
        QVERIFY(dialog);
        QVERIFY(!f.overlay()->isVisible());
        QVERIFY(f.global.isPresentedExportCsv());
        // This is the dialog's suggested file name.
        QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(),
            QStringLiteral("名称未設定リネーム結果.csv"));
        // The typed name gets the extension.
        dialog->setDirectory(dir.path());
        // The name is typed without an extension, and the sheet adds ".csv", giving result.csv.
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
            ->setText(QStringLiteral("result"));
        QMetaObject::invokeMethod(dialog, "accept");

        const QString written = dir.filePath(QStringLiteral("result.csv"));
        // Written as UTF-8, with quotes doubled and the comma kept inside its quoted field.
        QCOMPARE(testsupport::TempDir::readAll(written),
            QByteArray("\"変更前\",\"変更後\"\n\"a \"\"b\"\".txt\",\"new a \"\"b\"\".txt\"\n"
                       "\"c,d.txt\",\"new c,d.txt\"\n"));
        // After writing, the cached bytes are dropped and the export flag is lowered, before the
        // completion alert is answered.
        QVERIFY(!f.manager->exportedCSVDataCache());
        QVERIFY(!f.global.isPresentedExportCsv());

        QMessageBox *done = waitForAlert(f.sheet, QStringLiteral("exportCompletedAlert"));
        QVERIFY(done);
        QCOMPARE(done->informativeText(), QStringLiteral("CSVファイルの書き出しが完了しました。"));
        // The spy is set before OK is pressed. Pressing it closes the sheet with exactly one
        // finished signal and lowers the settings flag.
        QSignalSpy finished(f.sheet, &QDialog::finished);
        buttonWithText(done, QStringLiteral("OK"))->click();
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(!f.sheet->isVisible());
        QVERIFY(!f.global.isPresentedExportCsvSettings());
        // Only the chosen file is in the folder, hidden entries included, so no temporary file was
        // left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList { QStringLiteral("result.csv") });
    }

    // The completion alert is wide enough for its message, which stands on
    // one line instead of breaking inside a word (as "書き出|し" did in a box
    // as narrow as its title).
    void completionMessageStandsWhole_data()
    {
        // The ja row loads no table, so the source strings are used; the en row loads the compiled
        // English table from resources.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message");
        QTest::newRow("ja") << QString() << QStringLiteral("CSVファイルの書き出しが完了しました。");
        QTest::newRow("en") << QStringLiteral(":/i18n/brisalo_en.qm")
                            << QStringLiteral("The CSV file has been exported.");
    }
    void completionMessageStandsWhole()
    {
        QFETCH(QString, table);
        QFETCH(QString, message);
        QTranslator translator;
        if (!table.isEmpty()) {
            QVERIFY(translator.load(table));
            QCoreApplication::installTranslator(&translator);
        }
        // The scope guard removes the translator on every exit, including an early return from a
        // failed check, so later tests run untranslated.
        const auto untranslate
            = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
        testsupport::TempDir dir;
        store().setValue(kEncodingKey, QVariant(qlonglong(4)));
        Fixture f;
        f.open();
        QVERIFY(saveAs(f.sheet, dir.filePath(QStringLiteral("out.csv"))));

        QMessageBox *done = waitForAlert(f.sheet, QStringLiteral("exportCompletedAlert"));
        QVERIFY(done);
        QCOMPARE(done->informativeText(), message);
        // The label holding the message is found by its text among the alert's labels.
        QLabel *label = nullptr;
        for (QLabel *l : done->findChildren<QLabel *>()) {
            if (l->text() == message)
                label = l;
        }
        QVERIFY(label && label->isVisible());
        // Plain text, so the width measured below is the width of the exact characters shown.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        const QFontMetrics metrics(label->font());
        // The label's content width must reach the message's full advance in its own font, and
        // both numbers are printed on failure.
        QVERIFY2(label->contentsRect().width() >= metrics.horizontalAdvance(message),
            qPrintable(QStringLiteral("%1 < %2")
                           .arg(label->contentsRect().width())
                           .arg(metrics.horizontalAdvance(message))));
        // One line high.
        QVERIFY(label->contentsRect().height() < 2 * metrics.lineSpacing());
        // OK closes the sheet after a successful save.
        buttonWithText(done, QStringLiteral("OK"))->click();
        QTRY_VERIFY(!f.sheet->isVisible());
    }

    // A write failure keeps the sheet usable. The alert shows the reason, the cached bytes are
    // gone and the blocking file keeps its content. After OK, the sheet and its settings flag are
    // still up, so another destination can be chosen.
    void unwritableDestinationShowsTheReason()
    {
        testsupport::TempDir dir;
        store().setValue(kEncodingKey, QVariant(qlonglong(4)));
        Fixture f;
        f.open();
        // A path below a plain file fails for every user, root included.
        const QString plain = dir.makeFile(QStringLiteral("plain"), "keep");
        QVERIFY(saveAs(f.sheet, plain + QStringLiteral("/out.csv")));

        QMessageBox *alert = waitForAlert(f.sheet, QStringLiteral("writeFailedAlert"));
        QVERIFY(alert);
        QVERIFY(!alert->informativeText().isEmpty());
        QVERIFY(!f.manager->exportedCSVDataCache());
        QCOMPARE(testsupport::TempDir::readAll(plain), QByteArray("keep"));
        buttonWithText(alert, QStringLiteral("OK"))->click();
        QTRY_VERIFY(!f.sheet->currentAlert());
        QVERIFY(f.sheet->isVisible());
        QVERIFY(f.global.isPresentedExportCsvSettings());
    }

    void encodingAlertThenUtf8()
    {
        // The default Shift_JIS cannot hold the emoji, so choosing a destination shows the issue
        // alert instead of a save dialog, and the export flag is not raised.
        Fixture f({ QStringLiteral("ok.txt"), QStringLiteral("😀.txt") });
        f.open();
        QCOMPARE(
            f.sheet->textEncoding(), TextEncodingPreference::specific(StringEncoding::shiftJIS));
        f.sheet->chooseDestination();
        QMessageBox *alert = waitForAlert(f.sheet, QStringLiteral("encodingIssueAlert"));
        QVERIFY(alert);
        QCOMPARE(alert->text(),
            QStringLiteral("CSVを書き出すにはテキストエンコーディングを変更する必要があります。"));
        // The alert's detail is exactly the manager's issue text.
        QCOMPARE(alert->informativeText(), *f.manager->csvEncodingIssueAlertMessage());
        QVERIFY(
            alert->informativeText().contains(QStringLiteral("「😀」: 3行目 / 変更前（😀.txt）")));
        QVERIFY(!f.global.isPresentedExportCsv());

        // This button clears the issues, stores UTF-8 (4) and switches the picker. It then
        // generates again, which this time reaches the save dialog with bytes cached.
        buttonWithText(alert, QStringLiteral("UTF-8で書き出す…"))->click();
        QVERIFY(!f.manager->csvEncodingIssueAlertMessage());
        QCOMPARE(store().value(kEncodingKey), QVariant(qlonglong(4)));
        QCOMPARE(f.sheet->textEncoding(), TextEncodingPreference::specific(StringEncoding::utf8));

        // Leaving the save dialog without saving: no alert, sheet open, bytes gone.
        QFileDialog *dialog = waitForSaveDialog(f.sheet);
        QVERIFY(dialog);
        QVERIFY(f.manager->exportedCSVDataCache());
        // Rejecting the dialog lowers the export flag and drops the bytes without an alert,
        // leaving the sheet open.
        dialog->reject();
        QTRY_VERIFY(!f.global.isPresentedExportCsv());
        QVERIFY(!f.manager->exportedCSVDataCache());
        QTRY_VERIFY(!f.sheet->currentAlert());
        QVERIFY(f.sheet->isVisible());
    }

    void encodingAlertClosed()
    {
        // Closing the issue alert clears the manager's issue text, opens no save dialog and stores
        // no encoding, so the choice stays at its unstored default.
        Fixture f({ QStringLiteral("😀.txt") });
        f.open();
        f.sheet->chooseDestination();
        QMessageBox *alert = waitForAlert(f.sheet, QStringLiteral("encodingIssueAlert"));
        QVERIFY(alert);
        buttonWithText(alert, QStringLiteral("閉じる"))->click();
        QTRY_VERIFY(!f.sheet->currentAlert());
        QVERIFY(!f.manager->csvEncodingIssueAlertMessage());
        QVERIFY(!f.sheet->saveDialog());
        QCOMPARE(store().value(kEncodingKey), QVariant());
        QVERIFY(f.sheet->isVisible());
    }

    void generationFailedAlert()
    {
        // A stored encoding number we cannot write in.
        store().setValue(kEncodingKey, QVariant(qlonglong(6)));
        Fixture f;
        f.open();
        f.sheet->chooseDestination();
        QMessageBox *alert = waitForAlert(f.sheet, QStringLiteral("generationFailedAlert"));
        QVERIFY(alert);
        // The alert title is the general failure sentence; its detail starts with the same
        // sentence plus a period and a newline, then further text.
        QCOMPARE(alert->text(), QStringLiteral("CSVデータの生成に失敗しました"));
        QVERIFY(alert->informativeText().startsWith(
            QStringLiteral("CSVデータの生成に失敗しました。\n")));
        // OK clears the manager's error text and leaves the sheet open.
        buttonWithText(alert, QStringLiteral("OK"))->click();
        QTRY_VERIFY(!f.manager->csvGenerationErrorMessage());
        QVERIFY(f.sheet->isVisible());
    }

    void everyWayOfClosingLowersTheFlag_data()
    {
        // Way 0 presses Cancel, 1 presses Escape, and 2 lowers the settings flag on the global
        // model, which the sheet follows by closing.
        QTest::addColumn<int>("way");
        QTest::newRow("cancel button") << 0;
        QTest::newRow("escape") << 1;
        QTest::newRow("flag lowered elsewhere") << 2;
    }
    void everyWayOfClosingLowersTheFlag()
    {
        QFETCH(int, way);
        Fixture f;
        f.open();
        QVERIFY(QTest::qWaitForWindowExposed(f.sheet));
        QSignalSpy finished(f.sheet, &QDialog::finished);
        if (way == 0)
            f.button("exportCancelButton")->click();
        else if (way == 1)
            QTest::keyClick(f.sheet, Qt::Key_Escape);
        else
            f.global.setIsPresentedExportCsvSettings(false);
        // Each way ends with one finished signal, the sheet hidden and the settings flag down.
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(!f.sheet->isVisible());
        QVERIFY(!f.global.isPresentedExportCsvSettings());
        // Closing resets nothing.
        QCOMPARE(f.manager->exportCsvTargetColumns(), ExportCSVManager::defaultTargetColumns());
    }
};

BRISALO_WIDGET_TEST_MAIN(TestExportCsvSheet)
#include "tst_exportcsvsheet.moc"
