#pragma once
// The errors that stop a rename run (or keep it from starting).

#include <QHashFunctions>
#include <QString>

#include <optional>

enum class BRZError {
    runRename1,
    runRename2,
    unknownError,
    notReadyToRename,
};

namespace brzerror {

// The message the user sees; the code, where there is one, is part of it.
QString localizedDescription(BRZError error);

} // namespace brzerror

inline size_t qHash(BRZError error, size_t seed = 0)
{
    return qHash(int(error), seed);
}
