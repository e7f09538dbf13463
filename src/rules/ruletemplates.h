#pragma once
// Identity of the built-in rule templates. A template's rule id is the UTF-8
// bytes of its number's text, padded with zero bytes to 16, so it is the same
// at every launch and can be read back from any stored rule. The factories
// themselves are RuleConfig::builtIn…() (ruleconfig.h).

#include <QString>
#include <QUuid>

#include <optional>

namespace ruletemplates {

// No id for a text of more than 16 UTF-8 bytes.
std::optional<QUuid> uuidFromFixedString(const QString &text);
// The bytes before the first zero byte as UTF-8; nothing when not valid UTF-8.
std::optional<QString> fixedString(const QUuid &id);
// A decimal integer with an optional sign and nothing else, read back from
// fixedString(); nothing for any other id.
std::optional<qint64> templateNumber(const QUuid &id);

} // namespace ruletemplates
