#pragma once
// The errors of a rename run. The code is not a value of its own: the user
// sees it only inside the message.

#include <QHashFunctions>
#include <QString>

#include <optional>

enum class BRZError {
    runRename1, // a failed move of the first pass
    runRename2, // a failed move of the second pass
    unknownError,
    notReadyToRename, // the last check before a run found a problem
};

// Equal and hashed by case.
inline size_t qHash(BRZError error, size_t seed = 0)
{
    return qHash(static_cast<int>(error), seed);
}

// The case name, and back (nullopt for an unknown name).
QString brzErrorName(BRZError error);
std::optional<BRZError> brzErrorFromName(const QString &name);

// The code shown inside the message; none for notReadyToRename.
std::optional<int> brzErrorCode(BRZError error);

// The localized description.
QString brzErrorMessage(BRZError error);

namespace brzerror {
// The same description under the name the error's own type gives it.
inline QString localizedDescription(BRZError error)
{
    return brzErrorMessage(error);
}
} // namespace brzerror
