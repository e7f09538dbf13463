#pragma once
// A rule dragged inside the application travels as the UTF-8 bytes of its
// compact JSON, Base64-encoded and then scrambled by fixed text steps ("+" and
// "/" exchanged, padding dropped, letter case swapped, order reversed), under
// the rule content type. The reader undoes the steps in reverse order and
// reads the JSON leniently, so any payload that names a kind gives a rule.

#include "rules/ruleconfig.h"

#include <QByteArray>
#include <QMimeData>
#include <QString>

#include <memory>
#include <optional>

class RuleDragPayload {
public:
    // The reader's own failures have domain "decode": -1 for bytes that are
    // not UTF-8, -2 for text that is not Base64. Failures of the JSON reader
    // keep its message and have code 0 in domain "json".
    struct Error {
        QString domain;
        int code = 0;
        QString message;
    };

    static QString contentType() { return QStringLiteral("com.hollisworks.brisalo.rule.config"); }

    static QByteArray transferData(const RuleConfig &rule);
    static std::optional<RuleConfig> fromTransferData(
        const QByteArray &payload, Error *error = nullptr);

    // The text steps alone, over any bytes.
    static QByteArray scramble(const QByteArray &bytes);
    static std::optional<QByteArray> unscramble(const QByteArray &payload, Error *error = nullptr);

    // The rule as drag data under the rule content type, and back.
    static std::unique_ptr<QMimeData> mimeData(const RuleConfig &rule);
    static std::optional<RuleConfig> fromMimeData(const QMimeData *data, Error *error = nullptr);
};
