#pragma once
// Strict readers of single JSON values for the lenient record decoders: each
// answers a value only when the JSON value has exactly the expected form, and
// nothing otherwise (a null, another type, a fraction or an out-of-range
// number), so the caller can fall back to the field's own default. Qt's
// coercing getters (toString() on a number gives "") must not be used for this.

#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

namespace lenientjson {

std::optional<bool> readBool(const QJsonValue &value);
std::optional<QString> readString(const QJsonValue &value);
// A whole number that fits a signed 64-bit integer.
std::optional<qint64> readInteger(const QJsonValue &value);
// Exactly the 36-character 8-4-4-4-12 form, either letter case, no braces.
std::optional<QUuid> readUuid(const QJsonValue &value);
std::optional<QUuid> uuidFromText(QStringView text);

// The upper-case 36-character form the records write.
QString uuidText(const QUuid &id);

} // namespace lenientjson
