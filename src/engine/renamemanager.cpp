#include "engine/renamemanager.h"

#include <QCoreApplication>
#include <QSettings>
#include <QThread>

#include <cmath>

namespace {

const char *const keyIsAlwaysCheckProblem = "isAlwaysCheckProblem";
const char *const keyIsClearListAfterRenamed = "isClearListAfterRenamed";

bool countChanged(double stored, double incoming)
{
    // NaN never equals itself, so it always counts as a change.
    return std::isnan(stored) || std::isnan(incoming) || stored != incoming;
}

} // namespace

RenameManager *RenameManager::shared()
{
    static RenameManager *instance = new RenameManager(QCoreApplication::instance());
    return instance;
}

RenameManager::RenameManager(QObject *parent) : QObject(parent)
{
    QSettings settings;
    if (const QVariant v = settings.value(keyIsClearListAfterRenamed); v.isValid())
        m_isClearListAfterRenamed = v.toBool();
    if (const QVariant v = settings.value(keyIsAlwaysCheckProblem); v.isValid())
        m_isAlwaysCheckProblem = v.toBool();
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
    switch (phase) {
    case ReadyPhase::generatingNewNames:
        return QStringLiteral("リネーム後の名前を準備中…");
    case ReadyPhase::checkingDuplicateAfterChanges:
        return QStringLiteral("リネーム後のアイテムの重複を確認中…");
    case ReadyPhase::checkingIncludedItems:
        return QStringLiteral("リネーム対象に内包されているアイテムを確認中…");
    case ReadyPhase::none:
        break;
    }
    return QString();
}

std::optional<RenameManager::ReadyPhase> RenameManager::readyPhaseFromRaw(const QString &raw)
{
    for (ReadyPhase p : {ReadyPhase::generatingNewNames, ReadyPhase::checkingDuplicateAfterChanges,
                         ReadyPhase::checkingIncludedItems, ReadyPhase::none}) {
        if (rawValue(p) == raw)
            return p;
    }
    return std::nullopt;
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

void RenameManager::setExistingNameSetsCache(const std::optional<ExistingNameSets> &cache)
{
    if (m_existingNameSetsCache == cache)
        return;
    m_existingNameSetsCache = cache;
    emit existingNameSetsCacheChanged();
}

void RenameManager::setIsClearListAfterRenamed(bool on)
{
    // Saved on every assignment; only a real change is announced.
    QSettings settings;
    settings.setValue(keyIsClearListAfterRenamed, on);
    settings.sync();
    if (m_isClearListAfterRenamed == on)
        return;
    m_isClearListAfterRenamed = on;
    emit isClearListAfterRenamedChanged();
}

void RenameManager::setIsAlwaysCheckProblem(bool on)
{
    QSettings settings;
    settings.setValue(keyIsAlwaysCheckProblem, on);
    settings.sync();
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
        QMetaObject::invokeMethod(
            this, [this] { updateCanRunRename(ValidationTrigger::appBecameActive); },
            Qt::QueuedConnection);
        break;
    }
}

void RenameManager::startPreviewTask()
{
    const quint64 generation = ++m_previewGeneration;
    emit previewTaskChanged();
    QMetaObject::invokeMethod(
        this, [this, generation] { generateAndSetNewNames(generation); }, Qt::QueuedConnection);
}

void RenameManager::generateAndSetNewNames(quint64 generation)
{
    if (generation != m_previewGeneration)
        return;
    emit newNamesWritten(generation);
    validate(ValidationTrigger::rulesChanged);
}

void RenameManager::checkSandboxPermission() { }

void RenameManager::updateCanRunRename(ValidationTrigger reason)
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, reason] { updateCanRunRename(reason); },
                                  Qt::QueuedConnection);
        return;
    }
    if (reason != ValidationTrigger::rulesChanged && m_existingNameSetsCache)
        setExistingNameSetsCache(std::nullopt);
    if (m_isAlwaysCheckProblem) {
        setDuplicateAfterChangesBoolValue();
        if (reason != ValidationTrigger::rulesChanged)
            setIncludedItemsArray();
    }
    QMetaObject::invokeMethod(this, [this] { computeCanRunRename(); }, Qt::QueuedConnection);
}

void RenameManager::setDuplicateAfterChangesBoolValue() { }

void RenameManager::setIncludedItemsArray() { }

void RenameManager::computeCanRunRename() { }

void RenameManager::resetDuplicateAfterChangeFlags() { }

void RenameManager::resetIncludedItems() { }
