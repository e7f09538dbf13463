#include "platform/filesystems.h"

#include "namespacechild.h"
#include "overlaymount.h"
#include "testsupport.h"

#include "platform/uniquefd.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <functional>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class TestFileSystems : public QObject {
    Q_OBJECT

private slots:
    void birthTimes_data();
    void birthTimes();
    void lowerFoldersRename_data();
    void lowerFoldersRename();
    void redirectsFollowed_data();
    void redirectsFollowed();
    void overlayLayers_data();
    void overlayLayers();
    void foldersOfRealOverlays_data();
    void foldersOfRealOverlays();
    void renamesWithoutReplacing_data();
    void renamesWithoutReplacing();
};

void TestFileSystems::birthTimes_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("kept");
    QTest::newRow("ext4") << QByteArray("ext4") << true;
    QTest::newRow("tmpfs") << QByteArray("tmpfs") << true;
    QTest::newRow("overlay: a copy-up gives a new one") << QByteArray("overlay") << false;
    QTest::newRow("FUSE") << QByteArray("fuse") << false;
    QTest::newRow("bindfs") << QByteArray("fuse.bindfs") << false;
    QTest::newRow("NFS") << QByteArray("nfs4") << false;
}

void TestFileSystems::birthTimes()
{
    QFETCH(QByteArray, type);
    QFETCH(bool, kept);
    QCOMPARE(FileSystems::keepsBirthTime(type), kept);
}

// The mount table gives redirect_dir only where it differs from the
// kernel's default: where it gives none, the default decides.
void TestFileSystems::lowerFoldersRename_data()
{
    QTest::addColumn<QByteArrayList>("options");
    QTest::addColumn<bool>("defaultOn");
    QTest::addColumn<bool>("renames");
    const QByteArrayList plain { "rw", "lowerdir=/l", "upperdir=/u", "workdir=/w" };
    QTest::newRow("no option, default off") << plain << false << false;
    QTest::newRow("no option, default on") << plain << true << true;
    QTest::newRow("on") << (plain + QByteArrayList { "redirect_dir=on" }) << false << true;
    QTest::newRow("off, default on")
        << (plain + QByteArrayList { "redirect_dir=off" }) << true << false;
    QTest::newRow("follow only") << (plain + QByteArrayList { "redirect_dir=follow" }) << true
                                 << false;
    QTest::newRow("nofollow") << (plain + QByteArrayList { "redirect_dir=nofollow" }) << true
                              << false;
}

void TestFileSystems::lowerFoldersRename()
{
    QFETCH(QByteArrayList, options);
    QFETCH(bool, defaultOn);
    QFETCH(bool, renames);
    QCOMPARE(FileSystems::renamesLowerFolders(options, defaultOn), renames);
}

// A mount made with redirect_dir on leaves a redirect on every folder of a
// lower layer it renamed; a later mount without it may still follow them.
void TestFileSystems::redirectsFollowed_data()
{
    QTest::addColumn<QByteArrayList>("options");
    QTest::addColumn<bool>("redirectDefault");
    QTest::addColumn<bool>("alwaysFollow");
    QTest::addColumn<bool>("follows");
    const QByteArrayList plain { "rw", "lowerdir=/l", "upperdir=/u", "workdir=/w" };
    QTest::newRow("follow") << (plain + QByteArrayList { "redirect_dir=follow" }) << false << false
                            << true;
    QTest::newRow("nofollow") << (plain + QByteArrayList { "redirect_dir=nofollow" }) << true
                              << true << false;
    QTest::newRow("off, always followed")
        << (plain + QByteArrayList { "redirect_dir=off" }) << false << true << true;
    QTest::newRow("off, not always followed")
        << (plain + QByteArrayList { "redirect_dir=off" }) << false << false << false;
    QTest::newRow("no option, default always followed") << plain << false << true << true;
    QTest::newRow("no option, nothing followed") << plain << false << false << false;
}

void TestFileSystems::redirectsFollowed()
{
    QFETCH(QByteArrayList, options);
    QFETCH(bool, redirectDefault);
    QFETCH(bool, alwaysFollow);
    QFETCH(bool, follows);
    QCOMPARE(FileSystems::followsRedirects(options, redirectDefault, alwaysFollow), follows);
}

// The super block options of overlay lines of /proc/self/mountinfo, as
// kernels 6.1 to 6.18 write them (each row's form was mounted, and what the
// table said copied here): the table escapes space, tab, newline, backslash
// and comma ("\040", "\011", "\012", "\134", "\054"); a layer given to the
// older interface keeps the overlay's own escapes ("\:" for a colon that is
// part of a path, "\\" for a backslash), the table escaping their
// backslashes once more; a layer given one by one (lowerdir+=, datadir+=)
// is taken as it is.
void TestFileSystems::overlayLayers_data()
{
    QTest::addColumn<QByteArray>("superOptions");
    QTest::addColumn<QByteArrayList>("lower");
    QTest::addColumn<QByteArrayList>("dataOnly");
    QTest::addColumn<QByteArray>("upper");
    QTest::addColumn<bool>("userXattr");
    const QByteArrayList none;
    QTest::newRow("one") << QByteArray("rw,lowerdir=/l,upperdir=/u,workdir=/w")
                         << QByteArrayList { "/l" } << none << QByteArray("/u") << false;
    QTest::newRow("several, in order")
        << QByteArray("rw,lowerdir=/l1:/l2:/l3,upperdir=/u,workdir=/w,uuid=on")
        << QByteArrayList { "/l1", "/l2", "/l3" } << none << QByteArray("/u") << false;
    QTest::newRow("a colon inside a path (given as l\\:1)")
        << QByteArray("rw,lowerdir=/t/l\\134:1:/t/l2,upperdir=/t/u,workdir=/t/w")
        << QByteArrayList { "/t/l:1", "/t/l2" } << none << QByteArray("/t/u") << false;
    QTest::newRow("a backslash and a colon inside a path (given as b\\\\\\:c)")
        << QByteArray("rw,lowerdir=/t/b\\134\\134\\134:c,upperdir=/t/u,workdir=/t/w")
        << QByteArrayList { "/t/b\\:c" } << none << QByteArray("/t/u") << false;
    QTest::newRow("a backslash ending a path (given as b\\\\)")
        << QByteArray("rw,lowerdir=/t/b\\134\\134:/t/c,upperdir=/t/u,workdir=/t/w")
        << QByteArrayList { "/t/b\\", "/t/c" } << none << QByteArray("/t/u") << false;
    QTest::newRow("a lone backslash ending the last path (given to fsconfig as b\\)")
        << QByteArray("rw,lowerdir=/t/c:/t/b\\134,upperdir=/t/u,workdir=/t/w")
        << QByteArrayList { "/t/c", "/t/b" } << none << QByteArray("/t/u") << false;
    QTest::newRow("a comma inside a path (given to mount(2) as c\\,d)")
        << QByteArray("rw,lowerdir=/t/c\\134\\054d,upperdir=/t/u,workdir=/t/w")
        << QByteArrayList { "/t/c,d" } << none << QByteArray("/t/u") << false;
    QTest::newRow("a comma inside a path (given to fsconfig)")
        << QByteArray("rw,lowerdir=/t/c\\054d,upperdir=/t/u,workdir=/t/w")
        << QByteArrayList { "/t/c,d" } << none << QByteArray("/t/u") << false;
    QTest::newRow("escapes of the mount table") << QByteArray(
        "rw,lowerdir=/t/sp\\040ace:/t/tab\\011x:/t/new\\012line,upperdir=/t/"
        "u\\040p,workdir=/t/w") << QByteArrayList { "/t/sp ace", "/t/tab\tx", "/t/new\nline" }
                                                << none << QByteArray("/t/u p") << false;
    QTest::newRow("data-only layers after ::")
        << QByteArray("rw,lowerdir=/t/l1:/t/l2::/t/d1::/t/d2,upperdir=/t/u,workdir=/t/w")
        << QByteArrayList { "/t/l1", "/t/l2" } << QByteArrayList { "/t/d1", "/t/d2" }
        << QByteArray("/t/u") << false;
    QTest::newRow("layers given one by one (lowerdir+=, datadir+=)") << QByteArray(
        "rw,lowerdir+=/t/l1,lowerdir+=/t/l2,datadir+=/t/d3,upperdir=/t/u,workdir=/"
        "t/w,uuid=on") << QByteArrayList { "/t/l1", "/t/l2" } << QByteArrayList { "/t/d3" }
                                                                     << QByteArray("/t/u") << false;
    QTest::newRow("layers given one by one keep colons and backslashes")
        << QByteArray("rw,lowerdir+=/t/a:b,lowerdir+=/t/c\\054d,lowerdir+=/t/e\\134f,lowerdir+=/"
                      "t/sp\\040ace,upperdir=/t/u,workdir=/t/w")
        << QByteArrayList { "/t/a:b", "/t/c,d", "/t/e\\f", "/t/sp ace" } << none
        << QByteArray("/t/u") << false;
    QTest::newRow("relative paths, as they were given")
        << QByteArray("rw,lowerdir=l\\134:1:l2,upperdir=u,workdir=w,uuid=on")
        << QByteArrayList { "l:1", "l2" } << none << QByteArray("u") << false;
    QTest::newRow("relative paths given one by one")
        << QByteArray("rw,lowerdir+=l1,datadir+=d3,upperdir=u,workdir=w") << QByteArrayList { "l1" }
        << QByteArrayList { "d3" } << QByteArray("u") << false;
    QTest::newRow("an upper layer with a backslash (given as e\\\\f)")
        << QByteArray("rw,lowerdir=/t/l1,upperdir=/t/e\\134\\134f,workdir=/t/w,uuid=on")
        << QByteArrayList { "/t/l1" } << none << QByteArray("/t/e\\f") << false;
    QTest::newRow("in a user namespace")
        << QByteArray("rw,lowerdir=/t/l,upperdir=/t/u,workdir=/t/w,uuid=on,userxattr")
        << QByteArrayList { "/t/l" } << none << QByteArray("/t/u") << true;
    QTest::newRow("read-only, no upper layer")
        << QByteArray("ro,lowerdir=/t/l1:/t/l2") << QByteArrayList { "/t/l1", "/t/l2" } << none
        << QByteArray() << false;
    QTest::newRow("none") << QByteArray("rw,upperdir=/u") << none << none << QByteArray("/u")
                          << false;
}

void TestFileSystems::overlayLayers()
{
    QFETCH(QByteArray, superOptions);
    QFETCH(QByteArrayList, lower);
    QFETCH(QByteArrayList, dataOnly);
    QFETCH(QByteArray, upper);
    QFETCH(bool, userXattr);
    // (The table's options are parted at every comma: one inside a path is
    // escaped.)
    const FileSystems::OverlayLayers layers = FileSystems::overlayLayers(superOptions.split(','));
    QCOMPARE(layers.lower, lower);
    QCOMPARE(layers.dataOnly, dataOnly);
    QCOMPARE(layers.upper, upper);
    QCOMPARE(layers.userXattr, userXattr);
}

namespace {

QByteArray verdictName(FileSystems::FolderRename verdict)
{
    switch (verdict) {
    case FileSystems::FolderRename::renames:
        return "renames";
    case FileSystems::FolderRename::lowerLayer:
        return "lowerLayer";
    case FileSystems::FolderRename::cannotTell:
        break;
    }
    return "cannotTell";
}

using testsupport::inChild;
using testsupport::why;

// An overlay built the way `form` says, in a tmpfs at `base`: a lower layer
// holding S/low/in, S/gone/in, S/far/in and T/in, and (with a data-only
// layer) a folder S/made there alone. Then, in the merged tree, S/gone is
// removed and made again (opaque), and S/new and S/made are made (upper
// layer alone). For each path of `asked`, what folderRename answers, then
// (after all of them) what the kernel does when asked to rename it.
QByteArray overlayRow(const QByteArray &base, const QString &form, const QByteArray &options,
    const QStringList &asked)
{
    if (::mount("tmpfs", base.constData(), "tmpfs", 0, "mode=0755") != 0)
        return "skip: " + why("tmpfs cannot be mounted here");
    const bool dataLayer
        = form == u"data-only layer" || form == u"one by one" || form == u"escaped names";
    const QByteArray lower = base + (form == u"escaped names" ? "/lo:w\\er" : "/lower");
    const QByteArray data = base + (form == u"escaped names" ? "/da:ta" : "/data");
    const QByteArray upper = base + "/upper";
    const QByteArray work = base + "/work";
    const QByteArray merged = form == u"over its own lower folder" ? lower : base + "/merged";
    for (const QByteArray &folder : { lower, data, upper, work, base + "/merged" })
        ::mkdir(folder.constData(), 0755);
    for (const char *folder :
        { "S", "S/low", "S/low/in", "S/gone", "S/gone/in", "S/far", "S/far/in", "T", "T/in" })
        ::mkdir((lower + '/' + folder).constData(), 0755);
    for (const char *folder : { "S", "S/made", "S/made/in" })
        ::mkdir((data + '/' + folder).constData(), 0755);

    const auto escaped
        = [](QByteArray path) { return path.replace('\\', "\\\\").replace(':', "\\:"); };
    const QByteArray rest
        = ",upperdir=" + upper + ",workdir=" + work + (options.isEmpty() ? "" : "," + options);
    const auto mountOverlay = [&](const QByteArray &all) {
        return ::mount("overlay", merged.constData(), "overlay", 0, all.constData()) == 0;
    };
    bool mounted = false;
    if (form == u"one by one") {
        const int fs = ::fsopen("overlay", FSOPEN_CLOEXEC);
        const auto set = [fs](const char *key, const QByteArray &value) {
            return ::fsconfig(fs, FSCONFIG_SET_STRING, key, value.constData(), 0) == 0;
        };
        mounted = fs >= 0 && set("lowerdir+", lower) && set("datadir+", data)
            && set("upperdir", upper) && set("workdir", work)
            && set("redirect_dir", options.mid(options.indexOf('=') + 1))
            && ::fsconfig(fs, FSCONFIG_CMD_CREATE, nullptr, nullptr, 0) == 0;
        const int made = mounted ? ::fsmount(fs, FSMOUNT_CLOEXEC, 0) : -1;
        mounted = made >= 0
            && ::move_mount(made, "", AT_FDCWD, merged.constData(), MOVE_MOUNT_F_EMPTY_PATH) == 0;
        if (fs >= 0)
            ::close(fs);
        if (made >= 0)
            ::close(made);
    } else if (form == u"relative lower layer") {
        // Given from the tmpfs, as "lower": the table says "lowerdir=lower".
        mounted = ::chdir(base.constData()) == 0 && mountOverlay("lowerdir=lower" + rest);
        if (::chdir("/") != 0)
            return "skip: " + why("no way back from the folder");
    } else if (form == u"redirects followed") {
        // A mount with redirect_dir on renames two lower folders (leaving a
        // redirect on each), the next one follows them.
        const QByteArray m = merged;
        mounted = mountOverlay("lowerdir=" + lower + ",upperdir=" + upper + ",workdir=" + work
                      + ",redirect_dir=on")
            && ::rename((m + "/S/low").constData(), (m + "/S/moved").constData()) == 0
            && ::rename((m + "/S/far").constData(), (m + "/T/far2").constData()) == 0
            && ::umount(m.constData()) == 0 && mountOverlay("lowerdir=" + lower + rest);
    } else {
        QByteArray layers = "lowerdir=" + escaped(lower);
        if (dataLayer)
            layers += "::" + escaped(data);
        mounted = mountOverlay(layers + rest);
    }
    if (!mounted)
        return "skip: " + why(qPrintable("an overlay cannot be mounted here as " + form));

    QDir(QFile::decodeName(merged + "/S/gone")).removeRecursively();
    for (const char *folder : { "S/gone", "S/new", "S/made" }) {
        if (::mkdir((merged + '/' + folder).constData(), 0755) != 0)
            return "skip: " + why("the merged tree takes no new folder");
    }

    // Another reader: one without the right to see trusted.* attributes.
    const bool unprivileged = form == u"unprivileged reader";
    if (unprivileged && (::setresgid(-1, 65534, -1) != 0 || ::setresuid(-1, 65534, -1) != 0))
        return "skip: " + why("no other user");
    QByteArray out;
    for (const QString &path : asked) {
        const qsizetype slash = path.lastIndexOf(u'/');
        const QByteArray folder = merged + '/' + QFile::encodeName(path.left(slash));
        const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        out += QFile::encodeName(path) + '='
            + verdictName(FileSystems::folderRename(fd, QFile::encodeName(path.mid(slash + 1))))
            + '\n';
        ::close(fd);
    }
    if (unprivileged && (::setresuid(-1, 0, -1) != 0 || ::setresgid(-1, 0, -1) != 0))
        return "skip: " + why("no way back to root");
    out += "--\n";
    for (const QString &path : asked) {
        const QByteArray from = merged + '/' + QFile::encodeName(path);
        const QByteArray to = from + "~";
        QByteArray kernel = "renames";
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE)
            == 0)
            ::rename(to.constData(), from.constData());
        else
            kernel = errno == EXDEV ? "lowerLayer" : QByteArray(std::strerror(errno));
        out += QFile::encodeName(path) + '=' + kernel + '\n';
    }
    return out;
}

} // namespace

// On an overlay that renames no folder of a lower layer (redirect_dir off),
// each folder is told apart as the kernel tells it, in every form the mount
// table writes; where an answer is "renames" or "lowerLayer", the kernel
// renames the folder, or refuses (EXDEV), to match. Where a layer cannot be
// looked into, the answer is "cannotTell", unless the upper layer settles it.
void TestFileSystems::foldersOfRealOverlays_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QByteArray>("options");
    QTest::addColumn<QStringList>("expected"); // folder=answer

    const QByteArray off = "redirect_dir=off";
    const QStringList plain { "S/low=lowerLayer", "S/low/in=lowerLayer", "T/in=lowerLayer",
        "S/gone=renames", "S/new=renames", "S/made=renames" };
    QTest::newRow("plain") << "plain" << off << plain;
    QTest::newRow("redirect_dir on: every folder renames")
        << "plain" << QByteArray("redirect_dir=on")
        << QStringList { "S/low=renames", "S/low/in=renames", "T/in=renames", "S/gone=renames",
               "S/new=renames", "S/made=renames" };
    QTest::newRow("with a data-only layer (lowerdir=l::d)") << "data-only layer" << off << plain;
    QTest::newRow("layers given one by one (lowerdir+=, datadir+=)")
        << "one by one" << off << plain;
    QTest::newRow("layers named with ':' and '\\'") << "escaped names" << off << plain;
    // What the upper layer lacks comes from a lower one; what it marks
    // opaque hides them; anything else may be in the unknown lower layer.
    const QStringList lowerUnknown { "S/low=lowerLayer", "S/low/in=lowerLayer", "T/in=lowerLayer",
        "S/gone=renames", "S/new=cannotTell", "S/made=cannotTell" };
    QTest::newRow("a relative lower layer (lowerdir=lower)")
        << "relative lower layer" << off << lowerUnknown;
    QTest::newRow("mounted over its own lower folder")
        << "over its own lower folder" << off << lowerUnknown;
    QTest::newRow("redirects left by an earlier mount, followed")
        << "redirects followed" << QByteArray("redirect_dir=follow")
        << QStringList { "S/moved=lowerLayer", "S/moved/in=lowerLayer", "T/far2=lowerLayer",
               "T/far2/in=lowerLayer", "S/gone=renames", "S/new=renames" };
    // Without the right to read trusted.* attributes, whether a folder
    // found below is hidden (opaque) cannot be told.
    QTest::newRow("a reader who cannot see the overlay's marks")
        << "unprivileged reader" << off
        << QStringList { "S/low=lowerLayer", "S/low/in=lowerLayer", "T/in=lowerLayer",
               "S/gone=cannotTell", "S/new=renames", "S/made=renames" };
    QTest::newRow("in a user namespace (userxattr)")
        << "user namespace" << QByteArray("userxattr," + off) << plain;
}

void TestFileSystems::foldersOfRealOverlays()
{
    QFETCH(QString, form);
    QFETCH(QByteArray, options);
    QFETCH(QStringList, expected);
    // (A user namespace of its own lets any user mount one, where the
    // kernel allows such namespaces.)
    if (::geteuid() != 0 && form != u"user namespace")
        QSKIP("mounting an overlay needs root");
    QTemporaryDir base(QDir::tempPath() + QStringLiteral("/brisalo-overlay-XXXXXX"));
    QVERIFY(base.isValid());
    QStringList asked;
    for (const QString &entry : expected)
        asked.append(entry.section(u'=', 0, 0));
    const QByteArray out = inChild(form == u"user namespace",
        [&] { return overlayRow(QFile::encodeName(base.path()), form, options, asked); });
    if (out.startsWith("skip: "))
        QSKIP(out.mid(6).constData());
    const QStringList lines = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    const qsizetype parting = lines.indexOf(QStringLiteral("--"));
    QVERIFY2(parting >= 0, out.constData());
    QCOMPARE(lines.mid(0, parting), expected);
    // Every answer but "cannotTell" is what the kernel does.
    const QStringList kernel = lines.mid(parting + 1);
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (!expected[i].endsWith(u"=cannotTell"))
            QCOMPARE(kernel.value(i), expected[i]);
    }
}

// Which file systems a run trusts, by their type alone, to rename without
// replacing: the kernel's local ones; not an overlay or a FUSE mount, where
// only a move tells. Each is mounted for real (as root; skipped otherwise).
// A stand-in can make any folder one that is not known.
void TestFileSystems::renamesWithoutReplacing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("known");
    QTest::newRow("tmpfs") << "tmpfs" << true;
    QTest::newRow("overlay") << "overlay" << false;
    QTest::newRow("bindfs (FUSE)") << "bindfs" << false;
    QTest::newRow("tmpfs, said not to be by a stand-in") << "stand-in" << false;
}

namespace {

bool neverKnown(int)
{
    return false;
}

} // namespace

void TestFileSystems::renamesWithoutReplacing()
{
    QFETCH(QString, kind);
    QFETCH(bool, known);
    if (::geteuid() != 0)
        QSKIP("mounting a file system here needs root");
    testsupport::TempDir dir;
    dir.makeDir("src");
    dir.makeDir("mnt");
    const QByteArray mnt = QFile::encodeName(dir.filePath("mnt"));
    std::unique_ptr<testsupport::OverlayMount> overlay;
    QString folder = dir.filePath("mnt");
    bool mounted = false;
    const auto unmount = qScopeGuard([&] {
        if (mounted)
            ::umount2(mnt.constData(), MNT_DETACH);
    });
    if (kind == "overlay") {
        overlay = std::make_unique<testsupport::OverlayMount>([](const QString &) {});
        if (!overlay->isMounted())
            QSKIP(qPrintable(overlay->why()));
        folder = overlay->merged();
    } else if (kind == "bindfs") {
        if (QStandardPaths::findExecutable("bindfs").isEmpty())
            QSKIP("bindfs is not installed");
        if (QProcess::execute("bindfs", { dir.filePath("src"), dir.filePath("mnt") }) != 0)
            QSKIP("bindfs cannot mount here");
        mounted = true;
    } else {
        QCOMPARE(::mount("tmpfs", mnt.constData(), "tmpfs", 0, "mode=0700"), 0);
        mounted = true;
    }
    if (kind == "stand-in")
        FileSystems::setKnownForTesting(neverKnown);
    const auto restore = qScopeGuard([] { FileSystems::setKnownForTesting(nullptr); });
    const UniqueFd fd(
        ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    QVERIFY(fd.isValid());
    QCOMPARE(FileSystems::renamesWithoutReplacing(fd.get()), known);
}

BRISALO_TEST_MAIN(TestFileSystems)
#include "tst_filesystems.moc"
