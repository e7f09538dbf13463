/*
 * Converts one sidebar section to and from a JSON object with "kind" and "presets". Encoding fails
 * as a whole when any preset fails. Decoding tells apart a section it cannot place at all (no
 * result) from one it keeps with fewer presets than were stored, which it reports through the
 * optional complete flag.
 */
#include "engine/sidebarsection.h"

#include <QJsonArray>

QJsonValue SidebarSection::toJson() const
{
    QJsonArray array;
    for (const FlowPreset &preset : presets) {
        const QJsonValue json = preset.toJson();
        // One preset that cannot be encoded makes the whole section Undefined, so no partial array
        // is written.
        if (json.isUndefined())
            return QJsonValue(QJsonValue::Undefined);
        array.append(json);
    }
    QJsonObject object;
    object.insert(QStringLiteral("kind"), rulekind::rawValue(kind));
    object.insert(QStringLiteral("presets"), array);
    return object;
}

std::optional<SidebarSection> SidebarSection::fromJson(const QJsonValue &value, bool *complete)
{
    if (complete)
        *complete = true;
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue kindValue = object.value(QStringLiteral("kind"));
    if (!kindValue.isString())
        return std::nullopt;
    const std::optional<RuleKind> kind = rulekind::fromRawValue(kindValue.toString());
    if (!kind)
        return std::nullopt;

    SidebarSection section;
    section.kind = *kind;

    const QJsonValue presetsValue = object.value(QStringLiteral("presets"));
    // A missing or null presets value gives an empty section and still counts as complete.
    if (presetsValue.isUndefined() || presetsValue.isNull())
        return section;
    if (!presetsValue.isArray()) {
        if (complete)
            *complete = false;
        return section;
    }
    // The list is read as a whole: one element that is no preset empties it.
    QList<FlowPreset> presets;
    for (const QJsonValue &element : presetsValue.toArray()) {
        std::optional<FlowPreset> preset = FlowPreset::fromJson(element);
        if (!preset) {
            if (complete)
                *complete = false;
            // The section keeps its kind but gets no presets: [good, bad, good] yields an empty
            // list, not the two good ones.
            return section;
        }
        if (complete && preset->isIncomplete())
            *complete = false;
        presets.append(std::move(*preset));
    }
    section.presets = std::move(presets);
    return section;
}
