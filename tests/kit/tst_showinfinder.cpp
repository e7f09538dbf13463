/*
 * Tests ShowInFinderButton. It is enabled only while at least one of its file URLs exists, and it
 * rechecks when shown and when its window is activated. When clicked, it sends every URL to the
 * file manager's ShowItems D-Bus method, or, when no such service is registered, opens the folder
 * of the file that still exists. FakeFileManager plays that service on a second bus connection and
 * records each call. UrlCatcher is registered for file URLs for the whole test case, so any opened
 * URL is recorded instead of launching anything.
 */
#include "kit/filereveal.h"
#include "kit/kitbuttons.h"

#include "testsupport.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QVBoxLayout>

// Stands in for the desktop's file manager on the private session bus.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // One entry per ShowItems call, holding the URI list as it arrived; startupIds runs in step
    // with it.
    QList<QStringList> calls;
    QStringList startupIds;

public slots:
    // Exported by name through ExportAllSlots, so the slot's name and argument types must match
    // the D-Bus method.
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        calls << uris;
        startupIds << startupId;
    }
};

class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // Invoked by QDesktopServices through the slot name "open" given in initTestCase, so it must
    // remain a slot with this signature.
    void open(const QUrl &url) { opened << url; }
};

class TestShowInFinder : public QObject {
    Q_OBJECT

private:
    static QUrl fileUrl(const QString &path) { return QUrl::fromLocalFile(path); }

private slots:
    void initTestCase()
    {
        // m_catcher lives as long as the test object, so it can serve as the handler for every
        // test function.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_catcher, "open");
    }

    // Removed so no handler still points at m_catcher once the test case ends.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void enabledWhileOneFileExists_data()
    {
        QTest::addColumn<QStringList>("files"); // "+name" exists, "-name" was deleted
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no urls") << QStringList() << false;
        QTest::newRow("deleted") << QStringList { "-a.txt" } << false;
        // One existing file is enough, even after a deleted one.
        QTest::newRow("deleted then existing") << QStringList { "-a.txt", "+b.txt" } << true;
        QTest::newRow("existing") << QStringList { "+b.txt" } << true;
        QTest::newRow("folder") << QStringList { "+dir/" } << true;
        QTest::newRow("all deleted") << QStringList { "-a.txt", "-c.txt" } << false;
    }

    void enabledWhileOneFileExists()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, enabled);
        testsupport::TempDir dir;
        QList<QUrl> urls;
        for (const QString &spec : files) {
            // The first character is the exists/deleted marker; a trailing slash makes the entry a
            // folder.
            const QString name = spec.mid(1);
            QString path;
            if (name.endsWith(QLatin1Char('/')))
                path = dir.makeDir(name.chopped(1));
            else
                path = dir.makeFile(name, "x");
            // Created first and then removed, so the URL names a real path in the temporary folder
            // that no longer exists.
            if (spec.startsWith(QLatin1Char('-')))
                QFile::remove(path);
            urls << fileUrl(path);
        }
        ShowInFinderButton button(urls, QStringLiteral("Show"));
        button.show();
        QCOMPARE(button.isEnabled(), enabled);
        // The button takes no keyboard focus and always carries a tooltip.
        QCOMPARE(button.focusPolicy(), Qt::NoFocus);
        QVERIFY(!button.toolTip().isEmpty());
    }

    void testedWhenShownAndOnActivation()
    {
        testsupport::TempDir dir;
        const QString path = dir.makeFile(QStringLiteral("a.txt"), "x");
        QWidget window;
        // Built while its window is hidden; the file exists, so it starts enabled.
        auto *button = new ShowInFinderButton({ fileUrl(path) }, QString(), &window);
        (new QVBoxLayout(&window))->addWidget(button);
        QVERIFY(button->isEnabled());

        // Deleted while hidden: showing tests again.
        QFile::remove(path);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!button->isEnabled());

        // Back while the window is inactive: painting does not test...
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!window.isActiveWindow());
        dir.makeFile(QStringLiteral("a.txt"), "x");
        // repaint() paints synchronously, showing that painting alone does not recheck the files.
        button->repaint();
        QVERIFY(!button->isEnabled());
        // ...activating the window does.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(button->isEnabled());
    }

    void revealsEveryUrlThroughFileManager()
    {
        QDBusConnection probe = QDBusConnection::sessionBus();
        // Skipped rather than failed when no session bus is available.
        if (!probe.isConnected())
            QSKIP("no session bus: run under dbus-run-session (package dbus-daemon), as "
                  "scripts/test.sh does");
        // A separate named connection, so the button's call to the fake service really travels
        // over the bus.
        QDBusConnection service = QDBusConnection::connectToBus(
            QDBusConnection::SessionBus, QStringLiteral("fakeFileManager"));
        FakeFileManager fake;
        QVERIFY(service.registerObject(
            QString::fromLatin1(FileReveal::kPath), &fake, QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(QString::fromLatin1(FileReveal::kService)));

        testsupport::TempDir dir;
        const QString gone = dir.makeFile(QStringLiteral("gone file.txt"), "x");
        QFile::remove(gone);
        const QString kept = dir.makeFile(QStringLiteral("名前#1.txt"), "x");
        ShowInFinderButton button({ fileUrl(gone), fileUrl(kept) }, QStringLiteral("Show"));
        button.show();
        QVERIFY(button.isEnabled());
        m_catcher.opened.clear();
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !fake.calls.isEmpty(); }));
        // The expected URIs are the percent-encoded file URLs, in the button's order, and include
        // the deleted file.
        const QStringList expected { QString::fromUtf8(fileUrl(gone).toEncoded()),
            QString::fromUtf8(fileUrl(kept).toEncoded()) };
        QCOMPARE(fake.calls.first(), expected);
        QVERIFY(expected.last().contains(QStringLiteral("%23"))); // '#' cannot end the path
        // No startup id is sent.
        QCOMPARE(fake.startupIds.first(), QString());
        QCOMPARE(fake.calls.size(), 1);
        // With the service answering, nothing is opened through QDesktopServices.
        QVERIFY(m_catcher.opened.isEmpty());

        // Torn down so that withoutServiceOpensParentFolder finds no service on the bus and is not
        // skipped.
        service.unregisterService(QString::fromLatin1(FileReveal::kService));
        service.unregisterObject(QString::fromLatin1(FileReveal::kPath));
        QDBusConnection::disconnectFromBus(QStringLiteral("fakeFileManager"));
    }

    void withoutServiceOpensParentFolder()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // A real file manager owning the name would receive the call, so the fallback could not be
        // observed.
        if (bus.isConnected()
            && bus.interface()->isServiceRegistered(QString::fromLatin1(FileReveal::kService)))
            QSKIP("a real file manager service is running on this bus");
        testsupport::TempDir dir;
        const QString gone = dir.makeFile(QStringLiteral("first/a.txt"), "x");
        QFile::remove(gone);
        const QString kept = dir.makeFile(QStringLiteral("second/b.txt"), "x");
        ShowInFinderButton button({ fileUrl(gone), fileUrl(kept) }, QString());
        button.show();
        m_catcher.opened.clear();
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !m_catcher.opened.isEmpty(); }, 10000));
        // Exactly one URL is opened: the folder of the file that still exists, not that of the
        // deleted one.
        QCOMPARE(m_catcher.opened, QList<QUrl> { fileUrl(dir.filePath(QStringLiteral("second"))) });
    }

private:
    UrlCatcher m_catcher;
};

BRISALO_WIDGET_TEST_MAIN(TestShowInFinder)
#include "tst_showinfinder.moc"
