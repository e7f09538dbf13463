// The engine's background work with the global pool held to one and to two
// threads: adds, searches, rule changes and a run over enough items in
// several folders that every check, listing and generation takes its
// parallel path, started on top of each other. A task of the pool that
// waited for work queued behind it in the same pool would stop everything
// here: every step must settle, and the pool must drain so the application
// can quit.

#include "engine/itemlistmanager.h"
#include "engine/renamemanager.h"
#include "enginesettle.h"
#include "rules/ruleconfig.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThreadPool>

#include <algorithm>

namespace {

// Large enough for the parallel paths: one folder listed in parallel (8,192
// entries or more), checks over more than 4,096 items in several folders,
// name generation and the pre-flight over 8,192 names or more.
constexpr int bigFolderFiles = 8400;
constexpr int smallFolderFiles = 900;

RuleConfig addRule(const QString &text)
{
    RuleConfig rule = RuleConfig::builtInAddTrailing();
    rule.addStringAddingText = text;
    return rule;
}

bool makeEmptyFiles(const QString &folder, int count)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 0; i < count; ++i) {
        QFile f(folder + QStringLiteral("/file%1.txt").arg(i, 5, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

qsizetype filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden).size();
}

} // namespace

class TestBusyPool : public QObject {
    Q_OBJECT

    int m_threadsBefore = 0;
    FlowPreset m_flow;

    void selectFlow(testsupport::Engine &engine, const QList<RuleConfig> &rules)
    {
        QList<SidebarSection> sections = engine.sidebar.sidebarSection();
        m_flow.ruleConfigs = rules;
        bool found = false;
        for (FlowPreset &preset : sections.last().presets) {
            if (preset.id == m_flow.id) {
                preset = m_flow;
                found = true;
            }
        }
        if (!found)
            sections.last().presets << m_flow;
        engine.sidebar.setSidebarSection(sections);
        engine.sidebar.setSelectedSideMenuUUID(m_flow.id);
    }

    static bool allNamesEndWith(const ItemListManager &list, const QString &suffix)
    {
        for (const ItemModel &item : list.items()) {
            if (item.newName != item.previousNameWithoutExt + suffix + item.extWithDot)
                return false;
        }
        return true;
    }

private slots:
    void initTestCase() { m_threadsBefore = QThreadPool::globalInstance()->maxThreadCount(); }
    void cleanup() { QThreadPool::globalInstance()->setMaxThreadCount(m_threadsBefore); }

    void overlappingWorkSettles_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("pool of one thread") << 1;
        QTest::newRow("pool of two threads") << 2;
    }

    void overlappingWorkSettles()
    {
        QFETCH(int, threads);
        QThreadPool::globalInstance()->setMaxThreadCount(threads);

        testsupport::TempDir dir;
        QVERIFY(dir.isValid());
        const QString big = dir.filePath(QStringLiteral("big"));
        const QString left = dir.filePath(QStringLiteral("left"));
        const QString right = dir.filePath(QStringLiteral("right"));
        QVERIFY(makeEmptyFiles(big, bigFolderFiles));
        QVERIFY(makeEmptyFiles(left, smallFolderFiles));
        QVERIFY(makeEmptyFiles(right, smallFolderFiles));
        const qsizetype total = bigFolderFiles + 2 * smallFolderFiles;

        auto engine = std::make_unique<testsupport::Engine>();
        ItemListManager &list = engine->list;
        RenameManager &manager = engine->rename;
        list.setDepthOfFolder(1);
        list.setIsAddAddingFolder(false);
        selectFlow(*engine, { addRule(QStringLiteral("_a")) });

        // An add, and while it runs a search, a second add (refused while the
        // first runs) and a rule change.
        list.addItems({ big, left, right });
        list.setKeywordFilterText(QStringLiteral("file0"));
        list.applyFilters();
        list.addItems({ left });
        selectFlow(*engine, { addRule(QStringLiteral("_b")) });
        QVERIFY(QTest::qWaitFor([&] { return !list.isAdding(); }, 60000));
        // Right behind the add's checks: searches and rule changes, each
        // starting checks and a generation over the ones still running.
        list.setKeywordFilterText(QStringLiteral("file1"));
        list.applyFilters();
        selectFlow(*engine, { addRule(QStringLiteral("_c")) });
        list.setKeywordFilterText(QString());
        list.applyFilters();
        selectFlow(*engine, { addRule(QStringLiteral("_d")) });
        testsupport::settleEngine(manager);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(list.itemsMaster().size(), total);
        QCOMPARE(list.items().size(), total);
        QVERIFY(allNamesEndWith(list, QStringLiteral("_d")));
        QVERIFY(manager.canRunRename());

        // A run, with an existence refresh and checks started beside it.
        RenameManager::setRunOptionsForTesting([] {
            RenameRun::Options options;
            options.pauseMs = 5;
            return options;
        }());
        QFuture<RenameRun::Result> run = manager.runRename();
        QFuture<void> refresh = list.refreshExistence();
        manager.validate(RenameManager::ValidationTrigger::itemsChanged);
        QVERIFY(QTest::qWaitFor([&] { return run.isFinished() && refresh.isFinished(); }, 60000));
        QVERIFY(!run.result().error);
        // After the run its own generation and checks, with a search and a
        // rule change on top.
        list.setKeywordFilterText(QStringLiteral("file00"));
        list.applyFilters();
        selectFlow(*engine, { addRule(QStringLiteral("_e")) });
        list.setKeywordFilterText(QString());
        list.applyFilters();
        testsupport::settleEngine(manager);
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(filesIn(big), qsizetype(bigFolderFiles));
        QVERIFY(QFile::exists(big + QStringLiteral("/file00000_d.txt")));
        QVERIFY(QFile::exists(right + QStringLiteral("/file00899_d.txt")));
        QCOMPARE(list.items().size(), total);
        // Each item shows the name the run gave it, and the newest rule's name.
        QVERIFY(std::all_of(list.items().cbegin(), list.items().cend(),
            [](const ItemModel &item) { return item.previousNameWithoutExt.endsWith(u"_d"); }));
        QVERIFY(allNamesEndWith(list, QStringLiteral("_e")));
        QVERIFY(manager.canRunRename());

        // Nothing is left waiting in the pool: the application can quit.
        engine.reset();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(60000));
    }
};

BRISALO_TEST_MAIN(TestBusyPool)
#include "tst_busypool.moc"
