#include "engine/run/renamerun.h"

#include "engine/itemlistmanager.h"
#include "engine/items/itemmodel.h"
#include "engine/renamemanager.h"
#include "engine/run/renamepreflight.h"
#include "platform/mainqueue.h"
#include "rules/pathtext.h"
#include "rules/text.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <vector>

#include <sys/stat.h>

namespace {

// The run's own pool: its body waits for the item builds, which must not
// queue behind it in a pool it occupies.
QThreadPool *runPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        return p;
    }();
    return pool;
}

// The entry on disk that an item stands for, with its three names.
MoveTarget moveTargetOf(const ItemModel &item, qsizetype index)
{
    MoveTarget target;
    target.folder = item.parentUrl;
    target.oldName = pathtext::lastComponent(item.url);
    target.tempName = pathtext::lastComponent(item.preTempUrl);
    target.newName = pathtext::toDiskName(item.newName);
    target.index = index;
    return target;
}

} // namespace

class RenameRun::Body {
public:
    Body(RenameManager *manager, ItemListManager *list, const RenameRun::Options &options)
        : m_manager(manager)
        , m_list(list)
        , m_options(options)
    {
    }

    RenameRun::Result run()
    {
        const RenameRun::Result result = runSteps();
        onMain([this] { m_list->setIsRenameRunning(false); });
        if (m_options.finished)
            onMain([this, &result] { m_options.finished(result); });
        return result;
    }

private:
    RenameRun::Result runSteps();
    // Runs `fn` on the GUI thread and waits for it.
    template <typename Fn> void onMain(Fn &&fn)
    {
        QMetaObject::invokeMethod(m_manager, std::forward<Fn>(fn), Qt::BlockingQueuedConnection);
    }
    void pause() { QThread::msleep(m_options.pauseMs); }
    void startStage() { m_lastPublication.start(); }
    // The count moves at most every interval within a stage, and always
    // reaches the total; the total itself goes out at once. The clock
    // restarts once the GUI thread has taken a count, so a late delivery
    // never brings two counts within a stage closer together.
    void publish(qsizetype done, qsizetype total)
    {
        const qint64 interval = qint64(m_options.progressIntervalMs) * 1000000;
        if (done != total && m_lastPublication.nsecsElapsed() < interval)
            return;
        onMain([this, done] { m_manager->setCurrentRenameCount(double(done)); });
        m_lastPublication.restart();
    }
    RenameRun::Result fail(BRZError error, const QStringList &notRestored = {});
    RenameRun::Result fail(BRZError error, const QStringList &notRestored,
        const QString &changedEntry, const QStringList &details);
    RenameRun::Result failWith(const RenameExecutor::Outcome &outcome, BRZError fallback);
    void trackUnrestored(const RenameExecutor::Outcome &outcome);
    // Builds the items of moves [m_submitted, done) on the builders.
    void buildMoved(qsizetype done);
    // Waits for every build; drops them when the run failed.
    void finishBuilds();
    QHash<QUuid, ItemModel> rebuilt();
    // Puts the rebuilt items in their places in both lists, building the new
    // lists here and only handing them over on the GUI thread.
    void putBackRebuilt();
    // The same, item by item on the GUI thread.
    void putBack(const QHash<QUuid, ItemModel> &rebuilt);

    RenameManager *m_manager;
    ItemListManager *m_list;
    RenameRun::Options m_options;
    QList<ItemModel> m_targets;
    QList<MoveTarget> m_moves;
    QElapsedTimer m_lastPublication;
    // Each item is rebuilt as soon as its second move is done, on a pool of
    // its own (the run's pool is busy with the moves), in batches.
    QThreadPool m_builders;
    std::vector<ItemModel> m_built;
    qsizetype m_submitted = 0;
};

RenameRun::Result RenameRun::Body::runSteps()
{
    onMain([this] {
        m_list->setIsRenameRunning(true);
        // Hidden and unchanged items are never moved. When every shown item
        // moves, the list is shared rather than copied item by item.
        const QList<ItemModel> &shown = m_list->items();
        qsizetype changed = 0;
        for (const ItemModel &item : shown)
            changed += text::canonicalEquals(item.newName, item.previousName) ? 0 : 1;
        if (changed == shown.size()) {
            m_targets = shown;
        } else {
            m_targets.reserve(changed);
            for (const ItemModel &item : shown) {
                if (!text::canonicalEquals(item.newName, item.previousName))
                    m_targets.append(item);
            }
        }
        m_manager->setTargetedItems(m_targets);
        m_manager->setMaximumRenameCount(double(m_targets.size()));
        m_manager->setCurrentRenameCount(0);
        m_manager->setRenamePhase(RenameManager::RenamePhase::preRename);
    });
    // A run started without the final check makes the check's look at the
    // disk first: nothing is moved that was not looked at, and an entry of
    // another kind than the one added stops the run here.
    if (m_options.identities.isEmpty() && !m_targets.isEmpty()) {
        QHash<QString, EntryIdentity> added;
        onMain([this, &added] { added = m_list->folderIdentities(); });
        QStringList changes;
        QString changedEntry;
        m_options.identities = RunIdentities::record(m_targets, added, &changes, &changedEntry);
        if (!changes.isEmpty())
            return fail(BRZError::notReadyToRename, {}, changedEntry, changes);
    }
    m_moves.reserve(m_targets.size());
    const RunIdentities &identities = m_options.identities;
    for (qsizetype i = 0; i < m_targets.size(); ++i) {
        m_moves.append(moveTargetOf(m_targets.at(i), i));
        identities.apply(m_targets.at(i), m_moves.last());
    }
    m_options.identities = RunIdentities();
    pause();
    if (m_options.beforeStart)
        m_options.beforeStart();

    // Every folder is opened once, here, and must still be the one listed;
    // the check and every move work through these descriptors.
    RenameExecutor executor(m_moves);
    executor.setBeforeMove(m_options.beforeMove);
    if (!executor.prepare())
        return failWith(executor.outcome(), BRZError::notReadyToRename);

    // Nothing moves unless both passes can succeed on the disk as it is now.
    RenamePreflight::Options check;
    check.openFolder = [&executor](const QString &path) { return executor.duplicateFolder(path); };
    const RenamePreflight::Result preflight = RenamePreflight::check(m_moves, check);
    if (!preflight.ok()) {
        return fail(preflight.error().value_or(BRZError::notReadyToRename), {}, QString(),
            preflight.userLines());
    }

    const auto progress = [this](qsizetype done, qsizetype all) { publish(done, all); };

    startStage();
    if (!executor.runFirstPass(progress)) {
        trackUnrestored(executor.outcome());
        return failWith(executor.outcome(), BRZError::runRename1);
    }

    onMain([this] {
        m_manager->setCurrentRenameCount(0);
        m_manager->setRenamePhase(RenameManager::RenamePhase::mainRename);
    });
    pause();

    startStage();
    m_built.resize(size_t(m_moves.size()));
    const auto moved = [this](qsizetype done, qsizetype all) {
        publish(done, all);
        buildMoved(done);
    };
    if (!executor.runSecondPass(moved)) {
        // Items built for moves that were undone are dropped.
        finishBuilds();
        m_built.clear();
        trackUnrestored(executor.outcome());
        return failWith(executor.outcome(), BRZError::runRename2);
    }

    // What the run could not clean up after itself, told with the finished
    // run (a second name another program left a file with in the run's own
    // folder).
    const QStringList leftBehind = executor.reportLines();
    onMain([this] {
        m_manager->setCurrentRenameCount(0);
        m_manager->setRenamePhase(RenameManager::RenamePhase::finalizing);
    });
    startStage();
    buildMoved(m_moves.size());
    finishBuilds();
    publish(m_moves.size(), m_moves.size());
    putBackRebuilt();

    pause();

    onMain([this, &leftBehind] {
        m_manager->setLatestErrorDetails(leftBehind);
        m_manager->setRenamePhase(RenameManager::RenamePhase::finished);
        m_list->sortItems();
        RenameManager *manager = m_manager;
        postToMain(manager, [manager] { manager->startPreviewTask(); });
        m_manager->validate(RenameManager::ValidationTrigger::renameCompleted);
    });
    return { std::nullopt, leftBehind, QString() };
}

RenameRun::Result RenameRun::Body::fail(BRZError error, const QStringList &notRestored,
    const QString &changedEntry, const QStringList &details)
{
    onMain([this, error, &details] {
        m_manager->setLatestErrorDetails(details);
        m_manager->setLatestError(error);
        m_manager->setRenamePhase(RenameManager::RenamePhase::errored);
    });
    return { error, notRestored, changedEntry };
}

RenameRun::Result RenameRun::Body::fail(BRZError error, const QStringList &notRestored)
{
    return fail(error, notRestored, QString(), notRestored);
}

RenameRun::Result RenameRun::Body::failWith(
    const RenameExecutor::Outcome &outcome, BRZError fallback)
{
    // The move the run stopped at comes first, naming the entry and why
    // (or the folder or entry that was no longer what was listed, with what
    // it became; or each folder whose file system refused the run's first
    // move there); then whatever is not where it was.
    QStringList details = outcome.refusals;
    if (!outcome.failureMessage.isEmpty())
        details.append(outcome.failureMessage);
    details.append(outcome.notRestored);
    return fail(
        outcome.error.value_or(fallback), outcome.notRestored, outcome.changedEntry, details);
}

void RenameRun::Body::trackUnrestored(const RenameExecutor::Outcome &outcome)
{
    // (The executor has written the failed move and every item it could not
    // put back to the standard output.)
    // Whatever could not be put back is shown where it really is now, so the
    // list matches the disk: an item the run found again is rebuilt there,
    // once the entry there is still the one it moved; an item whose entry is
    // nowhere the run knows is shown as not found, never as whatever entry
    // now has its name.
    QHash<QUuid, ItemModel> moved;
    for (const RenameExecutor::ItemState &state : outcome.items) {
        if (state.place == RenameExecutor::Place::original)
            continue;
        const ItemModel &target = m_targets.at(state.index);
        bool found = false;
        if (state.place != RenameExecutor::Place::unknown && state.identity.isKnown()) {
            EntryIdentity now;
            found = EntryIdentity::lookAt(state.path, false, &now) == 0 && now == state.identity;
        }
        ItemModel item;
        if (found) {
            item = ItemModel::make(state.path, target.addedNum);
            item.id = target.id;
        } else {
            item = target;
            item.isExists = false;
            item.isDuplicateAfterChange = false;
            item.includedItems.clear();
        }
        moved.insert(item.id, item);
    }
    if (!moved.isEmpty())
        onMain([this, &moved] { putBack(moved); });
}

void RenameRun::Body::buildMoved(qsizetype done)
{
    constexpr qsizetype batch = 256;
    if (done - m_submitted < batch && !(done == m_moves.size() && done > m_submitted))
        return;
    const qsizetype from = m_submitted;
    m_submitted = done;
    // Each build writes only its own slots.
    m_builders.start([this, from, done] {
        for (qsizetype i = from; i < done; ++i)
            m_built[size_t(i)] = ItemModel::moved(m_targets.at(i), m_moves.at(i).newPath());
    });
}

void RenameRun::Body::finishBuilds()
{
    m_builders.waitForDone();
}

QHash<QUuid, ItemModel> RenameRun::Body::rebuilt()
{
    QHash<QUuid, ItemModel> out;
    out.reserve(qsizetype(m_built.size()));
    for (ItemModel &item : m_built)
        out.insert(item.id, std::move(item));
    m_built.clear();
    return out;
}

void RenameRun::Body::putBackRebuilt()
{
    // Both lists as they are now, sharing their storage with the manager's.
    QList<ItemModel> master;
    QList<ItemModel> shown;
    onMain([&] {
        master = m_list->itemsMaster();
        shown = m_list->items();
    });
    // The targets were taken from the shown list in its order, and nothing
    // changes the lists during a run: walking both together finds each
    // target's row (-1: not put back).
    std::vector<qsizetype> targetOfRow(size_t(shown.size()), -1);
    qsizetype t = 0;
    for (qsizetype i = 0; i < shown.size() && t < m_targets.size(); ++i) {
        if (shown.at(i).id != m_targets.at(t).id)
            continue;
        if (m_built[size_t(t)].id == shown.at(i).id)
            targetOfRow[size_t(i)] = t;
        ++t;
    }
    if (t != m_targets.size()) {
        // The shown list changed since the targets were taken: the rebuilt
        // items go in one by one, by id.
        onMain([&] { putBack(rebuilt()); });
        return;
    }
    // The new lists are made whole here, each item copied once (writing into
    // copies of the old lists would copy every item twice), and handed over
    // on the GUI thread.
    ItemListManager::ReplacedLists lists;
    lists.shown.reserve(shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const qsizetype target = targetOfRow[size_t(i)];
        if (target < 0) {
            lists.shown.append(shown.at(i));
            continue;
        }
        lists.shown.append(std::move(m_built[size_t(target)]));
        lists.first = lists.first < 0 ? i : lists.first;
        lists.last = i;
    }
    lists.masterChanged = lists.first >= 0;
    // The whole list is usually shown in the order it was added: then each
    // row of the master list is the shown row at the same place.
    bool samePlaces = master.size() == shown.size();
    for (qsizetype i = 0; samePlaces && i < master.size(); ++i)
        samePlaces = master.at(i).id == shown.at(i).id;
    lists.master.reserve(master.size());
    if (samePlaces) {
        for (qsizetype i = 0; i < master.size(); ++i)
            lists.master.append(targetOfRow[size_t(i)] < 0 ? master.at(i) : lists.shown.at(i));
    } else {
        QHash<QUuid, qsizetype> rowOfMoved;
        rowOfMoved.reserve(m_targets.size());
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (targetOfRow[size_t(i)] >= 0)
                rowOfMoved.insert(shown.at(i).id, i);
        }
        for (const ItemModel &old : std::as_const(master)) {
            const auto row = rowOfMoved.constFind(old.id);
            lists.master.append(row == rowOfMoved.cend() ? old : lists.shown.at(*row));
        }
    }
    onMain([&] {
        // The lists changed since they were taken (nothing should change them
        // during a run): the rebuilt items go in one by one.
        if (m_list->replaceLists(master, shown, std::move(lists)))
            return;
        QHash<QUuid, ItemModel> moved;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (targetOfRow[size_t(i)] >= 0)
                moved.insert(lists.shown.at(i).id, lists.shown.at(i));
        }
        putBack(moved);
    });
    m_built.clear();
    // The old lists are let go of here, off the GUI thread.
}

void RenameRun::Body::putBack(const QHash<QUuid, ItemModel> &rebuilt)
{
    QHash<QUuid, qsizetype> masterPositions;
    QHash<QUuid, qsizetype> shownPositions;
    const QList<ItemModel> &master = m_list->itemsMaster();
    const QList<ItemModel> &shown = m_list->items();
    masterPositions.reserve(master.size());
    shownPositions.reserve(shown.size());
    for (qsizetype i = 0; i < master.size(); ++i)
        masterPositions.insert(master.at(i).id, i);
    for (qsizetype i = 0; i < shown.size(); ++i)
        shownPositions.insert(shown.at(i).id, i);
    QList<ItemListManager::Replacement> replacements;
    replacements.reserve(m_targets.size());
    for (const ItemModel &target : std::as_const(m_targets)) {
        const auto item = rebuilt.constFind(target.id);
        const auto inMaster = masterPositions.constFind(target.id);
        const auto inShown = shownPositions.constFind(target.id);
        if (item == rebuilt.cend() || inMaster == masterPositions.cend()
            || inShown == shownPositions.cend())
            continue;
        replacements.append({ *inMaster, *inShown, *item });
    }
    m_list->replaceItems(replacements);
}

QFuture<RenameRun::Result> RenameRun::start(
    RenameManager *manager, ItemListManager *list, const Options &options)
{
    auto body = std::make_shared<Body>(manager, list, options);
    return QtConcurrent::run(runPool(), [body] { return body->run(); });
}
