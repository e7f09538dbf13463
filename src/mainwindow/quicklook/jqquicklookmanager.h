#pragma once
// The state of the preview window: which files may be previewed (the
// selected listed items that still exist, in list order) and which one is
// shown now. The main window keeps the targets in step with the selection;
// the Quick Look command toggles the preview; the preview window writes the
// current file when the user pages or closes it.

#include <QList>
#include <QObject>
#include <QUrl>

class ItemListManager;

class JQQuickLookManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QUrl targetURL READ targetURL WRITE setTargetURL NOTIFY targetURLChanged)
    Q_PROPERTY(QList<QUrl> targets READ targets WRITE setTargets NOTIFY targetsChanged)

public:
    explicit JQQuickLookManager(QObject *parent = nullptr);

    // The file shown; empty while the preview is closed.
    QUrl targetURL() const { return m_targetURL; }
    void setTargetURL(const QUrl &url);
    bool isPreviewing() const { return !m_targetURL.isEmpty(); }

    const QList<QUrl> &targets() const { return m_targets; }
    void setTargets(const QList<QUrl> &urls);

    // Opens the preview on the first target when it is closed (stays closed
    // without targets); closes it otherwise.
    void togglePreview();

    // The previous or next target from the one shown (wrapping around);
    // nothing when the shown file is no longer a target and there are none.
    void showPrevious();
    void showNext();

    // Keeps the targets equal to the list's selected existing items. An
    // emptied selection closes the preview first; a changed non-empty one
    // leaves the shown file as it is. The current selection is not applied
    // at once, only its later changes.
    void followSelection(ItemListManager *list);

signals:
    void targetURLChanged(const QUrl &url);
    void targetsChanged();

private:
    void step(int delta);
    void selectionMayHaveChanged();

    QUrl m_targetURL;
    QList<QUrl> m_targets;
    ItemListManager *m_list = nullptr;
    bool m_updatePending = false;
};
