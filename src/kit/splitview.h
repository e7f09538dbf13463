#pragma once
// Split views whose divider position survives a restart. The position is kept
// in the standard settings under the view's autosave name (the main window's
// detail area uses "detailSplitWidth") as the pane thicknesses "left,right";
// it is written shortly after the user moves the divider and restored when a
// split view with the same name is built again.
//
//     auto *split = new JQHSplitView(QStringLiteral("detailSplitWidth"),
//         JQSplitView::DividerStyle::Thin, 0, JQSplitView::Unspecified,
//         0, JQSplitView::Unspecified, editorPane, listPane, this);
//
// Axis, divider style, autosave name and limits are fixed at creation; the
// panes can be replaced later (setFirstView / setSecondView). A stored value
// that cannot be read leaves Qt's own initial distribution.

#include <QPointer>
#include <QSplitter>

class QTimer;
class SettingsStore;

class JQSplitView : public QSplitter {
    Q_OBJECT

public:
    // The divider looks of the desktop convention: a thick bar, a hairline,
    // or a pane splitter.
    enum class DividerStyle { Thick = 1, Thin = 2, PaneSplitter = 3 };
    // As a maximum: no maximum. A minimum of 0 means no minimum.
    static constexpr qreal Unspecified = -1;

    // Qt::Horizontal puts the panes side by side (first on the left),
    // Qt::Vertical stacks them (first on top). `store` defaults to the
    // standard settings store.
    JQSplitView(Qt::Orientation orientation, const QString &autosaveKey, DividerStyle dividerStyle,
        qreal firstMinSize, qreal firstMaxSize, qreal secondMinSize, qreal secondMaxSize,
        QWidget *firstView, QWidget *secondView, QWidget *parent = nullptr,
        SettingsStore *store = nullptr);
    ~JQSplitView() override;

    QString autosaveKey() const { return m_autosaveKey; }
    DividerStyle dividerStyle() const { return m_dividerStyle; }

    // Replaces a pane's content; the old content is deleted.
    void setFirstView(QWidget *view);
    void setSecondView(QWidget *view);

    // Writes the current position at once (also done on destruction when a
    // write is pending).
    void savePosition();

    // Parses a stored "a,b" value; empty when it is not two finite,
    // non-negative, sane thicknesses.
    static QList<int> parsePosition(const QVariant &stored);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void replacePane(int index, QWidget *view);
    void applyLimits(int index, QWidget *view);
    void restorePosition();

    QString m_autosaveKey;
    DividerStyle m_dividerStyle;
    qreal m_minSizes[2];
    qreal m_maxSizes[2];
    SettingsStore *m_store;
    QTimer *m_saveTimer;
    bool m_restored = false;
};

// Two panes side by side, left first.
class JQHSplitView : public JQSplitView {
    Q_OBJECT

public:
    JQHSplitView(const QString &autosaveKey, DividerStyle dividerStyle, qreal leftMinWidth,
        qreal leftMaxWidth, qreal rightMinWidth, qreal rightMaxWidth, QWidget *leftView,
        QWidget *rightView, QWidget *parent = nullptr, SettingsStore *store = nullptr);

    void setLeftView(QWidget *view) { setFirstView(view); }
    void setRightView(QWidget *view) { setSecondView(view); }
};
