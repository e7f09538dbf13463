/*
 * Hosts a QtWebEngine page in a widget and applies this program's rules to it. The rules decide
 * whether a navigation stays in the view, opens externally or is stopped, save downloads to the
 * Desktop, show page script dialogs as window-modal sheets, and shape the context menu. JQWebView
 * owns a SubWKWebView and a JQWebViewCoordinator page. The coordinator forwards load state,
 * address, title, history and theme colour to the JQWebViewModel. The JQWebViewPolicy functions
 * hold the pure decisions, so they need no page. Progress is traced with debugLine, either to
 * stdout or to a sink installed with setWebViewDebugSink.
 */
#include "webview/jqwebview.h"

#include "webview/jqwebviewmodel.h"
#include "rules/pathtext.h"
#include "rules/sharedhelpers.h"

#include <QAuthenticator>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A function-local static, so the sink exists on first use no matter which code runs first.
std::function<void(const QString &)> &debugSink()
{
    static std::function<void(const QString &)> sink;
    return sink;
}

// Joins the items with spaces. Without a sink, the line goes to stdout and is flushed at once, so
// it appears even if the process stops right after.
void debugLine(const QStringList &items)
{
    const QString line = items.join(QLatin1Char(' '));
    if (debugSink()) {
        debugSink()(line);
        return;
    }
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool isWebScheme(const QUrl &url)
{
    // Exactly these spellings count as the web; QUrl already lowers schemes.
    const QString scheme = url.scheme();
    return scheme == QLatin1String("https") || scheme == QLatin1String("http");
}

// Schemes the engine never opens itself and the desktop resolves to local
// places or shares; a page must not reach them through any path.
bool isDesktopLocalScheme(const QString &scheme)
{
    static const QStringList schemes = { QStringLiteral("trash"), QStringLiteral("recent"),
        QStringLiteral("computer"), QStringLiteral("burn"), QStringLiteral("admin"),
        QStringLiteral("network"), QStringLiteral("smb"), QStringLiteral("nfs"),
        QStringLiteral("sftp"), QStringLiteral("afp"), QStringLiteral("mtp"),
        QStringLiteral("gphoto2"), QStringLiteral("archive"), QStringLiteral("x-nautilus-desktop"),
        QStringLiteral("desktop"), QStringLiteral("applications") };
    return schemes.contains(scheme);
}

// Runs in the page and returns the first theme-color meta whose media query matches and whose
// content is a valid CSS colour. The canvas fillStyle setter normalizes the colour to "#rrggbb" or
// "rgba(...)" form, the two forms colorFromCanvasStyle parses. Without such a meta it returns
// null.
const QString kThemeColorScript = QStringLiteral(R"JS(
(function () {
    var metas = document.querySelectorAll('meta[name="theme-color" i]');
    for (var i = 0; i < metas.length; ++i) {
        var m = metas[i];
        if (m.media && !window.matchMedia(m.media).matches)
            continue;
        var value = (m.getAttribute('content') || '').trim();
        if (!value || !CSS.supports('color', value))
            continue;
        var ctx = document.createElement('canvas').getContext('2d');
        ctx.fillStyle = value;
        return ctx.fillStyle;
    }
    return null;
})()
)JS");

} // namespace

// Passing an empty function sends lines to stdout again.
void setWebViewDebugSink(std::function<void(const QString &)> sink)
{
    debugSink() = std::move(sink);
}

namespace JQWebViewPolicy {

// The checks run in order and the first match decides. Examples: a clicked mailto: link is neither
// web nor local, so it opens externally. A clicked file: link is cancelled. An https window opened
// by the page itself is cancelled. An https window the user opened loads in this view. Any
// in-frame https navigation is allowed.
NavigationDecision decideNavigation(const NavigationFacts &facts)
{
    const QUrl &url = facts.url;
    if (url.isEmpty() || !url.isValid() || url.scheme().isEmpty())
        return NavigationDecision::cancel;
    if (isDesktopLocalScheme(url.scheme()))
        return NavigationDecision::cancel;
    if (facts.userClicked && !isWebScheme(url))
        return isLocalScheme(url) ? NavigationDecision::cancel : NavigationDecision::openExternally;
    if (facts.hasTargetFrame)
        return NavigationDecision::allow;
    // A window the page opens by itself goes nowhere.
    return facts.userClicked ? NavigationDecision::loadInView : NavigationDecision::cancel;
}

// Covers file URLs, the engine's internal schemes, the desktop-local schemes, and any scheme
// registered with QWebEngineUrlScheme as local. schemeByName returns an unnamed scheme for an
// unregistered name, so the name comparison tells real registrations apart.
bool isLocalScheme(const QUrl &url)
{
    static const QStringList engineLocal = { QStringLiteral("file"), QStringLiteral("qrc"),
        QStringLiteral("data"), QStringLiteral("blob"), QStringLiteral("filesystem"),
        QStringLiteral("about"), QStringLiteral("javascript"), QStringLiteral("chrome"),
        QStringLiteral("chrome-error"), QStringLiteral("chrome-extension"),
        QStringLiteral("devtools"), QStringLiteral("view-source") };
    const QString scheme = url.scheme().toLower();
    if (url.isLocalFile() || engineLocal.contains(scheme) || isDesktopLocalScheme(scheme))
        return true;
    const QWebEngineUrlScheme custom = QWebEngineUrlScheme::schemeByName(scheme.toLatin1());
    return custom.name() == scheme.toLatin1()
        && (custom.flags()
            & (QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed));
}

QString safeDownloadName(const QString &suggested)
{
    QString name = suggested;
    // Backslashes become slashes so that backslash-separated names reach pathtext::lastComponent
    // in the same form as slash-separated ones.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = pathtext::lastComponent(name);
    QString clean;
    clean.reserve(name.size());
    // Control characters below 0x20 and DEL are dropped.
    for (const QChar c : std::as_const(name)) {
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            clean.append(c);
    }
    clean = clean.trimmed();
    // Leading dots would hide the file; trailing dots and spaces confuse other
    // systems the file may travel to.
    while (clean.startsWith(QLatin1Char('.')))
        clean.remove(0, 1);
    while (clean.endsWith(QLatin1Char('.')) || clean.endsWith(QLatin1Char(' ')))
        clean.chop(1);
    clean = clean.trimmed();
    if (clean.isEmpty())
        clean = QStringLiteral("download");
    // Shortens the name to 255 UTF-8 bytes one character at a time, removing the character just
    // before the last dot so the extension survives; without a dot past the start, it cuts from
    // the end. Example: a 300-byte "aaa…a.pdf" loses "a"s until it fits and keeps ".pdf".
    while (clean.toUtf8().size() > 255)
        clean.remove(clean.lastIndexOf(QLatin1Char('.')) > 0
                ? clean.lastIndexOf(QLatin1Char('.')) - 1
                : clean.size() - 1,
            1);
    return clean;
}

// Reserves the name by creating the file, so checking for a free name and claiming it happen in
// one step. Example: with "report.tar.gz" and "report (1).tar.gz" already taken, "report.tar.gz"
// gives "report (2).tar.gz".
std::optional<QString> reserveFreeFile(const QString &folder, const QString &name)
{
    // "archive.tar.gz" keeps its two-part extension when numbered.
    static const QRegularExpression extension(
        QStringLiteral(R"((\.tar)?\.[^.\s]{1,12}$)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = extension.match(name);
    // A match at offset 0, such as the name ".gz", counts as no extension, so the whole name
    // becomes the stem.
    const qsizetype dot
        = match.hasMatch() && match.capturedStart() > 0 ? match.capturedStart() : -1;
    const QString stem = dot >= 0 ? name.left(dot) : name;
    const QString suffix = dot >= 0 ? name.mid(dot) : QString();

    for (int n = 0; n < 10000; ++n) {
        QString candidateStem = stem;
        const QString number = n == 0 ? QString() : QStringLiteral(" (%1)").arg(n);
        // Only the stem is shortened, so the number and the suffix always stay whole within 255
        // bytes, unless the stem is already empty.
        while (!candidateStem.isEmpty() && (candidateStem + number + suffix).toUtf8().size() > 255)
            candidateStem.chop(1);
        const QString candidate = candidateStem + number + suffix;
        const QString path = QDir(folder).filePath(candidate);
        // O_EXCL makes open fail with EEXIST when the name exists, which moves on to the next
        // number. The file is created empty and closed at once; it only holds the name.
        const int fd = ::open(QFile::encodeName(path).constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Any other error, such as a missing or unwritable folder, ends the search instead of
        // trying every number.
        if (errno != EEXIST)
            return std::nullopt;
    }
    // Every name from no number up to " (9999)" was taken.
    return std::nullopt;
}

// Accepts "#rrggbb", "rgb(r, g, b)" and "rgba(r, g, b, a)" with components 0–255 and alpha 0–1;
// anything else gives an invalid QColor. Example: "rgba(255, 0, 0, 0.5)" gives red at half alpha,
// while "rgb(300, 0, 0)" is invalid.
QColor colorFromCanvasStyle(const QString &style)
{
    const QString text = style.trimmed();
    static const QRegularExpression hex(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    if (hex.match(text).hasMatch())
        return QColor(text);
    static const QRegularExpression rgba(QStringLiteral(
        R"(^rgba?\(\s*(\d{1,3})\s*,\s*(\d{1,3})\s*,\s*(\d{1,3})\s*(?:,\s*([0-9.]+)\s*)?\)$)"));
    const QRegularExpressionMatch m = rgba.match(text);
    if (!m.hasMatch())
        return QColor();
    const int r = m.captured(1).toInt(), g = m.captured(2).toInt(), b = m.captured(3).toInt();
    if (r > 255 || g > 255 || b > 255)
        return QColor();
    bool ok = true;
    const double alpha = m.captured(4).isEmpty() ? 1.0 : m.captured(4).toDouble(&ok);
    if (!ok || alpha < 0.0 || alpha > 1.0)
        return QColor();
    QColor color(r, g, b);
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace JQWebViewPolicy

using namespace JQWebViewPolicy;

// ---------------------------------------------------------------------------

JQWebViewCoordinator::JQWebViewCoordinator(QWebEngineProfile *profile, JQWebView *parent)
    : QWebEnginePage(profile, parent)
    , m_parent(parent)
{
    // Pages reach other schemes' handlers only after a user's click.
    settings()->setUnknownUrlSchemePolicy(
        QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction);

    connect(this, &QWebEnginePage::newWindowRequested, this,
        &JQWebViewCoordinator::handleNewWindowRequest);
    // This is connected to the profile, so downloads from every page on it arrive here;
    // handleDownloadRequest keeps only this page's.
    connect(profile, &QWebEngineProfile::downloadRequested, this,
        &JQWebViewCoordinator::handleDownloadRequest);
    // No credential is ever given: leaving the authenticator untouched cancels.
    connect(
        this, &QWebEnginePage::authenticationRequired, this, [](const QUrl &, QAuthenticator *) {
            debugLine({ QStringLiteral("🟣"),
                QStringLiteral("⑤ 認証チャレンジに応答（このメソッドを呼ばないと認証できない）") });
        });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
        [](const QUrl &, QAuthenticator *, const QString &) {
            debugLine({ QStringLiteral("🟣"),
                QStringLiteral("⑤ 認証チャレンジに応答（このメソッドを呼ばないと認証できない）") });
        });
    connectModel();
}

void JQWebViewCoordinator::connectModel()
{
    // LoadStarted clears m_committed so that the next address change during loading counts as the
    // commit. A stop or a failure is then logged on one of two lines, depending on whether that
    // commit was seen.
    connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            m_committed = false;
            debugLine({ QStringLiteral("🟡"), QStringLiteral("② 読み込み準備開始") });
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            debugLine({ QStringLiteral("🟤"), QStringLiteral("⑥ 読み込み完了") });
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
        case QWebEngineLoadingInfo::LoadFailedStatus:
            if (m_committed)
                debugLine(
                    { QStringLiteral("🔴"), QStringLiteral("⑨ 読み込み失敗"), info.errorString() });
            else
                debugLine({ QStringLiteral("🔺"), QStringLiteral("⑧ 読み込み失敗検知"),
                    info.errorString() });
            break;
        }
    });
    connect(this, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
        // The engine reports no commit; the page's address changing during a
        // load is the nearest sign of it.
        if (!m_committed && m_parent && m_parent->webViewModel()
            && m_parent->webViewModel()->isLoading()) {
            m_committed = true;
            debugLine({ QStringLiteral("🔵"), QStringLiteral("④ 読み込み開始") });
        }
        // The model follows every address change, including in-page and history moves, and the
        // back and forward state is refreshed with it.
        if (m_parent && m_parent->webViewModel())
            m_parent->webViewModel()->setUrl(url);
        refreshHistory();
    });
    connect(this, &QWebEnginePage::titleChanged, this, [this](const QString &title) {
        if (m_parent && m_parent->webViewModel())
            m_parent->webViewModel()->setTitle(title);
    });
    // m_loadGeneration lets readThemeColor discard a script result that arrives after a newer load
    // has started.
    connect(this, &QWebEnginePage::loadStarted, this, [this] {
        ++m_loadGeneration;
        if (m_parent && m_parent->webViewModel())
            m_parent->webViewModel()->setIsLoading(true);
        refreshHistory();
    });
    connect(this, &QWebEnginePage::loadProgress, this, [this](int percent) {
        if (m_parent && m_parent->webViewModel())
            m_parent->webViewModel()->setEstimatedProgress(qBound(0, percent, 100) / 100.0);
    });
    connect(this, &QWebEnginePage::loadFinished, this, [this](bool) {
        if (m_parent && m_parent->webViewModel())
            m_parent->webViewModel()->setIsLoading(false);
        refreshHistory();
        // The theme colour is read after each finished load, whether it succeeded or not, so it
        // follows the page now shown.
        readThemeColor();
    });
}

void JQWebViewCoordinator::refreshHistory()
{
    // Without a view or a model there is nothing to update.
    if (!m_parent || !m_parent->webViewModel())
        return;
    m_parent->webViewModel()->setCanGoBack(history()->canGoBack());
    m_parent->webViewModel()->setCanGoForward(history()->canGoForward());
}

void JQWebViewCoordinator::readThemeColor()
{
    // The generation is captured now so the asynchronous result can be matched to the load that
    // asked for it.
    const quint64 generation = m_loadGeneration;
    QPointer<JQWebViewCoordinator> self(this);
    // The page's own scripts cannot see or replace this one.
    runJavaScript(kThemeColorScript, QWebEngineScript::ApplicationWorld,
        [self, generation](const QVariant &result) {
            // The result is dropped if the coordinator is gone, a newer load has started, or no
            // model is attached. A result that is not a string, such as the script's null, clears
            // the colour.
            if (!self || self->m_loadGeneration != generation || !self->m_parent
                || !self->m_parent->webViewModel())
                return;
            self->m_parent->webViewModel()->setThemeColor(result.typeId() == QMetaType::QString
                    ? colorFromCanvasStyle(result.toString())
                    : QColor());
        });
}

// The engine continues only when the decision is allow. For openExternally and loadInView, the
// engine's own navigation is refused and applyDecision acts instead. The target-frame fact is
// always true here, so in-frame navigations are never cancelled for lacking a user's click.
bool JQWebViewCoordinator::acceptNavigationRequest(
    const QUrl &url, NavigationType type, bool isMainFrame)
{
    Q_UNUSED(isMainFrame);
    debugLine(
        { QStringLiteral("🟠"), QStringLiteral("① リンクがクリックされたときのポリシー決定") });
    if (type == NavigationTypeRedirect)
        debugLine({ QStringLiteral("🔶"), QStringLiteral("⑦ リダイレクト") });
    // The engine asks here only about navigations inside a frame; links for
    // new windows arrive as new-window requests. Other schemes' links reach
    // this point only after a user's click.
    const NavigationDecision decision
        = decideNavigation({ url, type == NavigationTypeLinkClicked, true });
    applyDecision(decision, url);
    // Returning false for openExternally keeps the page where it is while the desktop opens the
    // URL.
    return decision == NavigationDecision::allow;
}

QWebEnginePage *JQWebViewCoordinator::createWindow(WebWindowType)
{
    // No second view is ever made; new-window requests are handled above.
    return nullptr;
}

// hasTargetFrame is false here, so a window the page opens without a user's gesture is cancelled.
// A user's web link for a new window is loaded in this same page instead.
void JQWebViewCoordinator::handleNewWindowRequest(QWebEngineNewWindowRequest &request)
{
    const QUrl url = request.requestedUrl();
    applyDecision(decideNavigation({ url, request.isUserInitiated(), false }), url);
}

void JQWebViewCoordinator::applyDecision(NavigationDecision decision, const QUrl &url)
{
    switch (decision) {
    case NavigationDecision::openExternally:
        QDesktopServices::openUrl(url);
        break;
    case NavigationDecision::loadInView: {
        // Loaded once the engine has finished with the request that asked.
        QPointer<JQWebViewCoordinator> self(this);
        // The QPointer skips the load if the page was deleted before the queued call runs.
        QMetaObject::invokeMethod(
            this,
            [self, url] {
                if (self)
                    self->load(url);
            },
            Qt::QueuedConnection);
        break;
    }
    case NavigationDecision::allow:
    case NavigationDecision::cancel:
        break;
    }
}

// ---------------------------------------------------------------------------
// Script dialogs

QWidget *JQWebViewCoordinator::sheetParent() const
{
    // With no visible window there is no parent, and the dialog callers then answer as if the user
    // had cancelled.
    QWidget *view = m_parent ? static_cast<QWidget *>(m_parent) : nullptr;
    if (!view || !view->window() || !view->window()->isVisible())
        return nullptr;
    return view;
}

// Both finished and destroyed quit the loop, so it ends even if the sheet is deleted without
// finishing. The connections have the loop as context, so the lambda that writes to accepted
// cannot run after this returns.
bool JQWebViewCoordinator::runSheet(QDialog *sheet)
{
    // The engine waits for the answer in this call, so the sheet runs in a
    // local loop; it is still window-modal and leaves other windows usable.
    QEventLoop loop;
    bool accepted = false;
    connect(sheet, &QDialog::finished, &loop, [&](int result) {
        accepted = result == QDialog::Accepted;
        loop.quit();
    });
    connect(sheet, &QObject::destroyed, &loop, &QEventLoop::quit);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
    loop.exec();
    return accepted;
}

namespace {

QString cancelText()
{
    // localizedText picks between the Japanese and English text.
    return localizedText(QStringLiteral("キャンセル"), QStringLiteral("Cancel"));
}

// A message sheet; `okClicked` tells afterwards whether its first button
// closed it (Esc, the close box and the cancel button all count as cancel).
QMessageBox *makeMessageSheet(QWidget *parent, QMessageBox::Icon icon, const QString &message,
    bool withCancel, std::shared_ptr<bool> okClicked)
{
    // WA_DeleteOnClose frees the box after it closes. okClicked is shared, so the caller can still
    // read the answer once the box is gone.
    auto *box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(icon);
    box->setText(QString());
    box->setInformativeText(message);
    // The OK button is the default, so Enter accepts.
    QPushButton *ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    box->setDefaultButton(ok);
    if (withCancel) {
        QPushButton *cancel = box->addButton(cancelText(), QMessageBox::RejectRole);
        cancel->setObjectName(QStringLiteral("cancelButton"));
        box->setEscapeButton(cancel);
    }
    // buttonClicked fires for whichever button closed the box, so the flag ends up true only when
    // that button was OK.
    QObject::connect(box, &QMessageBox::buttonClicked, box,
        [ok, okClicked](QAbstractButton *button) { *okClicked = button == ok; });
    return box;
}

} // namespace

// With no visible window, the alert is skipped and the page continues at once.
void JQWebViewCoordinator::javaScriptAlert(const QUrl &, const QString &msg)
{
    QWidget *parent = sheetParent();
    if (!parent)
        return;
    QMessageBox *box = makeMessageSheet(
        parent, QMessageBox::Information, msg, false, std::make_shared<bool>(false));
    box->setObjectName(QStringLiteral("webScriptAlert"));
    runSheet(box);
}

// Returns false, the same as cancel, when there is no visible window to show the sheet on.
bool JQWebViewCoordinator::javaScriptConfirm(const QUrl &, const QString &msg)
{
    QWidget *parent = sheetParent();
    if (!parent)
        return false;
    auto okClicked = std::make_shared<bool>(false);
    QMessageBox *box = makeMessageSheet(parent, QMessageBox::Warning, msg, true, okClicked);
    box->setObjectName(QStringLiteral("webScriptConfirm"));
    runSheet(box);
    return *okClicked;
}

// Returns false and leaves result untouched when cancelled or when there is no window. On OK, the
// field's text is copied into result if one is given.
bool JQWebViewCoordinator::javaScriptPrompt(
    const QUrl &, const QString &msg, const QString &defaultValue, QString *result)
{
    QWidget *parent = sheetParent();
    if (!parent)
        return false;
    auto *sheet = new QDialog(parent);
    sheet->setObjectName(QStringLiteral("webScriptPrompt"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(sheet);
    auto *label = new QLabel(msg, sheet);
    label->setObjectName(QStringLiteral("promptMessage"));
    label->setWordWrap(true);
    // PlainText shows markup in the page's message as written instead of rendering it.
    label->setTextFormat(Qt::PlainText);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label);
    auto *field = new QLineEdit(defaultValue, sheet);
    field->setObjectName(QStringLiteral("promptField"));
    // The field has a fixed size so that long default values do not widen the sheet.
    field->setFixedSize(260, 28);
    layout->addWidget(field);
    auto *buttons = new QDialogButtonBox(sheet);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(cancelText(), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, sheet, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, sheet, &QDialog::reject);
    layout->addWidget(buttons);

    // Read the field before the sheet deletes itself.
    QString text;
    // accepted is emitted synchronously from within accept, so text is set before runSheet
    // returns.
    connect(sheet, &QDialog::accepted, sheet, [&text, field] { text = field->text(); });
    if (!runSheet(sheet))
        return false;
    if (result)
        *result = text;
    return true;
}

// ---------------------------------------------------------------------------
// Downloads

void JQWebViewCoordinator::handleDownloadRequest(QWebEngineDownloadRequest *download)
{
    // The profile may serve other pages too; each page saves its own.
    if (!download || download->page() != this
        || download->state() != QWebEngineDownloadRequest::DownloadRequested)
        return;
    const QUrl source = download->url();
    // A download started from the context menu was registered by expectDownload, and removeOne
    // uses up that entry. Only a download that was not expected this way is logged on the line for
    // responses that turned into downloads.
    if (!m_expectedDownloads.removeOne(source)) {
        debugLine({ QStringLiteral("♥️"),
            QStringLiteral("⑪ "
                           "サーバからのレスポンスが「ダウンロード」になたとき（zipファイルなどの非"
                           "HTMLコンテンツへのリンクなど）") });
    }
    // downloadFileName is the fallback when the page suggests no name.
    QString suggested = download->suggestedFileName();
    if (suggested.isEmpty())
        suggested = download->downloadFileName();
    debugLine({ QStringLiteral("🧡"),
        QStringLiteral(
            "1️⃣ ダウンロードデータを書き込むべきファイルの宛先 URL "
            "を返す。"),
        QStringLiteral("提案されたファイル名: ") + suggested, QStringLiteral("DL元URL: "),
        source.isEmpty() ? QStringLiteral("nil") : source.toString() });

    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // An empty Desktop location or a failed mkpath is treated like having no free name, and the
    // download is cancelled.
    const std::optional<QString> reserved = desktop.isEmpty() || !QDir().mkpath(desktop)
        ? std::nullopt
        : reserveFreeFile(desktop, safeDownloadName(suggested));
    if (!reserved) {
        debugLine({ QStringLiteral("💛"), QStringLiteral("3️⃣ ダウンロード失敗"),
            QStringLiteral("No free file name on the Desktop") });
        download->cancel();
        return;
    }

    // The reserved (empty) file is replaced by the finished download; if the
    // download ends otherwise, the reservation is taken back.
    struct stat reservedStat { };
    ::lstat(QFile::encodeName(*reserved).constData(), &reservedStat);
    // The device and inode identify the reserved file itself, so the cleanup below can tell it
    // apart from another file later placed at the same path.
    const QString path = *reserved;
    const dev_t device = reservedStat.st_dev;
    const ino_t inode = reservedStat.st_ino;
    // The connection has this coordinator as its context, so it ends when the coordinator is
    // deleted. The lambda captures plain values and the download, and never captures this.
    connect(download, &QWebEngineDownloadRequest::stateChanged, this,
        [download, path, device, inode](QWebEngineDownloadRequest::DownloadState state) {
            if (state == QWebEngineDownloadRequest::DownloadCompleted) {
                debugLine(
                    { QStringLiteral("💚"), QStringLiteral("2️⃣ ダウンロード完了") });
                return;
            }
            // States other than the end states are ignored, so in-progress updates do nothing.
            if (state != QWebEngineDownloadRequest::DownloadCancelled
                && state != QWebEngineDownloadRequest::DownloadInterrupted)
                return;
            debugLine({ QStringLiteral("💛"), QStringLiteral("3️⃣ ダウンロード失敗"),
                state == QWebEngineDownloadRequest::DownloadCancelled
                    ? QStringLiteral("Cancelled")
                    : download->interruptReasonString() });
            struct stat now { };
            // Only a file that is still empty and still has the same device and inode is unlinked.
            // A partly written file, or a different file at the path, is left alone.
            if (::lstat(QFile::encodeName(path).constData(), &now) == 0 && now.st_dev == device
                && now.st_ino == inode && now.st_size == 0)
                ::unlink(QFile::encodeName(path).constData());
        });
    // The download is aimed at the reserved name on the Desktop and accepted only after the
    // cleanup handler is connected, so no state change is missed.
    download->setDownloadDirectory(desktop);
    download->setDownloadFileName(QFileInfo(path).fileName());
    download->accept();
}

// ---------------------------------------------------------------------------

SubWKWebView::SubWKWebView(ContextMenuActionProvider provider, QWidget *parent)
    : QWebEngineView(parent)
    , m_addingContextMenuActionProvider(std::move(provider))
{
    setObjectName(QStringLiteral("webView"));
}

// Caches the fully encoded link, image and video addresses of the last right-click, each empty
// when absent. createContextMenu reads these, so this must run first.
void SubWKWebView::takeContextMenuData()
{
    const QWebEngineContextMenuRequest *request = lastContextMenuRequest();
    if (!request)
        return;
    auto text = [](const QUrl &url) -> std::optional<QString> {
        if (url.isEmpty())
            return std::nullopt;
        return url.toString(QUrl::FullyEncoded);
    };
    m_linkURL = text(request->linkUrl());
    m_imageURL = request->mediaType() == QWebEngineContextMenuRequest::MediaTypeImage
        ? text(request->mediaUrl())
        : std::nullopt;
    m_videoURL = request->mediaType() == QWebEngineContextMenuRequest::MediaTypeVideo
        ? text(request->mediaUrl())
        : std::nullopt;
}

// Replaces the engine's three download-to-disk actions with this program's own actions that carry
// the cached URL, so menu downloads go through downloadMenuAction. An engine action stays as it is
// when no URL was cached for it or the menu does not show it.
QMenu *SubWKWebView::createContextMenu(QWidget *parent)
{
    QMenu *menu = createStandardContextMenu();
    // Passing the menu's own window flags keeps it a popup; setParent without them would turn it
    // into a child widget.
    menu->setParent(parent, menu->windowFlags());
    menu->setObjectName(QStringLiteral("webContextMenu"));

    QWebEnginePage *p = page();
    const struct {
        QWebEnginePage::WebAction action;
        std::optional<QString> url;
        const char *name;
    } takeovers[] = {
        { QWebEnginePage::DownloadLinkToDisk, m_linkURL, "downloadLinkedFile" },
        { QWebEnginePage::DownloadImageToDisk, m_imageURL, "downloadImage" },
        { QWebEnginePage::DownloadMediaToDisk, m_videoURL, "downloadMedia" },
    };
    for (const auto &takeover : takeovers) {
        QAction *engineAction = p ? p->action(takeover.action) : nullptr;
        if (!engineAction || !takeover.url || !menu->actions().contains(engineAction))
            continue;
        auto *own = new QAction(engineAction->icon(), engineAction->text(), menu);
        own->setObjectName(QString::fromLatin1(takeover.name));
        own->setData(*takeover.url);
        // own is a child of the menu, so the action and this connection go away with the menu.
        connect(own, &QAction::triggered, this, [this, own] { downloadMenuAction(own); });
        // Inserting before the engine action and then removing it keeps the replacement at the
        // same place in the menu.
        menu->insertAction(engineAction, own);
        menu->removeAction(engineAction);
    }

    if (m_addingContextMenuActionProvider) {
        // The provider receives only strictly parsed, valid, non-empty URLs; anything else is
        // passed as nullopt.
        auto asUrl = [](const std::optional<QString> &text) -> std::optional<QUrl> {
            if (!text)
                return std::nullopt;
            const QUrl url(*text, QUrl::StrictMode);
            return url.isValid() && !url.isEmpty() ? std::optional<QUrl>(url) : std::nullopt;
        };
        const std::optional<QList<QAction *>> items
            = m_addingContextMenuActionProvider(asUrl(m_linkURL), asUrl(m_imageURL));
        // When the provider returns nullopt, nothing is added, not even the separator.
        if (items) {
            menu->addSeparator();
            for (QAction *item : *items) {
                if (!item)
                    continue;
                // Items with no parent are given to the menu and deleted with it; items that
                // already have a parent stay owned by it.
                if (!item->parent())
                    item->setParent(menu);
                menu->addAction(item);
            }
        }
    }
    return menu;
}

// Only actions made by createContextMenu carry a string URL, so any other sender is ignored.
void SubWKWebView::downloadMenuAction(QAction *sender)
{
    if (!sender || sender->data().typeId() != QMetaType::QString)
        return;
    const QUrl url(sender->data().toString(), QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty() || url.scheme().isEmpty())
        return;
    // The URL is registered before the download is started, so it is already expected when the
    // download request arrives.
    if (auto *coordinator = qobject_cast<JQWebViewCoordinator *>(page()))
        coordinator->expectDownload(url);
    if (page())
        page()->download(url);
}

// Replaces the default handling with a menu built from this click's data, which is deleted once it
// closes.
void SubWKWebView::contextMenuEvent(QContextMenuEvent *event)
{
    takeContextMenuData();
    QMenu *menu = createContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// ---------------------------------------------------------------------------

JQWebView::JQWebView(JQWebViewModel *webViewModel, const std::optional<QString> &initURLString,
    UserAgent userAgent, QWebEngineProfile *websiteDataStore,
    ContextMenuActionProvider addingContextMenuActionProvider, QWidget *parent)
    : QWidget(parent)
    , m_webViewModel(webViewModel)
{
    setObjectName(QStringLiteral("jqWebView"));
    // Without a given profile, the engine's default profile is used.
    QWebEngineProfile *profile
        = websiteDataStore ? websiteDataStore : QWebEngineProfile::defaultProfile();
    // The user agent is set on the profile, so it applies to every page that shares that profile.
    profile->setHttpUserAgent(userAgentString(userAgent));

    m_webView = new SubWKWebView(std::move(addingContextMenuActionProvider), this);
    // The coordinator is the page. Its m_parent is this widget, through which it reaches the
    // model.
    m_coordinator = new Coordinator(profile, this);
    m_webView->setPage(m_coordinator);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_webView);

    // The model is given the inner view, not this wrapper.
    if (m_webViewModel)
        m_webViewModel->setWebView(m_webView);

    // The initial URL is loaded only with a model that reports a web view, and only if it parses
    // strictly to a non-empty URL; otherwise the view stays blank.
    if (initURLString && m_webViewModel && m_webViewModel->webView()) {
        const QUrl url(*initURLString, QUrl::StrictMode);
        if (url.isValid() && !url.isEmpty())
            m_webView->load(url);
    }
}

JQWebView::~JQWebView()
{
    // The page goes before the view that shows it and the profile it uses.
    m_coordinator->disconnect(this);
    // The page is detached from the view before it is deleted, so the view never holds the deleted
    // page. The disconnect above stops the page's signals from reaching this widget while it is
    // being destroyed.
    m_webView->setPage(nullptr);
    delete m_coordinator;
}

QString JQWebView::userAgentString(UserAgent userAgent)
{
    // safariMac and automatic share the desktop string after the switch; only safariiPhone gets
    // the phone string.
    switch (userAgent) {
    case UserAgent::safariiPhone:
        return QStringLiteral("Mozilla/5.0 (iPhone; CPU iPhone OS 18_1_1 like Mac OS X) "
                              "AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.1.1 "
                              "Mobile/15E148 Safari/604.1");
    case UserAgent::safariMac:
    case UserAgent::automatic:
        break;
    }
    return QStringLiteral("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 "
                          "(KHTML, like Gecko) Version/18.1.1 Safari/605.1.15");
}
