#pragma once
// Data-parallel loops that are safe to run from inside any thread-pool task.
//
// A blocking map on a pool only waits for its pieces: when every thread of
// the pool is itself waiting in such a map, the pieces never start and the
// pool is stuck for good. Here the calling thread takes part and does every
// piece no helper has started; it waits only for pieces that are already
// running. Helpers are idle threads of the global pool, taken only while
// there are idle ones (nothing is queued), so the loop finishes with a pool
// of any size, also with one that is full.

#include <QList>
#include <QtGlobal>

#include <functional>

namespace parallel {

// Runs `work(i)` once for every i in [0, count), on the calling thread and on
// up to `maxHelpers` idle threads of the global pool (all it has when
// negative), and returns when every call has returned. The calls may run in
// any order and at the same time.
void forEachIndex(qsizetype count, const std::function<void(qsizetype)> &work, int maxHelpers = -1);

// Runs `work(from, to)` over [0, count) in pieces of `chunk`; a count of at
// most `serialBelow` runs as one piece on the calling thread.
void forEachChunk(qsizetype count, qsizetype chunk,
    const std::function<void(qsizetype from, qsizetype to)> &work, qsizetype serialBelow = 0);

// The results of `work(i)` for every i in [0, count), in index order; run as
// forEachIndex runs them.
template <typename Out, typename Work> QList<Out> mappedIndices(qsizetype count, const Work &work)
{
    QList<Out> out(count);
    Out *cells = out.data(); // each call writes only its own slot
    forEachIndex(count, [&](qsizetype i) { cells[i] = work(i); });
    return out;
}

} // namespace parallel
