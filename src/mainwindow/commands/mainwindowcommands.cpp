/*
 * Creates the main window's command actions and keeps their enabled and checked states in step
 * with the rename, item-list, global-data and Quick Look models. make builds each action, stores
 * it in m_actions, and the constructor adds it to the window so its window-scoped shortcut works
 * anywhere in the window. Model signals all lead to updateEnabled, and the toggle models lead to
 * syncToggles. Two application-wide event filters split the keys between them. The command set
 * takes Ctrl, Alt or Meta shortcuts of enabled commands away from focused widgets, and the guard
 * lets text entries keep bare Space, Delete and Backspace.
 */
#include "mainwindow/commands/mainwindowcommands.h"

#include "engine/globaldatamodel.h"
#include "engine/itemlistmanager.h"
#include "engine/renamemanager.h"
#include "kit/symbols.h"
#include "kit/togglemenustyle.h"
#include "mainwindow/quicklook/jqquicklookmanager.h"
#include "rules/sharedhelpers.h"
#include "rules/uitext.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMetaEnum>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextEdit>

namespace {

// Lets a focused text entry keep Space, Delete and Backspace: accepting the
// shortcut override hands the key to the field instead of a window command.
class TextEntryKeyGuard : public QObject {
public:
    // One guard serves the whole application. The QPointer lets a later call install a fresh guard
    // if the first was destroyed along with its application.
    static void install()
    {
        static QPointer<TextEntryKeyGuard> guard;
        if (!guard && qApp) {
            guard = new TextEntryKeyGuard(qApp);
            qApp->installEventFilter(guard);
        }
    }

protected:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const int k = key->key();
        if (k != Qt::Key_Space && k != Qt::Key_Delete && k != Qt::Key_Backspace)
            return false;
        // Only Shift and the keypad flag are tolerated, so Ctrl+Backspace or Alt+Space go through
        // normal shortcut handling.
        if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
            return false;
        // Accepting the override makes Qt deliver the key to the widget as an ordinary key press
        // instead of matching shortcuts. Returning false still lets the event travel on.
        if (MainWindowCommands::keepsKey(static_cast<QWidget *>(watched), k))
            key->accept();
        return false;
    }
};

} // namespace

MainWindowCommands::MainWindowCommands(const AppServices &services, QWidget *window)
    : QObject(window)
    , m_services(services)
    , m_window(window)
{
    setObjectName(QStringLiteral("mainWindowCommands"));
    // The guard is installed before this object's filter, and the two never compete. This object's
    // filter acts only on Ctrl, Alt or Meta combinations, and the guard only on keys with none of
    // those.
    TextEntryKeyGuard::install();
    qApp->installEventFilter(this);
    buildListCommands();
    buildOtherCommands();
    buildToggles();
    // Adding the actions to the window makes their window-scoped shortcuts work even for commands
    // shown in no menu and not on the toolbar.
    for (QAction *action : actions())
        window->addAction(action);

    const auto update = [this] { updateEnabled(); };
    RenameManager *rename = m_services.rename;
    connect(rename, &RenameManager::renamePhaseChanged, this, update);
    connect(rename, &RenameManager::readyPhaseChanged, this, update);
    connect(rename, &RenameManager::canRunRenameChanged, this, update);
    GlobalDataModel *global = m_services.globalData;
    connect(global, &GlobalDataModel::isAnySheetPresentedChanged, this, update);
    connect(global, &GlobalDataModel::isPresentedConfirmRunRenameChanged, this, update);
    ItemListManager *list = m_services.itemList;
    connect(list, &ItemListManager::addingItemsPhaseChanged, this, update);
    connect(list, &ItemListManager::selectionChanged, this, update);
    connect(list, &ItemListManager::itemsMasterChanged, this, update);
    connect(list, &ItemListManager::itemsChanged, this, update);
    if (m_services.quickLook)
        connect(m_services.quickLook, &JQQuickLookManager::targetsChanged, this, update);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
        &MainWindowCommands::applicationStateChanged);
    // Sets the initial states before any model signal arrives.
    updateEnabled();
}

MainWindowCommands::~MainWindowCommands() = default;

QList<QAction *> MainWindowCommands::actions() const
{
    QList<QAction *> out;
    // Walks the Command values in order from zero up to search, skipping any value without an
    // action, so the list follows the enum's order.
    for (int c = 0; c <= int(Command::search); ++c)
        if (QAction *a = m_actions.value(Command(c)))
            out.append(a);
    return out;
}

QAction *MainWindowCommands::make(Command command, const QString &title, const QString &symbol,
    const QString &help, const QList<QKeySequence> &shortcuts)
{
    auto *action = new QAction(title, this);
    // The name comes from the enum key via QMetaEnum, e.g. Command::exportCsv becomes
    // "exportCsvCommand".
    action->setObjectName(
        QStringLiteral("%1Command")
            .arg(QString::fromLatin1(QMetaEnum::fromType<Command>().valueToKey(int(command)))));
    if (!symbol.isEmpty()) {
        action->setIcon(Symbols::icon(symbol));
        action->setProperty("symbolName", symbol);
    }
    if (!help.isEmpty()) {
        action->setToolTip(help);
        action->setStatusTip(help);
    }
    if (!shortcuts.isEmpty())
        action->setShortcuts(shortcuts);
    action->setShortcutContext(Qt::WindowShortcut);
    m_actions.insert(command, action);
    return action;
}

void MainWindowCommands::buildListCommands()
{
    // The lambdas below capture this copy of the services by value and reach the models through
    // it.
    const AppServices s = m_services;
    QAction *run = make(Command::run, UiText::tr("すべてリネーム"), QStringLiteral("play.fill"),
        UiText::tr("すべてリネーム（⌘R）"), { QKeySequence(QStringLiteral("Ctrl+R")) });
    connect(run, &QAction::triggered, this, [this, s] {
        // Re-evaluates enablement first, so a trigger that arrives while running is not allowed
        // does nothing.
        updateEnabled();
        if (!action(Command::run)->isEnabled())
            return;
        // A finished or errored result left behind goes back to confirm first.
        if (s.rename->renamePhase() != RenameManager::RenamePhase::confirm)
            s.rename->returnToConfirm();
        s.globalData->setIsPresentedConfirmRunRename(true);
    });

    QAction *add = make(Command::add, UiText::tr("追加"), QStringLiteral("plus"),
        UiText::tr("ファイルまたはフォルダを選択して追加（⌘O）"),
        { QKeySequence(QStringLiteral("Ctrl+O")) });
    connect(
        add, &QAction::triggered, this, [s] { s.globalData->setIsPresentedFileImporter(true); });

    // "Delete" is both the Delete and the Backspace key here.
    QAction *remove = make(Command::deleteSelection, UiText::tr("選択除去"),
        QStringLiteral("minus"), UiText::tr("選択中のアイテムをリストから除去（⌫）"),
        { QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace) });
    connect(remove, &QAction::triggered, this, [s] {
        const QSet<QUuid> selection = s.itemList->selection();
        // An empty selection makes no call at all.
        if (!selection.isEmpty())
            s.itemList->removeItems(selection);
    });

    QAction *removeAll = make(Command::deleteAll, UiText::tr("すべて除去"), QStringLiteral("trash"),
        UiText::tr("リストをすべて除去"));
    connect(removeAll, &QAction::triggered, this, [s] { s.itemList->removeAllItems(); });

    QAction *quickLook
        = make(Command::quickLook, UiText::tr("クイックルック"), QStringLiteral("eye"),
            UiText::tr("クイックルック（Space）"), { QKeySequence(Qt::Key_Space) });
    connect(quickLook, &QAction::triggered, this, [s] {
        // Quick Look is optional. Without a manager the command does nothing, and updateEnabled
        // keeps it disabled.
        if (s.quickLook)
            s.quickLook->togglePreview();
    });

    QAction *exportCsv = make(Command::exportCsv, UiText::tr("CSV書き出し…"),
        QStringLiteral("arrow.down.document"), UiText::tr("リネーム内容を CSV で書き出す（⌘E）"),
        { QKeySequence(QStringLiteral("Ctrl+E")) });
    connect(exportCsv, &QAction::triggered, this,
        [s] { s.globalData->setIsPresentedExportCsvSettings(true); });
}

void MainWindowCommands::buildOtherCommands()
{
    const QString helpTitle = localizedText(QStringLiteral("ヘルプ"), QStringLiteral("Help"));
    QAction *help = make(Command::help, helpTitle, QStringLiteral("lightbulb"), helpTitle);
    // Help, column customisation and settings only emit signals for others to handle.
    // updateEnabled never touches them, so they stay enabled.
    connect(help, &QAction::triggered, this, &MainWindowCommands::helpRequested);

    const QString columnsTitle
        = localizedText(QStringLiteral("列をカスタマイズ…"), QStringLiteral("Customize columns…"));
    QAction *columns = make(Command::openColumnReorder, columnsTitle,
        QStringLiteral("wrench.adjustable"), columnsTitle);
    connect(columns, &QAction::triggered, this, &MainWindowCommands::columnChooserRequested);

    const QString settingsTitle = localizedText(QStringLiteral("設定"), QStringLiteral("Settings"));
    QAction *settings = make(Command::openSettings, settingsTitle, QStringLiteral("gearshape"), {});
    connect(settings, &QAction::triggered, this, &MainWindowCommands::settingsRequested);

    // Always enabled; the item list answers the request when it is shown.
    QAction *search = make(
        Command::search, UiText::tr("検索"), {}, {}, { QKeySequence(QStringLiteral("Ctrl+F")) });
    const AppServices s = m_services;
    connect(search, &QAction::triggered, this,
        [s] { s.globalData->setRequestsSearchFieldFocus(true); });
}

void MainWindowCommands::buildToggles()
{
    const AppServices s = m_services;
    QAction *alwaysCheck = make(Command::alwaysCheckProblem, UiText::tr("潜在的な問題を常に検査"),
        QStringLiteral("exclamationmark.magnifyingglass"),
        UiText::tr(
            "「入」にしているあいだは現在のリネーム処理内容によりリネームを阻害する要素がな"
            "いかを検査し、常にリストへ反映します。検査処理によりアプリ動作が遅くなる場合があ"
            "ります（リネーム実行速度には影響ありません）。"));
    QAction *clearAfter = make(Command::clearListAfterRenamed,
        UiText::tr("リネーム後にリストを消去"), QStringLiteral("rays"),
        UiText::tr("「入」にしてリネームをおこなった場合はリネーム後に対象リストを空にします。"));
    QAction *dragRows = make(Command::dragItemRow, UiText::tr("ドラッグで並び替え"),
        QStringLiteral("cursorarrow"),
        UiText::tr(
            "「入」にしている間はドラッグ操作による対象リスト項目の並び替えがおこなえます。"));
    for (QAction *toggle : { alwaysCheck, clearAfter, dragRows })
        toggle->setCheckable(true);

    // User changes arrive through triggered, so a model change shown here is
    // never written back.
    connect(alwaysCheck, &QAction::triggered, this,
        [s](bool on) { s.rename->changeAlwaysCheckProblem(on); });
    connect(clearAfter, &QAction::triggered, this,
        [s](bool on) { s.rename->setIsClearListAfterRenamed(on); });
    connect(
        dragRows, &QAction::triggered, this, [s](bool on) { s.itemList->setCanDragItemRow(on); });
    // Model changes from any source come back through syncToggles, which is also called once now
    // to set the initial check marks.
    connect(s.rename, &RenameManager::isAlwaysCheckProblemChanged, this,
        &MainWindowCommands::syncToggles);
    connect(s.rename, &RenameManager::isClearListAfterRenamedChanged, this,
        &MainWindowCommands::syncToggles);
    connect(s.itemList, &ItemListManager::canDragItemRowChanged, this,
        &MainWindowCommands::syncToggles);
    syncToggles();

    // Parented to the window, not to this object. The toolbar's list-behavior button shows this
    // same menu.
    m_listBehaviorMenu = new QMenu(UiText::tr("リストの動作オプション"), m_window);
    m_listBehaviorMenu->setObjectName(QStringLiteral("listBehaviorMenu"));
    m_listBehaviorMenu->setIcon(Symbols::icon(QStringLiteral("list.bullet.rectangle")));
    m_listBehaviorMenu->addActions({ alwaysCheck, clearAfter, dragRows });
    // The state of each toggle shows as a check mark before its symbol.
    m_listBehaviorMenu->setStyle(new ToggleMenuStyle(m_listBehaviorMenu));
}

void MainWindowCommands::syncToggles()
{
    const auto set = [](QAction *action, bool on) {
        // setChecked never emits triggered, so the model is not written. The blocker also silences
        // toggled and changed while the check is set.
        const QSignalBlocker blocker(action);
        action->setChecked(on);
    };
    set(action(Command::alwaysCheckProblem), m_services.rename->isAlwaysCheckProblem());
    set(action(Command::clearListAfterRenamed), m_services.rename->isClearListAfterRenamed());
    set(action(Command::dragItemRow), m_services.itemList->canDragItemRow());
}

bool MainWindowCommands::isRunUnderWay() const
{
    return m_services.rename->isRenaming();
}

bool MainWindowCommands::isSheetUp() const
{
    // Any rename phase other than confirm counts as a sheet, so a finished or errored result still
    // on screen keeps the list commands off.
    return m_services.globalData->isAnySheetPresented()
        || m_services.rename->renamePhase() != RenameManager::RenamePhase::confirm;
}

void MainWindowCommands::updateEnabled()
{
    const RenameManager *rename = m_services.rename;
    const ItemListManager *list = m_services.itemList;
    // Example: during a rename, isRunUnderWay is true, so idle is false and all six commands turn
    // off. When the app is idle and in front, run also needs the ready phase to be none and
    // canRunRename to be true. Quick Look and CSV export ignore the ready phase, and only run
    // depends on the application being active.
    const bool idle = !isRunUnderWay() && !isSheetUp();
    const bool ready = rename->readyPhase() == RenameManager::ReadyPhase::none;
    const bool hasItems = !list->itemsMaster().isEmpty();

    action(Command::run)->setEnabled(idle && ready && rename->canRunRename() && !m_isBackground);
    action(Command::add)->setEnabled(idle && ready && !list->isAdding());
    action(Command::deleteSelection)->setEnabled(idle && ready && !list->selection().isEmpty());
    action(Command::deleteAll)->setEnabled(idle && ready && hasItems);
    action(Command::quickLook)
        ->setEnabled(idle && m_services.quickLook && !m_services.quickLook->targets().isEmpty());
    action(Command::exportCsv)->setEnabled(idle && hasItems);
}

void MainWindowCommands::applicationStateChanged(Qt::ApplicationState state)
{
    const bool background = state != Qt::ApplicationActive;
    // Only a switch between active and inactive triggers an update; repeated notifications of the
    // same kind change nothing.
    if (m_isBackground == background)
        return;
    m_isBackground = background;
    updateEnabled();
}

QAction *MainWindowCommands::enabledCommandForKey(const QKeyEvent *key) const
{
    // The keypad flag is dropped but Shift is kept, so Ctrl+Shift+R does not match Ctrl+R. Keys
    // without Ctrl, Alt or Meta never match, which leaves bare Space, Delete and Backspace to the
    // guard and the focused widget.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return nullptr;
    const QKeySequence pressed(QKeyCombination(modifiers, Qt::Key(key->key())));
    for (QAction *action : actions())
        if (action->isEnabled() && action->shortcuts().contains(pressed))
            return action;
    return nullptr;
}

// Acts only on widgets inside this object's own window, so each main window's command set handles
// only its own keys.
bool MainWindowCommands::eventFilter(QObject *watched, QEvent *event)
{
    // A focused widget claims the keys of its own bindings through the
    // shortcut override; left unclaimed, the key goes to the command's
    // shortcut instead. With the command disabled the field keeps its key.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == m_window
        && enabledCommandForKey(static_cast<QKeyEvent *>(event))) {
        // ignore() leaves the override unclaimed. Returning true keeps the focused widget and
        // later filters from seeing the event, so none of them can claim the key.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool MainWindowCommands::keepsKey(const QWidget *focus, int key)
{
    if (!focus)
        return false;
    // A focused button or list box answers Space itself as well.
    if (key == Qt::Key_Space
        && (qobject_cast<const QAbstractButton *>(focus) || qobject_cast<const QComboBox *>(focus)))
        return true;
    if (key != Qt::Key_Space && key != Qt::Key_Delete && key != Qt::Key_Backspace)
        return false;
    return isTextEntry(focus);
}

bool MainWindowCommands::isTextEntry(const QWidget *focus)
{
    // Walks up from the focus through its parents, stopping at the first window, so a child inside
    // an editor counts as the editor. Example: a QTextEdit's viewport has focus, its parent is the
    // QTextEdit, and the result is true.
    for (const QWidget *w = focus; w; w = w->parentWidget()) {
        if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
            || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)
            || qobject_cast<const QKeySequenceEdit *>(w))
            return true;
        // A non-editable combo box is not a text entry; it keeps Space through the button-or-combo
        // rule in keepsKey.
        if (auto *combo = qobject_cast<const QComboBox *>(w); combo && combo->isEditable())
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}
