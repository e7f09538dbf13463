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

// Waits until the checks and name generations the manager started have
// finished, as it reports them. Steps posted before the call run first: a
// change of the list posts its request for new names.
inline void settleEngine(RenameManager &manager)
{
    QVERIFY(runPostedSteps(&manager));
    QVERIFY(QTest::qWaitFor([&manager] { return manager.isSettled(); }, 10000));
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
    static void setLatestErrorDetails(RenameManager &m, const QStringList &lines)
    {
        m.setLatestErrorDetails(lines);
    }
    static void setCanRunRename(RenameManager &m, bool can) { m.setCanRunRename(can); }
    static void setReadyPhase(RenameManager &m, RenameManager::ReadyPhase phase)
    {
        m.setReadyPhase(phase);
    }
};
