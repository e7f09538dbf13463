/*
 * Converts sidebar presets to and from JSON, wraps one rule as a preset, derives the shown form of
 * the title and compares presets. fromJson starts from a default preset and reads each key through
 * one helper, so a missing or null key keeps its default, while a present but unreadable one keeps
 * the default and flags the preset, which then keeps its stored object. titleKey translates the
 * title first and then splits it with an ICU pattern compiled once per process. Equality leaves
 * rawJsonIfIncomplete out.
 */
#include "rules/flowpreset.h"

#include "rules/settings/lenientjson.h"
#include "rules/sharedhelpers.h"
#include "rules/text.h"
#include "rules/uitext.h"

#include <QJsonArray>

#include <memory>

#include <unicode/regex.h>

// Fields not set here keep their defaults: description stays empty, isFlow false and isFavorite
// false.
FlowPreset::FlowPreset(const RuleConfig &rule)
    : id(rule.id)
    , title(rule.usersTitle)
    , systemImageName(rule.usersImageName.isEmpty() ? rulekind::systemImageName(rule.kind)
                                                    : rule.usersImageName)
    , ruleConfigs { rule }
{
}

// Writes every stored field but rawJsonIfIncomplete; the rules go out in list order, each through
// RuleConfig::toJson.
QJsonObject FlowPreset::toJson() const
{
    QJsonArray rules;
    for (const RuleConfig &rule : ruleConfigs)
        rules.append(rule.toJson());
    return QJsonObject {
        { QStringLiteral("id"), lenientjson::uuidText(id) },
        { QStringLiteral("schemaVersion"), schemaVersion },
        { QStringLiteral("title"), title },
        { QStringLiteral("description"), description },
        { QStringLiteral("systemImageName"), systemImageName },
        { QStringLiteral("isFavorite"), isFavorite },
        { QStringLiteral("isFlow"), isFlow },
        { QStringLiteral("ruleConfigs"), rules },
    };
}

// error is filled only for a value that is not an object; every other input gives a preset, with
// no error text.
std::optional<FlowPreset> FlowPreset::fromJson(const QJsonValue &value, QString *error)
{
    if (!value.isObject()) {
        if (error)
            *error = QStringLiteral("typeMismatch: expected a preset object");
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    // The default preset already holds a fresh random id, so a stored object without a readable
    // "id" gets a new one.
    FlowPreset preset;
    bool incomplete = false;

    // A null counts as missing; a present value of the wrong form keeps the
    // default but marks the preset as not read in full.
    auto take = [&](const char *key, auto reader, auto &field) {
        const QJsonValue v = object.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return;
        if (auto read = reader(v))
            field = std::move(*read);
        else
            incomplete = true;
    };
    take("id", lenientjson::readUuid, preset.id);
    take("title", lenientjson::readString, preset.title);
    take("description", lenientjson::readString, preset.description);
    take("systemImageName", lenientjson::readString, preset.systemImageName);
    take("isFavorite", lenientjson::readBool, preset.isFavorite);
    take("isFlow", lenientjson::readBool, preset.isFlow);
    // The rule list is all or nothing: for [good, bad, good] the reader returns no value, so
    // ruleConfigs stays empty and the preset is marked incomplete.
    take(
        "ruleConfigs",
        [](const QJsonValue &v) -> std::optional<QList<RuleConfig>> {
            if (!v.isArray())
                return std::nullopt;
            QList<RuleConfig> rules;
            for (const QJsonValue &element : v.toArray()) {
                auto rule = RuleConfig::fromJson(element);
                if (!rule)
                    return std::nullopt;
                rules.append(std::move(*rule));
            }
            return rules;
        },
        preset.ruleConfigs);
    if (incomplete)
        preset.rawJsonIfIncomplete = object;
    return preset;
}

FlowPreset::TitleKey FlowPreset::titleKey() const
{
    TitleKey result;
    result.key = title;
    // Two greedy groups around "<->", the first match only.
    static const std::unique_ptr<icu::RegexPattern> pattern = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexPattern> p(
            icu::RegexPattern::compile(icu::UnicodeString(u"(.+)<->(.+)"), 0, status));
        return U_SUCCESS(status) ? std::move(p) : nullptr;
    }();
    if (!pattern)
        return result;
    // The match runs on the translated text, so a translation may split where the key does not.
    // Because the first group is greedy, "a<->b<->c" gives "a<->b" and "c".
    const QStringList parts = matchedStrings(UiText::tr(title.toUtf8().constData()), *pattern);
    // Three strings mean a match: the whole text and the two groups.
    if (parts.size() != 3)
        return result;
    result.isSplit = true;
    result.before = parts.at(1);
    result.systemImage = QStringLiteral("arrow.left.arrow.right");
    result.after = parts.at(2);
    return result;
}

// rawJsonIfIncomplete is not compared, so an incomplete preset equals a complete one with the same
// fields.
bool operator==(const FlowPreset &a, const FlowPreset &b)
{
    return a.id == b.id && a.schemaVersion == b.schemaVersion
        && text::canonicalEquals(a.title, b.title)
        && text::canonicalEquals(a.description, b.description)
        && text::canonicalEquals(a.systemImageName, b.systemImageName)
        && a.isFavorite == b.isFavorite && a.isFlow == b.isFlow && a.ruleConfigs == b.ruleConfigs;
}
