#include "export/csvdocument.h"

#include "rules/uitext.h"

#include <QSaveFile>

std::optional<QString> CSVDocument::write(
    const QString &path, const std::optional<QByteArray> &bytes)
{
    if (!bytes)
        return UiText::tr("書き出すデータがありません。");
    QSaveFile file(path);
    // Writing in place would truncate the old file before the new bytes are
    // safe; a folder that takes no temporary file fails instead.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(*bytes) != bytes->size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
