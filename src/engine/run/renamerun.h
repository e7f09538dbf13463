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
        // after a failure (empty when every move was undone).
        QStringList notRestored;
    };

    struct Options {
        // The pause between the stages, so each stage can be seen.
        int pauseMs = 300;
        // Least time between two progress publications within a stage (a
        // stage's total included; it waits out the rest when needed).
        int progressIntervalMs = 100;
        // Called on the worker before each move (tests change the disk here).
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
