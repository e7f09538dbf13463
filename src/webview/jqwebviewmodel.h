#pragma once
// The state of one web page, mirrored from the engine for views that show it
// (address, title, loading, progress, history and the page's theme colour).

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

class QWebEngineView;

class JQWebViewModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QUrl url READ url NOTIFY urlChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(double estimatedProgress READ estimatedProgress NOTIFY estimatedProgressChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY canGoBackChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY canGoForwardChanged)
    Q_PROPERTY(QColor themeColor READ themeColor NOTIFY themeColorChanged)

public:
    explicit JQWebViewModel(QObject *parent = nullptr);

    // The engine view the component made; cleared when that view goes away.
    QWebEngineView *webView() const { return m_webView; }
    void setWebView(QWebEngineView *view) { m_webView = view; }

    // The page's address; empty before the first page.
    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);

    // The page's title; a null text before the first page.
    QString title() const { return m_title; }
    void setTitle(const QString &title);

    bool isLoading() const { return m_isLoading; }
    void setIsLoading(bool loading);

    // 0 to 1 as the engine reports it.
    double estimatedProgress() const { return m_estimatedProgress; }
    void setEstimatedProgress(double progress);

    bool canGoBack() const { return m_canGoBack; }
    void setCanGoBack(bool can);

    bool canGoForward() const { return m_canGoForward; }
    void setCanGoForward(bool can);

    // The colour the page asks for in its theme-color meta tag; invalid when
    // the page names none.
    QColor themeColor() const { return m_themeColor; }
    void setThemeColor(const QColor &color);

    // A request filter kept for the owner; the component does not install it.
    QWebEngineUrlRequestInterceptor *contentRuleList() const { return m_contentRuleList; }
    void setContentRuleList(QWebEngineUrlRequestInterceptor *list) { m_contentRuleList = list; }

signals:
    void urlChanged(const QUrl &url);
    void titleChanged(const QString &title);
    void isLoadingChanged(bool loading);
    void estimatedProgressChanged(double progress);
    void canGoBackChanged(bool can);
    void canGoForwardChanged(bool can);
    void themeColorChanged(const QColor &color);

private:
    QPointer<QWebEngineView> m_webView;
    QUrl m_url;
    QString m_title;
    bool m_isLoading = false;
    double m_estimatedProgress = 0.0;
    bool m_canGoBack = false;
    bool m_canGoForward = false;
    QColor m_themeColor;
    QPointer<QWebEngineUrlRequestInterceptor> m_contentRuleList;
};
