#pragma once
// The moves of a rename run: first every target to its temporary name, then
// every one to its new name, one move at a time and never over an existing
// entry. When a move fails, every move made so far is undone in reverse
// order, so the targets end under their old names wherever the disk allows.
//
// Every folder is opened once, before the first move, and must be the folder
// that was listed; every move is made relative to that descriptor and only
// while the entry is the one that was listed (device, inode, type and birth
// time), which is checked again under its new name once moved; an entry
// without such a record is not moved at all. A folder swapped for
// another, or an entry replaced, stops the run as a failure, and the outcome
// names it. An entry that fails its check is never moved again; the listed
// one is then looked for under the names the run gives it, and where it is
// not found its place is unknown and nothing moves it.
//
// Not tied to any thread: the caller runs it where it likes (a worker), one
// call at a time, and does its pauses between the two passes.

#include "engine/run/brzerror.h"
#include "engine/run/movetarget.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SafeMove;
struct SafeMoveResult;

class RenameExecutor {
public:
    enum class Pass { first, second };

    // Where a target is: under which of its names, or nowhere known (its
    // entry is under none of them).
    enum class Place { original, temporary, renamed, unknown };

    struct ItemState {
        qsizetype target = -1; // position in the executor's list
        qsizetype index = -1; // the target's `index`
        Place place = Place::original;
        QString path; // the real path; the last expected one when unknown
        EntryIdentity identity; // the entry as it was met (unknown: never met)

        bool operator==(const ItemState &) const = default;
    };

    struct Outcome {
        // runRename1 or runRename2 after a failed move; unknownError when a
        // pass is asked for out of order; none while all went well.
        std::optional<BRZError> error;
        qsizetype failedTarget = -1;
        QString failureMessage; // the failed move's description
        QList<ItemState> items; // one per target, in target order
        // One line per target that could not be put back under its old name,
        // and one per second name a file was left with.
        QStringList notRestored;
        // The path of the folder or entry that was no longer what was listed
        // when the run stopped on it (empty when none was).
        QString changedEntry;
        // The run stopped because the file system refused its first move in
        // a folder (see firstmoves.h): one line per such folder, with why,
        // in the user's language (`failureMessage` is then empty). Every
        // first move made was undone.
        QStringList refusals;

        bool ok() const { return !error.has_value(); }
    };

    // After every successful move of a pass: done (counted from 1) and the
    // number of targets. Called on the executing thread.
    using Progress = std::function<void(qsizetype done, qsizetype total)>;
    // Before every move of a pass (used to make the disk change under a run).
    using BeforeMove = std::function<void(Pass pass, qsizetype target)>;

    explicit RenameExecutor(QList<MoveTarget> targets);
    ~RenameExecutor();
    RenameExecutor(const RenameExecutor &) = delete;
    RenameExecutor &operator=(const RenameExecutor &) = delete;

    const QList<MoveTarget> &targets() const { return m_targets; }

    // Each returns true when every move of the pass succeeded. On failure the
    // run is over: everything is undone as far as possible and outcome()
    // tells the error and where every target is.
    bool runFirstPass(const Progress &progress = {});
    bool runSecondPass(const Progress &progress = {});
    // Opens every folder and compares it with the one listed; the first pass
    // does this itself when it has not been done. False (notReadyToRename,
    // nothing moved) when a folder is not the one listed or an entry has no
    // recorded identity.
    bool prepare();
    // A descriptor of its own (O_PATH) for the opened folder of that path
    // (cleaned as the targets' folders are), or minus the errno value.
    int duplicateFolder(const QString &cleanPath) const;
    // Both passes with no pause between.
    bool run(const Progress &progress = {});
    // Gives up a run between or after its passes (a cancelled run): every
    // completed move is undone in reverse order and no pass runs any more.
    // True when every target is back under its old name. The outcome keeps
    // its error (none for a run that had not failed).
    bool undoAll();

    Outcome outcome() const;
    // The outcome's report lines alone (its `notRestored`), without the
    // state of every target.
    QStringList reportLines() const;
    Place place(qsizetype target) const { return m_places.at(target); }
    QString currentPath(qsizetype target) const;

    void setBeforeMove(BeforeMove hook) { m_beforeMove = std::move(hook); }

private:
    enum class Stage { ready, firstDone, finished, failed };

    SafeMove &mover(qsizetype target);
    void openFolders();
    QList<qsizetype> firstMoves() const;
    bool moveToTemporary(qsizetype target, SafeMoveResult *out);
    bool stopRefused(const QList<qsizetype> &targets, const QList<SafeMoveResult> &results);
    QString refusalLine(qsizetype target, const SafeMoveResult &result, bool nothingMoved) const;
    // `from` and `to`: the names of the failed move, where its line says
    // what they held (it met another entry than the one checked); the line
    // is told again as the disk has it when the run ends. A move the disk
    // refused says only why, and the undo leaves that true: it moves nothing
    // onto a name that is taken, and an entry that was not found not at
    // all.
    bool fail(BRZError error, qsizetype target, const QString &message,
        const QString &from = QString(), const QString &to = QString());
    bool failChanged(BRZError error, qsizetype target, const SafeMoveResult &result,
        const QString &from, const QString &to);
    bool foldersStillReached();
    void rollBack();
    bool stepBack(qsizetype target);
    void locate(qsizetype target);
    bool refuse(qsizetype target, const QString &path, const QString &message);
    void note(
        qsizetype target, const SafeMoveResult &result, const QString &from, const QString &to);
    void noteLine(const QString &line, qsizetype target, const QString &from, const QString &to);
    void closeReport();
    void undoChanged(
        qsizetype target, const SafeMoveResult &result, const QString &from, const QString &to);

    // A line made while the run goes on, about the two names of a move in
    // the target's folder, with what each held when the line was made. The
    // undo moves entries after such lines are made: once the run ends, a
    // line whose names hold something else is told as of its time, followed
    // by what they hold now.
    struct MadeLine {
        QString text;
        qsizetype target = -1;
        QStringList names;
        QList<EntryIdentity> held; // unknown: nothing there
        QList<bool> seen; // false: the name could not be looked at
    };
    MadeLine madeLine(
        const QString &text, qsizetype target, const QString &from, const QString &to) const;
    QString toldNow(const MadeLine &line) const;
    // What `name` of the target's folder holds now, in words; `told` gets
    // whether that is the target's entry.
    QString whatIsAt(
        qsizetype target, const QString &name, const EntryIdentity &now, bool *told) const;
    const SafeMove &folderOf(qsizetype target) const
    {
        return *m_movers[size_t(m_folderOf[target])];
    }

    QList<MoveTarget> m_targets;
    QList<qsizetype> m_folderOf; // target → position in m_movers
    std::vector<std::unique_ptr<SafeMove>> m_movers; // one per folder path, opened on first use
    QHash<QString, qsizetype> m_folderIndex; // cleaned folder path → position in m_movers
    std::vector<EntryIdentity> m_folderIds; // what each opened folder is
    QList<EntryIdentity> m_ids; // what each target's entry is
    bool m_prepared = false;
    QString m_changedEntry;
    QList<Place> m_places;
    Stage m_stage = Stage::ready;
    std::optional<BRZError> m_error;
    qsizetype m_failedTarget = -1;
    MadeLine m_failure; // the failed move's line as it was made
    QString m_failureMessage; // the same, as the disk has it when the run ends
    QStringList m_notRestored;
    QStringList m_refusals;
    QList<MadeLine> m_leftovers; // where moves left entries they met
    QStringList m_leftoverLines; // the same, as told when the run ends
    // Second names the moves left a target with, said as the disk has them
    // when the run ends (the undo may move the target again), with what the
    // moves' own folders still hold.
    struct ExtraName {
        qsizetype target;
        QString path;
        bool aside;
    };
    QList<ExtraName> m_extraNames;
    QStringList m_closingLines;
    QHash<qsizetype, QString> m_lastKnown; // the name an unknown target was expected under
    BeforeMove m_beforeMove;
};
