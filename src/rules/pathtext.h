#pragma once
// Paths as text: the small operations every layer needs on a "/"-separated
// absolute path, kept here so each has one meaning. Nothing here touches the
// disk except resolvedAbsolute.
//
// Names are shown differently from how they are stored: a ":" in a name on
// disk is shown as "/" (a "/" cannot be part of a name on disk), and a "/"
// typed into a shown name is written as ":".

#include <QString>
#include <QStringView>

namespace pathtext {

// The path made absolute against the current folder and cleaned as text
// ("a/./b//c/../d" becomes "a/b/d"); ".." is taken textually.
QString cleanAbsolute(const QString &path);

// Like cleanAbsolute, but a ".." goes where the kernel takes it: after "L/"
// it leaves the folder L links to, not L's own folder. The part up to the
// last ".." is resolved on disk and only the rest is cleaned as text. Empty
// for an empty path or a ".." that leads nowhere.
QString resolvedAbsolute(const QString &path);

// The text after the last "/", or the whole path when it holds none.
QStringView lastComponentView(const QString &path);
QString lastComponent(const QString &path);

// The path up to its last "/"; "/" for a top-level entry or a path without
// a "/".
QString parent(const QString &path);

// The folder and a name joined by one "/" (the root adds none).
QString joined(const QString &folder, QStringView name);

// A name on disk as shown ("a:b" becomes "a/b"), and back.
QString toDisplayName(QString onDisk);
QString toDiskName(QString shown);

} // namespace pathtext
