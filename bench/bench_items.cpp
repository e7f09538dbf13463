// Building items from many ordinary (non-image) files: time per item, serial
// and in parallel, and the memory the built items hold.

#include "engine/items/filefacts.h"
#include "engine/items/itemmodel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <cstdio>
#include <cstdlib>
#include <numeric>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Reads the second field of statm, the resident page count, and multiplies it by the page size.
// Returns 0 if the file can't be read or has fewer than two fields.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// CPU time of the whole process (all threads), in milliseconds.
double cpuMs()
{
    // Adds user and system time, which covers every thread of the process.
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? atoi(argv[1]) : 100000;
    // With "parallel" as the second argument, the serial loop runs zero times.
    const bool parallelOnly = argc > 2 && qstrcmp(argv[2], "parallel") == 0;

    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/brisalo-bench-XXXXXX"));
    // Cycled by i % 8, and the list includes no extension and a double one. For example, i = 9
    // gives "file 000009 名前.pdf".
    const char *extensions[] = { ".txt", ".pdf", ".docx", ".mp3", "", ".tar.gz", ".c", ".md" };
    QStringList paths;
    paths.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString path = dir.filePath(QStringLiteral("file %1 名前%2")
                                              .arg(i, 6, 10, QLatin1Char('0'))
                                              .arg(QLatin1String(extensions[i % 8])));
        // Each file is created empty and closed right away; only its name and metadata matter
        // here.
        const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0)
            ::close(fd);
        paths << path;
    }
    std::printf("files: %d in %s\n", count, qPrintable(dir.path()));

    // Warm the type database so both runs pay the same.
    ItemModel::make(paths.first(), 0);

    QElapsedTimer timer;
    // Where the time goes: the file-system read and the content type alone.
    timer.start();
    for (const QString &path : std::as_const(paths))
        FileFacts::stat(path);
    const qint64 statMs = timer.elapsed();
    timer.restart();
    for (const QString &path : std::as_const(paths))
        FileFacts::contentTypeForName(path.mid(path.lastIndexOf(u'/') + 1), false);
    const qint64 mimeMs = timer.elapsed();

    timer.restart();
    double cpu = cpuMs();
    QList<ItemModel> serial;
    serial.reserve(count);
    for (int i = 0; i < (parallelOnly ? 0 : count); ++i)
        serial.append(ItemModel::make(paths.at(i), i));
    const qint64 serialMs = timer.elapsed();
    const double serialCpu = cpuMs() - cpu;
    // Clearing and squeezing frees the serial items, so the resident size taken next does not
    // include them.
    serial.clear();
    serial.squeeze();

    // The size before and after the parallel build, divided by count, gives the bytes per item,
    // including the list's own slots.
    const qint64 before = residentBytes();
    timer.restart();
    cpu = cpuMs();
    // Each worker writes its own slots: no ordered reduction, no lock.
    QList<ItemModel> parallel(count);
    // The indices 0 to count-1 drive blockingMap, which returns only after every index has been
    // handled.
    QList<qint64> numbers(count);
    std::iota(numbers.begin(), numbers.end(), 0);
    QtConcurrent::blockingMap(
        numbers, [&paths, &parallel](qint64 i) { parallel[i] = ItemModel::make(paths.at(i), i); });
    const qint64 parallelMs = timer.elapsed();
    const double parallelCpu = cpuMs() - cpu;
    const qint64 after = residentBytes();

    int existing = 0;
    for (const ItemModel &item : parallel)
        existing += item.isExists ? 1 : 0;

    double load[3] = {};
    getloadavg(load, 3);
    std::printf("load average before: %.1f\n", load[0]);
    std::printf("parts:    stat %lld ms, content type %lld ms (serial)\n", statMs, mimeMs);
    if (!parallelOnly)
        std::printf("serial:   %lld ms wall, %.0f ms CPU (%.2f us CPU per item)\n", serialMs,
            serialCpu, serialCpu * 1000.0 / count);
    std::printf("parallel: %lld ms wall, %.0f ms CPU (%.2f us CPU per item, %d threads)\n",
        parallelMs, parallelCpu, parallelCpu * 1000.0 / count,
        QThreadPool::globalInstance()->maxThreadCount());
    std::printf("memory:   %.0f bytes per item (record %zu bytes)\n",
        double(after - before) / count, sizeof(ItemModel));
    std::printf("existing: %d of %d\n", existing, count);
    // Exits with 0 only when every built item reports that its file exists.
    return existing == count ? 0 : 1;
}
