/*
 * Holds the file the preview shows and the list of files it may page through, and emits a change
 * signal only when either one really changes. Paging moves through the targets and wraps at both
 * ends. followSelection connects to a list's selection and item signals. Every signal that arrives
 * in one turn of the event loop is merged into a single rebuild of the targets on the next turn.
 */
#include "mainwindow/quicklook/jqquicklookmanager.h"

#include "engine/itemlistmanager.h"

#include <QTimer>

JQQuickLookManager::JQQuickLookManager(QObject *parent)
    : QObject(parent)
{
}

void JQQuickLookManager::setTargetURL(const QUrl &url)
{
    if (m_targetURL == url)
        return;
    m_targetURL = url;
    emit targetURLChanged(m_targetURL);
}

void JQQuickLookManager::setTargets(const QList<QUrl> &urls)
{
    if (m_targets == urls)
        return;
    m_targets = urls;
    emit targetsChanged();
}

void JQQuickLookManager::togglePreview()
{
    // Opening takes the first target. With no targets the URL stays empty, so setTargetURL's
    // equality check returns early and no signal is emitted.
    if (m_targetURL.isEmpty())
        setTargetURL(m_targets.isEmpty() ? QUrl() : m_targets.first());
    else
        setTargetURL(QUrl());
}

void JQQuickLookManager::showPrevious()
{
    step(-1);
}

void JQQuickLookManager::showNext()
{
    step(1);
}

void JQQuickLookManager::step(int delta)
{
    if (m_targets.isEmpty())
        return;
    // When the shown file is not a target, for example after the selection changed under it,
    // forward starts at the first target and backward at the last.
    const qsizetype at = m_targets.indexOf(m_targetURL);
    if (at < 0) {
        setTargetURL(delta > 0 ? m_targets.first() : m_targets.last());
        return;
    }
    const qsizetype count = m_targets.size();
    // In C++ the sign of % follows the dividend, so count is added before the second %. With at 0,
    // delta -1 and count 3: -1 % 3 is -1, +3 gives 2, and 2 % 3 is 2, which is the last target.
    setTargetURL(m_targets.at(((at + delta) % count + count) % count));
}

void JQQuickLookManager::followSelection(ItemListManager *list)
{
    // Removes every connection from the old list to this object, so that list no longer triggers
    // updates.
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    if (!list)
        return;
    // Existence flags and row changes arrive in batches; one update per turn
    // of the event loop is enough.
    connect(list, &ItemListManager::selectionChanged, this,
        &JQQuickLookManager::selectionMayHaveChanged);
    connect(
        list, &ItemListManager::itemsChanged, this, &JQQuickLookManager::selectionMayHaveChanged);
    // Data changes are only followed while something is selected, because they can change which
    // selected items still exist.
    connect(list, &ItemListManager::itemsDataChanged, this, [this] {
        if (!m_list->selection().isEmpty())
            selectionMayHaveChanged();
    });
}

void JQQuickLookManager::selectionMayHaveChanged()
{
    if (m_updatePending)
        return;
    m_updatePending = true;
    // m_updatePending stays set until this queued call runs, so later signals in the same turn
    // return early. The lambda reads the list as it is when it runs.
    QTimer::singleShot(0, this, [this] {
        m_updatePending = false;
        if (!m_list)
            return;
        QList<QUrl> urls;
        if (!m_list->selection().isEmpty()) {
            const QStringList paths = m_list->selectedExistingItemPaths();
            urls.reserve(paths.size());
            for (const QString &path : paths)
                urls.append(QUrl::fromLocalFile(path));
        }
        // When no target remains, the shown file is cleared before the targets are replaced, so
        // targetURLChanged is emitted before targetsChanged.
        if (urls.isEmpty())
            setTargetURL(QUrl());
        setTargets(urls);
    });
}
