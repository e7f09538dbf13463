#pragma once
// The problem checks run against the live objects: each takes a snapshot of
// the shown list, does its disk reads and computations at once on the GUI
// thread, and posts its writes to the GUI thread in the order a validation
// needs (start, reset, marks, finish), so the decision, posted last, sees the
// marks of the same validation. The rename manager's check operations are
// these steps.

#include "engine/checks/problemchecks.h"

#include <QFuture>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>

class ItemListManager;
class RenameManager;

class ProblemCheckSteps {
public:
    // Restores earlier access to a folder before its writability is tested.
    using StartAccess = std::function<void(const QString &folder)>;

    // Recomputes the folders that cannot be written (every distinct parent
    // folder of an existing shown item, in list order); access is started for
    // the top-most of them first.
    static void checkSandboxPermission(
        RenameManager *manager, ItemListManager *list, const StartAccess &startAccess);
    // Marks the shown items whose new name collides in their folder; lists
    // the folders unless the manager holds their names already.
    static void setDuplicateAfterChangesBoolValue(RenameManager *manager, ItemListManager *list);
    // The same, computed on a worker so a long list never holds the GUI
    // thread: the marks are written in a step of their own once it is done,
    // and `then` runs right after them on the GUI thread.
    static void setDuplicateAfterChangesBoolValueOffThread(
        RenameManager *manager, ItemListManager *list, const std::function<void()> &then);
    // Both checks, computed on a worker (the folders are listed unless the
    // manager holds their names): the GUI thread only writes the marks, in
    // one step once the worker is done, and `then` runs right after them.
    static void setDuplicatesAndIncludedItemsOffThread(
        RenameManager *manager, ItemListManager *list, const std::function<void()> &then);
    // Gives every shown folder the shown items that lie below it.
    static void setIncludedItemsArray(RenameManager *manager, ItemListManager *list);
    // Decides whether a run is possible now.
    static void computeCanRunRename(RenameManager *manager, ItemListManager *list);
    static void resetDuplicateAfterChangeFlags(ItemListManager *list);
    static void resetIncludedItems(ItemListManager *list);

private:
    static void writeDuplicateFlags(
        ItemListManager *list, const QList<bool> &flags, const QList<QUuid> &ids);
    static void writeIncludedItems(ItemListManager *list,
        const QList<ProblemChecks::IncludedItems> &found, const QSet<QString> &folders,
        const QList<QUuid> &ids);
};
