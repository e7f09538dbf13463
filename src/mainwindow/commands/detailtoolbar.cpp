/*
 * Keeps a toolbar whose contents are an ordered list of item ids, drawn from a fixed table that
 * maps each id to a command action. The constructor reads the stored arrangement and setItemIds
 * writes a new one. Both pass the ids through sanitized, then call rebuild, which swaps the item
 * actions in front of the first trailing widget and reapplies the labelled style. m_dialog tracks
 * the single open customisation dialog. The static lookups find a window's toolbar by the window's
 * object name.
 */
#include "mainwindow/commands/detailtoolbar.h"

#include "engine/settingsmanager.h"
#include "kit/windowplacement.h"
#include "mainwindow/commands/mainwindowcommands.h"
#include "mainwindow/commands/toolbarcustomizationdialog.h"
#include "platform/consoleline.h"
#include "platform/settingsstore.h"
#include "rules/uitext.h"

#include <QActionGroup>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

using Command = MainWindowCommands::Command;

namespace {

const QString listBehaviorId = QStringLiteral("list-behavior");

struct ItemEntry {
    const char *id;
    Command command;
    bool labeled;
};

// The command behind each item id ("list-behavior" is the menu).
const QList<ItemEntry> &itemEntries()
{
    // Table order is the dialog's order, and the first seven entries form the default arrangement,
    // so inserting or moving an entry changes the defaults. The command of "list-behavior" is
    // never read, because rebuild handles that id before it looks at the command.
    static const QList<ItemEntry> entries {
        { "help", Command::help, false },
        { "list-behavior", Command::help, false },
        { "quicklook", Command::quickLook, false },
        { "add", Command::add, true },
        { "delete", Command::deleteSelection, true },
        { "deleteAll", Command::deleteAll, true },
        { "run", Command::run, true },
        { "settings", Command::openSettings, false },
        { "open-column-reorder", Command::openColumnReorder, false },
        { "always-check-problem-toggle", Command::alwaysCheckProblem, false },
        { "clear-list-after-renamed-toggle", Command::clearListAfterRenamed, false },
        { "drag-item-row-toggle", Command::dragItemRow, false },
        { "export-csv-button", Command::exportCsv, false },
    };
    return entries;
}

// Linear lookup. The pointer refers into the static table, so it stays valid for the life of the
// program.
const ItemEntry *entry(const QString &id)
{
    for (const ItemEntry &e : itemEntries())
        if (id == QLatin1String(e.id))
            return &e;
    return nullptr;
}

} // namespace

QStringList DetailToolbar::allItemIds()
{
    QStringList ids;
    for (const ItemEntry &e : itemEntries())
        ids.append(QString::fromLatin1(e.id));
    return ids;
}

QStringList DetailToolbar::defaultItemIds()
{
    return allItemIds().mid(0, 7);
}

bool DetailToolbar::isLabeledItem(const QString &id)
{
    const ItemEntry *e = entry(id);
    return e && e->labeled;
}

QStringList DetailToolbar::sanitized(const QStringList &ids)
{
    QStringList out;
    // Example: ["run", "x", "run", "help"] yields ["run", "help"]. Unknown and repeated ids are
    // dropped, and each first occurrence keeps its place.
    for (const QString &id : ids)
        if (entry(id) && !out.contains(id))
            out.append(id);
    return out;
}

DetailToolbar::DetailToolbar(
    MainWindowCommands *commands, SettingsManager *settings, SettingsStore &store, QWidget *parent)
    : QToolBar(parent)
    , m_commands(commands)
    , m_settings(settings)
    , m_store(store)
{
    setObjectName(QString::fromLatin1(toolbarId));
    setWindowTitle(UiText::tr("ツールバー"));
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &DetailToolbar::showContextMenu);

    // A stored arrangement that cannot be read counts as none.
    QStringList ids = defaultItemIds();
    const QVariant stored = m_store.value(QString::fromLatin1(toolbarId));
    // Only a stored byte array is parsed; any other type, bad JSON or a non-array keeps the
    // defaults. A valid array whose ids are all unknown gives an empty toolbar, not the defaults.
    // Non-string elements become empty strings, which sanitized drops.
    if (stored.typeId() == QMetaType::QByteArray) {
        const QJsonDocument doc = QJsonDocument::fromJson(stored.toByteArray());
        if (doc.isArray()) {
            QStringList read;
            for (const QJsonValue &v : doc.array())
                read.append(v.toString());
            ids = sanitized(read);
        }
    }
    m_itemIds = ids;
    rebuild();
    connect(m_settings, &SettingsManager::useLabeledButtonInToolbarChanged, this,
        &DetailToolbar::applyLabeledStyle);
    connect(this, &QToolBar::toolButtonStyleChanged, this, &DetailToolbar::applyLabeledStyle);
}

void DetailToolbar::setItemIds(const QStringList &ids)
{
    const QStringList clean = sanitized(ids);
    QJsonArray array;
    for (const QString &id : clean)
        array.append(id);
    // The write happens before the comparison, so even an unchanged arrangement is stored in its
    // sanitised form. Only a real change rebuilds and emits itemIdsChanged.
    m_store.setValue(
        QString::fromLatin1(toolbarId), QJsonDocument(array).toJson(QJsonDocument::Compact));
    if (clean == m_itemIds)
        return;
    m_itemIds = clean;
    rebuild();
    emit itemIdsChanged(m_itemIds);
}

QToolButton *DetailToolbar::button(const QString &id) const
{
    // Matches the object name that rebuild gave the button, searching only the toolbar's direct
    // children.
    return findChild<QToolButton *>(id, Qt::FindDirectChildrenOnly);
}

void DetailToolbar::addTrailingWidget(QWidget *widget)
{
    QAction *action = addWidget(widget);
    // Only the first trailing action is recorded. rebuild inserts items before it, so later
    // trailing widgets stay after both the items and the first trailing widget. While no trailing
    // action exists, the null anchor makes items append at the end.
    if (!m_trailing)
        m_trailing = action;
}

void DetailToolbar::rebuild()
{
    // Only the items go; the trailing widgets stay where they are.
    for (QAction *action : std::as_const(m_itemActions)) {
        removeAction(action);
        // Command actions belong to the command set, so they are only removed. The widget action
        // that insertWidget made for the menu button belongs to the toolbar, so it is deleted.
        if (qobject_cast<QWidgetAction *>(action))
            action->deleteLater();
    }
    m_itemActions.clear();
    if (m_listBehaviorButton) {
        // Only the button is freed; the menu it shows comes from the command set and is reused. A
        // new button is made below if the id is still listed.
        m_listBehaviorButton->deleteLater();
        m_listBehaviorButton = nullptr;
    }
    for (const QString &id : m_itemIds) {
        const ItemEntry *e = entry(id);
        if (id == listBehaviorId) {
            auto *menuButton = new QToolButton(this);
            QMenu *menu = m_commands->listBehaviorMenu();
            menuButton->setObjectName(id);
            menuButton->setText(menu->title());
            menuButton->setIcon(menu->icon());
            menuButton->setToolTip(menu->title());
            menuButton->setAccessibleName(menu->title());
            menuButton->setMenu(menu);
            menuButton->setPopupMode(QToolButton::InstantPopup);
            menuButton->setToolButtonStyle(toolButtonStyle());
            menuButton->setFocusPolicy(Qt::NoFocus);
            connect(this, &QToolBar::toolButtonStyleChanged, menuButton,
                &QToolButton::setToolButtonStyle);
            m_itemActions.append(insertWidget(m_trailing, menuButton));
            m_listBehaviorButton = menuButton;
            continue;
        }
        QAction *action = m_commands->action(e->command);
        insertAction(m_trailing, action);
        m_itemActions.append(action);
        // The object name lets button(id) and applyLabeledStyle find this button later.
        if (auto *b = qobject_cast<QToolButton *>(widgetForAction(action))) {
            b->setObjectName(id);
            b->setAccessibleName(action->text());
        }
    }
    applyLabeledStyle();
}

void DetailToolbar::applyLabeledStyle()
{
    // Runs after each rebuild, when the preference changes and when the toolbar's style changes.
    // Example: with the preference on, add shows text beside its icon even under icon-only. With
    // it off, add takes the toolbar's current style.
    const bool labeled = m_settings->useLabeledButtonInToolbar();
    for (const QString &id : m_itemIds) {
        if (!isLabeledItem(id))
            continue;
        QToolButton *b = button(id);
        if (!b)
            continue;
        // The toolbar restyles its buttons on its own; these follow the
        // preference instead while it is on.
        disconnect(this, &QToolBar::toolButtonStyleChanged, b, &QToolButton::setToolButtonStyle);
        b->setToolButtonStyle(labeled ? Qt::ToolButtonTextBesideIcon : toolButtonStyle());
    }
}

QString DetailToolbar::customizeTitle()
{
    return UiText::tr("ツールバーをカスタマイズ…");
}

QMenu *DetailToolbar::makeContextMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("toolbarContextMenu"));
    auto *group = new QActionGroup(menu);
    const QList<std::pair<QString, ToolbarLabelStyle>> styles {
        { UiText::tr("アイコンとテキスト"), ToolbarLabelStyle::titleAndIcon },
        { UiText::tr("アイコンのみ"), ToolbarLabelStyle::iconOnly },
        { UiText::tr("テキストのみ"), ToolbarLabelStyle::titleOnly },
    };
    for (const auto &[title, style] : styles) {
        QAction *a = menu->addAction(title);
        a->setObjectName(
            QStringLiteral("labelStyle%1").arg(SettingsManager::rawFromLabelStyle(style)));
        a->setCheckable(true);
        a->setChecked(m_settings->toolbarLabelStyle() == style);
        group->addAction(a);
        SettingsManager *settings = m_settings;
        const ToolbarLabelStyle chosen = style;
        // Copies the pointer and the style so the lambda holds no reference to loop variables. The
        // settings object is the connection context, so the link ends when settings is destroyed.
        connect(a, &QAction::triggered, settings,
            [settings, chosen] { settings->setToolbarLabelStyle(chosen); });
    }
    menu->addSeparator();
    QAction *customize = menu->addAction(customizeTitle());
    customize->setObjectName(QStringLiteral("customizeToolbar"));
    customize->setEnabled(!isCustomizationPaletteRunning());
    connect(
        customize, &QAction::triggered, this, qOverload<>(&DetailToolbar::runCustomizationPalette));
    return menu;
}

void DetailToolbar::showContextMenu(const QPoint &pos)
{
    QMenu *menu = makeContextMenu(this);
    // A fresh menu is built for each request and deletes itself once closed; popup returns at
    // once.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(mapToGlobal(pos));
}

void DetailToolbar::runCustomizationPalette()
{
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    m_dialog = new ToolbarCustomizationDialog(this, m_settings, window());
    // A remembered place wins. The first time, the dialog is centred over the window, and from
    // then on its place is remembered under its object name.
    if (!WindowPlacement::restorePlace(m_dialog, m_dialog->objectName()))
        WindowPlacement::centreOver(m_dialog, window());
    WindowPlacement::rememberPlace(m_dialog, m_dialog->objectName());
    // Clearing m_dialog lets a later call make a new dialog, and the signal re-enables the
    // customise items. deleteLater defers the deletion until the finished signal has returned.
    connect(m_dialog, &QDialog::finished, this, [this] {
        m_dialog->deleteLater();
        m_dialog = nullptr;
        emit customizationPaletteRunningChanged(false);
    });
    m_dialog->open();
    emit customizationPaletteRunningChanged(true);
}

bool DetailToolbar::isCustomizationPaletteRunning() const
{
    return m_dialog != nullptr;
}

DetailToolbar *DetailToolbar::find(const QString &windowId)
{
    // The first top-level widget with that object name wins, and its first DetailToolbar
    // descendant is returned.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == windowId)
            return w->findChild<DetailToolbar *>();
    }
    return nullptr;
}

bool DetailToolbar::runCustomizationPalette(const QString &windowId)
{
    QWidget *window = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == windowId) {
            window = w;
            break;
        }
    }
    if (!window) {
        printConsoleLine(QStringLiteral("エラー: 指定されたID (") + windowId
            + QStringLiteral(") のウインドウが見つかりませんでした。"));
        return false;
    }
    auto *toolbar = window->findChild<DetailToolbar *>();
    if (!toolbar) {
        printConsoleLine(QStringLiteral("エラー: 対象のウインドウ (ID: ") + windowId
            + QStringLiteral(") にツールバーが設定されていません"));
        return false;
    }
    toolbar->runCustomizationPalette();
    return true;
}
