#include "kit/whatsnew.h"
#include "platform/settingsstore.h"
#include "rules/settings/userdefaults.h"
#include "testsupport.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace {

const QString key = QStringLiteral("didDisplayedVersion");
// The running application as its owner names it to the presenter.
const RunningAppInfo runningApp { QStringLiteral("2.0.0"), QStringLiteral("Brisalo") };

QList<NewFunctionsSheetPresenter::NewFunctionModel> twoFunctions()
{
    using M = NewFunctionsSheetPresenter::NewFunctionModel;
    return { M::make("安心して、すばやくリネームする", "説明一",
                 [](QWidget *p) { return NewFunctionsSheetPresenter::iconView("bolt.shield", p); }),
        M::make("新しいデザインを楽しむ", "説明二",
            [](QWidget *p) { return NewFunctionsSheetPresenter::iconView("sparkles", p); }) };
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
        QCOMPARE(versioncompare::compare(b, a), -order);
    }

    void showsAtFirstAppearanceAndStoresTheRunningVersion()
    {
        QWidget window;
        NewFunctionsSheetPresenter presenter(&window, "2.0.0", twoFunctions(), store(), runningApp);
        QSignalSpy dismissed(&presenter, &NewFunctionsSheetPresenter::dismissed);
        QVERIFY(!presenter.sheet());
        window.show();
        QVERIFY(presenter.isPresented());
        auto *sheet = presenter.sheet();
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(sheet->size(), QSize(600, 640));
        QCOMPARE(
            sheet->findChild<QLabel *>("newFunctionsTitle")->text(), "New features in Brisalo");
        QCOMPARE(sheet->findChildren<QLabel *>("newFunctionTitle").size(), 2);
        const auto icons = sheet->findChildren<QLabel *>("newFunctionIcon");
        QCOMPARE(icons.size(), 2);
        QCOMPARE(icons.first()->property("symbolName").toString(), "bolt.shield");
        QVERIFY(!store().contains(key));

        // Esc and the close box leave it open.
        sheet->reject();
        sheet->close();
        QVERIFY(sheet->isVisible());
        QVERIFY(presenter.isPresented());

        sheet->findChild<QPushButton *>("newFunctionsContinue")->click();
        QCOMPARE(dismissed.count(), 1);
        QVERIFY(!presenter.isPresented());
        QCOMPARE(UserDefaults::load<QString>(store(), key), runningApp.version);

        // Showing the window again does not check again.
        window.hide();
        window.show();
        QVERIFY(!presenter.isPresented());
    }

    void storedVersionDecides_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("target");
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

    void showsAgainWhileTheRunningVersionIsOlderThanTheTarget()
    {
        const QString later = "99.0";
        {
            QWidget window;
            NewFunctionsSheetPresenter presenter(&window, later, twoFunctions(), store(), runningApp);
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
