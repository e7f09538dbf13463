/*
 * Holds the non-template helpers behind the JSON codings: the UUID text form, a check that a value
 * tree can be written as JSON, and conversion between one JSON value of any type and its compact
 * text. QJsonDocument holds only objects and arrays, so scalars are written and read inside a
 * one-element array.
 */
#include "rules/settings/jsoncoding.h"

#include <QJsonParseError>

namespace jsoncoding {

QString uuidText(const QUuid &uuid)
{
    // QUuid::toString gives lower-case hex, so the result is upper-cased.
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> uuidFromText(const QString &text)
{
    // QUuid::fromString also takes braces and answers the nil UUID for junk,
    // so the form is checked first.
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < 36; ++i) {
        const char16_t c = text.at(i).unicode();
        // Dashes belong at offsets 8, 13, 18 and 23, the 8-4-4-4-12 grouping; every other position
        // must be a hex digit.
        const bool dash = (i == 8 || i == 13 || i == 18 || i == 23);
        const bool hex
            = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (dash ? c != u'-' : !hex)
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

bool isEncodable(const QJsonValue &json)
{
    switch (json.type()) {
    case QJsonValue::Undefined:
        return false;
    case QJsonValue::Double:
        // NaN and both infinities fail, wherever they sit in the tree.
        return std::isfinite(json.toDouble());
    case QJsonValue::Array:
        for (const QJsonValue &element : json.toArray()) {
            if (!isEncodable(element))
                return false;
        }
        return true;
    case QJsonValue::Object: {
        const QJsonObject object = json.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (!isEncodable(it.value()))
                return false;
        }
        return true;
    }
    default:
        return true;
    }
}

std::optional<QByteArray> serialize(const QJsonValue &json)
{
    if (!isEncodable(json))
        return std::nullopt;
    if (json.isObject())
        return QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact);
    if (json.isArray())
        return QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact);
    // A document holds only objects and arrays: write the value inside one.
    const QByteArray wrapped = QJsonDocument(QJsonArray { json }).toJson(QJsonDocument::Compact);
    // For a string, wrapped is ["x"]; dropping the first and last byte leaves "x".
    return wrapped.mid(1, wrapped.size() - 2);
}

std::optional<QJsonValue> parse(const QByteArray &bytes)
{
    QJsonParseError error;
    // Wrapping lets scalars parse. The size check rejects text such as "1,2", which becomes two
    // elements, and empty input, which becomes an empty array.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + bytes + "]", &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

} // namespace jsoncoding
