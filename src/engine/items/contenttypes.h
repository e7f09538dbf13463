#pragma once
// The content types of the type filter that are known by an identifier
// rather than a MIME name: types the shared MIME database lacks (Swift
// sources, property lists, Apple's archive and script formats, USD scenes)
// or only has as an alias of a broader type (HEIC images under HEIF, MPEG-2
// video under MPEG). Each carries its usual file-name extensions and a title,
// so choosing one filters by those extensions like any MIME type.
//
// The filter's stored value stays a text: a MIME name, or one of these
// identifiers where the system's database has no type of its own for it.
// resolvedType() maps both back to what the filter uses.

#include <QString>
#include <QStringList>

#include <optional>

namespace contenttypes {

struct IdentifiedType {
    const char *identifier;
    // MIME names a newer database may hold for the type, space-separated;
    // the first that is a type of its own (not an alias of another) takes
    // the identifier's place.
    const char *mimeCandidates;
    // Lower case, space-separated, the usual one first.
    const char *extensions;
    // The title in Japanese, English and Chinese.
    const char *ja;
    const char *en;
    const char *zh;
};

// The table's entry for an identifier; none for any other text.
const IdentifiedType *identifiedType(const QString &identifier);

// The title in the user's language, and the extensions without dots.
QString title(const IdentifiedType &type);
QStringList extensions(const IdentifiedType &type);

// What a stored or chosen value stands for on this system: a MIME type's
// own name (an alias gives the type it belongs to), for an identifier the
// MIME name that takes its place or else the identifier itself; empty when
// the value names no type.
QString resolvedType(const QString &value);

// The file-name extensions (without dots) of a resolved type; none for an
// unknown type or one without extensions.
std::optional<QStringList> filenameExtensionsOf(const QString &type);

} // namespace contenttypes
