#include "engine/run/firstmoves.h"

#include <QDir>
#include <QHash>

#include <algorithm>

#include <sys/stat.h>

namespace firstmoves {

QList<qsizetype> of(const QList<MoveTarget> &targets, const Known &known)
{
    // Per folder: the chosen target, -1 for a known folder.
    QHash<QString, qsizetype> chosen;
    QList<qsizetype> out;
    // Targets of one folder mostly come together: the previous target's
    // folder answers without cleaning the path again.
    const QString *previous = nullptr;
    qsizetype *slot = nullptr;
    for (qsizetype t = 0; t < targets.size(); ++t) {
        const MoveTarget &target = targets[t];
        if (!previous || target.folder != *previous) {
            const QString folder = QDir::cleanPath(target.folder);
            auto it = chosen.find(folder);
            if (it == chosen.end())
                it = chosen.insert(folder, known(folder) ? -1 : t);
            previous = &target.folder;
            slot = &*it;
        }
        if (*slot < 0 || *slot == t)
            continue;
        // A folder comes first: the first one listed there.
        if (target.entry.type == S_IFDIR && targets[*slot].entry.type != S_IFDIR)
            *slot = t;
    }
    for (auto it = chosen.cbegin(); it != chosen.cend(); ++it) {
        if (*it >= 0)
            out.append(*it);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace firstmoves
