/*
 * Keeps its bounds in order, reads the watched value through the getter after each change, and
 * writes it back clamped through the setter only when it lies outside them.
 */
#include "kit/rangelimit.h"

#include <algorithm>

RangeLimit::RangeLimit(qint64 lower, qint64 upper, std::function<qint64()> get,
    std::function<void(qint64)> set, QObject *owner)
    : QObject(owner)
    , m_lower(std::min(lower, upper))
    , m_upper(std::max(lower, upper))
    , m_get(std::move(get))
    , m_set(std::move(set))
{
}

qint64 RangeLimit::clamp(qint64 value, qint64 lower, qint64 upper)
{
    if (lower > upper)
        std::swap(lower, upper);
    return std::min(std::max(value, lower), upper);
}

void RangeLimit::valueChanged()
{
    // The write-back reports a change of its own; that one is in range.
    if (m_writing || !m_get || !m_set)
        return;
    const qint64 value = m_get();
    // With bounds 1 and 10, a value of 14 becomes 10 and -3 becomes 1, while 7 returns unchanged
    // and is not written.
    const qint64 limited = clamp(value, m_lower, m_upper);
    if (limited == value)
        return;
    m_writing = true;
    m_set(limited);
    m_writing = false;
    emit clamped(limited);
}
