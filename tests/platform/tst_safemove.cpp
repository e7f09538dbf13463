#include "platform/safemove.h"

#include "exchangeattakeaway.h"
#include "overlaymount.h"
#include "testsupport.h"
#include "withoutnoreplace.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <bit>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

Q_DECLARE_METATYPE(EntryIdentity)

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
    void exchangeAtTheTakingAway_data();
    void exchangeAtTheTakingAway();
    void onlyACheckedEntryMoves();
    void identityComparison_data();
    void identityComparison();
    void reusedInodeIsAnotherEntry();
    void overlayCopyUpKeepsTheIdentity();
    void refusalIsRememberedPerFolder();
    void guessedNamesInTheOwnFolderStay();
    void ownFolderCannotBeLookedInto();
    void nameRemovedByAnotherProgramFirst();
    void takenNameInTheOwnFolderIsNeverReplaced();
    void withoutSecondNames_data();
    void withoutSecondNames();
    void refusalsOfTheFileSystem_data();
    void refusalsOfTheFileSystem();
};

namespace {

// A file system that refuses the no-replace flag. Plain renames work, but
// taking a name away (a plain rename) can be made to fail: always (-1) or
// the first n times.
int failingTakes = 0;
int renameRefusesFlag(
    int olddirfd, const char *oldName, int newdirfd, const char *newName, unsigned int flags)
{
    if (failingTakes != 0 && !(flags & RENAME_NOREPLACE)) {
        if (failingTakes > 0)
            --failingTakes;
        errno = EPERM;
        return -1;
    }
    return testsupport::renameWithoutNoReplace(olddirfd, oldName, newdirfd, newName, flags);
}

// Every name below the folder (relative, hidden ones included).
QStringList allNames(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(QDir(folder).relativeFilePath(it.next()));
    names.sort();
    return names;
}

EntryIdentity identityAt(const QString &path)
{
    EntryIdentity id;
    EntryIdentity::lookAt(path, false, &id);
    return id;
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
    ::renameat2(
        dirfd, exchangeFirst.constData(), dirfd, exchangeSecond.constData(), RENAME_EXCHANGE);
    exchangeFirst.clear();
}

int renameAfterExchange(
    int olddirfd, const char *oldName, int newdirfd, const char *newName, unsigned int flags)
{
    if (exchangeBeforeRename)
        exchangeOnce(olddirfd);
    if (refuseNoReplace)
        return renameRefusesFlag(olddirfd, oldName, newdirfd, newName, flags);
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
    for (const QString &name : allNames(folder)) {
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

    // The old name went through the mover's own folder, which goes with it.
    {
        const SafeMove done = std::move(mover);
    }
    QCOMPARE(allNames(dir.path()), QStringList({ "b.txt", "c.txt", "folder", "folder/inner.txt" }));
}

// Taking the old name away fails after the new link was made: the new link
// is taken back, or, where that fails too, the result names the second name
// the file is left with. Nothing is left in the move's own folder.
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
    failingTakes = failures;
    SafeMove::setCallsForTesting(renameRefusesFlag, nullptr);
    const auto restore = qScopeGuard([] {
        SafeMove::setCallsForTesting(nullptr, nullptr);
        failingTakes = 0;
    });

    const SafeMoveResult result = SafeMove(dir.path()).move("a.txt", "c.txt");
    QCOMPARE(result.error, EPERM);
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("a.txt")), QByteArray("alpha"));
    QCOMPARE(QFileInfo::exists(dir.filePath("c.txt")), leftover);
    QCOMPARE(result.leftover, leftover ? dir.filePath("c.txt") : QString());
    QCOMPARE(result.message.contains(dir.filePath("c.txt")), leftover);
    QCOMPARE(result.notes.join('\n').contains(dir.filePath("c.txt")), leftover);
    QCOMPARE(allNames(dir.path()),
        leftover ? QStringList({ "a.txt", "c.txt" }) : QStringList({ "a.txt" }));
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
        << false << false << QByteArray("a~") << "decoy"
        << "a~"
        << "“%1/a”を“%1/a~”に移動しましたが、“%1/a~”にあるのは別のファイルで、“%1/a”で確認した"
           "項目ではありません。そのまま残しています";
    QTest::newRow("the old name exchanged, then renamed")
        << false << true << QByteArray("a") << "decoy"
        << "a~"
        << "“%1/a”を“%1/a~”に移動しましたが、“%1/a~”にあるのは別のファイルで、“%1/a”で確認した"
           "項目ではありません。そのまま残しています";
    // By link and unlink, where the flag is refused.
    QTest::newRow("linked, then the new name exchanged")
        << true << false << QByteArray("a~") << "a,decoy"
        << "a~"
        << "“%1/a”を“%1/a~”としてリンクしましたが、その後“%1/a~”にあったのは別のファイルで、確認"
           "した項目ではありませんでした。“%1/a”はその項目のまま削除しておらず、“%1/"
           "a~”も削除していません";
    QTest::newRow("linked, then the old name exchanged")
        << true << false << QByteArray("a") << "a~,decoy"
        << "a"
        << "“%1/a”を“%1/a~”としてリンクしましたが、その後“%1/a”にあったのは別のファイルで、確認"
           "した項目ではありませんでした。その項目は“%1/a~”に残し、“%1/a”はそのままにしています";
    QTest::newRow("the old name exchanged, then linked")
        << true << true << QByteArray("a") << "decoy"
        << "a,a~"
        << "“%1/a”にあったのは別のファイルで、確認した項目ではありませんでした（“%1/a~”として"
           "リンクした時点）。両方の名前をその項目に残しています";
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

    const EntryIdentity expected = identityAt(dir.filePath("a"));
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

// On a file system without the no-replace flag, another program exchanges
// the name a move by link is about to take away, after both names were
// checked: the old name, or the new link being taken back after the old name
// could not be taken. The other program's entry keeps a name, its own where
// that is free, and the result says where; nothing is removed from it.
void TestSafeMove::exchangeAtTheTakingAway_data()
{
    QTest::addColumn<bool>("decoyIsFolder");
    QTest::addColumn<QByteArray>("exchanged");
    QTest::addColumn<int>("failingTakes");
    QTest::addColumn<QString>("listedNames");
    QTest::addColumn<QString>("decoyNames"); // "aside": in the mover's own folder
    QTest::addColumn<QString>("text"); // the message, or the note with "|note"

    QTest::newRow("old name, a file: given back its name")
        << false << QByteArray("a") << 0 << "a~,decoy"
        << "a"
        << "“%1/a”を“%1/a~”としてリンクしましたが、“%1/a”の名前を外したとき、そこにあったのは"
           "別のファイルで、確認した項目ではありませんでした。その項目は現在“%2”にあります";
    QTest::newRow("old name, a folder: kept aside")
        << true << QByteArray("a") << 0 << "a~,decoy"
        << "aside"
        << "“%1/a”を“%1/a~”としてリンクしましたが、“%1/a”の名前を外したとき、そこにあったのは"
           "フォルダで、確認した項目ではありませんでした。その項目はリネーム用のフォルダに"
           "残しています（場所は最後に示します）";
    QTest::newRow("new link taken back, a file: given back its name")
        << false << QByteArray("a~") << 1 << "a,decoy"
        << "a~"
        << "|note“%1/a~”の名前を外したとき、そこにあったのは別のファイルで、確認した項目では"
           "ありませんでした。その項目は現在“%2”にあります";
}

void TestSafeMove::exchangeAtTheTakingAway()
{
    QFETCH(bool, decoyIsFolder);
    QFETCH(QByteArray, exchanged);
    QFETCH(int, failingTakes);
    QFETCH(QString, listedNames);
    QFETCH(QString, decoyNames);
    QFETCH(QString, text);
    testsupport::TempDir dir;
    dir.makeFile("a", "listed");
    if (decoyIsFolder)
        dir.makeFile("decoy/inner", "decoy");
    else
        dir.makeFile("decoy", "decoy");
    const EntryIdentity listed = identityAt(dir.filePath("a"));
    const EntryIdentity decoy = identityAt(dir.filePath("decoy"));
    ::failingTakes = failingTakes;
    const testsupport::ExchangeAtTakeAway intruder(exchanged);
    SafeMove::setCallsForTesting(renameRefusesFlag, nullptr);
    const auto restore = qScopeGuard([] {
        SafeMove::setCallsForTesting(nullptr, nullptr);
        ::failingTakes = 0;
    });

    SafeMoveResult result;
    {
        const SafeMove mover(dir.path());
        result = mover.moveIdentified("a", "a~", listed);
    }
    QVERIFY(intruder.made());
    QVERIFY(!result.ok());

    // Every name of each entry, after the mover (and its own folder, when
    // empty) is gone.
    QStringList namesOfListed;
    QStringList namesOfDecoy;
    for (const QString &name : allNames(dir.path())) {
        const EntryIdentity id = identityAt(dir.filePath(name));
        if (id == listed)
            namesOfListed.append(name);
        else if (id == decoy)
            namesOfDecoy.append(name);
    }
    QCOMPARE(namesOfListed.join(','), listedNames);
    QCOMPARE(namesOfDecoy.size(), 1);
    if (decoyNames == "aside")
        QVERIFY2(namesOfDecoy[0].startsWith(".brisalo-"), qPrintable(namesOfDecoy[0]));
    else
        QCOMPARE(namesOfDecoy[0], decoyNames);
    const QString decoyPath = dir.filePath(namesOfDecoy[0]);
    QCOMPARE(testsupport::TempDir::readAll(decoyPath + (decoyIsFolder ? "/inner" : "")),
        QByteArray("decoy"));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath(listedNames.section(',', 0, 0))),
        QByteArray("listed"));

    // The result says where the other program's entry is (a folder kept
    // aside is given with the move's own folder once that is closed).
    const auto filled = [&](const QString &t) {
        return t.contains("%2") ? t.arg(dir.path(), decoyPath) : t.arg(dir.path());
    };
    if (text.startsWith("|note")) {
        QCOMPARE(result.error, EPERM);
        QVERIFY(!result.changed);
        QCOMPARE(result.notes, QStringList({ filled(text.mid(5)) }));
    } else {
        QCOMPARE(result.error, ESTALE);
        QVERIFY(result.changed);
        QVERIFY(result.moved);
        QCOMPARE(result.message, filled(text));
    }
}

// A move needs the entry as it was checked: with nothing recorded, or with
// another file of the same kind in its place, nothing moves.
void TestSafeMove::onlyACheckedEntryMoves()
{
    testsupport::TempDir dir;
    dir.makeFile("a", "first");
    const EntryIdentity checked = identityAt(dir.filePath("a"));
    SafeMove mover(dir.path());

    SafeMoveResult result = mover.moveIdentified("a", "b", EntryIdentity());
    QCOMPARE(result.error, EINVAL);
    QCOMPARE(result.message,
        QString("“%1/a”は移動前に確認されていないため、移動しませんでした").arg(dir.path()));

    // The checked file stays under another name: the new "a" cannot get its
    // inode number.
    QVERIFY(QFile::rename(dir.filePath("a"), dir.filePath("a.kept")));
    dir.makeFile("a", "second");
    result = mover.moveIdentified("a", "b", checked);
    QCOMPARE(result.error, ESTALE);
    QVERIFY(result.changed);
    QCOMPARE(result.message,
        QString("“%1/a”は移動しませんでした：代わりに別のファイルが置かれています")
            .arg(dir.path()));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("a")), QByteArray("second"));
    QVERIFY(!QFileInfo::exists(dir.filePath("b")));
}

namespace {

EntryIdentity someIdentity()
{
    EntryIdentity id;
    id.mount = 2;
    id.device = 8;
    id.inode = 42;
    id.type = S_IFREG;
    id.hasBirthTime = true;
    id.birthSeconds = 1700000000;
    id.birthNanoseconds = 5;
    return id;
}

} // namespace

void TestSafeMove::identityComparison_data()
{
    QTest::addColumn<EntryIdentity>("other");
    QTest::addColumn<bool>("same");
    const EntryIdentity base = someIdentity();
    const auto with = [&base](auto change) {
        EntryIdentity id = base;
        change(id);
        return id;
    };
    QTest::newRow("same") << base << true;
    QTest::newRow("born later under the same number")
        << with([](EntryIdentity &id) { id.birthNanoseconds = 6; }) << false;
    QTest::newRow("a birth time on one side only") << with([](EntryIdentity &id) {
        id.hasBirthTime = false;
        id.birthSeconds = 0;
        id.birthNanoseconds = 0;
    }) << false;
    QTest::newRow("another mount under the same numbers")
        << with([](EntryIdentity &id) { id.mount = 3; }) << false;
    QTest::newRow("marked since (no other entry)")
        << with([](EntryIdentity &id) { id.marks = EntryIdentity::immutable; }) << true;
    QTest::newRow("other inode") << with([](EntryIdentity &id) { id.inode = 43; }) << false;
    QTest::newRow("other device") << with([](EntryIdentity &id) { id.device = 9; }) << false;
    QTest::newRow("other type") << with([](EntryIdentity &id) { id.type = S_IFDIR; }) << false;
}

void TestSafeMove::identityComparison()
{
    QFETCH(EntryIdentity, other);
    QFETCH(bool, same);
    const EntryIdentity base = someIdentity();
    QCOMPARE(base == other, same);
    QCOMPARE(other == base, same);
}

// A file system that gives a freed inode number to the next new file at once
// (ext4 does): a file made under the checked name with that number is
// another entry, told apart by its birth time, and is not moved.
void TestSafeMove::reusedInodeIsAnotherEntry()
{
    testsupport::TempDir dir;
    dir.makeFile("p", "listed");
    const EntryIdentity checked = identityAt(dir.filePath("p"));
    if (!checked.hasBirthTime)
        QSKIP("this file system keeps no birth times");
    // Files born in the same clock tick share a birth time: wait for the
    // next tick, as files made later by another program would.
    for (int i = 0; i < 100000; ++i) {
        dir.makeFile("tick", "");
        const EntryIdentity probe = identityAt(dir.filePath("tick"));
        QVERIFY(QFile::remove(dir.filePath("tick")));
        if (probe.birthSeconds != checked.birthSeconds
            || probe.birthNanoseconds != checked.birthNanoseconds)
            break;
    }
    QVERIFY(QFile::remove(dir.filePath("p")));
    QString reused;
    for (int i = 0; i < 50 && reused.isEmpty(); ++i) {
        const QString name = QString("n%1").arg(i);
        dir.makeFile(name, "impostor");
        if (identityAt(dir.filePath(name)).inode == checked.inode)
            reused = name;
    }
    if (reused.isEmpty())
        QSKIP("this file system did not give the inode number out again");
    QCOMPARE(::renameat2(AT_FDCWD, QFile::encodeName(dir.filePath(reused)).constData(), AT_FDCWD,
                 QFile::encodeName(dir.filePath("p")).constData(), RENAME_NOREPLACE),
        0);
    QVERIFY(identityAt(dir.filePath("p")) != checked);

    const SafeMoveResult result = SafeMove(dir.path()).moveIdentified("p", "q", checked);
    QCOMPARE(result.error, ESTALE);
    QVERIFY(result.changed);
    QVERIFY(!QFileInfo::exists(dir.filePath("q")));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("p")), QByteArray("impostor"));
}

namespace {

int noReplaceAsked = 0;
int renameCountingRefusals(
    int olddirfd, const char *oldName, int newdirfd, const char *newName, unsigned int flags)
{
    if (flags & RENAME_NOREPLACE)
        ++noReplaceAsked;
    return renameRefusesFlag(olddirfd, oldName, newdirfd, newName, flags);
}

// The folder's own ".brisalo-…" folders.
QStringList ownFolders(const QString &folder)
{
    return QDir(folder).entryList({ ".brisalo-*" }, QDir::Dirs | QDir::Hidden);
}

// Another program that guesses the names a move by link gives in its own
// folder and puts files of its own there first.
QString guessingIn;
void putGuessedNames(int, const char *)
{
    for (const QString &own : ownFolders(guessingIn)) {
        for (const char *guess : { "0", "1", "2", "3" })
            testsupport::TempDir::makeFileAt(
                guessingIn + '/' + own + '/' + QLatin1String(guess), "intruder");
    }
}

// The names moves by link gave in their own folders, in order.
QList<QByteArray> namesGivenAside;
int renameRecordingAside(
    int olddirfd, const char *oldName, int newdirfd, const char *newName, unsigned int flags)
{
    if (olddirfd != newdirfd)
        namesGivenAside.append(QByteArray(newName));
    return renameRefusesFlag(olddirfd, oldName, newdirfd, newName, flags);
}

// A slot look the folder refuses: the move's own folder made unreadable by
// another program once the first move by link has made it.
QString lockingIn;
void lockOwnFolder(int, const char *, const char *)
{
    for (const QString &own : ownFolders(lockingIn))
        ::chmod(QFile::encodeName(lockingIn + '/' + own).constData(), 0);
}

// Another program that removes the name just before the move does.
int unlinkRemovedFirst(int dirfd, const char *name, int flags)
{
    ::unlinkat(dirfd, name, flags);
    return ::unlinkat(dirfd, name, flags);
}

} // namespace

// On an overlay mount a file or folder of the lower layer is copied up into
// the upper layer by its first change, which gives it a new birth time: it
// is still the same entry, and moves as such (a folder, where the mount can
// move lower-layer folders at all).
void TestSafeMove::overlayCopyUpKeepsTheIdentity()
{
    const testsupport::OverlayMount overlay(
        [](const QString &lower) {
            testsupport::TempDir::makeFileAt(lower + "/a", "lower a");
            testsupport::TempDir::makeFileAt(lower + "/S/inner", "inner");
        },
        "redirect_dir=on");
    if (!overlay.isMounted())
        QSKIP(qPrintable(overlay.why()));
    const EntryIdentity file = identityAt(overlay.filePath("a"));
    const EntryIdentity folder = identityAt(overlay.filePath("S"));
    QVERIFY(file.isKnown());
    QVERIFY(folder.isKnown());

    // Writing to both copies them up.
    QFile append(overlay.filePath("a"));
    QVERIFY(append.open(QIODevice::Append));
    append.write(" changed");
    append.close();
    QVERIFY(!testsupport::TempDir::makeFileAt(overlay.filePath("S/new"), "new").isEmpty());
    QVERIFY(identityAt(overlay.filePath("a")) == file);
    QVERIFY(identityAt(overlay.filePath("S")) == folder);

    SafeMove mover(overlay.merged());
    EntryIdentity opened;
    QCOMPARE(EntryIdentity::lookAt(overlay.filePath("S"), true, &opened), 0);
    QVERIFY(opened == folder);
    QVERIFY2(mover.moveIdentified("a", "x", file).ok(), "a lower file copied up");
    QVERIFY2(mover.moveIdentified("S", "T", folder).ok(), "a lower folder copied up");
    QCOMPARE(testsupport::TempDir::readAll(overlay.filePath("x")), QByteArray("lower a changed"));
    QCOMPARE(testsupport::TempDir::readAll(overlay.filePath("T/inner")), QByteArray("inner"));
}

// A folder whose file system refused the no-replace flag once is not asked
// again: every later move there goes straight to the link. Another folder
// is asked on its own.
void TestSafeMove::refusalIsRememberedPerFolder()
{
    testsupport::TempDir dir;
    for (const char *name : { "p/a", "p/b", "p/c", "q/a" })
        dir.makeFile(QLatin1String(name), name);
    noReplaceAsked = 0;
    SafeMove::setCallsForTesting(renameCountingRefusals, nullptr);
    const auto restore = qScopeGuard([] { SafeMove::setCallsForTesting(nullptr, nullptr); });

    {
        const SafeMove p(dir.filePath("p"));
        QVERIFY(p.move("a", "a2").ok());
        QVERIFY(p.moveBytes("b", "b2").ok());
        QVERIFY(p.moveIdentified("c", "c2", identityAt(dir.filePath("p/c"))).ok());
        QCOMPARE(p.lastMethod(), SafeMove::Method::linkThenUnlink);
        QCOMPARE(noReplaceAsked, 1);
    }
    QVERIFY(SafeMove(dir.filePath("q")).move("a", "a2").ok());
    QCOMPARE(noReplaceAsked, 2);
    QCOMPARE(allNames(dir.path()), QStringList({ "p", "p/a2", "p/b2", "p/c2", "q", "q/a2" }));
}

// The names a move by link gives in its own folder cannot be guessed, and a
// name found taken there is never replaced: files another program put there
// under guessed names stay as they are, and the folder, which then cannot be
// removed, says what it holds.
void TestSafeMove::guessedNamesInTheOwnFolderStay()
{
    testsupport::TempDir dir;
    dir.makeFile("a", "listed");
    guessingIn = dir.path();
    namesGivenAside.clear();
    SafeMove::setCallsForTesting(renameRecordingAside, nullptr);
    SafeMove::setBeforeTakeAwayForTesting(putGuessedNames);
    const auto restore = qScopeGuard([] {
        SafeMove::setCallsForTesting(nullptr, nullptr);
        SafeMove::setBeforeTakeAwayForTesting(nullptr);
    });

    SafeMove mover(dir.path());
    const SafeMoveResult result = mover.moveIdentified("a", "b", identityAt(dir.filePath("a")));
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("b")), QByteArray("listed"));
    QVERIFY(!QFileInfo::exists(dir.filePath("a")));
    const QStringList own = ownFolders(dir.path());
    QCOMPARE(own.size(), 1);
    for (const char *guess : { "0", "1", "2", "3" }) {
        QCOMPARE(testsupport::TempDir::readAll(dir.filePath(own[0] + '/' + QLatin1String(guess))),
            QByteArray("intruder"));
    }

    // More moves: every name given aside is 128 bits that share nothing
    // with the others (no counter, no clock), so none can be told in
    // advance.
    for (int i = 0; i < 6; ++i) {
        const QString name = QString("f%1").arg(i);
        dir.makeFile(name, name.toUtf8());
        QVERIFY(mover.moveIdentified(name, name + "2", identityAt(dir.filePath(name))).ok());
    }
    QCOMPARE(namesGivenAside.size(), 7);
    static const QRegularExpression hex128(QStringLiteral("^[0-9a-f]{32}$"));
    for (qsizetype i = 0; i < namesGivenAside.size(); ++i) {
        const QByteArray &name = namesGivenAside[i];
        QVERIFY2(hex128.match(QString::fromLatin1(name)).hasMatch(), name.constData());
        for (qsizetype j = 0; j < i; ++j) {
            const QByteArray a = QByteArray::fromHex(name);
            const QByteArray b = QByteArray::fromHex(namesGivenAside[j]);
            int differing = 0;
            for (qsizetype k = 0; k < a.size(); ++k)
                differing += std::popcount(quint8(a[k] ^ b[k]));
            QVERIFY2(differing >= 24, name.constData());
        }
    }

    const SafeMove::AsideState left = mover.closeAside();
    QCOMPARE(left.folder, dir.filePath(own[0]));
    QCOMPARE(left.entries.size(), 4);
    for (const SafeMove::AsideEntry &entry : left.entries) {
        QVERIFY(entry.path.startsWith(left.folder + '/'));
        QVERIFY(entry.identity == identityAt(entry.path));
    }
}

// The move's own folder made unreadable by another program: a name there
// cannot be looked at, which is no taken name. The move fails with that
// reason, and the file keeps its name.
void TestSafeMove::ownFolderCannotBeLookedInto()
{
    testsupport::TempDir dir;
    // Root is never refused a look: the moves run as another user on this
    // thread alone (the raw call changes only the calling thread), on files
    // of that user's.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
    const bool asRoot = ::geteuid() == 0;
    if (asRoot && ::syscall(SYS_setresuid, -1, 65534, -1) != 0)
        QSKIP("cannot act as another user here");
    const auto back = qScopeGuard([asRoot] {
        if (asRoot)
            ::syscall(SYS_setresuid, -1, 0, -1);
    });
    dir.makeFile("a", "first");
    dir.makeFile("b", "second");
    lockingIn = dir.path();
    SafeMove::setCallsForTesting(renameRefusesFlag, nullptr);
    const auto restore = qScopeGuard([] {
        SafeMove::setCallsForTesting(nullptr, nullptr);
        SafeMove::setAfterMoveForTesting(nullptr);
    });
    SafeMove mover(dir.path());
    QVERIFY(mover.moveIdentified("a", "x", identityAt(dir.filePath("a"))).ok());
    SafeMove::setAfterMoveForTesting(lockOwnFolder);
    const SafeMoveResult result = mover.moveIdentified("b", "y", identityAt(dir.filePath("b")));
    QCOMPARE(result.error, EACCES);
    QVERIFY2(result.message.endsWith("アクセス権がありません"), qPrintable(result.message));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("b")), QByteArray("second"));
    // (Its new link could not be taken back either, and the message says so.)
    QVERIFY2(result.message.contains(dir.filePath("y")), qPrintable(result.message));
    for (const QString &own : ownFolders(dir.path()))
        ::chmod(QFile::encodeName(dir.filePath(own)).constData(), 0700);
}

// A name of the listed file in the move's own folder that another program
// removed before the move could is gone all the same: the move is done, and
// nothing claims a name that is not there.
void TestSafeMove::nameRemovedByAnotherProgramFirst()
{
    testsupport::TempDir dir;
    dir.makeFile("a", "listed");
    SafeMove::setCallsForTesting(renameRefusesFlag, unlinkRemovedFirst);
    const auto restore = qScopeGuard([] { SafeMove::setCallsForTesting(nullptr, nullptr); });

    SafeMove mover(dir.path());
    const SafeMoveResult result = mover.moveIdentified("a", "b", identityAt(dir.filePath("a")));
    QVERIFY2(result.ok(), qPrintable(result.message));
    QVERIFY(result.notes.isEmpty());
    QVERIFY(result.leftover.isEmpty());
    QCOMPARE(mover.closeAside().folder, QString());
    QCOMPARE(allNames(dir.path()), QStringList({ "b" }));
}

namespace {

// Names given in order ("n1", "n2", …) in place of random ones, so a test
// knows them in advance: a move by link's own folder is ".brisalo-n1".
int namesGiven = 0;
QByteArray countedName()
{
    return "n" + QByteArray::number(++namesGiven);
}

class CountedNames {
public:
    explicit CountedNames(SafeMove::NameCall names = countedName)
    {
        namesGiven = 0;
        SafeMove::setNamesForTesting(names);
    }
    ~CountedNames() { SafeMove::setNamesForTesting(nullptr); }
    CountedNames(const CountedNames &) = delete;
    CountedNames &operator=(const CountedNames &) = delete;
};

// Another program that takes the second name given in the move's own
// folder (".brisalo-n1") just as it is given: a file of its own is there
// under it before the move looks.
QString takingIn;
QByteArray nameTakenAsGiven()
{
    const QByteArray name = countedName();
    if (namesGiven == 2)
        testsupport::TempDir::makeFileAt(
            takingIn + "/.brisalo-n1/" + QString::fromLatin1(name), "other");
    return name;
}

// A file system without hard links: every link is refused with this error.
int linkError = EPERM;
int linkRefused(int olddirfd, const char *oldName, int newdirfd, const char *newName, int flags)
{
    // ("c" is linked: another file of the folder given a second name.)
    if (std::strcmp(oldName, "c") == 0)
        return ::linkat(olddirfd, oldName, newdirfd, newName, flags);
    errno = linkError;
    return -1;
}

} // namespace

// The name a move by link gives the old name in its own folder is looked at
// first: one found taken is never replaced (the plain rename into that
// folder would replace it), and another is given.
void TestSafeMove::takenNameInTheOwnFolderIsNeverReplaced()
{
    testsupport::TempDir dir;
    dir.makeFile("a", "listed");
    takingIn = dir.path();
    const CountedNames names(nameTakenAsGiven);
    const testsupport::WithoutNoReplace withoutFlag;

    SafeMove mover(dir.path());
    const SafeMoveResult result = mover.moveIdentified("a", "b", identityAt(dir.filePath("a")));
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath(".brisalo-n1/n2")), QByteArray("other"));
    QCOMPARE(testsupport::TempDir::readAll(dir.filePath("b")), QByteArray("listed"));
    QCOMPARE(namesGiven, 3);
    const SafeMove::AsideState left = mover.closeAside();
    QCOMPARE(left.entries.size(), 1);
    QCOMPARE(left.entries[0].path, dir.filePath(".brisalo-n1/n2"));
    QCOMPARE(allNames(dir.path()), QStringList({ ".brisalo-n1", ".brisalo-n1/n2", "b" }));
}

// A file system that refuses the no-replace rename and gives no file a
// second name either: a move, the only way left being a link, fails with
// that cause, as a refusal of the file system, and leaves nothing. A link
// refused as not permitted may be refused for that file alone (another
// user's file, with protected hard links; a mark a mount does not show): it
// is said as that, also once another file of the folder was given a second
// name, which shows that the file system gives them.
void TestSafeMove::withoutSecondNames_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("anotherUsers"); // the file is another user's, unreadable to us
    QTest::addColumn<bool>("linkedFirst"); // "c" was moved by link first
    QTest::addColumn<QString>("reason");
    const QString none = "このファイルシステムでは、既存の項目を置き換えずに名前を変更することも、"
                         "ファイルに2つ目の名前を付けることもできません";
    const QString thisFile
        = "このファイルシステムでは、既存の項目を置き換えずに名前を変更することができず、"
          "このファイルに2つ目の名前を付けることも許可されませんでした";
    QTest::newRow("not supported") << int(ENOTSUP) << false << false << none;
    QTest::newRow("no such call") << int(ENOSYS) << false << false << none;
    // The kernel lets anyone link a file of their own, and the file system
    // shows that neither the file nor the folder is marked: it refused it.
    QTest::newRow("not permitted, a file of one's own") << int(EPERM) << false << false << none;
    QTest::newRow("not permitted, another user's file") << int(EPERM) << true << false << thisFile;
    QTest::newRow("not permitted, after another file here was linked")
        << int(EPERM) << false << true << thisFile;
}

void TestSafeMove::withoutSecondNames()
{
    QFETCH(int, error);
    QFETCH(bool, anotherUsers);
    QFETCH(bool, linkedFirst);
    QFETCH(QString, reason);
    testsupport::TempDir dir;
    dir.makeFile("a", "listed");
    if (linkedFirst)
        dir.makeFile("c", "linked");
    // Where the kernel protects links, only a user who may not read and
    // write another user's file is refused a link to it for that reason.
    if (anotherUsers) {
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        QFile setting("/proc/sys/fs/protected_hardlinks");
        if (!setting.open(QIODevice::ReadOnly) || setting.readAll().trimmed() != "1")
            QSKIP("the kernel here does not protect hard links");
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(dir.filePath("a")).constData(), 0600) == 0);
    }
    const testsupport::WithoutNoReplace withoutFlag;
    linkError = error;
    SafeMove::setLinkForTesting(linkRefused);
    const auto restore = qScopeGuard([] { SafeMove::setLinkForTesting(nullptr); });

    const bool fileSystemWide = reason.startsWith("このファイルシステムでは、既存の項目を置き換え"
                                                  "ずに名前を変更することも");
    if (error == EPERM && fileSystemWide && !identityAt(dir.path()).marksShown)
        QSKIP("the temporary folder's file system shows no marks");

    SafeMoveResult result;
    {
        const SafeMove mover(dir.path());
        if (linkedFirst)
            QVERIFY(mover.moveIdentified("c", "c2", identityAt(dir.filePath("c"))).ok());
        const EntryIdentity listed = identityAt(dir.filePath("a"));
        // Acting as nobody, whom the file is not given to.
        if (anotherUsers)
            QVERIFY(::seteuid(65534) == 0);
        result = mover.moveIdentified("a", "b", listed);
        if (anotherUsers)
            QVERIFY(::seteuid(0) == 0);
    }
    QCOMPARE(result.error, error);
    QVERIFY(result.refused);
    QCOMPARE(result.noSecondNames, fileSystemWide);
    QVERIFY(!result.moved);
    QCOMPARE(result.message,
        QString("“a”を“b”に移動できませんでした（フォルダ“%1”）：%2").arg(dir.path(), reason));
    QCOMPARE(allNames(dir.path()), linkedFirst ? QStringList({ "a", "c2" }) : QStringList { "a" });
}

namespace {

// A rename that fails with this error, whatever it is asked.
int renameError = EXDEV;
int renameFails(int, const char *, int, const char *, unsigned int)
{
    errno = renameError;
    return -1;
}

} // namespace

// What the file system refuses for an entry, whatever its state (a folder
// where the no-replace rename is refused; a rename an overlay makes for no
// such entry there), is told apart from a move that failed for this entry
// (no permission): a run stops on either, but only the first is the file
// system's answer. Nothing moves.
void TestSafeMove::refusalsOfTheFileSystem_data()
{
    QTest::addColumn<int>("error"); // of the rename
    QTest::addColumn<bool>("folder");
    QTest::addColumn<int>("failed"); // the move's error
    QTest::addColumn<bool>("refused");
    QTest::newRow("a folder, the flag refused") << int(EINVAL) << true << int(ENOTSUP) << true;
    QTest::newRow("a folder, renamed nowhere here") << int(EXDEV) << true << int(EXDEV) << true;
    QTest::newRow("a file, renamed nowhere here") << int(EXDEV) << false << int(EXDEV) << true;
    QTest::newRow("a file, no permission") << int(EACCES) << false << int(EACCES) << false;
    QTest::newRow("a folder, no permission") << int(EACCES) << true << int(EACCES) << false;
}

void TestSafeMove::refusalsOfTheFileSystem()
{
    QFETCH(int, error);
    QFETCH(bool, folder);
    QFETCH(int, failed);
    QFETCH(bool, refused);
    testsupport::TempDir dir;
    if (folder)
        dir.makeFile("a/inner", "inner");
    else
        dir.makeFile("a", "a");
    const QStringList before = allNames(dir.path());
    renameError = error;
    SafeMove::setCallsForTesting(renameFails, nullptr);
    const auto restore = qScopeGuard([] { SafeMove::setCallsForTesting(nullptr, nullptr); });

    const SafeMove mover(dir.path());
    const SafeMoveResult result = mover.moveIdentified("a", "b", identityAt(dir.filePath("a")));
    QCOMPARE(result.error, failed);
    QCOMPARE(result.refused, refused);
    QVERIFY(!result.moved);
    QVERIFY(!result.changed);
    QCOMPARE(allNames(dir.path()), before);
}

BRISALO_TEST_MAIN(TestSafeMove)
#include "tst_safemove.moc"
