#pragma once
// The user's preferences for the main window's toolbar.

#include <QObject>
#include <Qt>

class SettingsStore;

// How the main window's toolbar labels its items.
enum class ToolbarLabelStyle { titleAndIcon, iconOnly, titleOnly };

class SettingsManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool useLabeledButtonInToolbar READ useLabeledButtonInToolbar WRITE
            setUseLabeledButtonInToolbar NOTIFY useLabeledButtonInToolbarChanged)
    Q_PROPERTY(qint64 toolbarLabelStyleRawValue READ toolbarLabelStyleRawValue WRITE
            setToolbarLabelStyleRawValue NOTIFY toolbarLabelStyleRawValueChanged)

public:
    // The application's instance, over the standard settings.
    static SettingsManager *shared();
    // An instance over `store` (tests); reads both values once.
    explicit SettingsManager(SettingsStore &store, QObject *parent = nullptr);

    // Title and icon on the main action buttons of the toolbar.
    bool useLabeledButtonInToolbar() const { return m_useLabeledButtonInToolbar; }
    // Writes the setting on every call; tells observers only of a change.
    void setUseLabeledButtonInToolbar(bool on);

    // 0 icon and title, 1 icon only, 2 title only; any other stored number is
    // kept as it is and reads as icon and title.
    qint64 toolbarLabelStyleRawValue() const { return m_toolbarLabelStyleRawValue; }
    void setToolbarLabelStyleRawValue(qint64 raw);

    ToolbarLabelStyle toolbarLabelStyle() const;
    void setToolbarLabelStyle(ToolbarLabelStyle style);
    // The same style as Qt's tool-button style.
    Qt::ToolButtonStyle toolButtonStyle() const;

    static ToolbarLabelStyle labelStyleFromRaw(qint64 raw);
    static qint64 rawFromLabelStyle(ToolbarLabelStyle style);

signals:
    void useLabeledButtonInToolbarChanged(bool on);
    void toolbarLabelStyleRawValueChanged(qint64 raw);
    void toolbarLabelStyleChanged(ToolbarLabelStyle style);

private:
    SettingsStore &m_store;
    bool m_useLabeledButtonInToolbar = false;
    qint64 m_toolbarLabelStyleRawValue = 0;
};
