#pragma once
// The short titled message that says why closing the main window or quitting
// was refused while a run is under way. While the run sheet is up, the
// message keeps clear of it, so the run's progress stays in sight: it is no
// wider than the sheet and stands just below it (above it where the screen
// has no room below), following the sheet as it moves and changes size.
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

    // The window to keep clear of (null or hidden: placed as any dialog).
    void keepClearOf(QWidget *sheet);

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Space between the sheet and the message.
    static constexpr int gap = 8;

    void fit();

    QPointer<QWidget> m_sheet;
    bool m_fitting = false;
};
