#include "mainwindow/listview/itemlistview.h"

#include "engine/globaldatamodel.h"
#include "engine/itemlistmanager.h"
#include "engine/renamemanager.h"
#include "kit/busyspinner.h"
#include "kit/divider.h"
#include "kit/fontroles.h"
#include "kit/themecolors.h"
#include "kit/windowstatusbar.h"
#include "mainwindow/itemtable/itemtableview.h"
#include "mainwindow/permission/permissioncaution.h"
#include "rules/uitext.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

namespace {

// A translucent rounded panel for the progress overlays.
QFrame *makePanel(const QString &name, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    panel->setAutoFillBackground(false);
    panel->setStyleSheet(
        QStringLiteral("#%1 { background: palette(window); border-radius: 5px; }").arg(name));
    return panel;
}

// The hints stand over the table's base colour, faded as the design has
// them, but never below the contrast every text keeps. The colour is taken
// when the hint paints, so it follows a switch between light and dark.
class HintLabel : public QLabel {
public:
    HintLabel(const QString &text, bool secondary, QWidget *parent)
        : QLabel(text, parent)
        , m_secondary(secondary)
    {
        applyColour();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        applyColour();
        QLabel::paintEvent(event);
    }

private:
    void applyColour()
    {
        const QPalette app = QGuiApplication::palette();
        QColor c = m_secondary ? ThemeColors::secondaryText() : app.color(QPalette::Text);
        c.setAlphaF(0.5);
        const QColor base = app.color(QPalette::Base);
        const QColor shown = ThemeColors::readableOn(ThemeColors::blended(c, base), base);
        if (palette().color(QPalette::WindowText) == shown)
            return;
        QPalette p = palette();
        p.setColor(QPalette::WindowText, shown);
        setPalette(p);
    }

    bool m_secondary;
};

QLabel *makeHint(const QString &name, const QString &text, bool secondary, QWidget *parent)
{
    auto *label = new HintLabel(text, secondary, parent);
    label->setObjectName(name);
    label->setFont(roleFont(FontRole::LargeTitle));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMargin(16);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Gives `hint` the largest of its sizes (the large title down to the body
// text) at which it stands whole in `area`, and centres it there; false when
// it is not whole even at the smallest, so it is not shown at all.
bool fitHint(QLabel *hint, const QRect &area)
{
    for (FontRole role : { FontRole::LargeTitle, FontRole::Title, FontRole::Title2,
             FontRole::Title3, FontRole::Body }) {
        const QFont font = roleFont(role);
        if (hint->font() != font)
            hint->setFont(font);
        const int width = std::min(hint->sizeHint().width(), area.width());
        const int height = hint->heightForWidth(width);
        if (height <= area.height() && width > 0) {
            QRect r(0, 0, width, height);
            r.moveCenter(area.center());
            hint->setGeometry(r);
            hint->raise();
            return true;
        }
    }
    return false;
}

} // namespace

ItemListView::ItemListView(ItemListManager *list, RenameManager *rename,
    GlobalDataModel *globalData, JQSandBoxManager *sandbox, QWidget *parent)
    : QWidget(parent)
    , m_list(list)
    , m_rename(rename)
    , m_globalData(globalData)
{
    setObjectName(QStringLiteral("itemListView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_permissionGroup = new QWidget(this);
    m_permissionGroup->setObjectName(QStringLiteral("permissionGroup"));
    auto *permissionLayout = new QVBoxLayout(m_permissionGroup);
    permissionLayout->setContentsMargins(0, 0, 0, 0);
    permissionLayout->setSpacing(0);
    m_permission = new PermissionCaution(rename, sandbox, m_permissionGroup);
    m_permission->setMaximumHeight(280);
    permissionLayout->addWidget(m_permission);
    permissionLayout->addWidget(makeDivider(m_permissionGroup));
    layout->addWidget(m_permissionGroup);

    m_table = new ItemTableView(list, rename, globalData, this);
    m_table->installEventFilter(this);
    // The hints stand in the rows' area: it moves and changes size with the
    // header and the scroll bars without the table doing so.
    m_table->viewport()->installEventFilter(this);
    layout->addWidget(m_table, 1);

    // Overlays: siblings laid over the table, transparent to the mouse so
    // drops and clicks reach the table; showing them never moves the rows.
    m_dropHint = makeHint(QStringLiteral("dropHint"),
        UiText::tr("ここにファイルまたはフォルダをドロップ"), true, this);
    m_noTargets = makeHint(
        QStringLiteral("noTargetsHint"), UiText::tr("処理対象がありません"), false, this);

    m_addingPanel = makePanel(QStringLiteral("addingPanel"), this);
    m_addingPanel->setMaximumWidth(360);
    auto *adding = new QVBoxLayout(m_addingPanel);
    m_addingCounting = new QWidget(m_addingPanel);
    auto *counting = new QHBoxLayout(m_addingCounting);
    counting->setContentsMargins(0, 0, 0, 0);
    counting->addWidget(makeBusySpinner(m_addingCounting));
    auto *countingText = new QLabel(UiText::tr("アイテム追加の準備中…"), m_addingCounting);
    counting->addWidget(countingText);
    adding->addWidget(m_addingCounting);
    m_addingText = new QLabel(m_addingPanel);
    m_addingText->setObjectName(QStringLiteral("addingText"));
    adding->addWidget(m_addingText);
    m_addingBar = new QProgressBar(m_addingPanel);
    m_addingBar->setObjectName(QStringLiteral("addingBar"));
    m_addingBar->setTextVisible(false);
    adding->addWidget(m_addingBar);

    m_readyPanel = makePanel(QStringLiteral("readyPanel"), this);
    auto *ready = new QHBoxLayout(m_readyPanel);
    ready->setContentsMargins(10, 10, 10, 10);
    ready->setSpacing(8);
    ready->addWidget(makeBusySpinner(m_readyPanel));
    m_readyText = new QLabel(m_readyPanel);
    m_readyText->setObjectName(QStringLiteral("readyText"));
    ready->addWidget(m_readyText);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("statusSummary"));
    m_summary->setFont(roleFont(FontRole::Subheadline));
    auto *base = new QWidget(this);
    base->setAutoFillBackground(true);
    base->setBackgroundRole(QPalette::Window);
    auto *statusBar
        = new WindowStatusBar(Qt::AlignCenter, Qt::AlignCenter, true, base, m_summary, this);
    statusBar->setObjectName(QStringLiteral("itemListStatusBar"));
    layout->addWidget(statusBar);

    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(UiText::tr("「変更前のアイテム名」でリスト内を検索"));
    m_searchField->setAccessibleName(UiText::tr("「変更前のアイテム名」でリスト内を検索"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setText(list->keywordFilterText());
    m_searchField->hide();
    // The window's own command keys (Ctrl+E, …) work while the field has the
    // focus: a one-line field has no use for them.
    m_searchField->installEventFilter(this);
    // Every keystroke is the model's text at once; filtering waits for a pause.
    connect(m_searchField, &QLineEdit::textChanged, this,
        [this](const QString &text) { m_list->setKeywordFilterText(text); });
    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(kSearchDelayMs);
    connect(m_searchTimer, &QTimer::timeout, this, [this] { m_list->applyFilters(); });
    connect(list, &ItemListManager::keywordFilterTextChanged, this, [this] {
        if (m_searchField->text() != m_list->keywordFilterText())
            m_searchField->setText(m_list->keywordFilterText());
        scheduleSearch();
    });
    if (globalData) {
        connect(globalData, &GlobalDataModel::requestsSearchFieldFocusChanged, this,
            &ItemListView::applySearchFocusRequest);
    }

    connect(list, &ItemListManager::itemsChanged, this, &ItemListView::updateOverlays);
    connect(list, &ItemListManager::itemsMasterChanged, this, &ItemListView::updateOverlays);
    connect(list, &ItemListManager::selectionChanged, this, &ItemListView::updateSummary);
    connect(
        list, &ItemListManager::showsAddingProgressChanged, this, &ItemListView::updateAddingPanel);
    connect(
        list, &ItemListManager::addingItemsPhaseChanged, this, &ItemListView::updateAddingPanel);
    // An add that ends brings the window forward, so a drop from another
    // application leaves this one active.
    connect(list, &ItemListManager::addingFinished, this, [this] {
        if (QWidget *w = window(); w && w->isVisible()) {
            w->raise();
            w->activateWindow();
        }
    });
    if (rename) {
        connect(rename, &RenameManager::readyPhaseChanged, this, &ItemListView::updateReadyPanel);
        connect(rename, &RenameManager::needPermissionUrlsChanged, this,
            &ItemListView::updatePermission);
    }
    updateOverlays();
    updateAddingPanel();
    updateReadyPanel();
    updatePermission();
}

bool ItemListView::isSearchPending() const
{
    return m_searchTimer->isActive();
}

void ItemListView::scheduleSearch()
{
    // A newer change cancels the pending one.
    m_searchTimer->start();
}

void ItemListView::applySearchFocusRequest(bool requested)
{
    if (!requested)
        return;
    m_searchField->setFocus(Qt::ShortcutFocusReason);
    m_searchField->selectAll();
    m_globalData->setRequestsSearchFieldFocus(false);
}

QString ItemListView::summaryText() const
{
    return m_summary->text();
}

void ItemListView::updateSummary()
{
    const qint64 shown = m_list->items().size();
    const qint64 selected = m_list->selection().size();
    m_summary->setText(selected > 0
            ? UiText::format(
                UiText::tr("%lld項目中の%lld項目を選択", nullptr, UiText::count(shown)), shown,
                selected)
            : UiText::format(UiText::tr("%lld項目", nullptr, UiText::count(shown)), shown));
}

void ItemListView::updateOverlays()
{
    const bool noItems = m_list->itemsMaster().isEmpty();
    m_showsDropHint = noItems;
    m_showsNoTargets = !noItems && m_list->items().isEmpty();
    updateSummary();
    placeOverlays();
}

void ItemListView::updateAddingPanel()
{
    const auto phase = m_list->addingItemsPhase();
    using Kind = ItemListManager::AddingItemsPhase::Kind;
    const bool shown = m_list->showsAddingProgress() && phase.kind != Kind::idle;
    m_addingPanel->setVisible(shown);
    m_addingCounting->setVisible(phase.kind == Kind::counting);
    const bool processing = phase.kind == Kind::processing;
    m_addingText->setVisible(processing);
    m_addingBar->setVisible(processing);
    if (processing) {
        m_addingText->setText(UiText::format(
            UiText::tr("%lld項目のアイテムを追加中…", nullptr, UiText::count(phase.current)),
            phase.current));
        // The bar works in ints; large totals are scaled down together.
        const qint64 scale = phase.total > 1000000 ? phase.total / 1000000 + 1 : 1;
        m_addingBar->setRange(0, int(phase.total / scale));
        m_addingBar->setValue(int(phase.current / scale));
    }
    placeOverlays();
}

void ItemListView::updateReadyPanel()
{
    const bool shown = m_rename && m_rename->readyPhase() != RenameManager::ReadyPhase::none;
    m_readyPanel->setVisible(shown);
    if (shown)
        m_readyText->setText(RenameManager::rawValue(m_rename->readyPhase()));
    placeOverlays();
}

void ItemListView::updatePermission()
{
    m_permissionGroup->setVisible(m_rename && !m_rename->needPermissionUrls().isEmpty());
}

void ItemListView::placeOverlays()
{
    // The hints lie inside the rows' area, never over the column header or
    // the scroll bars; smaller where that area is low, never cut.
    const QWidget *rows = m_table->viewport();
    const QRect rowsArea(rows->mapTo(this, QPoint()), rows->size());
    m_dropHint->setVisible(m_showsDropHint && fitHint(m_dropHint, rowsArea));
    m_noTargets->setVisible(m_showsNoTargets && fitHint(m_noTargets, rowsArea));

    const QRect area = m_table->geometry();
    auto centre = [&area](QWidget *w, int maxWidth) {
        if (!w->isVisibleTo(w->parentWidget()))
            return;
        const QSize hint = w->sizeHint();
        const int width = std::min({ std::max(hint.width(), 0), maxWidth, area.width() });
        const int height = w->hasHeightForWidth() ? w->heightForWidth(width) : hint.height();
        QRect r(0, 0, width, height);
        r.moveCenter(area.center());
        w->setGeometry(r);
        w->raise();
    };
    centre(m_addingPanel, 360);
    // The ready panel stands in front of the adding panel.
    centre(m_readyPanel, area.width());
}

void ItemListView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}

bool ItemListView::isWindowCommandKey(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (!(modifiers & Qt::ControlModifier) || (modifiers & (Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // The field's own editing keys stay with the field.
    for (QKeySequence::StandardKey edit :
        { QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo,
            QKeySequence::Redo, QKeySequence::SelectAll, QKeySequence::Deselect })
        if (key->matches(edit))
            return false;
    const int k = key->key();
    return (k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)
        || k == Qt::Key_Comma;
}

bool ItemListView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_searchField && event->type() == QEvent::ShortcutOverride
        && isWindowCommandKey(static_cast<QKeyEvent *>(event))) {
        // Not taken by the field: the window's shortcut fires.
        event->ignore();
        return true;
    }
    if ((watched == m_table || watched == m_table->viewport())
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeOverlays();
    return QWidget::eventFilter(watched, event);
}
