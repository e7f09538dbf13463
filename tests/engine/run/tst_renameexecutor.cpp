#include "engine/run/renameexecutor.h"
#include "engine/run/renamepreflight.h"

#include "bindfsmount.h"
#include "entrymark.h"
#include "exchangeatremoval.h"
#include "exchangeattakeaway.h"
#include "namespacechild.h"
#include "platform/filesystems.h"
#include "platform/safemove.h"
#include "testsupport.h"
#include "withoutnoreplace.h"

#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/fsuid.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Renames = QList<QPair<QString, QString>>; // relative old path → new name
using Snapshot = QMap<QString, QByteArray>; // relative path → content, "<dir>" for folders

Q_DECLARE_METATYPE(RenamePreflight::Problem)

namespace {

const QByteArray kFolder = "<dir>";

// Every entry below the folder, with file contents, so a test sees at once
// whether anything was lost, doubled or left behind.
Snapshot snapshot(const QString &root)
{
    Snapshot out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        out.insert(rel, it.fileInfo().isDir() ? kFolder : testsupport::TempDir::readAll(path));
    }
    return out;
}

// Makes every listed entry: a name ending in "/" is a folder holding one
// file; "link->target" a symbolic link; every file holds text unique to it.
void populate(testsupport::TempDir &dir, const QStringList &entries)
{
    for (const QString &entry : entries) {
        if (const qsizetype arrow = entry.indexOf("->"); arrow > 0) {
            QVERIFY(QFile::link(entry.mid(arrow + 2), dir.filePath(entry.left(arrow))));
        } else if (entry.endsWith('/')) {
            dir.makeDir(entry);
            dir.makeFile(entry + "inner.txt", "inner of " + entry.toUtf8());
        } else {
            dir.makeFile(entry, "content of " + entry.toUtf8());
        }
    }
}

// The temporary name as items build it: "~" before the extension.
QString tempNameOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf('.');
    if (dot <= 0)
        return name + "~";
    return name.left(dot) + "~" + name.mid(dot);
}

QList<MoveTarget> targetsFor(const testsupport::TempDir &dir, const Renames &renames)
{
    QList<MoveTarget> out;
    for (qsizetype i = 0; i < renames.size(); ++i) {
        const QFileInfo old(dir.filePath(renames[i].first));
        out.append({ old.absolutePath(), old.fileName(), tempNameOf(old.fileName()),
            renames[i].second, i * 10 });
        // What a run's final check records of each entry it may move.
        EntryIdentity::lookAt(old.absoluteFilePath(), false, &out.last().entry);
    }
    return out;
}

QString relative(const testsupport::TempDir &dir, const QString &path)
{
    return QDir(dir.path()).relativeFilePath(path);
}

// What the disk must hold when every target is where the outcome says and
// nothing else changed.
Snapshot expectedFrom(const testsupport::TempDir &dir, const Snapshot &before,
    const QList<MoveTarget> &targets, const RenameExecutor::Outcome &outcome)
{
    Snapshot moved;
    Snapshot out = before;
    for (const RenameExecutor::ItemState &item : outcome.items) {
        const QString from = relative(dir, targets[item.target].oldPath());
        const QString to = relative(dir, item.path);
        for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
            if (it.key() == from || it.key().startsWith(from + "/")) {
                out.remove(it.key());
                if (item.place != RenameExecutor::Place::unknown)
                    moved.insert(to + it.key().mid(from.size()), it.value());
            }
        }
    }
    for (auto it = moved.constBegin(); it != moved.constEnd(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

bool allOriginal(const RenameExecutor::Outcome &outcome)
{
    for (const RenameExecutor::ItemState &item : outcome.items) {
        if (item.place != RenameExecutor::Place::original)
            return false;
    }
    return true;
}

} // namespace

class TestRenameExecutor : public QObject {
    Q_OBJECT

private slots:
    void errorTexts();
    void renames_data();
    void renames();
    void progressCountsEveryPass();
    void preflightRefuses_data();
    void preflightRefuses();
    void preflightOneLinePerItem();
    void preflightNamesWhatHoldsAName();
    void caseInsensitiveFolder_data();
    void caseInsensitiveFolder();
    void rollsBackMidRun_data();
    void rollsBackMidRun();
    void destinationAppearsAfterPreflight();
    void sourceVanishesMidRun();
    void undoBlockedIsReported();
    void passesOutOfOrder();
    void cancelBetweenPasses();
    void readOnlyFolder();
    void missingFolderMovesNothing();
    void secondNameOfLinkFallbackIsReported();
    void entrySwappedWhileMovedIsLeftThere();
    void undoLeavesASwappedEntryAlone();
    void exchangeAfterAMove_data();
    void exchangeAfterAMove();
    void undoLinkMeetsAnExchange_data();
    void undoLinkMeetsAnExchange();
    void exchangeAtTheTakingAway_data();
    void exchangeAtTheTakingAway();
    void unrecordedEntryIsNotMoved();
    void reusedInodeIsNotMoved();
    void secondNameIsToldWhereTheUndoLeftIt();
    void exchangeAtTheRemovalIsToldWithItsFolder();
    void sealedFolderIsRefused_data();
    void sealedFolderIsRefused();
    void anotherMountUnderTheSameNumbers_data();
    void anotherMountUnderTheSameNumbers();
    void fuseCacheIsLookedPast_data();
    void fuseCacheIsLookedPast();
    void ownFolderMovedIsToldWhereItIs_data();
    void ownFolderMovedIsToldWhereItIs();
    void linesAfterTheUndoAreTrue();
    void everyLineTrueAfterTheUndo_data();
    void everyLineTrueAfterTheUndo();
    void withoutNoReplace_data();
    void withoutNoReplace();
    void firstMoveRefused_data();
    void firstMoveRefused();
    void firstMoveMeetsAnotherProgram_data();
    void firstMoveMeetsAnotherProgram();
    void overlayInAUserNamespace();
    void failedMoveSaysWhy_data();
    void failedMoveSaysWhy();
};

void TestRenameExecutor::errorTexts()
{
    QCOMPARE(brzErrorCode(BRZError::runRename1), 10001);
    QCOMPARE(brzErrorCode(BRZError::runRename2), 10002);
    QCOMPARE(brzErrorCode(BRZError::unknownError), -1);
    QCOMPARE(brzErrorCode(BRZError::notReadyToRename), std::nullopt);
    QCOMPARE(brzErrorMessage(BRZError::runRename1),
        QString("リネーム実行中にエラーが発生しました（エラーコード: 10001）"));
    QCOMPARE(brzErrorMessage(BRZError::runRename2),
        QString("リネーム実行中にエラーが発生しました（エラーコード: 10002）"));
    QCOMPARE(brzErrorMessage(BRZError::unknownError),
        QString("不明なエラーが発生しました（エラーコード: -1）"));
    QCOMPARE(brzErrorMessage(BRZError::notReadyToRename),
        QString("リネーム実行直前の検証で問題が見つかりました。リネームを中止しました。リネーム"
                "対象リストをご確認ください。"));
    for (BRZError e : { BRZError::runRename1, BRZError::runRename2, BRZError::unknownError,
             BRZError::notReadyToRename })
        QCOMPARE(brzErrorFromName(brzErrorName(e)), e);
    QCOMPARE(brzErrorFromName("RunRename1"), std::nullopt);
    const QSet<BRZError> set { BRZError::runRename1, BRZError::runRename1, BRZError::runRename2 };
    QCOMPARE(set.size(), 2);
}

void TestRenameExecutor::renames_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<Renames>("renames");

    QTest::newRow("single") << QStringList { "a.txt" } << Renames { { "a.txt", "b.txt" } };
    QTest::newRow("swap") << QStringList { "a.txt", "b.txt" }
                          << Renames { { "a.txt", "b.txt" }, { "b.txt", "a.txt" } };
    QTest::newRow("three-cycle") << QStringList { "a.txt", "b.txt",
        "c.txt" } << Renames { { "a.txt", "b.txt" }, { "b.txt", "c.txt" }, { "c.txt", "a.txt" } };
    QTest::newRow("chain") << QStringList { "a.txt", "b.txt" }
                           << Renames { { "a.txt", "b.txt" }, { "b.txt", "c.txt" } };
    QTest::newRow("chain, later first") << QStringList { "a.txt", "b.txt" }
                                        << Renames { { "b.txt", "c.txt" }, { "a.txt", "b.txt" } };
    QTest::newRow("case only") << QStringList { "a.txt" } << Renames { { "a.txt", "A.txt" } };
    QTest::newRow("folder with contents")
        << QStringList { "Images/", "Images/deep/x.jpg" } << Renames { { "Images", "Pictures" } };
    QTest::newRow("new name is its own temporary name")
        << QStringList { "a.txt" } << Renames { { "a.txt", "a~.txt" } };
    QTest::newRow("new name is the old name")
        << QStringList { "a.txt" } << Renames { { "a.txt", "a.txt" } };
    QTest::newRow("colon on disk") << QStringList { "a.txt" } << Renames { { "a.txt", "a:b.txt" } };
    QTest::newRow("same names in two folders")
        << QStringList { "p/a.txt", "q/a.txt", "q/b.txt" }
        << Renames { { "p/a.txt", "b.txt" }, { "q/a.txt", "c.txt" }, { "q/b.txt", "a.txt" } };
    QTest::newRow("255 bytes") << QStringList { "a" } << Renames { { "a", QString(255, 'n') } };
    QTest::newRow("multibyte, 85 characters")
        << QStringList { "a" } << Renames { { "a", QString(85, QChar(0x3042)) } };
    QTest::newRow("new name of another's temporary name, after it left") << QStringList { "a.txt",
        "b.txt" } << Renames { { "a.txt", "x.txt" }, { "b.txt", "a~.txt" } };
}

void TestRenameExecutor::renames()
{
    QFETCH(QStringList, entries);
    QFETCH(Renames, renames);
    testsupport::TempDir dir;
    populate(dir, entries);
    const Snapshot before = snapshot(dir.path());
    const QList<MoveTarget> targets = targetsFor(dir, renames);

    RenamePreflight::Options quiet;
    quiet.print = false;
    const RenamePreflight::Result check = RenamePreflight::check(targets, quiet);
    QVERIFY2(check.ok(), qPrintable(check.lines(targets).join('\n')));

    RenameExecutor executor(targets);
    QVERIFY(executor.runFirstPass());
    for (qsizetype t = 0; t < targets.size(); ++t) {
        QCOMPARE(executor.place(t), RenameExecutor::Place::temporary);
        QVERIFY(QFileInfo::exists(targets[t].tempPath()));
    }
    QVERIFY(executor.runSecondPass());

    const RenameExecutor::Outcome outcome = executor.outcome();
    QVERIFY(outcome.ok());
    QVERIFY(outcome.notRestored.isEmpty());
    QCOMPARE(outcome.items.size(), targets.size());
    for (const RenameExecutor::ItemState &item : outcome.items) {
        QCOMPARE(item.place, RenameExecutor::Place::renamed);
        QCOMPARE(item.path, targets[item.target].newPath());
        QCOMPARE(item.index, item.target * 10);
    }
    QCOMPARE(snapshot(dir.path()), expectedFrom(dir, before, targets, outcome));
}

void TestRenameExecutor::progressCountsEveryPass()
{
    testsupport::TempDir dir;
    populate(dir, { "a", "b", "c" });
    RenameExecutor executor(targetsFor(dir, { { "a", "x" }, { "b", "y" }, { "c", "z" } }));
    QList<QPair<qsizetype, qsizetype>> seen;
    const auto progress = [&](qsizetype done, qsizetype total) { seen.append({ done, total }); };
    QVERIFY(executor.runFirstPass(progress));
    QVERIFY(executor.runSecondPass(progress));
    const QList<QPair<qsizetype, qsizetype>> expected { { 1, 3 }, { 2, 3 }, { 3, 3 }, { 1, 3 },
        { 2, 3 }, { 3, 3 } };
    QCOMPARE(seen, expected);
}

void TestRenameExecutor::preflightRefuses_data()
{
    using P = RenamePreflight::Problem;
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<Renames>("renames");
    QTest::addColumn<int>("target");
    QTest::addColumn<RenamePreflight::Problem>("problem");
    QTest::addColumn<BRZError>("error");

    const auto nr = BRZError::notReadyToRename;
    QTest::newRow("temporary name taken")
        << QStringList { "x.txt", "photo.jpg", "photo~.jpg" }
        << Renames { { "x.txt", "y.txt" }, { "photo.jpg", "p.jpg" } } << 1 << P::temporaryNameTaken
        << BRZError::runRename1;
    QTest::newRow("temporary name is another's new name, still there")
        << QStringList { "a.txt", "b.txt" }
        << Renames { { "b.txt", "a~.txt" }, { "a.txt", "x.txt" } } << 0 << P::destinationTaken
        << nr;
    QTest::newRow("existing entry")
        << QStringList { "a.txt", "c.txt" } << Renames { { "a.txt", "c.txt" } } << 0
        << P::destinationTaken << nr;
    QTest::newRow("existing hidden entry")
        << QStringList { "a.txt", ".c" } << Renames { { "a.txt", ".c" } } << 0
        << P::destinationTaken << nr;
    QTest::newRow("two new names alike")
        << QStringList { "a.txt", "b.txt" }
        << Renames { { "a.txt", "c.txt" }, { "b.txt", "c.txt" } } << 1 << P::destinationTaken << nr;
    QTest::newRow("new name is a source that stays")
        << QStringList { "a.txt", "b.txt" } << Renames { { "a.txt", "b.txt" } } << 0
        << P::destinationTaken << nr;
    QTest::newRow("256 bytes") << QStringList { "a" } << Renames { { "a", QString(256, 'n') } } << 0
                               << P::invalidName << nr;
    QTest::newRow("86 three-byte characters")
        << QStringList { "a" } << Renames { { "a", QString(86, QChar(0x3042)) } } << 0
        << P::invalidName << nr;
    QTest::newRow("temporary name too long")
        << QStringList { "a.txt" } << Renames { { "a.txt", "b.txt" } } << 0 << P::invalidName << nr;
    QTest::newRow("NUL") << QStringList { "a" } << Renames { { "a", QString("b") + QChar(u'\0') } }
                         << 0 << P::invalidName << nr;
    QTest::newRow("dot") << QStringList { "a" } << Renames { { "a", "." } } << 0 << P::invalidName
                         << nr;
    QTest::newRow("dot dot") << QStringList { "a" } << Renames { { "a", ".." } } << 0
                             << P::invalidName << nr;
    QTest::newRow("slash") << QStringList { "a" } << Renames { { "a", "b/c" } } << 0
                           << P::invalidName << nr;
    QTest::newRow("empty") << QStringList { "a" } << Renames { { "a", "" } } << 0 << P::invalidName
                           << nr;
    QTest::newRow("source missing")
        << QStringList { "a" } << Renames { { "a", "b" }, { "gone", "c" } } << 1 << P::sourceMissing
        << nr;
    QTest::newRow("source listed twice")
        << QStringList { "a" } << Renames { { "a", "b" }, { "a", "c" } } << 1
        << P::sourceListedTwice << nr;
    QTest::newRow("target inside a target")
        << QStringList { "dir/", "dir/sub/x.txt" }
        << Renames { { "dir", "dir2" }, { "dir/sub/x.txt", "y.txt" } } << 1 << P::nestedTarget
        << nr;
    QTest::newRow("target holding a target")
        << QStringList { "dir/", "dir/x.txt" }
        << Renames { { "dir/x.txt", "y.txt" }, { "dir", "dir2" } } << 1 << P::nestedTarget << nr;
    // Where the entries really are, not only how their paths read.
    QTest::newRow("target inside a target through a link")
        << QStringList { "F/", "L->F" } << Renames { { "F", "G" }, { "L/inner.txt", "y.txt" } } << 1
        << P::nestedTarget << nr;
    QTest::newRow("target holding a target through a link")
        << QStringList { "F/", "L->F" } << Renames { { "L/inner.txt", "y.txt" }, { "F", "G" } } << 1
        << P::nestedTarget << nr;
    QTest::newRow("target below a linked parent")
        << QStringList { "P/F/", "Q->P" }
        << Renames { { "P/F", "G" }, { "Q/F/inner.txt", "y.txt" } } << 1 << P::nestedTarget << nr;
    QTest::newRow("renamed link moves the paths below it")
        << QStringList { "F/", "L->F" } << Renames { { "L", "M" }, { "L/inner.txt", "y.txt" } } << 1
        << P::nestedTarget << nr;
}

void TestRenameExecutor::preflightRefuses()
{
    QFETCH(QStringList, entries);
    QFETCH(Renames, renames);
    QFETCH(int, target);
    QFETCH(RenamePreflight::Problem, problem);
    QFETCH(BRZError, error);
    testsupport::TempDir dir;
    populate(dir, entries);
    QList<MoveTarget> targets = targetsFor(dir, renames);
    if (QByteArray(QTest::currentDataTag()) == "temporary name too long")
        targets[0].tempName = QString(256, 't');
    const Snapshot before = snapshot(dir.path());

    const RenamePreflight::Result result = RenamePreflight::check(targets);
    QVERIFY(!result.ok());
    QVERIFY2(result.hasProblem(target, problem), qPrintable(result.lines(targets).join('\n')));
    QCOMPARE(result.error(), error);
    for (const RenamePreflight::Finding &f : result.findings) {
        QCOMPARE(f.index, targets[f.target].index);
        QCOMPARE(f.error(),
            f.problem == RenamePreflight::Problem::temporaryNameTaken ? BRZError::runRename1
                                                                      : BRZError::notReadyToRename);
        QVERIFY(!f.message.isEmpty());
    }
    QCOMPARE(snapshot(dir.path()), before);
}

void TestRenameExecutor::preflightOneLinePerItem()
{
    testsupport::TempDir dir;
    populate(dir, { "a.txt", "a~.txt", "b.txt", "c.txt" });
    const QList<MoveTarget> targets
        = targetsFor(dir, { { "a.txt", "c.txt" }, { "b.txt", "" }, { "c.txt", "d.txt" } });
    RenamePreflight::Options quiet;
    quiet.print = false;
    const RenamePreflight::Result result = RenamePreflight::check(targets, quiet);
    // a: temporary taken and new name taken by c's... c leaves in the first
    // pass, so only its temporary name; b: empty name; c: nothing.
    QVERIFY(result.hasProblem(0, RenamePreflight::Problem::temporaryNameTaken));
    QVERIFY(result.hasProblem(1, RenamePreflight::Problem::invalidName));
    QCOMPARE(result.error(), BRZError::runRename1);
    const QStringList lines = result.lines(targets);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].contains(targets[0].oldPath()));
    QVERIFY(lines[1].contains(targets[1].oldPath()));
    QCOMPARE(RenamePreflight::problemFromName(
                 RenamePreflight::problemName(RenamePreflight::Problem::nestedTarget)),
        RenamePreflight::Problem::nestedTarget);
}

// Each refusal of a taken name says what holds it at that point of the
// simulated passes.
void TestRenameExecutor::preflightNamesWhatHoldsAName()
{
    testsupport::TempDir dir;
    populate(dir, { "a.txt", "b.txt", "d.txt", "e.txt", "f.txt", "keep.txt", "g.txt", "g~.txt" });
    const QList<MoveTarget> targets = targetsFor(dir,
        { { "a.txt", "x.txt" }, { "b.txt", "x.txt" }, { "d.txt", "e~.txt" }, { "e.txt", "y.txt" },
            { "f.txt", "keep.txt" }, { "g.txt", "z.txt" } });
    RenamePreflight::Options quiet;
    quiet.print = false;
    const RenamePreflight::Result result = RenamePreflight::check(targets, quiet);
    QStringList messages;
    for (const RenamePreflight::Finding &f : result.findings)
        messages.append(QStringLiteral("%1: %2").arg(f.target).arg(f.message));
    const auto path = [&](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
    QCOMPARE(messages,
        (QStringList {
            QStringLiteral("1: its new name “x.txt” is already taken by the new name of “%1”")
                .arg(path("a.txt")),
            QStringLiteral(
                "2: its new name “e~.txt” is already taken by the temporary name of “%1”")
                .arg(path("e.txt")),
            QStringLiteral("4: its new name “keep.txt” is already taken by an existing entry"),
            QStringLiteral("5: its temporary name “g~.txt” is already taken by an existing entry"),
        }));
}

// Where the file system ignores case, names that differ only in case are one
// name; a case-only change still works through the temporary name.
void TestRenameExecutor::caseInsensitiveFolder_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<Renames>("renames");
    QTest::addColumn<int>("refusedTarget"); // -1: accepted

    QTest::newRow("case only") << QStringList { "a.txt" } << Renames { { "a.txt", "A.txt" } } << -1;
    QTest::newRow("swap in other case")
        << QStringList { "a.txt", "b.txt" }
        << Renames { { "a.txt", "B.TXT" }, { "b.txt", "A.txt" } } << -1;
    QTest::newRow("new names alike but for case")
        << QStringList { "a.txt", "b.txt" }
        << Renames { { "a.txt", "C.txt" }, { "b.txt", "c.txt" } } << 1;
    QTest::newRow("existing entry in other case")
        << QStringList { "a.txt", "readme" } << Renames { { "a.txt", "README" } } << 0;
    QTest::newRow("temporary name in other case")
        << QStringList { "a.txt", "A~.TXT" } << Renames { { "a.txt", "b.txt" } } << 0;
    QTest::newRow("composed and decomposed")
        << QStringList { "a.txt", QString::fromUtf8("e\xcc\x81.txt") }
        << Renames { { "a.txt", QString::fromUtf8("\xc3\xa9.txt") } } << 0;
}

void TestRenameExecutor::caseInsensitiveFolder()
{
    QFETCH(QStringList, entries);
    QFETCH(Renames, renames);
    QFETCH(int, refusedTarget);
    testsupport::TempDir dir;
    populate(dir, entries);
    const QList<MoveTarget> targets = targetsFor(dir, renames);
    RenamePreflight::Options options;
    options.assumeCaseInsensitive = true;
    options.print = false;
    const RenamePreflight::Result result = RenamePreflight::check(targets, options);
    if (refusedTarget < 0) {
        QVERIFY2(result.ok(), qPrintable(result.lines(targets).join('\n')));
    } else {
        QVERIFY(!result.ok());
        QCOMPARE(result.findings.first().target, refusedTarget);
    }
}

void TestRenameExecutor::rollsBackMidRun_data()
{
    QTest::addColumn<Renames>("renames");
    QTest::addColumn<RenameExecutor::Pass>("pass");
    QTest::addColumn<int>("failing");
    QTest::addColumn<BRZError>("error");
    QTest::addColumn<int>("notRestored");

    using R = RenameExecutor::Pass;
    const Renames cycle { { "a.txt", "b.txt" }, { "b.txt", "c.txt" }, { "c.txt", "a.txt" },
        { "d.txt", "e.txt" } };
    const Renames fresh { { "a.txt", "b.txt" }, { "d.txt", "e.txt" }, { "b.txt", "c.txt" },
        { "c.txt", "a.txt" } };
    QTest::newRow("first pass, first move") << cycle << R::first << 0 << BRZError::runRename1 << 0;
    QTest::newRow("first pass, last move") << cycle << R::first << 3 << BRZError::runRename1 << 0;
    QTest::newRow("second pass, first move")
        << Renames { { "d.txt", "e.txt" }, { "a.txt", "b.txt" }, { "b.txt", "a.txt" } } << R::second
        << 0 << BRZError::runRename2 << 0;
    QTest::newRow("second pass, inside the cycle")
        << fresh << R::second << 1 << BRZError::runRename2 << 0;
    QTest::newRow("second pass, after the cycle")
        << cycle << R::second << 3 << BRZError::runRename2 << 0;
    // The intruder takes a name that a target of the cycle had: that target
    // cannot go back and stays under its temporary name.
    QTest::newRow("second pass, intruder on an old name")
        << cycle << R::second << 1 << BRZError::runRename2 << 1;
}

// Something takes the destination of a move just before it is made (what a
// permission change would do, but root-proof): the move fails, and every
// move made so far is undone.
void TestRenameExecutor::rollsBackMidRun()
{
    QFETCH(Renames, renames);
    QFETCH(RenameExecutor::Pass, pass);
    QFETCH(int, failing);
    QFETCH(BRZError, error);
    QFETCH(int, notRestored);
    testsupport::TempDir dir;
    populate(dir, { "a.txt", "b.txt", "c.txt", "d.txt" });
    const QList<MoveTarget> targets = targetsFor(dir, renames);
    QVERIFY(RenamePreflight::check(targets).ok());
    const Snapshot before = snapshot(dir.path());

    RenameExecutor executor(targets);
    QString intruder;
    executor.setBeforeMove([&](RenameExecutor::Pass p, qsizetype t) {
        if (p != pass || t != failing)
            return;
        const MoveTarget &target = targets[t];
        intruder = p == RenameExecutor::Pass::first ? target.tempName : target.newName;
        dir.makeFile(intruder, "intruder");
    });
    QVERIFY(!executor.run());

    const RenameExecutor::Outcome outcome = executor.outcome();
    QCOMPARE(outcome.error, error);
    QCOMPARE(outcome.failedTarget, qsizetype(failing));
    QVERIFY(outcome.failureMessage.contains(intruder));
    QCOMPARE(outcome.notRestored.size(), notRestored);
    qsizetype away = 0;
    for (const RenameExecutor::ItemState &item : outcome.items) {
        if (item.place != RenameExecutor::Place::original) {
            ++away;
            QCOMPARE(item.place, RenameExecutor::Place::temporary);
        }
    }
    QCOMPARE(away, qsizetype(notRestored));
    Snapshot expected = expectedFrom(dir, before, targets, outcome);
    expected.insert(intruder, "intruder");
    QCOMPARE(snapshot(dir.path()), expected);
}

void TestRenameExecutor::destinationAppearsAfterPreflight()
{
    testsupport::TempDir dir;
    populate(dir, { "a.txt", "b.txt", "c.txt" });
    const QList<MoveTarget> targets
        = targetsFor(dir, { { "a.txt", "b.txt" }, { "b.txt", "a.txt" }, { "c.txt", "d.txt" } });
    QVERIFY(RenamePreflight::check(targets).ok());
    dir.makeFile("d.txt", "appeared");
    Snapshot before = snapshot(dir.path());

    RenameExecutor executor(targets);
    QVERIFY(executor.runFirstPass());
    QVERIFY(!executor.runSecondPass());
    const RenameExecutor::Outcome outcome = executor.outcome();
    QCOMPARE(outcome.error, BRZError::runRename2);
    QCOMPARE(outcome.failedTarget, 2);
    QVERIFY(allOriginal(outcome));
    QCOMPARE(snapshot(dir.path()), before);
    // The run is over: a further pass does nothing.
    QVERIFY(!executor.runSecondPass());
    QCOMPARE(executor.outcome().error, BRZError::runRename2);
}

// The entry of a target goes away during the run: the others are put back,
// and the outcome does not claim a path that holds nothing.
void TestRenameExecutor::sourceVanishesMidRun()
{
    testsupport::TempDir dir;
    populate(dir, { "a.txt", "b.txt", "c.txt", "elsewhere/" });
    const QList<MoveTarget> targets
        = targetsFor(dir, { { "a.txt", "b.txt" }, { "b.txt", "c.txt" }, { "c.txt", "a.txt" } });
    RenameExecutor executor(targets);
    executor.setBeforeMove([&](RenameExecutor::Pass p, qsizetype t) {
        if (p == RenameExecutor::Pass::second && t == 1)
            QVERIFY(QDir(dir.path()).rename("b~.txt", "elsewhere/b~.txt"));
    });
    QVERIFY(!executor.run());
    const RenameExecutor::Outcome outcome = executor.outcome();
    QCOMPARE(outcome.error, BRZError::runRename2);
    QCOMPARE(outcome.items[0].place, RenameExecutor::Place::original);
    QCOMPARE(outcome.items[1].place, RenameExecutor::Place::unknown);
    QCOMPARE(outcome.items[1].path, targets[1].tempPath());
    QCOMPARE(outcome.items[2].place, RenameExecutor::Place::original);
    QCOMPARE(outcome.notRestored.size(), 1);
    QVERIFY(outcome.notRestored[0].contains(targets[1].oldPath()));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("elsewhere/b~.txt")),
        QByteArray("content of b.txt"));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("a.txt")), QByteArray("content of a.txt"));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("c.txt")), QByteArray("content of c.txt"));
    QVERIFY(!QFileInfo::exists(dir.filePath("b.txt")));
}

// Something also takes an old name during the run: that target cannot go
// back and stays, reported, under the name it has; nothing is overwritten
// and every other target is put back.
void TestRenameExecutor::undoBlockedIsReported()
{
    testsupport::TempDir dir;
    populate(dir, { "a.txt", "b.txt", "x.txt", "y.txt" });
    const QList<MoveTarget> targets = targetsFor(dir,
        { { "a.txt", "b.txt" }, { "b.txt", "a.txt" }, { "x.txt", "x2.txt" },
            { "y.txt", "y2.txt" } });
    const Snapshot before = snapshot(dir.path());
    RenameExecutor executor(targets);
    executor.setBeforeMove([&](RenameExecutor::Pass p, qsizetype t) {
        if (p == RenameExecutor::Pass::second && t == 3) {
            dir.makeFile("y2.txt", "blocker");
            dir.makeFile("x.txt", "squatter");
        }
    });
    QVERIFY(!executor.run());
    const RenameExecutor::Outcome outcome = executor.outcome();
    QCOMPARE(outcome.error, BRZError::runRename2);
    QCOMPARE(outcome.items[0].place, RenameExecutor::Place::original);
    QCOMPARE(outcome.items[1].place, RenameExecutor::Place::original);
    QCOMPARE(outcome.items[2].place, RenameExecutor::Place::temporary);
    QCOMPARE(outcome.items[2].path, targets[2].tempPath());
    QCOMPARE(outcome.items[3].place, RenameExecutor::Place::original);
    QCOMPARE(outcome.notRestored.size(), 1);
    QVERIFY(outcome.notRestored[0].contains(targets[2].tempPath()));

    Snapshot expected = expectedFrom(dir, before, targets, outcome);
    expected.insert("y2.txt", "blocker");
    expected.insert("x.txt", "squatter");
    QCOMPARE(snapshot(dir.path()), expected);
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("x~.txt")), QByteArray("content of x.txt"));
}

void TestRenameExecutor::passesOutOfOrder()
{
    testsupport::TempDir dir;
    populate(dir, { "a.txt" });
    const Snapshot before = snapshot(dir.path());
    RenameExecutor executor(targetsFor(dir, { { "a.txt", "b.txt" } }));
    QVERIFY(!executor.runSecondPass());
    QCOMPARE(executor.outcome().error, BRZError::unknownError);
    QCOMPARE(snapshot(dir.path()), before);
}

void TestRenameExecutor::cancelBetweenPasses()
{
    testsupport::TempDir dir;
    populate(dir, { "a.txt", "b.txt", "Images/" });
    const Snapshot before = snapshot(dir.path());
    RenameExecutor executor(
        targetsFor(dir, { { "a.txt", "b.txt" }, { "b.txt", "a.txt" }, { "Images", "Pics" } }));
    QVERIFY(executor.runFirstPass());
    QVERIFY(executor.undoAll());
    QVERIFY(executor.outcome().ok());
    QVERIFY(allOriginal(executor.outcome()));
    QCOMPARE(snapshot(dir.path()), before);
    QVERIFY(!executor.runSecondPass());
    QCOMPARE(snapshot(dir.path()), before);
}

// A folder nobody may write to: refused before the run, and a run made anyway
// moves nothing. Permission bits do not stop root, so as root the folder is
// made a read-only bind mount of itself (skipped where mounting is not
// allowed).
void TestRenameExecutor::readOnlyFolder()
{
    testsupport::TempDir dir;
    populate(dir, { "ro/a.txt", "ro/b.txt", "rw/c.txt" });
    const QByteArray ro = QFile::encodeName(dir.filePath("ro"));
    bool mounted = false;
    auto restore = qScopeGuard([&] {
        if (mounted)
            ::umount2(ro.constData(), MNT_DETACH);
        QFile::setPermissions(
            dir.filePath("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    if (::geteuid() == 0) {
        if (::mount(ro.constData(), ro.constData(), nullptr, MS_BIND, nullptr) != 0)
            QSKIP("cannot make a read-only folder as root here");
        mounted = true;
        if (::mount(nullptr, ro.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr)
            != 0)
            QSKIP("cannot make a read-only folder as root here");
    } else {
        QVERIFY(QFile::setPermissions(dir.filePath("ro"), QFile::ReadOwner | QFile::ExeOwner));
    }
    const Snapshot before = snapshot(dir.path());
    const QList<MoveTarget> targets = targetsFor(
        dir, { { "rw/c.txt", "d.txt" }, { "ro/a.txt", "b.txt" }, { "ro/b.txt", "a.txt" } });

    const RenamePreflight::Result check = RenamePreflight::check(targets);
    QVERIFY(!check.hasProblem(0, RenamePreflight::Problem::folderNotWritable));
    QVERIFY(check.hasProblem(1, RenamePreflight::Problem::folderNotWritable));
    QVERIFY(check.hasProblem(2, RenamePreflight::Problem::folderNotWritable));
    QCOMPARE(check.error(), BRZError::notReadyToRename);

    RenameExecutor executor(targets);
    QVERIFY(!executor.run());
    const RenameExecutor::Outcome outcome = executor.outcome();
    QCOMPARE(outcome.error, BRZError::runRename1);
    QCOMPARE(outcome.failedTarget, qsizetype(1));
    QVERIFY(allOriginal(outcome));
    QCOMPARE(snapshot(dir.path()), before);
}

void TestRenameExecutor::missingFolderMovesNothing()
{
    testsupport::TempDir dir;
    populate(dir, { "a.txt" });
    const Snapshot before = snapshot(dir.path());
    QList<MoveTarget> targets = targetsFor(dir, { { "a.txt", "b.txt" } });
    targets.append({ dir.filePath("gone"), "x", "x~", "y", 7 });

    const RenamePreflight::Result check = RenamePreflight::check(targets);
    QVERIFY(check.hasProblem(1, RenamePreflight::Problem::folderUnavailable));

    // Nothing could be looked at there, so the run refuses before any move.
    RenameExecutor executor(targets);
    QVERIFY(!executor.run());
    const RenameExecutor::Outcome outcome = executor.outcome();
    QCOMPARE(outcome.error, BRZError::notReadyToRename);
    QCOMPARE(outcome.failedTarget, qsizetype(1));
    QCOMPARE(outcome.failureMessage,
        QString("“%1/x”はリネーム前に確認されていないため、何も移動しませんでした")
            .arg(dir.filePath("gone")));
    QCOMPARE(outcome.items[0].place, RenameExecutor::Place::original);
    QCOMPARE(outcome.items[1].place, RenameExecutor::Place::original);
    QCOMPARE(snapshot(dir.path()), before);
}

namespace {

int unlinkAlwaysFails(int, const char *, int)
{
    errno = EPERM;
    return -1;
}

// Without the no-replace flag, and no name can be taken away by a rename
// either.
int renameNothing(int, const char *, int, const char *, unsigned int)
{
    errno = EINVAL;
    return -1;
}

} // namespace

// On a file system without the no-replace flag, a file whose old name cannot
// be removed after its new link was made keeps two names; the run's message
// names the second one.
void TestRenameExecutor::secondNameOfLinkFallbackIsReported()
{
    testsupport::TempDir dir;
    populate(dir, { "a.txt" });
    const QList<MoveTarget> targets = targetsFor(dir, { { "a.txt", "b.txt" } });
    SafeMove::setCallsForTesting(renameNothing, unlinkAlwaysFails);
    const auto restore = qScopeGuard([] { SafeMove::setCallsForTesting(nullptr, nullptr); });
    RenameExecutor executor(targets);
    QVERIFY(!executor.run());
    const RenameExecutor::Outcome outcome = executor.outcome();
    QCOMPARE(outcome.error, BRZError::runRename1);
    QCOMPARE(outcome.items[0].place, RenameExecutor::Place::original);
    QVERIFY(QFileInfo::exists(targets[0].tempPath()));
    QCOMPARE(outcome.notRestored.size(), 1);
    QVERIFY2(
        outcome.notRestored[0].contains(targets[0].tempPath()), qPrintable(outcome.notRestored[0]));
}

namespace {

// The name whose entry another program replaces by a folder just as it is
// moved: after the run checked it, before the move itself.
QByteArray swapAtMove;

int renameSwappingFirst(
    int olddirfd, const char *oldName, int newdirfd, const char *newName, unsigned int flags)
{
    if (!swapAtMove.isEmpty() && swapAtMove == oldName) {
        swapAtMove.clear();
        if (::unlinkat(olddirfd, oldName, 0) != 0 || ::mkdirat(olddirfd, oldName, 0755) != 0)
            return -1;
    }
    return ::renameat2(olddirfd, oldName, newdirfd, newName, flags);
}

} // namespace

// The entry is replaced between the check before its move and the move (no
// call can close that gap): the folder swapped in is moved once, found under
// the temporary name by the check before its next move and left there,
// never moved again; the run stops with everything else undone, names the
// entry, and says what holds its name.
void TestRenameExecutor::entrySwappedWhileMovedIsLeftThere()
{
    testsupport::TempDir dir;
    populate(dir, { "a.txt", "b.txt" });
    const QList<MoveTarget> targets
        = targetsFor(dir, { { "a.txt", "x.txt" }, { "b.txt", "y.txt" } });
    QVERIFY(RenamePreflight::check(targets).ok());
    swapAtMove = "b.txt";
    SafeMove::setCallsForTesting(renameSwappingFirst, nullptr);
    const auto restore = qScopeGuard([] {
        SafeMove::setCallsForTesting(nullptr, nullptr);
        swapAtMove.clear();
    });
    RenameExecutor executor(targets);
    QVERIFY(!executor.run());
    const RenameExecutor::Outcome outcome = executor.outcome();
    QCOMPARE(outcome.error, BRZError::runRename2);
    QCOMPARE(outcome.failedTarget, qsizetype(1));
    QCOMPARE(outcome.changedEntry, targets[1].oldPath());
    QCOMPARE(outcome.failureMessage,
        QStringLiteral("“%1”は移動しませんでした：ファイルでしたが、現在はフォルダです")
            .arg(targets[1].tempPath()));
    QCOMPARE(outcome.items[0].place, RenameExecutor::Place::original);
    QCOMPARE(outcome.items[1].place, RenameExecutor::Place::unknown);
    QCOMPARE(outcome.notRestored,
        QStringList { QStringLiteral("“%1”を元に戻せませんでした：あるはずの“%2”にあるのは"
                                     "フォルダです。現在どこにあるかは不明です")
                          .arg(targets[1].oldPath(), targets[1].tempPath()) });
    const Snapshot expected { { "a.txt", "content of a.txt" }, { "b~.txt", kFolder } };
    QCOMPARE(snapshot(dir.path()), expected);
}

// Undoing the run moves back only what the run moved: an entry put in place
// of a renamed one stays where it is, and the one it replaced is reported.
void TestRenameExecutor::undoLeavesASwappedEntryAlone()
{
    testsupport::TempDir dir;
    populate(dir, { "a.txt", "b.txt", "elsewhere/" });
    const QList<MoveTarget> targets
        = targetsFor(dir, { { "a.txt", "x.txt" }, { "b.txt", "y.txt" } });
    RenameExecutor executor(targets);
    executor.setBeforeMove([&](RenameExecutor::Pass p, qsizetype t) {
        if (p != RenameExecutor::Pass::second || t != 1)
            return;
        // a's file goes elsewhere and another takes its new name; b's new
        // name is taken, so the run fails and is undone.
        QVERIFY(QDir(dir.path()).rename("x.txt", "elsewhere/x.txt"));
        dir.makeFile("x.txt", "intruder x");
        dir.makeFile("y.txt", "intruder y");
    });
    QVERIFY(!executor.run());
    const RenameExecutor::Outcome outcome = executor.outcome();
    QCOMPARE(outcome.error, BRZError::runRename2);
    QCOMPARE(outcome.items[0].place, RenameExecutor::Place::unknown);
    QCOMPARE(outcome.items[1].place, RenameExecutor::Place::original);
    QCOMPARE(outcome.notRestored.size(), 1);
    QVERIFY(outcome.notRestored[0].contains(targets[0].oldPath()));
    const Snapshot expected { { "b.txt", "content of b.txt" }, { "elsewhere", kFolder },
        { "elsewhere/inner.txt", "inner of elsewhere/" }, { "elsewhere/x.txt", "content of a.txt" },
        { "x.txt", "intruder x" }, { "y.txt", "intruder y" } };
    QCOMPARE(snapshot(dir.path()), expected);
}

namespace {

// Another program exchanges the name a move has just given with the name of
// an entry nobody listed ("decoy"), right after the move and before the
// check that follows it; once.
QByteArray exchangeAfter;
bool refuseFlag = false;

void exchangeWithDecoy(int dirfd, const char *, const char *newName)
{
    if (exchangeAfter.isEmpty() || exchangeAfter != newName)
        return;
    exchangeAfter.clear();
    ::renameat2(dirfd, newName, dirfd, "decoy", RENAME_EXCHANGE);
}

int renameMaybeWithoutFlag(
    int olddirfd, const char *oldName, int newdirfd, const char *newName, unsigned int flags)
{
    if (refuseFlag)
        return testsupport::renameWithoutNoReplace(olddirfd, oldName, newdirfd, newName, flags);
    return ::renameat2(olddirfd, oldName, newdirfd, newName, flags);
}

// Every entry of the folder, named by the name it had at first, with every
// name it has now ("" when none).
using NamesNow = QMap<QString, QStringList>;
QMap<QString, ino_t> inodesOf(const QString &folder)
{
    QMap<QString, ino_t> out;
    for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        struct stat st;
        if (::lstat(QFile::encodeName(folder + '/' + name).constData(), &st) == 0)
            out.insert(name, st.st_ino);
    }
    return out;
}
NamesNow namesNow(const QString &folder, const QMap<QString, ino_t> &first)
{
    const QMap<QString, ino_t> now = inodesOf(folder);
    NamesNow out;
    for (auto it = first.cbegin(); it != first.cend(); ++it) {
        QStringList names;
        for (auto n = now.cbegin(); n != now.cend(); ++n) {
            if (n.value() == it.value())
                names.append(n.key());
        }
        out.insert(it.key(), names);
    }
    return out;
}

} // namespace

// The exchange lands just after the listed file "a" was moved, in the first
// pass (to "a~") or the second (to "x"), by rename or by link. The run stops
// without moving the decoy again: not back onto "a", not on. Everything else
// is undone; "a" is where the run can prove it is, or unknown; every line is
// literally true.
void TestRenameExecutor::exchangeAfterAMove_data()
{
    QTest::addColumn<bool>("byLink");
    QTest::addColumn<int>("pass");
    QTest::addColumn<int>("error"); // the pass that stops
    QTest::addColumn<QString>("newName"); // of "a"
    QTest::addColumn<NamesNow>("after");
    QTest::addColumn<int>("place"); // of "a"
    QTest::addColumn<QString>("message"); // %1 the folder
    QTest::addColumn<QStringList>("notRestored");

    // After the first pass's rename, the check before the entry's next move
    // finds the exchange.
    QTest::newRow("renamed, first pass")
        << false << 1 << 2 << "x"
        << NamesNow { { "a", { "decoy" } }, { "b", { "b" } }, { "decoy", { "a~" } } }
        << int(RenameExecutor::Place::unknown)
        << "“%1/a~”は移動しませんでした：代わりに別のファイルが置かれています"
        << QStringList { "“%1/a”を元に戻せませんでした：あるはずの“%1/a~”にあるのは別のファイル"
                         "です。現在どこにあるかは不明です" };
    // No second-pass move follows: the entry is checked right after this one.
    QTest::newRow("renamed, first pass, to a new name that is the temporary one")
        << false << 1 << 1 << "a~"
        << NamesNow { { "a", { "decoy" } }, { "b", { "b" } }, { "decoy", { "a~" } } }
        << int(RenameExecutor::Place::unknown)
        << "“%1/a”を“%1/a~”に移動しましたが、“%1/a~”にあるのは別のファイルで、“%1/a”で確認した"
           "項目ではありません。そのまま残しています"
        << QStringList { "“%1/a”を元に戻せませんでした：あるはずの“%1/a~”にあるのは別のファイル"
                         "です。現在どこにあるかは不明です" };
    QTest::newRow("renamed, second pass")
        << false << 2 << 2 << "x"
        << NamesNow { { "a", { "decoy" } }, { "b", { "b" } }, { "decoy", { "x" } } }
        << int(RenameExecutor::Place::unknown)
        << "“%1/a~”を“%1/x”に移動しましたが、“%1/x”にあるのは別のファイルで、“%1/a~”で確認した"
           "項目ではありません。そのまま残しています"
        << QStringList { "“%1/a”を元に戻せませんでした：あるはずの“%1/x”にあるのは別のファイル"
                         "です。現在どこにあるかは不明です" };
    // The old name is still the file: it is not removed, and the second name
    // the exchange took away stays with the file.
    QTest::newRow("linked, first pass")
        << true << 1 << 1 << "x"
        << NamesNow { { "a", { "a", "decoy" } }, { "b", { "b" } }, { "decoy", { "a~" } } }
        << int(RenameExecutor::Place::original)
        << "“%1/a”を“%1/a~”としてリンクしましたが、その後“%1/a~”にあったのは別のファイルで、確認"
           "した項目ではありませんでした。“%1/a”はその項目のまま削除しておらず、“%1/"
           "a~”も削除していません"
        << QStringList();
    // Found under its temporary name, the file is moved back by identity:
    // the line says so after what it found.
    QTest::newRow("linked, second pass")
        << true << 2 << 2 << "x"
        << NamesNow { { "a", { "a", "decoy" } }, { "b", { "b" } }, { "decoy", { "x" } } }
        << int(RenameExecutor::Place::original)
        << "“%1/a~”を“%1/x”としてリンクしましたが、その後“%1/x”にあったのは別のファイルで、確認"
           "した項目ではありませんでした。“%1/a~”はその項目のまま削除しておらず、“%1/x”も削除して"
           "いません（以上はその時点のことです。現在は、“%1/a~”には何も"
           "ありません。登録した“%1/a”は元の名前にあります）"
        << QStringList();
}

void TestRenameExecutor::exchangeAfterAMove()
{
    QFETCH(bool, byLink);
    QFETCH(int, pass);
    QFETCH(int, error);
    QFETCH(QString, newName);
    QFETCH(NamesNow, after);
    QFETCH(int, place);
    QFETCH(QString, message);
    QFETCH(QStringList, notRestored);
    testsupport::TempDir dir;
    populate(dir, { "a", "b", "decoy" });
    const QMap<QString, ino_t> first = inodesOf(dir.path());
    // b moves first, so there is something to undo.
    const QList<MoveTarget> targets = targetsFor(dir, { { "b", "y" }, { "a", newName } });
    exchangeAfter = pass == 1 ? "a~" : "x";
    refuseFlag = byLink;
    SafeMove::setCallsForTesting(renameMaybeWithoutFlag, nullptr);
    SafeMove::setAfterMoveForTesting(exchangeWithDecoy);
    const auto restore = qScopeGuard([] {
        SafeMove::setCallsForTesting(nullptr, nullptr);
        SafeMove::setAfterMoveForTesting(nullptr);
        exchangeAfter.clear();
    });
    RenameExecutor executor(targets);
    QVERIFY(!executor.run());
    QVERIFY(exchangeAfter.isEmpty());
    const RenameExecutor::Outcome outcome = executor.outcome();
    QCOMPARE(outcome.error, error == 1 ? BRZError::runRename1 : BRZError::runRename2);
    QCOMPARE(outcome.failureMessage, message.arg(dir.path()));
    for (QString &line : notRestored)
        line = line.arg(dir.path());
    QCOMPARE(outcome.notRestored, notRestored);
    QCOMPARE(namesNow(dir.path(), first), after);
    QCOMPARE(outcome.items[0].place, RenameExecutor::Place::original);
    QCOMPARE(int(outcome.items[1].place), place);
    if (place == int(RenameExecutor::Place::original))
        QCOMPARE(testsupport::TempDir::readAll(dir.filePath("a")), QByteArray("content of a"));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("b")), QByteArray("content of b"));
}

namespace {

// Another program exchanges the name an undo is about to link back with
// "decoy", once, between the undo's check of that name and its link: the
// link gives the decoy's file the name the undo makes.
QByteArray exchangeBeforeLinkOf;
int linkAfterExchange(
    int olddirfd, const char *oldName, int newdirfd, const char *newName, int flags)
{
    if (!exchangeBeforeLinkOf.isEmpty() && exchangeBeforeLinkOf == oldName) {
        exchangeBeforeLinkOf.clear();
        ::renameat2(olddirfd, oldName, olddirfd, "decoy", RENAME_EXCHANGE);
    }
    return ::linkat(olddirfd, oldName, newdirfd, newName, flags);
}

void verifyPlacesAreTrue(const QStringList &lines);

} // namespace

// On a file system without the no-replace rename, the undo takes "a" back by
// link, and another program exchanges the name it links from with its own
// file just before the link: of a first move ("a~" back to "a"), or of a
// second one ("x" back to "a~"), after another program took the name the
// next move wanted. The name the undo made holds the other program's file
// and stays (nothing another program can reach is removed): a line gives
// it, and every line is true of the disk.
void TestRenameExecutor::undoLinkMeetsAnExchange_data()
{
    QTest::addColumn<int>("pass"); // the pass whose move of "b" fails
    QTest::addColumn<QByteArray>("linkedFrom");
    QTest::addColumn<NamesNow>("after");
    QTest::addColumn<QStringList>("notRestored"); // %1 the folder

    QTest::newRow("undo of a first move")
        << 1 << QByteArray("a~")
        << NamesNow { { "a", { "decoy" } }, { "b", { "b" } }, { "decoy", { "a", "a~" } } }
        << QStringList { "“%1/a”を元に戻せませんでした：あるはずの“%1/a~”にあるのは別のファイル"
                         "です。現在どこにあるかは不明です",
               "“%1/a~”にあったのは別のファイルで、確認した項目ではありませんでした（“%1/a”として"
               "リンクした時点）。両方の名前をその項目に残しています" };
    QTest::newRow("undo of a second move")
        << 2 << QByteArray("x")
        << NamesNow { { "a", { "decoy" } }, { "b", { "b" } }, { "decoy", { "a~", "x" } } }
        << QStringList { "“%1/a”を元に戻せませんでした：あるはずの“%1/x”にあるのは別のファイル"
                         "です。現在どこにあるかは不明です",
               "“%1/x”にあったのは別のファイルで、確認した項目ではありませんでした（“%1/a~”として"
               "リンクした時点）。両方の名前をその項目に残しています" };
}

void TestRenameExecutor::undoLinkMeetsAnExchange()
{
    QFETCH(int, pass);
    QFETCH(QByteArray, linkedFrom);
    QFETCH(NamesNow, after);
    QFETCH(QStringList, notRestored);
    testsupport::TempDir dir;
    populate(dir, { "a", "b", "decoy" });
    const QMap<QString, ino_t> first = inodesOf(dir.path());
    const QList<MoveTarget> targets = targetsFor(dir, { { "a", "x" }, { "b", "y" } });
    const testsupport::WithoutNoReplace withoutFlag;
    SafeMove::setLinkForTesting(linkAfterExchange);
    const auto restore = qScopeGuard([] {
        SafeMove::setLinkForTesting(nullptr);
        exchangeBeforeLinkOf.clear();
    });
    RenameExecutor executor(targets);
    // Another program takes the name b's move wants next; the undo's link
    // of "a" meets the exchange.
    executor.setBeforeMove([&](RenameExecutor::Pass p, qsizetype target) {
        if (target != 1 || int(p == RenameExecutor::Pass::first ? 1 : 2) != pass)
            return;
        dir.makeFile(pass == 1 ? "b~" : "y", "taken");
        exchangeBeforeLinkOf = linkedFrom;
    });
    QVERIFY(!executor.run());
    QVERIFY(exchangeBeforeLinkOf.isEmpty());
    const RenameExecutor::Outcome outcome = executor.outcome();
    QCOMPARE(outcome.error, pass == 1 ? BRZError::runRename1 : BRZError::runRename2);
    for (QString &line : notRestored)
        line = line.arg(dir.path());
    QCOMPARE(outcome.notRestored, notRestored);
    verifyPlacesAreTrue(outcome.notRestored);
    QCOMPARE(namesNow(dir.path(), first), after);
    QCOMPARE(outcome.items[0].place, RenameExecutor::Place::unknown);
    QCOMPARE(outcome.items[1].place, RenameExecutor::Place::original);
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("decoy")), QByteArray("content of a"));
}

namespace {

// Every name below the folder whose entry is `id`, relative.
QStringList namesOf(const QString &folder, const EntryIdentity &id)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        EntryIdentity now;
        if (EntryIdentity::lookAt(path, false, &now) == 0 && now == id)
            names.append(QDir(folder).relativeFilePath(path));
    }
    names.sort();
    return names;
}

} // namespace

// On a file system without the no-replace flag, another program exchanges
// the name a move by link is about to take away with an unlisted file: in
// the first pass, in the second, and in the undo after a later failure. The
// unlisted file keeps its content and a name, which the report gives; every
// listed entry is where the outcome says, or its place is unknown.
void TestRenameExecutor::exchangeAtTheTakingAway_data()
{
    QTest::addColumn<QByteArray>("exchanged");
    QTest::addColumn<bool>("blockLastMove"); // "z" appears before c's second move
    QTest::addColumn<QString>("decoyName"); // where the decoy ends up
    QTest::addColumn<int>("error"); // the pass that stops

    QTest::newRow("first pass") << QByteArray("a") << false << "a" << 1;
    QTest::newRow("second pass") << QByteArray("a~") << false << "a~" << 2;
    QTest::newRow("undo") << QByteArray("x") << true << "x" << 2;
}

void TestRenameExecutor::exchangeAtTheTakingAway()
{
    QFETCH(QByteArray, exchanged);
    QFETCH(bool, blockLastMove);
    QFETCH(QString, decoyName);
    QFETCH(int, error);
    testsupport::TempDir dir;
    populate(dir, { "a", "b", "c", "decoy" });
    const QList<MoveTarget> targets = targetsFor(dir, { { "b", "y" }, { "a", "x" }, { "c", "z" } });
    EntryIdentity decoy;
    QCOMPARE(EntryIdentity::lookAt(dir.filePath("decoy"), false, &decoy), 0);
    const testsupport::ExchangeAtTakeAway intruder(exchanged);
    refuseFlag = true;
    SafeMove::setCallsForTesting(renameMaybeWithoutFlag, nullptr);
    const auto restore = qScopeGuard([] {
        SafeMove::setCallsForTesting(nullptr, nullptr);
        refuseFlag = false;
    });
    RenameExecutor::Outcome outcome;
    {
        RenameExecutor executor(targets);
        executor.setBeforeMove([&](RenameExecutor::Pass pass, qsizetype target) {
            if (blockLastMove && pass == RenameExecutor::Pass::second && target == 2)
                dir.makeFile("z", "another program's z");
        });
        QVERIFY(!executor.run());
        outcome = executor.outcome();
    }
    QVERIFY(intruder.made());
    QCOMPARE(outcome.error, error == 1 ? BRZError::runRename1 : BRZError::runRename2);

    // The decoy lost nothing and the report says where it is.
    QCOMPARE(namesOf(dir.path(), decoy), QStringList { decoyName });
    QCOMPARE(
        testsupport::TempDir::readAll(dir.filePath(decoyName)), QByteArray("content of decoy"));
    const QString report
        = (QStringList { outcome.failureMessage } + outcome.notRestored).join('\n');
    QVERIFY2(
        report.contains(QString("現在“%1”にあ").arg(dir.filePath(decoyName))), qPrintable(report));
    if (blockLastMove)
        QCOMPARE(
            testsupport::TempDir::readAll(dir.filePath("z")), QByteArray("another program's z"));

    // Every listed entry is where the outcome says, with its content.
    for (const RenameExecutor::ItemState &item : outcome.items) {
        if (item.place == RenameExecutor::Place::unknown)
            continue;
        EntryIdentity there;
        QCOMPARE(EntryIdentity::lookAt(item.path, false, &there), 0);
        QVERIFY2(there == item.identity, qPrintable(item.path));
        const QString name = QFileInfo(targets[item.target].oldPath()).fileName();
        QCOMPARE(testsupport::TempDir::readAll(item.path), "content of " + name.toUtf8());
    }
    // Nothing is left in the run's own folders.
    for (const QString &name : QDir(dir.path()).entryList(QDir::Hidden | QDir::AllDirs))
        QVERIFY2(!name.startsWith(".brisalo-"), qPrintable(name));
}

// An entry the final check did not record (it could not be looked at, or its
// path changed since) is not taken for whatever has its name now: the run
// refuses before any move, naming it.
void TestRenameExecutor::unrecordedEntryIsNotMoved()
{
    testsupport::TempDir dir;
    populate(dir, { "a.txt", "b.txt" });
    const Snapshot before = snapshot(dir.path());
    QList<MoveTarget> targets = targetsFor(dir, { { "a.txt", "x.txt" }, { "b.txt", "y.txt" } });
    targets[1].entry = EntryIdentity();
    RenameExecutor executor(targets);
    QVERIFY(!executor.run());
    const RenameExecutor::Outcome outcome = executor.outcome();
    QCOMPARE(outcome.error, BRZError::notReadyToRename);
    QCOMPARE(outcome.failureMessage,
        QString("“%1”はリネーム前に確認されていないため、何も移動しませんでした")
            .arg(targets[1].oldPath()));
    QCOMPARE(outcome.changedEntry, targets[1].oldPath());
    QVERIFY(allOriginal(outcome));
    QCOMPARE(snapshot(dir.path()), before);
}

// Between the passes another program removes a temporary name and makes new
// files until one gets the removed file's inode number (ext4 gives it out
// again at once), naming it like the temporary name. That file was born
// later: the second pass does not move it, and the listed file's place is
// unknown.
void TestRenameExecutor::reusedInodeIsNotMoved()
{
    testsupport::TempDir dir;
    populate(dir, { "p0", "p1", "p2" });
    const QList<MoveTarget> targets
        = targetsFor(dir, { { "p0", "q0" }, { "p1", "q1" }, { "p2", "q2" } });
    if (!targets[2].entry.hasBirthTime)
        QSKIP("this file system keeps no birth times");
    bool reused = false;
    RenameExecutor executor(targets);
    executor.setBeforeMove([&](RenameExecutor::Pass pass, qsizetype target) {
        if (pass != RenameExecutor::Pass::second || target != 2)
            return;
        // Files born in the checked file's clock tick would share its birth
        // time: another program's come later.
        for (int i = 0; i < 100000; ++i) {
            dir.makeFile("tick", "");
            EntryIdentity probe;
            EntryIdentity::lookAt(dir.filePath("tick"), false, &probe);
            QFile::remove(dir.filePath("tick"));
            if (probe.birthSeconds != targets[2].entry.birthSeconds
                || probe.birthNanoseconds != targets[2].entry.birthNanoseconds)
                break;
        }
        QFile::remove(dir.filePath("p2~"));
        for (int i = 0; i < 50 && !reused; ++i) {
            const QString name = QString("n%1").arg(i);
            dir.makeFile(name, "impostor");
            EntryIdentity made;
            EntryIdentity::lookAt(dir.filePath(name), false, &made);
            if (made.inode == targets[2].entry.inode) {
                reused = ::renameat2(AT_FDCWD, QFile::encodeName(dir.filePath(name)).constData(),
                             AT_FDCWD, QFile::encodeName(dir.filePath("p2~")).constData(),
                             RENAME_NOREPLACE)
                    == 0;
            }
        }
    });
    QVERIFY(!executor.run());
    if (!reused)
        QSKIP("this file system did not give the inode number out again");
    const RenameExecutor::Outcome outcome = executor.outcome();
    QCOMPARE(outcome.error, BRZError::runRename2);
    QCOMPARE(outcome.failureMessage,
        QString("“%1”は移動しませんでした：代わりに別のファイルが置かれています")
            .arg(targets[2].tempPath()));
    QCOMPARE(outcome.items[2].place, RenameExecutor::Place::unknown);
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("p2~")), QByteArray("impostor"));
    QVERIFY(!QFileInfo::exists(dir.filePath("q2")));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("p0")), QByteArray("content of p0"));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("p1")), QByteArray("content of p1"));
}

namespace {

int renameRefusingFlag(
    int olddirfd, const char *oldName, int newdirfd, const char *newName, unsigned int flags)
{
    if (flags & RENAME_NOREPLACE) {
        errno = EINVAL;
        return -1;
    }
    return ::renameat2(olddirfd, oldName, newdirfd, newName, flags);
}

int removalsFailing = 0; // the first n removals fail
int unlinkFailingFirst(int dirfd, const char *name, int flags)
{
    if (removalsFailing > 0) {
        --removalsFailing;
        errno = EIO;
        return -1;
    }
    return ::unlinkat(dirfd, name, flags);
}

} // namespace

// A file left with a second name in the move's own folder (its removal
// failed once) and then moved back by the undo: the report gives that name
// with the place the file really has when the run ends, not the one it had
// when the name was left.
void TestRenameExecutor::secondNameIsToldWhereTheUndoLeftIt()
{
    testsupport::TempDir dir;
    populate(dir, { "a.txt" });
    const QList<MoveTarget> targets = targetsFor(dir, { { "a.txt", "b.txt" } });
    removalsFailing = 1;
    SafeMove::setCallsForTesting(renameRefusingFlag, unlinkFailingFirst);
    const auto restore = qScopeGuard([] {
        SafeMove::setCallsForTesting(nullptr, nullptr);
        removalsFailing = 0;
    });
    RenameExecutor executor(targets);
    QVERIFY(!executor.run());
    const RenameExecutor::Outcome outcome = executor.outcome();
    QCOMPARE(outcome.error, BRZError::runRename1);
    QCOMPARE(outcome.items[0].place, RenameExecutor::Place::original);
    QCOMPARE(testsupport::TempDir::readAll(targets[0].oldPath()), QByteArray("content of a.txt"));

    QStringList names = namesOf(dir.path(), targets[0].entry);
    QVERIFY(names.removeOne("a.txt"));
    QCOMPARE(names.size(), 1);
    QVERIFY2(names[0].startsWith(".brisalo-"), qPrintable(names[0]));
    QCOMPARE(outcome.notRestored,
        QStringList { QString("“%1”には“%2”という名前も残っており、削除できませんでした")
                          .arg(targets[0].oldPath(), dir.filePath(names[0])) });
}

// The one exchange no check can close: another program exchanges an entry
// of its own into the move's own folder just as a name there is removed.
// That entry is what is removed; the listed file keeps the other program's
// name there, so the folder stays, and the report gives it with what it
// holds. Every listed file is renamed.
void TestRenameExecutor::exchangeAtTheRemovalIsToldWithItsFolder()
{
    testsupport::TempDir dir;
    populate(dir, { "a.txt", "c.txt" });
    const QList<MoveTarget> targets
        = targetsFor(dir, { { "a.txt", "b.txt" }, { "c.txt", "d.txt" } });
    const testsupport::ExchangeAtRemoval intruder;
    RenameExecutor executor(targets);
    QVERIFY(executor.run());
    QVERIFY(intruder.made());
    const RenameExecutor::Outcome outcome = executor.outcome();
    QVERIFY(outcome.ok());
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("b.txt")), QByteArray("content of a.txt"));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("d.txt")), QByteArray("content of c.txt"));

    QStringList names = namesOf(dir.path(), targets[0].entry);
    QVERIFY(names.removeOne("b.txt"));
    QCOMPARE(names.size(), 1);
    QVERIFY2(names[0].startsWith(".brisalo-"), qPrintable(names[0]));
    QCOMPARE(QFileInfo(names[0]).fileName(), QString("intruder"));
    QCOMPARE(outcome.notRestored,
        QStringList { QString("“%1”には“%2”という名前も残っており、削除できませんでした")
                          .arg(dir.filePath("b.txt"), dir.filePath(names[0])) });
}

// A folder marked append-only or immutable takes no rename and gives no name
// up: the check before the first move refuses it, naming it once for the
// user, and nothing moves.
void TestRenameExecutor::sealedFolderIsRefused_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("line");
    QTest::newRow("append-only")
        << int(FS_APPEND_FL)
        << "フォルダ“%1”は追記のみ（append-only）に設定されているため、中の項目の名前を変更でき"
           "ません。何も移動していません";
    QTest::newRow("immutable")
        << int(FS_IMMUTABLE_FL)
        << "フォルダ“%1”は変更不可（immutable）に設定されているため、中の項目の名前を変更できま"
           "せん。何も移動していません";
}

void TestRenameExecutor::sealedFolderIsRefused()
{
    QFETCH(int, flag);
    QFETCH(QString, line);
    testsupport::TempDir dir;
    populate(dir, { "S/a.txt", "S/b.txt", "T/c.txt" });
    const QList<MoveTarget> targets = targetsFor(
        dir, { { "S/a.txt", "x.txt" }, { "S/b.txt", "y.txt" }, { "T/c.txt", "z.txt" } });
    const testsupport::EntryMark seal(dir.filePath("S"), flag);
    if (!seal.isSet())
        QSKIP("marking a folder needs root and a file system that keeps the mark");
    const Snapshot before = snapshot(dir.path());

    const RenamePreflight::Result check = RenamePreflight::check(targets);
    QVERIFY(check.hasProblem(0, RenamePreflight::Problem::folderNotWritable));
    QVERIFY(check.hasProblem(1, RenamePreflight::Problem::folderNotWritable));
    QVERIFY(!check.hasProblem(2, RenamePreflight::Problem::folderNotWritable));
    QCOMPARE(check.error(), BRZError::notReadyToRename);
    QCOMPARE(check.userLines(), QStringList { line.arg(dir.filePath("S")) });
    QCOMPARE(snapshot(dir.path()), before);
}

namespace {

// Every place a report line claims something is at ("…”にあ…", "…”へ移動…",
// "…”に残して…", "…”という名前も残って…") must be there.
void verifyPlacesAreTrue(const QStringList &lines)
{
    static const QRegularExpression claim(
        QStringLiteral("“([^”]+)”(?:にあ|へ移動|に残して|という名前も残って)"));
    for (const QString &line : lines) {
        for (auto it = claim.globalMatch(line); it.hasNext();) {
            const QString path = it.next().captured(1);
            struct stat st;
            QVERIFY2(::lstat(QFile::encodeName(path).constData(), &st) == 0,
                qPrintable(QStringLiteral("nothing at “%1”, as claimed by: %2").arg(path, line)));
        }
    }
}

// A mount of its own at `path`, gone with the object.
struct Mounted {
    QByteArray path;
    bool made = false;
    Mounted(const QString &at, const char *source, const char *type, const QByteArray &options)
        : path(QFile::encodeName(at))
    {
        made = ::mount(source, path.constData(), type, 0, options.constData()) == 0;
    }
    // A FUSE mount of bindfs, showing `from` at `at`.
    Mounted(const QString &from, const QString &at)
        : path(QFile::encodeName(at))
    {
        made = QProcess::execute(QStringLiteral("bindfs"), { from, at }) == 0;
    }
    ~Mounted() { unmount(); }
    void unmount()
    {
        if (made)
            ::umount2(path.constData(), MNT_DETACH);
        made = false;
    }
};

// The entries a listed folder "D" holds, made in the same order on every
// file system, after three others, so that inode numbers given in order
// come out the same.
void layOut(const QString &root, bool withLayers)
{
    QDir(root).mkdir(withLayers ? "l" : "p1");
    QDir(root).mkdir(withLayers ? "u" : "p2");
    QDir(root).mkdir(withLayers ? "w" : "p3");
    const QString base = withLayers ? root + "/l" : root;
    QDir(base).mkdir("D");
    testsupport::TempDir::makeFileAt(base + "/D/a", "a of " + root.toUtf8());
    testsupport::TempDir::makeFileAt(base + "/D/b", "b of " + root.toUtf8());
}

} // namespace

// The listed folder's file system is unmounted after the final check looked
// at it, and another is mounted in its place, under the device number just
// freed and with entries made in the same order: the same device, inode and
// type numbers. Its entries are not the listed ones: the run stops before any
// move, naming the folder, and the other file system keeps its names. Where
// neither keeps birth times, only the mount tells them apart.
void TestRenameExecutor::anotherMountUnderTheSameNumbers_data()
{
    QTest::addColumn<QString>("listedKind");
    QTest::addColumn<QString>("kind"); // of the other file system
    const QString tmpfs = QStringLiteral("tmpfs");
    const QString bindfs = QStringLiteral("bindfs");
    const QString overlay = QStringLiteral("overlay");
    QTest::newRow("tmpfs") << tmpfs << tmpfs;
    QTest::newRow("FUSE (bindfs)") << tmpfs << bindfs;
    QTest::newRow("overlay") << tmpfs << overlay;
    QTest::newRow("bindfs in place of bindfs, no birth times on either side") << bindfs << bindfs;
    QTest::newRow("overlay in place of overlay, no birth times on either side")
        << overlay << overlay;
}

namespace {

// A file system of `kind` at `at`, showing the layers laid out in `layers`:
// bindfs shows its lower one, an overlay merges them all.
std::unique_ptr<Mounted> mountOver(const QString &kind, const QString &layers, const QString &at)
{
    if (kind == "bindfs")
        return std::make_unique<Mounted>(layers + "/l", at);
    return std::make_unique<Mounted>(at, "overlay", "overlay",
        QFile::encodeName(
            "lowerdir=" + layers + "/l,upperdir=" + layers + "/u,workdir=" + layers + "/w"));
}

} // namespace

void TestRenameExecutor::anotherMountUnderTheSameNumbers()
{
    QFETCH(QString, listedKind);
    QFETCH(QString, kind);
    if (::geteuid() != 0)
        QSKIP("mounting needs root");
    if (kind == "bindfs" || listedKind == "bindfs") {
        if (QStandardPaths::findExecutable("bindfs").isEmpty())
            QFAIL("bindfs (package bindfs) is not installed; scripts/install-deps.sh installs it");
        if (!QFileInfo::exists("/dev/fuse"))
            QSKIP("FUSE is not available here: no /dev/fuse");
    }
    testsupport::TempDir dir;
    const QString m = dir.filePath("m");
    const QString source = dir.filePath("source");
    const QString other = dir.filePath("other");
    for (const char *name : { "m", "source", "other" })
        QVERIFY(QDir(dir.path()).mkdir(name));
    std::unique_ptr<Mounted> sourceLayers;
    std::unique_ptr<Mounted> listed;
    if (listedKind == "tmpfs") {
        listed = std::make_unique<Mounted>(m, "tmpfs", "tmpfs", "mode=0755");
        if (!listed->made)
            QSKIP("tmpfs cannot be mounted here");
        layOut(m, false);
    } else {
        sourceLayers = std::make_unique<Mounted>(source, "tmpfs", "tmpfs", "mode=0755");
        if (!sourceLayers->made)
            QSKIP("tmpfs cannot be mounted here");
        layOut(source, true);
        listed = mountOver(listedKind, source, m);
        if (!listed->made)
            QSKIP(qPrintable(listedKind + " cannot be mounted here"));
    }
    QList<MoveTarget> targets;
    for (const char *name : { "a", "b" }) {
        MoveTarget target { m + "/D", name, QString(name) + "~", QString(name) + "2",
            qsizetype(targets.size()) };
        EntryIdentity::lookAt(target.oldPath(), false, &target.entry);
        EntryIdentity::lookAt(target.folder, true, &target.folderIdentity);
        targets.append(target);
    }

    // The other file system's layers first (so they take another number),
    // then the listed one goes and the other comes in its place.
    std::unique_ptr<Mounted> layers;
    if (kind != "tmpfs") {
        layers = std::make_unique<Mounted>(other, "tmpfs", "tmpfs", "mode=0755");
        QVERIFY(layers->made);
        layOut(other, true);
    }
    listed->unmount();
    std::unique_ptr<Mounted> swapped;
    if (kind == "tmpfs") {
        swapped = std::make_unique<Mounted>(m, "tmpfs", "tmpfs", "mode=0755");
        if (swapped->made)
            layOut(m, false);
    } else {
        swapped = mountOver(kind, other, m);
    }
    if (!swapped->made)
        QSKIP(qPrintable(kind + " cannot be mounted here"));
    QVERIFY(QFileInfo::exists(m + "/D/a"));
    // The case needs the kernel to give the freed device number and the
    // same inode numbers again (another mount made meanwhile on this
    // machine takes the number, say).
    for (const MoveTarget &target : targets) {
        EntryIdentity entry;
        EntryIdentity folder;
        QCOMPARE(EntryIdentity::lookAt(target.oldPath(), false, &entry), 0);
        QCOMPARE(EntryIdentity::lookAt(target.folder, true, &folder), 0);
        if (entry.device != target.entry.device || entry.inode != target.entry.inode
            || folder.device != target.folderIdentity.device
            || folder.inode != target.folderIdentity.inode) {
            QSKIP(qPrintable(
                QString("the kernel gave the other file system other numbers (device %1, inode "
                        "%2 for %3, which had %4, %5): the case cannot be made here")
                    .arg(entry.device)
                    .arg(entry.inode)
                    .arg(target.oldPath())
                    .arg(target.entry.device)
                    .arg(target.entry.inode)));
        }
    }
    const Snapshot before = snapshot(m);

    RenameExecutor executor(targets);
    QVERIFY(!executor.run());
    const RenameExecutor::Outcome outcome = executor.outcome();
    QCOMPARE(outcome.error, BRZError::notReadyToRename);
    QCOMPARE(outcome.changedEntry, m + "/D");
    QVERIFY2(outcome.failureMessage.startsWith(
                 QString("“%1/D”は登録したときのフォルダではなくなっています").arg(m)),
        qPrintable(outcome.failureMessage));
    QCOMPARE(snapshot(m), before);
}

// Another program moves the run's own folder just before the first name is
// taken away into it, and exchanges that name with a folder of its own: the
// folder is told where it really is, with what it still holds, and nothing
// claims a place that the disk does not have. The folder that took the
// run's folder's name keeps what it holds.
void TestRenameExecutor::ownFolderMovedIsToldWhereItIs_data()
{
    QTest::addColumn<bool>("linkInItsPlace"); // else exchanged with the user's "O"
    QTest::addColumn<QString>("nowAt");
    QTest::newRow("exchanged with a folder of the user's") << false << "O";
    QTest::newRow("moved away, a link in its place") << true << "elsewhere";
}

namespace {

QString movedOwnFolderRoot;
bool movedOwnFolderLink = false;

void exchangeAndMoveOwnFolder(int dirfd, const char *name)
{
    if (movedOwnFolderRoot.isEmpty() || QByteArray(name) != "a")
        return;
    ::renameat2(dirfd, "a", dirfd, "dd", RENAME_EXCHANGE);
    const QStringList own
        = QDir(movedOwnFolderRoot).entryList({ ".brisalo-*" }, QDir::Hidden | QDir::Dirs);
    if (own.size() == 1) {
        const QByteArray ownName = QFile::encodeName(own[0]);
        if (movedOwnFolderLink) {
            ::renameat(dirfd, ownName.constData(), dirfd, "elsewhere");
            ::symlinkat("O", dirfd, ownName.constData());
        } else {
            ::renameat2(dirfd, ownName.constData(), dirfd, "O", RENAME_EXCHANGE);
        }
    }
    movedOwnFolderRoot.clear();
}

} // namespace

void TestRenameExecutor::ownFolderMovedIsToldWhereItIs()
{
    QFETCH(bool, linkInItsPlace);
    QFETCH(QString, nowAt);
    testsupport::TempDir dir;
    populate(dir, { "a", "dd/", "O/" });
    const QList<MoveTarget> targets = targetsFor(dir, { { "a", "x" } });
    EntryIdentity dd;
    QCOMPARE(EntryIdentity::lookAt(dir.filePath("dd"), false, &dd), 0);
    const testsupport::WithoutNoReplace withoutFlag;
    movedOwnFolderRoot = dir.path();
    movedOwnFolderLink = linkInItsPlace;
    SafeMove::setBeforeTakeAwayForTesting(exchangeAndMoveOwnFolder);
    const auto restore = qScopeGuard([] {
        SafeMove::setBeforeTakeAwayForTesting(nullptr);
        movedOwnFolderRoot.clear();
    });
    RenameExecutor executor(targets);
    QVERIFY(!executor.run());
    QVERIFY(movedOwnFolderRoot.isEmpty());
    const RenameExecutor::Outcome outcome = executor.outcome();
    QCOMPARE(outcome.error, BRZError::runRename1);
    QCOMPARE(outcome.items[0].place, RenameExecutor::Place::original);
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("a")), QByteArray("content of a"));

    const QStringList lines = QStringList { outcome.failureMessage } + outcome.notRestored;
    verifyPlacesAreTrue(lines);
    // The other program's folder is where the report says.
    const QStringList held
        = QDir(dir.filePath(nowAt)).entryList(QDir::AllDirs | QDir::NoDotAndDotDot);
    QCOMPARE(held.size(), 1);
    const QString ddNow = dir.filePath(nowAt + "/" + held[0]);
    EntryIdentity there;
    QCOMPARE(EntryIdentity::lookAt(ddNow, false, &there), 0);
    QVERIFY(there == dd);
    QVERIFY2(lines.join('\n').contains(QString("“%1”にあるフォルダ").arg(ddNow)),
        qPrintable(lines.join('\n')));
    QVERIFY2(lines.join('\n').contains(QString("へ移動されました")), qPrintable(lines.join('\n')));
    // The user's folder that took the run's folder's name is as it was.
    if (!linkInItsPlace) {
        const QStringList own
            = QDir(dir.path()).entryList({ ".brisalo-*" }, QDir::Hidden | QDir::Dirs);
        QCOMPARE(own.size(), 1);
        QCOMPARE(testsupport::TempDir::readAll(dir.filePath(own[0] + "/inner.txt")),
            QByteArray("inner of O/"));
    }
}

// A folder swapped in for a listed file just before its old name is taken
// away on the link path: the undo puts the file back under its name, and
// no line says it is anywhere else.
void TestRenameExecutor::linesAfterTheUndoAreTrue()
{
    testsupport::TempDir dir;
    populate(dir, { "a", "decoy/" });
    const QList<MoveTarget> targets = targetsFor(dir, { { "a", "x" } });
    const testsupport::ExchangeAtTakeAway intruder("a");
    const testsupport::WithoutNoReplace withoutFlag;
    RenameExecutor executor(targets);
    QVERIFY(!executor.run());
    QVERIFY(intruder.made());
    const RenameExecutor::Outcome outcome = executor.outcome();
    QCOMPARE(outcome.items[0].place, RenameExecutor::Place::original);
    QVERIFY(!QFileInfo::exists(targets[0].tempPath()));
    verifyPlacesAreTrue(QStringList { outcome.failureMessage } + outcome.notRestored);
}

namespace {

// Another program acts on the name a move has just given (`from`>`to`),
// once, after the rename or link and before the check that follows it:
// exchanges it with "decoy", or moves it to "elsewhere".
QByteArray intrudeFrom;
QByteArray intrudeTo;
bool intrudeAway = false;

void intrudeAfterMove(int dirfd, const char *oldName, const char *newName)
{
    if (intrudeTo.isEmpty() || intrudeFrom != oldName || intrudeTo != newName)
        return;
    intrudeTo.clear();
    if (intrudeAway)
        ::renameat2(dirfd, newName, dirfd, "elsewhere", RENAME_NOREPLACE);
    else
        ::renameat2(dirfd, newName, dirfd, "decoy", RENAME_EXCHANGE);
}

// What a report line says of the disk now, held against it: nothing at a
// path; a listed entry (named by its listed path, `listed` gives what it
// was) under its old name or at a path, or still under a name; something
// else at a path, or nothing. Of a line told as of its time, only what
// follows is said of now.
void verifyLineAgainstDisk(const QString &line, const QHash<QString, EntryIdentity> &listed)
{
    static const QString asOfThen = QStringLiteral("（以上はその時点のことです。現在は、");
    const qsizetype split = line.indexOf(asOfThen);
    const QString now = split < 0 ? line : line.mid(split + asOfThen.size());
    const auto at = [](const QString &path) {
        EntryIdentity id;
        EntryIdentity::lookAt(path, false, &id);
        return id;
    };
    const auto each = [&now](const char *pattern, const auto &check) {
        const QRegularExpression claim(QString::fromUtf8(pattern));
        for (auto it = claim.globalMatch(now); it.hasNext();)
            check(it.next());
    };
    each("“([^”]+)”には何もありません", [&](const QRegularExpressionMatch &m) {
        QVERIFY2(!at(m.captured(1)).isKnown(), qPrintable(line));
    });
    each("登録した“([^”]+)”は元の名前にあります", [&](const QRegularExpressionMatch &m) {
        QVERIFY2(listed.contains(m.captured(1)), qPrintable(line));
        QVERIFY2(at(m.captured(1)) == listed.value(m.captured(1)), qPrintable(line));
    });
    each("登録した“([^”]+)”が“([^”]+)”にあります", [&](const QRegularExpressionMatch &m) {
        QVERIFY2(listed.contains(m.captured(1)), qPrintable(line));
        QVERIFY2(at(m.captured(2)) == listed.value(m.captured(1)), qPrintable(line));
    });
    each("“([^”]+)”を元に戻せませんでした：現在“([^”]+)”にあります",
        [&](const QRegularExpressionMatch &m) {
            QVERIFY2(at(m.captured(2)) == listed.value(m.captured(1)), qPrintable(line));
        });
    each("“([^”]+)”はその項目のまま", [&](const QRegularExpressionMatch &m) {
        const EntryIdentity there = at(m.captured(1));
        QVERIFY2(there.isKnown()
                && std::any_of(listed.cbegin(), listed.cend(),
                    [&there](const EntryIdentity &id) { return id == there; }),
            qPrintable(line));
    });
    each("(?:“([^”]+)”を元に戻せませんでした：あるはずの)?“([^”]+)”にあるのは(項目なし)?",
        [&](const QRegularExpressionMatch &m) {
            const EntryIdentity there = at(m.captured(2));
            QVERIFY2(there.isKnown() == m.captured(3).isEmpty(), qPrintable(line));
            const QString own = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
            if (there.isKnown() && listed.contains(own))
                QVERIFY2(!(there == listed.value(own)), qPrintable(line));
        });
}

} // namespace

// Another program acts on a name of a listed file ("a") while it is moved;
// the run stops and undoes what it did. The undo moves entries after the
// lines about them were made: each line says what it found as of then and
// what is so now, and every line holds against the disk. Cases: the new
// name exchanged just after the link (the old name is then put back), or
// taken away when it is another listed file's old name (that file is then
// put back under it), by link and by rename; the old name exchanged with a
// folder as the link takes it away.
void TestRenameExecutor::everyLineTrueAfterTheUndo_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<Renames>("renames");
    QTest::addColumn<bool>("byLink");
    QTest::addColumn<QString>("intrusion"); // "from>to exchange|away", or "take-away a"
    QTest::addColumn<int>("error"); // the pass that stops
    QTest::addColumn<QStringList>("lines"); // the failed move's, then the report's; %1 the folder
    QTest::addColumn<NamesNow>("after");

    const QString linkedThenGone
        = "“%1/a~”を“%1/%2”としてリンクしましたが、その後“%1/%2”にあったのは%3で、確認した"
          "項目ではありませんでした。“%1/a~”はその項目のまま削除しておらず、“%1/%2”も削除して"
          "いません（以上はその時点のことです。現在は、“%1/a~”には何もあり"
          "ません。%4登録した“%1/a”は元の名前にあります）";
    QTest::newRow("by link, second pass, the new name exchanged")
        << QStringList { "a", "b", "decoy" } << Renames { { "b", "y" }, { "a", "x" } } << true
        << "a~>x exchange" << 2 << QStringList { linkedThenGone.arg("%1", "x", "別のファイル", "") }
        << NamesNow { { "a", { "a", "decoy" } }, { "b", { "b" } }, { "decoy", { "x" } } };
    QTest::newRow("by link, second pass, the new name (another's old name) taken away")
        << QStringList { "a", "b", "decoy" } << Renames { { "a", "b" }, { "b", "c" } } << true
        << "a~>b away" << 2
        << QStringList { linkedThenGone.arg(
               "%1", "b", "項目なし", "登録した“%1/b”は元の名前にあります。") }
        << NamesNow { { "a", { "a", "elsewhere" } }, { "b", { "b" } }, { "decoy", { "decoy" } } };
    const QString movedThenGone = "“%1/a~”を“%1/b”に移動しましたが、“%1/b”にあるのは項目なしで、"
                                  "“%1/a~”で確認した項目ではありません。そのまま残しています"
                                  "（以上はその時点のことです。現在は、登録した“%1/b”は元の名前に"
                                  "あります）";
    QTest::newRow("by rename, second pass, the new name (another's old name) taken away")
        << QStringList { "a", "b", "decoy" } << Renames { { "a", "b" }, { "b", "c" } } << false
        << "a~>b away" << 2
        << QStringList { movedThenGone,
               "“%1/a”を元に戻せませんでした：あるはずの“%1/b”にあるのは別のファイルです。"
               "現在どこにあるかは不明です" }
        << NamesNow { { "a", { "elsewhere" } }, { "b", { "b" } }, { "decoy", { "decoy" } } };
    const QString linkedThenFolder
        = "“%1/a”を“%1/a~”としてリンクしましたが、“%1/a”の名前を外したとき、"
          "そこにあったのはフォルダで、確認した項目ではありませんでした。"
          "その項目はリネーム用のフォルダに残しています（場所は最後に示します）"
          "（以上はその時点のことです。現在は、登録した“%1/a”は元の名前に"
          "あります。“%1/a~”には何もありません）";
    QTest::newRow("by link, first pass, the old name exchanged with a folder as it is taken away")
        << QStringList { "a", "b", "decoy/" } << Renames { { "b", "y" }, { "a", "x" } } << true
        << "take-away a" << 1
        << QStringList { linkedThenFolder,
               "“%2”にあるフォルダはリネームの対象ではないため、そのまま残しています" }
        << NamesNow { { "a", { "a", "decoy" } }, { "b", { "b" } }, { "decoy", {} } };
}

void TestRenameExecutor::everyLineTrueAfterTheUndo()
{
    QFETCH(QStringList, entries);
    QFETCH(Renames, renames);
    QFETCH(bool, byLink);
    QFETCH(QString, intrusion);
    QFETCH(int, error);
    QFETCH(QStringList, lines);
    QFETCH(NamesNow, after);
    testsupport::TempDir dir;
    populate(dir, entries);
    const QMap<QString, ino_t> first = inodesOf(dir.path());
    const QList<MoveTarget> targets = targetsFor(dir, renames);
    QHash<QString, EntryIdentity> listed;
    for (const MoveTarget &target : targets)
        listed.insert(target.oldPath(), target.entry);

    std::unique_ptr<testsupport::ExchangeAtTakeAway> atTakeAway;
    if (intrusion.startsWith("take-away ")) {
        atTakeAway
            = std::make_unique<testsupport::ExchangeAtTakeAway>(intrusion.section(' ', 1).toUtf8());
    } else {
        intrudeFrom = intrusion.section('>', 0, 0).toUtf8();
        intrudeTo = intrusion.section('>', 1).section(' ', 0, 0).toUtf8();
        intrudeAway = intrusion.endsWith(" away");
        SafeMove::setAfterMoveForTesting(intrudeAfterMove);
    }
    refuseFlag = byLink;
    SafeMove::setCallsForTesting(renameMaybeWithoutFlag, nullptr);
    const auto restore = qScopeGuard([] {
        SafeMove::setCallsForTesting(nullptr, nullptr);
        SafeMove::setAfterMoveForTesting(nullptr);
        intrudeTo.clear();
        refuseFlag = false;
    });
    RenameExecutor::Outcome outcome;
    {
        RenameExecutor executor(targets);
        QVERIFY(!executor.run());
        outcome = executor.outcome();
        QVERIFY(intrudeTo.isEmpty() && (!atTakeAway || atTakeAway->made()));

        // The run's own folder, when one is left, holds one entry (the
        // folder that was exchanged in).
        QString aside;
        const QStringList own
            = QDir(dir.path()).entryList({ ".brisalo-*" }, QDir::Hidden | QDir::Dirs);
        if (own.size() == 1) {
            const QStringList held
                = QDir(dir.filePath(own[0])).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
            QCOMPARE(held.size(), 1);
            aside = dir.filePath(own[0] + '/' + held[0]);
        }
        for (QString &line : lines)
            line.replace("%1", dir.path()).replace("%2", aside);
        QCOMPARE(outcome.error, error == 1 ? BRZError::runRename1 : BRZError::runRename2);
        QCOMPARE(QStringList { outcome.failureMessage } + outcome.notRestored, lines);
        QCOMPARE(namesNow(dir.path(), first), after);
        for (const QString &line : std::as_const(lines))
            verifyLineAgainstDisk(line, listed);
    }
}

namespace {

bool neverKnown(int)
{
    return false;
}

} // namespace

// On a file system that refuses the no-replace rename, a folder cannot be
// moved without the risk of replacing something: the run's first move in
// the folder, the folder itself, finds that out, and the run stops before
// anything else moves, with why. A symbolic link is linked like a file and
// moved.
void TestRenameExecutor::withoutNoReplace_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("folder") << QStringList { "f", "S/" } << "S" << true;
    QTest::newRow("symbolic link") << QStringList { "f", "L->f" } << "L" << false;
}

void TestRenameExecutor::withoutNoReplace()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, listed);
    QFETCH(bool, refused);
    testsupport::TempDir dir;
    populate(dir, entries);
    const QList<MoveTarget> targets = targetsFor(dir, { { "f", "g" }, { listed, "renamed" } });
    const Snapshot before = snapshot(dir.path());
    const testsupport::WithoutNoReplace withoutFlag;
    // The temporary folder may lie on a file system known to rename without
    // replacing, where no move is made first: it counts as not known here.
    FileSystems::setKnownForTesting(neverKnown);
    const auto restore = qScopeGuard([] { FileSystems::setKnownForTesting(nullptr); });

    const RenamePreflight::Result check = RenamePreflight::check(targets);
    QVERIFY2(check.ok(), qPrintable(check.lines(targets).join('\n')));
    RenameExecutor executor(targets);
    if (refused) {
        QVERIFY(!executor.run());
        const RenameExecutor::Outcome outcome = executor.outcome();
        QCOMPARE(outcome.error, BRZError::runRename1);
        QCOMPARE(outcome.refusals,
            QStringList { QString("フォルダ“%1”の中のフォルダは名前を変更できません：このファイル"
                                  "システムでは、フォルダの名前を既存の項目を置き換えずに変更する"
                                  "ことができません。何も移動していません")
                              .arg(dir.path()) });
        QVERIFY(allOriginal(outcome));
        QCOMPARE(snapshot(dir.path()), before);
        return;
    }
    QVERIFY2(executor.run(), qPrintable(executor.outcome().failureMessage));
    // The link itself moved, still pointing where it did.
    char target[16] = {};
    QCOMPARE(::readlink(QFile::encodeName(dir.filePath("renamed")).constData(), target, 15), 1);
    QCOMPARE(QByteArray(target), QByteArray("f"));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("g")), QByteArray("content of f"));
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
        (QStringList { "g", "renamed" }));
}

namespace {

// Folders whose file system counts as not known to rename without
// replacing, and what it does there: refuse the no-replace flag, or rename
// no folder (EXDEV, as an overlay in a user namespace does); and whether it
// gives a file a second name (0) or refuses it with that error.
struct NotKnown {
    QList<QPair<dev_t, ino_t>> folders;
    QString rename; // "flag" or "exdev"
    int linkError = 0;
};
NotKnown notKnown;

bool isNotKnown(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && notKnown.folders.contains({ st.st_dev, st.st_ino });
}

bool knownUnlessListed(int fd)
{
    return !isNotKnown(fd);
}

int renameWhereNotKnown(
    int olddirfd, const char *oldName, int newdirfd, const char *newName, unsigned int flags)
{
    if (isNotKnown(olddirfd)) {
        struct stat st;
        if (notKnown.rename == "exdev"
            && ::fstatat(olddirfd, oldName, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
            errno = EXDEV;
            return -1;
        }
        if (notKnown.rename == "flag")
            return testsupport::renameWithoutNoReplace(olddirfd, oldName, newdirfd, newName, flags);
    }
    return ::renameat2(olddirfd, oldName, newdirfd, newName, flags);
}

int linkWhereNotKnown(
    int olddirfd, const char *oldName, int newdirfd, const char *newName, int flags)
{
    if (notKnown.linkError != 0 && isNotKnown(olddirfd)) {
        errno = notKnown.linkError;
        return -1;
    }
    return ::linkat(olddirfd, oldName, newdirfd, newName, flags);
}

// Installs the stand-ins for the listed folders of `dir` while it lives.
class NotKnownFolders {
public:
    NotKnownFolders(const testsupport::TempDir &dir, const QStringList &folders,
        const QString &rename, int linkError)
    {
        notKnown = NotKnown();
        for (const QString &folder : folders) {
            struct stat st;
            if (::stat(QFile::encodeName(dir.filePath(folder)).constData(), &st) == 0)
                notKnown.folders.append({ st.st_dev, st.st_ino });
        }
        notKnown.rename = rename;
        notKnown.linkError = linkError;
        FileSystems::setKnownForTesting(knownUnlessListed);
        SafeMove::setCallsForTesting(renameWhereNotKnown, nullptr);
        SafeMove::setLinkForTesting(linkWhereNotKnown);
    }
    ~NotKnownFolders()
    {
        FileSystems::setKnownForTesting(nullptr);
        SafeMove::setCallsForTesting(nullptr, nullptr);
        SafeMove::setLinkForTesting(nullptr);
        notKnown = NotKnown();
    }
    NotKnownFolders(const NotKnownFolders &) = delete;
    NotKnownFolders &operator=(const NotKnownFolders &) = delete;
};

} // namespace

// Beside folders on a file system known to rename without replacing ("K"),
// folders that count as not known ("N", "M") get the run's first move
// before any other. Where the file system refuses it, every such folder's
// first move is made, so each is found, and the run stops: the first moves
// made are undone, nothing else has moved, one line per refused folder
// says why, and no folder of the run's own is left anywhere.
void TestRenameExecutor::firstMoveRefused_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<Renames>("renames");
    QTest::addColumn<QStringList>("notKnownFolders");
    QTest::addColumn<QString>("rename");
    QTest::addColumn<int>("linkError");
    QTest::addColumn<QList<qsizetype>>("tried"); // the targets moved, in order, before the stop
    QTest::addColumn<QStringList>("lines"); // %1: the temporary folder; empty: the run succeeds

    const QString folders = "フォルダ“%1/%2”の中のフォルダは名前を変更できません：このファイルシス"
                            "テムでは、フォルダの名前を既存の項目を置き換えずに変更することができ"
                            "ません。何も移動していません";
    const QStringList withFolder { "K/a", "K/b", "N/f", "N/S/" };
    const Renames renamesWithFolder { { "K/a", "x" }, { "N/f", "g" }, { "N/S", "T" },
        { "K/b", "y" } };
    const QStringList filesOnly { "K/a", "N/f", "N/g" };
    const Renames renamesOfFiles { { "K/a", "x" }, { "N/f", "f2" }, { "N/g", "g2" } };

    QTest::newRow("a folder, the no-replace flag refused")
        << withFolder << renamesWithFolder << QStringList { "N" } << "flag" << 0
        << QList<qsizetype> { 2 } << QStringList { folders.arg("%1", "N") };
    QTest::newRow("a folder, renamed nowhere there (EXDEV)")
        << withFolder << renamesWithFolder << QStringList { "N" } << "exdev" << 0
        << QList<qsizetype> { 2 }
        << QStringList { "“%1/N/S”はフォルダで、このファイルシステムでは、この名前の変更が"
                         "できません。何も移動していません" };
    QTest::newRow("files, the flag refused and no second names")
        << filesOnly << renamesOfFiles << QStringList { "N" } << "flag" << int(ENOTSUP)
        << QList<qsizetype> { 1 }
        << QStringList { "フォルダ“%1/N”の中の項目は名前を変更できません：このファイルシステム"
                         "では、既存の項目を置き換えずに名前を変更することも、ファイルに2つ目の"
                         "名前を付けることもできません。何も移動していません" };
    // Not permitted to link a file of one's own: the file system refused it
    // (another user's file may be refused for itself alone: tst_safemove).
    QTest::newRow("files, the flag refused and a second name not permitted")
        << filesOnly << renamesOfFiles << QStringList { "N" } << "flag" << int(EPERM)
        << QList<qsizetype> { 1 }
        << QStringList { "フォルダ“%1/N”の中の項目は名前を変更できません：このファイルシステム"
                         "では、既存の項目を置き換えずに名前を変更することも、ファイルに2つ目の"
                         "名前を付けることもできません。何も移動していません" };
    QTest::newRow("two refused folders: two lines")
        << QStringList { "K/a", "N/f", "N/S/", "M/T/", "M/g" }
        << Renames { { "K/a", "x" }, { "N/f", "f2" }, { "N/S", "S2" }, { "M/T", "T2" },
               { "M/g", "g2" } }
        << QStringList { "N", "M" } << "flag" << 0 << QList<qsizetype> { 2, 3 }
        << QStringList { folders.arg("%1", "N"), folders.arg("%1", "M") };
    QTest::newRow("a file moved first by link, a folder refused elsewhere")
        << QStringList { "K/a", "N/f", "M/T/" }
        << Renames { { "K/a", "x" }, { "N/f", "f2" }, { "M/T", "T2" } } << QStringList { "N", "M" }
        << "flag" << 0 << QList<qsizetype> { 1, 2 } << QStringList { folders.arg("%1", "M") };
    QTest::newRow("files, the flag refused, second names given: renamed by link")
        << filesOnly << renamesOfFiles << QStringList { "N" } << "flag" << 0
        << QList<qsizetype> { 1, 0, 2 } << QStringList();
}

void TestRenameExecutor::firstMoveRefused()
{
    QFETCH(QStringList, entries);
    QFETCH(Renames, renames);
    QFETCH(QStringList, notKnownFolders);
    QFETCH(QString, rename);
    QFETCH(int, linkError);
    QFETCH(QList<qsizetype>, tried);
    QFETCH(QStringList, lines);
    testsupport::TempDir dir;
    populate(dir, entries);
    const QList<MoveTarget> targets = targetsFor(dir, renames);
    const Snapshot before = snapshot(dir.path());
    const NotKnownFolders stand(dir, notKnownFolders, rename, linkError);

    RenameExecutor executor(targets);
    QList<qsizetype> moved;
    executor.setBeforeMove([&moved](RenameExecutor::Pass pass, qsizetype target) {
        if (pass == RenameExecutor::Pass::first)
            moved.append(target);
    });
    QVERIFY(executor.prepare());
    RenamePreflight::Options options;
    options.openFolder
        = [&executor](const QString &path) { return executor.duplicateFolder(path); };
    const RenamePreflight::Result check = RenamePreflight::check(targets, options);
    QVERIFY2(check.ok(), qPrintable(check.lines(targets).join('\n')));

    const bool ran = executor.run();
    const RenameExecutor::Outcome outcome = executor.outcome();
    QCOMPARE(moved.mid(0, tried.size()), tried);
    if (lines.isEmpty()) {
        QVERIFY2(ran, qPrintable(outcome.failureMessage));
        QCOMPARE(snapshot(dir.path()), expectedFrom(dir, before, targets, outcome));
        return;
    }
    QVERIFY(!ran);
    QCOMPARE(moved, tried);
    QCOMPARE(outcome.error, BRZError::runRename1);
    QStringList expected;
    for (const QString &line : std::as_const(lines))
        expected.append(line.arg(dir.path()));
    QCOMPARE(outcome.refusals, expected);
    QCOMPARE(outcome.failureMessage, QString());
    QCOMPARE(outcome.notRestored, QStringList());
    QVERIFY(allOriginal(outcome));
    // (Hidden names included: no folder of the run's own is left.)
    QCOMPARE(snapshot(dir.path()), before);
}

// Another program exchanges the entry of the run's first move in a folder
// not known to rename without replacing with one of its own, just before
// that move: the move finds it is not the listed entry, and the run stops
// as on any changed entry, before anything else moved; nothing is lost.
void TestRenameExecutor::firstMoveMeetsAnotherProgram_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("exchanged"); // with "N/o"
    QTest::addColumn<QString>("rename"); // "flag": the no-replace flag refused
    QTest::newRow("a file") << QStringList { "K/a", "N/f", "N/o" } << "f"
                            << "";
    QTest::newRow("a file, moved by link") << QStringList { "K/a", "N/f", "N/o" } << "f"
                                           << "flag";
    QTest::newRow("a folder") << QStringList { "K/a", "N/f", "N/S/", "N/o/" } << "S"
                              << "";
    QTest::newRow("a folder, the flag refused")
        << QStringList { "K/a", "N/f", "N/S/", "N/o/" } << "S"
        << "flag";
}

void TestRenameExecutor::firstMoveMeetsAnotherProgram()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, exchanged);
    QFETCH(QString, rename);
    testsupport::TempDir dir;
    populate(dir, entries);
    Renames renames { { "K/a", "x" }, { "N/f", "g" } };
    if (exchanged == "S")
        renames.append(qMakePair(QString("N/S"), QString("T")));
    const QList<MoveTarget> targets = targetsFor(dir, renames);
    const qsizetype first = targets.size() - 1;
    const Snapshot before = snapshot(dir.path());
    const NotKnownFolders stand(dir, { "N" }, rename, 0);

    RenameExecutor executor(targets);
    QList<qsizetype> moved;
    const QByteArray folder = QFile::encodeName(dir.filePath("N"));
    executor.setBeforeMove([&](RenameExecutor::Pass pass, qsizetype target) {
        moved.append(target);
        if (pass == RenameExecutor::Pass::first && moved.size() == 1) {
            const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            ::renameat2(fd, QFile::encodeName(exchanged).constData(), fd, "o", RENAME_EXCHANGE);
            ::close(fd);
        }
    });
    QVERIFY(!executor.run());
    const RenameExecutor::Outcome outcome = executor.outcome();
    QCOMPARE(moved, QList<qsizetype> { first });
    QCOMPARE(outcome.error, BRZError::runRename1);
    QCOMPARE(outcome.changedEntry, targets[first].oldPath());
    QCOMPARE(outcome.refusals, QStringList());
    // Every entry is where the other program left it; the listed one is
    // under "o", where the run does not look for it.
    Snapshot expected = before;
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        const QString from = it.key();
        const QString swapped = from.startsWith("N/o") ? "N/" + exchanged + from.mid(3)
            : from.startsWith("N/" + exchanged)        ? "N/o" + from.mid(2 + exchanged.size())
                                                       : from;
        if (swapped != from)
            expected.insert(swapped, it.value());
    }
    QCOMPARE(snapshot(dir.path()), expected);
}

namespace {

// In a child of its own: a user and mount namespace, an overlay there
// (without userxattr: it cannot mark folders of its upper layer), a folder
// "D" made in the merged folder "S" beside the lower layer's "keep", and a
// run over "S/f" and "S/D". What the child saw comes back as lines:
// "skip: why", or the check's lines, the run's error, its refusals and
// failure lines, and every name below the layers afterwards.
QStringList runInAUserNamespace(const QString &base)
{
    const QByteArray answer = testsupport::inChild(true, [&base]() -> QByteArray {
        QStringList out;
        const QByteArray root = QFile::encodeName(base);
        if (::mount("tmpfs", root.constData(), "tmpfs", 0, "mode=0755") != 0)
            return "skip: " + testsupport::why("no tmpfs in the namespace");
        for (const char *name : { "lower", "upper", "work", "merged" })
            QDir(base).mkdir(QString::fromLatin1(name));
        testsupport::TempDir::makeFileAt(base + "/lower/S/keep", "keep");
        const QByteArray options
            = "lowerdir=" + root + "/lower,upperdir=" + root + "/upper,workdir=" + root + "/work";
        if (::mount("overlay", (root + "/merged").constData(), "overlay", 0, options.constData())
            != 0)
            return "skip: " + testsupport::why("no overlay in the namespace");
        const QString merged = base + "/merged";
        testsupport::TempDir::makeFileAt(merged + "/S/f", "f");
        testsupport::TempDir::makeFileAt(merged + "/S/D/inner", "inner");
        QList<MoveTarget> targets { { merged + "/S", "f", "f~", "g", 0 },
            { merged + "/S", "D", "D~", "E", 1 } };
        for (MoveTarget &target : targets)
            EntryIdentity::lookAt(target.oldPath(), false, &target.entry);
        RenameExecutor executor(targets);
        executor.prepare();
        RenamePreflight::Options check;
        check.print = false;
        check.openFolder
            = [&executor](const QString &path) { return executor.duplicateFolder(path); };
        out.append("check: " + RenamePreflight::check(targets, check).userLines().join(" / "));
        executor.run();
        const RenameExecutor::Outcome outcome = executor.outcome();
        out.append("error: " + (outcome.error ? brzErrorName(*outcome.error) : QString()));
        out.append("refusals: " + outcome.refusals.join(" / "));
        out.append("failure: " + outcome.failureMessage);
        out.append("not restored: " + outcome.notRestored.join(" / "));
        QStringList names;
        for (const char *layer : { "merged", "upper" }) {
            QDirIterator it(base + "/" + layer,
                QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                QDirIterator::Subdirectories);
            while (it.hasNext())
                names.append(QDir(base).relativeFilePath(it.next()));
        }
        names.sort();
        out.append("names: " + names.join(' '));
        return out.join('\n').toUtf8();
    });
    return QString::fromUtf8(answer).split('\n');
}

} // namespace

// An overlay in a user namespace cannot mark a folder of its upper layer as
// its own, and renames none made there in a folder its lower layers have
// too (EXDEV): nothing tells that but a rename. The folder is the run's
// first move in that folder; it is refused, the run stops with one line
// for it, and nothing else has moved.
void TestRenameExecutor::overlayInAUserNamespace()
{
    QTemporaryDir base(QDir::tempPath() + "/brisalo-userns-XXXXXX");
    QVERIFY(base.isValid());
    const QStringList lines = runInAUserNamespace(base.path());
    if (lines.first().startsWith("skip: "))
        QSKIP(qPrintable(lines.first().mid(6)));
    const QString merged = base.path() + "/merged";
    QCOMPARE(lines,
        (QStringList { "check: ", "error: runRename1",
            QString("refusals: “%1/S/D”はフォルダで、このファイルシステムでは、この名前の変更が"
                    "できません。何も移動していません")
                .arg(merged),
            "failure: ", "not restored: ",
            "names: merged/S merged/S/D merged/S/D/inner merged/S/f merged/S/keep upper/S "
            "upper/S/D upper/S/D/inner upper/S/f" }));
}

// Two bindfs mounts: "m" shows "src" (files "a" and "u"), "m2" shows "src2"
// (a folder "D", which such a mount cannot rename). The run's first move in
// "m" links "a" as "a~"; the one in "m2" is refused, and the undo takes "a"
// back. Just before, another program changes "a~" beneath the mount, where
// the kernel's cache of that name, still fresh, holds the run's own link.
// Every look asks the file system past that cache: the undo links nothing,
// and the last lines and the list's places are those of the disk.
void TestRenameExecutor::fuseCacheIsLookedPast_data()
{
    QTest::addColumn<QString>("change"); // beneath the mount, of "a~"
    QTest::addColumn<QStringList>("namesInSrc"); // name=content
    QTest::addColumn<QString>("line"); // %1 the mount
    QTest::newRow("exchanged with another file")
        << "exchange" << QStringList { "a~=u", "u=a" }
        << "“%1/a”を元に戻せませんでした：あるはずの“%1/a~”にあるのは別のファイルです。現在どこ"
           "にあるかは不明です";
    QTest::newRow("removed") << "remove" << QStringList { "u=u" }
                             << "“%1/a”を元に戻せませんでした：あるはずの“%1/a~”にあるのは項目なし"
                                "です。現在どこにあるかは不明です";
}

void TestRenameExecutor::fuseCacheIsLookedPast()
{
    QFETCH(QString, change);
    QFETCH(QStringList, namesInSrc);
    QFETCH(QString, line);
    testsupport::TempDir dir;
    populate(dir, { "src/a", "src/u", "src2/D/" });
    QVERIFY(QDir(dir.path()).mkdir("m"));
    QVERIFY(QDir(dir.path()).mkdir("m2"));
    const testsupport::BindfsMount m(dir.filePath("src"), dir.filePath("m"));
    if (!m.isMounted())
        QSKIP(qPrintable(m.why()));
    const testsupport::BindfsMount m2(dir.filePath("src2"), dir.filePath("m2"));
    QVERIFY(m2.isMounted());
    const QList<MoveTarget> targets = targetsFor(dir, { { "m/a", "x" }, { "m2/D", "E" } });
    const QByteArray temporary = QFile::encodeName(dir.filePath("src/a~"));
    RenameExecutor executor(targets);
    executor.setBeforeMove([&](RenameExecutor::Pass, qsizetype target) {
        if (target != 1)
            return;
        if (change == "exchange")
            ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD,
                QFile::encodeName(dir.filePath("src/u")).constData(), RENAME_EXCHANGE);
        else
            ::unlink(temporary.constData());
    });
    QVERIFY(!executor.run());
    const RenameExecutor::Outcome outcome = executor.outcome();
    QCOMPARE(outcome.error, BRZError::runRename1);
    QCOMPARE(outcome.notRestored, QStringList { line.arg(dir.filePath("m")) });
    QCOMPARE(outcome.items[0].place, RenameExecutor::Place::unknown);
    QCOMPARE(outcome.items[1].place, RenameExecutor::Place::original);
    QStringList names;
    for (auto [name, content] : snapshot(dir.filePath("src")).asKeyValueRange())
        names.append(name + "=" + QString::fromUtf8(content).remove("content of src/"));
    QCOMPARE(names, namesInSrc);
}

// A move the disk refuses says why, in the user's language, with the entry
// it was refused for: a file marked immutable after the final check looked
// at it, and a folder that cannot be written (marked so, or without the
// permission).
void TestRenameExecutor::failedMoveSaysWhy_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("line"); // %1 the folder
    QTest::newRow("a file marked immutable")
        << "file marked"
        << "“b”を“b~”に移動できませんでした（フォルダ“%1”）：“%1/b”は変更不可"
           "（immutable）に設定されています";
    QTest::newRow("a folder marked immutable")
        << "folder marked"
        << "“a”を“a~”に移動できませんでした（フォルダ“%1”）：フォルダ“%1”は"
           "変更不可（immutable）に設定されています";
    QTest::newRow("a folder without write permission")
        << "folder unwritable"
        << "“a”を“a~”に移動できませんでした（フォルダ“%1”）：アクセス権がありません";
}

void TestRenameExecutor::failedMoveSaysWhy()
{
    QFETCH(QString, refusal);
    QFETCH(QString, line);
    testsupport::TempDir dir;
    populate(dir, { "a", "b" });
    const QList<MoveTarget> targets = targetsFor(dir, { { "a", "x" }, { "b", "y" } });
    const Snapshot before = snapshot(dir.path());
    std::unique_ptr<testsupport::EntryMark> mark;
    if (refusal != "folder unwritable") {
        mark = std::make_unique<testsupport::EntryMark>(
            refusal == "file marked" ? dir.filePath("b") : dir.path(), FS_IMMUTABLE_FL);
        if (!mark->isSet())
            QSKIP("marking an entry needs root and a file system that keeps the mark");
    }
    // Without write permission on the folder; root, whom permissions do not
    // stop, looks at the disk as another user while the run lasts (on this
    // thread, with no privilege over files).
    const QByteArray folder = QFile::encodeName(dir.path());
    const bool asAnother = refusal == "folder unwritable" && ::geteuid() == 0;
    if (refusal == "folder unwritable") {
        QCOMPARE(::chmod(folder.constData(), 0555), 0);
        if (asAnother)
            ::setfsuid(65534);
    }
    const auto restore = qScopeGuard([&] {
        if (asAnother)
            ::setfsuid(0);
        ::chmod(folder.constData(), 0700);
    });

    RenameExecutor executor(targets);
    QVERIFY(!executor.run());
    const RenameExecutor::Outcome outcome = executor.outcome();
    QCOMPARE(outcome.error, BRZError::runRename1);
    QCOMPARE(outcome.failureMessage, line.arg(dir.path()));
    QVERIFY(allOriginal(outcome));
    QCOMPARE(snapshot(dir.path()), before);
}

BRISALO_TEST_MAIN(TestRenameExecutor)
#include "tst_renameexecutor.moc"
