#include "platform/safemove.h"

#include "testsupport.h"

#include <QDir>
#include <QMap>
#include <QScopeGuard>
#include <QTest>

#include <cerrno>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

class TestSafeMove : public QObject {
    Q_OBJECT

private slots:
    void movesAndKeepsContent();
    void refusesToReplace_data();
    void refusesToReplace();
    void refusesNamesThatAreNotOneEntry_data();
    void refusesNamesThatAreNotOneEntry();
    void missingSourceOrFolder();
    void movesFolderWithContents();
    void movesSymlinkItself();
    void followsFolderWhosePathChanged();
    void linkFallback();
    void linkFallbackOldNameStays_data();
    void linkFallbackOldNameStays();
    void exchangeAtTheMoveIsLeftAlone_data();
    void exchangeAtTheMoveIsLeftAlone();
};

namespace {

// Removing a name fails: always, or only the first time.
int failingCalls = 0;
int unlinkFails(int dirfd, const char *name, int flags)
{
    if (failingCalls != 0) {
        if (failingCalls > 0)
            --failingCalls;
        errno = EPERM;
        return -1;
    }
    return ::unlinkat(dirfd, name, flags);
}

int renameRefusesFlag(int, const char *, int, const char *, unsigned int)
{
    errno = EINVAL;
    return -1;
}

// Another program exchanging two names of the folder (renameat2 with
// RENAME_EXCHANGE), once, at a fixed point of a move: just before the
// rename itself (after the check that precedes it), or just after it.
QByteArray exchangeFirst;
QByteArray exchangeSecond;
bool exchangeBeforeRename = false;
bool refuseNoReplace = false;

void exchangeOnce(int dirfd)
{
    if (exchangeFirst.isEmpty())
        return;
    ::renameat2(dirfd, exchangeFirst.constData(), dirfd, exchangeSecond.constData(),
        RENAME_EXCHANGE);
    exchangeFirst.clear();
}

int renameAfterExchange(
    int olddirfd, const char *oldName, int newdirfd, const char *newName, unsigned int flags)
{
    if (exchangeBeforeRename)
        exchangeOnce(olddirfd);
    if (refuseNoReplace) {
        errno = EINVAL;
        return -1;
    }
    return ::renameat2(olddirfd, oldName, newdirfd, newName, flags);
}

void exchangeAfterMove(int dirfd, const char *, const char *)
{
    if (!exchangeBeforeRename)
        exchangeOnce(dirfd);
}

// For each entry of the folder, named by the name it had at first, every
// name it has now (sorted, joined with ","; "" when it has none).
QMap<QString, QString> namesByFirstName(const QString &folder, const QMap<QString, ino_t> &first)
{
    QMap<ino_t, QStringList> now;
    const QStringList entries
        = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &name : entries) {
        struct stat st;
        if (::lstat(QFile::encodeName(folder + '/' + name).constData(), &st) == 0)
            now[st.st_ino].append(name);
    }
    QMap<QString, QString> out;
    for (auto it = first.cbegin(); it != first.cend(); ++it) {
        QStringList names = now.value(it.value());
        names.sort();
        out.insert(it.key(), names.join(','));
    }
    return out;
}

} // namespace

void TestSafeMove::movesAndKeepsContent()
{
    testsupport::TempDir dir;
    dir.makeFile("a.txt", "alpha");
    SafeMove mover(dir.path());
    QVERIFY(mover.isValid());
    const SafeMoveResult result = mover.move("a.txt", "b.txt");
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(mover.lastMethod(), SafeMove::Method::noReplaceRename);
    QVERIFY(!QFile::exists(dir.filePath("a.txt")));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("b.txt")), QByteArray("alpha"));

    // A case-only change on a file system that tells case apart.
    QVERIFY(SafeMove::move(dir.path(), "b.txt", "B.txt").ok());
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("B.txt")), QByteArray("alpha"));
}

void TestSafeMove::refusesToReplace_data()
{
    QTest::addColumn<QString>("destination");
    QTest::addColumn<bool>("destinationIsFolder");
    QTest::newRow("existing file") << "b.txt" << false;
    // rename(2) would replace an empty folder by a folder.
    QTest::newRow("existing empty folder") << "empty" << true;
    QTest::newRow("onto itself") << "a" << false;
}

void TestSafeMove::refusesToReplace()
{
    QFETCH(QString, destination);
    QFETCH(bool, destinationIsFolder);
    testsupport::TempDir dir;
    dir.makeDir("a");
    dir.makeFile("a/inner.txt", "inner");
    dir.makeFile("b.txt", "bravo");
    dir.makeDir("empty");

    const SafeMoveResult result = SafeMove::move(dir.path(), "a", destination);
    QCOMPARE(result.error, EEXIST);
    QVERIFY(!result.message.isEmpty());
    QVERIFY(result.message.contains(destination));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("a/inner.txt")), QByteArray("inner"));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("b.txt")), QByteArray("bravo"));
    if (destinationIsFolder)
        QVERIFY(QDir(dir.filePath(destination)).isEmpty());
}

void TestSafeMove::refusesNamesThatAreNotOneEntry_data()
{
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::newRow("empty new") << "a.txt"
                               << "";
    QTest::newRow("dot") << "a.txt"
                         << ".";
    QTest::newRow("dot dot") << "a.txt"
                             << "..";
    QTest::newRow("slash") << "a.txt"
                           << "sub/a.txt";
    QTest::newRow("NUL") << "a.txt" << (QString("b") + QChar(u'\0') + "c");
    QTest::newRow("lone surrogate") << "a.txt" << QString(QChar(0xD800)) + "x";
    QTest::newRow("source with slash") << "sub/x.txt"
                                       << "y.txt";
    QTest::newRow("source dot dot") << ".."
                                    << "up";
}

void TestSafeMove::refusesNamesThatAreNotOneEntry()
{
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    testsupport::TempDir dir;
    dir.makeFile("a.txt", "alpha");
    dir.makeFile("sub/x.txt", "x");
    const SafeMoveResult result = SafeMove::move(dir.path(), oldName, newName);
    QCOMPARE(result.error, EINVAL);
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("a.txt")), QByteArray("alpha"));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("sub/x.txt")), QByteArray("x"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList({ "a.txt", "sub" }));
}

void TestSafeMove::missingSourceOrFolder()
{
    testsupport::TempDir dir;
    QCOMPARE(SafeMove::move(dir.path(), "gone.txt", "b.txt").error, ENOENT);

    SafeMove mover(dir.filePath("no-such-folder"));
    QVERIFY(!mover.isValid());
    QCOMPARE(mover.openError(), ENOENT);
    const SafeMoveResult result = mover.move("a", "b");
    QCOMPARE(result.error, ENOENT);
    QVERIFY(!result.message.isEmpty());
}

void TestSafeMove::movesFolderWithContents()
{
    testsupport::TempDir dir;
    dir.makeFile("Images/one.jpg", "1");
    dir.makeFile("Images/deep/two.jpg", "2");
    QVERIFY(SafeMove::move(dir.path(), "Images", "Pictures").ok());
    QVERIFY(!QFileInfo::exists(dir.filePath("Images")));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("Pictures/one.jpg")), QByteArray("1"));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("Pictures/deep/two.jpg")), QByteArray("2"));
}

void TestSafeMove::movesSymlinkItself()
{
    testsupport::TempDir dir;
    dir.makeFile("real.txt", "real");
    QVERIFY(::symlink("real.txt", QFile::encodeName(dir.filePath("link")).constData()) == 0);
    QVERIFY(SafeMove::move(dir.path(), "link", "link2").ok());
    QCOMPARE(QFileInfo(dir.filePath("link2")).symLinkTarget(), dir.filePath("real.txt"));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("real.txt")), QByteArray("real"));
}

// The descriptor names the folder itself: a move after the folder's path
// changed still happens inside it, never in whatever now has the old path.
void TestSafeMove::followsFolderWhosePathChanged()
{
    testsupport::TempDir dir;
    dir.makeFile("f/a.txt", "alpha");
    SafeMove mover(dir.filePath("f"));
    QVERIFY(QDir(dir.path()).rename("f", "g"));
    dir.makeFile("f/a.txt", "impostor");
    QVERIFY(mover.move("a.txt", "b.txt").ok());
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("g/b.txt")), QByteArray("alpha"));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("f/a.txt")), QByteArray("impostor"));
}

void TestSafeMove::linkFallback()
{
    testsupport::TempDir dir;
    dir.makeFile("a.txt", "alpha");
    dir.makeFile("b.txt", "bravo");
    dir.makeFile("folder/inner.txt", "inner");
    SafeMove mover(dir.path());

    SafeMoveResult result = mover.moveByLink("a.txt", "b.txt");
    QCOMPARE(result.error, EEXIST);
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("a.txt")), QByteArray("alpha"));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("b.txt")), QByteArray("bravo"));

    result = mover.moveByLink("a.txt", "c.txt");
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(mover.lastMethod(), SafeMove::Method::linkThenUnlink);
    QVERIFY(!QFile::exists(dir.filePath("a.txt")));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("c.txt")), QByteArray("alpha"));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(dir.filePath("c.txt")).constData(), &st), 0);
    QCOMPARE(st.st_nlink, nlink_t(1));

    // Folders are never moved by a test followed by a rename.
    result = mover.moveByLink("folder", "folder2");
    QCOMPARE(result.error, ENOTSUP);
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("folder/inner.txt")), QByteArray("inner"));
    QVERIFY(!QFileInfo::exists(dir.filePath("folder2")));
}

// Removing the old name fails after the new link was made: the new link is
// taken back, or, where that fails too, the result names the second name
// the file is left with.
void TestSafeMove::linkFallbackOldNameStays_data()
{
    QTest::addColumn<int>("failures"); // -1: every removal fails
    QTest::addColumn<bool>("leftover");
    QTest::newRow("link taken back") << 1 << false;
    QTest::newRow("link stays and is named") << -1 << true;
}

void TestSafeMove::linkFallbackOldNameStays()
{
    QFETCH(int, failures);
    QFETCH(bool, leftover);
    testsupport::TempDir dir;
    dir.makeFile("a.txt", "alpha");
    failingCalls = failures;
    SafeMove::setCallsForTesting(renameRefusesFlag, unlinkFails);
    const auto restore = qScopeGuard([] { SafeMove::setCallsForTesting(nullptr, nullptr); });

    const SafeMoveResult result = SafeMove(dir.path()).move("a.txt", "c.txt");
    QCOMPARE(result.error, EPERM);
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("a.txt")), QByteArray("alpha"));
    QCOMPARE(QFileInfo::exists(dir.filePath("c.txt")), leftover);
    QCOMPARE(result.leftover, leftover ? dir.filePath("c.txt") : QString());
    QCOMPARE(result.message.contains(dir.filePath("c.txt")), leftover);
}

// Another program exchanges names while the listed file "a" is moved to
// "a~": the entry found under a name after the move may have come there
// before the move or after it, and either way is not the listed one. Nothing
// that failed the check is moved again (in particular nothing is moved
// "back" onto "a"), no name is removed from anything but the listed file,
// and the message says what each name holds.
void TestSafeMove::exchangeAtTheMoveIsLeftAlone_data()
{
    QTest::addColumn<bool>("byLink");
    QTest::addColumn<bool>("beforeRename");
    QTest::addColumn<QByteArray>("exchanged"); // the listed side of the exchange with "decoy"
    QTest::addColumn<QString>("listedNames"); // where the listed file is afterwards
    QTest::addColumn<QString>("decoyNames"); // where the unlisted one is
    QTest::addColumn<QString>("message");

    // Under the no-replace rename.
    QTest::newRow("renamed, then the new name exchanged")
        << false << false << QByteArray("a~") << "decoy" << "a~"
        << "“%1/a” was moved to “%1/a~”, but “%1/a~” now holds another file, not the entry "
           "that was checked under “%1/a”; it is left there";
    QTest::newRow("the old name exchanged, then renamed")
        << false << true << QByteArray("a") << "decoy" << "a~"
        << "“%1/a” was moved to “%1/a~”, but “%1/a~” now holds another file, not the entry "
           "that was checked under “%1/a”; it is left there";
    // By link and unlink, where the flag is refused.
    QTest::newRow("linked, then the new name exchanged")
        << true << false << QByteArray("a~") << "a,decoy" << "a~"
        << "“%1/a” was linked as “%1/a~”, but “%1/a~” then held another file, not the entry "
           "that was checked; “%1/a” still holds that entry and was not removed, and the "
           "second name it was given is no longer “%1/a~”";
    QTest::newRow("linked, then the old name exchanged")
        << true << false << QByteArray("a") << "a~,decoy" << "a"
        << "“%1/a” was linked as “%1/a~”, but “%1/a” then held another file, not the entry "
           "that was checked; that entry is left under “%1/a~”, and “%1/a” is left as it is";
    QTest::newRow("the old name exchanged, then linked")
        << true << true << QByteArray("a") << "decoy" << "a,a~"
        << "“%1/a” held another file, not the entry that was checked, when it was linked as "
           "“%1/a~”; both names are left to it";
}

void TestSafeMove::exchangeAtTheMoveIsLeftAlone()
{
    QFETCH(bool, byLink);
    QFETCH(bool, beforeRename);
    QFETCH(QByteArray, exchanged);
    QFETCH(QString, listedNames);
    QFETCH(QString, decoyNames);
    QFETCH(QString, message);
    testsupport::TempDir dir;
    dir.makeFile("a", "listed");
    dir.makeFile("decoy", "decoy");
    QMap<QString, ino_t> first;
    for (const char *name : { "a", "decoy" }) {
        struct stat st;
        QCOMPARE(::lstat(QFile::encodeName(dir.filePath(name)).constData(), &st), 0);
        first.insert(QString::fromLatin1(name), st.st_ino);
    }
    exchangeFirst = exchanged;
    exchangeSecond = "decoy";
    exchangeBeforeRename = beforeRename;
    refuseNoReplace = byLink;
    SafeMove::setCallsForTesting(renameAfterExchange, nullptr);
    SafeMove::setAfterMoveForTesting(exchangeAfterMove);
    const auto restore = qScopeGuard([] {
        SafeMove::setCallsForTesting(nullptr, nullptr);
        SafeMove::setAfterMoveForTesting(nullptr);
        exchangeFirst.clear();
    });

    EntryIdentity expected;
    const SafeMoveResult result = SafeMove(dir.path()).moveIdentified("a", "a~", expected);
    QVERIFY(exchangeFirst.isEmpty()); // the exchange was made
    QCOMPARE(result.error, ESTALE);
    QVERIFY(result.changed);
    QCOMPARE(result.message, message.arg(dir.path()));
    const QMap<QString, QString> expectedNames { { "a", listedNames }, { "decoy", decoyNames } };
    QCOMPARE(namesByFirstName(dir.path(), first), expectedNames);
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("decoy")),
        listedNames.contains("decoy") ? QByteArray("listed") : QByteArray("decoy"));
}

BRISALO_TEST_MAIN(TestSafeMove)
#include "tst_safemove.moc"
