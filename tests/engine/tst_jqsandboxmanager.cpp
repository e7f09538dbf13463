/*
 * Checks how a manager of folder grants stores bookmark data, picks which stored grant covers a
 * path, and starts access through a backend. Each test builds a manager over a FakeBackend, which
 * turns folder paths into readable data, and over a settings store of its own. It then inspects
 * the list saved under "writableBookmarks", the folders the manager holds and the order of backend
 * access starts. The FakeBackend pointer is only valid while the manager that owns it lives.
 * Separate tests drive the Linux backend against real temporary folders and the process-wide
 * shared manager against the app group store.
 */
#include "engine/jqsandboxmanager.h"
#include "platform/settingsstore.h"
#include "rules/settings/userdefaults.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QSet>
#include <QSignalSpy>

#include <cstdio>

namespace {

// Grants by name: the data is "bm:<path>#<n>", where n counts how often the
// folder was bookmarked when `freshEveryTime` is set.
class FakeBackend : public BookmarkBackend {
public:
    QSet<QString> folders; // folders that exist
    QSet<QByteArray> stale; // data the platform calls stale
    QSet<QString> refused; // folders whose access start fails
    QSet<QString> unbookmarkable; // folders no data can be made for
    QStringList started; // every access start, in order
    // When set, each datum carries the running count, so two bookmarks of one folder differ;
    // otherwise every datum ends in #0.
    bool freshEveryTime = false;
    // Counts every successful makeBookmark call, even while freshEveryTime is off.
    int made = 0;

    std::optional<QByteArray> makeBookmark(const QString &path) override
    {
        if (!folders.contains(path) || unbookmarkable.contains(path))
            return std::nullopt;
        ++made;
        // With freshEveryTime set, the second successful call for /x yields "bm:/x#2"; without it,
        // the result is always "bm:/x#0".
        return "bm:" + path.toUtf8() + "#" + QByteArray::number(freshEveryTime ? made : 0);
    }
    std::optional<Resolved> resolve(const QByteArray &bookmark) override
    {
        if (!bookmark.startsWith("bm:"))
            return std::nullopt;
        // Takes the text between the prefix and the last '#': for "bm:/a/b#0" the '#' is at index
        // 7, so 4 characters from index 3 give "/a/b".
        const QString path = QString::fromUtf8(bookmark.mid(3, bookmark.lastIndexOf('#') - 3));
        if (!folders.contains(path))
            return std::nullopt;
        // Staleness is looked up by the whole datum, so only the exact bytes put into stale count,
        // not the folder.
        return Resolved { path, stale.contains(bookmark) };
    }
    bool startAccess(const QString &path) override
    {
        // Recorded before the refusal check, so refused folders still appear in started.
        started.append(path);
        return !refused.contains(path);
    }
    void stopAccess(const QString &) override { }
};

} // namespace

class TestJQSandBoxManager : public QObject {
    Q_OBJECT

    int m_storeNumber = 0;
    std::unique_ptr<SettingsStore> m_store;
    // Points into the backend that the manager owns; it is invalid once that manager is destroyed.
    FakeBackend *m_fake = nullptr;

    std::unique_ptr<JQSandBoxManager> makeManager()
    {
        // A new store name per call gives each manager a store of its own.
        m_store = std::make_unique<SettingsStore>(
            "hollisworks", QString("sandbox-%1").arg(++m_storeNumber));
        auto backend = std::make_unique<FakeBackend>();
        m_fake = backend.get();
        m_fake->folders
            = { "/", "/a", "/a/b", "/a/b/c", "/x", "/x/y", QStringLiteral("/caf\u00e9") };
        SettingsStore *store = m_store.get();
        // The captured raw pointer stays valid while m_store holds this store, that is until the
        // next makeManager call replaces it.
        return std::make_unique<JQSandBoxManager>(
            std::move(backend), [store]() -> SettingsStore & { return *store; });
    }
    QByteArrayList stored() const
    {
        return UserDefaults::load<QByteArrayList>(*m_store, "writableBookmarks")
            .value_or(QByteArrayList { "<none>" });
    }

private slots:
    void covering_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("covers");
        // Rows pin the rules of covers: matching is by whole path components after trailing and
        // repeated slashes are dropped and ".." is resolved; Unicode forms compare canonically, so
        // a decomposed é equals a precomposed one; case matters.
        QTest::newRow("itself") << "/a/b"
                                << "/a/b" << true;
        QTest::newRow("trailing-slash") << "/a/b/"
                                        << "/a/b" << true;
        QTest::newRow("below") << "/a/b"
                               << "/a/b/c/d.txt" << true;
        QTest::newRow("parent") << "/a/b"
                                << "/a" << false;
        QTest::newRow("name-prefix") << "/a/b"
                                     << "/a/bc" << false;
        QTest::newRow("root") << "/"
                              << "/anything/at/all" << true;
        QTest::newRow("canonical")
            << QStringLiteral("/cafe\u0301") << QStringLiteral("/caf\u00e9/x") << true;
        QTest::newRow("case") << "/A"
                              << "/a" << false;
        QTest::newRow("dot-dot") << "/a/b"
                                 << "/a/c/../b/x" << true;
        QTest::newRow("dot-dot-away") << "/a/b"
                                      << "/a/b/../c" << false;
        QTest::newRow("repeated-slashes") << "/a//b"
                                          << "/a/b/c" << true;
        QTest::newRow("hidden") << "/h/.cfg"
                                << "/h/.cfg/x" << true;
    }
    void covering()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QFETCH(bool, covers);
        QCOMPARE(JQSandBoxManager::covers(folder, path), covers);
    }

    void heldFolderCoversWithoutReading()
    {
        auto manager = makeManager();
        QVERIFY(!manager->saveBookmark("/a/b"));
        QCOMPARE(manager->accessedUrls(), QStringList { "/a/b" });
        // Below a held folder: true at once, even with the stored list gone.
        m_store->setValue("writableBookmarks", QString("damaged"));
        m_fake->started.clear();
        // Below a held folder the answer comes from the held set alone, so neither the damaged
        // stored value nor the backend is consulted.
        QVERIFY(manager->startAccess("/a/b/c/file.txt"));
        QVERIFY(m_fake->started.isEmpty());
        // Its parent is not covered by anything stored.
        QVERIFY(!manager->startAccess("/a"));
    }

    void saveAppendsOnceAndStartsAccess()
    {
        auto manager = makeManager();
        QSignalSpy changed(manager.get(), &JQSandBoxManager::accessedUrlsChanged);
        QVERIFY(!manager->saveBookmark("/x"));
        QVERIFY(!manager->saveBookmark("/x"));
        QCOMPARE(stored(), QByteArrayList { "bm:/x#0" });
        QCOMPARE(manager->accessedUrls(), QStringList { "/x" });
        // Saving identical data a second time adds no entry and emits no second change.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(
            m_store->value("writableBookmarks").metaType(), QMetaType::fromType<QByteArrayList>());
    }

    // Many folders at once: each grant stored once, in order, the list
    // written once, access held for every folder that could be granted.
    void saveManyAtOnce()
    {
        auto manager = makeManager();
        QVERIFY(!manager->saveBookmark("/x"));
        m_fake->unbookmarkable.insert("/a");
        // Worked case: /x is already stored, /a cannot be bookmarked and the second /a/b repeats,
        // so three entries remain. /x/y is stored but not started, because the held /x already
        // covers it.
        manager->saveBookmarks({ "/a/b", "/x", "/a", "/x/y", "/a/b" });
        QCOMPARE(stored(), (QByteArrayList { "bm:/x#0", "bm:/a/b#0", "bm:/x/y#0" }));
        QCOMPARE(manager->accessedUrls(), (QStringList { "/x", "/a/b" }));
        // Nothing that can be granted: nothing is written.
        m_store->setValue("writableBookmarks", QString("damaged"));
        manager->saveBookmarks({ "/a" });
        // A batch with nothing grantable leaves even a damaged stored value untouched.
        QCOMPARE(m_store->value("writableBookmarks").toString(), QString("damaged"));
    }

    void differentDataForOneFolderBothStay()
    {
        auto manager = makeManager();
        m_fake->freshEveryTime = true;
        QVERIFY(!manager->saveBookmark("/x"));
        QVERIFY(!manager->saveBookmark("/x"));
        // Repeats are found by data bytes, not by folder, so two fresh grants for /x both stay.
        QCOMPARE(stored(), (QByteArrayList { "bm:/x#1", "bm:/x#2" }));
    }

    void failedBookmarkChangesNothing()
    {
        auto manager = makeManager();
        m_fake->unbookmarkable.insert("/x");
        const auto error = manager->saveBookmark("/x");
        QCOMPARE(
            error, std::optional(JQSandBoxManager::WritableBookmarksError::cantMakeBookmarkData));
        QCOMPARE(JQSandBoxManager::description(*error),
            QStringLiteral("指定されたオプションとリソース値で作成された URL "
                           "のブックマークデータを作成できませんでした"));
        QVERIFY(!m_store->contains("writableBookmarks"));
        QVERIFY(manager->accessedUrls().isEmpty());
    }

    void earlierGrantWins()
    {
        auto manager = makeManager();
        UserDefaults::save(
            *m_store, "writableBookmarks", QByteArrayList { "bm:/a#0", "bm:/a/b#0" });
        // Both stored grants cover /a/b/c; the first in list order is used, and only it is
        // started.
        QVERIFY(manager->startAccess("/a/b/c"));
        QCOMPARE(manager->accessedUrls(), QStringList { "/a" });
        QCOMPARE(m_fake->started, QStringList { "/a" });
    }

    void unusableGrantsAreSkipped()
    {
        auto manager = makeManager();
        UserDefaults::save(*m_store, "writableBookmarks",
            QByteArrayList { "junk", "bm:/gone#0", "bm:/a#0", "bm:/a/b#0" });
        m_fake->refused.insert("/a");
        // "junk" lacks the prefix, /gone is not a folder and /a is refused at access start, so
        // /a/b is the first that works; failed entries stay stored.
        QVERIFY(manager->startAccess("/a/b/c"));
        QCOMPARE(manager->accessedUrls(), QStringList { "/a/b" });
        QCOMPARE(stored().size(), 4); // nothing is removed
    }

    void staleGrantRefreshedInPlace()
    {
        auto manager = makeManager();
        m_fake->freshEveryTime = true;
        UserDefaults::save(
            *m_store, "writableBookmarks", QByteArrayList { "bm:/x#0", "bm:/a#0", "bm:/z#0" });
        m_fake->stale.insert("bm:/a#0");
        QVERIFY(manager->startAccess("/a/b"));
        // The stale /a is remade as the fake's first datum, bm:/a#1, and written back at its own
        // index; /x and the unresolvable /z keep their places.
        QCOMPARE(stored(), (QByteArrayList { "bm:/x#0", "bm:/a#1", "bm:/z#0" }));
        QCOMPARE(manager->accessedUrls(), QStringList { "/a" });
    }

    void staleGrantWithoutFreshDataIsKept()
    {
        auto manager = makeManager();
        UserDefaults::save(*m_store, "writableBookmarks", QByteArrayList { "bm:/a#7" });
        m_fake->stale.insert("bm:/a#7");
        m_fake->unbookmarkable.insert("/a");
        // Access still starts from the stale datum when no fresh one can be made.
        QVERIFY(manager->startAccess("/a"));
        QCOMPARE(stored(), QByteArrayList { "bm:/a#7" });
    }

    void nothingStored_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("missing") << QVariant();
        // A missing value, an empty list, plain text and raw bytes all count as no stored grants.
        QTest::newRow("empty") << QVariant::fromValue(QByteArrayList {});
        QTest::newRow("text") << QVariant(QString("bm:/a#0"));
        QTest::newRow("json-bytes") << QVariant(QByteArray("[\"bm:/a#0\"]"));
    }
    void nothingStored()
    {
        QFETCH(QVariant, value);
        auto manager = makeManager();
        if (value.isValid())
            m_store->setValue("writableBookmarks", value);
        QVERIFY(!manager->startAccess("/a"));
        QVERIFY(manager->accessedUrls().isEmpty());
    }

    void linuxBookmarks()
    {
        testsupport::TempDir dir;
        const QString folder = dir.makeDir("granted");
        const QString other = dir.makeDir("other");
        LinuxBookmarkBackend backend;

        const auto data = backend.makeBookmark(folder);
        QVERIFY(data.has_value());
        // A trailing slash yields the same data as the bare folder path.
        QCOMPARE(backend.makeBookmark(folder + "/"), data);
        auto resolved = backend.resolve(*data);
        QVERIFY(resolved.has_value());
        QCOMPARE(resolved->path, folder);
        QVERIFY(!resolved->isStale);
        QVERIFY(backend.startAccess(folder));

        QVERIFY(!backend.makeBookmark(dir.makeFile("file.txt")).has_value());
        QVERIFY(!backend.makeBookmark(dir.filePath("missing")).has_value());
        QVERIFY(!backend.makeBookmark("relative/path").has_value());
        QVERIFY(!backend.resolve("not a bookmark").has_value());
        // Data cut short by three bytes must not resolve.
        QVERIFY(!backend.resolve(data->left(data->size() - 3)).has_value());
        QVERIFY(!backend.resolve(QByteArray()).has_value());

        // Another folder now at the granted path: stale, but it resolves.
        QVERIFY(QDir(folder).removeRecursively());
        // After removal the data no longer resolves. Once a different folder is renamed onto the
        // same path it resolves again but is flagged stale, so the data ties the grant to more
        // than the path.
        QVERIFY(!backend.resolve(*data).has_value());
        QCOMPARE(std::rename(
                     QFile::encodeName(other).constData(), QFile::encodeName(folder).constData()),
            0);
        resolved = backend.resolve(*data);
        QVERIFY(resolved.has_value());
        QVERIFY(resolved->isStale);
    }

    void sharedManagerUsesTheAppGroupStore()
    {
        testsupport::TempDir dir;
        const QString folder = dir.makeDir("shared");
        JQSandBoxManager *manager = JQSandBoxManager::shared();
        // Each call to shared() returns the same instance.
        QCOMPARE(JQSandBoxManager::shared(), manager);
        QVERIFY(!manager->saveBookmark(folder));
        QVERIFY(manager->startAccess(folder + "/inner"));
        QCOMPARE(manager->accessedUrls(), QStringList { folder });
        QCOMPARE(UserDefaults::load<QByteArrayList>(UserDefaults::appGroup(), "writableBookmarks")
                     ->size(),
            1);
        // The grant lands in the app group store rather than a per-test one, whose file name is
        // checked directly.
        QVERIFY(UserDefaults::appGroup().fileName().endsWith("group.com.hollisworks.shared.conf"));
    }
};

BRISALO_TEST_MAIN(TestJQSandBoxManager)
#include "tst_jqsandboxmanager.moc"
