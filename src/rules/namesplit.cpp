#include "rules/namesplit.h"

namespace {

// The index of the dot that starts the extension, or -1.
qsizetype extensionDot(const QString &name)
{
    const qsizetype componentStart = name.lastIndexOf(u'/') + 1;
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot that opens its component marks a hidden name, not an extension;
    // a trailing dot leaves nothing to be an extension.
    if (dot <= componentStart || dot == name.size() - 1)
        return -1;
    return dot;
}

} // namespace

NameSplit splitName(const QString &name)
{
    const qsizetype dot = extensionDot(name);
    if (dot < 0)
        return { name, QString() };
    return { name.left(dot), name.mid(dot + 1) };
}

QString pathExtension(const QString &name)
{
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? QString() : name.mid(dot + 1);
}
