// Lists a tree of 1,000 folders holding 100 files each (100,000 files),
// sorted and unsorted, and prints the times.
//
//     bench_folderlisting [files-per-folder] [folders]

#include "rules/textio/folderlisting.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Creates folders × perFolder empty files under a temporary root with POSIX mkdir and open, then
// lists the whole tree with collectFolderContents once unsorted and twice sorted, printing entry
// count, time and whether the outcome was incomplete. Arguments below 1, or non-numbers that atoi
// turns into 0, become 1.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int perFolder = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    const int folders = argc > 2 ? std::max(1, atoi(argv[2])) : 1000;
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/brisalo-bench-XXXXXX"));
    if (!root.isValid())
        return 1;

    QElapsedTimer timer;
    timer.start();
    const QByteArray base = QFile::encodeName(root.path());
    for (int d = 0; d < folders; ++d) {
        const QByteArray folder = base + "/Folder " + QByteArray::number(d);
        ::mkdir(folder.constData(), 0700);
        for (int f = 0; f < perFolder; ++f) {
            // f * 37 % perFolder scatters the numbers so that creation order differs from name
            // order: with 100 per folder, f = 3 gives "IMG_11_写真3.jpg". The trailing f keeps names
            // unique when the numbers repeat.
            const QByteArray file = folder + "/IMG_"
                + QByteArray::number(qint64(f) * 37 % perFolder) + "_写真" + QByteArray::number(f)
                + ".jpg";
            const int fd = ::open(file.constData(), O_CREAT | O_WRONLY, 0600);
            if (fd >= 0)
                ::close(fd);
        }
    }
    std::printf("made %d files in %d folders in %lld ms\n", perFolder * folders, folders,
        static_cast<long long>(timer.elapsed()));

    // The second sorted pass repeats the first, so both times appear in the output.
    for (bool sorted : { false, true, true }) {
        QStringList into;
        timer.restart();
        const FolderListingOutcome outcome = collectFolderContents(root.path(), 1, sorted, into, 0);
        std::printf("%s listing: %lld entries in %lld ms%s\n", sorted ? "sorted" : "unsorted",
            static_cast<long long>(into.size()), static_cast<long long>(timer.elapsed()),
            outcome.isComplete() ? "" : " (incomplete)");
    }
    return 0;
}
