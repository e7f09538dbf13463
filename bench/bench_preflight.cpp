// The rename run's pre-flight check alone, over one folder of many files
// (it reads the disk but moves nothing, so it runs again and again).
//
//     bench_preflight [files] [rounds]   (default: 100000 7)

#include "engine/run/renamepreflight.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A count that does not parse, or is zero or negative, becomes 1: atoi gives 0 for text, and
    // std::max lifts it.
    const int files = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
    // The folder and every file made in it are removed when main returns.
    QTemporaryDir dir;
    QList<MoveTarget> targets;
    targets.reserve(files);
    for (int i = 0; i < files; ++i) {
        MoveTarget t;
        t.folder = dir.path();
        // Six digits, zero padded: i = 42 gives "IMG_000042.jpg", temp "IMG_000042~.jpg" and new
        // name "photo 000042.jpg".
        t.oldName = QStringLiteral("IMG_%1.jpg").arg(i, 6, 10, QLatin1Char('0'));
        t.tempName = QStringLiteral("IMG_%1~.jpg").arg(i, 6, 10, QLatin1Char('0'));
        t.newName = QStringLiteral("photo %1.jpg").arg(i, 6, 10, QLatin1Char('0'));
        t.index = i;
        // Each old name must exist on disk, so the check reads real entries. The files are created
        // empty.
        const int fd = ::open(QFile::encodeName(t.oldPath()).constData(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0)
            ::close(fd);
        targets.append(t);
    }
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        const RenamePreflight::Result result = RenamePreflight::check(targets);
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (!result.ok())
            std::printf("refused\n");
    }
    // After sorting, index size/2 is the median: with 7 rounds, the 4th fastest. front() is the
    // best round.
    std::sort(times.begin(), times.end());
    std::printf("pre-flight over %d files: median %.1f ms, best %.1f ms\n", files,
        times[times.size() / 2], times.front());
    return 0;
}
