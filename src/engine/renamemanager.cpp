#include "engine/renamemanager.h"

#include "engine/checks/problemchecksteps.h"
#include "engine/itemlistmanager.h"
#include "engine/jqsandboxmanager.h"
#include "engine/sidebarmanager.h"
#include "platform/consoleline.h"
#include "platform/mainqueue.h"
#include "rules/parallelwork.h"
#include "rules/settings/settingvalue.h"
#include "rules/transforms/rulefold.h"

#include <QCoreApplication>
#include <QFuture>
#include <QPromise>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace {

const SettingValue<bool> isAlwaysCheckProblemSetting { "isAlwaysCheckProblem", true };
const SettingValue<bool> isClearListAfterRenamedSetting { "isClearListAfterRenamed", false };

bool countChanged(double stored, double incoming)
{
    // NaN never equals itself, so it always counts as a change.
    return std::isnan(stored) || std::isnan(incoming) || stored != incoming;
}

std::mutex hookMutex;
std::function<void(quint64, int)> foldHook;
RenameManager::RuleFold foldOverride;
std::function<void(const QString &)> traceHook;
std::optional<RenameRun::Options> runOptionsOverride;
std::function<void()> finalCheckHook;

RenameRun::Options runOptions()
{
    std::lock_guard lock(hookMutex);
    return runOptionsOverride.value_or(RenameRun::Options());
}

std::function<void()> finalCheckStepHook()
{
    std::lock_guard lock(hookMutex);
    return finalCheckHook;
}

std::function<void(quint64, int)> foldStepHook()
{
    std::lock_guard lock(hookMutex);
    return foldHook;
}

// Only three kinds look at the items; the others need no facts.
bool readsItemFacts(const RuleConfig &rule)
{
    return rule.kind == RuleKind::sequences || rule.kind == RuleKind::metaData
        || rule.kind == RuleKind::parentFolderName;
}

// Kinds whose transform makes each new name from its own name (and item)
// alone, so a long list may be cut into pieces folded side by side. Sequences
// count along the list and data rules pair lines with names by position.
bool foldsNameByName(RuleKind kind)
{
    switch (kind) {
    case RuleKind::convertCharType:
    case RuleKind::regexExpressions:
    case RuleKind::replaceString:
    case RuleKind::addString:
    case RuleKind::deleteString:
    case RuleKind::fileExtension:
    case RuleKind::metaData:
    case RuleKind::parentFolderName:
        return true;
    case RuleKind::sequences:
    case RuleKind::fromData:
    case RuleKind::renameFlow:
        break;
    }
    return false;
}

// Lists at least this long are folded in pieces side by side.
constexpr qsizetype pieceSize = 4096;

// New names go into the shown list in slices of this many rows, each a step
// of the GUI thread of its own, so no step grows with the list. (A shown
// list whose storage is shared gets them on a copy made on a worker, in
// pieces of this size.)
constexpr qsizetype namesSliceSize = 8192;

// Whether a long list may be cut into pieces for the rule, each piece folded
// on its own: the name-by-name kinds, and sequences that count along the
// whole list (each piece then starts at the number of its first item).
bool foldsInPieces(const RuleConfig &rule)
{
    return foldsNameByName(rule.kind)
        || (rule.kind == RuleKind::sequences && !rule.sequencesIsStartedPerFolder);
}

// The rule as it applies to the piece of the list that begins at `start`.
RuleConfig ruleForPiece(const RuleConfig &rule, qsizetype start)
{
    if (rule.kind != RuleKind::sequences || start == 0)
        return rule;
    // The number the count along the list reaches at `start`: it stops at
    // either end of the range, as counting one by one does.
    const __int128 number = __int128(rule.sequencesStartSequenceNumber)
        + __int128(start) * __int128(rule.sequencesIncrementalNumber);
    RuleConfig piece = rule;
    piece.sequencesStartSequenceNumber = qint64(std::clamp<__int128>(
        number, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()));
    return piece;
}

// Where the pieces of a list of `count` names begin; one piece when the list
// is short. (A few pieces even with one thread: they cost next to nothing
// when the calling thread folds them one after the other.)
QList<qsizetype> pieceStarts(qsizetype count)
{
    if (count < 2 * pieceSize)
        return { 0 };
    const int threads = std::max(1, QThread::idealThreadCount());
    const qsizetype pieces = std::min<qsizetype>(std::max(threads * 2, 8), count / pieceSize);
    QList<qsizetype> starts;
    for (qsizetype i = 0; i < pieces; ++i)
        starts.append(count * i / pieces);
    return starts;
}

// Rules [first, last) over the names, each piece through all of them in turn
// (no list is put together between two rules). None when a rule gave a piece
// another number of names, or when `cancelled` turned true.
std::optional<QStringList> foldPieces(const RenameManager::RuleFold &fold,
    const QList<RuleConfig> &rules, qsizetype first, qsizetype last, const QList<qsizetype> &starts,
    const QStringList &names, const QList<TransformItemFacts> &facts,
    const std::function<bool()> &cancelled)
{
    const qsizetype count = names.size();
    const bool withFacts = facts.size() == count;
    std::atomic<bool> failed = false;
    // (This runs in a generation task of the pool: the loop never waits for
    // work that has not started.)
    QList<QStringList> results(starts.size());
    QStringList *cells = results.data(); // each piece writes only its own slot
    parallel::forEachIndex(starts.size(), [&](qsizetype index) {
        const qsizetype start = starts.at(index);
        const qsizetype end = index + 1 < starts.size() ? starts.at(index + 1) : count;
        const QList<TransformItemFacts> pieceFacts
            = withFacts ? facts.mid(start, end - start) : QList<TransformItemFacts>();
        QStringList piece = names.mid(start, end - start);
        for (qsizetype r = first; r < last && !failed.load(std::memory_order_relaxed); ++r) {
            if (cancelled()) {
                failed = true;
                break;
            }
            QStringList out = fold(ruleForPiece(rules.at(r), start), piece, pieceFacts);
            if (out.size() != end - start)
                failed = true;
            piece = std::move(out);
        }
        cells[index] = std::move(piece);
    });
    if (failed.load())
        return std::nullopt;
    QStringList out;
    out.reserve(count);
    for (QStringList &piece : results) {
        for (QString &name : piece)
            out.append(std::move(name));
    }
    return out;
}

RenameManager::RuleFold currentFold()
{
    std::lock_guard lock(hookMutex);
    return foldOverride ? foldOverride : RenameManager::defaultRuleFold();
}

} // namespace

RenameManager::RuleFold RenameManager::defaultRuleFold()
{
    return rulefold::applyRule;
}

void RenameManager::setRuleFoldForTesting(RuleFold fold)
{
    std::lock_guard lock(hookMutex);
    foldOverride = std::move(fold);
}

void RenameManager::setFoldStepHookForTesting(std::function<void(quint64, int)> hook)
{
    std::lock_guard lock(hookMutex);
    foldHook = std::move(hook);
}

void RenameManager::setTraceHookForTesting(std::function<void(const QString &)> hook)
{
    traceHook = std::move(hook);
}

void RenameManager::trace(const QString &step) const
{
    if (traceHook)
        traceHook(step);
}

RenameManager::RenameManager(
    ItemListManager *list, SidebarManager *presets, JQSandBoxManager *folderAccess, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_presets(presets)
    , m_folderAccess(folderAccess)
{
    Q_ASSERT(m_list);
    m_isClearListAfterRenamed = isClearListAfterRenamedSetting.value();
    m_isAlwaysCheckProblem = isAlwaysCheckProblemSetting.value();

    // The list asks for validation at once and for names in a step of its
    // own after it; a change of the selected preset is answered after the
    // current work, so a burst of assignments queues one request each and
    // the newest generation wins.
    connect(m_list, &ItemListManager::validationRequested, this, &RenameManager::validate);
    connect(m_list, &ItemListManager::namePreviewRequested, this, &RenameManager::startPreviewTask);
    if (m_presets) {
        connect(m_presets, &SidebarManager::selectedPresetChanged, this,
            &RenameManager::startPreviewTask, Qt::QueuedConnection);
    }
}

RenameManager::~RenameManager()
{
    // Workers post their results to this object: stop them and let them end.
    m_latestTask->store(std::numeric_limits<quint64>::max());
    for (QFuture<void> &generation : m_generations)
        generation.waitForFinished();
}

std::optional<RenameManager::RenamePhase> RenameManager::renamePhaseFromRaw(int raw)
{
    if (raw < 1 || raw > 6)
        return std::nullopt;
    return static_cast<RenamePhase>(raw);
}

int RenameManager::rawValue(RenamePhase phase)
{
    return static_cast<int>(phase);
}

QString RenameManager::rawValue(ReadyPhase phase)
{
    return enumtext::rawValue(phase);
}

std::optional<RenameManager::ReadyPhase> RenameManager::readyPhaseFromRaw(const QString &raw)
{
    return enumtext::fromRawValue<ReadyPhase>(raw);
}

void RenameManager::setRenamePhase(RenamePhase phase)
{
    if (m_renamePhase == phase)
        return;
    m_renamePhase = phase;
    emit renamePhaseChanged();
}

bool RenameManager::isRenaming() const
{
    return m_renamePhase == RenamePhase::preRename || m_renamePhase == RenamePhase::mainRename
        || m_renamePhase == RenamePhase::finalizing;
}

void RenameManager::setReadyPhase(ReadyPhase phase)
{
    if (m_readyPhase == phase)
        return;
    m_readyPhase = phase;
    emit readyPhaseChanged();
}

void RenameManager::setMaximumRenameCount(double count)
{
    if (!countChanged(m_maximumRenameCount, count))
        return;
    m_maximumRenameCount = count;
    emit maximumRenameCountChanged();
}

void RenameManager::setCurrentRenameCount(double count)
{
    if (!countChanged(m_currentRenameCount, count))
        return;
    m_currentRenameCount = count;
    emit currentRenameCountChanged();
}

void RenameManager::setCanRunRename(bool can)
{
    if (m_canRunRename == can)
        return;
    m_canRunRename = can;
    emit canRunRenameChanged();
}

void RenameManager::setNeedPermissionUrls(const QList<QUrl> &urls)
{
    if (m_needPermissionUrls == urls)
        return;
    m_needPermissionUrls = urls;
    emit needPermissionUrlsChanged();
}

void RenameManager::setTargetedItems(const QList<ItemModel> &items)
{
    if (m_targetedItems == items)
        return;
    m_targetedItems = items;
    emit targetedItemsChanged();
}

void RenameManager::setLatestError(const std::optional<BRZError> &error)
{
    if (m_latestError == error)
        return;
    m_latestError = error;
    emit latestErrorChanged();
}

void RenameManager::setLatestErrorDetails(const QStringList &lines)
{
    if (m_latestErrorDetails == lines)
        return;
    m_latestErrorDetails = lines;
    emit latestErrorDetailsChanged();
}

QString RenameManager::latestErrorMessage() const
{
    if (!m_latestError)
        return QString();
    QStringList parts { brzErrorMessage(*m_latestError) };
    parts.append(m_latestErrorDetails);
    return parts.join(QLatin1Char('\n'));
}

void RenameManager::setExistingNameSetsCache(const std::optional<ExistingNameSets> &cache)
{
    ++m_existingNameSetsSerial;
    if (m_existingNameSetsCache == cache)
        return;
    m_existingNameSetsCache = cache;
    emit existingNameSetsCacheChanged();
}

void RenameManager::setRunStarting(bool starting)
{
    if (m_runStarting == starting)
        return;
    m_runStarting = starting;
    emit runStartingChanged();
}

void RenameManager::setIsClearListAfterRenamed(bool on)
{
    // Saved on every assignment; only a real change is announced.
    isClearListAfterRenamedSetting.setValue(on);
    if (m_isClearListAfterRenamed == on)
        return;
    m_isClearListAfterRenamed = on;
    emit isClearListAfterRenamedChanged();
}

void RenameManager::setIsAlwaysCheckProblem(bool on)
{
    isAlwaysCheckProblemSetting.setValue(on);
    if (m_isAlwaysCheckProblem == on)
        return;
    m_isAlwaysCheckProblem = on;
    emit isAlwaysCheckProblemChanged();
}

void RenameManager::changeAlwaysCheckProblem(bool on)
{
    setIsAlwaysCheckProblem(on);
    if (!on) {
        resetDuplicateAfterChangeFlags();
        resetIncludedItems();
    }
    validate(ValidationTrigger::itemsChanged);
}

void RenameManager::validate(ValidationTrigger trigger)
{
    switch (trigger) {
    case ValidationTrigger::itemsChanged:
    case ValidationTrigger::renameCompleted:
        checkSandboxPermission();
        updateCanRunRename(trigger);
        break;
    case ValidationTrigger::rulesChanged:
        updateCanRunRename(ValidationTrigger::rulesChanged);
        break;
    case ValidationTrigger::appBecameActive:
        // A run ends with checks of its own: coming back to the application
        // while it moves files neither looks at the disk nor checks again.
        if (m_runActive || isRenaming())
            break;
        // Returns at once: the refresh starts in a posted step, so not even
        // a look-up that is done at once writes a flag inside this call. The
        // checks follow once the existence flags of the shown items are up
        // to date, posted in turn.
        post([this] {
            if (m_runActive || isRenaming())
                return;
            beginWork();
            whenFinished(m_list->refreshExistence(), this, [this](const QFuture<void> &refresh) {
                // Canceled only when the list itself has gone.
                if (refresh.isCanceled())
                    return;
                post([this] {
                    if (!m_runActive && !isRenaming())
                        updateCanRunRename(ValidationTrigger::appBecameActive);
                });
                endWork();
            });
        });
        break;
    }
}

bool RenameManager::isSettled() const
{
    return m_workInFlight.load() == 0 && !m_list->isAdding();
}

void RenameManager::endWork()
{
    if (m_workInFlight.fetch_sub(1) != 1)
        return;
    // Told on the GUI thread only: a worker's end hands over to a step.
    if (QThread::currentThread() != thread())
        post([] {});
    else if (isSettled())
        emit settled();
}

void RenameManager::startPreviewTask()
{
    // The running generation is not awaited: its worker notices the newer
    // number between rules, and a result that arrives late is dropped.
    m_previewTask = ++*m_latestTask;
    emit previewTaskChanged();
    const quint64 task = m_previewTask;
    post([this, task] { generateAndSetNewNames(task); });
}

// What a generation works on: a snapshot of the shown list (shared with the
// list until it changes, so taking it costs nothing) and the rules; the worker
// fills in the ids and the new names.
struct RenameManager::Generation {
    QList<ItemModel> items;
    QList<RuleConfig> rules;
    QList<QUuid> ids;
    QStringList names;
    bool cancelled = false;
};

// The arrays a generation fills for a long list (ids, names, facts) are
// megabytes: fresh ones cost page faults, slow enough that the worker would
// hold its snapshot of the shown list for a long while, and a check writing
// its marks meanwhile would copy every item. So they are kept, emptied, from
// one generation to the next. Any thread.
struct RenameManager::GenerationArrays {
    std::mutex mutex;
    QList<QUuid> ids;
    QStringList names;
    QList<TransformItemFacts> facts;

    // A kept array (an empty one when there is none).
    template <typename T> QList<T> take(QList<T> GenerationArrays::*slot)
    {
        const std::lock_guard lock(mutex);
        return std::exchange(this->*slot, QList<T>());
    }
    // Keeps `list` emptied, when it holds more room than the one kept.
    // (Emptying names or facts lets go of their texts: not on the GUI
    // thread.)
    template <typename T> void keep(QList<T> GenerationArrays::*slot, QList<T> &&list)
    {
        if (!list.isDetached())
            return;
        list.clear();
        const std::lock_guard lock(mutex);
        if (list.capacity() > (this->*slot).capacity())
            std::swap(this->*slot, list);
    }
};

void RenameManager::generateAndSetNewNames(quint64 task)
{
    post([this] {
        if (!m_list->items().isEmpty())
            setReadyPhase(ReadyPhase::generatingNewNames);
    });

    const std::optional<FlowPreset> preset
        = m_presets ? m_presets->selectedPreset() : std::optional<FlowPreset>();
    if (!preset) {
        post([this] { setReadyPhase(ReadyPhase::none); });
        return;
    }

    auto generation = std::make_shared<Generation>();
    generation->items = m_list->items();
    generation->rules = preset->ruleConfigs;

    const std::shared_ptr<std::atomic<quint64>> latest = m_latestTask;
    const auto hook = foldStepHook();
    const RuleFold fold = currentFold();
    // The result comes back as a posted step from the worker, so it always
    // runs after the readiness step posted above.
    m_generations.removeIf([](const QFuture<void> &f) { return f.isFinished(); });
    if (!m_spareArrays)
        m_spareArrays = std::make_shared<GenerationArrays>();
    const std::shared_ptr<GenerationArrays> spare = m_spareArrays;
    m_generations.append(runCounted([this, generation, latest, task, hook, fold, spare] {
        Generation &g = *generation;
        const std::function<bool()> cancelled = [&] { return latest->load() != task; };
        const qsizetype count = g.items.size();
        const bool withFacts = std::any_of(g.rules.cbegin(), g.rules.cend(), readsItemFacts);
        g.ids = spare->take(&GenerationArrays::ids);
        g.ids.resize(count);
        g.names = spare->take(&GenerationArrays::names);
        g.names.resize(count);
        QList<TransformItemFacts> facts;
        if (withFacts) {
            facts = spare->take(&GenerationArrays::facts);
            facts.resize(count);
        }
        QUuid *ids = g.ids.data();
        QString *names = g.names.data();
        TransformItemFacts *itemFacts = facts.data();
        parallel::forEachChunk(
            count, pieceSize,
            [&](qsizetype from, qsizetype to) {
                for (qsizetype i = from; i < to; ++i) {
                    const ItemModel &item = g.items.at(i);
                    ids[i] = item.id;
                    names[i] = item.previousName;
                    if (withFacts) {
                        itemFacts[i] = { item.parentUrl, item.creationDate, item.modifiedDate,
                            item.shootingDate };
                    }
                }
            },
            2 * pieceSize);
        // The list is let go of before the rules run: a check that writes its
        // marks meanwhile, and the names when they are done, then change the
        // list in place instead of copying every item.
        g.items = QList<ItemModel>();

        const QList<qsizetype> starts = pieceStarts(count);
        for (qsizetype i = 0; i < g.rules.size() && !g.cancelled;) {
            // The rules from i on that a long list folds in pieces all go
            // through each piece in one pass.
            qsizetype end = i + 1;
            if (starts.size() > 1 && foldsInPieces(g.rules.at(i))) {
                while (end < g.rules.size() && foldsInPieces(g.rules.at(end)))
                    ++end;
            }
            for (qsizetype r = i; r < end && !g.cancelled; ++r) {
                if (hook)
                    hook(task, int(r));
                g.cancelled = cancelled();
            }
            if (g.cancelled)
                break;
            std::optional<QStringList> folded;
            if (end - i > 1 || (starts.size() > 1 && foldsInPieces(g.rules.at(i))))
                folded = foldPieces(fold, g.rules, i, end, starts, g.names, facts, cancelled);
            if (folded) {
                spare->keep(&GenerationArrays::names, std::exchange(g.names, std::move(*folded)));
            } else {
                // Whole, rule by rule: short lists, kinds that need the whole
                // list, and pieces that did not keep one name per name.
                for (qsizetype r = i; r < end && !g.cancelled; ++r) {
                    g.cancelled = cancelled();
                    if (!g.cancelled) {
                        spare->keep(&GenerationArrays::names,
                            std::exchange(g.names, fold(g.rules.at(r), g.names, facts)));
                    }
                }
            }
            i = end;
        }
        if (!g.cancelled && cancelled())
            g.cancelled = true;
        post([this, task, generation] { finishGeneration(task, generation); });
        spare->keep(&GenerationArrays::facts, std::move(facts));
    }));
}

void RenameManager::finishGeneration(quint64 task, const std::shared_ptr<Generation> &generation)
{
    // Cancelled on the worker, or a newer request came while the result was
    // on its way: the newer generation writes and validates.
    if (generation->cancelled || task != m_latestTask->load()) {
        keepArrays(generation);
        return;
    }

    // A list whose storage is shared (with the full list, or with a snapshot
    // a check still holds) would be copied item by item by a write here: the
    // copy with the names in it is made on a worker instead, and swapped in.
    if (!generation->ids.isEmpty() && generation->names.size() == generation->ids.size()
        && !m_list->items().isDetached()) {
        writeNamesOnACopy(task, generation, 0);
        return;
    }

    printConsoleLine(QStringLiteral("🟥 新しい名前をセット generateAndSetNewNames()"));
    trace(QStringLiteral("writeNewNames"));
    // In place, a slice at a time; a slice is refused when the shown list no
    // longer holds the items the names were made for (that change starts a
    // generation of its own). The names replaced are let go of on a worker.
    writeNameSlice(task, generation, 0);
}

void RenameManager::writeNameSlice(
    quint64 task, const std::shared_ptr<Generation> &generation, qsizetype from)
{
    // A newer generation writes and validates.
    if (task != m_latestTask->load()) {
        keepArrays(generation);
        return;
    }
    const qsizetype count = generation->ids.size();
    const qsizetype to = std::min(from + namesSliceSize, count);
    const bool written = count == generation->names.size()
        && m_list->swapInNewNames(generation->ids, generation->names, from, to);
    if (written && to < count) {
        post([this, task, generation, to] { writeNameSlice(task, generation, to); });
        return;
    }
    keepArrays(generation);
    namesWritten();
}

void RenameManager::writeNamesOnACopy(
    quint64 task, const std::shared_ptr<Generation> &generation, int attempt)
{
    struct Copy {
        QList<ItemModel> before; // shares the shown list's storage
        QList<ItemModel> named;
        bool sameItems = false;
        qsizetype first = -1;
        qsizetype last = -1;
    };
    auto copy = std::make_shared<Copy>();
    copy->before = m_list->items();
    m_generations.removeIf([](const QFuture<void> &f) { return f.isFinished(); });
    m_generations.append(runCounted([this, task, generation, copy, attempt] {
        const QList<QUuid> &ids = generation->ids;
        const QStringList &names = generation->names;
        const qsizetype count = ids.size();
        // The names go only to the items they were made for.
        std::atomic<bool> same = copy->before.size() == count;
        if (same.load()) {
            const ItemModel *before = copy->before.constData();
            parallel::forEachChunk(
                count, namesSliceSize,
                [&](qsizetype from, qsizetype to) {
                    for (qsizetype i = from; i < to && same.load(std::memory_order_relaxed); ++i) {
                        if (before[i].id != ids.at(i))
                            same = false;
                    }
                },
                2 * namesSliceSize);
        }
        copy->sameItems = same.load();
        if (copy->sameItems) {
            copy->named = copy->before;
            copy->named.detach();
            ItemModel *named = copy->named.data();
            const qsizetype pieces = (count + namesSliceSize - 1) / namesSliceSize;
            std::vector<std::pair<qsizetype, qsizetype>> changed(size_t(pieces), { -1, -1 });
            parallel::forEachChunk(
                count, namesSliceSize,
                [&](qsizetype from, qsizetype to) {
                    std::pair<qsizetype, qsizetype> &range = changed[size_t(from / namesSliceSize)];
                    for (qsizetype i = from; i < to; ++i) {
                        // Exact comparison, as setNewNames makes it.
                        QString &name = named[i].newName;
                        if (name == names.at(i) && name.isNull() == names.at(i).isNull())
                            continue;
                        name = names.at(i);
                        range.first = range.first < 0 ? i : range.first;
                        range.second = i;
                    }
                },
                2 * namesSliceSize);
            for (const auto &[first, last] : changed) {
                if (first < 0)
                    continue;
                copy->first = copy->first < 0 ? first : copy->first;
                copy->last = last;
            }
        }
        post([this, task, generation, copy, attempt] {
            if (task != m_latestTask->load()) {
                letGoOf(std::move(copy->before), std::move(copy->named));
                keepArrays(generation);
                return;
            }
            // While the snapshot is alive, any write to the shown list gives
            // it new storage: the same storage means the same items.
            const bool unchanged = m_list->items().size() == copy->before.size()
                && m_list->items().constData() == copy->before.constData();
            if (!unchanged && attempt < 2) {
                // Changed meanwhile: once more on a copy of the list as it is now.
                letGoOf(std::move(copy->before), std::move(copy->named));
                writeNamesOnACopy(task, generation, attempt + 1);
                return;
            }
            printConsoleLine(
                QStringLiteral("🟥 新しい名前をセット generateAndSetNewNames()"));
            trace(QStringLiteral("writeNewNames"));
            // Items other than the ones the names were made for get none.
            if (unchanged && copy->sameItems) {
                m_list->replaceShownNames(
                    copy->before, std::move(copy->named), copy->first, copy->last);
            } else if (!unchanged) {
                m_list->setNewNames(generation->ids, generation->names);
            }
            letGoOf(std::move(copy->before), std::move(copy->named));
            keepArrays(generation);
            namesWritten();
        });
    }));
}

void RenameManager::keepArrays(const std::shared_ptr<Generation> &generation)
{
    // The names (after a write, the ones they replaced) are let go of on a
    // worker.
    const std::shared_ptr<GenerationArrays> spare = m_spareArrays;
    spare->keep(&GenerationArrays::ids, std::move(generation->ids));
    QFuture<void> kept = QtConcurrent::run([spare, names = std::move(generation->names)]() mutable {
        spare->keep(&GenerationArrays::names, std::move(names));
    });
    Q_UNUSED(kept);
}

void RenameManager::namesWritten()
{
    setReadyPhase(ReadyPhase::none);
    validate(ValidationTrigger::rulesChanged);
}

template <typename... Lists> void RenameManager::letGoOf(Lists &&...lists)
{
    // Freeing a long list of items or names costs the GUI thread
    // milliseconds; a worker does it.
    QFuture<void> gone = QtConcurrent::run([... lists = std::move(lists)] {});
    Q_UNUSED(gone);
}

void RenameManager::checkSandboxPermission()
{
    printConsoleLine(QStringLiteral(
        "🟠 Sandboxアクセス許可が必要なURLかどうか checkSandboxPermission()"));
    trace(QStringLiteral("checkSandboxPermission"));
    JQSandBoxManager *folderAccess = m_folderAccess;
    ProblemCheckSteps::checkSandboxPermission(this, m_list, [folderAccess](const QString &folder) {
        if (folderAccess)
            folderAccess->startAccess(folder);
    });
}

void RenameManager::updateCanRunRename(ValidationTrigger reason)
{
    printConsoleLine(
        QStringLiteral("🟧 リネーム実行の可否を確認 updateCanRunRename(reason:)"));
    if (QThread::currentThread() != thread()) {
        post([this, reason] { updateCanRunRename(reason); });
        return;
    }
    trace(QStringLiteral("updateCanRunRename"));
    ++m_duplicateCheckSerial;
    ++m_decisionSerial;
    if (reason != ValidationTrigger::rulesChanged && m_existingNameSetsCache)
        setExistingNameSetsCache(std::nullopt);
    if (m_isAlwaysCheckProblem && reason == ValidationTrigger::rulesChanged) {
        // After new names only the duplicates are checked again: on a worker,
        // with the decision right after their marks.
        trace(QStringLiteral("setDuplicateAfterChangesBoolValue"));
        ProblemCheckSteps::setDuplicateAfterChangesBoolValueOffThread(
            this, m_list, decideUnlessSuperseded());
        return;
    }
    if (m_isAlwaysCheckProblem
        && (reason == ValidationTrigger::renameCompleted
            || reason == ValidationTrigger::itemsChanged)) {
        // After a run every shown item may have moved, and a changed list
        // may hold any items: both checks on a worker, with the decision
        // right after their marks.
        trace(QStringLiteral("setDuplicateAfterChangesBoolValue"));
        trace(QStringLiteral("setIncludedItemsArray"));
        ProblemCheckSteps::setDuplicatesAndIncludedItemsOffThread(
            this, m_list, decideUnlessSuperseded());
        return;
    }
    if (m_isAlwaysCheckProblem) {
        setDuplicateAfterChangesBoolValue();
        setIncludedItemsArray();
    }
    post([this] { computeCanRunRename(); });
}

std::function<void()> RenameManager::decideUnlessSuperseded()
{
    // A check on a worker decides once its marks are written, unless a newer
    // check started meanwhile: its marks were dropped, and the newer one
    // decides after its own (a decision now could allow a run for names
    // whose duplicates are not marked yet).
    const quint64 check = m_decisionSerial;
    return [this, check] {
        if (check == m_decisionSerial)
            computeCanRunRename();
    };
}

void RenameManager::setDuplicateAfterChangesBoolValue()
{
    trace(QStringLiteral("setDuplicateAfterChangesBoolValue"));
    ProblemCheckSteps::setDuplicateAfterChangesBoolValue(this, m_list);
}

void RenameManager::setIncludedItemsArray()
{
    trace(QStringLiteral("setIncludedItemsArray"));
    ProblemCheckSteps::setIncludedItemsArray(this, m_list);
}

void RenameManager::computeCanRunRename()
{
    trace(QStringLiteral("computeCanRunRename"));
    ProblemCheckSteps::computeCanRunRename(this, m_list);
}

void RenameManager::resetDuplicateAfterChangeFlags()
{
    trace(QStringLiteral("resetDuplicateAfterChangeFlags"));
    ++m_duplicateCheckSerial;
    ProblemCheckSteps::resetDuplicateAfterChangeFlags(m_list);
}

void RenameManager::resetIncludedItems()
{
    trace(QStringLiteral("resetIncludedItems"));
    ProblemCheckSteps::resetIncludedItems(m_list);
}

QFuture<void> RenameManager::revalidateBeforeRename()
{
    setExistingNameSetsCache(std::nullopt);
    ++m_duplicateCheckSerial;
    if (!m_isAlwaysCheckProblem)
        return QtFuture::makeReadyFuture();
    trace(QStringLiteral("setDuplicateAfterChangesBoolValue"));
    trace(QStringLiteral("setIncludedItemsArray"));
    // Both checks list and compute on a worker, so a long list never holds
    // the GUI thread; the future finishes once both have written their marks.
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> done = promise->future();
    promise->start();
    ProblemCheckSteps::setDuplicatesAndIncludedItemsOffThread(
        this, m_list, [promise] { promise->finish(); });
    return done;
}

bool RenameManager::isReadyToRun() const
{
    return ProblemChecks::canRunRename(m_list->items(), !m_needPermissionUrls.isEmpty());
}

QFuture<bool> RenameManager::checkReadyToRun()
{
    struct Check {
        QList<ItemModel> items; // shares the shown list's storage
        QList<QUrl> needPermission;
        QHash<QString, EntryIdentity> folders; // as the items were added
        bool ready = false;
        RunIdentities identities;
        QStringList changes;
    };
    auto check = std::make_shared<Check>();
    check->items = m_list->items();
    check->needPermission = m_needPermissionUrls;
    check->folders = m_list->folderIdentities();
    m_runIdentities = RunIdentities();
    m_readyDetails.clear();
    // What the run may move is what is there now, as long as it is still
    // what was listed: an entry of another kind, or another folder behind a
    // folder's path, stops the run before anything moves.
    const auto record
        = [](const QList<ItemModel> &items, const QHash<QString, EntryIdentity> &folders,
              RunIdentities *identities, QStringList *changes) {
              *identities = RunIdentities::record(items, folders, changes);
              if (changes->isEmpty())
                  return true;
              *identities = RunIdentities();
              for (const QString &line : std::as_const(*changes))
                  printConsoleLine(line);
              return false;
          };
    const auto decide = [check, record, hook = finalCheckStepHook()] {
        if (hook)
            hook();
        check->ready = ProblemChecks::canRunRename(check->items, !check->needPermission.isEmpty());
        if (check->ready)
            check->ready
                = record(check->items, check->folders, &check->identities, &check->changes);
    };
    const auto answerHere = [this, check, record] {
        // While the snapshot is alive, any write to the shown list gives the
        // list new storage: the same storage means the same items.
        const QList<ItemModel> &shown = m_list->items();
        const bool unchanged = shown.size() == check->items.size()
            && shown.constData() == check->items.constData()
            && m_needPermissionUrls == check->needPermission;
        check->items = QList<ItemModel>();
        if (unchanged) {
            m_runIdentities = std::move(check->identities);
            m_readyDetails = std::move(check->changes);
            return check->ready;
        }
        m_runIdentities = RunIdentities();
        m_readyDetails.clear();
        return isReadyToRun()
            && record(shown, m_list->folderIdentities(), &m_runIdentities, &m_readyDetails);
    };
    // The answer is always posted to this thread, never given inside this
    // call: it comes after any change the caller makes next.
    return thenOnMain(QtConcurrent::run(decide), this, answerHere);
}

QFuture<bool> RenameManager::checkAndRunRename()
{
    if (m_runStarting || m_runActive)
        return QtFuture::makeReadyFuture(false);
    setRunStarting(true);
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> done = promise->future();
    const auto answer = [promise](bool ran) {
        promise->addResult(ran);
        promise->finish();
    };
    // A step that never gives its answer ends the start with nothing run,
    // rather than leave quitting refused for good.
    const auto stopped = [this, answer] {
        setRunStarting(false);
        answer(false);
    };
    // Each step waits for the one before without holding the GUI thread.
    const auto after = [this, stopped](auto step, auto next) {
        whenFinished(step, this, [stopped, next = std::move(next)](const auto &done) mutable {
            if (done.isCanceled())
                stopped();
            else
                callWithResult(done, next);
        });
    };
    after(m_list->refreshExistence(), [this, after, answer] {
        after(revalidateBeforeRename(), [this, after, answer] {
            after(checkReadyToRun(), [this, answer](bool ready) {
                if (!ready) {
                    reportNotReadyToRename();
                    setRunStarting(false);
                    answer(false);
                    return;
                }
                // The run is under way before the start is over: quitting is
                // refused throughout.
                whenFinished(runRename(), this, [answer](const QFuture<RenameRun::Result> &run) {
                    if (!run.isCanceled())
                        answer(true);
                });
                setRunStarting(false);
            });
        });
    });
    return done;
}

void RenameManager::returnToConfirm()
{
    if (m_runActive || isRenaming())
        return;
    setRenamePhase(RenamePhase::confirm);
}

void RenameManager::reportNotReadyToRename()
{
    if (m_runActive || isRenaming())
        return;
    // The lines of what the final check found changed, if that was why.
    setLatestErrorDetails(std::exchange(m_readyDetails, QStringList()));
    setLatestError(BRZError::notReadyToRename);
    setRenamePhase(RenamePhase::errored);
}

QFuture<RenameRun::Result> RenameManager::runRename()
{
    if (m_runActive)
        return QtFuture::makeReadyFuture(RenameRun::Result { BRZError::unknownError, {}, {} });
    m_runActive = true;
    emit runActiveChanged();
    RenameRun::Options options = runOptions();
    // What the final check saw holds for this run only.
    RunIdentities identities = std::exchange(m_runIdentities, RunIdentities());
    if (options.identities.isEmpty())
        options.identities = std::move(identities);
    options.finished = [this](const RenameRun::Result &) {
        m_runActive = false;
        emit runActiveChanged();
    };
    return RenameRun::start(this, m_list, options);
}

void RenameManager::setRunOptionsForTesting(const RenameRun::Options &options)
{
    std::lock_guard lock(hookMutex);
    runOptionsOverride = options;
}

void RenameManager::setFinalCheckHookForTesting(std::function<void()> hook)
{
    std::lock_guard lock(hookMutex);
    finalCheckHook = std::move(hook);
}
