/*
 * Tests the quick-look manager and its preview window through their public signals and accessors.
 * The first case drives the manager alone: toggling with no targets, setting equal targets twice,
 * paging past both ends and closing a file that is no longer a target. The second ties the manager
 * to an item list's selection through followSelection() and waits for each change to arrive. The
 * third shows a preview window under a shown owner widget and pages it with arrow keys. The last
 * calls the static load() directly to check which kind each unreadable file falls back to.
 */
#include "mainwindow/quicklook/jqquicklookmanager.h"
#include "mainwindow/quicklook/quicklookpreview.h"
#include "windowfixture.h"

#include <QImage>
#include <QLabel>
#include <QSignalSpy>

class TestQuickLookPreview : public QObject {
    Q_OBJECT

    static QUrl url(const testsupport::TempDir &dir, const char *name)
    {
        // Local-file URL of `name` inside `dir`, in the same form as the targets the manager
        // reports, so QCOMPARE against them matches.
        return QUrl::fromLocalFile(dir.filePath(QString::fromLatin1(name)));
    }

private slots:
    void toggleAndEquality()
    {
        JQQuickLookManager manager;
        QSignalSpy shown(&manager, &JQQuickLookManager::targetURLChanged);
        QSignalSpy targets(&manager, &JQQuickLookManager::targetsChanged);
        // With no targets, toggling must neither start a preview nor emit targetURLChanged; both
        // checks follow.
        manager.togglePreview();
        QVERIFY(!manager.isPreviewing());
        QCOMPARE(shown.count(), 0);

        const QList<QUrl> two { QUrl::fromLocalFile("/a"), QUrl::fromLocalFile("/b") };
        manager.setTargets(two);
        // An equal list set a second time must not emit targetsChanged again, so the spy stays at
        // one.
        manager.setTargets(two);
        QCOMPARE(targets.count(), 1);
        // Starting the preview shows the first target.
        manager.togglePreview();
        QCOMPARE(manager.targetURL(), two.first());
        manager.showNext();
        QCOMPARE(manager.targetURL(), two.last());
        // Paging wraps: with two targets, next from the last returns to the first, and previous
        // from the first goes to the last.
        manager.showNext();
        QCOMPARE(manager.targetURL(), two.first());
        manager.showPrevious();
        QCOMPARE(manager.targetURL(), two.last());

        // Closes whatever is shown, also a file that is no longer a target.
        manager.setTargets({ QUrl::fromLocalFile("/c") });
        // Replacing the targets leaves the shown URL alone, even though /b is no longer among
        // them.
        QCOMPARE(manager.targetURL(), two.last());
        manager.togglePreview();
        QVERIFY(!manager.isPreviewing());
        // Baseline taken after closing: setting an empty URL now must emit no further
        // targetURLChanged.
        const int changes = shown.count();
        manager.setTargetURL(QUrl());
        QCOMPARE(shown.count(), changes);
    }

    void followsTheSelection()
    {
        testsupport::WindowModels models;
        testsupport::TempDir dir;
        for (const char *name : { "a.txt", "b.txt", "c.txt" })
            dir.makeFile(QString::fromLatin1(name), name);
        // Loads the three files into the list; the test stops here if that fails.
        QVERIFY(models.list(dir, { "a.txt", "b.txt", "c.txt" }));
        JQQuickLookManager &manager = models.quickLook;
        manager.followSelection(&models.engine.list);
        const QList<ItemModel> items = models.engine.list.items();

        // The selection reaches the manager through the list, not at once, hence the waits on
        // targets().size() rather than an immediate check.
        models.engine.list.setSelection({ items.at(0).id, items.at(2).id });
        QVERIFY(QTest::qWaitFor([&] { return manager.targets().size() == 2; }));
        // Targets hold only the selected rows, in list order: a and c.
        QCOMPARE(manager.targets(), (QList<QUrl> { url(dir, "a.txt"), url(dir, "c.txt") }));
        manager.togglePreview();
        QCOMPARE(manager.targetURL(), url(dir, "a.txt"));

        // Another non-empty selection keeps the shown file.
        models.engine.list.setSelection({ items.at(1).id });
        QVERIFY(QTest::qWaitFor([&] { return manager.targets().size() == 1; }));
        QCOMPARE(manager.targetURL(), url(dir, "a.txt"));

        // A selection of items gone from disk gives no targets and closes it.
        QVERIFY(QFile::remove(dir.filePath("b.txt")));
        // refreshExistence() returns a future; waiting for it to finish, then for the targets to
        // empty, lets the manager react to b.txt being gone.
        QFuture<void> refreshed = models.engine.list.refreshExistence();
        QVERIFY(QTest::qWaitFor([&] { return refreshed.isFinished(); }));
        QVERIFY(QTest::qWaitFor([&] { return manager.targets().isEmpty(); }));
        QVERIFY(!manager.isPreviewing());

        models.engine.list.setSelection({ items.at(0).id });
        QVERIFY(QTest::qWaitFor([&] { return manager.targets().size() == 1; }));
        manager.togglePreview();
        models.engine.list.setSelection({});
        // An empty selection also closes an open preview and leaves no targets.
        QVERIFY(QTest::qWaitFor([&] { return !manager.isPreviewing(); }));
        QVERIFY(manager.targets().isEmpty());
        models.settle();
    }

    void previewWindowShowsAndPages()
    {
        testsupport::TempDir dir;
        // A real 40×20 PNG decodes as an image, the text file as text, while the binary bytes and
        // the folder fall back to facts.
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(dir.filePath("picture.png")));
        dir.makeFile("notes.txt", "hello preview\nsecond line");
        dir.makeFile("data.bin", QByteArray("\0\1\2\3", 4));
        dir.makeDir("folder");

        JQQuickLookManager manager;
        // The owner is shown first; the preview window stays hidden until the manager starts
        // previewing.
        QWidget owner;
        owner.show();
        // Allocated with new and deleted by hand at the end of the test.
        auto *preview = new QuickLookPreviewWindow(&manager, &owner);
        QVERIFY(!preview->isVisible());
        manager.setTargets({ url(dir, "picture.png"), url(dir, "notes.txt"), url(dir, "data.bin"),
            url(dir, "folder") });

        // Loading is asynchronous, so `shows` waits until loading is over and both the kind and
        // the shown URL match.
        const auto shows = [&](QuickLookPreviewWindow::Kind kind, const QUrl &file) {
            return QTest::qWaitFor([&] {
                return !preview->isLoading() && preview->kind() == kind
                    && preview->shownUrl() == file;
            });
        };
        manager.togglePreview();
        QVERIFY(preview->isVisible());
        QVERIFY(shows(QuickLookPreviewWindow::Kind::image, url(dir, "picture.png")));
        // The title carries the file name and its place among the targets, 1 of 4.
        QCOMPARE(preview->findChild<QLabel *>("quickLookTitle")->text(),
            QStringLiteral("picture.png (1 / 4)"));

        // Right and Down both move to the next target; Left moves back one.
        QTest::keyClick(preview, Qt::Key_Right);
        QVERIFY(shows(QuickLookPreviewWindow::Kind::text, url(dir, "notes.txt")));
        QCOMPARE(preview->shownText(), QStringLiteral("hello preview\nsecond line"));
        QTest::keyClick(preview, Qt::Key_Down);
        QVERIFY(shows(QuickLookPreviewWindow::Kind::facts, url(dir, "data.bin")));
        // Files that are neither image nor text show facts, whose text names the file.
        QVERIFY(preview->findChild<QLabel *>("quickLookFactsText")->text().contains("data.bin"));
        QTest::keyClick(preview, Qt::Key_Right);
        QVERIFY(shows(QuickLookPreviewWindow::Kind::facts, url(dir, "folder")));
        QTest::keyClick(preview, Qt::Key_Left);
        QVERIFY(shows(QuickLookPreviewWindow::Kind::facts, url(dir, "data.bin")));

        // Space closes it, and so does the close box.
        QTest::keyClick(preview, Qt::Key_Space);
        // Space toggles the manager off, and the window hides with it.
        QVERIFY(!manager.isPreviewing());
        QVERIFY(!preview->isVisible());
        manager.togglePreview();
        QVERIFY(preview->isVisible());
        // Closing the window also stops the manager's preview, keeping the two states in step.
        preview->close();
        QVERIFY(!manager.isPreviewing());
        delete preview;
    }

    void loadReadsByKind()
    {
        testsupport::TempDir dir;
        dir.makeFile("binary.txt", QByteArray("ab\0cd", 5));
        dir.makeFile("broken.png", "not an image");
        // load() is static and needs no window: text holding a NUL byte, an image that does not
        // decode and a missing file all give facts, the last with exists false.
        QCOMPARE(QuickLookPreviewWindow::load(url(dir, "binary.txt")).kind,
            QuickLookPreviewWindow::Kind::facts);
        QCOMPARE(QuickLookPreviewWindow::load(url(dir, "broken.png")).kind,
            QuickLookPreviewWindow::Kind::facts);
        const auto missing = QuickLookPreviewWindow::load(url(dir, "missing.txt"));
        QCOMPARE(missing.kind, QuickLookPreviewWindow::Kind::facts);
        QVERIFY(!missing.exists);
    }
};

BRISALO_WIDGET_TEST_MAIN(TestQuickLookPreview)
#include "tst_quicklookpreview.moc"
