#pragma once
// The built-in table of the 33 symbols the width conversion may convert, their
// three categories and the per-symbol switch a rule stores. The rule record
// names these RuleConfig::SymbolCategory, RuleConfig::SymbolModel and
// RuleConfig::IsOnModel.

#include "rules/enumtext.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// "brakets" is the stored spelling.
enum class RuleSymbolCategory { others, maths, brakets };

template <> struct EnumTextTable<RuleSymbolCategory> {
    static constexpr std::array<const char16_t *, 3> names { u"others", u"maths", u"brakets" };
};

inline size_t qHash(RuleSymbolCategory category, size_t seed = 0)
{
    return qHash(enumtext::rawValue(category), seed);
}

// One row of the built-in table.
struct RuleSymbolModel {
    qint64 id = 0;
    QString fullWidthChara;
    QString halfWidthChara;
    RuleSymbolCategory category = RuleSymbolCategory::others;
    QString name;
    bool canUseMac = true;
    bool canUseWindows = true;

    QJsonObject toJson() const;
    // Every key is required.
    static std::optional<RuleSymbolModel> fromJson(const QJsonValue &value);

    friend bool operator==(const RuleSymbolModel &, const RuleSymbolModel &) = default;
};

size_t qHash(const RuleSymbolModel &symbol, size_t seed = 0);

// The switch of one symbol inside a rule.
struct RuleIsOnModel {
    QUuid id = QUuid::createUuid();
    qint64 symbolID = 0;
    bool isOn = true;

    QJsonObject toJson() const;
    // Fails only when "symbolID" is missing or not an integer; a bad "id" gives
    // a new one, a bad "isOn" true.
    static std::optional<RuleIsOnModel> fromJson(const QJsonValue &value);

    friend bool operator==(const RuleIsOnModel &, const RuleIsOnModel &) = default;
};

size_t qHash(const RuleIsOnModel &isOn, size_t seed = 0);

namespace symbolswitch {

// The 33 rows in table order (ids 1 to 33).
const QList<RuleSymbolModel> &builtInSymbols();
const RuleSymbolModel *symbol(qint64 id);

// One switch per row of the category, in table order, each switched on and
// with a new id.
QList<RuleIsOnModel> defaultSymbolIsOns(RuleSymbolCategory category);

// Keeps the stored switches of the category's own symbols in stored order and
// appends, switched on, every symbol of the category that none of them names.
QList<RuleIsOnModel> reconcileSymbolIsOns(
    const QList<RuleIsOnModel> &stored, RuleSymbolCategory category);

// The full-width and the half-width characters of the switched-on symbols of
// the three lists (others, maths, brackets), position k of one list being the
// width partner of position k of the other.
struct EnabledCharacters {
    QStringList fullWidth;
    QStringList halfWidth;
};
EnabledCharacters enabledSymbolCharacters(const QList<RuleIsOnModel> &others,
    const QList<RuleIsOnModel> &maths, const QList<RuleIsOnModel> &brackets);

} // namespace symbolswitch
