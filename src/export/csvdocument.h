#pragma once
// Writes the export's bytes to the file the user chose. The file is written
// through QSaveFile: it appears complete or not at all, so a failed write
// (unwritable folder, full disk) never leaves a truncated file, and no
// temporary file stays behind.

#include <QByteArray>
#include <QString>

#include <optional>

class CSVDocument {
public:
    // The content type the save panel offers, and its file name extension.
    static constexpr const char *kMimeType = "text/csv";
    static constexpr const char *kSuffix = "csv";

    // Writes `bytes` to `path`. No value on success, else the reason, for
    // the user. Having no bytes ready is a failure and writes nothing.
    static std::optional<QString> write(
        const QString &path, const std::optional<QByteArray> &bytes);
};
