#pragma once
// Keeps a stored 64-bit integer inside a closed range, on the model side.
// After every change of the watched value the clamped value is written back
// when it differs, so a value set outside the range snaps to the nearer bound;
// an in-range value is never written again, and a write-back cannot start
// another round. The limit lives as long as its owner (usually the editor
// that shows the value). The first value is left as it is: only changes are
// clamped, so opening an editor never rewrites a stored value.
//
//     RangeLimit::watch(editor, rule, &RuleRef::changed,
//         [=] { return rule->get().padding; },
//         [=](qint64 v) { rule->update([v](RuleConfig &c) { c.padding = v; }); },
//         1, 10);

#include <QObject>

#include <functional>

class RangeLimit : public QObject {
    Q_OBJECT

public:
    // A reversed range is taken the right way round.
    RangeLimit(qint64 lower, qint64 upper, std::function<qint64()> get,
        std::function<void(qint64)> set, QObject *owner);

    qint64 lower() const { return m_lower; }
    qint64 upper() const { return m_upper; }

    static qint64 clamp(qint64 value, qint64 lower, qint64 upper);

    // Re-reads the value and writes it back clamped when it is out of range.
    void valueChanged();

    // Connects `changed` of `sender` to a new limit owned by `owner`.
    template <typename Sender, typename Signal>
    static RangeLimit *watch(QObject *owner, Sender *sender, Signal changed,
        std::function<qint64()> get, std::function<void(qint64)> set, qint64 lower, qint64 upper)
    {
        auto *limit = new RangeLimit(lower, upper, std::move(get), std::move(set), owner);
        QObject::connect(sender, changed, limit, [limit] { limit->valueChanged(); });
        return limit;
    }

signals:
    // A value outside the range was replaced by `clamped`.
    void clamped(qint64 clamped);

private:
    qint64 m_lower;
    qint64 m_upper;
    std::function<qint64()> m_get;
    std::function<void(qint64)> m_set;
    bool m_writing = false;
};
