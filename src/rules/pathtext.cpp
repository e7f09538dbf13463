/*
 * Text operations on "/"-separated paths: making a path absolute, cleaning it, splitting and
 * joining components, and mapping between shown and stored names. Only resolvedAbsolute reads the
 * disk, by passing the part of the path up to its last ".." to realpath.
 */
#include "rules/pathtext.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <cstdlib>
#include <limits.h>
#include <stdlib.h>

namespace pathtext {

namespace {

QString absolute(const QString &path)
{
    return QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path);
}

} // namespace

QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(absolute(path));
}

QString resolvedAbsolute(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QString whole = absolute(path);
    // The path is absolute, so the first part is empty and rejoining puts the leading "/" back.
    const QList<QStringView> parts = QStringView(whole).split(u'/');
    qsizetype lastUp = -1;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (parts.at(i) == u"..")
            lastUp = i;
    }
    // With no "..", the disk is not needed and the result equals cleanAbsolute's.
    if (lastUp < 0)
        return QDir::cleanPath(whole);
    QString head;
    for (qsizetype i = 0; i <= lastUp; ++i) {
        if (i > 0)
            head += u'/';
        head += parts.at(i);
    }
    // realpath follows links and fails when the prefix does not exist, which gives the empty
    // result. For "/a/L/../b", "/a/L/.." is resolved on disk and "/b" is then appended.
    char *resolved = ::realpath(QFile::encodeName(head).constData(), nullptr);
    if (!resolved)
        return QString();
    QString out = QFile::decodeName(resolved);
    // realpath mallocs its result when given no buffer, so it is freed with free.
    std::free(resolved);
    for (qsizetype i = lastUp + 1; i < parts.size(); ++i) {
        out += u'/';
        out += parts.at(i);
    }
    return QDir::cleanPath(out);
}

QStringView lastComponentView(const QString &path)
{
    // With no "/", lastIndexOf gives -1, so slicing starts at 0 and returns the whole path.
    return QStringView(path).sliced(path.lastIndexOf(u'/') + 1);
}

QString lastComponent(const QString &path)
{
    return lastComponentView(path).toString();
}

QString parent(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // A slash at index 0, as in "/a", or no slash at all gives the root.
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString joined(const QString &folder, QStringView name)
{
    // One allocation: item records join a path for every file.
    QString path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    // Joining to the root would otherwise give "//name".
    if (folder != u"/")
        path.append(u'/');
    path.append(name);
    return path;
}

QString toDisplayName(QString onDisk)
{
    // The parameter is a copy, so the replacement in place leaves the caller's string as it was.
    return onDisk.replace(u':', u'/');
}

QString toDiskName(QString shown)
{
    return shown.replace(u'/', u':');
}

} // namespace pathtext
