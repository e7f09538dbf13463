#include "app/brisaloapp.h"

#include "app/appmenus.h"
#include "app/appwiring.h"
#include "app/bundleinfo.h"
#include "app/closerequestwatch.h"
#include "app/jqaboutwindow.h"
#include "app/jqnotificationutility.h"
#include "app/launchsheets.h"
#include "app/pushmessaging.h"
#include "app/quitrefusalmessage.h"
#include "app/settingsview.h"
#include "app/translations.h"
#include "engine/globaldatamodel.h"
#include "engine/renamemanager.h"
#include "engine/settingsmanager.h"
#include "kit/appearance.h"
#include "kit/sheet.h"
#include "kit/whatsnew.h"
#include "kit/windowplacement.h"
#include "mainwindow/columnchooser/columnreorderview.h"
#include "mainwindow/commands/commandplacement.h"
#include "mainwindow/commands/mainwindowcommands.h"
#include "mainwindow/mainwindow.h"
#include "platform/mainqueue.h"
#include "platform/settingsstore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QShortcut>

// What the what's-new sheet of this version presents; the titles and
// descriptions are keys the sheet translates.
static QList<NewFunctionsSheetPresenter::NewFunctionModel> newFunctionModels()
{
    using Model = NewFunctionsSheetPresenter::NewFunctionModel;
    const auto icon = [](const char *symbol) {
        return [symbol](QWidget *parent) {
            return NewFunctionsSheetPresenter::iconView(QString::fromLatin1(symbol), parent);
        };
    };
    return {
        Model::make(QT_TRANSLATE_NOOP("UiText", "安心して、すばやくリネームする"),
            QT_TRANSLATE_NOOP("UiText",
                "ファイルの追加処理と「潜在的な問題の検査」の処理速度を向上させ、数多くのアイテムも"
                "常に検査しながらこれまで以上に快適に操作できます。さらにリネームの実行直前にも最新"
                "の状態で再検査することで、思わぬ失敗を未然に防ぎます。"),
            icon("bolt.shield")),
        Model::make(QT_TRANSLATE_NOOP("UiText", "新しいデザインを楽しむ"),
            QT_TRANSLATE_NOOP(
                "UiText", "新しい UI スタイルを含めた macOS 26 への初期対応をおこないました。"),
            icon("sparkles")),
        Model::make(QT_TRANSLATE_NOOP("UiText", "アクセス権に悩まない"),
            QT_TRANSLATE_NOOP("UiText",
                "リネーム対象としてフォルダを追加した場合は必要なアクセス権を自動的に取"
                "得するので、スムーズにリネームが実行できます。"),
            icon("folder.badge.person.crop")),
        Model::make(QT_TRANSLATE_NOOP("UiText", "リストを自分好みにする"),
            QT_TRANSLATE_NOOP("UiText",
                "新たに列のカスタマイズ用のウインドウを追加し、列の並び順や表示/"
                "非表示を直感的に切り替えられるようになりました。また新しい「追加順」の"
                "列で、アイテムを追加した順番でも並べ替えられます。（列のカスタマイズは"
                "、リストのヘッダーで右クリックで表示できます）"),
            icon("slider.horizontal.3")),
    };
}

void BrisaloApp::prepareApplication()
{
    BundleInfo::applyToApplication();
    QApplication::setQuitOnLastWindowClosed(true);
    // Our typed settings format must be in place before any settings file is opened.
    SettingsStore::format();
    if (auto *app = QCoreApplication::instance())
        Translations::install(*app);
}

BrisaloApp::BrisaloApp(QObject *parent)
    : QObject(parent)
{
    // Before any window: the stored appearance (the desktop's when none was
    // chosen) applies to every window from the first one on.
    new AppearanceModeEnabler(AppearanceMode::shared(), this);
    m_services = createAppServices();

    setWindowFactory(QString::fromLatin1(mainWindowId), [this] { return makeMainWindow(); });
    setWindowFactory(
        QString::fromLatin1(aboutWindowId), [] { return new JQAboutWindow(new AboutView); });
    setWindowFactory(
        QString::fromLatin1(settingsWindowId), [this] { return new SettingsView(m_services); });
    setWindowFactory(QString::fromLatin1(columnReorderWindowId),
        [this] { return new ColumnReorderView(m_services.itemList); });

    // Closing the main window and quitting are refused during a run, however
    // they are asked for: Ctrl+Q in any window and a close of the main window
    // (its own, or the window manager's while a sheet blocks it).
    QCoreApplication::instance()->installEventFilter(this);
    new CloseRequestWatch([this](QWidget *window) { return refuseCloseRequest(window); }, this);
}

BrisaloApp::~BrisaloApp() = default;

void BrisaloApp::launch()
{
    PushMessagingClient &client = PushMessagingClient::shared();
    client.configure();
    client.registerForRemoteNotifications();
    client.setDelegate(FBMessagingManager::shared());
    JQNotificationUtility::shared();
    openMainWindow();
}

void BrisaloApp::setWindowFactory(const QString &id, WindowFactory factory)
{
    m_factories.insert(id, std::move(factory));
}

QWidget *BrisaloApp::window(const QString &id) const
{
    return m_windows.value(id);
}

QWidget *BrisaloApp::openWindow(const QString &id)
{
    if (QWidget *open = window(id)) {
        if (open->isMinimized())
            open->showNormal();
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    const WindowFactory factory = m_factories.value(id);
    if (!factory)
        return nullptr;
    QWidget *made = factory();
    made->setObjectName(id);
    made->setAttribute(Qt::WA_DeleteOnClose);
    m_windows.insert(id, made);
    installWindowShortcuts(made);
    emit windowCreated(id, made);
    // Secondary windows open where they were last put, or else centred over
    // the main window.
    if (id != QLatin1String(mainWindowId)) {
        if (!WindowPlacement::restorePlace(made, id))
            WindowPlacement::centreOver(made, window(QString::fromLatin1(mainWindowId)));
        WindowPlacement::rememberPlace(made, id);
    }
    made->show();
    made->raise();
    made->activateWindow();
    // The launch sheets open as soon as the window is mapped and active.
    if (id == QLatin1String(mainWindowId))
        m_launchSheets = LaunchSheets::start(made, LaunchSheets::standardSteps());
    return made;
}

QWidget *BrisaloApp::makeMainWindow()
{
    auto *window = new MainWindow(m_services);
    const AppMenus menus = buildAppMenus(window, this);
    CommandPlacement::placeInMenus(window, { menus.file, menus.edit, menus.view, menus.window });
    bindToolbarLabelStyle(window, m_services.settings);

    // What the window's commands ask of the application.
    MainWindowCommands *commands = window->commands();
    connect(commands, &MainWindowCommands::helpRequested, this,
        [] { QDesktopServices::openUrl(BundleInfo::helpURL()); });
    connect(commands, &MainWindowCommands::columnChooserRequested, this,
        [this] { openWindow(QString::fromLatin1(columnReorderWindowId)); });
    connect(commands, &MainWindowCommands::settingsRequested, this,
        [this] { openWindow(QString::fromLatin1(settingsWindowId)); });

    new NewFunctionsSheetPresenter(window, QStringLiteral("2.0.0"), newFunctionModels(),
        SettingsStore::standard(), { BundleInfo::shortVersion(), BundleInfo::displayName() });
    return window;
}

void BrisaloApp::bindToolbarLabelStyle(QMainWindow *window, SettingsManager *settings)
{
    // Both ways: a style chosen in the Settings window restyles the toolbar,
    // one the window sets itself is stored like a choice.
    window->setToolButtonStyle(settings->toolButtonStyle());
    connect(settings, &SettingsManager::toolbarLabelStyleRawValueChanged, window,
        [window, settings] { window->setToolButtonStyle(settings->toolButtonStyle()); });
    connect(window, &QMainWindow::toolButtonStyleChanged, settings,
        [settings](Qt::ToolButtonStyle style) {
            if (style == settings->toolButtonStyle())
                return;
            settings->setToolbarLabelStyle(style == Qt::ToolButtonIconOnly
                    ? ToolbarLabelStyle::iconOnly
                    : style == Qt::ToolButtonTextOnly ? ToolbarLabelStyle::titleOnly
                                                      : ToolbarLabelStyle::titleAndIcon);
        });
}

void BrisaloApp::installWindowShortcuts(QWidget *window)
{
    // The main window has these in its menus; every other window gets them
    // here, so they work from anywhere in the application.
    if (window->objectName() == QLatin1String(mainWindowId))
        return;
    auto *showMain = new QShortcut(QKeySequence(QStringLiteral("Ctrl+0")), window);
    connect(showMain, &QShortcut::activated, this, [this] { openMainWindow(); });
    auto *settings = new QShortcut(QKeySequence(QStringLiteral("Ctrl+,")), window);
    connect(settings, &QShortcut::activated, this,
        [this] { openWindow(QString::fromLatin1(settingsWindowId)); });
    auto *quit = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Q")), window);
    connect(quit, &QShortcut::activated, this, [this, window] { requestQuit(window); });
}

bool BrisaloApp::canQuit() const
{
    return !m_services.rename || m_services.rename->canQuit();
}

bool BrisaloApp::requestQuit(QWidget *from)
{
    if (!canQuit()) {
        QWidget *over = from ? from : window(QString::fromLatin1(mainWindowId));
        showRefusal(over ? over : QApplication::activeWindow());
        return false;
    }
    // A run that has ended keeps its sheet up until the user's word, and
    // the sheet refuses to be closed: quitting is that word.
    if (m_services.rename && m_services.globalData) {
        m_services.rename->returnToConfirm();
        m_services.globalData->setIsPresentedConfirmRunRename(false);
    }
    // The sheets of the first start close only through their own buttons;
    // a quit leaves them unanswered, to come again at the next start.
    if (m_launchSheets)
        m_launchSheets->withdraw();
    QApplication::closeAllWindows();
    return true;
}

namespace {

bool isQuitKey(const QKeyEvent *event)
{
    return QKeySequence(event->keyCombination()) == QKeySequence(QStringLiteral("Ctrl+Q"));
}

// The window a key was pressed in; for a popup, the window it belongs to.
QWidget *windowOfKey(QWidget *receiver)
{
    QWidget *window = receiver->window();
    if (window->windowType() == Qt::Popup && window->parentWidget())
        return window->parentWidget()->window();
    return window;
}

} // namespace

bool BrisaloApp::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Close:
        if (watched == window(QString::fromLatin1(mainWindowId)) && !canQuit()) {
            event->ignore();
            showRefusal(static_cast<QWidget *>(watched));
            return true;
        }
        break;
    case QEvent::KeyPress:
        // Ctrl+Q that no shortcut of a window took (a sheet has none, and a
        // window a sheet blocks gets no keys): it quits from anywhere.
        if (watched->isWidgetType() && isQuitKey(static_cast<QKeyEvent *>(event))) {
            requestQuit(windowOfKey(static_cast<QWidget *>(watched)));
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool BrisaloApp::refuseCloseRequest(QWidget *window)
{
    if (window != this->window(QString::fromLatin1(mainWindowId)) || canQuit())
        return false;
    // After the event at hand: the message is a window of its own.
    QPointer<QWidget> over(window);
    postToMain(this, [this, over] {
        if (over)
            showRefusal(over);
    });
    return true;
}

void BrisaloApp::showRefusal(QWidget *over)
{
    if (m_refusalMessage) {
        // Back in its place, should the window manager have moved it.
        m_refusalMessage->place();
        m_refusalMessage->raise();
        m_refusalMessage->activateWindow();
        return;
    }
    auto *box = new QuitRefusalMessage(over);
    m_refusalMessage = box;
    // Answered, it is gone at once (its deletion comes later).
    connect(box, &QDialog::finished, this, [this, box] {
        if (m_refusalMessage == box)
            m_refusalMessage = nullptr;
    });
    // The run's progress stays in sight (a sheet not up yet is kept clear of
    // once it is).
    auto *main = qobject_cast<MainWindow *>(window(QString::fromLatin1(mainWindowId)));
    if (QDialog *runSheet = main ? main->runSheet() : nullptr)
        box->keepClearOf(runSheet);
    if (over)
        Sheet::open(box);
    else
        box->open();
}
