#pragma once
// One rename run over the shown list: the items whose new name differs are
// checked against the disk as a whole, moved to their temporary names, then
// to their new names, rebuilt from their new paths and put back in their
// places in both lists. The moves run one at a time on a worker; every change
// of the manager's state and every access to the list is a step on the GUI
// thread that the worker waits for (the GUI thread never waits for the
// worker). A move that fails undoes every move made before it.

#include "engine/run/brzerror.h"
#include "engine/run/renameexecutor.h"
#include "engine/run/runidentities.h"

#include <QFuture>
#include <QStringList>

#include <functional>
#include <optional>

class ItemListManager;
class RenameManager;

class RenameRun {
public:
    struct Result {
        std::optional<BRZError> error; // none when the run completed
        // One line per item that could not be put back under its old name
        // after a failure (empty when every move was undone); after a
        // finished run, what it could not clean up (usually nothing).
        QStringList notRestored;
        // The folder or entry that was no longer what was listed when the
        // run stopped on it, or the entry the look before any move found
        // marked so that its name cannot change (its path; empty
        // otherwise).
        QString changedEntry;
    };

    struct Options {
        // The pause between the stages, so each stage can be seen.
        int pauseMs = 300;
        // Least time between two progress publications within a stage; the
        // stage's total is published at once.
        int progressIntervalMs = 100;
        // What the final check saw of the items and their folders; the run
        // moves an entry only while it and its folder are still that.
        // Whatever is not recorded here is taken when the run first meets it.
        RunIdentities identities;
        // Called on the worker once the targets are taken, before any folder
        // is opened, and before each move (tests change the disk here).
        std::function<void()> beforeStart;
        RenameExecutor::BeforeMove beforeMove;
        // The run's last step, on the GUI thread, after everything else.
        std::function<void(const Result &)> finished;
    };

    // Starts the run and returns at once; GUI thread. The future finishes
    // after the manager's state and the list are final.
    static QFuture<Result> start(
        RenameManager *manager, ItemListManager *list, const Options &options);
    static QFuture<Result> start(RenameManager *manager, ItemListManager *list)
    {
        return start(manager, list, Options());
    }

private:
    class Body;
};
