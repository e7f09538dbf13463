#pragma once
// The short titled message that says why closing the main window or quitting
// was refused while a run is under way. While the run sheet is up, the
// message keeps clear of it, so the run's progress stays in sight: it is no
// wider than the sheet and stands just below it (above it where the screen
// has no room below), following the sheet as it moves and changes size.
// Without a sheet in place it stands centred over the window it answers.
// Either way it stays wholly on its screen, title bar included.
//
//     auto *message = new QuitRefusalMessage(over);
//     message->keepClearOf(mainWindow->runSheet());
//     Sheet::open(message);

#include <QMargins>
#include <QMessageBox>
#include <QPointer>
#include <QRect>
#include <QSize>

// The window manager's decoration around a window standing at `inner`, read
// from its frame `outer`, both as the window system last reported them, and
// `reported` the size it then reported for the window: nothing when that
// frame does not hold the window, nor when it was measured around another
// size than the window has now. (A late report of a size the window has
// left behind makes the frame read that much wider and taller.)
QMargins frameDecoration(const QRect &outer, const QRect &inner, const QSize &reported);

class QuitRefusalMessage : public QMessageBox {
    Q_OBJECT
public:
    explicit QuitRefusalMessage(QWidget *parent = nullptr);

    // The window to keep clear of (null or hidden: over the window the
    // message answers).
    void keepClearOf(QWidget *sheet);

    // Sizes the message and puts it in its place; the only code that moves
    // it. Does nothing while it is hidden.
    void place();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // How often, at most, a size the window system reports in place of the
    // message's own is answered by asking for that size again, before the
    // message keeps the size it was given.
    static constexpr int resizeAnswers = 10;

    // Space between the sheet and the message.
    static constexpr int gap = 8;

    // How often the message is put back in place, at most, while the window
    // manager takes it in.
    static constexpr int settlingTries = 10;

    void putInPlace();
    void settle();
    void reported(QEvent *event);
    QSize fitTo(const QWidget *sheet);
    QMargins ownDecoration() const;
    QMargins decorationEstimate(const QWidget *sheet, const QWidget *answered) const;

    QPointer<QWidget> m_sheet;
    // Where the message was put (its own rectangle, inside the frame), and
    // the decoration the frame was then taken to have.
    QRect m_placed;
    QMargins m_placedWith;
    // The size the window system last reported for the message.
    QSize m_reported;
    int m_settling = 0;
    int m_resizeAnswers = 0;
    bool m_placing = false;
};
