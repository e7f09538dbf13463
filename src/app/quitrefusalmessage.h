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

#include <QMessageBox>
#include <QPointer>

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
    // Space between the sheet and the message.
    static constexpr int gap = 8;

    // How often the message is put back in place, at most, while the window
    // manager takes it in.
    static constexpr int settlingTries = 10;

    void putInPlace();
    void settle();
    QSize fitTo(const QWidget *sheet);
    QMargins decorationEstimate(const QWidget *sheet, const QWidget *answered) const;

    QPointer<QWidget> m_sheet;
    QRect m_placed;
    int m_settling = 0;
    bool m_placing = false;
};
