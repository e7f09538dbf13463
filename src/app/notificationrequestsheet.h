#pragma once
// The sheet that explains, before anything is asked, why the application
// would like to show notifications. Linux has no permission prompt of its own,
// so "Continue" is followed by our own question (Allow / Don't Allow) and the
// answer is kept by JQNotificationUtility; an answered question never shows
// the sheet again.

#include <QDialog>
#include <QString>

class JQNotificationUtility;
class QMessageBox;

class NotificationRequestPreviewSheetView : public QDialog {
    Q_OBJECT
public:
    NotificationRequestPreviewSheetView(
        const QString &appName, const QString &description, QWidget *parent);

    // "<name>の通知" / "<name> notification".
    static QString titleText(const QString &appName);

    void reject() override; // Esc does nothing: only Continue closes the sheet

protected:
    void closeEvent(QCloseEvent *event) override;
};

namespace NotificationRequestPreviewSheet {

// The explanation shown in the sheet for an application name.
QString description(const QString &appName);

// Opens the sheet over `window` when the user has never answered; returns it
// (null when nothing is shown). When Continue closes the sheet, the question
// follows; ended otherwise (done(Rejected)), it asks nothing.
QDialog *present(QWidget *window, JQNotificationUtility *utility);

// Our stand-in for the system's prompt: asks over `window` and keeps the
// answer. Returns the question box (already open).
QMessageBox *requestAuthorization(QWidget *window, JQNotificationUtility *utility);

} // namespace NotificationRequestPreviewSheet
