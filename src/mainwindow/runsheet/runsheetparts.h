#pragma once
// The run sheet's header (the status symbol with the application's icon as
// its badge), the small spinner over its primary button and the box of the
// run's lines.

#include <QStringList>
#include <QTextEdit>
#include <QWidget>

class QTimer;

class RunSheetHeader : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString statusSymbol READ statusSymbol)

public:
    enum class Look { confirm, running, finished, errored };

    explicit RunSheetHeader(QWidget *parent = nullptr);

    Look look() const { return m_look; }
    void setLook(Look look);
    // The symbol drawn (also while it is invisible).
    QString statusSymbol() const;
    bool isStatusVisible() const { return m_look == Look::finished || m_look == Look::errored; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look = Look::confirm;
};

class RunSheetSpinner : public QWidget {
    Q_OBJECT

public:
    explicit RunSheetSpinner(QWidget *parent = nullptr);
    void setSpinning(bool on);
    bool isSpinning() const { return m_spinning; }

    QSize sizeHint() const override { return { 16, 16 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_timer;
    int m_angle = 0;
    bool m_spinning = false;
};

// The run's lines (what failed and why, what was left where), one entry a
// paragraph: an entry's wrapped lines stand indented under its first, with
// a gap before the next entry. Read-only, it takes the focus in the sheet's
// tab order and keeps a caret for the keyboard and screen readers: the
// arrows and Page Up/Down move through the lines, Home and End (with or
// without Ctrl) go to the first and the last.
class RunDetailsBox : public QTextEdit {
    Q_OBJECT

public:
    explicit RunDetailsBox(QWidget *parent = nullptr);

    // Shows `lines` (nothing when they are already shown).
    void setLines(const QStringList &lines);
    // Takes `width` and the height that shows the entries whole, up to
    // `mostLines` lines of text; more scroll.
    void fitTo(int width, int mostLines);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showEdgeAtCursor();
};
