#pragma once
// The owner of everything the sidebar shows: the sections with their presets
// and which preset is selected. Kept in the app-group store and written on
// every change; at launch the built-in presets a stored sidebar lacks are
// added. A change of the selected preset is announced (selectedPresetChanged).

#include "engine/sidebarsection.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QThreadPool>
#include <QUuid>
#include <QVariant>

#include <atomic>
#include <memory>
#include <optional>

class SidebarManager : public QObject {
    Q_OBJECT

public:
    // Where a preset sits: its section, then its place in that section.
    struct PresetPosition {
        qsizetype section = -1;
        qsizetype preset = -1;
        friend bool operator==(const PresetPosition &, const PresetPosition &) = default;
    };

    // A two-way handle on the selected preset, fixed to the position it was
    // made for. Writing replaces that element, which assigns the whole list.
    class PresetBinding {
    public:
        PresetBinding(SidebarManager *manager, PresetPosition position)
            : m_manager(manager)
            , m_position(position)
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

    // Blocks until every assignment so far is in the store. The writes run
    // in order on a thread of their own (a settings file is rewritten and
    // synced to disk as a whole, which takes tens of milliseconds), and the
    // store waits for them when it is destroyed at the end of the process.
    void waitForSaved();

signals:
    void sidebarSectionChanged();
    void selectedSideMenuUUIDChanged();
    // Another preset was selected, or the selected one was edited or
    // removed: the names made from it are out of date. Emitted inside the
    // assignment; the rename manager answers it after the current work.
    void selectedPresetChanged();

private:
    static std::optional<FlowPreset> presetWithId(
        const QList<SidebarSection> &sections, const std::optional<QUuid> &id);
    std::optional<PresetPosition> positionOf(const std::optional<QUuid> &id) const;
    void saveSections();
    void saveSelected();
    static void keepUnreadOriginal(const QVariant &original);

    QList<SidebarSection> m_sidebarSection;
    std::optional<QUuid> m_selectedSideMenuUUID;
    // The stored sidebar as read at launch when it was not taken over in
    // full; kept under a backup key before the first write over it.
    // (An invalid value: a line of the settings file that cannot be read.)
    std::optional<QVariant> m_unreadOriginal;
    // One thread, so the writes land in the order they were made. Declared
    // last: it is destroyed (and waited for) first.
    QThreadPool m_saver;
    // Number of the latest sidebar write; an older one still queued is
    // skipped, as the newer one writes the whole list anyway.
    std::shared_ptr<std::atomic<quint64>> m_latestSectionsSave
        = std::make_shared<std::atomic<quint64>>(0);
};
