/*
 * Loads the sidebar sections and the selected preset id from the shared app-group store, falling
 * back to the built-in sections when the stored list cannot be read, and then adds any built-in
 * section or preset that the stored list lacks. Each assignment updates memory first, emits its
 * signals, and then queues the store write on a one-thread pool, so the writes land in the order
 * they were made. A sidebar write that a newer one has superseded is skipped through a shared
 * counter. An original that could not be read is kept under a numbered backup key, or by a copy of
 * the settings file, inside the first queued write.
 */
#include "engine/sidebarmanager.h"

#include "platform/appidentity.h"
#include "rules/ruleconfig.h"

#include "platform/consoleline.h"
#include "platform/settingsstore.h"
#include "rules/settings/jsoncoding.h"
#include "rules/settings/settingvalue.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>

#include <utility>

namespace {

// Both live in the suite shared with the maker's other applications. The
// sections are read apart from their declaration: a stored list that cannot be
// read is kept aside, and none gives the default sections.
const SettingValue<QList<SidebarSection>> sectionsSetting { SidebarManager::sectionsKey, {},
    SettingsSuite::appGroup };
const SettingValue<std::optional<QUuid>> selectedSetting { SidebarManager::selectedKey,
    std::nullopt, SettingsSuite::appGroup };

// Both settings share one store, so the store of sectionsSetting stands for the suite.
SettingsStore &suite()
{
    return sectionsSetting.store();
}

// Decodes the stored list as a whole; `complete` turns false when anything
// stored was not taken over.
std::optional<QList<SidebarSection>> decodeSections(const QByteArray &bytes, bool *complete)
{
    *complete = true;
    // Bytes that do not parse, or a top-level value that is not an array, give no list; the caller
    // then uses the defaults and keeps the stored value.
    const std::optional<QJsonValue> json = jsoncoding::parse(bytes);
    if (!json || !json->isArray()) {
        *complete = false;
        return std::nullopt;
    }
    QList<SidebarSection> sections;
    for (const QJsonValue &value : json->toArray()) {
        bool sectionComplete = true;
        std::optional<SidebarSection> section = SidebarSection::fromJson(value, &sectionComplete);
        // One section that cannot be read at all discards the whole list, so a stored [ok, bad]
        // gives nullopt rather than [ok]. A section read only in part keeps its place but marks
        // the result incomplete.
        if (!section) {
            *complete = false;
            return std::nullopt;
        }
        if (!sectionComplete)
            *complete = false;
        sections.append(std::move(*section));
    }
    return sections;
}

QString backupKey(int n)
{
    // For example, backupKey(3) is "sidebarSectionsBackup-3".
    return QString::fromUtf8(SidebarManager::backupKeyPrefix) + QString::number(n);
}

SidebarSection wrapped(RuleKind kind, const QList<RuleConfig> &templates)
{
    // Each template becomes one preset, built from its RuleConfig, in the order given.
    SidebarSection section;
    section.kind = kind;
    for (const RuleConfig &rule : templates)
        section.presets.append(FlowPreset(rule));
    return section;
}

} // namespace

FlowPreset SidebarManager::PresetBinding::get() const
{
    // Reads whatever preset now sits at the fixed position, which may be a different preset if the
    // list was reordered after the binding was made.
    return m_manager->sidebarSection().at(m_position.section).presets.at(m_position.preset);
}

void SidebarManager::PresetBinding::set(const FlowPreset &preset) const
{
    QList<SidebarSection> sections = m_manager->sidebarSection();
    // A position past the end of the current list makes set do nothing rather than append.
    if (m_position.section >= sections.size()
        || m_position.preset >= sections[m_position.section].presets.size())
        return;
    sections[m_position.section].presets[m_position.preset] = preset;
    // Goes through the setter, so the edit is saved and the change and selected-preset signals
    // fire as for any other assignment.
    m_manager->setSidebarSection(sections);
}

SidebarManager *SidebarManager::shared()
{
    static SidebarManager *instance = new SidebarManager(QCoreApplication::instance());
    return instance;
}

SidebarManager::SidebarManager(QObject *parent)
    : QObject(parent)
{
    // One thread, so queued writes run in the order they were started. An expiry timeout of -1
    // keeps that thread alive instead of letting it exit when idle.
    m_saver.setMaxThreadCount(1);
    m_saver.setExpiryTimeout(-1);
    const QString &key = sectionsSetting.key();
    const QVariant stored = suite().value(key);
    std::optional<QList<SidebarSection>> sections;
    bool complete = true;
    // Only a byte array is decoded. A key that is present but holds any other type, or no readable
    // value, counts as unreadable. An absent key keeps complete true and simply gives the
    // defaults.
    if (stored.metaType().id() == QMetaType::QByteArray)
        sections = decodeSections(stored.toByteArray(), &complete);
    else if (suite().contains(key))
        complete = false; // something we cannot read at all
    if (!complete)
        m_unreadOriginal = stored;
    // A list decoded only in part is still used; only a list that failed outright falls back to
    // the defaults.
    m_sidebarSection = sections ? *sections : defaultSections();

    // An empty outer result (nothing stored) becomes no selection.
    m_selectedSideMenuUUID = selectedSetting.stored().value_or(std::nullopt);
    // Runs after loading, so any presets it adds go through setSidebarSection, which queues the
    // first write and, with it, the backup of an unread original.
    migrateDefaultPresets();
}

const QList<SidebarSection> &SidebarManager::defaultSections()
{
    // Built once, on the first call, and shared by every instance.
    static const QList<SidebarSection> sections = [] {
        QList<SidebarSection> list;
        list << wrapped(RuleKind::sequences,
            { RuleConfig::builtInSequencesNewName(), RuleConfig::builtInSequencesLeading(),
                RuleConfig::builtInSequencesTrailing(), RuleConfig::builtInSequencesAtIndex() });
        list << wrapped(RuleKind::convertCharType,
            { RuleConfig::builtInWidthOfEisu(), RuleConfig::builtInWidthOfKatakana(),
                RuleConfig::builtInCaseSize(), RuleConfig::builtInTitleCase(),
                RuleConfig::builtInHiraganaToKatakana() });
        list << wrapped(RuleKind::regexExpressions, { RuleConfig::builtInRegexExpressions() });
        list << wrapped(RuleKind::replaceString,
            { RuleConfig::builtInReplaceString(), RuleConfig::builtInFixGarbled() });
        list << wrapped(RuleKind::addString,
            { RuleConfig::builtInAddLeading(), RuleConfig::builtInAddTrailing(),
                RuleConfig::builtInAddAtIndex() });
        list << wrapped(RuleKind::deleteString,
            { RuleConfig::builtInDeleteLeading(), RuleConfig::builtInDeleteTrailing(),
                RuleConfig::builtInDeleteAtIndex() });
        list << wrapped(RuleKind::fileExtension,
            { RuleConfig::builtInExtensionCase(), RuleConfig::builtInExtensionAddAndChange(),
                RuleConfig::builtInRemoveExtension() });
        list << wrapped(
            RuleKind::fromData, { RuleConfig::builtInFromText(), RuleConfig::builtInFromCsv() });
        list << wrapped(RuleKind::metaData,
            { RuleConfig::builtInMetaDataNewName(), RuleConfig::builtInMetaDataLeading(),
                RuleConfig::builtInMetaDataTrailing(), RuleConfig::builtInMetaDataAtIndex() });
        list << wrapped(RuleKind::parentFolderName,
            { RuleConfig::builtInParentFolderLeading(), RuleConfig::builtInParentFolderTrailing(),
                RuleConfig::builtInParentFolderAtIndex() });

        // The empty flow is built field by field, not wrapped.
        const RuleConfig flowTemplate = RuleConfig::builtInRenameFlow();
        FlowPreset flow;
        // The flow preset reuses the template's id, so the migration recognises it by that id like
        // any other built-in preset.
        flow.id = flowTemplate.id;
        flow.schemaVersion = 2;
        flow.title = flowTemplate.usersTitle;
        flow.description.clear();
        flow.systemImageName = QStringLiteral("flowchart");
        flow.isFavorite = false;
        flow.isFlow = true;
        flow.ruleConfigs.clear();
        SidebarSection flowSection;
        flowSection.kind = RuleKind::renameFlow;
        flowSection.presets.append(flow);
        list << flowSection;
        return list;
    }();
    return sections;
}

void SidebarManager::migrateDefaultPresets()
{
    // Works on a copy and assigns once at the end, so a migration causes at most one save and one
    // change signal.
    QList<SidebarSection> working = m_sidebarSection;
    bool added = false;
    // Sections are matched by kind and presets by id only, so a built-in preset whose stored copy
    // was edited stays as stored. Example: a stored sidebar holding only sequences, with two of
    // its four built-ins, gets the other two appended to that section and then the ten missing
    // default sections appended to the list.
    for (const SidebarSection &defaults : defaultSections()) {
        SidebarSection *target = nullptr;
        for (SidebarSection &section : working) {
            if (section.kind == defaults.kind) {
                // Only the first section of a kind is taken; a later section of the same kind is
                // never added to.
                target = &section;
                break;
            }
        }
        if (!target) {
            working.append(defaults);
            printConsoleLine(QStringLiteral("Migration: 新しいセクションを追加しました [")
                + rulekind::rawValue(defaults.kind) + u']');
            added = true;
            continue;
        }
        for (const FlowPreset &preset : defaults.presets) {
            bool present = false;
            for (const FlowPreset &existing : target->presets) {
                if (existing.id == preset.id) {
                    present = true;
                    break;
                }
            }
            if (present)
                continue;
            target->presets.append(preset);
            printConsoleLine(QStringLiteral("Migration: 新しいプリセットを追加しました [")
                + preset.title + QStringLiteral("] in ") + rulekind::rawValue(defaults.kind));
            added = true;
        }
    }
    // With nothing added there is no assignment, so a complete sidebar is not rewritten at launch.
    if (added)
        setSidebarSection(working);
}

void SidebarManager::setSidebarSection(const QList<SidebarSection> &sections)
{
    const QList<SidebarSection> old = m_sidebarSection;
    // Compared before the assignment; the save below runs even when nothing changed.
    const bool changed = old != sections;
    m_sidebarSection = sections;
    if (changed)
        emit sidebarSectionChanged();

    saveSections();

    // The selected id is looked up in both the old and the new list. Editing, removing or
    // restoring the selected preset therefore emits selectedPresetChanged, while changes to other
    // presets do not.
    const std::optional<FlowPreset> before = presetWithId(old, m_selectedSideMenuUUID);
    const std::optional<FlowPreset> now = presetWithId(m_sidebarSection, m_selectedSideMenuUUID);
    if (before != now)
        emit selectedPresetChanged();
}

void SidebarManager::setSelectedSideMenuUUID(const std::optional<QUuid> &id)
{
    const std::optional<QUuid> old = m_selectedSideMenuUUID;
    m_selectedSideMenuUUID = id;
    if (old != id)
        emit selectedSideMenuUUIDChanged();

    // The selection is saved on every call, whether or not it changed.
    saveSelected();

    if (old != id)
        emit selectedPresetChanged();
}

std::optional<FlowPreset> SidebarManager::selectedPreset() const
{
    return presetWithId(m_sidebarSection, m_selectedSideMenuUUID);
}

std::optional<SidebarManager::PresetBinding> SidebarManager::selectedPresetBinding()
{
    // The position is found by scanning for the id; no selection, or an id that no section holds,
    // gives no binding.
    const std::optional<PresetPosition> position = positionOf(m_selectedSideMenuUUID);
    if (!position)
        return std::nullopt;
    return PresetBinding(this, *position);
}

std::optional<FlowPreset> SidebarManager::presetWithId(
    const QList<SidebarSection> &sections, const std::optional<QUuid> &id)
{
    if (!id)
        return std::nullopt;
    for (const SidebarSection &section : sections) {
        for (const FlowPreset &preset : section.presets) {
            // When ids repeat, the first match in section order wins.
            if (preset.id == *id)
                return preset;
        }
    }
    return std::nullopt;
}

std::optional<SidebarManager::PresetPosition> SidebarManager::positionOf(
    const std::optional<QUuid> &id) const
{
    if (!id)
        return std::nullopt;
    for (qsizetype s = 0; s < m_sidebarSection.size(); ++s) {
        const QList<FlowPreset> &presets = m_sidebarSection.at(s).presets;
        for (qsizetype p = 0; p < presets.size(); ++p) {
            if (presets.at(p).id == *id)
                return PresetPosition { s, p };
        }
    }
    return std::nullopt;
}

void SidebarManager::saveSections()
{
    // The original of an unreadable stored sidebar goes first, in the same
    // queue, so it is kept before anything is written over it.
    std::optional<QVariant> original = std::exchange(m_unreadOriginal, std::nullopt);
    // Each write takes a new number, and its task compares that number with the counter when it
    // runs. Of three writes queued back to back, only the last stores its list, although a skipped
    // task still makes the backup.
    const quint64 number = ++*m_latestSectionsSave;
    // The task captures a copy of the list and the shared counter, and otherwise uses only static
    // settings, so it reads no members of the manager.
    m_saver.start([sections = m_sidebarSection, original, number, latest = m_latestSectionsSave] {
        if (original)
            keepUnreadOriginal(*original);
        if (number != latest->load())
            return;
        sectionsSetting.setValue(sections);
    });
}

void SidebarManager::saveSelected()
{
    // Selection writes are not numbered: every queued one runs, in order, and the last leaves the
    // latest id.
    m_saver.start([id = m_selectedSideMenuUUID] { selectedSetting.setValue(id); });
}

void SidebarManager::waitForSaved()
{
    m_saver.waitForDone();
}

QStringList SidebarManager::backupKeys()
{
    QStringList keys;
    // Stops at the first missing number, matching keepUnreadOriginal, which always writes the
    // first free number.
    for (int n = 1; suite().contains(backupKey(n)); ++n)
        keys.append(backupKey(n));
    return keys;
}

void SidebarManager::keepUnreadOriginal(const QVariant &original)
{
    // An invalid value is what the constructor kept when the key existed but held nothing
    // readable.
    if (!original.isValid()) {
        // The settings file holds a line it cannot even read back: keep a
        // copy of the whole file, since the line cannot be taken over.
        const QString file = suite().fileName();
        // The millisecond suffix keeps each launch's copy apart; a failed copy prints nothing.
        const QString copy = file + QStringLiteral(".unreadable-")
            + QString::number(QDateTime::currentMSecsSinceEpoch());
        if (QFile::copy(file, copy))
            printConsoleLine(QStringLiteral("Sidebar: stored presets could not be read; the "
                                            "settings file is kept as \"%1\"")
                                 .arg(copy));
        return;
    }
    int n = 1;
    // An existing backup equal to this original means an earlier launch already kept it.
    for (; suite().contains(backupKey(n)); ++n) {
        // The same original kept by an earlier launch: nothing to add.
        if (suite().value(backupKey(n)) == original) {
            printConsoleLine(QStringLiteral("Sidebar: stored presets could not be read in full; "
                                            "the original is already kept under \"%1\"")
                                 .arg(backupKey(n)));
            return;
        }
    }
    // n is now the first free number: 3 when keys 1 and 2 exist.
    suite().setValue(backupKey(n), original);
    printConsoleLine(QStringLiteral("Sidebar: stored presets could not be read in full; the "
                                    "original is kept under \"%1\"")
                         .arg(backupKey(n)));
}
