#pragma once
// The owner of everything the sidebar shows: the sections with their presets
// and which preset is selected. Kept in the app-group store and written on
// every change; at launch the built-in presets a stored sidebar lacks are
// added. A change of the selected preset restarts name generation.

#include "engine/sidebarsection.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QUuid>
#include <QVariant>

#include <optional>

class SidebarManager : public QObject
{
    Q_OBJECT

public:
    // Where a preset sits: its section, then its place in that section.
    struct PresetPosition
    {
        qsizetype section = -1;
        qsizetype preset = -1;
        friend bool operator==(const PresetPosition &, const PresetPosition &) = default;
    };

    // A two-way handle on the selected preset, fixed to the position it was
    // made for. Writing replaces that element, which assigns the whole list.
    class PresetBinding
    {
    public:
        PresetBinding(SidebarManager *manager, PresetPosition position)
            : m_manager(manager), m_position(position)
        {
        }
        FlowPreset get() const;
        void set(const FlowPreset &preset) const;
        PresetPosition position() const { return m_position; }

    private:
        SidebarManager *m_manager;
        PresetPosition m_position;
    };

    static constexpr const char *sectionsKey = "sidebarSections";
    static constexpr const char *selectedKey = "selectedSideMenuUUID";
    // Stored sidebar data that could not be read in full is kept under this
    // prefix followed by 1, 2, ..., one key per distinct original.
    static constexpr const char *backupKeyPrefix = "sidebarSectionsBackup-";

    static SidebarManager *shared();

    // Loads the store and runs the migration. The application uses shared();
    // a separate instance reads the same store (tests).
    explicit SidebarManager(QObject *parent = nullptr);

    const QList<SidebarSection> &sidebarSection() const { return m_sidebarSection; }
    // Saves on every assignment; notifies only on a real change.
    void setSidebarSection(const QList<SidebarSection> &sections);

    std::optional<QUuid> selectedSideMenuUUID() const { return m_selectedSideMenuUUID; }
    void setSelectedSideMenuUUID(const std::optional<QUuid> &id);

    std::optional<FlowPreset> selectedPreset() const;
    std::optional<PresetBinding> selectedPresetBinding();

    static const QList<SidebarSection> &defaultSections();
    void migrateDefaultPresets();

    // The backup keys written so far, in the order they were made.
    static QStringList backupKeys();

signals:
    void sidebarSectionChanged();
    void selectedSideMenuUUIDChanged();

private:
    static std::optional<FlowPreset> presetWithId(const QList<SidebarSection> &sections,
                                                  const std::optional<QUuid> &id);
    std::optional<PresetPosition> positionOf(const std::optional<QUuid> &id) const;
    void saveSections();
    void saveSelected();
    void keepUnreadOriginal();
    void restartNameGeneration();

    QList<SidebarSection> m_sidebarSection;
    std::optional<QUuid> m_selectedSideMenuUUID;
    // The stored sidebar as read at launch when it was not taken over in
    // full; kept under a backup key before the first write over it.
    // (An invalid value: a line of the settings file that cannot be read.)
    std::optional<QVariant> m_unreadOriginal;
};
