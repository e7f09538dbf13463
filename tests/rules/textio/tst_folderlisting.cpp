/*
 * Tests for collectFolderContents and compareByFileName against real folders built in a temporary
 * directory. Each test builds a small tree, lists it, and checks the absolute paths appended to
 * the list, often made relative for readability, along with the outcome's completeness and error
 * details. The cases cover depth limits, hidden and undecodable names, natural and locale-aware
 * name order with stable ties, symbolic links that are listed but not followed, path cleaning, and
 * folders that cannot be opened. Sorted listings are checked against a stable sort of the unsorted
 * listing using compareByFileName, so the two functions must agree.
 */
#include "rules/textio/folderlisting.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QLocale>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unicode/coll.h>
#include <unicode/locid.h>

namespace {

// The listed paths relative to `root`, for readable comparisons.
QStringList relative(const QStringList &paths, const QString &root)
{
    // Only paths under root followed by a slash are cut, so a sibling named root plus more letters
    // stays whole, and any other path is kept as given.
    QStringList out;
    for (const QString &p : paths)
        out.append(p.startsWith(root + u'/') ? p.sliced(root.size() + 1) : p);
    return out;
}

} // namespace

class TestFolderListing : public QObject {
    Q_OBJECT
private slots:
    // maxDepth 1 lists root's children, 2 adds their children, 0 lists every level, and a negative
    // value acts like 1.
    void depthLimits_data()
    {
        QTest::addColumn<int>("maxDepth");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one-level") << 1 << QStringList { "a", "a.txt", "z.txt" };
        QTest::newRow("two-levels")
            << 2 << QStringList { "a", "a/b", "a/file.txt", "a.txt", "z.txt" };
        // The listing is depth first: each folder's contents come straight after it, so everything
        // under a precedes a.txt.
        QTest::newRow("every-level") << 0
                                     << QStringList { "a", "a/b", "a/b/c", "a/b/c/deep.txt",
                                            "a/file.txt", "a.txt", "z.txt" };
        QTest::newRow("negative-is-children-only") << -3 << QStringList { "a", "a.txt", "z.txt" };
    }
    void depthLimits()
    {
        QFETCH(int, maxDepth);
        QFETCH(QStringList, expected);
        testsupport::TempDir dir;
        dir.makeFile("z.txt");
        dir.makeFile("a.txt");
        dir.makeFile("a/file.txt");
        dir.makeFile("a/b/c/deep.txt");

        QStringList into;
        // The true argument selects the sorted order checked here; the unsorted/sorted pairs
        // further down call it with false to get the listing's own order.
        const FolderListingOutcome outcome
            = collectFolderContents(dir.path(), 1, true, into, maxDepth);
        QVERIFY(outcome.isComplete());
        QCOMPARE(relative(into, dir.path()), expected);
    }

    void emptyFolderAndAppending()
    {
        testsupport::TempDir dir;
        dir.makeDir("empty");
        // into is appended to, never cleared: an empty folder leaves the earlier entry as the only
        // one and adds nothing for the folder itself.
        QStringList into { "/already/there" };
        QVERIFY(collectFolderContents(dir.filePath("empty"), 1, true, into, 0).isComplete());
        QCOMPARE(into, QStringList { "/already/there" });
    }

    // Names starting with a dot are left out, and so is everything inside a hidden folder, even
    // names that are not hidden themselves.
    void hiddenEntriesLeftOut()
    {
        testsupport::TempDir dir;
        dir.makeFile(".hidden");
        dir.makeFile(".config/inside.txt");
        dir.makeFile("shown/.secret");
        dir.makeFile("shown/visible.txt");
        QStringList into;
        QVERIFY(collectFolderContents(dir.path(), 1, true, into, 0).isComplete());
        QCOMPARE(relative(into, dir.path()), (QStringList { "shown", "shown/visible.txt" }));
    }

    void naturalOrder()
    {
        testsupport::TempDir dir;
        for (const char *name :
            { "file10.txt", "file2.txt", "B.txt", "a.txt", "file1.txt", "写真.jpg", "ｃ.txt" })
            dir.makeFile(name);
        QStringList into;
        QVERIFY(collectFolderContents(dir.path(), 1, true, into, 1).isComplete());
        // Case and character width are ignored (a, B, then the full-width c), digit runs compare
        // by value so file2 precedes file10, and the Japanese name comes last.
        QCOMPARE(relative(into, dir.path()),
            (QStringList {
                "a.txt", "B.txt", "ｃ.txt", "file1.txt", "file2.txt", "file10.txt", "写真.jpg" }));
    }

    // The three same names differ only in case and compare as equal, so the sorted listing must
    // keep them in the order the unsorted listing gave; other.txt sorts before them and is taken
    // off first.
    void sameNamesKeepListingOrder()
    {
        testsupport::TempDir dir;
        for (const char *name : { "same.txt", "SAME.txt", "Same.txt", "other.txt" })
            dir.makeFile(name);
        QStringList unsorted;
        // The unsorted listing's order is whatever the folder yields, so it serves as the
        // reference for tie order rather than a fixed list.
        collectFolderContents(dir.path(), 1, false, unsorted, 1);
        unsorted.removeIf([](const QString &p) { return p.endsWith("other.txt"); });
        QStringList sorted;
        collectFolderContents(dir.path(), 1, true, sorted, 1);
        QCOMPARE(sorted.takeFirst(), dir.filePath("other.txt"));
        QCOMPARE(sorted, unsorted);
    }

    // A large folder's sort keys and paths are made on several threads: the
    // paths must be its entries', the order the pairwise comparison's, ties
    // in listing order.
    void largeFolderInFileBrowserOrder()
    {
        testsupport::TempDir dir;
        // Several stems differ only in case, so many names tie and their relative order must come
        // from the listing.
        const char *stems[] = { "file", "File", "FILE", "é", "e", "写真", "ｃ", "c", "Ab" };
        QSet<QString> made;
        // Name i is stem i%9, then number i/9, then .TXT or .txt in alternating runs of three:
        // i=10 gives File, 1 and, as 10/3=3 is odd, .txt, so File1.txt.
        for (int i = 0; i < 9000; ++i) {
            const QString name = QString::fromUtf8(stems[i % 9]) + QString::number(i / 9)
                + ((i / 3) % 2 ? QStringLiteral(".txt") : QStringLiteral(".TXT"));
            const int fd = ::open(
                QFile::encodeName(dir.filePath(name)).constData(), O_CREAT | O_WRONLY, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
            made.insert(dir.filePath(name));
        }
        QStringList unsorted;
        QVERIFY(collectFolderContents(dir.path(), 1, false, unsorted, 1).isComplete());
        QVERIFY(unsorted.size() > 8192);
        // Equal sets and equal sizes together show each made file is listed exactly once and
        // nothing else appears.
        QCOMPARE(QSet<QString>(unsorted.cbegin(), unsorted.cend()), made);
        QCOMPARE(unsorted.size(), made.size());
        // The reference is a stable sort with the pairwise comparison, so ties keep listing order,
        // which the sorted listing must match.
        std::stable_sort(unsorted.begin(), unsorted.end(), [](const QString &a, const QString &b) {
            return compareByFileName(a, b, std::weak_ordering::less);
        });
        QStringList sorted;
        QVERIFY(collectFolderContents(dir.path(), 1, true, sorted, 1).isComplete());
        QCOMPARE(sorted, unsorted);
    }

    void compareNames_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        // expected gives the sign of a against b; only the last path component is compared, so
        // /z/a precedes /a/b and the folders in the numeric row play no part.
        QTest::newRow("numeric") << "/x/file2"
                                 << "/y/file10" << -1;
        QTest::newRow("case-only") << "A.txt"
                                   << "a.txt" << 0;
        QTest::newRow("full-width-same") << "ａ"
                                         << "a" << 0;
        QTest::newRow("last-component-only") << "/z/a"
                                             << "/a/b" << -1;
        QTest::newRow("descending") << "b"
                                    << "a" << 1;
    }
    void compareNames()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        // The sign becomes an ordering, and the loop below checks that compareByFileName is true
        // for that ordering and false for the other two.
        const std::weak_ordering order = expected < 0 ? std::weak_ordering::less
            : expected > 0                            ? std::weak_ordering::greater
                                                      : std::weak_ordering::equivalent;
        QVERIFY(compareByFileName(a, b, order));
        for (auto other : { std::weak_ordering::less, std::weak_ordering::equivalent,
                 std::weak_ordering::greater }) {
            if (other != order)
                QVERIFY(!compareByFileName(a, b, other));
        }
    }

    // Names whose numbers mix ASCII and Arabic-Indic digits, in locales
    // where those digits are foreign and native: the comparison is a strict
    // weak ordering and sorts as the listing does.
    void mixedDigitsOrderedAsListed_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("Japanese") << "ja_JP";
        QTest::newRow("Arabic") << "ar_EG";
        QTest::newRow("English") << "en_US";
    }
    void mixedDigitsOrderedAsListed()
    {
        QFETCH(QString, locale);
        UErrorCode status = U_ZERO_ERROR;
        const std::unique_ptr<icu::Collator> collator(
            icu::Collator::createInstance(icu::Locale(locale.toLatin1().constData()), status));
        const icu::Locale valid
            = collator ? collator->getLocale(ULOC_VALID_LOCALE, status) : icu::Locale::getRoot();
        // ICU may fall back to another collation; the test is skipped unless the valid locale's
        // language is the requested two-letter code.
        if (U_FAILURE(status) || QByteArray(valid.getLanguage()) != locale.left(2).toLatin1())
            QSKIP(qPrintable("ICU has no collation for " + locale + " here"));
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        // The guard restores the default locale on every exit, including a failed check that
        // returns from the slot early.
        const auto restore = qScopeGuard([&previous] { QLocale::setDefault(previous); });

        // Every name of one to three digits of 0 and 1, each ASCII or
        // Arabic-Indic, after "file".
        const QString digits = QStringLiteral("01\u0660\u0661");
        QStringList names;
        // Four digits give 4, 16 and 64 names of length 1 to 3, 84 in all. Digits are appended
        // least significant first: n=6 at length 2 takes digits[6%4]=digits[2], then digits[1].
        for (int length = 1; length <= 3; ++length) {
            int count = 1;
            for (int i = 0; i < length; ++i)
                count *= int(digits.size());
            for (int n = 0; n < count; ++n) {
                QString name = QStringLiteral("file");
                for (int i = 0, rest = n; i < length; ++i, rest /= int(digits.size()))
                    name += digits.at(rest % digits.size());
                names.append(name);
            }
        }
        const qsizetype n = names.size();
        // An n by n table of results, 7056 entries for 84 names, with the pair i, j at i*n+j.
        std::vector<int> order(size_t(n * n));
        for (qsizetype i = 0; i < n; ++i) {
            for (qsizetype j = 0; j < n; ++j) {
                const bool less = compareByFileName(names[i], names[j], std::weak_ordering::less);
                const bool same
                    = compareByFileName(names[i], names[j], std::weak_ordering::equivalent);
                const bool greater
                    = compareByFileName(names[i], names[j], std::weak_ordering::greater);
                // Exactly one of the three orderings holds for each pair.
                QCOMPARE(int(less) + int(same) + int(greater), 1);
                order[size_t(i * n + j)] = less ? -1 : greater ? 1 : 0;
            }
        }
        const auto cmp = [&](qsizetype i, qsizetype j) { return order[size_t(i * n + j)]; };
        for (qsizetype i = 0; i < n; ++i) {
            // Each name is the same as itself, and swapping the arguments flips the sign.
            QCOMPARE(cmp(i, i), 0);
            for (qsizetype j = 0; j < n; ++j) {
                QVERIFY2(cmp(i, j) == -cmp(j, i), qPrintable(names[i] + " / " + names[j]));
                for (qsizetype k = 0; k < n; ++k) {
                    // Less and the same are both transitive.
                    if (cmp(i, j) <= 0 && cmp(j, k) <= 0 && (cmp(i, j) < 0 || cmp(j, k) < 0))
                        QVERIFY2(cmp(i, k) < 0,
                            qPrintable(names[i] + " / " + names[j] + " / " + names[k]));
                    if (cmp(i, j) == 0 && cmp(j, k) == 0)
                        QVERIFY2(cmp(i, k) == 0,
                            qPrintable(names[i] + " / " + names[j] + " / " + names[k]));
                }
            }
        }

        // The same names as real files must list in the order that a stable sort of their unsorted
        // listing gives, under each locale.
        testsupport::TempDir dir;
        for (const QString &name : std::as_const(names))
            dir.makeFile(name);
        QStringList unsorted;
        QVERIFY(collectFolderContents(dir.path(), 1, false, unsorted, 1).isComplete());
        QCOMPARE(unsorted.size(), names.size());
        std::stable_sort(unsorted.begin(), unsorted.end(), [](const QString &a, const QString &b) {
            return compareByFileName(a, b, std::weak_ordering::less);
        });
        QStringList sorted;
        QVERIFY(collectFolderContents(dir.path(), 1, true, sorted, 1).isComplete());
        QCOMPARE(sorted, unsorted);
    }

    // The links point to their own folder, to its parent and to real; each is listed as an entry
    // but never entered, so real is not walked twice and loop and up do not recurse.
    void symbolicLinksNeverEntered()
    {
        testsupport::TempDir dir;
        dir.makeFile("real/inner.txt");
        const QByteArray root = QFile::encodeName(dir.path());
        QCOMPARE(::symlink(".", (root + "/real/loop").constData()), 0);
        QCOMPARE(::symlink("..", (root + "/real/up").constData()), 0);
        QCOMPARE(::symlink((root + "/real").constData(), (root + "/link").constData()), 0);
        QStringList into;
        QVERIFY(collectFolderContents(dir.path(), 1, true, into, 0).isComplete());
        QCOMPARE(relative(into, dir.path()),
            (QStringList { "link", "real", "real/inner.txt", "real/loop", "real/up" }));
    }

    void pathsAreCleanAndAbsolute()
    {
        testsupport::TempDir dir;
        dir.makeFile("sub/x.txt");
        QStringList into;
        // The path carries ., .. and a trailing slash; the listed path must be the plain absolute
        // form that filePath gives.
        collectFolderContents(dir.path() + "/./sub/../sub/", 1, true, into, 0);
        QCOMPARE(into, QStringList { dir.filePath("sub/x.txt") });
    }

    void folderItselfUnlistable()
    {
        testsupport::TempDir dir;
        const QString file = dir.makeFile("plain.txt");
        QStringList into;
        FolderListingOutcome outcome
            = collectFolderContents(dir.filePath("missing"), 1, true, into, 0);
        // A missing folder fails at the top: ok() is false and error holds the path as given and
        // errno ENOENT.
        QVERIFY(!outcome.ok());
        QCOMPARE(outcome.error->path, dir.filePath("missing"));
        QCOMPARE(outcome.error->systemError, ENOENT);
        QVERIFY(!outcome.error->message().isEmpty());

        // A plain file fails with ENOTDIR, and neither failed call appends anything to into.
        outcome = collectFolderContents(file, 1, true, into, 0);
        QCOMPARE(outcome.error->systemError, ENOTDIR);
        QVERIFY(into.isEmpty());
    }

    void unreadableSubfolderSkipped()
    {
        // Root reads the folder despite mode 0, so no skip would occur to check.
        if (::geteuid() == 0)
            QSKIP("Permission bits do not stop root from reading a folder");
        testsupport::TempDir dir;
        dir.makeFile("a/secret.txt");
        dir.makeFile("b/open.txt");
        const QByteArray locked = QFile::encodeName(dir.filePath("a"));
        QCOMPARE(::chmod(locked.constData(), 0), 0);
        QStringList into;
        const FolderListingOutcome outcome = collectFolderContents(dir.path(), 1, true, into, 0);
        ::chmod(locked.constData(), 0700);
        // The mode was restored just above, before any check, since a failing check returns at
        // once and would leave the folder locked.
        QVERIFY(outcome.ok());
        // ok() concerns the top folder; one skipped subfolder leaves it true but makes the outcome
        // incomplete.
        QVERIFY(!outcome.isComplete());
        QCOMPARE(outcome.skippedFolders.size(), 1);
        QCOMPARE(outcome.skippedFolders.front().path, dir.filePath("a"));
        QCOMPARE(outcome.skippedFolders.front().systemError, EACCES);
        // a itself is still listed; only its contents are missing.
        QCOMPARE(relative(into, dir.path()), (QStringList { "a", "b", "b/open.txt" }));
    }

    void undecodableNamesLeftOut()
    {
        testsupport::TempDir dir;
        dir.makeFile("good.txt");
        const QByteArray root = QFile::encodeName(dir.path());
        const QByteArray badFile = root + "/bad\xff.txt";
        const QByteArray badDir = root + "/dir\xfe";
        // The temporary folder cannot remove names it cannot decode.
        const auto cleanup = qScopeGuard([&] {
            ::unlink(badFile.constData());
            ::rmdir(badDir.constData());
        });
        const int fd = ::open(badFile.constData(), O_CREAT | O_WRONLY, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        QCOMPARE(::mkdir(badDir.constData(), 0700), 0);
        QStringList into;
        const FolderListingOutcome outcome = collectFolderContents(dir.path(), 1, true, into, 0);
        // Both names are counted in skippedUndecodableNames and left out of into, yet the outcome
        // still counts as complete.
        QVERIFY(outcome.isComplete());
        QCOMPARE(outcome.skippedUndecodableNames, 2);
        QCOMPARE(relative(into, dir.path()), QStringList { "good.txt" });
    }
};

BRISALO_TEST_MAIN(TestFolderListing)
#include "tst_folderlisting.moc"
