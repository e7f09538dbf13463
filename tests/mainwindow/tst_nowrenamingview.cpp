/*
 * Drives the run-rename sheet through its phases against a real temporary folder and the engine's
 * rename manager, and checks what the sheet shows, how its keys and buttons behave, and what ends
 * up on disk. init gives each test fresh models, a temp dir and a shown host widget, and shortens
 * the run's pause to 5 ms. cleanup waits until the manager can quit and then tears everything
 * down. present() wires the global flag to open and close the sheet, so tests raise and lower the
 * sheet only through that flag. Several tests skip a real run and push the phase, error, detail
 * lines and counts straight into the manager through the test-access helpers.
 */
#include "engine/globaldatamodel.h"
#include "engine/run/brzerror.h"
#include "exchangeatremoval.h"
#include "kit/kitbuttons.h"
#include "mainwindow/runsheet/nowrenamingview.h"
#include "mainwindow/runsheet/runsheetparts.h"
#include "windowfixture.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

using Phase = RenameManager::RenamePhase;

class TestNowRenamingView : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::WindowModels> models;
    std::unique_ptr<testsupport::TempDir> dir;
    // Parent of every sheet, resized and shown in init before any sheet opens.
    std::unique_ptr<QWidget> host;
    // A QPointer, so it reads null once the sheet, which deletes itself on close, is gone; cleanup
    // deletes whatever is left.
    QPointer<NowRenamingView> sheet;

    RenameManager &rename() { return models->engine.rename; }
    ItemListManager &list() { return models->engine.list; }

    // What the main window does with the run sheet's flag.
    void present()
    {
        // A new connection is made on every call, so a second present() in one test adds a second
        // handler; the sheetGone() checks keep the extra handlers from opening a second sheet or
        // closing one twice.
        GlobalDataModel *global = &models->global;
        connect(global, &GlobalDataModel::isPresentedConfirmRunRenameChanged, host.get(),
            [this, global](bool up) {
                // Opens only when no visible sheet exists. WA_DeleteOnClose makes the sheet delete
                // itself, and its finished signal lowers the flag, so Esc, Cancel and OK all reset
                // the global state.
                if (up && sheetGone()) {
                    sheet = new NowRenamingView(models->services(), host.get());
                    sheet->setAttribute(Qt::WA_DeleteOnClose);
                    connect(sheet, &QDialog::finished, global,
                        [global] { global->setIsPresentedConfirmRunRename(false); });
                    // open() shows the dialog window-modal and returns at once, so the test keeps
                    // running while the sheet is up.
                    sheet->open();
                } else if (!up && !sheetGone()) {
                    // Lowering the flag from elsewhere closes a sheet that is still visible.
                    sheet->close();
                }
            });
        // Raising the flag is what opens the sheet, through the handler above.
        global->setIsPresentedConfirmRunRename(true);
    }

    // Closed (its deletion may still be pending).
    bool sheetGone() const { return !sheet || !sheet->isVisible(); }

    QString details() const
    {
        // Precondition for these lookups: a sheet is open and has a child of the given name and
        // type; the result of findChild is used without a null check.
        return sheet->findChild<QTextEdit *>(QStringLiteral("runSheetDetails"))->toPlainText();
    }
    QString text(const char *name) const
    {
        return sheet->findChild<QLabel *>(QString::fromLatin1(name))->text();
    }
    QPushButton *primary() const
    {
        return sheet->findChild<QPushButton *>(QStringLiteral("runSheetPrimary"));
    }
    bool isShown(const char *name) const
    {
        // Goes by isHidden rather than isVisible, so a child counts as shown unless it was
        // explicitly hidden, whatever the sheet's own visibility.
        return !sheet->findChild<QWidget *>(QString::fromLatin1(name))->isHidden();
    }

    // Each entry reads old=>new. The part before => names a file that is created in the temp dir
    // with its own name as content; for example "a.txt=>c.txt" makes a.txt holding the bytes
    // "a.txt", which later shows which file ended up where. Returns false as soon as a file can't
    // be made; otherwise it lists the files and sets the renames.
    bool listFiles(const QStringList &renames)
    {
        QStringList paths;
        for (const QString &r : renames) {
            const QString name = r.section(QStringLiteral("=>"), 0, 0);
            if (dir->makeFile(name, name.toUtf8()).isEmpty())
                return false;
            paths << name;
        }
        return models->list(*dir, paths) && models->rename(renames);
    }

    bool waitForPhase(Phase phase)
    {
        // Polls for up to 20 seconds; false means the phase never came.
        return QTest::qWaitFor([&] { return rename().renamePhase() == phase; }, 20000);
    }

private slots:
    void init()
    {
        // Every test, and every data row, starts from new models, a new folder and a new host.
        models = std::make_unique<testsupport::WindowModels>();
        dir = std::make_unique<testsupport::TempDir>();
        host = std::make_unique<QWidget>();
        host->resize(800, 600);
        host->show();
        RenameRun::Options quick;
        quick.pauseMs = 5;
        // The options are set through the class rather than an instance, so cleanup resets them to
        // defaults; otherwise later tests would inherit them.
        RenameManager::setRunOptionsForTesting(quick);
    }

    void cleanup()
    {
        // Waits for any run in flight to end before the folder and models it works on are torn
        // down.
        QVERIFY(QTest::qWaitFor([&] { return rename().canQuit(); }, 20000));
        models->settle();
        RenameManager::setRunOptionsForTesting({});
        // Deleting a null QPointer does nothing, so this also covers a sheet that already deleted
        // itself. The sheet goes before its parent host, then the models, and the folder last.
        delete sheet;
        host.reset();
        models.reset();
        dir.reset();
    }

    // The confirm phase: the sheet is window-modal, Cancel is shown, reveal and progress are
    // hidden, the run button is the default, the width is 280, and there is no status icon.
    void confirmAndCancel()
    {
        QVERIFY(listFiles({ QStringLiteral("a.txt=>b.txt") }));
        present();
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(text("runSheetTitle"), QStringLiteral("すべてのリネームを実行しますか？"));
        QCOMPARE(text("runSheetMessage"), QStringLiteral("この操作は取り消せません"));
        QVERIFY(isShown("runSheetCancel"));
        QVERIFY(!isShown("runSheetReveal"));
        QVERIFY(!isShown("runProgress"));
        QCOMPARE(primary()->text(), QStringLiteral("今すぐ実行"));
        QVERIFY(primary()->isDefault());
        QCOMPARE(primary()->accessibleName(), QStringLiteral("今すぐ実行"));
        QCOMPARE(sheet->phaseWidth(), 280);
        QCOMPARE(sheet->findChild<RunSheetHeader *>()->isStatusVisible(), false);

        // Esc cancels: the flag goes down, the phase stays, nothing moved.
        QTest::keyClick(sheet, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return sheetGone(); }));
        QVERIFY(!models->global.isPresentedConfirmRunRename());
        QCOMPARE(rename().renamePhase(), Phase::confirm);
        QVERIFY(QFile::exists(dir->filePath(QStringLiteral("a.txt"))));

        // So does the cancel button.
        present();
        // present() runs again here, which adds a second flag handler; the guard in present()
        // keeps it to one sheet.
        sheet->findChild<QPushButton *>(QStringLiteral("runSheetCancel"))->click();
        QVERIFY(QTest::qWaitFor([&] { return sheetGone(); }));
        QVERIFY(!models->global.isPresentedConfirmRunRename());
    }

    void runThroughEveryPhase_data()
    {
        // Each row runs once with the list kept after the rename and once with it cleared.
        QTest::addColumn<bool>("clearAfter");
        QTest::newRow("list kept") << false;
        QTest::newRow("list cleared after the run") << true;
    }
    void runThroughEveryPhase()
    {
        QFETCH(bool, clearAfter);
        rename().setIsClearListAfterRenamed(clearAfter);
        // The second new name contains a slash; the checks below expect it on disk as x:y.txt
        // directly in the folder, not as y.txt inside a folder x.
        QVERIFY(listFiles({ QStringLiteral("a.txt=>c.txt"), QStringLiteral("b.txt=>x/y.txt") }));
        present();

        QList<Phase> phases;
        QStringList stages;
        // Fires on every phase change. While renaming, it records the sheet's stage label and
        // checks the layout at that moment: progress shown, text hidden, buttons disabled, width
        // 400. Any mismatch adds a marker string to stages, so the single comparison below catches
        // it.
        connect(&rename(), &RenameManager::renamePhaseChanged, sheet, [&] {
            phases << rename().renamePhase();
            if (rename().isRenaming()) {
                stages << sheet->combinedProgress().stage;
                if (!isShown("runProgress") || isShown("runSheetText")
                    || sheet->findChild<QWidget *>(QStringLiteral("runSheetButtons"))->isEnabled())
                    stages << QStringLiteral("wrong layout");
                if (sheet->phaseWidth() != 400)
                    stages << QStringLiteral("wrong width");
            }
        });

        // Return presses the run button; a second press during the check does nothing.
        QTest::keyClick(sheet, Qt::Key_Return);
        // During the final check before the run, the run button keeps its text but changes its
        // accessible name and the button row is disabled, so the second Return is ignored.
        QVERIFY(sheet->isStarting());
        QCOMPARE(primary()->accessibleName(), QStringLiteral("実行前の最終検査中"));
        QCOMPARE(primary()->text(), QStringLiteral("今すぐ実行"));
        QVERIFY(!sheet->findChild<QWidget *>(QStringLiteral("runSheetButtons"))->isEnabled());
        QTest::keyClick(sheet, Qt::Key_Return);

        QVERIFY(waitForPhase(Phase::finished));
        QVERIFY(QTest::qWaitFor([&] { return !sheet->isStarting(); }));
        // confirm is absent from the list because only changes after the Return are recorded, and
        // the run ends in finished.
        QCOMPARE(phases,
            (QList<Phase> {
                Phase::preRename, Phase::mainRename, Phase::finalizing, Phase::finished }));
        // One stage label for each renaming phase, three in all; finished adds none because
        // isRenaming is false by then.
        QCOMPARE(stages,
            (QStringList { QStringLiteral("事前処理"), QStringLiteral("本処理"),
                QStringLiteral("終了処理") }));

        QCOMPARE(text("runSheetTitle"), QStringLiteral("リネームが完了しました"));
        QCOMPARE(text("runSheetMessage"), QStringLiteral("2個の項目を処理しました"));
        QCOMPARE(sheet->findChild<RunSheetHeader *>()->statusSymbol(),
            QStringLiteral("checkmark.circle.fill"));
        QVERIFY(sheet->findChild<RunSheetHeader *>()->isStatusVisible());
        QCOMPARE(primary()->text(), QStringLiteral("OK"));
        QVERIFY(!isShown("runSheetCancel"));
        QVERIFY(isShown("runSheetReveal"));
        auto *reveal = sheet->findChild<ShowInFinderButton *>();
        // The reveal button points at the new paths in listing order, with the slash stored as a
        // colon.
        QCOMPARE(reveal->urls(),
            (QList<QUrl> { QUrl::fromLocalFile(dir->filePath(QStringLiteral("c.txt"))),
                QUrl::fromLocalFile(dir->filePath(QStringLiteral("x:y.txt"))) }));
        // The content written by listFiles shows that c.txt is the old a.txt and x:y.txt is the
        // old b.txt.
        QCOMPARE(testsupport::TempDir::readAll(dir->filePath(QStringLiteral("c.txt"))),
            QByteArray("a.txt"));
        QCOMPARE(testsupport::TempDir::readAll(dir->filePath(QStringLiteral("x:y.txt"))),
            QByteArray("b.txt"));
        QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("a.txt"))));

        // Esc does not dismiss a result; OK does.
        QTest::keyClick(sheet, Qt::Key_Escape);
        QVERIFY(sheet && sheet->isVisible());
        primary()->click();
        QVERIFY(QTest::qWaitFor([&] { return sheetGone(); }));
        QVERIFY(!models->global.isPresentedConfirmRunRename());
        // Dismissing the result returns the manager to confirm; when clearAfter is set, the list
        // is empty afterwards.
        QCOMPARE(rename().renamePhase(), Phase::confirm);
        QCOMPARE(list().itemsMaster().isEmpty(), clearAfter);
        rename().setIsClearListAfterRenamed(false);
    }

    void finalCheckFailsAndMovesNothing_data()
    {
        // Five ways the list can be unfit to run; each must be caught by the final check.
        QTest::addColumn<QString>("fault");
        QTest::newRow("listed file deleted after the sheet opened") << "deleted";
        QTest::newRow("no name changes") << "unchanged";
        QTest::newRow("empty list") << "empty";
        QTest::newRow("folder awaits permission") << "permission";
        QTest::newRow("two new names collide") << "collide";
    }
    // Every fault has to stop the run with notReadyToRename: errored phase, width 340, warning
    // icon, no Cancel or reveal, no targeted items and no file moved.
    void finalCheckFailsAndMovesNothing()
    {
        QFETCH(QString, fault);
        // unchanged maps each file to itself, collide sends both to c.txt, and empty lists
        // nothing; the other rows list two files with distinct new names and break them after the
        // sheet opens.
        if (fault == QLatin1String("unchanged"))
            QVERIFY(listFiles({ QStringLiteral("a.txt=>a.txt"), QStringLiteral("b.txt=>b.txt") }));
        else if (fault == QLatin1String("collide"))
            QVERIFY(listFiles({ QStringLiteral("a.txt=>c.txt"), QStringLiteral("b.txt=>c.txt") }));
        else if (fault != QLatin1String("empty"))
            QVERIFY(listFiles({ QStringLiteral("a.txt=>c.txt"), QStringLiteral("b.txt=>d.txt") }));
        present();
        // The file is removed only after present(), so the sheet opens on a valid list and only
        // the final check sees the loss.
        if (fault == QLatin1String("deleted"))
            QVERIFY(QFile::remove(dir->filePath(QStringLiteral("b.txt"))));
        // Marks the run's folder as still waiting for permission.
        if (fault == QLatin1String("permission"))
            RenameManagerTestAccess::setNeedPermissionUrls(
                rename(), { QUrl::fromLocalFile(dir->path()) });

        primary()->click();
        QVERIFY(waitForPhase(Phase::errored));
        QVERIFY(QTest::qWaitFor([&] { return !sheet->isStarting(); }));
        QCOMPARE(rename().latestError(), std::optional<BRZError>(BRZError::notReadyToRename));
        QCOMPARE(text("runSheetTitle"), QStringLiteral("処理が完了できませんでした"));
        QCOMPARE(text("runSheetMessage"), brzErrorMessage(BRZError::notReadyToRename));
        QCOMPARE(sheet->phaseWidth(), 340);
        QCOMPARE(sheet->findChild<RunSheetHeader *>()->statusSymbol(),
            QStringLiteral("exclamationmark.triangle.fill"));
        QVERIFY(!isShown("runSheetCancel"));
        QVERIFY(!isShown("runSheetReveal"));
        QVERIFY(rename().targetedItems().isEmpty());
        QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("c.txt"))));
        // With an empty list, no a.txt was ever created.
        if (fault != QLatin1String("empty"))
            QVERIFY(QFile::exists(dir->filePath(QStringLiteral("a.txt"))));

        primary()->click();
        QVERIFY(QTest::qWaitFor([&] { return sheetGone(); }));
        QCOMPARE(rename().renamePhase(), Phase::confirm);
        QVERIFY(!models->global.isPresentedConfirmRunRename());
        // Cleared so the next row does not start with a folder waiting for permission.
        RenameManagerTestAccess::setNeedPermissionUrls(rename(), {});
    }

    void moveFailureShowsTheEngineError()
    {
        QVERIFY(listFiles({ QStringLiteral("a.txt=>c.txt"), QStringLiteral("b.txt=>d.txt") }));
        RenameRun::Options failing;
        failing.pauseMs = 5;
        // The second file vanishes just before its first move.
        const QString doomed = dir->filePath(QStringLiteral("b.txt"));
        // Runs before each move; the first pass at target 1 is b.txt's first move, so a.txt has
        // already moved and b.txt is now missing.
        failing.beforeMove = [doomed](RenameExecutor::Pass pass, qsizetype target) {
            if (pass == RenameExecutor::Pass::first && target == 1)
                QFile::remove(doomed);
        };
        // Replaces the quick options from init; cleanup resets them afterwards.
        RenameManager::setRunOptionsForTesting(failing);
        present();
        primary()->click();
        QVERIFY(waitForPhase(Phase::errored));
        QVERIFY(QTest::qWaitFor([&] { return !sheet->isStarting(); }));
        // The error's own message, then what failed and why, each line once.
        QCOMPARE(text("runSheetMessage"), brzErrorMessage(BRZError::runRename1));
        QVERIFY(isShown("runSheetDetails"));
        // The box holds the manager's detail lines joined by newlines, and the first one names the
        // vanished file by its full path.
        QCOMPARE(details(), rename().latestErrorDetails().join('\n'));
        QVERIFY2(details().startsWith(
                     QStringLiteral("“%1”は移動しませんでした：なくなっています").arg(doomed)),
            qPrintable(details()));
        // The first move was undone.
        QVERIFY(QFile::exists(dir->filePath(QStringLiteral("a.txt"))));
        primary()->click();
        QVERIFY(QTest::qWaitFor([&] { return sheetGone(); }));
    }

    // A finished run that could not clean up after itself (another program
    // exchanged an entry of its own into the run's folder just as a name
    // there was removed, on a file system without the no-replace rename)
    // says so under its count, and only what this run left.
    void finishedRunTellsWhatItLeftBehind()
    {
        QVERIFY(listFiles({ QStringLiteral("a.txt=>c.txt"), QStringLiteral("b.txt=>d.txt") }));
        // A stale line from an earlier run is planted first; the comparison below proves the
        // finished run replaces it rather than appending to it.
        RenameManagerTestAccess::setLatestErrorDetails(
            rename(), { QStringLiteral("an earlier run's line") });
        // Lives through the whole run; made() reports that the exchange took place.
        const testsupport::ExchangeAtRemoval intruder;
        present();
        primary()->click();
        QVERIFY(waitForPhase(Phase::finished));
        QVERIFY(QTest::qWaitFor([&] { return !sheet->isStarting(); }));
        QVERIFY(intruder.made());
        // Exactly one hidden folder matching the pattern remains in the run folder, holding the
        // intruder's entry; its name is read back to build the expected line.
        const QStringList aside
            = QDir(dir->path())
                  .entryList({ QStringLiteral(".brisalo-*") }, QDir::Dirs | QDir::Hidden);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(text("runSheetMessage"), QStringLiteral("2個の項目を処理しました"));
        QCOMPARE(details(),
            QStringLiteral("“%1”には“%2”という名前も残っており、削除できませんでした")
                .arg(dir->filePath(QStringLiteral("c.txt")),
                    dir->filePath(aside[0] + QStringLiteral("/intruder"))));
        primary()->click();
        QVERIFY(QTest::qWaitFor([&] { return sheetGone(); }));
    }

    // However many lines a run leaves, the sheet keeps its size: they
    // scroll in a box a few lines high, every one of them there.
    void manyLinesScroll()
    {
        // No real run: the detail lines, the error and then the phase go straight into the
        // manager, and the sheet updates from that state.
        present();
        QStringList lines;
        for (int i = 0; i < 300; ++i)
            lines.append(QStringLiteral("“/a/very/long/path/without/any/space/%1/"
                                        "0123456789abcdef0123456789abcdef”を元に戻せませんでした")
                             .arg(i));
        RenameManagerTestAccess::setLatestErrorDetails(rename(), lines);
        RenameManagerTestAccess::setLatestError(rename(), BRZError::runRename2);
        RenameManagerTestAccess::setRenamePhase(rename(), Phase::errored);
        QVERIFY(isShown("runSheetDetails"));
        QCOMPARE(details(), lines.join('\n'));
        auto *box = sheet->findChild<QTextEdit *>(QStringLiteral("runSheetDetails"));
        // The box is at most ten lines tall and scrolls vertically, and the whole sheet stays
        // under 500 pixels high.
        QVERIFY(box->height() <= 10 * box->fontMetrics().lineSpacing());
        QVERIFY(box->verticalScrollBar()->maximum() > 0);
        QVERIFY(sheet->sizeHint().height() < 500);
        // Nothing runs past the box's edge: long paths break.
        QCOMPARE(box->horizontalScrollBar()->maximum(), 0);
        // Going back to confirm hides the box again.
        RenameManagerTestAccess::setRenamePhase(rename(), Phase::confirm);
        QVERIFY(!isShown("runSheetDetails"));
    }

    // The box of a failed run's lines is reached from the keyboard: Tab
    // takes the focus there from the sheet's button and back, and the keys
    // move through all of its lines; a screen reader reads its name, role
    // and every line.
    void detailsTakeTheKeyboard()
    {
        present();
        QStringList lines;
        for (int i = 0; i < 300; ++i)
            lines.append(QStringLiteral("“/a/folder/%1.txt”を元に戻せませんでした").arg(i));
        RenameManagerTestAccess::setLatestErrorDetails(rename(), lines);
        RenameManagerTestAccess::setLatestError(rename(), BRZError::runRename2);
        RenameManagerTestAccess::setRenamePhase(rename(), Phase::errored);
        auto *box = sheet->findChild<QTextEdit *>(QStringLiteral("runSheetDetails"));
        QVERIFY(box && box->isVisible());
        // The window is activated so that focus and key events reach the sheet.
        sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sheet));

        // Tab from the button to the box and on round to the button.
        primary()->setFocus(Qt::OtherFocusReason);
        QVERIFY(QTest::qWaitFor([&] { return primary()->hasFocus(); }));
        // Tab goes to whatever holds focus, which the line above confirmed is the button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(primary()->hasFocus());
        QTest::keyClick(primary(), Qt::Key_Backtab);
        QVERIFY(box->hasFocus());

        QScrollBar *bar = box->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
        // processEvents after each key lets the scroll bar settle before its value is read.
        const auto press = [box](Qt::Key key, Qt::KeyboardModifiers mods = {}) {
            QTest::keyClick(box, key, mods);
            QApplication::processEvents();
        };
        press(Qt::Key_PageDown);
        const int onePage = bar->value();
        QVERIFY(onePage > 0);
        press(Qt::Key_PageDown);
        QVERIFY(bar->value() > onePage);
        press(Qt::Key_PageUp);
        // PageUp from two pages down lands back near one page, with one pixel of slack.
        QVERIFY(bar->value() < bar->maximum() && bar->value() <= onePage + 1);
        press(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(bar->value(), bar->maximum());
        press(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(bar->value(), 0);
        press(Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        press(Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        // Down line by line: past the box's last line, the lines scroll.
        for (int i = 0; i < 20 && bar->value() == 0; ++i)
            press(Qt::Key_Down);
        QVERIFY(bar->value() > 0);
        // Up to 40 Up presses bring the caret back past the top of the view.
        for (int i = 0; i < 40 && bar->value() > 0; ++i)
            press(Qt::Key_Up);
        QCOMPARE(bar->value(), 0);

        // What a screen reader reads.
        QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(box);
        QVERIFY(a11y);
        QCOMPARE(a11y->text(QAccessible::Name), QStringLiteral("詳細"));
        QCOMPARE(a11y->role(), QAccessible::EditableText);
        QVERIFY(a11y->state().readOnly);
        QVERIFY(a11y->state().focusable);
        QVERIFY(a11y->state().focused);
        QAccessibleTextInterface *text = a11y->textInterface();
        QVERIFY(text);
        // The reader gets the full text, every line present, with the same newline joins as the
        // box.
        QCOMPARE(text->text(0, text->characterCount()), lines.join(u'\n'));
        // Its caret says where the reader is.
        press(Qt::Key_Down);
        // One Down from the start puts the caret at the start of the second line: the first line's
        // length plus its newline, so a 20-character first line gives 21.
        QCOMPARE(text->cursorPosition(), lines.first().size() + 1);

        // Return still presses the sheet's OK.
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return sheetGone(); }));
    }

    // Each entry is set apart from the next: an entry that wraps has its
    // further lines indented under its first, and a gap lies between two
    // entries, wider than the space between an entry's own lines.
    void detailEntriesStandApart()
    {
        present();
        const QStringList lines {
            QStringLiteral("“/a/very/long/path/without/any/space/0123456789abcdef0123456789abcdef/"
                           "first.txt”を元に戻せませんでした"),
            QStringLiteral("“/a/very/long/path/without/any/space/0123456789abcdef0123456789abcdef/"
                           "second.txt”を元に戻せませんでした"),
        };
        RenameManagerTestAccess::setLatestErrorDetails(rename(), lines);
        RenameManagerTestAccess::setLatestError(rename(), BRZError::runRename2);
        RenameManagerTestAccess::setRenamePhase(rename(), Phase::errored);
        auto *box = sheet->findChild<QTextEdit *>(QStringLiteral("runSheetDetails"));
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->toPlainText(), lines.join(u'\n'));
        QTextDocument *doc = box->document();
        // One text block per entry, so the wrapping and spacing below are measured per entry.
        QCOMPARE(doc->blockCount(), 2);
        QAbstractTextDocumentLayout *layout = doc->documentLayout();
        const QTextBlock first = doc->firstBlock();
        const QTextBlock second = first.next();
        for (const QTextBlock &block : { first, second }) {
            QTextLayout *lines = block.layout();
            QVERIFY2(lines->lineCount() >= 2, "the entry does not wrap: make it longer");
            for (int i = 1; i < lines->lineCount(); ++i)
                QVERIFY(lines->lineAt(i).x() > lines->lineAt(0).x() + 4);
        }
        QTextLayout *firstLines = first.layout();
        // within is the step between the first entry's first two lines. between runs from the top
        // of the first entry's last line to the top of the second entry; line y is relative to its
        // block, so the block's top is added to bring it into document coordinates.
        const qreal within = firstLines->lineAt(1).y() - firstLines->lineAt(0).y();
        const qreal between = layout->blockBoundingRect(second).top()
            - (layout->blockBoundingRect(first).top()
                + firstLines->lineAt(firstLines->lineCount() - 1).y());
        QVERIFY2(between >= within + 4,
            qPrintable(QStringLiteral("%1 between, %2 within").arg(between).arg(within)));
        RenameManagerTestAccess::setRenamePhase(rename(), Phase::confirm);
    }

    // An errored phase with no error falls back to an unknown-error message. Switching to
    // mainRename while the sheet is up changes the button's accessible name and makes Esc do
    // nothing, and switching back to errored lets OK close the sheet.
    void erroredWithoutError()
    {
        present();
        RenameManagerTestAccess::setLatestError(rename(), std::nullopt);
        RenameManagerTestAccess::setRenamePhase(rename(), Phase::errored);
        QCOMPARE(text("runSheetMessage"), QStringLiteral("エラーの詳細は不明です"));
        QCOMPARE(primary()->accessibleName(), QStringLiteral("OK"));
        RenameManagerTestAccess::setRenamePhase(rename(), Phase::mainRename);
        QCOMPARE(primary()->accessibleName(), QStringLiteral("リネーム処理中"));
        QTest::keyClick(sheet, Qt::Key_Escape);
        QVERIFY(sheet && sheet->isVisible());
        RenameManagerTestAccess::setRenamePhase(rename(), Phase::errored);
        primary()->click();
        QVERIFY(QTest::qWaitFor([&] { return sheetGone(); }));
    }

    void combinedProgress_data()
    {
        // The three renaming stages share one bar three times the count long. value is the stage
        // index times maximum plus current: the main stage gives 1×10+4=14 of 30, and the last
        // stage 2×10+10=30. With a maximum of 0 the total is 1 rather than 0, and the count reads
        // 0/0.
        QTest::addColumn<int>("phase");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("count");
        QTest::newRow("main stage")
            << int(Phase::mainRename) << 10.0 << 4.0 << 14.0 << 30.0 << "4/10";
        QTest::newRow("first stage")
            << int(Phase::preRename) << 10.0 << 3.0 << 3.0 << 30.0 << "3/10";
        QTest::newRow("last stage")
            << int(Phase::finalizing) << 10.0 << 10.0 << 30.0 << 30.0 << "10/10";
        QTest::newRow("nothing to do")
            << int(Phase::preRename) << 0.0 << 0.0 << 0.0 << 1.0 << "0/0";
    }
    void combinedProgress()
    {
        QFETCH(int, phase);
        QFETCH(double, maximum);
        QFETCH(double, current);
        QFETCH(double, value);
        QFETCH(double, total);
        QFETCH(QString, count);
        present();
        // The phase and counts are set directly; progress is then read both from the sheet's
        // method and from its count label.
        RenameManagerTestAccess::setRenamePhase(rename(), Phase(phase));
        RenameManagerTestAccess::setMaximumRenameCount(rename(), maximum);
        RenameManagerTestAccess::setCurrentRenameCount(rename(), current);
        const NowRenamingView::Progress p = sheet->combinedProgress();
        QCOMPARE(p.value, value);
        QCOMPARE(p.total, total);
        QCOMPARE(p.countText, count);
        QCOMPARE(text("runCountLabel"), count);
        RenameManagerTestAccess::setMaximumRenameCount(rename(), 0);
        RenameManagerTestAccess::setCurrentRenameCount(rename(), 0);
        // The counts are zeroed and the phase set to errored so that OK can close the sheet;
        // during a renaming phase the button row is disabled, as runThroughEveryPhase checks.
        RenameManagerTestAccess::setRenamePhase(rename(), Phase::errored);
        primary()->click();
        QVERIFY(QTest::qWaitFor([&] { return sheetGone(); }));
    }
};

BRISALO_WIDGET_TEST_MAIN(TestNowRenamingView)
#include "tst_nowrenamingview.moc"
