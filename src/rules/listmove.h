#pragma once
// Moving elements of a list the way list views report a move: the
// destination is an offset into the list as it was before the moved
// elements are taken out, and the moved elements keep their relative order.
// Moving [A, B, C] element 0 to offset 2 gives [B, A, C]. (QList::move takes
// the destination as an index after removal, which differs by one when
// moving forwards.)
//
// Shared by the sidebar rows, the rules of a flow and the export columns.

#include <QList>

#include <algorithm>

namespace listmove {

// Offsets outside the list are ignored, repeated ones count once; a
// destination outside 0...size is pulled into it. Returns whether the order
// changed.
template <typename T>
bool moveElements(QList<T> &list, QList<qsizetype> offsets, qsizetype destination)
{
    const qsizetype size = list.size();
    offsets.erase(std::remove_if(offsets.begin(), offsets.end(),
                      [size](qsizetype o) { return o < 0 || o >= size; }),
        offsets.end());
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    if (offsets.isEmpty())
        return false;
    destination = std::clamp<qsizetype>(destination, 0, size);

    // Work on indices first, so the elements need no equality of their own.
    QList<qsizetype> moved;
    QList<qsizetype> rest;
    moved.reserve(offsets.size());
    rest.reserve(size - offsets.size());
    qsizetype insertAt = 0;
    qsizetype next = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (next < offsets.size() && offsets.at(next) == i) {
            moved.append(i);
            ++next;
        } else {
            rest.append(i);
        }
        // The elements kept before the destination decide where the block goes.
        if (i + 1 == destination)
            insertAt = rest.size();
    }
    QList<qsizetype> order = rest.mid(0, insertAt);
    order.append(moved);
    order.append(rest.mid(insertAt));

    bool changed = false;
    for (qsizetype i = 0; i < size && !changed; ++i)
        changed = order.at(i) != i;
    if (!changed)
        return false;
    QList<T> result;
    result.reserve(size);
    for (qsizetype i : order)
        result.append(list.at(i));
    list = std::move(result);
    return true;
}

// The same for one element.
template <typename T> bool moveElement(QList<T> &list, qsizetype from, qsizetype destination)
{
    return moveElements(list, QList<qsizetype> { from }, destination);
}

} // namespace listmove
