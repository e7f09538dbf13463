#include "engine/run/renameexecutor.h"

#include "platform/safemove.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

void printLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString quoted(const QString &s)
{
    return QStringLiteral("“%1”").arg(s);
}

} // namespace

RenameExecutor::RenameExecutor(QList<MoveTarget> targets)
    : m_targets(std::move(targets))
    , m_places(m_targets.size(), Place::original)
{
    QHash<QString, qsizetype> folders;
    m_folderOf.reserve(m_targets.size());
    for (const MoveTarget &target : std::as_const(m_targets)) {
        const QString folder = QDir::cleanPath(target.folder);
        auto it = folders.constFind(folder);
        if (it == folders.constEnd()) {
            it = folders.insert(folder, qsizetype(m_movers.size()));
            m_movers.push_back(nullptr);
        }
        m_folderOf.append(*it);
    }
}

RenameExecutor::~RenameExecutor() = default;

SafeMove &RenameExecutor::mover(qsizetype target)
{
    std::unique_ptr<SafeMove> &slot = m_movers[size_t(m_folderOf[target])];
    if (!slot)
        slot = std::make_unique<SafeMove>(QDir::cleanPath(m_targets[target].folder));
    return *slot;
}

// Every folder is opened before the first move, so a target that is itself
// the path of another target's folder (a symbolic link, say) cannot make that
// folder unreachable halfway through.
void RenameExecutor::openFolders()
{
    for (qsizetype t = 0; t < m_targets.size(); ++t)
        mover(t);
}

bool RenameExecutor::undoAll()
{
    if (m_stage == Stage::ready)
        openFolders();
    m_stage = Stage::failed;
    m_notRestored.clear();
    rollBack();
    return m_notRestored.isEmpty();
}

bool RenameExecutor::run(const Progress &progress)
{
    return runFirstPass(progress) && runSecondPass(progress);
}

bool RenameExecutor::runFirstPass(const Progress &progress)
{
    if (m_stage != Stage::ready) {
        if (!m_error)
            m_error = BRZError::unknownError;
        return false;
    }
    openFolders();
    const qsizetype total = m_targets.size();
    for (qsizetype t = 0; t < total; ++t) {
        if (m_beforeMove)
            m_beforeMove(Pass::first, t);
        const MoveTarget &target = m_targets[t];
        const SafeMoveResult result = mover(t).move(target.oldName, target.tempName);
        if (!result.ok()) {
            noteLeftover(t, result);
            return fail(BRZError::runRename1, t, result.message);
        }
        m_places[t] = Place::temporary;
        if (progress)
            progress(t + 1, total);
    }
    m_stage = Stage::firstDone;
    return true;
}

bool RenameExecutor::runSecondPass(const Progress &progress)
{
    if (m_stage != Stage::firstDone) {
        if (!m_error)
            m_error = BRZError::unknownError;
        return false;
    }
    const qsizetype total = m_targets.size();
    for (qsizetype t = 0; t < total; ++t) {
        if (m_beforeMove)
            m_beforeMove(Pass::second, t);
        const MoveTarget &target = m_targets[t];
        // A new name equal to the temporary one is reached by the first pass;
        // moving onto itself would only fail.
        if (target.newName != target.tempName) {
            const SafeMoveResult result = mover(t).move(target.tempName, target.newName);
            if (!result.ok()) {
                noteLeftover(t, result);
                return fail(BRZError::runRename2, t, result.message);
            }
        }
        m_places[t] = Place::renamed;
        if (progress)
            progress(t + 1, total);
    }
    m_stage = Stage::finished;
    return true;
}

bool RenameExecutor::fail(BRZError error, qsizetype target, const QString &message)
{
    printLine(message);
    m_stage = Stage::failed;
    m_error = error;
    m_failedTarget = target;
    m_failureMessage = message;
    rollBack();
    return false;
}

void RenameExecutor::rollBack()
{
    // Reverse order frees every name before the target that held it wants it
    // back. A step that fails (something took the name meanwhile) is tried
    // again after the others, since their steps may have freed its way; this
    // ends, as every success moves a target one name back.
    bool moved = true;
    while (moved) {
        moved = false;
        for (qsizetype t = m_targets.size() - 1; t >= 0; --t) {
            if (m_places[t] == Place::renamed && stepBack(t))
                moved = true;
        }
        for (qsizetype t = m_targets.size() - 1; t >= 0; --t) {
            if (m_places[t] == Place::temporary && stepBack(t))
                moved = true;
        }
    }
    for (qsizetype t = 0; t < m_targets.size(); ++t) {
        confirmPlace(t);
        if (m_places[t] == Place::original)
            continue;
        const QString line = m_places[t] == Place::unknown
            ? QStringLiteral("%1 could not be put back: it is no longer at %2")
                  .arg(quoted(m_targets[t].oldPath()), quoted(currentPath(t)))
            : QStringLiteral("%1 could not be put back: it remains at %2")
                  .arg(quoted(m_targets[t].oldPath()), quoted(currentPath(t)));
        m_notRestored.append(line);
        printLine(line);
    }
}

bool RenameExecutor::stepBack(qsizetype target)
{
    const MoveTarget &t = m_targets[target];
    if (m_places[target] == Place::renamed) {
        if (t.newName != t.tempName) {
            const SafeMoveResult result = mover(target).move(t.newName, t.tempName);
            if (!result.ok()) {
                noteLeftover(target, result);
                return false;
            }
        }
        m_places[target] = Place::temporary;
        return true;
    }
    if (m_places[target] == Place::temporary) {
        const SafeMoveResult result = mover(target).move(t.tempName, t.oldName);
        if (!result.ok()) {
            noteLeftover(target, result);
            return false;
        }
        m_places[target] = Place::original;
        return true;
    }
    return false;
}

// A move by link that could not remove the name it came from, nor take the
// new link back, leaves the file under two names: the run's message says so.
void RenameExecutor::noteLeftover(qsizetype target, const SafeMoveResult &result)
{
    if (result.leftover.isEmpty())
        return;
    const QString line = QStringLiteral("%1 also has the name %2, which could not be removed")
                             .arg(quoted(m_targets[target].oldPath()), quoted(result.leftover));
    if (m_leftoverLines.contains(line))
        return;
    m_leftoverLines.append(line);
    printLine(line);
}

// A target whose move failed because its entry was gone is not where the run
// believes it is; say so rather than report a path that holds nothing.
void RenameExecutor::confirmPlace(qsizetype target)
{
    if (m_places[target] == Place::unknown)
        return;
    const MoveTarget &t = m_targets[target];
    const QString &name = m_places[target] == Place::original ? t.oldName
        : m_places[target] == Place::temporary                ? t.tempName
                                                              : t.newName;
    const SafeMove &m = mover(target);
    struct stat st;
    if (!m.isValid()
        || ::fstatat(m.fd(), QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        m_lastKnown.insert(target, t.pathOf(name));
        m_places[target] = Place::unknown;
    }
}

QString RenameExecutor::currentPath(qsizetype target) const
{
    const MoveTarget &t = m_targets.at(target);
    switch (m_places.at(target)) {
    case Place::original:
        return t.oldPath();
    case Place::temporary:
        return t.tempPath();
    case Place::renamed:
        return t.newPath();
    case Place::unknown:
        break;
    }
    return m_lastKnown.value(target, t.oldPath());
}

RenameExecutor::Outcome RenameExecutor::outcome() const
{
    Outcome out;
    out.error = m_error;
    out.failedTarget = m_failedTarget;
    out.failureMessage = m_failureMessage;
    out.notRestored = m_notRestored + m_leftoverLines;
    out.items.reserve(m_targets.size());
    for (qsizetype t = 0; t < m_targets.size(); ++t)
        out.items.append({ t, m_targets[t].index, m_places[t], currentPath(t) });
    return out;
}
