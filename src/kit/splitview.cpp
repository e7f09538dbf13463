/*
 * Builds a two-pane QSplitter whose pane sizes are saved to a SettingsStore under the autosave key
 * and read back on construction. The constructor installs both panes through replacePane, which
 * also applies each pane's minimum and maximum along the split axis, and then restores any stored
 * position. Every divider move restarts a single-shot timer, so savePosition writes once after the
 * moves pause, and the destructor flushes a pending write. Because QSplitter rescales sizes before
 * its first layout, showEvent rereads the stored value once and puts the first pane's thickness
 * back.
 */
#include "kit/splitview.h"

#include "platform/settingsstore.h"

#include <QTimer>

#include <cmath>

namespace {
// Larger thicknesses than this come from a damaged or hand-edited value.
constexpr qint64 kMaxStoredThickness = 100000;
// Dragging the divider reports every mouse move; the store syncs each write.
constexpr int kSaveDelayMs = 300;
} // namespace

JQSplitView::JQSplitView(Qt::Orientation orientation, const QString &autosaveKey,
    DividerStyle dividerStyle, qreal firstMinSize, qreal firstMaxSize, qreal secondMinSize,
    qreal secondMaxSize, QWidget *firstView, QWidget *secondView, QWidget *parent,
    SettingsStore *store)
    : QSplitter(orientation, parent)
    , m_autosaveKey(autosaveKey)
    , m_dividerStyle(dividerStyle)
    , m_minSizes { firstMinSize, secondMinSize }
    , m_maxSizes { firstMaxSize, secondMaxSize }
    , m_store(store ? store : &SettingsStore::standard())
    , m_saveTimer(new QTimer(this))
{
    // A drag stops at a pane's minimum size instead of collapsing the pane.
    setChildrenCollapsible(false);
    switch (dividerStyle) {
    case DividerStyle::Thin:
        setHandleWidth(1);
        break;
    case DividerStyle::Thick:
        setHandleWidth(9);
        break;
    case DividerStyle::PaneSplitter:
        setHandleWidth(6);
        break;
    }
    // A missing pane gets an empty placeholder widget, so the splitter holds two children at
    // indexes 0 and 1 and sizes() has the two entries that savePosition and showEvent check for.
    replacePane(0, firstView ? firstView : new QWidget);
    replacePane(1, secondView ? secondView : new QWidget);

    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(kSaveDelayMs);
    connect(m_saveTimer, &QTimer::timeout, this, &JQSplitView::savePosition);
    // Each splitterMoved restarts the timer, so a whole drag causes one write 300 ms after its
    // last move.
    connect(this, &QSplitter::splitterMoved, m_saveTimer, qOverload<>(&QTimer::start));
    // Restored only after both panes exist, so setSizes has two widgets to size.
    restorePosition();
}

JQSplitView::~JQSplitView()
{
    // Flushes a move whose delayed write has not fired yet; otherwise nothing is written.
    if (m_saveTimer->isActive())
        savePosition();
}

void JQSplitView::setFirstView(QWidget *view)
{
    replacePane(0, view ? view : new QWidget);
}

void JQSplitView::setSecondView(QWidget *view)
{
    replacePane(1, view ? view : new QWidget);
}

// Limits are applied first. An index past the end (during construction) appends the view, and the
// same widget again changes nothing. Otherwise the old widget is swapped out and deleted, and the
// sizes taken beforehand are put back so the divider does not jump.
void JQSplitView::replacePane(int index, QWidget *view)
{
    applyLimits(index, view);
    if (count() <= index) {
        addWidget(view);
        return;
    }
    if (widget(index) == view)
        return;
    const QList<int> keep = sizes();
    QWidget *old = replaceWidget(index, view);
    delete old;
    setSizes(keep);
}

// Limits act on the split axis: width when horizontal, height when vertical. A minimum of 0 or
// less sets nothing. A minimum rounds up (10.2 gives 11) and a maximum rounds down (10.8 gives
// 10), so a fractional limit never admits a size outside it. A negative (Unspecified), infinite or
// NaN maximum sets nothing.
void JQSplitView::applyLimits(int index, QWidget *view)
{
    const bool horizontal = orientation() == Qt::Horizontal;
    const qreal minSize = m_minSizes[index];
    const qreal maxSize = m_maxSizes[index];
    if (minSize > 0) {
        if (horizontal)
            view->setMinimumWidth(qCeil(minSize));
        else
            view->setMinimumHeight(qCeil(minSize));
    }
    if (maxSize >= 0 && std::isfinite(maxSize)) {
        if (horizontal)
            view->setMaximumWidth(qFloor(maxSize));
        else
            view->setMaximumHeight(qFloor(maxSize));
    }
}

// Only a string is accepted. It must split on commas into exactly two parts, each an integer from
// 0 to 100000 after trimming: " 240, 600" gives {240, 600}, while "240,600,1", "-5,600" and
// "240,x" give empty. "0,0" is refused as well.
QList<int> JQSplitView::parsePosition(const QVariant &stored)
{
    if (stored.typeId() != QMetaType::QString)
        return {};
    const QStringList parts = stored.toString().split(QLatin1Char(','));
    if (parts.size() != 2)
        return {};
    QList<int> result;
    for (const QString &part : parts) {
        bool ok = false;
        const qint64 value = part.trimmed().toLongLong(&ok);
        if (!ok || value < 0 || value > kMaxStoredThickness)
            return {};
        result.append(int(value));
    }
    if (result[0] + result[1] == 0)
        return {};
    return result;
}

// An empty key means no persistence. A valid value is applied now, and m_restored tells showEvent
// to correct it once.
void JQSplitView::restorePosition()
{
    if (m_autosaveKey.isEmpty())
        return;
    const QList<int> stored = parsePosition(m_store->value(m_autosaveKey));
    if (stored.isEmpty())
        return;
    setSizes(stored);
    m_restored = true;
}

void JQSplitView::showEvent(QShowEvent *event)
{
    QSplitter::showEvent(event);
    // Before the first layout QSplitter scales given sizes to the space it
    // gets; put the stored thickness of the first pane back exactly.
    if (m_restored) {
        m_restored = false;
        const QList<int> stored = parsePosition(m_store->value(m_autosaveKey));
        const QList<int> now = sizes();
        if (stored.size() == 2 && now.size() == 2) {
            // Keeps the total the layout gave and clamps the stored first thickness into it. With
            // stored 300,700 and a current 250,350 (total 600), the result is 300,300; a stored
            // 900 gives 600,0.
            const int total = now[0] + now[1];
            const int first = qBound(0, stored[0], total);
            setSizes({ first, total - first });
        }
    }
}

// Stopping the timer first means a direct call also cancels the pending write. The value is
// written as "first,second" in pixels, the form parsePosition reads back.
void JQSplitView::savePosition()
{
    m_saveTimer->stop();
    if (m_autosaveKey.isEmpty())
        return;
    const QList<int> now = sizes();
    if (now.size() != 2)
        return;
    m_store->setValue(m_autosaveKey, QStringLiteral("%1,%2").arg(now[0]).arg(now[1]));
}

JQHSplitView::JQHSplitView(const QString &autosaveKey, DividerStyle dividerStyle,
    qreal leftMinWidth, qreal leftMaxWidth, qreal rightMinWidth, qreal rightMaxWidth,
    QWidget *leftView, QWidget *rightView, QWidget *parent, SettingsStore *store)
    : JQSplitView(Qt::Horizontal, autosaveKey, dividerStyle, leftMinWidth, leftMaxWidth,
        rightMinWidth, rightMaxWidth, leftView, rightView, parent, store)
{
}
