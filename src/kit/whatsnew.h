#pragma once
// The what's-new sheet: shown once over a window after an update, listing
// the new functions with an icon, a title and a description each.
//
//     new NewFunctionsSheetPresenter(mainWindow, QStringLiteral("2.0.0"),
//         { NewFunctionsSheetPresenter::NewFunctionModel::make(
//             QT_TRANSLATE_NOOP("UiText", "…title key…"),
//             QT_TRANSLATE_NOOP("UiText", "…description key…"),
//             [](QWidget *parent) { return NewFunctionsSheetPresenter::iconView("sparkles",
//             parent); }) },
//         UserDefaults::standard(), { QStringLiteral("2.0.0"), QStringLiteral("Brisalo") });
//
// When the window first appears, the version stored under
// "didDisplayedVersion" (default "0.0.0") is compared with the target; an
// older one opens the sheet, as soon as the window is mapped and active.
// Its button closes it and stores the running version; a sheet ended any
// other way (done(Rejected), as when the application quits) stores nothing.
// The running application's version and name are handed in by its owner.

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class SettingsStore;

namespace versioncompare {
// Compares version texts as numbers, without locale: runs of digits compare
// by value ("10" after "9"), other characters one by one, and a text that is
// a prefix of the other orders first ("2.0" before "2.0.0"). Negative, zero
// or positive as `a` orders before, with or after `b`.
int compare(const QString &a, const QString &b);
} // namespace versioncompare

class NewFunctionSheetView;

// The running application as the sheet knows it: the version stored once the
// sheet has been seen, and the name in the sheet's title.
struct RunningAppInfo {
    QString version;
    QString displayName;
};

class NewFunctionsSheetPresenter : public QObject {
    Q_OBJECT

public:
    static constexpr const char *settingKey = "didDisplayedVersion";

    // One function to present. `title` and `description` are keys of the
    // translation table; `imageView` makes the 40 by 40 icon.
    struct NewFunctionModel {
        QString id;
        QString title;
        QString description;
        std::function<QWidget *(QWidget *parent)> imageView;

        // A model with a fresh identifier.
        static NewFunctionModel make(const QString &title, const QString &description,
            std::function<QWidget *(QWidget *parent)> imageView);
    };
    using NewFunctionSheetView = ::NewFunctionSheetView;

    // Watches `host` for its first appearance; `store` keeps the version.
    NewFunctionsSheetPresenter(QWidget *host, const QString &targetVersion,
        QList<NewFunctionModel> functionModels, SettingsStore &store, RunningAppInfo app);

    // The symbol filled with the theme gradient, 40 by 40.
    static QWidget *iconView(const QString &symbolName, QWidget *parent = nullptr);

    QString targetVersion() const { return m_targetVersion; }
    bool isPresented() const { return m_isPresented; }
    // The sheet while it is presented (up, or about to come up), or null.
    NewFunctionSheetView *sheet() const { return m_sheet; }

    // Presents the sheet when the stored version orders before the target
    // (it comes up once the host is on screen). Runs by itself at the host's
    // first appearance.
    void checkDisplayedVersion();
    // Stores the running application's version.
    void markDisplayed();

signals:
    void isPresentedChanged(bool presented);
    // The sheet was closed (after the version was stored, when its button
    // closed it).
    void dismissed();

private:
    void setPresented(bool presented);

    QPointer<QWidget> m_host;
    QString m_targetVersion;
    QList<NewFunctionModel> m_functionModels;
    SettingsStore &m_store;
    RunningAppInfo m_app;
    bool m_isPresented = false;
    QPointer<NewFunctionSheetView> m_sheet;
};

// The sheet itself: a window-modal dialog that only its button closes.
class NewFunctionSheetView : public QDialog {
    Q_OBJECT

public:
    NewFunctionSheetView(const QList<NewFunctionsSheetPresenter::NewFunctionModel> &functionModels,
        const QString &appName, QWidget *parent);

    // "<name>の新機能" / "New features in <name>".
    static QString titleText(const QString &appName);

public slots:
    // Esc does nothing: the sheet is left through its button.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
};
