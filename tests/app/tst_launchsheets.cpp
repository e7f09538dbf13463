/*
 * Tests for the sheets that open in front of a main window at start. LaunchSheets::start runs a
 * list of Step callables against a window; each step gets the window and returns the QDialog it
 * opened, or nullptr when it opens nothing. The tests show one sheet up at a time, with the next
 * one appearing only after the one before it closes, and finished emitted after the last. The
 * notification preview sheet's Continue button opens a window-modal QMessageBox, and its Allow or
 * Don't Allow button sets the shared JQNotificationUtility status. That status and the
 * "didDisplayedVersion" setting decide which sheets are due, so each test sets them before it
 * opens a window.
 */
#include "app/brisaloapp.h"
#include "app/bundleinfo.h"
#include "app/jqnotificationutility.h"
#include "app/launchsheets.h"
#include "app/notificationrequestsheet.h"
#include "kit/sheet.h"
#include "kit/whatsnew.h"
#include "platform/settingsstore.h"
#include "rules/settings/userdefaults.h"
#include "testsupport.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>

using Status = JQNotificationUtility::AuthorizationStatus;

class TestLaunchSheets : public QObject {
    Q_OBJECT
private:
    // shared() hands back one instance for the whole run, so a status set in one test is still
    // there in the next; that is why every test sets it first.
    JQNotificationUtility *utility() { return JQNotificationUtility::shared(); }

    // Matches by object name and counts a dialog only while it is visible, so a sheet that was
    // closed but is still parented to the window is not found.
    static QDialog *openSheet(QWidget *window, const QString &name)
    {
        for (QDialog *d : window->findChildren<QDialog *>()) {
            if (d->objectName() == name && d->isVisible())
                return d;
        }
        return nullptr;
    }
    // Collects every visible QDialog under the window; tests compare the result with a single
    // sheet to prove that only one is up at a time.
    static QList<QDialog *> openSheets(QWidget *window)
    {
        QList<QDialog *> open;
        for (QDialog *d : window->findChildren<QDialog *>()) {
            if (d->isVisible())
                open << d;
        }
        return open;
    }

private slots:
    // Runs after each test function; flushing DeferredDelete destroys objects queued by
    // deleteLater, so no window or sheet from one test is still there when the next test searches
    // with findChildren.
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void oneSheetAtATimeInOrder()
    {
        // notDetermined is the status under which the notification sheet is presented;
        // answerDecides shows that present() returns nullptr once an answer is stored.
        utility()->setAuthorizationStatus(Status::notDetermined);
        QMainWindow window;
        window.show();
        // A first sheet standing in for the what's-new sheet.
        QPointer<QDialog> first;
        // Set from inside the step, so it records whether the window was already on screen at the
        // moment the sequence reached this step.
        bool windowWasOnScreen = false;
        const LaunchSheets::Step whatsNew = [&](QWidget *w) {
            windowWasOnScreen = Sheet::isOnScreen(w);
            first = new QDialog(w);
            first->setObjectName(QStringLiteral("firstSheet"));
            first->setWindowModality(Qt::WindowModal);
            first->open();
            return first.data();
        };
        // A step that opens nothing, placed first so the sequence must move past a nullptr result
        // to reach whatsNew.
        const LaunchSheets::Step nothing = [](QWidget *) -> QDialog * { return nullptr; };
        QList<LaunchSheets::Step> steps { nothing, whatsNew };
        steps += LaunchSheets::standardSteps();
        // The spy is attached to the object start() returns, before any event loop runs, so no
        // emission of finished can be missed.
        QSignalSpy finished(LaunchSheets::start(&window, steps), &LaunchSheets::finished);
        // Not before the window is on screen.
        QVERIFY(!first);
        // qWaitFor spins the event loop, which lets the deferred start of the sequence run the
        // whatsNew step.
        QVERIFY(QTest::qWaitFor([&] { return first; }));
        QVERIFY(windowWasOnScreen);

        // Exactly one dialog is visible, and it is the first sheet; the notification sheet has not
        // been opened alongside it.
        QCOMPARE(openSheets(&window), QList<QDialog *> { first.data() });
        // Accepting the first sheet lets the sequence move on; the notification sheet appears
        // asynchronously, hence the wait that follows.
        first->accept();
        QVERIFY(QTest::qWaitFor(
            [&] { return openSheet(&window, QStringLiteral("notificationSheet")); }));
        QDialog *sheet = openSheet(&window, QStringLiteral("notificationSheet"));
        QCOMPARE(openSheets(&window).size(), 1);
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(finished.count(), 0);

        // Only Continue closes it.
        QTest::keyClick(sheet, Qt::Key_Escape);
        // Escape, reject() and close() are each tried in turn; the sheet must stay visible and the
        // status must stay unanswered after all three.
        sheet->reject();
        sheet->close();
        QVERIFY(sheet->isVisible());
        QCOMPARE(utility()->authorizationStatus(), Status::notDetermined);

        // finished may be emitted synchronously by the click, so the count is checked before
        // wait(), which would otherwise wait for a second emission that never comes.
        sheet->findChild<QPushButton *>(QStringLiteral("notificationContinueButton"))->click();
        QVERIFY(finished.count() == 1 || finished.wait());
        QVERIFY(QTest::qWaitFor([&] {
            return window.findChild<QMessageBox *>(QStringLiteral("notificationQuestion"));
        }));
        auto *question = window.findChild<QMessageBox *>(QStringLiteral("notificationQuestion"));
        QVERIFY(question->isVisible());
        QCOMPARE(question->windowModality(), Qt::WindowModal);
        // Continue alone decides nothing: the status changes only when a button on the question
        // box is pressed.
        QCOMPARE(utility()->authorizationStatus(), Status::notDetermined);
        question->findChild<QPushButton *>(QStringLiteral("notificationAllowButton"))->click();
        QCOMPARE(utility()->authorizationStatus(), Status::authorized);
    }

    // Each row pairs a question button with the status its click must store.
    void answerDecides_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<Status>("answer");
        QTest::newRow("allow") << "notificationAllowButton" << Status::authorized;
        QTest::newRow("dont-allow") << "notificationDontAllowButton" << Status::denied;
    }
    void answerDecides()
    {
        QFETCH(QString, button);
        QFETCH(Status, answer);
        utility()->setAuthorizationStatus(Status::notDetermined);
        QMainWindow window;
        window.show();
        // present() is called directly, outside any LaunchSheets sequence, and returns the sheet
        // it opened.
        QDialog *sheet = NotificationRequestPreviewSheet::present(&window, utility());
        QVERIFY(sheet);
        sheet->findChild<QPushButton *>(QStringLiteral("notificationContinueButton"))->click();
        QVERIFY(QTest::qWaitFor([&] { return window.findChild<QMessageBox *>(); }));
        // The lookup has no name because the question is the only QMessageBox under the window.
        window.findChild<QMessageBox *>()->findChild<QPushButton *>(button)->click();
        QCOMPARE(utility()->authorizationStatus(), answer);
        // Answered: the sheet never shows again.
        QCOMPARE(NotificationRequestPreviewSheet::present(&window, utility()), nullptr);
    }

    // The zh row expects the English texts, so Chinese falls back to English for this sheet.
    void sheetTexts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("button");
        QTest::newRow("ja") << "ja_JP"
                            << "Brisaloの通知"
                            << "続ける";
        QTest::newRow("en") << "en_US"
                            << "Brisalo notification"
                            << "Continue";
        QTest::newRow("zh") << "zh_CN"
                            << "Brisalo notification"
                            << "Continue";
    }
    void sheetTexts()
    {
        QFETCH(QString, locale);
        QFETCH(QString, title);
        QFETCH(QString, button);
        // Texts are chosen when the view is built, so the locale is set just before construction
        // and put back to C right after, leaving later tests unaffected.
        QLocale::setDefault(QLocale(locale));
        QWidget window;
        NotificationRequestPreviewSheetView sheet(QStringLiteral("Brisalo"),
            NotificationRequestPreviewSheet::description(QStringLiteral("Brisalo")), &window);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(sheet.findChild<QLabel *>(QStringLiteral("notificationTitle"))->text(), title);
        QCOMPARE(
            sheet.findChild<QPushButton *>(QStringLiteral("notificationContinueButton"))->text(),
            button);
        // Every row expects this same Japanese description, so description() does not follow the
        // default locale set above.
        QCOMPARE(sheet.findChild<QLabel *>(QStringLiteral("notificationDescription"))->text(),
            QStringLiteral("Brisaloからの通知を許可するよう求められます。通知を許可すると、Brisalo"
                           "に関するニュースやアップデートの通知を受け取ることができます。"));
    }

    // The explanation is shown whole, at most 300 wide: every line of the
    // wrapped text fits in the label, whatever the language's line breaks.
    void explanationShownWhole_data()
    {
        // Rows: the Japanese description, a long English text that wraps at spaces, and a
        // two-letter text that fits on one line.
        QTest::addColumn<QString>("description");
        QTest::newRow("ja") << NotificationRequestPreviewSheet::description(
            QStringLiteral("Brisalo"));
        QTest::newRow("en") << QStringLiteral(
            "You will be asked to allow notifications from Brisalo. If you allow them, you "
            "will receive news and update notifications about Brisalo.");
        QTest::newRow("short") << QStringLiteral("OK");
    }
    void explanationShownWhole()
    {
        QFETCH(QString, description);
        QWidget window;
        // The window is made larger than the sheet so that any width limit on the label comes from
        // the sheet itself, not from its parent.
        window.resize(800, 600);
        window.show();
        NotificationRequestPreviewSheetView sheet(QStringLiteral("Brisalo"), description, &window);
        sheet.open();
        // Waiting for exposure lets the layout give the label its final geometry before its size
        // is measured.
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        auto *label = sheet.findChild<QLabel *>(QStringLiteral("notificationDescription"));
        QVERIFY(label->width() <= 300);
        // An unbounded height gives the full size of the word-wrapped text at the label's width;
        // for example, a label of 300x72 with text needing 280x90 fails, and the message reads
        // "label 300x72, text 280x90".
        const QRect needed = label->fontMetrics().boundingRect(
            QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, description);
        QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(),
            qPrintable(QStringLiteral("label %1x%2, text %3x%4")
                           .arg(label->width())
                           .arg(label->height())
                           .arg(needed.width())
                           .arg(needed.height())));
        // Within the sheet, not cut by its edges.
        QVERIFY(sheet.rect().contains(QRect(label->mapTo(&sheet, QPoint()), label->size())));
        // Closes the window-modal sheet before the stack-allocated sheet and window are destroyed.
        sheet.accept();
    }

    void longNameShrinksTheTitle()
    {
        QWidget window;
        // Sixty wide W glyphs make a title far wider than the sheet at full size.
        const QString name(60, u'W');
        NotificationRequestPreviewSheetView shortSheet(QStringLiteral("B"), QString(), &window);
        NotificationRequestPreviewSheetView longSheet(name, QString(), &window);
        const QFont full
            = shortSheet.findChild<QLabel *>(QStringLiteral("notificationTitle"))->font();
        const QFont shrunk
            = longSheet.findChild<QLabel *>(QStringLiteral("notificationTitle"))->font();
        QVERIFY(shrunk.pointSizeF() < full.pointSizeF());
        // The shrunk title is smaller, but never below half the normal size, and it stays on one
        // line instead of wrapping.
        QVERIFY(shrunk.pointSizeF() >= full.pointSizeF() / 2);
        QVERIFY(!longSheet.findChild<QLabel *>(QStringLiteral("notificationTitle"))->wordWrap());
    }

    void firstLaunchOrder()
    {
        // With the key gone the start counts as a first start, so the what's-new sheet
        // (newFunctionsSheet) is due.
        SettingsStore::standard().remove(QStringLiteral("didDisplayedVersion"));
        utility()->setAuthorizationStatus(Status::notDetermined);
        BrisaloApp app;
        QWidget *main = app.openMainWindow();
        QVERIFY(
            QTest::qWaitFor([&] { return openSheet(main, QStringLiteral("newFunctionsSheet")); }));
        QDialog *whatsNew = openSheet(main, QStringLiteral("newFunctionsSheet"));
        // Only what's-new is up; the notification sheet waits behind it.
        QCOMPARE(openSheets(main), QList<QDialog *> { whatsNew });
        whatsNew->findChild<QPushButton *>(QStringLiteral("newFunctionsContinue"))->click();
        QVERIFY(
            QTest::qWaitFor([&] { return openSheet(main, QStringLiteral("notificationSheet")); }));
        QCOMPARE(openSheets(main).size(), 1);
        // Continuing the what's-new sheet records the version it was shown for, read back here
        // through UserDefaults.
        QCOMPARE(UserDefaults::load<QString>(
                     UserDefaults::standard(), QStringLiteral("didDisplayedVersion")),
            BundleInfo::shortVersion());
    }

    // Ctrl+Q quits at the first start whichever of its sheets is up, and
    // leaves that sheet unanswered: nothing is stored for it, and the next
    // start shows it again. What was answered before stays answered.
    void quitWithAFirstStartSheetUp_data()
    {
        QTest::addColumn<QString>("up");
        QTest::newRow("what's new") << "newFunctionsSheet";
        QTest::newRow("notification sheet") << "notificationSheet";
    }
    void quitWithAFirstStartSheetUp()
    {
        QFETCH(QString, up);
        const QString versionKey = QStringLiteral("didDisplayedVersion");
        SettingsStore::standard().remove(versionKey);
        utility()->setAuthorizationStatus(Status::notDetermined);
        // Looks at every widget with that name, not only QDialogs, and counts it only if it is
        // visible and is a window of its own.
        const auto sheetUp = [](QWidget *main, const QString &name) -> QWidget * {
            for (QWidget *w : main->findChildren<QWidget *>(name)) {
                if (w->isVisible() && w->isWindow())
                    return w;
            }
            return nullptr;
        };

        BrisaloApp app;
        // A QPointer clears itself when the window is deleted, which the wait after the quit
        // relies on.
        QPointer<QWidget> main = app.openMainWindow();
        QVERIFY(
            QTest::qWaitFor([&] { return sheetUp(main, QStringLiteral("newFunctionsSheet")); }));
        // For the notification row, what's-new is continued first, because the notification sheet
        // comes only after it.
        if (up != u"newFunctionsSheet") {
            sheetUp(main, QStringLiteral("newFunctionsSheet"))
                ->findChild<QPushButton *>(QStringLiteral("newFunctionsContinue"))
                ->click();
            QVERIFY(QTest::qWaitFor(
                [&] { return sheetUp(main, QStringLiteral("notificationSheet")); }));
        }
        QWidget *sheet = sheetUp(main, up);
        QVERIFY(sheet);
        // Making the sheet the active window sends the Ctrl+Q key press through it, as a user's
        // key press would go.
        QApplication::setActiveWindow(sheet);
        QTest::keyClick(sheet, Qt::Key_Q, Qt::ControlModifier);
        // Flushes the deleteLater of the quit window so that main becomes null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(QTest::qWaitFor([&] { return !main; }));
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));

        // Only what was answered is stored.
        const bool whatsNewAnswered = up != u"newFunctionsSheet";
        // The version key is present only when what's-new was continued; quitting from a sheet
        // stores nothing for that sheet.
        QCOMPARE(SettingsStore::standard().contains(versionKey), whatsNewAnswered);
        QCOMPARE(utility()->authorizationStatus(), Status::notDetermined);

        // The next start: the sheet that was up comes again.
        main = app.openMainWindow();
        QVERIFY(QTest::qWaitFor([&] { return sheetUp(main, up); }));
        QCOMPARE(openSheets(main).size(), 1);
    }

    // Withdrawn, as a quit does, the notification sheet asks nothing, even
    // while its window stays open, and leaves the user's answer open.
    void withdrawnSheetAsksNothing()
    {
        utility()->setAuthorizationStatus(Status::notDetermined);
        QMainWindow window;
        window.show();
        // Only standardSteps().at(1), the notification step, runs, so what's-new plays no part
        // here.
        LaunchSheets *sheets
            = LaunchSheets::start(&window, { LaunchSheets::standardSteps().at(1) });
        QSignalSpy finished(sheets, &LaunchSheets::finished);
        QVERIFY(QTest::qWaitFor(
            [&] { return openSheet(&window, QStringLiteral("notificationSheet")); }));
        // withdraw() takes the sheet down without an answer; finished is still emitted.
        sheets->withdraw();
        QVERIFY(finished.count() == 1 || finished.wait());
        QVERIFY(openSheets(&window).isEmpty());
        // No question box was created, so nothing was asked.
        QVERIFY(!window.findChild<QMessageBox *>());
        QCOMPARE(utility()->authorizationStatus(), Status::notDetermined);
    }

    void mainWindowOpensTheSheetEachTimeUntilAnswered()
    {
        // Storing the current version marks what's-new as seen, so only the notification sheet is
        // due.
        UserDefaults::save(UserDefaults::standard(), QStringLiteral("didDisplayedVersion"),
            BundleInfo::shortVersion());
        utility()->setAuthorizationStatus(Status::notDetermined);
        BrisaloApp app;
        QPointer<QWidget> main = app.openMainWindow();
        QVERIFY(
            QTest::qWaitFor([&] { return openSheet(main, QStringLiteral("notificationSheet")); }));
        main->close(); // the sheet does not keep the window
        // Flushing deferred deletes destroys the closed window, which must clear the QPointer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!main);
        main = app.openMainWindow();
        QVERIFY(
            QTest::qWaitFor([&] { return openSheet(main, QStringLiteral("notificationSheet")); }));
        QDialog *sheet = openSheet(main, QStringLiteral("notificationSheet"));
        sheet->findChild<QPushButton *>(QStringLiteral("notificationContinueButton"))->click();
        QVERIFY(QTest::qWaitFor([&] { return main->findChild<QMessageBox *>(); }));
        // Don't Allow stores denied, which counts as an answer, so the next window shows no sheet.
        main->findChild<QMessageBox *>()
            ->findChild<QPushButton *>(QStringLiteral("notificationDontAllowButton"))
            ->click();
        main->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main = app.openMainWindow();
        // Steps start once the window is on screen, and processEvents gives any queued step a
        // chance to run before the check that no sheet opened.
        QVERIFY(QTest::qWaitFor([&] { return Sheet::isOnScreen(main); }));
        QCoreApplication::processEvents();
        QVERIFY(openSheets(main).isEmpty());
    }
};

BRISALO_WIDGET_TEST_MAIN(TestLaunchSheets)
#include "tst_launchsheets.moc"
