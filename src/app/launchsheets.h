#pragma once
// The sheets the main window greets the user with, one at a time: the
// what's-new sheet first, then the notification sheet. Never both at once,
// and none before the window is on screen (mapped and active): a sheet mapped
// before its window is not kept above it by the window manager.

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QDialog;
class QWidget;

class LaunchSheets : public QObject {
    Q_OBJECT
public:
    // Opens its sheet over the window and returns it, or null when it has
    // nothing to show. The next step starts once that sheet has finished.
    using Step = std::function<QDialog *(QWidget *window)>;

    // The steps of the main window, in order.
    static QList<Step> standardSteps();

    // Runs the steps over `window` once it is on screen (at once when it
    // already is); the object ends with the window or after the last step.
    static LaunchSheets *start(QWidget *window, QList<Step> steps);

    // For a quit: ends the sheet that is up unanswered (done(Rejected); a
    // launch sheet stores its answer only when its own button accepts it)
    // and opens no further one, so every sheet not answered comes again at
    // the next start.
    void withdraw();

signals:
    void finished();

private:
    LaunchSheets(QWidget *window, QList<Step> steps);
    void runNext();

    QPointer<QWidget> m_window;
    QList<Step> m_steps;
    QPointer<QDialog> m_current;
};
