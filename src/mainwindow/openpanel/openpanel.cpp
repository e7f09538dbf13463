/*
 * Implements a dialog that picks files and folders together, showing one folder at a time from a
 * QFileSystemModel in a flat QTreeView, with a location field for typed paths. Both the field and
 * the selection lead into accept(): non-blank field text goes through parseTypedPaths and every
 * name must exist, otherwise the selected rows are taken in on-screen order. Either way the paths
 * are stored in m_selected before QDialog::accept. updateOpenEnabled keeps the open button usable
 * only while the field has text or rows are selected. Icons and kind names come from one provider
 * that caches icons per MIME name behind a mutex.
 */
#include "mainwindow/openpanel/openpanel.h"

#include "engine/items/filefacts.h"
#include "kit/sheet.h"
#include "kit/symbols.h"
#include "rules/uitext.h"

#include <QAbstractFileIconProvider>
#include <QHash>
#include <QMutex>
#include <QStyle>

#include <QBoxLayout>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

namespace {

// The panel's icons and type names come from the same place as the item
// table's: the desktop's icon theme when there is one, else our bundled
// generic icons; the kinds are the shared MIME database's descriptions in
// the user's language ("フォルダー", "プレーンテキスト文書", …).
class PanelIconProvider : public QAbstractFileIconProvider {
public:
    // Called from the model's gathering thread too: the icons of types are
    // kept here under a lock, not in the table's GUI-thread caches.
    QIcon icon(IconType type) const override
    {
        // The type-only overload: folders and drives share the directory icon, and every other
        // kind gets the generic binary icon.
        return iconOf(type == Folder || type == Drive ? QStringLiteral("inode/directory")
                                                      : QStringLiteral("application/octet-stream"));
    }
    QIcon icon(const QFileInfo &info) const override
    {
        // Cached by MIME name, so all files of one type share a single icon object.
        return iconOf(FileFacts::contentTypeForName(info.fileName(), info.isDir()).name());
    }
    QString type(const QFileInfo &info) const override
    {
        const QMimeType mime = FileFacts::contentTypeForName(info.fileName(), info.isDir());
        // An unknown type gives an empty kind string rather than a placeholder name.
        return mime.isValid() ? mime.comment() : QString();
    }

private:
    QIcon iconOf(const QString &mimeName) const
    {
        // The lock covers both lookup and insert, so two threads asking for a new type at once
        // build its icon only once.
        const QMutexLocker lock(&m_mutex);
        auto it = m_icons.find(mimeName);
        if (it == m_icons.end())
            it = m_icons.insert(mimeName, FileFacts::iconForContentType(mimeName));
        return *it;
    }

    mutable QMutex m_mutex;
    mutable QHash<QString, QIcon> m_icons;
};

} // namespace

OpenPanel::OpenPanel(QWidget *parent, const QString &startFolder)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("openPanel"));
    Sheet::setTitle(this, UiText::tr("ファイルまたはフォルダを選択して追加（⌘O）"));
    Sheet::keepAbove(this);
    resize(720, 480);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *up = new QToolButton(this);
    up->setObjectName(QStringLiteral("openPanelUp"));
    up->setIcon(Symbols::icon(QStringLiteral("chevron.up")));
    up->setAccessibleName(UiText::tr("上のフォルダへ"));
    connect(up, &QToolButton::clicked, this, [this] {
        // cdUp fails at the filesystem root, so the button then leaves the folder unchanged.
        QDir dir(m_folder);
        if (dir.cdUp())
            setCurrentFolder(dir.absolutePath());
    });
    top->addWidget(up);
    m_folderLabel = new QLabel(this);
    m_folderLabel->setObjectName(QStringLiteral("openPanelFolder"));
    m_folderLabel->setTextFormat(Qt::PlainText);
    top->addWidget(m_folderLabel, 1);
    layout->addLayout(top);

    m_model = new QFileSystemModel(this);
    // NoDotAndDotDot drops the "." and ".." rows; AllDirs keeps folders listed even when name
    // filters are applied.
    m_model->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs);
    m_model->setReadOnly(true);
    // One provider for every panel, kept for the process: a model's
    // gathering thread may still ask it while the panel goes away.
    static PanelIconProvider *const iconProvider = new PanelIconProvider;
    m_model->setIconProvider(iconProvider);
    // Watching from "/" lets index() reach any folder, including typed ones; the view's root index
    // then limits what is shown.
    m_model->setRootPath(QStringLiteral("/"));
    m_view = new QTreeView(this);
    m_view->setObjectName(QStringLiteral("openPanelView"));
    m_view->setAccessibleName(UiText::tr("ファイルまたはフォルダを選択"));
    m_view->setModel(m_model);
    // No expand arrows: a folder opens by activation, which re-roots the view, not in place.
    m_view->setRootIsDecorated(false);
    m_view->setItemsExpandable(false);
    m_view->setSortingEnabled(true);
    // Starts sorted by the name column, and user sorting stays enabled.
    m_view->sortByColumn(0, Qt::AscendingOrder);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_view->header()->setStretchLastSection(false);
    connect(m_view, &QTreeView::activated, this, &OpenPanel::activate);
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &OpenPanel::updateOpenEnabled);
    layout->addWidget(m_view, 1);

    auto *fieldRow = new QHBoxLayout;
    auto *fieldLabel = new QLabel(UiText::tr("場所:"), this);
    fieldRow->addWidget(fieldLabel);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("openPanelPath"));
    m_field->setAccessibleName(UiText::tr("場所:"));
    fieldLabel->setBuddy(m_field);
    // The completer draws on the same model and fills in the rest of a matching name inline.
    auto *completer = new QCompleter(m_model, this);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    m_field->setCompleter(completer);
    connect(m_field, &QLineEdit::textChanged, this, &OpenPanel::updateOpenEnabled);
    fieldRow->addWidget(m_field, 1);
    layout->addLayout(fieldRow);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("openPanelMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->hide();
    layout->addWidget(m_message);

    auto *buttons = new QDialogButtonBox(this);
    m_open = buttons->addButton(UiText::tr("開く"), QDialogButtonBox::AcceptRole);
    m_open->setObjectName(QStringLiteral("openPanelOpen"));
    // Where the desktop shows icons on dialog buttons (the cancel button gets
    // one from the style), the open button has its own beside it.
    if (style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, this))
        m_open->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton, nullptr, m_open));
    // Default button: Enter in the field triggers open, which runs the overridden accept.
    m_open->setDefault(true);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("openPanelCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &OpenPanel::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &OpenPanel::reject);
    layout->addWidget(buttons);

    // An empty start folder falls back to the home folder.
    setCurrentFolder(startFolder.isEmpty() ? QDir::homePath() : startFolder);
    m_field->setFocus();
}

void OpenPanel::setCurrentFolder(const QString &folder)
{
    // Made absolute and cleaned, e.g. "/home/u/docs/../b/" becomes "/home/u/b"; this is the
    // label's text and the base for typed relative paths.
    m_folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    m_view->setRootIndex(m_model->index(m_folder));
    // The previous folder's selection is dropped so it cannot be chosen unseen.
    m_view->selectionModel()->clear();
    m_folderLabel->setText(m_folder);
    updateOpenEnabled();
}

QStringList OpenPanel::parseTypedPaths(const QString &text, const QString &base)
{
    QStringList raw;
    const QString trimmed = text.trimmed();
    // Example with base "/home/u": "a.txt" "sub/" gives "/home/u/a.txt" and "/home/u/sub/"; a
    // missing closing quote takes the rest, so "a" "b yields a and b. Text without a leading quote
    // is one path, spaces included.
    if (trimmed.startsWith(u'"')) {
        // "a" "b" …: the form Qt's own dialogs use for several names.
        qsizetype i = 0;
        while (i < trimmed.size()) {
            const qsizetype open = trimmed.indexOf(u'"', i);
            if (open < 0)
                break;
            const qsizetype close = trimmed.indexOf(u'"', open + 1);
            if (close < 0) {
                raw.append(trimmed.mid(open + 1));
                break;
            }
            raw.append(trimmed.mid(open + 1, close - open - 1));
            i = close + 1;
        }
    } else if (!trimmed.isEmpty()) {
        raw.append(trimmed);
    }
    QStringList out;
    for (QString path : std::as_const(raw)) {
        if (path.isEmpty())
            continue;
        // Only a bare "~" or "~/…" is expanded; "~name" is treated as a relative name.
        if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
            path = QDir::homePath() + path.mid(1);
        // The trailing slash is noted before cleanPath removes it; a lone "/" does not count as
        // folder form.
        const bool isFolderForm = path.size() > 1 && path.endsWith(u'/');
        // Absolute paths stay as they are; relative ones resolve against the shown folder.
        path = QDir::cleanPath(QDir(base).absoluteFilePath(path));
        if (isFolderForm)
            path += u'/';
        out.append(path);
    }
    return out;
}

void OpenPanel::chooseFromField()
{
    const QStringList paths = parseTypedPaths(m_field->text(), m_folder);
    // Only a single path with a slash that is an existing folder browses; several paths, or a
    // slash-ended non-folder, go on to be checked as choices.
    if (paths.size() == 1 && paths.first().endsWith(u'/') && QFileInfo(paths.first()).isDir()) {
        // A folder typed with its slash is opened for browsing.
        setCurrentFolder(paths.first());
        m_field->clear();
        m_message->hide();
        return;
    }
    QStringList missing;
    QStringList chosen;
    for (QString path : paths) {
        // The slash is dropped for choosing, so "docs/" typed next to other names adds
        // "/home/u/docs" itself.
        if (path.size() > 1 && path.endsWith(u'/'))
            path.chop(1);
        if (QFileInfo::exists(path))
            chosen.append(path);
        else
            missing.append(path);
    }
    // Text of only empty quotes, like "" "", parses to nothing, so chosen is empty and the message
    // quotes the field's raw text.
    if (!missing.isEmpty() || chosen.isEmpty()) {
        // Nothing is added while a typed name is wrong; the user corrects it.
        m_message->setText(UiText::format(UiText::tr("「%@」は見つかりません。"),
            missing.isEmpty() ? m_field->text() : missing.join(u'\n')));
        m_message->show();
        return;
    }
    // Every typed path exists here, and they keep their typed order.
    m_selected = chosen;
    // The base class accept is called directly, so the overridden accept does not run again.
    QDialog::accept();
}

void OpenPanel::chooseFromSelection()
{
    QModelIndexList rows = m_view->selectionModel()->selectedRows(0);
    // Sorting by each row's top edge in the view puts the paths in the order shown, which follows
    // the current column sort.
    std::sort(rows.begin(), rows.end(), [this](const QModelIndex &a, const QModelIndex &b) {
        return m_view->visualRect(a).top() < m_view->visualRect(b).top();
    });
    QStringList chosen;
    for (const QModelIndex &index : std::as_const(rows))
        chosen.append(QDir::cleanPath(m_model->filePath(index)));
    // With nothing selected the dialog stays open.
    if (chosen.isEmpty())
        return;
    m_selected = chosen;
    QDialog::accept();
}

void OpenPanel::accept()
{
    // When the field has text and rows are selected as well, the field wins.
    if (!m_field->text().trimmed().isEmpty())
        chooseFromField();
    else
        chooseFromSelection();
}

void OpenPanel::activate(const QModelIndex &index)
{
    // A folder opens when at most one row is selected; on a file, or with several rows selected,
    // activation chooses like the open button.
    if (m_model->isDir(index) && m_view->selectionModel()->selectedRows().size() <= 1)
        setCurrentFolder(m_model->filePath(index));
    else
        accept();
}

void OpenPanel::updateOpenEnabled()
{
    m_open->setEnabled(
        !m_field->text().trimmed().isEmpty() || m_view->selectionModel()->hasSelection());
}
