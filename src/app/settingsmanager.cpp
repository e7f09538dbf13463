/*
 * Holds two toolbar settings in memory. They are loaded once from the store at construction and
 * written back on every set. Each setter saves even an unchanged value, but signals only a change.
 * The label style is kept as a raw integer, and the typed accessors map it through
 * labelStyleFromRaw and rawFromLabelStyle, so any raw value other than 1 or 2 reads as
 * titleAndIcon.
 */
#include "app/settingsmanager.h"

#include "rules/settings/userdefaults.h"

namespace {
const QString keyUseLabeledButtonInToolbar = QStringLiteral("useLabeledButtonInToolbar");
const QString keyToolbarLabelStyle = QStringLiteral("mainWindowToolbarLabelStyle");
} // namespace

SettingsManager *SettingsManager::shared()
{
    static SettingsManager *instance = new SettingsManager(UserDefaults::standard());
    return instance;
}

SettingsManager::SettingsManager(SettingsStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    // A key that is missing or unreadable falls back to false here and to 0 below.
    m_useLabeledButtonInToolbar
        = UserDefaults::load<bool>(m_store, keyUseLabeledButtonInToolbar).value_or(false);
    m_toolbarLabelStyleRawValue
        = UserDefaults::load<qint64>(m_store, keyToolbarLabelStyle).value_or(0);
}

void SettingsManager::setUseLabeledButtonInToolbar(bool on)
{
    const bool changed = on != m_useLabeledButtonInToolbar;
    m_useLabeledButtonInToolbar = on;
    UserDefaults::save(m_store, keyUseLabeledButtonInToolbar, on);
    if (changed)
        emit useLabeledButtonInToolbarChanged(on);
}

void SettingsManager::setToolbarLabelStyleRawValue(qint64 raw)
{
    const bool changed = raw != m_toolbarLabelStyleRawValue;
    // The typed style is read before the overwrite, so the typed signal fires only when the mapped
    // style differs. Going from raw 0 to raw 5 emits the raw signal but not the typed one, since
    // both read as titleAndIcon.
    const ToolbarLabelStyle before = toolbarLabelStyle();
    m_toolbarLabelStyleRawValue = raw;
    UserDefaults::save(m_store, keyToolbarLabelStyle, raw);
    if (!changed)
        return;
    emit toolbarLabelStyleRawValueChanged(raw);
    if (toolbarLabelStyle() != before)
        emit toolbarLabelStyleChanged(toolbarLabelStyle());
}

ToolbarLabelStyle SettingsManager::labelStyleFromRaw(qint64 raw)
{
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
    // titleAndIcon breaks out of the switch and ends up at the text-under-icon return below.
    case ToolbarLabelStyle::iconOnly:
        return Qt::ToolButtonIconOnly;
    case ToolbarLabelStyle::titleOnly:
        return Qt::ToolButtonTextOnly;
    case ToolbarLabelStyle::titleAndIcon:
        break;
    }
    return Qt::ToolButtonTextUnderIcon;
}
