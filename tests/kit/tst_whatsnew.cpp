/*
 * Tests the what's-new sheet: ordering of version strings, when NewFunctionsSheetPresenter shows
 * the sheet, and the layout of NewFunctionSheetView. The presenter checks the version stored under
 * key against its target version when the owner window is shown. If the sheet is due, the
 * presenter creates it then and makes it visible once the window is mapped. Only the Continue
 * button dismisses it, and only then is the running app's version stored. init clears the key
 * before each test.
 */
#include "kit/whatsnew.h"
#include "platform/settingsstore.h"
#include "rules/settings/userdefaults.h"
#include "testsupport.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

// Holds the version whose sheet was last dismissed; while it is absent, the sheet is due.
const QString key = QStringLiteral("didDisplayedVersion");
// The running application as its owner names it to the presenter.
const RunningAppInfo runningApp { QStringLiteral("2.0.0"), QStringLiteral("Brisalo") };

// Two entries whose icons are built from a factory taking the parent widget; the first uses
// "bolt.shield", which the presenter test reads back through the symbolName property.
QList<NewFunctionsSheetPresenter::NewFunctionModel> twoFunctions()
{
    using M = NewFunctionsSheetPresenter::NewFunctionModel;
    return { M::make("安心して、すばやくリネームする", "説明一",
                 [](QWidget *p) { return NewFunctionsSheetPresenter::iconView("bolt.shield", p); }),
        M::make("新しいデザインを楽しむ", "説明二",
            [](QWidget *p) { return NewFunctionsSheetPresenter::iconView("sparkles", p); }) };
}

// `count` functions with long descriptions in `language`, which wrap over
// several lines at the sheet's width.
QList<NewFunctionsSheetPresenter::NewFunctionModel> longFunctions(
    const QString &language, int count)
{
    using M = NewFunctionsSheetPresenter::NewFunctionModel;
    const QString ja = QStringLiteral(
        "ファイルの追加処理と「潜在的な問題の検査」の処理速度を向上させ、数多くのアイテムも"
        "常に検査しながらこれまで以上に快適に操作できます。さらにリネームの実行直前にも最新"
        "の状態で再検査することで、思わぬ失敗を未然に防ぎます。");
    const QString en = QStringLiteral(
        "Adding files and checking for potential problems are faster, so even long lists "
        "can always be checked while you work. The list is checked again just before a "
        "rename runs, which prevents unexpected failures.");
    QList<M> models;
    for (int i = 0; i < count; ++i) {
        // Any language other than "ja" gets the English title and description.
        models.append(M::make(language == u"ja" ? QStringLiteral("リストを自分好みにする")
                                                : QStringLiteral("Make the List Your Own"),
            language == u"ja" ? ja : en,
            [](QWidget *p) { return NewFunctionsSheetPresenter::iconView("sparkles", p); }));
    }
    return models;
}

// The height `label` needs to show its whole text at its width.
int neededHeight(const QLabel *label)
{
    // heightForWidth at the label's current width gives the height its wrapped text needs, which
    // the layout test compares with the height the label actually has.
    return label->heightForWidth(label->width());
}

} // namespace

class TestWhatsNew : public QObject {
    Q_OBJECT

    SettingsStore &store() { return UserDefaults::standard(); }

private slots:
    void init() { store().remove(key); }

    void versionOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        // Versions compare part by part as numbers, so 9 is below 10 and 1.9 below 1.10; a missing
        // part sorts before a zero, and the empty string sorts below everything.
        QTest::newRow("9<10") << "9"
                              << "10" << -1;
        QTest::newRow("1.9<1.10") << "1.9"
                                  << "1.10" << -1;
        QTest::newRow("2.0<2.0.0") << "2.0"
                                   << "2.0.0" << -1;
        QTest::newRow("2.0.0=2.0.0") << "2.0.0"
                                     << "2.0.0" << 0;
        QTest::newRow("2.0.0.1>2.0.0") << "2.0.0.1"
                                       << "2.0.0" << 1;
        QTest::newRow("empty<any") << ""
                                   << "0.0.1" << -1;
        QTest::newRow("0.0.0<2.0.0") << "0.0.0"
                                     << "2.0.0" << -1;
        // Leading zeros are ignored, digit runs longer than 64-bit still compare by value, and
        // letters compare after the digits.
        QTest::newRow("leading-zeros-equal") << "2.05"
                                             << "2.5" << 0;
        QTest::newRow("long-runs") << "1.99999999999999999999"
                                   << "1.100000000000000000000" << -1;
        QTest::newRow("letters") << "2.0b"
                                 << "2.0a" << 1;
    }
    void versionOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(versioncompare::compare(a, b), order);
        // Swapping the operands must negate the result.
        QCOMPARE(versioncompare::compare(b, a), -order);
    }

    void showsAtFirstAppearanceAndStoresTheRunningVersion()
    {
        QWidget window;
        NewFunctionsSheetPresenter presenter(&window, "2.0.0", twoFunctions(), store(), runningApp);
        QSignalSpy dismissed(&presenter, &NewFunctionsSheetPresenter::dismissed);
        // No sheet exists until the window is shown; the presenter creates it during show.
        QVERIFY(!presenter.sheet());
        window.show();
        QVERIFY(presenter.isPresented());
        auto *sheet = presenter.sheet();
        QVERIFY(sheet);
        // It comes up once the window is mapped and active, not before.
        QVERIFY(!sheet->isVisible());
        QVERIFY(QTest::qWaitFor([&] { return sheet->isVisible(); }));
        QVERIFY(window.windowHandle()->isExposed());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(sheet->accessibleName(), "New features in Brisalo");
        // The sheet has a fixed size of 600 by 640.
        QCOMPARE(sheet->size(), QSize(600, 640));
        QCOMPARE(
            sheet->findChild<QLabel *>("newFunctionsTitle")->text(), "New features in Brisalo");
        QCOMPARE(sheet->findChildren<QLabel *>("newFunctionTitle").size(), 2);
        const auto icons = sheet->findChildren<QLabel *>("newFunctionIcon");
        QCOMPARE(icons.size(), 2);
        QCOMPARE(icons.first()->property("symbolName").toString(), "bolt.shield");
        // Nothing is stored while the sheet is still open.
        QVERIFY(!store().contains(key));

        // Esc and the close box leave it open.
        sheet->reject();
        sheet->close();
        QVERIFY(sheet->isVisible());
        QVERIFY(presenter.isPresented());

        sheet->findChild<QPushButton *>("newFunctionsContinue")->click();
        QCOMPARE(dismissed.count(), 1);
        QVERIFY(!presenter.isPresented());
        // The stored value is the running app's version, not the presenter's target.
        QCOMPARE(UserDefaults::load<QString>(store(), key), runningApp.version);

        // Showing the window again does not check again.
        window.hide();
        window.show();
        QVERIFY(!presenter.isPresented());
    }

    void everythingShownWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("count");
        QTest::newRow("ja/four") << "ja" << 4;
        QTest::newRow("en/four") << "en" << 4;
        QTest::newRow("ja/one") << "ja" << 1;
        // Eight long entries are more than the list shows at once, so this row exercises
        // scrolling.
        QTest::newRow("ja/eight, scrolled") << "ja" << 8;
    }
    // The title keeps its padding and every line of it, each row shows its
    // whole texts and the list scrolls down to the end of the last row.
    void everythingShownWhole()
    {
        QFETCH(QString, language);
        QFETCH(int, count);
        QWidget window;
        window.resize(1000, 800);
        window.show();
        // The view is built directly, without a presenter, so no stored version is involved.
        NewFunctionSheetView sheet(longFunctions(language, count),
            language == u"ja" ? QStringLiteral("ブリサロ・リネーム・ユーティリティ")
                              : QStringLiteral("Brisalo Batch Rename Utility Pro"),
            &window);
        sheet.open();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QCOMPARE(sheet.size(), QSize(600, 640));

        auto *title = sheet.findChild<QLabel *>(QStringLiteral("newFunctionsTitle"));
        const QRect text(
            title->mapTo(&sheet, title->contentsRect().topLeft()), title->contentsRect().size());
        auto *scroll = sheet.findChild<QScrollArea *>(QStringLiteral("newFunctionsList"));
        // The title's text area must keep at least 44 pixels of padding above it and on both
        // sides; right() is inclusive, hence the extra 1.
        QVERIFY2(text.top() >= 44 && text.left() >= 44 && sheet.width() - text.right() - 1 >= 44,
            qPrintable(QStringLiteral("title text at %1,%2").arg(text.left()).arg(text.top())));
        // Measures the wrapped title at its own width inside a very tall box, so the height is
        // never cut short.
        const int titleHeight = title->fontMetrics()
                                    .boundingRect(QRect(0, 0, text.width(), 100000),
                                        int(title->alignment()) | Qt::TextWordWrap, title->text())
                                    .height();
        QVERIFY2(text.height() >= titleHeight,
            qPrintable(
                QStringLiteral("title %1 high, needs %2").arg(text.height()).arg(titleHeight)));
        // At least 44 pixels must separate the title's last line from the top of the list.
        QVERIFY(scroll->geometry().top() - text.bottom() - 1 >= 44);

        QWidget *list = scroll->widget();
        QWidget *last = nullptr;
        // Checks every text label in the list, skipping icons, and keeps the parent of the last
        // one found as the last row.
        for (QLabel *label : list->findChildren<QLabel *>()) {
            if (label->objectName() == u"newFunctionIcon")
                continue;
            QVERIFY2(label->height() >= neededHeight(label),
                qPrintable(label->objectName()
                    + QStringLiteral(" %1 high, needs %2")
                          .arg(label->height())
                          .arg(neededHeight(label))));
            last = label->parentWidget();
        }
        QVERIFY(last);
        // Scrolled to the end, the last row is in view whole.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        // Maps the bottom of the last row into viewport coordinates after scrolling to the end.
        const int lastBottom = last->mapTo(scroll->viewport(), QPoint(0, last->height())).y();
        QVERIFY2(lastBottom <= scroll->viewport()->height(),
            qPrintable(QStringLiteral("last row ends at %1 of %2")
                           .arg(lastBottom)
                           .arg(scroll->viewport()->height())));

        auto *button = sheet.findChild<QPushButton *>(QStringLiteral("newFunctionsContinue"));
        QVERIFY(button->isVisible());
        QCOMPARE(button->height(), 36);
        // The Continue button is 36 high and must leave at least 32 pixels below it.
        QVERIFY(sheet.height() - button->mapTo(&sheet, QPoint(0, button->height())).y() >= 32);
        sheet.accept();
    }

    void storedVersionDecides_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("target");
        // The sheet is shown only when the stored version compares below the target; an integer
        // stored where a string is expected reads as no version.
        QTest::addColumn<bool>("shown");
        QTest::newRow("equal") << QVariant("2.0.0") << "2.0.0" << false;
        QTest::newRow("one-more-component") << QVariant("2.0.0.1") << "2.0.0" << false;
        QTest::newRow("last-component-missing") << QVariant("2.0") << "2.0.0" << true;
        QTest::newRow("empty") << QVariant("") << "2.0.0" << true;
        QTest::newRow("older") << QVariant("1.9.9") << "2.0.0" << true;
        QTest::newRow("ten-after-nine") << QVariant("2.10.0") << "2.9.0" << false;
        QTest::newRow("unreadable-number") << QVariant(qint64(3)) << "2.0.0" << true;
    }
    void storedVersionDecides()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, target);
        QFETCH(bool, shown);
        // Saves a string or an integer according to the row's type, so the store holds the very
        // type under test.
        if (stored.metaType().id() == QMetaType::QString)
            UserDefaults::save(store(), key, stored.toString());
        else
            UserDefaults::save(store(), key, stored.toLongLong());
        QWidget window;
        NewFunctionsSheetPresenter presenter(&window, target, twoFunctions(), store(), runningApp);
        window.show();
        QCOMPARE(presenter.isPresented(), shown);
        QCOMPARE(bool(presenter.sheet()), shown);
        // Nothing is written until the sheet is dismissed.
        if (stored.metaType().id() != QMetaType::QString)
            QCOMPARE(UserDefaults::load<qint64>(store(), key), stored.toLongLong());
    }

    // With a target of 99.0, dismissing stores the running 2.0.0, which still compares below the
    // target, so the next presenter shows the sheet again.
    void showsAgainWhileTheRunningVersionIsOlderThanTheTarget()
    {
        const QString later = "99.0";
        {
            QWidget window;
            NewFunctionsSheetPresenter presenter(
                &window, later, twoFunctions(), store(), runningApp);
            window.show();
            presenter.sheet()->findChild<QPushButton *>("newFunctionsContinue")->click();
        }
        QWidget next;
        NewFunctionsSheetPresenter presenter(&next, later, twoFunctions(), store(), runningApp);
        next.show();
        QVERIFY(presenter.isPresented());
    }
};

BRISALO_WIDGET_TEST_MAIN(TestWhatsNew)
#include "tst_whatsnew.moc"
