// The check before a run's first move plays the passes in the order the run
// makes its moves: the run's first moves in folders whose file system is
// not known to rename without replacing come before all others.

#include "engine/run/firstmoves.h"
#include "engine/run/renameexecutor.h"
#include "engine/run/renamepreflight.h"

#include "platform/entryidentity.h"
#include "platform/filesystems.h"
#include "testsupport.h"

#include <QDirIterator>
#include <QScopeGuard>
#include <QTest>

#include <sys/stat.h>

namespace {

// Every name below `root` (hidden ones included).
QStringList allNames(const QString &root)
{
    QStringList names;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(QDir(root).relativeFilePath(it.next()));
    names.sort();
    return names;
}

bool neverKnown(int)
{
    return false;
}

// "N/f" a file, "N/S/" a folder: a target of that kind in that folder.
QList<MoveTarget> targetsOfKinds(const QStringList &entries)
{
    QList<MoveTarget> out;
    for (const QString &entry : entries) {
        const bool folder = entry.endsWith('/');
        const QString path = folder ? entry.chopped(1) : entry;
        const qsizetype slash = path.lastIndexOf('/');
        MoveTarget target { "/base/" + path.left(slash), path.mid(slash + 1),
            path.mid(slash + 1) + "~", path.mid(slash + 1) + "2", out.size() };
        target.entry.type = folder ? S_IFDIR : S_IFREG;
        out.append(target);
    }
    return out;
}

} // namespace

class TestRenamePreflight : public QObject {
    Q_OBJECT

private slots:
    void firstMovesChosen_data();
    void firstMovesChosen();
    void checkPlaysTheFirstMovesFirst_data();
    void checkPlaysTheFirstMovesFirst();
};

// One first move per folder not known (by its cleaned path): a listed
// folder there where there is one, else the first file or link; in target
// order. Folders known to rename without replacing ("K…") have none.
void TestRenamePreflight::firstMovesChosen_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QList<qsizetype>>("first");
    QTest::newRow("known folders only")
        << QStringList { "K/a", "K/S/", "K2/b" } << QList<qsizetype> {};
    QTest::newRow("files only: the first")
        << QStringList { "K/a", "N/f", "N/g" } << QList<qsizetype> { 1 };
    QTest::newRow("a folder first where there is one")
        << QStringList { "N/f", "N/S/", "N/T/" } << QList<qsizetype> { 1 };
    QTest::newRow("one per folder, in target order")
        << QStringList { "N/f", "M/S/", "N/T/", "M/g" } << QList<qsizetype> { 1, 2 };
    QTest::newRow("paths cleaned")
        << QStringList { "N/f", "N/./g", "N//S/" } << QList<qsizetype> { 2 };
}

void TestRenamePreflight::firstMovesChosen()
{
    QFETCH(QStringList, entries);
    QFETCH(QList<qsizetype>, first);
    QStringList asked;
    const QList<qsizetype> chosen
        = firstmoves::of(targetsOfKinds(entries), [&asked](const QString &folder) {
              asked.append(folder);
              return folder.startsWith("/base/K");
          });
    QCOMPARE(chosen, first);
    // Each folder is asked about once.
    const QStringList distinct(QSet<QString>(asked.cbegin(), asked.cend()).values());
    QCOMPARE(asked.size(), distinct.size());
}

// Target 0, the file "a", is to take the temporary name "b", which the
// folder "b", target 1, holds until its own move to "c". Where the folder's
// file system is known, the first pass moves "a" first and would find "b"
// taken: the check says so and nothing moves. Where it is not, the folder
// "b" is the run's first move there and frees its name: the check passes,
// and the run does what it played.
void TestRenamePreflight::checkPlaysTheFirstMovesFirst_data()
{
    QTest::addColumn<bool>("known");
    QTest::newRow("known to rename without replacing") << true;
    QTest::newRow("not known: the folder moves first") << false;
}

void TestRenamePreflight::checkPlaysTheFirstMovesFirst()
{
    QFETCH(bool, known);
    testsupport::TempDir dir;
    dir.makeFile("a", "a");
    dir.makeFile("b/inner", "inner");
    QList<MoveTarget> targets { { dir.path(), "a", "b", "x", 0 },
        { dir.path(), "b", "c", "y", 1 } };
    for (MoveTarget &target : targets)
        EntryIdentity::lookAt(target.oldPath(), false, &target.entry);
    if (!known)
        FileSystems::setKnownForTesting(neverKnown);
    const auto restore = qScopeGuard([] { FileSystems::setKnownForTesting(nullptr); });

    RenameExecutor executor(targets);
    QVERIFY(executor.prepare());
    RenamePreflight::Options options;
    options.print = false;
    options.openFolder
        = [&executor](const QString &path) { return executor.duplicateFolder(path); };
    const RenamePreflight::Result check = RenamePreflight::check(targets, options);
    if (known) {
        QVERIFY(check.hasProblem(0, RenamePreflight::Problem::temporaryNameTaken));
        QCOMPARE(check.error(), BRZError::runRename1);
        QCOMPARE(allNames(dir.path()), (QStringList { "a", "b", "b/inner" }));
        return;
    }
    QVERIFY2(check.ok(), qPrintable(check.lines(targets).join('\n')));
    QVERIFY2(executor.run(), qPrintable(executor.outcome().failureMessage));
    QCOMPARE(allNames(dir.path()), (QStringList { "x", "y", "y/inner" }));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("x")), QByteArray("a"));
}

BRISALO_TEST_MAIN(TestRenamePreflight)
#include "tst_renamepreflight.moc"
