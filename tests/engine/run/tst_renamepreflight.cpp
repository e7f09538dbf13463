// The check before a run's first move, where it tries a folder's file system:
// what it refuses there, and what its trial leaves and says.

#include "engine/run/renamepreflight.h"

#include "platform/safemove.h"
#include "testsupport.h"
#include "withoutnoreplace.h"

#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <cerrno>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Every name below `root` (hidden ones included), with each file's contents
// ("<dir>" for a folder).
QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QDir(root).relativeFilePath(path),
            it.fileInfo().isDir() && !it.fileInfo().isSymLink()
                ? QByteArray("<dir>")
                : testsupport::TempDir::readAll(path));
    }
    return out;
}

// The folder's own ".brisalo-…" folders.
QStringList ownFolders(const QString &folder)
{
    return QDir(folder).entryList({ ".brisalo-*" }, QDir::Dirs | QDir::Hidden);
}

// Each `old → new` of the folder, with what the final check records.
QList<MoveTarget> targetsIn(const QString &folder, const QList<QPair<QString, QString>> &renames)
{
    QList<MoveTarget> out;
    for (const auto &[oldName, newName] : renames) {
        MoveTarget target { folder, oldName, oldName + "~", newName, out.size() };
        EntryIdentity::lookAt(target.oldPath(), false, &target.entry);
        out.append(target);
    }
    return out;
}

int linkRefused(int, const char *, int, const char *, int)
{
    errno = EPERM;
    return -1;
}

// A folder that gives up no folder's name.
int unlinkKeepingFolders(int dirfd, const char *name, int flags)
{
    if (flags & AT_REMOVEDIR) {
        errno = EPERM;
        return -1;
    }
    return ::unlinkat(dirfd, name, flags);
}

} // namespace

class TestRenamePreflight : public QObject {
    Q_OBJECT

private slots:
    void withoutEitherWayNothingMoves_data();
    void withoutEitherWayNothingMoves();
    void trialFolderThatStaysIsGivenOnce();
    void onAFuseMountThatDeniesRemoval();
};

// A file system that neither renames without replacing nor gives a file a
// second name leaves no way to move anything there without the risk of
// replacing an entry: files, links and folders alike are refused before
// any move, with one line for the folder that names the cause.
void TestRenamePreflight::withoutEitherWayNothingMoves_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a file") << "file";
    QTest::newRow("a symbolic link") << "link";
    QTest::newRow("a folder") << "folder";
}

void TestRenamePreflight::withoutEitherWayNothingMoves()
{
    QFETCH(QString, kind);
    testsupport::TempDir dir;
    dir.makeFile("f", "f");
    if (kind == "file")
        dir.makeFile("x", "x");
    else if (kind == "link")
        QVERIFY(QFile::link("f", dir.filePath("x")));
    else
        dir.makeFile("x/inner", "inner");
    const QList<MoveTarget> targets = targetsIn(dir.path(), { { "f", "g" }, { "x", "y" } });
    const QMap<QString, QByteArray> before = snapshot(dir.path());
    const testsupport::WithoutNoReplace withoutFlag;
    SafeMove::setLinkForTesting(linkRefused);
    // The temporary folder may lie on a file system known to rename without
    // replacing, where the check tries nothing: it is tried here all the same.
    SafeMove::setTrialEverywhereForTesting(true);
    const auto restore = qScopeGuard([] {
        SafeMove::setLinkForTesting(nullptr);
        SafeMove::setTrialEverywhereForTesting(false);
    });

    RenamePreflight::Options quiet;
    quiet.print = false;
    const RenamePreflight::Result check = RenamePreflight::check(targets, quiet);
    QVERIFY(check.hasProblem(0, RenamePreflight::Problem::noSafeMove));
    QVERIFY(check.hasProblem(1, RenamePreflight::Problem::noSafeMove));
    QCOMPARE(check.error(), BRZError::notReadyToRename);
    QCOMPARE(check.userLines(),
        QStringList { QString("フォルダ“%1”の中の項目は名前を変更できません：このファイルシステム"
                              "では、既存の項目を置き換えずに名前を変更することも、ファイルに2つ"
                              "目の名前を付けることもできません。何も移動していません")
                          .arg(dir.path()) });
    QCOMPARE(check.leftBehind, QStringList());
    QCOMPARE(snapshot(dir.path()), before);
}

// The trial's folder cannot be removed: the check passes (the file system
// renames without replacing) and gives that folder by a line; checked
// again, the folder is not tried again and no second folder joins it, and
// the line is given again. (The trial is made everywhere here: the
// temporary folder may be on a file system known to rename without
// replacing, where none is made.)
void TestRenamePreflight::trialFolderThatStaysIsGivenOnce()
{
    testsupport::TempDir dir;
    dir.makeFile("a", "a");
    const QList<MoveTarget> targets = targetsIn(dir.path(), { { "a", "b" } });
    SafeMove::setTrialEverywhereForTesting(true);
    SafeMove::setCallsForTesting(nullptr, unlinkKeepingFolders);
    const auto restore = qScopeGuard([] {
        SafeMove::setCallsForTesting(nullptr, nullptr);
        SafeMove::setTrialEverywhereForTesting(false);
    });

    RenamePreflight::Options quiet;
    quiet.print = false;
    for (int run = 0; run < 2; ++run) {
        const RenamePreflight::Result check = RenamePreflight::check(targets, quiet);
        QVERIFY2(check.ok(), qPrintable(check.lines(targets).join('\n')));
        const QStringList own = ownFolders(dir.path());
        QCOMPARE(own.size(), 1);
        QCOMPARE(check.leftBehind,
            QStringList { QString("名前の変更を試すために作ったフォルダ“%1”を削除できませんでした"
                                  "：この操作は許可されていません")
                              .arg(dir.filePath(own[0])) });
    }
}

// A real FUSE mount that refuses every removal (bindfs --delete-deny) and
// the no-replace rename: a listed folder there is refused before any move,
// and the folder the trial made and could not remove is given by a line,
// once per check, never joined by another.
void TestRenamePreflight::onAFuseMountThatDeniesRemoval()
{
    if (::geteuid() != 0)
        QSKIP("mounting bindfs here needs root");
    if (QStandardPaths::findExecutable("bindfs").isEmpty())
        QSKIP("bindfs is not installed");
    testsupport::TempDir dir;
    dir.makeFile("src/f", "f");
    dir.makeFile("src/S/inner", "inner");
    dir.makeDir("mnt");
    const QString src = dir.filePath("src");
    const QString mnt = dir.filePath("mnt");
    if (QProcess::execute(QStringLiteral("bindfs"), { "--delete-deny", src, mnt }) != 0)
        QSKIP("bindfs cannot mount here");
    const auto unmount
        = qScopeGuard([&mnt] { ::umount2(QFile::encodeName(mnt).constData(), MNT_DETACH); });
    QVERIFY(QFileInfo::exists(mnt + "/S/inner"));
    const QList<MoveTarget> targets = targetsIn(mnt, { { "f", "g" }, { "S", "T" } });
    const QMap<QString, QByteArray> before = snapshot(src);

    RenamePreflight::Options quiet;
    quiet.print = false;
    for (int run = 0; run < 2; ++run) {
        const RenamePreflight::Result check = RenamePreflight::check(targets, quiet);
        QVERIFY(!check.hasProblem(0, RenamePreflight::Problem::folderNotMovable));
        QVERIFY(check.hasProblem(1, RenamePreflight::Problem::folderNotMovable));
        QCOMPARE(check.userLines(),
            QStringList { QString("“%1/S”はフォルダで、このファイルシステムでは、フォルダの名前を"
                                  "既存の項目を置き換えずに変更することができません。何も移動して"
                                  "いません")
                              .arg(mnt) });
        const QStringList own = ownFolders(src);
        QCOMPARE(own.size(), 1);
        QCOMPARE(check.leftBehind,
            QStringList { QString("名前の変更を試すために作ったフォルダ“%1/%2”を削除できませんでし"
                                  "た：この操作は許可されていません")
                              .arg(mnt, own[0]) });
        // Nothing else changed.
        QMap<QString, QByteArray> now = snapshot(src);
        for (auto it = now.begin(); it != now.end();) {
            if (it.key().startsWith(own[0]))
                it = now.erase(it);
            else
                ++it;
        }
        QCOMPARE(now, before);
    }
}

BRISALO_TEST_MAIN(TestRenamePreflight)
#include "tst_renamepreflight.moc"
