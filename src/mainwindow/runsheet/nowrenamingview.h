#pragma once
// The rename run sheet: the user confirms the run, watches its three stages
// and takes note of its end. Everything it shows follows the rename
// manager's phase; the only state of its own is whether the final check it
// started is still running. Closing it always leaves the phase at confirm.
//
// The sheet cannot be dismissed while the phase is not confirm: Esc and the
// close box do nothing then. In confirm, Esc cancels and Return runs.

#include "engine/appservices.h"

#include <QDialog>
#include <QFuture>
#include <QList>
#include <QUrl>

class QLabel;
class QPushButton;
class QWidget;
class QuickLinearProgressBar;
class RunDetailsBox;
class RunSheetHeader;
class RunSheetSpinner;
class ShowInFinderButton;

class NowRenamingView : public QDialog {
    Q_OBJECT

public:
    explicit NowRenamingView(const AppServices &services, QWidget *parent = nullptr);

    bool isStarting() const { return m_isStarting; }

    // What the primary button says to a screen reader.
    QString primaryButtonTitle() const;

    // The buttons' actions.
    void primaryAction();
    void secondaryAction();

    // The last test before a run, over the shown list, made at once (the
    // start of a run makes the same test on a worker).
    bool finalCheck() const;

    // Back to confirm, then the sheet's flag goes down (its presenter then
    // closes it).
    void closeSheet();

    // The width the sheet takes in the current phase.
    int phaseWidth() const;
    void showDetails(const QStringList &lines, int width);

    // The combined progress of the three stages: its value, total and the
    // stage's name (empty outside a run).
    struct Progress {
        double value = 0;
        double total = 1;
        QString stage;
        QString countText;
    };
    Progress combinedProgress() const;

    void reject() override;

signals:
    void isStartingChanged(bool starting);

private:
    void startRename();
    void setStarting(bool starting);
    void refresh();
    void refreshProgress();
    void prepareRevealUrls();

    AppServices m_services;
    bool m_isStarting = false;
    // Where the targeted items are after the run, worked out on a worker as
    // soon as the targets are known (a long list takes a moment).
    QFuture<QList<QUrl>> m_revealUrls;
    quint64 m_revealGeneration = 0;

    RunSheetHeader *m_header;
    QWidget *m_textBlock;
    QLabel *m_title;
    QLabel *m_message;
    // The run's lines beyond the message (what failed and why, what was
    // left where), as many as there are: they scroll past a few.
    RunDetailsBox *m_details;
    QWidget *m_progressBlock;
    QLabel *m_stageLabel;
    QLabel *m_countLabel;
    QuickLinearProgressBar *m_bar;
    QWidget *m_buttonRow;
    QPushButton *m_cancel;
    ShowInFinderButton *m_reveal;
    QPushButton *m_primary;
    RunSheetSpinner *m_spinner;
};
