#pragma once
// The Settings window: a "general" tab (launch at login, appearance) and a
// "controls" tab (the main window's toolbar). The tab last shown is kept
// under "selectedSettingsTab" and opened again next time.

#include "engine/appservices.h"
#include "rules/enumtext.h"

#include <QWidget>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QTabWidget;
class ToggleLaunchAtLogin;

class GeneralSettingsView : public QWidget {
    Q_OBJECT
public:
    explicit GeneralSettingsView(QWidget *parent = nullptr);

protected:
    // The login entry may have changed elsewhere since the tab was last shown.
    void showEvent(QShowEvent *event) override;

private:
    ToggleLaunchAtLogin *m_launchAtLogin = nullptr;
};

class AppearanceSettingsView : public QWidget {
    Q_OBJECT
public:
    explicit AppearanceSettingsView(SettingsManager *settingsManager, QWidget *parent = nullptr);

private:
    void refresh();

    SettingsManager *m_settingsManager;
    QCheckBox *m_labels = nullptr;
    QButtonGroup *m_styles = nullptr;
};

class SettingsView : public QWidget {
    Q_OBJECT
public:
    enum class SettingsTabKind { general, appearance };
    static constexpr const char *selectedTabKey = "selectedSettingsTab";

    // The stored tab; anything that names no tab gives `general`.
    static SettingsTabKind storedTab();

    explicit SettingsView(const AppServices &services, QWidget *parent = nullptr);

    SettingsTabKind selectedTab() const;
    void setSelectedTab(SettingsTabKind kind);

private:
    void fitToTab(int index);

    QTabWidget *m_tabs = nullptr;
};

template <> struct EnumTextTable<SettingsView::SettingsTabKind> {
    static constexpr std::array<const char16_t *, 2> names { u"general", u"appearance" };
};
