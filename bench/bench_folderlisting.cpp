// Lists a tree of 1,000 folders holding 100 files each (100,000 files),
// sorted and unsorted, and prints the times.

#include "rules/textio/folderlisting.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/brisalo-bench-XXXXXX"));
    if (!root.isValid())
        return 1;

    QElapsedTimer timer;
    timer.start();
    const QByteArray base = QFile::encodeName(root.path());
    for (int d = 0; d < 1000; ++d) {
        const QByteArray folder = base + "/Folder " + QByteArray::number(d);
        ::mkdir(folder.constData(), 0700);
        for (int f = 0; f < 100; ++f) {
            const QByteArray file = folder + "/IMG_" + QByteArray::number(f * 37 % 100) + "_写真"
                + QByteArray::number(f) + ".jpg";
            const int fd = ::open(file.constData(), O_CREAT | O_WRONLY, 0600);
            if (fd >= 0)
                ::close(fd);
        }
    }
    std::printf("made 100,000 files in 1,000 folders in %lld ms\n",
        static_cast<long long>(timer.elapsed()));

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
