/*
 * Builds the folder-access panel: a tinted card with a title, numbered steps and a help popover,
 * above a scrolling list of PermissionRow widgets, one for each URL that
 * RenameManager::needPermissionUrls returns. The list is rebuilt on each needPermissionUrlsChanged
 * signal; a row whose URL is still listed is kept and moved, and the others are deleted. Each row
 * shows its folder's path and a Show in Finder button, then either a grant button or, for a
 * restricted folder, a grey note. The grant button opens the SandBoxImporter chooser; a stored
 * grant makes the manager validate again, and that can change the list and so the rows.
 */
#include "mainwindow/permission/permissioncaution.h"

#include "engine/renamemanager.h"
#include "kit/divider.h"
#include "kit/fontroles.h"
#include "kit/kitbuttons.h"
#include "kit/listtext.h"
#include "kit/markdowntext.h"
#include "kit/symbols.h"
#include "kit/themecolors.h"
#include "mainwindow/permission/sandboximporter.h"
#include "rules/sharedhelpers.h"
#include "rules/uitext.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace {

// Makes a label of fixed side × side pixels showing the named symbol in `tint`, and also records
// the name in the label's symbolName dynamic property.
QLabel *symbolLabel(const QString &symbol, const QColor &tint, int side, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(Symbols::pixmap(symbol, QSize(side, side), tint));
    label->setProperty("symbolName", symbol);
    label->setFixedSize(side, side);
    return label;
}

// Returns a new widget with no parent on each call, so whoever calls it owns the result. The
// widget is a fixed 340-pixel-wide column: a headline, a wrapped lead line, a divider and a
// bulleted list.
QWidget *helpContent()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("permissionHelp"));
    box->setFixedWidth(340);
    box->setFont(roleFont(FontRole::Callout));
    auto *layout = new QVBoxLayout(box);
    auto *title = new QLabel(UiText::tr("アクセス許可について"), box);
    title->setFont(roleFont(FontRole::Headline));
    layout->addWidget(title);
    auto *lead = new QLabel(
        UiText::tr(
            "リネームをおこなうには対象ファイルの親フォルダへのアクセス許可が必要となります。"),
        box);
    lead->setFont(roleFont(FontRole::Subheadline));
    lead->setWordWrap(true);
    layout->addWidget(lead);
    layout->addWidget(makeDivider(box));
    layout->addWidget(new ListText(
        UiText::tr(
            "リネーム対象としてフォルダをドロップ操作で登録した場合は、そのフォルダ自身と内包してい"
            "るフォルダ階層に対して自動的にアクセスが許可されます。\n"
            "macOS のサンドボックス機能によって「システム設定 > プライバシーとセキュリティ > "
            "フルディスクアクセス」の設定は適用されません。そのため、フォルダ階層ごとに「アクセスを"
            "許可…」ボタンから許可操作をおこなう必要があります。\n"
            "アクセス許可がおこなえない場合は、アクセス許可できるフォルダ数の最大数に達した可能性が"
            "あるため、アプリを一旦終了してから再度お試しください。\n"
            "Mac 内のすべてのフォルダにアクセス許可がおこなえるわけではありません。"),
        ListText::Kind::Bullet, FontRole::Callout, box));
    return box;
}

} // namespace

// --- row

PermissionRow::PermissionRow(
    const QUrl &url, RenameManager *rename, JQSandBoxManager *sandbox, QWidget *parent)
    : QWidget(parent)
    , m_url(url)
    , m_rename(rename)
    , m_sandbox(sandbox)
{
    setObjectName(QStringLiteral("permissionRow"));
    // Computed once, this decides three things: the grey tint of the folder symbol and the path,
    // and whether the row ends in a note or in a grant button.
    const bool restricted = isRestrictedFolder(url);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    // Read once here and baked into the pixmap, so the symbol does not follow a later palette
    // change.
    const QColor primary = palette().color(QPalette::WindowText);
    row->addWidget(symbolLabel(
        QStringLiteral("folder"), restricted ? ThemeColors::secondaryText() : primary, 16, this));
    auto *path = new QLabel(this);
    path->setObjectName(QStringLiteral("permissionPath"));
    // A folder's path is shown as it is, never read as markup.
    path->setTextFormat(Qt::PlainText);
    path->setText(displayPath(url));
    path->setFont(roleFont(FontRole::Subheadline));
    if (restricted) {
        QPalette p = path->palette();
        p.setColor(QPalette::WindowText, ThemeColors::secondaryText());
        path->setPalette(p);
    }
    row->addWidget(path);
    const QString finderTitle
        = localizedText(QStringLiteral("Finderで表示"), QStringLiteral("Show in Finder"));
    // The button takes a list of URLs; the row passes only its own folder.
    auto *reveal = new ShowInFinderButton({ url }, finderTitle, this);
    reveal->setObjectName(QStringLiteral("permissionShowInFinder"));
    reveal->setAccessibleName(finderTitle);
    row->addWidget(reveal);
    row->addStretch(1);
    if (restricted) {
        row->addWidget(
            symbolLabel(QStringLiteral("minus.circle.fill"), ThemeColors::problemText(), 12, this));
        auto *note
            = new QLabel(UiText::tr("安全のためこのフォルダのアクセス許可は制限しています"), this);
        note->setObjectName(QStringLiteral("permissionRestricted"));
        note->setFont(roleFont(FontRole::Caption));
        QPalette p = note->palette();
        p.setColor(QPalette::WindowText, ThemeColors::secondaryText());
        note->setPalette(p);
        row->addWidget(note);
    } else {
        // Only a folder that is not restricted gets a grant button.
        auto *grant = new QPushButton(UiText::tr("アクセスを許可…"), this);
        grant->setObjectName(QStringLiteral("permissionGrant"));
        // Keeps the button from acting as a dialog's default button.
        grant->setDefault(false);
        // The dialog that presentImporter returns is not used here; the row tracks the open
        // chooser through m_isPresented.
        connect(grant, &QPushButton::clicked, this, &PermissionRow::presentImporter);
        row->addWidget(grant);
    }
}

// Allows at most one chooser per row. The flag is set before the chooser opens and is cleared only
// in the dismiss callback, so a second click while the chooser is up returns nullptr. The chooser
// starts in the row's folder, given as a local file path.
QFileDialog *PermissionRow::presentImporter()
{
    if (m_isPresented)
        return nullptr;
    m_isPresented = true;
    return SandBoxImporter::open(this, m_sandbox, m_url.toLocalFile(), [this](bool granted) {
        m_isPresented = false;
        // A stored grant sends the list through the checks again, which
        // drops the folders that are now covered.
        if (granted && m_rename)
            m_rename->validate(RenameManager::ValidationTrigger::itemsChanged);
    });
}

QString PermissionRow::displayPath(const QUrl &url)
{
    // Segments are normalized and percent-escapes decoded. For example, /Users/a%20b/x/../y/
    // becomes "/Users/a b/y/", and the check below then drops only the single trailing slash.
    QString path = url.adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyDecoded);
    if (path.endsWith(u'/') && path != QLatin1String("/"))
        path.chop(1);
    return path;
}

bool PermissionRow::isRestrictedFolder(const QUrl &url)
{
    // Matching is exact and case-sensitive on the display path. Only these folders themselves are
    // restricted: /Users is restricted, but /Users/name gets a grant button.
    static const QStringList restricted { QStringLiteral("/.."), QStringLiteral("/Volumes"),
        QStringLiteral("/"), QStringLiteral("/Applications"), QStringLiteral("/System"),
        QStringLiteral("/Users"), QStringLiteral("/Library") };
    return restricted.contains(displayPath(url));
}

// --- panel

PermissionCaution::PermissionCaution(
    RenameManager *rename, JQSandBoxManager *sandbox, QWidget *parent)
    : QFrame(parent)
    , m_rename(rename)
    , m_sandbox(sandbox)
{
    setObjectName(QStringLiteral("permissionCaution"));
    auto *outer = new QVBoxLayout(this);
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("permissionCard"));
    // The fill is the accent color at 12% opacity. HexArgb writes #AARRGGBB, so the style sheet
    // keeps that alpha; the edge uses the full accent color.
    QColor fill = ThemeColors::accent();
    fill.setAlphaF(0.12);
    QColor edge = ThemeColors::accent();
    card->setStyleSheet(QStringLiteral("#permissionCard { background: %1; border: 0.5px solid %2; "
                                       "border-radius: 10px; }")
                            .arg(fill.name(QColor::HexArgb), edge.name(QColor::HexArgb)));
    outer->addWidget(card);
    auto *layout = new QVBoxLayout(card);

    auto *header = new QHBoxLayout;
    header->addWidget(symbolLabel(QStringLiteral("info.circle"), ThemeColors::accent(), 16, card));
    auto *title = new QLabel(card);
    title->setObjectName(QStringLiteral("permissionTitle"));
    // The bold suffix is markdown, rendered by setMarkdownText.
    setMarkdownText(title,
        UiText::tr("リネームをおこなうには、以下のフォルダへのアクセスを許可してください"
                   "。**（初回のみ必要）**"));
    title->setWordWrap(true);
    header->addWidget(title, 1);
    layout->addLayout(header);
    layout->addWidget(makeDivider(card));

    auto *steps = new QHBoxLayout;
    steps->setContentsMargins(4, 4, 4, 4);
    auto *stepsColumn = new QVBoxLayout;
    stepsColumn->setSpacing(6);
    auto *stepsTitle = new QLabel(UiText::tr("アクセス許可の手順"), card);
    QFont stepsFont = roleFont(FontRole::Callout);
    stepsFont.setBold(true);
    stepsTitle->setFont(stepsFont);
    stepsColumn->addWidget(stepsTitle);
    auto *stepsList = new ListText(
        UiText::tr("「アクセスを許可…」ボタンを選択\n表示されたダイアログの「開く」ボタンを選択"),
        ListText::Kind::Number, FontRole::Subheadline, card);
    stepsList->setContentsMargins(4, 0, 0, 0);
    stepsColumn->addWidget(stepsList);
    steps->addLayout(stepsColumn);
    steps->addStretch(1);
    // The button receives helpContent as a function, not as a widget.
    auto *help = new PopoverHelpButton(&helpContent, Qt::LeftEdge, {}, card);
    help->setObjectName(QStringLiteral("permissionHelpButton"));
    help->setAccessibleName(UiText::tr("アクセス許可のヘルプを表示"));
    steps->addWidget(help, 0, Qt::AlignTop);
    layout->addLayout(steps);

    auto *scroll = new QScrollArea(card);
    scroll->setObjectName(QStringLiteral("permissionList"));
    // Lets the list box follow the width of the scroll area.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::StyledPanel);
    m_listBox = new QWidget(scroll);
    m_listLayout = new QVBoxLayout(m_listBox);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    // Rows are always inserted before this stretch, so they stay packed at the top. The stretch
    // has no widget, so rows() skips it.
    m_listLayout->addStretch(1);
    scroll->setWidget(m_listBox);
    layout->addWidget(scroll, 1);

    // Without a manager there is no signal to follow, and the list stays empty.
    if (m_rename)
        connect(m_rename, &RenameManager::needPermissionUrlsChanged, this,
            &PermissionCaution::rebuildRows);
    // Fills the list once with the folders that are already known.
    rebuildRows();
}

QList<PermissionRow *> PermissionCaution::rows() const
{
    QList<PermissionRow *> out;
    // The qobject_cast returns null for the stretch item and for anything that is not a row. The
    // result keeps layout order.
    for (int i = 0; i < m_listLayout->count(); ++i) {
        if (auto *row = qobject_cast<PermissionRow *>(m_listLayout->itemAt(i)->widget()))
            out.append(row);
    }
    return out;
}

void PermissionCaution::rebuildRows()
{
    // With no manager this is an empty list, so every existing row ends up deleted below.
    const QList<QUrl> urls = m_rename ? m_rename->needPermissionUrls() : QList<QUrl>();
    // Rows are kept by their folder, so a folder that stays keeps its row
    // (and an open panel).
    QHash<QUrl, PermissionRow *> existing;
    // Every row is taken out of the layout first, keyed by its URL, so the loop below can reinsert
    // rows in the new order. A URL listed twice gets a new second row, because take removes the
    // only stored match.
    for (PermissionRow *row : rows()) {
        m_listLayout->removeWidget(row);
        existing.insert(row->url(), row);
    }
    // Positions count from 0, ahead of the stretch. For URLs A, B and C the rows land at 0, 1 and
    // 2, and the stretch moves to 3.
    int position = 0;
    for (const QUrl &url : urls) {
        PermissionRow *row = existing.take(url);
        if (!row)
            row = new PermissionRow(url, m_rename, m_sandbox, m_listBox);
        // Alternating row backgrounds.
        row->setAutoFillBackground(true);
        // The role is set again on each rebuild because a kept row may change position. Even
        // positions get Base and odd positions get AlternateBase, so the rows at 0, 1 and 2 read
        // Base, AlternateBase, Base.
        row->setBackgroundRole(position % 2 ? QPalette::AlternateBase : QPalette::Base);
        m_listLayout->insertWidget(position++, row);
    }
    // Deletion is deferred. A rebuild can be reached from a row's own dismiss callback through
    // validate, and deleting at once would destroy that row while its code is still running.
    for (PermissionRow *gone : std::as_const(existing))
        gone->deleteLater();
}
