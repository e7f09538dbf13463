#include "engine/run/renameexecutor.h"

#include "engine/run/firstmoves.h"
#include "platform/filesystems.h"
#include "platform/safemove.h"
#include "rules/uitext.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

} // namespace

RenameExecutor::RenameExecutor(QList<MoveTarget> targets)
    : m_targets(std::move(targets))
    , m_places(m_targets.size(), Place::original)
{
    m_folderOf.reserve(m_targets.size());
    m_ids.reserve(m_targets.size());
    // Targets of one folder mostly come together: the previous target's
    // folder answers without cleaning the path again.
    const QString *previous = nullptr;
    qsizetype previousFolder = -1;
    for (const MoveTarget &target : std::as_const(m_targets)) {
        if (!previous || target.folder != *previous) {
            const QString folder = QDir::cleanPath(target.folder);
            auto it = m_folderIndex.constFind(folder);
            if (it == m_folderIndex.constEnd()) {
                it = m_folderIndex.insert(folder, qsizetype(m_movers.size()));
                m_movers.push_back(nullptr);
            }
            previous = &target.folder;
            previousFolder = *it;
        }
        m_folderOf.append(previousFolder);
        m_ids.append(target.entry);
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

bool RenameExecutor::prepare()
{
    if (m_prepared)
        return m_stage != Stage::failed;
    if (m_stage != Stage::ready)
        return false;
    m_prepared = true;
    openFolders();
    m_folderIds.assign(m_movers.size(), EntryIdentity());
    for (size_t f = 0; f < m_movers.size(); ++f) {
        if (m_movers[f])
            m_movers[f]->folderIdentity(&m_folderIds[f]);
    }
    for (qsizetype t = 0; t < m_targets.size(); ++t) {
        const EntryIdentity &listed = m_targets[t].folderIdentity;
        const EntryIdentity &now = m_folderIds[size_t(m_folderOf[t])];
        // A folder that cannot be opened any more fails the run's checks
        // or its first move on its own.
        if (!listed.isKnown() || !now.isKnown() || listed == now)
            continue;
        const QString path = QDir::cleanPath(m_targets[t].folder);
        return refuse(t, path,
            UiText::format(UiText::tr("“%@”は登録したときのフォルダではなくなっています：%@。"
                                      "何も移動していません"),
                path, EntryIdentity::change(listed, now)));
    }
    // Only what was looked at before the run is moved: an entry nobody
    // recorded could be anything that has its name now.
    for (qsizetype t = 0; t < m_targets.size(); ++t) {
        if (m_ids[t].isKnown())
            continue;
        const QString path = m_targets[t].oldPath();
        return refuse(t, path,
            UiText::format(
                UiText::tr("“%@”はリネーム前に確認されていないため、何も移動しませんでした"),
                path));
    }
    return true;
}

bool RenameExecutor::refuse(qsizetype target, const QString &path, const QString &message)
{
    printLine(message);
    m_stage = Stage::failed;
    m_error = BRZError::notReadyToRename;
    m_failedTarget = target;
    m_failureMessage = message;
    m_changedEntry = path;
    return false;
}

int RenameExecutor::duplicateFolder(const QString &cleanPath) const
{
    const auto it = m_folderIndex.constFind(cleanPath);
    if (it == m_folderIndex.constEnd() || !m_movers[size_t(*it)])
        return -ENOENT;
    const SafeMove &m = *m_movers[size_t(*it)];
    if (!m.isValid())
        return -(m.openError() ? m.openError() : EBADF);
    const int fd = ::fcntl(m.fd(), F_DUPFD_CLOEXEC, 0);
    return fd >= 0 ? fd : -errno;
}

// The folders' paths must still lead to the folders the moves were made in:
// otherwise the entries' new paths would name something else.
bool RenameExecutor::foldersStillReached()
{
    for (size_t f = 0; f < m_movers.size(); ++f) {
        if (!m_movers[f] || !m_folderIds[f].isKnown())
            continue;
        const QString &path = m_movers[f]->folder();
        EntryIdentity now;
        if (EntryIdentity::lookAt(path, true, &now) == 0 && now == m_folderIds[f])
            continue;
        const qsizetype target = m_folderOf.indexOf(qsizetype(f));
        m_changedEntry = path;
        return fail(BRZError::runRename2, target,
            UiText::format(
                UiText::tr("“%@”は、リネームで項目を移動したフォルダを指さなくなっています：%@"),
                path, EntryIdentity::change(m_folderIds[f], now)));
    }
    return true;
}

bool RenameExecutor::failChanged(BRZError error, qsizetype target, const SafeMoveResult &result,
    const QString &from, const QString &to)
{
    m_changedEntry = m_targets[target].oldPath();
    // Whatever the names hold now, the listed entry is wherever it is found.
    locate(target);
    return fail(error, target, result.message, from, to);
}

bool RenameExecutor::undoAll()
{
    if (m_stage == Stage::ready)
        openFolders();
    m_stage = Stage::failed;
    m_notRestored.clear();
    rollBack();
    closeReport();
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
    if (!prepare())
        return false;
    const qsizetype total = m_targets.size();
    qsizetype done = 0;
    // Where nothing but a move tells what the file system does, the first
    // move in each such folder comes before every other one: a refusal
    // there is found before anything else has moved. Every one is made, so
    // every such folder is found at once.
    const QList<qsizetype> first = firstMoves();
    QList<qsizetype> refused;
    QList<SafeMoveResult> refusals;
    for (const qsizetype t : first) {
        if (m_beforeMove)
            m_beforeMove(Pass::first, t);
        SafeMoveResult result;
        if (!moveToTemporary(t, &result))
            return false;
        if (!result.ok()) {
            printLine(result.message);
            refused.append(t);
            refusals.append(result);
            continue;
        }
        if (progress)
            progress(++done, total);
    }
    if (!refused.isEmpty())
        return stopRefused(refused, refusals);
    for (qsizetype t = 0, next = 0; t < total; ++t) {
        if (next < first.size() && first[next] == t) {
            ++next;
            continue;
        }
        if (m_beforeMove)
            m_beforeMove(Pass::first, t);
        SafeMoveResult result;
        if (!moveToTemporary(t, &result))
            return false;
        // A refusal past the first moves is a failure as any other.
        if (!result.ok())
            return fail(BRZError::runRename1, t, result.message);
        if (progress)
            progress(++done, total);
    }
    m_stage = Stage::firstDone;
    return true;
}

QList<qsizetype> RenameExecutor::firstMoves() const
{
    return firstmoves::of(m_targets, [this](const QString &folder) {
        const auto it = m_folderIndex.constFind(folder);
        const SafeMove *m = it == m_folderIndex.constEnd() ? nullptr : m_movers[size_t(*it)].get();
        // A folder that is not open fails its first move on its own.
        return !m || !m->isValid() || FileSystems::renamesWithoutReplacing(m->fd());
    });
}

// One move of the first pass. False once the run failed on it (undone and
// reported); true otherwise, with the move's result: a refusal of the file
// system (`refused`) is left to the caller, nothing having moved.
bool RenameExecutor::moveToTemporary(qsizetype t, SafeMoveResult *out)
{
    const MoveTarget &target = m_targets[t];
    // An entry the second pass moves on is checked before that move (as
    // before a move of an undo), and nothing moves it before then: a
    // check right after this move would be the same look, made earlier.
    // One whose temporary name is its new name is checked now. (A move by
    // link still checks both names before it removes one.)
    const bool movedOn = target.newName != target.tempName;
    SafeMoveResult result
        = mover(t).moveIdentified(target.oldName, target.tempName, m_ids[t], !movedOn);
    note(t, result, target.oldName, target.tempName);
    if (result.ok()) {
        m_places[t] = Place::temporary;
        *out = std::move(result);
        return true;
    }
    if (result.refused) {
        *out = std::move(result);
        return true;
    }
    // The run expects the entry where its move put it.
    if (result.moved)
        m_places[t] = Place::temporary;
    if (result.changed)
        return failChanged(BRZError::runRename1, t, result, target.oldName, target.tempName);
    return fail(BRZError::runRename1, t, result.message);
}

// The file system refused the first move in some folders: every first move
// made is undone, and each such folder gets one line that says why.
bool RenameExecutor::stopRefused(
    const QList<qsizetype> &targets, const QList<SafeMoveResult> &results)
{
    m_stage = Stage::failed;
    m_error = BRZError::runRename1;
    m_failedTarget = targets.first();
    rollBack();
    closeReport();
    bool allBack = true;
    for (const Place place : std::as_const(m_places))
        allBack = allBack && place == Place::original;
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const QString line = refusalLine(targets[i], results[i], allBack);
        if (!m_refusals.contains(line))
            m_refusals.append(line);
        printLine(line);
    }
    return false;
}

QString RenameExecutor::refusalLine(
    qsizetype target, const SafeMoveResult &result, bool nothingMoved) const
{
    const QString folder = folderOf(target).folder();
    const QString path = m_targets[target].oldPath();
    const bool isFolder = m_ids[target].type == S_IFDIR;
    QString line;
    if (result.error == EXDEV) {
        // Said of the entry itself: the overlay may rename others there.
        line = isFolder
            ? UiText::format(UiText::tr("“%@”はフォルダで、%@"), path, SafeMove::reasonText(EXDEV))
            : UiText::format(
                UiText::tr("“%@”は名前を変更できません：%@"), path, SafeMove::reasonText(EXDEV));
    } else if (isFolder) {
        line = UiText::format(UiText::tr("フォルダ“%@”の中のフォルダは名前を変更できません：%@"),
            folder, SafeMove::folderRefusalText());
    } else if (result.error == EPERM && !result.noSecondNames) {
        // Not permitted for this file: maybe for it alone.
        line = UiText::format(
            UiText::tr("“%@”は名前を変更できません：%@"), path, SafeMove::secondNameRefusedText());
    } else {
        line = UiText::format(UiText::tr("フォルダ“%@”の中の項目は名前を変更できません：%@"),
            folder, SafeMove::noSafeMoveText());
    }
    return nothingMoved ? UiText::format(UiText::tr("%@。何も移動していません"), line) : line;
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
            const SafeMoveResult result
                = mover(t).moveIdentified(target.tempName, target.newName, m_ids[t]);
            note(t, result, target.tempName, target.newName);
            if (!result.ok()) {
                if (result.moved)
                    m_places[t] = Place::renamed;
                if (result.changed)
                    return failChanged(
                        BRZError::runRename2, t, result, target.tempName, target.newName);
                return fail(BRZError::runRename2, t, result.message);
            }
        }
        m_places[t] = Place::renamed;
        if (progress)
            progress(t + 1, total);
    }
    if (!foldersStillReached())
        return false;
    m_stage = Stage::finished;
    closeReport();
    return true;
}

bool RenameExecutor::fail(BRZError error, qsizetype target, const QString &message,
    const QString &from, const QString &to)
{
    printLine(message);
    m_stage = Stage::failed;
    m_error = error;
    m_failedTarget = target;
    m_failure = madeLine(message, target, from, to);
    m_failureMessage = message;
    rollBack();
    closeReport();
    return false;
}

void RenameExecutor::rollBack()
{
    // Reverse order frees every name before the target that held it wants it
    // back. A step that fails (something took the name meanwhile) is tried
    // again after the others, since their steps may have freed its way; this
    // ends, as every success moves a target one name back (the bound only
    // guards against another program moving entries back and forth).
    bool moved = true;
    for (qsizetype round = 0; moved && round <= 2 * m_targets.size() + 1; ++round) {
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
        locate(t);
        if (m_places[t] == Place::original)
            continue;
        // What the name the entry was expected under holds is looked at
        // now: the undo may have moved another entry there since.
        EntryIdentity there;
        if (m_places[t] == Place::unknown)
            mover(t).identityOf(QFile::encodeName(m_lastKnown.value(t)), &there);
        QString line;
        if (m_places[t] != Place::unknown) {
            line = UiText::format(UiText::tr("“%@”を元に戻せませんでした：現在“%@”にあります"),
                m_targets[t].oldPath(), currentPath(t));
        } else if (currentPath(t) == m_targets[t].oldPath()) {
            line = UiText::format(UiText::tr("“%@”にあるのは%@で、登録した項目ではありません。"
                                             "その項目が現在どこにあるかは不明です"),
                m_targets[t].oldPath(), EntryIdentity::foundInstead(m_ids[t], there));
        } else {
            line = UiText::format(UiText::tr("“%@”を元に戻せませんでした：あるはずの“%@”にあるのは"
                                             "%@です。現在どこにあるかは不明です"),
                m_targets[t].oldPath(), currentPath(t),
                EntryIdentity::foundInstead(m_ids[t], there));
        }
        m_notRestored.append(line);
        printLine(line);
    }
}

bool RenameExecutor::stepBack(qsizetype target)
{
    const MoveTarget &t = m_targets[target];
    if (m_places[target] == Place::renamed) {
        if (t.newName != t.tempName) {
            // Only what the run moved goes back: an entry swapped in under
            // the name stays where it is.
            const SafeMoveResult result
                = mover(target).moveIdentified(t.newName, t.tempName, m_ids[target]);
            note(target, result, t.newName, t.tempName);
            if (!result.ok()) {
                if (result.moved)
                    m_places[target] = Place::temporary;
                if (result.changed)
                    undoChanged(target, result, t.newName, t.tempName);
                return false;
            }
        }
        m_places[target] = Place::temporary;
        return true;
    }
    if (m_places[target] == Place::temporary) {
        const SafeMoveResult result
            = mover(target).moveIdentified(t.tempName, t.oldName, m_ids[target]);
        note(target, result, t.tempName, t.oldName);
        if (!result.ok()) {
            if (result.moved)
                m_places[target] = Place::original;
            if (result.changed)
                undoChanged(target, result, t.tempName, t.oldName);
            return false;
        }
        m_places[target] = Place::original;
        return true;
    }
    return false;
}

// What a move had to leave elsewhere goes into the report: an entry it met
// under a name it took away as it is, a second name of the target once the
// run is over, as the disk has it then.
void RenameExecutor::note(
    qsizetype target, const SafeMoveResult &result, const QString &from, const QString &to)
{
    if (!result.leftover.isEmpty()) {
        m_extraNames.append({ target, result.leftover, result.leftoverAside });
        return;
    }
    for (const QString &line : result.notes)
        noteLine(line, target, from, to);
}

// The lines that must be true of the disk when the run ends, made then: each
// second name a target still has, and whatever the moves' own folders could
// not be removed for. Made again should the run go on (an undo after the
// passes).
void RenameExecutor::closeReport()
{
    // The lines made on the way, as the disk has it now.
    if (!m_failure.text.isEmpty()) {
        const QString told = toldNow(m_failure);
        if (told != m_failureMessage)
            printLine(told);
        m_failureMessage = told;
    }
    for (qsizetype i = 0; i < m_leftovers.size(); ++i) {
        const QString told = toldNow(m_leftovers[i]);
        if (told != m_leftoverLines[i])
            printLine(told);
        m_leftoverLines[i] = told;
    }
    m_closingLines.clear();
    const auto add = [this](const QString &line) {
        if (m_closingLines.contains(line))
            return;
        m_closingLines.append(line);
        printLine(line);
    };
    const auto secondName = [this, &add](qsizetype t, const QString &path) {
        if (m_places[t] == Place::unknown) {
            add(UiText::format(
                UiText::tr("登録した“%@”は“%@”にあります"), m_targets[t].oldPath(), path));
        } else if (path != currentPath(t)) {
            add(UiText::format(
                UiText::tr("“%@”には“%@”という名前も残っており、削除できませんでした"),
                currentPath(t), path));
        }
    };
    // A name in a folder of the moves' own whose place cannot be told.
    const auto secondNameAside = [this, &add](qsizetype t, const QString &name) {
        if (m_places[t] == Place::unknown) {
            add(UiText::format(
                UiText::tr("登録した“%@”は、場所がわからなくなったリネーム用のフォルダ"
                           "の中に“%@”という名前で残っています"),
                m_targets[t].oldPath(), name));
        } else {
            add(UiText::format(UiText::tr("“%@”には、場所がわからなくなったリネーム用のフォルダの中"
                                          "にも“%@”という名前が残っています"),
                currentPath(t), name));
        }
    };
    for (const ExtraName &extra : std::as_const(m_extraNames)) {
        if (extra.aside)
            continue; // told with its folder below
        EntryIdentity now;
        if (EntryIdentity::lookAt(extra.path, false, &now) == 0 && now == m_ids[extra.target])
            secondName(extra.target, extra.path);
    }
    for (const std::unique_ptr<SafeMove> &m : m_movers) {
        if (!m)
            continue;
        const SafeMove::AsideState aside = m->closeAside();
        if (!aside.left)
            continue;
        if (aside.moved) {
            add(aside.folder.isEmpty()
                    ? UiText::format(
                        UiText::tr("リネームに使ったフォルダ“%@”は別のプログラムに移動され、"
                                   "現在どこにあるかはわかりません"),
                        aside.madeAt)
                    : UiText::format(
                        UiText::tr(
                            "リネームに使ったフォルダ“%@”は別のプログラムに“%@”へ移動されました"),
                        aside.madeAt, aside.folder));
        }
        if (aside.entries.isEmpty()) {
            // (One whose place is unknown is told above.)
            if (!aside.folder.isEmpty()) {
                add(UiText::format(
                    UiText::tr("リネームに使ったフォルダ“%@”を削除できませんでした：%@"),
                    aside.folder, SafeMove::reasonText(aside.error)));
            }
            continue;
        }
        for (const SafeMove::AsideEntry &entry : aside.entries) {
            // (Rare, and few: a plain search will do.)
            qsizetype target = -1;
            for (qsizetype t = 0; entry.identity.isKnown() && t < m_ids.size(); ++t) {
                if (entry.identity == m_ids[t]) {
                    target = t;
                    break;
                }
            }
            if (target >= 0 && !entry.path.isEmpty()) {
                secondName(target, entry.path);
            } else if (target >= 0) {
                secondNameAside(target, entry.name);
            } else if (!entry.path.isEmpty()) {
                add(UiText::format(UiText::tr("“%@”にある%@はリネームの対象ではないため、"
                                              "そのまま残しています"),
                    entry.path, EntryIdentity::typeName(entry.identity.type)));
            } else {
                add(UiText::format(
                    UiText::tr("場所がわからなくなったリネーム用のフォルダの中の“%@”"
                               "にある%@はリネームの対象ではないため、そのまま残しています"),
                    entry.name, EntryIdentity::typeName(entry.identity.type)));
            }
        }
    }
}

void RenameExecutor::noteLine(
    const QString &line, qsizetype target, const QString &from, const QString &to)
{
    for (const MadeLine &made : std::as_const(m_leftovers)) {
        if (made.text == line)
            return;
    }
    m_leftovers.append(madeLine(line, target, from, to));
    m_leftoverLines.append(line);
    printLine(line);
}

RenameExecutor::MadeLine RenameExecutor::madeLine(
    const QString &text, qsizetype target, const QString &from, const QString &to) const
{
    MadeLine line;
    line.text = text;
    line.target = target;
    if (from.isEmpty() || target < 0)
        return line;
    for (const QString &name : { from, to }) {
        EntryIdentity held;
        const int error = folderOf(target).identityOf(QFile::encodeName(name), &held);
        line.names.append(name);
        line.held.append(held);
        line.seen.append(error == 0 || error == ENOENT);
    }
    return line;
}

// A line whose names still hold what they held is true as it stands.
// Otherwise what it said is told as of its time, then what each changed
// name holds now and, unless that told it, where the line's entry is.
QString RenameExecutor::toldNow(const MadeLine &line) const
{
    QStringList facts;
    bool targetTold = false;
    for (qsizetype i = 0; i < line.names.size(); ++i) {
        if (!line.seen[i])
            continue;
        EntryIdentity now;
        const int error = folderOf(line.target).identityOf(QFile::encodeName(line.names[i]), &now);
        if ((error != 0 && error != ENOENT) || now == line.held[i])
            continue;
        facts.append(whatIsAt(line.target, line.names[i], now, &targetTold));
    }
    if (facts.isEmpty())
        return line.text;
    const qsizetype t = line.target;
    if (!targetTold && m_places[t] == Place::original) {
        facts.append(
            UiText::format(UiText::tr("登録した“%@”は元の名前にあります"), m_targets[t].oldPath()));
    } else if (!targetTold && m_places[t] != Place::unknown) {
        facts.append(UiText::format(
            UiText::tr("登録した“%@”が“%@”にあります"), m_targets[t].oldPath(), currentPath(t)));
    }
    QString joined = facts.first();
    for (qsizetype i = 1; i < facts.size(); ++i)
        joined = UiText::format(UiText::tr("%@。%@"), joined, facts[i]);
    return UiText::format(
        UiText::tr("%@（以上はその時点のことです。現在は、%@）"), line.text, joined);
}

QString RenameExecutor::whatIsAt(
    qsizetype target, const QString &name, const EntryIdentity &now, bool *told) const
{
    const QString path = m_targets[target].pathOf(name);
    if (!now.isKnown())
        return UiText::format(UiText::tr("“%@”には何もありません"), path);
    // A listed entry is named by its listed path, the line's own first.
    qsizetype listed = now == m_ids[target] ? target : -1;
    for (qsizetype u = 0; listed < 0 && u < m_ids.size(); ++u) {
        if (m_ids[u].isKnown() && m_ids[u] == now)
            listed = u;
    }
    if (listed < 0) {
        return UiText::format(UiText::tr("“%@”にあるのは%@です"), path,
            EntryIdentity::foundInstead(m_ids[target], now));
    }
    if (listed == target)
        *told = true;
    if (path == m_targets[listed].oldPath())
        return UiText::format(UiText::tr("登録した“%@”は元の名前にあります"), path);
    return UiText::format(
        UiText::tr("登録した“%@”が“%@”にあります"), m_targets[listed].oldPath(), path);
}

// A step back that met something else than the entry it moved: the entry is
// looked for again, and where the step moved something, made a name (a link
// whatever it holds) or took a name away from another program's entry, what
// it found and where that is now goes into the report. (One that moved
// nothing is told by the line of the entry that could not be put back.)
void RenameExecutor::undoChanged(
    qsizetype target, const SafeMoveResult &result, const QString &from, const QString &to)
{
    if (result.moved || result.madeName)
        noteLine(result.message, target, from, to);
    locate(target);
}

// Where the target's entry really is. Under the name the run believes it
// has, the entry must be the one met there before; otherwise it is looked
// for under the target's other names (the only places the run itself could
// have put it). Found nowhere, its place is unknown: nothing moves it any
// more, and the outcome says what the expected name holds instead.
void RenameExecutor::locate(qsizetype target)
{
    if (m_places[target] == Place::unknown)
        return;
    const MoveTarget &t = m_targets[target];
    const SafeMove &m = mover(target);
    const EntryIdentity &id = m_ids[target];
    const auto nameOf = [&t](Place place) -> const QString & {
        return place == Place::original ? t.oldName
            : place == Place::temporary ? t.tempName
                                        : t.newName;
    };
    const QString &expected = nameOf(m_places[target]);
    EntryIdentity found;
    const bool exists = m.identityOf(QFile::encodeName(expected), &found) == 0;
    // (Nothing without a recorded identity is ever moved: it stays where it
    // was listed.)
    if (!id.isKnown() || (exists && found == id))
        return;
    {
        for (const Place place : { Place::original, Place::temporary, Place::renamed }) {
            if (place == m_places[target])
                continue;
            EntryIdentity there;
            if (m.identityOf(QFile::encodeName(nameOf(place)), &there) == 0 && there == id) {
                m_places[target] = place;
                return;
            }
        }
    }
    m_lastKnown.insert(target, expected);
    m_places[target] = Place::unknown;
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
    return t.pathOf(m_lastKnown.value(target, t.oldName));
}

RenameExecutor::Outcome RenameExecutor::outcome() const
{
    Outcome out;
    out.error = m_error;
    out.failedTarget = m_failedTarget;
    out.failureMessage = m_failureMessage;
    out.notRestored = reportLines();
    out.changedEntry = m_changedEntry;
    out.refusals = m_refusals;
    out.items.reserve(m_targets.size());
    for (qsizetype t = 0; t < m_targets.size(); ++t)
        out.items.append({ t, m_targets[t].index, m_places[t], currentPath(t), m_ids[t] });
    return out;
}

QStringList RenameExecutor::reportLines() const
{
    return m_notRestored + m_leftoverLines + m_closingLines;
}
