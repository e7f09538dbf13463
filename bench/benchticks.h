#pragma once
// The longest stretch the GUI thread was busy, as the benchmarks that change
// a rule or type into an editor measure it.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

// Ticks every 5 ms while the event loop is free; the biggest interval between
// two ticks is the longest stretch the GUI thread was busy (plus up to one
// interval). Times are read off the caller's clock, so they line up with
// the caller's own marks.
class TickGapMeter {
public:
    explicit TickGapMeter(const QElapsedTimer &clock)
        : m_clock(clock)
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(5);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (m_lastTick >= 0 && now - m_lastTick > m_longest) {
                m_longest = now - m_lastTick;
                m_longestEnd = now;
            }
            m_lastTick = now;
        });
    }
    void start() { m_ticker.start(); }
    void stop() { m_ticker.stop(); }
    qint64 longestNs() const { return m_longest; }
    double longestMs() const { return m_longest / 1e6; }
    // When the longest stretch ended, on the caller's clock.
    qint64 longestEndNs() const { return m_longestEnd; }

private:
    const QElapsedTimer &m_clock;
    QTimer m_ticker;
    qint64 m_lastTick = -1;
    qint64 m_longest = 0;
    qint64 m_longestEnd = 0;
};
