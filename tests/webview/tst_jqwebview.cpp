/*
 * Tests the web view widget built on Qt WebEngine, its model and the free policy functions: the
 * navigation decision table, safe download names and free-name reservation, plus end-to-end cases
 * that load pages from a loopback HTTP server. Each case gets a fresh profile, model and Desktop
 * folder in init(), and cleanup() takes them down in a fixed order, view first. A debug sink
 * gathers the view's log lines so that cases can check a given stage was logged. Scripts run
 * through runScript, which waits for the engine's answer, and clicks go to the view's focus proxy
 * at points the page itself reports.
 */
#include "webview/jqwebview.h"
#include "webview/jqwebviewmodel.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>

#include <memory>

using namespace JQWebViewPolicy;

namespace {

// Every wait on the engine, a page load, a script answer or a file on the Desktop, uses this
// bound; a case that passes it fails instead of hanging.
constexpr int kTimeout = 60000;

// A small HTTP server on the loopback address: each path answers with its
// registered page; every request's headers are kept.
class TestServer : public QTcpServer {
public:
    // One route's answer. The content type defaults to HTML in UTF-8; extraHeaders is spliced as
    // it stands into the header block, so each header in it must end with "\r\n".
    struct Reply {
        QByteArray contentType = "text/html; charset=utf-8";
        QByteArray body;
        QByteArray extraHeaders;
    };

    // Each pending socket's readyRead goes to serve(), with the socket as context so the
    // connection dies with it; a disconnected socket deletes itself. Listening on port 0 takes any
    // free port, and the cases check isListening() before use.
    TestServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        listen(QHostAddress::LocalHost);
    }

    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
    }

    // Keyed by the request path after the query is cut off and percent-decoding is undone; only an
    // exact match answers, anything else gets a 404.
    QHash<QByteArray, Reply> routes;
    // The header block of every request in arrival order, without the closing blank line.
    QList<QByteArray> requestHeads;

private:
    // A request can arrive over several readyRead calls, so its bytes pile up in a dynamic
    // "buffer" property of the socket until the blank line that ends the head; any request body is
    // ignored.
    void serve(QTcpSocket *socket)
    {
        QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
        socket->setProperty("buffer", buffer);
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        // No blank line yet: the head is incomplete, so nothing is answered until more bytes come.
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        requestHeads.append(head);
        // The request line "GET /a%7Cb.txt?x=1 HTTP/1.1" split on spaces gives the target as its
        // second field; a line without one yields an empty path and so a 404.
        QByteArray path = head.split(' ').value(1);
        const qsizetype query = path.indexOf('?');
        if (query >= 0)
            path.truncate(query);
        // Decoding makes "/a%7Cb.txt" from the engine match the route "/a|b.txt".
        path = QByteArray::fromPercentEncoding(path);
        QByteArray response;
        if (routes.contains(path)) {
            const Reply &reply = routes[path];
            // Content-Length is the body size and "Connection: close" means each socket serves one
            // request; the extra headers come before the blank line that ends the head.
            response = "HTTP/1.1 200 OK\r\nContent-Type: " + reply.contentType
                + "\r\nContent-Length: " + QByteArray::number(reply.body.size())
                + "\r\nConnection: close\r\n" + reply.extraHeaders + "\r\n" + reply.body;
        } else {
            response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        }
        socket->write(response);
        // disconnectFromHost() first sends the written data and then closes, which fires
        // disconnected and deletes the socket.
        socket->disconnectFromHost();
    }
};

// Catches what would go to the system's URL handlers.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Registers this object for each scheme, so an openUrl for one of them calls open() here
    // instead of any system handler; the destructor undoes it so later cases are not caught.
    explicit UrlCatcher(const QStringList &schemes)
        : m_schemes(schemes)
    {
        for (const QString &scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlCatcher() override
    {
        for (const QString &scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    // Every address handed over, in order.
    QList<QUrl> opened;
public slots:
    // Must stay a slot named "open", since setUrlHandler looks the method up by that string.
    void open(const QUrl &url) { opened.append(url); }

private:
    QStringList m_schemes;
};

// Spins the event loop until the engine's callback has run; on timeout it returns the string "<no
// answer>", which no case expects, so the comparison that follows fails.
QVariant runScript(QWebEnginePage *page, const QString &script)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, kTimeout))
        return QStringLiteral("<no answer>");
    return result;
}

// The centre of the element `selector` in the view's coordinates.
QPoint centreOf(QWebEnginePage *page, const QString &selector)
{
    // The bounding rectangle is relative to the viewport, so the centre is in the page's pixels;
    // the selector goes inside a single-quoted script string and so must hold no single quote. A
    // missing element throws, the answer is no two-element list and the result is QPoint().
    const QVariantList rect = runScript(page,
        QStringLiteral("(function(){var r=document.querySelector('%1').getBoundingClientRect();"
                       "return [r.left + r.width / 2, r.top + r.height / 2];})()")
            .arg(selector))
                                  .toList();
    // Fractions are cut off: a 40-pixel block at the top with margin 0 gives a y of 20.
    return rect.size() == 2 ? QPoint(int(rect[0].toDouble()), int(rect[1].toDouble())) : QPoint();
}

} // namespace

// Each end-to-end case builds one view through makeView() on the objects made in init(); the
// data-driven cases call the policy functions directly.
class TestJQWebView : public QObject {
    Q_OBJECT

    // A fresh folder holding only the Desktop, so a file written beside the
    // Desktop shows.
    std::unique_ptr<QTemporaryDir> m_home;
    // The Desktop folder inside m_home, named as such in the private user-dirs file.
    std::unique_ptr<QDir> m_desktop;
    // A default-constructed profile is off the record, so no case keeps cookies or cache for the
    // next.
    std::unique_ptr<QWebEngineProfile> m_profile;
    // The model the view reports its loads into; cases read title, address, progress and theme
    // colour from it.
    std::unique_ptr<JQWebViewModel> m_model;
    // Declared last of the engine objects, so the destructor drops it before the model and the
    // profile.
    std::unique_ptr<JQWebView> m_view;
    // Every line passed to the debug sink since init().
    QStringList m_debugLines;

    // A second call replaces the earlier view, which is destroyed only after the new one is built.
    // The fixed 640x480 keeps the test pages' elements on screen; nullptr means the window was not
    // exposed in time, and a hidden view is never null.
    JQWebView *makeView(const std::optional<QString> &initURL, bool show = true,
        JQWebView::UserAgent agent = JQWebView::UserAgent::automatic,
        ContextMenuActionProvider provider = {})
    {
        m_view = std::make_unique<JQWebView>(
            m_model.get(), initURL, agent, m_profile.get(), std::move(provider));
        m_view->resize(640, 480);
        if (show) {
            m_view->show();
            if (!QTest::qWaitForWindowExposed(m_view.get()))
                return nullptr;
        }
        return m_view.get();
    }

    bool loadAndWait(JQWebView *view, const QUrl &url)
    {
        // The spy exists before load() so a quick finish is not missed; the result is true only if
        // the last loadFinished seen reports success.
        QSignalSpy finished(view->coordinator(), &QWebEnginePage::loadFinished);
        view->webView()->load(url);
        return finished.wait(kTimeout) && finished.last().value(0).toBool();
    }

    QStringList desktopEntries() const
    {
        // Files only, hidden ones included, sorted by name, so a case can compare the list with
        // its own sorted expectation; folders are left out.
        return QDir(m_desktop->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private slots:
    void initTestCase()
    {
        // Without a working engine (no display, no shared memory) every case
        // below would only time out.
        QWebEngineProfile profile;
        QWebEnginePage page(&profile);
        QSignalSpy finished(&page, &QWebEnginePage::loadFinished);
        // setHtml() loads a small page; its first loadFinished shows whether the engine works at
        // all.
        page.setHtml(QStringLiteral("<title>probe</title>"));
        // QSKIP in initTestCase skips every case of the class.
        if (!finished.wait(60000) || !finished.first().value(0).toBool())
            QSKIP("Qt WebEngine cannot load a page on this machine");
    }

    void init()
    {
        // The Desktop folder of these tests: a fresh folder named through the
        // private configuration's user-dirs file.
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(m_home->path()).mkdir("Desktop"));
        m_desktop = std::make_unique<QDir>(m_home->path() + "/Desktop");
        // XDG_CONFIG_HOME is the private folder that main() set; QStandardPaths reads the Desktop
        // entry from this file, and the QCOMPARE below proves the lookup used it.
        QFile dirs(qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs");
        QVERIFY(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        dirs.write("XDG_DESKTOP_DIR=\"" + QFile::encodeName(m_desktop->path()) + "\"\n");
        dirs.close();
        QCOMPARE(
            QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), m_desktop->path());

        m_profile = std::make_unique<QWebEngineProfile>();
        m_model = std::make_unique<JQWebViewModel>();
        m_debugLines.clear();
        // Set here and cleared first in cleanup(), so lines logged while the objects are torn down
        // do not reach the list.
        setWebViewDebugSink([this](const QString &line) { m_debugLines.append(line); });
    }

    void cleanup()
    {
        setWebViewDebugSink({});
        // The page goes before its profile.
        m_view.reset();
        // The model goes after the view, which was built with a pointer to it; the Desktop handle
        // goes before the temporary folder that holds it.
        m_model.reset();
        m_profile.reset();
        m_desktop.reset();
        m_home.reset();
    }

    // A row is an address, whether the user clicked and whether there is a target frame (false
    // means a request for a new window). In these rows http and https load in the frame with or
    // without a click but load in the view for a new window only after a click; mailto and the
    // app-store scheme go outside only when clicked; file and data load only when not clicked;
    // empty, schemeless, qrc, trash and smb are cancelled.
    void navigationPolicy_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("userClicked");
        QTest::addColumn<bool>("hasTargetFrame");
        QTest::addColumn<NavigationDecision>("expected");
        using D = NavigationDecision;
        const QUrl web("https://example.org/page");
        QTest::newRow("empty") << QUrl() << true << true << D::cancel;
        QTest::newRow("no scheme/clicked") << QUrl("example.org/page") << true << true << D::cancel;
        QTest::newRow("no scheme/new window") << QUrl("page.html") << true << false << D::cancel;
        QTest::newRow("https/clicked") << web << true << true << D::allow;
        QTest::newRow("http/not clicked")
            << QUrl("http://example.org/") << false << true << D::allow;
        QTest::newRow("HTTP upper case/clicked")
            << QUrl("HTTP://example.org/") << true << true << D::allow;
        QTest::newRow("mailto/clicked")
            << QUrl("mailto:a@example.org") << true << true << D::openExternally;
        QTest::newRow("app store/clicked")
            << QUrl("itms-apps://apps.example/app") << true << true << D::openExternally;
        QTest::newRow("mailto/_blank clicked")
            << QUrl("mailto:a@example.org") << true << false << D::openExternally;
        QTest::newRow("mailto/window without click")
            << QUrl("mailto:a@example.org") << false << false << D::cancel;
        QTest::newRow("https/_blank clicked") << web << true << false << D::loadInView;
        QTest::newRow("https/window without click") << web << false << false << D::cancel;
        QTest::newRow("file/clicked") << QUrl("file:///etc/passwd") << true << true << D::cancel;
        QTest::newRow("file/_blank clicked")
            << QUrl("file:///etc/passwd") << true << false << D::cancel;
        QTest::newRow("file/owner load")
            << QUrl("file:///tmp/page.html") << false << true << D::allow;
        QTest::newRow("data/clicked") << QUrl("data:text/html,x") << true << true << D::cancel;
        QTest::newRow("data/owner load") << QUrl("data:text/html,x") << false << true << D::allow;
        QTest::newRow("qrc/clicked")
            << QUrl("qrc:/icons/com.hollisworks.brisalo.svg") << true << true << D::cancel;
        QTest::newRow("trash/not clicked") << QUrl("trash:///") << false << true << D::cancel;
        QTest::newRow("smb/clicked") << QUrl("smb://host/share") << true << true << D::cancel;
    }

    void navigationPolicy()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, userClicked);
        QFETCH(bool, hasTargetFrame);
        QFETCH(NavigationDecision, expected);
        // The braces build the request from the three fields in that order.
        QCOMPARE(decideNavigation({ url, userClicked, hasTargetFrame }), expected);
    }

    void navigationOnThePage()
    {
        TestServer server;
        QVERIFY(server.isListening());
        server.routes["/start"].body
            = "<html><head><title>start</title></head><body style='margin:0'>"
              "<a id='mail' href='mailto:someone@example.org' "
              "style='display:block;height:40px'>mail</a>"
              "<a id='blank' href='/target' target='_blank' "
              "style='display:block;height:40px'>blank</a>"
              "<button id='open' style='display:block;height:40px' "
              "onclick=\"window.open('/opened')\">open</button>"
              "</body></html>";
        server.routes["/target"].body = "<html><head><title>target</title></head></html>";
        server.routes["/opened"].body = "<html><head><title>opened</title></head></html>";
        server.routes["/popup"].body = "<html><head><title>popup</title></head></html>";
        // Web and file schemes are caught as well, so any link handed to the system instead of
        // loaded would add to the count checked at the end.
        UrlCatcher catcher({ "mailto", "http", "https", "file" });

        JQWebView *view = makeView(server.url("/start").toString());
        QVERIFY(view);
        QTRY_COMPARE_WITH_TIMEOUT(m_model->title(), QStringLiteral("start"), kTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(!m_model->isLoading(), kTimeout);
        // Mouse events must go to the focus proxy, the widget that renders the page; a click on
        // the view itself does not reach the page.
        QWidget *input = view->webView()->focusProxy();
        QVERIFY(input);

        // A window the page opens without a click goes nowhere.
        int newWindows = 0;
        connect(view->coordinator(), &QWebEnginePage::newWindowRequested, this,
            [&](QWebEngineNewWindowRequest &) { ++newWindows; });
        // The trailing "1" gives the script a plain value, so runScript() answers at once.
        runScript(view->coordinator(), QStringLiteral("window.open('/popup'); 1"));
        QTRY_COMPARE_WITH_TIMEOUT(newWindows, 1, kTimeout);

        // A click on a mail link goes to the mail handler; the page stays.
        QTest::mouseClick(input, Qt::LeftButton, {}, centreOf(view->coordinator(), "#mail"));
        QTRY_COMPARE_WITH_TIMEOUT(catcher.opened.size(), 1, kTimeout);
        QCOMPARE(catcher.opened.first(), QUrl("mailto:someone@example.org"));
        QCOMPARE(m_model->url(), server.url("/start"));

        // A link for a new window opens in this view.
        QTest::mouseClick(input, Qt::LeftButton, {}, centreOf(view->coordinator(), "#blank"));
        QTRY_COMPARE_WITH_TIMEOUT(m_model->title(), QStringLiteral("target"), kTimeout);
        QCOMPARE(m_model->url(), server.url("/target"));

        // So does a window opened from the user's click.
        QVERIFY(loadAndWait(view, server.url("/start")));
        QTest::mouseClick(input, Qt::LeftButton, {}, centreOf(view->coordinator(), "#open"));
        QTRY_COMPARE_WITH_TIMEOUT(m_model->title(), QStringLiteral("opened"), kTimeout);

        // Still one: neither the new-window link nor the clicked window.open went to a system
        // handler.
        QCOMPARE(catcher.opened.size(), 1);
        for (const QWebEngineHistoryItem &item : view->coordinator()->history()->items())
            QVERIFY2(item.url().path() != "/popup", "the unrequested window was loaded");
        // The debug line of the click policy stage must have been logged.
        QVERIFY(m_debugLines.contains(QStringLiteral(
            "🟠 ① リンクがクリックされたときのポリシー決定")));
    }

    void modelFollowsTheLoads()
    {
        TestServer server;
        server.routes["/one"].body
            = "<html><head><title>One</title>"
              "<meta name='theme-color' content='#336699'></head><body>1</body></html>";
        server.routes["/two"].body
            = "<html><head><title>Two</title>"
              "<meta name='theme-color' media='(prefers-color-scheme: no-such)' content='red'>"
              "<meta name='theme-color' content='rgba(10, 20, 30, 0.5)'></head></html>";
        server.routes["/three"].body
            = "<html><head><title>Three</title>"
              "<meta name='theme-color' content='not a colour'></head></html>";

        // Made before the view, so the loading changes of the first load are recorded too.
        QSignalSpy loading(m_model.get(), &JQWebViewModel::isLoadingChanged);
        JQWebView *view = makeView(server.url("/one").toString());
        QVERIFY(view);
        QCOMPARE(m_model->webView(), view->webView());
        // The case waits for the theme colour and then reads the other properties, which it
        // expects settled by then.
        QTRY_VERIFY_WITH_TIMEOUT(m_model->themeColor().isValid(), kTimeout);
        QCOMPARE(m_model->url(), server.url("/one"));
        QCOMPARE(m_model->title(), QStringLiteral("One"));
        QCOMPARE(m_model->isLoading(), false);
        QCOMPARE(m_model->estimatedProgress(), 1.0);
        QCOMPARE(m_model->themeColor(), QColor(0x33, 0x66, 0x99));
        QCOMPARE(m_model->canGoBack(), false);
        QCOMPARE(m_model->canGoForward(), false);
        // At least one change, starting at true and ending at false; extra changes between them
        // are allowed.
        QVERIFY(loading.size() >= 2);
        QCOMPARE(loading.first().value(0).toBool(), true);
        QCOMPARE(loading.last().value(0).toBool(), false);

        // The first theme colour whose media matches counts.
        QVERIFY(loadAndWait(view, server.url("/two")));
        // Compared as packed RGBA so both colours go through the same 8-bit rounding of an alpha
        // of 0.5.
        QColor half(10, 20, 30);
        half.setAlphaF(0.5f);
        QTRY_COMPARE_WITH_TIMEOUT(m_model->themeColor().rgba(), half.rgba(), kTimeout);
        QCOMPARE(m_model->title(), QStringLiteral("Two"));
        QCOMPARE(m_model->canGoBack(), true);

        // A colour that does not parse leaves the model with no colour rather than keeping the one
        // from /two.
        QVERIFY(loadAndWait(view, server.url("/three")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_model->themeColor().isValid(), kTimeout);

        // Going back must bring /two's title, colour and address again and allow going forward.
        view->webView()->back();
        QTRY_COMPARE_WITH_TIMEOUT(m_model->title(), QStringLiteral("Two"), kTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(m_model->canGoForward(), kTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(m_model->themeColor().rgba(), half.rgba(), kTimeout);
        QCOMPARE(m_model->url(), server.url("/two"));

        // Each of these stage lines must have been logged.
        QVERIFY(m_debugLines.contains(QStringLiteral("🟡 ② 読み込み準備開始")));
        QVERIFY(m_debugLines.contains(QStringLiteral("🔵 ④ 読み込み開始")));
        QVERIFY(m_debugLines.contains(QStringLiteral("🟤 ⑥ 読み込み完了")));
    }

    void addressThatFormsNoUrlLoadsNothing()
    {
        // The unclosed bracket forms no valid URL, so nothing is loaded and the model never starts
        // loading.
        JQWebView *view = makeView(QStringLiteral("http://[::1"), false);
        QVERIFY(view->webView()->url().isEmpty());
        QVERIFY(!m_model->isLoading());
        // No address at all also loads nothing; the first view is replaced here.
        makeView(std::nullopt, false);
        QVERIFY(m_view->webView()->url().isEmpty());
    }

    // The automatic row expects the same string as the desktop row.
    void userAgents_data()
    {
        QTest::addColumn<JQWebView::UserAgent>("agent");
        QTest::addColumn<QString>("expected");
        const QString mac = "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 "
                            "(KHTML, like Gecko) Version/18.1.1 Safari/605.1.15";
        QTest::newRow("iPhone") << JQWebView::UserAgent::safariiPhone
                                << "Mozilla/5.0 (iPhone; CPU iPhone OS 18_1_1 like Mac OS X) "
                                   "AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.1.1 "
                                   "Mobile/15E148 Safari/604.1";
        QTest::newRow("Mac") << JQWebView::UserAgent::safariMac << mac;
        QTest::newRow("automatic") << JQWebView::UserAgent::automatic << mac;
    }

    void userAgents()
    {
        QFETCH(JQWebView::UserAgent, agent);
        QFETCH(QString, expected);
        TestServer server;
        server.routes["/ua"].body = "<html><head><title>ua</title></head></html>";
        JQWebView *view = makeView(server.url("/ua").toString(), false, agent);
        QTRY_COMPARE_WITH_TIMEOUT(m_model->title(), QStringLiteral("ua"), kTimeout);
        QVERIFY(!server.requestHeads.isEmpty());
        // The header must be bounded by line breaks on both sides, so a longer value with the
        // expected prefix fails; on failure the whole head is printed.
        QVERIFY2(
            server.requestHeads.first().contains("\r\nUser-Agent: " + expected.toUtf8() + "\r\n"),
            server.requestHeads.first().constData());
        // The script engine must report the same agent as the request header.
        QCOMPARE(runScript(view->coordinator(), "navigator.userAgent").toString(), expected);
    }

    // An empty "typed" leaves the field as it is. alert() answers nothing, so its script ends with
    // a plain value; a cancelled prompt answers null, which arrives as an invalid QVariant.
    void scriptSheets_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("sheetName");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("alert") << "alert('Saved'); 'closed'"
                               << "webScriptAlert"
                               << "okButton"
                               << "" << QVariant("closed");
        QTest::newRow("confirm/OK") << "confirm('Sure?')"
                                    << "webScriptConfirm"
                                    << "okButton"
                                    << "" << QVariant(true);
        QTest::newRow("confirm/cancel") << "confirm('Sure?')"
                                        << "webScriptConfirm"
                                        << "cancelButton"
                                        << "" << QVariant(false);
        QTest::newRow("prompt/default") << "prompt('Name?', 'Ann')"
                                        << "webScriptPrompt"
                                        << "okButton"
                                        << "" << QVariant("Ann");
        QTest::newRow("prompt/typed") << "prompt('Name?', 'Ann')"
                                      << "webScriptPrompt"
                                      << "okButton"
                                      << "Bob" << QVariant("Bob");
        QTest::newRow("prompt/cancel") << "prompt('Name?', 'Ann')"
                                       << "webScriptPrompt"
                                       << "cancelButton"
                                       << "" << QVariant();
    }

    void scriptSheets()
    {
        QFETCH(QString, script);
        QFETCH(QString, sheetName);
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(QVariant, expected);
        JQWebView *view = makeView(std::nullopt);
        QVERIFY(view);
        // Any loaded page will do; the case only needs a document to run scripts in.
        QVERIFY(loadAndWait(view, QUrl("data:text/html,<title>sheets</title>")));

        // The engine waits inside the sheet's loop, so the answer comes from a timer.
        struct Seen {
            bool found = false;
            QString informative, text, cancelText;
            Qt::WindowModality modality = Qt::NonModal;
            QSize fieldSize;
            QString fieldText;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
        } seen;
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, this, [&] {
            auto *sheet = view->findChild<QDialog *>(sheetName);
            // The found flag answers the sheet only once, even if it is still visible on a later
            // tick.
            if (!sheet || !sheet->isVisible() || seen.found)
                return;
            seen.found = true;
            seen.modality = sheet->windowModality();
            if (auto *box = qobject_cast<QMessageBox *>(sheet)) {
                seen.informative = box->informativeText();
                seen.text = box->text();
                seen.icon = box->icon();
            }
            if (auto *cancel = sheet->findChild<QAbstractButton *>("cancelButton"))
                seen.cancelText = cancel->text();
            if (auto *field = sheet->findChild<QLineEdit *>("promptField")) {
                seen.fieldSize = field->size();
                seen.fieldText = field->text();
                // The default text was recorded above before anything typed replaces it.
                if (!typed.isEmpty())
                    field->setText(typed);
            }
            // The prompt shows its message in its own label, so seen.text comes from there instead
            // of a message box's text.
            if (auto *label = sheet->findChild<QLabel *>("promptMessage"))
                seen.text = label->text();
            auto *target = sheet->findChild<QAbstractButton *>(button);
            // A failing QVERIFY here returns only from the lambda; the sheet then stays
            // unanswered, runScript() times out and the result check fails.
            QVERIFY(target);
            QCOMPARE(target->text(),
                button == "okButton" ? QStringLiteral("OK") : QStringLiteral("Cancel"));
            target->click();
        });
        answer.start();
        // Returns only once a button has closed the sheet, since the script waits on it.
        const QVariant result = runScript(view->coordinator(), script);
        answer.stop();

        QVERIFY(seen.found);
        QCOMPARE(seen.modality, Qt::WindowModal);
        QCOMPARE(result, expected);
        if (sheetName == "webScriptPrompt") {
            QCOMPARE(seen.text, QStringLiteral("Name?"));
            QCOMPARE(seen.fieldText, QStringLiteral("Ann"));
            // The prompt's field has a fixed 260 by 28 size.
            QCOMPARE(seen.fieldSize, QSize(260, 28));
            QCOMPARE(seen.cancelText, QStringLiteral("Cancel"));
        } else {
            // Alert and confirm leave the main text empty and put the page's message in the
            // informative text; alert has no cancel button.
            QCOMPARE(seen.text, QString());
            QCOMPARE(seen.informative, sheetName == "webScriptAlert" ? "Saved" : "Sure?");
            QCOMPARE(seen.icon,
                sheetName == "webScriptAlert" ? QMessageBox::Information : QMessageBox::Warning);
            QCOMPARE(seen.cancelText,
                sheetName == "webScriptAlert" ? QString() : QStringLiteral("Cancel"));
        }
        // The sheet is gone once answered.
        QTRY_VERIFY(!view->findChild<QDialog *>(sheetName));
    }

    void scriptDialogsWithoutAWindowAnswerNo()
    {
        // The view is never shown, so there is no window to hang a sheet on.
        JQWebView *view = makeView(std::nullopt, false);
        QVERIFY(loadAndWait(view, QUrl("data:text/html,<title>hidden</title>")));
        QCOMPARE(runScript(view->coordinator(), "alert('x'); 'done'"), QVariant("done"));
        QCOMPARE(runScript(view->coordinator(), "confirm('x')"), QVariant(false));
        QCOMPARE(runScript(view->coordinator(), "prompt('x', 'default')"), QVariant());
        // No dialog of any name was made.
        QVERIFY(!view->findChild<QDialog *>());
    }

    // In these rows only the last part after "/" or "\" is kept, leading dots and control
    // characters go, a name left empty becomes "download", and length is capped: 300 letters plus
    // ".txt" give 251 letters plus ".txt", 255 characters in all.
    void downloadNames_data()
    {
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "report.txt"
                               << "report.txt";
        QTest::newRow("parent folder") << "../x"
                                       << "x";
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "passwd";
        QTest::newRow("backslashes") << "..\\..\\evil.exe"
                                     << "evil.exe";
        QTest::newRow("dot dot") << ".."
                                 << "download";
        QTest::newRow("empty") << ""
                               << "download";
        QTest::newRow("folder only") << "a/b/"
                                     << "download";
        QTest::newRow("hidden") << ".bashrc"
                                << "bashrc";
        QTest::newRow("control") << QString("a\nb\tc.txt") << "abc.txt";
        QTest::newRow("long") << QString(300, 'a') + ".txt" << QString(251, 'a') + ".txt";
    }

    void downloadNames()
    {
        QFETCH(QString, suggested);
        QFETCH(QString, expected);
        QCOMPARE(safeDownloadName(suggested), expected);
    }

    void freeNames()
    {
        testsupport::TempDir dir;
        dir.makeFile("report.txt", "old");
        dir.makeFile("report (1).txt", "older");
        dir.makeFile("data.tar.gz", "tar");
        // report.txt and report (1).txt are taken, so the first free number is 2.
        const std::optional<QString> report = reserveFreeFile(dir.path(), "report.txt");
        QCOMPARE(report, dir.filePath("report (2).txt"));
        // The number goes before the first dot, so "data.tar.gz" becomes "data (1).tar.gz"; a name
        // without an extension that is free stays as it is.
        QCOMPARE(reserveFreeFile(dir.path(), "data.tar.gz"), dir.filePath("data (1).tar.gz"));
        QCOMPARE(reserveFreeFile(dir.path(), "new"), dir.filePath("new"));
        // The taken files keep their contents.
        QCOMPARE(testsupport::TempDir::readAll(dir.filePath("report.txt")), QByteArray("old"));
        QCOMPARE(
            testsupport::TempDir::readAll(dir.filePath("report (1).txt")), QByteArray("older"));
        // A symbolic link is a taken name, never followed.
        QVERIFY(QFile::link(dir.filePath("elsewhere"), dir.filePath("link.txt")));
        QCOMPARE(reserveFreeFile(dir.path(), "link.txt"), dir.filePath("link (1).txt"));
        // The link's target still does not exist, so reserving beside the link did not write
        // through it.
        QVERIFY(!QFile::exists(dir.filePath("elsewhere")));
        // A folder that does not exist gives no name at all.
        QCOMPARE(reserveFreeFile(dir.filePath("missing"), "a.txt"), std::nullopt);
    }

    // The name comes from the Content-Disposition header; "existing" lists files already on the
    // Desktop, and savedAs is the name the download must get.
    void downloadsGoToTheDesktop_data()
    {
        QTest::addColumn<QByteArray>("dispositionName");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("savedAs");
        QTest::newRow("free") << QByteArray("report.txt") << QStringList() << "report.txt";
        QTest::newRow("taken") << QByteArray("report.txt") << QStringList { "report.txt" }
                               << "report (1).txt";
        QTest::newRow("parent folder") << QByteArray("../x") << QStringList() << "x";
        QTest::newRow("absolute") << QByteArray("/etc/passwd") << QStringList() << "passwd";
    }

    void downloadsGoToTheDesktop()
    {
        QFETCH(QByteArray, dispositionName);
        QFETCH(QStringList, existing);
        QFETCH(QString, savedAs);
        // Each file is made with "existing" in it, to check below that it was not overwritten.
        for (const QString &name : existing) {
            QFile f(QDir(m_desktop->path()).filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("existing");
        }
        TestServer server;
        TestServer::Reply &file = server.routes["/file"];
        file.contentType = "application/octet-stream";
        file.body = "downloaded bytes";
        // An attachment disposition makes the engine download the answer rather than show it.
        file.extraHeaders
            = "Content-Disposition: attachment; filename=\"" + dispositionName + "\"\r\n";

        // Loading the file into a hidden view is enough to start the download.
        JQWebView *view = makeView(std::nullopt, false);
        view->webView()->load(server.url("/file"));

        // Sorted the same way as desktopEntries() returns its list.
        QStringList expected = existing;
        expected.append(savedAs);
        expected.sort();
        QTRY_COMPARE_WITH_TIMEOUT(desktopEntries(), expected, kTimeout);
        const QString saved = QDir(m_desktop->path()).filePath(savedAs);
        QTRY_COMPARE_WITH_TIMEOUT(
            testsupport::TempDir::readAll(saved), QByteArray("downloaded bytes"), kTimeout);
        for (const QString &name : existing)
            QCOMPARE(testsupport::TempDir::readAll(QDir(m_desktop->path()).filePath(name)),
                QByteArray("existing"));
        // The home folder holds only the Desktop, so "../x" did not land beside it.
        QCOMPARE(
            QDir(m_home->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList { "Desktop" });
        // The completion line is waited for, and then a destination line with the file's address
        // must also be among the logged lines.
        QTRY_VERIFY_WITH_TIMEOUT(
            m_debugLines.contains(QStringLiteral("💚 2️⃣ ダウンロード完了")),
            kTimeout);
        bool destinationLine = false;
        for (const QString &line : std::as_const(m_debugLines))
            destinationLine |= line.startsWith(QStringLiteral("🧡 "))
                && line.contains(server.url("/file").toString());
        QVERIFY(destinationLine);
    }

    void contextMenuTakesTheEngineAddresses()
    {
        TestServer server;
        // Brace order is content type, body, extra headers; the route key is the decoded path.
        server.routes["/a|b.txt"] = { "application/octet-stream", "linked file", "" };
        // A 1x1 red PNG.
        const QByteArray png = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwA"
                               "FBQIAX8jx0gAAAABJRU5ErkJggg==";
        server.routes["/page"].body
            = "<html><head><title>menu</title></head><body style='margin:0'>"
              "<a id='plain' href='/plain' style='display:block;height:40px'>plain</a>"
              "<a id='piped' href='/a|b.txt'><img id='img' src='data:image/png;base64,"
            + png + "' style='display:block;width:80px;height:80px'></a></body></html>";

        std::optional<QUrl> providedLink, providedImage;
        int providerCalls = 0;
        JQWebView *view
            = makeView(server.url("/page").toString(), true, JQWebView::UserAgent::automatic,
                [&](const std::optional<QUrl> &link, const std::optional<QUrl> &image) {
                    ++providerCalls;
                    providedLink = link;
                    providedImage = image;
                    auto *extra = new QAction("Look Up");
                    extra->setObjectName("ownerItem");
                    return std::optional<QList<QAction *>>(QList<QAction *> { extra });
                });
        QVERIFY(view);
        QTRY_COMPARE_WITH_TIMEOUT(m_model->title(), QStringLiteral("menu"), kTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(!m_model->isLoading(), kTimeout);
        SubWKWebView *web = view->webView();
        QWidget *input = web->focusProxy();

        // Right-clicks the element and polls for a visible menu with the view's menu name; nullptr
        // when none shows in time.
        auto openMenuAt = [&](const QString &selector) -> QMenu * {
            QTest::mouseClick(input, Qt::RightButton, {}, centreOf(view->coordinator(), selector));
            QMenu *menu = nullptr;
            const bool shown = QTest::qWaitFor(
                [&] {
                    menu = web->findChild<QMenu *>("webContextMenu");
                    return menu && menu->isVisible();
                },
                kTimeout);
            return shown ? menu : nullptr;
        };

        QMenu *menu = openMenuAt("#plain");
        QVERIFY(menu);
        // The link is compared in its fully encoded form; a plain link holds no image.
        QCOMPARE(web->linkURL(), server.url("/plain").toString(QUrl::FullyEncoded));
        QCOMPARE(web->imageURL(), std::nullopt);
        menu->close();
        // Waiting until the old menu is gone keeps the next findChild from finding it.
        QTRY_VERIFY(!web->findChild<QMenu *>("webContextMenu"));

        // An address holding "|" is taken whole, never split.
        menu = openMenuAt("#img");
        QVERIFY(menu);
        const QUrl piped = server.url("/a|b.txt");
        QVERIFY(web->linkURL());
        // Compared as QUrl, so how "|" is encoded does not matter.
        QCOMPARE(QUrl(*web->linkURL()), piped);
        QVERIFY(web->imageURL());
        QVERIFY(web->imageURL()->startsWith("data:image/png;base64,"));
        QCOMPARE(web->videoURL(), std::nullopt);
        QCOMPARE(providedLink, std::optional<QUrl>(piped));
        QVERIFY(providedImage && providedImage->scheme() == "data");
        // One call per menu: the plain link and the image.
        QCOMPARE(providerCalls, 2);

        const QList<QAction *> actions = menu->actions();
        QVERIFY(actions.size() >= 2);
        // The owner's actions come last, after a separator.
        QCOMPARE(actions.last()->objectName(), QStringLiteral("ownerItem"));
        QVERIFY(actions.at(actions.size() - 2)->isSeparator());
        auto *downloadLink = menu->findChild<QAction *>("downloadLinkedFile");
        QVERIFY(downloadLink);
        QVERIFY(actions.contains(downloadLink));
        // The view's own download item replaces the engine's action, and it carries the address as
        // its data.
        QVERIFY(!actions.contains(view->coordinator()->action(QWebEnginePage::DownloadLinkToDisk)));
        QCOMPARE(QUrl(downloadLink->data().toString()), piped);
        auto *downloadImage = menu->findChild<QAction *>("downloadImage");
        QVERIFY(downloadImage);
        QCOMPARE(downloadImage->data().toString(), *web->imageURL());

        // The linked file is what the download item saves.
        downloadLink->trigger();
        menu->close();
        QTRY_COMPARE_WITH_TIMEOUT(desktopEntries(), QStringList { "a|b.txt" }, kTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(
            testsupport::TempDir::readAll(QDir(m_desktop->path()).filePath("a|b.txt")),
            QByteArray("linked file"), kTimeout);
    }
};

// A main of its own instead of the shared macro, since the engine's variables must be set before
// the application exists.
int main(int argc, char **argv)
{
    // Before anything reads settings, so the user-dirs file written in init() lands in the private
    // folder.
    testsupport::isolateSettings();
    // The engine's own sandbox cannot start as root or inside a container.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The GPU is turned off too, so the engine also runs where there is no graphics device.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    // Qt WebEngine needs this attribute set before the application object is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Fixes the logical DPI at 96, so the fixed sizes the cases check do not depend on the
    // machine's screen.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestJQWebView tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_jqwebview.moc"
