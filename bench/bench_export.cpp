// The CSV export of 100,000 shown items with all seven columns, timed through
// the export model as the sheet starts it: UTF-8 (converts), and Shift JIS
// where the last item holds a character Shift JIS lacks (the conversion fails
// at the end and the scan walks every cell). While each runs, a 5 ms timer on
// the GUI thread measures the longest gap between its ticks.

#include "engine/itemlistmanager.h"
#include "export/csvexport.h"
#include "export/exportcsvmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// For two lists of 100,000 items, one ending in a character Shift JIS cannot hold, this builds an
// ItemListManager and an ExportCSVManager with all seven columns and a header, then runs
// generateCSVData five times per encoding through timeGeneration. timeGeneration waits until the
// future is finished and the manager no longer reports generating, while a 5 ms QTimer records the
// longest gap between ticks. The result, cache size and issue count are read from the manager
// afterwards. report sorts runs by time and prints the median run with min, max and the worst gap
// of all runs.
constexpr int itemCount = 100000;
constexpr int rounds = 5;

QList<ItemModel> makeItems(bool failingLast)
{
    QList<ItemModel> items;
    items.reserve(itemCount);
    // Base time is 2023-04-01 09:00 UTC; every other date is an offset from it.
    const qint64 base = QDateTime(QDate(2023, 4, 1), QTime(9, 0), Qt::UTC).toMSecsSinceEpoch();
    for (int i = 0; i < itemCount; ++i) {
        ItemModel item;
        item.id = QUuid::createUuid();
        // The quote and comma in the name force CSV quoting of the name and path cells.
        const QString name
            = QStringLiteral("写真 %1 \"旅行\", 京都.jpg").arg(i, 6, 10, QChar(u'0'));
        item.previousName = name;
        item.newName = QStringLiteral("2023-04-01 旅行 %1.jpg").arg(i, 6, 10, QChar(u'0'));
        item.path = item.url = QStringLiteral("/home/user/ピクチャ/2023/京都/") + name;
        item.parentUrl = QStringLiteral("/home/user/ピクチャ/2023/京都");
        // Created and modified dates step by 61 s and 97 s, so the two columns differ for every
        // item after the first.
        item.creationDate = QDateTime::fromMSecsSinceEpoch(base + qint64(i) * 61000, Qt::UTC);
        item.modifiedDate = QDateTime::fromMSecsSinceEpoch(base + qint64(i) * 97000, Qt::UTC);
        // Only even items get a shooting date, so half the shooting cells are empty.
        if (i % 2 == 0)
            item.shootingDate = QDateTime::fromMSecsSinceEpoch(base + qint64(i) * 1234, Qt::UTC);
        item.addedNum = i + 1;
        item.isExists = true;
        items.append(item);
    }
    if (failingLast)
        items.last().newName = QStringLiteral("最後 😀.jpg");
    return items;
}

// One timed generation: wall time, longest GUI gap, the future's result, cached CSV size and
// encoding issue count.
struct Run {
    double ms = 0;
    double longestGapMs = 0;
    bool ok = false;
    qsizetype bytes = 0;
    qsizetype issues = 0;
};

Run timeGeneration(ExportCSVManager &manager, TextEncodingPreference encoding)
{
    QElapsedTimer gapClock;
    double longestGap = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // Each tick records the time since the previous tick or restart and keeps the largest.
        longestGap = std::max(longestGap, gapClock.nsecsElapsed() / 1e6);
        gapClock.restart();
    });
    ticker.start();
    gapClock.start();

    QElapsedTimer clock;
    clock.start();
    QFuture<bool> future = manager.generateCSVData(encoding);
    // The gap also counts the GUI thread's own part of starting the run.
    longestGap = std::max(longestGap, gapClock.nsecsElapsed() / 1e6);
    gapClock.restart();
    // Both conditions are checked, since the future can finish before the manager clears its
    // generating state.
    while (!future.isFinished() || manager.isGeneratingCSV())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    Run run;
    run.ms = clock.nsecsElapsed() / 1e6;
    run.longestGapMs = std::max(longestGap, gapClock.nsecsElapsed() / 1e6);
    run.ok = future.result();
    // A missing cache counts as 0 bytes.
    run.bytes = manager.exportedCSVDataCache() ? manager.exportedCSVDataCache()->size() : 0;
    run.issues = manager.csvEncodingIssues().size();
    return run;
}

void report(const char *label, QList<Run> runs)
{
    // Runs are sorted by time, so with five runs the median is the third and first/last are
    // min/max.
    std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) { return a.ms < b.ms; });
    double gap = 0;
    for (const Run &r : runs)
        gap = std::max(gap, r.longestGapMs);
    const Run &median = runs.at(runs.size() / 2);
    std::printf("%-34s median %7.1f ms  (min %7.1f, max %7.1f)  longest GUI gap %5.1f ms  "
                "ok=%d bytes=%lld issues=%lld\n",
        label, median.ms, runs.first().ms, runs.last().ms, gap, int(median.ok),
        qlonglong(median.bytes), qlonglong(median.issues));
}

} // namespace

int main(int argc, char **argv)
{
    // Settings of its own, never the user's.
    QTemporaryDir config(QDir::tempPath() + QStringLiteral("/brisalo-bench-config-XXXXXX"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QCoreApplication app(argc, argv);
    // The Japanese locale is the default for everything that formats afterwards, including the
    // date cells.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));

    const QList<ColumnSetting::ColumnType> all { ColumnSetting::ColumnType::previousName,
        ColumnSetting::ColumnType::newName, ColumnSetting::ColumnType::createdAt,
        ColumnSetting::ColumnType::modifiedAt, ColumnSetting::ColumnType::addedAt,
        ColumnSetting::ColumnType::shootingAt, ColumnSetting::ColumnType::itemPath };

    // The UTF-8 list comes first, then the list whose last name fails in Shift JIS.
    for (const bool failing : { false, true }) {
        ItemListManager list;
        list.appendItems(makeItems(failing));
        ExportCSVManager manager(&list);
        manager.setExportCsvTargetColumns(all);
        manager.setIsExportCsvIncludeHeader(true);
        QList<Run> runs;
        const auto encoding = TextEncodingPreference::specific(
            failing ? StringEncoding::shiftJIS : StringEncoding::utf8);
        for (int r = 0; r < rounds; ++r)
            runs.append(timeGeneration(manager, encoding));
        report(failing ? "Shift JIS, failing + scan" : "UTF-8", runs);
        // Only the list without the failing name is also exported in Shift JIS, where every cell
        // converts.
        if (!failing) {
            QList<Run> sjis;
            for (int r = 0; r < rounds; ++r)
                sjis.append(timeGeneration(
                    manager, TextEncodingPreference::specific(StringEncoding::shiftJIS)));
            report("Shift JIS, converts", sjis);
        }
    }
    return 0;
}
