/*
 * Keeps two toolbar preferences in memory, read once from the store when the manager is built, and
 * writes each assignment straight back to that store. The label style is held as its raw stored
 * number and mapped to the enum, or to Qt's tool-button style, on each read. The typed setter goes
 * through the raw setter, so both of its change signals come from one place.
 */
#include "engine/settingsmanager.h"

#include "rules/settings/settingvalue.h"

namespace {
const SettingValue<bool> useLabeledButtonInToolbarSetting { "useLabeledButtonInToolbar", false };
const SettingValue<qint64> toolbarLabelStyleSetting { "mainWindowToolbarLabelStyle", 0 };
} // namespace

SettingsManager *SettingsManager::shared()
{
    // Created on the first call and never deleted; initialising a function-local static is
    // thread-safe in C++.
    static SettingsManager *instance = new SettingsManager(UserDefaults::standard());
    return instance;
}

SettingsManager::SettingsManager(SettingsStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    m_useLabeledButtonInToolbar = useLabeledButtonInToolbarSetting.value(m_store);
    m_toolbarLabelStyleRawValue = toolbarLabelStyleSetting.value(m_store);
}

void SettingsManager::setUseLabeledButtonInToolbar(bool on)
{
    const bool changed = on != m_useLabeledButtonInToolbar;
    m_useLabeledButtonInToolbar = on;
    useLabeledButtonInToolbarSetting.setValue(m_store, on);
    if (changed)
        emit useLabeledButtonInToolbarChanged(on);
}

void SettingsManager::setToolbarLabelStyleRawValue(qint64 raw)
{
    const bool changed = raw != m_toolbarLabelStyleRawValue;
    // Taken before the raw value changes, so the typed signal fires only when the style itself
    // differs. Example: going from 0 to 5 changes the raw value, but both read as titleAndIcon, so
    // only toolbarLabelStyleRawValueChanged is emitted.
    const ToolbarLabelStyle before = toolbarLabelStyle();
    m_toolbarLabelStyleRawValue = raw;
    toolbarLabelStyleSetting.setValue(m_store, raw);
    if (!changed)
        return;
    emit toolbarLabelStyleRawValueChanged(raw);
    if (toolbarLabelStyle() != before)
        emit toolbarLabelStyleChanged(toolbarLabelStyle());
}

ToolbarLabelStyle SettingsManager::labelStyleFromRaw(qint64 raw)
{
    // Any value other than 1 or 2, negative ones included, falls through to titleAndIcon.
    if (raw == 2)
        return ToolbarLabelStyle::titleOnly;
    if (raw == 1)
        return ToolbarLabelStyle::iconOnly;
    return ToolbarLabelStyle::titleAndIcon;
}

qint64 SettingsManager::rawFromLabelStyle(ToolbarLabelStyle style)
{
    if (style == ToolbarLabelStyle::iconOnly)
        return 1;
    if (style == ToolbarLabelStyle::titleOnly)
        return 2;
    return 0;
}

ToolbarLabelStyle SettingsManager::toolbarLabelStyle() const
{
    return labelStyleFromRaw(m_toolbarLabelStyleRawValue);
}

void SettingsManager::setToolbarLabelStyle(ToolbarLabelStyle style)
{
    setToolbarLabelStyleRawValue(rawFromLabelStyle(style));
}

Qt::ToolButtonStyle SettingsManager::toolButtonStyle() const
{
    switch (toolbarLabelStyle()) {
    case ToolbarLabelStyle::iconOnly:
        return Qt::ToolButtonIconOnly;
    case ToolbarLabelStyle::titleOnly:
        return Qt::ToolButtonTextOnly;
    case ToolbarLabelStyle::titleAndIcon:
        break;
    }
    // titleAndIcon, and any value outside the enum, gives text under the icon.
    return Qt::ToolButtonTextUnderIcon;
}
