#pragma once
// A web page view over Qt WebEngine: it mirrors the page's state into a
// JQWebViewModel, asks the user about the page's script dialogs in sheets,
// sends links that leave the web to the system, saves downloads on the
// Desktop and lets its owner add items to the page's context menu.

#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#include <functional>
#include <optional>

class JQWebView;
class JQWebViewModel;
class QAction;
class QDialog;
class QMenu;
class QWebEngineDownloadRequest;
class QWebEngineNewWindowRequest;
class QWebEngineProfile;

// Extra items for the page's context menu, given the link and the image under
// the pointer; no list (or an empty one) adds nothing. Items without a parent
// are owned by the menu they are added to.
using ContextMenuActionProvider = std::function<std::optional<QList<QAction *>>(
    const std::optional<QUrl> &linkURL, const std::optional<QUrl> &imageURL)>;

namespace JQWebViewPolicy {

enum class NavigationDecision { cancel, allow, openExternally, loadInView };

struct NavigationFacts {
    QUrl url;
    // The user clicked a link (or the page opened a window from a click).
    bool userClicked = false;
    // False for a link meant for a new window.
    bool hasTargetFrame = true;
};

NavigationDecision decideNavigation(const NavigationFacts &facts);
// Addresses the system's handlers must never be given by a page: local files,
// engine-internal documents and the desktop's local places.
bool isLocalScheme(const QUrl &url);

// The suggested name reduced to a plain file name: no folder parts, no "." or
// "..", no control characters, no leading dots, at most 255 bytes.
QString safeDownloadName(const QString &suggested);
// Creates an empty file under `name` in `folder`, or under "name (n).ext" for
// the first free n, without ever opening an existing file; returns its path.
std::optional<QString> reserveFreeFile(const QString &folder, const QString &name);

// A colour as the engine writes a canvas fill style ("#rrggbb",
// "rgba(r, g, b, a)"); invalid for anything else.
QColor colorFromCanvasStyle(const QString &style);

} // namespace JQWebViewPolicy

// The component's diagnostic lines go to the standard output; tests may catch
// them instead.
void setWebViewDebugSink(std::function<void(const QString &line)> sink);

// The page: decides navigations, shows script dialogs, saves downloads and
// mirrors the page's state into the model.
class JQWebViewCoordinator : public QWebEnginePage {
    Q_OBJECT
public:
    JQWebViewCoordinator(QWebEngineProfile *profile, JQWebView *parent);

    JQWebView *parentView() const { return m_parent; }
    // Marks a download this component starts itself, so it is not reported as
    // one the page's navigation turned into.
    void expectDownload(const QUrl &url) { m_expectedDownloads.append(url); }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
        const QString &defaultValue, QString *result) override;

private:
    void handleNewWindowRequest(QWebEngineNewWindowRequest &request);
    void handleDownloadRequest(QWebEngineDownloadRequest *download);
    void applyDecision(JQWebViewPolicy::NavigationDecision decision, const QUrl &url);
    QWidget *sheetParent() const;
    bool runSheet(QDialog *sheet);
    void connectModel();
    void refreshHistory();
    void readThemeColor();

    JQWebView *m_parent;
    QList<QUrl> m_expectedDownloads;
    bool m_committed = false;
    quint64 m_loadGeneration = 0;
};

// The engine view itself; keeps the addresses under the pointer at the last
// context-menu request and builds the context menu from them.
class SubWKWebView : public QWebEngineView {
    Q_OBJECT
public:
    SubWKWebView(ContextMenuActionProvider provider, QWidget *parent = nullptr);

    std::optional<QString> linkURL() const { return m_linkURL; }
    std::optional<QString> imageURL() const { return m_imageURL; }
    std::optional<QString> videoURL() const { return m_videoURL; }

    // Takes the addresses from the engine's data for the latest request.
    void takeContextMenuData();
    // The engine's menu with the download items taken over and the owner's
    // items appended; the caller owns it.
    QMenu *createContextMenu(QWidget *parent);
    // Starts a download of the address `sender` carries.
    void downloadMenuAction(QAction *sender);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    std::optional<QString> m_linkURL;
    std::optional<QString> m_imageURL;
    std::optional<QString> m_videoURL;
    ContextMenuActionProvider m_addingContextMenuActionProvider;
};

class JQWebView : public QWidget {
    Q_OBJECT
public:
    enum class UserAgent { safariiPhone, safariMac, automatic };
    using Coordinator = JQWebViewCoordinator;

    // `websiteDataStore` must outlive the view; null uses the engine's default
    // profile. The browser identification is a setting of that profile, so
    // views sharing one profile share it.
    JQWebView(JQWebViewModel *webViewModel, const std::optional<QString> &initURLString,
        UserAgent userAgent, QWebEngineProfile *websiteDataStore,
        ContextMenuActionProvider addingContextMenuActionProvider = {}, QWidget *parent = nullptr);
    ~JQWebView() override;

    static QString userAgentString(UserAgent userAgent);

    JQWebViewModel *webViewModel() const { return m_webViewModel; }
    SubWKWebView *webView() const { return m_webView; }
    Coordinator *coordinator() const { return m_coordinator; }

private:
    QPointer<JQWebViewModel> m_webViewModel;
    SubWKWebView *m_webView = nullptr;
    Coordinator *m_coordinator = nullptr;
};
