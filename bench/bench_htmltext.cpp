// Turning HTML into plain text: a well-formed page and pages whose <head>
// tags are never closed, at 120 KB and 480 KB. Prints the best of three runs in
// milliseconds.

#include "rules/textio/htmltext.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int rounds = 3;

// `prefix`, then `unit` repeated, then `suffix`: about `bytes` characters,
// as many bytes as the file of mostly ASCII text on disk.
QString page(const QString &prefix, const QString &unit, const QString &suffix, qsizetype bytes)
{
    QString html = prefix;
    while (html.size() + suffix.size() < bytes)
        html += unit;
    return html + suffix;
}

void time(const char *title, const QString &html)
{
    double best = -1;
    qsizetype length = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        length = plainTextFromHTML(html).size();
        const double ms = timer.nsecsElapsed() / 1e6;
        best = best < 0 ? ms : std::min(best, ms);
    }
    std::printf("%s, %lld KB: %.1f ms (%lld characters of text)\n", title,
        qint64(html.size() / 1024), best, qint64(length));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (const qsizetype kb : { 120, 480 }) {
        const qsizetype bytes = kb * 1024;
        time("well-formed page",
            page(QStringLiteral("<html><head><title>list</title></head><body>"),
                QStringLiteral("<p>IMG_0001 写真 &amp; 旅行.jpg</p>\n"),
                QStringLiteral("</body></html>"), bytes));
        // Pages glued together from fragments, each opening its own <head>.
        time("unclosed <head> per fragment",
            page(QString(),
                QStringLiteral("<head><meta charset=\"utf-8\"><p>IMG_0001 写真.jpg</p>\n"),
                QString(), bytes));
        // One unclosed <head>, then <header> elements that do not close it.
        time("unclosed <head>, <header> rows",
            page(QStringLiteral("<head><meta charset=\"utf-8\">"),
                QStringLiteral("<header>IMG_0001.jpg</header><head>\n"), QString(), bytes));
    }
    return 0;
}
