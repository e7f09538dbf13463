#pragma once
// What the item-taking transforms (sequences, metaData, parentFolderName) read
// of an item. The engine fills it from its item record, so the transforms
// stay free of the engine.

#include <QDateTime>
#include <QString>

#include <optional>

struct TransformItemFacts {
    QString parentPath; // the folder holding the item (absolute path)
    QDateTime creationDate;
    QDateTime modifiedDate;
    std::optional<QDateTime> shootingDate;
};
