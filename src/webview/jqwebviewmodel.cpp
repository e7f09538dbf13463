/*
 * Setters of the page-state model: each stores the new value and emits the matching change signal
 * only when the value really differs, so connected views see one signal per change and repeated
 * equal values stay silent.
 */
#include "webview/jqwebviewmodel.h"

#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

JQWebViewModel::JQWebViewModel(QObject *parent)
    : QObject(parent)
{
}

void JQWebViewModel::setUrl(const QUrl &url)
{
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged(m_url);
}

void JQWebViewModel::setTitle(const QString &title)
{
    // QString counts null and empty as equal, so the nullness check lets an empty title replacing
    // the initial null one still store and signal.
    if (title == m_title && title.isNull() == m_title.isNull())
        return;
    m_title = title;
    emit titleChanged(m_title);
}

void JQWebViewModel::setIsLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged(m_isLoading);
}

void JQWebViewModel::setEstimatedProgress(double progress)
{
    // Compared exactly, so any new engine value signals, however small the step.
    if (progress == m_estimatedProgress)
        return;
    m_estimatedProgress = progress;
    emit estimatedProgressChanged(m_estimatedProgress);
}

void JQWebViewModel::setCanGoBack(bool can)
{
    if (can == m_canGoBack)
        return;
    m_canGoBack = can;
    emit canGoBackChanged(m_canGoBack);
}

void JQWebViewModel::setCanGoForward(bool can)
{
    if (can == m_canGoForward)
        return;
    m_canGoForward = can;
    emit canGoForwardChanged(m_canGoForward);
}

void JQWebViewModel::setThemeColor(const QColor &color)
{
    // Invalid colours all mean "none", whatever their stored components.
    if (color.isValid() == m_themeColor.isValid() && (!color.isValid() || color == m_themeColor))
        return;
    m_themeColor = color;
    emit themeColorChanged(m_themeColor);
}
