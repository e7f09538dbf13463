#include "engine/checks/problemchecksteps.h"

#include "engine/checks/problemchecks.h"
#include "engine/itemlistmanager.h"
#include "engine/renamemanager.h"
#include "platform/consoleline.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

QList<QUuid> idsOf(const QList<ItemModel> &items)
{
    QList<QUuid> ids;
    ids.reserve(items.size());
    for (const ItemModel &item : items)
        ids.append(item.id);
    return ids;
}

bool sameIds(const QList<ItemModel> &items, const QList<QUuid> &ids)
{
    if (items.size() != ids.size())
        return false;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (items.at(i).id != ids.at(i))
            return false;
    }
    return true;
}

} // namespace

void ProblemCheckSteps::checkSandboxPermission(
    RenameManager *manager, ItemListManager *list, const StartAccess &startAccess)
{
    const ProblemChecks::Snapshot items = list->items();
    const QStringList folders = ProblemChecks::existingParentFolders(items);
    const QStringList topMost = ProblemChecks::topMostFolders(folders);
    QPointer<RenameManager> weak(manager);
    manager->post([weak, folders, topMost, startAccess] {
        if (startAccess) {
            for (const QString &folder : topMost)
                startAccess(folder);
        }
        if (!weak)
            return;
        QList<QUrl> denied;
        for (const QString &folder : ProblemChecks::foldersNeedingPermission(folders))
            denied.append(QUrl::fromLocalFile(folder));
        weak->setNeedPermissionUrls(denied);
    });
}

void ProblemCheckSteps::setDuplicateAfterChangesBoolValue(
    RenameManager *manager, ItemListManager *list)
{
    manager->post([manager] {
        printConsoleLine(QStringLiteral("setDuplicateAfterChangesBoolValue - START"));
        manager->setReadyPhase(RenameManager::ReadyPhase::checkingDuplicateAfterChanges);
    });
    printConsoleLine(
        QStringLiteral("🟩 変更後のアイテム名が重複するかの真偽値をセット "
                       "setDuplicateAfterChangesBoolValue()"));
    const ProblemChecks::Snapshot items = list->items();
    manager->post([list] { resetDuplicateAfterChangeFlags(list); });

    ProblemChecks::NameSets sets;
    QStringList unlisted;
    if (manager->existingNameSetsCache()) {
        sets = *manager->existingNameSetsCache();
    } else {
        ProblemChecks::ExistingNames existing = ProblemChecks::collectExistingNames(items);
        // A folder that could not be listed is listed again by the next check.
        if (existing.isComplete())
            manager->setExistingNameSetsCache(existing.sets);
        sets = std::move(existing.sets);
        unlisted = std::move(existing.unlistedFolders);
    }
    const QList<bool> flags = ProblemChecks::duplicateFlags(items, sets, unlisted);
    const QList<QUuid> ids = idsOf(items);

    manager->post([list, flags, ids] { writeDuplicateFlags(list, flags, ids); });
    manager->post([manager] {
        printConsoleLine(QStringLiteral("setDuplicateAfterChangesBoolValue - FINISH"));
        manager->setReadyPhase(RenameManager::ReadyPhase::none);
    });
}

void ProblemCheckSteps::setDuplicateAfterChangesBoolValueOffThread(
    RenameManager *manager, ItemListManager *list, const std::function<void()> &then)
{
    manager->post([manager] {
        printConsoleLine(QStringLiteral("setDuplicateAfterChangesBoolValue - START"));
        manager->setReadyPhase(RenameManager::ReadyPhase::checkingDuplicateAfterChanges);
    });
    printConsoleLine(
        QStringLiteral("🟩 変更後のアイテム名が重複するかの真偽値をセット "
                       "setDuplicateAfterChangesBoolValue()"));

    // The worker works on a snapshot that shares the list's storage, and
    // lets go of it before it posts its result, so the writes copy no item.
    // The marks are cleared and written in that one step: while the list is
    // still at the revision the snapshot was taken at, only the marks that
    // differ are written, and the decision the worker made over the same
    // items stands, so the GUI thread never goes over the whole list.
    struct Work {
        ProblemChecks::Snapshot items;
        quint64 revision = 0;
        QList<bool> flags;
        QList<QUuid> ids;
        QList<qsizetype> changed; // positions whose mark differs from the snapshot's
        bool ready = false; // the decision with these marks, permissions aside
        std::optional<ProblemChecks::NameSets> listed; // complete fresh listings
    };
    auto work = std::make_shared<Work>();
    work->items = list->items();
    work->revision = list->shownRevision();
    const std::optional<ProblemChecks::NameSets> cached = manager->existingNameSetsCache();
    // Fresh listings are kept only when no other validation changed the
    // cache meanwhile.
    const quint64 serial = manager->m_existingNameSetsSerial;
    const quint64 check = manager->m_duplicateCheckSerial;
    // The result comes back as a posted step (never inline), so it runs after
    // the step posted above. The manager waits for its workers when it goes.
    const auto finish = [manager, list, serial, check, then, work] {
        // When a newer check started meanwhile, its marks stand.
        if (manager->m_duplicateCheckSerial == check) {
            if (work->listed && manager->m_existingNameSetsSerial == serial)
                manager->setExistingNameSetsCache(work->listed);
            if (list->shownRevision() == work->revision) {
                list->updateShownRows(work->changed, [](ItemModel &item) {
                    item.isDuplicateAfterChange = !item.isDuplicateAfterChange;
                    return true;
                });
                manager->m_knownDecision
                    = RenameManager::KnownDecision { list->shownRevision(), work->ready };
            } else {
                // Changed meanwhile: every mark cleared, then each written to
                // the item it was computed for.
                resetDuplicateAfterChangeFlags(list);
                writeDuplicateFlags(list, work->flags, work->ids);
            }
        }
        printConsoleLine(QStringLiteral("setDuplicateAfterChangesBoolValue - FINISH"));
        manager->setReadyPhase(RenameManager::ReadyPhase::none);
        if (then)
            then();
        // The long arrays (and listings nobody took) are let go of on a worker.
        QFuture<void> gone = QtConcurrent::run([spent = std::move(*work)] {});
        Q_UNUSED(gone);
    };
    manager->m_generations.removeIf([](const QFuture<void> &f) { return f.isFinished(); });
    manager->m_generations.append(manager->runCounted([work, cached, manager, finish] {
        const ProblemChecks::Snapshot &items = work->items;
        if (cached) {
            work->flags = ProblemChecks::duplicateFlags(items, *cached, {});
        } else {
            ProblemChecks::ExistingNames existing = ProblemChecks::collectExistingNames(items);
            work->flags
                = ProblemChecks::duplicateFlags(items, existing.sets, existing.unlistedFolders);
            if (existing.isComplete())
                work->listed = std::move(existing.sets);
        }
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items.at(i).isDuplicateAfterChange != work->flags.at(i))
                work->changed.append(i);
        }
        work->ready = ProblemChecks::canRunRenameWithMarks(items, work->flags);
        work->ids = idsOf(items);
        work->items = ProblemChecks::Snapshot();
        manager->post(finish);
    }));
}

void ProblemCheckSteps::writeDuplicateFlags(
    ItemListManager *list, const QList<bool> &flags, const QList<QUuid> &ids)
{
    if (flags.isEmpty())
        return;
    // The list may have been re-sorted or changed meanwhile: each mark goes
    // to the item it was computed for, by id; an item that was not there
    // keeps its cleared flag.
    const bool samePositions = sameIds(list->items(), ids);
    QHash<QUuid, bool> byId;
    if (!samePositions) {
        byId.reserve(ids.size());
        for (qsizetype i = 0; i < ids.size(); ++i)
            byId.insert(ids.at(i), flags.at(i));
    }
    qsizetype position = 0;
    list->updateShownItems([&](ItemModel &item) {
        const bool flag = samePositions ? flags.at(position++) : byId.value(item.id, false);
        if (item.isDuplicateAfterChange == flag)
            return false;
        item.isDuplicateAfterChange = flag;
        return true;
    });
}

void ProblemCheckSteps::setIncludedItemsArray(RenameManager *manager, ItemListManager *list)
{
    manager->post([manager] {
        printConsoleLine(QStringLiteral("setIncludedItemsArray - START"));
        manager->setReadyPhase(RenameManager::ReadyPhase::checkingIncludedItems);
    });
    printConsoleLine(QStringLiteral(
        "🟪 ネーム対象にある自身が含むアイテムの配列をセット "
        "setIncludedItemsArray()"));
    const QList<ItemModel> &shown = list->items();
    const QList<ProblemChecks::IncludedItems> found = ProblemChecks::includedItems(shown);
    QSet<QString> folders;
    for (const ProblemChecks::IncludedItems &entry : found)
        folders.insert(shown.at(entry.folder).url);
    const QList<QUuid> ids = idsOf(shown);

    manager->post([list, found, folders, ids] { writeIncludedItems(list, found, folders, ids); });
    manager->post([manager] {
        printConsoleLine(QStringLiteral("setIncludedItemsArray - FINISH"));
        manager->setReadyPhase(RenameManager::ReadyPhase::none);
    });
}

void ProblemCheckSteps::writeIncludedItems(ItemListManager *list,
    const QList<ProblemChecks::IncludedItems> &found, const QSet<QString> &folders,
    const QList<QUuid> &ids)
{
    // (A reference: a copy of the list alive while it is written would
    // make the write copy every item.)
    const QList<ItemModel> &current = list->items();
    QList<ProblemChecks::IncludedItems> result = found;
    if (!sameIds(current, ids)) {
        // The list changed meanwhile: the same folders, below them what is
        // shown now.
        const ProblemChecks::DirectoryTest wasFolder
            = [&folders](
                  const QString &path) -> std::optional<bool> { return folders.contains(path); };
        result = ProblemChecks::includedItems(current, wasFolder);
    }
    if (result.isEmpty())
        return;
    // The copies are taken before the first write.
    QHash<qsizetype, QList<ItemModel>> byFolder;
    for (const ProblemChecks::IncludedItems &entry : std::as_const(result)) {
        QList<ItemModel> included;
        included.reserve(entry.included.size());
        for (qsizetype i : entry.included)
            included.append(current.at(i));
        byFolder.insert(entry.folder, std::move(included));
    }
    qsizetype position = 0;
    list->updateShownItems([&](ItemModel &item) {
        const auto it = byFolder.find(position++);
        if (it == byFolder.end())
            return false;
        if (it->isEmpty() && item.includedItems.isEmpty())
            return false;
        item.includedItems = std::move(*it);
        return true;
    });
}

void ProblemCheckSteps::setDuplicatesAndIncludedItemsOffThread(
    RenameManager *manager, ItemListManager *list, const std::function<void()> &then)
{
    manager->post([manager] {
        printConsoleLine(QStringLiteral("setDuplicateAfterChangesBoolValue - START"));
        manager->setReadyPhase(RenameManager::ReadyPhase::checkingDuplicateAfterChanges);
    });
    printConsoleLine(
        QStringLiteral("🟩 変更後のアイテム名が重複するかの真偽値をセット "
                       "setDuplicateAfterChangesBoolValue()"));
    printConsoleLine(QStringLiteral(
        "🟪 ネーム対象にある自身が含むアイテムの配列をセット "
        "setIncludedItemsArray()"));
    manager->post([list] { resetDuplicateAfterChangeFlags(list); });

    // What the worker finds, over a snapshot that shares the list's storage.
    // The worker drops the snapshot before it posts the writes, so writing
    // copies no item.
    struct Work {
        ProblemChecks::Snapshot items;
        QList<QUuid> ids;
        QList<bool> duplicateFlags;
        std::optional<ProblemChecks::NameSets> listed; // complete fresh listings
        QList<ProblemChecks::IncludedItems> included;
        QSet<QString> includedFolders;
    };
    auto work = std::make_shared<Work>();
    work->items = list->items();
    const std::optional<ProblemChecks::NameSets> cached = manager->existingNameSetsCache();
    const quint64 serial = manager->m_existingNameSetsSerial;
    const quint64 check = manager->m_duplicateCheckSerial;
    const auto finish = [manager, list, serial, check, then, work] {
        // When a newer duplicate check started meanwhile, its marks stand.
        if (manager->m_duplicateCheckSerial == check) {
            if (work->listed && manager->m_existingNameSetsSerial == serial)
                manager->setExistingNameSetsCache(work->listed);
            writeDuplicateFlags(list, work->duplicateFlags, work->ids);
        }
        printConsoleLine(QStringLiteral("setDuplicateAfterChangesBoolValue - FINISH"));
        manager->setReadyPhase(RenameManager::ReadyPhase::none);
        printConsoleLine(QStringLiteral("setIncludedItemsArray - START"));
        manager->setReadyPhase(RenameManager::ReadyPhase::checkingIncludedItems);
        writeIncludedItems(list, work->included, work->includedFolders, work->ids);
        printConsoleLine(QStringLiteral("setIncludedItemsArray - FINISH"));
        manager->setReadyPhase(RenameManager::ReadyPhase::none);
        if (then)
            then();
    };
    manager->m_generations.removeIf([](const QFuture<void> &f) { return f.isFinished(); });
    manager->m_generations.append(manager->runCounted([work, cached, manager, finish] {
        const ProblemChecks::Snapshot &items = work->items;
        if (cached) {
            work->duplicateFlags = ProblemChecks::duplicateFlags(items, *cached, {});
        } else {
            ProblemChecks::ExistingNames existing = ProblemChecks::collectExistingNames(items);
            work->duplicateFlags
                = ProblemChecks::duplicateFlags(items, existing.sets, existing.unlistedFolders);
            // A folder that could not be listed is listed again by the next check.
            if (existing.isComplete())
                work->listed = std::move(existing.sets);
        }
        work->included = ProblemChecks::includedItems(items);
        for (const ProblemChecks::IncludedItems &entry : std::as_const(work->included))
            work->includedFolders.insert(items.at(entry.folder).url);
        work->ids = idsOf(items);
        work->items = ProblemChecks::Snapshot();
        manager->post(finish);
    }));
}

void ProblemCheckSteps::computeCanRunRename(RenameManager *manager, ItemListManager *list)
{
    // (On the GUI thread: from memory only. The run's final check reads the
    // disk again.)
    const bool permissionsMissing = !manager->needPermissionUrls().isEmpty();
    const std::optional<RenameManager::KnownDecision> &known = manager->m_knownDecision;
    if (known && known->revision == list->shownRevision()) {
        manager->setCanRunRename(!permissionsMissing && known->ready);
        return;
    }
    manager->setCanRunRename(
        ProblemChecks::canRunRenameFromKnownFacts(list->items(), permissionsMissing));
}

void ProblemCheckSteps::resetDuplicateAfterChangeFlags(ItemListManager *list)
{
    // A read first: while a worker holds a snapshot of the list, even a write
    // that changes nothing would copy every item.
    const QList<ItemModel> &shown = list->items();
    if (std::none_of(shown.cbegin(), shown.cend(),
            [](const ItemModel &item) { return item.isDuplicateAfterChange; }))
        return;
    list->updateShownItems([](ItemModel &item) {
        if (!item.isDuplicateAfterChange)
            return false;
        item.isDuplicateAfterChange = false;
        return true;
    });
}

void ProblemCheckSteps::resetIncludedItems(ItemListManager *list)
{
    const QList<ItemModel> &shown = list->items();
    if (std::all_of(shown.cbegin(), shown.cend(),
            [](const ItemModel &item) { return item.includedItems.isEmpty(); }))
        return;
    list->updateShownItems([](ItemModel &item) {
        if (item.includedItems.isEmpty())
            return false;
        item.includedItems.clear();
        return true;
    });
}
