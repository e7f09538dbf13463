#pragma once
// The one object between the item list and the disk: the preview of new
// names, the checks that decide whether a run is possible, and the state of
// the run. Views read its properties and react to its change signals.

#include "engine/checks/problemchecks.h"
#include "engine/items/itemmodel.h"
#include "engine/renametypes.h"
#include "engine/run/brzerror.h"
#include "engine/run/renamerun.h"
#include "platform/mainqueue.h"
#include "rules/ruleconfig.h"
#include "rules/transforms/transformitemfacts.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class ItemListManager;
class JQSandBoxManager;
class SidebarManager;

class RenameManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(RenameTypes::RenamePhase renamePhase READ renamePhase NOTIFY renamePhaseChanged)
    Q_PROPERTY(RenameTypes::ReadyPhase readyPhase READ readyPhase NOTIFY readyPhaseChanged)
    Q_PROPERTY(double maximumRenameCount READ maximumRenameCount NOTIFY maximumRenameCountChanged)
    Q_PROPERTY(double currentRenameCount READ currentRenameCount NOTIFY currentRenameCountChanged)
    Q_PROPERTY(bool canRunRename READ canRunRename NOTIFY canRunRenameChanged)
    Q_PROPERTY(bool isRenaming READ isRenaming NOTIFY renamePhaseChanged)
    Q_PROPERTY(bool isClearListAfterRenamed READ isClearListAfterRenamed WRITE
            setIsClearListAfterRenamed NOTIFY isClearListAfterRenamedChanged)
    Q_PROPERTY(bool isAlwaysCheckProblem READ isAlwaysCheckProblem WRITE setIsAlwaysCheckProblem
            NOTIFY isAlwaysCheckProblemChanged)

public:
    using RenamePhase = RenameTypes::RenamePhase;
    using ReadyPhase = RenameTypes::ReadyPhase;
    using ValidationTrigger = RenameTypes::ValidationTrigger;

    // Folder path -> the lower-cased names already in it (see ProblemChecks).
    using ExistingNameSets = ProblemChecks::NameSets;

    // Works on `list` (required) with the selected preset of `presets`;
    // `folderAccess` restores access to folders before they are tested
    // (either may be none). Answers the list's and the presets' requests
    // from here on. Reads the stored options.
    RenameManager(ItemListManager *list, SidebarManager *presets, JQSandBoxManager *folderAccess,
        QObject *parent = nullptr);
    ~RenameManager() override;

    static std::optional<RenamePhase> renamePhaseFromRaw(int raw);
    static int rawValue(RenamePhase phase);
    // The raw value is the progress text shown over the list, used verbatim.
    static std::optional<ReadyPhase> readyPhaseFromRaw(const QString &raw);
    static QString rawValue(ReadyPhase phase);

    RenamePhase renamePhase() const { return m_renamePhase; }
    bool isRenaming() const;

    ReadyPhase readyPhase() const { return m_readyPhase; }

    double maximumRenameCount() const { return m_maximumRenameCount; }
    double currentRenameCount() const { return m_currentRenameCount; }

    bool canRunRename() const { return m_canRunRename; }

    // Every parent folder of an existing shown item that cannot be written,
    // in list order (subfolders of writable folders included).
    QList<QUrl> needPermissionUrls() const { return m_needPermissionUrls; }

    const QList<ItemModel> &targetedItems() const { return m_targetedItems; }

    std::optional<BRZError> latestError() const { return m_latestError; }
    // One line per item a failed run could not put back under its old name
    // (empty when every move was undone). Set together with latestError.
    const QStringList &latestErrorDetails() const { return m_latestErrorDetails; }
    // What the run sheet shows: latestError's message, then those lines.
    QString latestErrorMessage() const;

    const std::optional<ExistingNameSets> &existingNameSetsCache() const
    {
        return m_existingNameSetsCache;
    }

    bool isClearListAfterRenamed() const { return m_isClearListAfterRenamed; }
    void setIsClearListAfterRenamed(bool on);
    bool isAlwaysCheckProblem() const { return m_isAlwaysCheckProblem; }
    void setIsAlwaysCheckProblem(bool on);
    // What the toolbar toggle calls: stores the option, clears the marks when
    // it goes off, and validates in both directions.
    void changeAlwaysCheckProblem(bool on);

    // Brings the checks up to date; main thread only.
    void validate(ValidationTrigger trigger);

    // Runs the duplicate and included-items checks again with fresh folder
    // listings (nothing when the always-check option is off). The future
    // finishes once their marks are on the items. It neither checks folder
    // permissions nor decides canRunRename.
    QFuture<void> revalidateBeforeRename();
    // The run sheet's last test before runRename (after the existence refresh
    // and revalidateBeforeRename): the decision of canRunRename, made now
    // over the shown list without assigning it.
    bool isReadyToRun() const;
    // The same decision made on a worker over a snapshot of the shown list;
    // the future gives it on the GUI thread. When the list or the folder
    // permissions changed meanwhile, the decision is made again there, so it
    // always holds for the list as it is when the future finishes. A ready
    // list also has its items to move and their folders recorded as they
    // are on disk now (device, inode, type): the next run moves them only
    // while they still are.
    QFuture<bool> checkReadyToRun();

    // Renames on disk every shown item whose new name differs, in two passes
    // with a check of the whole run before the first move; a failed move
    // undoes the moves before it. Returns at once; the future finishes after
    // the state and the list are final (latestError and renamePhase tell the
    // outcome). A second call while a run is under way is refused with
    // unknownError.
    QFuture<RenameRun::Result> runRename();
    // The run sheet closes: a finished or errored run goes back to confirm
    // (nothing happens during a run).
    void returnToConfirm();
    // The run sheet's last test failed: the errored phase with
    // notReadyToRename, while no run is under way. Nothing was moved.
    void reportNotReadyToRename();

    // What "今すぐ実行" starts: the existence of the shown items is brought
    // up to date, the checks run again with fresh listings
    // (revalidateBeforeRename), the final check decides (checkReadyToRun),
    // and a ready list is then run (runRename), an unready one reported
    // (reportNotReadyToRename). Returns at once; the future finishes on the
    // GUI thread once the run has ended or the check refused it, and tells
    // whether a run was made. A call while a run is starting or under way
    // does nothing and gives false.
    QFuture<bool> checkAndRunRename();
    // From checkAndRunRename() until its run has started or its check refused.
    bool isRunStarting() const { return m_runStarting; }

    // A run is under way, from runRename() until its last step.
    bool isRunActive() const { return m_runActive; }
    // Quitting or closing the main window waits for the end of a run, and
    // for the checks that lead up to it: a run never starts after a quit.
    bool canQuit() const { return !m_runActive && !m_runStarting; }

    // Cancels the running name generation (without waiting for it) and starts
    // a new one; returns at once.
    void startPreviewTask();

    // True when every check and name generation this manager started has
    // finished (their posted steps and their workers) and the list is not
    // adding items. settled() is emitted whenever the last of them ends.
    bool isSettled() const;
    // The latest generation task (its number; 0 before the first). It is kept
    // after the task ended and replaced by the next request.
    quint64 previewTask() const { return m_previewTask; }

    // Test hooks. The fold hook runs on the worker before each rule of a
    // generation (to slow a generation down); the trace hook receives the name
    // of each check as it starts, on the GUI thread.
    // The fold of one rule over the working names (with the facts of the shown
    // items in the same order); pure, so it runs on a worker.
    using RuleFold = std::function<QStringList(
        const RuleConfig &rule, const QStringList &names, const QList<TransformItemFacts> &items)>;
    static RuleFold defaultRuleFold();
    // Replaces the fold (an empty function restores the default).
    static void setRuleFoldForTesting(RuleFold fold);
    static void setFoldStepHookForTesting(std::function<void(quint64 task, int ruleIndex)> hook);
    static void setTraceHookForTesting(std::function<void(const QString &step)> hook);
    // Shorter pauses and a hook that changes the disk before moves.
    static void setRunOptionsForTesting(const RenameRun::Options &options);
    // Runs on the final check's worker before it decides (to hold the check
    // open); an empty function removes it.
    static void setFinalCheckHookForTesting(std::function<void()> hook);

signals:
    void renamePhaseChanged();
    void readyPhaseChanged();
    void maximumRenameCountChanged();
    void currentRenameCountChanged();
    void canRunRenameChanged();
    void needPermissionUrlsChanged();
    void existingNameSetsCacheChanged();
    void isClearListAfterRenamedChanged();
    void isAlwaysCheckProblemChanged();
    void targetedItemsChanged();
    void latestErrorChanged();
    void latestErrorDetailsChanged();
    void runActiveChanged();
    void runStartingChanged();
    void previewTaskChanged();
    void settled();

private:
    // The state below is written by the run (phase, counts, targets, error)
    // and by the checks (readiness, decision, folders, listings) only;
    // everyone else reads it.
    friend class RenameRun;
    friend class ProblemCheckSteps;
    friend class RenameManagerTestAccess;
    void setRenamePhase(RenamePhase phase);
    void setReadyPhase(ReadyPhase phase);
    void setMaximumRenameCount(double count);
    void setCurrentRenameCount(double count);
    void setCanRunRename(bool can);
    void setNeedPermissionUrls(const QList<QUrl> &urls);
    void setTargetedItems(const QList<ItemModel> &items);
    void setLatestError(const std::optional<BRZError> &error);
    void setLatestErrorDetails(const QStringList &lines);
    void setExistingNameSetsCache(const std::optional<ExistingNameSets> &cache);
    void setRunStarting(bool starting);

    struct Generation;

    void generateAndSetNewNames(quint64 task);
    // The decision that ends a check on a worker (see the definition).
    std::function<void()> decideUnlessSuperseded();
    void finishGeneration(quint64 task, const std::shared_ptr<Generation> &generation);
    // Writes the names of rows [from, from + a slice) and posts the next
    // slice; after the last, the checks.
    void writeNameSlice(quint64 task, const std::shared_ptr<Generation> &generation, qsizetype from);
    // `attempt` counts the copies made for this result: the list changed
    // while each was made.
    void writeNamesOnACopy(
        quint64 task, const std::shared_ptr<Generation> &generation, int attempt);
    // Hands the generation's arrays on to the next one.
    void keepArrays(const std::shared_ptr<Generation> &generation);
    // After the names of a generation are in (or refused): the checks.
    void namesWritten();
    // Destroys the lists on a worker.
    template <typename... Lists> void letGoOf(Lists &&...lists);
    void trace(const QString &step) const;

    // Posts `fn` to the GUI thread as a step of the checks or the generation,
    // counted as work in flight until it has run. Any thread. (Counted in the
    // steps themselves: a future holds one continuation only, which waits
    // for the running generations take.)
    template <typename Fn> void post(Fn &&fn)
    {
        beginWork();
        postToMain(this, [this, fn = std::forward<Fn>(fn)]() mutable {
            fn();
            endWork();
        });
    }
    // Runs `fn` on a worker, counted as work in flight until it returns.
    template <typename Fn> QFuture<void> runCounted(Fn &&fn)
    {
        beginWork();
        return QtConcurrent::run([this, fn = std::forward<Fn>(fn)]() mutable {
            fn();
            endWork();
        });
    }
    void beginWork() { m_workInFlight.fetch_add(1); }
    void endWork();

    // The checks; validate() calls them in a fixed order.
    void checkSandboxPermission();
    void updateCanRunRename(ValidationTrigger reason);
    void setDuplicateAfterChangesBoolValue();
    void setIncludedItemsArray();
    void computeCanRunRename();
    void resetDuplicateAfterChangeFlags();
    void resetIncludedItems();

    ItemListManager *m_list;
    SidebarManager *m_presets;
    JQSandBoxManager *m_folderAccess;
    // The generations and checks still running on workers (finished ones are
    // dropped when the next starts).
    QList<QFuture<void>> m_generations;
    // The long arrays of the last generations, kept for the next ones.
    struct GenerationArrays;
    std::shared_ptr<GenerationArrays> m_spareArrays;
    // Posted steps and workers of the checks and the generations not yet done.
    std::atomic<int> m_workInFlight = 0;
    quint64 m_previewTask = 0;
    // The newest requested task, read by the workers to notice cancellation.
    std::shared_ptr<std::atomic<quint64>> m_latestTask = std::make_shared<std::atomic<quint64>>(0);
    RenamePhase m_renamePhase = RenamePhase::confirm;
    double m_maximumRenameCount = 0;
    double m_currentRenameCount = 0;
    bool m_canRunRename = false;
    QList<QUrl> m_needPermissionUrls;
    QList<ItemModel> m_targetedItems;
    std::optional<BRZError> m_latestError;
    QStringList m_latestErrorDetails;
    bool m_runActive = false;
    bool m_runStarting = false;
    // What the last final check (checkReadyToRun) saw of the items to move,
    // handed to the next run.
    RunIdentities m_runIdentities;
    // What the last final check found changed since the items were added,
    // for the report of the run it refused.
    QStringList m_readyDetails;
    ReadyPhase m_readyPhase = ReadyPhase::none;
    std::optional<ExistingNameSets> m_existingNameSetsCache;
    // Counts the assignments of the cache (a worker's listings are kept only
    // when none came meanwhile).
    quint64 m_existingNameSetsSerial = 0;
    // Counts the checks that write duplicate marks: a worker's marks are
    // written only when no newer check started meanwhile.
    quint64 m_duplicateCheckSerial = 0;
    quint64 m_decisionSerial = 0; // validations that end in a decision
    // What a check on a worker decided for the shown list at one revision,
    // folder permissions aside: the decision takes it while the list is
    // still at that revision instead of going over every item again.
    struct KnownDecision {
        quint64 revision = 0;
        bool ready = false;
    };
    std::optional<KnownDecision> m_knownDecision;
    bool m_isClearListAfterRenamed = false;
    bool m_isAlwaysCheckProblem = true;
};
