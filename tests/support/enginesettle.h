#pragma once
// Private managers wired as the application wires them (one set per test),
// and a wait that lets the validation and name generation following a change
// run to their end, so they cannot overwrite what a test sets next.

#include "engine/itemlistmanager.h"
#include "engine/jqsandboxmanager.h"
#include "engine/renamemanager.h"
#include "engine/sidebarmanager.h"
#include "platform/mainqueue.h"

#include <QTest>
#include <QThreadPool>

#include <memory>

namespace testsupport {

struct Engine {
    SidebarManager sidebar;
    ItemListManager list { JQSandBoxManager::shared() };
    RenameManager rename { &list, &sidebar, JQSandBoxManager::shared() };
};

// Lets every step posted to `context` so far run; false when they did not
// within the timeout.
inline bool runPostedSteps(QObject *context)
{
    auto reached = std::make_shared<bool>(false);
    postToMain(context, [reached] { *reached = true; });
    return QTest::qWaitFor([reached] { return *reached; }, 10000);
}

inline bool workersIdle()
{
    return QThreadPool::globalInstance()->activeThreadCount() == 0;
}

// Quiet once a few rounds in a row find no worker running and the manager
// ready: the checks post chains of steps a few deep, each round runs one link.
inline void settleEngine(RenameManager &manager)
{
    int quietRounds = 0;
    for (int round = 0; round < 200 && quietRounds < 4; ++round) {
        QVERIFY(QTest::qWaitFor(workersIdle, 10000));
        QVERIFY(runPostedSteps(&manager));
        const bool quiet = workersIdle() && manager.readyPhase() == RenameManager::ReadyPhase::none;
        quietRounds = quiet ? quietRounds + 1 : 0;
    }
    QVERIFY(quietRounds >= 4);
}

} // namespace testsupport

// Lets tests set the state that only the run and the checks write.
class RenameManagerTestAccess {
public:
    static void setRenamePhase(RenameManager &m, RenameManager::RenamePhase phase)
    {
        m.setRenamePhase(phase);
    }
    static void setMaximumRenameCount(RenameManager &m, double count)
    {
        m.setMaximumRenameCount(count);
    }
    static void setCurrentRenameCount(RenameManager &m, double count)
    {
        m.setCurrentRenameCount(count);
    }
    static void setNeedPermissionUrls(RenameManager &m, const QList<QUrl> &urls)
    {
        m.setNeedPermissionUrls(urls);
    }
    static void setExistingNameSetsCache(
        RenameManager &m, const std::optional<RenameManager::ExistingNameSets> &cache)
    {
        m.setExistingNameSetsCache(cache);
    }
    static void setLatestError(RenameManager &m, const std::optional<BRZError> &error)
    {
        m.setLatestError(error);
    }
    static void setCanRunRename(RenameManager &m, bool can) { m.setCanRunRename(can); }
    static void setReadyPhase(RenameManager &m, RenameManager::ReadyPhase phase)
    {
        m.setReadyPhase(phase);
    }
};
