#pragma once
// Lets the validation and name generation that follow a change of the item
// list run to their end, so they cannot overwrite what a test sets next.

#include "engine/renamemanager.h"

#include <QTest>

namespace testsupport {

inline void settleEngine()
{
    for (int i = 0; i < 5; ++i)
        QTest::qWait(10);
    QTRY_VERIFY(RenameManager::shared()->readyPhase() == RenameManager::ReadyPhase::none);
    QTest::qWait(10);
}

} // namespace testsupport
