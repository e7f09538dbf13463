#pragma once
// Shared fixtures for the test programs: a fresh temporary folder that makes
// files on request, and a test main that points every settings store at a
// private XDG_CONFIG_HOME so no test touches the user's configuration.

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/time.h>

namespace testsupport {

class TempDir {
public:
    TempDir()
        : m_dir(QDir::tempPath() + QStringLiteral("/brisalo-test-XXXXXX"))
    {
    }

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &relative) const { return m_dir.filePath(relative); }

    // Makes a file (and its parent folders) holding `contents`; returns its path.
    QString makeFile(const QString &relative, const QByteArray &contents = QByteArray(),
        const QDateTime &modified = QDateTime())
    {
        const QString full = makeFileAt(filePath(relative), contents);
        if (full.isEmpty())
            return QString();
        if (modified.isValid()) {
            struct timeval tv[2];
            const qint64 ms = modified.toMSecsSinceEpoch();
            tv[0].tv_sec = tv[1].tv_sec = ms / 1000;
            tv[0].tv_usec = tv[1].tv_usec = (ms % 1000) * 1000;
            ::utimes(QFile::encodeName(full).constData(), tv);
        }
        return full;
    }

    // The same at any path; "" when it could not be written.
    static QString makeFileAt(const QString &full, const QByteArray &contents)
    {
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile f(full);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(contents);
        f.close();
        return full;
    }

    QString makeDir(const QString &relative)
    {
        const QString full = filePath(relative);
        QDir().mkpath(full);
        return full;
    }

    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
};

// Gives the process a private configuration folder for its whole life.
inline void isolateSettings()
{
    static QTemporaryDir configHome(QDir::tempPath() + QStringLiteral("/brisalo-config-XXXXXX"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
}

} // namespace testsupport

#define BRISALO_TEST_MAIN_IMPL(TestObject, AppClass)                                               \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        testsupport::isolateSettings();                                                            \
        AppClass app(argc, argv);                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

// For tests of the core (no display).
#define BRISALO_TEST_MAIN(TestObject) BRISALO_TEST_MAIN_IMPL(TestObject, QCoreApplication)
// For widget tests (run on the offscreen platform).
#define BRISALO_WIDGET_TEST_MAIN(TestObject) BRISALO_TEST_MAIN_IMPL(TestObject, QApplication)
