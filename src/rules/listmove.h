#pragma once
// Moving one element of a list to a place given as an offset in the list
// before the element is taken out, the way list views report a drop: moving
// element 0 to offset 2 of [A, B, C] gives [B, A, C]. (QList::move takes the
// position after removal instead.)

#include <QList>

#include <algorithm>

// `toOffset` is clamped to 0...size; a `from` outside the list changes nothing.
template <class T> void moveElement(QList<T> &list, qsizetype from, qsizetype toOffset)
{
    if (from < 0 || from >= list.size())
        return;
    toOffset = std::clamp<qsizetype>(toOffset, 0, list.size());
    const qsizetype to = toOffset > from ? toOffset - 1 : toOffset;
    if (to != from)
        list.move(from, to);
}
