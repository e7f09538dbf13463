/*
 * Widget tests for the from-data rule editors: the text editor, the CSV table, the compact and
 * sectioned rule edit views, and the loaders behind them. Each test wraps a rule in a Bound. The
 * editors write through its ValueRuleBinding, and each write is counted and sent back to the
 * followed editors as a refresh, the way the rule's owner would. Tests then compare the stored
 * rule, the widgets' state and the shared view settings. init clears the stored view settings
 * before every test function. Tests that change the application palette, font, style, HOME or
 * working folder put them back with a scope guard, so a failed check leaves nothing behind.
 */
#include "editors/forms/brzformsection.h"
#include "editors/forms/brzsections.h"
#include "editors/fromdata/fromdatabottombar.h"
#include "editors/fromdata/fromdatacsvtable.h"
#include "editors/fromdata/fromdataloading.h"
#include "editors/fromdata/fromdataruleeditview.h"
#include "editors/fromdata/fromdatatexteditor.h"
#include "editors/fromdata/fromdataviewsettings.h"
#include "editors/rulebinding.h"
#include "editors/rulesettingview.h"
#include "engine/itemlistmanager.h"
#include "engine/renamemanager.h"
#include "engine/sidebarmanager.h"
#include "enginesettle.h"
#include "kit/appearance.h"
#include "kit/buttonfileimporter.h"
#include "kit/elidingpicker.h"
#include "kit/textencodingpicker.h"
#include "kit/themecolors.h"
#include "platform/settingsstore.h"
#include "rules/textio/textencoding.h"
#include "servicesfixture.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <cmath>

// Registers StringEncoding with Qt's meta-type system so values of it can be held in a QVariant,
// which custom types need for that.
Q_DECLARE_METATYPE(StringEncoding)

namespace {

// A rule held in a value; every write refreshes the editors, as the rule's
// owner does.
struct Bound {
    // The write callback captures this, so a Bound must stay at the address it was built at. The
    // tests keep it as a local declared before the editors that use its binding.
    explicit Bound(const RuleConfig &rule)
        : binding(std::make_shared<ValueRuleBinding>(rule, [this](const RuleConfig &r) {
            // Counts every write the binding reports. Tests use it to prove that a refused load or
            // a read-only table wrote nothing (writes stays 0), or that each kind switch wrote
            // exactly once.
            ++writes;
            // Refreshers run in the order the editors were followed, each given the rule just
            // written.
            for (const auto &refresh : refreshers)
                refresh(r);
        }))
    {
    }
    // Returns a copy of the binding's current rule, so a test compares a snapshot taken at that
    // moment.
    RuleConfig rule() const { return *binding->get(); }
    // Stores a raw pointer to the editor, so the editor must stay alive while the binding can
    // still be written.
    template <typename Editor> void follow(Editor *editor)
    {
        refreshers.append([editor](const RuleConfig &r) { editor->refresh(r); });
    }
    // The same binding object is handed to each editor's constructor, while the Bound keeps its
    // own reference.
    std::shared_ptr<ValueRuleBinding> binding;
    QList<std::function<void(const RuleConfig &)>> refreshers;
    // Starts at zero for each Bound, so a count read right after construction shows whether
    // building an editor alone wrote anything.
    int writes = 0;
};

// The text-editor tests start from built-in template 12. sectionedEditorByTemplate shows that the
// sectioned view gives it a text editor alone.
RuleConfig textRule()
{
    return *RuleConfig::builtInTemplate(12);
}

// Built-in template 30, the CSV case, with the skip-header flag set from the argument. By default
// the first row of a loaded file is kept.
RuleConfig csvRule(bool skip = false)
{
    RuleConfig rule = *RuleConfig::builtInTemplate(30);
    rule.fromDataCsvDataIsSkipHeaderRow = skip;
    return rule;
}

QByteArray encoded(const QString &text, StringEncoding encoding)
{
    // The encode result is dereferenced unchecked, so this is only for text the chosen encoding
    // can represent.
    return *textencoding::encode(text, encoding);
}

// Three newline-ended lines of Japanese. The rows below encode them in UTF-8, Shift JIS, EUC-JP
// and UTF-16, and every successful load must decode back to exactly this string, trailing newline
// included.
const QString kJapanese = QStringLiteral(
    "日本語のファイル名一覧です\n写真の整理と名前の変更を行います\n秋の旅行で撮影した風景\n");

// Chooses loadTextFile or loadCsvFile at compile time from the editor type. Returns whether
// loadFinished arrived within 10 seconds; callers check separately whether the load succeeded.
template <typename Editor> bool loadAndWait(Editor *editor, const QString &path)
{
    QSignalSpy finished(editor, &Editor::loadFinished);
    if constexpr (std::is_same_v<Editor, FromDataTextEditor>)
        editor->loadTextFile(path);
    else
        editor->loadCsvFile(path);
    return finished.wait(10000);
}

// Sends a whole drag over `target` and drops `data` on it; whether the drop
// was accepted.
bool dropOn(QWidget *target, QMimeData *data)
{
    // All three events are sent to the same point, the centre of the target.
    const QPoint at = target->rect().center();
    // Enter, move, then drop, in the order a real drag delivers them, each proposing a copy. The
    // caller keeps ownership of data.
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // The result is the drop event's own accepted state after the target handled it, so a refused
    // drop returns false.
    return drop.isAccepted();
}

QMimeData *filesMime(const QStringList &paths)
{
    // Returned without an owner: the tests wrap it in a unique_ptr or hand it to the clipboard,
    // which takes ownership.
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls.append(QUrl::fromLocalFile(p));
    data->setUrls(urls);
    // Carries the paths both as URLs and as newline-joined text, so a refused drop or paste can be
    // checked to insert no path as plain text either.
    data->setText(paths.join(u'\n'));
    return data;
}

// Flattens rows for comparison: columns joined by "|" with "*" for a flagged duplicate. For
// example, columns {"a","2"} with the flag set give "a|2*", and a one-column row {"c"} gives "c".
QStringList columnTexts(const QList<CSVRow> &rows)
{
    QStringList out;
    for (const CSVRow &row : rows)
        out.append(row.columns.join(u'|')
            + (row.isDuplicatedFirstColumn ? QStringLiteral("*") : QString()));
    return out;
}

} // namespace

class TestFromDataEditors : public QObject {
    Q_OBJECT

private:
    // Removes the monospace, font-size and encoding keys of both view kinds from the standard
    // store, so a setting written by one test does not carry into the next.
    void resetSettings()
    {
        for (FromDataViewSettings::Kind kind :
            { FromDataViewSettings::Kind::textEditor, FromDataViewSettings::Kind::csvTable }) {
            const FromDataViewSettings::Keys keys = FromDataViewSettings::keys(kind);
            for (const QString &key : { keys.useMonospace, keys.fontSize, keys.encoding })
                SettingsStore::standard().remove(key);
        }
    }

private slots:
    // QtTest runs init before each test function and before each data row.
    void init() { resetSettings(); }

    void textLoadsFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("encodingSetting");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("encodingAfter");

        // Raw values of the chosen encodings. The 0 used in the automatic rows is the raw value
        // sharedSettingsReachEveryOpenEditor finds stored once the preference is automatic.
        const qint64 sjis = qint64(StringEncoding::shiftJIS);
        const qint64 euc = qint64(StringEncoding::japaneseEUC);
        QTest::newRow("utf8/automatic")
            << "a.txt" << kJapanese.toUtf8() << qint64(0) << kJapanese << qint64(0);
        // No encoding chosen: detection alone must recover the Shift JIS bytes.
        QTest::newRow("sjis/automatic") << "a.txt" << encoded(kJapanese, StringEncoding::shiftJIS)
                                        << qint64(0) << kJapanese << qint64(0);
        // With the matching encoding chosen, the choice is used and kept as it was.
        QTest::newRow("sjis/chosen")
            << "a.txt" << encoded(kJapanese, StringEncoding::shiftJIS) << sjis << kJapanese << sjis;
        QTest::newRow("eucjp/automatic")
            << "a.txt" << encoded(kJapanese, StringEncoding::japaneseEUC) << qint64(0) << kJapanese
            << qint64(0);
        QTest::newRow("eucjp/chosen") << "a.txt" << encoded(kJapanese, StringEncoding::japaneseEUC)
                                      << euc << kJapanese << euc;
        QTest::newRow("utf16bom/automatic") << "a.txt" << encoded(kJapanese, StringEncoding::utf16)
                                            << qint64(0) << kJapanese << qint64(0);
        // The chosen encoding cannot read the file: detection does, and the
        // setting follows to automatic.
        QTest::newRow("utf16bom/while-sjis") << "a.txt" << encoded(kJapanese, StringEncoding::utf16)
                                             << sjis << kJapanese << qint64(0);
        // UTF-8 bytes read with Shift JIS chosen: detection recovers the text and the setting
        // drops back to automatic.
        QTest::newRow("utf8/while-sjis")
            << "a.txt" << kJapanese.toUtf8() << sjis << kJapanese << qint64(0);
        // A CSV loaded as text loses its separators and line-end differences: "a,b\r\nc,d\n"
        // becomes "ab\ncd", with CRLF read as one break and the trailing newline gone.
        QTest::newRow("csv/separators-removed")
            << "a.csv" << QByteArray("a,b\r\nc,d\n") << qint64(0) << "ab\ncd" << qint64(0);
        // RTF goes through the rich-text reader: the bold markup is dropped, \par becomes a
        // newline, and the Shift JIS setting is left untouched.
        QTest::newRow("rtf/plain-text")
            << "a.rtf"
            << QByteArray("{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}\\f0\\b one\\b0\\par two}")
            << sjis << "one\ntwo" << sjis;
        // U+00A0 must come through as itself, not be turned into a plain space.
        QTest::newRow("no-break-space-kept")
            << "a.txt" << QStringLiteral("a\u00a0b\nc").toUtf8() << qint64(0)
            << QStringLiteral("a\u00a0b\nc") << qint64(0);
    }
    void textLoadsFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, encodingSetting);
        QFETCH(QString, text);
        QFETCH(qint64, encodingAfter);
        testsupport::TempDir dir;
        const QString path = dir.makeFile(name, bytes);
        Bound bound(textRule());
        FromDataTextEditor editor(bound.binding, false);
        bound.follow(&editor);
        // Set before the load, so the load reads with this preference.
        editor.settings()->setEncoding(TextEncodingPreference::fromRawValue(encodingSetting));

        QVERIFY(loadAndWait(&editor, path));
        QCOMPARE(bound.rule().fromDataTextDataContents, text);
        QCOMPARE(editor.textEdit()->storedText(), text);
        // Both the shared settings and the picker must show the encoding the load ended with, not
        // the one it started with.
        QCOMPARE(editor.settings()->encoding().rawValue(), encodingAfter);
        QCOMPARE(editor.encodingPicker()->selection().rawValue(), encodingAfter);
        QVERIFY(editor.messageLabel()->isHidden());
        // Loaded: the drop and load are closed, the picker too, clear is open.
        QVERIFY(!editor.loadButton()->isEnabled());
        QVERIFY(!editor.encodingPicker()->isEnabled());
        QVERIFY(editor.clearButton()->isEnabled());
        QVERIFY(editor.hint()->isHidden());
    }

    void textRefusesBadFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("encodingSetting");
        QTest::addColumn<bool>("message");

        // The explicit length of 16 is needed because the literal holds zero bytes, where the
        // plain pointer constructor would stop.
        QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        // The same bytes named .png or .bin are skipped silently, but named .txt they are tried as
        // text and a message shows.
        QTest::newRow("image/ignored") << "a.png" << png << qint64(0) << false;
        QTest::newRow("unknown-type/ignored") << "a.bin" << png << qint64(0) << false;
        // An empty file writes nothing and shows no message.
        QTest::newRow("empty/nothing") << "a.txt" << QByteArray() << qint64(0) << false;
        QTest::newRow("binary-as-text") << "a.txt" << png << qint64(0) << true;
        // The explicit length of 11 covers the whole literal. UTF-8 is chosen, and these bytes
        // cannot be read as it, so a message shows.
        QTest::newRow("undecodable") << "a.txt" << QByteArray("\xff\xfe\xfd\x80\x81 names", 11)
                                     << qint64(StringEncoding::utf8) << true;
        // The RTF reader keeps what a cut-off document held so far: here nothing.
        QTest::newRow("truncated-rtf")
            << "a.rtf" << QByteArray("{\\rtf1\\ansi{\\fonttbl") << qint64(0) << false;
        // A CSV has no second attempt: the chosen encoding stays.
        QTest::newRow("csv/undecodable-in-choice")
            << "a.csv" << QByteArray("\x82\xa0,\x82\xa2\n", 7) << qint64(StringEncoding::utf8)
            << true;
    }
    void textRefusesBadFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, encodingSetting);
        QFETCH(bool, message);
        testsupport::TempDir dir;
        const QString path = dir.makeFile(name, bytes);
        Bound bound(textRule());
        // A failed load must not touch the setting: encodingSetting is compared unchanged after
        // the load.
        FromDataTextEditor editor(bound.binding, true);
        bound.follow(&editor);
        editor.settings()->setEncoding(TextEncodingPreference::fromRawValue(encodingSetting));

        QVERIFY(loadAndWait(&editor, path));
        // Zero writes shows that nothing reached the binding, not even an empty string.
        QCOMPARE(bound.writes, 0);
        QCOMPARE(bound.rule().fromDataTextDataContents, QString());
        QCOMPARE(editor.settings()->encoding().rawValue(), encodingSetting);
        QCOMPARE(!editor.messageLabel()->isHidden(), message);
        // The load button stays enabled, so the user can try another file.
        QVERIFY(editor.loadButton()->isEnabled());
    }

    void tooLargeFilesAreRefusedUnread()
    {
        testsupport::TempDir dir;
        const QString path = dir.makeFile(QStringLiteral("big.txt"));
        QFile file(path);
        // Grows the empty file to one byte past the limit without writing content. Both loaders
        // must refuse by size, returning an error and no result.
        QVERIFY(file.resize(fromdata::kMaxLoadBytes + 1));
        const fromdata::TextLoad text = fromdata::loadTextFile(path, {});
        QVERIFY(!text.text && text.error);
        const QString csvPath = dir.makeFile(QStringLiteral("big.csv"));
        // 60 * 1024 * 1024 is 62,914,560 bytes. This check holds only while that is above the CSV
        // loader's limit.
        QVERIFY(QFile(csvPath).resize(60 * 1024 * 1024));
        const fromdata::CsvLoad csv = fromdata::loadCsvFile(csvPath, {}, false);
        QVERIFY(!csv.rows && csv.error);
    }

    void textDropRules()
    {
        testsupport::TempDir dir;
        const QString first = dir.makeFile(QStringLiteral("first.txt"), "one\ntwo");
        const QString second = dir.makeFile(QStringLiteral("second.txt"), "three");
        Bound bound(textRule());
        FromDataTextEditor editor(bound.binding, true);
        bound.follow(&editor);
        editor.resize(500, 300);
        editor.show();
        // Drops go to this widget, not to the editor itself.
        QWidget *target = editor.dropTarget();

        // Several files: the first alone is loaded.
        {
            QSignalSpy finished(&editor, &FromDataTextEditor::loadFinished);
            std::unique_ptr<QMimeData> data(filesMime({ first, second }));
            // Two files are offered at once: the drop is accepted, and the load runs until
            // loadFinished.
            QVERIFY(dropOn(target, data.get()));
            QVERIFY(finished.wait(10000));
        }
        QCOMPARE(bound.rule().fromDataTextDataContents, QStringLiteral("one\ntwo"));

        // A drop on text is refused and inserts nothing, not even a path.
        const int writes = bound.writes;
        {
            std::unique_ptr<QMimeData> data(filesMime({ second }));
            QVERIFY(!dropOn(target, data.get()));
        }
        QCOMPARE(editor.textEdit()->toPlainText(), QStringLiteral("one\ntwo"));
        QCOMPARE(bound.writes, writes);
        // The refused drop must not start a load in the background either.
        QVERIFY(!editor.isLoading());

        // Pasting a copied file pastes nothing either.
        editor.textEdit()->setFocus();
        // The clipboard takes ownership of the mime data, so it is not wrapped in a unique_ptr
        // here.
        QApplication::clipboard()->setMimeData(filesMime({ second }));
        editor.textEdit()->paste();
        QCOMPARE(editor.textEdit()->toPlainText(), QStringLiteral("one\ntwo"));

        // Cleared, the editor takes a drop again.
        editor.clearButton()->click();
        QCOMPARE(bound.rule().fromDataTextDataContents, QString());
        QVERIFY(editor.loadButton()->isEnabled());
        QVERIFY(editor.encodingPicker()->isEnabled());
        QVERIFY(!editor.clearButton()->isEnabled());
        {
            QSignalSpy finished(&editor, &FromDataTextEditor::loadFinished);
            std::unique_ptr<QMimeData> data(filesMime({ second }));
            QVERIFY(dropOn(target, data.get()));
            QVERIFY(finished.wait(10000));
        }
        QCOMPARE(bound.rule().fromDataTextDataContents, QStringLiteral("three"));
    }

    void largeTextShownAsLines()
    {
        testsupport::TempDir dir;
        QByteArray bytes;
        // Writes kLargeTextLines + 5 lines, each ending in CRLF, so the file is above the
        // large-text threshold.
        for (int i = 0; i < FromDataTextEditor::kLargeTextLines + 5; ++i)
            bytes += "name " + QByteArray::number(i) + "\r\n";
        const QString path = dir.makeFile(QStringLiteral("many.txt"), bytes);
        Bound bound(textRule());
        FromDataTextEditor editor(bound.binding, true);
        bound.follow(&editor);
        editor.show();
        QVERIFY(loadAndWait(&editor, path));
        // Stored exactly as read; shown line by line, without the CR.
        QCOMPARE(bound.rule().fromDataTextDataContents, QString::fromLatin1(bytes));
        QVERIFY(editor.largeTextView()->isVisible());
        QVERIFY(!editor.textEdit()->isVisible());
        // The trailing line end leaves one empty last row. For example, "a\r\nb\r\n" splits into
        // "a", "b" and "", so N + 5 lines show as N + 6 rows.
        QCOMPARE(editor.largeTextModel()->rowCount(), FromDataTextEditor::kLargeTextLines + 6);
        QCOMPARE(editor.largeTextModel()->index(3, 0).data().toString(), QStringLiteral("name 3"));
        // A whole load is a single write, however many lines it holds.
        QCOMPARE(bound.writes, 1);

        editor.clearButton()->click();
        QVERIFY(bound.rule().fromDataTextDataContents.isEmpty());
        QVERIFY(editor.textEdit()->isVisible());
        QVERIFY(!editor.largeTextView()->isVisible());
    }

    void typingWritesAndKeepsTheEditor()
    {
        Bound bound(textRule());
        FromDataTextEditor editor(bound.binding, false);
        bound.follow(&editor);
        editor.show();
        editor.textEdit()->setFocus();
        // Each key press writes through the binding and the refresh comes back to this same
        // editor.
        QTest::keyClicks(editor.textEdit(), QStringLiteral("ab"));
        QTest::keyClick(editor.textEdit(), Qt::Key_Return);
        QTest::keyClicks(editor.textEdit(), QStringLiteral("c"));
        QCOMPARE(bound.rule().fromDataTextDataContents, QStringLiteral("ab\nc"));
        // The refreshes did not reset the editor: the cursor and undo remain.
        QCOMPARE(editor.textEdit()->textCursor().position(), 4);
        QVERIFY(editor.textEdit()->document()->isUndoAvailable());
        QVERIFY(!editor.loadButton()->isEnabled());
    }

    void csvRowsAndFlags_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("skip");
        QTest::addColumn<QStringList>("rows");

        // Worked example: the first "a" is unflagged and every later "a" is flagged, so the rows
        // are a|1, a|2*, b|3, a|4*.
        const QByteArray dup("a,1\na,2\nb,3\na,4\n");
        QTest::newRow("duplicates") << dup << false << QStringList { "a|1", "a|2*", "b|3", "a|4*" };
        // Skipping removes "a,1", so "a,2" becomes the first "a" and loses its flag, while "a,4"
        // stays flagged.
        QTest::newRow("duplicates/skip") << dup << true << QStringList { "a|2", "b|3", "a|4*" };
        // Rows longer than two fields are cut to two ("x,y,z" becomes x|y), and a single-field row
        // ("only") is dropped.
        QTest::newRow("long-cut/short-dropped")
            << QByteArray("x,y,z\nonly\nonly,2\n") << false << QStringList { "x|y", "only|2" };
        QTest::newRow("header/skip")
            << QByteArray("search,replace\np.txt,q.txt\n") << true << QStringList { "p.txt|q.txt" };
        QTest::newRow("header/kept") << QByteArray("search,replace\np.txt,q.txt\n") << false
                                     << QStringList { "search|replace", "p.txt|q.txt" };
        // The only row is skipped as a header, leaving no rows, so the message shows.
        QTest::newRow("one-row/skip") << QByteArray("a,b\n") << true << QStringList {};
        // The skipped first row is dropped even though it has a single field; the data row after
        // it stays.
        QTest::newRow("single-field-header/skip")
            << QByteArray("title\na,b\n") << true << QStringList { "a|b" };
        // Every row has one field, so every row is dropped and the table stays empty.
        QTest::newRow("one-column") << QByteArray("a\nb\nc\n") << false << QStringList {};
        // Canonically equal names are one name: é composed and decomposed.
        QTest::newRow("canonical-duplicate")
            << QStringLiteral("\u00e9.txt,1\ne\u0301.txt,2\n").toUtf8() << false
            << QStringList { QStringLiteral("\u00e9.txt|1"), QStringLiteral("e\u0301.txt|2*") };
        // A quoted comma stays inside its field. The row opened by an unclosed quote, and
        // everything after it, gives no row.
        QTest::newRow("broken-quoting")
            << QByteArray("\"a,b\",c\n\"open,d\ne,f\n") << false << QStringList { "a,b|c" };
    }
    void csvRowsAndFlags()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, skip);
        QFETCH(QStringList, rows);
        testsupport::TempDir dir;
        const QString path = dir.makeFile(QStringLiteral("names.csv"), bytes);
        Bound bound(csvRule(skip));
        FromDataCsvTable table(bound.binding, false);
        bound.follow(&table);
        // Checks the model's invariants throughout the load and reports any break as a test
        // failure.
        QAbstractItemModelTester tester(
            table.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);

        QVERIFY(loadAndWait(&table, path));
        const QList<CSVRow> stored = bound.rule().fromDataCsvDataContents;
        QCOMPARE(columnTexts(stored), rows);
        QCOMPARE(table.model()->rowCount(), rows.size());
        // The hint shows only while the table is empty, and the message only when a load left it
        // empty.
        QCOMPARE(table.hint()->isHidden(), !rows.isEmpty());
        QCOMPARE(!table.messageLabel()->isHidden(), rows.isEmpty());
        for (int r = 0; r < stored.size(); ++r) {
            const QModelIndex cell = table.model()->index(r, 1);
            // Column 1 of the model must show the second stored field, row for row.
            QCOMPARE(cell.data().toString(), stored[r].columns[1]);
            QCOMPARE(cell.data(FromDataCsvRowsModel::IsDuplicatedRole).toBool(),
                stored[r].isDuplicatedFirstColumn);
            // Every row of a load has its own id.
            QVERIFY(!stored[r].id.isNull());
            if (r > 0)
                QVERIFY(stored[r].id != stored[r - 1].id);
        }
        // The duplicates are drawn apart from the others.
        if (rows.size() >= 2 && stored[1].isDuplicatedFirstColumn)
            QVERIFY(table.model()->index(1, 0).data(Qt::ForegroundRole)
                != table.model()->index(0, 0).data(Qt::ForegroundRole));
    }

    // A row the lookup ignores is fainter (and slanted) but still reads at
    // 4.5:1 on the table, in light and dark appearance; so do the others.
    void csvDuplicatesFainterButReadable_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void csvDuplicatesFainterButReadable()
    {
        QFETCH(bool, dark);
        const QPalette saved = QApplication::palette();
        QApplication::setPalette(
            dark ? AppearanceModeEnabler::darkPalette() : AppearanceModeEnabler::lightPalette());
        // Puts the saved palette back when the test ends, even when a check fails first.
        const auto restore = qScopeGuard([&] { QApplication::setPalette(saved); });
        // Relative luminance: each sRGB channel is linearised, then weighted towards green. For
        // example, 0.5 becomes ((0.5 + 0.055) / 1.055)^2.4, about 0.214.
        const auto luminance = [](const QColor &c) {
            const auto ch = [](qreal v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
        };
        const QColor base = QApplication::palette().color(QPalette::Base);
        // Ratio of the lighter luminance plus 0.05 to the darker plus 0.05. White on black gives
        // 1.05 / 0.05 = 21. Black at alpha 0.5 over white composes to grey 0.5, which gives 1.05 /
        // 0.264, about 3.98, below the 4.5 required.
        const auto contrast = [&](const QColor &c) {
            QColor over = c;
            // A translucent foreground is blended over the base colour channel by channel, since
            // that blend is what the eye sees.
            if (c.alphaF() < 1) { // composed over the background
                const qreal a = c.alphaF();
                over = QColor::fromRgbF(float(c.redF() * a + base.redF() * (1 - a)),
                    float(c.greenF() * a + base.greenF() * (1 - a)),
                    float(c.blueF() * a + base.blueF() * (1 - a)));
            }
            const qreal l1 = luminance(over);
            const qreal l2 = luminance(base);
            return (qMax(l1, l2) + 0.05) / (qMin(l1, l2) + 0.05);
        };

        RuleConfig rule = csvRule();
        CSVRow first;
        first.columns = QStringList { "a", "1" };
        CSVRow again;
        again.columns = QStringList { "a", "2" };
        again.isDuplicatedFirstColumn = true;
        // The rows are set directly, with the second flagged, so no load is needed. The table is
        // not followed because no write is expected.
        rule.fromDataCsvDataContents = { first, again };
        Bound bound(rule);
        FromDataCsvTable table(bound.binding, false);
        const QModelIndex normal = table.model()->index(0, 0);
        const QModelIndex duplicate = table.model()->index(1, 0);
        const qreal normalContrast = contrast(normal.data(Qt::ForegroundRole).value<QColor>());
        const qreal duplicateContrast
            = contrast(duplicate.data(Qt::ForegroundRole).value<QColor>());
        QVERIFY2(duplicateContrast >= 4.5, qPrintable(QString::number(duplicateContrast)));
        QVERIFY2(normalContrast >= 4.5, qPrintable(QString::number(normalContrast)));
        // The duplicate must be strictly fainter than a normal row, not just as readable.
        QVERIFY(duplicateContrast < normalContrast);
        QVERIFY(duplicate.data(Qt::FontRole).value<QFont>().italic());
        QVERIFY(!normal.data(Qt::FontRole).value<QFont>().italic());
    }

    void csvLoadFailuresKeepTheTable()
    {
        testsupport::TempDir dir;
        // UTF-8 bytes read while Shift JIS is chosen: no second attempt.
        const QString utf8 = dir.makeFile(QStringLiteral("utf8.csv"),
            QStringLiteral("写真１.jpg,旅行１.jpg\n写真２.jpg,旅行２.jpg\n").toUtf8());
        const QString empty = dir.makeFile(QStringLiteral("empty.csv"), QByteArray("\n\n"));
        Bound bound(csvRule());
        FromDataCsvTable table(bound.binding, true);
        bound.follow(&table);
        // Chosen before the first load, so the UTF-8 file is read as Shift JIS.
        const auto sjis = TextEncodingPreference::specific(StringEncoding::shiftJIS);
        table.settings()->setEncoding(sjis);

        QVERIFY(loadAndWait(&table, utf8));
        QCOMPARE(bound.writes, 0);
        QVERIFY(!table.messageLabel()->isHidden());
        // A failed CSV load keeps the chosen encoding; it does not fall back to automatic as the
        // text editor does.
        QCOMPARE(table.settings()->encoding(), sjis);

        // "\n\n" holds only empty lines, so it yields no rows and writes nothing.
        QVERIFY(loadAndWait(&table, empty));
        QCOMPARE(bound.writes, 0);

        // Chosen right, it loads; the picker stays open while rows are shown.
        table.settings()->setEncoding(TextEncodingPreference::automatic());
        QVERIFY(loadAndWait(&table, utf8));
        QCOMPARE(columnTexts(bound.rule().fromDataCsvDataContents),
            (QStringList { "写真１.jpg|旅行１.jpg", "写真２.jpg|旅行２.jpg" }));
        // Unlike the text editor, the CSV table keeps its encoding picker enabled while rows are
        // shown.
        QVERIFY(table.encodingPicker()->isEnabled());
        QVERIFY(!table.loadButton()->isEnabled());
        QVERIFY(table.messageLabel()->isHidden());
    }

    void csvLoadsSjisAndDropRules()
    {
        testsupport::TempDir dir;
        const QString sjis = dir.makeFile(QStringLiteral("sjis.csv"),
            encoded(QStringLiteral("写真１.jpg,旅行１.jpg\n写真２.jpg,旅行２.jpg\n"),
                StringEncoding::shiftJIS));
        const QString other = dir.makeFile(QStringLiteral("other.csv"), "x,y\n");
        Bound bound(csvRule());
        FromDataCsvTable table(bound.binding, true);
        bound.follow(&table);
        table.resize(500, 400);
        table.show();
        // Shift JIS is chosen before the drop, so the first dropped file decodes.
        table.settings()->setEncoding(TextEncodingPreference::specific(StringEncoding::shiftJIS));
        {
            QSignalSpy finished(&table, &FromDataCsvTable::loadFinished);
            std::unique_ptr<QMimeData> data(filesMime({ sjis, other }));
            // Two files are dropped: only the first, sjis.csv, is loaded.
            QVERIFY(dropOn(table.dropTarget(), data.get()));
            QVERIFY(finished.wait(10000));
        }
        QCOMPARE(columnTexts(bound.rule().fromDataCsvDataContents),
            (QStringList { "写真１.jpg|旅行１.jpg", "写真２.jpg|旅行２.jpg" }));
        // A drop on a filled table changes nothing.
        const int writes = bound.writes;
        {
            std::unique_ptr<QMimeData> data(filesMime({ other }));
            QVERIFY(!dropOn(table.dropTarget(), data.get()));
        }
        QVERIFY(!table.isLoading());
        QCOMPARE(bound.writes, writes);

        // The skip toggle is stored but changes no loaded table.
        table.skipFirstRowToggle()->click();
        QVERIFY(bound.rule().fromDataCsvDataIsSkipHeaderRow);
        QCOMPARE(bound.rule().fromDataCsvDataContents.size(), 2);

        // The fit toggle makes room for every row.
        QCOMPARE(table.tableView()->minimumHeight(), 120);
        table.fitHeightToggle()->click();
        // With two rows, fitting needs no more than the 120 the table already reserves.
        QCOMPARE(table.tableView()->minimumHeight(), 120);
        // Pins the helper's result for ten rows in fit mode at 284.
        QCOMPARE(FromDataCsvTable::minimumTableHeight(true, 10), 284);

        table.clearButton()->click();
        QVERIFY(bound.rule().fromDataCsvDataContents.isEmpty());
        QVERIFY(table.loadButton()->isEnabled());
        QVERIFY(!table.hint()->isHidden());
    }

    // Each column title shows whole at the table's first width, in both
    // layouts: the first column grows past its 130 points for its title.
    void csvHeaderTitlesFit_data()
    {
        QTest::addColumn<bool>("inFlowRow");
        QTest::newRow("sectioned") << false;
        QTest::newRow("flow card") << true;
    }
    void csvHeaderTitlesFit()
    {
        QFETCH(bool, inFlowRow);
        Bound bound(csvRule());
        FromDataCsvTable table(bound.binding, inFlowRow);
        // Each layout is checked at its own first width: 380 for the flow card and 560 for the
        // sectioned one.
        table.resize(inFlowRow ? 380 : 560, 420);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QHeaderView *header = table.tableView()->horizontalHeader();
        QCOMPARE(header->count(), 2);
        for (int section = 0; section < 2; ++section) {
            // A section narrower than its size hint would cut its title. The title is shown in the
            // failure message.
            QVERIFY2(header->sectionSize(section) >= header->sectionSizeHint(section),
                qPrintable(table.model()->headerData(section, Qt::Horizontal).toString()));
        }
        QVERIFY(header->sectionSize(0) >= 130);
        QVERIFY(header->sectionSize(1) >= 80);
        QVERIFY(header->defaultAlignment() & Qt::AlignLeading);
    }

    // The sectioned text editor is at least 400 points high, and higher when
    // its rows need more (a large text size): at its least height the bar and
    // the note under the text stay inside it, above the extension section.
    void sectionedTextEditorHoldsItsRows_data()
    {
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("usual text") << 13;
        QTest::newRow("large text") << 26;
    }
    void sectionedTextEditorHoldsItsRows()
    {
        QFETCH(int, pixelSize);
        const QFont saved = QApplication::font();
        // Restores the application font however the test ends.
        const auto restore = qScopeGuard([&saved] { QApplication::setFont(saved); });
        QFont font = saved;
        font.setPixelSize(pixelSize);
        QApplication::setFont(font);
        Bound bound(textRule());
        FromDataRuleLegacyEditView editor(bound.binding);
        // Resized to its minimum height, the least height the checks below must hold at.
        editor.resize(400, editor.minimumSizeHint().height());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        FromDataTextEditor *text = editor.textEditor();
        // Waits for the layouts to settle at the minimum height before measuring.
        QTRY_COMPARE(editor.height(), editor.minimumSizeHint().height());
        QVERIFY(text->height() >= 400);
        QVERIFY(text->height() >= text->layout()->minimumSize().height());
        auto *note = text->findChild<QLabel *>(QStringLiteral("lineNote"));
        QVERIFY(note);
        // The note's rectangle, mapped into the text editor, must lie wholly inside it.
        QVERIFY(text->rect().contains(QRect(note->mapTo(text, QPoint()), note->size())));
        QVERIFY(text->geometry().bottom() < editor.extensionForm()->geometry().top());
    }

    // Where the editor is narrow (the rule pane at its least width with its
    // scroll bar shown), the bar's encoding pop-up gives way down to the
    // width of its automatic choice: a longer encoding name ends in "…" with
    // the whole name as its tooltip, and the bar's buttons keep their place.
    void encodingPopUpGivesWayInANarrowBar_data()
    {
        QTest::addColumn<bool>("csv");
        QTest::newRow("text") << false;
        QTest::newRow("csv") << true;
    }
    void encodingPopUpGivesWayInANarrowBar()
    {
        QFETCH(bool, csv);
        Bound bound(csv ? csvRule() : textRule());
        FromDataRuleLegacyEditView editor(bound.binding);
        // Picks the encoding with the longest localised name by character count. On a tie the
        // earlier one stays, because the comparison is strict.
        StringEncoding longest = TextEncodingPicker::availableEncodings().first();
        for (StringEncoding encoding : TextEncodingPicker::availableEncodings()) {
            if (TextEncodingPicker::localizedName(encoding).size()
                > TextEncodingPicker::localizedName(longest).size())
                longest = encoding;
        }
        TextEncodingPicker *picker
            = csv ? editor.csvTable()->encodingPicker() : editor.textEditor()->encodingPicker();
        picker->setSelection(TextEncodingPreference::specific(longest));
        QComboBox *combo = picker->comboBox();
        // The least width the view allows, so the bar must give way.
        editor.resize(editor.minimumSizeHint().width(), 800);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // Waits until the combo box is narrower than it would like, which forces elision.
        QTRY_VERIFY(combo->width() < combo->sizeHint().width());
        QVERIFY(ElidingPicker::shownText(combo).endsWith(u'…'));
        QCOMPARE(combo->toolTip(), combo->currentText());
        // The bar's items stand side by side inside it.
        QWidget *bar = combo->parentWidget()->parentWidget();
        QList<QRect> items;
        for (QWidget *item : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (item->isVisible())
                items << item->geometry();
        }
        std::sort(items.begin(), items.end(),
            [](const QRect &a, const QRect &b) { return a.x() < b.x(); });
        // At least nine visible direct children. Sorted by left edge, each must start after the
        // previous one ends and the last must end inside the bar.
        QVERIFY(items.size() >= 9);
        for (qsizetype i = 1; i < items.size(); ++i)
            QVERIFY(items.at(i).left() > items.at(i - 1).right());
        QVERIFY(items.last().right() < bar->width());

        // The automatic choice shows whole.
        picker->setSelection(TextEncodingPreference::automatic());
        QCOMPARE(ElidingPicker::shownText(combo), combo->currentText());
    }

    // The load button's panel opens in the home folder, not in the
    // program's working folder, then where the last file was chosen; its
    // places pane is wide enough for its names.
    void csvOpenPanelStartsHomeThenWhereLastChosen()
    {
        testsupport::TempDir dir;
        const QString home = dir.filePath(QStringLiteral("home"));
        const QString work = dir.filePath(QStringLiteral("work"));
        const QString csv = dir.makeFile(QStringLiteral("data/names.csv"), "a,b\n");
        QVERIFY(QDir().mkpath(home) && QDir().mkpath(work));
        // HOME and the working folder are pointed at two distinct temporary folders, so the
        // panel's start can be told apart from both. The guard restores them.
        const QByteArray savedHome = qgetenv("HOME");
        const QString savedCurrent = QDir::currentPath();
        qputenv("HOME", QFile::encodeName(home));
        QDir::setCurrent(work);
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", savedHome);
            QDir::setCurrent(savedCurrent);
        });

        Bound bound(csvRule());
        FromDataCsvTable table(bound.binding, false);
        bound.follow(&table);
        table.resize(560, 420);
        table.show();
        auto *importer = table.findChild<ButtonFileImporter *>();
        QVERIFY(importer);
        table.loadButton()->click();
        QVERIFY(importer->isPresented());
        QFileDialog *panel = importer->dialog();
        // The first opening starts in the redirected home folder.
        QCOMPARE(QDir(panel->directory()).canonicalPath(), QDir(home).canonicalPath());
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        // Checked only when the dialog has a child named "sidebar", as Qt's own file dialog does.
        if (auto *places = panel->findChild<QListView *>(QStringLiteral("sidebar"))) {
            QVERIFY(places->model()->rowCount() > 0);
            QVERIFY(places->viewport()->width() >= places->sizeHintForColumn(0));
        }

        QSignalSpy finished(&table, &FromDataCsvTable::loadFinished);
        // Typed into the panel's name field, as a user may.
        auto *name = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(csv);
        QCOMPARE(panel->selectedFiles(), QStringList { csv });
        static_cast<QDialog *>(panel)->accept();
        QVERIFY(finished.wait(10000));
        // "a,b\n" is a single row and the header is not skipped, so one row is stored.
        QCOMPARE(bound.rule().fromDataCsvDataContents.size(), 1);

        table.clearButton()->click();
        // After a clear, the panel reopens in the folder of the last chosen file, not in home.
        table.loadButton()->click();
        QVERIFY(importer->isPresented());
        QCOMPARE(
            QDir(importer->dialog()->directory()).canonicalPath(), QFileInfo(csv).canonicalPath());
        // Rejecting the panel closes it without starting a load.
        importer->dialog()->reject();
        QVERIFY(!importer->isPresented());
    }

    // The text box and the CSV table are fields like the others: their edge
    // stands out from the panel at least as clearly as a line edit's (and
    // at least 2:1 in the dark), and while the box, the table or a view
    // inside them holds the keyboard focus the edge is the highlight, as a
    // focused line edit's is; in light and dark appearance.
    void dataAreaIsOutlinedAsAField_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("csv");
        for (const bool dark : { false, true }) {
            const char *scheme = dark ? "dark" : "light";
            QTest::addRow("%s text box", scheme) << dark << false;
            QTest::addRow("%s CSV table", scheme) << dark << true;
        }
    }
    void dataAreaIsOutlinedAsAField()
    {
        QFETCH(bool, dark);
        QFETCH(bool, csv);
        const QPalette savedPalette = QApplication::palette();
        const QString savedStyle = QApplication::style()->name();
        // Appearance mode built on the standard settings store. Its enabler is reset first in the
        // guard, before style and palette are restored.
        AppearanceMode appearance(SettingsStore::standard(), nullptr);
        auto enabler = std::make_unique<AppearanceModeEnabler>(&appearance);
        const QPalette palette
            = dark ? AppearanceModeEnabler::darkPalette() : AppearanceModeEnabler::lightPalette();
        QApplication::setPalette(palette);
        const auto restore = qScopeGuard([&] {
            enabler.reset();
            QApplication::setStyle(savedStyle);
            QApplication::setPalette(savedPalette);
        });

        Bound bound(csv ? csvRule() : textRule());
        QWidget window;
        window.resize(480, 420);
        // Both editors share the FromDataFrame base, so the checks below apply to either.
        auto *editor = csv
            ? static_cast<FromDataFrame *>(new FromDataCsvTable(bound.binding, false))
            : new FromDataTextEditor(bound.binding, false);
        editor->setParent(&window);
        editor->setGeometry(0, 0, 480, 360);
        auto *field = new QLineEdit(QStringLiteral("a"), &window);
        field->setGeometry(24, 380, 140, 28);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The focus holder inside the editor: the CSV table's view or the text box's plain text
        // edit.
        QWidget *view = csv ? static_cast<QWidget *>(editor->findChild<QTableView *>())
                            : editor->findChild<QPlainTextEdit *>();
        QVERIFY(view);

        // Edge pixels at the middle of a widget's left side, and the panel
        // left of them.
        const auto edgeContrast = [&](QWidget *w) {
            const QImage image = window.grab().toImage();
            const QPoint at = w->mapTo(&window, QPoint(0, w->height() / 2));
            const QColor panel = image.pixelColor(at - QPoint(3, 0));
            double edge = 1;
            for (int dx = 0; dx <= 1; ++dx)
                edge = std::max(
                    edge, ThemeColors::contrastRatio(image.pixelColor(at + QPoint(dx, 0)), panel));
            return edge;
        };
        QWidget *frame = editor->dropFrame();
        // Midpoints of the frame's four sides: left, right, top and bottom.
        const QList<QPoint> sides { QPoint(0, frame->height() / 2),
            QPoint(frame->width() - 1, frame->height() / 2), QPoint(frame->width() / 2, 0),
            QPoint(frame->width() / 2, frame->height() - 1) };
        // The ring a focused line edit shows.
        const QColor highlight = AppearanceModeEnabler::fieldFocusColor(palette);
        // True only when all four midpoints are exactly the focus colour.
        const auto outlined = [&] {
            const QImage image = window.grab().toImage();
            for (const QPoint &side : sides) {
                if (image.pixelColor(frame->mapTo(&window, side)) != highlight)
                    return false;
            }
            return true;
        };

        // Focusing the inner view must ring the whole frame.
        view->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return view->hasFocus(); }));
        QVERIFY(QTest::qWaitFor(outlined));
        // The line edit's edge is measured while it is unfocused, to compare with the box's
        // unfocused edge below.
        const double fieldEdge = edgeContrast(field); // unfocused
        field->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return field->hasFocus(); }));
        // Moving focus to the line edit must take the ring off the frame.
        QVERIFY(QTest::qWaitFor([&] { return !outlined(); }));
        // The box's ring is the line edit's.
        QCOMPARE(window.grab().toImage().pixelColor(
                     field->mapTo(&window, QPoint(0, field->height() / 2))),
            highlight);
        const double boxEdge = edgeContrast(frame);
        // The box's unfocused edge must match or beat the line edit's, and reach at least 2:1 in
        // the dark or 1.5:1 in the light.
        QVERIFY2(boxEdge >= fieldEdge && boxEdge >= (dark ? 2.0 : 1.5),
            qPrintable(QStringLiteral("box %1, line edit %2").arg(boxEdge).arg(fieldEdge)));
    }

    // The table shows what the file gave and nothing can change a cell: no
    // editor opens on a double click or F2, and the model refuses writes, so
    // a row keeps its ":" and tab and goes on matching the name it names.
    void csvTableIsReadOnly()
    {
        RuleConfig rule = csvRule();
        CSVRow a;
        a.columns = QStringList { "a:1.txt", "x\ty.txt" };
        CSVRow b;
        b.columns = QStringList { "a:1.txt", "2" };
        b.isDuplicatedFirstColumn = true;
        // Only one column is stored, so column 1 of this row must read as empty.
        CSVRow shortRow; // stored with one column only
        shortRow.columns = QStringList { "c" };
        rule.fromDataCsvDataContents = { a, b, shortRow };
        Bound bound(rule);
        FromDataCsvTable table(bound.binding, false);
        bound.follow(&table);
        QAbstractItemModelTester tester(
            table.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        table.resize(500, 400);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QCOMPARE(table.model()->index(0, 0).data().toString(), QStringLiteral("a:1.txt"));
        QCOMPARE(table.model()->index(0, 1).data().toString(), QStringLiteral("x\ty.txt"));
        QCOMPARE(table.model()->index(2, 1).data().toString(), QString());

        QTableView *view = table.tableView();
        // Checks all six cells: none is editable and every setData call is refused.
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 2; ++c) {
                const QModelIndex cell = table.model()->index(r, c);
                QVERIFY(!(cell.flags() & Qt::ItemIsEditable));
                QVERIFY(!table.model()->setData(cell, QStringLiteral("b"), Qt::EditRole));
            }
        }
        QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);

        // A double click and F2 on a cell open no editor.
        const QModelIndex first = table.model()->index(0, 0);
        const QPoint at = view->visualRect(first).center();
        // A double click, then F2 on the current cell: neither may open an index widget, a line
        // edit or a persistent editor.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        view->setCurrentIndex(first);
        QTest::keyClick(view, Qt::Key_F2);
        QVERIFY(!view->indexWidget(first));
        QVERIFY(view->findChildren<QLineEdit *>().isEmpty());
        QVERIFY(!view->isPersistentEditorOpen(first));

        // No write happened, and the stored rows still hold their ":" and tab unchanged.
        QCOMPARE(bound.writes, 0);
        QCOMPARE(columnTexts(bound.rule().fromDataCsvDataContents),
            (QStringList { "a:1.txt|x\ty.txt", "a:1.txt|2*", "c" }));

        // Cleared only as a whole.
        table.clearButton()->click();
        QVERIFY(bound.rule().fromDataCsvDataContents.isEmpty());
    }

    void compactEditorSwitchesKinds()
    {
        // A default from-data rule shows the text kind first.
        RuleConfig rule(RuleKind::fromData);
        rule.fromDataTextDataContents = QStringLiteral("x\ny");
        rule.fromDataIsKeepOrgExt = false;
        rule.fromDataNewExt = QStringLiteral(".md");
        Bound bound(rule);
        FromDataRuleEditView editor(bound.binding);
        bound.follow(&editor);
        editor.show();
        QVERIFY(editor.textEditor()->isVisible());
        QVERIFY(editor.keepExtension()->isVisible());
        QVERIFY(!editor.csvTable()->isVisible());
        // The compact view has a fit toggle, which the sectioned view lacks.
        QVERIFY(editor.textEditor()->fitHeightToggle());

        editor.kindPicker()->setCurrentIndex(1);
        // setCurrentIndex alone does not emit activated, which fires only on user choice, so the
        // signal is emitted by hand.
        emit editor.kindPicker()->activated(1);
        QCOMPARE(bound.rule().fromDataRenameKind, RuleConfig::FromDataRenameKind::csv);
        QVERIFY(editor.csvTable()->isVisible());
        QVERIFY(!editor.keepExtension()->isVisible());
        QVERIFY(!editor.textEditor()->isVisible());

        // Switching back must bring the text and extension fields back unchanged.
        emit editor.kindPicker()->activated(0);
        QCOMPARE(editor.textEditor()->textEdit()->toPlainText(), QStringLiteral("x\ny"));
        RuleConfig after = bound.rule();
        QCOMPARE(after.fromDataTextDataContents, QStringLiteral("x\ny"));
        QCOMPARE(after.fromDataNewExt, QStringLiteral(".md"));
        QVERIFY(!after.fromDataIsKeepOrgExt);
        // Two writes, one for each kind switch.
        QCOMPARE(bound.writes, 2);
    }

    void sectionedEditorByTemplate()
    {
        {
            Bound bound(textRule());
            FromDataRuleLegacyEditView editor(bound.binding);
            bound.follow(&editor);
            editor.show();
            QVERIFY(editor.textEditor() && !editor.csvTable());
            QVERIFY(!editor.textEditor()->fitHeightToggle());
            QVERIFY(editor.textEditor()->findChild<QLabel *>(QStringLiteral("lineNote")));
            // The extension form grows from 80 to 180 when keeping the original extension is
            // turned off, and returns to 80 when it is turned on.
            QCOMPARE(editor.extensionForm()->height(), 80);
            editor.keepExtension()->keepToggle()->click();
            QVERIFY(!bound.rule().fromDataIsKeepOrgExt);
            // Waited for, since the height change does not land at once.
            QVERIFY(QTest::qWaitFor([&] { return editor.extensionForm()->height() == 180; }));
            editor.keepExtension()->keepToggle()->click();
            QVERIFY(QTest::qWaitFor([&] { return editor.extensionForm()->height() == 80; }));
        }
        {
            Bound bound(csvRule());
            FromDataRuleLegacyEditView editor(bound.binding);
            QVERIFY(editor.csvTable() && !editor.textEditor());
            QVERIFY(!editor.csvTable()->fitHeightToggle());
        }
        // Template 29 and a default from-data rule give the sectioned view neither editor.
        // Building the view writes nothing.
        for (const RuleConfig &other :
            { *RuleConfig::builtInTemplate(29), RuleConfig(RuleKind::fromData) }) {
            Bound bound(other);
            FromDataRuleLegacyEditView editor(bound.binding);
            QVERIFY(!editor.csvTable() && !editor.textEditor());
            QCOMPARE(bound.writes, 0);
        }
    }

    void sharedSettingsReachEveryOpenEditor()
    {
        testsupport::TempDir dir;
        const QString utf16 = dir.makeFile(
            QStringLiteral("a.txt"), encoded(QStringLiteral("n1\nn2"), StringEncoding::utf16));
        Bound first(textRule());
        // The card gets a default rule, so it holds both a text editor and a CSV table.
        Bound second(RuleConfig(RuleKind::fromData));
        FromDataRuleLegacyEditView sectioned(first.binding);
        FromDataRuleEditView card(second.binding);
        first.follow(&sectioned);
        second.follow(&card);
        FromDataTextEditor *a = sectioned.textEditor();
        FromDataTextEditor *b = card.textEditor();
        FromDataCsvTable *table = card.csvTable();
        const QString fixedFamily = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();

        // Only the card is shown: the settings reach editors that are not on screen too.
        card.show();
        // Monospace turned on in one text editor reaches the other text editor and its button, but
        // not the CSV table's settings.
        a->findChild<MonospaceButton *>()->click();
        QVERIFY(a->settings()->useMonospace());
        QCOMPARE(b->textEdit()->font().family(), fixedFamily);
        QCOMPARE(a->textEdit()->font().family(), fixedFamily);
        QVERIFY(b->findChild<MonospaceButton *>()->isChecked());
        QVERIFY(!table->settings()->useMonospace());

        auto *sizeButton = b->findChild<FontSizeButton *>();
        // The slider exists only while the size pop-up is presented.
        sizeButton->presenter()->present();
        QVERIFY(sizeButton->slider());
        // The range is 7 to 19. Setting 17 resizes both text editors and stores 17 under the
        // shared key.
        QCOMPARE(sizeButton->slider()->minimum(), 7);
        QCOMPARE(sizeButton->slider()->maximum(), 19);
        sizeButton->slider()->setValue(17);
        QCOMPARE(a->textEdit()->font().pixelSize(), 17);
        QCOMPARE(b->textEdit()->font().pixelSize(), 17);
        QCOMPARE(SettingsStore::standard()
                     .value(QStringLiteral("fromDataTextEditorFontSize"))
                     .toDouble(),
            17.0);
        sizeButton->presenter()->dismiss();
        // The CSV tables keep their own settings.
        QCOMPARE(table->settings()->fontSize(), 13.0);

        // An encoding that failed and was replaced by detection shows in
        // every picker.
        a->settings()->setEncoding(TextEncodingPreference::specific(StringEncoding::shiftJIS));
        QCOMPARE(b->encodingPicker()->selection().rawValue(), qint64(StringEncoding::shiftJIS));
        // UTF-16 read under a Shift JIS choice falls back to detection. The setting becomes
        // automatic, and every picker, the table's included, shows it.
        QVERIFY(loadAndWait(a, utf16));
        QCOMPARE(first.rule().fromDataTextDataContents, QStringLiteral("n1\nn2"));
        QVERIFY(b->encodingPicker()->selection().isAutomatic());
        QVERIFY(table->encodingPicker()->selection().isAutomatic());
        QCOMPARE(SettingsStore::standard().value(QStringLiteral("fromDataSelectedTextEncoding")),
            QVariant(qlonglong(0)));
    }

    void csvMappingRenamesListedItems()
    {
        testsupport::TempDir dir;
        const QString a = dir.makeFile(QStringLiteral("list/a.txt"));
        const QString b = dir.makeFile(QStringLiteral("list/b.txt"));
        const QString c = dir.makeFile(QStringLiteral("list/c.txt"));
        const QString csv = dir.makeFile(QStringLiteral("names.csv"),
            "search,replace\na.txt,alpha.txt\nb.txt,beta.md\na.txt,again.txt\n");
        testsupport::Services models;
        const AppServices services = models.services();
        services.itemList->addItems({ a, b, c });
        // Waits until all three items are listed, then lets the rename engine settle before any
        // rule changes.
        QTRY_COMPARE(services.itemList->items().size(), 3);
        testsupport::settleEngine(*services.rename);

        SidebarManager *store = services.sidebar;
        QUuid presetId;
        // Finds the preset whose first rule comes from template 30, the CSV case.
        for (const SidebarSection &section : store->sidebarSection()) {
            for (const FlowPreset &p : section.presets) {
                if (!p.ruleConfigs.isEmpty() && p.ruleConfigs.first().templateNumber() == 30)
                    presetId = p.id;
            }
        }
        QVERIFY(!presetId.isNull());
        store->setSelectedSideMenuUUID(presetId);
        // The view builds its editor for the selected preset.
        RuleSettingView view(services, {});
        view.resize(600, 800);
        view.show();
        auto *editor = qobject_cast<FromDataRuleLegacyEditView *>(view.editor());
        QVERIFY(editor && editor->csvTable());
        FromDataCsvTable *table = editor->csvTable();
        table->clearButton()->click();
        // Unchecking first makes the click leave skipping on, whatever state the preset started
        // in.
        table->skipFirstRowToggle()->setChecked(false);
        table->skipFirstRowToggle()->click();

        QSignalSpy finished(table, &FromDataCsvTable::loadFinished);
        std::unique_ptr<QMimeData> data(filesMime({ csv }));
        QVERIFY(dropOn(table->dropTarget(), data.get()));
        QVERIFY(finished.wait(10000));
        // The header is skipped, leaving three rows: a.txt, b.txt and a second a.txt row flagged
        // as a duplicate.
        QCOMPARE(table->model()->rowCount(), 3);
        // a.txt takes alpha.txt from its first row and ignores the later again.txt. b.txt takes
        // beta.md, extension included, and c.txt has no row, so its name stays.
        QTRY_COMPARE(services.itemList->items().at(0).newName, QStringLiteral("alpha.txt"));
        QCOMPARE(services.itemList->items().at(1).newName, QStringLiteral("beta.md"));
        QCOMPARE(services.itemList->items().at(2).newName, QStringLiteral("c.txt"));
        // Writes from the load refresh the same editor; the view does not rebuild it.
        QVERIFY(view.editor() == editor);

        // Clears the rows, removes the items and settles the engine so nothing stays in the shared
        // services.
        table->clearButton()->click();
        services.itemList->removeAllItems();
        testsupport::settleEngine(*services.rename);
    }
};

BRISALO_WIDGET_TEST_MAIN(TestFromDataEditors)
#include "tst_fromdataeditors.moc"
