/*
 * Checks that a freshly shown main window, built from the test models, is named "main", is 1200 by
 * 800, has a title that begins with the application display name, and is centred on the primary
 * screen's available area to within two pixels.
 */
#include "mainwindow/mainwindow.h"
#include "windowfixture.h"
#include "testsupport.h"

#include <QApplication>
#include <QScreen>

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void opensCentredWithItsIdentity()
    {
        // The display name is set before the window is built so that the title check has a known
        // prefix.
        QApplication::setApplicationDisplayName(QStringLiteral("Brisalo"));
        testsupport::WindowModels models;
        MainWindow w(models.services());
        w.show();
        QCOMPARE(w.objectName(), QStringLiteral("main"));
        QCOMPARE(w.size(), QSize(1200, 800));
        QVERIFY(w.windowTitle().startsWith(QStringLiteral("Brisalo")));
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(qAbs(w.geometry().center().x() - avail.center().x()) <= 2);
        QVERIFY(qAbs(w.geometry().center().y() - avail.center().y()) <= 2);
    }
};

BRISALO_WIDGET_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
