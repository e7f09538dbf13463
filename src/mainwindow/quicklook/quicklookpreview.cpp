/*
 * Shows the manager's current file in its own top-level window. Each change of the manager's
 * target starts a background load that sorts the file into image, text or facts, and the result is
 * shown only if that file is still the target. The window follows the manager and does not drive
 * itself: its buttons, arrow keys, Space, Esc and close box all change the manager, and the
 * manager's targetURLChanged signal then shows or hides the window. An application-wide event
 * filter lets Space and Esc typed in the main window close the preview too, consuming both the
 * shortcut stage and the press of that key.
 */
#include "mainwindow/quicklook/quicklookpreview.h"

#include "kit/symbols.h"
#include "mainwindow/commands/mainwindowcommands.h"
#include "mainwindow/quicklook/jqquicklookmanager.h"
#include "rules/uitext.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

QString sizeText(qint64 bytes)
{
    // One decimal place, with 1024-based units.
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

// The window has no parent, so it is a separate top-level window. The owner is used only to place
// the window and to end its life.
QuickLookPreviewWindow::QuickLookPreviewWindow(JQQuickLookManager *manager, QWidget *owner)
    : QWidget(nullptr, Qt::Window)
    , m_manager(manager)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("quickLookPreview"));
    // Showing the window does not activate it, so focus stays in the main window, where the event
    // filter catches Space and Esc.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAccessibleName(UiText::tr("クイックルック"));
    resize(640, 520);

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    m_previous = new QToolButton(this);
    m_previous->setObjectName(QStringLiteral("quickLookPrevious"));
    m_previous->setIcon(Symbols::icon(QStringLiteral("chevron.left")));
    m_previous->setAccessibleName(UiText::tr("前へ"));
    // The paging buttons take no focus, so clicking them does not pull focus away from the main
    // window.
    m_previous->setFocusPolicy(Qt::NoFocus);
    m_next = new QToolButton(this);
    m_next->setObjectName(QStringLiteral("quickLookNext"));
    m_next->setIcon(Symbols::icon(QStringLiteral("chevron.right")));
    m_next->setAccessibleName(UiText::tr("次へ"));
    m_next->setFocusPolicy(Qt::NoFocus);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("quickLookTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setTextFormat(Qt::PlainText);
    bar->addWidget(m_previous);
    bar->addWidget(m_title, 1);
    bar->addWidget(m_next);
    layout->addLayout(bar);

    m_pages = new QStackedWidget(this);
    m_imageView = new QLabel(m_pages);
    m_imageView->setObjectName(QStringLiteral("quickLookImage"));
    m_imageView->setAlignment(Qt::AlignCenter);
    m_imageView->setMinimumSize(1, 1);
    // With an ignored size policy, a large pixmap does not grow the window; present scales the
    // pixmap to the page size instead.
    m_imageView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_textView = new QPlainTextEdit(m_pages);
    m_textView->setObjectName(QStringLiteral("quickLookText"));
    m_textView->setReadOnly(true);
    m_textView->setFocusPolicy(Qt::NoFocus);
    auto *facts = new QWidget(m_pages);
    facts->setObjectName(QStringLiteral("quickLookFacts"));
    auto *factsLayout = new QVBoxLayout(facts);
    m_factsIcon = new QLabel(facts);
    m_factsIcon->setAlignment(Qt::AlignCenter);
    m_factsText = new QLabel(facts);
    m_factsText->setObjectName(QStringLiteral("quickLookFactsText"));
    m_factsText->setAlignment(Qt::AlignCenter);
    m_factsText->setTextFormat(Qt::PlainText);
    m_factsText->setWordWrap(true);
    factsLayout->addStretch();
    factsLayout->addWidget(m_factsIcon);
    factsLayout->addWidget(m_factsText);
    factsLayout->addStretch();
    // The order of the pages matters: present selects the facts page by its index, 2.
    m_pages->addWidget(m_imageView);
    m_pages->addWidget(m_textView);
    m_pages->addWidget(facts);
    layout->addWidget(m_pages, 1);

    connect(m_previous, &QToolButton::clicked, manager, &JQQuickLookManager::showPrevious);
    connect(m_next, &QToolButton::clicked, manager, &JQQuickLookManager::showNext);
    connect(manager, &JQQuickLookManager::targetURLChanged, this,
        &QuickLookPreviewWindow::targetChanged);
    connect(
        manager, &JQQuickLookManager::targetsChanged, this, &QuickLookPreviewWindow::updateTitle);
    // The watcher follows only the newest load; loaded still compares the result with the
    // manager's target.
    connect(&m_watcher, &QFutureWatcher<Content>::finished, this, &QuickLookPreviewWindow::loaded);
    // A window without a parent would outlive the main window, so it is deleted once the owner is
    // destroyed.
    if (owner)
        connect(owner, &QObject::destroyed, this, &QObject::deleteLater);
    // The keys meant for the preview are typed where the focus is, in the
    // main window.
    qApp->installEventFilter(this);
    // Applies the manager's current target at once, so a manager that is already previewing opens
    // the window during construction.
    targetChanged(manager->targetURL());
}

QuickLookPreviewWindow::~QuickLookPreviewWindow()
{
    // Blocks until a load still running on the thread pool has finished, before the watcher is
    // destroyed.
    m_watcher.waitForFinished();
}

QString QuickLookPreviewWindow::shownText() const
{
    return m_content.text;
}

QuickLookPreviewWindow::Content QuickLookPreviewWindow::load(const QUrl &url)
{
    Content content;
    content.url = url;
    const QString path = url.toLocalFile();
    const QFileInfo info(path);
    content.exists = info.exists();
    content.isFolder = info.isDir();
    // The size is -1 for folders and missing files, and present then leaves out the size line.
    content.size = info.isFile() ? info.size() : -1;
    content.modified = info.lastModified();
    static const QMimeDatabase mimes;
    const QMimeType mime = content.isFolder
        ? mimes.mimeTypeForName(QStringLiteral("inode/directory"))
        : mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    content.mimeName = mime.name();
    content.mimeComment = mime.comment();
    content.iconName = mime.iconName();
    content.kind = Kind::facts;
    if (!content.exists || content.isFolder)
        return content;

    // Only types that the image reader supports go this way. An image that fails to decode returns
    // as facts, never as text.
    if (QImageReader::supportedMimeTypes().contains(mime.name().toLatin1())) {
        QImageReader reader(path);
        // Auto-transform applies the orientation stored in the image's metadata.
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        // Large images are scaled while decoding: 4000×3000 becomes 1600×1200. Images no larger
        // than 1600 on either side are decoded at their own size.
        if (size.isValid() && (size.width() > imageEdge || size.height() > imageEdge))
            reader.setScaledSize(size.scaled(imageEdge, imageEdge, Qt::KeepAspectRatio));
        QImage image = reader.read();
        if (!image.isNull()) {
            content.kind = Kind::image;
            content.image = std::move(image);
        }
        return content;
    }
    if (mime.inherits(QStringLiteral("text/plain"))) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return content;
        const QByteArray bytes = file.read(textLimit);
        // Binary files with a text extension fall back to their facts.
        if (bytes.contains('\0'))
            return content;
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString text = decoder.decode(bytes);
        // A decode error is accepted only when the buffer is full, because the cut at textLimit
        // can split a multi-byte UTF-8 sequence. A shorter file with invalid UTF-8 returns as
        // facts.
        if (decoder.hasError() && bytes.size() < textLimit)
            return content;
        content.kind = Kind::text;
        content.text = std::move(text);
    }
    return content;
}

void QuickLookPreviewWindow::targetChanged(const QUrl &url)
{
    ++m_generation;
    if (url.isEmpty()) {
        // Clearing the target hides the window. A load that is still running is dropped in loaded,
        // because its URL no longer matches the now empty target.
        m_loading = false;
        hide();
        return;
    }
    m_loading = true;
    m_watcher.setFuture(QtConcurrent::run([url] { return load(url); }));
    updateTitle();
    if (!isVisible()) {
        if (m_owner && !m_owner->isHidden()) {
            // The window is centred on the owner's frame only when it is being shown and the owner
            // is visible. While the window stays open, where the user moved it is kept.
            QRect frame(QPoint(), size());
            frame.moveCenter(m_owner->frameGeometry().center());
            move(frame.topLeft());
        }
        show();
    }
}

void QuickLookPreviewWindow::loaded()
{
    const Content content = m_watcher.future().result();
    // A later file was asked for meanwhile: its own load follows.
    if (content.url != m_manager->targetURL())
        return;
    m_loading = false;
    present(content);
}

void QuickLookPreviewWindow::present(const Content &content)
{
    m_content = content;
    switch (content.kind) {
    case Kind::image: {
        const QPixmap pixmap = QPixmap::fromImage(content.image);
        // The pixmap is scaled only when it exceeds the page in width or height, which is when
        // boundedTo changes its size. A 1600×1200 image in a 600×480 page becomes 600×450.
        m_imageView->setPixmap(pixmap.size().boundedTo(m_pages->size()) == pixmap.size()
                ? pixmap
                : pixmap.scaled(m_pages->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_pages->setCurrentWidget(m_imageView);
        break;
    }
    case Kind::text:
        m_textView->setPlainText(content.text);
        m_pages->setCurrentWidget(m_textView);
        break;
    case Kind::facts:
    case Kind::none: {
        // Uses the theme icon named by the MIME type, otherwise a folder or document symbol.
        QIcon icon = QIcon::fromTheme(content.iconName);
        if (icon.isNull())
            icon = Symbols::icon(
                content.isFolder ? QStringLiteral("folder") : QStringLiteral("doc"));
        m_factsIcon->setPixmap(icon.pixmap(128, 128));
        const QFileInfo info(content.url.toLocalFile());
        QStringList lines { info.fileName(), content.mimeComment };
        if (!content.exists)
            lines.append(UiText::tr("アイテムが見つかりません"));
        if (content.size >= 0)
            lines.append(sizeText(content.size));
        if (content.modified.isValid())
            lines.append(QLocale().toString(content.modified, QLocale::LongFormat));
        // The folder that contains the file.
        lines.append(info.absolutePath());
        m_factsText->setText(lines.join(QLatin1Char('\n')));
        m_pages->setCurrentIndex(2);
        break;
    }
    }
    updateTitle();
}

void QuickLookPreviewWindow::updateTitle()
{
    const QUrl url = m_manager->targetURL();
    const QString name = QFileInfo(url.toLocalFile()).fileName();
    const qsizetype at = m_manager->targets().indexOf(url);
    const qsizetype count = m_manager->targets().size();
    // Shows, for example, "name (2 / 5)" only when the shown file is among the targets and there
    // is more than one target.
    m_title->setText(at >= 0 && count > 1
            ? QStringLiteral("%1 (%2 / %3)").arg(name).arg(at + 1).arg(count)
            : name);
    setWindowTitle(name);
    // With one target or none, paging would land on the same file, so both buttons are disabled.
    m_previous->setEnabled(count > 1);
    m_next->setEnabled(count > 1);
}

void QuickLookPreviewWindow::keyPressEvent(QKeyEvent *event)
{
    // Any modifier other than the keypad one goes to default handling, so keypad arrows still page
    // but Shift+arrow does not.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        m_manager->showPrevious();
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        m_manager->showNext();
        break;
    case Qt::Key_Space:
    case Qt::Key_Escape:
        // Closing goes through the manager; its signal calls targetChanged, which hides the
        // window.
        m_manager->setTargetURL(QUrl());
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool QuickLookPreviewWindow::closesOnKeyIn(const QWidget *receiver, const QKeyEvent *event) const
{
    // Auto-repeats never close the preview, so holding a key acts only once.
    if (!isVisible() || !m_owner || event->isAutoRepeat())
        return false;
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    const int key = event->key();
    if (key != Qt::Key_Escape && key != Qt::Key_Space)
        return false;
    // Keys typed in the preview itself go to keyPressEvent.
    if (receiver->window() != m_owner->window())
        return false;
    // Closes unless keepsKey reports that the receiving widget keeps this key.
    return !MainWindowCommands::keepsKey(receiver, key);
}

bool QuickLookPreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The filter is installed on the application, so it sees every object's events. Only key
    // presses and shortcut overrides sent to widgets are looked at.
    if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || !watched->isWidgetType())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (type == QEvent::ShortcutOverride) {
        // Every key goes through this stage first: a new key begins here.
        m_closingKey = 0;
    } else if (m_closingKey != 0 && key->key() == m_closingKey) {
        // The press of a key that already closed the preview at its shortcut stage is eaten here.
        // The window is hidden by then, so closesOnKeyIn would no longer catch it.
        m_closingKey = 0;
        return true;
    }
    // The cast holds because isWidgetType was checked above.
    if (!closesOnKeyIn(static_cast<QWidget *>(watched), key))
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Taken before any window command (Space is Quick Look's own): the
        // key is then delivered as a press, which is eaten above.
        key->accept();
        m_closingKey = key->key();
    }
    // A press that arrives without a closing shortcut stage also closes the preview, and the press
    // is consumed.
    m_manager->setTargetURL(QUrl());
    return true;
}

void QuickLookPreviewWindow::closeEvent(QCloseEvent *event)
{
    // Closed by its close box: the manager learns it, which hides us.
    m_manager->setTargetURL(QUrl());
    // The manager's signal has already hidden the window; the default handling then accepts the
    // close.
    QWidget::closeEvent(event);
}
