/*
 * Lists every item the toolbar can hold, so the user can pick which ones show and in what order,
 * and writes each change to the toolbar at once. The toolbar's shown ids come first, ticked and in
 * toolbar order, and the rest follow unticked. A tick or a drag calls apply, which hands the
 * ticked ids, in list order, to the toolbar. The m_filling flag keeps that path shut while the
 * list is being rebuilt. The label-style choice goes straight to the settings. The palette button
 * follows the toolbar's running state while shown, and stops following it when hidden.
 */
#include "mainwindow/commands/toolbarcustomizationdialog.h"

#include "engine/settingsmanager.h"
#include "kit/sheet.h"
#include "kit/symbols.h"
#include "mainwindow/commands/detailtoolbar.h"
#include "rules/sharedhelpers.h"
#include "rules/uitext.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// What the list shows for an item: the title and icon of its button.
void describe(QListWidgetItem *item, DetailToolbar *toolbar, const QString &id)
{
    Q_UNUSED(toolbar);
    // Icon symbol names per item id. Being static, the table is built once and shared by every
    // call.
    static const QHash<QString, const char *> symbols {
        { QStringLiteral("help"), "lightbulb" },
        { QStringLiteral("list-behavior"), "list.bullet.rectangle" },
        { QStringLiteral("quicklook"), "eye" },
        { QStringLiteral("add"), "plus" },
        { QStringLiteral("delete"), "minus" },
        { QStringLiteral("deleteAll"), "trash" },
        { QStringLiteral("run"), "play.fill" },
        { QStringLiteral("settings"), "gearshape" },
        { QStringLiteral("open-column-reorder"), "wrench.adjustable" },
        { QStringLiteral("always-check-problem-toggle"), "exclamationmark.magnifyingglass" },
        { QStringLiteral("clear-list-after-renamed-toggle"), "rays" },
        { QStringLiteral("drag-item-row-toggle"), "cursorarrow" },
        { QStringLiteral("export-csv-button"), "arrow.down.document" },
    };
    // Built on the first call only, so the texts stay in the language in effect at that moment.
    static const QHash<QString, QString> titles {
        { QStringLiteral("help"), localizedText(QStringLiteral("ヘルプ"), QStringLiteral("Help")) },
        { QStringLiteral("list-behavior"), UiText::tr("リストの動作オプション") },
        { QStringLiteral("quicklook"), UiText::tr("クイックルック") },
        { QStringLiteral("add"), UiText::tr("追加") },
        { QStringLiteral("delete"), UiText::tr("選択除去") },
        { QStringLiteral("deleteAll"), UiText::tr("すべて除去") },
        { QStringLiteral("run"), UiText::tr("すべてリネーム") },
        { QStringLiteral("settings"),
            localizedText(QStringLiteral("設定"), QStringLiteral("Settings")) },
        { QStringLiteral("open-column-reorder"),
            localizedText(
                QStringLiteral("列をカスタマイズ…"), QStringLiteral("Customize columns…")) },
        { QStringLiteral("always-check-problem-toggle"), UiText::tr("潜在的な問題を常に検査") },
        { QStringLiteral("clear-list-after-renamed-toggle"),
            UiText::tr("リネーム後にリストを消去") },
        { QStringLiteral("drag-item-row-toggle"), UiText::tr("ドラッグで並び替え") },
        { QStringLiteral("export-csv-button"), UiText::tr("CSV書き出し…") },
    };
    // An id with no entry in the table shows the id itself as its title.
    item->setText(titles.value(id, id));
    item->setIcon(Symbols::icon(QString::fromLatin1(symbols.value(id))));
    // The id travels in UserRole, which is what chosenIds reads back, so the visible title never
    // has to match the id.
    item->setData(Qt::UserRole, id);
}

} // namespace

ToolbarCustomizationDialog::ToolbarCustomizationDialog(
    DetailToolbar *toolbar, SettingsManager *settings, QWidget *parent)
    : QDialog(parent)
    , m_toolbar(toolbar)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("toolbarCustomization"));
    Sheet::setTitle(this, DetailToolbar::customizeTitle());
    Sheet::keepAbove(this);

    auto *layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("toolbarItemList"));
    m_list->setAccessibleName(UiText::tr("ツールバー"));
    // InternalMove keeps drags inside this list and reorders rows. The model's rowsMoved signal
    // then runs apply.
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_list, 1);

    auto *form = new QFormLayout;
    m_style = new QComboBox(this);
    m_style->setObjectName(QStringLiteral("toolbarLabelStyleChoice"));
    m_style->addItem(UiText::tr("アイコンとテキスト"), 0);
    m_style->addItem(UiText::tr("アイコンのみ"), 1);
    m_style->addItem(UiText::tr("テキストのみ"), 2);
    // findData maps the stored raw label style to the row whose data is 0, 1 or 2. If no row holds
    // that value, findData gives -1 and no row is selected.
    m_style->setCurrentIndex(
        m_style->findData(SettingsManager::rawFromLabelStyle(settings->toolbarLabelStyle())));
    form->addRow(UiText::tr("表示"), m_style);
    layout->addLayout(form);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *reset
        = buttons->addButton(UiText::tr("デフォルトに戻す"), QDialogButtonBox::ResetRole);
    reset->setObjectName(QStringLiteral("toolbarDefaultSet"));
    QPushButton *done = buttons->addButton(UiText::tr("完了"), QDialogButtonBox::AcceptRole);
    done->setObjectName(QStringLiteral("toolbarCustomizationDone"));
    done->setDefault(true);
    layout->addWidget(buttons);

    fill(toolbar->itemIds());
    // itemChanged also fires while fill sets each item's text, icon and check state, which is why
    // apply checks m_filling.
    connect(m_list, &QListWidget::itemChanged, this, [this] { apply(); });
    connect(m_list->model(), &QAbstractItemModel::rowsMoved, this, [this] { apply(); });
    // The toolbar restores its defaults first, and then the list is rebuilt from the toolbar's new
    // ids. Because fill raises m_filling, that rebuild does not write back to the toolbar.
    connect(reset, &QPushButton::clicked, this, [this] {
        m_toolbar->resetToDefault();
        fill(m_toolbar->itemIds());
    });
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    // activated fires only when the user picks an entry, so setting the index in the constructor
    // writes nothing to the settings.
    connect(m_style, &QComboBox::activated, this,
        [this] { m_settings->setToolbarLabelStyleRawValue(m_style->currentData().toLongLong()); });
    resize(360, 480);
}

// For example, with shown ids {run, add} and all ids {help, add, run}, the order becomes run, add,
// help, with help unticked.
void ToolbarCustomizationDialog::fill(const QStringList &shown)
{
    // An item built with m_list as parent is already in the list, so each setter below emits
    // itemChanged. The flag stops apply from sending a half-built list to the toolbar.
    m_filling = true;
    m_list->clear();
    QStringList order = shown;
    for (const QString &id : DetailToolbar::allItemIds())
        if (!order.contains(id))
            order.append(id);
    for (const QString &id : order) {
        auto *item = new QListWidgetItem(m_list);
        describe(item, m_toolbar, id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
            | Qt::ItemIsDragEnabled);
        item->setCheckState(shown.contains(id) ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
}

QStringList ToolbarCustomizationDialog::chosenIds() const
{
    QStringList ids;
    // Walks the rows in their current visual order, so any drag is reflected in the result.
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem *item = m_list->item(row);
        if (item->checkState() == Qt::Checked)
            ids.append(item->data(Qt::UserRole).toString());
    }
    return ids;
}

void ToolbarCustomizationDialog::apply()
{
    if (m_filling)
        return;
    // Unticked rows are dropped. For example, rows run (ticked), help (unticked), add (ticked)
    // give {run, add}.
    m_toolbar->setItemIds(chosenIds());
}

OpenToolbarCustomizationPaletteButton::OpenToolbarCustomizationPaletteButton(
    const QString &windowId, QWidget *parent)
    : QToolButton(parent)
    , m_windowId(windowId)
{
    setObjectName(QStringLiteral("openToolbarCustomization"));
    const QString title = localizedText(
        QStringLiteral("ツールバーをカスタマイズ…"), QStringLiteral("Customize Toolbar…"));
    setText(title);
    setToolTip(title);
    setIcon(Symbols::icon(QStringLiteral("wrench.adjustable")));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Clicking does not disable the button itself; the toolbar's
    // customizationPaletteRunningChanged signal does, once the button is connected in showEvent.
    connect(this, &QToolButton::clicked, this,
        [this] { DetailToolbar::runCustomizationPalette(m_windowId); });
}

void OpenToolbarCustomizationPaletteButton::showEvent(QShowEvent *event)
{
    QToolButton::showEvent(event);
    // The window is looked for once per showing.
    disconnect(m_connection);
    m_observed = DetailToolbar::find(m_windowId);
    if (!m_observed) {
        // When no toolbar exists for the window id, the button stays enabled.
        setRunning(false);
        return;
    }
    m_connection = connect(m_observed, &DetailToolbar::customizationPaletteRunningChanged, this,
        &OpenToolbarCustomizationPaletteButton::setRunning);
    // The signal only reports later changes, so the current state is read once here.
    setRunning(m_observed->isCustomizationPaletteRunning());
}

void OpenToolbarCustomizationPaletteButton::hideEvent(QHideEvent *event)
{
    // While hidden the button follows nothing; the next showEvent looks the toolbar up again.
    disconnect(m_connection);
    m_observed = nullptr;
    QToolButton::hideEvent(event);
}

void OpenToolbarCustomizationPaletteButton::setRunning(bool running)
{
    m_running = running;
    setEnabled(!running);
}
