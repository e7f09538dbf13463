/*
 * Reads the operating system's version and the machine's model name from text files.
 * osVersionString tries each os-release path for a VERSION_ID line, reduces its value to numbers
 * with versionNumbersText, and falls back to the kernel release text. macModelName reads a
 * firmware product-name file with a bounded read. Both have overloads that take the paths, so
 * other files can be read in place of the system ones.
 */
#include "kit/systeminfo.h"

#include <QFile>
#include <QSysInfo>

#include <algorithm>

namespace systeminfo {

namespace {

// The value of one KEY=value line of an os-release file, unquoted.
QString osReleaseValue(const QString &path, QLatin1String key)
{
    QFile file(path);
    // A missing or unreadable file gives the empty text, which the caller treats like a file
    // without the key.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // The key must be followed directly by '=', so a line whose key merely begins with the
        // requested key is skipped. The first matching line wins.
        if (!line.startsWith(key) || line.size() <= key.size() || line.at(key.size()) != u'=')
            continue;
        QString value = line.mid(key.size() + 1).trimmed();
        // One pair of matching quotes, double or single, is removed: "22.04" in double quotes
        // gives 22.04. A lone or mismatched quote stays.
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
            && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return QString();
}

} // namespace

QString versionNumbersText(const QString &version)
{
    qulonglong parts[3] = { 0, 0, 0 };
    int found = 0;
    qsizetype i = 0;
    const qsizetype n = version.size();
    // Each round reads one run of ASCII digits: "22.04.3 LTS" gives 22, 4 and 3, and parsing stops
    // after three parts or at the first run not followed by '.'. Values are capped at 999999999,
    // so a long run cannot overflow.
    while (found < 3 && i < n && version.at(i).isDigit() && version.at(i).unicode() < 128) {
        qulonglong value = 0;
        while (i < n && version.at(i).unicode() >= u'0' && version.at(i).unicode() <= u'9') {
            value = std::min<qulonglong>(value * 10 + (version.at(i).unicode() - u'0'), 999999999);
            ++i;
        }
        parts[found++] = value;
        if (i < n && version.at(i) == u'.')
            ++i;
        else
            break;
    }
    if (found == 0)
        return QString();
    // A missing minor prints as 0, and a patch of 0 is left off: "5.10.0" gives "5.10", and
    // leading zeros vanish ("04" gives 4).
    QString out = QString::number(parts[0]) + u'.' + QString::number(parts[1]);
    if (parts[2] >= 1)
        out += u'.' + QString::number(parts[2]);
    return out;
}

QString osVersionString(const QStringList &osReleasePaths, const QString &kernelRelease)
{
    for (const QString &path : osReleasePaths) {
        // A file whose VERSION_ID yields no number counts as absent, so the next path is tried.
        const QString text = versionNumbersText(osReleaseValue(path, QLatin1String("VERSION_ID")));
        if (!text.isEmpty())
            return text;
    }
    // A kernel release such as "6.5.0-14-generic" stops at the '-' and gives "6.5".
    return versionNumbersText(kernelRelease);
}

QString osVersionString()
{
    return osVersionString(
        { QStringLiteral("/etc/os-release"), QStringLiteral("/usr/lib/os-release") },
        QSysInfo::kernelVersion());
}

QString macModelName(const QString &productNamePath)
{
    QFile file(productNamePath);
    if (file.open(QIODevice::ReadOnly)) {
        // The firmware field is short; a bounded read keeps a strange file harmless.
        QByteArray bytes = file.read(256);
        // The text ends at the first NUL byte, and simplified() drops the trailing newline and
        // collapses inner whitespace.
        const qsizetype nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
        const QString name = QString::fromUtf8(bytes).simplified();
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("Unknown device");
}

QString macModelName()
{
    return macModelName(QStringLiteral("/sys/class/dmi/id/product_name"));
}

} // namespace systeminfo
