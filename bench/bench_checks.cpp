// One validation of a long list, timed: 100,000 shown files in 1,000 folders
// (plus a few files per folder that are not shown). "items" is the work of a
// validation after the list changed (rights, listings, duplicates, included
// items, decision); "rules" the one after new names (cached listings,
// duplicates, decision).

#include "benchmanagers.h"
#include "engine/checks/problemchecks.h"
#include "engine/itemlistmanager.h"
#include "engine/jqsandboxmanager.h"
#include "engine/renamemanager.h"
#include "platform/mainqueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

using namespace ProblemChecks;

namespace {

// Builds a temporary tree of 1,000 folders, each with 100 listed files and 5 files left out of the
// list, then times validation three ways: the ProblemChecks steps called directly as after a list
// change, the shorter path after new names that reuses cached name sets, and both validations
// driven through RenameManager until its traced decision. Every timing runs seven rounds and is
// reported as a median. The first loop fills the cache that the second loop reads, so the loops
// must keep their order.
constexpr int folderCount = 1000;
constexpr int filesPerFolder = 100;
constexpr int hiddenFromListPerFolder = 5;
constexpr int rounds = 7;

// Creates an empty file through POSIX open with O_CREAT and closes the descriptor; a failed open
// leaves no file and reports nothing.
void touch(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0)
        ::close(fd);
}

// Sorts its own copy and takes index size / 2: with seven rounds that is index 3, the true middle.
// Every caller passes seven values.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    // Settings of its own, never the user's.
    QTemporaryDir config(QDir::tempPath() + QStringLiteral("/brisalo-bench-config-XXXXXX"));
    // The variable is set before QCoreApplication exists, so every later lookup of XDG_CONFIG_HOME
    // in this process sees the temporary folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QCoreApplication app(argc, argv);
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/brisalo-bench-XXXXXX"));
    Snapshot items;
    items.reserve(folderCount * filesPerFolder);
    for (int f = 0; f < folderCount; ++f) {
        // Folder numbers are padded to four digits ("folder 0007"), so name order matches number
        // order.
        const QString folder = root.path() + QStringLiteral("/folder %1").arg(f, 4, 10, QChar('0'));
        QDir().mkpath(folder);
        for (int i = 0; i < filesPerFolder; ++i) {
            const QString name = QStringLiteral("IMG_%1.JPG").arg(i, 5, 10, QChar('0'));
            touch(folder + QLatin1Char('/') + name);
            ItemModel e;
            e.url = e.path = folder + QLatin1Char('/') + name;
            e.parentUrl = folder;
            e.previousName = name;
            // The new name differs from the old one, holds non-ASCII characters, and is unique
            // inside its folder because i runs from 000 to 099.
            e.newName = QStringLiteral("Photo %1 – été.jpg").arg(i, 3, 10, QChar('0'));
            e.isExists = true;
            items.append(e);
        }
        // These files exist on disk but not in the snapshot, so each folder lists 105 entries
        // while the items cover 100.
        for (int i = 0; i < hiddenFromListPerFolder; ++i)
            touch(folder + QStringLiteral("/other %1.txt").arg(i));
    }

    // The shown list as the manager holds it.
    QList<ItemModel> shown = items;
    // items is refilled from shown at the start of each round, so every round checks the same
    // input.
    items.clear();

    QList<double> itemsRuns, rulesRuns, rulesDups;
    QList<double> rights, listings, dups, included, decision;
    bool lastDecision = false;
    NameSets cache;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer total, part;
        total.start();
        part.start();
        // The copy happens after the timers start, so its cost is part of the rights time.
        items = shown;
        const QStringList folders = existingParentFolders(items);
        const QStringList topMost = topMostFolders(folders);
        const QStringList denied = foldersNeedingPermission(folders);
        // nsecsElapsed / 1e6 gives milliseconds with a fraction, which matters for steps well
        // under one millisecond.
        rights.append(part.nsecsElapsed() / 1e6);
        part.restart();
        const ExistingNames existing = collectExistingNames(items);
        listings.append(part.nsecsElapsed() / 1e6);
        part.restart();
        const QList<bool> flags = duplicateFlags(items, existing.sets, existing.unlistedFolders);
        dups.append(part.nsecsElapsed() / 1e6);
        part.restart();
        const QList<IncludedItems> inc = includedItems(items);
        included.append(part.nsecsElapsed() / 1e6);
        part.restart();
        lastDecision = canRunRename(items, !denied.isEmpty());
        decision.append(part.nsecsElapsed() / 1e6);
        itemsRuns.append(total.nsecsElapsed() / 1e6);
        // Only a complete listing is cached; the rules loop reads cache without listing any
        // folder.
        if (existing.isComplete())
            cache = existing.sets;
        // The folders are siblings under one root, so each of the 1,000 should be its own top-most
        // folder, with no duplicates and no included items; any other result is printed.
        if (topMost.size() != folderCount || flags.contains(true) || !inc.isEmpty())
            std::printf("unexpected result\n");
    }
    for (int r = 0; r < rounds; ++r) {
        items.clear();
        // New names again, as a changed preset would give.
        for (qsizetype i = 0; i < shown.size(); ++i)
            shown[i].newName
                = QStringLiteral("Photo %1 – été v%2.jpg").arg(i % filesPerFolder).arg(r);
        QElapsedTimer total;
        total.start();
        items = shown;
        // This overload takes only the cached name sets and reads no folder.
        const QList<bool> flags = duplicateFlags(items, cache);
        rulesDups.append(total.nsecsElapsed() / 1e6);
        const bool can = canRunRename(items, false);
        // The same timer keeps running from the duplicate check, so rulesRuns includes the
        // duplicate time plus the decision.
        rulesRuns.append(total.nsecsElapsed() / 1e6);
        if (flags.contains(true) || !can)
            std::printf("unexpected result\n");
    }

    // items holds the last rules round here, while lastDecision comes from the last items round.
    std::printf("items: %lld in %d folders, decision %s\n", qlonglong(items.size()), folderCount,
        lastDecision ? "true" : "false");
    std::printf("itemsChanged-style validation: median %.1f ms (min %.1f)\n", median(itemsRuns),
        *std::min_element(itemsRuns.begin(), itemsRuns.end()));
    std::printf("  rights %.1f, listings %.1f, duplicates %.1f, included %.1f, decision %.1f ms\n",
        median(rights), median(listings), median(dups), median(included), median(decision));
    QList<double> readOnly;
    const QStringList listed = existingParentFolders(items);
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        qsizetype n = 0;
        for (const QString &folder : listed)
            n += listFolderChildren(folder)->size();
        readOnly.append(t.nsecsElapsed() / 1e6);
        // A complete listing counts 1,000 × (100 + 5) = 105,000 entries.
        if (n != folderCount * (filesPerFolder + hiddenFromListPerFolder))
            std::printf("unexpected listing\n");
    }
    std::printf("  (of the listings, reading the folders %.1f ms)\n", median(readOnly));
    std::printf("rulesChanged-style validation: median %.1f ms (min %.1f)\n", median(rulesRuns),
        *std::min_element(rulesRuns.begin(), rulesRuns.end()));
    std::printf("  of which duplicates %.1f ms\n", median(rulesDups));

    // The same through the manager and the item list, the posted writes of
    // the marks and the decision included.
    ItemListManager *list = &benchManagers().list;
    RenameManager *manager = &benchManagers().rename;
    // As after adding the folder: access to it is granted and held.
    JQSandBoxManager::shared()->saveBookmark(root.path());
    list->appendItems(shown);
    shown.clear();
    items.clear();
    // Each validation ends in one decision (computeCanRunRename), posted
    // once the worker's marks are written: the time runs until it is made.
    static std::atomic<int> decisions { 0 };
    // The hook counts each computeCanRunRename step; the counter is static so the lambda can reach
    // it without a capture.
    RenameManager::setTraceHookForTesting([](const QString &step) {
        if (step == QLatin1String("computeCanRunRename"))
            decisions.fetch_add(1);
    });
    // The add's own validation and name generation go first.
    for (int quiet = 0; quiet < 4;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const bool idle = QThreadPool::globalInstance()->activeThreadCount() == 0
            && manager->readyPhase() == RenameManager::ReadyPhase::none;
        quiet = idle ? quiet + 1 : 0;
    }
    // Records the decision count, starts validation, then waits on events until the count moves,
    // so the time covers the worker and the posted writes up to the decision.
    const auto validate = [manager](RenameManager::ValidationTrigger trigger) {
        const int before = decisions.load();
        QElapsedTimer t;
        t.start();
        manager->validate(trigger);
        while (decisions.load() == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return t.nsecsElapsed() / 1e6;
    };
    // This first validation is not timed and brings the manager to a settled state before the
    // measured rounds.
    validate(RenameManager::ValidationTrigger::itemsChanged);
    QList<double> managerItems, managerRules;
    for (int r = 0; r < rounds; ++r) {
        // Each round runs one itemsChanged and then one rulesChanged, so rulesChanged always
        // follows a full validation.
        managerItems.append(validate(RenameManager::ValidationTrigger::itemsChanged));
        managerRules.append(validate(RenameManager::ValidationTrigger::rulesChanged));
    }
    std::printf("through the manager, until the decision: itemsChanged median %.1f ms, rulesChanged median %.1f ms "
                "(decision %s)\n",
        median(managerItems), median(managerRules), manager->canRunRename() ? "true" : "false");
    return 0;
}
