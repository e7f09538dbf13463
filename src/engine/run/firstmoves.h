#pragma once
// Which moves a run makes before all others. On a file system not known to
// rename without replacing (overlay, FUSE, network file systems), nothing
// tells what a rename or a second name will do there but a move: the run's
// own first move in each such folder, made before any other move, tells,
// and a refusal there stops the run before anything else has moved. The
// move chosen is a listed folder where the folder holds one (a folder has
// no other way than the no-replace rename), else its first file or link.
// The final check plays the first pass in the same order.

#include "engine/run/movetarget.h"

#include <QList>
#include <QString>

#include <functional>

namespace firstmoves {

// Whether the folder of that cleaned path renames without replacing; asked
// once per folder.
using Known = std::function<bool(const QString &cleanFolder)>;

// The positions of the first moves among `targets`, in target order: one
// per cleaned folder path that `known` does not answer for, chosen by the
// kind the targets recorded (`entry.type`).
QList<qsizetype> of(const QList<MoveTarget> &targets, const Known &known);

} // namespace firstmoves
