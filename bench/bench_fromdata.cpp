// Loading the from-data editors: a CSV file of 100,000 rows into the table
// and a 10 MB text file into the text editor, each shown offscreen with a
// binding that refreshes it as the rule's owner does. Timed from the load
// call until the data is shown; meanwhile a 5 ms timer on the GUI thread
// measures the longest gap between its ticks.

#include "editors/fromdata/fromdatacsvtable.h"
#include "editors/fromdata/fromdatatexteditor.h"
#include "editors/rulebinding.h"

#include <QListView>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int csvRows = 100000;
constexpr qint64 textBytes = 10 * 1024 * 1024;
constexpr int rounds = 3;

// Finds the longest time the GUI thread went without serving the 5 ms timer. Each tick compares
// the current time with the previous tick and keeps the biggest difference and the moment it
// ended. For example, ticks at 5, 10 and 48 ms give a longest gap of 38 ms that ends at 48 ms.
struct GapMeter {
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    qint64 longestEnd = 0;
    GapMeter()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            if (now - last > longest) {
                longest = now - last;
                longestEnd = now;
            }
            last = now;
        });
    }
    void start()
    {
        clock.start();
        last = 0;
        longest = 0;
        timer.start();
    }
    double stopMs()
    {
        timer.stop();
        // The time since the last tick counts too, so a stall that runs until the stop still shows
        // up.
        return std::max(longest, clock.nsecsElapsed() - last) / 1e6;
    }
};

// The QFile closes when it goes out of scope, so the bytes are flushed before any editor reads the
// returned path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

template <typename Editor, typename Start, typename Shown>
void run(const char *title, const RuleConfig &rule, Start start, Shown shown)
{
    for (int round = 0; round < rounds; ++round) {
        Editor *editor = nullptr;
        // The callback holds a reference to `editor`, which is set only after the view is built,
        // so a refresh fired during construction does nothing.
        auto binding = std::make_shared<ValueRuleBinding>(rule, [&editor](const RuleConfig &r) {
            if (editor)
                editor->refresh(r);
        });
        Editor view(binding, false);
        editor = &view;
        view.resize(600, 800);
        view.show();
        // Lets the show and the first layout finish before the clock starts, so they stay out of
        // the figures.
        QApplication::processEvents();

        GapMeter gaps;
        bool finished = false;
        qint64 finishedAt = 0;
        QElapsedTimer clock;
        // Only the read's end is recorded here; the wait below also needs `shown`, because the
        // data can reach the model after this signal.
        QObject::connect(&view, &Editor::loadFinished, [&] {
            finished = true;
            finishedAt = clock.nsecsElapsed();
        });
        gaps.start();
        clock.start();
        start(view);
        // How long the load call itself blocks the GUI thread before it returns.
        const double startMs = clock.nsecsElapsed() / 1e6;
        // Each pass waits at most 5 ms, so the meter's ticks keep being delivered while this loop
        // polls.
        while (!finished || !shown(view))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        // Let the first paint of the data happen.
        view.repaint();
        const double total = clock.nsecsElapsed() / 1e6;
        const double gap = gaps.stopMs();
        std::printf("%-28s round %d: %8.1f ms total, longest GUI gap %6.1f ms (ending at %.1f ms; "
                    "read done at %.1f ms; load call %.1f ms)\n",
            title, round + 1, total, gap, gaps.longestEnd / 1e6, finishedAt / 1e6, startMs);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The platform is chosen when QApplication is built, so the variable has to be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;

    QByteArray csv;
    csv.reserve(csvRows * 48);
    for (int i = 0; i < csvRows; ++i) {
        // The number is padded to six digits, so i = 7 gives "写真 000007.jpg,旅行 京都 000007.jpg".
        csv += QStringLiteral("写真 %1.jpg,旅行 京都 %1.jpg\n").arg(i, 6, 10, QChar(u'0')).toUtf8();
        // Every tenth row adds a second row with the same first column, which is 10,000 extra rows
        // and 110,000 in all.
        if (i % 10 == 9) // some repeated search names
            csv += QStringLiteral("写真 %1.jpg,again.jpg\n").arg(i, 6, 10, QChar(u'0')).toUtf8();
    }
    const QString csvPath = writeFile(dir, QStringLiteral("names.csv"), csv);

    QByteArray text;
    text.reserve(textBytes + 64);
    // Lines are added until the size reaches 10 MB, so the last line can go past it, which is why
    // 64 bytes of headroom were reserved.
    for (int i = 0; text.size() < textBytes; ++i)
        text += QStringLiteral("新しい名前 %1 summer trip\n").arg(i).toUtf8();
    const QString textPath = writeFile(dir, QStringLiteral("names.txt"), text);

    std::printf("CSV %.1f MB (%lld rows), text %.1f MB\n", csv.size() / 1048576.0,
        qlonglong(csvRows + csvRows / 10), text.size() / 1048576.0);

    run<FromDataCsvTable>(
        "CSV 110,000 rows -> table", *RuleConfig::builtInTemplate(30),
        [&](FromDataCsvTable &t) { t.loadCsvFile(csvPath); },
        [](FromDataCsvTable &t) { return t.model()->rowCount() > 0; });
    run<FromDataTextEditor>(
        "text 10 MB -> editor", *RuleConfig::builtInTemplate(12),
        [&](FromDataTextEditor &e) { e.loadTextFile(textPath); },
        [](FromDataTextEditor &e) {
            // The text counts as shown once either the large-text model has rows or the plain
            // document is not empty.
            return e.largeTextModel()->rowCount() > 0 || !e.textEdit()->document()->isEmpty();
        });
    return 0;
}
