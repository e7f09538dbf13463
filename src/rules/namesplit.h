#pragma once
// The name split every transform and the item record share: a name is read
// as a path string; its extension is the text after the last "." of its last
// "/"-separated component, and there is none when that component has no "."
// or its only "." is the first character (".bashrc"), or nothing follows the
// last "." ("a."). The split is lossless: base + dottedExt == name.

#include <QString>

struct NameSplit {
    QString base; // the name without the extension and its dot
    QString extNoDot; // empty when there is no extension

    QString dottedExt() const { return extNoDot.isEmpty() ? QString() : u'.' + extNoDot; }
};

NameSplit splitName(const QString &name);

// The extension alone (splitName(name).extNoDot, without building the base).
QString pathExtension(const QString &name);
