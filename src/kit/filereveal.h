#pragma once
// Showing files selected in the desktop's file manager. The request goes to
// org.freedesktop.FileManager1.ShowItems with every URL at once; when no file
// manager answers on the session bus, the folder holding the first existing
// file (else the first URL) is opened with QDesktopServices instead.
//
//     FileReveal::reveal({ QUrl::fromLocalFile(path) });

#include <QList>
#include <QUrl>

namespace FileReveal {

inline constexpr char kService[] = "org.freedesktop.FileManager1";
inline constexpr char kPath[] = "/org/freedesktop/FileManager1";
inline constexpr char kInterface[] = "org.freedesktop.FileManager1";

// Asynchronous; returns at once. Does nothing for an empty list.
void reveal(const QList<QUrl> &urls);

// The folder opened when no file manager service answers.
QUrl fallbackFolder(const QList<QUrl> &urls);

} // namespace FileReveal
