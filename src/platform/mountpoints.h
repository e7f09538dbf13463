#pragma once
// Which paths are the roots of volumes, answered for many paths at once, as
// isVolume (rules/sharedhelpers.h) answers each. A stat per path costs far
// more than the rest of a validation of a long list, so the mount table is
// read once and each folder is resolved once; only the last component is not
// followed (a link to a mount root is not itself one), as a single statx
// without following would answer.

#include <QHash>
#include <QSet>
#include <QString>

class MountPoints {
public:
    // The mount table of this process as it is now.
    static MountPoints current();

    // Whether the table could be read; without it every question is
    // isVolume's, one statx per path.
    bool isValid() const { return m_valid; }

    // `path` is a cleaned absolute path. Not thread-safe (keeps a cache).
    bool isMountRoot(const QString &path);

    // The mount points listed in a mountinfo text, escapes undone.
    static QSet<QString> parseMountInfo(const QByteArray &mountInfo);

private:
    QString canonicalFolder(const QString &folder);

    bool m_valid = false;
    QSet<QString> m_points;
    // The folders that hold at least one mount point, so that most items are
    // answered by one lookup of their folder.
    QSet<QString> m_holders;
    QHash<QString, QString> m_canonical;
    QString m_lastFolder;
    QString m_lastCanonical;
};
