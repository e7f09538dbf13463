#pragma once
// Short descriptions of the machine the application runs on, for support
// requests.

#include <QString>
#include <QStringList>

namespace systeminfo {

// The operating system's version as numbers: "major.minor" when the patch
// number is 0 (or absent), else "major.minor.patch"; no other text. Read from
// VERSION_ID of the first os-release file that has one (/etc/os-release, then
// /usr/lib/os-release); without one, from the kernel release.
QString osVersionString();
QString osVersionString(const QStringList &osReleasePaths, const QString &kernelRelease);

// "major.minor[.patch]" from the leading numbers of a version text ("12" gives
// "12.0", "22.04.3 LTS" gives "22.4.3"); the empty text when it starts with no
// number.
QString versionNumbersText(const QString &version);

// The machine's model as its firmware names it, or "Unknown device" when the
// name cannot be read or is empty.
QString macModelName();
QString macModelName(const QString &productNamePath);

} // namespace systeminfo
